// Race selection from the race allocation table.
#include "monsters/race_select.h"

#include <cstring>

#include "data/allocation.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "objects/object_value.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

// Draws monster races at random from a weighted table and answers related questions about a race.
// A weight passes through three stages: the filter pass copies the base weight, or 0, into the
// filtered weight, and a pick turns that into the working weight that the draw adds up. Changing
// the hook alters no weight until the filter pass runs again, yet a level pick also tests the
// pointer itself. Working weights are scratch space shared by level and polymorph picks, which
// both refill them before drawing.
bool (*race_filter_hook)(int race) = nullptr;

static const monster_race &race_record(int race) { return monster_race_array[race]; }

void apply_race_filter_to_allocation() {
  for (int i = 0; i < monster_alloc_count; i++) {
    alloc_entry &row = monster_alloc_table[i];
    bool passes = !race_filter_hook || race_filter_hook(row.index);
    row.filtered_weight = passes ? row.base_weight : 0;
  }
}

int quest_level_binding_unique(int race) {
  if (!quest_array || !game_limits) return -1;
  for (int q = 0; q < game_limits->quest_count; q++) {
    const quest_record &quest = quest_array[q];
    if ((quest.type == QUEST_TYPE_KILL_UNIQUE || quest.type == QUEST_TYPE_HUNT_4) && quest.race == race) {
      return quest.level;
    }
  }
  return -1;
}

// True while the active guild quest is a fight on the player's current level.
static bool in_quest_fight() {
  if (!quest_array || !game_limits || game_limits->quest_count == 0) return false;
  const quest_record &quest = quest_array[0];
  bool fight = quest.type == QUEST_TYPE_CLEAR_NEST || quest.type == QUEST_TYPE_CLEAR_ROOM ||
               quest.type == QUEST_TYPE_CLEAR_STRONGHOLD;
  return fight && quest.level == player->level_number;
}

// Whether a row may come up for this level and floor.
static bool row_admitted(const alloc_entry &row, int level, int floor) {
  const monster_race &race = race_record(row.index);
  if (row.level == 0 && level >= 1) return false;
  // A race whose limit is 0 is shut out too, since 0 >= 0.
  if (race.alive_count >= race.max_alive) return false;
  bool unique = race.flags[0] & RF1_UNIQUE;
  // Uniques are exempt from the floor, so a shallow one can still turn up deep down.
  if (level >= 1 && !unique && row.level < floor) return false;
  if ((race.flags[1] & RF2_PLAYER_GHOST) && is_option_on(OPT_ADULT_NO_PLAYER_GHOSTS)) return false;
  if (unique) {
    int bound = quest_level_binding_unique(row.index);
    if (bound >= 0 && bound != player->level_number) return false;
  }
  // Compared with the level number itself (0..12), not its danger depth.
  if ((race.flags[0] & RF1_FORCE_DEPTH) && player->level_number < race.level) return false;
  return true;
}

// One weighted draw over the working weights; the row drawn.
static int draw_row(int total) {
  // total must be the sum of the working weights and above 0. With weights 3, 0, 5 the values 0 to
  // 2 give row 0 and 3 to 7 give row 2; subtracting 0 cannot turn a value negative, so row 1 is
  // passed over.
  int value = random_below(total);
  for (int i = 0; i < monster_alloc_count; i++) {
    value -= monster_alloc_table[i].working_weight;
    if (value < 0) return i;
  }
  return monster_alloc_count - 1;
}

int pick_random_race_for_level(int level) {
  if (!monster_alloc_table || monster_alloc_count == 0) return 0;
  int floor;
  if (in_quest_fight()) {
    floor = level / 5;
  } else {
    if (level > 0) {
      int chance = is_option_on(OPT_AUTO_SCUM) ? 30 : 40;
      // Two independent chances to go deeper, the second starting from the level the first
      // produced. From level 8 the first adds 8 / 4 + 2 = 4 and the second 12 / 4 + 2 = 5, giving
      // 17.
      for (int boost = 0; boost < 2; boost++) {
        if (random_below(chance) == 0) {
          int d = level / 4 + 2;
          level += d < 5 ? d : 5;
        }
      }
    }
    // A filter lowers the floor, which admits more shallow rows: level 35 gives 5 instead of 7.
    floor = race_filter_hook ? level / 7 : level / 5;
  }

  int total = 0;
  for (;;) {
    total = 0;
    // The whole table is cleared first because the next loop stops at the first row deeper than
    // level, while draw_row walks all rows and would count leftovers from an earlier pick.
    for (int i = 0; i < monster_alloc_count; i++) {
      alloc_entry &row = monster_alloc_table[i];
      row.working_weight = 0;
    }
    for (int i = 0; i < monster_alloc_count; i++) {
      alloc_entry &row = monster_alloc_table[i];
      // Relies on the table being sorted by rising level.
      if (row.level > level) break;
      if (!row_admitted(row, level, floor)) continue;
      row.working_weight = row.filtered_weight;
      total += row.working_weight;
    }
    if (total > 0) break;
    if (floor <= 0) return 0;
    // Relaxes the floor until some row fits: 8 goes to 3, then 2, 1 and 0.
    floor -= floor > 6 ? 5 : 1;
  }

  int kept = draw_row(total);
  // One roll serves both tests: 40 in 100 keep the first draw, 50 get one more and 10 get two
  // more. A redraw wins when it is at least as deep.
  int p = random_below(100);
  if (p < 60) {
    int again = draw_row(total);
    if (monster_alloc_table[again].level >= monster_alloc_table[kept].level) kept = again;
  }
  if (p < 10) {
    int again = draw_row(total);
    if (monster_alloc_table[again].level >= monster_alloc_table[kept].level) kept = again;
  }
  return monster_alloc_table[kept].index;
}

int pick_polymorph_race(int m) {
  const monster_record *monster = live_monster(m);
  if (!monster) return 0;
  int old_race = monster->race;
  const monster_race &old = race_record(old_race);
  if ((old.flags[0] & RF1_UNIQUE) || (monster->state & MONSTER_STATE_QUEST)) return old_race;
  int level = old.level;
  // For level 20 the band runs from 20 - 4 - 1 = 15 to 20 + 4 + 1 = 25. The lower end is at least
  // 1, so rows of level 0 are not chosen.
  int low = level - level / 5;
  low = low < 3 ? 1 : low - 1;
  int high = level + level / 5 + 1;
  if (high > 128) high = 128;
  int total = 0;
  for (int i = 0; i < monster_alloc_count; i++) {
    alloc_entry &row = monster_alloc_table[i];
    row.working_weight = 0;
    if (row.filtered_weight == 0 || row.level < low || row.level > high) continue;
    const monster_race &race = race_record(row.index);
    if (row.index == old_race || (race.flags[0] & RF1_UNIQUE)) continue;
    int weight = row.filtered_weight;
    // Rows towards either end of the band count a quarter, for level 20 those below 17 or above
    // 22. Integer division can bring a small weight to 0, which rules the row out.
    if (row.level < (level + low) / 2) weight /= 4;
    if (row.level > (level + high) / 2) weight /= 4;
    if (race.default_char != old.default_char) weight /= 4;
    row.working_weight = static_cast<uint8_t>(weight);
    total += weight;
  }
  if (total == 0) return old_race;
  return monster_alloc_table[draw_row(total)].index;
}

// The first kind of a tval the player is not aware of and that is not INSTA_ART, each later
// one replacing it with one chance in three; 0 when none.
static int unaware_kind_of_tval(int tval) {
  if (!object_kind_array || !game_limits) return 0;
  int chosen = 0;
  for (int k = 1; k < game_limits->object_kind_count; k++) {
    const object_kind &kind = object_kind_array[k];
    if (kind.tval != tval || kind.aware || (kind.flags[2] & TR3_INSTA_ART)) continue;
    if (chosen == 0 || random_below(3) == 0) chosen = k;
  }
  return chosen;
}

int pick_mimic_kind(int race) {
  const monster_race &r = race_record(race);
  const char *name = monster_race_names ? monster_race_names + r.name_en : "";
  switch (r.default_char) {
    case '!':
      return unaware_kind_of_tval(TVAL_POTION);
    case '?':
      return unaware_kind_of_tval(TVAL_SCROLL);
    case '=':
      return unaware_kind_of_tval(TVAL_RING);
    case '_':
      return unaware_kind_of_tval(TVAL_STAFF);
    case '-':
      if (std::strstr(name, "Wand mimic")) return unaware_kind_of_tval(TVAL_WAND);
      if (std::strstr(name, "Rod mimic")) return unaware_kind_of_tval(TVAL_ROD);
      return 0;
    case '$': {
      static const struct {
        const char *word;
        int sval;
      } coins[] = {{" copper ", 3}, {" silver ", 6},   {" gold", 11}, {" mithril", 17},    {" opal", 12},
                   {" sapphire", 13}, {" ruby", 14}, {" diamond", 15}, {" adamantite ", 18}};
      for (const auto &coin : coins) {
        if (std::strstr(name, coin.word)) return find_kind_by_tval_sval(TVAL_GOLD, coin.sval);
      }
      return 0;
    }
    case '~': {
      int roll = random_below(10);
      // Rolls 0 to 5 give 1 to 3, rolls 6 to 8 give 5 to 7, and roll 9 gives 8.
      int sval = roll <= 5 ? 1 + random_below(3) : roll <= 8 ? 5 + random_below(3) : 8;
      return find_kind_by_tval_sval(TVAL_CHEST, sval);
    }
    case '.':
      return 0;
    default:
      // Symbols not listed get kind 1 without a lookup, so a nonzero result does not prove that
      // the race is a mimic.
      return 1;
  }
}

bool race_is_harmless(int race) {
  static const int eat_gold = find_name_position(blow_effect_names, BLOW_EFFECT_NAME_COUNT, "EAT_GOLD");
  static const int eat_item = find_name_position(blow_effect_names, BLOW_EFFECT_NAME_COUNT, "EAT_ITEM");
  const monster_race &r = race_record(race);
  if (r.spell_chance != 0) return false;
  for (const monster_blow &blow : r.blows) {
    if (blow.method == 0) break;
    // The largest possible damage counts: 1d2 passes, 1d3 does not.
    if (blow.dice_count * blow.dice_sides > 2) return false;
    if (blow.effect == eat_gold || blow.effect == eat_item) return false;
  }
  return true;
}
