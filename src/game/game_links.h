// Links from the game loop to state and routines that other modules own and that are not yet
// in the program (or that only the front end can give): the home, quests and stores, and the
// front end's settings.
//
// Each owner points the data links at its own fields and fills the hooks when it starts (or
// the start-up wiring does it for them). Until then every data link points at private storage
// of this module (all zero) and every hook is null. A null hook does nothing: no store changes
// and no quest fails.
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
};

extern game_links_record game_links;

// Puts every data link back to this module's own storage and every hook to null.
void reset_game_links();
