// Text from an input method, sent to a window as the input method sends it: composed text is
// drawn at the cursor while a line editor is open, committed text reaches the editor whole
// (with the bell for a character code page 932 lacks), and outside a line editor nothing of it
// reaches the game.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "frontend/term_canvas.h"
#include "frontend/term_hooks.h"
#include "frontend/term_window.h"
#include "frontend_fixture.h"
#include "interface/keys.h"
#include "interface/prompts.h"

namespace {

QString utf8(const char *text) { return QString::fromUtf8(text); }

class InputMethodTest : public ::testing::Test {
 protected:
  static InputMethodTest *active;
  term_window *w = nullptr;
  std::unique_ptr<term_canvas> canvas;
  term_extra_hook front_end_extra = nullptr;
  // Run one at each wait of the game for a key, before the window events are taken.
  std::vector<std::function<void()>> at_waits;
  std::size_t waits = 0;
  int bells = 0;
  uint8_t saved_ring_bell = 0;

  void SetUp() override {
    // A sub-window: its canvas is the window itself.
    w = make_test_window(1, 80, 24, 8, 16);
    canvas = std::make_unique<term_canvas>(w, nullptr);
    w->canvas = canvas.get();
    w->window = canvas.get();
    canvas->resize(w->backing.size());
    front_end_extra = w->term.extra_hook;
    w->term.extra_hook = extra_hook;
    saved_ring_bell = interface_links.option_flags[OPTION_RING_BELL];
    interface_links.option_flags[OPTION_RING_BELL] = 1;
    active = this;
  }
  void TearDown() override {
    active = nullptr;
    interface_links.option_flags[OPTION_RING_BELL] = saved_ring_bell;
    w->canvas = nullptr;
    w->window = nullptr;
    canvas.reset();
    free_test_window(w);
    update_input_method_state();
  }

  // The front end's own extra hook, with the bell counted and the steps run at the waits; a
  // wait past the steps gets Escape, so that a test that goes wrong ends.
  static int extra_hook(int action, int value) {
    InputMethodTest *test = active;
    if (action == TERM_EXTRA_BELL) {
      test->bells++;
      return 0;
    }
    if (action == TERM_EXTRA_EVENT && value) {
      if (test->waits < test->at_waits.size())
        test->at_waits[test->waits++]();
      else
        test->post_key(Qt::Key_Escape, "\x1b");
    }
    return test->front_end_extra(action, value);
  }

  void post_commit(const QString &text) {
    auto *event = new QInputMethodEvent;
    event->setCommitString(text);
    QCoreApplication::postEvent(canvas.get(), event);
  }
  void post_preedit(const QString &text) {
    QCoreApplication::postEvent(canvas.get(), new QInputMethodEvent(text, {}));
  }
  void post_key(Qt::Key key, const char *text) {
    QCoreApplication::postEvent(canvas.get(), new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text)));
  }

  // Edits a buffer of the size on row 5 from column 10.
  std::string edit(std::size_t size, bool *accepted = nullptr) {
    char buffer[64] = "";
    move_term_cursor(10, 5);
    bool ok = edit_text_line(buffer, size);
    if (accepted) *accepted = ok;
    return buffer;
  }
};
InputMethodTest *InputMethodTest::active = nullptr;

TEST_F(InputMethodTest, CommittedTextReachesTheLineEditorWhole) {
  struct {
    const char *what, *committed;
    std::size_t size;
    const char *result;
    int bells;
  } cases[] = {
      {"kanji and kana", u8"漢字かな", 20, "漢字かな", 0},
      {"half-width kana and symbols", u8"ｱｲ〒※", 20, "\xb1\xb2〒※", 0},
      {"a character code page 932 lacks rings the bell", u8"漢\U0001F600字\U00020BB7", 20, "漢字", 1},
      {"what does not fit rings the bell", u8"あいう", 5, "あい", 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Return comes at the next wait: the editor's bell drops the keys typed before it.
    at_waits = {[&] {
                  EXPECT_TRUE(canvas->testAttribute(Qt::WA_InputMethodEnabled));
                  EXPECT_TRUE(static_cast<QWidget *>(canvas.get())->inputMethodQuery(Qt::ImEnabled).toBool());
                  post_commit(utf8(c.committed));
                },
                [&] { post_key(Qt::Key_Return, "\r"); }};
    waits = 0;
    bells = 0;
    bool accepted = false;
    EXPECT_EQ(edit(c.size, &accepted), c.result);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(bells, c.bells);
  }
}

TEST_F(InputMethodTest, ComposedTextIsDrawnAtTheCursorUntilCommitted) {
  QRect composed;
  at_waits = {[&] { post_preedit(utf8(u8"かな")); },
              [&] {
                // Four cells from the prompt's cursor, drawn over the window, not into the
                // terminal's picture.
                const term_screen *screen = w->term.old_screen;
                EXPECT_EQ(screen->cursor_column, 10);
                EXPECT_EQ(screen->cursor_row, 5);
                composed = cell_rect(w, 10, 5, 4);
                QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
                QImage over = shown.copy(composed), under = w->backing.copy(composed);
                EXPECT_NE(over, under);
                EXPECT_EQ(over.pixel(1, 1) & 0xFFFFFF, 0x000060u);  // the composing ground
                post_commit(utf8(u8"仮名"));
                post_key(Qt::Key_Return, "\r");
              }};
  EXPECT_EQ(edit(20), "仮名");
  EXPECT_TRUE(w->preedit.isEmpty());
  // Given up: the window shows the terminal's own picture again.
  at_waits = {[&] { post_preedit(utf8(u8"かな")); }, [&] { post_preedit(QString()); }, [&] { post_key(Qt::Key_Return, "\r"); }};
  waits = 0;
  EXPECT_EQ(edit(20), "");
  QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.copy(composed), w->backing.copy(composed));
}

// Between commands a full-width 「４」 would reach the command reader as its two bytes, the
// second of them 'S' (0x53), a command of its own.
TEST_F(InputMethodTest, OutsideALineEditorNothingOfItReachesTheGame) {
  update_input_method_state();
  EXPECT_FALSE(canvas->testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_FALSE(static_cast<QWidget *>(canvas.get())->inputMethodQuery(Qt::ImEnabled).toBool());
  QInputMethodEvent preedit(utf8(u8"よん"), {});
  QApplication::sendEvent(canvas.get(), &preedit);
  QInputMethodEvent commit;
  commit.setCommitString(utf8(u8"４"));
  QApplication::sendEvent(canvas.get(), &commit);
  char key = 0;
  EXPECT_EQ(take_term_key(&key, false, true), 1);
  EXPECT_TRUE(w->preedit.isEmpty());
}

}  // namespace
