// The shipped data files for tests and benchmarks: the built library tree's data text files are
// copied into a private temporary root (so that the caches the loader writes stay out of the
// build), the chosen files are loaded from there once, and on request the allocation tables
// are built and every display glyph is set to its data-file glyph as the visual reset does.
//
//     static shipped_data_set level("dungeon", {DATA_FILE_LIMITS, DATA_FILE_TERRAIN}, 0);
//     if (!level.load()) GTEST_SKIP();
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "data/data_init.h"

struct limits_record;

enum shipped_data_option : unsigned {
  SHIPPED_ALLOCATION_TABLES = 1u << 0,  // build the allocation tables after the files
  SHIPPED_DEFAULT_GLYPHS = 1u << 1,     // reset the display glyphs (needs terrain, kinds, races, flavors)
  SHIPPED_KEEP_ROOT = 1u << 2,          // keep the private root for the test's own later use (until
                                        // the set is destroyed at program exit)
};

class shipped_data_set {
 public:
  // NAME goes into the temporary root's name ("tessarine-NAME-XXXXXX").
  shipped_data_set(const char *name, std::initializer_list<data_file_id> files, unsigned options = 0);
  // Removes a kept private root.
  ~shipped_data_set();
  shipped_data_set(const shipped_data_set &) = delete;
  shipped_data_set &operator=(const shipped_data_set &) = delete;

  // Loads on the first call; later calls give the first call's result, unless the loaded
  // data have been freed or replaced since (then they load again). False when a file is
  // missing or does not load.
  bool load();

  // The private library root ("/tmp/tessarine-NAME-XXXXXX/") when kept and loaded, else empty.
  const std::string &root() const { return kept_root; }

 private:
  std::string name;
  std::vector<data_file_id> files;
  unsigned options;
  int state = 0;  // 0 not tried, 1 loaded, -1 failed
  std::string kept_root;
  const limits_record *loaded_limits = nullptr;  // the limits this set loaded
};
