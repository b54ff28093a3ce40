// The player's monster traps sprung by a monster that walks into one.
#include <cstring>

#include "data/flag_names.h"
#include "commands/theft_and_traps.h"
#include "data/monster_race.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "interface/prompts.h"
#include "magic/launch.h"
#include "magic/projection.h"
#include "monsters/monster.h"
#include "monsters/monster_damage.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_name.h"
#include "monsters/monster_turn.h"
#include "monsters/place_monster.h"
#include "monsters/teleport.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Settles what happens when a monster stands on a grid whose terrain is one of the player's
// monster traps. spring_monster_trap runs the monster's chances to escape first, then a power roll
// from the player's level, then the effect for the trap's kind. The terrain number itself is the
// kind, so no separate trap record is consulted. A trap leaves the level through break_trap,
// either by a successful disarm or by the break roll after it has gone off.
constexpr int TRAP_BASIC = 64;
constexpr int TRAP_STURDY = 65, TRAP_SLOW = 66, TRAP_CONFUSE = 67, TRAP_POISON = 68, TRAP_DRAIN = 69;
constexpr int TRAP_ELEC = 70, TRAP_EXPLODE = 71, TRAP_PORTAL = 72, TRAP_DISPEL = 73;
// A trap's ball bursts on its grid as if the player cast it.
void burst_trap_ball(int y, int x, int type, int damage) {
  explode_ball_at_grid(PROJECTION_BY_PLAYER, 3, y, x, damage, type);
}

// True when at least one of the given bits is set, so a mask of several flags asks for either of
// them, not for both.
bool has(const monster_race &race, int word, uint32_t bits) { return (race.flags[word] & bits) != 0; }

void say(int m, const char *format) {
  char name[80];
  build_monster_name(name, sizeof name, m, 0);
  print_message_format(format, name);
}

// The trap is gone: the grid is floor again and the level has one trap fewer.
void break_trap(int y, int x) {
  print_message("トラップは壊れた。");
  grid_info[y][x] &= ~GRID_REMEMBERED;
  set_grid_terrain(y, x, TERRAIN_FLOOR);
  if (player_monster_trap_count) player_monster_trap_count--;
}

}  // namespace

// An early return means the monster escaped, and only the disarming one removes the trap. The
// monster must already be in the list, since its record supplies race, state and visibility.
void spring_monster_trap(int m, int y, int x) {
  monster_record *monster = live_monster(m);
  if (!monster || !grid_in_bounds(y, x)) return;
  const int trap = grid_terrain[y][x];
  if (trap < TERRAIN_MONSTER_TRAP_FIRST || trap > TERRAIN_MONSTER_TRAP_LAST) return;
  // Trap terrain without a case of its own acts as the basic kind, while the real number stays in
  // trap for the check before breaking.
  const int kind = (trap >= TRAP_STURDY && trap <= TRAP_DISPEL) ? trap : TRAP_BASIC;
  const monster_race &race = monster_race_array[monster->race];
  const bool visible = monster->visible != 0;

  // An evasive monster dodges two times in three, and the player learns of the flag only by seeing
  // it happen.
  if (has(race, 1, RF2_EVASIVE) && random_below(3) != 0) {
    if (visible) {
      say(m, "%^sがトラップを回避した。");
      lore_learn_flags(monster->race, 1, RF2_EVASIVE);
    }
    return;
  }
  // Wall-passers escape the electric kind every time and the other kinds three times in four.
  if (has(race, 1, RF2_PASS_WALL) && (kind == TRAP_ELEC || random_below(4) != 0)) {
    if (visible) say(m, "%^sはトラップに引っかからなかった。");
    return;
  }
  const bool smart = has(race, 1, RF2_SMART), wary = (monster->state & MONSTER_STATE_WARY) != 0;
  int difficulty = race.level * 2 + 40;
  if (smart) difficulty *= 2;
  if (wary) difficulty *= 2;
  // A disarming skill of 75 at level 30 gives (75 + 30 - 15) / 2 = 45. A smart level 30 monster
  // has difficulty 200, so it beats that on 155 of 200 rolls.
  const int skill = (player->skill_disarm + player->char_level - 15) / 2;

  bool disarming = false;
  if (smart && random_below(difficulty) + 1 > skill) {
    // One attempt in difficulty / 15 goes wrong: at difficulty 200 that is one in 13. The bungled
    // trap still goes off, with greater power.
    if (random_below(difficulty / 15) != 0) {
      if (visible) say(m, "%^sがトラップを発見して解除した。");
      break_trap(y, x);
      return;
    }
    if (visible) say(m, "%^sはトラップを解除しようとしたが、作動させてしまった！");
    // Suppresses the ordinary "caught in the trap" messages below and selects the tripled power.
    disarming = true;
  } else if ((wary || smart) && random_below(difficulty) + 1 > skill) {
    if (visible) say(m, "%^sはトラップを避けた。");
    return;
  }

  if (!disarming) {
    if (visible) {
      say(m, "%^sがあなたの仕掛けたトラップに引っかかった！");
    } else if (grid_info[y][x] & GRID_IN_VIEW) {
      // Unseen victims are reported only by sight of the grid or by a cry of pain, so the slowing,
      // confusing and portal kinds stay silent out of view.
      print_message("何かがあなたの仕掛けたトラップに引っかかった！");
    } else if (kind != TRAP_SLOW && kind != TRAP_CONFUSE && kind != TRAP_PORTAL) {
      print_message("ダンジョンのどこかで苦痛の叫び声が聞こえた。");
    }
  }
  // strchr would also match the terminating zero, hence the test that the symbol is not zero.
  const char *death_text =
      (has(race, 2, RF3_DEMON | RF3_UNDEAD) || has(race, 1, RF2_STUPID) ||
       (race.default_char && std::strchr("Evg", race.default_char)))
          ? "を倒した。"
          : "は死んだ。";
  const bool breaks = kind == TRAP_EXPLODE || random_below(kind == TRAP_STURDY ? 8 : 3) == 0;

  // Level 30 gives 30 + 900 / 12 = 105, and the random part then makes it 109 to 213.
  int l = player->char_level;
  l += l * l / 12;
  l += random_below(l) + 4;
  int power;
  if (disarming) {
    power = 3 * l;
  } else {
    power = l / 3;
    // A wary monster keeps the one-third power. Others take full power, or four thirds of it when
    // the skill roll beats the difficulty roll.
    if (!wary) power = random_below(difficulty + 2 * race.level) < random_below(skill) ? l / 3 + l : l;
  }

  bool fear = false, died = false;
  switch (kind) {
    case TRAP_STURDY:
      died = damage_monster(m, power / 3, &fear, death_text, DAMAGE_SOURCE_PLAYER);
      break;
    case TRAP_SLOW:
      if (has(race, 0, RF1_UNIQUE) || random_below(100) + 1 < race.level) {
        if (visible) say(m, "しかし%sには効果がなかった！");
      } else {
        set_monster_slow_turns(m, monster->slow_turns + power, true);
      }
      break;
    case TRAP_CONFUSE: {
      int r = random_below(3 * power / 2);
      if (has(race, 2, RF3_NO_CONF)) {
        if (visible) {
          lore_learn_flags(monster->race, 2, RF3_NO_CONF);
          say(m, "しかし%sには効果がなかった！");
        }
        break;
      }
      // With power 100 the roll is 0 to 149. At race level 30 a roll of 90 leaves 50, giving a
      // counter of 54, or 47 if it was already 20. The cap of 200 keeps the value within its byte.
      r -= race.level + 10;
      if (r >= 0) {
        int counter = monster->confusion ? monster->confusion + r / 2 + 2 : r + 4;
        if (visible) say(m, monster->confusion ? "%^sはさらに混乱した。" : "%^sは混乱した。");
        monster->confusion = static_cast<uint8_t>(counter > 200 ? 200 : counter);
        if (player->health_monster == m) player->pending_redraw_flags |= redraw_monster_health;
      } else if (visible) {
        say(m, "しかし%sには効果がなかった！");
      }
      break;
    }
    case TRAP_POISON:
      burst_trap_ball(y, x, proj_poison, 2 * power / 3);
      break;
    case TRAP_DRAIN:
      burst_trap_ball(y, x, proj_drain_life, 3 * power / 4);
      break;
    case TRAP_ELEC:
      burst_trap_ball(y, x, proj_electricity, 7 * power / 8);
      break;
    case TRAP_EXPLODE:
      burst_trap_ball(y, x, proj_fire, 3 * power / 8);
      burst_trap_ball(y, x, proj_shards, 3 * power / 8);
      break;
    case TRAP_PORTAL:
      if (visible) say(m, "%^sはテレポートした。");
      teleport_monster_away(m, power / 10 + 5);
      break;
    case TRAP_DISPEL:
      project_on_monsters_near_point(y, x, proj_dispel_all, random_below(power) + power + 1);
      break;
    default:
      died = damage_monster(m, power / 2, &fear, death_text, DAMAGE_SOURCE_PLAYER);
      break;
  }
  // The record is looked up again because a ball or blast reports no death here, and the old
  // pointer may no longer stand for a live monster.
  monster = live_monster(m);
  died = died || !monster;
  if (!died && fear && monster->visible) say(m, "%^sは恐怖して逃げだした！");
  project_on_monsters_near_point(y, x, proj_trap_alarm, 0);
  // The terrain is compared again so that a grid changed meanwhile is not turned to floor, nor the
  // trap count lowered for it.
  if (breaks && grid_terrain[y][x] == trap) break_trap(y, x);
}
