// Chests: their traps, opening them (picking the lock, setting off the traps, spilling the
// contents), disarming them, and finding them on the level.
//
// A chest's pval is its level and its trap: positive locked and trapped, negative disarmed
// or unlocked, 0 empty. Its extra type is its drop kind: 1 gold, 2 and above objects of that
// drop theme.
#pragma once

struct object_record;

// Bits of the chest trap table.
constexpr int CHEST_TRAP_LOSE_STR = 0x1;
constexpr int CHEST_TRAP_LOSE_CON = 0x2;
constexpr int CHEST_TRAP_POISON = 0x4;
constexpr int CHEST_TRAP_PARALYZE = 0x8;
constexpr int CHEST_TRAP_EXPLODE = 0x10;
constexpr int CHEST_TRAP_SUMMON = 0x20;

// The trap bits of a chest of this pval (its absolute value; a level above 63 reads row 63).
int chest_trap_bits(int pval);

// The first chest lying on a grid (its object index), or 0.
int find_chest_at_grid(int row, int col);
// The chests on the eight grids around the player that are closed (pval not 0), or, with
// known_traps, whose trap is known and still armed; the direction of the last one found.
int count_adjacent_chests(bool known_traps, int *direction);

// Picks the lock of a chest on a grid, then sets off its traps and spills its contents;
// true when the attempt should be tried again (the lock held).
bool open_chest(int index, int row, int col);
// Disarms the chest; true when the attempt should be tried again.
bool disarm_chest(int row, int col, int index);
// Sets off the traps of a chest on a grid.
void trigger_chest_trap(int index, int row, int col);
// Drops the contents of a chest near its grid and leaves it empty and known.
void drop_chest_contents(int index, int row, int col);
// Marks known the unnoticed traps of the chests on a grid; how many were found.
int discover_chest_traps(int row, int col);
