// Window events: painting from the backing image, sizes, keys, closing and minimizing.
#include "frontend/term_canvas.h"

#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>

#include "frontend/game_bridge.h"
#include "frontend/key_input.h"
#include "frontend/windows.h"
#include "frontend/shell.h"
#include "frontend/term_hooks.h"
#include "frontend/term_window.h"
#include "support/memory.h"

void queue_key_press(QKeyEvent *event) {
  char keys[64];
  int count = translate_key_press(event->key(), event->modifiers(), event->text(), keys, sizeof keys);
  if (!current_term) return;
  for (int i = 0; i < count; i++) queue_term_key(keys[i]);
}

term_canvas::term_canvas(term_window *window, QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), owner(window) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_InputMethodEnabled);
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
}

void term_canvas::resizeEvent(QResizeEvent *) { window_canvas_resized(owner); }

void term_canvas::keyPressEvent(QKeyEvent *event) {
  queue_key_press(event);
  event->accept();
}

void term_canvas::inputMethodEvent(QInputMethodEvent *event) {
  char keys[256];
  int count = translate_committed_text(event->commitString(), keys, sizeof keys);
  if (current_term)
    for (int i = 0; i < count; i++) queue_term_key(keys[i]);
  event->accept();
}

QVariant term_canvas::inputMethodQuery(Qt::InputMethodQuery query) const {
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
    if (isActiveWindow() && !isMinimized() && owner->canvas)
      owner->canvas->setFocus(Qt::ActiveWindowFocusReason);
  }
}
