// The shipped data the monster code and level generation draw on (limits, terrain, object
// kinds, artifacts, ego items, monster races with the allocation tables, vaults and
// flavors), loaded once from a copy of the built library tree's data files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/allocation.h"
#include "data/data_init.h"
#include "data/library_paths.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"

// Loads the files on first use; false when they are missing.
inline bool load_shipped_monster_data() {
  static int state = 0;  // 0 not tried, 1 loaded, -1 failed
  if (state) return state > 0;
  state = -1;
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "tessarine-monsters-XXXXXX").string();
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
  const data_file_id files[] = {DATA_FILE_LIMITS,   DATA_FILE_TERRAIN, DATA_FILE_OBJECT, DATA_FILE_ARTIFACT,
                                DATA_FILE_EGO_ITEM, DATA_FILE_MONSTER, DATA_FILE_VAULT,  DATA_FILE_FLAVOR};
  for (data_file_id id : files)
    if (init_data_file(id) != 0) return false;
  fs::remove_all(root, error);
  if (init_allocation_tables() != 0) return false;
  state = 1;
  return true;
}
