// Monster themes: names, race filters, the choice by depth and the thinning score.
#include "dungeon/monster_themes.h"

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "monsters/race_select.h"
#include "player/player.h"
#include "support/random.h"

// Turns a theme number into a test on monster races, by symbol, by flags or by exact breaths, and
// chooses themes by comparing a depth-weighted roll with rising limits.
// select_monster_theme_filter stores the theme and, for the single-color and chromatic dragons,
// this mask, then installs a hook that asks monster_theme_admits about each race. That state is
// global, so selecting another theme changes what an installed filter admits. The scoring at the
// end stands apart and works from a race's level and power against the current depth.
int32_t dragon_theme_breath_mask = 0;

namespace {

struct theme_names {
  const char *english;
  const char *japanese;
};

// Indexed by theme number, so the rows must stay in the order of the enum.
const theme_names names[MONSTER_THEME_COUNT] = {
    {"creeping coin", "クリーピングコイン"},
    {"orc", "オーク"},
    {"troll", "トロル"},
    {"ogre", "オーガ"},
    {"hound", "ハウンド"},
    {"hydra", "ヒドラ"},
    {"giant", "ジャイアント"},
    {"young dragon", "ヤング・ドラゴン"},
    {"acid dragon", "アシッド・ドラゴン"},
    {"fire dragon", "ファイア・ドラゴン"},
    {"electric dragon", "サンダー・ドラゴン"},
    {"cold dragon", "アイス・ドラゴン"},
    {"poison dragon", "ポイズン・ドラゴン"},
    {"chromatic dragon", "万色ドラゴン"},
    {"dragon", "ドラゴン"},
    {"ancient dragon", "古代ドラゴン"},
    {"jelly", "ゼリー"},
    {"lesser cave dweller", "弱い洞窟に住む者"},
    {"animal", "動物"},
    {"humanoid", "人間型生物"},
    {"minor demon", "下級デーモン"},
    {"demon", "デーモン"},
    {"major demon", "上級デーモン"},
    {"cave dweller", "洞窟に住む者"},
    {"undead", "アンデッド"},
};

constexpr int32_t ALL_FIVE_BREATHS = RF4_BRTH_ACID | RF4_BRTH_ELEC | RF4_BRTH_FIRE | RF4_BRTH_COLD | RF4_BRTH_POIS;

// The innate-spell word each colour-dragon theme requires (themes 8-13).
int32_t breath_mask_of(int theme) {
  switch (theme) {
    case THEME_ACID_DRAGON: return RF4_BRTH_ACID;
    case THEME_FIRE_DRAGON: return RF4_BRTH_FIRE;
    case THEME_ELECTRIC_DRAGON: return RF4_BRTH_ELEC;
    case THEME_COLD_DRAGON: return RF4_BRTH_COLD;
    case THEME_POISON_DRAGON: return RF4_BRTH_POIS;
    case THEME_CHROMATIC_DRAGON: return ALL_FIVE_BREATHS;
    // Zero means the theme has no breath requirement, and the caller then leaves the mask alone.
    default: return 0;
  }
}

bool symbol_in(int symbol, const char *set) {
  for (const char *c = set; *c; c++)
    if (*c == symbol) return true;
  return false;
}

// The theme the installed filter stands for.
int installed_theme = 0;

// The hook receives only a race, so the theme has to come from installed_theme.
bool installed_theme_filter(int race) { return monster_theme_admits(installed_theme, race); }

int one_of(int a, int b) { return random_below(2) ? b : a; }

}  // namespace

const char *monster_theme_name(int theme, bool english) {
  if (theme < 0 || theme >= MONSTER_THEME_COUNT) return nullptr;
  return english ? names[theme].english : names[theme].japanese;
}

bool monster_theme_admits(int theme, int race) {
  if (!monster_race_array || !game_limits || race <= 0 || race >= game_limits->monster_race_count) return false;
  const monster_race &r = monster_race_array[race];
  if (r.flags[1] & RF2_PLAYER_GHOST) return false;
  // theme_allows_uniques belongs to the caller: the room builders clear it before drawing races
  // and set it again afterwards.
  if (!theme_allows_uniques && (r.flags[0] & RF1_UNIQUE)) return false;
  const int symbol = r.default_char;
  switch (theme) {
    case THEME_CREEPING_COIN: return symbol == '$';
    case THEME_ORC: return symbol == 'o';
    case THEME_TROLL: return symbol == 'T';
    case THEME_OGRE: return symbol == 'O';
    case THEME_HOUND: return symbol == 'Z';
    case THEME_HYDRA: return symbol == 'M';
    case THEME_GIANT: return symbol == 'P';
    case THEME_YOUNG_DRAGON: return symbol == 'd';
    case THEME_ACID_DRAGON:
    case THEME_FIRE_DRAGON:
    case THEME_ELECTRIC_DRAGON:
    case THEME_COLD_DRAGON:
    case THEME_POISON_DRAGON:
    case THEME_CHROMATIC_DRAGON:
      // The whole word must equal the mask, so a fire dragon with any other bit in that word is
      // refused, and a chromatic one needs exactly the five breaths. The mask is the last one
      // selected, not worked out from the theme argument, so the selection must come first.
      return (symbol == 'D' || symbol == 'd') && static_cast<int32_t>(r.spell_flags[0]) == dragon_theme_breath_mask;
    // Whatever a colour theme left in the mask would make this theme's races depend on the
    // last room built, so it admits every dragon.
    case THEME_DRAGON: return symbol == 'D' || symbol == 'd';
    case THEME_ANCIENT_DRAGON: return symbol == 'D';
    case THEME_JELLY: return symbol_in(symbol, "ijm,");
    case THEME_LESSER_CAVE_DWELLER: return symbol_in(symbol, "koyn");
    case THEME_ANIMAL: return (r.flags[2] & RF3_ANIMAL) && symbol != 'Q';
    case THEME_HUMANOID: return symbol_in(symbol, "ph");
    case THEME_MINOR_DEMON: return symbol == 'u';
    case THEME_DEMON: return symbol_in(symbol, "Uu");
    case THEME_MAJOR_DEMON: return symbol == 'U';
    case THEME_CAVE_DWELLER: return symbol_in(symbol, "TOoP");
    case THEME_UNDEAD: return (r.flags[2] & RF3_UNDEAD) != 0;
    default: return false;
  }
}

void select_monster_theme_filter(int theme) {
  installed_theme = theme;
  const int32_t mask = breath_mask_of(theme);
  // Other themes keep the old mask, which is harmless to them since only the color-dragon cases
  // read it.
  if (mask) dragon_theme_breath_mask = mask;
  race_filter_hook = installed_theme_filter;
}

namespace {

// The two numbers every theme choice starts from: the depth term b and the roll a.
void theme_roll(int depth, int *a, int *b) {
  *b = depth + depth / 4 <= 100 ? depth : 100 - depth / 4;
  *a = random_below(*b) + depth / 4 + 1;
}

// Relies on the six color themes being numbered in a row, 8 to 13.
int any_colour_dragon() { return THEME_ACID_DRAGON + random_below(6); }

}  // namespace

int pick_monster_room_theme(int depth) {
  int a, b;
  theme_roll(depth, &a, &b);
  // At depth 40 the roll terms are b = 40 and a from 11 to 50, so this line fails on b and the
  // next one takes every roll. At depth 100, b is 75 and a runs from 26 to 100. Drawing one in
  // three first and then halving the rest gives each of the three themes an equal share.
  if (a <= 25 && b <= 35)
    return random_below(3) == 0 ? THEME_CREEPING_COIN : one_of(THEME_JELLY, THEME_LESSER_CAVE_DWELLER);
  if (a <= 50) return random_below(3) == 0 ? THEME_CAVE_DWELLER : one_of(THEME_HYDRA, THEME_YOUNG_DRAGON);
  if (a <= 75) return one_of(THEME_ANIMAL, THEME_HUMANOID);
  if (a <= 95) return THEME_UNDEAD;
  return THEME_ANCIENT_DRAGON;
}

int pick_monster_nest_theme(int depth) {
  int a, b;
  theme_roll(depth, &a, &b);
  // The limits are tried in order, and a roll that fails on depth falls through to later lines. At
  // depth 90, a runs from 23 to 100 and every roll up to 80 ends as a color dragon.
  if (a <= 20 && b <= 35) return one_of(THEME_CREEPING_COIN, THEME_ORC);
  if (a <= 35 && b <= 45) return random_below(3) == 0 ? THEME_CAVE_DWELLER : one_of(THEME_TROLL, THEME_OGRE);
  if (a <= 50 && depth <= 60) return random_below(3) == 0 ? THEME_HOUND : one_of(THEME_HYDRA, THEME_YOUNG_DRAGON);
  if (a <= 60 && depth <= 80) return THEME_GIANT;
  if (a > 90) return THEME_MAJOR_DEMON;
  if (a > 80) return THEME_ANCIENT_DRAGON;
  return any_colour_dragon();
}

int pick_themed_level_theme(int depth) {
  int a, b;
  theme_roll(depth, &a, &b);
  if (a <= 20 && depth <= 28) {
    // One in four, then one in three of the rest, then an even split: each of the four themes gets
    // a quarter.
    if (random_below(4) == 0) return THEME_LESSER_CAVE_DWELLER;
    if (random_below(3) == 0) return THEME_MINOR_DEMON;
    return one_of(THEME_CREEPING_COIN, THEME_ORC);
  }
  if (a <= 35 && depth <= 40) return random_below(3) == 0 ? THEME_CAVE_DWELLER : one_of(THEME_TROLL, THEME_OGRE);
  if (a <= 50 && depth <= 60) {
    if (random_below(4) == 0) return THEME_DEMON;
    if (random_below(3) == 0) return THEME_HOUND;
    return one_of(THEME_HYDRA, THEME_YOUNG_DRAGON);
  }
  if (a <= 60 && depth <= 80) {
    if (random_below(4) == 0) return THEME_HUMANOID;
    if (random_below(3) == 0) return THEME_UNDEAD;
    return one_of(THEME_GIANT, THEME_ANIMAL);
  }
  if (a > 75) return one_of(THEME_ANCIENT_DRAGON, THEME_MAJOR_DEMON);
  return any_colour_dragon();
}

int theme_monster_score(int race, int typical_power) {
  const monster_race &r = monster_race_array[race];
  if (r.flags[0] & RF1_UNIQUE) return r.max_alive;
  const int depth = level_number_to_depth(player->level_number);
  // More than 3 levels too deep: a race stronger than typical is shut out, a weaker one is only
  // thinned.
  if (r.level > depth + 3) return r.power > typical_power ? 0 : 50;
  // From 5 levels below the depth to 3 above it a race keeps its full limit, and so does one of
  // level 75 or more however deep the level is.
  if (r.level >= depth - 5 || r.level >= 75) return r.max_alive;
  // With a typical power of 1000, a race under 50 is dropped, one from 50 to 99 scores 15, and one
  // from 100 up scores 50.
  if (r.power < typical_power / 20) return 0;
  if (r.power < typical_power / 10) return 15;
  return 50;
}
