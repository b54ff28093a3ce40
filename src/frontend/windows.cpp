// The eight windows and their terminals.
#include "frontend/windows.h"

#include <QApplication>
#include <QMenuBar>

#include "frontend/display_colors.h"
#include "frontend/display_settings.h"
#include "frontend/game_bridge.h"
#include "frontend/level_overview.h"
#include "frontend/menus.h"
#include "frontend/settings.h"
#include "frontend/sjis_text.h"
#include "frontend/term_canvas.h"
#include "frontend/term_hooks.h"
#include "frontend/term_window.h"
#include "frontend/tiles.h"
#include "interface/screen_text.h"
#include "support/memory.h"

term_window term_windows[TERM_LIST_SIZE];

static const char *const sub_window_titles[TERM_LIST_SIZE] = {
    "日本語版Tessarine", "Term-1", "Term-2", "Term-3", "Term-4", "Term-5", "Term-6", "Term-7",
};

static int clamp_cells(int value) { return value < 1 ? 1 : value > 255 ? 255 : value; }

// The defaults every window has before the settings file is read.
static void set_window_defaults() {
  for (int i = 0; i < TERM_LIST_SIZE; i++) {
    term_window *w = &term_windows[i];
    w->title = sub_window_titles[i];
    w->cols_wanted = 80;
    w->rows_wanted = 24;
    w->bizarre = true;
    if (i == 0) {
      w->key_queue_size = 1024;
      w->visible = true;
      w->border_left = w->border_right = w->border_top = w->border_bottom = 2;
      w->position_x = 30;
      w->position_y = 20;
    } else {
      w->key_queue_size = 16;
      w->visible = false;
      w->border_left = w->border_right = w->border_top = w->border_bottom = 1;
      w->position_x = (7 - i) * 30;
      w->position_y = (7 - i) * 20;
    }
  }
}

// The terminal of a window, with the front end's flags and hooks, listed in term_list.
static void make_window_term(term_window *w, int index) {
  init_term(&w->term, w->cols_wanted, w->rows_wanted, w->key_queue_size);
  install_term_hooks(w);
  term_list[index] = &w->term;
  // The first activation maps the terminal, so that refreshes draw it.
  activate_term(&w->term);
}

void place_window(term_window *w) {
  if (!w->window) return;
  // The client area's geometry, as the settings keep the position: whether the window system
  // has made the window yet or not, so the window never creeps by its frame.
  w->window->setGeometry(w->position_x, w->position_y, w->outer_width, w->outer_height);
}

static void show_window(term_window *w) {
  w->resize_guard = true;
  if (w == &term_windows[0] && w->maximized)
    w->window->showMaximized();
  else
    w->window->show();
  w->resize_guard = false;
}

void create_term_windows() {
  set_window_defaults();
  load_settings();
  // A face the system lacks: the Japanese fixed-pitch font that is installed.
  QFont::insertSubstitution(sjis_to_qstring("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));

  for (int i = 0; i < TERM_LIST_SIZE; i++) {
    term_window *w = &term_windows[i];
    w->font_desc.charset = 128;
    w->font_desc.fixed_pitch = true;
    create_window_font(w);
  }

  for (int i = TERM_LIST_SIZE - 1; i >= 1; i--) {
    term_window *w = &term_windows[i];
    sub_term_window *widget = new sub_term_window(w);
    w->window = widget;
    w->canvas = widget;
    widget->setWindowTitle(sjis_to_qstring(w->title));
    compute_window_outer_size(w);
    place_window(w);
    make_window_term(w, i);
    if (w->visible) {
      show_window(w);
      widget->raise();
    }
  }

  term_window *m = &term_windows[0];
  main_term_window *main = new main_term_window(m);
  m->window = main;
  term_canvas *canvas = new term_canvas(m, main);
  m->canvas = canvas;
  main->setCentralWidget(canvas);
  main->setWindowTitle(sjis_to_qstring(m->title));
  build_menu_bar(main);
  compute_window_outer_size(m);
  canvas->setMinimumSize(80 * m->tile_width + m->border_left + m->border_right,
                         24 * m->tile_height + m->border_top + m->border_bottom + 1);
  place_window(m);
  make_window_term(m, 0);
  show_window(m);
  main->raise();
  main->activateWindow();
  canvas->setFocus(Qt::ActiveWindowFocusReason);

  if (gamma_setting > 0) build_gamma_table(gamma_setting);
  build_display_palette();
  cursor_color = display_colors[11];
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void destroy_term_windows() {
  for (int i = TERM_LIST_SIZE - 1; i >= 0; i--) {
    term_window *w = &term_windows[i];
    free_string(w->font_name);
    w->font_name = nullptr;
    if (w->window) {
      w->window->hide();
      w->window->deleteLater();
    }
    w->window = nullptr;
    w->canvas = nullptr;
    if (w->term.old_screen) nuke_term(&w->term);
    term_list[i] = nullptr;
    w->backing = QImage();
    w->glyphs.clear();
  }
}

void redraw_whole_window(term_window *w) {
  if (!w->term.old_screen || w->backing.isNull()) return;
  if (w->overview) {
    paint_term_window(w, w->backing.rect());
    return;
  }
  term_record *before = current_term;
  activate_term(&w->term);
  redraw_term();
  if (before) activate_term(before);
}

void window_canvas_resized(term_window *w) {
  if (!w->canvas) return;
  QSize size = w->canvas->size();
  bool rebuilt = resize_backing_image(w, size.width(), size.height());
  if (!w->term.old_screen) return;
  bool main_window = w == &term_windows[0];
  bool term_resized = false;
  if (!w->resize_guard) {
    int cols = clamp_cells((size.width() - w->border_left) / w->tile_width);
    int rows = clamp_cells((size.height() - w->border_top) / w->tile_height);
    if (cols != w->term.width || rows != w->term.height) {
      term_record *before = current_term;
      activate_term(&w->term);
      resize_term(cols, rows);
      w->cols_wanted = cols;
      w->rows_wanted = rows;
      if (before) activate_term(before);
      term_resized = true;
    }
    // The player's own size: not a maximized or minimized one, nor what the window system made
    // of a size the game asked for.
    Qt::WindowStates state = w->window ? w->window->windowState() : Qt::WindowNoState;
    if (!w->settling && !(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
      w->chosen_cols = cols;
      w->chosen_rows = rows;
    }
  }
  if (rebuilt || term_resized) {
    // Shown at the next event dispatch: this runs inside the window system's own event.
    screen_flush_deferred++;
    redraw_whole_window(w);
    screen_flush_deferred--;
  }
  if (term_resized && !main_window) bridge_redraw_sub_windows();
  if (main_window && w->window && !w->window->isMinimized()) {
    for (int i = 1; i < TERM_LIST_SIZE; i++)
      if (term_windows[i].window && term_windows[i].visible) term_windows[i].window->show();
  }
}

void toggle_sub_window(int index) {
  if (index < 1 || index >= TERM_LIST_SIZE) return;
  term_window *w = &term_windows[index];
  if (!w->window) return;
  if (w->visible) {
    w->visible = false;
    w->window->hide();
    return;
  }
  w->visible = true;
  show_window(w);
  w->window->raise();
  redraw_whole_window(w);
  if (term_list[0]) activate_term(term_list[0]);
}

void stack_sub_windows_below_main() {
  term_window *m = &term_windows[0];
  if (!m->window) return;
  // Each shown sub-window comes up, then the main window over them all: the sub-windows end
  // just below it, none of them activated.
  for (int i = 1; i < TERM_LIST_SIZE; i++) {
    term_window *w = &term_windows[i];
    if (w->window && w->visible && w->window->isVisible()) w->window->raise();
  }
  m->window->raise();
}

void end_window_settling() {
  for (term_window &w : term_windows) w.settling = false;
}
