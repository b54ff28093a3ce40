// The shipped data the level benchmarks draw on (limits, terrain, object kinds, monster races,
// vaults and flavors), loaded once from a copy of the built library tree's data files.
#pragma once

#include "data/data_init.h"
#include "data/world_records.h"
#include "testing/world/shipped_data.h"

inline void load_dungeon_bench_data() {
  static shipped_data_set files("dungeon-bench", {DATA_FILE_LIMITS, DATA_FILE_TERRAIN, DATA_FILE_OBJECT,
                                                  DATA_FILE_MONSTER, DATA_FILE_VAULT, DATA_FILE_FLAVOR});
  files.load();
}
