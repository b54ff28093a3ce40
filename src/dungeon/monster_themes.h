// Monster themes: the 25 kinds of monster that fill a monster room, a nest or a whole themed
// level (orcs, hounds, fire dragons...), their names, the race filter each installs into the
// race allocation, the choice of a theme for a danger depth, and the score by which a themed
// level thins out races too weak or too strong for it. The guild's quests choose their
// themes through the same routines.
#pragma once

#include <cstdint>

constexpr int MONSTER_THEME_COUNT = 25;

enum monster_theme : int {
  THEME_CREEPING_COIN = 0,
  THEME_ORC = 1,
  THEME_TROLL = 2,
  THEME_OGRE = 3,
  THEME_HOUND = 4,
  THEME_HYDRA = 5,
  THEME_GIANT = 6,
  THEME_YOUNG_DRAGON = 7,
  THEME_ACID_DRAGON = 8,
  THEME_FIRE_DRAGON = 9,
  THEME_ELECTRIC_DRAGON = 10,
  THEME_COLD_DRAGON = 11,
  THEME_POISON_DRAGON = 12,
  THEME_CHROMATIC_DRAGON = 13,
  THEME_DRAGON = 14,
  THEME_ANCIENT_DRAGON = 15,
  THEME_JELLY = 16,
  THEME_LESSER_CAVE_DWELLER = 17,
  THEME_ANIMAL = 18,
  THEME_HUMANOID = 19,
  THEME_MINOR_DEMON = 20,
  THEME_DEMON = 21,
  THEME_MAJOR_DEMON = 22,
  THEME_CAVE_DWELLER = 23,
  THEME_UNDEAD = 24,
};

// The innate-spell word the colour-dragon themes require; the last colour theme installed
// leaves its breaths here.
extern int32_t dragon_theme_breath_mask;

// The theme's name, English or Japanese; null for a number that is no theme.
const char *monster_theme_name(int theme, bool english);

// Installs the theme's filter as the race filter hook (the caller applies it to the
// allocation, draws, then clears the hook and applies again).
void select_monster_theme_filter(int theme);
// Whether the theme's filter admits a race (player ghosts never, uniques only while
// theme_allows_uniques is set).
bool monster_theme_admits(int theme, int race);

// The theme of a monster room, a nest or a themed level at a danger depth.
int pick_monster_room_theme(int depth);
int pick_monster_nest_theme(int depth);
int pick_themed_level_theme(int depth);

// How many of a race a themed level of typical power may hold: 0 (none), 15 or 50 (a thinned
// race), or its population limit.
int theme_monster_score(int race, int typical_power);
