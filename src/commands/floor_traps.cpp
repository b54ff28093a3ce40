// What the traps on the floor do to the player who sets them off.
#include <cstring>

#include "commands/movement.h"
#include "dungeon/grid.h"
#include "interface/prompts.h"
#include "magic/elemental_harm.h"
#include "magic/self_effects.h"
#include "monsters/place_monster.h"
#include "monsters/player_damage.h"
#include "monsters/teleport.h"
#include "player/player.h"
#include "support/random.h"

namespace {
// Applies to the player what the trap at a grid does, chosen by the grid's terrain code.
// trigger_floor_trap interrupts the player first, then switches on that code; pits, daggers, the
// trap door and darts take hit points through take_damage with one shared cause text, while fire
// and acid use their own damage routines and causes. Timed effects are added to the turns the
// player already has. Only the summoning rune has its terrain changed here, so the other traps
// stay in place.
constexpr const char *TRAP_CAUSE = "トラップ";

void take_damage(int damage, const char *cause) { damage_player(damage, cause); }

// Fire and acid harm the pack too, through the elemental harm routines once they exist;
// until then the player takes the plain damage.
bool resists_poison() { return player->resist_poison || player->poison_resist_turns || player->immune_poison; }

void soft_landing() { print_message("落し穴の底に柔らかに着地した。"); }

// The dart traps: a hit test, then the dart's harm.
void dart_trap(void (*harm)()) {
  if (!trap_dart_hits(125)) {
    print_message("小さなダーツが飛んできた！が、運良く当たらなかった。");
    return;
  }
  print_message("小さなダーツが飛んできて刺さった！");
  take_damage(roll_dice(1, 4), TRAP_CAUSE);
  // The harm follows a hit only; a miss has already returned, before the 1d4 damage too. The
  // parameter is a plain function pointer, which a lambda with captures cannot become, so each
  // dart case names its stat inside its lambda.
  harm();
}

void drain(int stat) { drain_player_stat(stat); }

// The spiked pits (poisoned or not).
void spiked_pit(bool poisoned) {
  print_message("スパイクが敷かれた落し穴に落ちてしまった！");
  if (player->feather_fall) {
    soft_landing();
    print_message("敷かれていたスパイクに触らずに済んだ。");
    return;
  }
  int damage = roll_dice(2, 6);
  if (random_below(100) < 50) {
    print_message(poisoned ? "毒を塗られたスパイクが刺さった！" : "スパイクが刺さった！");
    damage *= 2;
    // The cut is drawn after the first doubling and before poison doubles again: a roll of 7
    // becomes 14 and adds 1 to 14 to the cut, then unresisted poison makes it 28, adds 1 to 28
    // poisoned turns and costs 28 hit points.
    set_cut_level(player->cut_level + 1 + random_below(damage));
    if (poisoned) {
      if (resists_poison()) {
        print_message("しかし毒の影響はなかった！");
      } else {
        damage *= 2;
        set_poisoned_turns(player->poisoned_turns + 1 + random_below(damage));
      }
    }
  }
  take_damage(damage, TRAP_CAUSE);
}
}  // namespace

void trigger_floor_trap(int row, int col) {
  interrupt_player_activity(false);
  switch (grid_terrain[row][col]) {
    case 15: {  // daggers
      if (player->feather_fall) {
        soft_landing();
        print_message("敷かれていたダガーに触らずに済んだ。");
        break;
      }
      print_message("ダガーがあちこちに刺さった！");
      int damage = roll_dice(2, 6);
      print_message("ダガーに突き刺された！");
      for (int k = 1;; k++) {
        damage += roll_dice(2, 3);
        // The limit is drawn anew on each pass, so the loop ends after one extra roll 1 time in 5
        // and after five at the latest. The whole damage lies between 4 and 42.
        if (k >= 1 + random_below(5)) break;
      }
      set_cut_level(player->cut_level + 1 + random_below(damage));
      take_damage(damage, TRAP_CAUSE);
      break;
    }
    case TERRAIN_TRAP_DOOR:
      print_message("床が抜けて下の階に落ちてしまった！");
      if (player->feather_fall) print_message("下の階に柔らかに着地した。");
      else take_damage(roll_dice(2, 8), TRAP_CAUSE);
      // At the deepest level the number stays as it is, but leaving is set all the same.
      if (player->level_number < DEEPEST_LEVEL_NUMBER) player->level_number++;
      player->leaving = 1;
      break;
    case 17:  // pit
      print_message("落し穴に落ちてしまった！");
      if (player->feather_fall) soft_landing();
      else take_damage(roll_dice(2, 6), TRAP_CAUSE);
      break;
    case 18:
      spiked_pit(false);
      break;
    case 19:
      spiked_pit(true);
      break;
    case 20: {  // summoning rune
      print_message("突如吹き出した煙に包まれた！");
      grid_info[row][col] &= static_cast<uint16_t>(~GRID_REMEMBERED);
      // The rune turns to floor before its 3 to 5 monsters are called, so it works once.
      set_grid_terrain(row, col, TERRAIN_FLOOR);
      const int count = 3 + random_below(3);
      for (int i = 0; i < count; i++)
        summon_monster_near(row, col, level_number_to_depth(player->level_number), SUMMON_ANY);
      break;
    }
    case 21:  // teleport rune
      print_message("テレポート・トラップにひっかかった！");
      teleport_player_away(100);
      break;
    case 22:
      print_message("炎に包まれた！");
      fire_damage_player(roll_dice(4, 6), "炎のトラップ");
      break;
    case 23:
      print_message("酸が吹きかけられた！");
      acid_damage_player(roll_dice(4, 6), "酸のトラップ");
      break;
    case 24:
      dart_trap([] { set_slow_turns(player->slow_turns + 20 + random_below(20)); });
      break;
    case 25:
      dart_trap([] { drain(STAT_STR); });
      break;
    case 26:
      dart_trap([] { drain(STAT_DEX); });
      break;
    case 27:
      dart_trap([] { drain(STAT_CON); });
      break;
    case 28:
      print_message("黒いガスに包み込まれた！");
      if (!player->resist_blindness) set_blind_turns(player->blind_turns + 25 + random_below(50));
      break;
    case 29:
      print_message("きらめくガスに包み込まれた！");
      if (player_can_be_confused()) set_confused_turns(player->confused_turns + 10 + random_below(20));
      break;
    case 30:
      print_message("刺激的な緑色のガスに包み込まれた！");
      if (!resists_poison()) set_poisoned_turns(player->poisoned_turns + 10 + random_below(20));
      break;
    case 31:
      print_message("奇妙な白い霧に包まれた！");
      if (!player->free_action) set_paralyzed_turns(player->paralyzed_turns + 5 + random_below(10));
      break;
    default:
      break;
  }
}
