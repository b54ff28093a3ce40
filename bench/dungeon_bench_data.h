// The shipped data the level benchmarks draw on (limits, terrain, object kinds, monster races,
// vaults and flavors), loaded once from a copy of the built library tree's data files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/data_init.h"
#include "data/library_paths.h"
#include "data/world_records.h"

inline void load_dungeon_bench_data() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "tessarine-dungeon-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return;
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
  for (data_file_id id : files) init_data_file(id);
  fs::remove_all(root, error);
}
