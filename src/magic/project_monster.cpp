// What a projection does to the monster on a grid: the type decides the damage, the
// resistance and the state changes; then polymorph, teleport, stun, confusion, slowing,
// hasting and fear in a fixed order; then the wound (through damage_monster when the player
// or nobody cast it) and its messages.
#include <algorithm>
#include <cstring>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "dungeon/grid.h"
#include "dungeon/map_display.h"
#include "game/game_state.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "magic/elemental_harm.h"
#include "magic/projection.h"
#include "magic/projection_effects.h"
#include "monsters/monster.h"
#include "monsters/monster_damage.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_name.h"
#include "monsters/place_monster.h"
#include "monsters/race_select.h"
#include "monsters/teleport.h"
#include "objects/floor_pile.h"
#include "objects/object.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Both counters capped here are stored in a uint8_t by apply_status, so this has to stay at 255 or
// less.
constexpr int STATUS_MAX = 200;
// Written straight to the monster's int16_t sleep field; the cap of 200 on stun and confusion does
// not apply to it.
constexpr int MONSTER_SLEEP_SPELL = 500;

// Lore words: 0-2 the race's flag words 1-3, 3 its first spell word (the breaths).
constexpr int LORE_FLAGS_3 = 2, LORE_SPELLS_4 = 3;

// These texts begin right after the monster's name: the message formats join name and text with
// nothing between, so each starts with its own particle.
const char *const text_resists = "には耐性がある。";
const char *const text_resists_much = "にはかなり耐性がある！";
const char *const text_resists_some = "はいくらか耐性を示した。";
const char *const text_immune = "は免疫を持っている。";
const char *const text_unaffected = "には効果がなかった！";
const char *const text_shrivels = "は光を受けてしぼんでしまった！";
const char *const text_cringes = "は光に身をすくめた！";
const char *const text_dissolves = "はドロドロに溶けた！";

// Everything the type decides, for the common stages that follow.
struct monster_outcome {
  // Starts as the incoming damage and is changed in place by decide_by_type; types that only
  // change a state set it to 0 after using it as their strength.
  int damage = 0;
  // Null means the type has nothing special to say; a wound is then described by
  // report_monster_pain.
  const char *text = nullptr;
  // Filled in before decide_by_type runs, so a type replaces it only when it has its own way of
  // killing.
  const char *death_text = nullptr;
  // Puts a "but" in front of the message; cleared again when the monster is about to die or has
  // changed its race.
  bool resists = false;
  // Becomes the return value; starts as the monster's visibility, and a type with no effect on the
  // race clears it.
  bool noticed = false;
  // A request only: uniques and quest monsters have it withdrawn, and a level roll must still
  // succeed.
  bool polymorph = false;
  // Distance to send the monster away; 0 means it stays.
  int teleport = 0;
  // Of stun, confusion, slow and haste, apply_status uses one at most, in that order. Fear is
  // applied apart from them, and sleep is written last, after the wound.
  int stun = 0, confusion = 0, slow = 0, haste = 0, fear = 0, sleep = 0;
};

// The monster as the stages see it. Polymorph replaces the index, record and race together and may
// leave the record null; teleport replaces the position. Later stages must read these fields, not
// values saved earlier.
struct monster_target {
  int m;
  monster_record *monster;
  const monster_race *race;
  // Read once at the start and not refreshed after a teleport or polymorph, so messages depend on
  // whether the monster was seen when it was hit.
  bool visible;
  int y, x;
};

// The word counts from 0, so word 2 holds the RF3 flags. With several bits in the mask, one match
// is enough.
bool race_has(const monster_target &t, int word, uint32_t bits) { return (t.race->flags[word] & bits) != 0; }
bool breathes(const monster_target &t, uint32_t bits) { return (t.race->spell_flags[0] & bits) != 0; }

// The zero test is needed because strchr finds the terminating zero and would report a match for
// symbol 0.
bool symbol_in(const char *symbols, int symbol) { return symbol && std::strchr(symbols, symbol) != nullptr; }

// The race holds an offset into the shared name table. Without the table the answer is false; the
// search is case-sensitive.
bool english_name_has(const monster_target &t, const char *part) {
  const char *name = monster_race_names ? monster_race_names + t.race->name_en : nullptr;
  return name && std::strstr(name, part) != nullptr;
}

// Teaches a flag of one of the race's words; seen unless always.
void learn(const monster_target &t, int word, uint32_t bits, bool always = false) {
  // What an unseen monster shrugs off teaches nothing, unless the caller passes always, as the
  // confusion projection does.
  if (t.visible || always) lore_learn_flags(t.monster->race, word, bits);
}

// A resistance that takes the damage down to damage * factor / (rand(6) + 7).
void resist_by(monster_outcome &o, int factor) {
  o.text = text_resists;
  // The product comes before the division to keep precision. 120 damage with factor 3 becomes 360
  // / 7 = 51 at best for the caster and 360 / 12 = 30 at worst.
  o.damage = o.damage * factor / (random_below(6) + 7);
  o.resists = true;
}

// The damage is left alone, because some callers still have to clear it and others need it first
// for their saving throw.
void unaffected(monster_outcome &o) {
  o.text = text_unaffected;
  o.noticed = false;
  o.resists = true;
}

// A resistance by the race's flag, else by breathing the element or by a name that tells of
// it: the damage by 3 / (rand(6) + 7), and the reason learnt.
void resist_by_flag_or_breath(const monster_target &t, monster_outcome &o, uint32_t resistance, uint32_t breath,
                              const char *name_part) {
  // The flag is asked first, so that a race with both the flag and the breath has the flag learnt
  // and is reduced once, not twice.
  if (race_has(t, 2, resistance)) {
    resist_by(o, 3);
    learn(t, LORE_FLAGS_3, resistance);
  } else if (breathes(t, breath) || english_name_has(t, name_part)) {
    resist_by(o, 3);
    learn(t, LORE_SPELLS_4, breath);
  }
}

// The monster's saving throw against a power; true when it resists.
bool monster_saves(const monster_target &t, int damage, bool strong_power) {
  // The power is the charisma bonus plus 1 to damage. With bonus 0 and damage 40 it is 1 to 40, or
  // up to 60 for a strong power.
  int power = charisma_bonus_against_monster(t.y, t.x) + random_below(damage) + 1;
  if (strong_power) power = power * 3 / 2;
  const int level = t.race->level;
  // Below level 10 a fixed spread of 4 is used, since half of level 0 or 1 would leave nothing to
  // roll.
  const int spread = level >= 10 ? level / 2 : 4;
  // A level 30 monster rolls 31 to 45 and must beat the power; a tie goes to the caster. At level
  // 6 the roll is 7 to 10.
  return random_below(spread) + level + 1 > power;
}

// The strength of confusion and sound: a tenth of the damage, 30 above 300.
int status_strength(int d) { return d > 300 ? 30 : d / 10; }

// The two halves meet at 240, where 240 / 12 is also 20. A damage of 120 gives a stun of 1 to 10.
int ice_stun(int d) { return d > 240 ? random_below(20) + 1 : random_below(d / 12) + 1; }

// The type's own rule; false when the monster is untouched.
bool decide_by_type(int type, const monster_target &t, monster_outcome &o) {
  // A reference to the outcome's own damage, so resist_by changes d as well. Strengths that depend
  // on the full damage must therefore be worked out before a resistance is applied.
  int &d = o.damage;
  switch (type) {
    case proj_arrow: case proj_magic_missile: case proj_mana: case proj_meteor:
      return true;
    case proj_holy_orb:
      // Evil doubles the damage; other races take it as it came.
      if (race_has(t, 2, RF3_EVIL)) {
        d *= 2;
        o.text = "はひどい痛手を受けた。";
        learn(t, LORE_FLAGS_3, RF3_EVIL);
      }
      return true;
    case proj_weak_light:
      if (!race_has(t, 2, RF3_HURT_LITE)) {
        // Returning true with no damage still lets the caller mark the monster active, unlike
        // returning false, which ends the projection for it.
        d = 0;
        o.noticed = false;
        return true;
      }
      learn(t, LORE_FLAGS_3, RF3_HURT_LITE);
      o.text = text_cringes;
      o.death_text = text_shrivels;
      return true;
    case proj_water:
      // This immunity comes from the symbol and a capital W in the English name, not from a flag,
      // so there is no flag to teach.
      if (t.race->default_char == 'E' && english_name_has(t, "W")) {
        o.text = text_immune;
        d = 0;
        o.resists = true;
      } else if (race_has(t, 2, RF3_RES_WATER)) {
        o.text = text_resists;
        // Whole division: a damage below 9 disappears altogether.
        d /= 9;
        o.resists = true;
        learn(t, LORE_FLAGS_3, RF3_RES_WATER);
      }
      return true;
    case proj_plasma:
      resist_by_flag_or_breath(t, o, RF3_RES_PLAS, RF4_BRTH_PLAS, "Plasma");
      return true;
    case proj_ice:
      if (race_has(t, 2, RF3_IM_COLD)) {
        o.text = text_resists_much;
        d /= 9;
        o.resists = true;
        learn(t, LORE_FLAGS_3, RF3_IM_COLD);
      } else {
        // The stun belongs to monsters without cold immunity; the immune ones get the ninth of the
        // damage and nothing else.
        o.stun = ice_stun(d);
      }
      return true;
    case proj_gravity:
      // The roll is 1 to 127, so a level 30 monster is moved 97 times in 127 and one of level 127
      // or more stays put.
      if (random_below(127) + 1 > t.race->level) o.teleport = 10;
      if (breathes(t, RF4_BRTH_GRAV)) {
        resist_by(o, 3);
        o.teleport = 0;
        learn(t, LORE_SPELLS_4, RF4_BRTH_GRAV);
      } else {
        // Slows by 4 to 7 turns, but this takes hold only if the teleport roll failed: the caller
        // handles teleport before apply_status and does one or the other.
        o.slow = random_below(4) + 4;
      }
      return true;
    case proj_inertia:
      if (breathes(t, RF4_BRTH_INER)) {
        resist_by(o, 3);
        learn(t, LORE_SPELLS_4, RF4_BRTH_INER);
      } else {
        o.slow = random_below(4) + 4;
      }
      return true;
    case proj_force:
      // Rolled from the full damage, before the resistance below. Breathers of force keep the
      // value here, and apply_status ignores it for them.
      if (random_below(2) == 0) o.stun = ice_stun(d);
      if (breathes(t, RF4_BRTH_FORCE)) {
        resist_by(o, 3);
        learn(t, LORE_SPELLS_4, RF4_BRTH_FORCE);
      }
      return true;
    case proj_time:
      if (breathes(t, RF4_BRTH_TIME)) {
        resist_by(o, 3);
        learn(t, LORE_SPELLS_4, RF4_BRTH_TIME);
      }
      return true;
    case proj_acid: case proj_electricity: case proj_fire: case proj_cold: case proj_poison: {
      static const uint32_t immunity[5] = {RF3_IM_ACID, RF3_IM_ELEC, RF3_IM_FIRE, RF3_IM_COLD, RF3_IM_POIS};
      // The table is indexed by distance from proj_acid, so the five element types must stay
      // consecutive and in this order: acid, electricity, fire, cold, poison.
      const uint32_t flag = immunity[type - proj_acid];
      if (race_has(t, 2, flag)) {
        o.text = text_resists_much;
        d /= 9;
        o.resists = true;
        learn(t, LORE_FLAGS_3, flag);
      }
      return true;
    }
    case proj_light:
      // Breathing light outranks being hurt by it: a race with both takes the reduced damage, not
      // the double.
      if (breathes(t, RF4_BRTH_LITE)) {
        resist_by(o, 2);
      } else if (race_has(t, 2, RF3_HURT_LITE)) {
        d *= 2;
        learn(t, LORE_FLAGS_3, RF3_HURT_LITE);
        o.text = text_cringes;
        o.death_text = text_shrivels;
      }
      return true;
    case proj_dark:
      if (breathes(t, RF4_BRTH_DARK)) resist_by(o, 2);
      return true;
    case proj_confusion:
      // Runs from 20 to 20 plus the strength: 100 damage gives 20 to 30. Both resistances below
      // set it back to 0.
      o.confusion = random_below(status_strength(d) + 1) + 20;
      if (breathes(t, RF4_BRTH_CONFU)) {
        o.confusion = 0;
        resist_by(o, 2);
        learn(t, LORE_SPELLS_4, RF4_BRTH_CONFU, true);
      } else if (race_has(t, 2, RF3_NO_CONF)) {
        learn(t, LORE_FLAGS_3, RF3_NO_CONF, true);
        o.confusion = 0;
        o.text = text_resists_some;
        o.resists = true;
        d /= 2;
      }
      return true;
    case proj_sound:
      // 100 damage gives 1 to 10. The stun stays set for breathers of sound, whom apply_status
      // passes over.
      o.stun = random_below(status_strength(d)) + 1;
      if (breathes(t, RF4_BRTH_SOUND)) {
        resist_by(o, 2);
        learn(t, LORE_SPELLS_4, RF4_BRTH_SOUND);
      }
      return true;
    case proj_shards:
      if (breathes(t, RF4_BRTH_SHARD)) {
        resist_by(o, 3);
        learn(t, LORE_SPELLS_4, RF4_BRTH_SHARD);
      }
      return true;
    case proj_nexus:
      resist_by_flag_or_breath(t, o, RF3_RES_NEXUS, RF4_BRTH_NEXUS, "Nexus");
      return true;
    case proj_nether:
      // The order matters for undead that are also evil: they must meet the immunity here before
      // the mere halving for evil at the end.
      if (race_has(t, 2, RF3_UNDEAD)) {
        o.text = text_immune;
        d = 0;
        o.resists = true;
        learn(t, LORE_FLAGS_3, RF3_UNDEAD);
      } else if (race_has(t, 2, RF3_RES_NETHR)) {
        resist_by(o, 3);
        learn(t, LORE_FLAGS_3, RF3_RES_NETHR);
      } else if (breathes(t, RF4_BRTH_NETHR)) {
        resist_by(o, 3);
        learn(t, LORE_SPELLS_4, RF4_BRTH_NETHR);
      } else if (race_has(t, 2, RF3_EVIL)) {
        learn(t, LORE_FLAGS_3, RF3_EVIL);
        o.text = text_resists_some;
        o.resists = true;
        d /= 2;
      }
      return true;
    case proj_chaos:
      o.polymorph = true;
      if (race_has(t, 2, RF3_NO_CONF)) {
        learn(t, LORE_FLAGS_3, RF3_NO_CONF);
      } else {
        // 200 damage gives 15 to 35. The limit joins smoothly, since 600 / 10 + 1 is also 61, and
        // the longest confusion is 75.
        o.confusion = random_below(d > 600 ? 61 : d / 10 + 1) + 15;
      }
      if (race_has(t, 2, RF3_RES_CHAOS)) {
        resist_by(o, 3);
        // Resisting chaos calls off the polymorph but not the confusion; apply_status spares chaos
        // breathers and races with RF3_NO_CONF.
        o.polymorph = false;
        learn(t, LORE_FLAGS_3, RF3_RES_CHAOS);
      } else if (breathes(t, RF4_BRTH_CHAOS)) {
        resist_by(o, 3);
        o.polymorph = false;
        learn(t, LORE_SPELLS_4, RF4_BRTH_CHAOS);
      }
      return true;
    case proj_disenchantment:
      resist_by_flag_or_breath(t, o, RF3_RES_DISEN, RF4_BRTH_DISEN, "Disen");
      return true;
    case proj_stone_to_mud:
      if (!race_has(t, 2, RF3_HURT_ROCK)) {
        d = 0;
        o.noticed = false;
        return true;
      }
      learn(t, LORE_FLAGS_3, RF3_HURT_ROCK);
      o.text = "の皮膚がただれた！";
      o.death_text = text_dissolves;
      return true;
    case proj_teleport_undead: case proj_teleport_evil: case proj_teleport: {
      // A kind of 0 means every race is affected, and then there is no flag to test or teach.
      const uint32_t kind = type == proj_teleport_undead ? RF3_UNDEAD : type == proj_teleport_evil ? RF3_EVIL : 0;
      if (kind && !race_has(t, 2, kind)) return false;
      if (kind) learn(t, LORE_FLAGS_3, kind);
      // The damage is the distance here; it must be copied before it is cleared so that no wound
      // follows.
      o.teleport = d;
      d = 0;
      return true;
    }
    case proj_scare_undead: case proj_scare_evil: {
      const uint32_t kind = type == proj_scare_undead ? RF3_UNDEAD : RF3_EVIL;
      if (!race_has(t, 2, kind)) return false;
      learn(t, LORE_FLAGS_3, kind);
      // With 40 damage this is three dice of 20 plus 1, or 4 to 61. It is rolled before the saving
      // throw, which also needs the damage, so d is cleared last.
      o.fear = roll_dice(3, d / 2) + 1;
      if (monster_saves(t, d, false)) {
        unaffected(o);
        o.fear = 0;
      }
      d = 0;
      return true;
    }
    case proj_scare:
      o.fear = roll_dice(3, d / 2) + 1;
      // Tested from left to right: a unique has an even chance to shrug it off outright, then the
      // flag decides, and only then is the saving throw rolled.
      if ((race_has(t, 0, RF1_UNIQUE) && random_below(2) == 0) || race_has(t, 2, RF3_NO_FEAR) ||
          monster_saves(t, d, false)) {
        if (race_has(t, 2, RF3_NO_FEAR)) learn(t, LORE_FLAGS_3, RF3_NO_FEAR);
        unaffected(o);
        o.fear = 0;
      }
      d = 0;
      return true;
    case proj_dispel_undead: case proj_dispel_evil: case proj_dispel_all: {
      const uint32_t kind = type == proj_dispel_undead ? RF3_UNDEAD : type == proj_dispel_evil ? RF3_EVIL : 0;
      if (kind && !race_has(t, 2, kind)) return false;
      if (kind) learn(t, LORE_FLAGS_3, kind);
      o.text = "は身震いした。";
      o.death_text = text_dissolves;
      return true;
    }
    case proj_trap_alarm: {
      const monster_record &mon = *t.monster;
      const int symbol = t.race->default_char;
      const bool smart = race_has(t, 1, RF2_SMART);
      // The monster must be awake, clear-headed, unafraid, able to move and not yet wary.
      // RF2_SMART overrides the symbol list but none of the other conditions.
      if (mon.sleep || mon.confusion || mon.fear || race_has(t, 1, RF2_STUPID | RF2_EMPTY_MIND | RF2_WEIRD_MIND) ||
          race_has(t, 0, RF1_NEVER_MOVE) || (symbol_in("BFIJKSXabceijlrsmvwjz,", symbol) && !smart) ||
          (mon.state & MONSTER_STATE_WARY))
        return false;
      // Set directly on the record, so a second alarm finds the monster wary and leaves it
      // untouched. Fear later clears this state.
      t.monster->state |= MONSTER_STATE_WARY;
      // Affects the wording alone: such monsters take note of the plan, others merely sense it.
      const bool clever = smart || symbol_in("phntyPdDGLOoTuUvV", symbol);
      const bool first = random_below(2) == 0;
      if (clever) {
        o.text = first ? "はあなたの抜け目のない作戦を心にとどめている。" : "はあなたの狡猾な能力に気づいたようだ。";
      } else {
        o.text = first ? "はあなたの抜け目のない作戦を感じている。" : "はあなたの狡猾な能力を感じたようだ。";
      }
      return true;
    }
    case proj_clone:
      // The original is healed and hasted for 25 to 49 turns even if no copy finds room; only the
      // message depends on the breeding.
      t.monster->hp = t.monster->max_hp;
      o.haste = random_below(25) + 25;
      if (breed_monster(t.m)) o.text = "が殖えた！";
      d = 0;
      return true;
    case proj_polymorph:
      o.polymorph = true;
      // With 60 damage the roll is 11 to 60, so level 40 resists 29 times in 50, and level 11 or
      // lower does not resist by level. The std::max keeps at least one value to roll.
      if (race_has(t, 0, RF1_UNIQUE) || (t.monster->state & MONSTER_STATE_QUEST) ||
          t.race->level > random_below(std::max(d - 10, 1)) + 11) {
        unaffected(o);
        o.polymorph = false;
      }
      d = 0;
      return true;
    case proj_heal_monster: {
      monster_record &mon = *t.monster;
      // Must be read before the healing below, which would make a wounded monster look unhurt when
      // the message is chosen.
      const bool unhurt = mon.hp >= mon.max_hp;
      mon.sleep = 0;
      mon.state |= MONSTER_STATE_ACTIVE;
      // The sum is made as an int and held to the maximum before it is narrowed, so a large heal
      // cannot wrap.
      mon.hp = static_cast<int16_t>(std::min<int>(mon.hp + d, mon.max_hp));
      if (player->health_monster == t.m) player->pending_redraw_flags |= redraw_monster_health;
      if (unhurt) {
        unaffected(o);
      } else {
        o.text = "は体力を回復したようだ。";
      }
      d = 0;
      return true;
    }
    case proj_haste_monster:
      o.haste = random_below(50) + 50;
      d = 0;
      return true;
    case proj_slow_monster:
      // The flag comes first, so an immune race rolls no saving throw and has its flag learnt.
      if (race_has(t, 2, RF3_NO_SLOW) || monster_saves(t, d, true)) {
        if (race_has(t, 2, RF3_NO_SLOW)) learn(t, LORE_FLAGS_3, RF3_NO_SLOW);
        unaffected(o);
      } else {
        // Two thirds of the damage in turns: 30 gives 20. The caller adds them to the turns
        // already running.
        o.slow = 2 * d / 3;
      }
      d = 0;
      return true;
    case proj_confuse_monster:
      o.confusion = roll_dice(3, d / 2) + 1;
      if (race_has(t, 2, RF3_NO_CONF) || monster_saves(t, d, true)) {
        if (race_has(t, 2, RF3_NO_CONF)) learn(t, LORE_FLAGS_3, RF3_NO_CONF);
        o.confusion = 0;
        unaffected(o);
      }
      d = 0;
      return true;
    case proj_sleep_monster:
      if (race_has(t, 2, RF3_NO_SLEEP)) {
        learn(t, LORE_FLAGS_3, RF3_NO_SLEEP);
        unaffected(o);
      } else if (monster_saves(t, d, true)) {
        unaffected(o);
      } else {
        // Kept in the outcome rather than written now, because the wounding step of a monster's
        // projection wakes the target.
        o.sleep = MONSTER_SLEEP_SPELL;
        o.text = "は眠り込んでしまった！";
      }
      d = 0;
      return true;
    case proj_drain_life:
      // Demons, undead and these symbols have no life to drain. The caller uses the same test to
      // word their death as a destruction.
      if (race_has(t, 2, RF3_DEMON | RF3_UNDEAD) || symbol_in("Evg$+~-_", t.race->default_char)) {
        if (race_has(t, 2, RF3_DEMON)) learn(t, LORE_FLAGS_3, RF3_DEMON);
        if (race_has(t, 2, RF3_UNDEAD)) learn(t, LORE_FLAGS_3, RF3_UNDEAD);
        unaffected(o);
        d = 0;
      }
      return true;
    // A type without a rule here does nothing at all to monsters.
    default:
      return false;
  }
}

// A status counter raised by an amount: by half the amount when already set, at most 200.
int raised_status(int old, int amount) { return std::min(old ? old + amount / 2 : amount, STATUS_MAX); }

void redraw_health_if_tracked(int m) {
  if (player->health_monster == m) player->pending_redraw_flags |= redraw_monster_health;
}

// Turns the monster into another race; true when it changed (t then names the new one).
bool polymorph_monster(monster_target &t) {
  // The picker may hand back the same race; that counts as failure, and the caller keeps its
  // "unaffected" message.
  const int new_race = pick_polymorph_race(t.m);
  if (new_race == t.monster->race) return false;
  // What it carried falls to the floor rather than vanish with it.
  for (int16_t index = t.monster->first_carried; index;) {
    object_record copy = object_list[index];
    // The link to the next object is saved before it is cleared. The dropped copy must belong to
    // no chain and no carrier.
    int16_t next = copy.next;
    copy.next = 0;
    copy.carrier = 0;
    drop_object_nearby(&copy, -1, t.y, t.x);
    index = next;
  }
  // The old monster has to leave the grid before the new one can be placed there; its record must
  // not be used after this.
  delete_monster_by_index(t.m);
  place_monster_with_company(t.y, t.x, new_race, false, true);
  t.m = grid_monster[t.y][t.x];
  // If nothing could be placed, the grid has no monster and the record becomes null; the caller
  // has to check for that before going on.
  t.monster = t.m > 0 ? live_monster(t.m) : nullptr;
  if (t.monster) t.race = &monster_race_array[t.monster->race];
  return true;
}

// Stun, confusion, slowing or hasting: the first that applies.
void apply_status(const monster_target &t, monster_outcome &o) {
  monster_record &mon = *t.monster;
  // Breathers of sound or force skip the stun and can still be confused, slowed or hasted by what
  // follows.
  if (o.stun && !breathes(t, RF4_BRTH_SOUND | RF4_BRTH_FORCE)) {
    redraw_health_if_tracked(t.m);
    if (race_has(t, 2, RF3_NO_STUN)) {
      learn(t, LORE_FLAGS_3, RF3_NO_STUN);
      o.text = text_unaffected;
      o.resists = true;
      // A race that cannot be stunned ends here, so a confusion set by the same projection is not
      // tried in its place.
      return;
    }
    o.text = mon.stun ? "はひどくもうろうとした。" : "はもうろうとした。";
    // A monster already stunned gains half: 50 raised by 30 gives 65, and 190 raised by 40 stops
    // at 200.
    mon.stun = static_cast<uint8_t>(raised_status(mon.stun, o.stun));
  } else if (o.confusion && !race_has(t, 2, RF3_NO_CONF) && !breathes(t, RF4_BRTH_CONFU | RF4_BRTH_CHAOS)) {
    redraw_health_if_tracked(t.m);
    o.text = mon.confusion ? "はさらに混乱したようだ。" : "は混乱したようだ。";
    mon.confusion = static_cast<uint8_t>(raised_status(mon.confusion, o.confusion));
  } else if (o.slow) {
    // The setter takes the new total, so the turns still running are added here. Slow and haste
    // leave the outcome's text as it is.
    set_monster_slow_turns(t.m, mon.slow_turns + o.slow, t.visible);
  } else if (o.haste) {
    set_monster_haste_turns(t.m, mon.haste_turns + o.haste, t.visible);
  }
}

void say_about(const char *name, const monster_outcome &o) {
  // The text must not be null here; both callers test it first.
  print_message_format(o.resists ? "しかし%^s%s" : "%^s%s", name, o.text);
}

}  // namespace

// Runs the stages in order for one grid: find the monster, let decide_by_type fill the outcome,
// change its state or place, wound it, then report, redraw and count the hit. Returns whether the
// player noticed something.
bool project_effect_on_monster(int damage, int who, int y, int x, int type) {
  if (!grid_in_bounds(y, x) || (grid_info[y][x] & GRID_WALL)) return false;
  const int m = grid_monster[y][x];
  // No monster on the grid, or the caster itself: a monster's own blast passes it by.
  if (m <= 0 || m == who) return false;
  monster_target t{m, live_monster(m), nullptr, false, y, x};
  if (!t.monster) return false;
  t.race = &monster_race_array[t.monster->race];
  t.visible = t.monster->visible != 0;

  char name[80];
  // Built before anything changes, so that messages after a polymorph, a teleport or a death still
  // name the monster that was hit.
  build_monster_name(name, sizeof name, m, 0);
  monster_outcome o;
  o.damage = damage;
  o.noticed = t.visible;
  const bool lifeless = (t.race->flags[2] & (RF3_DEMON | RF3_UNDEAD)) || symbol_in("Evg$+~-_", t.race->default_char);
  o.death_text = lifeless ? "が倒された。" : "は死んだ。";
  if (!decide_by_type(type, t, o)) return false;
  // Comes after the early return, so a monster the type does not touch is not roused.
  t.monster->state |= MONSTER_STATE_ACTIVE;
  if (who == PROJECTION_BY_PLAYER) t.monster->state |= MONSTER_STATE_HURT;

  const bool unique = (t.race->flags[0] & RF1_UNIQUE) != 0;
  const bool quest = (t.monster->state & MONSTER_STATE_QUEST) != 0;
  // This catches the polymorph asked for by chaos, whose rule in decide_by_type does not look at
  // uniques or quest monsters.
  if (unique || quest) o.polymorph = false;
  if (who > 0) {
    // A monster dies below 0 hit points, so this keeps other monsters from killing a unique: with
    // 40 left, 90 damage is cut to 40 and leaves it at 0.
    if (unique) o.damage = std::min<int>(o.damage, t.monster->hp);
    if (quest) o.damage = 0;
  }

  // A killing blow skips polymorph, teleport and status. Damage equal to the hit points is not
  // one, as the monster survives at 0.
  if (o.damage > t.monster->hp) {
    o.text = o.death_text;
    o.resists = false;
  } else if (o.polymorph && t.race->level <= random_below(90)) {
    // Level 30 passes the roll 60 times in 90, and level 90 or more does not. When it fails, the
    // chain goes on, so chaos can still confuse. This message stands if the race does not change.
    o.text = text_unaffected;
    o.resists = true;
    if (polymorph_monster(t)) {
      if (t.visible) o.noticed = true;
      o.text = "が変身した！";
      o.resists = false;
      // The new monster must not suffer the wound meant for the old one.
      o.damage = 0;
    }
    // The old monster is gone and no new one was placed, so there is nothing left to wound, redraw
    // or count.
    if (!t.monster) return o.noticed;
  } else if (o.teleport) {
    if (t.visible) o.noticed = true;
    teleport_monster_away(t.m, o.teleport);
    o.text = "が消え去った！";
    // The position is read again after the move; the mimic, redraw and hit record below must use
    // the new grid.
    t.y = t.monster->row;
    t.x = t.monster->col;
  } else {
    apply_status(t, o);
  }
  // Outside the chain above, so fear can join a stun or a teleport. A frightened monster also
  // stops being wary.
  if (o.fear) {
    set_monster_fear_turns(t.m, t.monster->fear + o.fear, false);
    t.monster->state &= ~MONSTER_STATE_WARY;
  }

  // Saved now because the record may be deleted by the wound, while the recall window is checked
  // after it.
  const int race_index = t.monster->race;
  bool died = false;
  if (who <= 0) {
    // Set by damage_monster when the wound itself frightens the monster; together with the type's
    // own fear it gives one message, not two.
    bool fear = false;
    died = damage_monster(t.m, o.damage, &fear, t.visible ? o.death_text : "", who);
    if (died) {
      // Deaths out of sight are only counted here; cast_projection reports them together once all
      // grids are done.
      if (!t.visible) projection_hits.unseen_deaths++;
    } else {
      if (o.text && t.visible) {
        // A disguised monster is revealed before the message that speaks of it.
        if (t.monster->mimic_kind) reveal_mimic(t.y, t.x, false);
        say_about(name, o);
      } else if (o.damage > 0) {
        report_monster_pain(t.m, o.damage);
      }
      if ((fear || o.fear) && t.visible) print_message_format_with_sound(MSG_FLEE, "%^sは恐怖して逃げ出した！", name);
      if (o.sleep) t.monster->sleep = static_cast<int16_t>(o.sleep);
    }
  } else {
    redraw_health_if_tracked(t.m);
    // Held to the lowest int16_t value, so that a huge damage cannot wrap to positive hit points.
    t.monster->hp = static_cast<int16_t>(std::max<int>(t.monster->hp - o.damage, -32768));
    // The wound wakes the monster, so a sleep from this same projection has to be set further
    // down.
    t.monster->sleep = 0;
    t.monster->state |= MONSTER_STATE_ACTIVE;
    if (t.monster->hp < 0) {
      // The death is handled while the record still exists; deleting first would leave it nothing
      // to work from.
      handle_monster_death(t.m, who);
      delete_monster_by_index(t.m);
      died = true;
      if (t.visible) {
        print_message_format("%^s%s", name, o.death_text);
      } else {
        projection_hits.unseen_deaths++;
      }
    } else {
      if (o.text && t.visible) {
        if (t.monster->mimic_kind) reveal_mimic(t.y, t.x, false);
        say_about(name, o);
      } else if (o.damage > 0) {
        report_monster_pain(t.m, o.damage);
      }
      if (o.sleep) t.monster->sleep = static_cast<int16_t>(o.sleep);
    }
  }

  // A dead monster's index no longer has a record to refresh.
  if (!died) {
    refresh_monster_visibility(t.m, false);
  }
  redraw_grid(t.y, t.x);
  if (player->recall_race == race_index) player->pending_window_flags |= window_monster_recall;

  if (type == proj_sound) {
    // Sound sets the noise to its maximum outright, whoever cast it and however many monsters it
    // hits.
    extra_noise_next_turn = NOISE_MAX;
  } else if (projection_hits.monsters_hit == 0 && who <= 0 && o.damage != 0) {
    // The count is still 0 only for the first monster hit, so the noise is added once at most in a
    // cast. A base noise of 3000 adds 2500.
    add_extra_noise(player->base_noise / 2 + 1000);
  }
  projection_hits.monsters_hit++;
  // The last grid hit lets cast_projection find and track a lone target, even one that was
  // teleported.
  projection_hits.last_row = static_cast<uint8_t>(t.y);
  projection_hits.last_col = static_cast<uint8_t>(t.x);
  return o.noticed;
}
