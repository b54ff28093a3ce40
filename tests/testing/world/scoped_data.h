// Every shipped data file loaded from a private temporary library tree (with the directories
// a game writes into) for the life of the object, and freed afterwards.
#pragma once

#include <string>

class shipped_data {
public:
  shipped_data();
  ~shipped_data();
  std::string root;
};
