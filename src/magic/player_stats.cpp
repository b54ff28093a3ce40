// Raising a stat, lowering it and restoring a drained one.
#include "magic/player_stats.h"

#include <algorithm>

#include "interface/prompts.h"
#include "player/player.h"
#include "support/random.h"

// Changes a stat's current and maximum values, with one index picking the name, stat_cur and
// stat_max alike. Each change queues a bonus update and a stat redraw; a call that changes nothing
// returns false and queues nothing.
const char *const player_stat_names[6] = {"腕力", "知能", "賢さ", "器用さ", "耐久力", "魅力"};

namespace {
constexpr int STAT_RAISE_LIMIT = 117;  // 18/99
constexpr int STAT_EIGHTEEN = 18;

// The stat after a loss of amount points from v (v itself when below 4).
int stat_after_loss(int v, int amount) {
  if (v < 4) return v;
  const int half = amount / 2;
  const int floor = amount <= 20 ? STAT_EIGHTEEN : STAT_EIGHTEEN - 1;
  int result;
  if (v > STAT_EIGHTEEN) {
    // At least half the amount is lost: from 118 with amount 100, the roll gives 27 to 52 and half
    // is 50, so 66 to 68 remains.
    int k = (v - STAT_EIGHTEEN) / 2 + 1;
    int loss = amount * (random_below(k / 2 + 1) + k / 2 + 2) / 100;
    result = v - std::max(loss, half);
    if (result < STAT_EIGHTEEN) result = floor;
  } else {
    // Each comparison adds one point: amount 60 takes 3, so 15 becomes 12. An 18 comes here too.
    result = v - 1 - (amount > 20) - (amount > 50) - (amount > 90);
  }
  return std::max(result, 3);
}
}  // namespace

bool raise_stat_value(int stat) {
  const int value = player->stat_cur[stat];
  if (value > STAT_RAISE_LIMIT) return false;
  int raised = value + 1;
  if (value < 18) {
    if (random_below(100) > 74) raised = value + 2;
  } else if (value < 116) {
    // The gain shrinks near the limit: 18 rises to between 32 and 57, while 115 reaches 117. Only
    // a stat already at 117 steps to 118.
    const int c = (118 - value) / 2 + 3;
    raised = value + c / 4 + random_below(c / 2) + 1;
    if (raised > STAT_RAISE_LIMIT) raised = STAT_RAISE_LIMIT;
  }
  if (raised < 19) {
    print_message_format("%sが %d 上がった！", player_stat_names[stat], raised - value);
  } else if (value == 17) {
    print_message_format("%sが 1/%02d 上がった！", player_stat_names[stat], raised - 18);
  } else {
    print_message_format("%sが 0/%02d 上がった！", player_stat_names[stat], raised - value);
  }
  player->stat_cur[stat] = static_cast<int16_t>(raised);
  // A drained stat can rise without moving its maximum.
  if (player->stat_max[stat] < raised) player->stat_max[stat] = static_cast<int16_t>(raised);
  player->pending_update_flags |= update_bonuses;
  player->pending_redraw_flags |= redraw_stats;
  return true;
}

bool reset_stat_to_maximum(int stat) {
  if (player->stat_cur[stat] == player->stat_max[stat]) return false;
  player->stat_cur[stat] = player->stat_max[stat];
  player->pending_update_flags |= update_bonuses;
  player->pending_redraw_flags |= redraw_stats;
  return true;
}

bool lose_stat_points(int stat, int amount, bool permanent) {
  const int v = player->stat_cur[stat];
  const int m = player->stat_max[stat];
  const int lowered = stat_after_loss(v, amount);
  int lowered_max = m;
  if (permanent && m > 3) {
    lowered_max = stat_after_loss(m, amount);
    // Equal values share one roll, and the maximum may not end below the current value.
    if (m == v || lowered_max < lowered) lowered_max = lowered;
  }
  if (lowered == v && lowered_max == m) return false;
  player->stat_cur[stat] = static_cast<int16_t>(lowered);
  player->stat_max[stat] = static_cast<int16_t>(lowered_max);
  player->pending_update_flags |= update_bonuses;
  player->pending_redraw_flags |= redraw_stats;
  return true;
}
