// The player's melee.
#include "commands/melee.h"

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/player_records.h"
#include "dungeon/grid.h"
#include "dungeon/map_display.h"
#include "game/game_state.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "monsters/area_effects.h"
#include "monsters/monster.h"
#include "monsters/monster_damage.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_name.h"
#include "objects/object.h"
#include "objects/object_flags.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Resolves the player's blows against the monster on one grid, and supplies the hit, critical and
// slay rules used along the way. attack_monster_in_melee first reveals and wakes the target, fixes
// one hit chance for the whole attack, then runs each blow through evasion, the hit roll and
// damage. The order of the damage steps matters: slays multiply only the dice, the critical
// multiplies that result, and the flat bonuses are added last. The player record, the monster and
// race tables and the monster lore are shared state that these functions read and update directly.
constexpr int IMPACT_EARTHQUAKE_DAMAGE = 50;
constexpr int IMPACT_EARTHQUAKE_RADIUS = 10;

// The slays and brands, each with the race flag it needs (absent, for a brand) and its
// multiplier.
struct slay_row {
  uint32_t object_flag;
  uint32_t race_flag;
  int multiplier;
  bool brand;
};
// Object flags here are tested against word 0 of the object's flags and race flags against word 2
// of the race's, so a new row must use flags from those words. Row order is free because the
// highest multiplier wins.
const slay_row slay_rows[] = {
    {TR1_SLAY_ANIMAL, RF3_ANIMAL, 2, false}, {TR1_SLAY_EVIL, RF3_EVIL, 2, false},
    {TR1_SLAY_UNDEAD, RF3_UNDEAD, 3, false}, {TR1_SLAY_DEMON, RF3_DEMON, 3, false},
    {TR1_SLAY_ORC, RF3_ORC, 3, false},       {TR1_SLAY_TROLL, RF3_TROLL, 3, false},
    {TR1_SLAY_GIANT, RF3_GIANT, 3, false},   {TR1_SLAY_DRAGON, RF3_DRAGON, 3, false},
    {TR1_KILL_DRAGON, RF3_DRAGON, 5, false}, {TR1_KILL_DEMON, RF3_DEMON, 5, false},
    {TR1_KILL_UNDEAD, RF3_UNDEAD, 5, false}, {TR1_BRAND_ACID, RF3_IM_ACID, 3, true},
    {TR1_BRAND_ELEC, RF3_IM_ELEC, 3, true},  {TR1_BRAND_FIRE, RF3_IM_FIRE, 3, true},
    {TR1_BRAND_COLD, RF3_IM_COLD, 3, true},  {TR1_BRAND_POIS, RF3_IM_POIS, 3, true},
};

// Objects of other types get no multiplier, whatever flags they carry.
bool uses_slays(int tval) {
  return tval == TVAL_SHOT || tval == TVAL_ARROW || tval == TVAL_BOLT || tval == TVAL_DIGGER ||
         tval == TVAL_HAFTED || tval == TVAL_POLEARM || tval == TVAL_SWORD;
}

bool rogue_combat() {
  return p_class_array && (p_class_array[player->player_class].flags & CF_ROGUE_COMBAT) != 0;
}

}  // namespace

bool attack_roll_hits(int chance, int armor_class, bool visible) {
  int k = random_below(100);
  // The first ten values settle the roll outright: 0 to 4 hit and 5 to 9 miss. With chance 100
  // against armor 40, the remaining 90% need a roll of at least 30, so about 68% of blows hit in
  // all.
  if (k < 10) return k < 5;
  if (!visible) chance /= 2;
  // Tested after the halving, since an unseen target turns a chance of 1 into 0 and leaves no
  // range to roll in.
  if (chance <= 0) return false;
  return random_below(chance) >= armor_class * 3 / 4;
}

int roll_missile_critical(int weight, int to_hit_bonus, int damage) {
  // Weight 10, a total to-hit of 10 and level 20 give 10 + 40 + 40 = 90, or 1.8% of the 5000
  // values.
  int chance = weight + 4 * (player->to_hit + to_hit_bonus) + 2 * player->char_level;
  if (1 + random_below(5000) > chance) return damage;
  // Weight also shifts the severity roll, which peaks at weight + 500, so the top tier needs a
  // weight of at least 500.
  int k = weight + 1 + random_below(500);
  if (k < 500) {
    print_message("手ごたえがあった！");
    return 2 * damage + 5;
  }
  if (k < 1000) {
    print_message("かなりの手ごたえがあった！");
    return 2 * damage + 10;
  }
  print_message("会心の一撃だ！");
  return 3 * damage + 15;
}

int roll_melee_critical(int weight, int to_hit_bonus, int damage) {
  int chance = weight + 5 * (player->to_hit + to_hit_bonus) + 3 * player->char_level;
  if (1 + random_below(5000) > chance) return damage;
  // This roll peaks at weight + 650: the fourth tier needs a weight of at least 250 and the last
  // one at least 650. In the last tier 21 damage becomes 147 / 2 + 25 = 98.
  int k = weight + 1 + random_below(650);
  if (k < 400) {
    print_message("手ごたえがあった！");
    return 2 * damage + 5;
  }
  if (k < 700) {
    print_message("かなりの手ごたえがあった！");
    return 2 * damage + 10;
  }
  if (k < 900) {
    print_message("会心の一撃だ！");
    return 3 * damage + 15;
  }
  if (k < 1300) {
    print_message("最高の会心の一撃だ！");
    return 3 * damage + 20;
  }
  print_message("比類なき最高の会心の一撃だ！");
  return 7 * damage / 2 + 25;
}

int apply_slay_brand_multiplier(const object_record *object, int damage, int m) {
  const monster_record *monster = live_monster(m);
  if (!object || !monster || !uses_slays(object->tval)) return damage;
  uint32_t flags[3];
  gather_all_object_flags(object, flags);
  const uint32_t race_flags = monster_race_array[monster->race].flags[2];
  int best = 1;
  for (const slay_row &row : slay_rows) {
    if (!(flags[0] & row.object_flag)) continue;
    // A brand's race flag is the immunity to it, so the test is reversed for brands.
    bool applies = row.brand ? !(race_flags & row.race_flag) : (race_flags & row.race_flag) != 0;
    // Lore is learned even when the row gives no bonus: a fire brand on a visible immune monster
    // reveals the immunity.
    if (monster->visible && (race_flags & row.race_flag)) lore_learn_flags(monster->race, 2, row.race_flag);
    if (applies && row.multiplier > best) best = row.multiplier;
  }
  // Multipliers do not stack. A weapon with both the evil slay and the dragon kill turns 12 into
  // 60 against an evil dragon, not 120.
  return damage * best;
}

void attack_monster_in_melee(int y, int x) {
  if (!grid_in_bounds(y, x)) return;
  const int m = grid_monster[y][x];
  monster_record *monster = live_monster(m);
  if (!monster) return;
  const monster_race &race = monster_race_array[monster->race];
  char name[80];

  if (monster->mimic_kind && monster->visible) {
    monster->mimic_kind = 0;
    monster->state &= ~MONSTER_STATE_MIMIC_REVEALED;
    build_monster_name(name, sizeof name, m, MONSTER_NAME_AS_SEEN);
    redraw_grid(y, x);
    // A frightened player only uncovers the mimic; this return comes before the monster's sleep is
    // cleared.
    if (player->afraid_turns) {
      print_message_format("%^sが現れた！しかし怖くて戦えない！", name);
      return;
    }
    print_message_format("気がつくと%sと戦っていた！", name);
  }

  // Remembered before the sleep is cleared, so every blow of this attack still counts as a sneak
  // attack.
  const bool sneak = monster->sleep != 0;
  monster->sleep = 0;
  if (player->health_monster == m) player->pending_redraw_flags |= redraw_monster_health;
  interrupt_player_activity(false);
  build_monster_name(name, sizeof name, m, 0);
  if (monster->visible) {
    track_monster_race_recall(monster->race);
    track_monster_health(m);
  }
  // By this point the monster has been woken, so fear stops the blows but not the disturbance.
  if (player->afraid_turns) {
    print_message_format("恐くて%sを攻撃できない！", name);
    return;
  }

  int bonus = player->skill_melee;
  if (sneak && monster->visible) {
    // At level 30 this adds 11, or 16 with rogue combat.
    int extra = player->char_level / 5 + 5;
    if (rogue_combat()) extra = extra * 3 / 2;
    bonus += extra;
  }
  monster->state |= MONSTER_STATE_SHOT_AT;
  const object_record *weapon = object_for_item(SLOT_WEAPON);
  // Kind 0 is treated as no weapon, which leaves the bare-handed path below: base damage 1, with
  // no slays and no critical.
  if (weapon && weapon->kind == 0) weapon = nullptr;
  const int chance = 3 * ((weapon ? weapon->to_hit : 0) + player->to_hit) + bonus;

  bool fear = false, first_hit = true, earthquake = false;
  const int blows = player->blows > 0 ? player->blows : 1;
  for (int used = 1; used <= blows; used++) {
    // Evasion is rolled per blow at even odds, and only for a monster that was awake and is not
    // stunned, confused or afraid. A dodged blow is still used up.
    if ((race.flags[1] & RF2_EVASIVE) && !sneak && !monster->stun && !monster->confusion && !monster->fear &&
        random_below(2) == 0) {
      print_message_format_with_sound(MSG_MISS, "%^sは攻撃を回避した！", name);
      if (monster->visible) lore_learn_flags(monster->race, 1, RF2_EVASIVE);
      continue;
    }
    if (!attack_roll_hits(chance, race.ac, monster->visible)) {
      print_message_format_with_sound(MSG_MISS, "ミス！ %sにかわされた。", name);
      continue;
    }
    if (sneak && rogue_combat()) {
      print_message_format_with_sound(MSG_HIT, "情け容赦なく%sに不意打ちをくらわせた！", name);
    } else if (sneak) {
      print_message_format_with_sound(MSG_HIT, "%sに不意打ちをくらわせた！", name);
    } else {
      print_message_format_with_sound(MSG_HIT, "%sを攻撃した。", name);
    }
    if (first_hit) {
      add_extra_noise(player->base_noise);
      first_hit = false;
    }
    int k = 1;
    if (weapon) {
      k = apply_slay_brand_multiplier(weapon, roll_dice(weapon->dice_count, weapon->dice_sides), m);
      // Judged on the multiplied dice alone, before the critical and the flat bonuses, and it
      // takes at least 51.
      if (player->impact && k > IMPACT_EARTHQUAKE_DAMAGE) earthquake = true;
      k = roll_melee_critical(weapon->weight, weapon->to_hit, k) + weapon->to_dam;
    }
    k += player->to_dam;
    // Damage penalties can push the sum below zero.
    if (k < 0) k = 0;
    if (player->wizard) print_message_format("%d/%d のダメージを与えた。", k, monster->hp);
    if (damage_monster(m, k, &fear, nullptr, DAMAGE_SOURCE_PLAYER)) {
      // Unused blows give back their share of the energy: a kill on the second of four blows adds
      // (2 - 4) * 100 / 4 = -50.
      if (used < blows) player->energy_used = static_cast<int16_t>(player->energy_used + (used - blows) * 100 / blows);
      // The monster is gone, so the pointer is cleared to keep the flee message after the loop
      // from using it.
      monster = nullptr;
      break;
    }
    if (player->confusing_hands) {
      // The glow is spent on the first hit the monster survives, whether or not the confusion
      // takes hold.
      player->confusing_hands = 0;
      print_message("手の輝きがなくなった。");
      if (race.flags[2] & RF3_NO_CONF) {
        if (monster->visible) lore_learn_flags(monster->race, 2, RF3_NO_CONF);
        print_message_format("しかし%^sには効果がなかった！", name);
      } else if (random_below(100) < race.level) {
        print_message_format("しかし%^sには効果がなかった！", name);
      } else {
        print_message_format("%^sは混乱したようだ。", name);
        // Adds 10 plus up to a fifth of the player's level; the cap of 200 keeps the sum within
        // the 8-bit field.
        int confusion = monster->confusion + 10 + random_below(player->char_level) / 5;
        monster->confusion = static_cast<uint8_t>(confusion > 200 ? 200 : confusion);
      }
    }
  }
  if (monster && fear && monster->visible) print_message_format_with_sound(MSG_FLEE, "%^sは恐怖して逃げ出した！", name);
  // A weapon of impact that struck hard enough shakes the ground around the player, whether or
  // not the monster lived through the blows.
  if (earthquake) earthquake_around_point(player->row, player->col, IMPACT_EARTHQUAKE_RADIUS);
}
