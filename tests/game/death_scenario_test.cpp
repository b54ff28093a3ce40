// A character dies on level 5: the tombstone and the score list are shown and a bones file is
// written; a later game on that level meets the dead character's ghost, and keeps it in its
// savefile.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/library_paths.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "headless_game.h"
#include "monsters/monster.h"
#include "monsters/place_monster.h"
#include "monsters/player_ghost.h"
#include "player/options.h"
#include "player/player.h"
#include "savefile/savefile.h"

namespace {

namespace fs = std::filesystem;

std::string file_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The first ghost race whose level lets it appear at the level number's danger depth.
int ghost_race_for_level(int level_number) {
  const int depth = level_number_to_depth(level_number);
  for (int race = 1; race < game_limits->monster_race_count; race++) {
    const monster_race &entry = monster_race_array[race];
    if ((entry.flags[1] & RF2_PLAYER_GHOST) && entry.level >= depth - 5) return race;
  }
  return 0;
}

TEST(death_scenario, the_dead_leave_a_tombstone_a_score_and_bones_and_come_back_as_a_ghost) {
  const std::string dir = (fs::temp_directory_path() / "tessarine-death-XXXXXX").string();
  std::string pattern = dir;
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string kept_bones = pattern + "/bones", savefile = pattern + "/haunted";

  // Poison kills a character of 1 hit point on level 5.
  std::string bones_name;
  headless_result death = run_headless_script(
      cp932_to_utf8("seed 3\ncharacter 0 0\noption auto_more on\nset level 5\nset leaving 1\nkeys \\e\n"
                    "map XXXXX\nmap X.@.X\nmap XXXXX\nmap-install\nset hp 1\nset poisoned 30\n"
                    "keys s\nkeys s\nkeys s\n"
                    "expect dead 1\nexpect-row 6 Tester\nexpect-row 14 毒\nexpect-row 15 に地下 5 階で殺された\n"
                    "expect-row 23 ['i'情報, 'm'メッセージ, 'f'ファイル, 'v'スコア, 'x' アイテム, or ESC]\n"
                    "keys v\nexpect-row 0 ケルベーン : 勇者の殿堂\nexpect-row 2 Testerという名の人間の戦士\n"
                    "expect-row 3 毒に殺された (5階)\nkeys \\e\nmark bones\n"),
      [&](const std::string &) {
        bones_record bones{};
        ASSERT_TRUE(read_bones_file(5, &bones)) << "bone.005 in the dead character's game";
        bones_name = bones.name;
        EXPECT_EQ(bones.sex, 1);
        EXPECT_EQ(bones.race, 0);
        EXPECT_EQ(bones.player_class, 0);
        std::ofstream(kept_bones, std::ios::binary) << file_text(std::string(bone_dir) + "/bone.005");
      });
  for (const std::string &failure : death.failures) ADD_FAILURE() << failure;
  EXPECT_TRUE(death.finished);
  EXPECT_EQ(bones_name, "Tester");

  // A new game on level 5, with the bones in its bone directory, meets the ghost.
  std::string ghost_seen;
  headless_result later = run_headless_script(
      "seed 8\ncharacter 1 1\nsavefile " + savefile +
          "\noption auto_more on\nmark bones\nset level 5\nset leaving 1\nkeys \\e\n"
          "map XXXXXXX\nmap X.@...X\nmap XXXXXXX\nmap-install\nmark ghost\nsave\n",
      [&](const std::string &label) {
        if (label == "bones") {
          std::ofstream(std::string(bone_dir) + "/bone.005", std::ios::binary) << file_text(kept_bones);
          set_option(OPT_ADULT_NO_PLAYER_GHOSTS, false);
          return;
        }
        const int race = ghost_race_for_level(5);
        ASSERT_NE(race, 0);
        ASSERT_TRUE(create_monster_on_grid(player->row, player->col + 2, race, false));
        EXPECT_EQ(ghost_bones_number, 5);
        ghost_seen = ghost_name;
        EXPECT_TRUE(monster_race_array[race].flags[0] & RF1_MALE) << "the template took the dead man's sex";
      });
  for (const std::string &failure : later.failures) ADD_FAILURE() << failure;
  EXPECT_EQ(ghost_seen, "Tester");

  // The savefile keeps the ghost: loaded again, the level's ghost is the same dead character.
  std::string ghost_loaded;
  int ghosts = 0;
  headless_result loaded =
      run_headless_script("savefile " + savefile + "\nmark loaded\n", [&](const std::string &) {
        ghost_loaded = ghost_name;
        // The bones file of the ghost is written again from the savefile.
        bones_record bones{};
        EXPECT_TRUE(read_bones_file(5, &bones));
        EXPECT_STREQ(bones.name, "Tester");
        for (int m = 1; m < monster_list_high_water; m++)
          ghosts += monster_list[m].race && (monster_race_array[monster_list[m].race].flags[1] & RF2_PLAYER_GHOST);
      });
  for (const std::string &failure : loaded.failures) ADD_FAILURE() << failure;
  EXPECT_EQ(ghost_loaded, "Tester");
  EXPECT_EQ(ghosts, 1);
  fs::remove_all(pattern);
}

}  // namespace
