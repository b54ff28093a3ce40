// The shipped data the level code draws on (limits, terrain, object kinds, monster races,
// vaults and flavors), loaded once from a copy of the built library tree's data files, with
// every display glyph set to its data-file glyph as the visual reset does.
#pragma once

#include <gtest/gtest.h>

#include "data/data_init.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "testing/world/shipped_data.h"

class shipped_level_data {
 public:
  // Loads the files on first use; false when they are missing.
  static bool load() {
    static shipped_data_set files("dungeon",
                                  {DATA_FILE_LIMITS, DATA_FILE_TERRAIN, DATA_FILE_OBJECT, DATA_FILE_MONSTER,
                                   DATA_FILE_VAULT, DATA_FILE_FLAVOR},
                                  SHIPPED_DEFAULT_GLYPHS);
    return files.load();
  }
};
