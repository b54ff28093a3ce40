// Objects joining a floor pile.
#include "objects/floor_pile.h"

#include "dungeon/grid.h"
#include "dungeon/map_display.h"
#include "objects/object_value.h"
#include "player/options.h"
#include "town/squelch.h"

// Merges an object into the first stack of the grid's pile that takes it, or else copies it into a
// free object slot that becomes the pile's head. The limits apply only when nothing merged, so a
// full pile still takes a matching stack. Zero means refusal.
int16_t add_to_floor_pile(int y, int x, const object_record *object) {
  if (!grid_in_bounds(y, x)) return 0;
  int count = 0;
  for (object_record *held = first_object_at_grid(y, x); held; held = next_object_in_pile(held)) {
    if (objects_can_stack(held, object)) {
      merge_stacks(held, object);
      // The pile's objects live in object_list, so the pointer difference is the index.
      return static_cast<int16_t>(held - object_list);
    }
    count++;
  }
  if (count >= FLOOR_PILE_LIMIT) return 0;
  if (count > 0 && is_option_on(OPT_ADULT_NO_STACKING)) return 0;

  int16_t index = take_free_object_slot();
  if (index == 0) return 0;
  object_record *placed = &object_list[index];
  copy_object_record(placed, object);
  placed->row = static_cast<uint8_t>(y);
  placed->col = static_cast<uint8_t>(x);
  placed->carrier = 0;
  placed->next = grid_object[y][x];
  grid_object[y][x] = index;

  sort_floor_pile_for_squelch(y, x);
  remember_grid(y, x);
  redraw_grid(y, x);
  return index;
}
