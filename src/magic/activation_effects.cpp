// What activating an object does: an artifact by its activation number, dragon armor and
// shields by their breath, rings of the four elements by their ball.
#include "commands/directions.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/view.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "magic/enchanting.h"
#include "magic/identify.h"
#include "magic/launch.h"
#include "magic/projection.h"
#include "magic/self_effects.h"
#include "magic/use_effect_helpers.h"
#include "magic/use_effects.h"
#include "monsters/area_effects.h"
#include "monsters/detection.h"
#include "monsters/teleport.h"
#include "objects/object.h"
#include "objects/object_name.h"
#include "player/player.h"
#include "support/format.h"
#include "support/random.h"

namespace {

// Each activation number: its message (with the artifact's name) and its effect. An effect
// returns false when the player cancelled its direction or item prompt.
struct activation_entry {
  // Printed through print_message_format with the artifact's name as the one argument, so the text
  // must hold exactly one %s.
  const char *message;
  // Receives neither the object nor the artifact, so an effect works through the global player and
  // the prompts it opens itself. A false result keeps apply_activation from starting the recharge.
  bool (*effect)();
  // Plain text without a format argument, or null when the activation has one message.
  const char *second_message;
};

// Read at the moment an effect runs. The table entries are captureless lambdas, which is what lets
// them convert to plain function pointers, so the level has to come through a call such as this
// one.
int clev() { return player->char_level; }

// An aimed effect: asks the direction, then launches.
template <typename F>
bool aimed(F launch) {
  // The launch's own result is dropped: once a direction is given the activation counts as done
  // and the artifact recharges, whether or not the shot hit or changed a monster.
  int direction = 0;
  if (!ask_aim_direction(&direction)) return false;
  launch(direction);
  return true;
}

// Reports success even when the player was neither afraid nor poisoned, so the recharge starts in
// that case too.
bool cure_fear_and_poison() {
  set_afraid_turns(0);
  set_poisoned_turns(0);
  return true;
}

// Indexed directly by artifact.activation, so the position of an entry is its number: inserting or
// moving one gives later artifacts a different power. An array with fewer entries than
// ACTIVATION_NAME_COUNT still compiles and leaves null pointers at the end. Entries of the form
// "call(), true" discard the call's result and report success; the ones that pass a result on are
// those with a prompt that can be cancelled, besides cure_fear_and_poison.
const activation_entry activation_table[ACTIVATION_NAME_COUNT] = {
    {"%sから澄んだ光があふれ出た...", [] { return light_up_surroundings(roll_dice(2, 15), 3), true; }, nullptr},
    {"%sが眩しく輝いた...", [] { return map_local_area(), true; }, nullptr},
    {"%sは深いグリーンに輝いた...",
     [] {
       light_entire_level();
       detect_traps_in_panel();
       detect_doors_in_panel();
       detect_stairs_in_panel();
       return true;
     },
     nullptr},
    {"%sから鋭い音が流れ出た...",
     [] {
       // Adds to the turns still running instead of replacing them. At character level 30 the
       // addition is 90 + 1 + 0..24, that is 91 to 115 turns.
       set_protection_from_evil_turns(player->protection_from_evil_turns + 3 * clev() + 1 + random_below(25));
       return true;
     },
     nullptr},
    {"%sは辺りを善のオーラで満たした...", [] { return dispel_evil_in_view(clev() * 5), true; }, nullptr},
    {"%sが深いブルーに輝いた...", [] { return heal_player(500), set_cut_level(0), true; }, "体内に暖かい鼓動が感じられる..."},
    {"%sが白く明るく輝いた...", [] { return heal_player(1000), set_cut_level(0), true; }, "とても気分がよくなった..."},
    {"%sが深紫の光を放射した...",
     [] { return heal_player(roll_dice(6, 10)), set_cut_level(player->cut_level / 2 - 50), true; }, nullptr},
    {"%sがグリーンに明るく輝いた...", [] { return haste_player(21 + random_below(20)), true; }, nullptr},
    {"%sは明るく輝いた...", [] { return haste_player(76 + random_below(75)), true; }, nullptr},
    {"%sが炎に覆われた...", [] { return aimed([](int d) { launch_bolt_toward(proj_fire, d, roll_dice(9, 8)); }); }, nullptr},
    {"%sから炎が吹き出した...", [] { return aimed([](int d) { launch_ball_toward(proj_fire, d, 72, 2); }); }, nullptr},
    {"%sは深紅に輝いた...", [] { return aimed([](int d) { launch_ball_toward(proj_fire, d, 120, 3); }); }, nullptr},
    {"%sが冷気に覆われた...", [] { return aimed([](int d) { launch_bolt_toward(proj_cold, d, roll_dice(6, 8)); }); }, nullptr},
    {"%sが冷気に覆われた...", [] { return aimed([](int d) { launch_ball_toward(proj_cold, d, 48, 2); }); }, nullptr},
    {"%sが青く激しく輝いた...", [] { return aimed([](int d) { launch_ball_toward(proj_cold, d, 100, 2); }); }, nullptr},
    {"%sが淡いブルーに輝いた...", [] { return aimed([](int d) { launch_bolt_toward(proj_cold, d, roll_dice(12, 8)); }); },
     nullptr},
    {"%sは白く明るく輝いた...", [] { return aimed([](int d) { launch_ball_toward(proj_cold, d, 200, 3); }); }, nullptr},
    {"%sが酸に覆われた...", [] { return aimed([](int d) { launch_bolt_toward(proj_acid, d, roll_dice(5, 8)); }); }, nullptr},
    {"%sが黄色く明るく輝いた...", [] { return choose_and_recharge_item(60, false); }, nullptr},
    {"%sが深いブルーに輝いた...", [] { return sleep_monsters_around_player(), true; }, nullptr},
    {"%sが火花に覆われた...",
     [] { return aimed([](int d) { launch_bolt_toward(proj_electricity, d, roll_dice(4, 8)); }); }, nullptr},
    {"%sは深いブルーに輝いた...", [] { return aimed([](int d) { launch_ball_toward(proj_electricity, d, 250, 3); }); },
     nullptr},
    {"%sが深いブルーに輝いた...", [] { return banish_monster_symbol(); }, nullptr},
    {"%sからひどく鋭い音が流れ出た...", [] { return banish_nearby_monsters(), true; }, nullptr},
    {"%sが黄色く輝いた...", [] { return choose_and_fully_identify_item(); }, nullptr},
    {"%sが白く輝いた...", [] { return aimed([](int d) { launch_drain_life_bolt(d, 90); }); }, nullptr},
    {"%sが黒く輝いた...", [] { return aimed([](int d) { launch_drain_life_bolt(d, 120); }); }, nullptr},
    {"%sは漆黒に輝いた...", [] { return aimed([](int d) { unleash_random_aura(d); }); }, nullptr},
    {"%sが稲妻で覆われた...",
     [] {
       // No direction is asked here: each entry of direction_cycle except 5 gets its own ball with
       // the full 150 damage and radius 3, so the damage is not divided among them.
       for (int direction : direction_cycle)
         if (direction != 5) launch_ball_toward(proj_electricity, direction, 150, 3);
       return true;
     },
     nullptr},
    {"%sが様々な色に輝いた...",
     [] {
       // One roll of 0 to 49 gives the five resistances a common length of 51 to 100 turns.
       // Berserk and blessing below roll for themselves and add their 51 to 100 to what is left.
       const int b = random_below(50);
       heal_player(30);
       set_afraid_turns(0);
       set_berserk_turns(player->berserk_turns + 51 + random_below(50));
       set_blessed_turns(player->blessed_turns + 51 + random_below(50));
       resist_five_elements(51 + b);
       return true;
     },
     nullptr},
    {"%sが辺りの空間をゆがませた...", [] { return teleport_player_away(10), true; }, nullptr},
    {"%sが赤く明るく輝いた...", [] { return destroy_doors_and_traps_around_player(), true; }, nullptr},
    {"%sが白く明るく輝いた...", [] { return detect_everything_in_panel(), true; }, "心にイメージが浮かんできた..."},
    {"%sが様々な色に輝いた...", [] { return resist_five_elements(21 + random_below(20)), true; }, nullptr},
    {"%sが辺りの空間をゆがませた...", [] { return teleport_player_away(100), true; }, nullptr},
    {"%sが深紅に輝いた...", [] { return restore_player_experience(), true; }, nullptr},
    {"%sが眩しいくらいに明るく輝いた...",
     [] { return aimed([](int d) { launch_bolt_toward(proj_magic_missile, d, roll_dice(2, 6)); }); }, nullptr},
    {"%sに魔法のトゲが現れた...", [] { return aimed([](int d) { launch_bolt_toward(proj_arrow, d, 150); }); }, nullptr},
    {"%sが深いブルーに輝いた...", [] { return cure_fear_and_poison(); }, nullptr},
    {"%sが深い緑色に鼓動している...", [] { return aimed([](int d) { launch_ball_toward(proj_poison, d, 12, 3); }); }, nullptr},
    {"%sが鼓動した...", [] { return aimed([](int d) { launch_stone_to_mud_beam(d, 21 + random_below(30)); }); }, nullptr},
    {"%sが深紅に輝いた...", [] { return aimed([](int d) { launch_teleport_other_beam(d); }); }, nullptr},
    {"%sが柔らかく白く輝いた...", [] { return toggle_word_of_recall(), true; }, nullptr},
    {"%sが様々な色の火花を発した...", [] { return aimed([](int d) { launch_confuse_monster_bolt(d, 2 * clev() / 3); }); },
     nullptr},
    {"%sが明るく輝いた...", [] { return probe_target_monster(), true; }, nullptr},
    {"%sが深紅に輝いた...", [] { return choose_and_brand_bolts(true), true; }, nullptr},
    {"%sが幾千の星の光で輝いた...",
     [] {
       // The dice are rolled inside the loop, so each beam has its own damage of 10 to 80.
       for (int direction : direction_cycle)
         if (direction != 5) launch_beam_toward(proj_light, direction, roll_dice(10, 8));
       return true;
     },
     nullptr},
    {"%sが白く輝いた...", [] { return aimed([](int d) { launch_bolt_toward(proj_mana, d, roll_dice(12, 8)); }); }, nullptr},
    {"%sが怒るように輝いた...", [] { return set_berserk_turns(player->berserk_turns + 51 + random_below(50)), true; },
     nullptr},
    {"%sが明るく灰色に輝いた...",
     [] { return set_acid_resist_turns(player->acid_resist_turns + 21 + random_below(20)), true; }, nullptr},
    {"%sが明るく青く輝いた...",
     [] { return set_electricity_resist_turns(player->electricity_resist_turns + 21 + random_below(20)), true; }, nullptr},
    {"%sが明るく赤く輝いた...",
     [] { return set_fire_resist_turns(player->fire_resist_turns + 21 + random_below(20)), true; }, nullptr},
    {"%sは白く明るく輝いた...",
     [] { return set_cold_resist_turns(player->cold_resist_turns + 21 + random_below(20)), true; }, nullptr},
    {"%sが緑に明るく輝いた...",
     [] { return set_poison_resist_turns(player->poison_resist_turns + 21 + random_below(20)), true; }, nullptr},
    {"%sに引きずり回された...", [] { return teleport_player_level(true), true; }, nullptr},
};

// The breath of a dragon armor or shield by its ego.
struct breath_choice {
  // Put before "のブレスを吐いた" in the message, so it must be a noun that reads well there.
  const char *word;
  // One of the proj_ values, handed on to launch_arc_toward.
  int type;
};

// The message is printed before the arc is launched, so anything the arc reports about its victims
// follows it. The last two arguments of the arc are the same for all breaths, so egos differ by
// type and damage alone.
void breathe(const char *word, int type, int direction, int damage) {
  print_message_format("あなたは%sのブレスを吐いた。", word);
  launch_arc_toward(type, direction, damage, 20, 30);
}

// Picks each row with equal chance. The count is passed by hand and must match the array: with 4
// the index runs from 0 to 3, and a larger count would read past the end.
void breathe_one_of(const breath_choice *choices, int count, int direction, int damage) {
  const breath_choice &choice = choices[random_below(count)];
  breathe(choice.word, choice.type, direction, damage);
}

// Takes the breath from the ego and its strength from the sval, then derives the recharge time
// from the damage. False means that the direction prompt was cancelled; the caller does not look
// at the result.
bool activate_dragon_armor(object_record *object) {
  int direction = 0;
  // Asked before anything is changed, so a cancelled prompt leaves the timeout at 0 and the object
  // ready.
  if (!ask_aim_direction(&direction)) return false;
  // Body armor counts its sval twice, a shield once. With sval 3 and a factor of 50, armor
  // breathes for 50 * 6 = 300 and a shield for 50 * 3 = 150.
  const int p = object->tval == TVAL_DRAGON_ARMOR ? 2 * object->sval : object->sval;
  int damage = 0;
  player->pending_window_flags |= window_pack | window_equipment;
  // Each case must set damage, because the recharge after the switch is computed from it, and a
  // damage left at 0 would give no recharge.
  switch (object->ego) {
    // Has the highest damage factor of the switch, and through it the longest recharge for a given
    // p.
    case 18:
      damage = 100 * p;
      print_message("あなたはエレメントのブレスを吐いた。");
      launch_arc_toward(proj_magic_missile, direction, damage, 20, 30);
      break;
    // Besides breathing one random element, this ego grants resistance to all five for 21 to 40
    // turns, whichever element came up. Its recharge is shortened after the switch.
    case 19: {
      static const breath_choice choices[] = {{"稲妻", proj_electricity}, {"冷気", proj_cold}, {"酸", proj_acid},
                                              {"毒ガス", proj_poison}, {"火炎", proj_fire}};
      damage = 75 * p;
      breathe_one_of(choices, 5, direction, damage);
      resist_five_elements(21 + random_below(20));
      break;
    }
    case 20: {
      static const breath_choice choices[] = {
          {"カオス", proj_chaos}, {"劣化", proj_disenchantment}, {"轟音", proj_sound}, {"破片", proj_shards}};
      damage = 75 * p;
      breathe_one_of(choices, 4, direction, damage);
      break;
    }
    case 21: {
      static const breath_choice choices[] = {{"轟音", proj_sound}, {"破片", proj_shards}};
      damage = 60 * p;
      breathe_one_of(choices, 2, direction, damage);
      break;
    }
    case 22: {
      static const breath_choice choices[] = {{"カオス", proj_chaos}, {"劣化", proj_disenchantment}};
      damage = 60 * p;
      breathe_one_of(choices, 2, direction, damage);
      break;
    }
    // This ego and 25 to 28 pair a fixed element with a temporary resistance to the same element,
    // adding 11 to 20 turns to what is left. Egos 29 and 30 breathe a fixed type without a
    // resistance.
    case 23:
      damage = 50 * p;
      breathe("毒ガス", proj_poison, direction, damage);
      set_poison_resist_turns(player->poison_resist_turns + 11 + random_below(10));
      break;
    case 24: {
      static const breath_choice choices[] = {{"閃光", proj_light}, {"暗黒", proj_dark}};
      damage = 65 * p;
      breathe_one_of(choices, 2, direction, damage);
      break;
    }
    case 25:
      damage = 50 * p;
      breathe("酸", proj_acid, direction, damage);
      set_acid_resist_turns(player->acid_resist_turns + 11 + random_below(10));
      break;
    case 26:
      damage = 50 * p;
      breathe("稲妻", proj_electricity, direction, damage);
      set_electricity_resist_turns(player->electricity_resist_turns + 11 + random_below(10));
      break;
    case 27:
      damage = 50 * p;
      breathe("冷気", proj_cold, direction, damage);
      set_cold_resist_turns(player->cold_resist_turns + 11 + random_below(10));
      break;
    case 28:
      damage = 50 * p;
      breathe("火炎", proj_fire, direction, damage);
      set_fire_resist_turns(player->fire_resist_turns + 11 + random_below(10));
      break;
    case 29:
      damage = 50 * p;
      breathe("混乱", proj_confusion, direction, damage);
      break;
    case 30:
      damage = 50 * p;
      breathe("轟音", proj_sound, direction, damage);
      break;
    // Leaves before the recharge code, so an ego outside 18 to 30 breathes nothing and gets no
    // timeout.
    default: return true;
  }
  // A stronger breath takes longer to come back. For ego 19 with p = 4 the damage is 300, the
  // recharge base 300 * 3 / 4 = 225 and the timeout 225 to 449; another ego with 300 damage waits
  // 300 to 599.
  const int recharge = object->ego == 19 ? damage * 3 / 4 : damage;
  // The test keeps random_below from being called with 0, which happens when an sval of 0 makes
  // the damage 0.
  object->timeout = static_cast<int16_t>(recharge + (recharge > 0 ? random_below(recharge) : 0));
  return true;
}

// True means the ring was dealt with, including a cancelled prompt; false means its sval is not in
// the table, and the caller then says that the item cannot be activated.
bool activate_ring(object_record *object) {
  struct ring_ball {
    int sval, type, damage;
  };
  // Matched by sval, so the rows may stand in any order. A new type here also needs its own case
  // in the switch below, where everything unnamed counts as electricity.
  static const ring_ball balls[] = {
      {17, proj_acid, 70}, {18, proj_fire, 80}, {19, proj_cold, 75}, {38, proj_electricity, 85}};
  for (const ring_ball &ball : balls) {
    if (ball.sval != object->sval) continue;
    int direction = 0;
    // True although nothing was launched, since false would make the caller print the refusal
    // message. The timeout is untouched, so the ring can be used again at once.
    if (!ask_aim_direction(&direction)) return true;
    launch_ball_toward(ball.type, direction, ball.damage, 2);
    // From 21 to 40 turns, added to the remaining resistance against the ball's own element.
    const int turns = 21 + random_below(20);
    player_record &p = *player;
    switch (ball.type) {
      case proj_acid: set_acid_resist_turns(p.acid_resist_turns + turns); break;
      case proj_fire: set_fire_resist_turns(p.fire_resist_turns + turns); break;
      case proj_cold: set_cold_resist_turns(p.cold_resist_turns + turns); break;
      default: set_electricity_resist_turns(p.electricity_resist_turns + turns); break;
    }
    // Gives 50 to 99, independent of the ball's damage.
    object->timeout = static_cast<int16_t>(50 + random_below(50));
    player->pending_window_flags |= window_equipment;
    return true;
  }
  return false;
}

}  // namespace

// Tries the artifact's activation first, then dragon armor and shields, then rings, and refuses
// what is left. It returns false on every path, so the result does not tell a success from a
// refusal; a started recharge shows in object->timeout.
bool apply_activation(object_record *object) {
  // While any timeout is left the object is refused, before a prompt is opened or a random number
  // drawn.
  if (object->timeout) {
    print_message("それは微かに音を立て、輝き、消えた...");
    return false;
  }
  // Comes before the kind of object is examined, so it also precedes the refusal at the end.
  print_message_of_type("始動させた...", MSG_ZAP);

  const int index = object->artifact;
  // Index 0 stands for no artifact, and the range end is exclusive.
  if (index >= 1 && index < game_limits->artifact_range_end[1]) {
    const artifact_record &artifact = artifact_array[index];
    // An artifact whose number lies outside the table is not refused here: it falls through and
    // may still work as dragon armor or as a ring.
    if (artifact.activation < ACTIVATION_NAME_COUNT) {
      const activation_entry &entry = activation_table[artifact.activation];
      char name[OBJECT_NAME_SIZE];
      build_object_name(name, sizeof name, object, false, OBJECT_NAME_BASE);
      print_message_format(entry.message, name);
      // Both messages appear before the effect runs, so the player has read them when a direction
      // or item prompt opens.
      if (entry.second_message) print_message(entry.second_message);
      // A cancelled prompt leaves before the timeout is set, and the artifact stays ready.
      if (!entry.effect()) return false;
      // With a base of 100 and a random part of 50 the timeout is 101 to 150; with a random part
      // of 0 it is exactly the base, and random_below is not called.
      int timeout = artifact.recharge_base;
      if (artifact.recharge_random) timeout += 1 + random_below(artifact.recharge_random);
      object->timeout = static_cast<int16_t>(timeout);
      player->pending_window_flags |= window_pack | window_equipment;
      return false;
    }
  }
  if (object->tval == TVAL_DRAGON_ARMOR || object->tval == TVAL_DRAGON_SHIELD) {
    activate_dragon_armor(object);
    return false;
  }
  // The type is tested first, so sval numbers of other object types are not compared with the ring
  // table.
  if (object->tval == TVAL_RING && activate_ring(object)) return false;
  print_message("おっと、このアイテムは始動できない。");
  return false;
}
