// Display colors from the color table.
#include "frontend/display_colors.h"

#include "frontend/game_bridge.h"
#include "frontend/settings.h"
#include "frontend/tiles.h"
#include "interface/screen_text.h"
#include "support/format.h"

// Turns the game's color table into the colors that text is drawn in. A start-up pass fills the
// table's index column and two arrays, and a later pass refreshes them from the table. Text lookup
// reads those copies, so an edit to the table shows only after the later pass, and the display
// kind decides which copy is used.
display_kind display_kind_found = DISPLAY_TRUE_COLOR;

QRgb display_colors[256];
uint8_t display_color_index[256];
QRgb cursor_color = qRgb(255, 255, 0);

const uint8_t base_display_index[16] = {0, 7, 3, 12, 4, 2, 1, 6, 8, 11, 5, 14, 13, 10, 9, 6};

// The channels are bytes, so the gamma table is indexed only from 0 to 255.
static QRgb color_of_entry(int i, bool corrected) {
  uint8_t(*color_table)[4] = bridge_color_table();
  int r = color_table[i][1], g = color_table[i][2], b = color_table[i][3];
  if (corrected) {
    r = gamma_table[r];
    g = gamma_table[g];
    b = gamma_table[b];
  }
  return qRgb(r, g, b);
}

void init_display_colors() {
  uint8_t(*color_table)[4] = bridge_color_table();
  for (int i = 0; i < 256; i++) {
    uint8_t index = i < 16 ? base_display_index[i] : 0;
    // The index goes into the game's own table too, so one set there earlier is lost.
    color_table[i][0] = index;
    display_color_index[i] = index;
    display_colors[i] = color_of_entry(i, false);
  }
}

bool update_display_colors() {
  if (display_kind_found == DISPLAY_16_COLOR) {
    uint8_t(*color_table)[4] = bridge_color_table();
    for (int i = 0; i < 256; i++) display_color_index[i] = color_table[i][0];
    return false;
  }
  bool changed = false;
  for (int i = 0; i < 256; i++) {
    QRgb color = color_of_entry(i, gamma_setting > 0);
    if (color != display_colors[i]) {
      display_colors[i] = color;
      changed = true;
    }
  }
  return changed;
}

QRgb text_color_of(uint8_t attribute) {
  switch (display_kind_found) {
    case DISPLAY_16_COLOR: {
      // The 16-color display's own palette, by display index.
      static const QRgb vga[16] = {
          qRgb(0, 0, 0),     qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
          qRgb(128, 0, 0),   qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
          qRgb(128, 128, 128), qRgb(0, 0, 255), qRgb(0, 255, 0),   qRgb(0, 255, 255),
          qRgb(255, 0, 0),   qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255)};
      // The mask keeps any byte from the table within the 16 entries. With the start-up indexes,
      // attribute 1 has index 7 and gives 192, 192, 192.
      return vga[display_color_index[attribute] & 15];
    }
    case DISPLAY_PALETTED:
      // Attribute 27 is 16 + 11, so it takes the color of entry 11.
      return display_colors[attribute & 15];
    case DISPLAY_TRUE_COLOR:
    default:
      return display_colors[attribute];
  }
}

bool make_logical_palette(const QVector<QRgb> &tile_palette, QVector<QRgb> *palette,
                          const char **failure) {
  *failure = nullptr;
  // At most 220 tile colors plus the 16 base colors make 236 entries. An empty tile palette fails
  // too, and on failure the caller's palette is left as it was.
  if (tile_palette.isEmpty() || tile_palette.size() > 220) {
    *failure = "画面をHigh ColorもしくはTrue Colorに変更してください。";
    return false;
  }
  palette->clear();
  palette->reserve(tile_palette.size() + 16);
  for (QRgb entry : tile_palette) palette->append(entry);
  for (int i = 0; i < 16; i++) palette->append(color_of_entry(i, gamma_setting > 0));
  return true;
}

int build_display_palette() {
  if (display_kind_found != DISPLAY_PALETTED) return 0;
  QVector<QRgb> palette;
  const char *failure;
  if (!make_logical_palette(tile_bitmap.palette, &palette, &failure)) {
    log_formatted("%s", failure);
    return 1;
  }
  return 0;
}
