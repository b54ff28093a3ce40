// Banishment, probing and room light (destruction and earthquakes are in earthquake.cpp).
#include "monsters/area_effects.h"

#include "commands/look.h"
#include "commands/target.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "dungeon/grid.h"
#include "dungeon/map_display.h"
#include "dungeon/view.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "magic/projection.h"
#include "monsters/monster.h"
#include "monsters/monster_name.h"
#include "monsters/monster_recall.h"
#include "monsters/player_damage.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Removes monsters by symbol or distance, probes a target, and lights or darkens the room round a
// grid. Banishing scans the monster list and hurts the player for each monster removed. The room
// magic works in two stages through the shared temporary grid list: collect_room fills it and
// marks its grids with GRID_TEMP, then the light or dark step changes those grids, clears the
// marks and redraws. The list must be empty before a room is collected, and the second stage
// empties it again.
constexpr int BANISH_DISTANCE = 20;

bool may_be_banished(const monster_record &monster) {
  const monster_race &race = monster_race_array[monster.race];
  return !(race.flags[0] & RF1_UNIQUE) && !(monster.state & MONSTER_STATE_QUEST);
}

// The room walk's neighbour order: below, above, right, left, then the diagonals.
constexpr int walk_dy[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int walk_dx[8] = {0, 0, 1, -1, 1, -1, 1, -1};

// A breadth-first walk that uses the list as its own queue: the count grows while the loop runs,
// so newly added grids are visited in turn. Wall grids are listed but not expanded, which lets the
// room's walls change with it while the walk stops there. A start outside a room adds nothing.
void collect_room(int y, int x) {
  add_room_temp_grid(y, x);
  for (int i = 0; i < temp_grid_count; i++) {
    const int gy = temp_grid_rows[i], gx = temp_grid_cols[i];
    if (grid_info[gy][gx] & GRID_WALL) continue;
    for (int d = 0; d < 8; d++) add_room_temp_grid(gy + walk_dy[d], gx + walk_dx[d]);
  }
}

// The listed grids lose their mark; the view and the monsters are brought up to date.
void settle_listed_grids(uint16_t glow_on, bool darken) {
  for (int i = 0; i < temp_grid_count; i++) {
    uint16_t &info = grid_info[temp_grid_rows[i]][temp_grid_cols[i]];
    // Clears the mark but keeps the list, which the callers still need for redrawing. A mark left
    // behind would keep the grid out of the next walk.
    info &= static_cast<uint16_t>(~GRID_TEMP);
    if (darken) {
      info &= static_cast<uint16_t>(~GRID_GLOW);
      // Only terrain codes up to the hidden trap are forgotten; higher codes stay on the player's
      // map in the dark.
      if (grid_terrain[temp_grid_rows[i]][temp_grid_cols[i]] <= TERRAIN_HIDDEN_TRAP)
        info &= static_cast<uint16_t>(~GRID_REMEMBERED);
    } else {
      info |= glow_on;
    }
  }
  // The view is rebuilt here, before the callers redraw, so that they draw with the new light.
  player->pending_update_flags |= update_forget_view | update_view | update_monsters;
  process_pending_updates();
}

// A sleeper on a newly lit grid may wake: always when smart, rarely when stupid.
void wake_in_light(int y, int x) {
  monster_record *monster = live_monster(grid_monster[y][x]);
  if (!monster || !monster->sleep) return;
  const monster_race &race = monster_race_array[monster->race];
  // Smart is tested first and so wins if a race has both flags. The roll runs from 0 to 99, so 100
  // always wakes, 10 wakes one in ten and 25 one in four.
  const int chance = (race.flags[1] & RF2_SMART) ? 100 : (race.flags[1] & RF2_STUPID) ? 10 : 25;
  if (random_below(100) >= chance) return;
  monster->sleep = 0;
  const int m = grid_monster[y][x];
  // The message is held back for unseen monsters and for those still posing as an object, so
  // waking does not give them away.
  if (monster->visible && !monster->mimic_kind && is_option_on(OPT_DISTURB_WAKEUP)) {
    char name[80];
    build_monster_name(name, sizeof name, m, 0);
    print_message_format("%^sが目を覚ました。", name);
  }
  if (player->health_monster == m) player->pending_redraw_flags |= redraw_monster_health;
}

}  // namespace

// The result tells only whether a key was given: it is true even if no monster matched. Each one
// removed costs 1 to 4 hit points.
bool banish_monster_symbol() {
  int key = 0;
  if (!prompt_for_key("どの種類(文字)のモンスターを追放しますか: ", &key)) return false;
  for (int m = 1; m < monster_list_high_water; m++) {
    const monster_record *monster = live_monster(m);
    if (!monster || !may_be_banished(*monster)) continue;
    if (monster_race_array[monster->race].default_char != key) continue;
    delete_monster_by_index(m);
    damage_player(random_below(4) + 1, "追放の呪文を唱えた疲労");
  }
  return true;
}

bool banish_nearby_monsters() {
  bool banished = false;
  for (int m = 1; m < monster_list_high_water; m++) {
    const monster_record *monster = live_monster(m);
    if (!monster || !may_be_banished(*monster)) continue;
    // A monster at exactly 20 grids still goes, as only greater distances are skipped.
    if (grid_distance(player->row, player->col, monster->row, monster->col) > BANISH_DISTANCE) continue;
    delete_monster_by_index(m);
    damage_player(random_below(3) + 1, "周辺追放の呪文を唱えた疲労");
    banished = true;
  }
  return banished;
}

bool probe_target_monster() {
  if (!look_or_target_interactively(LOOK_MODE_TARGET)) return false;
  const int m = player->target_monster;
  // The target may be something other than a monster, with an index of 0 or below; that counts as
  // no target.
  const monster_record *monster = m > 0 ? live_monster(m) : nullptr;
  if (!monster) return false;
  // The lore is filled in before the recall is shown, so the screen already includes what the
  // probe taught.
  probe_monster_lore(m);
  save_screen();
  show_monster_recall_whole_term(monster->race);
  put_text("何かキーを押して下さい。  ", 0, 40);
  read_key();
  restore_screen();
  char name[80];
  build_monster_name(name, sizeof name, m, MONSTER_NAME_INDEFINITE);
  print_message_format("%^sは HP が %d ある。", name, static_cast<int>(monster->hp));
  return true;
}

bool light_up_surroundings(int damage, int radius) {
  if (!player->blind_turns) print_message("白い光が辺りを覆った。");
  // Source and target are both the player's grid, so the ball bursts round the player; the room is
  // treated separately afterwards.
  cast_projection(PROJECTION_BY_PLAYER, radius, player->row, player->col, player->row, player->col, damage,
                  proj_weak_light, pf_explode | pf_grids | pf_monsters, 0, 0);
  light_room_at(player->row, player->col);
  return true;
}

bool darken_surroundings(int damage, int radius) {
  if (!player->blind_turns) print_message("暗闇が辺りを覆った。");
  cast_projection(PROJECTION_BY_PLAYER, radius, player->row, player->col, player->row, player->col, damage,
                  proj_weak_dark, pf_explode | pf_grids | pf_monsters, 0, 0);
  darken_room_at(player->row, player->col);
  return true;
}

// The GRID_TEMP test keeps a grid from being listed twice, which also ends the room walk. Grids
// beyond the capacity are dropped unmarked. Coordinates are stored in 8 bits, so rows and columns
// must stay below 256.
void add_room_temp_grid(int y, int x) {
  if (!grid_in_bounds(y, x) || temp_grid_count >= VIEW_LIST_CAPACITY) return;
  uint16_t &info = grid_info[y][x];
  if (!(info & GRID_ROOM) || (info & GRID_TEMP)) return;
  info |= GRID_TEMP;
  temp_grid_rows[temp_grid_count] = static_cast<uint8_t>(y);
  temp_grid_cols[temp_grid_count] = static_cast<uint8_t>(x);
  temp_grid_count++;
}

void light_room_at(int y, int x) {
  collect_room(y, x);
  light_listed_room_grids();
}

void darken_room_at(int y, int x) {
  collect_room(y, x);
  darken_listed_room_grids();
}

void light_listed_room_grids() {
  // All grids are lit and the monsters updated before the loop, because wake_in_light reads each
  // monster's visibility to decide on its message.
  settle_listed_grids(GRID_GLOW, false);
  for (int i = 0; i < temp_grid_count; i++) {
    redraw_grid(temp_grid_rows[i], temp_grid_cols[i]);
    wake_in_light(temp_grid_rows[i], temp_grid_cols[i]);
  }
  temp_grid_count = 0;
}

void darken_listed_room_grids() {
  settle_listed_grids(0, true);
  for (int i = 0; i < temp_grid_count; i++) redraw_grid(temp_grid_rows[i], temp_grid_cols[i]);
  // Emptied last, since both the settling and the redraw loop read the list.
  temp_grid_count = 0;
}
