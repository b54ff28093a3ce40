// The recall text of a monster race: its lore turned into Japanese sentences that reveal only
// what the player has learned (kills and deaths, the description, where and how fast it moves,
// its experience, innate attacks, breaths and spells, armor, abilities, weaknesses and
// resistances, alertness, company, drops and blows). The text goes through the text-output
// hook, so one routine fills the main screen, a recall sub-window and the spoiler file.
#pragma once

struct monster_lore;

// The whole recall of the race through text_out_hook; spoil (the spoiler file) tells all.
void write_monster_recall(int race, bool spoil);
// The race's name and glyphs on the top row.
void print_monster_recall_title(int race);
// Recall and title on the main screen (look, target, symbol query, knowledge).
void show_monster_recall_screen(int race);
// Clears the current terminal and writes recall and title on it (the recall sub-window).
void show_monster_recall_whole_term(int race);

// Whether enough of the race has been killed to know its armor; and its spell power.
bool knows_monster_armor(int race, int kills);
bool knows_monster_spell_power(int race);
// Fills a lore record with everything about the race (deaths and kills stay).
void learn_all_monster_lore(int race, monster_lore *lore);
