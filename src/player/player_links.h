// Links from the player code to routines that other modules own: the worn objects, the
// tracked monster, the handlers that the pending-work processors run (pack housekeeping, view,
// flow, monsters, the map panel, the sub-window contents) and the interruption of the player's
// activity.
//
// The worn objects (read from the inventory's equipment slots) and the level code's routines
// (view, flow, map, interruption, the reduced map) are linked from the start; every other
// owner fills its hooks when it starts. A null hook does nothing: no slot holds an object and no
// monster is tracked.
#pragma once

#include <cstdint>

// What the player code needs to know of one worn object.
struct equipment_slot_view {
  int16_t kind;
  uint8_t tval, sval;
  int16_t pval;
  int16_t weight;  // one item, in tenth pounds
  bool artifact;
  bool known;      // identified, or of an aware kind that is EASY_KNOW
  int16_t to_hit, to_dam, to_ac, armor;
  int16_t timeout;      // for a light source, its turns of light
  uint32_t flags[3];    // the three object flag words, known or not
  uint8_t symbol_attr;  // the display glyph of its kind, or of its flavor when it has one
  char symbol_char;
};

// What the sidebar needs to know of the tracked monster.
struct tracked_monster_view {
  bool visible;
  int32_t hp, max_hp;
  int32_t mana, max_mana;  // max_mana is the race's (0 = the race has no mana)
  bool afraid, confused, stunned, asleep;
};

struct player_links_record {
  // --- Objects and monsters ---------------------------------------------------------------
  // The object in an equipment slot (24..35); false when the slot is empty.
  bool (*view_equipment_slot)(int slot, equipment_slot_view *out);
  // The monster in a monster-list slot; false when the slot holds none.
  bool (*view_tracked_monster)(int index, tracked_monster_view *out);

  // --- Handlers of the pending-work bits ---------------------------------------------------
  void (*combine_pack)();
  void (*reorder_pack)();
  void (*autoinscribe_pack_and_floor)();
  void (*clear_player_view)();
  void (*recompute_player_view)();
  void (*force_flow_update)(int flow_class);
  void (*update_monster_visibility)(bool full);  // full: distances too
  void (*verify_map_panel)();
  void (*redraw_map_panel)();
  void (*redraw_grid)(int row, int col);

  // --- Sub-window contents (drawn into the current terminal) -------------------------------
  void (*show_pack_subwindow)();
  void (*show_equipment_subwindow)();
  void (*show_level_overview)();

  // --- Other ------------------------------------------------------------------------------
  void (*interrupt_player_activity)(bool cancel_search_mode);
};

extern player_links_record player_links;

// The object in an equipment slot of the inventory, as the player code sees it: all its flags
// (every power, its ego's rolled extra powers included) and its kind's glyph, or its flavor's
// when the kind has one.
bool view_worn_object(int slot, equipment_slot_view *out);

// Links the worn objects and the level code's routines and leaves every other hook null.
void reset_player_links();

// Points the interface layer's links (the options, the player's command fields, position,
// class and state, the pending window word and its processor) and the pref-file targets
// (option and window-flag names, window flags, race and class names, base name, character
// level) at the options and player records.
void link_player_and_options();
