// Effects that spells, prayers, potions, scrolls, staffs, rods, activations and store services
// apply to the player directly: healing, the warding glyph, stat drain, restoration and gain,
// curse removal, restored experience, identifying or forgetting the inventory, the
// self-knowledge list and word of recall. Each routine that reports something tells whether
// it did anything, which decides whether an item's use was noticed.
#pragma once

struct object_record;

// Heals n hit points with a message by the amount; false at full hit points.
bool heal_player(int n);
// A glyph of warding on the player's grid when it is plain floor without objects.
void place_warding_glyph_under_player();
// A stat (STAT_STR ...) is drained unless sustained; true when something was reported.
bool drain_player_stat(int stat);
// The stat back to its maximum; true when it was below.
bool restore_player_stat(int stat);
// The stat restored and raised; true when either happened.
bool raise_and_restore_player_stat(int stat);
// Every inventory object identified, its kind made aware.
void identify_inventory();
// The object's curse lifted (its sensing mark says so).
void lift_curse_from_object(object_record *object);
// Lifts the curses of the worn objects (heavy curses too with heavy_too, never a permanent
// one); the number lifted.
int lift_equipment_curses(bool heavy_too);
// Experience back to its maximum; true when it was below.
bool restore_player_experience();
// The self-knowledge list on a saved screen, page by page.
void show_player_status_list();
// Forgets what the player knew of the inventory's objects and the level map; true.
bool forget_object_knowledge();
// Starts or cancels word of recall.
void toggle_word_of_recall();
