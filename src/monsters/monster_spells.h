// Monster magic: the spell a monster casts when its spell roll succeeds, and the launchers
// that carry a monster's bolts, beams, balls, auras and breaths to the player through the
// projection engine (the monster is the source; its own grid is never affected).
#pragma once

// The spell roll of take_monster_turn succeeded: chooses a spell and a target and casts it;
// true when a spell was cast (the turn then ends).
bool monster_cast_spell(int m);

// Casts spell 96-223 aimed at the grid: pays the mana, may fail, tells the player (other words
// when blind), takes effect and teaches the lore what was seen; false for another number.
bool cast_monster_spell(int m, int spell, int target_y, int target_x);
// The damage of a spell by the race's spell power, drawn round its mean.
int roll_monster_spell_damage(int m, int spell);
// The damage of a breath of the projection type by the breather's hit points.
int breath_damage_from_hit_points(int hp, int type, bool powerful);

// A bolt from the monster at the player (stops at the first monster or the player).
bool monster_bolt_at_player(int m, int type, int damage);
// A beam of the given length from the monster towards the player.
bool monster_beam_at_player(int m, int type, int damage, int length);
// A ball from the monster that bursts at a grid.
bool monster_cast_ball_at_grid(int m, int type, int damage, int radius, int y, int x);
// The monster's aura bursts round its own grid: the grids, the objects and the player are
// touched, monsters are not.
bool monster_aura_burst(int m, int type, int damage, int radius);
// A breath: an arc of the given width from the monster towards the player (radius 0 = 20),
// whose damage falls off more slowly the narrower it is.
bool monster_breathe_arc(int degrees, int m, int type, int damage, int radius);
