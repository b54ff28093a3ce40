// The end of a dead character: the retire command ('Q'), and the death sequence that leaves
// a bones file, shows the winner's screen, saves, draws the tombstone, reveals everything the
// character carried, enters the score and offers a menu to look back at the character.
#pragma once

// 'Q': a winner retires, anyone else gives up (after an '@' to confirm); the character is
// then dead "途中終了" and the level ends.
void cmd_end_character();

// The death sequence, run by close_game for a dead character; returns when the player leaves
// its menu.
void close_dead_game();

// Its steps.
// A bones file for a later game's ghost, unless the character may not score or died in the
// town; under the first of ten numbers around the level number whose file does not exist.
void write_bones_file();
// The tombstone: the picture of "dead.txt" and the character's name, title, class, level,
// experience, gold, cause and place of death and the time.
void show_tombstone();
// Every object of the inventory and the home known fully.
void identify_all_on_death();
// The character sheet, then the equipment, the pack and the home, a page at a time.
void show_death_info();
// The examine screen of every pack and equipment object the player asks for.
void examine_items_after_death();
// The winner's picture; the winner retires "Ripe Old Age" in the town with the best of its
// levels and experience and ten million more gold.
void show_winner_screen();
