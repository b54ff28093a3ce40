// A savefile cut at any point, or with a byte changed, is refused cleanly: the load says why,
// the game is as it was before it, and no file is written.
#include <algorithm>
#include <filesystem>
#include <random>
#include <set>

#include "commands/notes.h"
#include "data/library_paths.h"
#include "interface/message_log.h"
#include "savefile/savefile.h"
#include "savefile_fixture.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> files_in(const std::string &directory) {
  std::set<std::string> names;
  for (const auto &entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
  return names;
}

// Loads a damaged image: it must be refused, with only the refusal added to the message log.
void expect_refused(const std::string &path, const std::string &image, const std::string &what) {
  write_file(path, image);
  const int messages = message_count();
  const std::string newest = message_text(0);
  ASSERT_FALSE(load_game()) << what;
  if (messages > 0 && newest.find("エラー発生") == std::string::npos) {
    ASSERT_EQ(message_count(), messages + 1) << what;
    ASSERT_EQ(newest, message_text(1)) << what;
  }
}

TEST(damaged_savefile, every_cut_and_ten_thousand_changed_bytes_are_refused_and_change_nothing) {
  // Some fifty thousand damaged files are written: in memory where the system has room.
  scratch_directory dir(fs::is_directory("/dev/shm") ? "/dev/shm" : "");
  run_in_game("walk-to down-stairs\nkeys >\nkeys R50\\r\n", [&] {
    const std::string whole = dir.file("whole"), damaged = dir.file("damaged");
    std::snprintf(savefile_path, sizeof savefile_path, "%s", whole.c_str());
    ASSERT_TRUE(save_game());
    const std::string good = read_file(whole);
    std::snprintf(savefile_path, sizeof savefile_path, "%s", damaged.c_str());

    init_message_log();
    const std::string before = savefile_digest();
    const std::set<std::string> bones = files_in(bone_dir), scratch = files_in(dir.path);
    std::FILE *const notes = notes_file;

    for (std::size_t cut = 0; cut < good.size(); cut++) {
      expect_refused(damaged, good.substr(0, cut), "cut at " + std::to_string(cut));
      if (HasFatalFailure()) return;
    }
    std::mt19937 random(1234);
    for (int flip = 0; flip < 10000; flip++) {
      std::string image = good;
      const std::size_t at = random() % image.size();
      image[at] = static_cast<char>(image[at] ^ (1 + random() % 255));
      expect_refused(damaged, image, "a change at " + std::to_string(at));
      if (HasFatalFailure()) return;
    }

    init_message_log();
    EXPECT_EQ(savefile_digest(), before);
    EXPECT_EQ(files_in(bone_dir), bones);
    std::set<std::string> now = files_in(dir.path);
    now.erase("damaged");
    EXPECT_EQ(now, scratch);
    EXPECT_EQ(notes_file, notes);
    // The good file still loads.
    std::snprintf(savefile_path, sizeof savefile_path, "%s", whole.c_str());
    EXPECT_TRUE(load_game());
  });
}

}  // namespace
