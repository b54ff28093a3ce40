// The link from the player code to the worn objects, read from the inventory's equipment slots
// and linked from the start. A null hook does nothing: no slot holds an object.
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

struct player_links_record {
  // The object in an equipment slot (24..35); false when the slot is empty.
  bool (*view_equipment_slot)(int slot, equipment_slot_view *out);
};

extern player_links_record player_links;

// The object in an equipment slot of the inventory, as the player code sees it: all its flags
// (every power, its ego's rolled extra powers included) and its kind's glyph, or its flavor's
// when the kind has one.
bool view_worn_object(int slot, equipment_slot_view *out);

// Links the worn objects.
void reset_player_links();

// Points the interface layer's links (the options, the player's command fields, position,
// class and state, the pending window word and its processor) and the pref-file targets
// (option and window-flag names, window flags, race and class names, base name, character
// level) at the options and player records.
void link_player_and_options();
