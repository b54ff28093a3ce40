// The spells of both realms, Wonder, and the spell list's info texts.
#include "commands/spell_effects.h"

#include "commands/directions.h"
#include "data/flag_names.h"
#include "data/player_records.h"
#include "interface/prompts.h"
#include "magic/enchanting.h"
#include "magic/identify.h"
#include "magic/launch.h"
#include "magic/projection.h"
#include "magic/self_effects.h"
#include "monsters/area_effects.h"
#include "monsters/detection.h"
#include "monsters/teleport.h"
#include "dungeon/view.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "player/race_class.h"
#include "support/format.h"
#include "support/random.h"

namespace {

// Carries out a spell by its number and describes it for the spell list. The two cast functions
// switch on the number, ask for a direction or an item where one is needed, and scale dice, radius
// and duration by the character's level. They return DONE when the spell went off and CANCELLED
// when the player backed out, which the casting command uses to decide whether to charge for it.
// build_spell_info repeats the same formulas as text, so a change to an effect must be made there
// as well.
constexpr int DONE = 1, CANCELLED = 0;

int level() { return player->char_level; }
bool class_has(uint32_t flag) { return (player_class_record().flags & flag) != 0; }
// The chance that a bolt spell goes as a beam.
int beam_chance() { return class_has(CF_BEAM) ? level() : level() / 2; }

// Asks for the aim; false when the player escaped.
bool aim(int *direction) { return get_aim_direction(direction); }

// Heals first, then clears stun and cuts as the flags ask; a false flag leaves that condition as
// it is.
int heal_and_cure(int heal, bool stun, bool cut) {
  heal_player(heal);
  if (stun) set_stun_level(0);
  if (cut) set_cut_level(0);
  return DONE;
}

// Magic missile and the bolts that share Wonder's ladder.
int magic_missile(int direction) {
  // One die more for every five levels: 3d4 at level 1, 8d4 at level 26. The beam chance is cut by
  // 10, so at level 30 it is 20 for a class with CF_BEAM and 5 for the rest.
  launch_bolt_or_beam(beam_chance() - 10, proj_magic_missile, direction, roll_dice(3 + (level() - 1) / 5, 4));
  return DONE;
}
int frost_bolt(int direction) {
  // Gains a die every four levels from level 5 on: 5d8 at level 5, 10d8 at level 25.
  launch_bolt_or_beam(beam_chance() - 10, proj_cold, direction, roll_dice(5 + (level() - 5) / 4, 8));
  return DONE;
}

}  // namespace

int cast_wonder(int direction) {
  const int l = level();
  // The level shifts the whole range upward: 1-100 at level 1, 11-110 at level 50. From level 35
  // the lowest roll is 8, so cloning no longer happens, while results above 100 need level 5 or
  // more.
  const int roll = random_below(100) + l / 5 + 1;
  const int b = beam_chance();
  if (roll > 100) print_message("力があふれ出るのを感じる！");
  // Each test gives only an upper bound and relies on the ones before it, so the order must stay
  // ascending. For example, "roll < 14" stands for 8-13, a weight of 6 in 100 at level 1.
  if (roll < 8) {
    launch_clone_monster_bolt(direction);
  } else if (roll < 14) {
    launch_haste_monster_bolt(direction);
  } else if (roll < 26) {
    launch_heal_monster_bolt(direction, roll_dice(4, 6));
  } else if (roll < 31) {
    launch_polymorph_bolt(direction);
  } else if (roll < 36) {
    magic_missile(direction);
  } else if (roll < 41) {
    launch_confuse_monster_bolt(direction, l);
  } else if (roll < 46) {
    launch_ball_toward(proj_poison, direction, l / 2 + 20, 3);
  } else if (roll < 51) {
    launch_weak_light_beam(direction);
  } else if (roll < 56) {
    launch_beam_toward(proj_electricity, direction, roll_dice(3 + (l - 5) / 6, 6));
  } else if (roll < 61) {
    frost_bolt(direction);
  } else if (roll < 66) {
    // Wonder has its own dice for acid and fire, starting at 6 and 8, while the direct spells 25
    // and 21 start at 8 and 6; the lines cannot simply be shared.
    launch_bolt_or_beam(b, proj_acid, direction, roll_dice(6 + (l - 5) / 4, 8));
  } else if (roll < 71) {
    launch_bolt_or_beam(b, proj_fire, direction, roll_dice(8 + (l - 5) / 4, 8));
  } else if (roll < 76) {
    launch_drain_life_bolt(direction, 75);
  } else if (roll < 81) {
    launch_ball_toward(proj_electricity, direction, l / 2 + 30, 2);
  } else if (roll < 86) {
    launch_ball_toward(proj_acid, direction, l + 40, 2);
  } else if (roll < 91) {
    launch_ball_toward(proj_ice, direction, l + 70, 3);
  } else if (roll < 96) {
    launch_ball_toward(proj_fire, direction, l + 80, 3);
  } else if (roll < 101) {
    launch_drain_life_bolt(direction, l + 100);
  } else if (roll < 104) {
    earthquake_around_point(player->row, player->col, 12);
  } else if (roll < 106) {
    wreck_area_around_point(player->row, player->col, 15);
  } else if (roll < 108) {
    // The result is ignored here, unlike in spell 59, so backing out of the symbol prompt still
    // uses up the Wonder.
    banish_monster_symbol();
  } else if (roll < 110) {
    dispel_all_in_view(120);
  } else {
    // Needs a roll of 110, which takes level 50 and the highest random number. Four effects then
    // come together, with the slowing and sleeping strengths rolled separately.
    dispel_all_in_view(150);
    slow_monsters_in_view(roll_dice(2, l));
    sleep_monsters_in_view(roll_dice(2, l));
    heal_player(300);
  }
  return DONE;
}

// The case numbers are those of the magic book table and of magic_names. Where a direction is
// needed it is asked for before anything happens, so CANCELLED means that the world is unchanged.
int cast_magic_book_spell(int spell) {
  const int l = level();
  const int b = beam_chance();
  int dir = 0;
  switch (spell) {
    case 0:
      if (!aim(&dir)) return CANCELLED;
      return magic_missile(dir);
    case 1: detect_monsters_in_panel(); return DONE;
    case 2: teleport_player_away(10); return DONE;
    // At level 20 this rolls 2d10 and lights with radius 3.
    case 3: light_up_surroundings(roll_dice(2, l / 2), l / 10 + 1); return DONE;
    case 4:
      detect_buried_gold_in_panel();
      detect_gold_in_panel();
      return DONE;
    case 5:
      heal_player(roll_dice(2, 10));
      // Takes 15 off the cut instead of clearing it, so a deep wound keeps bleeding: 100 becomes
      // 85.
      set_cut_level(player->cut_level - 15);
      return DONE;
    case 6: detect_objects_in_panel(); return DONE;
    case 7:
      detect_traps_in_panel();
      detect_doors_in_panel();
      detect_stairs_in_panel();
      return DONE;
    case 8:
      if (!aim(&dir)) return CANCELLED;
      launch_ball_toward(proj_poison, dir, l / 2 + 10, 2);
      return DONE;
    case 9:
      if (!aim(&dir)) return CANCELLED;
      launch_confuse_monster_bolt(dir, l);
      return DONE;
    case 10:
      if (!aim(&dir)) return CANCELLED;
      // Gains a die every six levels: 3d6 at level 5, 5d6 at level 17.
      launch_beam_toward(proj_electricity, dir, roll_dice(3 + (l - 5) / 6, 6));
      return DONE;
    case 11: destroy_doors_and_traps_around_player(); return DONE;
    case 12: set_poisoned_turns(0); return DONE;
    case 13:
      if (!aim(&dir)) return CANCELLED;
      launch_sleep_monster_bolt(dir);
      return DONE;
    case 14: teleport_player_away(5 * l); return DONE;
    case 15:
      if (!aim(&dir)) return CANCELLED;
      print_message("青く輝く光線が放たれた。");
      launch_weak_light_beam(dir);
      return DONE;
    case 16:
      if (!aim(&dir)) return CANCELLED;
      return frost_bolt(dir);
    case 17:
      if (!aim(&dir)) return CANCELLED;
      return cast_wonder(dir);
    // The food level is set, not added to, so the result is the same however hungry or full the
    // character was.
    case 18: set_food_level(14999); return DONE;
    // Item spells pass the prompt's outcome on, so choosing no item cancels the spell. The
    // recharging strength is 8 at level 30, against 80 from the greater version, spell 54.
    case 19: return choose_and_recharge_item(l / 5 + 2, false) ? DONE : CANCELLED;
    case 20:
      if (!aim(&dir)) return CANCELLED;
      // The strength comes to 21-50 and does not depend on the level.
      launch_stone_to_mud_beam(dir, 21 + random_below(30));
      return DONE;
    case 21:
      if (!aim(&dir)) return CANCELLED;
      launch_bolt_or_beam(b, proj_fire, dir, roll_dice(6 + (l - 5) / 4, 8));
      return DONE;
    case 22:
      if (!aim(&dir)) return CANCELLED;
      launch_polymorph_bolt(dir);
      return DONE;
    case 23: return choose_and_identify_item() ? DONE : CANCELLED;
    case 24: detect_invisible_monsters_in_panel(); return DONE;
    case 25:
      if (!aim(&dir)) return CANCELLED;
      launch_bolt_or_beam(b, proj_acid, dir, roll_dice(8 + (l - 5) / 4, 8));
      return DONE;
    case 26:
      if (!aim(&dir)) return CANCELLED;
      launch_slow_monster_bolt(dir);
      return DONE;
    case 27:
      if (!aim(&dir)) return CANCELLED;
      launch_ball_toward(proj_cold, dir, l + 30, 2);
      return DONE;
    case 28:
      if (!aim(&dir)) return CANCELLED;
      launch_teleport_other_beam(dir);
      return DONE;
    case 29:
      // The first cast gives the level plus 1-20 turns; one made while already hasted adds just
      // 1-5, so repeated casting cannot pile up full durations.
      if (!player->haste_turns) {
        set_haste_turns(random_below(20) + l + 1);
      } else {
        set_haste_turns(player->haste_turns + random_below(5) + 1);
      }
      return DONE;
    case 30: sleep_monsters_in_view(roll_dice(2, l)); return DONE;
    case 31:
      if (!aim(&dir)) return CANCELLED;
      launch_ball_toward(proj_fire, dir, l + 55, 2);
      return DONE;
    case 32: detect_magic_objects_in_panel(); return DONE;
    // Resistance adds to the turns left, so recasting early wastes nothing: 21-40 turns on top of
    // what remains.
    case 33: set_cold_resist_turns(player->cold_resist_turns + random_below(20) + 21); return DONE;
    case 34: set_fire_resist_turns(player->fire_resist_turns + random_below(20) + 21); return DONE;
    case 35: set_poison_resist_turns(player->poison_resist_turns + random_below(20) + 21); return DONE;
    case 36: {
      // One roll serves all five resistances, so they are lengthened equally; if they started
      // together they also end together.
      const int r = random_below(20) + 21;
      set_acid_resist_turns(player->acid_resist_turns + r);
      set_electricity_resist_turns(player->electricity_resist_turns + r);
      set_fire_resist_turns(player->fire_resist_turns + r);
      set_cold_resist_turns(player->cold_resist_turns + r);
      set_poison_resist_turns(player->poison_resist_turns + r);
      return DONE;
    }
    case 37: set_shield_turns(player->shield_turns + random_below(20) + 31); return DONE;
    case 38:
      if (!aim(&dir)) return CANCELLED;
      launch_ball_toward(proj_sound, dir, l + 10, 2);
      return DONE;
    case 39:
      if (!aim(&dir)) return CANCELLED;
      launch_ball_toward(proj_shards, dir, 2 * l + 20, 2);
      return DONE;
    case 40:
      if (!aim(&dir)) return CANCELLED;
      launch_ball_toward(proj_poison, dir, l / 2 + 40, 3);
      return DONE;
    case 41:
      if (!aim(&dir)) return CANCELLED;
      launch_ball_toward(proj_acid, dir, l + 40, 2);
      return DONE;
    case 42:
      if (!aim(&dir)) return CANCELLED;
      launch_ball_toward(proj_ice, dir, 2 * l + 50, 3);
      return DONE;
    case 43:
      if (!aim(&dir)) return CANCELLED;
      // The level raises both the number of balls and their damage: at level 40, 4 balls of 50
      // with radius 1.
      launch_balls_repeatedly(l / 20 + 2, proj_meteor, dir, l / 2 + 30, 1);
      return DONE;
    case 44:
      if (!aim(&dir)) return CANCELLED;
      launch_beam_toward(proj_gravity, dir, 40 + roll_dice(l, 7));
      return DONE;
    case 45: create_doors_around_player(); return DONE;
    case 46: create_stairs_under_player(); return DONE;
    case 47: teleport_player_level(true); return DONE;
    case 48: toggle_word_of_recall(); return DONE;
    case 49: place_warding_glyph_under_player(); return DONE;
    case 50:
      heal_player(10);
      // Adds 26-50 turns to those left. Fear is cleared separately on the next line, after the
      // bonus has been set.
      set_hero_turns(player->hero_turns + random_below(25) + 26);
      set_afraid_turns(0);
      return DONE;
    case 51:
      heal_player(30);
      set_berserk_turns(player->berserk_turns + random_below(25) + 26);
      set_afraid_turns(0);
      return DONE;
    // The third argument is the armor bonus, the first two are the weapon's. At level 40 the armor
    // gets 2-4; below level 20 the roll can come out as 0.
    case 52: return choose_and_enchant_item(0, 0, l / 20 + random_below(3)) ? DONE : CANCELLED;
    case 53:
      // The two weapon bonuses are rolled apart, so they may differ: each is 2-5 at level 40.
      return choose_and_enchant_item(l / 20 + random_below(4), l / 20 + random_below(4), 0) ? DONE : CANCELLED;
    case 54: return choose_and_recharge_item(l + 50, false) ? DONE : CANCELLED;
    case 55: return choose_and_brand_missiles(false) ? DONE : CANCELLED;
    case 56: earthquake_around_point(player->row, player->col, 10); return DONE;
    case 57:
      if (!aim(&dir)) return CANCELLED;
      launch_ball_toward(proj_confuse_monster, dir, roll_dice(2, l), 4);
      return DONE;
    case 58:
      if (!aim(&dir)) return CANCELLED;
      // Passes a quarter of the usual beam chance: 10 instead of 40 for a CF_BEAM class at level
      // 40. The damage is 11 dice with as many sides as the level.
      launch_bolt_or_beam(b / 4, proj_nether, dir, roll_dice(11, l));
      return DONE;
    case 59: return banish_monster_symbol() ? DONE : CANCELLED;
    case 60: wreck_area_around_point(player->row, player->col, 15); return DONE;
    case 61: banish_nearby_monsters(); return DONE;
    case 62:
      if (!aim(&dir)) return CANCELLED;
      launch_bolt_or_beam(b, proj_chaos, dir, roll_dice(13, l));
      return DONE;
    case 63:
      if (!aim(&dir)) return CANCELLED;
      launch_ball_toward(proj_mana, dir, 2 * l + 300, 3);
      return DONE;
    case 64: identify_carried_and_nearby(3); return DONE;
    // A number without a case does nothing yet counts as cast, so it still costs the turn and the
    // mana.
    default: return DONE;
  }
}

// Works as the magic switch does, with its own numbering from the prayer tables. A class with
// CF_BLESS_WEAPON gets a larger level bonus on the two holy attacks, prayers 6 and 17.
int cast_prayer_book_spell(int spell) {
  const int l = level();
  const bool blessed_class = class_has(CF_BLESS_WEAPON);
  int dir = 0;
  switch (spell) {
    case 0: detect_evil_monsters_in_panel(); return DONE;
    case 1:
      heal_player(roll_dice(3, 8));
      set_cut_level(player->cut_level - 10);
      return DONE;
    case 2: set_blessed_turns(player->blessed_turns + random_below(12) + 13); return DONE;
    case 3: set_afraid_turns(0); return DONE;
    case 4: light_up_surroundings(roll_dice(2, l / 2), l / 10 + 1); return DONE;
    case 5:
      detect_traps_in_panel();
      detect_doors_in_panel();
      detect_stairs_in_panel();
      return DONE;
    case 6:
      if (!aim(&dir)) return CANCELLED;
      // At level 30 the bonus on top of 2d4 is 15 for the blessed class and 10 for others.
      launch_bolt_toward(proj_holy_orb, dir, roll_dice(2, 4) + (blessed_class ? l / 2 : l / 3));
      return DONE;
    // Halved with integer division, so one remaining turn of poison becomes 0.
    case 7: set_poisoned_turns(player->poisoned_turns / 2); return DONE;
    case 8:
      if (!aim(&dir)) return CANCELLED;
      launch_scare_monster_bolt(dir, l);
      return DONE;
    case 9: teleport_player_away(3 * l); return DONE;
    case 10:
      heal_player(roll_dice(5, 10));
      // Halves the cut and then takes 20 off: 100 becomes 30, while 40 comes out at 0 and a
      // shallower cut below it.
      set_cut_level(player->cut_level / 2 - 20);
      return DONE;
    case 11: set_blessed_turns(player->blessed_turns + random_below(24) + 25); return DONE;
    case 12: sleep_monsters_around_player(); return DONE;
    case 13: set_food_level(14999); return DONE;
    case 14: lift_equipment_curses(false); return DONE;
    case 15:
      // Fire and cold are rolled separately here, so the two may run out at different times, 11-20
      // turns being added to each.
      set_fire_resist_turns(player->fire_resist_turns + random_below(10) + 11);
      set_cold_resist_turns(player->cold_resist_turns + random_below(10) + 11);
      return DONE;
    case 16: set_poisoned_turns(0); return DONE;
    case 17:
      if (!aim(&dir)) return CANCELLED;
      // At level 30 the damage is 3d6 + 45 for the blessed class and 3d6 + 37 for others, and the
      // radius grows from 2 to 3.
      launch_wide_ball_toward(proj_holy_orb, dir, roll_dice(3, 6) + l + (blessed_class ? l / 2 : l / 4),
                              l >= 30 ? 3 : 2);
      return DONE;
    case 18: return heal_and_cure(roll_dice(8, 10), false, true);
    case 19: set_see_invisible_turns(player->see_invisible_turns + random_below(24) + 25); return DONE;
    case 20:
      // The level sets the greater part of the duration: 91-115 turns are added at level 30.
      set_protection_from_evil_turns(player->protection_from_evil_turns + random_below(25) + 3 * l + 1);
      return DONE;
    case 21: earthquake_around_point(player->row, player->col, 10); return DONE;
    case 22: map_local_area(); return DONE;
    case 23: return heal_and_cure(roll_dice(12, 10), true, true);
    case 24: turn_undead_in_view(l); return DONE;
    case 25: set_blessed_turns(player->blessed_turns + random_below(48) + 49); return DONE;
    // A flat roll from 1 to three times the level, so 1-90 at level 30; prayer 41 raises the top
    // to four times.
    case 26: dispel_undead_in_view(random_below(3 * l) + 1); return DONE;
    case 27: return heal_and_cure(325, true, true);
    case 28: dispel_evil_in_view(random_below(3 * l) + 1); return DONE;
    case 29: place_warding_glyph_under_player(); return DONE;
    case 30:
      // The dispelling is done before the healing and the cures, each of which is called by itself
      // because heal_and_cure does not cover fear or poison.
      dispel_evil_in_view(random_below(4 * l) + 1);
      heal_player(1500);
      set_afraid_turns(0);
      set_poisoned_turns(0);
      set_stun_level(0);
      set_cut_level(0);
      return DONE;
    case 31: detect_monsters_in_panel(); return DONE;
    case 32: detect_everything_in_panel(); return DONE;
    case 33: return choose_and_identify_item() ? DONE : CANCELLED;
    case 34: probe_target_monster(); return DONE;
    case 35: light_entire_level(); return DONE;
    case 36: return heal_and_cure(roll_dice(5, 15), false, true);
    case 37: return heal_and_cure(roll_dice(12, 15), true, true);
    case 38: return heal_and_cure(2000, true, true);
    case 39:
      for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) restore_player_stat(stat);
      return DONE;
    case 40: restore_player_experience(); return DONE;
    case 41: dispel_undead_in_view(random_below(4 * l) + 1); return DONE;
    case 42: dispel_evil_in_view(random_below(4 * l) + 1); return DONE;
    case 43:
      // The message depends on the result, but the prayer counts as cast even when no monster was
      // sent away.
      if (teleport_away_evil_in_view(100)) print_message("神の御力が邪悪を打ち倒した！");
      return DONE;
    case 44: wreck_area_around_point(player->row, player->col, 15); return DONE;
    case 45:
      if (!aim(&dir)) return CANCELLED;
      launch_drain_life_bolt(dir, 200);
      return DONE;
    case 46: destroy_doors_and_traps_around_player(); return DONE;
    case 47: return choose_and_recharge_item(15, false) ? DONE : CANCELLED;
    case 48: lift_equipment_curses(true); return DONE;
    // Both rolls have 1 added, so each weapon bonus is 1-4 and cannot be 0, unlike the magic
    // spell's at low levels.
    case 49: return choose_and_enchant_item(random_below(4) + 1, random_below(4) + 1, 0) ? DONE : CANCELLED;
    case 50: return choose_and_enchant_item(0, 0, random_below(3) + 2) ? DONE : CANCELLED;
    case 51: brand_weapon_fire_or_cold(false); return DONE;
    case 52: teleport_player_away(10); return DONE;
    case 53: teleport_player_away(8 * l); return DONE;
    case 54:
      if (!aim(&dir)) return CANCELLED;
      launch_teleport_other_beam(dir);
      return DONE;
    case 55: teleport_player_level(true); return DONE;
    case 56: toggle_word_of_recall(); return DONE;
    case 57:
      // With the ironman option on, the level changes only for a winner. Otherwise nothing
      // happens, but DONE is still returned, so the turn and the mana are spent.
      if (is_option_on(OPT_ADULT_IRONMAN) && !player->winner) {
        print_message("何も起きなかった。");
      } else {
        print_message("世界が変わった！");
        // Sets a flag and nothing more; the level is not replaced inside this call, so the cost is
        // still charged after it returns.
        player->leaving = 1;
      }
      return DONE;
    case 58: identify_carried_and_nearby(3); return DONE;
    default: return DONE;
  }
}

// Gives the text that follows the failure column for a spell already cast once. Each text begins
// with a space because the list line puts the note straight after the percent sign.
const char *build_spell_info(int spell, int realm) {
  // The buffer is static so that the pointer outlives the call, but the next call overwrites it;
  // use or copy the text first. Emptying it at once makes spells without a case come back as "".
  static char info[80];
  info[0] = 0;
  const int l = level();
  if (realm == TVAL_MAGIC_BOOK) {
    switch (spell) {
      case 0: format_bounded(info, sizeof info, " 損傷:%dd4", 3 + (l - 1) / 5); break;
      case 2: format_bounded(info, sizeof info, " 範囲:10"); break;
      case 5: format_bounded(info, sizeof info, " 治癒:2d10"); break;
      case 8: format_bounded(info, sizeof info, " 損傷:%d", l / 2 + 10); break;
      case 10: format_bounded(info, sizeof info, " 損傷:%dd6", 3 + (l - 5) / 6); break;
      case 14: format_bounded(info, sizeof info, " 範囲:%d", 5 * l); break;
      // The dice are written out here although the cast passes none to launch_weak_light_beam, so
      // this text has to be kept in step with that function by hand.
      case 15: format_bounded(info, sizeof info, " 損傷:6d8"); break;
      case 16: format_bounded(info, sizeof info, " 損傷:%dd8", 5 + (l - 5) / 4); break;
      case 21: format_bounded(info, sizeof info, " 損傷:%dd8", 6 + (l - 5) / 4); break;
      case 25: format_bounded(info, sizeof info, " 損傷:%dd8", 8 + (l - 5) / 4); break;
      case 27: format_bounded(info, sizeof info, " 損傷:%d", l + 30); break;
      // Describes a fresh cast; the 1-5 turns added while already hasted are not shown.
      case 29: format_bounded(info, sizeof info, " 期間:%d+d20", l); break;
      case 31: format_bounded(info, sizeof info, " 損傷:%d", l + 55); break;
      // "20+d20" is the same range as random_below(20) + 21 in the casts, 21-40, since
      // random_below starts from 0.
      case 33: case 34: case 35: case 36: format_bounded(info, sizeof info, " 期間:20+d20"); break;
      case 37: format_bounded(info, sizeof info, " 期間:30+d20"); break;
      case 38: format_bounded(info, sizeof info, " 損傷:%d", l + 10); break;
      case 39: format_bounded(info, sizeof info, " 損傷:%d", 2 * l + 20); break;
      case 40: format_bounded(info, sizeof info, " 損傷:%d", l / 2 + 40); break;
      case 41: format_bounded(info, sizeof info, " 損傷:%d", l + 40); break;
      case 42: format_bounded(info, sizeof info, " 損傷:%d", 2 * l + 50); break;
      // Shows damage and number of balls, "50x4" at level 40, in the reverse of the order in which
      // the cast passes them.
      case 43: format_bounded(info, sizeof info, " 損傷:%dx%d", l / 2 + 30, l / 20 + 2); break;
      case 44: format_bounded(info, sizeof info, " 損傷:40+%dd7", l); break;
      case 50: case 51: format_bounded(info, sizeof info, " 期間:25+d25"); break;
      case 58: format_bounded(info, sizeof info, " 損傷:11d%d", l); break;
      case 62: format_bounded(info, sizeof info, " 損傷:13d%d", l); break;
      case 63: format_bounded(info, sizeof info, " 損傷:%d", 2 * l + 300); break;
      default: break;
    }
  } else if (realm == TVAL_PRAYER_BOOK) {
    // The same class test as in the cast, so that the bonuses listed for prayers 6 and 17 match
    // the damage dealt.
    const bool blessed_class = class_has(CF_BLESS_WEAPON);
    switch (spell) {
      case 1: format_bounded(info, sizeof info, " 治癒:3d8"); break;
      case 2: format_bounded(info, sizeof info, " 期間:12+d12"); break;
      case 6: format_bounded(info, sizeof info, " %d+2d4", blessed_class ? l / 2 : l / 3); break;
      case 9: format_bounded(info, sizeof info, " 範囲:%d", 3 * l); break;
      case 10: format_bounded(info, sizeof info, " 治癒:5d10"); break;
      case 11: case 19: format_bounded(info, sizeof info, " 期間:24+d24"); break;
      case 15: format_bounded(info, sizeof info, " 期間:10+d10"); break;
      // Puts the level and the class bonus into one number: "45+3d6" at level 30 for the blessed
      // class.
      case 17: format_bounded(info, sizeof info, " %d+3d6", l + (blessed_class ? l / 2 : l / 4)); break;
      case 18: format_bounded(info, sizeof info, " 治癒:8d10"); break;
      case 20: format_bounded(info, sizeof info, " 期間:%d+d25", 3 * l); break;
      case 23: format_bounded(info, sizeof info, " 治癒:12d10"); break;
      case 25: format_bounded(info, sizeof info, " 期間:48+d48"); break;
      // The top of the roll is shown, not an average: "d90" at level 30 means 1-90.
      case 26: case 28: format_bounded(info, sizeof info, " 損傷:d%d", 3 * l); break;
      case 27: format_bounded(info, sizeof info, " 治癒:325"); break;
      case 30: format_bounded(info, sizeof info, " 治癒:1500"); break;
      case 36: format_bounded(info, sizeof info, " 治癒:5d15"); break;
      case 37: format_bounded(info, sizeof info, " 治癒:12d15"); break;
      case 38: format_bounded(info, sizeof info, " 治癒:2000"); break;
      case 41: case 42: format_bounded(info, sizeof info, " 損傷:d%d", 4 * l); break;
      case 45: format_bounded(info, sizeof info, " 損傷:200"); break;
      case 52: format_bounded(info, sizeof info, " 範囲:10"); break;
      case 53: format_bounded(info, sizeof info, " 範囲:%d", 8 * l); break;
      default: break;
    }
  }
  return info;
}
