// The worn objects as the player code reads them: a view of one equipment slot of the
// inventory.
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

// The object in an equipment slot of the inventory, as the player code sees it: all its flags
// (every power, its ego's rolled extra powers included) and its kind's glyph, or its flavor's
// when the kind has one. False when the slot (24..35) is empty.
bool view_worn_object(int slot, equipment_slot_view *out);
