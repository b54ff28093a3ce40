// The commands that act on a grid next to the player: open, close, tunnel, disarm, bash,
// spike and alter, with the routines behind them. Each reads a step direction, checks the
// grid (a refusal costs no turn), takes a turn, lets a confused player go astray (the grid it
// then meets is checked again, silently: a grid that fails costs the turn and nothing
// happens), takes the repeat count, fights a monster in the way, and otherwise runs its
// routine. A routine that asks to try again (a lock that held, a dig in progress, a failed
// disarm that set nothing off, a door that held) keeps a repeat going; anything else
// interrupts the player.
#pragma once

void cmd_open();        // 'o'
void cmd_close();       // 'c'
void cmd_tunnel();      // 'T'
void cmd_disarm();      // 'D'
void cmd_bash();        // 'B'
void cmd_spike();       // 'j'
void cmd_alter_grid();  // '+'

// The alter command's action in a direction already chosen (and gone astray) by a step, as
// easy_alter turns a step into a door or a trap into it.
void alter_grid_in_direction(int direction);

// The player's disarming skill, divided by 10 when blind or on an unlit grid and by 10 again
// when confused or hallucinating.
int disarm_skill_with_handicaps();

// The grid routines; each returns true when the attempt should be tried again.
bool open_door_at(int row, int col);
bool close_door_at(int row, int col);
bool tunnel_through_grid(int row, int col);
bool disarm_floor_trap(int row, int col);
bool bash_door_at(int row, int col);
// Makes a wall grid floor (anything else stays).
void clear_rubble_or_wall_at(int row, int col);

// The checks: true when the command may act on the grid; otherwise the refusal is shown.
bool grid_openable_or_report(int row, int col);
bool grid_closable_or_report(int row, int col);
bool grid_disarmable_or_report(int row, int col);
bool grid_bashable_or_report(int row, int col);
bool grid_spikable_or_report(int row, int col);

// The neighbouring grids (and with own_grid the player's) whose terrain passes the test and
// that the player remembers; the direction of the last one found.
int count_adjacent_terrain(bool (*test)(int code), bool own_grid, int *direction);
