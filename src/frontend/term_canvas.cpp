// Window events: painting from the backing image, sizes, keys, closing and minimizing.
#include "frontend/term_canvas.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>

#include "frontend/display_colors.h"
#include "frontend/game_bridge.h"
#include "frontend/key_input.h"
#include "frontend/sjis_text.h"
#include "frontend/windows.h"
#include "frontend/shell.h"
#include "frontend/term_hooks.h"
#include "frontend/term_window.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "support/memory.h"

void queue_key_press(QKeyEvent *event) {
  char keys[64];
  int count = translate_key_press(event->key(), event->modifiers(), event->text(), keys, sizeof keys);
  end_window_settling();
  if (!current_term) return;
  for (int i = 0; i < count; i++) queue_term_key(keys[i]);
}

namespace {

// Whether a line editor is open: input-method text is taken only then. Elsewhere a
// double-byte character would reach the command reader as two commands.
bool text_entry_open() { return text_entry_depth > 0; }

// The input method's state as last given to the windows (-1: not yet).
int input_method_state = -1;

}  // namespace

void update_input_method_state() {
  int wanted = text_entry_open() ? 1 : 0;
  if (wanted == input_method_state) return;
  input_method_state = wanted;
  for (term_window &w : term_windows) {
    if (!w.canvas) continue;
    w.canvas->setAttribute(Qt::WA_InputMethodEnabled, wanted != 0);
    if (!wanted && !w.preedit.isEmpty()) {
      w.preedit.clear();
      w.canvas->update();
    }
  }
  if (QGuiApplication::inputMethod()) QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

term_canvas::term_canvas(term_window *window, QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), owner(window) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Turned on while a line editor is open (update_input_method_state).
  setAttribute(Qt::WA_InputMethodEnabled, text_entry_open());
  setFocusPolicy(Qt::StrongFocus);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(false);
}

void term_canvas::paintEvent(QPaintEvent *event) {
  // Only the backing image is shown here: the terminal is never drawn from inside a paint.
  QPainter painter(this);
  const QImage &image = owner->backing;
  QRect rect = event->rect();
  painter.fillRect(rect, Qt::black);
  if (!image.isNull()) painter.drawImage(rect.topLeft(), image, rect.intersected(image.rect()));
  if (!owner->preedit.isEmpty()) draw_preedit(&painter);
}

QRect term_canvas::preedit_rect() const {
  const term_screen *screen = owner->term.old_screen;
  if (!screen || owner->preedit.isEmpty()) return QRect();
  // One cell per byte of the text as the game would take it; a character it lacks takes two.
  int cells = 0;
  for (char32_t code : owner->preedit.toUcs4()) {
    int bytes = qstring_to_sjis(QString::fromUcs4(&code, 1)).size();
    cells += bytes ? bytes : 2;
  }
  return cell_rect(owner, screen->cursor_column, screen->cursor_row, cells);
}

void term_canvas::draw_preedit(QPainter *painter) {
  // At the cursor, underlined on a dark ground, so that it reads as not yet typed.
  QRect area = preedit_rect();
  painter->save();
  painter->setClipRect(area.intersected(rect()));
  painter->fillRect(area, QColor(0, 0, 96));
  QFont font = owner->font;
  font.setUnderline(true);
  painter->setFont(font);
  painter->setPen(QColor(display_colors[1]));
  painter->drawText(area.x(), area.y() + (owner->tile_height - owner->font_cell_height) / 2 + owner->font_ascent,
                    owner->preedit);
  painter->restore();
}

void term_canvas::resizeEvent(QResizeEvent *) { window_canvas_resized(owner); }

void term_canvas::keyPressEvent(QKeyEvent *event) {
  queue_key_press(event);
  event->accept();
}

void term_canvas::inputMethodEvent(QInputMethodEvent *event) {
  event->accept();
  QRect before = preedit_rect();
  if (!text_entry_open()) {
    // Nothing composed outside a line editor reaches the game.
    owner->preedit.clear();
    if (!before.isEmpty()) update(before);
    return;
  }
  end_window_settling();
  const QString committed = event->commitString();
  char keys[256];
  int count = translate_committed_text(committed, keys, sizeof keys);
  if (current_term) {
    for (int i = 0; i < count; i++) queue_term_key(keys[i]);
    // A character the game cannot hold is not dropped without a sign.
    if (count_characters_code_page_lacks(committed) > 0 && option_on(OPTION_RING_BELL))
      call_term_extra_hook(TERM_EXTRA_BELL, 0);
  }
  owner->preedit = event->preeditString();
  update(before.united(preedit_rect()));
}

QVariant term_canvas::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImEnabled) return text_entry_open();
  if (query == Qt::ImCursorRectangle && owner->term.old_screen) {
    const term_screen *screen = owner->term.old_screen;
    return cell_rect(owner, screen->cursor_column, screen->cursor_row, 1);
  }
  return QWidget::inputMethodQuery(query);
}

bool term_canvas::event(QEvent *event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Game keys are never taken as shortcuts; Alt is left to the menu bar.
    QKeyEvent *key = static_cast<QKeyEvent *>(event);
    if (!(key->modifiers() & Qt::AltModifier)) {
      event->accept();
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress) {
    QKeyEvent *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::event(event);
}

bool term_canvas::focusNextPrevChild(bool) { return false; }

sub_term_window::sub_term_window(term_window *window)
    : term_canvas(window, nullptr,
                  Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {}

void sub_term_window::closeEvent(QCloseEvent *event) {
  // The close box hides the window; the Window menu shows it again.
  event->ignore();
  owner->visible = false;
  hide();
}

main_term_window::main_term_window(term_window *window) : QMainWindow(nullptr), owner(window) {}

void main_term_window::closeEvent(QCloseEvent *event) {
  event->ignore();
  request_main_window_close();
}

void main_term_window::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    // Minimizing hides the shown sub-windows; restoring shows them again.
    bool minimized = isMinimized();
    for (int i = 1; i < TERM_LIST_SIZE; i++) {
      term_window *w = &term_windows[i];
      if (!w->window || !w->visible) continue;
      if (minimized)
        w->window->hide();
      else
        w->window->show();
    }
  } else if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow() && !isMinimized()) {
      stack_sub_windows_below_main();
      if (owner->canvas) owner->canvas->setFocus(Qt::ActiveWindowFocusReason);
    }
  }
}
