// The symbol query ('/'): what a map symbol stands for, and the recall of every known monster
// race drawn with it (or of every race, every unique, every other race, or the races whose
// names hold a text), browsed one by one.
#pragma once

constexpr int MONSTER_SYMBOL_DESCRIPTION_COUNT = 90;
// English (0) and Japanese (1) texts: the symbol, a colon and what it stands for.
extern const char *const monster_symbol_descriptions[2][MONSTER_SYMBOL_DESCRIPTION_COUNT];

// The description of a symbol in the language english_monster chooses (after the "S:"
// prefix); null when the table lacks it.
const char *describe_map_symbol(int symbol);

// The order of the query's lists: key 4 by this character's kills, then all kills, then
// level, experience and index; key 2 by level, experience and index. Negative, zero or
// positive as the first race goes before, with or after the second.
int compare_symbol_query_races(int first, int second, int key);

void cmd_query_symbol();  // '/'
