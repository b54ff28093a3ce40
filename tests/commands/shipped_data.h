// The shipped data files loaded from a temporary copy of the built library's edit files, for
// the life of the object (the command tests that need object kinds and names).
#pragma once

#include <string>

class shipped_data {
public:
  shipped_data();
  ~shipped_data();
  std::string root;
};
