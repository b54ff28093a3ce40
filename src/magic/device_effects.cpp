// What using a staff, aiming a wand and zapping a rod does.
#include "commands/directions.h"
#include "data/object_records.h"
#include "dungeon/view.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "magic/identify.h"
#include "magic/launch.h"
#include "magic/projection.h"
#include "magic/self_effects.h"
#include "magic/use_effect_helpers.h"
#include "magic/use_effects.h"
#include "monsters/area_effects.h"
#include "monsters/detection.h"
#include "monsters/place_monster.h"
#include "monsters/teleport.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Serves both as the sval that is replaced and as the exclusive bound of the replacement roll,
// which works because the svals it can turn into are the ones below it.
constexpr int SVAL_WAND_OF_WONDER = 24;

// Heal, cure stun and cuts.
bool heal_and_close_wounds(int heal) {
  // The results are joined with |= and not with ||, which would skip the remaining cures as soon
  // as one had an effect. True means that at least one of the three changed something.
  bool noticed = heal_player(heal);
  noticed |= set_stun_level(0);
  noticed |= set_cut_level(0);
  return noticed;
}

// Every cure runs whatever the earlier ones returned; the result tells whether any of them was
// noticed. Fear is not among them.
bool cure_body() {
  bool noticed = set_blind_turns(0);
  noticed |= set_poisoned_turns(0);
  noticed |= set_confused_turns(0);
  noticed |= set_stun_level(0);
  noticed |= set_cut_level(0);
  return noticed;
}

bool fill_mana() {
  // With full mana nothing is printed or redrawn, and the false result lets the caller treat the
  // effect as unnoticed.
  if (player->mana >= player->max_mana) return false;
  player->mana = player->max_mana;
  // The fraction is cleared along with the refill so that no part of a point remains on top of the
  // maximum.
  player->mana_frac = 0;
  print_message("頭がハッキリとした。");
  player->pending_redraw_flags |= redraw_mana;
  player->pending_window_flags |= window_character | window_character_flags;
  return true;
}

// The element bolts of wands and rods: a beam by the percent chance.
bool element_bolt(int type, int direction, int damage, int beam_percent) {
  // The launch result is not used: a bolt is visible in itself, so the device counts as noticed
  // even when it hits nothing.
  launch_bolt_or_beam(beam_percent, type, direction, damage);
  return true;
}

bool element_ball(int type, int direction, int damage, int radius) {
  // Noticed regardless of what the ball hits, as with the bolts.
  launch_ball_toward(type, direction, damage, radius);
  return true;
}

// The effect of a wand of sval s aimed in the direction; noticed as the table says.
bool wand_effect(int sval, int direction) {
  // Cases that return a launch function directly are noticed only if that function reports it,
  // while the elemental bolts and balls and the light beam count as noticed each time.
  const int clev = player->char_level;
  switch (sval) {
    case 0: return launch_heal_monster_bolt(direction, roll_dice(4, 6));
    case 1: return launch_haste_monster_bolt(direction);
    case 2: return launch_clone_monster_bolt(direction);
    case 3: return launch_teleport_other_beam(direction);
    case 4: return launch_trap_disarm_beam(direction);
    case 5: return launch_door_destruction_beam(direction);
    case 6: return launch_stone_to_mud_beam(direction, 21 + random_below(30));
    case 7:
      print_message("青く輝く光線が放たれた。");
      launch_weak_light_beam(direction);
      return true;
    case 8: return launch_sleep_monster_bolt(direction);
    case 9: return launch_slow_monster_bolt(direction);
    case 10: return launch_confuse_monster_bolt(direction, 2 * clev / 3);
    case 11: return launch_scare_monster_bolt(direction, 10);
    case 12: return launch_drain_life_bolt(direction, 150);
    case 13: return launch_polymorph_bolt(direction);
    case 14: return element_ball(proj_poison, direction, 12, 2);
    case 15: return element_bolt(proj_magic_missile, direction, roll_dice(3, 4), 20);
    case 16: return element_bolt(proj_acid, direction, roll_dice(10, 8), 20);
    case 17: return element_bolt(proj_electricity, direction, roll_dice(6, 6), 20);
    case 18: return element_bolt(proj_fire, direction, roll_dice(12, 8), 20);
    case 19: return element_bolt(proj_cold, direction, roll_dice(6, 8), 20);
    case 20: return element_ball(proj_acid, direction, 120, 2);
    case 21: return element_ball(proj_electricity, direction, 64, 2);
    case 22: return element_ball(proj_fire, direction, 144, 2);
    case 23: return element_ball(proj_cold, direction, 96, 2);
    case 25: return launch_drain_life_bolt(direction, 250);
    case 26: return element_ball(proj_fire, direction, 200, 3);
    case 27: return element_ball(proj_cold, direction, 160, 3);
    case 28: {
      // Type and damage are drawn together as one row, each with a chance of 1 in 5. The 5 in the
      // roll must follow the number of rows.
      static const struct {
        int type, damage;
      } breaths[] = {{proj_acid, 200}, {proj_electricity, 160}, {proj_fire, 200}, {proj_cold, 160}, {proj_poison, 120}};
      const auto &breath = breaths[random_below(5)];
      return element_ball(breath.type, direction, breath.damage, 3);
    }
    // Reports nothing noticed for an sval without a case. The wand of wonder's own number has
    // none, because the caller replaces it first.
    default: return false;
  }
}

// Whether a rod of sval s needs a direction.
bool rod_is_aimed(const object_record *object) {
  const int s = object->sval;
  // Svals 0 to 11, 28 and 29 work without a direction. An unidentified rod asks for one anyway, so
  // the prompt does not reveal which sort it is; for those svals the answer is then ignored.
  return (s > 11 && s != 28 && s != 29) || !object_kind_array[object->kind].aware;
}

}  // namespace

// Sets *noticed to true or leaves it alone, so the caller must initialize it. The result is false
// only when the item or symbol prompt reported false; a staff that did nothing visible still
// counts as used.
bool apply_staff_effect(object_record *object, bool *noticed) {
  player_record &p = *player;
  const int clev = p.char_level;
  bool n = false, used = true;
  switch (object->sval) {
    case 0:
      // Resistance skips the blindness but not the darkness below, whose result then alone decides
      // whether the staff was noticed.
      if (!p.resist_blindness) n = set_blind_turns(p.blind_turns + 4 + random_below(5));
      n |= darken_surroundings(10, 3);
      break;
    case 1: n = set_slow_turns(p.slow_turns + 16 + random_below(30)); break;
    case 2: n = haste_monsters_in_view(); break;
    case 3: n = summon_around_player(SUMMON_ANY, 4); break;
    case 4: teleport_player_away(100), n = true; break;
    // The staff shows its nature by opening the prompt, so n is true even when the choice is
    // cancelled and used becomes false.
    case 5: n = true, used = choose_and_identify_item(); break;
    case 7:
      // A blind player gets no message, but the beams are launched all the same and the staff
      // counts as noticed.
      if (!p.blind_turns) print_message("杖の先が明るく輝いた...");
      for (int direction : direction_cycle) {
        if (direction == 5) continue;
        launch_weak_light_beam(direction);
      }
      n = true;
      break;
    case 8: n = light_up_surroundings(roll_dice(2, 8), 2); break;
    case 9: map_local_area(), n = true; break;
    case 10:
      // Two separate searches; |= makes the second run even when the first has found something.
      n = detect_buried_gold_in_panel();
      n |= detect_gold_in_panel();
      break;
    case 11: n = detect_objects_in_panel(); break;
    case 12: n = detect_traps_in_panel(); break;
    case 13:
      n = detect_doors_in_panel();
      n |= detect_stairs_in_panel();
      break;
    case 14: n = detect_invisible_monsters_in_panel(); break;
    case 15: n = detect_evil_monsters_in_panel(); break;
    case 16: n = heal_player(roll_dice(2, 10)); break;
    case 17: n = cure_body(); break;
    case 18: n = heal_and_close_wounds(325); break;
    case 19:
      n = restore_player_stat(STAT_INT);
      n |= fill_mana();
      break;
    // The strength is two dice with as many sides as the character level: 2 to 60 at level 30.
    case 20: n = sleep_monsters_in_view(roll_dice(2, clev)); break;
    case 21: n = slow_monsters_in_view(roll_dice(2, clev)); break;
    case 22: n = haste_player(16 + random_below(30)); break;
    case 23: probe_target_monster(), n = true; break;
    case 24: n = dispel_evil_in_view(60); break;
    case 25: n = dispel_all_in_view(120); break;
    case 26:
      n = dispel_evil_in_view(120);
      // At level 30 this adds 91 to 115 turns to the remaining protection, and like the other
      // steps of this case it runs whether or not evil monsters were in view.
      n |= set_protection_from_evil_turns(p.protection_from_evil_turns + 3 * clev + 1 + random_below(25));
      n |= set_poisoned_turns(0);
      n |= set_afraid_turns(0);
      n |= heal_and_close_wounds(75);
      break;
    case 27: n = true, used = banish_monster_symbol(); break;
    case 28: earthquake_around_point(p.row, p.col, 10), n = true; break;
    case 29: wreck_area_around_point(p.row, p.col, 15), n = true; break;
    case 30: identify_carried_and_nearby(3), n = true; break;
    default: break;
  }
  if (n) *noticed = true;
  return used;
}

// The order is direction, skill check, charges, effect. True means the wand was discharged, even
// if nothing was noticed; false covers a cancelled prompt, a failed check and an empty wand. The
// charge count is not lowered here.
bool apply_wand_effect(object_record *object, bool *noticed) {
  int direction = 0;
  // Cancelling comes before the skill check, so it costs no roll.
  if (!ask_aim_direction(&direction)) return false;
  if (!device_skill_check(object, "魔法棒をうまく使えなかった。")) return false;
  // Tested after the skill check, so the player learns that the wand is empty only on a successful
  // attempt. The object is then marked empty, and the pack is flagged for combining, reordering
  // and redrawing.
  if (object->pval <= 0) {
    if (is_option_on(OPT_FLUSH_FAILURE)) request_key_flush();
    print_message("この魔法棒にはもう魔力が残っていない。");
    object->state |= OBJECT_STATE_EMPTY;
    player->pending_notice_flags |= notice_combine | notice_reorder;
    player->pending_window_flags |= window_pack;
    return false;
  }
  int sval = object->sval;
  // Draws 0 to 23, so wonder cannot pick itself or the stronger wands from 25 on. Only the local
  // copy changes; the object keeps its sval.
  if (sval == SVAL_WAND_OF_WONDER) sval = random_below(SVAL_WAND_OF_WONDER);
  if (wand_effect(sval, direction)) *noticed = true;
  return true;
}

// Unlike a wand, a rod spends no charges but adds to its timeout. False means that no recharge was
// started, be it from a cancelled prompt, a failed check or a rod still charging.
bool apply_rod_effect(object_record *object, bool *noticed) {
  int direction = 0;
  // A rod that is not aimed goes on with direction 0, which is harmless because the cases using
  // the direction, 12 to 27, are all aimed ones.
  if (rod_is_aimed(object) && !ask_aim_direction(&direction)) return false;
  if (!device_skill_check(object, "ロッドをうまく使えなかった。")) return false;
  const int recharge = object_kind_array[object->kind].pval;
  // There must be room for one more recharge below the object's pval. With an object pval of 30
  // and a kind pval of 10, timeouts up to 20 pass and 21 is refused, so three uses in a row are
  // possible from 0.
  if (object->pval - recharge < object->timeout) {
    print_message("このロッドはまだ魔力を充填している最中だ。");
    return false;
  }
  bool n = false, recharging = true;
  switch (object->sval) {
    case 0: n = detect_traps_in_panel(); break;
    case 1:
      n = detect_doors_in_panel();
      n |= detect_stairs_in_panel();
      break;
    // As with the staff, the rod is noticed even if the choice is cancelled, but recharging is
    // then false and no timeout is added.
    case 2: n = true, recharging = choose_and_identify_item(); break;
    case 3: toggle_word_of_recall(), n = true; break;
    case 4: n = light_up_surroundings(roll_dice(2, 8), 2); break;
    case 5: map_local_area(), n = true; break;
    case 6: detect_everything_in_panel(), n = true; break;
    case 7: probe_target_monster(), n = true; break;
    case 8: n = cure_body(); break;
    case 9: n = heal_and_close_wounds(550); break;
    case 10:
      n = restore_player_experience();
      // Goes through every stat without stopping at the first one restored.
      for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) n |= restore_player_stat(stat);
      break;
    case 11: n = haste_player(16 + random_below(30)); break;
    case 12: n = launch_stone_to_mud_beam(direction, 21 + random_below(30)); break;
    case 13: n = launch_teleport_other_beam(direction); break;
    case 14: n = launch_trap_disarm_beam(direction); break;
    case 15:
      print_message("青く輝く光線が放たれた。");
      launch_weak_light_beam(direction);
      n = true;
      break;
    case 16: n = launch_sleep_monster_bolt(direction); break;
    case 17: n = launch_slow_monster_bolt(direction); break;
    case 18: n = launch_drain_life_bolt(direction, 150); break;
    case 19: n = launch_polymorph_bolt(direction); break;
    // The rod bolts become beams with a 10 percent chance, half that of the wands.
    case 20: n = element_bolt(proj_acid, direction, roll_dice(12, 8), 10); break;
    case 21: n = element_bolt(proj_electricity, direction, roll_dice(6, 6), 10); break;
    case 22: n = element_bolt(proj_fire, direction, roll_dice(16, 8), 10); break;
    case 23: n = element_bolt(proj_cold, direction, roll_dice(10, 8), 10); break;
    case 24: n = element_ball(proj_acid, direction, 120, 2); break;
    case 25: n = element_ball(proj_electricity, direction, 64, 2); break;
    case 26: n = element_ball(proj_fire, direction, 144, 2); break;
    case 27: n = element_ball(proj_cold, direction, 96, 2); break;
    case 28: n = true, recharging = choose_and_fully_identify_item(); break;
    case 29: identify_carried_and_nearby(3), n = true; break;
    default: break;
  }
  if (n) *noticed = true;
  // Stands after the noticed update, so a cancelled identify still makes the rod known to the
  // caller.
  if (!recharging) return false;
  // Added to the old timeout instead of replacing it, which is what the readiness test above
  // relies on: with a recharge of 10, a second use right after the first leads from 10 to 20.
  object->timeout = static_cast<int16_t>(object->timeout + recharge);
  return true;
}
