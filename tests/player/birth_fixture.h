// Test helpers of the character-creation tests: an 80x24 memory terminal as the main terminal,
// the options record linked to the interface with every option at its default, messages
// logged, a quit hook that throws; a small hand-made race and class; and the shipped data
// files loaded from a temporary copy of the built library.
#pragma once

#include "testing/world/scoped_data.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/monster_race.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "terminal/memory_term.h"

// Thrown by the test quit hook with the quit text ("" for a normal exit).
struct birth_quit : std::runtime_error {
  explicit birth_quit(const std::string &text) : std::runtime_error(text) {}
};

class birth_test : public ::testing::Test {
protected:
  birth_test();
  ~birth_test() override;

  void type(const std::string &keys);
  // Keys that arrive only when the game next waits: they survive the input flush of a bell.
  void type_after_bell(const std::string &keys);
  std::vector<std::string> messages(int count = 1) const;
  std::string screen_row(int row);

  memory_term memory;

private:
  term_record *saved_main;
  term_record *saved_current;
};

// One race and one class of the caller's making, installed as the data arrays (with limits
// that count them) while the object lives; the previous arrays come back afterwards.
class made_race_and_class {
public:
  made_race_and_class();
  ~made_race_and_class();
  made_race_and_class(const made_race_and_class &) = delete;
  made_race_and_class &operator=(const made_race_and_class &) = delete;

  limits_record limits{};
  p_race_record race{};
  p_class_record player_class{};
  char names[64] = "\0Race\0Class";  // offset 1 "Race", 6 "Class"
  std::vector<p_hist_record> history;
  std::string history_text;
  // Makes the history rows and texts visible to the code (call after filling them).
  void publish_history();

private:
  limits_record *saved_limits;
  p_race_record *saved_races;
  char *saved_race_names;
  p_class_record *saved_classes;
  char *saved_class_names;
  p_hist_record *saved_history;
  char *saved_history_text;
};

