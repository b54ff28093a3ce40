// The target, the interesting grids and the hook-driven sort.
#include "commands/target.h"

#include <cstdlib>
#include <cstring>

#include "monsters/monster.h"
#include "commands/map_panel.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "dungeon/view.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "support/memory.h"

// Keeps the player's target, lists the grids worth looking at, and words a monster's condition.
// The target lives in four player fields; a set state with monster 0 means a bare grid.
// collect_interesting_grids fills the shared temporary grid list and sorts it by distance, and
// pick_grid_in_direction then searches that same list, so the collecting must come first. The sort
// works through these two global hooks, which keep their last values, so a caller sets both before
// sorting.
sort_compare_function sort_compare_hook;
sort_swap_function sort_swap_hook;

namespace {
// The view is cleared first, so an index of 0 or below gives an empty one. A monster whose race is
// 0 also counts as failure, even though the view may be filled by then.
bool view_monster(int monster, level_monster_view *out) {
  *out = {};
  if (monster <= 0) return false;
  return view_level_monster(static_cast<int16_t>(monster), out) && out->race;
}

bool grid_has_marked_object(int y, int x) {
  // A pile is walked through its links, with a bound in case they ever loop.
  int16_t index = grid_object[y][x];
  for (int guard = 0; index > 0 && guard < 10000; guard++) {
    level_object_view object{};
    // An object that cannot be viewed ends the walk, and whatever lies behind it counts as
    // unmarked.
    if (!view_level_object(index, &object)) break;
    if (object.marked) return true;
    index = object.next;
  }
  return false;
}

bool grid_has_visible_monster(int y, int x) {
  level_monster_view monster;
  return view_monster(grid_monster[y][x], &monster) && monster.visible;
}

// The range tests rely on the numeric order of the terrain codes: a code placed between two
// bounds, such as between the first monster trap and the down shaft, becomes interesting as well.
bool terrain_is_interesting(int code) {
  return code == TERRAIN_GLYPH || code == TERRAIN_OPEN_DOOR || code == TERRAIN_BROKEN_DOOR ||
         (code >= TERRAIN_SHOP_FIRST && code <= TERRAIN_SHOP_LAST) ||
         (code >= TERRAIN_TRAP_FIRST && code <= TERRAIN_TRAP_LAST) ||
         (code >= TERRAIN_CLOSED_DOOR && code <= TERRAIN_STUCK_DOOR_LAST) || code == TERRAIN_RUBBLE ||
         code == TERRAIN_MAGMA_TREASURE || code == TERRAIN_QUARTZ_TREASURE ||
         (code >= TERRAIN_MONSTER_TRAP_FIRST && code <= TERRAIN_DOWN_SHAFT);
}

int grid_list_distance(int i) {
  return look_distance(std::abs(temp_grid_rows[i] - player->row), std::abs(temp_grid_cols[i] - player->col));
}

// Equal distances must answer true: sort_range_with_hooks needs an element to compare true with
// itself.
bool compare_grid_distance(void *, void *, int a, int b) { return grid_list_distance(a) <= grid_list_distance(b); }

// Rows and columns are parallel arrays, so both move together. The array arguments are ignored,
// which is why the sort may be called with null pointers.
void swap_grid_pair(void *, void *, int a, int b) {
  const uint8_t row = temp_grid_rows[a], col = temp_grid_cols[a];
  temp_grid_rows[a] = temp_grid_rows[b];
  temp_grid_cols[a] = temp_grid_cols[b];
  temp_grid_rows[b] = row;
  temp_grid_cols[b] = col;
}

// A race that the health words call living: neither demon nor undead, nor one of the
// symbols of things that never lived.
bool race_is_living(int race) {
  // An unusable race index or a missing table counts as living, which also keeps the array access
  // below in range.
  if (!monster_race_array || !game_limits || race <= 0 || race >= game_limits->monster_race_count) return true;
  const monster_race &r = monster_race_array[race];
  if (r.flags[2] & (RF3_DEMON | RF3_UNDEAD)) return false;
  // strchr also finds the terminating zero, so a symbol of 0 is tested first; otherwise such a
  // race would count as not living.
  return r.default_char == 0 || !std::strchr("Evg$+~-_", r.default_char);
}
}  // namespace

// --- Sorting ---------------------------------------------------------------------------------

void sort_with_hooks(void *u, void *v, int n) { sort_range_with_hooks(u, v, 0, n - 1); }

// Partitions around the element at p, recurses into p..i and loops on i+1..q. The first swap may
// bring a smaller element to p, which then serves as the pivot; what was skipped on the right is
// larger still, so it stays valid. Distances 6, 2, 4 become 4, 2, 6, then 0..1 is sorted and 2
// stands alone. The compare hook must be true for equal elements: with a strict one, 3, 1 would
// stop with i at q and recurse on the same range forever.
void sort_range_with_hooks(void *u, void *v, int p, int q) {
  while (p < q) {
    int i = q, j = p;
    for (;;) {
      // The element at p is the pivot, wherever the swaps have put it; the bounds only guard
      // against a comparison that is not an order.
      while (i > p && !sort_compare_hook(u, v, i, p)) i--;
      while (j < q && !sort_compare_hook(u, v, p, j)) j++;
      if (j >= i) break;
      sort_swap_hook(u, v, j, i);
      j++;
      i--;
    }
    sort_range_with_hooks(u, v, p, i);
    p = i + 1;
  }
}

// --- The target ------------------------------------------------------------------------------

bool is_targetable_monster(int monster) {
  level_monster_view view;
  if (!view_monster(monster, &view) || !view.visible || view.mimic_kind) return false;
  // The bounds are checked before the grid flags are indexed with the monster's position.
  if (!grid_in_bounds(view.row, view.col)) return false;
  if (!(grid_info[view.row][view.col] & GRID_CLEAR_LINE)) return false;
  return !player->hallucination_turns;
}

// A monster target is checked anew on each call, and its grid is copied again because the monster
// may have moved. On failure the fields are left alone, so the same target can become valid again
// later.
bool is_target_valid() {
  if (!player->target_state) return false;
  if (!player->target_monster) return true;
  if (!is_targetable_monster(player->target_monster)) return false;
  level_monster_view view;
  view_monster(player->target_monster, &view);
  player->target_row = static_cast<int16_t>(view.row);
  player->target_col = static_cast<int16_t>(view.col);
  return true;
}

// A monster that cannot be targeted also removes the target that was set before.
void set_target_monster(int monster) {
  level_monster_view view;
  if (monster > 0 && is_targetable_monster(monster) && view_monster(monster, &view)) {
    player->target_state = 1;
    player->target_monster = static_cast<int16_t>(monster);
    player->target_row = static_cast<int16_t>(view.row);
    player->target_col = static_cast<int16_t>(view.col);
  } else {
    clear_target();
  }
}

void set_target_grid(int row, int col) {
  // Border grids are refused: with a height of 66, rows 1 to 64 pass. A refused grid clears the
  // earlier target.
  if (row > 0 && row < player->level_height - 1 && col > 0 && col < player->level_width - 1) {
    player->target_state = 1;
    player->target_row = static_cast<int16_t>(row);
    player->target_col = static_cast<int16_t>(col);
  } else {
    player->target_state = 0;
    player->target_row = player->target_col = 0;
  }
  // Zero here makes is_target_valid accept the grid without looking for a monster.
  player->target_monster = 0;
}

void clear_target() { player->target_state = player->target_monster = player->target_row = player->target_col = 0; }

// --- Interesting grids -----------------------------------------------------------------------

bool is_interesting_grid(int row, int col) {
  // The player's own grid counts even during hallucination, which hides everything else. Below,
  // monsters and marked objects count without the remembered flag; terrain needs it.
  if (row == player->row && col == player->col) return true;
  if (player->hallucination_turns) return false;
  if (grid_has_visible_monster(row, col)) return true;
  if (grid_has_marked_object(row, col)) return true;
  return (grid_info[row][col] & GRID_REMEMBERED) && terrain_is_interesting(grid_terrain[row][col]);
}

void collect_interesting_grids(int mode) {
  temp_grid_count = 0;
  const bool everything = is_option_on(OPT_EXPAND_LOOK);
  const int first_row = player->panel_row, first_col = player->panel_col;
  const int last_row = first_row + map_panel_height(), last_col = first_col + map_panel_width();
  for (int y = first_row; y < last_row; y++) {
    for (int x = first_col; x < last_col; x++) {
      // The panel can reach past the level, so the border and everything outside it are skipped
      // before any grid array is read.
      if (y <= 0 || y >= player->level_height - 1 || x <= 0 || x >= player->level_width - 1) continue;
      if (!everything && !(grid_info[y][x] & GRID_IN_VIEW)) continue;
      if (!is_interesting_grid(y, x)) continue;
      // In target mode the player's own grid drops out too, unless it holds a targetable monster.
      if ((mode & LOOK_MODE_TARGET) && !(grid_monster[y][x] > 0 && is_targetable_monster(grid_monster[y][x])))
        continue;
      // The list holds at most its capacity of grids.
      if (temp_grid_count >= VIEW_LIST_CAPACITY) break;
      // Coordinates are stored in one byte each, so rows and columns must stay below 256.
      temp_grid_rows[temp_grid_count] = static_cast<uint8_t>(y);
      temp_grid_cols[temp_grid_count] = static_cast<uint8_t>(x);
      temp_grid_count++;
    }
  }
  // Both hooks are set right before the sort, since another user of the sort may have left its own
  // in place.
  sort_compare_hook = compare_grid_distance;
  sort_swap_hook = swap_grid_pair;
  sort_with_hooks(nullptr, nullptr, temp_grid_count);
}

// Signs do not matter: 3 rows and -5 columns give 2 * 5 + 3 = 13.
int look_distance(int dy, int dx) {
  dy = std::abs(dy);
  dx = std::abs(dx);
  return dy > dx ? 2 * dy + dx : 2 * dx + dy;
}

// Note the argument order, with dx first and dy last. A straight direction accepts a quarter of
// the map, diagonals included: for dx 1 and dy 0, an offset of 2 rows and 3 columns passes, 4 rows
// and 3 columns does not. A diagonal direction needs both offsets to have the right sign. On a tie
// the earlier entry wins, which is the one nearer the player after collecting.
int pick_grid_in_direction(int dx, int row, int col, int dy) {
  int best = -1, best_distance = 0;
  for (int i = 0; i < temp_grid_count; i++) {
    const int y3 = temp_grid_rows[i] - row, x3 = temp_grid_cols[i] - col;
    if (dx && x3 * dx <= 0) continue;
    if (dy && y3 * dy <= 0) continue;
    if (dy && !dx && std::abs(x3) > std::abs(y3)) continue;
    if (dx && !dy && std::abs(y3) > std::abs(x3)) continue;
    const int d = look_distance(y3, x3);
    if (best < 0 || d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

void describe_monster_health(int monster, char *buffer, std::size_t size) {
  // Emptied before the early returns, so a mimic or a missing monster leaves an empty string.
  if (size) buffer[0] = 0;
  level_monster_view basic;
  if (!view_monster(monster, &basic) || basic.mimic_kind) return;
  const monster_record *view = live_monster(monster);
  if (!view) return;
  const bool living = race_is_living(basic.race);
  const char *words;
  if (view->hp >= view->max_hp) {
    words = living ? "無傷" : "無ダメージ";
  } else {
    // Full health was handled above, so this stays below 100, and the division rounds down: 45 of
    // 60 gives 75 and the first band, 59 of 99 gives 59 and the second, 5 of 60 gives 8 and the
    // last. A maximum of 0 or less gives 0 instead of a division by zero.
    const long pct = view->max_hp > 0 ? 100L * view->hp / view->max_hp : 0;
    if (pct >= 60) words = living ? "軽傷" : "小ダメージ";
    else if (pct >= 25) words = living ? "負傷" : "中ダメージ";
    else if (pct >= 10) words = living ? "重傷" : "大ダメージ";
    else words = living ? "半死半生" : "倒れかけ";
  }
  copy_text_bounded(buffer, words, size);
  // Slowness and haste cancel out in the text: with both running, neither word is added.
  const bool slowed = view->slow_turns > 0, hasted = view->haste_turns > 0;
  if (view->state & MONSTER_STATE_TOWN_DWELLER) append_text_bounded(buffer, ",町", size);
  if (view->state & MONSTER_STATE_WARY) append_text_bounded(buffer, ",警戒", size);
  if (view->sleep > 0) append_text_bounded(buffer, ",睡眠", size);
  if (view->confusion > 0) append_text_bounded(buffer, ",混乱", size);
  if (view->fear > 0) append_text_bounded(buffer, ",恐怖", size);
  if (view->stun > 0) append_text_bounded(buffer, ",朦朧", size);
  if (slowed && !hasted) append_text_bounded(buffer, ",減速", size);
  if (hasted && !slowed) append_text_bounded(buffer, ",加速", size);
}
