// The shipped data files loaded from a private copy of the built library tree.
#include "testing/world/shipped_data.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "data/allocation.h"
#include "data/library_paths.h"
#include "data/world_records.h"
#include "objects/flavors.h"

namespace {

namespace fs = std::filesystem;

// A fresh temporary library root holding a copy of the built tree's data text files; empty
// when no temporary directory could be made.
std::string copy_data_files(const std::string &name) {
  std::string pattern = (fs::temp_directory_path() / ("tessarine-" + name + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return "";
  std::string root = pattern + "/";
  for (const char *dir : {"edit/jp", "data/jp", "pref", "user"}) fs::create_directories(root + dir);
  const char *lib = std::getenv("TESSARINE_LIB");
  fs::path shipped = fs::path(lib ? lib : TESSARINE_BUILD_LIB) / "edit" / "jp";
  std::error_code error;
  for (const auto &entry : fs::directory_iterator(shipped, error))
    if (entry.path().extension() == ".txt")
      fs::copy_file(entry.path(), root + "edit/jp/" + entry.path().filename().string(), error);
  return root;
}

}  // namespace

shipped_data_set::shipped_data_set(const char *name, std::initializer_list<data_file_id> files, unsigned options)
    : name(name), files(files), options(options) {}

shipped_data_set::~shipped_data_set() {
  std::error_code error;
  if (!kept_root.empty()) fs::remove_all(kept_root, error);
}

bool shipped_data_set::load() {
  // Data that another loader has freed or replaced since (a whole-game test's start-up and
  // shutdown in the same program) are loaded again.
  if (state > 0 && game_limits != loaded_limits) state = 0;
  if (state) return state > 0;
  state = -1;
  if (!kept_root.empty()) {
    std::error_code error;
    fs::remove_all(kept_root, error);
    kept_root.clear();
  }
  std::string root = copy_data_files(name);
  if (root.empty()) return false;
  set_library_paths(root.c_str());
  bool loaded = true;
  for (data_file_id id : files)
    if (init_data_file(id) != 0) {
      loaded = false;
      break;
    }
  if (loaded && (options & SHIPPED_ALLOCATION_TABLES)) loaded = init_allocation_tables() == 0;
  if (loaded && (options & SHIPPED_DEFAULT_GLYPHS)) reset_display_glyphs_to_defaults();
  if (loaded && (options & SHIPPED_KEEP_ROOT)) {
    kept_root = root;
  } else {
    std::error_code error;
    fs::remove_all(root, error);
  }
  if (loaded) {
    state = 1;
    loaded_limits = game_limits;
  }
  return loaded;
}
