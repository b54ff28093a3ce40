// Fonts, window sizes, the react action and the help pages.
#include "frontend/display_settings.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "frontend/display_colors.h"
#include "frontend/game_bridge.h"
#include "frontend/settings.h"
#include "frontend/sjis_text.h"
#include "frontend/sound.h"
#include "frontend/term_canvas.h"
#include "frontend/term_hooks.h"
#include "frontend/term_window.h"
#include "frontend/tiles.h"
#include "frontend/windows.h"
#include "interface/pref_file.h"
#include "support/files.h"
#include "support/format.h"
#include "support/memory.h"

static bool open_with_desktop(const char *path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(path)));
}
desktop_open_function desktop_open_hook = open_with_desktop;

// --- Fonts ---------------------------------------------------------------------------------

int create_window_font(term_window *w) {
  QFont font(sjis_to_qstring(w->font_desc.face));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  int weight = w->font_desc.weight;
  font.setWeight(weight > 0 ? QFont::Weight(weight < 1 ? 1 : weight > 1000 ? 1000 : weight) : QFont::Normal);
  // The height asked for is the cell height: the largest pixel size whose lines fit it.
  if (w->font_desc.height > 0) {
    int pixels = w->font_desc.height;
    for (; pixels > 1; pixels--) {
      font.setPixelSize(pixels);
      if (QFontMetrics(font).height() <= w->font_desc.height) break;
    }
    font.setPixelSize(pixels);
  }
  if (w->font_desc.width > 0) {
    int natural = QFontMetrics(font).horizontalAdvance(QLatin1Char('0'));
    if (natural > 0) {
      int stretch = 100 * w->font_desc.width / natural;
      font.setStretch(stretch < 1 ? 1 : stretch > 4000 ? 4000 : stretch);
    }
  }
  QFontMetrics metrics(font);
  if (metrics.height() < 1) return 1;
  w->font = font;
  w->font_made = true;
  w->font_ascent = metrics.ascent();
  if (w->font_desc.width == 0 || w->font_desc.height == 0) {
    w->font_cell_width = metrics.horizontalAdvance(QLatin1Char('0'));
    w->font_cell_height = metrics.height();
  } else {
    w->font_cell_width = w->font_desc.width;
    w->font_cell_height = w->font_desc.height;
  }
  if (w->font_cell_width < 1) w->font_cell_width = 1;
  if (w->font_cell_height < 1) w->font_cell_height = 1;
  forget_glyphs(w);
  return 0;
}

void prepare_font_dialog(QFontDialog *dialog, const term_window *w) {
  // Qt's own dialog, so that the list can be narrowed to the fonts with Japanese.
  dialog->setOption(QFontDialog::DontUseNativeDialog, true);
  const QString japanese = QFontDatabase::writingSystemName(QFontDatabase::Japanese);
  for (QComboBox *box : dialog->findChildren<QComboBox *>()) {
    int index = box->findText(japanese);
    if (index >= 0) box->setCurrentIndex(index);
  }
  // The face the window asked for may be a substitute name ("ＭＳ ゴシック"): the dialog
  // starts from the font actually drawn.
  QFont current = w->font;
  current.setFamily(QFontInfo(w->font).family());
  dialog->setCurrentFont(current);
}

void choose_window_font(term_window *w) {
  QFontDialog dialog(w->window);
  prepare_font_dialog(&dialog, w);
  if (dialog.exec() != QDialog::Accepted) return;
  QFont chosen = dialog.selectedFont();
  QByteArray face = qstring_to_sjis(QFontInfo(chosen).family());
  char name[FONT_NAME_BYTES];
  copy_text_bounded(name, face.constData(), sizeof name);
  free_string(w->font_name);
  w->font_name = duplicate_string(name);
  copy_text_bounded(w->font_desc.face, name, sizeof w->font_desc.face);
  // Heights are kept as the font's cell height in pixels.
  QFont sized = chosen;
  if (sized.pixelSize() <= 0) sized.setPixelSize(QFontInfo(chosen).pixelSize());
  w->font_desc.height = QFontMetrics(sized).height();
  w->font_desc.width = 0;
  w->font_desc.weight = chosen.weight();
  create_window_font(w);
  w->bizarre = true;
  w->tile_width = w->font_cell_width;
  w->tile_height = w->font_cell_height;
  apply_window_size(w);
}

// --- Sizes ---------------------------------------------------------------------------------

void compute_window_outer_size(term_window *w) {
  int cols = w->cols_wanted < 1 ? 1 : w->cols_wanted;
  int rows = w->rows_wanted < 1 ? 1 : w->rows_wanted;
  w->outer_width = cols * w->tile_width + w->border_left + w->border_right;
  w->outer_height = rows * w->tile_height + w->border_top + w->border_bottom;
  if (w == &term_windows[0] && w->window) {
    QMainWindow *main = static_cast<QMainWindow *>(w->window);
    if (main->menuBar()) w->outer_height += main->menuBar()->sizeHint().height();
  }
  // Only a window already made on the screen has a position of its own to keep; before that
  // the position from the defaults and the settings stands.
  if (w->window && w->window->windowHandle()) {
    w->position_x = w->window->geometry().x();
    w->position_y = w->window->geometry().y();
  }
}

void apply_window_size(term_window *w) {
  // The columns and rows the player chose, whatever size the window system made the window
  // after an earlier cell size.
  w->cols_wanted = w->chosen_cols;
  w->rows_wanted = w->chosen_rows;
  w->settling = true;
  compute_window_outer_size(w);
  if (!w->window) return;
  if (w == &term_windows[0] && w->canvas)
    w->canvas->setMinimumSize(80 * w->tile_width + w->border_left + w->border_right,
                              24 * w->tile_height + w->border_top + w->border_bottom + 1);
  forget_glyphs(w);
  QSize before = w->canvas ? w->canvas->size() : QSize();
  w->window->resize(w->outer_width, w->outer_height);
  // The cell size may have changed while the window size did not.
  if (w->canvas && w->canvas->size() == before) redraw_whole_window(w);
}

// --- React ---------------------------------------------------------------------------------

void apply_changed_display_settings() {
  // Colors.
  if (update_display_colors()) build_display_palette();

  // Sound.
  if (sound_requested != sound_enabled) {
    if (sound_requested && !sound_config_loaded) load_sound_config();
    sound_enabled = sound_requested;
  }

  // Graphics. Nothing may draw with the old tiles once they are gone.
  if (graphics_mode_wanted != graphics_mode_in_effect) {
    graphics_mode_in_effect = GRAPHICS_NONE;
    free_tile_graphics();
    pref_graphics_name = "old";
    if (graphics_mode_wanted != GRAPHICS_NONE && !load_tile_graphics()) {
      log_formatted("グラフィックスを初期化できません!");
      graphics_mode_wanted = GRAPHICS_NONE;
    }
    graphics_mode_in_effect = graphics_mode_wanted;
    bridge_restore_default_symbols();
  }

  // Sizes.
  term_record *before = current_term;
  for (term_window &w : term_windows) {
    if (!w.term.old_screen) continue;
    if (w.cols_wanted == w.term.width && w.rows_wanted == w.term.height) continue;
    activate_term(&w.term);
    resize_term(w.cols_wanted, w.rows_wanted);
    redraw_term();
  }
  if (before) activate_term(before);
}

// --- Help ----------------------------------------------------------------------------------

void open_help_file(const char *file_name) {
  // The help keeps its names; the pages are HTML beside where the old help files were.
  char page[256];
  copy_text_bounded(page, file_name, sizeof page);
  char *dot = std::strrchr(page, '.');
  if (dot) *dot = '\0';
  append_text_bounded(page, ".html", sizeof page);
  char path[1024];
  struct stat info;
  if (join_path(path, sizeof path, xtra_help_dir, page) != 0 || stat(path, &info) != 0 ||
      !S_ISREG(info.st_mode)) {
    log_formatted("ヘルプファイル[%s]が見付かりません。", path);
    log_formatted("代わりにゲーム中に?を押してヘルプを参照してください。");
    return;
  }
  // Without a viewer nothing would show at all: say so, with the file to open by hand.
  if (!desktop_open_hook || !desktop_open_hook(path))
    log_formatted("ヘルプファイル[%s]を表示できるプログラムが見付かりません。\n"
                  "代わりにゲーム中に?を押してヘルプを参照してください。",
                  path);
}

void show_system_error_box() {
  QMessageBox::critical(nullptr, QStringLiteral("Error"), QString::fromLocal8Bit(std::strerror(errno)));
}
