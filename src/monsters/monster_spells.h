// The entry points through which a monster's turn reaches magic: a spell chosen and cast,
// and the bursts of auras and of the player's monster traps. The projection engine and the
// monster spells fill these in; until then no spell is ever cast and no burst goes off.
#pragma once

// The spell roll of take_monster_turn succeeded: chooses a spell and a target and casts it;
// true when a spell was cast (the turn then ends).
bool monster_cast_spell(int m);

// A monster's aura bursts round its own grid (radius, damage, projection type); the player,
// the grids and the objects are touched, monsters are not.
void burst_monster_aura(int m, int type, int damage, int radius);

// A ball from a monster trap the player set, centred on its grid, as if the player cast it.
void burst_trap_ball(int y, int x, int type, int damage, int radius);

// A projection on every monster in line of sight of a grid within distance (dispelling,
// or the wariness a sprung trap spreads).
void project_on_monsters_in_sight(int y, int x, int distance, int type, int damage);
