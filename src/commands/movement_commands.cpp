// Stairs, walking, staying, resting and searching.
#include "commands/movement_commands.h"

#include <cstdlib>

#include "commands/directions.h"
#include "commands/movement.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "player/options.h"
#include "player/player.h"
#include "terminal/term.h"
#include "town/quest_lookup.h"

namespace {
// With verify_leave_quests, asks before the player leaves a level whose quest may fail;
// false when the player says no.
bool agree_to_leave_quest_level() {
  // Without the option the player leaves unasked, and the quest type is not looked up.
  if (!is_option_on(OPT_VERIFY_LEAVE_QUESTS)) return true;
  const int type = quest_type_at_level(player->level_number);
  // For these two types failure is only possible, so the wording is milder than in the certain
  // cases below.
  if (type == 3 || type == 4) return ask_yes_no("クエストに失敗するかもしれませんがよろしいですか? ");
  const bool carries = player_carries_quest_item();
  // Type 5 is at risk only while the player does not carry the quest item.
  if ((type == 5 && !carries) || (type >= 6 && type <= 8)) return ask_yes_no("クエストに失敗しますがよろしいですか? ");
  return true;
}

int terrain_under_player() { return grid_terrain[player->row][player->col]; }

bool is_visible_monster_at(int y, int x) {
  // The view starts out zeroed, and its fields are read only if the lookup succeeds.
  level_monster_view monster{};
  return grid_monster[y][x] > 0 && view_level_monster(grid_monster[y][x], &monster) && monster.race && monster.visible;
}
}  // namespace

// Turns a typed count into repeats. The turn under way is the first of them, so 5 leaves 4, and
// clearing the argument keeps it from being applied twice.
void apply_repeat_convention() {
  if (!player->command_argument) return;
  player->command_repeat = static_cast<int16_t>(player->command_argument - 1);
  player->pending_redraw_flags |= redraw_activity;
  player->command_argument = 0;
}

void cmd_go_up_stairs() {
  const int code = terrain_under_player();
  if (code != TERRAIN_UP_STAIRCASE && code != TERRAIN_UP_SHAFT) {
    print_message("ここには上り階段が見当たらない。");
    return;
  }
  if (is_option_on(OPT_ADULT_IRONMAN)) {
    print_message("何も起きなかった！");
    return;
  }
  // The question comes before any change, so a refusal costs no energy.
  if (!agree_to_leave_quest_level()) return;
  player->energy_used = 100;
  print_message_with_sound(MSG_STAIRS, "階段を上って新たなる迷宮へと足を踏み入れた。");
  // The new level is to have a staircase leading back, hence the opposite direction.
  player->create_stair_terrain = TERRAIN_DOWN_STAIRCASE;
  player->level_number--;
  // A shaft climbs a second level unless the first one reached holds a quest or is level 0: from 4
  // the player arrives at 2, from 1 at 0. The connecting terrain becomes a shaft only when both
  // levels were climbed.
  if (code == TERRAIN_UP_SHAFT && !quest_type_at_level(player->level_number) && player->level_number > 0) {
    player->level_number--;
    player->create_stair_terrain = TERRAIN_DOWN_SHAFT;
  }
  // The level number is already changed here; this flag marks the current level as being left.
  player->leaving = 1;
}

void cmd_go_down_stairs() {
  const int code = terrain_under_player();
  // Nothing lies below the deepest level, whatever stair may stand on it.
  if ((code != TERRAIN_DOWN_STAIRCASE && code != TERRAIN_DOWN_SHAFT) || player->level_number >= DEEPEST_LEVEL_NUMBER) {
    print_message("ここには下り階段が見当たらない。");
    return;
  }
  if (!agree_to_leave_quest_level()) return;
  player->energy_used = 100;
  print_message_with_sound(MSG_STAIRS, "階段を下りて新たなる迷宮へと足を踏み入れた。");
  player->create_stair_terrain = TERRAIN_UP_STAIRCASE;
  player->level_number++;
  // The second level is added only while the first one reached is below 11 and has no quest: from
  // 9 the player arrives at 11, and from 10 also at 11.
  if (code == TERRAIN_DOWN_SHAFT && !quest_type_at_level(player->level_number) && player->level_number < 11) {
    player->level_number++;
    player->create_stair_terrain = TERRAIN_UP_SHAFT;
  }
  player->leaving = 1;
}

// Refuses a step only on what the player already knows. An unremembered grid passes, and
// move_player_one_step then does the bump that reveals it.
bool grid_walkable_or_report(int row, int col) {
  const uint16_t info = grid_info[row][col];
  const int code = grid_terrain[row][col];
  if (!(info & GRID_REMEMBERED)) return true;
  // A visible monster makes the step an attack, so the terrain beneath it does not matter.
  if (is_visible_monster_at(row, col)) return true;
  if (code >= TERRAIN_MONSTER_TRAP_FIRST && code <= TERRAIN_MONSTER_TRAP_LAST) return true;
  if (!(info & GRID_WALL)) return true;
  if (code == TERRAIN_RUBBLE) {
    print_message("行く手に岩石がある！");
  } else if (code > TERRAIN_STUCK_DOOR_LAST) {
    print_message("行く手に壁がある！");
  } else {
    // With easy_alter the step opens or alters the door, so it must be let through.
    if (is_option_on(OPT_EASY_ALTER)) return true;
    print_message("行く手にドアがある！");
  }
  return false;
}

void walk_in_direction(bool jump) {
  int direction = 0;
  if (!get_step_direction(&direction)) return;
  int y = player->row + keypad_dy[direction], x = player->col + keypad_dx[direction];
  // This check precedes the energy cost, so walking into a known wall takes no turn.
  if (!grid_in_bounds(y, x) || !grid_walkable_or_report(y, x)) return;
  player->energy_used = 100;
  // Confusion may have changed the direction, so the target grid is worked out and checked again.
  // By now the energy is spent, and a blocked stumble still uses the turn.
  if (confuse_direction(&direction)) {
    y = player->row + keypad_dy[direction];
    x = player->col + keypad_dx[direction];
    if (!grid_in_bounds(y, x) || !grid_walkable_or_report(y, x)) return;
  }
  // The count is applied only after both checks, so a refused step starts no repetition.
  apply_repeat_convention();
  move_player_one_step(direction, jump);
}

void cmd_walk() { walk_in_direction(false); }
void cmd_jump() { walk_in_direction(true); }

// Staying does what arriving on the grid does, without the move: a search, the floor objects and
// the shop entrance. cmd_hold follows the always_pickup option and cmd_stay reverses it.
void stay_in_place(bool pickup) {
  apply_repeat_convention();
  player->energy_used = 100;
  search_on_arrival();
  handle_floor_items_on_arrival(pickup);
  const int code = terrain_under_player();
  if (code >= TERRAIN_SHOP_FIRST && code <= TERRAIN_SHOP_LAST) {
    interrupt_player_activity(false);
    player->queued_command_key = '_';
    // Entering the shop cancels the energy charged above.
    player->energy_used = 0;
  }
}

void cmd_hold() { stay_in_place(is_option_on(OPT_ALWAYS_PICKUP)); }
void cmd_stay() { stay_in_place(!is_option_on(OPT_ALWAYS_PICKUP)); }

void cmd_rest() {
  // A count typed before the command skips the prompt.
  int count = player->command_argument;
  if (count <= 0) {
    // The buffer has room for four digits and the terminator, which matches the limit of 9999.
    char answer[5] = "&";
    if (!prompt_for_text("休憩 (0-9999, '*' で HP/MP, '&' で必要なだけ): ", answer, sizeof answer)) return;
    if (answer[0] == '&') {
      count = REST_AS_NEEDED;
    } else if (answer[0] == '*') {
      count = REST_UNTIL_HP_AND_MANA;
    } else {
      count = std::atoi(answer);
      // Text that is not a number reads as 0 and ends the command before any energy is used.
      if (count < 1) return;
    }
  }
  // A count given as an argument can be larger than the prompt allows; the cap also keeps it
  // within int16_t.
  if (count > 9999) count = 9999;
  player->energy_used = 100;
  player->resting = static_cast<int16_t>(count);
  player->command_argument = 0;
  // Resting ends search mode, which is why the bonuses are recomputed below.
  player->search_mode = 0;
  player->pending_update_flags |= update_bonuses;
  player->pending_redraw_flags |= redraw_activity;
  process_pending_updates();
  if (is_option_on(OPT_FRESH_BEFORE)) refresh_term();
}

void cmd_search() {
  apply_repeat_convention();
  player->energy_used = 100;
  // The command searches without the perception roll that search_on_arrival makes first.
  search_adjacent_grids();
}

void cmd_toggle_search_mode() {
  player->search_mode = !player->search_mode;
  // The bonuses are recomputed whether the mode was switched on or off.
  player->pending_update_flags |= update_bonuses;
  player->pending_redraw_flags |= redraw_activity;
  if (player->search_mode) player->pending_redraw_flags |= redraw_speed;
}
