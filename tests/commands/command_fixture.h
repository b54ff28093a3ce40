// Test helpers of the command tests: an 80x24 memory terminal made the main terminal, the
// options record linked to the interface layer with every option at its default, the game
// marked as started so that messages are logged, the game turn at 0, and a quit hook that
// throws.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "terminal/memory_term.h"

// Thrown by the test quit hook with the quit text ("" for a normal exit).
struct command_quit : std::runtime_error {
  explicit command_quit(const std::string &text) : std::runtime_error(text) {}
};

class command_test : public ::testing::Test {
public:
  // What answer_waits noted and has still to type.
  std::vector<std::string> shown_rows;
  std::string pending_answers;
  int watched_row = 0;

protected:
  command_test();
  ~command_test() override;

  // Types keys into the terminal's script.
  void type(const std::string &keys);
  // Keys that each arrive only when the game waits (so the screen is refreshed before each
  // is read, and an input flush does not drop them).
  void type_slowly(const std::string &keys);
  // The last count logged messages, oldest first.
  std::vector<std::string> messages(int count = 1) const;
  // Empties the message log.
  void clear_messages();
  // The text shown on a screen row after a refresh (trailing blanks cut).
  std::string screen_row(int row);
  // What a row showed after each refresh that changed it, in order (trailing blanks cut).
  std::vector<std::string> row_after_each_refresh(int row) const;
  // Answers each wait of the game for a key with the next of these keys, first noting what
  // the watched row shows at that moment (in shown_rows, trailing blanks cut).
  void answer_waits(const std::string &keys, int row = 0);

  memory_term memory;

private:
  term_record *saved_main;
  term_record *saved_current;
};
