// Opening, closing, tunnelling, disarming, bashing, spiking and altering the grid next to the
// player.
#include "commands/grid_commands.h"

#include <algorithm>

#include "commands/chests.h"
#include "commands/directions.h"
#include "commands/melee.h"
#include "commands/movement.h"
#include "commands/movement_commands.h"
#include "commands/theft_and_traps.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "game/game_state.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "objects/object.h"
#include "objects/pack.h"
#include "objects/place_objects.h"
#include "player/options.h"
#include "player/player.h"
#include "player/player_tables.h"
#include "support/random.h"

namespace {

// Carries out the player's commands on a neighbouring grid. Most commands pair a check with a
// routine and hand both to act_on_adjacent_grid, which gets the target from prepare_grid_action
// and interrupts the player unless the routine asks for another try. Opening, closing and
// disarming first let guess_direction fill in the command's direction when just one candidate is
// near. Spiking shares the preparation but does its own work, and altering picks a routine from
// the terrain. The routines change grid_terrain and flag the view and monster updates where sight
// may change.
bool is_door(int code) { return code >= TERRAIN_CLOSED_DOOR && code <= TERRAIN_STUCK_DOOR_LAST; }
bool is_open_door(int code) { return code == TERRAIN_OPEN_DOOR; }
bool is_visible_trap(int code) { return code >= TERRAIN_TRAP_FIRST && code <= TERRAIN_TRAP_LAST; }
bool is_own_trap(int code) { return code >= TERRAIN_MONSTER_TRAP_FIRST && code <= TERRAIN_MONSTER_TRAP_LAST; }
bool is_trap_to_disarm(int code) { return is_visible_trap(code) || is_own_trap(code); }

bool remembered(int y, int x) { return (grid_info[y][x] & GRID_REMEMBERED) != 0; }

// A check of the grid a command acts on; with report its refusal is shown.
typedef bool (*grid_check)(int y, int x, bool report);
// A grid routine; true to try again.
typedef bool (*grid_routine)(int y, int x);

// The silent second check after a confused step passes report as false, so nothing is shown for a
// grid the player did not choose.
void refuse(bool report, const char *text, int type = MSG_GENERIC) {
  if (report) print_message_with_sound(type, text);
}

// Every check first refuses a grid the player does not remember.
bool seen_or_report(int y, int x, bool report) {
  if (remembered(y, x)) return true;
  refuse(report, "そこには何も見当たらない。");
  return false;
}

bool door_to_open(int y, int x, bool report) {
  // A chest is accepted before the memory test, so it can be opened even on a grid whose terrain
  // is not remembered.
  if (find_chest_at_grid(y, x)) return true;
  if (!seen_or_report(y, x, report)) return false;
  if (is_door(grid_terrain[y][x])) return true;
  refuse(report, "そこには開けるものが見当たらない。", MSG_NOTHING_TO_OPEN);
  return false;
}

bool door_to_close(int y, int x, bool report) {
  if (!seen_or_report(y, x, report)) return false;
  const int code = grid_terrain[y][x];
  // A broken door passes here although it cannot be closed; close_door_at then tells the player
  // so, after the turn has been spent.
  if (code == TERRAIN_OPEN_DOOR || code == TERRAIN_BROKEN_DOOR) return true;
  refuse(report, "そこには閉じるものが見当たらない。");
  return false;
}

bool trap_to_disarm(int y, int x, bool report) {
  // As with opening, a chest counts before the grid's memory or terrain is looked at.
  if (find_chest_at_grid(y, x)) return true;
  if (!seen_or_report(y, x, report)) return false;
  if (is_trap_to_disarm(grid_terrain[y][x])) return true;
  refuse(report, "そこには解除するものが見当たらない。");
  return false;
}

bool door_to_bash(int y, int x, bool report) {
  if (!seen_or_report(y, x, report)) return false;
  if (is_door(grid_terrain[y][x])) return true;
  refuse(report, "そこには体当たりするものが見当たらない。");
  return false;
}

bool door_to_spike(int y, int x, bool report) {
  if (!seen_or_report(y, x, report)) return false;
  if (is_door(grid_terrain[y][x])) return true;
  refuse(report, "そこにはくさびを打てるものが見当たらない。");
  return false;
}

bool wall_to_tunnel(int y, int x, bool report) {
  if (!seen_or_report(y, x, report)) return false;
  if (terrain_is_wall(grid_terrain[y][x])) return true;
  refuse(report, "そこには掘るものが見当たらない。");
  return false;
}

bool open_grid(int y, int x) {
  // A chest index of 0 means there is none, so a chest takes precedence over a door on the same
  // grid.
  const int chest = find_chest_at_grid(y, x);
  return chest ? open_chest(chest, y, x) : open_door_at(y, x);
}

bool disarm_grid(int y, int x) {
  const int chest = find_chest_at_grid(y, x);
  return chest ? disarm_chest(y, x, chest) : disarm_floor_trap(y, x);
}

// The target grid of a direction.
void step_target(int direction, int *y, int *x) {
  *y = player->row + keypad_dy[direction];
  *x = player->col + keypad_dx[direction];
}

// The shared shape of the commands; false when the command ended before its routine (no
// direction, a refused grid, a monster fought, a grid gone astray to).
bool prepare_grid_action(grid_check check, int *y, int *x) {
  int direction = 0;
  if (!get_step_direction(&direction)) return false;
  step_target(direction, y, x);
  if (!grid_in_bounds(*y, *x) || !check(*y, *x, true)) return false;
  // The turn is charged between the two checks: a refusal above is free, while one after a stray
  // step is not. A player who picks a door to the east but staggers north onto bare floor loses
  // the turn and has the activity interrupted.
  player->energy_used = 100;
  if (confuse_direction(&direction)) {
    step_target(direction, y, x);
    if (!grid_in_bounds(*y, *x) || !check(*y, *x, false)) {
      interrupt_player_activity(false);
      return false;
    }
  }
  apply_repeat_convention();
  // The checks look at terrain and chests, not at monsters, so a blocking monster is found only
  // now and the attack replaces the routine.
  if (grid_monster[*y][*x] > 0) {
    print_message("モンスターが立ちふさがっている！");
    attack_monster_in_melee(*y, *x);
    interrupt_player_activity(false);
    return false;
  }
  return true;
}

void act_on_adjacent_grid(grid_check check, grid_routine routine) {
  int y = 0, x = 0;
  if (!prepare_grid_action(check, &y, &x)) return;
  if (!routine(y, x)) interrupt_player_activity(false);
}

// With easy_open, the one grid of its kind around the player becomes the command's direction.
void guess_direction(int count, int direction) {
  // A direction already stored with the command wins over the guess. With two or more candidates
  // nothing is stored, and the choice is left to get_step_direction.
  if (!is_option_on(OPT_EASY_OPEN) || player->command_direction) return;
  if (count == 1) player->command_direction = static_cast<int16_t>(direction);
}

// The alter action on a grid, knowing what the player remembered of the chosen grid.
void alter_grid_at(int y, int x, int noted) {
  if (grid_monster[y][x] > 0) {
    attack_monster_in_melee(y, x);
    interrupt_player_activity(false);
    return;
  }
  const int code = grid_terrain[y][x];
  bool again = false;
  // This range is tested on the real terrain and before the door test, so a secret door is dug at
  // like a wall instead of being opened.
  if (code >= TERRAIN_SECRET_DOOR && code <= TERRAIN_PERMANENT_EDGE) {
    again = tunnel_through_grid(y, x);
  } else if (is_door(noted)) {
    // Doors go by what was remembered of the chosen grid, so an unremembered door ends in the last
    // branch. After a stray step the grid may hold something else; open_door_at reads the real
    // terrain again and does nothing if it is no door.
    again = open_door_at(y, x);
  } else if (is_trap_to_disarm(code)) {
    again = disarm_floor_trap(y, x);
  } else {
    print_message("おっと...");
  }
  if (!again) interrupt_player_activity(false);
}

void open_the_door(int y, int x) {
  set_grid_terrain(y, x, TERRAIN_OPEN_DOOR);
  // An open door changes what can be seen through the grid, so the view and the monsters are
  // marked for an update.
  player->pending_update_flags |= update_monsters | update_view;
  play_sound_event(MSG_OPENDOOR);
}

// The digging of one grid: the skill must pass chance for the grid to give way.
bool dug_through(int chance) { return player->skill_digging > chance; }

}  // namespace

int disarm_skill_with_handicaps() {
  int skill = player->skill_disarm;
  // Both divisions are whole-number ones and they stack: a skill of 65 becomes 6 when blind, and 0
  // when confused as well. Callers must therefore cope with 0.
  if (player->blind_turns || player_grid_unlit()) skill /= 10;
  if (player->confused_turns || player->hallucination_turns) skill /= 10;
  return skill;
}

int count_adjacent_terrain(bool (*test)(int code), bool own_grid, int *direction) {
  int count = 0;
  for (int d = 1; d <= 9; d++) {
    if (d == 5 && !own_grid) continue;
    int y = 0, x = 0;
    step_target(d, &y, &x);
    // The bounds test comes first because the other two index the map arrays. When nothing
    // matches, direction keeps the caller's value; with doors at 4 and 6 the count is 2 and the
    // direction 6.
    if (!grid_in_bounds(y, x) || !remembered(y, x) || !test(grid_terrain[y][x])) continue;
    count++;
    *direction = d;
  }
  return count;
}

bool grid_openable_or_report(int row, int col) { return door_to_open(row, col, true); }
bool grid_closable_or_report(int row, int col) { return door_to_close(row, col, true); }
bool grid_disarmable_or_report(int row, int col) { return trap_to_disarm(row, col, true); }
bool grid_bashable_or_report(int row, int col) { return door_to_bash(row, col, true); }
bool grid_spikable_or_report(int row, int col) { return door_to_spike(row, col, true); }

bool open_door_at(int row, int col) {
  const int code = grid_terrain[row][col];
  if (code >= TERRAIN_STUCK_DOOR_FIRST && code <= TERRAIN_STUCK_DOOR_LAST) {
    print_message("ドアはがっちりと閉じられているようだ。");
    return false;
  }
  if (code == TERRAIN_CLOSED_DOOR) {
    open_the_door(row, col);
    return false;
  }
  if (code < TERRAIN_LOCKED_DOOR_FIRST || code > TERRAIN_LOCKED_DOOR_LAST) return false;
  const int power = code - TERRAIN_CLOSED_DOOR;
  // The floor of 2 leaves a small chance on any lock. With skill 45 and a lock three codes above a
  // plain closed door, j is 45 - 12 = 33, so 33 tries in 100 succeed.
  const int j = std::max(2, disarm_skill_with_handicaps() - 4 * power);
  if (random_below(100) >= j) {
    if (is_option_on(OPT_FLUSH_FAILURE)) request_key_flush();
    print_message_with_sound(MSG_LOCKPICK_FAIL, "鍵をはずせなかった。");
    return true;
  }
  print_message_of_type("鍵をはずした。", MSG_OPENDOOR);
  open_the_door(row, col);
  // Only a picked lock gives experience; a door that was merely closed has returned earlier.
  gain_experience(1);
  return false;
}

bool close_door_at(int row, int col) {
  const int code = grid_terrain[row][col];
  if (code == TERRAIN_BROKEN_DOOR) {
    print_message("ドアは壊れてしまっている。");
    return false;
  }
  if (code != TERRAIN_OPEN_DOOR) return false;
  set_grid_terrain(row, col, TERRAIN_CLOSED_DOOR);
  player->pending_update_flags |= update_monsters | update_view;
  play_sound_event(MSG_SHUTDOOR);
  return false;
}

void clear_rubble_or_wall_at(int row, int col) {
  if (!terrain_is_wall(grid_terrain[row][col])) return;
  play_sound_event(MSG_DIG);
  // The memory of the wall is dropped along with the wall itself, so the map does not keep showing
  // it as known.
  grid_info[row][col] &= static_cast<uint16_t>(~GRID_REMEMBERED);
  set_grid_terrain(row, col, TERRAIN_FLOOR);
  player->pending_update_flags |= update_monsters | update_view;
}

bool tunnel_through_grid(int row, int col) {
  // The noise is set before any test, so even a try at permanent rock is heard.
  extra_noise_next_turn = 1000;
  const int code = grid_terrain[row][col];
  // The terrain tests run from the highest codes down, and each relies on the ones above having
  // returned; moving one would send harder rock into a softer branch.
  if (code >= TERRAIN_PERMANENT_BUILDING) {
    print_message("この岩は硬すぎて掘れないようだ。");
    return false;
  }
  if (code >= TERRAIN_GRANITE) {
    // The skill must exceed 40 to 1639, so at 40 or less granite never gives way. A skill of 100
    // beats 60 of the 1600 rolls, under 4 in 100 a turn.
    if (!dug_through(40 + random_below(1600))) {
      print_message("花崗岩の壁に穴を掘っている。");
      return true;
    }
    clear_rubble_or_wall_at(row, col);
    print_message("穴を掘り終えた。");
    return false;
  }
  if (code >= TERRAIN_MAGMA) {
    const bool quartz = code % 2 == 1;
    const bool treasure = code >= TERRAIN_MAGMA_HIDDEN_TREASURE;
    // Odd codes are quartz, which is about twice as hard: a skill of 100 gets through magma in 90
    // of 400 rolls but through quartz in 80 of 800.
    if (!dug_through(quartz ? 20 + random_below(800) : 10 + random_below(400))) {
      print_message(quartz ? "石英の鉱脈に穴を掘っている。" : "溶岩の鉱脈に穴を掘っている。");
      return true;
    }
    clear_rubble_or_wall_at(row, col);
    if (treasure) {
      // The gold goes down after the grid has been turned into floor; before that the vein would
      // still be there.
      place_random_gold(row, col);
      print_message("何かを発見した！");
    } else {
      print_message("穴を掘り終えた。");
    }
    return false;
  }
  if (code == TERRAIN_RUBBLE) {
    // A skill of 50 clears rubble 1 time in 4, and a skill of 200 cannot fail.
    if (!dug_through(random_below(200))) {
      print_message("岩石をくずしている。");
      return true;
    }
    clear_rubble_or_wall_at(row, col);
    print_message("岩石をくずした。");
    if (random_below(100) < 10) {
      place_random_object(row, col, false, false, 0);
      // An object turns up 1 time in 10, but the message is held back when the player cannot see
      // the grid.
      if (grid_info[row][col] & GRID_SEEN) print_message("何かを発見した！");
    }
    return false;
  }
  if (code == TERRAIN_SECRET_DOOR) {
    if (!dug_through(30 + random_below(1200))) {
      // These are the granite messages, so the text does not give the secret door away. A failed
      // dig still searches the neighbouring grids 1 time in 4.
      print_message("花崗岩の壁に穴を掘っている。");
      if (random_below(100) < 25) search_adjacent_grids();
      return true;
    }
    clear_rubble_or_wall_at(row, col);
    print_message("穴を掘り終えた。");
    return false;
  }
  // What remains is handled as a door, with the same odds as a secret door but no search on
  // failure.
  if (!dug_through(30 + random_below(1200))) {
    print_message("ドアに穴を開けている。");
    return true;
  }
  clear_rubble_or_wall_at(row, col);
  print_message("穴を掘り終えた。");
  return false;
}

bool disarm_floor_trap(int row, int col) {
  const int code = grid_terrain[row][col];
  if (!is_trap_to_disarm(code)) return false;
  const terrain_record &terrain = terrain_array[code];
  const uint32_t offset = is_option_on(OPT_ENGLISH_OTHERS) ? terrain.name_en : terrain.name_jp;
  const char *name = offset ? terrain_names + offset : "";
  const bool own = is_own_trap(code);
  const int power = own ? 0 : level_number_to_depth(player->level_number) / 4 + 5;
  const int skill = disarm_skill_with_handicaps();
  // At depth 20 the power is 20 / 4 + 5 = 10, so a skill of 40 gives j = 30, or 30 successes in
  // 100. The player's own traps have power 0 and skip the roll altogether.
  const int j = std::max(2, skill - power);
  if (!own && random_below(100) >= j) {
    // A failure sets the trap off 5 times in the skill, so 1 in 8 at skill 40, and always at 5 or
    // less. Testing for a low skill first also keeps random_below from being called with 0.
    if (skill <= 5 || 1 + random_below(skill) <= 5) {
      print_message_format("%sを作動させてしまった！", name);
      trigger_floor_trap(row, col);
      return false;
    }
    if (is_option_on(OPT_FLUSH_FAILURE)) request_key_flush();
    print_message_format("%sの解除に失敗した。", name);
    return true;
  }
  print_message_format("%sを解除した。", name);
  // The test for a nonzero count keeps it from dropping below zero.
  if (own && player_monster_trap_count) player_monster_trap_count--;
  // The experience equals the power, so a floor trap gives more the deeper it lies and the
  // player's own trap gives none.
  gain_experience(power);
  grid_info[row][col] &= static_cast<uint16_t>(~GRID_REMEMBERED);
  set_grid_terrain(row, col, TERRAIN_FLOOR);
  return false;
}

bool bash_door_at(int row, int col) {
  print_message("ドアに体当たりをした！");
  extra_noise_next_turn = 9000;
  const int code = grid_terrain[row][col];
  // The remainder by 8 takes 0 to 70 off the strength value: 60 from the table with a remainder of
  // 3 leaves 30 in 100. The minimum of 1 means no door is beyond hope.
  const int j = std::max(1, stat_blow_by_str[player->stat_index[STAT_STR]] - 10 * (code % 8));
  if (random_below(100) < j) {
    set_grid_terrain(row, col, random_below(100) < 50 ? TERRAIN_BROKEN_DOOR : TERRAIN_OPEN_DOOR);
    print_message_with_sound(MSG_OPENDOOR, "ドアを壊した！");
    player->pending_update_flags |= update_monsters | update_view;
    return false;
  }
  // This second roll decides between keeping footing, which lets the bash repeat, and falling,
  // which adds 2 or 3 paralyzed turns and ends it.
  if (random_below(100) < stat_dex_percent[player->stat_index[STAT_DEX]] + player->char_level) {
    print_message("このドアは頑丈だ。");
    return true;
  }
  print_message("体のバランスをくずしてしまった。");
  set_paralyzed_turns(player->paralyzed_turns + 2 + random_below(2));
  return false;
}

void cmd_open() {
  int direction = 0;
  const int doors = count_adjacent_terrain(is_door, false, &direction);
  const int chests = count_adjacent_chests(false, &direction);
  guess_direction(doors + chests, direction);
  act_on_adjacent_grid(door_to_open, open_grid);
}

void cmd_close() {
  int direction = 0;
  guess_direction(count_adjacent_terrain(is_open_door, false, &direction), direction);
  act_on_adjacent_grid(door_to_close, close_door_at);
}

void cmd_disarm() {
  int direction = 0;
  // Unlike opening and closing, disarming counts the player's own grid too.
  const int traps = count_adjacent_terrain(is_trap_to_disarm, true, &direction);
  const int chests = count_adjacent_chests(true, &direction);
  guess_direction(traps + chests, direction);
  act_on_adjacent_grid(trap_to_disarm, disarm_grid);
}

void cmd_tunnel() { act_on_adjacent_grid(wall_to_tunnel, tunnel_through_grid); }

void cmd_bash() { act_on_adjacent_grid(door_to_bash, bash_door_at); }

void cmd_spike() {
  int spike = -1;
  for (int slot = 0; slot < INVENTORY_PACK_SLOTS && spike < 0; slot++)
    if (inventory_slots[slot].kind && inventory_slots[slot].tval == TVAL_SPIKE) spike = slot;
  // Spikes are looked for before a direction is asked, so a player without them loses no turn.
  if (spike < 0) {
    print_message("くさびを持っていない！");
    return;
  }
  int y = 0, x = 0;
  if (!prepare_grid_action(door_to_spike, &y, &x)) return;
  if (door_to_spike(y, x, true)) {
    print_message("ドアにくさびを打ち込んだ。");
    int code = grid_terrain[y][x];
    // A door not yet stuck moves up eight codes into the stuck range, then one more for this
    // spike; a stuck door just moves up one. At the last code the door stays the same, but the
    // spike is still used up.
    if (code < TERRAIN_STUCK_DOOR_FIRST) code += 8;
    if (code < TERRAIN_STUCK_DOOR_LAST) code += 1;
    set_grid_terrain(y, x, code);
    reduce_item_quantity(spike, 1);
  }
  interrupt_player_activity(false);
}

void cmd_alter_grid() {
  int direction = 0;
  if (!get_step_direction(&direction)) return;
  int y = 0, x = 0;
  step_target(direction, &y, &x);
  if (!grid_in_bounds(y, x)) return;
  // The memory is read before confusion can change the target, so it describes the grid the player
  // meant. The -1 stands for nothing remembered.
  const int noted = remembered(y, x) ? grid_terrain[y][x] : -1;
  player->energy_used = 100;
  if (confuse_direction(&direction)) {
    step_target(direction, &y, &x);
    if (!grid_in_bounds(y, x)) return;
  }
  apply_repeat_convention();
  alter_grid_at(y, x, noted);
}

// This charges no turn and rolls no confusion, since the step that calls it has settled both.
void alter_grid_in_direction(int direction) {
  int y = 0, x = 0;
  step_target(direction, &y, &x);
  if (!grid_in_bounds(y, x)) return;
  alter_grid_at(y, x, remembered(y, x) ? grid_terrain[y][x] : -1);
}
