// A monster list and an object list of a test's own for the life of the object: whatever
// lists were in place are put aside, and put back afterwards.
#pragma once

#include <cstdint>

#include "monsters/monster.h"
#include "objects/object.h"

class scoped_level_lists {
 public:
  explicit scoped_level_lists(int monster_capacity = 32, int object_capacity = 64);
  ~scoped_level_lists();
  scoped_level_lists(const scoped_level_lists &) = delete;
  scoped_level_lists &operator=(const scoped_level_lists &) = delete;

  // A listed object of a kind on a grid, on top of its pile (marked or not); its index.
  static int add_floor_object(int row, int col, int kind, bool marked = true);

 private:
  monster_record *monsters;
  int monster_size;
  int16_t monster_high_water, live_monsters;
  object_record *objects;
  int object_size;
  int16_t object_high_water, live_objects;
};
