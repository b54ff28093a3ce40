// Effect glyphs of bolts.
#include "monsters/effect_glyphs.h"

#include "dungeon/level_links.h"
#include "interface/pref_file.h"

namespace {

// The rows of the text and small-tile table: a point, horizontal, vertical, and the two
// diagonals.
constexpr int ROW_POINT = 48, ROW_HORIZONTAL = 64, ROW_VERTICAL = 80, ROW_RISING = 96, ROW_FALLING = 112;
constexpr int LARGE_TILE_MODE = 3;

}  // namespace

// Results run from 1 to 15, and any type not listed, negative ones included, falls into class 1.
// Small-tile lookups add this to a row start, so it must stay below 16 or it would run into the
// next row.
int effect_color_class(int type) {
  switch (type) {
    case 3: case 30: case 31: return 10;
    case 4: case 5: case 7: case 23: return 8;
    case 6: case 22: return 3;
    case 8: case 16: return 2;
    case 9: case 10: case 18: return 4;
    case 12: case 13: return 9;
    case 14: case 27: return 7;
    case 15: return 14;
    case 17: return 6;
    case 20: return 5;
    case 25: return 15;
    case 26: return 11;
    case 28: return 12;
    case 29: return 13;
    default: return 1;
  }
}

effect_glyph bolt_glyph_for_direction(int type, int y1, int y2, int x1, int x2) {
  const int dy = y2 - y1, dx = x2 - x1;
  // 0 point or irregular, 1 horizontal, 2 vertical, 3 up-right or down-left, 4 the other diagonal.
  int shape = 0;
  // Only exact straight or diagonal steps get a direction. From (5, 5) to (4, 6), dy is -1 and dx
  // is 1, which gives shape 3; a step of (1, 2) stays 0.
  if (dy == 0 && dx != 0) {
    shape = 1;
  } else if (dx == 0 && dy != 0) {
    shape = 2;
  } else if (dx != 0 && dx == -dy) {
    shape = 3;
  } else if (dx != 0 && dx == dy) {
    shape = 4;
  }
  // Without a graphics mode pointer the small-tile table is used.
  const bool large_tiles = dungeon_links.graphics_mode && *dungeon_links.graphics_mode == LARGE_TILE_MODE;
  if (large_tiles) {
    // Types outside 0 to 63 share entry 64 for a point and 128 for a directed step.
    int clamped = type >= 0 && type < 64 ? type : 64;
    if (shape == 0) {
      int entry = clamped & 0xff;
      return {effect_glyph_attrs[entry], static_cast<char>(effect_glyph_chars[entry])};
    }
    int entry = 64 + clamped;
    if (entry > 255) entry = 255;
    // The four directions are consecutive characters from one entry, with the same attribute:
    // horizontal adds 0, the falling diagonal 3.
    return {effect_glyph_attrs[entry], static_cast<char>(effect_glyph_chars[entry] + (shape - 1))};
  }
  static const int rows[5] = {ROW_POINT, ROW_HORIZONTAL, ROW_VERTICAL, ROW_RISING, ROW_FALLING};
  // A horizontal step of type 4 has class 8, so it reads entry 64 + 8 = 72.
  int entry = rows[shape] + effect_color_class(type);
  return {effect_glyph_attrs[entry], static_cast<char>(effect_glyph_chars[entry])};
}
