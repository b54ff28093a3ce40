// The hit-point table rerolled in play.
#include "commands/hit_point_table.h"

#include "player/player.h"
#include "support/random.h"

namespace {

// Rolls that miss the band are rare; this many misses in a row keep the last roll.
constexpr int REROLL_TRIES = 10000;

}  // namespace

void reroll_hit_point_table() {
  const int die = player->hit_die < 1 ? 1 : player->hit_die;
  const int lowest = (150 * die - 150) / 8 + 50;
  const int highest = (250 * die - 250) / 8 + 50;
  for (int tries = 0; tries < REROLL_TRIES; tries++) {
    player->hp_per_level[0] = static_cast<int16_t>(die);
    for (int level = 1; level < PLAYER_MAX_LEVEL; level++)
      player->hp_per_level[level] = static_cast<int16_t>(player->hp_per_level[level - 1] + 1 + random_below(die));
    const int total = player->hp_per_level[PLAYER_MAX_LEVEL - 1];
    if (total >= lowest && total <= highest) break;
  }
  player->pending_update_flags |= update_hit_points;
  player->pending_redraw_flags |= redraw_hit_points;
  player->pending_window_flags |= window_character | window_character_flags;
  process_pending_updates();
}
