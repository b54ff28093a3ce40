// The level's monster list: its storage, taking and filling slots, deleting and moving
// monsters, compaction when the list fills and the wipe between levels.
#include <algorithm>
#include <cstring>
#include <vector>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/player_records.h"
#include "data/startup_steps.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/map_display.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "objects/object.h"
#include "player/player.h"
#include "town/quest_lookup.h"

// Holds monsters in a fixed array of slots, where race 0 marks an empty slot and slots from the
// high-water mark upwards have not been handed out. A monster enters through
// install_monster_record, which takes a slot and then links record, grid and counters;
// delete_monster_by_index undoes those links before the record is blanked. grid_monster holds slot
// numbers, so record and grid must change together. Deletion leaves holes, which are reused once
// the array's end is reached or closed by compact_monster_slots, which renumbers monsters. A slot
// number or record pointer kept across compaction may therefore name another monster.
monster_record *monster_list = nullptr;
int monster_list_size = 0;
// One past the highest slot handed out, so loops run from 1 to below it. It starts at 1 because
// slot 0 means no monster.
int16_t monster_list_high_water = 1;
int16_t live_monster_count = 0;
int16_t breeder_count = 0;
// Set when a race with RF1_ATTR_MULTI is installed; deleting that monster leaves it set.
bool multi_hued_monster_present = false;
bool detected_monsters_shown = false;
bool detection_this_turn = false;
int16_t ghost_bones_number = 0;
char ghost_name[GHOST_NAME_SIZE] = "";

// Any earlier list is released first, so a second call does not leak it. The trailing parentheses
// zero every record, which makes all slots read as empty.
void allocate_monster_list(int capacity) {
  release_monster_list();
  if (capacity < 1) capacity = 1;          // slot 0 always exists, never used
  if (capacity > 32767) capacity = 32767;  // slots are 16-bit signed
  monster_list = new monster_record[capacity]();
  monster_list_size = capacity;
}

// Looks at the high-water mark alone. With size 10, mark 10 and slot 4 empty this is true, yet
// take_free_monster_slot still returns 4.
bool monster_list_is_full() { return monster_list_high_water >= monster_list_size; }

void release_monster_list() {
  delete[] monster_list;
  monster_list = nullptr;
  monster_list_size = 0;
  monster_list_high_water = 1;
  live_monster_count = 0;
  breeder_count = 0;
}

// Start-up and shutdown steps: the list is sized by the M:M limit.
void init_monster_list() { allocate_monster_list(game_limits ? game_limits->monster_list_size : 1); }
void free_monster_list() { release_monster_list(); }

// Null covers slot 0, a number outside the list and an empty slot, so callers can test once. The
// pointer names the monster only until its slot is deleted or moved.
monster_record *live_monster(int m) {
  if (!monster_list || m <= 0 || m >= monster_list_size || monster_list[m].race == 0) return nullptr;
  return &monster_list[m];
}

// Returns a reference into the shared race table, so changes to alive_count through it last. The
// monster's race must not be 0.
static monster_race &race_of(const monster_record *monster) { return monster_race_array[monster->race]; }

static bool race_has(const monster_race &race, int word, uint32_t bits) { return (race.flags[word] & bits) != 0; }

// The player's target is forgotten.
static void clear_player_target() {
  player->target_state = 0;
  player->target_monster = 0;
  player->target_row = 0;
  player->target_col = 0;
}

// A ghost race's lore is reset when its ghost leaves the level.
static void reset_ghost_lore(int race) {
  lore_reset_ghost(race);
}

// Fresh slots at the end go first; only then is the lowest hole searched for. The live count is
// raised here already, so the caller must put a nonzero race into the slot it gets. 0 means that
// none was left.
int16_t take_free_monster_slot() {
  if (monster_list_high_water < monster_list_size) {
    live_monster_count++;
    return monster_list_high_water++;
  }
  for (int i = 1; i < monster_list_high_water; i++) {
    if (monster_list[i].race == 0) {
      live_monster_count++;
      return static_cast<int16_t>(i);
    }
  }
  if (level_ready) print_message("モンスターが多すぎる！");
  return 0;
}

// Returns 0 and changes nothing when the grid is out of bounds or occupied, or the record has no
// race. The row and column inside the given record are ignored in favour of y and x.
int16_t install_monster_record(int y, int x, const monster_record *record) {
  if (!monster_list || !grid_in_bounds(y, x) || grid_monster[y][x] != 0 || record->race <= 0) return 0;
  int16_t m = take_free_monster_slot();
  if (m == 0) return 0;
  monster_record *monster = &monster_list[m];
  *monster = *record;
  monster->row = static_cast<uint8_t>(y);
  monster->col = static_cast<uint8_t>(x);
  grid_monster[y][x] = m;
  // Record and grid entry are both in place by now, because this call finds the monster by its
  // slot number.
  refresh_monster_visibility(m, true);
  monster_race &race = race_of(monster);
  if (race_has(race, 0, RF1_ATTR_MULTI)) multi_hued_monster_present = true;
  if (race_has(race, 1, RF2_MULTIPLY)) breeder_count++;
  // The count stops at 255 instead of running on.
  if (race.alive_count < 255) race.alive_count++;
  return m;
}

void delete_monster_by_index(int m) {
  monster_record *monster = live_monster(m);
  if (!monster) return;
  monster_race &race = race_of(monster);
  if (race.alive_count > 0) race.alive_count--;
  if (race_has(race, 1, RF2_MULTIPLY) && breeder_count > 0) breeder_count--;
  // Target and health bar are released before the slot is emptied, otherwise they would follow the
  // next monster to take this number.
  if (player->target_monster == m) clear_player_target();
  if (player->health_monster == m) track_monster_health(0);
  // The position is copied because the record is blank by the time the grid is redrawn.
  int y = monster->row, x = monster->col;
  // The grid is cleared only if it still names this slot, so another monster standing there is not
  // erased.
  if (grid_in_bounds(y, x) && grid_monster[y][x] == m) grid_monster[y][x] = 0;
  if (race_has(race, 1, RF2_PLAYER_GHOST)) {
    reset_ghost_lore(monster->race);
    ghost_bones_number = 0;
  }
  // The pile is taken off the monster first, so that each object is deleted as a loose one.
  int index = monster->first_carried;
  monster->first_carried = 0;
  // The step limit ends the walk even if the links form a loop. The next index is read before the
  // object is unlinked, since deletion destroys the link.
  for (int steps = 0; index > 0 && index < object_list_size && steps < object_list_size; steps++) {
    object_record *object = &object_list[index];
    index = object->next;
    object->carrier = 0;
    object->next = 0;
    delete_object_by_index(static_cast<int>(object - object_list));
  }
  *monster = monster_record{};
  live_monster_count--;
  if (grid_in_bounds(y, x)) redraw_grid(y, x);
}

void forget_monster_target(int m) {
  monster_record *monster = live_monster(m);
  if (monster) monster->target_row = monster->target_col = 0;
}

void delete_monster_at_grid(int y, int x) {
  if (!grid_in_bounds(y, x)) return;
  if (grid_monster[y][x] > 0) delete_monster_by_index(grid_monster[y][x]);
}

// Renumbers a monster and repairs what refers to it: the grid, the carrier of each carried object,
// the player's target and the health bar. The destination is overwritten without cleanup, so it
// must be empty. The counters stay as they are because no monster comes or goes.
void move_monster_slot(int to, int from) {
  if (to == from || !monster_list || to <= 0 || from <= 0 || to >= monster_list_size || from >= monster_list_size) {
    return;
  }
  monster_record *monster = &monster_list[from];
  if (monster->race != 0) {
    if (grid_in_bounds(monster->row, monster->col) && grid_monster[monster->row][monster->col] == from) {
      grid_monster[monster->row][monster->col] = static_cast<int16_t>(to);
    }
    int index = monster->first_carried;
    for (int steps = 0; index > 0 && index < object_list_size && steps < object_list_size; steps++) {
      object_list[index].carrier = static_cast<int16_t>(to);
      index = object_list[index].next;
    }
    if (player->target_monster == from) player->target_monster = static_cast<int16_t>(to);
    if (player->health_monster == from) player->health_monster = static_cast<int16_t>(to);
  }
  monster_list[to] = *monster;
  *monster = monster_record{};
}

// --- Compaction ---------------------------------------------------------------------------

// The keep bonus of monsters that are never deleted by compaction.
constexpr int KEEP_ALWAYS = 384;

// The race to kill of the quest whose active level is the current level (0 for none).
static int quest_race_of_this_level() {
  const int index = quest_waiting_at_level(player->level_number);
  return index < 0 ? 0 : quest_array[index].race;
}

// How much a slot is worth keeping: -1 for an empty slot, else its race level and the first
// bonus that applies.
static int keep_priority(int m, int quest_race) {
  const monster_record &monster = monster_list[m];
  if (monster.race == 0) return -1;
  const monster_race &race = monster_race_array[monster.race];
  // A level 30 unique scores 30 + 256 = 286, while an ordinary level 30 monster carrying something
  // scores 158. An empty slot's -1 ranks below even a level 0 race.
  int priority = race.level;
  if (race_has(race, 0, RF1_QUESTOR) || (monster.state & MONSTER_STATE_QUEST)) {
    priority += KEEP_ALWAYS;
  } else if (quest_race != 0 && monster.race == quest_race) {
    priority += KEEP_ALWAYS;
  } else if (race_has(race, 0, RF1_UNIQUE)) {
    priority += 256;
  } else if (monster.first_carried != 0 ||
             (level_ready && grid_distance(player->row, player->col, monster.row, monster.col) < 20)) {
    // Nearness counts only once the level is ready; before that, carrying something is the one way
    // to this bonus.
    priority += 128;
  }
  return priority;
}

// With n of 0 or less nothing is deleted and only the holes are closed. A positive n is cut to
// half the list size.
void compact_monster_slots(int n) {
  if (!monster_list) return;
  if (n > monster_list_size / 2) n = monster_list_size / 2;
  if (n > 0) {
    print_message("モンスター情報を圧縮しています...");
    player->pending_redraw_flags |= redraw_map;
    player->pending_window_flags |= window_level_map;
    int quest_race = quest_race_of_this_level();
    struct ranked_slot {
      int slot, priority;
    };
    // All priorities are taken before the first deletion. Deleting moves no slot, so the numbers
    // stored here stay valid throughout the loop below.
    std::vector<ranked_slot> order;
    for (int m = 1; m < monster_list_high_water; m++) order.push_back({m, keep_priority(m, quest_race)});
    // Being stable, the sort leaves equal priorities in slot order, so the lower slot is deleted
    // first.
    std::stable_sort(order.begin(), order.end(),
                     [](const ranked_slot &a, const ranked_slot &b) { return a.priority < b.priority; });
    // Empty slots come first and count among the n; quest monsters are never deleted, even
    // when that leaves fewer than n deleted.
    for (int i = 0; i < n && i < static_cast<int>(order.size()); i++) {
      if (order[i].priority >= 0 && order[i].priority < KEEP_ALWAYS) delete_monster_by_index(order[i].slot);
    }
  }
  // Going downwards keeps the last slot either live or the hole itself. With mark 6 and slots 3
  // and 5 empty, 5 is dropped, then 4 moves into 3 and the mark ends at 4.
  for (int i = monster_list_high_water - 1; i >= 1; i--) {
    if (monster_list[i].race != 0) continue;
    move_monster_slot(i, monster_list_high_water - 1);
    monster_list_high_water--;
  }
}

// Empties the whole list at once without redrawing grids or deleting carried objects, unlike
// delete_monster_by_index. The races' alive counts are still lowered one by one, since they
// outlast the level.
void clear_all_monsters() {
  if (!monster_list) return;
  for (int m = monster_list_high_water - 1; m >= 1; m--) {
    monster_record *monster = &monster_list[m];
    if (monster->race == 0) continue;
    monster_race &race = race_of(monster);
    if (race_has(race, 1, RF2_PLAYER_GHOST)) {
      reset_ghost_lore(monster->race);
      // A ghost the player walked away from never returns.
      if (player->leaving && player->playing) race.max_alive = 0;
    }
    if (race.alive_count > 0) race.alive_count--;
    if (grid_in_bounds(monster->row, monster->col) && grid_monster[monster->row][monster->col] == m) {
      grid_monster[monster->row][monster->col] = 0;
    }
    *monster = monster_record{};
  }
  monster_list_high_water = 1;
  live_monster_count = 0;
  breeder_count = 0;
  ghost_bones_number = 0;
  clear_player_target();
  track_monster_health(0);
}
