// The shipped object data (kinds, artifacts, egos, flavors, with the monster races the
// allocation tables need) loaded once from a copy of the built library tree, and a fixture
// that puts the generation state, the options, the player and the random generator back to
// a known start for every test. A library root with a pref directory stays in place for the
// whole run.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/allocation.h"
#include "data/object_records.h"
#include "objects/object.h"

// Loads the shipped object data once for the whole program and points the globals at it
// again; false when it does not load. Every fixture of this program that uses the shipped data
// goes through here: loading a data file a second time frees the records handed out before.
bool publish_shipped_object_data();
// The shipped kinds and ego items as they were loaded, before any test changed them.
const std::vector<object_kind> &shipped_kinds_as_loaded();
const std::vector<ego_item_record> &shipped_egos_as_loaded();

class ObjectMaking : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The library root the shipped data was loaded from ("" when loading failed).
  static const std::string &library_root();
  // The first kind of the tval and sval in the shipped data (0 when none).
  static int kind_of(int tval, int sval);
  // A fresh object of the kind.
  static object_record fresh(int kind);
  // Every kind index of a tval.
  static std::vector<int> kinds_of_tval(int tval);
  // The messages logged since the test began, oldest first.
  static std::vector<std::string> messages();
};

// Replaces the kind, ego and allocation arrays with small ones for the life of the object;
// the shipped arrays come back afterwards. Entry 0 of kinds and egos stays empty.
class small_world {
 public:
  small_world();
  ~small_world();
  // Adds a kind (index returned) with a row of the allocation table at the level (weight
  // 100 / chance; chance 0 adds no row).
  int add_kind(int tval, int sval, int level, int chance = 1, int cost = 100);
  // Adds an ego for one tval and sval range (index returned) with its allocation row.
  int add_ego(int tval, int min_sval, int max_sval, int level, int rarity = 1);
  // Publishes the arrays and builds both allocation tables; call after the last add (and
  // again after changing a kind or an ego).
  void build();

  std::vector<object_kind> kinds;
  std::vector<ego_item_record> egos;
  std::vector<alloc_entry> kind_rows, ego_rows;

 private:
  object_kind *saved_kinds;
  ego_item_record *saved_egos;
  alloc_entry *saved_kind_table, *saved_ego_table;
  uint16_t saved_kind_rows, saved_ego_rows;
  uint16_t saved_kind_count, saved_ego_count;
};
