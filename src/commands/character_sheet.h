// The character sheet ('C') and the character dump. The sheet has four pages (modes): 0 the
// basic page, 1 the equipment's grids of stat bonuses, sustains, resistances and abilities,
// 2 and 3 the same grids for the first 24 objects of the home. From the sheet the player
// renames the character and writes the dump, a text file that copies the pages and adds the
// last messages, the equipment, the pack, the home, the quest, the notes and the options.
// The character sub-windows and the creation screens draw the same pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct object_record;

constexpr int SHEET_MODE_COUNT = 4;

// The stat labels, plain and drained ("腕力x:" ...).
extern const char *const sheet_stat_labels[6];
extern const char *const sheet_drained_stat_labels[6];

// The sheet command: the pages with renaming and the dump.
void cmd_show_character_sheet();
// Clears the current terminal and draws one page.
void show_character_sheet(int mode);

// The blocks of the pages.
void draw_sheet_name_block();
void draw_sheet_stat_block(int row, int col);
void draw_sheet_basic_page();
void draw_equipment_stat_grid();
void draw_equipment_flag_grid();
void draw_home_flag_grids(int mode);
void draw_equipment_symbols(int col, int row);
void draw_home_symbols(int row, int col);

// The word that rates a skill value at a step (a step below 1 counts as 1), and its color.
const char *rate_skill_word(int value, int step, uint8_t *color);

// The player's own flag words: the race's, with fear resistance for a class with BRAVERY_30
// from character level 30.
void gather_player_intrinsic_flags(uint32_t flags[3]);

// The glyph an object is drawn with: its flavor's for a flavored kind, else its kind's. With
// data_file the data files' glyph, else the one in use (pref files may change it).
void object_symbol(const object_record *object, bool data_file, uint8_t *attr, char *character);

// Whether the home holds anything.
bool home_has_objects();

// Writes the character dump to a file of the user directory: 0, or -1 when the name may not be
// used, the player declines to overwrite an existing file, or the file cannot be written.
int write_character_dump(const char *name);

// Every ASCII letter of text made lower case; double-byte characters are left whole.
void lowercase_sjis_string(char *text);
