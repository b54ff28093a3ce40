// A small world for the magic tests: monster races with the flags projections look at, object
// kinds of the classes the elements destroy, monster and object lists, an empty lit 20 x 40
// level with the player in its middle, the lore table, messages into the log and a memory
// terminal as the main screen. Everything is put back when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/allocation.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "terminal/memory_term.h"

// Race indexes of the fixture (English names in brackets).
enum magic_race : int {
  RACE_PLAIN = 1,         // 'o' level 5 [Orc]
  RACE_FIRE_IMMUNE = 2,   // 'R' level 5, IM_FIRE [Salamander]
  RACE_UNDEAD = 3,        // 'z' level 5, UNDEAD | EVIL [Zombie]
  RACE_EVIL = 4,          // 'p' level 5, EVIL [Cutpurse]
  RACE_LIGHT_HATER = 5,   // 'o' level 5, HURT_LITE [Cave orc]
  RACE_WATER = 6,         // 'E' level 5 [Water spirit]
  RACE_UNFLUSTERED = 7,   // 'h' level 5, NO_CONF | NO_STUN | NO_SLEEP | NO_SLOW | NO_FEAR [Dwarf]
  RACE_CONF_BREATHER = 8, // 'v' level 5, BRTH_CONFU [Chaos vortex]
  RACE_UNIQUE = 9,        // 'P' level 10, UNIQUE [Grip]
  RACE_ROCK = 10,         // 'X' level 5, HURT_ROCK [Xorn]
  RACE_DEEP = 11,         // 'o' level 90 [Orc captain]
  RACE_DEMON = 12,        // 'U' level 5, DEMON | EVIL [Imp]
  RACE_COUNT = 13,
};

enum magic_kind : int {
  KIND_POTION = 1,        // tval 75
  KIND_SCROLL = 2,        // tval 70
  KIND_WAND = 3,          // tval 65
  KIND_RING = 4,          // tval 45
  KIND_SWORD = 5,         // tval 23
  KIND_FROST_POTION = 6,  // tval 75, IGNORE_COLD
  KIND_CHEST = 7,         // tval 7
  KIND_GOLD = 8,          // tval 100
  KIND_ARMOR = 9,         // tval 37, armor 10
  KIND_FIRE_SCROLL = 10,  // tval 70, IGNORE_FIRE
  KIND_ROD = 11,          // tval 66, pval 10
  KIND_COUNT = 12,
};

constexpr int LEVEL_HEIGHT = 20, LEVEL_WIDTH = 40;
constexpr int PLAYER_ROW = 10, PLAYER_COL = 20;

class MagicWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A monster of the race on the grid with the hit points, awake and visible; its slot.
  static int add_monster(int race, int y, int x, int hp = 1000);
  // A new object of the kind at the front of a grid's pile, marked as seen; its index.
  static int place_object(int kind, int y, int x, int number = 1);
  // A stack of the kind into a pack slot.
  static void give(int slot, int kind, int number = 1);
  // A wall of granite on the grid (the player's view is brought up to date).
  static void wall(int y, int x);
  // The number of objects in a grid's pile.
  static int pile_size(int y, int x);
  // Every message logged since the last clear, oldest first; and the log emptied.
  static std::vector<std::string> messages();
  static void clear_messages();
  // True when some message logged since the last clear contains the text.
  static bool said(const std::string &text);
  // The monster list, the grids and the piles agree.
  static void expect_consistent();

  std::vector<monster_race> races;
  std::vector<object_kind> kinds;
  std::vector<artifact_record> artifacts;  // 1: an artifact of any kind
  artifact_record *saved_artifacts = nullptr;
  limits_record limits{};
  limits_record *saved_limits = nullptr;
  monster_race *saved_races = nullptr;
  char *saved_race_names = nullptr;
  object_kind *saved_kinds = nullptr;
  char *saved_kind_names = nullptr;
  // The fixture's races and kinds have no allocation tables (a loaded game's are put aside).
  alloc_entry *saved_monster_alloc = nullptr, *saved_object_alloc = nullptr;
  uint16_t saved_monster_alloc_count = 0, saved_object_alloc_count = 0;
  memory_term screen;
  term_record *saved_term = nullptr;
};
