// World processing: the noise, the clocks of every tenth game turn, regeneration of the
// player and the monsters, and the recharging of lights, devices and rods.
#include "game/world.h"

#include <cstdint>

#include "commands/message_commands.h"
#include "commands/theft_and_traps.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/view.h"
#include "game/game.h"
#include "game/game_links.h"
#include "game/game_state.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "monsters/place_monster.h"
#include "monsters/player_damage.h"
#include "monsters/teleport.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "player/player_tables.h"
#include "support/random.h"
#include "town/quest_lookup.h"
#include "town/guild.h"
#include "town/store.h"
#include "town/store_trade.h"

namespace {

// The periods below are tested only on turns that pass this one, so they must be multiples of 10.
// A period of 25, for example, would fire only every 50 game turns.
constexpr int WORLD_PERIOD = 10;
constexpr int QUEST_EXPIRY_PERIOD = 1200;
constexpr int STORE_TURNOVER_PERIOD = 1000;
constexpr int DAY_NIGHT_PERIOD = 50000;
constexpr int FULL_DAY = 100000;
constexpr int MONSTER_REGENERATION_PERIOD = 100;
constexpr int THEFT_ALERT_PERIOD = 5000;
constexpr int LEVEL_FEELING_PERIOD = 20;

// Stores 0 to 6 have stock that turns over.
constexpr int STORE_LAST_WITH_STOCK_TURNOVER = 6;
constexpr int STORE_TOTAL = 9;
constexpr int HOME_ENTRIES_RECHARGED = 24;

constexpr int QUEST_HUNT_RACE = 3;
constexpr int QUEST_HUNT_UNIQUE = 4;
constexpr int THEMED_LEVEL_FEELING = 11;
constexpr int WANDERING_MONSTER_DISTANCE = 25;
constexpr int THEFT_ALERT_MAX = 50;
constexpr int THEFT_ALERT_CALM = 29;

constexpr int FOOD_GORGED = 15000;
constexpr int FOOD_FULL_RATE = 1000;
constexpr int FOOD_WEAK = 500;
constexpr int FOOD_STARVING = 100;
constexpr int CUT_TOO_DEEP_TO_HEAL = 1000;
constexpr int RECALL_SOUND = 24;
constexpr int CURSED_TELEPORT_DISTANCE = 40;

void interrupt_activity() { interrupt_player_activity(false); }

// Any one of the three stops poison from hurting and from blocking healing, but the poison counter
// itself still runs down.
bool resists_poison() {
  return player->resist_poison || player->immune_poison || player->poison_resist_turns;
}

// The CON recovery table's extra healing of poison, stun and cuts.
int con_recovery() { return stat_con_recovery[player->stat_index[STAT_CON]]; }

// A counter lowered by an amount through its setter, never below 0.
void lower_timed(int16_t value, int amount, bool (*setter)(int32_t)) {
  // A counter at 0 never reaches its setter. The setter gets the new value, not the step: 2
  // lowered by 3 calls it with 0. An amount of 0 calls it with the value unchanged.
  if (!value) return;
  int next = value - amount;
  setter(next < 0 ? 0 : next);
}

// A started monster hunt away from its level may fail.
void check_quest_expiry() {
  if (!player->quest_level || game_turn % QUEST_EXPIRY_PERIOD) return;
  // One chance in 20 at each check, so a hunt left alone lasts 20 * 1200 = 24000 game turns on
  // average. Standing on the quest's level suspends the check.
  if (player->quest_level == player->level_number || random_below(20) != 0) return;
  int index = quest_waiting_at_level(player->quest_level);
  if (index < 0) return;
  const quest_record &quest = quest_array[index];
  if (quest.started && quest.active_level &&
      (quest.type == QUEST_HUNT_RACE || quest.type == QUEST_HUNT_UNIQUE)) {
    fail_active_quest();
  }
}

// Day and night in the town; store turnover and new owners in the dungeon.
void run_town_and_store_clocks() {
  // The town branch returns early, so stores neither restock nor change owners while the player is
  // in town.
  if (player->level_number == 0) {
    if (game_turn % DAY_NIGHT_PERIOD) return;
    // Turn 200000 is a dawn; turn 150000 is a multiple of 50000 only and so a sunset.
    bool dawn = game_turn % FULL_DAY == 0;
    print_message(dawn ? "夜が明けた。" : "日が沈んだ。");
    light_town_for_time_of_day(dawn);
    return;
  }
  if (game_turn % STORE_TURNOVER_PERIOD) return;
  bool cheat = is_option_on(OPT_CHEAT_XTRA);
  // The thousands digit picks the store: turn 23000 gives store 3, so each store comes round every
  // 10000 turns. Digits 7 to 9 restock nothing but still reach the owner roll below.
  int store = (game_turn % 10000) / 1000;
  if (store <= STORE_LAST_WITH_STOCK_TURNOVER) {
    if (cheat) print_message("店を更新しています...");
    turn_over_store_stock(store);
  }
  if (random_below(25) == 0) {
    if (cheat) print_message("店主をシャッフルしています...");
    // Seven stores in nine qualify, so the draw ends at once in practice; it is bounded all
    // the same.
    int chosen = random_below(STORE_TOTAL);
    for (int tries = 0; tries < 1000 && (chosen == STORE_HOME || chosen == STORE_GUILD); tries++) {
      chosen = random_below(STORE_TOTAL);
    }
    if (chosen == STORE_HOME || chosen == STORE_GUILD) chosen = 0;
    replace_store_owner(chosen);
  }
  if (cheat) print_message("終了。");
}

// A wandering monster far from the player, except on a themed level.
void bring_wandering_monster() {
  // One chance in 160 per call, about one monster every 1600 game turns.
  if (random_below(160) != 0 || level_feeling >= THEMED_LEVEL_FEELING) return;
  // Remembered so that only a ghost brought by this placement is announced; prepare_level has
  // already announced one that was there on arrival.
  bool ghost_before = ghost_bones_number != 0;
  place_random_monster_away_from_player(WANDERING_MONSTER_DISTANCE, false);
  if (!ghost_before && ghost_bones_number) announce_player_ghost();
}

// The guards' alert after a theft cools slowly while the player stays near the depths.
void cool_theft_alert() {
  // A reference, so the cap and the decrement below change the global alert itself.
  uint8_t &alert = theft_alert_level;
  if (alert > THEFT_ALERT_MAX) alert = THEFT_ALERT_MAX;
  // With a deepest level of 20 the alert cools on level 17 and below, never in town. It loses one
  // point per 5000 game turns, so going from 50 to the calming message at 29 takes 21 steps.
  if (alert && player->level_number > 0 && game_turn % THEFT_ALERT_PERIOD == 0 &&
      player->level_number + 3 >= player->max_level_number) {
    alert--;
    if (alert == THEFT_ALERT_CALM) print_message("ケルベーンは少し落ち着いたようだ。");
  }
}

void hurt_player(int amount, const char *cause) {
  damage_player(amount, cause);
}

// Digestion, hunger and the regeneration of hit points and mana.
void digest_and_regenerate() {
  // A gorged player loses 100 on every call, that is every ten game turns; below that, digestion
  // happens only every hundred.
  if (player->food >= FOOD_GORGED) {
    set_food_level(player->food - 100);
  } else if (game_turn % 100 == 0) {
    set_food_level(player->food - digestion_per_hundred_turns());
  }
  // Food 40 costs (100 - 40) / 10 = 6 hit points per call; from 91 to 99 the division gives 0.
  if (player->food < FOOD_STARVING) hurt_player((FOOD_STARVING - player->food) / 10, "空腹");

  // The rate is in 65536ths of the maximum, so 197 is about 0.3 percent per call. Below
  // FOOD_STARVING it stays 0, which still leaves the fixed constant that the regeneration
  // functions add.
  int rate = 0;
  if (player->food >= FOOD_FULL_RATE) {
    rate = 197;
  } else if (player->food >= FOOD_WEAK) {
    rate = 98;
  } else if (player->food >= FOOD_STARVING) {
    rate = 33;
  }
  // A player already paralysed is passed over, so fainting cannot prolong a paralysis.
  if (player->food < FOOD_WEAK && !player->paralyzed_turns && random_below(100) < 10) {
    print_message("あまりにも空腹で気絶してしまった。");
    interrupt_activity();
    request_key_flush();
    set_paralyzed_turns(player->paralyzed_turns + 1 + random_below(5));
  }
  // The two doublings stack: 197 becomes 394, then 788.
  if (player->regeneration) rate *= 2;
  if (player->search_mode || player->resting) rate *= 2;
  // Mana must come before the cuts below: wounds, poison, paralysis and experience drain hold back
  // hit points but not mana.
  if (player->mana < player->max_mana) regenerate_mana(rate);

  if (player->paralyzed_turns || (player->poisoned_turns && !resists_poison()) ||
      player->stun_level || player->cut_level) {
    rate = 0;
  }
  // Integer division, so 197 becomes 19 and 33 becomes 3.
  if (player->experience_drain) rate /= 10;
  if (player->hp < player->max_hp) regenerate_hit_points(rate);
}

// Every timed counter counts down through its setter.
void count_down_timed_effects() {
  lower_timed(player->hallucination_turns, 1, set_hallucination_turns);
  lower_timed(player->blind_turns, 1, set_blind_turns);
  lower_timed(player->see_invisible_turns, 1, set_see_invisible_turns);
  lower_timed(player->infravision_turns, 1, set_infravision_turns);
  // Paralysis and confusion fall by 3 a call where most counters fall by 1: a paralysis of 10 goes
  // 7, 4, 1, 0.
  lower_timed(player->paralyzed_turns, 3, set_paralyzed_turns);
  lower_timed(player->confused_turns, 3, set_confused_turns);
  lower_timed(player->afraid_turns, 1, set_afraid_turns);
  lower_timed(player->haste_turns, 1, set_haste_turns);
  lower_timed(player->slow_turns, 1, set_slow_turns);
  lower_timed(player->protection_from_evil_turns, 1, set_protection_from_evil_turns);
  lower_timed(player->invulnerable_turns, 1, set_invulnerable_turns);
  lower_timed(player->hero_turns, 1, set_hero_turns);
  lower_timed(player->berserk_turns, 1, set_berserk_turns);
  lower_timed(player->blessed_turns, 1, set_blessed_turns);
  lower_timed(player->shield_turns, 1, set_shield_turns);
  lower_timed(player->acid_resist_turns, 1, set_acid_resist_turns);
  lower_timed(player->electricity_resist_turns, 1, set_electricity_resist_turns);
  lower_timed(player->fire_resist_turns, 1, set_fire_resist_turns);
  lower_timed(player->cold_resist_turns, 1, set_cold_resist_turns);
  lower_timed(player->poison_resist_turns, 1, set_poison_resist_turns);
  // Poison, stun and cuts share this step, which is at least 1 as long as the table entry is not
  // negative.
  int recovery = 1 + con_recovery();
  lower_timed(player->poisoned_turns, recovery, set_poisoned_turns);
  lower_timed(player->stun_level, recovery, set_stun_level);
  // A cut above 1000 is lowered by 0 and does not close by itself; something else has to bring it
  // down first.
  lower_timed(player->cut_level, player->cut_level > CUT_TOO_DEEP_TO_HEAL ? 0 : recovery,
              set_cut_level);
}

// The object in an inventory slot with a timeout, or null.
object_record *timed_inventory_object(int slot) {
  object_record *object = &inventory_slots[slot];
  // A negative timeout is passed on too, so callers that need a positive one test for it
  // themselves.
  return object->kind && object->timeout ? object : nullptr;
}

// The light source burns its fuel, with warnings as it runs low.
void burn_light_fuel() {
  object_record *light = timed_inventory_object(SLOT_LIGHT);
  // Artifact lights are left out because their timeout is a recharge time, which
  // recharge_equipment counts down.
  if (light && light->tval == TVAL_LIGHT && !light->artifact && light->timeout > 0) {
    int16_t &turns = light->timeout;
    turns--;
    // With plenty of fuel the window is redrawn at each full hundred only, such as 500 or 400;
    // under 100 it is redrawn at every step.
    if (turns < 100 || turns % 100 == 0) player->pending_window_flags |= window_equipment;
    if (player->blind_turns) {
      if (turns == 0) turns = 1;  // a light the player cannot see keeps burning
    } else if (turns == 0) {
      interrupt_activity();
      print_message("明かりが消えてしまった！");
    } else if (turns < 100 && turns % 10 == 0) {
      if (is_option_on(OPT_DISTURB_MINOR)) interrupt_activity();
      print_message("明かりが微かになってきている。");
    }
  }
  // Asked for on every call, even when no light is worn or it burns no fuel.
  player->pending_update_flags |= update_light;
}

// Activatable equipment recharges.
void recharge_equipment() {
  bool any = false;
  for (int slot = SLOT_WEAPON; slot < INVENTORY_SLOT_COUNT; slot++) {
    object_record *object = timed_inventory_object(slot);
    if (!object || object->timeout <= 0) continue;
    // The timeout of an ordinary light is its fuel, already lowered by burn_light_fuel; without
    // this test it would burn twice as fast.
    if (object->tval == TVAL_LIGHT && !object->artifact) continue;
    object->timeout--;
    if (object->timeout == 0) {
      report_recharged(object);
      any = true;
    }
  }
  if (any) player->pending_window_flags |= window_equipment;
}

// A stack of rods recharges one step; true when a rod of it finished charging.
bool recharge_rod_stack(object_record *rod) {
  // The kind's pval is the charging time of one rod, while the stack's timeout is the sum over all
  // its rods.
  int per_rod = object_kind_array ? object_kind_array[rod->kind].pval : 0;
  // Keeps the division below from dividing by zero.
  if (per_rod < 1) per_rod = 1;
  auto charging = [&](int timeout) {
    // Rounds up, because a partly charged rod is still charging. Three rods of pval 10 with
    // timeout 25 give 3 charging; the cap keeps a larger timeout from counting more rods than the
    // stack holds.
    int count = (timeout + per_rod - 1) / per_rod;
    return count > rod->number ? static_cast<int>(rod->number) : count;
  };
  int before = charging(rod->timeout);
  // Each charging rod takes off one. In the example 25 falls to 22 and then 19; at 19 only two
  // rods are charging, so that step returns true.
  int timeout = rod->timeout - before;
  rod->timeout = static_cast<int16_t>(timeout < 0 ? 0 : timeout);
  return charging(rod->timeout) < before;
}

void recharge_pack_rods() {
  bool counted = false;
  for (int slot = 0; slot < INVENTORY_PACK_SLOTS; slot++) {
    object_record *rod = timed_inventory_object(slot);
    if (!rod || rod->tval != TVAL_ROD) continue;
    if (recharge_rod_stack(rod)) {
      counted = true;
      // The notice waits until the whole stack is ready, though each finished rod refreshes the
      // pack.
      if (rod->timeout == 0) report_recharged(rod);
    }
  }
  if (counted) {
    player->pending_notice_flags |= notice_combine;
    player->pending_window_flags |= window_pack;
  }
}

// The first entries of the home recharge silently.
void recharge_home() {
  if (!store_array) return;
  for (int entry = 0; entry < HOME_ENTRIES_RECHARGED; entry++) {
    object_record *object = &store_array[STORE_HOME].stock[entry];
    if (!object->kind || !object->timeout) continue;
    // The result is ignored, so no notice appears. Outside rods only artifacts count down, which
    // leaves the fuel of a stored ordinary light untouched.
    if (object->tval == TVAL_ROD) {
      recharge_rod_stack(object);
    } else if (object->artifact && object->timeout > 0) {
      object->timeout--;
    }
  }
}

// Rods lying on the floor recharge by the number in the stack.
void recharge_floor_rods() {
  if (!object_list) return;
  for (int index = 1; index < object_list_high_water; index++) {
    object_record &rod = object_list[index];
    if (!rod.kind || rod.tval != TVAL_ROD || !rod.timeout) continue;
    // Unlike in the pack, every rod of the stack counts, charging or not: three rods take 20 to
    // 17, and 2 to 0 after the clamp.
    int timeout = rod.timeout - rod.number;
    rod.timeout = static_cast<int16_t>(timeout < 0 ? 0 : timeout);
  }
}

// Word of recall takes the player up to the town or down to the recall depth.
void count_down_recall() {
  // Zero means no recall is active; the player is moved on the call that brings the counter down
  // to zero.
  if (!player->recall_turns) return;
  player->recall_turns--;
  if (player->recall_turns) return;
  interrupt_activity();
  play_sound_event(RECALL_SOUND);
  if (player->level_number > 0) {
    print_message("上に引っ張りあげられる感じがする！");
    player->level_number = 0;
  } else {
    print_message("下に引きずり降ろされる感じがする！");
    // A recall depth of 0 or 1 leads to level 1, so a recall from town always enters the dungeon.
    player->level_number = player->recall_level_number > 1 ? player->recall_level_number : 1;
  }
  // Makes finish_phase return false, which ends the level's turn loop; the level number must be
  // set by then.
  player->leaving = 1;
}

// Now and then a searching player gets the feeling of the level.
void sense_level_feeling() {
  // The leaving test matters because count_down_recall runs just before and may have ended the
  // stay on this level.
  if (player->level_number == 0 || player->leaving || level_feeling_known ||
      game_turn % LEVEL_FEELING_PERIOD) {
    return;
  }
  // Both rolls must succeed, so a skill of 40 gives one chance in four and 80 or more is certain.
  if (random_below(80) < player->skill_search && random_below(80) < player->skill_search) {
    level_feeling_known = 1;
    report_level_feeling();
    player->pending_redraw_flags |= redraw_level_number;
    interrupt_activity();
  }
}

// Adds a fixed-point amount to a value with a 16-bit fraction, up to its maximum; true when
// the whole value changed.
bool regenerate_value(int16_t &value, uint16_t &fraction, int maximum, int rate, int constant) {
  int old = value;
  // The upper 16 bits of the step are whole points and the lower 16 go into the fraction. Maximum
  // 200, rate 197 and constant 1442 give 40842: the first call adds no point, the second reaches
  // 81684, carries one point and leaves 16148.
  int32_t step = static_cast<int32_t>(maximum) * rate + constant;
  int next = value + (step >> 16);
  // Keeps the sum within the int16_t it is stored in.
  if (next > INT16_MAX) next = INT16_MAX;
  uint32_t sum = static_cast<uint32_t>(fraction) + (static_cast<uint32_t>(step) & 0xFFFF);
  if (sum > 0xFFFF) {
    next = next >= INT16_MAX ? INT16_MAX : next + 1;
    sum -= 0x10000;
  }
  fraction = static_cast<uint16_t>(sum);
  // At the maximum the fraction is dropped, so nothing saved up is left to speed the next
  // recovery.
  if (next >= maximum) {
    next = maximum;
    fraction = 0;
  }
  value = static_cast<int16_t>(next);
  // False when only the fraction moved, which spares the callers a redraw.
  return value != old;
}

}  // namespace

// If energy_for_speed gives 10, the amount is 20, with regeneration 50, and with slow digestion as
// well 40. It never drops below 1, so food always runs down.
int digestion_per_hundred_turns() {
  int amount = 2 * energy_for_speed(player->speed);
  if (player->regeneration) amount += 30;
  if (player->slow_digestion) amount -= 10;
  return amount < 1 ? 1 : amount;
}

void regenerate_hit_points(int rate) {
  // The constant 1442 works even at rate 0 and then yields one hit point in about 45 calls.
  if (regenerate_value(player->hp, player->hp_frac, player->max_hp, rate, 1442)) {
    player->pending_redraw_flags |= redraw_hit_points;
    player->pending_window_flags |= window_character | window_character_flags;
  }
}

void regenerate_mana(int rate) {
  // At rate 0 the constant 524 yields one point of mana in about 125 calls.
  if (regenerate_value(player->mana, player->mana_frac, player->max_mana, rate, 524)) {
    player->pending_redraw_flags |= redraw_mana;
    player->pending_window_flags |= window_character | window_character_flags;
  }
}

void regenerate_monsters() {
  if (!monster_list) return;
  // Grows by one per call and spreads the fraction lost in the divisions by 100. A monster with
  // 250 maximum hit points gains 2 while this is under 50 and 3 from 50 on, on average 2.5.
  int remainder = (game_turn / 100) % 100;
  for (int index = 1; index < monster_list_high_water; index++) {
    monster_record &monster = monster_list[index];
    if (!monster.race) continue;
    const monster_race &race = monster_race_array[monster.race];
    // Reaching the maximum ends a flight to recover: the ranges are worked out anew.
    if (monster.mana < race.max_mana) {
      int gain = (race.max_mana + remainder) / 100;
      // Worked out in int and clamped before the cast, since the stored value has only eight bits.
      int mana = monster.mana + (gain < 1 ? 1 : gain);
      if (mana >= race.max_mana) {
        mana = race.max_mana;
        monster.min_range = 0;
      }
      monster.mana = static_cast<uint8_t>(mana);
    }
    if (monster.hp < monster.max_hp) {
      int gain = (monster.max_hp + remainder) / 100;
      // Doubled before the minimum of 1 applies: with a maximum of 30 the gain is 1 while the
      // remainder is under 70, and 2 from there on.
      if (race.flags[1] & RF2_REGENERATE) gain *= 2;
      int hp = monster.hp + (gain < 1 ? 1 : gain);
      if (hp >= monster.max_hp) {
        hp = monster.max_hp;
        monster.min_range = 0;
      }
      monster.hp = static_cast<int16_t>(hp);
    }
  }
}

void process_world() {
  // Runs on every game turn, before the gate below. With noise 1000 and base noise 700 the result
  // is 700, not 600.
  int faded = noise_level - NOISE_FADE_PER_TURN;
  noise_level = static_cast<int16_t>(faded < player->base_noise ? player->base_noise : faded);
  if (game_turn % WORLD_PERIOD) return;

  check_quest_expiry();
  run_town_and_store_clocks();
  if (store_stock_bonus_counter) store_stock_bonus_counter--;
  bring_wandering_monster();
  if (game_turn % MONSTER_REGENERATION_PERIOD == 0) regenerate_monsters();
  cool_theft_alert();

  if (player->poisoned_turns && !resists_poison()) hurt_player(1, "毒");
  if (player->cut_level) {
    // Cuts up to 100 cost 1 hit point, 101 to 200 cost 2, and deeper ones 3.
    int damage = player->cut_level > 200 ? 3 : player->cut_level > 100 ? 2 : 1;
    hurt_player(damage, "致命傷");
  }
  // Comes before the countdown, so an effect on its last step still slows or stops healing on this
  // call.
  digest_and_regenerate();
  count_down_timed_effects();

  burn_light_fuel();
  recharge_equipment();
  recharge_pack_rods();
  recharge_home();
  sense_inventory();
  recharge_floor_rods();

  // One chance in 100 per call, about once every 1000 game turns.
  if (player->random_teleportation && random_below(100) == 0) teleport_player_away(CURSED_TELEPORT_DISTANCE);
  count_down_recall();
  sense_level_feeling();
}
