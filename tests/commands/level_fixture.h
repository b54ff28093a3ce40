// A hand-made level for the movement, running, look and target tests, drawn from text rows
// on the command test's memory terminal, with a few monsters and objects that the level
// code's links and the command links report.
//
// Map characters (every grid remembered unless lower-cased as noted):
//   '#' granite    'X' permanent wall   '.' floor      ',' floor, not remembered
//   'w' granite, not remembered  'x' permanent wall, not remembered
//          '+' closed door  '\'' open door  ':' rubble
//   's' secret door  '<' up staircase   '>' down staircase  '{' up shaft  '}' down shaft
//   '^' a visible trap (daggers)        '_' hidden trap  '1' the general store's entrance
//   '@' the player on floor
// The rows are the whole level; its edge is written as 'X'.
#pragma once

#include <string>
#include <vector>

#include "command_fixture.h"
#include "commands/command_links.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"

struct test_monster {
  int16_t race = 1;
  int row = 0, col = 0;
  bool visible = true;
  int16_t mimic_kind = 0;
  command_monster_view details{};
  std::string name = "Grip";
};

struct test_object {
  int16_t kind = 1;
  int16_t next = 0;
  int16_t number = 1;
  bool marked = true;
  uint16_t state_bits = 0;
  std::string name = "a Dagger";
};

class level_test : public command_test {
public:
  std::vector<test_monster> monsters;  // slot i + 1
  std::vector<test_object> objects;    // index i + 1

protected:
  level_test();
  ~level_test() override;

  // Draws the level; the player stands on '@'.
  void draw(const std::vector<std::string> &rows);
  // Moves the player to a grid (keeping grid_monster in step).
  void place_player(int row, int col);
  // Marks every grid of the level in view and seen, with a clear line.
  void see_everything();
  // Adds a monster (slot index returned, from 1) standing on a grid.
  int add_monster(int row, int col, bool visible = true);
  // Adds an object lying on a grid (on top of its pile); index returned, from 1.
  int add_object(int row, int col, const std::string &name = "a Dagger", bool marked = true);
};

// The terrain names the look command uses, made for the tests (English and Japanese the same).
void install_test_terrain();
