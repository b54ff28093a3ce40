// A small world for the monster tests: a dozen monster races and two object kinds in the
// global arrays, monster and object lists, an empty lit 20 x 40 level with the player on it,
// and the lore table. Messages go into the message log; the lore table is fresh for every test. Everything is put back when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "monsters/monster.h"
#include "terminal/memory_term.h"

// Race indexes of the fixture.
enum fixture_race : int {
  RACE_ORC = 1,         // 'o', level 5
  RACE_UNIQUE = 2,      // 'P', level 10, UNIQUE
  RACE_QUESTOR = 3,     // 'P', level 20, UNIQUE | QUESTOR
  RACE_BREEDER = 4,     // 'w', level 1, MULTIPLY
  RACE_GHOST = 5,       // 'G', level 8, UNIQUE, PLAYER_GHOST
  RACE_WEIRD = 6,       // 'v', level 3, WEIRD_MIND | SMART
  RACE_EMPTY = 7,       // 'g', level 3, EMPTY_MIND
  RACE_COLD = 8,        // 'R', level 3, COLD_BLOOD
  RACE_INVISIBLE = 9,   // 'G', level 3, INVISIBLE
  RACE_LIGHT = 10,      // 'h', level 3, HAS_LITE
  RACE_MULTI = 11,      // 'v', level 3, ATTR_MULTI
  RACE_DEEP = 12,       // 'o', level 30
  RACE_COUNT = 13,
};

enum fixture_kind : int {
  KIND_POTION = 1,  // tval 75: stacks without being known
  KIND_GOLD = 2,    // tval 100
  KIND_COUNT = 3,
};

constexpr int LEVEL_HEIGHT = 20, LEVEL_WIDTH = 40;

class MonsterWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A monster of the race on the grid (hp 10, awake); its slot, 0 when refused.
  static int add(int race, int y, int x);
  // A new object of the kind at the front of a grid's pile; its index.
  static int place_object(int kind, int y, int x);
  // The indexes of a monster's pile, first to last.
  static std::vector<int> carried(int m);
  // Checks that grid_monster, the records, the carried piles and the counts agree.
  static void expect_list_consistent();
  static std::vector<std::string> messages();

  std::vector<monster_race> races;
  std::vector<object_kind> kinds;
  limits_record limits{};
  limits_record *saved_limits = nullptr;
  monster_race *saved_races = nullptr;
  char *saved_race_names = nullptr;
  object_kind *saved_kinds = nullptr;
  memory_term screen;             // the main terminal: the sidebar and messages draw on it
  term_record *saved_term = nullptr;
};
