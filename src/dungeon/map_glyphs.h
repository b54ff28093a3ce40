// Map glyphs: what one grid looks like. Terrain as remembered or seen, with lighting
// shades; the top object or a pile mark; a monster (mimics, multi-hued and see-through
// races); the player, optionally colored by hit points; and hallucination noise. A text
// variant of the same feeds the HTML screen dump.
//
// A glyph is an attribute byte and a character byte; either with bit 7 set names a tile.
#pragma once

#include <cstdint>

// Counts grid drawings while the player hallucinates.
extern int16_t hallucination_glyph_countdown;

// The 52 letters of hallucinated monsters and the 18 symbols of hallucinated objects.
extern const char hallucination_letters[];
extern const char hallucination_object_symbols[];

// The glyph of a grid, and apart the glyph of its terrain alone.
void compute_grid_glyph(int y, int x, uint8_t *attr, char *ch, uint8_t *terrain_attr,
                        char *terrain_ch);
// The text variant for the HTML screen dump (data-file glyphs, fixed text shading).
void compute_grid_glyph_for_dump(int y, int x, uint8_t *attr, char *ch);
// A flickering color for a multi-hued race.
int pick_multi_hued_monster_color(int race);
// A random monster letter or object symbol in a random color.
void random_hallucination_glyph(uint8_t *attr, char *ch);

// Lighting shades.
bool terrain_gets_light_shading(int code);
void shade_floor_glyph(uint16_t info, uint8_t *attr, char *ch);
void shade_wall_glyph(uint16_t info, uint8_t *attr, char *ch, int code);
