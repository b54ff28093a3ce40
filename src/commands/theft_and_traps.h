// Theft from monsters and the monster traps the player builds: the theft attempt with its
// contest of skill against alertness and the rising alarm of the level, placing and upgrading
// traps, and the two commands behind them ('O' and 'P').
#pragma once

#include <cstdint>

// The alarm thefts have caused (from 36 on nothing can be stolen); the world tick lowers it.
extern uint8_t theft_alert_level;
constexpr uint8_t THEFT_ALERT_BLOCKS_LOOT = 36;
// The player's monster traps on the level (0 on a new level).
extern uint8_t player_monster_trap_count;

// The theft attempt on the monster standing on the grid.
void steal_from_monster(int row, int col);

// Sets a basic monster trap on the grid; true when set.
bool place_monster_trap(int row, int col);
// The menu of advanced traps the character level allows: true with kind 0-8, false for Escape.
bool choose_advanced_monster_trap(int *kind);
// Upgrades the basic trap on the grid to an advanced one; true when changed.
bool modify_monster_trap(int row, int col);
// A basic trap on the plain empty floor next to the player in a chosen direction (the monster
// trap scroll); false when the player escaped or the grid will not take it.
bool place_monster_trap_in_direction();

void cmd_set_monster_trap();  // 'O'
void cmd_steal();             // 'P'
