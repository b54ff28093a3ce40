// Key presses to terminal keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <string>

#include "frontend/key_input.h"
#include "frontend/term_canvas.h"
#include "frontend_fixture.h"

namespace {

// Checks which bytes key presses and committed text turn into, first by calling the two
// translators directly and then by sending events to a canvas and emptying the terminal's queue.
// The helper builds its string from the returned length, so a key that yields nothing compares
// equal to an empty string. A special key becomes 0x1F, the letters of its modifiers, an x, two
// hexadecimal digits and a carriage return.
std::string keys_of(int key, Qt::KeyboardModifiers modifiers, const QString &text) {
  char out[32];
  int n = translate_key_press(key, modifiers, text, out, sizeof out);
  return std::string(out, n);
}

TEST(KeyInput, SpecialKeysAndTypedCharacters) {
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  struct {
    const char *what;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    // Some literals are split after \x1f because a hexadecimal escape swallows every hexadecimal
    // digit behind it, and C would be one; S and x are not.
    std::string expected;
  } cases[] = {
      {"F1 with Shift", Qt::Key_F1, Qt::ShiftModifier, "", "\x1fSx3B\r"},
      {"Up", Qt::Key_Up, none, "", "\x1fx48\r"},
      {"keypad Up without NumLock", Qt::Key_Up, Qt::KeypadModifier, "", "\x1fx48\r"},
      {"Ctrl+Alt+Home in C, S, A order", Qt::Key_Home, Qt::ControlModifier | Qt::AltModifier, "", "\x1f" "CAx47\r"},
      {"all three", Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, "", "\x1f" "CSAx4F\r"},
      {"Delete is a special key, never 127", Qt::Key_Delete, none, QString(QChar(127)), "\x1fx53\r"},
      {"keypad 5 without NumLock", Qt::Key_Clear, none, "", "\x1fx4C\r"},
      {"F10", Qt::Key_F10, none, "", "\x1fx44\r"},
      {"F11", Qt::Key_F11, none, "", "\x1fx57\r"},
      {"F13", Qt::Key_F13, none, "", "\x1fx64\r"},
      {"F24", Qt::Key_F24, none, "", "\x1fx6F\r"},
      {"keypad 8 with NumLock", Qt::Key_8, Qt::KeypadModifier, "8", "8"},
      {"letter", Qt::Key_A, none, "a", "a"},
      {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "\x01", "\x01"},
      {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, "", "\x1a"},
      {"Enter", Qt::Key_Return, none, "\r", "\r"},
      {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, "", "\n"},
      {"Escape", Qt::Key_Escape, none, "\x1b", "\x1b"},
      {"Backspace", Qt::Key_Backspace, none, "\b", "\b"},
      {"Tab", Qt::Key_Tab, none, "\t", "\t"},
      {"Alt+a goes to the menu", Qt::Key_A, Qt::AltModifier, "a", ""},
      {"a key without text", Qt::Key_Shift, Qt::ShiftModifier, "", ""},
      {"full-width character", 0, none, QString::fromUtf8(u8"表"), "\x95\x5c"},
      {"half-width katakana", 0, none, QString::fromUtf8(u8"ｱ"), "\xb1"},
  };
  for (auto &c : cases) EXPECT_EQ(keys_of(c.key, c.modifiers, c.text), c.expected) << c.what;
}

TEST(KeyInput, CommittedTextDropsWhatCodePage932Lacks) {
  char out[16];
  int n = translate_committed_text(QString::fromUtf8(u8"表ア€x"), out, sizeof out);
  // The euro sign vanishes while its neighbors stay: two bytes for each of the first two
  // characters, then x. The second byte 0x5C equals a backslash and must pass unchanged.
  EXPECT_EQ(std::string(out, n), "\x95\x5c\x83\x41x");
  // A double-byte character that does not fit is left out whole.
  n = translate_committed_text(QString::fromUtf8(u8"a表"), out, 2);
  // The letter takes one of the two bytes, and the one left cannot hold a double-byte character.
  EXPECT_EQ(std::string(out, n), "a");
}

// Key events sent to a window reach the current terminal's queue; text from an input method
// does only while a line editor is open (see input_method_test.cpp).
TEST(KeyInput, KeyEventsOfAWindowAreQueued) {
  term_window *w = make_test_window(0, 80, 24, 8, 16);
  term_canvas canvas(w, nullptr);
  // The 0x3B is the event's native scan code, the same value that appears in the expected
  // sequence.
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::ShiftModifier, 0x3B, 0, 0);
  QApplication::sendEvent(&canvas, &f1);
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
  QApplication::sendEvent(&canvas, &tab);
  QInputMethodEvent ime;
  ime.setCommitString(QString::fromUtf8(u8"字"));
  QApplication::sendEvent(&canvas, &ime);

  std::string queued;
  // take_term_key returns 0 for as long as it delivers a key, so the loop collects the queue in
  // order and stops when it is empty.
  char key;
  while (take_term_key(&key, false, true) == 0) queued += key;
  EXPECT_EQ(queued, std::string("\x1fSx3B\r\t"));
  free_test_window(w);
}

}  // namespace
