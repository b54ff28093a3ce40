// What the character sheet's grids and the dump's tables read from an object's flags: the
// cell of a stat bonus or sustain, and the four columns of abilities with their labels.
#pragma once

#include <cstdint>

struct object_record;

// The home slots the sheet and the dump show.
constexpr int HOME_SHEET_SLOTS = 24;

// Four columns of eight abilities.
constexpr int ABILITY_GROUPS = 4;
constexpr int ABILITY_LINES = 8;
extern const char *const ability_labels[ABILITY_GROUPS][ABILITY_LINES];

// The flag words of an object as far as the player knows them.
void sheet_known_flags(const object_record *object, uint32_t flags[3]);

// Whether flag words hold the ability of a line of a column, and the immunity that the
// first five lines of the first column also show.
bool ability_flag(const uint32_t flags[3], int group, int line);
bool ability_immune(const uint32_t flags[3], int group, int line);

// The stat cell of an object (null for an empty slot): '.' in slate; a stat bonus shows its
// pval (1-9, '*' above, light green; the digit of -1 to -9, '*' below, red); a sustain turns
// the cell green, '.' becoming 's'.
struct sheet_stat_cell {
  uint8_t attr;
  char character;
};
sheet_stat_cell stat_cell_of(const object_record *object, int stat);
