// One level: its set-up (the connected stair, the full recalculation and redraw, the quest
// start, the feeling) and the game-turn loop that runs on it until the player leaves.
#include "commands/map_panel.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "game/game.h"
#include "game/game_links.h"
#include "game/game_state.h"
#include "game/world.h"
#include "interface/keys.h"
#include "commands/message_commands.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "monsters/monster_turn.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "terminal/term.h"
#include "town/quest_lookup.h"

namespace {

constexpr int QUEST_KILL_RACE = 1;
constexpr int QUEST_KILL_UNIQUE = 2;

// The list compaction thresholds: compact this many entries when fewer than the margin are
// free; close gaps when the high-water mark is more than the margin above the live count.
constexpr int COMPACTION_MARGIN = 32;
constexpr int COMPACTION_COUNT = 64;

// Builds the connected stair the player arrives on, unless a fixed quest holds the level
// below, this is the town or connected stairs are off.
void build_connected_stair() {
  int stair = player->create_stair_terrain;
  int quest_type = quest_type_at_level(player->level_number);
  if ((quest_type == QUEST_KILL_RACE || quest_type == QUEST_KILL_UNIQUE) &&
      (stair == TERRAIN_DOWN_STAIRCASE || stair == TERRAIN_DOWN_SHAFT)) {
    stair = 0;
  }
  if (player->level_number == 0 || !is_option_on(OPT_DUNGEON_STAIR)) stair = 0;
  int row = player->row, col = player->col;
  if (stair && grid_is_alterable(row, col)) {
    delete_grid_pile(row, col);
    set_grid_terrain(row, col, stair);
    grid_info[row][col] |= GRID_REMEMBERED;
  }
  player->create_stair_terrain = 0;
}

// The whole screen and every derived value, made anew for the level.
void recalculate_and_redraw_everything() {
  verify_map_panel();
  flush_pending_message();
  clear_term();
  quiet_recalc_count++;
  player->pending_update_flags |= update_bonuses | update_hit_points | update_mana |
                                  update_spells | update_light;
  process_update_flags();
  player->pending_update_flags |= update_forget_view | update_view | update_monsters_full;
  player->pending_redraw_flags |= redraw_equipment_symbols | redraw_resists | redraw_status_row |
                                  redraw_sidebar | redraw_map;
  player->pending_window_flags |= window_pack | window_equipment | window_character |
                                  window_character_flags | window_monster_recall |
                                  window_monster_list | window_level_map;
  process_update_flags();
  process_redraw_flags();
  process_window_flags();
  quiet_recalc_count--;
  player->pending_update_flags |= update_bonuses | update_hit_points | update_mana | update_spells;
  player->pending_notice_flags |= notice_combine | notice_reorder;
  process_all_pending_work();
  refresh_term();
}

// The first quest waiting on this level becomes started.
void start_quest_of_level() {
  if (player->quest_level != player->level_number) return;
  int index = quest_waiting_at_level(player->level_number);
  if (index >= 0) quest_array[index].started = 1;
}

// Compacts the monster list when it is nearly full, or closes its gaps when it has many.
void compact_monster_list() {
  if (!monster_list) return;
  if (live_monster_count + COMPACTION_MARGIN > monster_list_size) compact_monster_slots(COMPACTION_COUNT);
  if (live_monster_count + COMPACTION_MARGIN < monster_list_high_water) compact_monster_slots(0);
}

// The same two tests for the object list.
void compact_object_list() {
  if (!object_list) return;
  if (live_object_count + COMPACTION_MARGIN > object_list_size) compact_object_slots(COMPACTION_COUNT);
  if (live_object_count + COMPACTION_MARGIN < object_list_high_water) compact_object_slots(0);
}

// The processing after each phase of a game turn; false when the player is leaving.
bool finish_phase() {
  process_all_pending_work();
  if (interface_links.move_cursor_to_grid) {
    interface_links.move_cursor_to_grid(player->row, player->col);
  }
  if (is_option_on(OPT_FRESH_AFTER)) refresh_term();
  return !player->leaving;
}

// Every monster gains the energy of its speed, from the highest slot down.
void give_monsters_energy() {
  if (!monster_list) return;
  for (int index = monster_list_high_water - 1; index >= 1; index--) {
    monster_record &monster = monster_list[index];
    if (!monster.race) continue;
    int energy = monster.energy + energy_for_speed(monster.speed);
    monster.energy = static_cast<uint8_t>(energy > 255 ? 255 : energy);
  }
}

}  // namespace

bool prepare_level() {
  player->panel_row = player->level_height;
  player->panel_col = player->level_width;
  player->leaving = 0;
  player->command_key = 0;
  player->queued_command_key = 0;
  player->command_repeat = 0;
  player->command_argument = 0;
  player->command_direction = 0;

  forget_target_and_tracked_monster();
  multi_hued_monster_present = true;
  detection_this_turn = true;
  detected_monsters_shown = true;
  interrupt_player_activity(false);
  request_key_flush();

  if (player->max_char_level < player->char_level) player->max_char_level = player->char_level;
  if (player->max_level_number < player->level_number) {
    player->max_level_number = player->level_number;
  }
  if (player->recall_level_number < player->level_number) {
    player->recall_level_number = player->level_number;
  }

  build_connected_stair();
  recalculate_and_redraw_everything();
  if (player->is_dead) return false;

  start_quest_of_level();
  if (player->level_number > 0) {
    if (level_feeling_known) report_level_feeling();
    announce_player_ghost();  // says nothing when no ghost is on the level
  }

  int depth = level_number_to_depth(player->level_number);
  monster_generation_level = static_cast<int16_t>(depth);
  object_generation_level = static_cast<int16_t>(depth * object_level_scale_tenths() / 10);
  return true;
}

void run_level() {
  if (!prepare_level()) return;
  while (run_game_turn()) {
  }
}

bool run_game_turn() {
  compact_monster_list();
  compact_object_list();

  while (player->energy >= ENERGY_FULL_TURN && !player->leaving) {
    run_monster_turns(player->energy + 1);
    if (!player->leaving) run_player_turn();
  }
  if (!finish_phase()) return false;

  run_monster_turns(ENERGY_FULL_TURN);
  if (!finish_phase()) return false;

  process_world();
  if (!finish_phase()) return false;

  player->energy = static_cast<int16_t>(player->energy + energy_for_speed(player->speed));
  give_monsters_energy();
  game_turn++;
  return true;
}
