// A whole game for tests of the game's behaviour: the built library tree copied to a private
// root, the game data loaded by the real start-up (init_game_data) with every module wired
// (link_game_modules), an 80x24 memory terminal as the main terminal, and a started game.
// The data are loaded once per test suite. Each test gets a fresh level 1 character of the
// chosen race and class, every option at its default (with auto_more on), an empty message
// log and a hand-made level (draw_level) on which it stands.
//
// Map characters of draw_level (every grid lit and remembered):
//   '#' granite   'X' permanent wall   '.' floor   '@' the player on floor
//   '+' closed door   '\'' open door   ':' rubble   '%' magma   '*' magma with treasure
//   's' secret door   '^' a visible trap (a trap door)
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/object.h"
#include "terminal/memory_term.h"

class game_world : public ::testing::Test {
 public:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh level 1 character of a race and class with every stat at the value (3..18),
  // its derived values computed; nothing carried.
  static void make_character(int race, int player_class, int stat = 16);
  // Puts the hand-made level in place of the current one (no monsters, no objects).
  static void draw_level(const std::vector<std::string> &rows);
  // Runs the pending updates, redraws and windows as the game loop does between commands.
  static void settle();

  // An object of the kind (tval, sval), made as level generation makes plain objects.
  static object_record make_object(int tval, int sval, int number = 1);
  // The kind of (tval, sval); 0 (and a test failure) when the data have none.
  static int kind_of(int tval, int sval);
  // Carries the object into the pack; the slot.
  static int carry(const object_record &object);
  // Wears the object in its slot (as the starting kit does); the slot.
  static int wear(const object_record &object);
  // Puts the object on a grid's pile; its object index.
  static int drop_at(int row, int col, const object_record &object);

  // Runs a command key through the dispatcher, as the game loop does (a new command: no
  // direction, argument or repeat carried over, nothing spent yet).
  static void run_command(int key);

  // Types keys for the game to read later.
  void type(const std::string &keys);
  // Answers each wait of the game for a key, once the typed keys are used up, with the next
  // of these keys, first keeping the whole screen as it shows then (rows in code page 932,
  // trailing blanks cut) in screens_at_waits.
  void answer_waits(const std::string &keys);
  std::vector<std::vector<std::string>> screens_at_waits;
  // The last count messages of the log, oldest first.
  static std::vector<std::string> messages(int count = 1);
  static bool message_logged(const std::string &text);
  // A screen row as shown after a refresh (trailing blanks cut), and the whole screen.
  std::string screen_row(int row);
  static std::vector<std::string> screen_rows();
  static std::string name_of(const object_record &object, int mode = 3);

  static memory_term *memory;

 public:
  // Notes the screen at a wait (the answering hook's part) and the keys still to answer.
  void record_wait();
  std::string pending_answers;
};

// Code page 932 to UTF-8 and back, for readable failure output (test literals are code page
// 932 already).
std::string world_utf8(const std::string &cp932);
std::string world_cp932(const std::string &utf8);
