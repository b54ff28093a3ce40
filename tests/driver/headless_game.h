// The headless game: the whole game on a memory terminal, driven by a key script. It copies
// the built library tree into a temporary directory, loads the game data there, makes a
// character, runs run_game and, at the script's marks, prints the main screen or the state of
// the player as UTF-8 text and checks what the script expects.
//
// The script format is described at the top of headless_game.cpp.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct headless_result {
  std::string output;                 // screens, states and notes, in script order
  std::vector<std::string> failures;  // unmet expectations and errors, with line numbers
  bool finished = false;              // run_game returned (the game was closed)
};

// Called at every "mark" directive of the script with its label, while the game waits for a
// key: a test can look at the player record and the screen at that moment.
using headless_mark_hook = std::function<void(const std::string &label)>;

// Runs a script (UTF-8 text). The library tree is the one named by TESSARINE_LIB, else the
// build's own.
headless_result run_headless_script(const std::string &script, headless_mark_hook on_mark = {});

// The main screen as the memory terminal shows it: one UTF-8 line per row, trailing blanks
// cut; or only the columns from column on, count of them. Usable from a mark hook.
std::vector<std::string> headless_screen_rows(int column = 0, int count = 255);

// Code page 932 to UTF-8 and back (unconvertible bytes become '?').
std::string cp932_to_utf8(const std::string &text);
std::string utf8_to_cp932(const std::string &text);
