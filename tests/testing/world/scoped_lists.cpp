// The test's own monster and object lists.
#include "testing/world/scoped_lists.h"

#include "dungeon/grid.h"

// The initializers note the current lists, sizes and counts before the body replaces them, so the
// destructor can put the same pointers back.
scoped_level_lists::scoped_level_lists(int monster_capacity, int object_capacity)
    : monsters(monster_list),
      monster_size(monster_list_size),
      monster_high_water(monster_list_high_water),
      live_monsters(live_monster_count),
      objects(object_list),
      object_size(object_list_size),
      object_high_water(object_list_high_water),
      live_objects(live_object_count) {
  // Allocation frees the list in place, so the one put aside is unhooked first.
  monster_list = nullptr;
  object_list = nullptr;
  allocate_monster_list(monster_capacity);
  allocate_object_list(object_capacity);
  // Slot 0 stays unused, so an empty list has its high-water mark at 1.
  monster_list_high_water = 1;
  live_monster_count = 0;
}

// The test's own lists are released while the globals still point at them; putting the old
// pointers back first would release the old lists instead.
scoped_level_lists::~scoped_level_lists() {
  release_monster_list();
  release_object_list();
  monster_list = monsters;
  monster_list_size = monster_size;
  monster_list_high_water = monster_high_water;
  live_monster_count = live_monsters;
  object_list = objects;
  object_list_size = object_size;
  object_list_high_water = object_high_water;
  live_object_count = live_objects;
}

// Puts the object at the head of the grid's pile. If the pile began with object 3 and the new slot
// is 5, object 5 gets next 3 and the grid then holds 5; next must be set before the grid is
// overwritten, or the rest of the pile is lost.
int scoped_level_lists::add_floor_object(int row, int col, int kind, bool marked) {
  const int index = take_free_object_slot();
  object_record &object = object_list[index];
  object.kind = static_cast<int16_t>(kind);
  object.number = 1;
  object.marked = marked ? 1 : 0;
  object.row = static_cast<uint8_t>(row);
  object.col = static_cast<uint8_t>(col);
  object.next = grid_object[row][col];
  grid_object[row][col] = static_cast<int16_t>(index);
  return index;
}
