// The setters of the timed effects, stun, cuts and food.
#include "player/timed_effects.h"

#include <algorithm>

#include "interface/prompts.h"
#include "player/options.h"
#include "player/player.h"
#include "dungeon/grid.h"

namespace {

// Takes a 32-bit value so that a sum or difference is cut to range before it is narrowed: -1
// becomes 0 and 12000 becomes 10000 for a timed effect. Both maximums used here fit the int16_t
// fields the results go to.
int clamp_counter(int32_t value, int maximum) { return std::clamp<int32_t>(value, 0, maximum); }

void interrupt_if_disturbing() {
  if (is_option_on(OPT_DISTURB_STATE)) interrupt_player_activity(false);
}

// An effect that is either on or off: a message when it starts and when it ends, and the
// work its change asks for.
struct plain_effect {
  // A pointer to member, so one routine can read and write whichever counter of the player record
  // the table names.
  int16_t player_record::*counter;
  const char *start;
  const char *end;
  // Flag masks requested only when the effect starts or ends, the same ones for both; 0 asks for
  // nothing.
  uint32_t update, redraw, window;
};

// Losing or regaining sight changes what is seen, so the view is forgotten and rebuilt and the
// monsters updated, besides the map and the status field being redrawn.
const plain_effect blind_effect = {
    &player_record::blind_turns, "目が見えなくなってしまった！", "やっと目が見えるようになった！",
    update_monsters | update_view | update_forget_view, redraw_map | redraw_blind, window_level_map};
const plain_effect confused_effect = {&player_record::confused_turns, "あなたは混乱した！",
                                      "やっと混乱がおさまった。", 0, redraw_confused, 0};
const plain_effect poisoned_effect = {&player_record::poisoned_turns, "毒に侵されてしまった！",
                                      "やっと毒の痛みがなくなった。", 0, redraw_poisoned, 0};
const plain_effect afraid_effect = {&player_record::afraid_turns, "何もかも恐くなってきた！",
                                    "やっと恐怖を振り払った。", 0, redraw_afraid, 0};
const plain_effect paralyzed_effect = {&player_record::paralyzed_turns, "体が麻痺してしまった！",
                                       "やっと動けるようになった。", 0, redraw_activity, 0};
// Only the look of the map changes here, so it is redrawn with no recalculation.
const plain_effect hallucination_effect = {
    &player_record::hallucination_turns, "薬物に侵されてしまった！",
    "やっとはっきりと物が見えるようになった。", 0, redraw_map, window_level_map};
// This and the other effects that carry `update_bonuses` act through the player's derived values,
// which have to be recomputed at both ends of the effect.
const plain_effect haste_effect = {&player_record::haste_turns, "素早く動けるようになった！",
                                   "動きの素早さがなくなったようだ。", update_bonuses, 0, 0};
const plain_effect slow_effect = {&player_record::slow_turns, "体の動きが遅くなってしまった！",
                                  "動きの遅さがなくなったようだ。", update_bonuses, 0, 0};
const plain_effect shield_effect = {&player_record::shield_turns, "神秘のシールドに体が覆われた！",
                                    "神秘のシールドが砕け散った。", update_bonuses, 0, 0};
const plain_effect blessed_effect = {&player_record::blessed_turns, "高潔な気分になった！",
                                     "高潔な気分が消え失せた。", update_bonuses, 0, 0};
const plain_effect hero_effect = {&player_record::hero_turns, "ヒーローになった気がする！",
                                  "ヒーローの気分が消え失せた。", update_bonuses, 0, 0};
const plain_effect berserk_effect = {&player_record::berserk_turns, "殺戮マシーンになった気がする！",
                                     "野蛮な気持ちが消え失せた。", update_bonuses, 0, 0};
// No masks at all: starting or ending it gives only the message and the interruption.
const plain_effect protection_effect = {
    &player_record::protection_from_evil_turns, "邪悪なる存在から守られているような感じがする！",
    "邪悪なる存在から守られている感じがなくなった。", 0, 0, 0};
const plain_effect invulnerable_effect = {&player_record::invulnerable_turns,
                                          "誰からも傷つけられない気がする！",
                                          "傷つけられない感じがなくなった。", update_bonuses, 0, 0};
// Seeing the invisible bears on which monsters are visible, so they are updated along with the
// bonuses.
const plain_effect see_invisible_effect = {
    &player_record::see_invisible_turns, "目が非常に敏感になった気がする！",
    "目の敏感さがなくなったようだ。", update_bonuses | update_monsters, 0, 0};
const plain_effect infravision_effect = {&player_record::infravision_turns,
                                         "目がランランと輝き始めた！", "目の輝きがなくなった。",
                                         update_bonuses | update_monsters, 0, 0};

// Adds to the pending masks with OR, so work requested earlier and not yet done is kept. Nothing
// is carried out until the caller runs `process_pending_updates`.
void request_work(uint32_t update, uint32_t redraw, uint32_t window) {
  player->pending_update_flags |= update;
  player->pending_redraw_flags |= redraw;
  player->pending_window_flags |= window;
}

// Compares the old and new counter only as zero or nonzero. Going 0 to 20 starts the effect, 5 to
// 0 ends it, and 5 to 20 or 20 to 19 just stores the number and returns false, which keeps a
// turn-by-turn countdown quiet.
bool set_plain_effect(const plain_effect &effect, int32_t value) {
  // A reference into the player record, so the assignment further down changes the player and not
  // a local copy.
  int16_t &counter = player->*effect.counter;
  const int v = clamp_counter(value, TIMED_EFFECT_MAX);
  bool noticed = false;
  if (v > 0 && counter == 0) {
    print_message(effect.start);
    noticed = true;
  } else if (v == 0 && counter != 0) {
    print_message(effect.end);
    noticed = true;
  }
  // Stored even when nothing was noticed, or a countdown would never advance. It also has to come
  // before the pending updates run, since they must see the new value.
  counter = static_cast<int16_t>(v);
  if (!noticed) return false;
  interrupt_if_disturbing();
  request_work(effect.update, effect.redraw, effect.window);
  process_pending_updates();
  return true;
}

// A temporary resistance: its counter, the permanent immunity and resistance beside it, and
// its texts.
struct resist_effect {
  int16_t player_record::*counter;
  // Immunity decides whether the temporary effect is announced as a gain at all.
  uint8_t player_record::*immunity;
  // Permanent resistance only picks the wording of the starting message.
  uint8_t player_record::*resistance;
  const char *no_change;
  const char *strengthened;
  const char *gained;
  const char *fading;
};

// The four texts follow the field order: no change, strengthened, gained, fading. All are plain
// strings, so a swapped pair would still compile.
const resist_effect acid_resist = {
    &player_record::acid_resist_turns, &player_record::immune_acid, &player_record::resist_acid,
    "酸への耐性には全く変化がないようだ。", "酸への耐性が強化された気がする！",
    "酸への耐性がついた気がする！", "酸への耐性が薄れた気がする。"};
const resist_effect electricity_resist = {
    &player_record::electricity_resist_turns, &player_record::immune_electricity,
    &player_record::resist_electricity, "電撃への耐性には全く変化がないようだ。",
    "電撃への耐性が強化された気がする！", "電撃への耐性がついた気がする！",
    "電撃への耐性が薄れた気がする。"};
const resist_effect fire_resist = {
    &player_record::fire_resist_turns, &player_record::immune_fire, &player_record::resist_fire,
    "火への耐性には全く変化がないようだ。", "火への耐性が強化された気がする！",
    "火への耐性がついた気がする！", "火への耐性が薄れた気がする。"};
const resist_effect cold_resist = {
    &player_record::cold_resist_turns, &player_record::immune_cold, &player_record::resist_cold,
    "冷気への耐性には全く変化がないようだ。", "冷気への耐性が強化された気がする！",
    "冷気への耐性がついた気がする！", "冷気への耐性が薄れた気がする。"};
const resist_effect poison_resist = {
    &player_record::poison_resist_turns, &player_record::immune_poison,
    &player_record::resist_poison, "毒への耐性には全く変化がないようだ。",
    "毒への耐性が強化された気がする！", "毒への耐性がついた気がする！",
    "毒への耐性が薄れた気がする。"};

// Works like `set_plain_effect`, except that immunity alters what counts as noticed. The counter
// is stored in every case, immune or not.
bool set_resist_effect(const resist_effect &effect, int32_t value) {
  int16_t &counter = player->*effect.counter;
  const bool immune = player->*effect.immunity != 0;
  const int v = clamp_counter(value, TIMED_EFFECT_MAX);
  bool noticed = false;
  if (v > 0) {
    // An immune player gets the no-change text at every increase, both 0 to 20 and 20 to 30.
    // Without immunity only the step from 0 is announced, so 20 to 30 passes silently.
    if (immune && v > counter) {
      print_message(effect.no_change);
      noticed = true;
    } else if (counter == 0) {
      // Reached only without immunity, because a positive value over a zero counter is an increase
      // and the branch above takes it for an immune player.
      print_message(player->*effect.resistance ? effect.strengthened : effect.gained);
      noticed = true;
    }
  } else if (counter != 0 && !immune) {
    // An immune player never gets this text: the counter drops to 0 silently and the setter
    // returns false.
    print_message(effect.fading);
    noticed = true;
  }
  counter = static_cast<int16_t>(v);
  if (!noticed) return false;
  interrupt_if_disturbing();
  // Only the display depends on this change here, so no recalculation is requested.
  player->pending_redraw_flags |= redraw_resists;
  process_pending_updates();
  return true;
}

}  // namespace

// The argument is the new total, not an amount to add: extending an effect means passing the
// current counter plus the extra turns. Zero or less ends it.
bool set_blind_turns(int32_t value) { return set_plain_effect(blind_effect, value); }
bool set_confused_turns(int32_t value) { return set_plain_effect(confused_effect, value); }
bool set_poisoned_turns(int32_t value) { return set_plain_effect(poisoned_effect, value); }
bool set_afraid_turns(int32_t value) { return set_plain_effect(afraid_effect, value); }
bool set_paralyzed_turns(int32_t value) { return set_plain_effect(paralyzed_effect, value); }
bool set_hallucination_turns(int32_t value) { return set_plain_effect(hallucination_effect, value); }
bool set_haste_turns(int32_t value) { return set_plain_effect(haste_effect, value); }
bool set_slow_turns(int32_t value) { return set_plain_effect(slow_effect, value); }
bool set_shield_turns(int32_t value) { return set_plain_effect(shield_effect, value); }
bool set_blessed_turns(int32_t value) { return set_plain_effect(blessed_effect, value); }
bool set_hero_turns(int32_t value) { return set_plain_effect(hero_effect, value); }
bool set_berserk_turns(int32_t value) { return set_plain_effect(berserk_effect, value); }
bool set_protection_from_evil_turns(int32_t value) {
  return set_plain_effect(protection_effect, value);
}
bool set_invulnerable_turns(int32_t value) { return set_plain_effect(invulnerable_effect, value); }
bool set_see_invisible_turns(int32_t value) { return set_plain_effect(see_invisible_effect, value); }
bool set_infravision_turns(int32_t value) { return set_plain_effect(infravision_effect, value); }

// These return true for an immune player whose counter rises, although the message says nothing
// changed.
bool set_acid_resist_turns(int32_t value) { return set_resist_effect(acid_resist, value); }
bool set_electricity_resist_turns(int32_t value) {
  return set_resist_effect(electricity_resist, value);
}
bool set_fire_resist_turns(int32_t value) { return set_resist_effect(fire_resist, value); }
bool set_cold_resist_turns(int32_t value) { return set_resist_effect(cold_resist, value); }
bool set_poison_resist_turns(int32_t value) { return set_resist_effect(poison_resist, value); }

// Tested from the top down, so the first match is the highest grade reached: 100 is still grade 2
// and 101 is grade 3.
int stun_grade(int stun) {
  if (stun > 100) return 3;
  if (stun > 50) return 2;
  return stun > 0 ? 1 : 0;
}

// Each limit belongs to the grade below it: 10 gives 1, 11 gives 2, 1000 gives 6 and 1001 gives 7.
// The results index the message table in `set_cut_level`, so a new grade needs a new text there.
int cut_grade(int cut) {
  if (cut > 1000) return 7;
  if (cut > 200) return 6;
  if (cut > 100) return 5;
  if (cut > 50) return 4;
  if (cut > 25) return 3;
  if (cut > 10) return 2;
  return cut > 0 ? 1 : 0;
}

// Here a limit belongs to the grade above it: 499 gives 0, 500 gives 1 and 15000 gives 5. Unlike
// stun and cuts, grade 0 is the worst state, not the absence of one.
int food_grade(int food) {
  if (food < 500) return 0;
  if (food < 1000) return 1;
  if (food < 2000) return 2;
  if (food < 10000) return 3;
  if (food < 15000) return 4;
  return 5;
}

// Messages and recalculation follow the grade, not the number: 60 to 55 stays in grade 2 and is
// only stored. The opening test refuses a rise from above 100, so 120 to 150 leaves 120 and
// returns false, while 100 to 150 and 120 to 119 go through.
bool set_stun_level(int32_t value) {
  player_record &p = *player;
  // A knocked-out player is not stunned further.
  if (p.stun_level > 100 && value > p.stun_level) return false;
  const int v = clamp_counter(value, TIMED_EFFECT_MAX);
  const int old_grade = stun_grade(p.stun_level), new_grade = stun_grade(v);
  // Indexed by the new grade. Entry 0 is never read, because a rising grade is at least 1.
  static const char *const rising[] = {nullptr, "意識がもうろうとしてきた。",
                                       "意識がひどくもうろうとしてきた。",
                                       "頭がクラクラして意識が遠のいてきた。"};
  bool noticed = false;
  if (new_grade > old_grade) {
    // Only the grade reached is announced: a jump from 0 to 60 prints the text of grade 2 and
    // skips that of grade 1.
    print_message(rising[new_grade]);
    noticed = true;
  } else if (new_grade < old_grade) {
    // A partial recovery has no text, but it still counts as noticed: 60 to 40 is silent, yet it
    // recomputes the bonuses and returns true.
    if (new_grade == 0) {
      print_message("やっと朦朧状態から回復した。");
      interrupt_if_disturbing();
    }
    noticed = true;
  }
  p.stun_level = static_cast<int16_t>(v);
  if (!noticed) return false;
  interrupt_if_disturbing();
  request_work(update_bonuses, redraw_stun_severity | redraw_resists, 0);
  process_pending_updates();
  return true;
}

// Follows the same steps as stun, but without a refusal at the top: a cut above 1000 can still be
// raised, up to the clamp.
bool set_cut_level(int32_t value) {
  player_record &p = *player;
  const int v = clamp_counter(value, TIMED_EFFECT_MAX);
  const int old_grade = cut_grade(p.cut_level), new_grade = cut_grade(v);
  // Eight entries for grades 0 to 7; the null one is never read, since a rising grade is at least
  // 1.
  static const char *const rising[] = {
      nullptr,
      "かすり傷を負ってしまった。",
      "軽い傷を負ってしまった。",
      "ひどい傷を負ってしまった。",
      "大変な傷を負ってしまった。",
      "重大な傷を負ってしまった。",
      "ひどい深手を負ってしまった。",
      "致命的な傷を負ってしまった。"};
  bool noticed = false;
  if (new_grade > old_grade) {
    print_message(rising[new_grade]);
    noticed = true;
  } else if (new_grade < old_grade) {
    // As with stun, only the full recovery is announced; a cut easing from 60 to 40 changes grade
    // from 4 to 3 without a word.
    if (new_grade == 0) {
      print_message("やっと出血が止まった。");
      interrupt_if_disturbing();
    }
    noticed = true;
  }
  p.cut_level = static_cast<int16_t>(v);
  if (!noticed) return false;
  interrupt_if_disturbing();
  request_work(update_bonuses, redraw_cut_severity, 0);
  process_pending_updates();
  return true;
}

// Differs from stun and cuts in having a text for every change of grade, in both directions, and
// in clamping to `FOOD_MAX`.
bool set_food_level(int32_t value) {
  player_record &p = *player;
  const int v = clamp_counter(value, FOOD_MAX);
  const int old_grade = food_grade(p.food), new_grade = food_grade(v);
  // Indexed by the grade risen to, 1 to 5.
  static const char *const rising[] = {nullptr, "まだ空腹で倒れそうだ。", "まだ空腹だ。",
                                       "空腹感がおさまった。", "満腹だ！", "食べ過ぎだ！"};
  // Indexed by the grade fallen to, 0 to 4, so it is one entry shorter. Going from 1200 to 900
  // moves from grade 2 to 1 and prints entry 1; 1200 to 1100 prints nothing.
  static const char *const falling[] = {
      "あまりにも空腹で気を失ってしまった！", "お腹が空いて倒れそうだ。", "お腹が空いてきた。",
      "満腹感がなくなった。", "やっとお腹がきつくなくなった。"};
  bool noticed = false;
  if (new_grade > old_grade) {
    print_message(rising[new_grade]);
    noticed = true;
  } else if (new_grade < old_grade) {
    print_message(falling[new_grade]);
    noticed = true;
  }
  // The new amount is kept even within a grade, so small losses add up until a limit is crossed.
  p.food = static_cast<int16_t>(v);
  if (!noticed) return false;
  interrupt_if_disturbing();
  request_work(update_bonuses, redraw_hunger, 0);
  process_pending_updates();
  return true;
}

// Either resistance alone is enough to prevent confusion.
bool player_can_be_confused() { return !player->resist_confusion && !player->resist_chaos; }

// The ailments are ended through their setters, so each one present prints its closing message and
// requests its own updates, while those already at 0 do nothing. Slowness, food and the temporary
// benefits are left as they are.
void restore_health_and_cure_ailments() {
  player->hp = player->max_hp;
  // The fractional part is cleared so that the total is exactly the maximum, with nothing carried
  // over it.
  player->hp_frac = 0;
  player->mana = player->max_mana;
  player->mana_frac = 0;
  set_blind_turns(0);
  set_confused_turns(0);
  set_poisoned_turns(0);
  set_afraid_turns(0);
  set_paralyzed_turns(0);
  set_hallucination_turns(0);
  // The refusal in `set_stun_level` applies only to increases, so 0 gets through even from above
  // 100.
  set_stun_level(0);
  set_cut_level(0);
}
