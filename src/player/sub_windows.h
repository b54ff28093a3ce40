// The sub-window refreshers: one per window bit. Each draws its content into every existing
// terminal whose window flags ask for it, refreshes that terminal and makes the previously
// current terminal current again.
#pragma once

void refresh_pack_windows();
void refresh_monster_list_windows();
void refresh_equipment_windows();
void refresh_character_windows();
void refresh_character_flag_windows();
void refresh_message_windows();
void refresh_level_map_windows();
void refresh_monster_recall_windows();
void refresh_object_recall_windows();

// Draws the message history into the current terminal: from the bottom row up, the newest
// message first, each in its message color, the rest of each row erased.
void draw_message_history();
