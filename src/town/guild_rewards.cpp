// The guild's rewards for a finished quest: gold by fame, or an object chosen by the reward's
// grade: an artifact made for the player (grade 5), a spell book or a potion of augmentation
// (grade 4), or the best of a number of great objects by what the player owns (grades 2-4).
#include <cstdint>
#include <cstring>

#include "commands/notes.h"
#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "interface/prompts.h"
#include "objects/floor_pile.h"
#include "objects/inventory_list.h"
#include "objects/make_object.h"
#include "objects/object_flags.h"
#include "objects/object_name.h"
#include "objects/object_value.h"
#include "objects/pack.h"
#include "objects/place_objects.h"
#include "objects/random_artifacts.h"
#include "player/options.h"
#include "player/player.h"
#include "player/player_tables.h"
#include "support/format.h"
#include "support/random.h"
#include "town/guild.h"
#include "town/store.h"

namespace {

constexpr int GROUP_NONE = 12;
constexpr int GROUP_COUNT = 13;
constexpr int THEME_MAGIC_BOOKS = 17, THEME_PRAYER_BOOKS = 18;
constexpr int THEME_JEWELRY = 14;
constexpr int BASE_OBJECT_DRAWS = 1000;
constexpr int BOOK_TRIES = 200;
constexpr int CANDIDATE_TRIES = 1000;
constexpr int FALLBACK_TRIES = 100;

bool tval_melee_or_digger(int tval) { return tval >= TVAL_DIGGER && tval <= TVAL_SWORD; }
bool tval_may_be_artifact(int tval) {
  return (tval >= TVAL_BOW && tval <= TVAL_SWORD) || (tval >= TVAL_BOOTS && tval <= TVAL_DRAGON_ARMOR) ||
         tval == TVAL_DRAGON_SHIELD;
}

// Heavier than the player's strength lets him wield.
bool too_heavy(int tval, int weight) {
  return tval_melee_or_digger(tval) && weight > stat_wield_limit_by_str[player->stat_index[STAT_STR]] * 10;
}

const p_class_record &player_class() { return p_class_array[player->player_class]; }

bool known_for_reward(const object_record &o) { return o.kind && object_is_known(&o); }

// The best known value per equipment group over the pack, the home and the level's objects.
void best_values_owned(int32_t best[GROUP_COUNT]) {
  for (int g = 0; g < GROUP_COUNT; g++) best[g] = 0;
  auto consider = [&](const object_record &o) {
    if (!known_for_reward(o)) return;
    const int group = equipment_group_of_tval(&o);
    const int32_t value = object_value_as_known(&o);
    if (value > best[group]) best[group] = value;
  };
  for (const object_record &o : inventory_slots) consider(o);
  if (store_array)
    for (int k = 0; k < store_array[STORE_HOME].stock_count; k++) consider(store_array[STORE_HOME].stock[k]);
  for (int i = 1; object_list && i < object_list_high_water; i++) consider(object_list[i]);
}

// Whether the pack or the home holds an object of the kind.
bool kind_owned(int kind) {
  for (int slot = 0; slot < INVENTORY_PACK_SLOTS; slot++)
    if (inventory_slots[slot].kind == kind) return true;
  if (store_array)
    for (int k = 0; k < store_array[STORE_HOME].stock_count; k++)
      if (store_array[STORE_HOME].stock[k].kind == kind) return true;
  return false;
}

// Grade 5: a base object of a reward theme made into an artifact; false when none was made.
bool make_reward_artifact(object_record *reward) {
  for (int draws = 0; draws < BASE_OBJECT_DRAWS; draws++) {
    int theme = random_reward_theme();
    if (theme == THEME_JEWELRY) continue;
    select_drop_theme_filter(theme);
    const int kind = pick_random_kind_for_level(object_generation_level);
    clear_kind_filter();
    if (!kind) continue;
    const object_kind &k = object_kind_array[kind];
    if (too_heavy(k.tval, k.weight) || !tval_may_be_artifact(k.tval)) continue;
    clear_object_record(reward);
    init_object_from_kind(reward, kind);
    char address[128];
    guild_form_of_address(address, sizeof address);
    print_message_format("あなたのためにアーティファクトを作りましょう、%s。", address);
    const int quest_level = quest_array ? quest_array[0].level : 0;
    if (make_random_artifact(reward, (player->fame + quest_level) / 2, true)) return true;
    print_message_format("アーティファクトが作成できませんでした、%s。", address);
    clear_object_record(reward);
    return false;
  }
  return false;
}

// Grade 4's first chance: a book of the player's realm not yet owned, else the potion that
// raises every stat for a player whose stats have room. False when neither came.
bool make_book_or_potion(object_record *reward) {
  const int book_tval = player_class().spell_book;
  const int chance = (player_class().flags & CF_ZERO_FAIL) ? 40 : 25;
  if (book_tval && random_below(100) < chance) {
    const int theme = book_tval == TVAL_MAGIC_BOOK ? THEME_MAGIC_BOOKS : THEME_PRAYER_BOOKS;
    for (int tries = 0; tries < BOOK_TRIES; tries++) {
      object_record book;
      clear_object_record(&book);
      if (!make_random_object(&book, false, true, theme)) continue;
      object_kind &k = object_kind_array[book.kind];
      if (k.tried) continue;
      k.tried = 1;
      if (!kind_owned(book.kind)) {
        *reward = book;
        return true;
      }
    }
  }
  int room = 0;
  for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++)
    if (player->stat_index[stat] > 10) room += player->stat_index[stat] - 10;
  if (room < 36 + random_below(36)) {
    const int kind = find_kind_by_tval_sval(TVAL_POTION, 55);
    if (!kind) return false;
    clear_object_record(reward);
    init_object_from_kind(reward, kind);
    return true;
  }
  return false;
}

// A candidate the class can use: a weapon it can wield, a blessed edge for a priest, gloves
// that do not hamper a caster.
bool candidate_usable(const object_record &o) {
  if (equipment_group_of_tval(&o) == GROUP_NONE) return false;
  if (too_heavy(o.tval, o.weight)) return false;
  const uint32_t class_flags = player_class().flags;
  if ((class_flags & CF_BLESS_WEAPON) && (o.tval == TVAL_SWORD || o.tval == TVAL_POLEARM) && !object_is_blessed(&o))
    return false;
  if ((class_flags & CF_CUMBER_GLOVE) && o.tval == TVAL_GLOVES) {
    uint32_t flags[3];
    gather_all_object_flags(&o, flags);
    if (!(flags[2] & TR3_FREE_ACT) && !((flags[0] & TR1_DEX) && o.pval > 0)) return false;
  }
  return true;
}

// Grades 2-4 (and 5 without artifacts): the best of several great candidates.
bool choose_best_candidate(int grade, object_record *reward) {
  const int fame = player->fame;
  int needed;
  if (grade == 3) needed = fame / 9 < 2 ? 2 : fame / 9;
  else if (grade == 4) needed = fame / 7 < 3 ? 3 : fame / 7;
  else needed = fame / 11 < 1 ? 1 : fame / 11;

  int32_t best_owned[GROUP_COUNT];
  if (grade == 4) best_values_owned(best_owned);
  bool found = false;
  int32_t best_value = 0, best_gain = 1;
  int last_artifact = 0;  // the artifact of the candidate before, while it is on trial
  // A run-time artifact that did not become the reward gives its record back.
  auto release_last = [&] {
    if (last_artifact && !(found && reward->artifact == last_artifact)) clear_runtime_artifact(last_artifact, false);
    last_artifact = 0;
  };
  // The reward so far gives way to a better candidate (and its run-time artifact goes).
  auto take = [&](const object_record &candidate) {
    if (found && reward->artifact && reward->artifact != candidate.artifact) clear_runtime_artifact(reward->artifact, false);
    *reward = candidate;
    found = true;
  };
  int counted = 0;
  for (int tries = 0; counted <= needed && tries < CANDIDATE_TRIES; tries++) {
    const bool good = grade == 3 || (grade == 4 && random_below(100) < fame - 1);
    object_record candidate;
    clear_object_record(&candidate);
    if (!make_random_object(&candidate, good, true, random_reward_theme())) continue;
    release_last();
    if (candidate.artifact) {
      if (artifact_array) artifact_array[candidate.artifact].created = 0;
      last_artifact = candidate.artifact;
    }
    if (!candidate_usable(candidate)) continue;
    mark_object_known(&candidate);
    candidate.state |= OBJECT_STATE_KNOWN;
    const int32_t value = object_value_as_known(&candidate);
    if (grade == 4) {
      const int32_t gain = value - best_owned[equipment_group_of_tval(&candidate)];
      if (gain > 0 || random_below(2) == 0) counted++;
      bool better = gain > best_gain || (gain == best_gain && random_below(2) == 0);
      if (best_gain == 1 && value >= best_value) better = true;
      if (better) {
        if (gain > best_gain) best_gain = gain;
        if (value > best_value) best_value = value;
        take(candidate);
      }
    } else {
      counted++;
      if (value >= best_value) {
        best_value = value;
        take(candidate);
      }
    }
  }
  release_last();
  return found;
}

}  // namespace

int random_reward_theme() {
  for (;;) {
    switch (random_below(11)) {
      case 0: return 6;
      case 1: return 9;
      case 2: return 14;
      case 5: return 7;
      case 6: return 10;
      case 7: return 5;
      case 8: return 13;
      case 9: return 11;
      case 10: return 8;
      default: break;  // 3 and 4: drawn again
    }
  }
}

int equipment_group_of_tval(const object_record *object) {
  switch (object->tval) {
    case TVAL_DIGGER: case TVAL_HAFTED: case TVAL_POLEARM: case TVAL_SWORD: return 0;
    case TVAL_BOW: return 1;
    case TVAL_RING: return 2;
    case TVAL_AMULET: return 3;
    case TVAL_LIGHT: return 4;
    case TVAL_SOFT_ARMOR: case TVAL_HARD_ARMOR: case TVAL_DRAGON_ARMOR: return 5;
    case TVAL_CLOAK: return 6;
    case TVAL_SHIELD: case TVAL_DRAGON_SHIELD: return 7;
    case TVAL_HELM: case TVAL_CROWN: return 8;
    case TVAL_GLOVES: return 9;
    case TVAL_BOOTS: return 10;
    default: return GROUP_NONE;
  }
}

void grant_gold_reward() {
  object_generation_context = GENERATION_FOR_GUILD_REWARD;
  int count = player->fame / 4;
  if (count < 3) count = 4;
  for (int k = 0; k < count; k++) {
    object_record gold;
    bool made = false;
    for (int tries = 0; tries < FALLBACK_TRIES && !made; tries++) {
      clear_object_record(&gold);
      made = make_random_gold(&gold);
    }
    if (!made) break;
    print_message_format("報酬として$%ldを受け取った。", static_cast<long>(gold.pval));
    player->gold += gold.pval;
  }
  player->pending_redraw_flags |= redraw_gold;
  player->pending_window_flags |= window_character | window_character_flags;
  object_generation_context = GENERATION_FOR_LEVEL;
}

void grant_item_reward(int grade) {
  object_generation_context = GENERATION_FOR_GUILD_REWARD;
  object_record reward;
  clear_object_record(&reward);
  bool found = false;

  if (grade == 5 && !is_option_on(OPT_ADULT_NO_XTRA_ARTIFACTS)) {
    found = make_reward_artifact(&reward);
    if (!found) grade = 4;
  }
  if (!found && grade == 4) found = make_book_or_potion(&reward);
  if (!found) found = choose_best_candidate(grade, &reward);
  for (int tries = 0; !found && tries < FALLBACK_TRIES; tries++) {
    clear_object_record(&reward);
    found = make_random_object(&reward, false, true, 0);
  }
  if (!found) {
    // Nothing could be made: the guild pays in gold instead.
    object_generation_context = GENERATION_FOR_LEVEL;
    grant_gold_reward();
    return;
  }

  mark_kind_aware(&reward);
  mark_object_known(&reward);
  reward.state |= OBJECT_STATE_KNOWN | OBJECT_STATE_FULLY_KNOWN;
  char name[OBJECT_NAME_SIZE];
  build_object_name(name, sizeof name, &reward, true, OBJECT_NAME_FULL);
  if (reward.artifact) {
    if (artifact_array) artifact_array[reward.artifact].created = 1;
    if (is_option_on(OPT_ADULT_TAKE_NOTES)) write_note(format_to_static("報酬: %s", name), reward.extra_type);
    reward.extra_type = 0;
  }
  const int slot = pack_has_room_for(&reward) ? carry_into_pack(&reward) : -1;
  if (slot >= 0) {
    build_object_name(name, sizeof name, &inventory_slots[slot], true, OBJECT_NAME_FULL);
    print_message_format("あなたへの報酬は%s(%c)です。", name, inventory_index_to_letter(slot));
  } else {
    print_message_format("ザックには%sを入れる隙間がない。", name);
    drop_object_nearby(&reward, 0, player->row, player->col);
    print_message("あなたへの報酬が外で待っています！");
  }
  player->pending_update_flags |= update_bonuses;
  player->pending_notice_flags |= notice_combine | notice_reorder;
  player->pending_window_flags |= window_pack | window_equipment | window_character | window_character_flags;
  object_generation_context = GENERATION_FOR_LEVEL;
}
