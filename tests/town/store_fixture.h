// The store tests: the shipped data loaded once for the program, and a fixture that gives
// every test an 80x24 memory terminal, the options at their defaults (auto_more on), the
// modules wired, a player of race 0 and class 0 at character level 1 with 1000 gold standing
// on a shop entrance, fresh stores and the random generator at a fixed seed. The kinds' aware
// and tried marks, the string table and the message log are put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/object.h"
#include "terminal/memory_term.h"

class store_test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The library root the data was loaded from (with a user directory), "" when not loaded.
  static const std::string &library_root();

  // The first kind of the tval and sval (0 when none).
  static int kind_of(int tval, int sval);
  // A fresh, known object of the kind.
  static object_record known_object(int kind, int number = 1);
  // Points the current store at a store; puts the player on its entrance.
  void enter(int store);
  // Types keys into the terminal's queue (Escape follows once they are used up).
  void type(const std::string &keys);
  // Every message logged since the test began, oldest first.
  std::vector<std::string> messages() const;
  bool message_shown(const std::string &text) const;
  // Empties the message log.
  void clear_messages();
  // A screen row after a refresh, trailing blanks cut.
  std::string screen_row(int row);

  memory_term screen;

 private:
  bool ready = false;
  term_record *saved_main = nullptr;
  term_record *saved_current = nullptr;
  struct store_record *saved_stores = nullptr;
  std::vector<uint8_t> saved_aware, saved_tried;
};
