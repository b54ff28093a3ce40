// A small world for the object tests: a handful of object kinds, artifacts and ego items in
// the global arrays, an object list, an empty 20 x 40 level with the player on it, two
// monsters of the monster list that can carry piles, and hooks that record what the list asks of other parts.
// Messages go into the message log. Everything is put back when the test ends.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/object_records.h"
#include "data/world_records.h"
#include "objects/object.h"

// Kind indexes of the fixture.
enum fixture_kind : int {
  KIND_ARROW = 1,           // tval 17, cost 1, level 1, dice 1d4
  KIND_DAGGER = 2,          // tval 23, cost 10, level 5, dice 1d4
  KIND_POTION = 3,          // tval 75, cost 100, level 3
  KIND_WAND = 4,            // tval 65, cost 200, level 10
  KIND_EASY_WAND = 5,       // tval 65, EASY_KNOW, cost 150, level 10
  KIND_ROD = 6,             // tval 66, pval 10 (recharge time), cost 500, level 10
  KIND_RING = 7,            // tval 45, cost 300, level 20, flags STR and SPEED
  KIND_CHEST = 8,           // tval 7, cost 20, level 5
  KIND_TORCH = 9,           // tval 39, cost 1, level 1
  KIND_JUNK = 10,           // tval 3, cost 0, level 1
  KIND_CURSED_SWORD = 11,   // tval 23, LIGHT_CURSE, cost 50, level 5
  KIND_BALANCED_SWORD = 12, // tval 23, PERFECT_BALANCE, cost 60, level 5, dice 2d5
  KIND_DEEP_POTION = 13,    // tval 75, cost 1000, level 40
  KIND_BOOK = 14,           // tval 90, cost 25, level 1
  KIND_ARMOR = 15,          // tval 37, to-hit -1, to-ac 0, armor 10, cost 80, level 5
  KIND_COUNT = 16,
};

constexpr int FIXTURE_ARTIFACT = 1;  // cost 20000
constexpr int FIXTURE_EGO = 1;       // cost 500
constexpr int LEVEL_HEIGHT = 20, LEVEL_WIDTH = 40;

class ObjectWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new, empty list of the given capacity (the fixture starts with 64).
  static void make_list(int capacity);
  // A new object of the kind at the front of a grid's pile; its index (0 when full).
  static int place(int kind, int row, int col);
  // A new object of the kind at the front of a monster's pile (monster 1 or 2).
  static int give_to_monster(int kind, int monster);
  // The indexes of a grid's pile, and of a monster's pile, first to last.
  static std::vector<int> pile(int row, int col);
  static std::vector<int> monster_pile(int monster);
  // Checks the list's invariants: every nonempty entry in exactly one chain that matches its
  // grid or carrier, the live count right, and every entry from the mark on empty.
  static void expect_list_consistent();
  // The messages logged so far, oldest first.
  static std::vector<std::string> messages();

  std::vector<object_kind> kinds;
  std::vector<artifact_record> artifacts;
  std::vector<ego_item_record> egos;
  limits_record limits{};
  limits_record *saved_limits = nullptr;

 public:
};
