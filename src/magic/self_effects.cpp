// Healing, stat restoration and gain, curse removal and restored experience.
#include "magic/self_effects.h"

#include "data/flag_names.h"
#include "interface/prompts.h"
#include "magic/player_stats.h"
#include "objects/object_flags.h"
#include "player/player.h"

namespace {
// The words of a stat that rises or comes back, as "…%sなった".
const char *const stat_gain_words[6] = {"強く", "知的に", "賢く", "器用に", "健康に", "美しく"};
}  // namespace

bool heal_player(int n) {
  if (player->hp >= player->max_hp) return false;
  const int hp = player->hp + n;
  if (hp >= player->max_hp) {
    player->hp = player->max_hp;
    player->hp_frac = 0;
  } else {
    player->hp = static_cast<int16_t>(hp);
  }
  player->pending_redraw_flags |= redraw_hit_points;
  player->pending_window_flags |= window_character | window_character_flags;
  if (n < 5) print_message("少し気分が良くなった。");
  else if (n < 15) print_message("気分が良くなった。");
  else if (n < 35) print_message("とても気分が良くなった。");
  else print_message("ひじょうに気分が良くなった。");
  return true;
}

bool restore_player_stat(int stat) {
  if (!reset_stat_to_maximum(stat)) return false;
  print_message_format("元通りに%sなった気がする。", stat_gain_words[stat]);
  return true;
}

bool raise_and_restore_player_stat(int stat) {
  const bool restored = reset_stat_to_maximum(stat);
  if (raise_stat_value(stat)) {
    print_message_format("君はとても%sなった！", stat_gain_words[stat]);
    return true;
  }
  if (restored) print_message_format("元通りに%sなった気がする。", stat_gain_words[stat]);
  return restored;
}

void lift_curse_from_object(object_record *object) {
  object->state &= ~OBJECT_STATE_CURSED;
  if (object->discount >= PSEUDO_ID_FIRST || object->discount == 0) object->discount = PSEUDO_ID_UNCURSED;
  object->state |= OBJECT_STATE_SENSED;
}

int lift_equipment_curses(bool heavy_too) {
  int lifted = 0;
  for (int slot = SLOT_WEAPON; slot < INVENTORY_SLOT_COUNT; slot++) {
    object_record *o = &inventory_slots[slot];
    if (!o->kind || !(o->state & OBJECT_STATE_CURSED)) continue;
    uint32_t flags[3];
    gather_all_object_flags(o, flags);
    if (flags[2] & TR3_PERMA_CURSE) continue;
    if ((flags[2] & TR3_HEAVY_CURSE) && !heavy_too) continue;
    lift_curse_from_object(o);
    player->pending_update_flags |= update_bonuses;
    player->pending_window_flags |= window_equipment;
    lifted++;
  }
  return lifted;
}

bool restore_player_experience() {
  if (player->exp >= player->max_exp) return false;
  print_message("生命力が戻ってきた気がする。");
  player->exp = player->max_exp;
  check_experience_level();
  return true;
}
