// Fuzzes the savefile loader with the shipped data. The input is the plain values of a
// savefile's blocks (what follows its version bytes, without the two sums): the target
// encodes them with the current version and their right sums, so that the loader reads every
// block rather than stopping at the sums. A load that fails must leave the game exactly as it
// was (the digest of its savefile is unchanged); a game that loads must save and load again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/notes.h"
#include "data/data_init.h"
#include "data/library_paths.h"
#include "game/module_wiring.h"
#include "interface/message_log.h"
#include "interface/pref_file.h"
#include "savefile/savefile.h"
#include "support/memory.h"
#include "terminal/memory_term.h"
#include "terminal/term.h"

namespace fs = std::filesystem;

namespace {

memory_term screen;
std::string root;
std::string save_path;

void set_up() {
  std::string pattern = (fs::temp_directory_path() / "tessarine-fuzz-load-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  root = pattern + "/";
  // The library copy goes when the fuzzer ends.
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  });
  for (const auto &entry : fs::directory_iterator(TESSARINE_BUILD_LIB)) {
    if (entry.path().filename() == "xtra") continue;
    fs::copy(entry.path(), root + entry.path().filename().string(), fs::copy_options::recursive);
  }
  fs::create_directories(root + "xtra");
  save_path = root + "save/fuzzed";

  log_hook = [](const char *) {};
  memory_term_init(&screen, 80, 24, 1024);
  screen.recording = false;
  term_list[0] = &screen.term;
  activate_term(&screen.term);
  pref_system_name = "win";
  link_game_modules();
  set_library_paths(root.c_str());
  init_game_data();
}

// A savefile of the current version holding the plain values with their sums.
std::string encode(const uint8_t *plain, std::size_t size) {
  std::string image = {0, 4, 1, 0};
  uint32_t value_sum = 0, stored_sum = 0;
  auto put = [&](uint8_t value) {
    const uint8_t stored = value ^ static_cast<uint8_t>(image.back());
    image += static_cast<char>(stored);
    value_sum += value;
    stored_sum += stored;
  };
  for (std::size_t i = 0; i < size; i++) put(plain[i]);
  const uint32_t values = value_sum;
  for (int shift = 0; shift < 32; shift += 8) put(static_cast<uint8_t>(values >> shift));
  const uint32_t stored = stored_sum;
  for (int shift = 0; shift < 32; shift += 8) put(static_cast<uint8_t>(stored >> shift));
  return image;
}

void write_savefile_image(const std::string &image) {
  std::FILE *file = std::fopen(save_path.c_str(), "wb");
  if (!file) std::abort();
  std::fwrite(image.data(), 1, image.size(), file);
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
  static bool ready = (set_up(), true);
  (void)ready;
  // The refusal's -more- prompts are answered with Escape; only a wait that never ends within
  // one input may end the run.
  screen.starved_waits = 0;
  write_savefile_image(encode(data, size));
  std::snprintf(savefile_path, sizeof savefile_path, "%s", save_path.c_str());

  // The loader's refusal goes into the message log; everything else must stay as it was.
  init_message_log();
  const std::string before = savefile_digest();
  character_loaded = 0;
  if (!load_game()) {
    init_message_log();
    if (savefile_digest() != before) __builtin_trap();  // a refused file left something behind
    return 0;
  }
  close_and_delete_notes_file();
  // A character that loaded is a game: it saves, and the save loads. (A dead one leaves its
  // place to a new character, which is not made here.)
  if (!character_loaded) return 0;
  if (!save_game()) __builtin_trap();
  if (!load_game()) __builtin_trap();
  close_and_delete_notes_file();
  return 0;
}
