// One window of the front end and the terminal it shows: the main window (number 0, with the
// menu bar) and seven sub-windows. The record starts with its terminal, so the terminal's
// owner pointer and the record are one. Every window keeps a backing image the drawing hooks
// paint into; the image reaches the screen when a refresh ends, before every delay and at
// every wait for input.
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

#include "terminal/term.h"

class QWidget;
class term_canvas;

constexpr int FONT_FACE_BYTES = 32;
constexpr int FONT_NAME_BYTES = 128;

// What a window asks of its font.
struct font_description {
  char face[FONT_FACE_BYTES];  // the first 32 bytes of the face name (Shift-JIS)
  int height = 0;              // cell height in pixels (0: the font's own)
  int width = 0;               // character width in pixels (0: the font's own)
  int weight = 0;              // 1-1000 (0: normal)
  int charset = 128;           // Shift-JIS
  bool fixed_pitch = true;
};

struct term_window {
  term_record term;  // first: the terminal's owner is the record itself

  QWidget *window = nullptr;       // the top-level window (null until created)
  term_canvas *canvas = nullptr;   // the area that shows the terminal
  const char *title = nullptr;     // "日本語版Tessarine", "Term-1" ... "Term-7"
  int key_queue_size = 16;

  int rows_wanted = 24, cols_wanted = 80;
  // The size in cells the player gave the window: from the settings, then from every change of
  // its normal (not maximized) size the player makes. The settings keep it, and a new cell size
  // is applied to it, so that neither a maximized window nor one the window system would not
  // make as small as asked changes what comes back.
  int chosen_cols = 80, chosen_rows = 24;
  // A cell size was applied and the window system may still adjust the window's size: such
  // adjustments are not the player's choice. Ends with the player's next key.
  bool settling = false;
  int position_x = 0, position_y = 0;  // the position of the window's client area
  int outer_width = 0, outer_height = 0;
  int border_left = 1, border_right = 1, border_top = 1, border_bottom = 1;

  bool visible = false;
  bool maximized = false;
  bool bizarre = true;
  bool overview = false;      // the level overview is shown in it
  bool resize_guard = false;  // size changes are not turned into terminal sizes

  char *font_name = nullptr;  // heap copy of the Font key
  font_description font_desc;
  QFont font;
  bool font_made = false;
  int font_cell_width = 8, font_cell_height = 15;
  int font_ascent = 12;
  int tile_width = 8, tile_height = 15;  // the cell size
  int overview_cell_width = 1, overview_cell_height = 1;

  // Drawing.
  QImage backing;                 // what the window shows, Format_RGB32
  QRect dirty;                    // painted since the last flush to the screen
  QHash<quint64, QImage> glyphs;  // rendered characters by code and color
  // A clear sent at the start of a refresh is carried out at its end, on the cells the refresh
  // left alone: a full redraw paints most cells anyway, and filling them first too would
  // double the pixels written. One byte per cell: painted since the clear.
  bool clear_pending = false;
  std::vector<uint8_t> painted_cells;

  // Text an input method is composing at the cursor, shown over the terminal until it is
  // committed or given up.
  QString preedit;
};

extern term_window term_windows[TERM_LIST_SIZE];

// The window of the current terminal.
inline term_window *current_window() {
  return current_term ? static_cast<term_window *>(current_term->owner) : nullptr;
}
