// Links from the level code to what the front end owns (its display modes), and the views
// the level code has of one object and one monster (filled by objects/object.h and
// monsters/monster.h). The level code places, sees, wipes and deletes objects and monsters,
// places traps and doors, checks for full lists and forgets monster targets through the
// owners' own headers.
//
// Until the front end points the data links at its own fields they point at private storage
// of this module (all zero).
#pragma once

#include <cstdint>

// What the level code needs to know of one object in a pile.
struct level_object_view {
  int16_t kind;             // object kind
  int16_t next;             // next object of the pile (0 = last)
  bool marked;              // the player has seen it
  bool artifact;
  bool gold;
  bool shows_squelch_mark;  // aware kind set to squelch, and not a quest item
};

// What the level code needs to know of one monster.
struct level_monster_view {
  int16_t race;             // 0 for an empty slot
  int row, col;
  bool visible;             // the player sees or senses it
  bool has_light;           // its race carries light (HAS_LITE)
  int16_t mimic_kind;       // object kind it imitates (0 = none)
};

struct dungeon_links_record {
  // --- Data owned elsewhere ---------------------------------------------------------------
  uint8_t *graphics_mode;               // the front end's mode in effect: 0 text, 1-3 tiles
  uint8_t *bigtile_mode;                // every map grid takes two columns
};

extern dungeon_links_record dungeon_links;

// Puts every link back to this module's own storage.
void reset_dungeon_links();
