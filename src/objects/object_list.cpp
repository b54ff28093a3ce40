// The level's object list: its storage, slot allocation, the floor and monster piles,
// moving entries, compaction when the list fills and the wipe between levels.
#include <cstring>

#include "data/object_records.h"
#include "data/startup_steps.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/map_display.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "objects/random_artifacts.h"
#include "player/options.h"
#include "player/player.h"
#include "support/memory.h"
#include "support/random.h"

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

bool object_list_is_full() { return object_list_high_water >= object_list_size; }

// Start-up and shutdown steps: the list is sized by the M:O limit, and the interface layer
// is given its look at worn objects.
void init_object_list() {
  allocate_object_list(game_limits ? game_limits->object_list_size : 1);
  link_objects();
}
void free_object_list() { release_object_list(); }

// --- Slots and piles ----------------------------------------------------------------------

// The cell that holds the index of the first object of the pile an entry belongs to: its
// carrier's first-carried index or its grid's; null when there is none.
static int16_t *pile_head_of(const object_record *object) {
  if (object->carrier != 0) {
    return monster_first_carried(object->carrier);
  }
  if (object->row >= MAX_LEVEL_HEIGHT || object->col >= MAX_LEVEL_WIDTH) return nullptr;
  return &grid_object[object->row][object->col];
}

// True when the index names an entry of the list (empty or not).
static bool valid_index(int index) { return index > 0 && index < object_list_size; }

int16_t take_free_object_slot() {
  if (object_list_high_water < object_list_size) {
    live_object_count++;
    return object_list_high_water++;
  }
  for (int i = 1; i < object_list_high_water; i++) {
    if (object_list[i].kind == 0) {
      live_object_count++;
      return static_cast<int16_t>(i);
    }
  }
  if (level_ready) print_message("アイテムが多すぎる！");
  return 0;
}

object_record *first_object_at_grid(int row, int col) {
  if (!grid_in_bounds(row, col)) return nullptr;
  int index = grid_object[row][col];
  return valid_index(index) ? &object_list[index] : nullptr;
}

object_record *next_object_in_pile(const object_record *object) {
  return valid_index(object->next) ? &object_list[object->next] : nullptr;
}

void unlink_object_from_pile(int index) {
  if (!valid_index(index)) return;
  object_record *object = &object_list[index];
  int16_t *link = pile_head_of(object);
  // A chain never holds more entries than the list; the bound only guards a damaged one.
  for (int steps = 0; link && *link != 0 && steps < object_list_size; steps++) {
    if (*link == index) {
      *link = object->next;
      object->next = 0;
      return;
    }
    if (!valid_index(*link)) return;
    link = &object_list[*link].next;
  }
}

// Takes a nonempty entry out of its pile, redraws its grid when it lay on the floor, wipes
// it and counts it gone.
static void remove_object_entry(int index) {
  object_record *object = &object_list[index];
  bool on_floor = object->carrier == 0;
  int row = object->row, col = object->col;
  unlink_object_from_pile(index);
  if (on_floor) redraw_grid(row, col);
  clear_object_record(object);
  live_object_count--;
}

void delete_object_by_index(int index) {
  if (!valid_index(index) || object_list[index].kind == 0) return;
  remove_object_entry(index);
}

void delete_grid_pile(int row, int col) {
  if (!grid_in_bounds(row, col)) return;
  int index = grid_object[row][col];
  for (int steps = 0; valid_index(index) && steps < object_list_size; steps++) {
    object_record *object = &object_list[index];
    index = object->next;
    if (object->kind != 0) live_object_count--;
    clear_object_record(object);
  }
  grid_object[row][col] = 0;
  redraw_grid(row, col);
}

void remove_empty_floor_item(int index) {
  if (!valid_index(index)) return;
  const object_record &object = object_list[index];
  if (object.kind != 0 && object.number == 0) remove_object_entry(index);
}

void move_object_slot(int to, int from) {
  if (to == from || !valid_index(to) || !valid_index(from)) return;
  for (int i = 1; i < object_list_high_water; i++) {
    if (object_list[i].kind != 0 && object_list[i].next == from) object_list[i].next = static_cast<int16_t>(to);
  }
  object_record *object = &object_list[from];
  int16_t *head = pile_head_of(object);
  if (head && *head == from) *head = static_cast<int16_t>(to);
  copy_object_record(&object_list[to], object);
  clear_object_record(object);
}

// --- Compaction and wiping ----------------------------------------------------------------

// The grid an object stands on: its carrier's when carried (when the carrier is known).
static void object_position(const object_record *object, int *row, int *col) {
  *row = object->row;
  *col = object->col;
  if (object->carrier != 0) monster_grid(object->carrier, row, col);
}

// One pass of the compaction at level threshold level_limit and distance threshold
// distance_limit; returns the number of objects removed.
static int compaction_pass(int level_limit, int distance_limit) {
  int removed = 0;
  for (int i = 1; i < object_list_high_water; i++) {
    const object_record &object = object_list[i];
    if (object.kind == 0) continue;
    const object_kind &kind = object_kind_array[object.kind];
    bool squelched = kind.pickup_state == KIND_SQUELCH;
    if (kind.level > level_limit && !squelched) continue;
    int row, col;
    object_position(&object, &row, &col);
    if (object.carrier != 0 && !squelched && random_below(100) < 90) continue;
    if (distance_limit > 0 && !squelched && grid_distance(player->row, player->col, row, col) < distance_limit) {
      continue;
    }
    int survival = 90;
    if (kind.aware && squelched) survival = 0;
    if (object.artifact != 0 && distance_limit > -4900) survival = 100;
    if (random_below(100) < survival) continue;
    remove_object_entry(i);
    removed++;
  }
  return removed;
}

void compact_object_slots(int n) {
  if (n > 0) {
    // Only objects that exist can be removed: asking for more would never end.
    int present = 0;
    for (int i = 1; i < object_list_high_water; i++) {
      if (object_list[i].kind != 0) present++;
    }
    if (n > present) n = present;
  }
  if (n > 0) {
    print_message("アイテム情報を圧縮しています...");
    player->pending_redraw_flags |= redraw_map;
    player->pending_window_flags |= window_level_map;
    int removed = 0;
    for (int level_limit = 5, distance_limit = 95; removed < n; level_limit += 5, distance_limit -= 5) {
      removed += compaction_pass(level_limit, distance_limit);
    }
  }
  // Close the gaps: every empty slot below the mark takes the entry at the top.
  for (int i = object_list_high_water - 1; i >= 1; i--) {
    if (object_list[i].kind != 0) continue;
    move_object_slot(i, object_list_high_water - 1);
    object_list_high_water--;
  }
}

void clear_all_objects() {
  if (object_list_high_water < 2) {
    object_list_high_water = 1;
    live_object_count = 0;
    return;
  }
  bool artifacts_return = !level_ready || is_option_on(OPT_ADULT_PRESERVE);
  for (int i = 1; i < object_list_high_water; i++) {
    object_record *object = &object_list[i];
    if (object->kind == 0) continue;
    if (artifacts_return && object->artifact != 0 && !object_is_known(object)) {
      artifact_array[object->artifact].created = 0;
    }
    int16_t *head = pile_head_of(object);
    if (head) *head = 0;
    if (object->artifact != 0) {
      clear_runtime_artifact(object->artifact, false);
    }
    clear_object_record(object);
  }
  live_object_count = 0;
  object_list_high_water = 1;
}
