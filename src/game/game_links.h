// Links from the game loop to state and routines that other modules own and that are not yet
// in the program (or that only the front end can give): random artifacts, squelch, the home,
// quests and stores, and the front end's settings.
//
// Each owner points the data links at its own fields and fills the hooks when it starts (or
// the start-up wiring does it for them). Until then every data link points at private storage
// of this module (all zero) and every hook is null. A null hook does nothing: nothing is
// squelched, no store changes and no quest fails.
#pragma once

#include <cstddef>
#include <cstdint>

struct object_record;

struct game_links_record {
  // --- Data owned elsewhere ---------------------------------------------------------------
  bool *wizard_setting;                // front end settings: Wizard, force_original and
  bool *force_original_setting;        // force_roguelike
  bool *force_roguelike_setting;
  bool *fiddle_setting;                // front end settings: Fiddle (a line per savefile block)

  // --- Game start and end -----------------------------------------------------------------
  void (*start_new_character)();

  // --- Objects ------------------------------------------------------------------------------
  // Squelch: the verdict on an object sensed with a mark, its label, and the destruction it
  // asks for (true when the object was destroyed).
  int (*squelch_verdict)(const object_record *object, int mark, bool use_object);
  const char *(*squelch_verdict_label)(int verdict);
  bool (*destroy_squelched_item)(int verdict, int item, object_record *object);
};

extern game_links_record game_links;

// Puts every data link back to this module's own storage and every hook to null.
void reset_game_links();
