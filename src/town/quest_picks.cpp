// Choosing a guild quest for a level: a monster hunt (races whose power suits the player),
// a vault item (the quest artifact), a nest or monster room, or a stronghold (a theme with
// races fit for the level). Each fills entry 0 and the player's quest_level.
#include <cstdint>
#include <vector>

#include "data/allocation.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "interface/prompts.h"
#include "objects/monster_power.h"
#include "objects/random_artifacts.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "town/guild.h"

namespace {

constexpr int HUNT_LEVEL_LOW = 1, HUNT_LEVEL_HIGH = 76, HUNT_TOP_MAX = 113;

// The mean of a column of monster_power_by_level over five levels from first.
int64_t mean_power(int first, int column) {
  int64_t sum = 0;
  for (int level = first; level < first + 5; level++) sum += monster_power_by_level[monster_power_row(level)][column];
  return sum / 5;
}

// Widens a band until its top is at least 10/9 of its bottom.
void widen_band(int64_t *low, int64_t *high) {
  while (*high * 9 < *low * 10) {
    *low = *low * 19 / 20;
    *high = *high * 21 / 20;
  }
}

// A race that never moves must be able to reach the player from where it stands.
bool reaches_from_afar(const monster_race &r) {
  return (r.spell_flags[0] & (RF4_BOULDER | RF4_SHOT | RF4_ARROW | RF4_BOLT | RF4_MISSL | RF4_PMISSL)) ||
         r.spell_flags[1] || (r.spell_flags[2] & (RF6_TELE_TO | RF6_MIND_BLAST | RF6_BRAIN_SMASH | RF6_WOUND)) ||
         r.spell_flags[3];
}

bool both_artifact_options_on() {
  return is_option_on(OPT_ADULT_NO_ARTIFACTS) && is_option_on(OPT_ADULT_NO_XTRA_ARTIFACTS);
}

bool percent(int64_t chance) { return random_below(100) < chance; }

// The reward grade of a hunt for a level.
int hunt_reward_grade(int level, bool unique) {
  const int fame = player->fame;
  if (percent((unique ? 65 : 75) - 2 * (fame + level))) return 1;
  int64_t second = (unique ? 85 : 95) - 2 * level / 3 - 2 * fame;
  if (second < 0) second = 0;
  if (percent(second)) return 2;
  if (!both_artifact_options_on() && roll_dice(6, 15) + 65 < fame && random_below(3) == 0) return 5;
  return roll_dice(6, 15) + 15 < fame ? 4 : 3;
}

}  // namespace

bool pick_monster_hunt_quest(int level) {
  const int top_char = player->max_char_level;
  int base = level < top_char ? level + (top_char - level) / 2 : level;
  int top = base + 3;
  if (top > HUNT_TOP_MAX) top = HUNT_TOP_MAX;
  if (base < HUNT_LEVEL_LOW) base = HUNT_LEVEL_LOW;
  if (base > HUNT_LEVEL_HIGH) base = HUNT_LEVEL_HIGH;

  int64_t low = mean_power(base, 0), high = mean_power(base + 3, 0);
  int64_t unique_low = mean_power(base, 1), unique_high = mean_power(base + 3, 1);
  widen_band(&low, &high);
  widen_band(&unique_low, &unique_high);

  // The allocation rows of the races that qualify, with their weights.
  std::vector<int64_t> weights(monster_alloc_count, 0);
  int64_t total = 0;
  for (int row = 0; row < monster_alloc_count; row++) {
    const alloc_entry &entry = monster_alloc_table[row];
    const monster_race &r = monster_race_array[entry.index];
    bool fits = r.level >= base - 5 && r.level <= top + 5 && !(r.flags[1] & RF2_PLAYER_GHOST) &&
                !(r.flags[0] & RF1_FORCE_DEPTH);
    if (fits && (r.flags[0] & RF1_UNIQUE)) {
      fits = r.power >= unique_low && r.power <= unique_high && r.alive_count < r.max_alive;
    } else if (fits) {
      fits = r.power >= low && r.power <= high && (!(r.flags[0] & RF1_NEVER_MOVE) || reaches_from_afar(r));
    }
    weights[row] = fits ? entry.base_weight : 0;
    total += weights[row];
  }
  if (total <= 0) {
    print_message("クエストにふさわしいモンスターがいません。");
    return false;
  }
  int64_t pick = random_below(static_cast<int32_t>(total));
  int race = 0;
  for (int row = 0; row < monster_alloc_count; row++) {
    pick -= weights[row];
    if (pick < 0) {
      race = monster_alloc_table[row].index;
      break;
    }
  }

  quest_record &q = quest_array[0];
  q = quest_record{};
  const monster_race &r = monster_race_array[race];
  const bool unique = r.flags[0] & RF1_UNIQUE;
  q.race = static_cast<int16_t>(race);
  q.level = q.active_level = static_cast<uint8_t>(level);
  if (unique) {
    q.to_kill = 1;
    q.type = QUEST_TYPE_HUNT_4;
  } else {
    int64_t count = (low + high) * 5 / (r.power > 0 ? r.power : 1) + player->fame / 10;
    if (count < 4) count = 4;
    if (count > 60) count = 60;
    q.to_kill = static_cast<int16_t>(count + 1 + random_below(3));
    q.type = QUEST_TYPE_HUNT_3;
  }
  player->quest_level = static_cast<uint16_t>(level);
  q.reward = static_cast<uint8_t>(hunt_reward_grade(level, unique));
  return true;
}

bool pick_vault_item_quest(int level) {
  quest_record &q = quest_array[0];
  q = quest_record{};
  q.type = QUEST_TYPE_VAULT_ITEM;
  q.level = q.active_level = static_cast<uint8_t>(level);
  const int fame = player->fame;
  int grade = 0;
  if (!is_option_on(OPT_ADULT_NO_ARTIFACTS) && !is_option_on(OPT_ADULT_NO_XTRA_ARTIFACTS) &&
      roll_dice(5, 20) + 50 < fame && random_below(3) == 0)
    grade = 5;
  else grade = roll_dice(3, 20) + 20 < fame ? 4 : 3;
  q.reward = static_cast<uint8_t>(grade);
  make_quest_artifact_record(level);
  player->quest_level = static_cast<uint16_t>(level);
  q.started = 0;
  return true;
}

// Nest, room and stronghold quests take a monster theme whose races suit the level. The
// monster themes (their pickers and race filters) are not in the program yet, so no theme can
// be found and the pick fails as it does when its tries find none.
bool pick_nest_or_room_quest(int) { return false; }
bool pick_stronghold_quest(int) { return false; }
