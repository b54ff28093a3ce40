// The player's race and class records and their names, as the player code reads them. Before
// the data files are loaded (or for an index outside the loaded arrays) both records read as
// all zero and every name as empty.
#pragma once

#include "data/player_records.h"

const p_race_record &player_race_record();
const p_class_record &player_class_record();

// The race and class names in the language that `english_others` chooses.
const char *player_race_name();
const char *player_class_name();
// The English race and class names (pref-file conditions use them).
const char *player_race_name_english();
const char *player_class_name_english();
// The class title of a title band (0..9).
const char *player_class_title(int band);

// Whether the class casts spells (it has spell books) and whether its books are magic books.
bool player_class_casts_spells();
bool player_class_uses_magic_books();
