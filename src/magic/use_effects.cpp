// The use effect by tval, the device roll, and what food and potions do.
#include "magic/use_effects.h"

#include <algorithm>

#include "dungeon/view.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "magic/player_stats.h"
#include "magic/self_effects.h"
#include "magic/use_effect_helpers.h"
#include "monsters/detection.h"
#include "monsters/player_damage.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Sends a used object to the effect for its tval, makes the roll that decides whether a device
// works, and carries out the food and potion effects. Food and potions each run one switch on
// sval, which changes the global player through setters and collects in a local n whether anything
// was noticed. Only a true n is written to the caller's flag, so the caller must set that flag
// beforehand. Device effects go through device_skill_check, which charges the turn and then relies
// on device_roll_succeeds.
bool resists_poison() { return player->resist_poison || player->poison_resist_turns || player->immune_poison; }

// The food that hurts: damage, then a stat drain.
void poisoned_food(int dice, int sides, int stat) {
  damage_player(roll_dice(dice, sides), "毒入り食料");
  // The drain's own result is dropped, because the callers count the damage as noticed in any
  // case.
  drain_player_stat(stat);
}

// The cure potions 36-38: healing and every cure of the body.
bool cure_critical(int heal) {
  // Healing and cures are joined with |=, so each one runs even when an earlier one was already
  // noticed.
  bool noticed = heal_player(heal);
  noticed |= set_blind_turns(0);
  noticed |= set_confused_turns(0);
  noticed |= set_poisoned_turns(0);
  noticed |= set_stun_level(0);
  noticed |= set_cut_level(0);
  return noticed;
}

// Only queues the redraw, so callers change the mana first and then call this.
void refresh_mana_display() {
  player->pending_redraw_flags |= redraw_mana;
  player->pending_window_flags |= window_character | window_character_flags;
}

}  // namespace

bool apply_use_effect(object_record *object, bool *noticed) {
  switch (object->tval) {
    case TVAL_STAFF: return apply_staff_effect(object, noticed);
    case TVAL_WAND: return apply_wand_effect(object, noticed);
    case TVAL_ROD: return apply_rod_effect(object, noticed);
    case TVAL_SCROLL: return apply_scroll_effect(object, noticed);
    case TVAL_POTION: return apply_potion_effect(object, noticed);
    case TVAL_FOOD: return apply_food_effect(object, noticed);
    // Any tval without a case above is treated as an activation, so a new kind of consumable needs
    // its own case here.
    default: return apply_activation(object);
  }
}

// With chance at 3 or more, the roll succeeds (chance - 2) times in chance: skill 80 against level
// 30 gives 48 in 50. Below 3 a first roll must come up 0 before a last try at chance 3. Skill 30
// against level 40 gives chance -10, so 1 in 14 passes and then 1 in 3 succeeds, 1 in 42 overall.
bool device_roll_succeeds(const object_record *object) {
  int skill = player->skill_device;
  if (player->confused_turns) skill /= 2;
  // The cap keeps very deep objects usable: skill 70 against a level 90 object leaves chance 20
  // instead of -20.
  const int level = std::min(50, use_level_of_object(object));
  int chance = skill - level;
  if (chance < 3) {
    // As chance is below 3 here, 4 - chance is at least 2, so random_below gets a valid range.
    if (random_below(4 - chance) != 0) return false;
    chance = 3;
  }
  return random_below(chance) >= 2;
}

bool device_skill_check(const object_record *object, const char *failure_text) {
  // Charged before the roll, so a failed attempt costs the turn as well.
  player->energy_used = 100;
  if (!device_roll_succeeds(object)) {
    if (is_option_on(OPT_FLUSH_FAILURE)) request_key_flush();
    print_message(failure_text);
    return false;
  }
  play_sound_event(MSG_ZAP);
  return true;
}

// Each sval picks one effect, and an unknown sval has none but still feeds the player. The bad
// effects first test the matching protection; a protected player gets nothing and n stays false,
// so the food is not noticed.
bool apply_food_effect(object_record *object, bool *noticed) {
  bool n = false;
  switch (object->sval) {
    case 0:
      // New turns are added to those still running: 5 turns of poison become 15 to 24.
      if (!resists_poison()) n = set_poisoned_turns(player->poisoned_turns + 10 + random_below(10));
      break;
    case 1:
      if (!player->resist_blindness) n = set_blind_turns(player->blind_turns + 200 + random_below(200));
      break;
    case 2:
      if (!player->resist_fear) n = set_afraid_turns(player->afraid_turns + 10 + random_below(10));
      break;
    case 3:
      if (player_can_be_confused()) n = set_confused_turns(player->confused_turns + 10 + random_below(10));
      break;
    case 4:
      if (!player->resist_chaos)
        n = set_hallucination_turns(player->hallucination_turns + 250 + random_below(250));
      break;
    case 5:
      if (!player->free_action) n = set_paralyzed_turns(player->paralyzed_turns + 10 + random_below(10));
      break;
    // The comma joins the call and n = true into one statement, so the damage and drain always
    // count as noticed. The dice give 6 to 36 here and 10 to 100 for the 10d10 cases.
    case 6: poisoned_food(6, 6, STAT_STR), n = true; break;
    case 7: poisoned_food(6, 6, STAT_CON), n = true; break;
    case 8: poisoned_food(8, 8, STAT_INT), n = true; break;
    case 9: poisoned_food(8, 8, STAT_WIS), n = true; break;
    case 10: poisoned_food(10, 10, STAT_CON), n = true; break;
    case 11: poisoned_food(10, 10, STAT_STR), n = true; break;
    // For the cures, n is whatever the setter reports, so noticing depends on its result.
    case 12: n = set_poisoned_turns(0); break;
    case 13: n = set_blind_turns(0); break;
    case 14: n = set_afraid_turns(0); break;
    case 15: n = set_confused_turns(0); break;
    case 16: n = heal_player(roll_dice(6, 8)); break;
    case 17: n = restore_player_stat(STAT_STR); break;
    case 18: n = restore_player_stat(STAT_CON); break;
    case 19:
      // |= keeps the loop restoring the remaining stats after the first one reports a change.
      for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) n |= restore_player_stat(stat);
      break;
    case 35: print_message("これはおいしい。"), n = true; break;
    case 36: print_message("これはなんとも形容しがたい味だ。"), n = true; break;
    case 37:
      print_message("これはひじょうに美味だ。");
      // The results of the cure and the healing are ignored, since the taste message alone makes
      // this food noticed.
      set_poisoned_turns(0);
      heal_player(roll_dice(4, 8));
      n = true;
      break;
    default: break;
  }
  if (n) *noticed = true;
  // Runs after the switch for every sval, so the nutrition in pval counts even when the effect was
  // resisted.
  set_food_level(player->food + object->pval);
  return true;
}

// Works like the food switch: n gathers what was noticed, and the result is true even for an sval
// without a case. Resisted or pointless potions leave n false. Timed effects add to the turns
// still running, while cures set them to 0.
bool apply_potion_effect(object_record *object, bool *noticed) {
  bool n = false;
  player_record &p = *player;
  switch (object->sval) {
    case 0:
      print_message("口の中がさっぱりした。");
      print_message("のどの渇きが少しおさまった。");
      n = true;
      break;
    case 1:
      print_message("甘くてサッパリとしていて、とてもおいしい。");
      print_message("のどの渇きが少しおさまった。");
      n = true;
      break;
    case 2:
      print_message("なんとも不気味な味だ。");
      print_message("のどの渇きが少しおさまった。");
      n = true;
      break;
    case 4: n = set_slow_turns(p.slow_turns + 16 + random_below(25)); break;
    case 5:
      print_message("うぇ！思わず吐いてしまった。");
      // Sets the food level outright instead of adding to it, so a full player and a starving one
      // both end at 99.
      set_food_level(99);
      set_poisoned_turns(0);
      // Free action is not consulted here, unlike in case 11, so the 4 extra turns are asked for
      // in any case.
      set_paralyzed_turns(p.paralyzed_turns + 4);
      n = true;
      break;
    case 6:
      if (!resists_poison()) n = set_poisoned_turns(p.poisoned_turns + 10 + random_below(15));
      break;
    case 7:
      if (!p.resist_blindness) n = set_blind_turns(p.blind_turns + 100 + random_below(100));
      break;
    case 9:
      if (player_can_be_confused()) n = set_confused_turns(p.confused_turns + 15 + random_below(20));
      break;
    case 11:
      if (!p.free_action) n = set_paralyzed_turns(p.paralyzed_turns + 4 + random_below(4));
      break;
    case 13:
      // Without experience to lose, or with hold life, nothing is shown or noticed. Otherwise a
      // quarter goes: 1000 points lose 250.
      if (!p.hold_life && p.exp > 0) {
        print_message("過去の記憶が薄れていく気がする。");
        lose_experience(p.exp / 4);
        n = true;
      }
      break;
    case 14:
      if (p.mana != 0) {
        // Integer division rounds down, so 7 becomes 3 and 1 becomes 0; with no mana the whole
        // case is skipped.
        p.mana = static_cast<int16_t>(p.mana / 2);
        print_message("頭の中が霞んでゆく気がする。");
        refresh_mana_display();
        n = true;
      }
      break;
    case 15: {
      print_message("身も心も弱ってきて、精気が抜けていくようだ。");
      damage_player(roll_dice(10, 10), "破滅の薬");
      // The loss of 25 is asked for on all six stats, after damage of 10 to 100.
      for (int stat : {STAT_DEX, STAT_WIS, STAT_CON, STAT_STR, STAT_CHR, STAT_INT}) lose_stat_points(stat, 25, true);
      n = true;
      break;
    }
    case 16: n = drain_player_stat(STAT_STR); break;
    case 17: n = drain_player_stat(STAT_INT); break;
    case 18: n = drain_player_stat(STAT_WIS); break;
    case 19: n = drain_player_stat(STAT_DEX); break;
    case 20: n = drain_player_stat(STAT_CON); break;
    case 21: n = drain_player_stat(STAT_CHR); break;
    case 22:
      print_message("体の中で激しい爆発が起きた！");
      // Damage of 50 to 1000 comes first; the stun and the cut are then added to the current
      // levels rather than replacing them.
      damage_player(roll_dice(50, 20), "爆発の薬");
      set_stun_level(p.stun_level + 75);
      set_cut_level(p.cut_level + 5000);
      n = true;
      break;
    case 23:
      print_message("死の予感が体中を駆けめぐった。");
      damage_player(5000, "死の薬");
      n = true;
      break;
    case 24: n = set_infravision_turns(p.infravision_turns + 101 + random_below(100)); break;
    case 25: n = set_see_invisible_turns(p.see_invisible_turns + 13 + random_below(12)); break;
    // Halving rounds down, so a single remaining turn of poison is cured outright.
    case 26: n = set_poisoned_turns(p.poisoned_turns / 2); break;
    case 27: n = set_poisoned_turns(0); break;
    case 28: n = set_afraid_turns(0); break;
    // Asks for 16 to 40 turns, but an already hasted player gets the fixed extension and n stays
    // false, so the potion is not noticed then.
    case 29: n = haste_player(16 + random_below(25)); break;
    case 30: n = set_fire_resist_turns(p.fire_resist_turns + 11 + random_below(10)); break;
    case 31: n = set_cold_resist_turns(p.cold_resist_turns + 11 + random_below(10)); break;
    case 32:
      n = heal_player(10);
      n |= set_afraid_turns(0);
      n |= set_hero_turns(p.hero_turns + 26 + random_below(25));
      break;
    case 33:
      n = heal_player(30);
      n |= set_afraid_turns(0);
      n |= set_berserk_turns(p.berserk_turns + 26 + random_below(25));
      break;
    case 34:
      n = heal_player(roll_dice(3, 8));
      n |= set_blind_turns(0);
      // The value can fall below zero: a cut of 4 passes -6 to the setter.
      n |= set_cut_level(p.cut_level - 10);
      break;
    case 35:
      n = heal_player(roll_dice(5, 10));
      n |= set_blind_turns(0);
      n |= set_confused_turns(0);
      // Halves the cut and then takes off 50, so a cut of 300 goes to 100, while one of 80 passes
      // -10.
      n |= set_cut_level(p.cut_level / 2 - 50);
      break;
    // The three grades differ only in the healing: 8 to 80 points here, then fixed amounts of 325
    // and 1500.
    case 36: n = cure_critical(roll_dice(8, 10)); break;
    case 37: n = cure_critical(325); break;
    case 38: n = cure_critical(1500); break;
    case 39:
      print_message("体中に生命力が満ちあふれてきた！");
      restore_player_experience();
      set_poisoned_turns(0);
      set_blind_turns(0);
      set_confused_turns(0);
      set_hallucination_turns(0);
      set_stun_level(0);
      set_cut_level(0);
      for (int stat : {STAT_STR, STAT_CON, STAT_DEX, STAT_WIS, STAT_INT, STAT_CHR}) restore_player_stat(stat);
      // Works off the updates queued by restoring the stats before the heal. With the two swapped,
      // the heal could be measured against values from before the restoration.
      process_pending_updates();
      heal_player(5000);
      n = true;
      break;
    case 40:
      // At full mana nothing happens and the potion is not noticed. Otherwise the fraction is
      // cleared too, so mana stands exactly at its maximum.
      if (p.mana < p.max_mana) {
        p.mana = p.max_mana;
        p.mana_frac = 0;
        print_message("頭がハッキリとした。");
        refresh_mana_display();
        n = true;
      }
      break;
    case 41: n = restore_player_experience(); break;
    case 42: case 43: case 44: case 45: case 46: case 47:
      // The sval serves as the stat index: 42 gives stat 0 and 47 gives stat 5. The svals must
      // therefore keep the order of the stat constants.
      n = restore_player_stat(object->sval - 42);
      break;
    case 48: case 49: case 50: case 51: case 52: case 53:
      // The same mapping starting from 48, so 53 gives stat 5.
      n = raise_and_restore_player_stat(object->sval - 48);
      break;
    case 55:
      for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) n |= raise_and_restore_player_stat(stat);
      break;
    case 56:
      print_message("自分の置かれている状況が脳裏に浮かんできた...");
      light_entire_level();
      n = true;
      break;
    case 57:
      print_message("更なる啓蒙を感じた...");
      // Flushes the message before the lighting, detection and list screen that follow.
      flush_pending_message();
      light_entire_level();
      raise_and_restore_player_stat(STAT_INT);
      raise_and_restore_player_stat(STAT_WIS);
      // The results of these calls are dropped, as the potion counts as noticed anyway; each
      // detection still prints its own message when it finds something.
      detect_traps_in_panel();
      detect_doors_in_panel();
      detect_stairs_in_panel();
      detect_buried_gold_in_panel();
      detect_gold_in_panel();
      detect_objects_in_panel();
      identify_inventory();
      show_player_status_list();
      n = true;
      break;
    case 58:
      print_message("自分自身のことが少しは分かった気がする...");
      flush_pending_message();
      show_player_status_list();
      n = true;
      break;
    case 59:
      if (p.exp < EXPERIENCE_MAX) {
        print_message("更に経験を積んだような気がする。");
        // Gains half the current experience plus 10, at most 100000: 1000 points gain 510, and the
        // cap is reached from 199980 points on.
        gain_experience(std::min<int32_t>(p.exp / 2 + 10, 100000));
        n = true;
      }
      break;
    case 60: n = set_acid_resist_turns(p.acid_resist_turns + 11 + random_below(10)); break;
    case 61: n = set_electricity_resist_turns(p.electricity_resist_turns + 11 + random_below(10)); break;
    case 62: n = set_poison_resist_turns(p.poison_resist_turns + 16 + random_below(15)); break;
    // One draw of 31 to 60 turns is shared by all five resistances, so each is extended by the
    // same amount.
    case 63: n = resist_five_elements(31 + random_below(30)); break;
    default: break;
  }
  if (n) *noticed = true;
  return true;
}
