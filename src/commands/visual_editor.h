// The visual editors: the visuals menu ('%') for the color and character that monster races,
// object kinds, terrain and flavors are drawn with, and the color menu ('&') for the palette.
// Both save their changes as dump blocks in the player's pref files.
#pragma once

#include <cstdint>

// The 256 colors: 16-color display index ("extra"), red, green, blue. The pref files and the
// palette editor change it; the front end draws with it.
extern uint8_t color_table[256][4];

// The record each glyph editor (kind 0 monsters, 1 objects, 2 terrain, 3 flavors) shows; kept
// between uses of the editor for the whole session.
extern int glyph_editor_index[4];

// Points the pref-file reader's color target at color_table.
void link_color_table();

void cmd_visuals_menu();
void cmd_color_menu();

// Picks a base color, then a shade, for an attribute on a row of the screen. The attribute
// changes only when the second step is confirmed.
void choose_color_shade(int row, uint8_t *attribute);
// Asks for the red, green, blue and extra values of a color: true when any of them changed.
bool set_color_values(int color);
// The palette editor over colors 0-127.
void edit_palette();

// The dumps of the visuals and color menus (into the named file of the user directory): 0, or
// -1 when the file cannot be opened or written. kind: 0 monsters, 1 objects, 2 terrain,
// 3 flavors.
int append_glyph_dump(int kind, const char *name);
int append_color_dump(const char *name);
