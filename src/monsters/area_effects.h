// Large-scale magic: banishing monsters by symbol or nearness, probing the targeted monster,
// destruction and earthquakes around a point, and lighting or darkening the room the player
// stands in (collected through the temporary grid list).
#pragma once

// Asks for a monster symbol and removes every such monster but uniques and quest monsters,
// each costing the player some hit points; false when the prompt was escaped.
bool banish_monster_symbol();
// The same for every such monster within 20 grids; true when any went.
bool banish_nearby_monsters();
// Targets a monster and shows what the player now knows of its race and its hit points;
// false without a targeted monster.
bool probe_target_monster();
// Destruction of radius r: everything but the centre, the player and quest monsters is
// wrecked into rock or floor.
void wreck_area_around_point(int y, int x, int r);
// An earthquake of radius r (at most 12): random grids collapse or open; the player and the
// monsters caught dodge to safe neighbours or are hurt or buried.
void earthquake_around_point(int y, int x, int r);

// Light or darkness round the player (a weak ball of the radius and damage) and through the
// room; true.
bool light_up_surroundings(int damage, int radius);
bool darken_surroundings(int damage, int radius);

// The room walk: a room grid joins the temporary list (marked) while it has room.
void add_room_temp_grid(int y, int x);
// The room round a grid, lit or darkened.
void light_room_at(int y, int x);
void darken_room_at(int y, int x);
// The listed grids lit (sleepers may wake) or darkened; the list is emptied.
void light_listed_room_grids();
void darken_listed_room_grids();
