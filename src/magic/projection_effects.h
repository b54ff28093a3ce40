// What each projection type does where it lands: on a grid's terrain, on the objects of a
// grid's pile, on the monster standing there and on the player. The projection engine calls
// them for every affected grid, in that order; each returns true when the player noticed
// something (which tells a device's user what it does).
#pragma once

// Lights, darkens, melts, opens, closes and traps grids; no damage is involved.
bool project_effect_on_grid(int type, int y, int x);
// Burns, shatters, melts, opens or identifies the objects of the grid's pile.
bool project_effect_on_objects(int y, int x, int damage, int type);
// Hurts, resists, frightens, confuses, teleports, polymorphs ... the monster on the grid. who:
// -1 the player, 0 nobody, else the casting monster (whose own grid is never touched).
bool project_effect_on_monster(int damage, int who, int y, int x, int type);
// Hurts and afflicts the player on the grid; who is the casting monster (0 nobody). Nothing
// when the player is the caster or stands elsewhere.
bool project_effect_on_player(int y, int x, int who, int damage, int type);
