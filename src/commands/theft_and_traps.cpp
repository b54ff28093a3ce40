// Stealing from a monster next to the player, and the monster traps the player sets.
#include "commands/theft_and_traps.h"

#include <algorithm>
#include <cstdint>

#include "commands/directions.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "dungeon/grid.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "magic/launch.h"
#include "magic/projection.h"
#include "monsters/monster.h"
#include "monsters/monster_name.h"
#include "monsters/place_monster.h"
#include "objects/stolen_loot.h"
#include "player/player.h"
#include "player/player_tables.h"
#include "player/race_class.h"
#include "support/random.h"

// Resolves thefts from a monster next to the player and the setting and upgrading of monster
// traps. cmd_steal picks the victim for steal_from_monster, which weighs thief_skill against
// victim_alertness, creates the loot and then decides whether the victim and the level are
// alarmed. On a dungeon level an alarm raises theft_alert_level, which makes later victims more
// alert and in the end blocks loot. The trap command sets a basic trap on bare floor or turns a
// basic one into an advanced one.
uint8_t theft_alert_level = 0;
uint8_t player_monster_trap_count = 0;

namespace {

// From 0, four alarms with no decay between them reach 40 and so pass the limit that blocks loot.
constexpr int THEFT_ALERT_STEP = 10;

// The order is fixed: row i is offered under key 'a' + i and stands for terrain code
// TERRAIN_MONSTER_TRAP_FIRST + 1 + i.
const char *const advanced_trap_lines[9] = {
    "    a) 頑丈なトラップ           - (壊れにくい)",
    "    b) 減速のトラップ           - (モンスターを遅くする)",
    "    c) 混乱のトラップ           - (モンスターを混乱させる)",
    "    d) 毒ガスのトラップ         - (毒の雲を作り出す)",
    "    e) 生命力吸収のトラップ     - (命あるモンスターを傷つける)",
    "    f) 稲妻のトラップ           - (サンダー・ボルトを放つ)",
    "    g) 爆発のトラップ           - (一定範囲にダメージを与える)",
    "    h) ポータルのトラップ       - (モンスターをテレポートさせる)",
    "    i) モンスター退散のトラップ - (範囲内のすべてのモンスターを傷つける)",
};

bool player_cannot_see_to_work() { return player->blind_turns || player_grid_unlit(); }
bool player_is_addled() { return player->confused_turns || player->hallucination_turns; }

int count_wary_monsters() {
  int count = 0;
  for (int m = 1; m < monster_list_high_water; m++) {
    const monster_record *monster = live_monster(m);
    if (monster && (monster->state & MONSTER_STATE_WARY)) count++;
  }
  return count;
}

// Warns the monsters that see the grid of the trap there.
void alarm_monsters_near(int row, int col) { project_on_monsters_near_point(row, col, proj_trap_alarm, 0); }

bool race_steals(const monster_race &race) {
  // The effect numbers are looked up by name on the first call and kept for later ones.
  static const int eat_gold = find_name_position(blow_effect_names, BLOW_EFFECT_NAME_COUNT, "EAT_GOLD");
  static const int eat_item = find_name_position(blow_effect_names, BLOW_EFFECT_NAME_COUNT, "EAT_ITEM");
  for (const monster_blow &blow : race.blows)
    if (blow.method && (blow.effect == eat_gold || blow.effect == eat_item)) return true;
  return false;
}

// Whether the victim has anything to take; the failures say why not.
bool loot_is_possible(const monster_race &race) {
  if (theft_alert_level >= THEFT_ALERT_BLOCKS_LOOT) {
    print_message("誰もがあなたを警戒している。ここで盗みはできない。");
    return false;
  }
  const uint32_t f1 = race.flags[0];
  if (f1 & (RF1_DROP_60 | RF1_DROP_90)) {
    // With both flags set the 60 percent chance applies, and a failed roll ends here even when the
    // race also has dice drops.
    if (random_below(100) < ((f1 & RF1_DROP_60) ? 60 : 90)) return true;
    print_message("ほこりしか盗めなかった。");
    return false;
  }
  if (f1 & (RF1_DROP_1D2 | RF1_DROP_2D2 | RF1_DROP_3D2 | RF1_DROP_4D2)) return true;
  print_message("盗むものがなかった。");
  return false;
}

int thief_skill(const monster_record &m) {
  const player_record &p = *player;
  long s = 3L * stat_disarm_by_dex[p.stat_index[STAT_DEX]] + p.skill_disarm / 2 + 2L * p.char_level;
  // The two formulas meet at stealth 10, both giving 20; beyond it a point is worth 5 instead of
  // 2, so stealth 12 gives 30.
  if (m.sleep) s += p.skill_stealth <= 10 ? 2L * p.skill_stealth : 5L * p.skill_stealth - 30;
  if (player_cannot_see_to_work()) s /= 10;
  if (player_is_addled()) s /= 10;
  // At least 1, because the contest rolls random_below(s).
  return static_cast<int>(std::max(1L, s));
}

// Sleep halves the value twice, before and after the speed difference and the bonus for thieving
// races, so those two are halved only once. A sleeping level 20 victim at the player's speed, with
// nothing else in play, gives 75, then 37, then 18.
int victim_alertness(const monster_record &m, const monster_race &race) {
  long a = (race.flags[1] & RF2_SMART) ? 3L * race.level + 52 : 2L * race.level + 35;
  if (m.sleep) a /= 2;
  if (m.confusion) a /= 3;
  a = (m.stun ? a / 5 : a) + m.speed - player->speed;
  if (a < 1) a = 1;
  if (race_steals(race)) a += 30;
  if (m.sleep) a /= 2;
  const uint32_t f1 = race.flags[0];
  if (f1 & RF1_DROP_CHEST) a *= 2;
  else if (f1 & RF1_DROP_GREAT) a = a * 5 / 3;
  else if (f1 & RF1_DROP_GOOD) a = a * 3 / 2;
  // Added after the scaling, so sleep does not soften it: alert 10 adds 25, alert 15 adds 37.
  a += theft_alert_level * 5 / 2;
  return static_cast<int>(a);
}

// The reaction follows the value after the step. From 0, a first alarm gives 10, where nearby
// monsters are hastened one time in eight; 20 and 30 hasten them for certain; 40 wakes the whole
// level. In town the counter stays as it is and the strong reaction comes at once.
void raise_theft_alert() {
  if (player->level_number == 0) {
    wake_all_and_haste_visible_monsters(0);
    print_message("怒った町の人々が泥棒を捜し始めた！");
    return;
  }
  // Capped before narrowing: 250 + 10 would otherwise wrap to 4.
  theft_alert_level = static_cast<uint8_t>(std::min(255, theft_alert_level + THEFT_ALERT_STEP));
  if (theft_alert_level > 30) {
    wake_all_and_haste_visible_monsters(0);
    print_message("ケルベーンが怒りに満ちている！");
  } else if (theft_alert_level > 15 || random_below(8) == 0) {
    print_message("近くのモンスターたちが泥棒を捜し回る音が聞こえる。");
    haste_monsters_near(0);
  }
}

}  // namespace

void steal_from_monster(int row, int col) {
  const int index = grid_monster[row][col];
  monster_record *m = live_monster(index);
  if (!m) return;
  const monster_race &race = monster_race_array[m->race];
  const bool loot = loot_is_possible(race);
  const int s = thief_skill(*m);
  int a = victim_alertness(*m, race);

  if (loot) {
    // With s 100 and a 40 the rolls 0 to 38 fail, 39 in 100. The outcome then shifts a for the
    // waking roll: 60 after a failure, 36 after a success, still 40 when there was no loot to try
    // for.
    if (random_below(s) + 1 < a) {
      print_message("盗みに失敗した。");
      a = a * 3 / 2;
    } else {
      generate_stolen_loot(row, col);
      a = a * 9 / 10;
    }
  }

  // Looked up again after the loot step; if no live monster is left in the slot, the theft ends
  // without alarm or haste.
  m = live_monster(index);
  if (!m) return;
  // An awake victim is angered without a roll; a sleeping one wakes by the same contest with the
  // shifted a.
  if (!m->sleep || random_below(s) + 1 < a) {
    m->sleep = 0;
    char name[160];
    build_monster_name(name, sizeof name, index, 0);
    print_message_format("%sを怒らせた。", name);
    set_monster_haste_turns(index, m->haste_turns + random_below(100) + 100, true);
    if (player->health_monster == index) player->pending_redraw_flags |= redraw_monster_health;
  }

  // Must be counted before the alarm, or the comparison below could not tell newly wary monsters
  // from old ones.
  const int wary_before = count_wary_monsters();
  alarm_monsters_near(row, col);
  m = live_monster(index);
  if ((m && !m->sleep) || count_wary_monsters() > wary_before) raise_theft_alert();

  // Haste already running is left alone, neither lengthened nor cut to two turns.
  if (!player->haste_turns) {
    player->haste_turns = 2;
    player->pending_redraw_flags |= redraw_speed;
  }
  player->pending_update_flags |= update_bonuses;
  process_pending_updates();
}

// Does not look at the grid: the callers here make sure it is bare floor. Nor does it check the
// trap limit, which cmd_set_monster_trap applies; a trap from place_monster_trap_in_direction
// still counts toward it.
bool place_monster_trap(int row, int col) {
  if (player_cannot_see_to_work()) {
    print_message("目が見えないのでトラップを仕掛けられない。");
    return false;
  }
  if (player_is_addled()) {
    print_message("混乱していてトラップを仕掛けられない。");
    return false;
  }
  set_grid_terrain(row, col, TERRAIN_MONSTER_TRAP_FIRST);
  print_message("モンスターへのトラップを仕掛けた。");
  alarm_monsters_near(row, col);
  player_monster_trap_count++;
  return true;
}

bool choose_advanced_monster_trap(int *kind) {
  // Level 1 offers one trap, level 30 six, and from level 48 on all nine.
  const int offered = std::min(9, player->char_level / 6 + 1);
  save_screen();
  print_line("        高度なトラップを選んでください (ESCでキャンセル):", 1, 8);
  for (int i = 0; i < offered; i++) print_line(advanced_trap_lines[i], 2 + i, 8);
  bool chosen = false;
  while (true) {
    const int key = read_key();
    if (key == KEY_ESCAPE) break;
    if (key >= 'a' && key < 'a' + offered) {
      *kind = key - 'a';
      chosen = true;
      break;
    }
    ring_bell_and_flush("無効なキーです！");
  }
  restore_screen();
  return chosen;
}

bool modify_monster_trap(int row, int col) {
  if (player_cannot_see_to_work()) {
    print_message("目が見えないのでトラップを変更できない。");
    return false;
  }
  if (grid_monster[row][col] > 0) {
    print_message("モンスターが立ちふさがっている！");
    return false;
  }
  int kind = 0;
  if (!choose_advanced_monster_trap(&kind)) return false;
  // The basic trap holds the first code, so kind 0 becomes the one after it. The trap count stays,
  // as one trap replaces another.
  set_grid_terrain(row, col, TERRAIN_MONSTER_TRAP_FIRST + 1 + kind);
  print_message("トラップを変更した。");
  alarm_monsters_near(row, col);
  return true;
}

bool place_monster_trap_in_direction() {
  int direction = 0;
  if (!get_step_direction(&direction)) return false;
  const int y = player->row + keypad_dy[direction], x = player->col + keypad_dx[direction];
  if (!grid_in_bounds(y, x) || grid_terrain[y][x] != TERRAIN_FLOOR || grid_object[y][x] || grid_monster[y][x]) {
    print_message("何もない床にしかトラップは仕掛けることはできない。");
    return false;
  }
  return place_monster_trap(y, x);
}

void cmd_set_monster_trap() {
  if (!(player_class_record().flags & CF_SET_TRAPS)) {
    print_message("トラップを仕掛ける能力を持っていない！");
    return;
  }
  if (player_is_addled()) {
    print_message("混乱していてトラップを仕掛けられない！");
    return;
  }
  int direction = 0;
  if (!get_step_direction(&direction)) return;
  const int y = player->row + keypad_dy[direction], x = player->col + keypad_dx[direction];
  if (!grid_in_bounds(y, x)) return;
  const int code = grid_terrain[y][x];
  if (code == TERRAIN_FLOOR && !grid_object[y][x] && !grid_monster[y][x]) {
    const int allowed = player->char_level > 25 ? 2 : 1;
    if (player_monster_trap_count >= allowed) {
      print_message("前に仕掛けたトラップを解除しなければ道具がない。");
      return;
    }
    if (place_monster_trap(y, x)) player->energy_used = 100;
    return;
  }
  // Floor with an object or a monster ends here too, as does an advanced trap, so only a basic
  // trap can be upgraded.
  if (code != TERRAIN_MONSTER_TRAP_FIRST) {
    print_message("何もない床にしかトラップは仕掛けられない。");
    return;
  }
  if (modify_monster_trap(y, x)) player->energy_used = 100;
}

void cmd_steal() {
  if (!(player_class_record().flags & CF_ROGUE_COMBAT)) {
    print_message("あなたには盗みの能力がない！");
    return;
  }
  if (player_is_addled()) {
    print_message("混乱していて盗めない！");
    return;
  }
  int direction = 0;
  if (!get_step_direction(&direction)) return;
  const int y = player->row + keypad_dy[direction], x = player->col + keypad_dx[direction];
  const monster_record *m = grid_in_bounds(y, x) ? live_monster(grid_monster[y][x]) : nullptr;
  if (!m || !m->visible) {
    print_message("盗む相手が見あたらない。");
    return;
  }
  // Spent before the attempt, so a theft that yields nothing also costs the turn.
  player->energy_used = 100;
  steal_from_monster(y, x);
}
