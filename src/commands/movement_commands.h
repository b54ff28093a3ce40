// The plain movement commands: the stairs, walking one step with or without pickup, holding
// still, resting and searching. Each states its cost in the player's energy_used.
#pragma once

void cmd_go_up_stairs();           // '<'
void cmd_go_down_stairs();         // '>'
void cmd_walk();                   // ';'
void cmd_jump();                   // '-'
void cmd_hold();                   // ','
void cmd_stay();                   // 'g'
void cmd_rest();                   // 'R'
void cmd_search();                 // 's'
void cmd_toggle_search_mode();     // 'S'

// Shared by the commands that step or act on a grid.
void walk_in_direction(bool jump);
void stay_in_place(bool pickup);
// Whether the player may try to walk into a grid; when not, says why (no turn passes).
bool grid_walkable_or_report(int row, int col);
// A numeric argument becomes a repeat count (argument - 1) and is cleared.
void apply_repeat_convention();

// The rest counts that are not a number of turns.
constexpr int REST_UNTIL_HP_AND_MANA = -1;
constexpr int REST_AS_NEEDED = -2;
