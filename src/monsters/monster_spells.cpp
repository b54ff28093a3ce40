// The launchers of monster magic.
#include "monsters/monster_spells.h"

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "magic/projection.h"
#include "monsters/monster.h"
#include "player/player.h"

bool monster_cast_spell(int) { return false; }

bool monster_bolt_at_player(int m, int type, int damage) {
  const monster_record *monster = live_monster(m);
  if (!monster) return false;
  return cast_projection(m, 0, monster->row, monster->col, player->row, player->col, damage, type,
                         pf_stop_at_monster | pf_player | pf_monsters, 0, 0);
}

bool monster_beam_at_player(int m, int type, int damage, int length) {
  const monster_record *monster = live_monster(m);
  if (!monster) return false;
  return cast_projection(m, length, monster->row, monster->col, player->row, player->col, damage, type,
                         pf_beam | pf_grids | pf_objects | pf_monsters | pf_player, 0, 0);
}

bool monster_cast_ball_at_grid(int m, int type, int damage, int radius, int y, int x) {
  const monster_record *monster = live_monster(m);
  if (!monster) return false;
  return cast_projection(m, radius, monster->row, monster->col, y, x, damage, type,
                         pf_explode | pf_grids | pf_objects | pf_monsters | pf_player, 0, 0);
}

bool monster_aura_burst(int m, int type, int damage, int radius) {
  const monster_record *monster = live_monster(m);
  if (!monster) return false;
  return cast_projection(m, radius, monster->row, monster->col, monster->row, monster->col, damage, type,
                         pf_explode | pf_grids | pf_objects | pf_player, 0, 0);
}

bool monster_breathe_arc(int degrees, int m, int type, int damage, int radius) {
  const monster_record *monster = live_monster(m);
  if (!monster) return false;
  const bool powerful = (monster_race_array[monster->race].flags[1] & RF2_POWERFUL) != 0;
  if (radius == 0) radius = PROJECTION_MAX_RADIUS;
  int diameter;
  if (degrees >= (powerful ? 120 : 60)) {
    diameter = 20;
  } else if (degrees <= 6) {
    diameter = radius * 10;
  } else {
    diameter = (powerful ? 2400 : 1200) / degrees;
  }
  return cast_projection(m, radius, monster->row, monster->col, player->row, player->col, damage, type,
                         pf_arc | pf_explode | pf_grids | pf_objects | pf_monsters | pf_player, degrees, diameter);
}
