// Pieces the item use effects share.
#include "magic/use_effect_helpers.h"

#include "commands/directions.h"
#include "data/object_records.h"
#include "dungeon/grid.h"
#include "monsters/place_monster.h"
#include "objects/object.h"
#include "player/player.h"
#include "support/random.h"

// Gathers the small steps that several item effects need, so that each effect states only its
// numbers. The functions keep no state of their own: they read the global player, pass the new
// values to its setters and hand back whether something was noticed.
int use_level_of_object(const object_record *object) {
  if (object->artifact) return artifact_array[object->artifact].level;
  return object_kind_array[object->kind].level;
}

bool haste_player(int turns) {
  if (player->haste_turns) {
    set_haste_turns(player->haste_turns + 5);
    return false;
  }
  // Reached only without haste, so turns is the whole duration here; the branch above ignores it.
  return set_haste_turns(turns);
}

bool resist_five_elements(int turns) {
  player_record &p = *player;
  // The results are joined with |= rather than ||, so an early true never skips a later setter.
  bool noticed = set_acid_resist_turns(p.acid_resist_turns + turns);
  noticed |= set_electricity_resist_turns(p.electricity_resist_turns + turns);
  noticed |= set_fire_resist_turns(p.fire_resist_turns + turns);
  noticed |= set_cold_resist_turns(p.cold_resist_turns + turns);
  noticed |= set_poison_resist_turns(p.poison_resist_turns + turns);
  return noticed;
}

bool ask_aim_direction(int *direction) { return get_aim_direction(direction); }

bool summon_around_player(int kind, int bound) {
  bool any = false;
  const int depth = level_number_to_depth(player->level_number);
  // With bound 2 the first summons is certain, a second comes half the time and a third never, as
  // the limit is redrawn before each pass.
  for (int i = 0; i < 1 + random_below(bound); i++)
    if (summon_monster_near(player->row, player->col, depth, kind)) any = true;
  return any;
}
