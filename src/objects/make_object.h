// Making random objects: drawing an object kind from the allocation table by level (with the
// occasional out-of-depth boost and the deeper-of-two and deepest-of-three re-rolls), the
// filter hook that admits only some kinds to a draw, the stock filters of the seven selling
// stores, the drop-theme filters and the good and great filters, and make_random_object,
// which ties them together for level objects, monster drops, chest contents, guild rewards
// and debug creation.
//
// The filter hook is global state: whoever installs one rebuilds the filtered weights, draws,
// and then clears the hook and rebuilds again (clear_kind_filter) before any other draw.
#pragma once

#include <cstdint>

#include "objects/object.h"

// What objects are being made for.
enum object_generation_context_value : uint8_t {
  GENERATION_FOR_LEVEL = 0,
  GENERATION_FOR_STORE_FIRST = 1,  // 1-7: the stock of stores 0-6
  GENERATION_FOR_STORE_LAST = 7,
  GENERATION_FOR_CHEST = 11,
  GENERATION_FOR_GUILD_REWARD = 12,
  GENERATION_FOR_RANDOM_ARTIFACT = 13,
};

// The context of the objects being made (GENERATION_FOR_*); the level they are made for is
// object_generation_level (dungeon/generate.h).
extern uint8_t object_generation_context;

// A predicate on a kind index admitting it to the next draws; null admits every kind.
typedef bool (*kind_filter_function)(int kind);
extern kind_filter_function kind_filter_hook;


// Sets every row's filtered weight: the base weight when the hook is null or admits the row's
// kind, else 0.
void apply_kind_filter_to_allocation();
// Clears the hook and rebuilds the filtered weights (every kind admitted again).
void clear_kind_filter();

// A kind index drawn for the level, or 0 when no kind may be drawn.
int pick_random_kind_for_level(int level);

// For stores 0-6: sets the context to store + 1, installs that store's stock filter and
// rebuilds the weights. False (nothing changed) for any other store number.
bool select_store_stock_filter(int store);
// For the equipment themes 5-13, 15, 19, 20 and 21: installs the theme's filter and rebuilds
// the weights. False (nothing changed) for any other theme.
bool select_drop_theme_filter(int theme);

// The filters themselves, for their installers and for code that asks of one kind.
// Drop themes 2-21 (false for any other theme).
bool kind_fits_drop_theme(int theme, int kind);
bool kind_fits_good_filter(int kind);
bool kind_fits_great_filter(int kind);
// Stores 0-6 (false for any other store), with the stock bonus counter as it stands.
bool kind_fits_store_stock(int store, int kind);

// Fills the object with a random object for object_generation_level: a good or great one
// when asked, of the drop theme when theme is 2-21. False (object untouched) when no kind
// could be drawn. Theme 1 stands for gold, which callers make themselves.
bool make_random_object(object_record *object, bool good, bool great, int theme);
