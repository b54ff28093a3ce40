// A scoped copy of the shipped data for the tests that play through game code.
#include "testing/world/scoped_data.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "data/data_init.h"
#include "data/library_paths.h"

namespace fs = std::filesystem;

// Builds the directory tree, copies only the .txt files of edit/jp into it, and then loads every
// data file in id order. The library paths must be set before the loading, so that reading and
// writing stay inside the private tree.
shipped_data::shipped_data() {
  std::string pattern = (fs::temp_directory_path() / "tessarine-data-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
  root = pattern + "/";
  for (const char *dir : {"edit/jp", "data/jp", "file/jp", "save", "user", "pref", "apex", "bone"})
    fs::create_directories(root + dir);
  // The environment variable, when set, replaces the compiled-in library path.
  const char *lib = std::getenv("TESSARINE_LIB");
  const fs::path edit = fs::path(lib ? lib : TESSARINE_BUILD_LIB) / "edit" / "jp";
  for (const auto &entry : fs::directory_iterator(edit))
    if (entry.path().extension() == ".txt") fs::copy_file(entry.path(), root + "edit/jp/" + entry.path().filename().string());
  set_library_paths(root.c_str());
  for (int id = 0; id < DATA_FILE_COUNT; id++)
    if (init_data_file(static_cast<data_file_id>(id)) != 0) throw std::runtime_error("data file did not load");
}

// Frees the data in the reverse of the loading order, then the paths, and deletes the tree last. A
// failed deletion is ignored, as a destructor must not throw.
shipped_data::~shipped_data() {
  for (int id = DATA_FILE_COUNT - 1; id >= 0; id--) free_data_file(static_cast<data_file_id>(id));
  free_library_paths();
  std::error_code ignored;
  fs::remove_all(root, ignored);
}
