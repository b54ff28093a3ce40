// The main screen written as an HTML picture: every cell in its color, the map drawn in the
// text glyphs whatever the display shows (tiles included).
#pragma once

#include <cstdint>

// One cell of the main terminal as the dump shows it: the map area (while nothing covers it)
// in the map's text glyphs, the right half of a big tile and any tile or shaded cell as a
// white blank.
void get_dump_cell(int row, int column, uint8_t *color, char *character);

// Writes the picture to the named file of the user directory (asking before it replaces an
// existing one); false, with a warning when the file cannot be made, when nothing was
// written.
bool write_html_screen_dump(const char *name);
