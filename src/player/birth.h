// Character creation: the wipe of a new game, the sex, race and class menus, the character's
// numbers (stats bought with points or rolled, optionally behind the auto-roller; hit points,
// age, height, weight, history, social class and gold), the name and the last confirmation,
// and what follows an accepted character (the notes file, the starting kit, the stores).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "player/player.h"

struct object_record;

// --- The sequence ----------------------------------------------------------------------------

// The whole new-character sequence, from the wipe to the stores.
void start_new_character();
// Resets the player record (all but sex, race and class) and the world state of a new game.
void wipe_player_for_new_character();
// Menus, numbers, name and confirmation: true when the player accepted the character.
bool create_character_interactively();
// The class's four kit items, worn or carried; then 3..7 rations and 3..7 torches.
void give_starting_equipment();
void give_starting_food_and_torches();

// --- Menus -----------------------------------------------------------------------------------

// One entry of a birth menu.
struct birth_menu_entry {
  uint8_t grayed;
  const char *name_en;
  const char *name_jp;
};

constexpr int BIRTH_MENU_ESCAPE = 255;
// The most entries a menu holds (the escape answer is 255).
constexpr int BIRTH_MENU_MAX_ENTRIES = 255;

typedef void (*birth_menu_info_hook)(int entry);

// Sex, race and class; then the birth options are copied to the adult ones and the squelch
// settings reset unless they are to be kept. False when Escape was pressed (start over).
bool run_birth_menus();
// The lettered menu at a column (rows 10 to the bottom), starting on entry start: the chosen
// entry, or BIRTH_MENU_ESCAPE.
int run_birth_choice_menu(const birth_menu_entry *entries, int count, int column, int width,
                          const char *help_file, birth_menu_info_hook info_hook, int start = 0);
bool choose_player_sex();
bool choose_player_race();
bool choose_player_class();
// Erases rows 7 to 9.
void clear_birth_menu_rows();

// --- Numbers ---------------------------------------------------------------------------------

// The six stats of the current roll with race and class adjustments.
extern int16_t birth_adjusted_stats[PLAYER_STAT_COUNT];

// One stored roll, for the roll screen's 'p' key.
struct birth_roll_snapshot {
  int16_t age, body_weight, height, social_class;
  int32_t gold;
  int16_t stats[PLAYER_STAT_COUNT];
  char history[250];
};
extern birth_roll_snapshot previous_roll;
extern bool previous_roll_exists;

// The point budget and the cost of each point value 10..18.
constexpr int BIRTH_POINT_BUDGET = 48;
extern const int birth_point_costs[9];

// Rolls the six base stats (8..17, dice total 43..53) and applies race and class.
void roll_base_stats();
// Steps a stat value up by race and class adjustments: fixed steps for the auto-roller's
// minimums, random ones for a roll.
int raise_stat_by_increments(int steps, int value, bool fixed);
void roll_hit_point_table();
void roll_history_and_social_class();
void roll_age_height_weight();
void roll_starting_gold();
// The point-based screen: true to go on, false to start over.
bool buy_stats_with_points();
// Rolling, behind the auto-roller when adult_auto_roller is on: true to go on, false to start
// over.
bool roll_character_with_optional_auto_roller();
void save_rolled_character_snapshot();
void swap_with_previous_roll();

// The auto-roller's count of rolls of this creation and the successes of each stat.
extern int32_t auto_roll_count;
extern int32_t auto_roll_successes[PLAYER_STAT_COUNT];
// The most rolls the auto-roller makes before it takes the roll it has.
constexpr int32_t AUTO_ROLL_LIMIT = 999999;
// Rolls until every adjusted stat reaches its target (or the limit), showing progress unless
// show is false; a pending key stops it. True when the targets were all reached.
bool auto_roll_to_targets(const int16_t targets[PLAYER_STAT_COUNT], bool show);
