// Squelch: objects the player wants destroyed or hidden without asking. Three settings decide:
// a quality level for each category of wearable objects (squelch_level), a flag on each ego
// item type, and the pickup state of each object kind (never pick up, always pick up,
// squelch). The settings live with the character and can be written to and read from pref
// files (Q: lines).
#pragma once

#include <cstdint>

struct object_record;

// The quality levels of squelch_level.
enum squelch_quality : uint8_t {
  SQUELCH_NOTHING = 0,            // N
  SQUELCH_CURSED = 1,             // C: terrible, worthless, cursed, broken
  SQUELCH_AVERAGE = 2,            // V: and average
  SQUELCH_GOOD_STRONG = 3,        // G: and good by strong sensing or identification
  SQUELCH_GOOD_WEAK = 4,          // W: and good by weak sensing
  SQUELCH_ALL_BUT_ARTIFACTS = 5,  // A
  SQUELCH_OPENED_CHESTS = 6,      // O: chests once opened (the open-chests category only)
};

constexpr int SQUELCH_LEVEL_COUNT = 24;
constexpr int QUALITY_CATEGORY_COUNT = 22;
// The categories whose levels are limited.
constexpr int QUALITY_RINGS = 18;
constexpr int QUALITY_AMULETS = 19;
constexpr int QUALITY_OPEN_CHESTS = 20;

// The squelch level of each quality category (indexes 0-23; the categories use 0-21).
extern uint8_t squelch_level[SQUELCH_LEVEL_COUNT];

struct quality_category {
  uint8_t tval;
  const char *name;
};
// The 22 categories, ended by a row of tval 0.
extern const quality_category quality_categories[QUALITY_CATEGORY_COUNT + 1];

// What squelch would do to an object: 1 destroy it, -1 it would but the object is an artifact
// or inscribed, 0 nothing. With use_object the object's own ego flag counts and the mark
// judged is the heavy sensing mark it would get; otherwise mark is the sensing mark.
int squelch_verdict(const object_record *object, int mark, bool use_object);
// "(自動破壊)" for 1, "(自動破壊失敗)" for -1, "" otherwise.
const char *squelch_verdict_label(int verdict);
// Destroys the item (an inventory slot, or a floor object by its negative index) when the
// verdict is 1 and it is no quest item; true when it did.
bool destroy_squelched_item(int verdict, int item, object_record *object);

// Whether the object's kind is known and set to squelch.
bool object_kind_is_squelched(const object_record *object);
// Orders a grid's pile so that objects of known kinds set to squelch come after the others,
// each part keeping its order.
void sort_floor_pile_for_squelch(int row, int col);
// The same for every grid of the level.
void sort_every_floor_pile_for_squelch();
// Deletes from a grid's pile the empty records and every non-artifact of a known kind set to
// squelch (quest items excepted).
void delete_squelched_floor_items(int row, int col);

// A new character's settings: every kind's pickup state, the 24 levels and every ego flag
// cleared.
void reset_squelch_settings();

// Lets pref lines reach the squelch levels, the kinds' pickup states and the
// auto-inscriptions.
void link_squelch_settings();
