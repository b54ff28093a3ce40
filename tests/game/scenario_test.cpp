// Whole games through the headless driver: a dungeon level is entered and the player rests
// there for 1000 game turns at speeds 110, 120 and 130; the turn and energy at each command
// are those worked out by hand, the level's monsters gain and spend energy by the same table,
// and the sidebar shows what the player record holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/object_records.h"
#include "game/game_links.h"
#include "monsters/monster.h"
#include "game/game_state.h"
#include "objects/object.h"
#include "headless_game.h"
#include "player/player.h"
#include "player/race_class.h"
#include "player/sidebar.h"
#include "support/memory.h"

namespace {

std::string utf8(const char *cp932) { return cp932_to_utf8(cp932); }

bool ends_with(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Every sidebar field against the record it shows.
void expect_sidebar_matches_record() {
  std::vector<std::string> side = headless_screen_rows(0, 13);
  std::vector<std::string> rows = headless_screen_rows();
  ASSERT_EQ(side.size(), 24u);
  EXPECT_EQ(side[1], utf8(player_race_name()));
  EXPECT_EQ(side[2], utf8(player_class_name()));
  EXPECT_TRUE(ends_with(side[4], " " + std::to_string(player->char_level))) << side[4];
  EXPECT_TRUE(ends_with(side[5], " " + std::to_string(player->exp))) << side[5];
  EXPECT_TRUE(ends_with(side[6], " " + std::to_string(player->gold))) << side[6];
  for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) {
    char value[16];
    format_stat_value(player->stat_shown[stat], value, sizeof value);
    EXPECT_TRUE(ends_with(side[8 + stat], value)) << side[8 + stat];
  }
  EXPECT_TRUE(ends_with(side[15], " " + std::to_string(player->shown_ac + player->shown_to_ac)))
      << side[15];
  EXPECT_TRUE(ends_with(side[16], std::to_string(player->hp) + "/" + std::to_string(player->max_hp)))
      << side[16];
  if (player->speed > 110) {
    std::string speed = utf8("加速") + " (+" + std::to_string(player->speed - 110) + ")";
    EXPECT_NE(rows[23].find(speed), std::string::npos) << rows[23];
  }
  EXPECT_TRUE(ends_with(rows[23], std::to_string(player->level_number) + " " + utf8("階")))
      << rows[23];
}

struct speed_case {
  int ring;         // pval of the speed ring
  int speed;
  int first_turn;   // the turn of the first command, from 0 energy at turn 1
  int energy;       // the energy then (and after each 1000 game turns of rest)
  int rests;        // player turns in 1000 game turns
};

class speed_scenario : public testing::TestWithParam<speed_case> {};

TEST_P(speed_scenario, RestingOnALevelFollowsTheEnergyTable) {
  const speed_case c = GetParam();
  std::string script = "seed 3\ncharacter 0 0\n";
  if (c.ring) script += "speed-item " + std::to_string(c.ring) + "\n";
  // Leaving at once uses no energy, so the new level begins on the same turn. Its feeling is
  // made known so that no feeling interrupts the rest.
  script += "set level 1\nset leaving 1\nkeys \\e\nmark entered\nset feeling_known 1\n";
  script += "set resting " + std::to_string(c.rests) + "\nkeys \\e\nmark rested\n";

  std::vector<std::string> marks;
  std::vector<int> entered_energy;
  headless_result result = run_headless_script(script, [&](const std::string &label) {
    marks.push_back(label);
    int start = label == "entered" ? c.first_turn : c.first_turn + 1000;
    EXPECT_EQ(player->level_number, 1);
    EXPECT_EQ(player->speed, c.speed);
    EXPECT_EQ(game_turn, start) << label;
    EXPECT_EQ(player->energy, c.energy) << label;
    EXPECT_EQ(player->resting, 0);
    expect_sidebar_matches_record();
    // The level's monsters: they gain by the same table and pay 100 a turn.
    if (label == "entered") {
      // Deep asleep, so that their turns only cost energy and nothing disturbs the rest.
      for (int m = 0; m < monster_list_high_water; m++) {
        entered_energy.push_back(monster_list[m].energy);
        if (monster_list[m].race) monster_list[m].sleep = 30000;
      }
      return;
    }
    int monsters = 0;
    for (int m = 1; m < static_cast<int>(entered_energy.size()); m++) {
      const monster_record &monster = monster_list[m];
      if (!monster.race) continue;
      monsters++;
      int gain = energy_for_speed(monster.speed);
      EXPECT_EQ((entered_energy[m] + 1000 * gain - monster.energy) % 100, 0) << m;
      EXPECT_LT(monster.energy, 100 + gain) << m;  // a monster with a full turn has taken it
    }
    EXPECT_GT(monsters, 0);
  });
  EXPECT_TRUE(result.failures.empty()) << result.failures.front();
  EXPECT_TRUE(result.finished);
  EXPECT_EQ(marks, (std::vector<std::string>{"entered", "rested"}));
}

// By hand: energy 10, 20 or 30 a turn; a turn is taken at 100 or more and costs 100.
// Speed 130 acts on turns 5, 8 and 11 of each ten, with 120, 110 and 100 energy.
INSTANTIATE_TEST_SUITE_P(speeds, speed_scenario,
                         testing::Values(speed_case{0, 110, 11, 100, 100},
                                         speed_case{10, 120, 6, 100, 200},
                                         speed_case{20, 130, 5, 120, 300}));

// The script's own expectations are checked too, with their line numbers.
TEST(headless_driver, ReportsUnmetExpectationsAndBadLines) {
  headless_result result = run_headless_script(
      "seed 1\ncharacter 0 0\nexpect turn 2\nbogus 1\nset speed 3\nexpect-row 23 nowhere\n");
  ASSERT_EQ(result.failures.size(), 4u);
  EXPECT_EQ(result.failures[0], "line 3: turn is 11, expected 2");
  EXPECT_EQ(result.failures[1], "line 4: unknown directive \"bogus\"");
  EXPECT_EQ(result.failures[2], "line 5: speed cannot be set");
  EXPECT_EQ(result.failures[3].rfind("line 6: row 23 is \"", 0), 0u);
  EXPECT_TRUE(result.finished);
}

// Lines the driver cannot play are failures of the run, never a hang or a crash: a walk
// before any level exists (during creation) and a key 0, which the key queue never takes.
TEST(headless_driver, RefusesAWalkBeforeALevelAndAKeyZero) {
  headless_result walk = run_headless_script("seed 1\nnew-character\nwalk-to down-stairs\n");
  ASSERT_FALSE(walk.failures.empty());
  EXPECT_EQ(walk.failures[0], "line 3: walk-to before a level exists");
  headless_result nul = run_headless_script("seed 1\ncharacter 0 0\nkeys a\\x00b\n");
  ASSERT_EQ(nul.failures.size(), 1u);
  EXPECT_EQ(nul.failures[0], "line 3: a NUL key in \"a\\x00b\"");
  EXPECT_TRUE(nul.finished);
}

// However a run ends, its library copy is gone from the temporary directory.
TEST(headless_driver, RunsThatEndEarlyLeaveNoLibraryCopy) {
  std::string temp = (std::filesystem::temp_directory_path() / "headless_cleanup_XXXXXX").string();
  ASSERT_NE(mkdtemp(temp.data()), nullptr);
  const char *saved = std::getenv("TMPDIR");
  std::string saved_value = saved ? saved : "";
  setenv("TMPDIR", temp.c_str(), 1);
  headless_result quit = run_headless_script("seed 1\ncharacter 0 0\nmark stop\n", [](const std::string &) {
    quit_program("stopped by the test");
  });
  headless_result thrown = run_headless_script("seed 1\ncharacter 0 0\nmark stop\n", [](const std::string &) {
    throw std::runtime_error("a hook gave up");
  });
  if (saved)
    setenv("TMPDIR", saved_value.c_str(), 1);
  else
    unsetenv("TMPDIR");
  ASSERT_FALSE(quit.failures.empty());
  EXPECT_EQ(quit.failures[0], "the game quit: stopped by the test");
  ASSERT_FALSE(thrown.failures.empty());
  EXPECT_EQ(thrown.failures[0], "the run stopped: a hook gave up");
  EXPECT_TRUE(std::filesystem::is_empty(temp)) << temp;
  std::filesystem::remove_all(temp);
}

TEST(headless_driver, SameSeedSameGame) {
  const char *script = "seed 9\ncharacter 0 0\nset resting 50\nkeys \\e\nscreen\n";
  headless_result first = run_headless_script(script);
  headless_result second = run_headless_script(script);
  EXPECT_FALSE(first.output.empty());
  EXPECT_EQ(first.output, second.output);
}

// Monsters made on chosen grids, an object carried into the pack, experience set through the
// level check, and the level's counts.
TEST(headless_driver, PlacesMonstersGivesObjectsSetsExperienceAndCounts) {
  bool dagger_carried = false;
  headless_result result = run_headless_script(
      "seed 1\ncharacter 0 0\noption auto_more on\n"
      "map #####\nmap #@..#\nmap #####\nmap-install\n"
      "place-monster 1 0 1\n"         // line 8: beside the player
      "place-monster 1 0 1\n"         // line 9: the grid is taken
      "place-monster 1 -1 0 asleep\n" // line 10: a wall
      "place-monster 1 0 2 dozing\n"  // line 11: a bad word
      "count race 1\ncount terrain 1\ncount terrain 56\ncount kind 1\n"
      "give-object 1 3\nmark carried\n"
      "give-object 0\n"               // line 18: no such kind
      "set exp 90\nexpect max_exp 90\nstate\n",
      [&](const std::string &) {
        for (const object_record &object : inventory_slots)
          if (object.kind == 1 && object.number == 3) dagger_carried = true;
      });
  ASSERT_EQ(result.failures.size(), 4u) << result.output;
  EXPECT_EQ(result.failures[0].rfind("line 9: ", 0), 0u) << result.failures[0];
  EXPECT_EQ(result.failures[1].rfind("line 10: ", 0), 0u) << result.failures[1];
  EXPECT_EQ(result.failures[2], "line 11: bad place-monster \"1 0 2 dozing\"");
  EXPECT_EQ(result.failures[3], "line 18: no object kind 0");
  EXPECT_NE(result.output.find("count race 1: 1\ncount terrain 1: 3\ncount terrain 56: 12\ncount kind 1: 0\n"),
            std::string::npos)
      << result.output;
  EXPECT_TRUE(dagger_carried);
  EXPECT_NE(result.output.find(" exp 90 max_exp 90\n"), std::string::npos) << result.output;
}

// A stack of rods given by the script is the stack the game would hold: its pval is the
// recharge time of all its rods (so a save and a load leave it as it was).
TEST(headless_driver, GivenRodsRechargeAsTheGamesOwnStacks) {
  int16_t pval = -1, kind_pval = -1, timeout = -1;
  headless_result result =
      run_headless_script("seed 1\ncharacter 0 0\ngive-object 272 3\nmark carried\n", [&](const std::string &) {
        for (const object_record &object : inventory_slots)
          if (object.tval == TVAL_ROD && object.number == 3) {
            pval = object.pval;
            timeout = object.timeout;
            kind_pval = object_kind_array[object.kind].pval;
          }
      });
  ASSERT_TRUE(result.failures.empty()) << result.failures.front();
  ASSERT_GT(kind_pval, 0);
  EXPECT_EQ(pval, 3 * kind_pval);
  EXPECT_EQ(timeout, 0);
}

// The game's own reason for quitting reads as UTF-8 in the failure, as the screens do.
TEST(headless_driver, AQuitReasonReadsAsUtf8) {
  const std::string dir = (std::filesystem::temp_directory_path() / "headless_quit_XXXXXX").string();
  std::string made = dir;
  ASSERT_NE(mkdtemp(made.data()), nullptr);
  const std::string save = made + "/damaged";
  std::FILE *file = std::fopen(save.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("not a savefile at all", file);
  std::fclose(file);
  headless_result result = run_headless_script("savefile " + save + "\nkeys \\e\n");
  std::filesystem::remove_all(made);
  ASSERT_FALSE(result.failures.empty());
  EXPECT_EQ(result.failures[0].rfind("the game quit: ", 0), 0u) << result.failures[0];
  EXPECT_NE(result.failures[0].find(reinterpret_cast<const char *>(u8"セーブファイルが壊れています")), std::string::npos)
      << result.failures[0];
}

}  // namespace
