// The shipped data the level code draws on (limits, terrain, object kinds, monster races,
// vaults and flavors), loaded once from a copy of the built library tree's data files, with
// every display glyph set to its data-file glyph as the visual reset does; what placing
// objects and monsters needs besides; and a copy of the records that placing them changes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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
  // The level data and the rest of what making objects and monsters needs (artifacts, ego
  // items, random names and the allocation tables), loaded once beside them.
  static bool load_for_placement() {
    static shipped_data_set files("placement", {DATA_FILE_ARTIFACT, DATA_FILE_EGO_ITEM, DATA_FILE_NAMES},
                                  SHIPPED_ALLOCATION_TABLES);
    return load() && files.load();
  }
};

// The loaded artifacts, monster races and object kinds as they stood when the object was
// made, put back when it goes: placing things marks artifacts made, counts monsters alive
// and makes kinds known.
class placed_records_snapshot {
 public:
  placed_records_snapshot()
      : artifacts(artifact_array, artifact_array + (artifact_array ? game_limits->artifact_count : 0)),
        races(monster_race_array, monster_race_array + (monster_race_array ? game_limits->monster_race_count : 0)),
        kinds(object_kind_array, object_kind_array + (object_kind_array ? game_limits->object_kind_count : 0)),
        artifact_at(artifact_array),
        race_at(monster_race_array),
        kind_at(object_kind_array) {}
  ~placed_records_snapshot() {
    if (artifact_at) std::copy(artifacts.begin(), artifacts.end(), artifact_at);
    if (race_at) std::copy(races.begin(), races.end(), race_at);
    if (kind_at) std::copy(kinds.begin(), kinds.end(), kind_at);
  }
  placed_records_snapshot(const placed_records_snapshot &) = delete;
  placed_records_snapshot &operator=(const placed_records_snapshot &) = delete;

 private:
  std::vector<artifact_record> artifacts;
  std::vector<monster_race> races;
  std::vector<object_kind> kinds;
  artifact_record *artifact_at;
  monster_race *race_at;
  object_kind *kind_at;
};
