// The pieces the unit tests' small hand-made worlds (no data files) share: an empty walled
// level, the game's link records set back, and a memory terminal as the main screen with the
// message log. A fixture puts its own races and kinds around them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/memory_term.h"

// Every option at its default, a fresh player record (character level 1, playing) and a level
// of height x width: floor grids with the info bits floor_info inside the permanent edge. The
// level is ready, with no feeling, and monsters are made for level 5.
void make_walled_floor_level(int height, int width, uint16_t floor_info);

// Empties the dungeon and object links, sets game turn 0 and makes a fresh lore table
// for race_count races; release_small_world_links undoes it.
void reset_small_world_links(int race_count);
void release_small_world_links();

// Makes the memory terminal (80 x 24) the main screen, keeping the previous one in *saved, with
// an empty message log, the game marked started and auto_more on.
void open_small_world_screen(memory_term *screen, term_record **saved);
// Puts the saved terminal back (or none) and frees the screen and the log; the game is no
// longer started.
void close_small_world_screen(memory_term *screen, term_record *saved);

// Every message of the log, oldest first.
std::vector<std::string> all_logged_messages();
