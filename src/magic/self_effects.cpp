// The player's self effects (the self-knowledge list is in self_knowledge.cpp).
#include "magic/self_effects.h"

#include "data/flag_names.h"
#include "dungeon/grid.h"
#include "dungeon/view.h"
#include "interface/prompts.h"
#include "magic/player_stats.h"
#include "objects/object.h"
#include "objects/object_flags.h"
#include "objects/object_value.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Both word tables are indexed directly by the stat number, so their entries must stay in the
// order of the STAT constants. The words are adverbial forms that fit into the message formats
// below.
constexpr const char *stat_gain_words[PLAYER_STAT_COUNT] = {"強く", "知的に", "賢く", "器用に", "健康に", "美しく"};
constexpr const char *stat_drain_words[PLAYER_STAT_COUNT] = {"弱く", "無知に", "愚かに", "不器用に", "不健康に", "醜く"};

// Any number other than the first five named stats is answered with the charisma sustain.
bool stat_sustained(int stat) {
  switch (stat) {
    case STAT_STR: return player->sustain_str;
    case STAT_INT: return player->sustain_int;
    case STAT_WIS: return player->sustain_wis;
    case STAT_DEX: return player->sustain_dex;
    case STAT_CON: return player->sustain_con;
    default: return player->sustain_chr;
  }
}

}  // namespace

// The message follows the amount asked for, not the points gained. With 95 of 100 hit points and n
// = 40, only 5 are gained, yet the strongest message appears.
bool heal_player(int n) {
  if (player->hp >= player->max_hp) return false;
  int hp = player->hp + n;
  // Capping happens before the value is narrowed to 16 bits, and the fraction is cleared so that
  // nothing is left over above the maximum.
  if (hp >= player->max_hp) {
    hp = player->max_hp;
    player->hp_frac = 0;
  }
  player->hp = static_cast<int16_t>(hp);
  player->pending_redraw_flags |= redraw_hit_points;
  player->pending_window_flags |= window_character | window_character_flags;
  if (n < 5) {
    print_message("少し気分が良くなった。");
  } else if (n < 15) {
    print_message("気分が良くなった。");
  } else if (n < 35) {
    print_message("とても気分が良くなった。");
  } else {
    print_message("ひじょうに気分が良くなった。");
  }
  return true;
}

void place_warding_glyph_under_player() {
  const int y = player->row, x = player->col;
  // Only plain floor qualifies, so an existing glyph or any other terrain is refused with the same
  // message as a grid holding objects.
  if (grid_terrain[y][x] != TERRAIN_FLOOR || grid_object[y][x] != 0) {
    print_message("床上のアイテムが呪文を跳ね返した。");
    return;
  }
  set_grid_terrain(y, x, TERRAIN_GLYPH);
}

bool drain_player_stat(int stat) {
  // A sustained stat still returns true, because the message has told the player something; the
  // false below is the silent case where no points were lost.
  if (stat_sustained(stat)) {
    print_message_format("一瞬とても%sなった気がしたが、気のせいだったようだ。", stat_drain_words[stat]);
    return true;
  }
  if (!lose_stat_points(stat, 10, false)) return false;
  print_message_format("ひどく%sなった気がする。", stat_drain_words[stat]);
  return true;
}

bool restore_player_stat(int stat) {
  if (!reset_stat_to_maximum(stat)) return false;
  print_message_format("元通りに%sなった気がする。", stat_gain_words[stat]);
  return true;
}

// Restoring comes first so that the raise starts from the restored value. Its result is kept
// because a successful raise prints only its own message, while a failed one must still report the
// restoration.
bool raise_and_restore_player_stat(int stat) {
  const bool reset = reset_stat_to_maximum(stat);
  if (raise_stat_value(stat)) {
    print_message_format("君はとても%sなった！", stat_gain_words[stat]);
    return true;
  }
  if (reset) print_message_format("元通りに%sなった気がする。", stat_gain_words[stat]);
  return reset;
}

void identify_inventory() {
  for (int slot = 0; slot < INVENTORY_SLOT_COUNT; slot++) {
    object_record *object = &inventory_slots[slot];
    // A slot without a kind is empty. The loop covers the pack and the worn slots alike.
    if (!object->kind) continue;
    mark_kind_aware(object);
    mark_object_known(object);
  }
  // The recalculation, the combining and reordering of the pack and the redrawing are only
  // requested here, through the pending flags.
  player->pending_update_flags |= update_bonuses;
  player->pending_notice_flags |= notice_combine | notice_reorder;
  player->pending_window_flags |= window_pack | window_equipment | window_character | window_character_flags;
}

// Changes the object alone and requests no recalculation or redraw; a caller handling worn objects
// has to do that itself, as lift_equipment_curses does.
void lift_curse_from_object(object_record *object) {
  object->state &= ~OBJECT_STATE_CURSED;
  // A sensing mark, or no mark at all, now says "uncursed"; a store discount stays.
  if (object->discount >= PSEUDO_ID_FIRST || object->discount == 0) object->discount = PSEUDO_ID_UNCURSED;
  object->state |= OBJECT_STATE_SENSED;
}

int lift_equipment_curses(bool heavy_too) {
  int lifted = 0;
  // Starting at the weapon slot leaves cursed objects in the pack untouched.
  for (int slot = SLOT_WEAPON; slot < INVENTORY_SLOT_COUNT; slot++) {
    object_record *object = &inventory_slots[slot];
    if (!object->kind || !(object->state & OBJECT_STATE_CURSED)) continue;
    uint32_t flags[3];
    gather_all_object_flags(object, flags);
    // The permanent curse is tested first and without regard to heavy_too, so no caller can lift
    // it through this routine.
    if (flags[2] & TR3_PERMA_CURSE) continue;
    if ((flags[2] & TR3_HEAVY_CURSE) && !heavy_too) continue;
    lift_curse_from_object(object);
    player->pending_update_flags |= update_bonuses;
    player->pending_window_flags |= window_equipment;
    lifted++;
  }
  return lifted;
}

bool restore_player_experience() {
  if (player->exp >= player->max_exp) return false;
  print_message("生命力が戻ってきた気がする。");
  // The level check must follow the assignment, since it has to work from the restored experience.
  player->exp = player->max_exp;
  check_experience_level();
  return true;
}

bool forget_object_knowledge() {
  for (int slot = 0; slot < INVENTORY_SLOT_COUNT; slot++) {
    object_record *object = &inventory_slots[slot];
    // Fully known objects keep their knowledge; all others lose both the known and the sensed
    // state.
    if (!object->kind || (object->state & OBJECT_STATE_FULLY_KNOWN)) continue;
    // This field holds either a store discount or a sensing mark. Values from PSEUDO_ID_FIRST up
    // are marks and are wiped, while a real discount survives.
    if (object->discount >= PSEUDO_ID_FIRST) object->discount = 0;
    object->state &= ~(OBJECT_STATE_SENSED | OBJECT_STATE_KNOWN);
  }
  player->pending_update_flags |= update_bonuses;
  player->pending_notice_flags |= notice_combine | notice_reorder;
  player->pending_window_flags |= window_pack | window_equipment | window_character | window_character_flags;
  forget_level_map();
  return true;
}

void toggle_word_of_recall() {
  // This refusal comes before the cancel branch, so under this option a player who has not won can
  // neither start nor stop a recall.
  if (is_option_on(OPT_ADULT_IRONMAN) && !player->winner) {
    print_message("何もおきなかった。");
    return;
  }
  if (player->recall_turns) {
    // Zero means no recall is running, which is why one routine can both start and cancel.
    player->recall_turns = 0;
    print_message("張りつめた大気が流れ去った...");
    return;
  }
  // The question is asked only in the dungeon and only when the current level differs from the
  // stored recall level. Declining keeps the stored level; the recall starts either way.
  if (player->level_number > 0 && player->level_number != player->recall_level_number &&
      ask_yes_no("ここは最深到達階より浅い階です。この階に戻って来ますか？ "))
    player->recall_level_number = player->level_number;
  // The delay is 15 to 34 turns, so it can never start at the zero that means inactive.
  player->recall_turns = static_cast<int16_t>(15 + random_below(20));
  print_message("回りの大気が張りつめてきた...");
}
