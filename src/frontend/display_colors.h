// The game's 256 colors as the windows draw them. Every entry of the color table (16-color
// display index, red, green, blue) becomes a display color, gamma corrected once the game has
// started when the Gamma setting is above 0. Displays here are always true color, so text uses
// the display color of its full attribute; the 16-color index is kept for the pref files that
// set it, and the logical palette of 256-color displays survives only as a pure function.
#pragma once

#include <QRgb>
#include <QVector>
#include <cstdint>

enum display_kind {
  DISPLAY_16_COLOR,    // 4 bits per pixel: text takes the 16-color display index
  DISPLAY_PALETTED,    // a palette device: text takes the color of its base color
  DISPLAY_TRUE_COLOR,  // everything else: text takes the color of its attribute
};
extern display_kind display_kind_found;


extern QRgb display_colors[256];
// The 16-color display index of every entry (as last taken from the color table).
extern uint8_t display_color_index[256];
// The cursor's color: the display color of color 11 at start-up.
extern QRgb cursor_color;

// The display index of each base color on a 16-color display.
extern const uint8_t base_display_index[16];

// Start-up: every entry's display index from the built-in table (shaded entries 0) and its
// display color from the table's red, green and blue, uncorrected.
void init_display_colors();
// The react action's color step: on a 16-color display the index table is taken from the
// color table; otherwise every display color is recomputed (through the gamma table when
// Gamma is above 0). True when a display color changed, so the palette must be rebuilt.
bool update_display_colors();
// The display color that an attribute's text is drawn in on the display found.
QRgb text_color_of(uint8_t attribute);

// The logical palette of a 256-color display: the tile palette's entries followed by the 16
// base display colors. False (and the warning text) when the tiles have more than 220 colors.
bool make_logical_palette(const QVector<QRgb> &tile_palette, QVector<QRgb> *palette,
                          const char **failure);
// Builds and selects the palette on a paletted display; nothing to do on others. 0 on success.
int build_display_palette();
