// The debug command key and the commands that change the character, the level and its
// monsters. Objects are made and changed in debug_objects.cpp, the maps are drawn in
// debug_maps.cpp.
#include "commands/debug_commands.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "commands/hit_point_table.h"
#include "commands/message_commands.h"
#include "commands/spoilers.h"
#include "commands/target.h"
#include "commands/text_viewer.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "dungeon/view.h"
#include "interface/prompts.h"
#include "monsters/detection.h"
#include "monsters/monster.h"
#include "monsters/place_monster.h"
#include "monsters/teleport.h"
#include "magic/identify.h"
#include "magic/player_stats.h"
#include "magic/self_effects.h"
#include "objects/apply_magic.h"
#include "objects/floor_pile.h"
#include "objects/object.h"
#include "objects/object_value.h"
#include "player/player.h"
#include "support/format.h"
#include "support/random.h"

namespace {

// Reads one key and runs a command that changes the character, the level number, the monsters or
// the objects near the player. The dispatcher at the end passes the typed repeat count on to the
// commands that take one, and several of them give zero a meaning of its own, such as a default
// distance or a prompt. Edits go straight into the shared player record and monster list, so
// leaving a series of prompts halfway keeps what was already entered. Work that follows from a
// change is left to pending flags, the leaving flag or a redraw.
const char *const stat_names_english[PLAYER_STAT_COUNT] = {"STR", "INT", "WIS", "DEX", "CON", "CHR"};

int danger_depth() { return level_number_to_depth(player->level_number); }

// Teleports the player to the target when one is set.
void teleport_to_target() {
  if (is_target_valid()) teleport_player_to_grid(player->target_row, player->target_col);
}

// Without a count the amount is one more than the present experience: at 100 points the call is
// gain_experience(101).
void gain_debug_experience(int argument) {
  gain_experience(argument ? argument : player->exp + 1);
}

void summon_random_monsters(int count) {
  if (count < 1) count = 1;
  for (int i = 0; i < count; i++) summon_monster_near(player->row, player->col, danger_depth(), SUMMON_ANY);
}

void acquire_objects(int count, bool great) {
  drop_acquired_objects(player->row, player->col, count > 0 ? count : 1, great);
}

}  // namespace

// On Escape the answer is left untouched, so callers must test the result before using it. Range
// limiting matters where long is wider than int, because callers cast the answer down to 32 or 16
// bits.
bool debug_ask_number(const char *prompt, long current, long *answer) {
  char text[32];
  format_bounded(text, sizeof text, "%ld", static_cast<int32_t>(current));
  if (!prompt_for_text(prompt, text, sizeof text)) return false;
  long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  *answer = value;
  return true;
}

// Takes curses, drained stats and drained experience in turn, then wounds, slowness and hunger.
// The redraw comes last so that the screen shows the result of all of them.
void debug_cure_everything() {
  lift_equipment_curses(true);
  for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) reset_stat_to_maximum(stat);
  restore_player_experience();
  restore_health_and_cure_ailments();
  set_slow_turns(0);
  set_food_level(14999);
  cmd_redraw_everything();
}

// Escape at any prompt returns at once and keeps the fields already set; the dispatcher redraws
// the screen in either case.
void debug_edit_character() {
  player_record &p = *player;
  for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) {
    char prompt[32];
    format_bounded(prompt, sizeof prompt, "%s (3-118): ", stat_names_english[stat]);
    long value = 0;
    if (!debug_ask_number(prompt, p.stat_max[stat], &value)) return;
    if (value < 3) value = 3;
    if (value > 118) value = 118;
    // Maximum and current value are set together, so an edit also ends any drain on that stat. The
    // update flag is raised inside the loop so that the bonuses are still recalculated when the
    // next prompt is escaped.
    p.stat_max[stat] = p.stat_cur[stat] = static_cast<int16_t>(value);
    p.pending_update_flags |= update_bonuses;
  }
  long value = 0;
  if (!debug_ask_number("Gold: ", p.gold, &value)) return;
  p.gold = static_cast<int32_t>(value < 0 ? 0 : value);
  if (!debug_ask_number("Experience: ", p.exp, &value)) return;
  p.exp = static_cast<int32_t>(value < 0 ? 0 : value);
  // Called after each of the two experience edits, so that the level follows the first even when
  // the second prompt is escaped.
  check_experience_level();
  if (!debug_ask_number("Max Exp: ", p.max_exp, &value)) return;
  p.max_exp = static_cast<int32_t>(value < 0 ? 0 : value);
  check_experience_level();
}

// A positive count is the destination itself and skips the prompt. Level 0 can therefore be
// reached only by answering the prompt, since a count of 0 means that none was given.
void debug_jump_to_level(int argument) {
  long level = argument;
  if (argument <= 0) {
    char prompt[64];
    format_bounded(prompt, sizeof prompt, "Jump to level (0-%d): ", DEEPEST_LEVEL_NUMBER);
    if (!debug_ask_number(prompt, player->level_number, &level)) return;
  }
  if (level < 0) level = 0;
  if (level > DEEPEST_LEVEL_NUMBER) level = DEEPEST_LEVEL_NUMBER;
  print_message_format("You jump to dungeon level %d.", static_cast<int>(level));
  player->level_number = static_cast<int16_t>(level);
  // The level number only names the destination; this flag is what makes the player leave the
  // current level.
  player->leaving = 1;
}

// Learns kinds up to and including the given level: with 15, a kind of level 15 is learned and one
// of level 16 is skipped. With no count only kinds of level 0 or below qualify. The temporary
// object exists because mark_kind_aware takes an object, not a kind number.
void debug_learn_kinds(int level) {
  if (!object_kind_array || !game_limits) return;
  for (int k = 1; k < game_limits->object_kind_count; k++) {
    if (object_kind_array[k].level > level) continue;
    object_record object;
    init_object_from_kind(&object, k);
    mark_kind_aware(&object);
  }
}

// Makes up to ten random picks among the grids around the player and stops at the first successful
// placement. If all ten fail, nothing is placed and no message appears. The last race of the table
// is refused along with numbers out of range.
void debug_summon_race(int race) {
  if (!monster_race_array || !game_limits || race <= 0 || race >= game_limits->monster_race_count - 1) return;
  for (int tries = 0; tries < 10; tries++) {
    const int y = player->row + random_below(3) - 1;
    const int x = player->col + random_below(3) - 1;
    // The bounds test must stay first, because the later tests index the grid arrays with y and x.
    if (!grid_in_bounds(y, x) || grid_distance(y, x, player->row, player->col) > 1) continue;
    if (!line_of_sight_clear(player->row, player->col, y, x)) continue;
    // 0x8000 is a grid flag this game never sets, so it refuses no grid.
    if (grid_info[y][x] & 0x8000) continue;
    if (grid_monster[y][x] != 0) continue;
    const int terrain = grid_terrain[y][x];
    if (terrain >= TERRAIN_MONSTER_TRAP_FIRST && terrain <= TERRAIN_MONSTER_TRAP_LAST) continue;
    if (place_monster_with_company(y, x, race, true, true)) return;
  }
}

void debug_create_artifact(int artifact) {
  object_record object;
  // The artifact number is typed by the player, so the making call has to succeed before the array
  // is indexed with it. A record without a tval is refused as well.
  if (!make_artifact_as_recorded(artifact, &object) || !artifact_array[artifact].tval) return;
  drop_object_nearby(&object, -1, player->row, player->col);
  print_message("Allocated.");
}

// The detection marks are set before the visibility refresh, so that the refresh of that monster
// already sees them. Without a positive count the reach is 255.
void debug_reveal_monsters(int distance) {
  if (distance <= 0) distance = 255;
  for (int m = 1; m < monster_list_high_water; m++) {
    monster_record *monster = live_monster(m);
    if (!monster || grid_distance(monster->row, monster->col, player->row, player->col) > distance) continue;
    monster->state |= MONSTER_STATE_DETECTED | MONSTER_STATE_DETECTED_NOW;
    detected_monsters_shown = true;
    detection_this_turn = true;
    refresh_monster_visibility(m, false);
  }
}

// The limit is inclusive: with the default of 20, a monster at distance 20 goes and one at 21
// stays.
void debug_delete_monsters(int distance) {
  if (distance <= 0) distance = 20;
  for (int m = 1; m < monster_list_high_water; m++) {
    monster_record *monster = live_monster(m);
    if (monster && grid_distance(monster->row, monster->col, player->row, player->col) <= distance)
      delete_monster_by_index(m);
  }
}

void cmd_debug_command() {
  int key = 0;
  if (!prompt_for_key("Debug Command: ", &key)) return;
  const int argument = player->command_argument;
  switch (key) {
    // Enter, space and Escape (27) leave without the complaint that other unknown keys get.
    case '\r': case '\n': case ' ': case 27: break;
    case '"': cmd_spoiler_menu(); break;
    case '?': cmd_help(); break;
    case 'C': debug_create_artifact(argument); break;
    case '_': debug_show_scent_and_noise(); break;
    case 'a': debug_cure_everything(); break;
    case 'b': teleport_to_target(); break;
    case 'c': debug_create_object(); break;
    case 'd': detect_everything_in_panel(); break;
    case 'e':
      debug_edit_character();
      cmd_redraw_everything();
      break;
    case 'f': choose_and_fully_identify_item(); break;
    case 'g': acquire_objects(argument, false); break;
    case 'h': reroll_hit_point_table(); break;
    case 'i': choose_and_identify_item(); break;
    case 'j': debug_jump_to_level(argument); break;
    case 'k': show_player_status_list(); break;
    case 'l': debug_learn_kinds(argument); break;
    case 'm': map_local_area(); break;
    case 'n': debug_summon_race(argument); break;
    case 'o': debug_play_with_object(); break;
    case 'p': teleport_player_away(10); break;
    case 'q': debug_query_grid_flags(); break;
    case 's': summon_random_monsters(argument); break;
    case 't': teleport_player_away(100); break;
    case 'u': debug_reveal_monsters(argument); break;
    case 'v': acquire_objects(argument, true); break;
    case 'w': light_entire_level(); break;
    case 'x': gain_debug_experience(argument); break;
    case 'z': debug_delete_monsters(argument); break;
    default: print_message("That is not a valid debug command."); break;
  }
}
