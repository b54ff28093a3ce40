// The debug commands in a whole game: the arguments each takes and their bounds, editing the
// character, experience, learning kinds, summoning and removing monsters, making artifacts,
// playing with an object (accepted or not, an artifact left alone, the statistics), the
// grid-flag map and the hit-point reroll.
#include <cstring>
#include <string>
#include <vector>

#include "commands/debug_commands.h"
#include "commands/hit_point_table.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "interface/keys.h"
#include "dungeon/map_display.h"
#include "interface/message_log.h"
#include "monsters/place_monster.h"
#include "game/command_dispatch.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "testing/world/game_world.h"

namespace {

constexpr int TOWN_DOG = 12;

// Each test plays in a small walled room with the player at its centre, row 3 and column 4, so the
// open floor covers rows 1-5 and columns 1-7.
class debug_commands : public game_world {
 protected:
  void SetUp() override {
    // The base class sets up the world first, since the level is drawn into it. The feeling must
    // be cleared before a test places monsters.
    game_world::SetUp();
    // A themed level's feeling, left by another test, would turn every new monster away.
    saved_feeling = level_feeling;
    level_feeling = 0;
    draw_level({"XXXXXXXXX", "X.......X", "X.......X", "X...@...X", "X.......X", "X.......X", "XXXXXXXXX"});
  }
  void TearDown() override {
    // The created marks are global, so an artifact made by one test would otherwise still count as
    // made in the next.
    for (int a = 0; a < game_limits->artifact_count; a++) artifact_array[a].created = 0;
    level_feeling = saved_feeling;
    game_world::TearDown();
  }
  uint8_t saved_feeling = 0;
  // Runs the debug key with a count and typed answers. A flush of the keys that an earlier
  // command asked for (after a level gain, say) is dropped so that these keys are read.
  void debug(const std::string &keys, int count = 0) {
    player->command_argument = static_cast<int16_t>(count);
    key_flush_requested = false;
    // The keys are queued before the command runs: the first one picks the debug command and the
    // rest answer its prompts in order.
    type(keys);
    cmd_debug_command();
  }
  static std::string last() { return messages(1).empty() ? "" : messages(1)[0]; }
};

// A count other than 0 is used as the level without a question. Levels are held between 0 and 12
// here, so 20 and 99 both give 12 and -4 gives 0. Escape changes neither the level nor the leaving
// flag.
TEST_F(debug_commands, JumpingKeepsTheLevelNumberInTheDungeon) {
  struct {
    int count;
    std::string answer;
    int level;
    bool leaves;
  } cases[] = {
      {20, "", 12, true}, {3, "", 3, true}, {0, "7\r", 7, true}, {0, "-4\r", 0, true},
      {0, "99\r", 12, true}, {0, "\x1b", 1, false},
  };
  for (const auto &c : cases) {
    player->level_number = 1;
    player->leaving = 0;
    debug("j" + c.answer, c.count);
    EXPECT_EQ(player->level_number, c.level) << c.count << " " << c.answer;
    EXPECT_EQ(player->leaving, c.leaves) << c.count << " " << c.answer;
  }
  player->level_number = 0;
  player->leaving = 0;
}

TEST_F(debug_commands, ExperienceIsTheCountOrOneMoreThanTheCharacterHas) {
  debug("x", 100);
  EXPECT_EQ(player->exp, 100);
  debug("x");
  // Without a count the gain is the present experience plus one: 100 + (100 + 1) = 201.
  EXPECT_EQ(player->exp, 201);
  EXPECT_GT(player->char_level, 1);
}

TEST_F(debug_commands, EditingTheCharacterClampsEveryAnswer) {
  // STR 200 (held at 18/100), INT 1 (held at 3), the rest unchanged; gold -5 is 0.
  debug("e200\r1\r\r\r\r\r-5\r300\r\r");
  EXPECT_EQ(player->stat_max[STAT_STR], 118);
  EXPECT_EQ(player->stat_cur[STAT_STR], 118);
  EXPECT_EQ(player->stat_max[STAT_INT], 3);
  EXPECT_EQ(player->stat_max[STAT_WIS], 16);
  EXPECT_EQ(player->gold, 0);
  EXPECT_EQ(player->exp, 300);
  EXPECT_EQ(player->max_exp, 300);
  EXPECT_GT(player->char_level, 1) << "the level follows the experience";
  // Escape stops at once, keeping what was answered before.
  debug("e10\r\x1b");
  EXPECT_EQ(player->stat_max[STAT_STR], 10);
  EXPECT_EQ(player->stat_max[STAT_INT], 3);
}

TEST_F(debug_commands, LearningMakesKindsUpToTheLevelAware) {
  // Clearing every mark first lets the loop below check both directions: kinds up to level 5
  // become aware and deeper ones stay unaware.
  for (int k = 1; k < game_limits->object_kind_count; k++) object_kind_array[k].aware = 0;
  debug("l", 5);
  for (int k = 1; k < game_limits->object_kind_count; k++)
    EXPECT_EQ(object_kind_array[k].aware != 0, object_kind_array[k].level <= 5) << k;
}

TEST_F(debug_commands, SummoningARaceNeedsARaceThatMayAppear) {
  const int last_race = game_limits->monster_race_count - 1;
  // Index 0, the last race and an index past the end of the table must all be refused without
  // placing anything.
  for (int race : {0, last_race, last_race + 5}) {
    debug("n", race);
    EXPECT_EQ(live_monster_count, 0) << race;
  }
  debug("n", TOWN_DOG);
  ASSERT_EQ(live_monster_count, 1);
  // The high-water mark is one past the highest slot used, so with a single live monster just
  // added its record is the one before the mark.
  const monster_record &dog = monster_list[monster_list_high_water - 1];
  EXPECT_EQ(dog.race, TOWN_DOG);
  EXPECT_LE(grid_distance(dog.row, dog.col, player->row, player->col), 1);
}

TEST_F(debug_commands, RevealingAndDeletingMonstersByDistance) {
  // The first dog stands next to the player at distance 1, the second two rows and three columns
  // away, so a radius of 1 separates them.
  const int near = create_monster_on_grid(player->row, player->col + 1, TOWN_DOG, true);
  const int far = create_monster_on_grid(player->row + 2, player->col + 3, TOWN_DOG, true);
  ASSERT_TRUE(near && far);
  debug("u", 1);
  for (int m = 1; m < monster_list_high_water; m++) {
    if (!live_monster(m)) continue;
    const bool close = grid_distance(monster_list[m].row, monster_list[m].col, player->row, player->col) <= 1;
    EXPECT_EQ((monster_list[m].state & MONSTER_STATE_DETECTED) != 0, close) << m;
  }
  // A radius of 1 removes only the adjacent dog; without a count the command also reaches the far
  // one.
  debug("z", 1);
  EXPECT_EQ(live_monster_count, 1);
  debug("z");
  EXPECT_EQ(live_monster_count, 0);
}

TEST_F(debug_commands, AnArtifactIsMadeOnlyForARealRecord) {
  // The artifact count itself is one past the last valid index, so it is refused like 0 and a
  // negative number.
  for (int artifact : {0, static_cast<int>(game_limits->artifact_count), -3}) {
    debug("C", artifact);
    EXPECT_EQ(live_object_count, 0) << artifact;
  }
  debug("C", 1);
  ASSERT_EQ(live_object_count, 1);
  const object_record &made = object_list[object_list_high_water - 1];
  EXPECT_EQ(made.artifact, 1);
  EXPECT_EQ(made.pval, artifact_array[1].pval);
  EXPECT_EQ(made.to_hit, artifact_array[1].to_h);
  EXPECT_EQ(last(), "Allocated.");
}

TEST_F(debug_commands, AnObjectIsChosenFromTheTvalMenu) {
  // The first a picks the first entry of the tval menu, the second the first kind under it. The
  // two calls with * below leave the list at either step, and the object count must stay at 1.
  debug("caa");  // the first sword
  ASSERT_EQ(live_object_count, 1);
  EXPECT_EQ(object_list[object_list_high_water - 1].tval, TVAL_SWORD);
  // A letter past the list gives nothing.
  debug("c*");
  debug("ca*");
  EXPECT_EQ(live_object_count, 1);
}

TEST_F(debug_commands, PlayingWithAnObjectChangesItOnlyWhenAccepted) {
  const int slot = carry(make_object(TVAL_POTION, 33, 2));
  const int weight = player->total_weight;
  // The slot letter is built from the index: slot 0 is a, slot 2 is c. No accepting key follows
  // the Escape, so the stack keeps its 2 potions and the carried weight stays as it was.
  debug("o" + std::string(1, static_cast<char>('a' + slot)) + "q5\r\x1b");
  EXPECT_EQ(inventory_slots[slot].number, 2);
  EXPECT_EQ(player->total_weight, weight);
  EXPECT_EQ(last(), "Changes ignored.");
  // The string is split before the final a because a is a hex digit and would otherwise be read as
  // part of the \x1b escape.
  debug("o" + std::string(1, static_cast<char>('a' + slot)) + "q5\rt3\r\x1b" "a");
  EXPECT_EQ(inventory_slots[slot].number, 5);
  EXPECT_EQ(inventory_slots[slot].pval, 3);
  // The stack grew from 2 to 5, so the carried weight must rise by three times the weight of one
  // potion.
  EXPECT_EQ(player->total_weight, weight + 3 * inventory_slots[slot].weight);
  EXPECT_EQ(last(), "Changes accepted.");
}

TEST_F(debug_commands, AnArtifactCanOnlyBeLookedAt) {
  object_record ring;
  debug("C", 1);
  ASSERT_EQ(live_object_count, 1);
  // The artifact is copied out before the floor is cleared, because clear_all_objects empties the
  // list that holds it.
  ring = object_list[object_list_high_water - 1];
  clear_all_objects();
  const int slot = carry(ring);
  const object_record before = inventory_slots[slot];
  // The q and t prompts, which change an ordinary object in the test above, are tried here, and
  // the keys end with the accepting a; the fields must still match the copy.
  debug("o" + std::string(1, static_cast<char>('a' + slot)) + "q9\rt9\rrea");
  EXPECT_EQ(inventory_slots[slot].number, before.number);
  EXPECT_EQ(inventory_slots[slot].pval, before.pval);
  EXPECT_EQ(inventory_slots[slot].to_hit, before.to_hit);
}

TEST_F(debug_commands, TheStatisticsStopAtAKeyAndLeaveTheArtifactsAlone) {
  const int slot = carry(make_object(TVAL_SWORD, 4));
  std::vector<uint8_t> created;
  // The created marks are noted before the rolls and compared one by one afterwards, so a roll
  // that leaves an artifact marked as made fails the test.
  for (int a = 0; a < game_limits->artifact_count; a++) created.push_back(artifact_array[a].created);
  // The key waiting after the quality stops the rolls at their first look for one.
  debug(std::string("o") + static_cast<char>('a' + slot) + "se" + "x" + "\x1b");
  EXPECT_EQ(last(), "Changes ignored.");
  bool final_line = false;
  // The whole log is searched because the "Rolls: " line is not the newest message; "Changes
  // ignored." comes after it.
  for (int age = 0; age < message_count(); age++)
    if (std::string(message_text(age)).rfind("Rolls: ", 0) == 0) final_line = true;
  EXPECT_TRUE(final_line);
  for (int a = 0; a < game_limits->artifact_count; a++) EXPECT_EQ(artifact_array[a].created, created[a]) << a;
}

TEST_F(debug_commands, TheGridQueryMarksTheGridsWithTheFlag) {
  grid_info[2][2] |= GRID_ROOM;
  // The player's own grid carries the flag too, to check that the map still shows @ there and not
  // a star.
  grid_info[player->row][player->col] |= GRID_ROOM;
  answer_waits(" ");
  debug("q3");
  ASSERT_FALSE(screens_at_waits.empty());
  const std::vector<std::string> &rows = screens_at_waits.back();
  int col = 0, row = 0;
  // Converts a map row and column into a screen cell. The column comes out first, while the saved
  // screen is indexed by row first.
  ASSERT_TRUE(grid_to_panel_cell(2, 2, &col, &row));
  EXPECT_EQ(rows[row][col], '*');
  ASSERT_TRUE(grid_to_panel_cell(player->row, player->col, &col, &row));
  EXPECT_EQ(rows[row][col], '@');
  ASSERT_TRUE(grid_to_panel_cell(1, 2, &col, &row));
  EXPECT_NE(rows[row][col], '*');
  EXPECT_EQ(rows[0], "Press any key.");
}

TEST_F(debug_commands, RerolledHitPointsEndInsideTheirBand) {
  for (int die = 1; die <= 30; die++) {
    for (int seed = 1; seed <= 5; seed++) {
      // Every die and seed pair gets its own number, such as 302 for die 3 and seed 2, so a
      // failure can be repeated.
      seed_random(static_cast<uint32_t>(die * 100 + seed));
      player->hit_die = static_cast<uint8_t>(die);
      reroll_hit_point_table();
      const int total = player->hp_per_level[PLAYER_MAX_LEVEL - 1];
      // For a die of 10 the band is 1350 / 8 + 50 = 218 to 2250 / 8 + 50 = 331 in integer
      // division. For a die of 1 both ends are 50, so the total must be exactly 50.
      EXPECT_GE(total, (150 * die - 150) / 8 + 50) << die;
      EXPECT_LE(total, (250 * die - 250) / 8 + 50) << die;
    }
  }
}

TEST_F(debug_commands, CuringRestoresTheCharacter) {
  // Only the current value is lowered; the maximum stays, and the cure must bring the current
  // value back up to it.
  player->stat_cur[STAT_CON] = 5;
  player->hp = 1;
  set_blind_turns(10);
  set_poisoned_turns(10);
  set_cut_level(30);
  player->food = 100;
  debug("a");
  EXPECT_EQ(player->stat_cur[STAT_CON], player->stat_max[STAT_CON]);
  EXPECT_EQ(player->hp, player->max_hp);
  EXPECT_EQ(player->blind_turns, 0);
  EXPECT_EQ(player->poisoned_turns, 0);
  EXPECT_EQ(player->cut_level, 0);
  EXPECT_EQ(player->food, 14999);
}

TEST_F(debug_commands, IdentifyingAnItemAndAllItsPowers) {
  const int slot = carry(make_object(TVAL_SWORD, 4));
  ASSERT_FALSE(object_is_known(&inventory_slots[slot]));
  debug(std::string("i") + static_cast<char>('a' + slot));
  EXPECT_TRUE(object_is_known(&inventory_slots[slot]));
  // Plain identification must stop short of full knowledge, which only the f command below adds.
  EXPECT_FALSE(inventory_slots[slot].state & OBJECT_STATE_FULLY_KNOWN);
  // Eight Escapes are supplied to answer the waits of the f command.
  answer_waits(std::string(8, '\x1b'));
  debug(std::string("f") + static_cast<char>('a' + slot));
  EXPECT_TRUE(inventory_slots[slot].state & OBJECT_STATE_FULLY_KNOWN);
}

TEST_F(debug_commands, AnUnknownKeyIsRefused) {
  debug("y");
  EXPECT_EQ(last(), "That is not a valid debug command.");
  // The count is taken after the refusal, so equality at the end shows that space and Escape leave
  // the debug prompt without logging a message.
  const int count = message_count();
  debug(" ");
  debug("\x1b");
  EXPECT_EQ(message_count(), count);
}

}  // namespace
