// Rebuilding the fixed artifacts from a seed, new artifacts during play, the quest artifact
// and the run-time records.
#include "objects/random_artifacts.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/allocation.h"
#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "interface/prompts.h"
#include "objects/apply_magic.h"
#include "objects/artifact_engine.h"
#include "objects/make_object.h"
#include "objects/monster_power.h"
#include "objects/object.h"
#include "objects/object_name.h"
#include "objects/object_value.h"
#include "objects/random_names.h"
#include "player/player.h"
#include "support/format.h"
#include "support/memory.h"
#include "support/random.h"

// Rates artifacts against a target power and redraws their abilities until the rating falls near
// it. A rebuild copies the kept data records back, rates each special and standard artifact, and
// then remakes them under a generator set from the seed, so ratings must be taken before the first
// record changes. The theme weights are shared state: picks lower them during a rebuild, and the
// quest artifact draws from what is left. New artifacts during play take empty records above the
// quest slot, while the quest artifact gets its record first and its object from that record
// later.
int artifact_theme_weights[ARTIFACT_THEME_COUNT];

namespace {

// The first weight is a theme's lasting share of the picks. The second counts picks worth 50 each,
// which a rebuild adds on top and pick_artifact_theme uses up one at a time.
struct artifact_theme {
  int first_weight, second_weight;
  int drop_theme;
};

constexpr artifact_theme artifact_themes[ARTIFACT_THEME_COUNT] = {
    {15, 10, 19}, {12, 8, 20}, {12, 8, 12}, {1, 1, 21}, {6, 5, 9}, {13, 9, 7},
    {0, 0, 15},   {7, 5, 10},  {5, 4, 5},   {10, 7, 13}, {8, 6, 11}, {4, 3, 8},
};
constexpr int DIGGER_DROP_THEME = 21;

// Names that keep their artifact as the data files made it.
const char *const protected_names[] = {"Ring of Dominion", "Worldbreaker", "of the Tyrant"};

// Draws of a kind for a theme, and draws of a theme for the quest artifact, before giving up.
constexpr int KIND_DRAWS = 1000;
// Bounds the draw loops of both rebuilt and new artifacts, since a target may lie where no draw
// lands.
constexpr int ABILITY_TRIES = 200;
// The longest name a player may give (its quotes must still fit an artifact's name).
constexpr std::size_t TYPED_NAME_BYTES = 27;

// Flags of the third word that an artifact carries through its rebuild. They are saved before its
// flags are stripped or its kind replaced, and put back at the end.
constexpr uint32_t KEPT_WORD3_FLAGS = TR3_ACTIVATE | TR3_IMPACT | TR3_TELEPORT | TR3_AGGRAVATE | TR3_DRAIN_EXP |
                                      TR3_LIGHT_CURSE | TR3_HEAVY_CURSE | TR3_PERMA_CURSE;

// The records as the data files made them, kept at start-up.
std::vector<artifact_record> data_artifacts;
// The array the copy was taken from; a different address tells randomize_standard_artifacts to
// take a new copy.
const artifact_record *data_artifacts_source = nullptr;
// Per artifact: its rating before the rebuild, and what the last rebuild did.
std::vector<int> starting_rating;
std::vector<artifact_rebuild_figures> rebuild_figures;

int special_end() { return game_limits->artifact_range_end[0]; }
// One past the last standard artifact, held to the record count so that loops up to it stay inside
// the array.
int standard_end() {
  int end = game_limits->artifact_range_end[1];
  return end < game_limits->artifact_count ? end : game_limits->artifact_count;
}

void keep_data_records() {
  data_artifacts.assign(artifact_array, artifact_array + game_limits->artifact_count);
  data_artifacts_source = artifact_array;
}

// The rating of a record measured against the kind of its own tval and sval.
int rate_against_own_kind(const artifact_record *a) {
  // This stays set after the call, and add_throwing_balance later reads it for a special artifact.
  artifact_tables.base_kind = find_kind_by_tval_sval(a->tval, a->sval);
  return rate_artifact_power(a);
}

// A theme chosen by the theme weights; a chosen weight of 50 or more loses 50 (lowered tells).
int pick_artifact_theme(bool *lowered) {
  int total = 0;
  for (int w : artifact_theme_weights) total += w;
  if (total <= 0) return 0;
  // The draw walks down the weights: with 15 and 12 in front, a value of 20 passes the first,
  // becomes 5 and picks the second theme.
  int value = random_below(total);
  int theme = ARTIFACT_THEME_COUNT - 1;
  for (int i = 0; i < ARTIFACT_THEME_COUNT; i++) {
    if (value < artifact_theme_weights[i]) {
      theme = i;
      break;
    }
    value -= artifact_theme_weights[i];
  }
  // A theme at 515 can be picked ten times before it is down to 15, where it stays for the rest of
  // the rebuild.
  if (artifact_theme_weights[theme] >= 50) {
    artifact_theme_weights[theme] -= 50;
    if (lowered) *lowered = true;
  }
  return theme;
}

// A kind of the theme's drop theme in up to draws draws, at the level or (level 0) at a new
// random level for each draw; 0 when none came up.
int draw_theme_kind(int theme, int level, int draws) {
  select_drop_theme_filter(artifact_themes[theme].drop_theme);
  int kind = 0;
  for (int i = 0; i < draws && !kind; i++) kind = pick_random_kind_for_level(level > 0 ? level : 1 + random_below(127));
  // The filter is global, so it must be cleared before other code draws kinds.
  clear_kind_filter();
  return kind;
}

// 100 over the kind's base allocation weight, at least 1.
int kind_rarity(int kind) {
  // A weight of 30 gives 3 and a weight of 200 gives 0, raised to 1. The result is used as a
  // divisor and so must not be 0; a kind absent from the table also gives 1.
  for (int i = 0; i < object_alloc_count; i++) {
    if (object_alloc_table[i].index != kind) continue;
    int weight = object_alloc_table[i].base_weight;
    int rarity = weight > 0 ? 100 / weight : 100;
    return rarity > 0 ? rarity : 1;
  }
  return 1;
}

// "'Word'" two times in three, "of Word" otherwise, and its Japanese form.
void give_random_name(artifact_record *a) {
  const char *word = make_random_word();
  if (random_below(3) != 0) format_bounded(a->name_en, ARTIFACT_NAME_SIZE, "'%^s'", word);
  else format_bounded(a->name_en, ARTIFACT_NAME_SIZE, "of %^s", word);
  // The Japanese name is derived from the finished English one, so the English name has to be
  // written first.
  copy_text_bounded(a->name_jp, katakana_artifact_name(a->name_en), ARTIFACT_NAME_SIZE);
}

bool has_protected_name(const artifact_record &a) {
  for (const char *name : protected_names)
    if (std::strstr(a.name_en, name)) return true;
  return false;
}

// Applies only when the base kind is itself a throwing object; half of those also get perfect
// balance. artifact_tables.base_kind must already be that of this artifact.
void add_throwing_balance(artifact_record *a) {
  int kind = artifact_tables.base_kind;
  if (kind <= 0 || !(object_kind_array[kind].flags[2] & TR3_THROWING)) return;
  a->flags[2] |= TR3_THROWING;
  if (random_below(2) == 0) a->flags[2] |= TR3_PERFECT_BALANCE;
}

// Adds the super ability and keeps it while the rating stays at most the limit.
void try_super_ability(artifact_record *a, int target, int limit) {
  // Abilities may touch several fields, so the whole record is saved and put back instead of
  // undoing single changes.
  artifact_record before = *a;
  add_super_ability(a, target);
  if (rate_artifact_power(a) > limit) *a = before;
}

// Rebuilds one special or standard artifact around its starting rating.
void rebuild_artifact(int index, bool *lowered) {
  artifact_record *a = &artifact_array[index];
  artifact_rebuild_figures &figures = rebuild_figures[index];
  figures = artifact_rebuild_figures{};
  // The target comes from the data record's rating, not the current one, so repeated passes over
  // an artifact do not drift.
  figures.target = starting_rating[index];
  if (a->tval == 0 || has_protected_name(*a)) return;
  uint32_t kept = a->flags[2] & KEPT_WORD3_FLAGS;

  give_random_name(a);
  int target = figures.target;
  // The name is already replaced here, so an artifact without a kind or rated above 10000 gets a
  // new name but keeps its powers, and its figures stay marked as not rebuilt.
  if (find_kind_by_tval_sval(a->tval, a->sval) == 0 || target > 10000) return;
  // Decided before the target can be raised below, so an artifact with a negative starting rating
  // stays cursed even when its target becomes positive.
  bool cursed = target < 0;

  // Special artifacts keep their tval and sval and lose only bonuses and flags, apart from the
  // ignore flags. The target is raised to ten ninths of the bare rating: a bare 90 asks for at
  // least 100, leaving room for abilities.
  if (index < special_end()) {
    a->pval = a->to_h = a->to_d = a->to_a = 0;
    a->flags[0] = a->flags[1] = 0;
    a->flags[2] &= TR3_IGNORE_ALL;
    int floor = rate_against_own_kind(a) * 10 / 9;
    if (target < floor) target = floor;
  } else {
    int theme = pick_artifact_theme(lowered);
    int kind = draw_theme_kind(theme, 0, KIND_DRAWS);
    if (!kind) return;
    set_artifact_base_kind(kind, a);
    for (int w = 0; w < 3; w++) a->flags[w] |= object_kind_array[kind].flags[w];
    // Divides the rarity from the data copy, not the record's own, so another pass does not divide
    // it again. A rarity of 12 on a kind of rarity 3 becomes 4.
    int rarity = data_artifacts[index].rarity / kind_rarity(kind);
    a->rarity = static_cast<uint8_t>(rarity > 255 ? 255 : rarity);
  }

  load_ability_weights(a);
  add_throwing_balance(a);
  try_super_ability(a, target, target * 21 / 20 + 1);
  figures.rating_before_draws = rate_artifact_power(a);

  // Each try adds two abilities and curses three times. The first result rated at most 9999 is
  // kept; otherwise the record goes back and the next try starts afresh.
  if (cursed) {
    for (int t = 0; t < ABILITY_TRIES; t++) {
      artifact_record before = *a;
      add_one_ability(a);
      add_one_ability(a);
      for (int c = 0; c < 3; c++) curse_artifact(a);
      remove_redundant_artifact_flags(a);
      if (rate_artifact_power(a) <= 9999) break;
      *a = before;
    }
    a->cost = 0;
  } else {
    // The cost follows the rating after the last draw, also when that draw was undone.
    int last = figures.rating_before_draws;
    for (int t = 0; t < ABILITY_TRIES; t++) {
      artifact_record before = *a;
      add_one_ability(a);
      last = rate_artifact_power(a);
      // For a target of 100, a draw that reaches 110 is undone, one from 95 to 109 ends the loop,
      // and one below 95 is kept and built upon.
      if (last >= target * 22 / 20) {
        *a = before;
        continue;
      }
      if (last >= target * 19 / 20) break;
    }
    a->cost = last > 0 ? 1000 * last : 0;
  }

  // The kept flags return only after the draws, so the final rating below can differ from the last
  // one seen in the loop.
  a->flags[2] |= kept | TR3_INSTA_ART;
  if (a->pval != 0) a->flags[2] |= TR3_HIDE_TYPE;
  figures.rebuilt = true;
  figures.cursed = cursed;
  figures.target = target;
  figures.final_rating = rate_artifact_power(a);
}

}  // namespace

void init_random_artifacts() {
  keep_data_records();
  starting_rating.assign(game_limits->artifact_count, 0);
  rebuild_figures.assign(game_limits->artifact_count, artifact_rebuild_figures{});
  compute_monster_power_table();
  // The first weights are all below 50, so picks made before any rebuild leave them unchanged.
  for (int i = 0; i < ARTIFACT_THEME_COUNT; i++) artifact_theme_weights[i] = artifact_themes[i].first_weight;
}

void free_random_artifacts() {
  data_artifacts.clear();
  data_artifacts.shrink_to_fit();
  data_artifacts_source = nullptr;
  starting_rating.clear();
  starting_rating.shrink_to_fit();
  rebuild_figures.clear();
  rebuild_figures.shrink_to_fit();
}

void randomize_standard_artifacts(uint32_t seed, bool enabled) {
  int count = game_limits->artifact_count;
  // Compares count and address, not contents: changes made in place to the same array are
  // overwritten by the copy below.
  if (static_cast<int>(data_artifacts.size()) != count || data_artifacts_source != artifact_array) keep_data_records();
  // Covers the whole array, so run-time artifacts and the quest record also return to their data
  // state, even when rebuilding is disabled.
  std::copy(data_artifacts.begin(), data_artifacts.end(), artifact_array);
  starting_rating.assign(count, 0);
  rebuild_figures.assign(count, artifact_rebuild_figures{});
  if (!enabled) return;

  // The generator's state is saved here and restored at the end, so the seeded draws do not carry
  // over into the game's other random numbers. A return added in between would have to restore it
  // too.
  bool quick_mode = random_quick_mode;
  uint32_t quick_value = random_quick_value;
  random_quick_mode = true;
  random_quick_value = seed;

  int end = standard_end();
  for (int i = 0; i < end; i++) starting_rating[i] = rate_against_own_kind(&artifact_array[i]);

  int second_sum = 0;
  for (int i = 0; i < ARTIFACT_THEME_COUNT; i++) {
    // The first theme starts at 15 + 50 * 10 = 515.
    artifact_theme_weights[i] = artifact_themes[i].first_weight + 50 * artifact_themes[i].second_weight;
    second_sum += artifact_themes[i].second_weight;
  }
  int standard_count = end - special_end();
  // Scales the extra picks to the number of standard artifacts. The second weights add up to 66;
  // with 70 standard artifacts the limit is 56, so one round takes 50 off each weight above 50 and
  // the sum drops to 54.
  while (second_sum > standard_count * 8 / 10) {
    for (int &w : artifact_theme_weights)
      if (w > 50) w -= 50;
    second_sum -= 12;
  }

  object_generation_context = GENERATION_FOR_RANDOM_ARTIFACT;
  // Passes repeat over the already rebuilt records until no weight of 50 or more remains or a pass
  // lowered none. Every further pass needs a lowering in the one before, so the weights run down
  // and the loop ends.
  for (;;) {
    bool lowered = false;
    for (int i = 1; i < end; i++) rebuild_artifact(i, &lowered);
    bool heavy = false;
    for (int w : artifact_theme_weights)
      if (w >= 50) heavy = true;
    if (!heavy || !lowered) break;
  }
  object_generation_context = GENERATION_FOR_LEVEL;

  random_quick_mode = quick_mode;
  random_quick_value = quick_value;
}

// An index outside the table yields an empty result. The reference points into the table, so it
// must not be held across free_random_artifacts.
const artifact_rebuild_figures &artifact_rebuild_result(int index) {
  static const artifact_rebuild_figures none{};
  if (index < 0 || index >= static_cast<int>(rebuild_figures.size())) return none;
  return rebuild_figures[index];
}

// Tests ranges of tval, and so depends on the numeric order of the tval constants.
bool can_become_artifact(const object_record *object) {
  int tval = object->tval;
  return (tval >= TVAL_BOW && tval <= TVAL_SWORD) || (tval >= TVAL_BOOTS && tval <= TVAL_DRAGON_ARMOR) ||
         tval == TVAL_DRAGON_SHIELD;
}

// Equals the record count when the table has no run-time range, which make_quest_artifact_record
// checks for.
int quest_artifact_index() { return standard_end(); }

bool make_random_artifact(object_record *object, int target, bool named) {
  int index = 0;
  // The search starts one past the quest slot, which stays reserved even while empty. Index 0
  // serves as "none found".
  for (int i = quest_artifact_index() + 1; i < game_limits->artifact_count; i++) {
    if (artifact_array[i].tval == 0 && artifact_array[i].sval == 0) {
      index = i;
      break;
    }
  }
  if (!index || !can_become_artifact(object)) return false;

  artifact_record *a = &artifact_array[index];
  std::memset(a, 0, sizeof *a);
  set_artifact_base_kind(object->kind, a);
  int rating = rate_artifact_power(a);
  // A base object already stronger than the request raises the target: a rating of 50 against a
  // target of 40 makes it 60.
  if (rating > target) target = rating * 6 / 5;
  object->artifact = static_cast<uint8_t>(index);
  add_throwing_balance(a);

  bool given = false;
  if (named && ask_yes_no("アーティファクトに名前をつけますか? ")) {
    char typed[TYPED_NAME_BYTES + 1] = "";
    // A cancelled or empty entry leaves given false, and the artifact gets a random name.
    if (prompt_for_text("アーティファクトの名前を入力してください: ", typed, sizeof typed) && typed[0]) {
      format_bounded(a->name_en, ARTIFACT_NAME_SIZE, "'%^s'", typed);
      copy_text_bounded(a->name_jp, katakana_artifact_name(a->name_en), ARTIFACT_NAME_SIZE);
      given = true;
    }
  }
  if (!given) give_random_name(a);

  load_ability_weights(a);
  a->rarity = static_cast<uint8_t>(target > 255 ? 255 : target < 0 ? 0 : target);
  a->level = static_cast<uint8_t>(object_generation_level < 0 ? 0 : object_generation_level > 255 ? 255 : object_generation_level);
  try_super_ability(a, target, target * 21 / 20);
  for (int w = 0; w < 3; w++) a->flags[w] |= object_kind_array[object->kind].flags[w];

  for (int t = 0; t < ABILITY_TRIES; t++) {
    artifact_record before = *a;
    add_one_ability(a);
    int r = rate_artifact_power(a);
    // For a target of 100, a rating of 106 or more is undone and one from 96 to 105 ends the loop.
    if (r >= target * 21 / 20 + 1) {
      *a = before;
      continue;
    }
    if (r >= target * 19 / 20 + 1) break;
  }

  // These additions for the player's class come after the draws and are not held to the target,
  // but the final rating and the cost include them.
  if (named) {
    uint32_t class_flags = p_class_array[player->player_class].flags;
    if ((class_flags & CF_BLESS_WEAPON) && (a->tval == TVAL_SWORD || a->tval == TVAL_POLEARM))
      a->flags[2] |= TR3_BLESSED;
    if ((class_flags & CF_CUMBER_GLOVE) && a->tval == TVAL_GLOVES && !(a->flags[2] & TR3_FREE_ACT) &&
        !(a->flags[0] & TR1_DEX))
      a->flags[2] |= TR3_FREE_ACT;
  }

  int final_rating = rate_artifact_power(a);
  a->cost = final_rating > 0 ? 1000 * final_rating : 0;
  if (a->pval != 0) a->flags[2] |= TR3_HIDE_TYPE;
  a->created = 1;
  a->found = 1;
  copy_artifact_to_object(object, index);
  special_level_flag = 1;
  return true;
}

bool make_quest_artifact_record(int level) {
  int index = quest_artifact_index();
  if (index >= game_limits->artifact_count) return false;
  artifact_record *a = &artifact_array[index];
  std::memset(a, 0, sizeof *a);

  // Unlike the rebuild, this can run in any context, so the caller's value is put back, also when
  // no kind is found.
  uint8_t context = object_generation_context;
  object_generation_context = GENERATION_FOR_RANDOM_ARTIFACT;
  int draw_level = level + 15 < 127 ? level + 15 : 127;
  int kind = 0;
  // Each try picks a new theme and draws one kind from it; a digger theme uses up the try. If all
  // fail, the first theme gets as many draws of its own.
  for (int i = 0; i < KIND_DRAWS && !kind; i++) {
    int theme = pick_artifact_theme(nullptr);
    if (artifact_themes[theme].drop_theme == DIGGER_DROP_THEME) continue;
    kind = draw_theme_kind(theme, draw_level, 1);
  }
  if (!kind) kind = draw_theme_kind(0, draw_level, KIND_DRAWS);
  object_generation_context = context;
  // The record is still all zero here, so make_quest_artifact_object will hand out an empty
  // object.
  if (!kind) return false;

  a->rarity = 1;
  a->level = static_cast<uint8_t>(level < 0 ? 0 : level > 255 ? 255 : level);
  a->created = 1;
  a->found = 1;
  a->cost = 0;
  set_artifact_base_kind(kind, a);
  give_random_name(a);
  return true;
}

void make_quest_artifact_object(object_record *object) {
  int index = quest_artifact_index();
  artifact_record &a = artifact_array[index];
  // A record with tval and sval both 0 is empty, and no kind is looked up for it.
  int kind = a.tval || a.sval ? find_kind_by_tval_sval(a.tval, a.sval) : 0;
  if (!kind) {
    clear_object_record(object);
    return;
  }
  init_object_from_kind(object, kind);
  a.created = 1;
  a.found = 1;
  object->artifact = static_cast<uint8_t>(index);
  copy_artifact_to_object(object, index);
  object_kind_array[object->kind].aware = 1;
  object->state |= OBJECT_STATE_KNOWN | OBJECT_STATE_FULLY_KNOWN | OBJECT_STATE_QUEST_ITEM;
  special_level_flag = 1;
}

void clear_runtime_artifact(int index, bool force) {
  int quest = quest_artifact_index();
  if (index < quest || index >= game_limits->artifact_count) return;
  // Without force the quest record survives, so general clearing of run-time artifacts cannot wipe
  // it.
  if (index == quest && !force) return;
  std::memset(&artifact_array[index], 0, sizeof artifact_array[index]);
}
