// The player's step, searching and the floor objects met on arrival.
#include "commands/movement.h"

#include "commands/chests.h"
#include "commands/directions.h"
#include "commands/grid_commands.h"
#include "commands/melee.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "dungeon/map_display.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "objects/place_terrain.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "town/quest_lookup.h"

namespace {
// A step is resolved in a fixed order: a monster in the way is attacked, a remembered door or
// visible trap may be altered, a wall is bumped, and only then does the player move. After the
// move come the search, the floor objects and the terrain under foot, in that order. The searching
// functions turn hidden traps and secret doors into their visible forms in the level grid, and the
// step reads that grid again afterwards.
bool is_visible_trap(int code) { return code >= TERRAIN_TRAP_FIRST && code <= TERRAIN_TRAP_LAST; }
bool is_door(int code) { return code >= TERRAIN_CLOSED_DOOR && code <= TERRAIN_STUCK_DOOR_LAST; }
bool is_shop_entrance(int code) { return code >= TERRAIN_SHOP_FIRST && code <= TERRAIN_SHOP_LAST; }
bool is_own_monster_trap(int code) { return code >= TERRAIN_MONSTER_TRAP_FIRST && code <= TERRAIN_MONSTER_TRAP_LAST; }

// The wall-bump message of a grid: sure when the grid is remembered, hedged otherwise.
const char *wall_message(int code, bool remembered) {
  // Rubble is matched by its exact code first; the range test below then sorts the rest into walls
  // and doors.
  if (code == TERRAIN_RUBBLE) return remembered ? "岩石が行く手をはばんでいる。" : "岩石が行く手をはばんでいるようだ。";
  if (code > TERRAIN_STUCK_DOOR_LAST) return remembered ? "壁が行く手をはばんでいる。" : "壁が行く手をはばんでいるようだ。";
  return remembered ? "ドアが行く手をはばんでいる。" : "ドアが行く手をはばんでいるようだ。";
}
}  // namespace

void move_player_to_grid(int y, int x) { swap_grid_occupants(player->row, player->col, y, x); }

void move_player_one_step(int direction, bool jump) {
  if (direction < 1 || direction > 9) return;
  const int y = player->row + keypad_dy[direction], x = player->col + keypad_dx[direction];
  if (!grid_in_bounds(y, x)) return;

  // The monster is tested before the terrain, so one standing in a doorway is attacked and the
  // door is left alone.
  if (grid_monster[y][x] > 0) {
    attack_monster_in_melee(y, x);
    return;
  }

  const uint16_t info = grid_info[y][x];
  const int code = grid_terrain[y][x];
  // Only remembered grids qualify; an unknown door is bumped first, which makes it remembered for
  // the next try.
  if (is_option_on(OPT_EASY_ALTER) && !jump && (info & GRID_REMEMBERED) && (is_visible_trap(code) || is_door(code))) {
    // The automatic count of 99 is set only when no repeat is running and the player gave no
    // count.
    if (!player->command_repeat && is_option_on(OPT_ALWAYS_REPEAT) && player->command_argument <= 0) {
      player->command_repeat = 99;
      player->pending_redraw_flags |= redraw_activity;
    }
    alter_grid_in_direction(direction);
    return;
  }

  if (info & GRID_WALL) {
    interrupt_player_activity(false);
    const bool remembered = info & GRID_REMEMBERED;
    print_message_with_sound(MSG_HITWALL, wall_message(code, remembered));
    // Bumping an unknown wall teaches it to the player; the flag was read earlier, so the message
    // is still the hedged one.
    if (!remembered) {
      grid_info[y][x] |= GRID_REMEMBERED;
      redraw_grid(y, x);
    }
    return;
  }

  move_player_to_grid(y, x);
  search_on_arrival();
  // Jumping inverts the option: with always_pickup on, a walk picks up and a jump does not; with
  // it off, the reverse.
  handle_floor_items_on_arrival(jump != is_option_on(OPT_ALWAYS_PICKUP));

  // The terrain is read again because the search on arrival covers this grid too and may just have
  // revealed its trap.
  const int under = grid_terrain[y][x];
  if (is_shop_entrance(under)) {
    interrupt_player_activity(false);
    // The shop is entered through a queued command, and the step itself is made free.
    player->queued_command_key = '_';
    player->energy_used = 0;
  } else if (under == TERRAIN_HIDDEN_TRAP) {
    interrupt_player_activity(false);
    print_message("トラップだ！");
    // The trap is made visible first, because trigger_floor_trap works on a visible trap.
    reveal_trap_at(y, x);
    trigger_floor_trap(y, x);
  } else if (is_visible_trap(under)) {
    interrupt_player_activity(false);
    trigger_floor_trap(y, x);
  } else if (is_own_monster_trap(under)) {
    print_message("自分で仕掛けたトラップを調べた。");
  }
}

void search_on_arrival() {
  // A perception of 40 searches one step in ten. From 50 up the roll is skipped, which also keeps
  // its argument above zero.
  if (player->skill_perception >= 50 || random_below(50 - player->skill_perception) == 0) search_adjacent_grids();
  if (player->search_mode) search_adjacent_grids();
}

void search_adjacent_grids() {
  int chance = player->skill_search;
  // The two handicaps multiply: a skill of 80 falls to 8 in the dark, and to 0 when confused as
  // well.
  if (player->blind_turns || player_grid_unlit()) chance /= 10;
  if (player->confused_turns || player->hallucination_turns) chance /= 10;
  for (int y = player->row - 1; y <= player->row + 1; y++) {
    for (int x = player->col - 1; x <= player->col + 1; x++) {
      if (!grid_in_bounds(y, x)) continue;
      // One roll per grid decides for its trap, secret door and chests together.
      if (random_below(100) >= chance) continue;
      if (grid_terrain[y][x] == TERRAIN_HIDDEN_TRAP) {
        reveal_trap_at(y, x);
        print_message("トラップを発見した。");
        interrupt_player_activity(false);
      }
      if (grid_terrain[y][x] == TERRAIN_SECRET_DOOR) {
        print_message("隠しドアを発見した。");
        set_grid_terrain(y, x, TERRAIN_CLOSED_DOOR);
        interrupt_player_activity(false);
      }
      const int chests = discover_chest_traps(y, x);
      for (int i = 0; i < chests; i++) {
        print_message("箱に仕掛けられたトラップを発見した！");
        interrupt_player_activity(false);
      }
    }
  }
}

void reveal_trap_at(int y, int x) { reveal_hidden_trap(y, x); }

bool trap_dart_hits(int power) {
  const int roll = random_below(100);
  // A tenth of the rolls ignore armor: 0 to 4 hit and 5 to 9 miss.
  if (roll < 10) return roll < 5;
  const int armor = player->base_ac + player->to_ac;
  // Three quarters of the armor count: 60 gives 45, so at power 125 the rolls 45 to 124 hit. A
  // power of zero or less hits only through the fixed rolls above.
  return power > 0 && random_below(power) >= armor * 3 / 4;
}
