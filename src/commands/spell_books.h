// Spells and prayers: the contents of the nine books of each realm, the spell names, the
// failure chance, the spell list, the spell prompt, and the browse ('b'), study ('G'), cast
// ('m') and pray ('p') commands. A class learns the spells of one realm: the magic realm (books
// of tval 90) or the prayer realm (tval 91). What each spell does is in spell_effects.h.
#pragma once

constexpr int SPELLS_IN_BOOK = 9;
constexpr int BOOKS_IN_REALM = 9;
// The level of a spell a class can never learn.
constexpr int SPELL_NEVER_LEARNED = 99;

// The spell in slot 0-8 of a book (sval) of the player's realm; -1 for an empty slot, a slot
// outside 0-8, a book sval of 9 or more or a class without a realm.
int spell_in_book(int book_sval, int slot);
// The spell's name in a realm (book tval), English with english_others; "" for none.
const char *spell_name_text(int realm_tval, int spell);
// The chance to fail the spell, 0-95 (100 for a class without a realm).
int spell_failure_chance(int spell);
// The character is of the spell's level, has not forgotten it, and has learned it (known) or
// not (not known).
bool spell_is_usable(int spell, bool known);

// The spells listed from row, col: names, levels, mana, failure chances and state notes.
void print_spell_list(const int *spells, int count, int row, int col);
// Asks for a spell of the book to verb ("唱える", "学ぶ"): the spell, -1 when the player escaped,
// -2 when the book holds no usable spell.
int choose_spell_from_book(int book_sval, const char *verb, bool known);
// Lists the book's spells over the map; the key pressed then becomes the next command.
void browse_book_spells(int book_sval);
// The object sub-window: the tracked kind's name, and a book's spell list.
void show_kind_in_subwindow(int kind);

void cmd_browse_book();
void cmd_study();
void cmd_cast_spell();
void cmd_pray();
