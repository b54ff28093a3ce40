// The shipped data the monster code and level generation draw on (limits, terrain, object
// kinds, artifacts, ego items, monster races with the allocation tables, vaults and
// flavors), loaded once from a copy of the built library tree's data files.
#pragma once

#include "data/allocation.h"
#include "data/data_init.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "testing/world/shipped_data.h"

// Loads the files on first use; false when they are missing.
inline bool load_shipped_monster_data() {
  static shipped_data_set files("monsters",
                                {DATA_FILE_LIMITS, DATA_FILE_TERRAIN, DATA_FILE_OBJECT, DATA_FILE_ARTIFACT,
                                 DATA_FILE_EGO_ITEM, DATA_FILE_MONSTER, DATA_FILE_VAULT, DATA_FILE_FLAVOR,
                                 DATA_FILE_NAMES},
                                SHIPPED_ALLOCATION_TABLES);
  return files.load();
}
