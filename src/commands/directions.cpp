// Directions and the direction prompts.
#include "commands/directions.h"

#include <cstring>

#include "commands/look.h"
#include "commands/target.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

// Turns keys, grid pairs and confusion into directions numbered as on the keypad, with 0 for none
// and 5 for the target. The prompts first try a replayed key, then the direction already stored in
// the player's command, and ask only when both fail. What they settle on is pushed for the repeat
// command.
const int16_t keypad_dy[10] = {0, 1, 1, 1, 0, 0, 0, -1, -1, -1};
const int16_t keypad_dx[10] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};
// The eight real directions come first and 5 last, so random_below(8) can never pick 5.
const int16_t direction_cycle[9] = {2, 8, 6, 4, 3, 1, 9, 7, 5};

namespace {
int sign(int value) { return (value > 0) - (value < 0); }
}  // namespace

int key_to_direction(int key) {
  int direction = 0;
  if (key >= '0' && key <= '9') {
    direction = key - '0';
  } else if (const char *action = active_keymap_action(key)) {
    // The whole action is scanned and its last digit wins.
    for (const char *p = action; *p; p++)
      if (*p >= '0' && *p <= '9') direction = *p - '0';
  }
  return direction == 5 ? 0 : direction;
}

int direction_between_grids(int y1, int x1, int y2, int x2) {
  static const int by_sign[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
  // A target below in the same column gives row 2, column 1 of the table, so 2; equal grids give
  // 5.
  return by_sign[sign(y2 - y1) + 1][sign(x2 - x1) + 1];
}

bool get_step_direction(int *direction) {
  int replayed = 0;
  if (pull_repeat_key(&replayed)) {
    *direction = replayed;
    return true;
  }
  int dir = player->command_direction;
  while (!dir) {
    int key = 0;
    if (!prompt_for_key("方向 (ESCで中断)? ", &key)) return false;
    dir = key_to_direction(key);
    if (!dir) ring_bell_and_flush("無効な方向です！");
  }
  player->command_direction = static_cast<int16_t>(dir);
  push_repeat_key(dir);
  *direction = dir;
  return true;
}

bool get_aim_direction(int *direction) {
  int replayed = 0;
  // A replayed 5 is accepted only while the target is still valid; otherwise a direction is chosen
  // anew.
  if (pull_repeat_key(&replayed) && (replayed != 5 || is_target_valid())) {
    *direction = replayed;
    return true;
  }
  int dir = 0;
  if (is_option_on(OPT_USE_OLD_TARGET) && is_target_valid()) dir = 5;
  else dir = player->command_direction;
  while (!dir) {
    const char *prompt = is_target_valid() ? "方向 ('5'でターゲットへ, '*'でターゲット再選択, ESCで中断)? "
                                           : "方向 ('*'でターゲット選択, ESCで中断)? ";
    int key = 0;
    if (!prompt_for_key(prompt, &key)) return false;
    if (key == '*') {
      if (look_or_target_interactively(LOOK_MODE_TARGET)) dir = 5;
    } else if (key == '.' || key == '0' || key == '5' || key == 't') {
      if (is_target_valid()) dir = 5;
    } else {
      dir = key_to_direction(key);
    }
    if (!dir) ring_bell_and_flush("無効な方向です！");
  }
  // Stored before confusion is applied, so the command keeps the intended direction while the
  // repeat key records the one really taken.
  player->command_direction = static_cast<int16_t>(dir);
  if (player->confused_turns) {
    dir = direction_cycle[random_below(8)];
    if (dir != player->command_direction) print_message("あなたは混乱している。");
  }
  push_repeat_key(dir);
  *direction = dir;
  return true;
}

bool confuse_direction(int *direction) {
  if (!player->confused_turns) return false;
  // Directions other than 5 escape a quarter of the time, and one roll in eight repeats the old
  // direction, so about 66 in 100 change. Aim at a target is always lost.
  if (*direction != 5 && random_below(100) >= 75) return false;
  const int astray = direction_cycle[random_below(8)];
  if (astray == *direction) return false;
  *direction = astray;
  print_message("あなたは混乱している。");
  return true;
}
