// Saving through a new file renamed over the old one, and loading with its refusals, its dead
// characters and its living ones.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "game/game_links.h"
#include "game/game_state.h"
#include "player/player.h"
#include "savefile/savefile.h"
#include "savefile_fixture.h"

namespace {

namespace fs = std::filesystem;

// Points the savefile at a path for the life of the object.
struct savefile_at {
  std::string kept;
  explicit savefile_at(const std::string &path) : kept(savefile_path) {
    std::snprintf(savefile_path, sizeof savefile_path, "%s", path.c_str());
  }
  ~savefile_at() { std::snprintf(savefile_path, sizeof savefile_path, "%s", kept.c_str()); }
};

bool screen_shows(const std::string &text) {
  for (const std::string &row : headless_screen_rows())
    if (row.find(text) != std::string::npos) return true;
  return false;
}

TEST(save_game, writes_a_new_file_and_renames_it_over_the_old_one) {
  scratch_directory dir;
  run_in_game("", [&] {
    const std::string path = dir.file("keeper");
    savefile_at at(path);
    // The first save of a character: there is no savefile to move aside.
    ASSERT_TRUE(save_game());
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + ".new"));
    EXPECT_FALSE(fs::exists(path + ".old"));
    const std::string first = read_file(path);

    // A stale new file of a save cut short is replaced; the save goes on.
    write_file(path + ".new", "half a save");
    ASSERT_TRUE(save_game());
    EXPECT_FALSE(fs::exists(path + ".new"));

    // A new file that cannot be made fails the save and leaves the savefile as it was.
    const std::string before = read_file(path);
    fs::create_directory(path + ".new");
    fs::create_directory(path + ".new/in the way");
    EXPECT_FALSE(save_game());
    EXPECT_EQ(read_file(path), before);
    fs::remove_all(path + ".new");

    // A savefile in a directory that does not exist, or of a path too long to take ".new".
    {
      savefile_at nowhere(dir.file("missing/keeper"));
      EXPECT_FALSE(save_game());
    }
    {
      savefile_at long_one(dir.path + "/" + std::string(SAVEFILE_PATH_MAX + 1 - dir.path.size() - 1, 'k'));
      ASSERT_EQ(std::strlen(savefile_path), SAVEFILE_PATH_MAX + 1);
      EXPECT_FALSE(save_game());
    }
    EXPECT_EQ(read_file(path), before);
    EXPECT_NE(first, before);
  });
}

TEST(load_game, refuses_what_it_cannot_read_and_says_why) {
  scratch_directory dir;
  run_in_game("", [&] {
    const std::string path = dir.file("hero");
    savefile_at at(path);
    ASSERT_TRUE(save_game());
    const std::string good = read_file(path);
    std::vector<uint8_t> plain = plain_values(good);

    struct {
      const char *reason;  // in the message, and the line on the screen when there is one
      std::function<std::string()> file;
    } cases[] = {
        // The stored-bytes sum alone is wrong.
        {"セーブ・ファイルを解析できません\0エンコードされたチェックサムがおかしい",
         [&] {
           std::string image = image_from_plain(plain);
           image[image.size() - 1] ^= 1;
           return image;
         }},
        {"セーブ・ファイルが古すぎます\0", [&] { return std::string("\x00\x03\x08\x00", 4) + good.substr(4); }},
        {"未来のバージョンのセーブ・ファイルです\0", [&] { return std::string("\x00\x04\x02\x00", 4) + good.substr(4); }},
        {"セーブ・ファイルを読めません\0", [] { return std::string("\x00\x04", 2); }},
        // A file whose turn counter was never started.
        {"セーブ・ファイルが壊れています\0",
         [&] {
           const int32_t turn = game_turn;
           game_turn = 0;
           EXPECT_TRUE(save_game());
           game_turn = turn;
           return read_file(path);
         }},
    };
    for (const auto &c : cases) {
      write_file(path, c.file());
      EXPECT_FALSE(load_game()) << c.reason;
      const std::string line = cp932_to_utf8(c.reason + std::strlen(c.reason) + 1);
      if (!line.empty()) {
        EXPECT_TRUE(screen_shows(line)) << line;
      }
      EXPECT_NE(last_message().find(cp932_to_utf8(std::string("用のセーブ・ファイル読み込み中にエラー発生(") + c.reason +
                                                  ")")),
                std::string::npos)
          << last_message();
    }

    // A missing file is a new character; a file that cannot be read is not.
    fs::remove(path);
    EXPECT_TRUE(load_game());
    EXPECT_EQ(last_message(), cp932_to_utf8("セーブ・ファイルがありません。"));
    fs::create_directory(path);
    EXPECT_FALSE(load_game());
  });
}

TEST(load_game, a_dead_character_makes_way_for_a_new_one_unless_the_wizard_revives_it) {
  scratch_directory dir;
  run_in_game("", [&] {
    const std::string path = dir.file("late");
    savefile_at at(path);
    const int turn = game_turn;
    player->is_dead = 1;
    std::strcpy(player->died_from, "rats");
    ASSERT_TRUE(save_game());
    player->is_dead = 0;

    // A new character will be made: the turn counter is back at 0 and a life is counted.
    character_loaded = 0;
    const uint16_t lives = savefile_lives;
    ASSERT_TRUE(load_game());
    EXPECT_EQ(player->is_dead, 0);
    EXPECT_EQ(game_turn, 0);
    EXPECT_EQ(savefile_lives, lives + 1);
    EXPECT_EQ(character_loaded, 0);

    // With the Wizard setting the character lives on, its death marked as cheated.
    *game_links.wizard_setting = true;
    player->hp = 1;
    character_loaded = 0;
    ASSERT_TRUE(load_game());
    *game_links.wizard_setting = false;
    EXPECT_EQ(player->is_dead, 0);
    EXPECT_EQ(character_loaded, 1);
    EXPECT_EQ(game_turn, turn);
    EXPECT_TRUE(player->noscore_bits & NOSCORE_DEATH_CHEATED);
    EXPECT_STREQ(player->died_from, "rats");
  });
}

TEST(load_game, a_living_character_is_alive_again_whatever_the_file_says) {
  scratch_directory dir;
  run_in_game("", [&] {
    savefile_at at(dir.file("alive"));
    std::strcpy(player->died_from, "(セーブ)");
    ASSERT_TRUE(save_game());
    character_loaded = 0;
    // With the Fiddle setting each block says it was loaded.
    *game_links.fiddle_setting = true;
    const bool loaded = load_game();
    *game_links.fiddle_setting = false;
    ASSERT_TRUE(loaded);
    EXPECT_EQ(character_loaded, 1);
    EXPECT_STREQ(player->died_from, "(元気に生きている)");
    EXPECT_TRUE(screen_shows(cp932_to_utf8("モンスターの思い出をロードしました")));
    EXPECT_TRUE(screen_shows(cp932_to_utf8("メモをロードしました")));
  });
}

}  // namespace
