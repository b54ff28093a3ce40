// Links from the level code to what other modules own: the front end's display modes and the
// placement of objects and monsters during generation, with the checks of a full list. The
// level code sees, wipes and deletes objects and monsters, places traps and doors and forgets
// monster targets through the owners' own headers; the views below are what it sees of one
// object and one monster (objects/object.h, monsters/monster.h).
//
// Each owner points the data links at its own fields and fills the hooks when it starts.
// Until then every data link points at private storage of this module (all zero), and a hook
// left null does nothing: no object or monster is placed. Generation, view and flow all work
// on their own in that state.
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

  // --- Objects ----------------------------------------------------------------------------
  bool (*object_list_full)();           // the high-water mark reached the list size
  void (*place_random_object)(int y, int x, bool good, bool great, int drop_theme);
  void (*place_random_gold)(int y, int x);
  void (*place_quest_artifact)(int y, int x);

  // --- Monsters ---------------------------------------------------------------------------
  bool (*monster_list_full)();
  bool (*place_random_monster_away_from_player)(int distance, bool asleep);
  bool (*place_random_monster_at)(int y, int x, bool asleep, bool with_company);
  // A vault monster standing on a floor object that is not gold takes it into its pile.
  void (*monster_takes_floor_object)(int y, int x);
};

extern dungeon_links_record dungeon_links;

// Puts every link back to this module's own storage and every hook to null.
void reset_dungeon_links();
