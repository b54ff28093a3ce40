// Whole games with monsters through the headless driver: a warrior kills a town monster and a
// dungeon one for its experience; a pack of jackals surrounds and hurts a resting player; one
// monster opens a door and a stronger one bashes another; a thief steals and vanishes; a
// frightened monster flees and recovers; poison alone kills a player of 1 hit point.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dungeon/grid.h"
#include "headless_game.h"
#include "interface/message_log.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "player/player.h"
#include "testing/world/scenario_support.h"

namespace {

// Race numbers, written into the scripts for place-monster and compared with the race of monsters
// in the list.
constexpr int TOWN_CUR = 12, KOBOLD_WHELP = 29, SCAVENGER_JACKAL = 47, TUSKED_BOAR = 73, URCHIN = 8;

// The fixed seed makes each scenario play out the same way each time. The text ends with a line
// break, so further commands can be joined straight on.
const char *const START = "seed 4\ncharacter 0 0\noption auto_more on\n";
// Down to dungeon level 1 (leaving at once uses no energy).
const char *const TO_LEVEL_1 = "set level 1\nset leaving 1\nkeys \\e\nset feeling_known 1\n";

// The live monsters of a race next to the player.
int adjacent_of_race(int race) {
  // A distance of 1 takes in the diagonal grids, so up to eight monsters can count as adjacent.
  int n = 0;
  for (int m = 1; m < monster_list_high_water; m++) {
    const monster_record &monster = monster_list[m];
    if (monster.race == race && grid_distance(monster.row, monster.col, player->row, player->col) <= 1) n++;
  }
  return n;
}

// One script plays both fights in turn. The callback runs at each mark, while the game stands at
// that point, and checks the state there.
TEST(monster_scenarios, AWarriorKillsATownMonsterAndADungeonOneForItsExperience) {
  std::vector<std::string> marks;
  // The player has a single free grid to the east, and the monster is put on it; place-monster
  // takes row and column offsets from the player, so 0 1 is that grid. Walled in, it cannot get
  // away, and the repeated key keeps striking at it. The 500 hit points keep the warrior alive
  // throughout.
  std::string script = std::string(START) +
                       "map XXXXX\nmap X@.XX\nmap XXXXX\nmap-install\nset hp 500\n"
                       "place-monster " + std::to_string(TOWN_CUR) + " 0 1\n" +
                       repeat_text("keys ;6\n", 12) + "mark town\n" + TO_LEVEL_1 +
                       "map XXXXX\nmap X@.XX\nmap XXXXX\nmap-install\nset hp 500\n"
                       "place-monster " + std::to_string(KOBOLD_WHELP) + " 0 1\n" +
                       repeat_text("keys ;6\n", 25) + "mark dungeon\n";
  headless_result result = run_headless_script(script, [&](const std::string &label) {
    marks.push_back(label);
    EXPECT_EQ(live_monster_count, 0) << label << ": the monster is dead";
    if (label == "town") {
      EXPECT_EQ(player->exp, 0) << "a town monster is worth nothing";
      EXPECT_TRUE(message_was_logged("疥癬の野良犬を葬り去った。"));
    } else {
      EXPECT_EQ(player->exp, 3) << "a level-1 race worth 3 at character level 1";
      EXPECT_TRUE(message_was_logged("コボルドの小僧を葬り去った。"));
      EXPECT_EQ(player->col, 2) << "the warrior stepped onto its grid";
    }
  });
  // The front of the list is read only when the check fails, and then the list is not empty.
  EXPECT_TRUE(result.failures.empty()) << result.failures.front() << result.output;
  // Without this, a script that never reached its marks would pass, because the checks inside the
  // callback would not have run.
  EXPECT_EQ(marks, (std::vector<std::string>{"town", "dungeon"}));
}

TEST(monster_scenarios, APackOfJackalsSurroundsAndHurtsARestingPlayer) {
  // The pack shifts from round to round, so the highest number seen at a mark is kept, while the
  // hit points are those of the last mark.
  int most_adjacent = 0, hp_after = 0;
  std::string script = std::string(START) + TO_LEVEL_1 +
                       "map XXXXXXXXXXX\nmap X.........X\nmap X.........X\nmap X.........X\n"
                       "map X....@....X\nmap X.........X\nmap X.........X\nmap X.........X\nmap XXXXXXXXXXX\n"
                       "map-install\nset hp 500\n";
  // Offsets from the player at (4, 5), which put the jackals at (1, 2), (1, 8), (7, 2) and (7, 8),
  // two grids short of touching.
  const int places[4][2] = {{-3, -3}, {-3, 3}, {3, -3}, {3, 3}};
  for (const auto &p : places)
    script += "place-monster " + std::to_string(SCAVENGER_JACKAL) + " " + std::to_string(p[0]) + " " +
              std::to_string(p[1]) + "\n";
  // Resting is set anew in each of the 12 rounds, so a rest that was broken off does not end the
  // scenario early.
  for (int i = 0; i < 12; i++) script += "set resting 20\nkeys \\e\nmark rest\n";
  headless_result result = run_headless_script(script, [&](const std::string &) {
    most_adjacent = std::max(most_adjacent, adjacent_of_race(SCAVENGER_JACKAL));
    hp_after = player->hp;
  });
  EXPECT_TRUE(result.failures.empty()) << result.failures.front();
  // Three of the four are enough, which leaves room for one still on its way.
  EXPECT_GE(most_adjacent, 3) << "the pack closes round the player";
  EXPECT_LT(hp_after, 500) << "and bites";
}

TEST(monster_scenarios, OneMonsterOpensADoorAndAStrongerOneBashesAnother) {
  int door_a = -1, door_b = -1;
  bool bash_heard = false;
  // Each monster starts in a cell of one grid, at (5, 2) and (5, 8), whose only way out is the
  // door just above it. To reach the player it has to deal with that door.
  std::string script = std::string(START) + TO_LEVEL_1 +
                       "map XXXXXXXXXXX\nmap X.........X\nmap X....@....X\nmap X.........X\n"
                       "map X#+#####+#X\nmap X#.#####.#X\nmap XXXXXXXXXXX\nmap-install\nset hp 500\n"
                       "place-monster " + std::to_string(KOBOLD_WHELP) + " 3 -3\n"
                       "place-monster " + std::to_string(TUSKED_BOAR) + " 3 3\n" +
                       repeat_text("keys s\n", 15) + "mark doors\n";
  headless_result result = run_headless_script(script, [&](const std::string &) {
    door_a = grid_terrain[4][2];
    door_b = grid_terrain[4][8];
    bash_heard = message_was_logged("ドアを叩き開ける音がした！");
  });
  EXPECT_TRUE(result.failures.empty()) << result.failures.front();
  EXPECT_EQ(door_a, TERRAIN_OPEN_DOOR) << "the kobold opened its door";
  // A bashed door may end up broken or merely open, so both count; the message is what tells
  // bashing from opening.
  EXPECT_TRUE(door_b == TERRAIN_BROKEN_DOOR || door_b == TERRAIN_OPEN_DOOR) << door_b;
  EXPECT_TRUE(bash_heard) << "the boar, which cannot open doors, bashed its own";
}

TEST(monster_scenarios, AThiefStealsAndTeleportsAway) {
  bool stolen = false, smoke = false, gone = false;
  std::string script = std::string(START) + "map XXXXXXXXXXXXXXXXXXXX\n";
  for (int row = 0; row < 10; row++) script += "map X..................X\n";
  script += "map XXXXXXXXXXXXXXXXXXXX\n";
  // Only the first match is replaced, so the player appears once, in the top left corner of the
  // floor. Three characters replace three, which keeps the row's width.
  script.replace(script.find("X........."), 3, "X@.");
  script += "map-install\nset hp 500\n";
  // Twelve objects of different kinds give the thief something to take.
  for (int kind = 1; kind <= 12; kind++) script += "give-object " + std::to_string(kind) + "\n";
  script += "place-monster " + std::to_string(URCHIN) + " 0 1\n" + repeat_text("keys s\n", 4) + "mark theft\n";
  headless_result result = run_headless_script(script, [&](const std::string &) {
    int thief = first_monster_of_race(URCHIN);
    // A failed assertion leaves only the callback. The three flags then stay false, so the checks
    // at the end fail as well.
    ASSERT_NE(thief, 0);
    stolen = monster_list[thief].first_carried != 0;
    smoke = message_was_logged("突如、煙が立ち昇った！");
    gone = grid_distance(monster_list[thief].row, monster_list[thief].col, player->row, player->col) > 1;
  });
  EXPECT_TRUE(result.failures.empty()) << result.failures.front();
  EXPECT_TRUE(stolen) << "the urchin carries what it took";
  EXPECT_TRUE(smoke);
  EXPECT_TRUE(gone) << "and is somewhere else";
}

TEST(monster_scenarios, AFrightenedMonsterFleesAndRecovers) {
  int fled_distance = 0;
  bool recovered = false, came_back = false;
  // A lit room with a corridor that bends out of sight.
  std::string script = std::string(START) + TO_LEVEL_1 +
                       "map XXXXXXXXXXXXXXXX\nmap X......XXXXXXXX\nmap X.@...........X\nmap X......XXXXXX.X\n"
                       "map XXXXXXXXXXXXXX.X\nmap XXXXXXXXXXXXXX.X\nmap XXXXXXXXXXXXXXXX\nmap-install\nset hp 500\n"
                       "place-monster " + std::to_string(KOBOLD_WHELP) + " 0 3\nmark frighten\n" +
                       repeat_text("keys s\n", 3) + "mark fled\n" + repeat_text("keys s\n", 40) + "mark later\n";
  headless_result result = run_headless_script(script, [&](const std::string &label) {
    int whelp = first_monster_of_race(KOBOLD_WHELP);
    ASSERT_NE(whelp, 0);
    monster_record &monster = monster_list[whelp];
    const int distance = grid_distance(monster.row, monster.col, player->row, player->col);
    if (label == "frighten") {
      // The callback writes into the running game: the fear set at this mark drives the turns that
      // follow it.
      monster.fear = 250;
    } else if (label == "fled") {
      fled_distance = distance;
    } else {
      // Another 40 turns must be enough for the fear to run out and for the monster to return to
      // the player's side.
      recovered = monster.fear == 0;
      came_back = distance <= 1;
    }
  });
  EXPECT_TRUE(result.failures.empty()) << result.failures.front();
  // The monster started 3 grids away, so within three turns it must have gained at least two.
  EXPECT_GE(fled_distance, 5) << "it ran from the player";
  EXPECT_TRUE(recovered);
  EXPECT_TRUE(came_back) << "and came back to fight";
}

TEST(monster_scenarios, PoisonAloneKillsAPlayerOfOneHitPoint) {
  // No monster is placed and the map is closed, so the poison is left as the cause of death. With
  // 1 hit point, ten turns are plenty, and the state is read after the game loop has ended.
  headless_result result = run_headless_script(std::string(START) +
                                               "map XXXXX\nmap X.@.X\nmap XXXXX\nmap-install\n"
                                               "set hp 1\nset poisoned 30\n" + repeat_text("keys s\n", 10));
  EXPECT_TRUE(result.finished) << "the game loop ended";
  EXPECT_TRUE(player->is_dead);
  EXPECT_STREQ(player->died_from, "毒");
  // Death comes when hit points fall below 0, not at 0 itself.
  EXPECT_LT(player->hp, 0);
}

}  // namespace
