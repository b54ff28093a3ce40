// The shipped data the level code draws on (limits, terrain, object kinds, monster races,
// vaults and flavors), loaded once from a copy of the built library tree's data files, with
// every display glyph set to its data-file glyph as the visual reset does.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/data_init.h"
#include "data/library_paths.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"

class shipped_level_data {
 public:
  // Loads the files on first use; false when they are missing.
  static bool load() {
    static int state = 0;  // 0 not tried, 1 loaded, -1 failed
    if (state) return state > 0;
    state = -1;
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "tessarine-dungeon-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;
    std::string root = pattern + "/";
    fs::create_directories(root + "edit/jp");
    fs::create_directories(root + "data/jp");
    const char *lib = std::getenv("TESSARINE_LIB");
    fs::path shipped = fs::path(lib ? lib : TESSARINE_BUILD_LIB) / "edit" / "jp";
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(shipped, error))
      if (entry.path().extension() == ".txt")
        fs::copy_file(entry.path(), root + "edit/jp/" + entry.path().filename().string(), error);
    set_library_paths(root.c_str());
    const data_file_id files[] = {DATA_FILE_LIMITS, DATA_FILE_TERRAIN, DATA_FILE_OBJECT,
                                  DATA_FILE_MONSTER, DATA_FILE_VAULT, DATA_FILE_FLAVOR};
    for (data_file_id id : files)
      if (init_data_file(id) != 0) return false;
    reset_display_glyphs();
    fs::remove_all(root, error);
    state = 1;
    return true;
  }

  static void reset_display_glyphs() {
    for (int i = 0; i < game_limits->terrain_count; i++) {
      terrain_array[i].display_attr = terrain_array[i].default_attr;
      terrain_array[i].display_char = terrain_array[i].default_char;
    }
    for (int i = 0; i < game_limits->object_kind_count; i++) {
      object_kind_array[i].display_attr = object_kind_array[i].default_attr;
      object_kind_array[i].display_char = object_kind_array[i].default_char;
    }
    for (int i = 0; i < game_limits->flavor_count; i++) {
      flavor_array[i].display_attr = flavor_array[i].default_attr;
      flavor_array[i].display_char = flavor_array[i].default_char;
    }
    for (int i = 0; i < game_limits->monster_race_count; i++) {
      monster_race_array[i].display_attr = monster_race_array[i].default_attr;
      monster_race_array[i].display_char = monster_race_array[i].default_char;
    }
  }
};
