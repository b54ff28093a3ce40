// A hand-made level for the movement, running, look and target tests, drawn from text rows
// on the command test's memory terminal, with a few monsters and objects in the real monster
// and object lists (the fixture's own lists, and a race "Grip" of its own; the objects are of
// the loaded kinds, or of a blank kind table of the fixture's own when none are loaded).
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
#include "monsters/monster.h"
#include "objects/object.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"

class level_test : public command_test {
protected:
  level_test();
  ~level_test() override;

  // Draws the level; the player stands on '@'.
  void draw(const std::vector<std::string> &rows);
  // Moves the player to a grid (keeping grid_monster in step).
  void place_player(int row, int col);
  // Marks every grid of the level in view and seen, with a clear line.
  void see_everything();
  // Adds a monster of the race "Grip" standing on a grid; its slot.
  int add_monster(int row, int col, bool visible = true);
  // Adds an object of a kind lying on a grid (on top of its pile), or carried by a monster
  // (first of what it carries); its index.
  int add_object(int row, int col, int kind = 1, bool marked = true, int number = 1);
  int give_monster_object(int monster, int kind);
  static monster_record &monster(int m) { return monster_list[m]; }
  static object_record &object(int index) { return object_list[index]; }

private:
  struct saved_lists;
  saved_lists *saved;
};

// The terrain names the look command uses, made for the tests (English and Japanese the same).
void install_test_terrain();
