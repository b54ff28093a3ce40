// The level's object list: its storage and the start-up and shutdown steps that make it.
#include <cstring>

#include "data/startup_steps.h"
#include "data/world_records.h"
#include "objects/object.h"
#include "support/memory.h"

object_record *object_list = nullptr;
int object_list_size = 0;
int16_t object_list_high_water = 1;
int16_t live_object_count = 0;

void allocate_object_list(int capacity) {
  release_object_list();
  if (capacity < 1) capacity = 1;  // entry 0 always exists, never used
  if (capacity > 32767) capacity = 32767;  // indexes are 16-bit signed
  std::size_t bytes = sizeof(object_record) * static_cast<std::size_t>(capacity);
  object_list = static_cast<object_record *>(alloc_memory(bytes));
  std::memset(object_list, 0, bytes);
  object_list_size = capacity;
  object_list_high_water = 1;
  live_object_count = 0;
}

void release_object_list() {
  object_list = static_cast<object_record *>(free_memory(object_list));
  object_list_size = 0;
  object_list_high_water = 1;
  live_object_count = 0;
}

// Start-up and shutdown steps: the list is sized by the M:O limit.
void init_object_list() { allocate_object_list(game_limits ? game_limits->object_list_size : 1); }
void free_object_list() { release_object_list(); }
