// The level code's own stand-ins for state that other modules own, used until each owner
// points its link at the real field.
#include "dungeon/level_links.h"


#include <cstring>

dungeon_links_record dungeon_links;

namespace {

uint8_t own_graphics_mode;
uint8_t own_bigtile_mode;

struct links_initialiser {
  links_initialiser() { reset_dungeon_links(); }
} initialise_links;

}  // namespace

void reset_dungeon_links() {
  dungeon_links = dungeon_links_record{};
  own_graphics_mode = 0;
  own_bigtile_mode = 0;
  dungeon_links.graphics_mode = &own_graphics_mode;
  dungeon_links.bigtile_mode = &own_bigtile_mode;
}
