// The derived values of the player record: light radius, bonuses, maximum hit points,
// maximum mana and the spells that may be learned.
#include "player/player_calcs.h"

#include <algorithm>
#include <cstdint>

#include "commands/spell_books.h"
#include "data/flag_names.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "player/options.h"
#include "player/player.h"
#include "player/equipment_view.h"
#include "player/player_tables.h"
#include "player/race_class.h"
#include "player/sidebar.h"

namespace {

// The three ammunition values are also what calc_bonuses stores in ammo_tval to tell which
// missiles the launcher fires.
constexpr int TVAL_SHOT = 16, TVAL_ARROW = 17, TVAL_BOLT = 18;
constexpr int TVAL_POLEARM = 22, TVAL_SWORD = 23;
constexpr int TVAL_GLOVES = 31, TVAL_LIGHT = 39, TVAL_MAGIC_BOOK = 90;
constexpr int SVAL_TORCH = 0, SVAL_LANTERN = 1;

bool game_has_started() { return *interface_links.game_started != 0; }

// Totals are summed in long and narrowed through here, so a sum of 40000 is stored as 32767
// instead of wrapping to a negative number.
int16_t clamp16(long value) {
  return static_cast<int16_t>(std::clamp<long>(value, INT16_MIN, INT16_MAX));
}

// The ability flags given by the second and third object flag words, in record order. The
// glowing flag is left to the caller (equipment LITE does not make the player glow).
void copy_ability_flags(uint32_t f2, uint32_t f3) {
  // Flags are set here and never cleared, so calls for the race and for each worn item add up to a
  // union. The caller has to zero the flags beforehand, or abilities of removed equipment would
  // remain.
  player_record &p = *player;
  if (f3 & TR3_SLOW_DIGEST) p.slow_digestion = 1;
  if (f3 & TR3_FEATHER) p.feather_fall = 1;
  if (f3 & TR3_REGEN) p.regeneration = 1;
  if (f3 & TR3_TELEPATHY) p.telepathy = 1;
  if (f3 & TR3_SEE_INVIS) p.see_invisible = 1;
  if (f3 & TR3_FREE_ACT) p.free_action = 1;
  if (f3 & TR3_HOLD_LIFE) p.hold_life = 1;
  if (f3 & TR3_IMPACT) p.impact = 1;
  if (f3 & TR3_AGGRAVATE) p.aggravation = 1;
  if (f3 & TR3_TELEPORT) p.random_teleportation = 1;
  if (f3 & TR3_DRAIN_EXP) p.experience_drain = 1;
  if (f3 & TR3_BLESSED) p.blessed_weapon = 1;

  // Immunities, resistances and sustains each follow the record order of their flags.
  static const uint32_t immunities[] = {TR2_IM_ACID, TR2_IM_ELEC, TR2_IM_FIRE, TR2_IM_COLD,
                                        TR2_IM_POIS};
  static const uint32_t resistances[] = {
      TR2_RES_ACID,  TR2_RES_ELEC,  TR2_RES_FIRE,  TR2_RES_COLD,  TR2_RES_POIS,  TR2_RES_FEAR,
      TR2_RES_LITE,  TR2_RES_DARK,  TR2_RES_BLIND, TR2_RES_CONFU, TR2_RES_SOUND, TR2_RES_SHARD,
      TR2_RES_NEXUS, TR2_RES_NETHR, TR2_RES_CHAOS, TR2_RES_DISEN};
  static const uint32_t sustains[] = {TR2_SUST_STR, TR2_SUST_INT, TR2_SUST_WIS,
                                      TR2_SUST_DEX, TR2_SUST_CON, TR2_SUST_CHR};
  // The counter runs on through the three loops and advances for absent flags too, which keeps it
  // in step with the table behind player_ability_flag. TR2_RES_FEAR, the sixth resistance, lands
  // on 5 + 5 = 10, the position of resist_fear. A flag added to one list must be added at the same
  // place in the other.
  int n = 0;
  for (uint32_t bit : immunities) {
    if (f2 & bit) player_ability_flag(n) = 1;
    n++;
  }
  for (uint32_t bit : resistances) {
    if (f2 & bit) player_ability_flag(n) = 1;
    n++;
  }
  for (uint32_t bit : sustains) {
    if (f2 & bit) player_ability_flag(n) = 1;
    n++;
  }
}

bool equipment_in(int slot, equipment_slot_view *view) {
  *view = equipment_slot_view{};
  // A slot counts as filled only if the lookup succeeds and the object has a nonzero kind. The
  // view is reset beforehand because calc_bonuses reads the weight of the bow and the weapon
  // without first asking whether there is one.
  return view_worn_object(slot, view) && view->kind != 0;
}

int spell_stat_index() {
  int stat = player_class_record().spell_stat;
  // A class without a valid spell stat gets index 0, which keeps the table lookups in the mana and
  // spell calculations within bounds.
  if (stat < 0 || stat >= PLAYER_STAT_COUNT) return 0;
  return player->stat_index[stat];
}

int casting_levels() {
  // Counts the first casting level itself: a class that starts at level 5 has 1 casting level at
  // level 5, 6 at level 10, and 0 below level 5.
  return std::max(0, player->char_level - player_class_record().first_spell_level + 1);
}

int spell_level(int spell) { return player_class_record().spells[spell].level; }

const char *spell_name(int spell) {
  return spell_name_text(player_class_record().spell_book, spell);
}

// Gives the word for "spell" to classes that use magic books and the word for "prayer" to the
// others, for use in the messages below.
const char *spell_noun() { return player_class_uses_magic_books() ? "呪文" : "祈り"; }

// Marks a learned spell forgotten, with its message.
void forget_spell(int spell) {
  // The SPELL_CAST bit and the entry in spell_order are kept, so calc_spells_learnable can later
  // restore the spell in its original learning order.
  player->spell_state[spell] = static_cast<uint8_t>(
      (player->spell_state[spell] & ~SPELL_LEARNED) | SPELL_FORGOTTEN);
  print_message_format("%sの%sを忘れてしまった。", spell_name(spell), spell_noun());
  // The freed place is counted at once. The loop that removes surplus spells depends on this to
  // reach zero and stop.
  player->spells_to_learn++;
}

}  // namespace

// Sums the light of everything worn, so several sources add up: a plain burning lantern (2), one
// other item with the LITE flag (1) and a glowing race (1) give radius 4. An object of the light
// type is judged by the first branch alone, and its own LITE flag adds nothing.
void calc_light_radius() {
  player_record &p = *player;
  int radius = 0;
  for (int slot = SLOT_WEAPON; slot < INVENTORY_SLOT_COUNT; slot++) {
    equipment_slot_view o;
    if (!equipment_in(slot, &o)) continue;
    if (o.tval == TVAL_LIGHT) {
      // An artifact light gives its 3 without a look at the timeout; lanterns and torches need a
      // timeout above zero to count.
      if (o.artifact) {
        radius += 3;
      } else if (o.sval == SVAL_LANTERN && o.timeout > 0) {
        // A lantern with the dark resistance flag gives 3, one with neither flag 2, and one with
        // just the light resistance flag 1. A negative pval brings any burning lantern that is not
        // an artifact down to 1.
        if ((o.flags[1] & TR2_RES_DARK) && o.pval >= 0) radius += 3;
        else if (!(o.flags[1] & TR2_RES_LITE) && o.pval >= 0) radius += 2;
        else radius += 1;
      } else if (o.sval == SVAL_TORCH && o.timeout > 0) {
        radius += 1;
      }
    } else if (o.flags[2] & TR3_LITE) {
      radius += 1;
    }
  }
  // Glowing comes from the race alone; its flag word is read directly, so the radius is right
  // even before the first bonus calculation has set the ability flag.
  if (player_race_record().flags[2] & TR3_LITE) radius += 1;
  // The cut applies to a radius above 1, so a player without light stays at 0 while running.
  if (p.running && is_option_on(OPT_VIEW_REDUCE_LITE) && radius > 1) radius = 1;
  p.light_radius = static_cast<int16_t>(radius);
  // Raised even when the radius is unchanged. Within process_update_flags both bits are served
  // later in the same pass if screen work is allowed.
  p.pending_update_flags |= update_view | update_monsters;
}

// Rebuilds the combat values, skills, speed, stats and ability flags from race, class, worn
// equipment and timers, never by adjusting the previous result. The old values are saved first and
// compared at the end, and the differences decide which further updates, redraws and messages
// follow. Hit points, mana and spells are not computed here but requested through their update
// bits.
void calc_bonuses() {
  player_record &p = *player;
  const p_race_record &race = player_race_record();
  const p_class_record &cls = player_class_record();

  // 1. Values whose change is announced or redrawn.
  const uint8_t old_telepathy = p.telepathy, old_see_invisible = p.see_invisible;
  // These copies must be taken before the reset, since the fields are overwritten during the
  // calculation and the comparisons at the end need the previous state.
  const int16_t old_speed = p.speed, old_shown_ac = p.shown_ac, old_shown_to_ac = p.shown_to_ac;
  const int16_t old_stealth = p.skill_stealth;
  int16_t old_shown[PLAYER_STAT_COUNT], old_top[PLAYER_STAT_COUNT], old_index[PLAYER_STAT_COUNT];
  for (int i = 0; i < PLAYER_STAT_COUNT; i++) {
    old_shown[i] = p.stat_shown[i];
    old_top[i] = p.stat_top[i];
    old_index[i] = p.stat_index[i];
  }
  const uint8_t old_weapon_heavy = p.weapon_too_heavy, old_launcher_heavy = p.launcher_too_heavy;
  const uint8_t old_weapon_unsuitable = p.weapon_unsuitable;
  const uint8_t old_launcher_unsuitable = p.launcher_unsuitable;

  // 2. Reset.
  long speed = 110;
  // One blow is also the final value for bare hands and for a weapon that is too heavy, because
  // the weapon step skips both. Without a launcher the shots, multiplier and ammunition type
  // likewise keep these zeros.
  p.blows = 1;
  p.shots = 0;
  p.ammo_multiplier = 0;
  p.ammo_tval = 0;
  for (int i = 0; i < PLAYER_STAT_COUNT; i++) p.stat_bonus[i] = 0;
  long to_hit = 0, to_dam = 0, to_ac = 0, base_ac = 0;
  long shown_to_hit = 0, shown_to_dam = 0, shown_to_ac = 0, shown_ac = 0;
  // copy_ability_flags can only set flags, so they have to be cleared before the race and the
  // equipment are read.
  for (int n = 0; n < PLAYER_ABILITY_COUNT; n++) player_ability_flag(n) = 0;
  p.weapon_unsuitable = 0;
  p.launcher_unsuitable = 0;
  long infravision = race.infravision;
  long skill[SKILL_COUNT];  // disarm, device, save, stealth, search, perception, melee, missile
  // Both source arrays must follow the order of the enum below, since the same index is used for
  // all of them.
  for (int i = 0; i < SKILL_COUNT; i++) skill[i] = race.skill_adj[i] + cls.skill_base[i];
  enum { DISARM, DEVICE, SAVE, STEALTH, SEARCH, PERCEPTION, MELEE, MISSILE };
  // Throwing starts from the missile skill but is kept apart, so the launcher adjustments in step
  // 14 do not touch it.
  long skill_throw = skill[MISSILE];
  long digging = 0;

  // 3. Intrinsic abilities.
  uint32_t f2 = race.flags[1], f3 = race.flags[2];
  // The class grants fear resistance from level 30 by adding the bit to the race flags, and the
  // normal copying then sets it.
  if ((cls.flags & CF_BRAVERY_30) && p.char_level >= 30) f2 |= TR2_RES_FEAR;
  copy_ability_flags(f2, f3);
  if (f3 & TR3_LITE) p.glowing = 1;

  // 4. Equipment.
  long extra_blows = 0, extra_shots = 0, extra_might = 0;
  static const uint32_t stat_flags[PLAYER_STAT_COUNT] = {TR1_STR, TR1_INT, TR1_WIS,
                                                         TR1_DEX, TR1_CON, TR1_CHR};
  for (int slot = SLOT_WEAPON; slot < INVENTORY_SLOT_COUNT; slot++) {
    equipment_slot_view o;
    if (!equipment_in(slot, &o)) continue;
    const uint32_t f1 = o.flags[0];
    // One pval serves every bonus the object carries: with pval 2 and the strength and speed flags
    // it gives +2 to each. A negative pval turns them into penalties.
    for (int i = 0; i < PLAYER_STAT_COUNT; i++)
      if (f1 & stat_flags[i]) p.stat_bonus[i] = clamp16(p.stat_bonus[i] + o.pval);
    if (f1 & TR1_STEALTH) skill[STEALTH] += o.pval;
    if (f1 & TR1_SEARCH) {
      // A pval of 2 adds 10 to both skills; for tunneling the factor is 20, so the same pval adds
      // 40.
      skill[SEARCH] += o.pval * 5;
      skill[PERCEPTION] += o.pval * 5;
    }
    if (f1 & TR1_INFRA) infravision += o.pval;
    if (f1 & TR1_TUNNEL) digging += o.pval * 20;
    if (f1 & TR1_SPEED) speed += o.pval;
    if (f1 & TR1_BLOWS) extra_blows += o.pval;
    if (f1 & TR1_SHOTS) extra_shots += o.pval;
    if (f1 & TR1_MIGHT) extra_might += o.pval;
    copy_ability_flags(o.flags[1], o.flags[2]);

    base_ac += o.armor;
    shown_ac += o.armor;
    to_ac += o.to_ac;
    // The true total takes every bonus, the shown total only those of known objects. All later
    // adjustments go to both, so any gap between the two comes from equipment the player has not
    // identified.
    if (o.known) shown_to_ac += o.to_ac;
    // The hit and damage bonuses of the weapon and the launcher stay out of the player's own
    // totals. Their flags and armor values were already counted above.
    if (slot == SLOT_WEAPON || slot == SLOT_BOW) continue;
    to_hit += o.to_hit;
    to_dam += o.to_dam;
    if (o.known) {
      shown_to_hit += o.to_hit;
      shown_to_dam += o.to_dam;
    }
  }

  // 5. Infravision sees as far as the light reaches too.
  if (infravision != 0) infravision += p.light_radius;

  // 6. Stats.
  for (int i = 0; i < PLAYER_STAT_COUNT; i++) {
    int bonus = p.stat_bonus[i];
    // With this option race and class adjustments are applied at every calculation on top of the
    // equipment bonus; without it only equipment changes the base stats.
    if (is_option_on(OPT_ADULT_MAXIMIZE)) bonus += race.stat_adj[i] + cls.stat_adj[i];
    p.stat_top[i] = clamp16(adjust_stat_value(p.stat_max[i], bonus));
    p.stat_shown[i] = clamp16(adjust_stat_value(p.stat_cur[i], bonus));
    // The index comes from the current stat, not the maximal one, so a drained stat weakens
    // everything looked up below. It must be set before the steps that use the stat tables.
    p.stat_index[i] = static_cast<int16_t>(stat_value_to_index(p.stat_shown[i]));
  }
  const int str_index = p.stat_index[STAT_STR], dex_index = p.stat_index[STAT_DEX];

  // 7. Timed effects.
  if (p.stun_level > 50) {
    to_hit -= 20, shown_to_hit -= 20, to_dam -= 20, shown_to_dam -= 20;
  } else if (p.stun_level > 0) {
    to_hit -= 5, shown_to_hit -= 5, to_dam -= 5, shown_to_dam -= 5;
  }
  if (p.invulnerable_turns) to_ac += 100, shown_to_ac += 100;
  if (p.blessed_turns) {
    to_ac += 5, shown_to_ac += 5;
    to_hit += 10, shown_to_hit += 10;
  }
  if (p.shield_turns) to_ac += 50, shown_to_ac += 50;
  // Heroism and berserk strength stack to +36 to hit when both are active.
  if (p.hero_turns) to_hit += 12, shown_to_hit += 12;
  if (p.berserk_turns) {
    to_hit += 24, shown_to_hit += 24;
    to_ac -= 10, shown_to_ac -= 10;
  }
  // Haste and slowness are tested separately, so they cancel out when both run.
  if (p.haste_turns) speed += 10;
  if (p.slow_turns) speed -= 10;
  if (p.see_invisible_turns) p.see_invisible = 1;
  if (p.infravision_turns) infravision += 5;
  if (p.hero_turns || p.berserk_turns) p.resist_fear = 1;

  // 8. Burden, a full stomach and searching slow the player.
  const long weight_limit = stat_weight_limit_by_str[str_index];
  // Weights are in tenth pounds. If the table gives 10, a load up to 500 is free and each full 100
  // beyond it costs one point of speed: 730 gives 230 / 100 = 2. The table entries must be
  // nonzero, as they also form the divisor.
  if (p.total_weight > weight_limit * 50) speed -= (p.total_weight - weight_limit * 50) / (weight_limit * 10);
  if (p.food >= 15000) speed -= 10;
  if (p.search_mode) speed -= 10;

  // 9. Dexterity quickens.
  speed += stat_speed_by_dex[dex_index];
  // The limits apply to the finished sum, so a penalty that would go below 0 can still be offset
  // by the dexterity bonus.
  p.speed = static_cast<int16_t>(std::clamp<long>(speed, 0, 199));

  // 10. Stat bonuses to armor and combat.
  to_ac += stat_ac_by_dex[dex_index];
  shown_to_ac += stat_ac_by_dex[dex_index];
  to_dam += stat_damage_by_str[str_index];
  shown_to_dam += stat_damage_by_str[str_index];
  to_hit += stat_to_hit_by_dex[dex_index] + stat_to_hit_by_str[str_index];
  shown_to_hit += stat_to_hit_by_dex[dex_index] + stat_to_hit_by_str[str_index];

  // 11. Stat bonuses to skills.
  skill[STEALTH] += 1;
  skill[DISARM] += stat_disarm_by_dex[dex_index] + stat_disarm_by_int[p.stat_index[STAT_INT]];
  skill[DEVICE] += stat_device_by_int[p.stat_index[STAT_INT]];
  skill[SAVE] += stat_save_by_wis[p.stat_index[STAT_WIS]];
  digging += stat_digging_by_str[str_index];

  // 12. Experience.
  for (int i = 0; i < SKILL_COUNT; i++) skill[i] += cls.skill_growth[i] * p.char_level / 10;
  skill_throw += cls.skill_growth[MISSILE] * p.char_level / 10;

  // 13. Limits.
  if (digging < 1) digging = 1;
  skill[STEALTH] = std::clamp<long>(skill[STEALTH], 0, 30);

  // 14. The launcher.
  const int hold = stat_wield_limit_by_str[str_index];
  equipment_slot_view bow;
  const bool has_bow = equipment_in(SLOT_BOW, &bow);
  // The limit is in pounds and the object weight in tenth pounds, hence the division. A limit of
  // 12 with a launcher of 150 gives (12 - 15) * 2 = -6 to hit, and an empty slot has no weight to
  // exceed the limit.
  p.launcher_too_heavy = hold < bow.weight / 10;
  if (p.launcher_too_heavy) {
    to_hit += (hold - bow.weight / 10) * 2;
    shown_to_hit += (hold - bow.weight / 10) * 2;
  }
  if (has_bow) {
    long shots = 1;
    int multiplier = 0;
    // The kind of launcher fixes the ammunition and the base multiplier. A value not listed leaves
    // the ammunition type at 0.
    switch (bow.sval) {
      case 2:
        p.ammo_tval = TVAL_SHOT, multiplier = 2;
        // At level 30 this adds 30 / 4 + 3 = 10, with the division rounding down.
        if (cls.flags & CF_ROGUE_COMBAT) skill[MISSILE] += p.char_level / 4 + 3;
        break;
      case 12: p.ammo_tval = TVAL_ARROW, multiplier = 2; break;
      case 13: p.ammo_tval = TVAL_ARROW, multiplier = 3; break;
      case 23: p.ammo_tval = TVAL_BOLT, multiplier = 3; break;
      case 24: p.ammo_tval = TVAL_BOLT, multiplier = 4; break;
      default: break;
    }
    if ((cls.flags & CF_BLESS_WEAPON) &&
        (bow.sval == 12 || bow.sval == 13 || bow.sval == 23 || bow.sval == 24)) {
      skill[MISSILE] -= 6;
      p.launcher_unsuitable = 1;
    }
    // A launcher that is too heavy still fires one shot at its base multiplier, but gains nothing
    // from extra shots, extra might or the class.
    if (!p.launcher_too_heavy) {
      shots += extra_shots;
      multiplier += static_cast<int>(extra_might);
      if (p.char_level > 25 && (((cls.flags & CF_EXTRA_SHOT) && p.ammo_tval == TVAL_SHOT) ||
                                ((cls.flags & CF_EXTRA_ARROW) && p.ammo_tval == TVAL_ARROW)))
        shots++;
    }
    // Equipment with a negative shots bonus cannot take away the last shot.
    if (shots < 1) shots = 1;
    p.shots = clamp16(shots);
    p.ammo_multiplier = static_cast<uint8_t>(std::clamp(multiplier, 0, 255));
  }

  // 15. The weapon.
  equipment_slot_view weapon;
  const bool has_weapon = equipment_in(SLOT_WEAPON, &weapon);
  p.weapon_too_heavy = hold < weapon.weight / 10;
  if (p.weapon_too_heavy) {
    to_hit += (hold - weapon.weight / 10) * 2;
    shown_to_hit += (hold - weapon.weight / 10) * 2;
  }
  if (has_weapon && !p.weapon_too_heavy) {
    // With dexterity index 20, strength index 15, a blow multiplier of 5 and level 30 this is 33 *
    // (12 + 15 + 13) = 1320, which falls in the range for 3 blows.
    const long x = (dex_index + 13L) * (cls.blow_multiplier * p.char_level / 12 + str_index + 13L);
    long blows = x < 750 ? 1 : x < 1000 ? 2 : x < 1350 ? 3 : x < 1800 ? 4 : 5;
    // A heavy weapon costs one blow. At strength index 15 the limit is 150: a weight of 100 gives
    // 120 and passes, while 170 gives 155 and loses the blow.
    if (weapon.weight / 2 + 70 > str_index * 10) blows--;
    if (blows > cls.max_blows) blows = cls.max_blows;
    // Added after the class maximum, so blows from equipment may exceed it. The floor of 1 then
    // catches negative bonuses, and the class's extra attack from level 26 comes on top of both.
    blows += extra_blows;
    if (blows < 1) blows = 1;
    digging += weapon.weight / 10;
    if (p.char_level > 25 && (cls.flags & CF_EXTRA_ATTACK)) blows++;
    p.blows = clamp16(blows);
  }

  // 16. A priest's edged weapon.
  if ((cls.flags & CF_BLESS_WEAPON) && !p.blessed_weapon && has_weapon &&
      (weapon.tval == TVAL_SWORD || weapon.tval == TVAL_POLEARM)) {
    // The exemption looks at the player's ability flag, which any worn object with the blessed
    // flag sets, not just the weapon.
    to_hit -= 4, shown_to_hit -= 4, to_dam -= 4, shown_to_dam -= 4;
    p.weapon_unsuitable = 1;
  }

  p.to_hit = clamp16(to_hit);
  p.to_dam = clamp16(to_dam);
  p.to_ac = clamp16(to_ac);
  p.base_ac = clamp16(base_ac);
  p.shown_to_hit = clamp16(shown_to_hit);
  p.shown_to_dam = clamp16(shown_to_dam);
  p.shown_to_ac = clamp16(shown_to_ac);
  p.shown_ac = clamp16(shown_ac);
  p.infravision = clamp16(infravision);
  p.skill_disarm = clamp16(skill[DISARM]);
  p.skill_device = clamp16(skill[DEVICE]);
  p.skill_save = clamp16(skill[SAVE]);
  p.skill_stealth = clamp16(skill[STEALTH]);
  p.skill_search = clamp16(skill[SEARCH]);
  p.skill_perception = clamp16(skill[PERCEPTION]);
  p.skill_melee = clamp16(skill[MELEE]);
  p.skill_missile = clamp16(skill[MISSILE]);
  p.skill_throw = clamp16(skill_throw);
  p.skill_digging = clamp16(digging);

  // 17. Stat changes.
  for (int i = 0; i < PLAYER_STAT_COUNT; i++) {
    // The derived values are compared, so a drained base stat, new equipment or a changed option
    // are all noticed in the same way.
    if (p.stat_top[i] != old_top[i] || p.stat_shown[i] != old_shown[i]) {
      p.pending_redraw_flags |= redraw_stats;
      p.pending_window_flags |= window_character | window_character_flags;
    }
    if (p.stat_index[i] != old_index[i]) {
      // The tables are read by index, so a stat change that leaves the index alone cannot alter
      // hit points or mana and requests neither. The requested calculations run later in the same
      // process_update_flags pass.
      if (i == STAT_CON) p.pending_update_flags |= update_hit_points;
      if ((i == STAT_INT || i == STAT_WIS) && cls.spell_stat == i)
        p.pending_update_flags |= update_mana | update_spells;
    }
  }

  // 18. The noise of the player's movement.
  if (p.skill_stealth != old_stealth || p.skill_stealth == 0) {
    // Each point of stealth removes a fifth, rounded down: 3 points give 1600, 1280, then 1024.
    // The floor of 50 is reached at 17 points. Stealth 0 always takes this path, because a fresh
    // record already holds 0 and would otherwise never receive its 2000.
    long noise = 2000;
    for (int i = 0; i < p.skill_stealth; i++) {
      noise = noise * 4 / 5;
      if (noise < 50) {
        noise = 50;
        break;
      }
    }
    p.base_noise = static_cast<int16_t>(noise);
  }

  // 19. Other changes.
  if (p.telepathy != old_telepathy || p.see_invisible != old_see_invisible)
    p.pending_update_flags |= update_monsters;
  if (p.speed != old_speed) p.pending_redraw_flags |= redraw_speed;
  if (p.shown_ac != old_shown_ac || p.shown_to_ac != old_shown_to_ac) {
    p.pending_redraw_flags |= redraw_armor;
    p.pending_window_flags |= window_character | window_character_flags;
  }

  // 20. Messages.
  if (quiet_recalc_count) return;
  // When a burden ends, the message depends on whether a launcher is still worn or was taken off.
  // The three comparisons below follow the same pattern.
  if (p.launcher_too_heavy != old_launcher_heavy) {
    if (p.launcher_too_heavy) print_message("こんな重い弓を装備しているのは大変だ。");
    else if (has_bow) print_message("この弓なら装備していても辛くない。");
    else print_message("重い弓を装備からはずして体が楽になった。");
  }
  if (p.weapon_too_heavy != old_weapon_heavy) {
    if (p.weapon_too_heavy) print_message("こんな重い武器を装備しているのは大変だ。");
    else if (has_weapon) print_message("この武器なら装備していても辛くない。");
    else print_message("重い武器を装備からはずして体が楽になった。");
  }
  if (p.weapon_unsuitable != old_weapon_unsuitable) {
    if (p.weapon_unsuitable)
      print_message("今の武器はどうも自分にふさわしくない気がする。鈍器か祝福された武器を使おう。");
    else if (has_weapon) print_message("今の武器は自分にふさわしい気がする。");
    else print_message("武器を装備からはずしたら随分と気が楽になった。");
  }
  if (p.launcher_unsuitable != old_launcher_unsuitable) {
    if (p.launcher_unsuitable)
      print_message("今の射撃武器はどうも自分にふさわしくない気がする。かわりにスリングを使おう。");
    else if (has_bow) print_message("今の射撃武器は自分にふさわしい気がする。");
    else print_message("射撃武器を装備からはずしたら随分と気が楽になった。");
  }
}

void calc_max_hit_points() {
  player_record &p = *player;
  // Keeps the index into the 50 rolled entries valid whatever the stored level is.
  const int level = std::clamp<int>(p.char_level, 1, PLAYER_MAX_LEVEL);
  // The constitution table holds hundredths of a hit point per level: 150 at level 20 adds 30 to
  // the rolled total. The rolls are cumulative, so a single entry is enough.
  long maximum = stat_hit_points_by_con[p.stat_index[STAT_CON]] * level / 100 +
                 p.hp_per_level[level - 1];
  // However bad the constitution, the maximum is at least one more than the level.
  if (maximum < level + 1) maximum = level + 1;
  maximum = std::min<long>(maximum, INT16_MAX);
  // Leaving early also keeps the current hit points from being rescaled and rounded when nothing
  // changed.
  if (maximum == p.max_hp) return;

  // Hit points keep their whole percentage of the maximum.
  const long percent = p.max_hp ? static_cast<long>(p.hp) * 100 / p.max_hp : 100;
  if (level_up_flag && maximum > p.max_hp)
    print_message_format("最大ヒット・ポイントが %d 増加した！", static_cast<int>(maximum - p.max_hp));
  p.max_hp = static_cast<int16_t>(maximum);
  const long scaled = maximum * percent;
  // With 45 of 60 hit points the percentage is 75, and a new maximum of 80 gives (6000 + 50) / 100
  // = 60. Negative hit points are rounded on their absolute value, so they stay symmetrical. A
  // previous maximum of 0 counts as 100 percent and starts the character at full health.
  p.hp = clamp16(scaled >= 0 ? (scaled + 50) / 100 : -((-scaled + 50) / 100));
  p.hp_frac = 0;
  p.pending_redraw_flags |= redraw_hit_points;
  p.pending_window_flags |= window_character | window_character_flags;
}

void calc_max_mana() {
  player_record &p = *player;
  const p_class_record &cls = player_class_record();
  // For a class that casts nothing the stored mana and both hampering flags are left as they are.
  if (!player_class_casts_spells()) return;
  const uint8_t old_gloves = p.gloves_hamper_casting, old_armor = p.armor_hampers_casting;

  // The smaller divisor favors magic books: 20 casting levels with a table value of 150 give 3000
  // / 70 = 42, against 30 for other casters. The next line adds one to any nonzero result, so a
  // character who cannot cast yet stays at 0.
  long mana = casting_levels() * stat_mana_per_level[spell_stat_index()] /
              (cls.spell_book == TVAL_MAGIC_BOOK ? 70 : 100);
  if (mana) mana++;

  p.gloves_hamper_casting = 0;
  // Gloves cost such a class a quarter of its mana, 43 becoming 32, unless they grant free action
  // or a positive dexterity bonus.
  if (cls.flags & CF_CUMBER_GLOVE) {
    equipment_slot_view gloves;
    if (equipment_in(SLOT_HANDS, &gloves) && gloves.tval == TVAL_GLOVES &&
        !(gloves.flags[2] & TR3_FREE_ACT) && !((gloves.flags[0] & TR1_DEX) && gloves.pval > 0)) {
      p.gloves_hamper_casting = 1;
      mana = mana * 3 / 4;
    }
  }

  long armor_weight = 0;
  for (int slot = SLOT_BODY; slot <= SLOT_FEET; slot++) {
    equipment_slot_view o;
    if (equipment_in(slot, &o)) armor_weight += o.weight;
  }
  // Only whole pounds over the limit count. With a limit of 300, armor of 345 costs 4 mana, while
  // 305 costs nothing and does not set the hampering flag.
  const long excess = (armor_weight - cls.max_armor_weight) / 10;
  p.armor_hampers_casting = excess > 0;
  if (excess > 0) mana -= excess;
  // Heavy armor can push the result below zero, which is stored as 0.
  mana = std::clamp<long>(mana, 0, INT16_MAX);

  if (mana != p.max_mana) {
    if (level_up_flag && mana > p.max_mana)
      print_message_format("最大マジック・ポイントが %d 増加した！", static_cast<int>(mana - p.max_mana));
    p.max_mana = static_cast<int16_t>(mana);
    // Unlike hit points, current mana is not scaled. It is cut when it exceeds the new maximum and
    // otherwise stays, so a gain in the maximum does not refill it.
    if (p.mana >= p.max_mana) {
      p.mana = p.max_mana;
      p.mana_frac = 0;
    }
    p.pending_redraw_flags |= redraw_mana;
    p.pending_window_flags |= window_character | window_character_flags;
  }

  if (quiet_recalc_count) return;
  if (p.gloves_hamper_casting != old_gloves) {
    print_message(p.gloves_hamper_casting ? "手が覆われて呪文が唱えにくい感じがする。"
                                          : "この手の状態なら、ぐっと呪文が唱えやすい感じだ。");
  }
  if (p.armor_hampers_casting != old_armor) {
    print_message(p.armor_hampers_casting ? "防具の重さで動きが鈍くなってしまっている。"
                                          : "ぐっと楽に体を動かせるようになった。");
  }
}

// Recounts how many spells may still be learned and moves spells between learned and forgotten to
// fit. The count is the thread through the steps: forgetting raises it, remembering lowers it.
void calc_spells_learnable() {
  player_record &p = *player;
  // The update bit was already taken when this runs from process_update_flags, so a call skipped
  // here is not repeated until update_spells is requested again.
  if (!player_class_casts_spells() || !game_has_started() || quiet_recalc_count) return;
  const int16_t old_count = p.spells_to_learn;

  // 1. The spells the stat and the level allow, less those already learned.
  const long allowed = (casting_levels() * stat_spells_per_level[spell_stat_index()] + 50) / 100;
  int learned = 0;
  for (int s = 0; s < PLAYER_SPELL_COUNT; s++)
    if (p.spell_state[s] & SPELL_LEARNED) learned++;
  // May be negative after a loss of level or stat: 8 allowed with 10 learned gives -2, and the
  // third step then forgets two spells.
  p.spells_to_learn = clamp16(allowed - learned);

  // 2. Spells above the character level are forgotten, the last learned first.
  for (int i = PLAYER_SPELL_COUNT - 1; i >= 0; i--) {
    const int s = p.spell_order[i];
    // Empty entries hold 99 and sit at the end, where this backward scan begins, so they are
    // skipped and do not end the loop.
    if (s >= PLAYER_SPELL_COUNT) continue;
    // Each spell lost here frees a place, so this step goes first and may leave nothing for the
    // next one to remove.
    if ((p.spell_state[s] & SPELL_LEARNED) && spell_level(s) > p.char_level) forget_spell(s);
  }

  // 3. Too many spells: forget the last learned ones regardless of level.
  for (int i = PLAYER_SPELL_COUNT - 1; i >= 0 && p.spells_to_learn < 0; i--) {
    const int s = p.spell_order[i];
    if (s >= PLAYER_SPELL_COUNT) continue;
    if (p.spell_state[s] & SPELL_LEARNED) forget_spell(s);
  }

  // 4. Forgotten spells within reach come back, the first learned first.
  for (int i = 0; i < PLAYER_SPELL_COUNT && p.spells_to_learn > 0; i++) {
    const int s = p.spell_order[i];
    // Going forward, the first empty entry ends the list, which requires spell_order to be filled
    // without gaps.
    if (s >= PLAYER_SPELL_COUNT) break;
    if ((p.spell_state[s] & SPELL_FORGOTTEN) && spell_level(s) <= p.char_level) {
      // Restoring a spell uses up one of the free places, and the loop stops when none is left
      // even if more forgotten spells are within reach.
      p.spell_state[s] = static_cast<uint8_t>((p.spell_state[s] & ~SPELL_FORGOTTEN) | SPELL_LEARNED);
      print_message_format("%sの%sを思い出した。", spell_name(s), spell_noun());
      p.spells_to_learn--;
    }
  }

  // 5. No more than the spells within reach that are not learned yet.
  int reachable = 0;
  for (int s = 0; s < PLAYER_SPELL_COUNT; s++)
    if (spell_level(s) <= p.char_level && !(p.spell_state[s] & SPELL_LEARNED)) reachable++;
  // With 5 places but just 2 unlearned spells within reach the count becomes 2, so the player is
  // not promised spells that cannot be learned at this level.
  if (p.spells_to_learn > reachable) p.spells_to_learn = static_cast<int16_t>(reachable);

  // 6. Tell the player.
  if (p.spells_to_learn != old_count) {
    // A count that has dropped to 0 prints nothing, but the study display is still redrawn to
    // remove the old number.
    if (p.spells_to_learn)
      print_message_format("あと %d %sの%sを学べる。", p.spells_to_learn,
                           p.spells_to_learn < 10 ? "つ" : "個", spell_noun());
    p.pending_redraw_flags |= redraw_study;
    p.pending_window_flags |= window_object_recall;
  }
}
