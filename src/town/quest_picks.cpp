// Choosing a guild quest for a level: a monster hunt (races whose power suits the player),
// a vault item (the quest artifact), a nest or monster room, or a stronghold (a monster theme
// with races fit for the level). Each fills entry 0 and the player's quest_level.
#include <cstdint>
#include <vector>

#include "data/allocation.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/monster_themes.h"
#include "interface/prompts.h"
#include "monsters/race_select.h"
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

namespace {

constexpr int THEME_TRIES = 5001;
constexpr int STRONGHOLD_LOW_MAX = 76;

// Installing a theme's filter sets the breaths a colour-dragon theme admits; the race
// allocation's own filter is left as it was.
void use_theme_breaths(int theme) {
  bool (*const hook)(int) = race_filter_hook;
  select_monster_theme_filter(theme);
  race_filter_hook = hook;
}

// Whether a room or nest of a theme on a level would hold races fit for a quest: some race
// of the theme, not unique, of a level above min(level, 76) and below level + 8.
bool theme_has_quest_races(int level, int theme) {
  use_theme_breaths(theme);
  const int low = level < STRONGHOLD_LOW_MAX ? level : STRONGHOLD_LOW_MAX;
  for (int race = 1; race < game_limits->monster_race_count; race++) {
    const monster_race &r = monster_race_array[race];
    if ((r.flags[0] & RF1_UNIQUE) || !monster_theme_admits(theme, race)) continue;
    if (r.level > low && r.level < level + 8) return true;
  }
  return false;
}

// Whether a stronghold of a theme would hold races whose power suits the level and the
// character: a race of the theme of level 1 up to the top, with a power between the level's
// and the mean of the five levels from the top (a unique by the unique column, and alive).
bool theme_has_stronghold_races(int level, int theme) {
  int low = level, top = level + 10;
  const int here = player->level_number, best = player->max_char_level;
  if (here < best) {
    low += (best - here) / 2;
    top += (best - here) / 2;
  }
  if (top > HUNT_TOP_MAX) top = HUNT_TOP_MAX;
  if (low > STRONGHOLD_LOW_MAX) low = STRONGHOLD_LOW_MAX;
  use_theme_breaths(theme);
  const uint8_t uniques_allowed = theme_allows_uniques;
  theme_allows_uniques = 1;  // a unique may stand in a stronghold
  bool found = false;
  for (int race = 1; race < game_limits->monster_race_count && !found; race++) {
    const monster_race &r = monster_race_array[race];
    if (!monster_theme_admits(theme, race) || r.level < 1 || r.level > top) continue;
    const bool unique = r.flags[0] & RF1_UNIQUE;
    if (unique && r.alive_count >= r.max_alive) continue;
    const int column = unique ? 1 : 0;
    found = r.power >= monster_power_by_level[monster_power_row(low)][column] && r.power <= mean_power(top, column);
  }
  theme_allows_uniques = uniques_allowed;
  return found;
}

// Draws themes until one fits; -1 after the tries. Jellies and themes tried before are
// passed over.
template <typename Draw, typename Fits>
int find_quest_theme(Draw draw, Fits fits) {
  bool tried[MONSTER_THEME_COUNT] = {};
  for (int attempt = 0; attempt < THEME_TRIES; attempt++) {
    const int theme = draw();
    if (theme < 0 || theme >= MONSTER_THEME_COUNT || theme == THEME_JELLY || tried[theme]) continue;
    tried[theme] = true;
    if (fits(theme)) return theme;
  }
  return -1;
}

// Entry 0 filled with a clearing quest of a theme.
void set_clearing_quest(int type, int level, int grade, int theme) {
  quest_record &q = quest_array[0];
  q = quest_record{};
  q.type = static_cast<uint8_t>(type);
  q.level = q.active_level = static_cast<uint8_t>(level);
  q.reward = static_cast<uint8_t>(grade);
  q.sub_type = static_cast<uint8_t>(theme);
  q.started = 0;
  player->quest_level = static_cast<uint16_t>(level);
}

}  // namespace

bool pick_nest_or_room_quest(int level) {
  const int type = random_below(2) ? QUEST_TYPE_CLEAR_ROOM : QUEST_TYPE_CLEAR_NEST;
  const int fame = player->fame;
  int grade = 5;
  if (both_artifact_options_on() || roll_dice(5, 20) + 35 >= fame || random_below(3) != 0)
    grade = roll_dice(3, 20) + 25 < fame ? 4 : 3;
  const int theme = find_quest_theme(
      [&] { return type == QUEST_TYPE_CLEAR_NEST ? pick_monster_nest_theme(level + 3) : pick_monster_room_theme(level + 3); },
      [&](int t) { return theme_has_quest_races(level, t); });
  if (theme < 0) return false;
  set_clearing_quest(type, level, grade, theme);
  return true;
}

bool pick_stronghold_quest(int level) {
  const int fame = player->fame;
  int grade = 5;
  if (both_artifact_options_on() || roll_dice(5, 20) + 30 >= fame) grade = roll_dice(3, 10) + 20 < fame ? 4 : 3;
  const int theme = find_quest_theme([&] { return pick_themed_level_theme(level + 5); },
                                     [&](int t) { return theme_has_stronghold_races(level, t); });
  if (theme < 0) return false;
  set_clearing_quest(QUEST_TYPE_CLEAR_STRONGHOLD, level, grade, theme);
  return true;
}
