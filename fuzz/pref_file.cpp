// Fuzzes the pref-file reader: the input is read as a pref file (which may include itself),
// as a command-menu file, and its macros and keymaps are turned back into key text and fed
// through the key reader, on a memory terminal with small stand-ins for the game's records.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/pref_file.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "support/memory.h"
#include "terminal/memory_term.h"
#include "terminal/term.h"

namespace {

memory_term screen;
std::string directory;
std::string input_path;

uint8_t options[256];
uint8_t glyphs[4][16][2];
struct kind_fields {
  int tval, sval;
  uint8_t state;
};
kind_fields kinds[16];
uint8_t colors[256][4];
uint8_t squelch[24];
uint32_t window_words[8];
const char *option_names[256];
const char *window_names[32];
int16_t level = 12;

template <int N>
bool glyph_of(long index, uint8_t **attr, uint8_t **chr) {
  if (index < 0 || index >= 16) return false;
  *attr = &glyphs[N][index][0];
  *chr = &glyphs[N][index][1];
  return true;
}

bool set_up() {
  char base[] = "/tmp/fuzz_pref_XXXXXX";
  if (!mkdtemp(base)) std::abort();
  directory = base;
  input_path = directory + "/fuzz.prf";
  // The run's files go when the fuzzer ends.
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  });
  pref_dir = directory.data();
  user_dir = directory.data();

  log_hook = [](const char *) {};  // "menuerr" lines and the like
  memory_term_init(&screen, 80, 24, 1024);
  screen.recording = false;
  // Waits past the script are answered with Escape; a wait that never ends shows up as a
  // fuzzer timeout instead of ending the program.
  screen.starve_limit = 1 << 30;
  term_list[0] = &screen.term;
  activate_term(&screen.term);

  interface_links.option_flags = options;
  options[OPTION_AUTO_MORE] = 1;
  option_names[0] = "rogue_like_commands";
  option_names[71] = "auto_more";
  option_names[164] = "cheat_know";
  window_names[0] = "pack";
  window_names[6] = "messages";
  for (int i = 0; i < 16; i++) kinds[i] = {i % 4, i / 4, 0};

  pref_system_name = "win";
  pref_targets.option_names = option_names;
  pref_targets.window_flags = window_words;
  pref_targets.window_flag_names = window_names;
  pref_targets.race_name = [] { return "Human"; };
  pref_targets.class_name = [] { return "Warrior"; };
  pref_targets.base_name = "fuzz";
  pref_targets.char_level = &level;
  pref_targets.terrain_glyph = glyph_of<0>;
  pref_targets.object_kind_glyph = glyph_of<1>;
  pref_targets.flavor_glyph = glyph_of<2>;
  pref_targets.monster_race_glyph = glyph_of<3>;
  pref_targets.color_table = colors;
  pref_targets.squelch_level = squelch;
  pref_targets.object_kind_squelch = [](long index, int *tval, int *sval, uint8_t **state) {
    if (index < 0 || index >= 16) return false;
    *tval = kinds[index].tval;
    *sval = kinds[index].sval;
    *state = &kinds[index].state;
    return true;
  };
  pref_targets.set_autoinscription = [](int, const char *) { return true; };
  init_string_table();
  return true;
}

// Key text of every macro and keymap, decoded again, and the patterns typed into the reader.
void exercise_keys() {
  char text[2048], keys[1024];
  for (int i = 0; i < macro_table.count; i++) {
    key_sequence_to_text(text, sizeof text, macro_table.patterns[i]);
    text_to_key_sequence(keys, sizeof keys, text);
    key_sequence_to_text(text, sizeof text, macro_table.actions[i]);
    for (const char *k = macro_table.patterns[i]; *k; k++) queue_term_key(*k);
  }
  for (int key = 0; key < 256; key++) {
    if (keymap_table.actions[0][key]) key_sequence_to_text(text, sizeof text, keymap_table.actions[0][key]);
  }
  for (int n = 0; n < 200 && screen.term.key_read != screen.term.key_write; n++) read_key();
  flush_term_keys();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = set_up();
  (void)ready;

  std::FILE *file = std::fopen(input_path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  init_macro_tables();
  free_trigger_definitions();
  init_message_log();
  screen.starved_waits = 0;
  options[OPTION_AUTO_MORE] = 1;
  macro_action_buffer[0] = 0;
  pending_keymap_keys = -1;
  message_pending = false;
  message_column = 0;
  clear_term();

  load_pref_file("fuzz.prf");
  load_command_menu_file("fuzz.prf");
  exercise_keys();

  // Every line on its own, as the game's pref command would apply it.
  std::string text(reinterpret_cast<const char *>(data), size);
  size_t start = 0;
  for (int lines = 0; start < text.size() && lines < 64; lines++) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start).substr(0, 1023);
    line = line.c_str();  // up to an embedded zero, as a C string
    char buffer[1024];
    std::memcpy(buffer, line.c_str(), line.size() + 1);
    apply_pref_line(buffer);
    start = end + 1;
  }
  return 0;
}
