// Flavors and scroll titles: which unidentified look (a color, a metal, a gem, a mushroom)
// each kind of ring, amulet, staff, wand, rod, mushroom, potion and scroll shows, and the 50
// random scroll titles, made once per character from its flavor seed so that every load of
// the character gives the same ones; and the reset of every displayed symbol and color to the
// data files' defaults before the graphics or font pref file is applied.
#pragma once

#include <cstdint>

constexpr int SCROLL_TITLE_COUNT = 50;
constexpr int SCROLL_TITLE_SIZE = 48;
constexpr int SCROLL_SYLLABLE_COUNT = 158;

// A scroll of sval s shows title s (English, and its katakana form).
extern char scroll_titles_english[SCROLL_TITLE_COUNT][SCROLL_TITLE_SIZE];
extern char scroll_titles_japanese[SCROLL_TITLE_COUNT][SCROLL_TITLE_SIZE];
// The romanised syllables the titles are made of.
extern const char *const scroll_title_syllables[SCROLL_SYLLABLE_COUNT];

// The front end's graphics mode, which picks the symbol reset's pref file. Until the front end
// points the link at its own field, it points at private storage of this module (text).
struct flavor_links_record {
  uint8_t *graphics_mode;     // in effect: 0 text, 1-3 tiles, 4 as text
};
extern flavor_links_record flavor_links;
void reset_flavor_links();

// At every game start, new or loaded, before the symbols are reset: gives every flavored kind
// its flavor and makes the scroll titles from the flavor seed; kinds with a name and no flavor
// become aware. Too few flavors for a tval is fatal.
void init_flavors_and_scroll_titles();
// Random flavors for the kinds of one tval that have none yet.
void give_kinds_random_flavors(int tval);
// Gives terrain, object kinds, monster races and flavors their data files' symbols and colors
// again, without touching the item-name colors or reading a pref file.
void reset_display_glyphs_to_defaults();
// Resets the display symbols and colors of terrain, object kinds, monster races and flavors
// and the item-name colors, then processes "graf.prf" in a tile mode, else "font.prf".
void restore_default_symbols();
