// What a projection does to the player standing on its grid.
#include <algorithm>

#include "dungeon/grid.h"
#include "interface/prompts.h"
#include "magic/elemental_harm.h"
#include "magic/projection.h"
#include "magic/projection_effects.h"
#include "monsters/monster.h"
#include "monsters/monster_name.h"
#include "monsters/player_damage.h"
#include "monsters/teleport.h"
#include "data/monster_race.h"
#include "objects/object.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Applied before resistances and side effects, so those start from 1600 at most.
constexpr int PLAYER_PROJECTION_DAMAGE_CAP = 1600;

// Damage after a resistance: damage * factor / (rand(6) + 7).
int resisted(int damage, int factor) { return damage * factor / (random_below(6) + 7); }

// The stun of gravity and sound: rand(s) + 1, s = damage / 3 + 5 (35 above 90).
int heavy_stun(int damage) { return random_below(damage > 90 ? 35 : damage / 3 + 5) + 1; }

// The setters take a new total, not an increase; this and the next helper add to what the player
// already has.
void add_stun(int amount) { set_stun_level(player->stun_level + amount); }
void add_confusion(int amount) { set_confused_turns(player->confused_turns + amount); }

// Either resistance prevents confusion, though each reduces the damage of its own element alone.
bool resists_confusion() { return player->resist_confusion || player->resist_chaos; }

// Experience drained by nether and chaos; hold life keeps it three times in four.
void drain_life_force(int32_t held_loss, int32_t full_loss, const char *held_text) {
  // With hold life, 75 rolls in 100 cost nothing and the rest cost the smaller loss; without it
  // the full loss is certain.
  if (player->hold_life) {
    if (random_below(100) < 75) {
      print_message("自己の生命力をしっかり守った！");
    } else {
      print_message(held_text);
      lose_experience(held_loss);
    }
  } else {
    print_message("生命力が体から吸い取られた気がする！");
    lose_experience(full_loss);
  }
}

// Time takes experience or stats.
void time_effect() {
  // Indexed by stat number, so the words must keep the order of stat_cur.
  static const char *const stat_words[PLAYER_STAT_COUNT] = {"強く", "聡明で", "賢明で", "器用で", "健康で", "美しく"};
  auto shrink = [](int stat) {
    // Takes a quarter, rounded down, with 3 as the floor: 16 becomes 12, and 3 stays 3.
    player->stat_cur[stat] = static_cast<int16_t>(std::max(player->stat_cur[stat] * 3 / 4, 3));
  };
  // Half the time experience is lost, four times in ten a single stat, and one time in ten all of
  // them.
  const int roll = random_below(10);
  if (roll < 5) {
    print_message("生命の時間が逆回転している様な気がする。");
    // With 5000 experience this is 50 * 2 + 100 = 200. Dividing first means that below 100
    // experience just the fixed 100 is taken.
    lose_experience(player->exp / 100 * 2 + 100);
  } else if (roll < 9) {
    int stat = random_below(PLAYER_STAT_COUNT);
    print_message_format("あなたは以前ほど%sなくなってしまった...。", stat_words[stat]);
    shrink(stat);
  } else {
    print_message("あなたは以前ほど力強くなくなってしまった...。");
    for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) shrink(stat);
  }
  // The bonuses that depend on the stats have to be worked out again.
  player->pending_update_flags |= update_bonuses;
}

// An arrow may miss, glance off the armor or the shield; otherwise armor lessens it.
void arrow_effect(int damage, int level, bool blind, const char *killer) {
  const int a = player->base_ac < 150 ? player->base_ac + player->to_ac : 150;
  // The roll's range widens with the level, 150 at level 20 and 300 at level 50, so the same armor
  // turns fewer arrows from stronger archers.
  if (player->to_ac + a > random_below(5 * (level + 10)) + 1) {
    // The roll has already failed to hit; this picks the wording.
    print_message(player->to_ac > 9 && random_below(2) == 0 ? "鎧にあたってそれた。" : "外れた。");
    return;
  }
  const object_record &shield = inventory_slots[SLOT_SHIELD];
  // An empty slot has kind 0. A shield of armor 8 stops 8 arrows in 50.
  if (shield.kind && random_below(50) < shield.armor) {
    print_message("シールドにあたって跳ねた。");
    return;
  }
  if (blind) print_message("何か鋭いもので攻撃された！");
  // With a at 60, 100 damage loses 6000 / 250 = 24 and 76 gets through.
  damage -= damage * a / 250;
  if (damage > 0) damage_player(damage, killer);
}

}  // namespace

// Returns true once the player is on the grid and did not cast the projection, even if the type
// has no case below or the player is immune. cast_projection takes that as a hit and stops
// looking.
bool project_effect_on_player(int y, int x, int who, int damage, int type) {
  if (who == PROJECTION_BY_PLAYER || y != player->row || x != player->col) return false;
  damage = std::min(damage, PLAYER_PROJECTION_DAMAGE_CAP);
  // Read before the effects, so that blindness caused by this projection does not change how it is
  // described.
  const bool blind = player->blind_turns != 0;
  // Null when no monster cast it or its record is gone; the killer then stays "something" and the
  // dungeon depth stands in for the level.
  monster_record *caster = who > 0 ? live_monster(who) : nullptr;
  char killer[80] = "何か";
  if (caster) build_monster_killer_name(killer, sizeof killer, who);
  const int caster_level =
      caster ? monster_race_array[caster->race].level : level_number_to_depth(player->level_number);
  // A blind player is shown no drawing by cast_projection, so these lines tell them what struck.
  auto blind_text = [&](const char *text) {
    if (blind) print_message(text);
  };

  switch (type) {
    case proj_arrow:
      arrow_effect(damage, caster_level, blind, killer);
      break;
    case proj_magic_missile: case proj_mana: case proj_meteor:
      blind_text("何かで攻撃された！");
      damage_player(damage, killer);
      break;
    case proj_holy_orb:
      blind_text("聖なる力で攻撃された！");
      damage_player(damage, killer);
      // Uses the capped damage, after the player has been hurt.
      destroy_cursed_pack_items(damage);
      break;
    case proj_water:
      blind_text("何かで攻撃された！");
      // Sound resistance guards against stun in this and the other stunning cases, whatever the
      // element; confusion has its own test.
      if (!player->resist_sound) add_stun(random_below(40) + 1);
      if (!resists_confusion()) add_confusion(random_below(5) + 6);
      damage_player(damage, killer);
      break;
    case proj_plasma:
      blind_text("何かで攻撃された！");
      damage_player(damage, killer);
      // The limit joins smoothly: 40 damage gives 30 + 5 = 35. At 20 damage the stun is 1 to 20.
      if (!player->resist_sound) add_stun(random_below(damage > 40 ? 35 : damage * 3 / 4 + 5) + 1);
      break;
    case proj_ice:
      blind_text("何か鋭いもので攻撃された！");
      cold_damage_player(damage, killer);
      // Cuts and stun are checked against shards and sound, not cold, so protection from cold
      // alone does not stop them.
      if (!player->resist_shards) set_cut_level(player->cut_level + roll_dice(5, 8));
      if (!player->resist_sound) add_stun(random_below(15) + 1);
      break;
    case proj_gravity:
      blind_text("何か奇妙なもので攻撃された！");
      print_message("周辺の重力がゆがんだ。");
      // The roll is 1 to 127: at level 30 the player is thrown 97 times in 127.
      if (random_below(127) + 1 > player->char_level) teleport_player_away(5);
      set_slow_turns(player->slow_turns + random_below(4) + 4);
      // 60 damage gives 60 / 3 + 5 = 25, a stun of 1 to 25.
      if (!player->resist_sound) add_stun(heavy_stun(damage));
      damage_player(damage, killer);
      break;
    case proj_inertia:
      blind_text("何か奇妙なもので攻撃された！");
      set_slow_turns(player->slow_turns + random_below(4) + 4);
      damage_player(damage, killer);
      break;
    case proj_force:
      blind_text("何かで攻撃された！");
      if (!player->resist_sound) add_stun(random_below(20) + 1);
      damage_player(damage, killer);
      break;
    case proj_time:
      blind_text("何か奇妙なもので攻撃された！");
      // Comes before the wound, so the experience or stats are lost even if the damage then kills.
      time_effect();
      damage_player(damage, killer);
      break;
    case proj_acid:
      blind_text("酸で攻撃された！");
      acid_damage_player(damage, killer);
      break;
    case proj_electricity:
      blind_text("電撃で攻撃された！");
      electricity_damage_player(damage, killer);
      break;
    case proj_fire:
      blind_text("火炎で攻撃された！");
      fire_damage_player(damage, killer);
      break;
    case proj_cold:
      blind_text("冷気で攻撃された！");
      cold_damage_player(damage, killer);
      break;
    case proj_poison:
      blind_text("毒で攻撃された！");
      // Leaves the switch but not the function: the player's activity is still interrupted.
      if (player->immune_poison) break;
      // Each kind of resistance leaves a third, rounded up, and they multiply: 100 becomes 34,
      // then 12 with both.
      if (player->resist_poison) damage = (damage + 2) / 3;
      if (player->poison_resist_turns) damage = (damage + 2) / 3;
      damage_player(damage, killer);
      // Either resistance prevents the poisoning, so the damage in the roll is here still the
      // unreduced one.
      if (!player->resist_poison && !player->poison_resist_turns)
        set_poisoned_turns(player->poisoned_turns + random_below(damage) + 10);
      break;
    case proj_light: case proj_dark: {
      blind_text("何かで攻撃された！");
      const bool resists = type == proj_light ? player->resist_light : player->resist_dark;
      if (resists) {
        // Leaves between 4/7 and 4/12: 120 becomes 68 at most and 40 at least. A player who
        // resists is not blinded either.
        damage = resisted(damage, 4);
      } else if (!blind && !player->resist_blindness) {
        set_blind_turns(player->blind_turns + random_below(5) + 3);
      }
      damage_player(damage, killer);
      break;
    }
    case proj_confusion:
      blind_text("何かで攻撃された！");
      // Chaos resistance alone does not reduce this damage, but it does prevent the confusion on
      // the next line.
      if (player->resist_confusion) damage = resisted(damage, 5);
      if (!resists_confusion()) add_confusion(random_below(20) + 11);
      damage_player(damage, killer);
      break;
    case proj_sound:
      blind_text("何かで攻撃された！");
      if (player->resist_sound) {
        damage = resisted(damage, 5);
      } else {
        add_stun(heavy_stun(damage));
      }
      damage_player(damage, killer);
      break;
    case proj_shards:
      blind_text("何か鋭いもので攻撃された！");
      if (player->resist_shards) {
        damage = resisted(damage, 6);
      } else {
        // The whole damage is added to the cut, on top of the wound itself.
        set_cut_level(player->cut_level + damage);
      }
      damage_player(damage, killer);
      break;
    case proj_nexus:
      blind_text("何か奇妙なもので攻撃された！");
      if (player->resist_nexus) {
        damage = resisted(damage, 6);
      } else {
        apply_nexus_to_player(who, false);
      }
      damage_player(damage, killer);
      break;
    case proj_nether:
      blind_text("何か奇妙なもので攻撃された！");
      if (player->resist_nether) {
        damage = resisted(damage, 6);
      } else {
        // With 10000 experience the held loss is 20 + 200 = 220 and the full loss 200 + 200 = 400.
        drain_life_force(player->exp / 1000 * 2 + 200, player->exp / 100 * 2 + 200,
                         "生命力が少し体から抜け落ちた気がする！");
      }
      damage_player(damage, killer);
      break;
    case proj_chaos:
      blind_text("何か奇妙なもので攻撃された！");
      // Chaos resistance covers every part: less damage, no confusion, no hallucination and no
      // drain. Nether resistance stops just the drain.
      if (player->resist_chaos) damage = resisted(damage, 6);
      if (!resists_confusion()) add_confusion(random_below(20) + 10);
      if (!player->resist_chaos) set_hallucination_turns(player->hallucination_turns + random_below(10) + 1);
      if (!player->resist_nether && !player->resist_chaos)
        drain_life_force(player->exp / 1000 * 2 + 500, player->exp / 100 * 2 + 5000,
                         "生命力が体から少し抜け落ちた気がする！");
      damage_player(damage, killer);
      break;
    case proj_disenchantment:
      blind_text("何か奇妙なもので攻撃された！");
      if (player->resist_disenchantment) {
        damage = resisted(damage, 6);
      } else {
        disenchant_equipment();
      }
      damage_player(damage, killer);
      break;
    case proj_spores: {
      blind_text("周囲に胞子が充満するのを感じた...");
      // Poison resistance does not lessen this damage; it only prevents the poisoning that
      // follows.
      damage_player(damage, killer);
      const bool resists_poison = player->immune_poison || player->resist_poison || player->poison_resist_turns;
      if (!resists_poison) set_poisoned_turns(player->poisoned_turns + random_below(damage * 2) + 1);
      // A level 20 caster infects 6 times in 20; up to level 14 the roll cannot exceed 14.
      if (random_below(caster_level) + 1 > 14) infect_player(random_below(damage * 2) + 1);
      break;
    }
    default:
      break;
  }
  interrupt_player_activity(false);
  return true;
}
