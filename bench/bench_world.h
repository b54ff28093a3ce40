// The game world the benchmarks play on: a private copy of the built library tree (without the
// tiles and sounds) as the library root, an 80x24 memory terminal as the main screen that keeps
// no record of its updates, every module wired and the game data loaded. The random sequence
// is left to the benchmark.
#pragma once

#include <string>

#include "terminal/memory_term.h"

struct bench_world {
  std::string root;  // the copied library root, with its trailing '/'
  memory_term screen;

  // Copies the library into a temporary directory named after the tag.
  explicit bench_world(const char *tag);
  // Frees the data, ends the game and removes the copy.
  ~bench_world();
  bench_world(const bench_world &) = delete;
  bench_world &operator=(const bench_world &) = delete;
};

// A warrior of the first race and class (its hit dice and experience factor), every stat at
// the value, of the character level, with plenty of food, playing on a newly generated dungeon
// level of the number. The character is set up without the wipe of a new game, so no race may
// appear unless a benchmark allows it.
void set_up_bench_warrior(int char_level, int stat, int level_number);
// The same warrior, out of reach of harm: 30000 hit points, invulnerable for 10000 turns, and
// no -more- prompts.
void set_up_unharmed_bench_warrior(int char_level, int stat, int level_number);
