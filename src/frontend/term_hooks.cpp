// The terminal hooks of the front end: text, tiles, wipes and cursors painted into a window's
// backing image, and the extra actions (events, bell, sound, react, delay).
#include "frontend/term_hooks.h"

#include <QApplication>
#include <QPainter>
#include <QThread>

#include <cstring>

#include "frontend/display_colors.h"
#include "frontend/display_settings.h"
#include "frontend/level_overview.h"
#include "frontend/settings.h"
#include "frontend/sjis_text.h"
#include "frontend/sound.h"
#include "frontend/term_canvas.h"
#include "frontend/term_window.h"
#include "frontend/tiles.h"
#include "support/memory.h"

namespace {

// Glyph codes beyond the Shift-JIS codes.
constexpr uint32_t MIRRORED_SLASH = 0x10000;

// How the backslash byte looks in a Japanese font: a yen sign.
constexpr char16_t BACKSLASH_BYTE_GLYPH = 0x00A5;

int cell_width_of(const term_window *w) { return w->overview ? w->overview_cell_width : w->tile_width; }
int cell_height_of(const term_window *w) { return w->overview ? w->overview_cell_height : w->tile_height; }

// Adds a rectangle (cut to the image) to what the next flush shows. Called for every cell a
// map draws, so it is plain arithmetic.
// Notes cells a hook painted while a clear waits for the end of the refresh.
void mark_painted(term_window *w, int column, int row, int count) {
  if (!w->clear_pending || w->overview) return;
  int width = w->term.width;
  if (row < 0 || row >= w->term.height) return;
  if (column < 0) count += column, column = 0;
  if (column + count > width) count = width - column;
  if (count > 0) std::memset(w->painted_cells.data() + (size_t)row * width + column, 1, (size_t)count);
}

void mark_dirty(term_window *w, const QRect &rect) {
  int left = rect.left() > 0 ? rect.left() : 0, top = rect.top() > 0 ? rect.top() : 0;
  int right = rect.right() < w->backing.width() - 1 ? rect.right() : w->backing.width() - 1;
  int bottom = rect.bottom() < w->backing.height() - 1 ? rect.bottom() : w->backing.height() - 1;
  if (left > right || top > bottom) return;
  if (w->dirty.isEmpty()) {
    w->dirty.setCoords(left, top, right, bottom);
    return;
  }
  w->dirty.setCoords(left < w->dirty.left() ? left : w->dirty.left(), top < w->dirty.top() ? top : w->dirty.top(),
                     right > w->dirty.right() ? right : w->dirty.right(),
                     bottom > w->dirty.bottom() ? bottom : w->dirty.bottom());
}

// Black, or the wallpaper when it is on.
void fill_background(QPainter *painter, const QRect &rect) {
  if (background_enabled)
    tile_background_into_rect(painter, rect);
  else
    painter->fillRect(rect, Qt::black);
}

// The image of one character (cells wide) in the window's font and the color, on a
// transparent ground; rendered once and kept.
const QImage &glyph_image(term_window *w, uint32_t code, QRgb color, int cells) {
  quint64 key = ((quint64)code << 32) | (quint64)(color & 0xFFFFFF);
  auto found = w->glyphs.constFind(key);
  if (found != w->glyphs.constEnd()) return *found;
  if (w->glyphs.size() > 8192) w->glyphs.clear();

  QImage image(cells * w->font_cell_width, w->font_cell_height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QString text;
  if (code == MIRRORED_SLASH)
    text = QStringLiteral("/");
  else if (code > 0xFF)
    text = QChar(sjis_pair_to_unicode((uint8_t)(code >> 8), (uint8_t)code));
  else if (code == '\\')
    text = QChar(BACKSLASH_BYTE_GLYPH);
  else if (code >= 32)
    text = QChar(sjis_single_to_unicode((uint8_t)code));
  if (!text.isEmpty() && !image.isNull()) {
    QPainter painter(&image);
    painter.setFont(w->font);
    painter.setPen(QColor(color));
    painter.drawText(0, w->font_ascent, text);
  }
  if (code == MIRRORED_SLASH) image = image.mirrored(true, false);
  return *w->glyphs.insert(key, image);
}

// Draws a character's image centred in its cells.
void draw_glyph(QPainter *painter, term_window *w, int x, int y, int cells, uint32_t code, QRgb color) {
  const QImage &image = glyph_image(w, code, color, cells);
  int offset_x = (cells * (w->tile_width - w->font_cell_width)) / 2;
  int offset_y = (w->tile_height - w->font_cell_height) / 2;
  painter->drawImage(x + offset_x, y + offset_y, image);
}

}  // namespace

QRect cell_rect(const term_window *w, int column, int row, int count) {
  int cw = cell_width_of(w), ch = cell_height_of(w);
  return QRect(w->border_left + column * cw, w->border_top + row * ch, count * cw, ch);
}

int return_zero_hook(int) { return 0; }

void install_term_hooks(term_window *w) {
  term_record *t = &w->term;
  t->soft_cursor = true;
  t->high_bit_picture = true;
  t->blank_attribute = 1;
  t->blank_character = ' ';
  t->user_hook = return_zero_hook;
  t->extra_hook = term_hook_extra;
  t->cursor_hook = term_hook_draw_cursor;
  t->big_cursor_hook = term_hook_draw_big_cursor;
  t->wipe_hook = term_hook_wipe;
  t->text_hook = term_hook_text;
  t->picture_hook = term_hook_picture;
  t->owner = w;
}

bool resize_backing_image(term_window *w, int width, int height) {
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  if (w->backing.width() == width && w->backing.height() == height) return false;
  w->backing = QImage(width, height, QImage::Format_RGB32);
  w->backing.fill(Qt::black);
  w->dirty = w->backing.rect();
  w->clear_pending = false;
  return true;
}

void forget_glyphs(term_window *w) { w->glyphs.clear(); }

void finish_pending_clear(term_window *w) {
  if (!w || !w->clear_pending) return;
  w->clear_pending = false;
  if (w->backing.isNull()) return;
  // Each run of cells the refresh did not paint, black or the wallpaper.
  QPainter painter(&w->backing);
  int width = w->term.width, height = w->term.height;
  for (int row = 0; row < height && (size_t)(row + 1) * width <= w->painted_cells.size(); row++) {
    const uint8_t *painted = w->painted_cells.data() + (size_t)row * width;
    for (int column = 0; column < width;) {
      if (painted[column]) {
        column++;
        continue;
      }
      int start = column;
      while (column < width && !painted[column]) column++;
      QRect rect = cell_rect(w, start, row, column - start);
      fill_background(&painter, rect);
      mark_dirty(w, rect);
    }
  }
}

// The clear a refresh sends: carried out when the refresh ends (finish_pending_clear), on the
// cells it did not paint. The overview is cleared at once: it is no terminal's picture.
static void begin_pending_clear(term_window *w) {
  if (!w || w->backing.isNull()) return;
  if (w->overview) {
    clear_term_window(w);
    return;
  }
  w->clear_pending = true;
  w->painted_cells.assign((size_t)w->term.width * w->term.height, 0);
}

void clear_term_window(term_window *w) {
  if (!w || w->backing.isNull()) return;
  w->clear_pending = false;
  QRect area(w->border_left, w->border_top, w->term.width * cell_width_of(w),
             w->term.height * cell_height_of(w));
  QPainter painter(&w->backing);
  painter.fillRect(area, Qt::black);
  if (background_enabled) tile_background_into_rect(&painter, area);
  mark_dirty(w, area);
}

void term_hook_wipe(int column, int row, int count) {
  term_window *w = current_window();
  if (!w || w->backing.isNull() || count <= 0) return;
  QRect rect = cell_rect(w, column, row, count);
  QPainter painter(&w->backing);
  fill_background(&painter, rect);
  mark_dirty(w, rect);
  mark_painted(w, column, row, count);
}

void term_hook_draw_cursor(int column, int row) {
  term_window *w = current_window();
  if (!w || w->backing.isNull()) return;
  finish_pending_clear(w);  // the frame goes over the cleared cell
  QRect rect = cell_rect(w, column, row, 1);
  QPainter painter(&w->backing);
  painter.setPen(QColor(cursor_color));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  mark_dirty(w, rect);
}

void term_hook_draw_big_cursor(int column, int row) {
  term_window *w = current_window();
  if (!w || w->backing.isNull()) return;
  finish_pending_clear(w);
  QRect rect = cell_rect(w, column, row, w->overview ? 1 : 2);
  QPainter painter(&w->backing);
  painter.setPen(QColor(cursor_color));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  mark_dirty(w, rect);
}

void term_hook_text(int column, int row, int count, uint8_t attribute, const char *bytes) {
  term_window *w = current_window();
  if (!w || w->backing.isNull() || count <= 0) return;
  int width = w->term.width;
  if (column + count > width) count = width - column;
  if (count <= 0) return;
  // A run that ends in the first byte of a double-byte character takes its second byte too
  // (never past the row's last column).
  int cells = count;
  for (int i = 0; i < count; i++) {
    if (!is_sjis_lead_byte(bytes[i])) continue;
    if (i + 1 == count && column + count < width) cells = count + 1;
    i++;
  }

  QRect run = cell_rect(w, column, row, cells);
  mark_painted(w, column, row, cells);
  QRgb color = text_color_of(attribute);
  QPainter painter(&w->backing);
  painter.setClipRect(run);
  fill_background(&painter, run);

  bool one_shot = !w->bizarre && w->font_cell_width == w->tile_width &&
                  w->font_cell_height == w->tile_height;
  for (int i = 0; i < cells;) {
    QRect cell = cell_rect(w, column + i, row, 1);
    uint8_t byte = (uint8_t)bytes[i];
    if (is_sjis_lead_byte(byte)) {
      if (column + i + 1 >= width) break;  // a lead byte in the last column shows as a blank
      uint8_t trail = (uint8_t)bytes[i + 1];
      if (!one_shot && bigtile_mode && byte == 0x81 && trail == 0xA1) {
        // ■ in big-tile mode: a solid block two cells wide.
        painter.fillRect(cell_rect(w, column + i, row, 2), QColor(color));
      } else {
        draw_glyph(&painter, w, cell.x(), cell.y(), 2, ((uint32_t)byte << 8) | trail, color);
      }
      i += 2;
      continue;
    }
    if (!one_shot && byte == 127) {
      painter.fillRect(cell, QColor(color));
    } else if (!one_shot && byte == '\\' && show_backslash) {
      draw_glyph(&painter, w, cell.x(), cell.y(), 1, MIRRORED_SLASH, color);
    } else if (byte != ' ') {
      draw_glyph(&painter, w, cell.x(), cell.y(), 1, byte, color);
    }
    i++;
  }
  mark_dirty(w, run);
}

void term_hook_picture(int column, int row, int count, const uint8_t *attributes,
                       const char *characters, const uint8_t *terrain_attributes,
                       const char *terrain_characters) {
  if (graphics_mode_in_effect == GRAPHICS_NONE) {
    term_hook_wipe(column, row, count);
    return;
  }
  term_window *w = current_window();
  if (!w || w->backing.isNull() || count <= 0) return;
  int cw = cell_width_of(w), ch = cell_height_of(w);
  int destination_width = bigtile_mode && !w->overview ? 2 * cw : cw;
  QRect first = cell_rect(w, column, row, 1);
  mark_painted(w, column, row, count - 1 + destination_width / cw);
  draw_tiles_into(&w->backing, first.x(), first.y(), destination_width, ch, cw, count, attributes, characters,
                  terrain_attributes, terrain_characters);
  mark_dirty(w, QRect(first.x(), first.y(), (count - 1) * cw + destination_width, ch));
}

int screen_flush_deferred = 0;

void flush_window_to_screen(term_window *w, bool at_once) {
  finish_pending_clear(w);
  if (!w || w->dirty.isEmpty()) return;
  QRect rect = w->dirty;
  w->dirty = QRect();
  if (!w->canvas || !w->canvas->isVisible()) return;
  if (at_once && !screen_flush_deferred)
    w->canvas->repaint(rect);
  else
    w->canvas->update(rect);
}

void flush_all_windows_to_screen(bool at_once) {
  for (term_window &w : term_windows) flush_window_to_screen(&w, at_once);
}

void paint_term_window(term_window *w, const QRect &damage) {
  if (!w || !w->term.old_screen) return;
  if (w->overview) {
    draw_level_overview();
    return;
  }
  term_record *before = current_term;
  activate_term(&w->term);
  int cw = w->tile_width, ch = w->tile_height;
  redraw_term_rect(damage.left() / cw - 1, damage.top() / ch - 1, damage.right() / cw + 1,
                   damage.bottom() / ch + 1);
  if (before) activate_term(before);
}

// Window events are dispatched only here, while the game waits.
static void dispatch_events(bool wait) {
  QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int term_hook_extra(int action, int value) {
  switch (action) {
    case TERM_EXTRA_EVENT:
      flush_all_windows_to_screen(true);
      update_input_method_state();
      dispatch_events(value != 0);
      return 0;
    case TERM_EXTRA_FLUSH:
      dispatch_events(false);
      return 0;
    case TERM_EXTRA_CLEAR:
      begin_pending_clear(current_window());
      return 0;
    case TERM_EXTRA_BELL:
      QApplication::beep();
      return 0;
    case TERM_EXTRA_SOUND:
      return play_sound_sample(value);
    case TERM_EXTRA_BORED:
      dispatch_events(false);
      return 0;
    case TERM_EXTRA_REACT:
      apply_changed_display_settings();
      return 0;
    case TERM_EXTRA_DELAY:
      // Show the frame first: nothing else will until the game waits for a key.
      flush_all_windows_to_screen(true);
      if (value > 0) QThread::msleep((unsigned long)value);
      return 0;
    case TERM_EXTRA_REFRESH_DONE:
      finish_pending_clear(current_window());
      flush_window_to_screen(current_window(), true);
      return 1;
    default:
      return 1;
  }
}
