// Monster melee.
#include "monsters/monster_melee.h"

#include <algorithm>
#include <cstdlib>

#include "commands/melee.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "dungeon/grid.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "magic/elemental_harm.h"
#include "magic/self_effects.h"
#include "monsters/area_effects.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_name.h"
#include "monsters/place_monster.h"
#include "monsters/player_damage.h"
#include "monsters/teleport.h"
#include "objects/inventory_list.h"
#include "objects/object.h"
#include "objects/object_name.h"
#include "objects/pack.h"
#include "player/player.h"
#include "player/player_tables.h"
#include "support/random.h"

namespace {

// Carries out a monster's turn of blows against the player. monster_melee_attack walks the race's
// blow slots, rolls damage and a hit for each, prints the method's text, applies the effect
// through the helpers above it, and then may add a cut or a stun. The rolled damage is one shared
// value: armour lowers it, and the wound roll afterwards sees the lowered figure. An effect can
// remove the monster or kill the player, so both are checked again before the blow goes on.
// Stealing only sets a flag, and the thief vanishes after the last blow.
enum blow_method : int {
  METHOD_HIT = 1, METHOD_TOUCH, METHOD_PUNCH, METHOD_KICK, METHOD_CLAW, METHOD_BITE, METHOD_STING, METHOD_PECK,
  METHOD_XXX1, METHOD_BUTT, METHOD_CRUSH, METHOD_ENGULF, METHOD_CRAWL, METHOD_DROOL, METHOD_SPIT, METHOD_SLIME,
  METHOD_GAZE, METHOD_WAIL, METHOD_SPORE, METHOD_XXX4, METHOD_BEG, METHOD_INSULT, METHOD_XXX5, METHOD_XXX6,
};

// The order matters: the code subtracts EFFECT_ACID, EFFECT_LOSE_STR or EFFECT_EXP_10 to index
// tables and stats, so each of those runs must stay unbroken.
enum blow_effect : int {
  EFFECT_NONE = 0, EFFECT_HURT, EFFECT_WOUND, EFFECT_BATTER, EFFECT_SHATTER, EFFECT_UN_BONUS, EFFECT_UN_POWER,
  EFFECT_LOSE_MANA, EFFECT_EAT_GOLD, EFFECT_EAT_ITEM, EFFECT_EAT_FOOD, EFFECT_EAT_LITE, EFFECT_HUNGER,
  EFFECT_POISON, EFFECT_ACID, EFFECT_ELEC, EFFECT_FIRE, EFFECT_COLD, EFFECT_BLIND, EFFECT_CONFUSE,
  EFFECT_TERRIFY, EFFECT_PARALYZE, EFFECT_HALLU, EFFECT_DISEASE, EFFECT_LOSE_STR, EFFECT_LOSE_INT,
  EFFECT_LOSE_WIS, EFFECT_LOSE_DEX, EFFECT_LOSE_CON, EFFECT_LOSE_CHR, EFFECT_UNUSED_30, EFFECT_LOSE_ALL,
  EFFECT_EXP_10, EFFECT_EXP_20, EFFECT_EXP_40, EFFECT_EXP_80,
};

// The defence kinds a monster learns from a blow (Part of what it knows of the player).
constexpr int LEARN_FREE_ACTION = 14, LEARN_MANA = 15, LEARN_ACID = 16, LEARN_ELEC = 17, LEARN_FIRE = 18,
              LEARN_COLD = 19, LEARN_POIS = 20, LEARN_FEAR = 21, LEARN_BLIND = 24, LEARN_CONF = 25,
              LEARN_CHAOS = 30, LEARN_DISEN = 31;

constexpr int THIEF_TELEPORT = 45;
constexpr int SHATTER_RADIUS = 6;
// Numbers of random draws, not of slots searched. Draws can repeat, so a suitable item may be
// missed.
constexpr int STEAL_PACK_DRAWS = 10, EAT_FOOD_DRAWS = 6, DRAIN_DRAWS = 20;

const char *const insults[8] = {"があなたを侮辱した！",   "があなたの母を侮辱した！", "があなたを軽蔑した！",
                                "があなたを辱めた！",     "があなたを汚した！",       "があなたの回りで踊った！",
                                "が猥褻な身ぶりをした！", "があなたをぼんやりと見た！！！"};

// METHOD_HIT is in both this list and method_cuts; monster_melee_attack later settles on one of
// the two.
bool method_stuns(int method) {
  return method == METHOD_HIT || method == METHOD_PUNCH || method == METHOD_KICK || method == METHOD_BUTT ||
         method == METHOD_CRUSH;
}
bool method_cuts(int method) {
  return method == METHOD_HIT || method == METHOD_CLAW || method == METHOD_BITE || method == METHOD_PECK;
}

// The text of a blow's method (null: none), for damage d.
const char *method_text(int method, int effect, int d) {
  switch (method) {
    case METHOD_HIT:
      if (effect == EFFECT_WOUND) return d < 5 ? "にひっかかれた" : d < 20 ? "に切られた" : d < 30 ? "に切り裂かれた" : "にえぐられた";
      if (effect == EFFECT_BATTER) return d < 5 ? "に攻撃された" : d < 20 ? "に殴られた" : d < 30 ? "叩きのめされた" : "に打ち倒された";
      return "に攻撃された";
    case METHOD_TOUCH: return "に触られた";
    case METHOD_PUNCH: return "にパンチされた";
    case METHOD_KICK: return "に蹴られた";
    case METHOD_CLAW: return d < 5 ? "に爪を立てられた" : d < 25 ? "にひっかかれた" : "に切り裂かれた";
    case METHOD_BITE: return d < 5 ? "に軽く噛まれた" : "に噛まれた";
    case METHOD_STING: return "に刺された";
    case METHOD_PECK: return "につつかれた";
    // The threshold is rolled between 10 and 20, so damage below 10 gives the first text and
    // damage of 20 or more the second.
    case METHOD_BUTT: return d < random_below(11) + 10 ? "に角で突かれた" : "に踏みつけられた";
    case METHOD_CRUSH: return d > 9 ? "に押しつぶされた" : "に締め付けられた";
    // The threshold lies between 1 and 50, so the heavier the blow, the likelier the second text.
    case METHOD_ENGULF: return d < random_below(50) + 1 ? "に飲み込まれた" : "に包み込まれた";
    case METHOD_CRAWL: return "が体の上を這い回った";
    case METHOD_DROOL: return "によだれをたらされた";
    case METHOD_SPIT: return "に唾を吐かれた";
    case METHOD_SLIME: return "ドロドロしたものに覆われた！";
    // Damage of 30 or more gives the fiercest text and damage below 20 one of the milder two;
    // between them a roll decides.
    case METHOD_GAZE:
      if (d < random_below(11) + 20) return d < random_below(26) + 5 ? "ににらまれた" : "にじっとにらまれた";
      return "に恐ろしい目つきでにらまれた";
    case METHOD_WAIL: return "が泣き叫んだ";
    case METHOD_SPORE: return "が胞子を飛ばした";
    case METHOD_BEG: return "に金をせがまれた";
    case METHOD_INSULT: return insults[random_below(8)];
    case METHOD_XXX1: case METHOD_XXX4: case METHOD_XXX5: case METHOD_XXX6: return "が XXX を発射した";
    default: return nullptr;
  }
}

void say(const char *format, const char *name) { print_message_format(format, name); }

// The purse or pack is guarded against a thief.
bool guarded_against_theft() {
  // A paralyzed player cannot guard. Otherwise the chance is the dexterity percentage plus a tenth
  // of the level: 60 at level 30 gives 63 percent.
  if (player->paralyzed_turns) return false;
  return random_below(100) < stat_dex_percent[player->stat_index[STAT_DEX]] + player->char_level / 10;
}

// A random pack slot that passes a test, in up to tries draws; -1 for none.
template <typename Test>
int draw_pack_slot(int tries, Test test) {
  // Each draw picks from the pack slots alone, so worn equipment is out of reach. Empty slots use
  // up a draw too.
  for (int i = 0; i < tries; i++) {
    int slot = random_below(INVENTORY_PACK_SLOTS);
    object_record *object = object_for_item(slot);
    if (object && object->kind && test(*object)) return slot;
  }
  return -1;
}

// An element's blow goes through the element's harm routine.
void elemental_blow(int effect, int d, const char *killer) {
  // Cold is the default branch, so callers must pass one of the four element effects.
  switch (effect) {
    case EFFECT_ACID: acid_damage_player(d, killer); break;
    case EFFECT_ELEC: electricity_damage_player(d, killer); break;
    case EFFECT_FIRE: fire_damage_player(d, killer); break;
    default: cold_damage_player(d, killer); break;
  }
}

void drain_stat(int stat) { drain_player_stat(stat); }

// Magic devices in the pack lose their energy to the monster, which heals by it.
void drain_charges(int m, int level) {
  // A staff or wand needs a charge left. A rod qualifies while its timeout is below pval, that is,
  // while it has energy still to lose.
  int slot = draw_pack_slot(DRAIN_DRAWS, [](const object_record &o) {
    if ((o.tval == TVAL_STAFF || o.tval == TVAL_WAND) && o.pval > 0) return true;
    return o.tval == TVAL_ROD && o.timeout < o.pval;
  });
  if (slot < 0) return;
  object_record *object = object_for_item(slot);
  print_message("ザックからエネルギーが吸い取られた！");
  // Gives an even chance to each value from 1 to e. From 3 it stops at once with chance 1/3;
  // otherwise it drops to 2 and stops there half the time, again 1/3 overall.
  auto shrink = [](int e) {
    while (e > 1 && random_below(e) != 0) e--;
    return e;
  };
  int energy;
  if (object->tval == TVAL_ROD) {
    // A rod loses energy by having its timeout raised, at most up to pval. Every 30 points count
    // as one unit of energy, so a gain of 95 yields 3, and the least is 1.
    int gain = shrink(object->pval - object->timeout);
    object->timeout = static_cast<int16_t>(object->timeout + gain);
    energy = std::max(gain / 30, 1);
  } else {
    energy = shrink(object->pval);
    object->pval = static_cast<int16_t>(object->pval - energy);
  }
  monster_record &monster = monster_list[m];
  const monster_race &race = monster_race_array[monster.race];
  char name[80];
  build_monster_name(name, sizeof name, m, 0);
  // Each unit heals the monster's level in hit points, so 5 charges taken at level 20 heal 100.
  // The sum is kept in an int until it has been capped.
  int healed = monster.hp + energy * level;
  if (monster.hp < monster.max_hp) say("%^sは体力を回復したようだ。", name);
  if (healed > monster.max_hp) {
    // A tenth of the surplus healing, at least 1, becomes mana. A monster at 180 of 200 healed by
    // 100 has 80 to spare and gains 8 mana, up to the race's maximum.
    int extra = std::max((healed - monster.max_hp) / 10, 1);
    healed = monster.max_hp;
    if (monster.mana < race.max_mana) {
      say("%^sは気分爽快になったようだ。", name);
      monster.mana = static_cast<uint8_t>(std::min<int>(monster.mana + extra, race.max_mana));
    }
  }
  monster.hp = static_cast<int16_t>(healed);
  if (player->health_monster == m) player->pending_redraw_flags |= redraw_monster_health;
  player->pending_notice_flags |= notice_combine | notice_reorder;
  player->pending_window_flags |= window_pack;
}

// Gold taken by a thief; true when the thief escapes.
bool steal_gold(const char *name) {
  (void)name;
  if (guarded_against_theft()) {
    print_message("しかし素早く財布を守った！");
    // The gold is saved, but one time in three the thief escapes all the same.
    return random_below(3) == 0;
  }
  const int32_t gold = player->gold;
  // The divisor grows with wealth, so a rich player loses a smaller share; the 8 keeps it above
  // zero. With 8000 gold t is 10, and the theft is 402 to 825: half of gold / t at least, plus two
  // random parts.
  int32_t t = divide_randomly_rounded(gold, 4000) + 8;
  int32_t stolen = random_below(gold / t - gold / (2 * t) + 1) + random_below(24) + gold / (2 * t) + 2;
  // Small purses need this cap, since the formula yields at least 2 even for no gold. With an
  // empty purse it brings the theft to 0, which selects the first message below.
  if (stolen > gold) stolen = gold;
  player->gold -= stolen;
  if (stolen <= 0) {
    print_message("しかし何も盗まれなかった。");
  } else if (player->gold > 0) {
    print_message("財布が軽くなった気がする。");
    print_message_format("$%ld のお金が盗まれた！", static_cast<long>(stolen));
  } else {
    print_message("財布が軽くなった気がする。");
    print_message("お金が全部盗まれた！");
  }
  player->pending_redraw_flags |= redraw_gold;
  player->pending_window_flags |= window_character;
  // Also reached when there was nothing to take, so the thief leaves then too.
  return true;
}

// An object taken from the pack by a thief; true when the thief escapes.
bool steal_item(int m) {
  if (guarded_against_theft()) {
    print_message("しかしあわててザックを取り返した！");
    // Saving the pack still counts as an escape, so the thief vanishes with nothing.
    return true;
  }
  // Artifacts are passed over. If no draw finds anything else, the monster stays and may strike
  // again.
  int slot = draw_pack_slot(STEAL_PACK_DRAWS, [](const object_record &o) { return o.artifact == 0; });
  if (slot < 0) return false;
  object_record *object = object_for_item(slot);
  char name[120];
  build_object_name(name, sizeof name, object, false, 3);
  // The monster gets a separate record of one item with its share of the charges, while the pack
  // keeps the rest of the stack.
  object_record unit;
  copy_object_record(&unit, object);
  unit.number = 1;
  unit.next = 0;
  split_device_charges(object, &unit, 1);
  // The unit stays in the pack when the monster cannot carry it (the object list is full).
  if (give_object_to_monster(m, &unit) == 0) return false;
  // Printed before the quantity changes, because the text depends on how many were in the stack
  // and on the slot's letter.
  print_message_format("%s(%c)を%s盗まれた！", name, inventory_index_to_letter(slot), object->number > 1 ? "一つ" : "");
  change_inventory_quantity(slot, -1);
  remove_empty_inventory_item(slot);
  return true;
}

// One unit is lost either way; the method and sval only decide whether it is spoiled or eaten.
// Nothing happens if six draws find no food.
void eat_food(int method) {
  int slot = draw_pack_slot(EAT_FOOD_DRAWS, [](const object_record &o) { return o.tval == TVAL_FOOD; });
  if (slot < 0) return;
  object_record *object = object_for_item(slot);
  if (method == METHOD_SLIME && object->sval > 31) {
    print_message("食料が駄目になった！");
  } else {
    char name[120];
    build_object_name(name, sizeof name, object, false, 0);
    print_message_format("%s%s(%c)を%s食べられてしまった！", object->number == 1 ? "最後の" : "", name,
                         inventory_index_to_letter(slot), object->number > 1 ? "一つ" : "");
  }
  change_inventory_quantity(slot, -1);
  remove_empty_inventory_item(slot);
}

void eat_light() {
  object_record *light = object_for_item(SLOT_LIGHT);
  if (!light || !light->kind || light->artifact || light->timeout <= 0) return;
  // Takes 250 to 500 turns of light but leaves at least 1, so a light with 300 left that loses 400
  // drops to 1 instead of going out here.
  light->timeout = static_cast<int16_t>(std::max(light->timeout - (random_below(251) + 250), 1));
  if (!player->blind_turns) print_message("明かりが暗くなってしまった。");
  player->pending_window_flags |= window_equipment;
}

void drain_experience(int effect) {
  static const int keep_chance[4] = {95, 90, 75, 50};
  static const int dice[4] = {10, 20, 40, 80};
  // Turns the four experience effects into 0 to 3, the index of both tables above. The stronger
  // the drain, the lower the chance that hold_life blocks it.
  const int grade = effect - EFFECT_EXP_10;
  if (player->hold_life && random_below(100) < keep_chance[grade]) {
    print_message("しかし自己の生命力を守りきった！");
    return;
  }
  // The fixed part is 2 for each full 100 experience. At 5000 points the third grade costs 40 to
  // 240 from the dice plus 100. A player with hold_life who failed the roll above loses a tenth of
  // that.
  int32_t loss = roll_dice(dice[grade], 6) + player->exp / 100 * 2;
  if (player->hold_life) {
    print_message("生命力を少し吸い取られた気がする！");
    lose_experience(loss / 10);
  } else {
    print_message("生命力が体から吸い取られた気がする！");
    lose_experience(loss);
  }
}

}  // namespace

// The effect's share of the hit roll, to which the caller adds a multiple of the monster's level.
// Effects not listed, such as the loss of a single stat, get 0 and rely on level alone.
int blow_effect_power(int effect) {
  switch (effect) {
    case EFFECT_HURT: case EFFECT_WOUND: case EFFECT_BATTER: case EFFECT_SHATTER: return 60;
    case EFFECT_UN_BONUS: return 20;
    case EFFECT_UN_POWER: case EFFECT_HUNGER: return 15;
    case EFFECT_LOSE_MANA: case EFFECT_POISON: return 25;
    case EFFECT_EAT_GOLD: case EFFECT_EAT_ITEM: case EFFECT_EAT_FOOD: case EFFECT_EAT_LITE: return 5;
    case EFFECT_ACID: case EFFECT_ELEC: case EFFECT_FIRE: case EFFECT_COLD: return 10;
    case EFFECT_BLIND: case EFFECT_PARALYZE: return 5;
    case EFFECT_CONFUSE: case EFFECT_TERRIFY: case EFFECT_HALLU: case EFFECT_DISEASE: return 10;
    case EFFECT_LOSE_ALL: return 2;
    case EFFECT_EXP_10: case EFFECT_EXP_20: case EFFECT_EXP_40: case EFFECT_EXP_80: return 5;
    default: return 0;
  }
}

// Armour takes the share armor / (|armor| + 120): armour 80 turns 50 damage into 30, and 120
// halves it. The share stays below one, and the divisor is at least 120. Negative armour adds
// damage, so -40 turns 40 into 50.
int reduce_damage_by_armor(int armor, int damage) {
  const int c = std::abs(armor) + 120;
  int reduced = damage - armor * damage / c;
  // The remainder of the division, carried at random (taken from the unreduced damage).
  if (random_below(c) < (std::abs(armor) * damage) % c) reduced += armor > 0 ? -1 : 1;
  return reduced;
}

// Returns 0 for no critical, otherwise 1 to 8. The damage passed in has usually been cut by armour
// already, while the maximum comes from the bare dice, so good armour also makes criticals rarer.
int roll_blow_critical_level(int dice, int effect, int damage, int sides) {
  const int most = dice * sides;
  int bonus = 0;
  if (effect == EFFECT_WOUND || effect == EFFECT_BATTER) {
    // Wounding and battering blows need only 70 percent of the maximum and no luck. For 3d8 that
    // is 17 of 24.
    if (damage * 10 < most * 7) return 0;
    bonus = 1;
  } else if (random_below(20) >= damage || random_below(3) != 0 || damage * 10 < most * 9) {
    // Other effects need 90 percent of the maximum, a one in three roll, and a further roll that
    // damage of 20 or more cannot fail. For 3d8 that means at least 22.
    return 0;
  }
  int k = divide_randomly_rounded(damage, 8);
  // A wounding blow for the full 24 of 3d8 rolls 0 to 2, gains 1 as its bonus and 1 for full
  // damage, and returns 3 to 5.
  int level = (k > 5 ? random_below(6) : random_below(divide_randomly_rounded(damage, 8))) + bonus;
  if (damage == most) level++;
  return level + 1;
}

// Does nothing for an empty slot or a race that never blows. The level is held at 1 or more so
// that the rolls based on it have a valid range.
void monster_melee_attack(int m) {
  monster_record *monster = live_monster(m);
  if (!monster) return;
  const monster_race &race = monster_race_array[monster->race];
  if (race.flags[0] & RF1_NEVER_BLOW) return;
  const int level = std::max<int>(race.level, 1);
  const int armor = player->base_ac + player->to_ac;
  if (monster->visible && monster->mimic_kind) reveal_mimic(monster->row, monster->col, true);
  char name[80], killer[80];
  build_monster_name(name, sizeof name, m, 0);
  build_monster_killer_name(killer, sizeof killer, m);
  // Kept apart from the record, since lore is still updated after the monster may have gone.
  const int race_index = monster->race;
  bool thief_escapes = false;

  for (int slot = 0; slot < MONSTER_BLOW_COUNT; slot++) {
    const monster_blow &blow = race.blows[slot];
    if (blow.method == 0 || player->leaving) break;
    // Looked up again for each blow, because an earlier one may have removed the monster.
    monster = live_monster(m);
    if (!monster) break;
    // A monster that carries light counts as noticed even when it is not visible.
    const bool noticed = monster->visible || (race.flags[1] & RF2_HAS_LITE);
    int d = roll_dice(blow.dice_count, blow.dice_sides);
    // Stun lowers accuracy: an EFFECT_HURT blow at level 30 has power 60 + 90 = 150, but 120 when
    // stunned. A blow without effect skips the roll and hits.
    const int power = blow_effect_power(blow.effect) + level * (monster->stun ? 2 : 3);
    const bool hit = blow.effect == EFFECT_NONE || attack_roll_hits(power, armor, true);

    if (hit) {
      interrupt_player_activity(false);
      if (player->protection_from_evil_turns > 0 && (race.flags[2] & RF3_EVIL) && player->char_level >= level &&
          random_below(100) + player->char_level > 50) {
        // Protection works only against evil monsters of no higher level than the player. At
        // player level 30 it repels 79 blows in 100, and from level 51 all of them.
        say("%^sは撃退された。", name);
        if (monster->visible) lore_learn_flags(race_index, 2, RF3_EVIL);
        // Counted here because the continue skips the count at the end of the loop.
        if (noticed) lore_count_blow(race_index, slot);
        continue;
      }
      const char *text = method_text(blow.method, blow.effect, d);
      if (text) {
        if (blow.method == METHOD_SLIME) {
          print_message(text);
        } else if (blow.method == METHOD_INSULT) {
          print_message_format("%^s%s", name, text);
        } else {
          // The exclamation mark is for damage above a third of the current hit points, judged
          // before armour is applied.
          print_message_format(d > player->hp / 3 ? "%^s%s！" : "%^s%s。", name, text);
        }
      }

      bool cuts = method_cuts(blow.method), stuns = method_stuns(blow.method);
      bool shaken_apart = false;
      // Overwrites d with the reduced damage, and the later critical rolls read that value.
      // Effects that pass false ignore armour.
      auto hurt = [&](bool use_armor) {
        if (use_armor) d = reduce_damage_by_armor(armor, d);
        damage_player(d, killer);
      };
      switch (blow.effect) {
        case EFFECT_NONE: case EFFECT_UNUSED_30:
          break;
        case EFFECT_HURT:
          hurt(true);
          break;
        case EFFECT_WOUND:
          hurt(true);
          cuts = true;
          // When the method can also stun, that side survives only one time in five, so a wounding
          // blow mostly cuts. EFFECT_BATTER mirrors this.
          if (stuns && random_below(5) != 0) stuns = false;
          break;
        case EFFECT_BATTER:
          hurt(true);
          stuns = true;
          if (cuts && random_below(5) != 0) cuts = false;
          break;
        case EFFECT_SHATTER:
          // The chance of an earthquake is the damage in 60, so 15 gives one in four and 60 or
          // more is certain.
          if (random_below(60) < d) {
            earthquake_around_point(monster->row, monster->col, SHATTER_RADIUS);
            monster = live_monster(m);
            // The quake may have removed the monster or parted it from the player. Then the blow
            // does no damage and the whole attack ends.
            if (!monster || grid_distance(monster->row, monster->col, player->row, player->col) > 1) {
              shaken_apart = true;
              break;
            }
          }
          hurt(true);
          break;
        case EFFECT_UN_BONUS:
          hurt(true);
          if (!player->resist_disenchantment) disenchant_equipment();
          monster_learn_player_resistance(m, LEARN_DISEN);
          break;
        case EFFECT_UN_POWER:
          hurt(false);
          // The monster is looked up again after the damage, since drain_charges reads its record
          // unchecked.
          if (live_monster(m)) drain_charges(m, level);
          break;
        case EFFECT_LOSE_MANA:
          if (player->mana > 0) {
            // With 100 maximum mana the loss is 2 to 11. If the player has less than that,
            // everything goes, the fraction included.
            int r = random_below(player->max_mana / 10) + 2;
            if (player->mana < r) {
              player->mana = 0;
              player->mana_frac = 0;
              print_message("MPが全て吸い取られた！");
            } else {
              player->mana = static_cast<int16_t>(player->mana - r);
              print_message("MPが吸い取られた。");
            }
            player->pending_redraw_flags |= redraw_mana;
          }
          hurt(true);
          monster_learn_player_resistance(m, LEARN_MANA);
          break;
        case EFFECT_EAT_GOLD:
          hurt(true);
          // A confused thief still does damage but takes no gold.
          if (monster->confusion) break;
          if (steal_gold(name)) thief_escapes = true;
          break;
        case EFFECT_EAT_ITEM:
          hurt(true);
          if (steal_item(m)) thief_escapes = true;
          break;
        case EFFECT_EAT_FOOD:
          hurt(true);
          eat_food(blow.method);
          break;
        case EFFECT_EAT_LITE:
          hurt(true);
          eat_light();
          break;
        case EFFECT_HUNGER: {
          hurt(true);
          if (player->is_dead) break;
          // The divisor is 2, or 3 after a saving roll, plus 2 with slow digestion. The loss is
          // the smaller of food / w and food / 5 + 500: from 10000, a divisor of 2 costs 2500
          // through the second limit, a divisor of 5 costs 2000.
          int w = 2;
          if (random_below(100) < player->skill_save) w = 3;
          if (player->slow_digestion) w += 2;
          print_message(w < 3 || player->food <= 2000 ? "お腹が空いてきた..." : "しかし効力を跳ね返した！");
          set_food_level(player->food - std::min(player->food / w, player->food / 5 + 500));
          break;
        }
        case EFFECT_POISON:
          hurt(false);
          // Any one of the three protections stops the poisoning but not the damage. Otherwise a
          // level 20 monster adds 6 to 25 turns. The monster learns from the blow either way.
          if (!(player->immune_poison || player->resist_poison || player->poison_resist_turns))
            set_poisoned_turns(player->poisoned_turns + random_below(level) + 6);
          monster_learn_player_resistance(m, LEARN_POIS);
          break;
        case EFFECT_ACID: case EFFECT_ELEC: case EFFECT_FIRE: case EFFECT_COLD: {
          static const char *const texts[4] = {"酸を浴びせられた！", "電撃を浴びせられた！", "全身が炎に包まれた！",
                                               "全身が冷気で覆われた！"};
          static const int learn[4] = {LEARN_ACID, LEARN_ELEC, LEARN_FIRE, LEARN_COLD};
          // Both tables follow the enum order acid, electricity, fire, cold. The damage goes to
          // the element's own routine, so d keeps its rolled value for the later steps.
          print_message(texts[blow.effect - EFFECT_ACID]);
          elemental_blow(blow.effect, d, killer);
          monster_learn_player_resistance(m, learn[blow.effect - EFFECT_ACID]);
          break;
        }
        case EFFECT_BLIND:
          hurt(true);
          if (!player->resist_blindness) set_blind_turns(player->blind_turns + random_below(level) + 11);
          monster_learn_player_resistance(m, LEARN_BLIND);
          break;
        case EFFECT_CONFUSE:
          hurt(true);
          if (player_can_be_confused()) set_confused_turns(player->confused_turns + random_below(level) + 4);
          monster_learn_player_resistance(m, LEARN_CONF);
          break;
        case EFFECT_TERRIFY:
          hurt(true);
          if (player->resist_fear || random_below(100) < player->skill_save) {
            print_message("しかし恐怖に侵されなかった！");
          } else {
            set_afraid_turns(player->afraid_turns + random_below(level) + 4);
          }
          monster_learn_player_resistance(m, LEARN_FEAR);
          break;
        case EFFECT_PARALYZE:
          // A blow on an already paralyzed player starts from at least 1 damage, before armour.
          if (player->paralyzed_turns && d < 1) d = 1;
          hurt(true);
          if (player->free_action) {
            print_message("しかし効果がなかった！");
          } else if (random_below(100) < player->skill_save) {
            print_message("しかし効力を跳ね返した！");
          } else {
            set_paralyzed_turns(player->paralyzed_turns + random_below(level) + 4);
          }
          monster_learn_player_resistance(m, LEARN_FREE_ACTION);
          break;
        case EFFECT_HALLU:
          hurt(false);
          if (!player->resist_chaos) set_hallucination_turns(player->hallucination_turns + random_below(level / 2) + 4);
          monster_learn_player_resistance(m, LEARN_CHAOS);
          break;
        case EFFECT_DISEASE: {
          // The infection is judged by the rolled damage, so it is saved before hurt lowers d.
          const int severity = d;
          hurt(true);
          infect_player(severity);
          break;
        }
        case EFFECT_LOSE_STR: case EFFECT_LOSE_INT: case EFFECT_LOSE_WIS: case EFFECT_LOSE_DEX:
        case EFFECT_LOSE_CON: case EFFECT_LOSE_CHR:
          hurt(true);
          // Relies on the six effects standing in the same order as the stat numbers.
          drain_stat(blow.effect - EFFECT_LOSE_STR);
          break;
        case EFFECT_LOSE_ALL:
          hurt(true);
          for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) drain_stat(stat);
          break;
        case EFFECT_EXP_10: case EFFECT_EXP_20: case EFFECT_EXP_40: case EFFECT_EXP_80:
          hurt(true);
          drain_experience(blow.effect);
          break;
        default:
          break;
      }
      // The break inside the switch left only the switch; this one ends the attack.
      if (shaken_apart) break;
      if (player->is_dead) {
        lore_count_death(race_index);
        break;
      }
      // The pointer may be stale after the effect, and both the next steps and the miss branch's
      // data rely on a live monster.
      monster = live_monster(m);
      if (!monster) break;

      // One blow leaves a cut or a stun but not both; a coin decides when both are possible.
      if (cuts && stuns) {
        if (random_below(2) == 0) {
          stuns = false;
        } else {
          cuts = false;
        }
      }
      if (cuts) {
        // The critical level picks the row: level 3 adds 21 to 40, level 4 adds 51 to 100, level 6
        // exactly 300. Levels 7 and 8 share the fixed 500, so the tables are not read past their
        // end.
        int c = roll_blow_critical_level(blow.dice_count, blow.effect, d, blow.dice_sides);
        static const int base[8] = {0, 1, 6, 21, 51, 101, 300, 500};
        static const int spread[8] = {0, 5, 5, 20, 50, 100, 0, 0};
        if (c > 0) {
          int k = c >= 7 ? 500 : base[c] + (spread[c] ? random_below(spread[c]) : 0);
          set_cut_level(player->cut_level + k);
        }
      }
      if (stuns) {
        // Works like the cut: level 4 adds 25 to 50, level 6 adds 45 to 90, and 7 or more a fixed
        // 100.
        int c = roll_blow_critical_level(blow.dice_count, blow.effect, d, blow.dice_sides);
        static const int base[8] = {0, 1, 8, 15, 25, 35, 45, 100};
        static const int spread[8] = {0, 5, 9, 16, 26, 36, 46, 0};
        if (c > 0) {
          int k = c >= 7 ? 100 : base[c] + random_below(spread[c]);
          set_stun_level(player->stun_level + k);
        }
      }
    } else if (monster->visible && blow.method >= METHOD_HIT && blow.method <= METHOD_CRUSH) {
      // A miss is reported only for a visible monster and for the methods from METHOD_HIT to
      // METHOD_CRUSH. Other methods fail silently and do not disturb the player.
      interrupt_player_activity(false);
      say("%^sの攻撃をかわした。", name);
    }

    if (noticed) {
      const monster_lore *lore = lore_of_race(race_index);
      // A miss counts if it would have done damage. A harmless one counts only after the slot has
      // been noticed more than ten times.
      if (hit || d != 0 || (lore && lore->blows_seen[slot] > 10)) lore_count_blow(race_index, slot);
    }
  }

  // Waits until the blows are over, so a thief still delivers its remaining ones after stealing.
  // It needs both a living monster and a living player.
  if (thief_escapes && live_monster(m) && !player->is_dead) {
    print_message("突如、煙が立ち昇った！");
    teleport_monster_away(m, THIEF_TELEPORT);
  }
}
