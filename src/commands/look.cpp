// Describing grids, and the interactive look and target mode.
#include "commands/look.h"
#include "objects/object.h"

#include <cstdarg>
#include <cstring>

#include "commands/directions.h"
#include "commands/map_panel.h"
#include "commands/target.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "dungeon/map_display.h"
#include "dungeon/projection_path.h"
#include "dungeon/view.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "monsters/monster.h"
#include "monsters/monster_recall.h"
#include "objects/inventory_list.h"
#include "objects/object_name.h"
#include "player/options.h"
#include "player/player.h"
#include "support/format.h"
#include "support/memory.h"
#include "terminal/term.h"

namespace {
enum : uint8_t {
  COLOR_WHITE = 1,
  COLOR_BLUE = 6,
  COLOR_L_DARK = 8,
  COLOR_YELLOW = 11,
  COLOR_L_RED = 12,
};

constexpr int PATH_RANGE = 20;
// Upper limit on the links followed in a pile. Should the next indexes ever form a circle, the
// walk ends after 10000 steps instead of hanging.
constexpr int PILE_GUARD = 10000;

bool is_return(int key) { return key == '\r' || key == '\n'; }

// The view is cleared first, so a false result leaves zeroes and not stale data. True does not
// mean that the player sees the monster; callers test visible themselves.
bool view_basic_monster(int monster, level_monster_view *out) {
  *out = {};
  if (monster <= 0) return false;
  return view_level_monster(static_cast<int16_t>(monster), out) && out->race;
}

// What the look command tells of one object of the level's list.
struct command_object_view {
  int16_t next;          // the next object of its pile (0 = last)
  int number;
  uint32_t state_bits;   // the object's state (objects/object.h)
  bool marked;
};

// Index 0 ends a pile, and an entry without a kind is an unused slot; both give false with a
// zeroed view, which the pile walks take as the end.
bool view_object(int16_t index, command_object_view *out) {
  *out = {};
  if (!object_list || index <= 0 || index >= object_list_size || !object_list[index].kind) return false;
  const object_record &object = object_list[index];
  *out = {object.next, object.number, object.state, object.marked != 0};
  return true;
}

// An index outside the object list yields an empty name. The buffer must hold at least one byte,
// since the terminator is written before the index is checked.
void object_name(int16_t index, char *buffer, std::size_t size) {
  buffer[0] = 0;
  if (object_list && index > 0 && index < object_list_size)
    build_object_name(buffer, size, &object_list[index], true, OBJECT_NAME_FULL);
}

// Shows a line of the description on the top line (with the grid in wizard mode), puts the
// cursor on the grid and reads a key.
int show_line(int row, int col, const char *format, ...) {
  char line[1024];
  va_list arguments;
  va_start(arguments, format);
  vstrnfmt(line, sizeof line, format, arguments);
  va_end(arguments);
  if (player->wizard) {
    char where[32];
    format_bounded(where, sizeof where, " (%d:%d)", row, col);
    append_text_bounded(line, where, sizeof line);
  }
  print_line(line, 0, 0);
  // Moved after the text is printed, so that the cursor rests on the described grid while the key
  // is awaited.
  move_cursor_to_grid(row, col);
  return read_key();
}

// The monster's recall on the screen until a key comes; the key is returned.
int show_recall(int race, const char *key_help) {
  save_screen();
  show_monster_recall_screen(race);
  int col = 0, row = 0;
  // The recall text varies in length, so the key help is placed wherever the recall left the
  // cursor.
  get_term_cursor(&col, &row);
  put_term_text(col, row, -1, COLOR_WHITE, format_to_static("  [r思 %s]", key_help));
  const int key = read_key();
  restore_screen();
  return key;
}

// Whether a key read after a thing of the grid goes on to the next thing.
bool goes_on(int key, int mode) { return is_return(key) || (key == ' ' && (mode & LOOK_MODE_LOOK)); }

// The marked objects of a grid's pile, in pile order.
int marked_objects(int y, int x, int16_t *list, int capacity) {
  int count = 0;
  int16_t index = grid_object[y][x];
  for (int guard = 0; index > 0 && guard < PILE_GUARD; guard++) {
    command_object_view object;
    if (!view_object(index, &object)) break;
    // Once the list is full the walk goes on without storing, so the result never exceeds the
    // capacity.
    if (object.marked && count < capacity) list[count++] = index;
    index = object.next;
  }
  return count;
}

// The terrain's name as looked at.
const char *terrain_name(int code) {
  // Code 0 is what the describing loop passes for a grid the player neither remembers nor sees.
  if (code == 0 || !terrain_array || !game_limits || code >= game_limits->terrain_count) return "未知の地形";
  const terrain_record &terrain = terrain_array[code];
  // The record holds offsets into one shared block of names. The result points into that block, so
  // callers must not free it.
  const uint32_t offset = is_option_on(OPT_ENGLISH_OTHERS) ? terrain.name_en : terrain.name_jp;
  return terrain_names ? terrain_names + offset : "";
}

// A code that cannot be looked up is returned unchanged, which leaves it to terrain_name to report
// it as unknown.
int terrain_mimic(int code) {
  if (!terrain_array || !game_limits || code >= game_limits->terrain_count) return code;
  return terrain_array[code].mimic;
}

// --- The projection path drawn while targeting ----------------------------------------------

struct drawn_path {
  // The packed grid keys of the marks actually drawn, so that erasing touches these grids and no
  // others.
  int keys[VIEW_LIST_CAPACITY];
  int count = 0;
};

bool grid_on_panel(int y, int x) {
  // The upper bounds are exclusive: with panel_row 10 and a map height of 20, rows 10 to 29 are on
  // the panel.
  return y >= player->panel_row && y < player->panel_row + map_panel_height() && x >= player->panel_col &&
         x < player->panel_col + map_panel_width();
}

// The first match decides: visible monster, marked object, known terrain, unknown. A monster
// posing as an object gets the same yellow as a real object, so the path does not give it away.
uint8_t path_color(int y, int x) {
  level_monster_view monster;
  if (view_basic_monster(grid_monster[y][x], &monster) && monster.visible)
    return monster.mimic_kind ? COLOR_YELLOW : COLOR_L_RED;
  command_object_view object;
  if (view_object(grid_object[y][x], &object) && object.marked) return COLOR_YELLOW;
  const uint16_t info = grid_info[y][x];
  if (info & (GRID_REMEMBERED | GRID_SEEN)) return (info & GRID_WALL) ? COLOR_BLUE : COLOR_WHITE;
  return COLOR_L_DARK;
}

void draw_projection_path(drawn_path *drawn, int ty, int tx) {
  drawn->count = 0;
  int path[VIEW_LIST_CAPACITY];
  int y2 = ty, x2 = tx;
  const int length = trace_projection_path(path, PATH_RANGE, player->row, player->col, &y2, &x2, pf_past_target);
  // The length can come back negative; its magnitude is still the number of grids, so -7 means
  // seven keys to draw.
  const int count = length < 0 ? -length : length;
  // The player may stand off the panel. Grids before the path enters the panel are then skipped,
  // while leaving the panel after having been on it ends the drawing.
  bool entered = grid_on_panel(player->row, player->col);
  for (int i = 0; i < count; i++) {
    const int y = grid_key_row(path[i]), x = grid_key_col(path[i]);
    if (!grid_on_panel(y, x)) {
      if (entered) break;
      continue;
    }
    entered = true;
    draw_glyph_at_grid('*', path_color(y, x), y, x);
    drawn->keys[drawn->count++] = path[i];
  }
  refresh_term();
}

// Redraws what the map shows under each mark. It must get the same record that
// draw_projection_path filled.
void erase_projection_path(const drawn_path &drawn) {
  for (int i = 0; i < drawn.count; i++) {
    const int y = grid_key_row(drawn.keys[i]), x = grid_key_col(drawn.keys[i]);
    if (grid_on_panel(y, x)) redraw_grid(y, x);
  }
  refresh_term();
}

// The list entry nearest a grid by grid distance, or -1 for an empty list.
int nearest_entry(int y, int x) {
  int best = -1, best_distance = 0;
  for (int i = 0; i < temp_grid_count; i++) {
    const int d = grid_distance(y, x, temp_grid_rows[i], temp_grid_cols[i]);
    // The strict comparison keeps the earlier entry when two are equally near.
    if (best < 0 || d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

void recenter_on_player() {
  // Without the scrolling option the panel is not moved while targeting, so there is nothing to
  // bring back.
  if (!is_option_on(OPT_SCROLL_TARGET)) return;
  verify_map_panel();
  process_pending_updates();
}
// The noticed objects of a grid listed over the map until a key is pressed; the key.
int show_floor_pile(int y, int x) {
  // The key that closes the list is handed back, so the caller can tell an 'r', which returns to
  // the summary line, from a key that ends the pile.
  int16_t list[FLOOR_LIST_MAX];
  const int count = collect_floor_pile_indexes(list, FLOOR_LIST_MAX, y, x, 0x2);
  save_screen();
  overlay_floor_list(list, count);
  const int key = read_key();
  restore_screen();
  return key;
}

}  // namespace

// Walks through the things on one grid, a key per line, and returns the key that ended it for the
// caller to act on. The three fragments wrap the name into a sentence and are replaced after each
// thing, so the next is told relative to the last: first "X is seen", then "he is on top of Y".
int describe_grid_interactively(int row, int col, int mode, const char *key_help) {
  for (;;) {
    const bool own_grid = row == player->row && col == player->col;
    const char *s1 = own_grid ? "あなたは" : "";
    const char *s2 = own_grid ? "の上" : "";
    const char *s3 = own_grid ? "にいる" : "が見える";
    bool described = false;
    int key = 0;

    // 1. A hallucinating player sees only something strange.
    if (player->hallucination_turns) {
      // Nothing real is revealed, not even whether the grid is empty. Return simply repeats the
      // line.
      key = show_line(row, col, "%s%s%s%s [%s]", s1, "何か奇妙な物", s2, s3, key_help);
      if (is_return(key)) continue;
      return key;
    }

    // 2. A visible monster, and 3. what it carries.
    level_monster_view monster;
    const int monster_index = grid_monster[row][col];
    if (view_basic_monster(monster_index, &monster) && monster.visible) {
      described = true;
      char name[160] = "";
      const monster_record *details = live_monster(monster_index);
      // A mimic is named as the object kind it imitates, with no health and no recall offered,
      // because either would expose it.
      if (monster.mimic_kind) {
        build_kind_name(name, sizeof name, monster.mimic_kind);
        key = show_line(row, col, "%s%s%s%s [%s]", s1, name, s2, s3, key_help);
      } else {
        monster_name_for_message(name, sizeof name, monster_index);
        // Both trackers are set before the pending updates run, so the recall and health displays
        // already show this monster when the line waits for a key.
        track_monster_race_recall(monster.race);
        track_monster_health(monster_index);
        process_pending_updates();
        char health[80];
        describe_monster_health(monster_index, health, sizeof health);
        bool recall = false;
        for (;;) {
          // 'r' switches between the line and the recall as often as wanted; any other key, from
          // either view, leaves the loop and is judged below.
          if (recall) key = show_recall(monster.race, key_help);
          else key = show_line(row, col, "%s%s(%s)%s%s[r思,%s]", s1, name, health, s2, s3, key_help);
          if (key != 'r') break;
          recall = !recall;
        }
      }
      // Return goes on to what the monster carries and stands on. Space does so only in look mode;
      // when targeting it is returned at once and moves the caller to the next grid.
      if (!goes_on(key, mode)) return key;

      const monster_race *race =
          monster_race_array && game_limits && monster.race < game_limits->monster_race_count
              ? &monster_race_array[monster.race]
              : nullptr;
      // The pronoun refers back to the monster just named. A race with neither flag, or one
      // outside the table, is called "it".
      if (race && (race->flags[0] & RF1_FEMALE)) s1 = "彼女は";
      else if (race && (race->flags[0] & RF1_MALE)) s1 = "彼は";
      else s1 = "それは";
      s2 = "の上";
      s3 = "にいる";

      if (details) {
        int16_t index = details->first_carried;
        bool first = true;
        for (int guard = 0; index > 0 && guard < PILE_GUARD; guard++) {
          command_object_view object;
          if (!view_object(index, &object)) break;
          const int16_t next = object.next;
          // Guardian objects are passed over without a line or a key press, except for a wizard or
          // with the peek option. The flag for the first item stays set, so the next one shown
          // still gets the wording of a first item.
          if ((object.state_bits & OBJECT_STATE_VAULT_GUARDIAN) && !player->wizard && !is_option_on(OPT_CHEAT_PEEK)) {
            index = next;
            continue;
          }
          char carried[160];
          object_name(index, carried, sizeof carried);
          key = show_line(row, col, "%s%s%s%s [%s]", s1, carried, first ? "を" : "をまた", "持っている", key_help);
          first = false;
          if (!goes_on(key, mode)) return key;
          index = next;
        }
      }
    }

    // 4. A pile, or 5. each marked object.
    int16_t objects[64];
    const int count = marked_objects(row, col, objects, 64);
    // With the option, two or more marked objects are told as one line with their number; a single
    // object is named even then.
    if (is_option_on(OPT_EASY_FLOOR) && count > 1) {
      described = true;
      for (;;) {
        key = show_line(row, col, "%s%d個のアイテムの山%s%s[r思 %s]", s1, count, s2, s3, key_help);
        // 'r' opens the list and a second 'r' closes it and shows the line again. Any other key
        // from the line or the list ends the loop.
        if (key != 'r') break;
        key = show_floor_pile(row, col);
        if (key != 'r') break;
      }
      if (!goes_on(key, mode)) return key;
      s1 = "それは";
      s2 = "の上";
      s3 = "にある";
    } else {
      for (int i = 0; i < count; i++) {
        described = true;
        command_object_view object;
        view_object(objects[i], &object);
        char name[160];
        object_name(objects[i], name, sizeof name);
        key = show_line(row, col, "%s%s%s%s[%s]", s1, name, s2, s3, key_help);
        if (!goes_on(key, mode)) return key;
        // The wording for what comes next depends on this object's quantity: one sword is "it", a
        // stack of five arrows is "they".
        s1 = object.number == 1 ? "それは" : "それらは";
        s2 = "の上";
        s3 = "に見える";
      }
    }

    // 6. The terrain.
    const int own = grid_terrain[row][col];
    // The mimicked code is used so that disguised terrain is named as what it appears to be. A
    // grid neither remembered nor seen becomes 0, which is named as unknown terrain.
    const int code = (grid_info[row][col] & (GRID_REMEMBERED | GRID_SEEN)) ? terrain_mimic(own) : 0;
    const bool stair = own >= TERRAIN_UP_STAIRCASE && own <= TERRAIN_DOWN_SHAFT;
    // When something was already described, codes up to 2 and stairs are left out, and the key
    // read for the last thing stays in force.
    if (!described || (code > 2 && !stair)) {
      // "On" turns into "in" only if a position word is already there, that is for the player's
      // own grid or after another thing. A shop gets its entrance wording even from afar.
      if (s2[0] && code >= 32) s2 = "の中";
      if (code >= TERRAIN_SHOP_FIRST && code <= TERRAIN_SHOP_LAST) s2 = "の入口";
      key = show_line(row, col, "%s%s%s%s[%s]", s1, terrain_name(code), s2, s3, key_help);
    }

    // 7. Return describes the grid again; any other key ends.
    if (!is_return(key)) return key;
  }
}

// Works in two modes. List mode steps through the collected grids; free mode moves a cursor over
// the map. 'o' and 'p' switch from list to free, 'm' switches back to the nearest entry. The old
// target is cleared first, so the result tells whether one was chosen during this call.
bool look_or_target_interactively(int mode) {
  clear_target();
  collect_interesting_grids(mode);
  bool list_mode = temp_grid_count > 0;
  int entry = 0;
  int y = player->row, x = player->col;
  const bool scroll = is_option_on(OPT_SCROLL_TARGET);

  for (bool done = false; !done;) {
    if (list_mode && temp_grid_count > 0) {
      // Scrolling rebuilds the list, which may then be shorter than the old position.
      if (entry >= temp_grid_count) entry = 0;
      y = temp_grid_rows[entry];
      x = temp_grid_cols[entry];
      const int monster = grid_monster[y][x];
      const bool targetable = monster > 0 && is_targetable_monster(monster);
      // The help offers 't' only where it would be accepted.
      const char *help = targetable ? "q止 t決 p自 o現 +次 -前 <向>" : "q止 p自 o現 +次 -前 <向>";
      static drawn_path path;
      if (mode & LOOK_MODE_TARGET) draw_projection_path(&path, y, x);
      const int key = describe_grid_interactively(y, x, mode, help);
      // Erased before the key is handled, since a direction key may scroll the panel and the path
      // of the next entry starts clean.
      if (mode & LOOK_MODE_TARGET) erase_projection_path(path);

      switch (key) {
        case KEY_ESCAPE:
        case 'q':
          done = true;
          break;
        case ' ':
        case '*':
        case '+':
          // After entry 4 of five the index returns to 0. Without the expand option, running past
          // the end closes the mode instead of starting over.
          if (++entry == temp_grid_count) {
            entry = 0;
            if (!is_option_on(OPT_EXPAND_LIST)) done = true;
          }
          break;
        case '-':
          // The test sees the value before the decrement: at entry 0 it succeeds, and the index,
          // now -1, is at once set to the last entry.
          if (entry-- == 0) {
            entry = temp_grid_count - 1;
            if (!is_option_on(OPT_EXPAND_LIST)) done = true;
          }
          break;
        case '.':
        case '0':
        case '5':
        case 't':
          if (targetable) {
            track_monster_health(monster);
            set_target_monster(monster);
            done = true;
          } else {
            ring_bell_and_flush("無効なターゲットです！");
          }
          break;
        case 'm':
          break;
        case 'o':
          // y and x still hold this entry's grid, so free movement starts from there.
          list_mode = false;
          break;
        case 'p':
          recenter_on_player();
          y = player->row;
          x = player->col;
          list_mode = false;
          break;
        default: {
          const int dir = key_to_direction(key);
          if (!dir) {
            ring_bell_and_flush("無効なキーです！");
            break;
          }
          int pick = pick_grid_in_direction(keypad_dx[dir], y, x, keypad_dy[dir]);
          if (pick < 0 && scroll) {
            // If no entry lies in that direction, the panel is moved and the grids are collected
            // again. If that finds none either, the old panel and its list are both restored;
            // restoring only one would leave entries that do not match the map.
            const int old_row = player->panel_row, old_col = player->panel_col;
            if (change_map_panel(dir)) {
              collect_interesting_grids(mode);
              pick = pick_grid_in_direction(keypad_dx[dir], y, x, keypad_dy[dir]);
              if (pick < 0) {
                set_map_panel(old_row, old_col);
                collect_interesting_grids(mode);
              }
              process_pending_updates();
            }
          }
          // With no pick the entry stays, and the same grid is described again.
          if (pick >= 0) entry = pick;
          break;
        }
      }
    } else {
      // Look mode is added even when targeting, so here space steps through the things on the grid
      // before it comes back, and then has no further effect.
      const int key = describe_grid_interactively(y, x, mode | LOOK_MODE_LOOK, "q止 t決 p自 m近 +次 -前 <向>");
      switch (key) {
        case KEY_ESCAPE:
        case 'q':
          done = true;
          break;
        case ' ':
        case '*':
        case '+':
        case '-':
        case 'o':
          break;
        case '.':
        case '0':
        case '5':
        case 't':
          // Takes the grid itself as the target, so no monster has to be there.
          set_target_grid(y, x);
          done = true;
          break;
        case 'm': {
          const int nearest = nearest_entry(y, x);
          // An empty list gives -1, and free mode simply continues.
          if (nearest >= 0) {
            entry = nearest;
            list_mode = true;
          }
          break;
        }
        case 'p':
          recenter_on_player();
          y = player->row;
          x = player->col;
          break;
        default: {
          const int dir = key_to_direction(key);
          if (!dir) {
            ring_bell_and_flush("無効なキーです！");
            break;
          }
          y += keypad_dy[dir];
          x += keypad_dx[dir];
          if (scroll) {
            // Keeps the cursor off the level's outermost rows and columns: with a height of 66, y
            // stays within 1 to 64.
            if (y < 1) y = 1;
            if (y > player->level_height - 2) y = player->level_height - 2;
            if (x < 1) x = 1;
            if (x > player->level_width - 2) x = player->level_width - 2;
            // The list is collected again only if the panel really moved, so that 'm' chooses
            // among entries matching the current map.
            if (adjust_map_panel_to_grid(y, x)) {
              process_pending_updates();
              collect_interesting_grids(mode);
            }
          } else {
            const int top = player->panel_row, left = player->panel_col;
            int bottom = top + map_panel_height() - 1, right = left + map_panel_width() - 1;
            // A panel can reach past the level's edge. With a top row of 44, a map height of 30
            // and a level height of 66, the last row is 65 and not 73.
            if (bottom > player->level_height - 1) bottom = player->level_height - 1;
            if (right > player->level_width - 1) right = player->level_width - 1;
            if (y < top) y = top;
            if (y > bottom) y = bottom;
            if (x < left) x = left;
            if (x > right) x = right;
          }
          break;
        }
      }
    }
  }

  // The grid list is a shared global, so it is emptied on the way out, and the panel goes back to
  // the player if scrolling was allowed.
  temp_grid_count = 0;
  print_line("", 0, 0);
  recenter_on_player();
  return player->target_state != 0;
}

// Leaving without a choice reports the target as released, because the earlier one was cleared on
// entry.
void cmd_target() {
  if (look_or_target_interactively(LOOK_MODE_TARGET)) print_message("ターゲット決定。");
  else print_message("ターゲット解除。");
}

// A target can be chosen while looking as well. Leaving without one prints nothing, though the
// earlier target is cleared here too.
void cmd_look() {
  if (look_or_target_interactively(LOOK_MODE_LOOK)) print_message("ターゲット決定。");
}
