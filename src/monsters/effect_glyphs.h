// The glyph with which one step of a bolt is drawn, chosen by the projection type's color
// class and the step's direction from the effect glyph tables that pref files fill.
#pragma once

#include <cstdint>

// The column (0..15) of the effect glyph tables for a projection type.
int effect_color_class(int type);

struct effect_glyph {
  uint8_t attr;
  char ch;
};

// The glyph of the step of a bolt from (y1, x1) to (y2, x2).
effect_glyph bolt_glyph_for_direction(int type, int y1, int y2, int x1, int x2);
