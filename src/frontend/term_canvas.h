// The widgets: the area that shows a terminal (its backing image) and takes its keys, the main
// window around it with the menu bar, and the sub-windows, which hide instead of closing.
#pragma once

#include <QMainWindow>
#include <QRect>
#include <QWidget>

class QPainter;

struct term_window;

class term_canvas : public QWidget {
  Q_OBJECT
 public:
  term_canvas(term_window *window, QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());
  term_window *owner;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void inputMethodEvent(QInputMethodEvent *event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  bool event(QEvent *event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  // Where the text being composed shows: from the cursor, a cell per byte the game takes.
  QRect preedit_rect() const;
  void draw_preedit(QPainter *painter);
};

// A sub-window: the canvas is the window itself; its close box hides it.
class sub_term_window : public term_canvas {
  Q_OBJECT
 public:
  explicit sub_term_window(term_window *window);

 protected:
  void closeEvent(QCloseEvent *event) override;
};

// The main window: the canvas in the middle, the menu bar above it.
class main_term_window : public QMainWindow {
  Q_OBJECT
 public:
  explicit main_term_window(term_window *window);
  term_window *owner;

 protected:
  void closeEvent(QCloseEvent *event) override;
  void changeEvent(QEvent *event) override;
};

// Queues the keys of a key press into the current terminal (shared by every window).
void queue_key_press(QKeyEvent *event);
// Turns the input method on for every window while a line editor is open, and off (giving up
// any text being composed) otherwise. Run whenever the game waits for input.
void update_input_method_state();
