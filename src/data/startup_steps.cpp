// The start-up and shutdown steps of the areas outside the data files. Each body is filled
// in by the area that owns the arrays; until then the step has nothing to do.
#include "data/startup_steps.h"

#include "dungeon/grid.h"
#include "player/options.h"
#include "town/store.h"

// The dungeon area: level grid arrays, scent, flow and view tables. The arrays are fixed
// in size, so there is nothing to free.
void init_level_arrays() { prepare_level_arrays(); }
void free_level_arrays() {}

// The object area: the object list and the inventory (src/objects).

// The monster area: the monster list and the monster lore (src/monsters).

// The town area: stores and their stock; squelch. The auto-inscription table is
// src/town/autoinscription.cpp's.
void init_store_arrays() { allocate_store_array(); }
void free_store_arrays() { release_store_array(); }

// The options.
void reset_options_and_window_flags() { init_options(); }
