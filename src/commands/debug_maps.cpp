// The debug maps over the map panel: the grids that have a grid-info flag, the scent ages, and
// the noise flow as directions or as the grids of each cost.
#include <cstdint>

#include "commands/debug_commands.h"
#include "commands/directions.h"
#include "commands/map_panel.h"
#include "dungeon/flow.h"
#include "dungeon/grid.h"
#include "dungeon/map_display.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "monsters/monster_turn.h"
#include "player/player.h"
#include "support/format.h"
#include "terminal/term.h"

namespace {

constexpr uint8_t COLOR_RED = 4, COLOR_YELLOW = 11, COLOR_L_BLUE = 14;

// Calls mark on every grid of the map panel inside the level's edge.
template <typename visitor>
void for_each_panel_grid(visitor mark) {
  const int top = player->panel_row, left = player->panel_col;
  for (int y = top; y < top + map_panel_height(); y++)
    for (int x = left; x < left + map_panel_width(); x++)
      if (grid_in_interior(y, x)) mark(y, x);
}

bool is_player_grid(int y, int x) { return y == player->row && x == player->col; }

// The mark of a chosen grid: '@' for the player, '#' on a wall, else '*'.
void mark_grid(int y, int x, uint8_t wall_color, uint8_t color) {
  if (is_player_grid(y, x)) draw_glyph_at_grid('@', color, y, x);
  else if (grid_info[y][x] & GRID_WALL) draw_glyph_at_grid('#', wall_color, y, x);
  else draw_glyph_at_grid('*', color, y, x);
}

// The top line, a key, and the map again; the key is returned.
int wait_and_redraw(const char *text) {
  print_line(text, 0, 0);
  const int key = read_key();
  print_line("", 0, 0);
  redraw_map_panel();
  return key;
}

uint8_t scent_color(int age) {
  if (age < 10) return 6;
  if (age < 20) return 14;
  if (age < 30) return 5;
  if (age < 40) return 13;
  if (age < 50) return 11;
  if (age == 50) return 3;
  return 8;
}

void show_scent_ages() {
  for_each_panel_grid([](int y, int x) {
    const int age = scent_age_at_grid(y, x);
    if (age < 0) return;
    const char digit = is_player_grid(y, x) ? '@' : static_cast<char>('0' + age % 10);
    draw_glyph_at_grid(digit, scent_color(age), y, x);
  });
  wait_and_redraw("Scent ages");
}

// The keypad digit of the neighbour with the smallest flow value below the grid's own,
// orthogonal neighbours first; 5 when none is smaller.
int flow_direction(int y, int x) {
  static const int order[8] = {2, 4, 6, 8, 1, 3, 7, 9};
  const uint8_t own = grid_flow[0][y][x];
  int best = 5;
  int best_value = own;
  for (int direction : order) {
    const int ny = y + keypad_dy[direction], nx = x + keypad_dx[direction];
    if (!grid_in_bounds(ny, nx)) continue;
    const int value = grid_flow[0][ny][nx];
    if (value != 0 && value < best_value) {
      best = direction;
      best_value = value;
    }
  }
  return best;
}

void show_flow_directions() {
  for_each_panel_grid([](int y, int x) {
    if (!grid_flow[0][y][x]) return;
    const int direction = flow_direction(y, x);
    draw_glyph_at_grid(static_cast<char>('0' + direction), direction == 5 ? COLOR_YELLOW : COLOR_L_BLUE, y, x);
  });
  wait_and_redraw("Directions given to advancing monsters using noise info");
}

// Shows the grids of one flow value; false when the player pressed Escape.
bool show_flow_value(int value, const char *text) {
  for_each_panel_grid([value](int y, int x) {
    if (grid_flow[0][y][x] == value) mark_grid(y, x, COLOR_YELLOW, COLOR_YELLOW);
  });
  return wait_and_redraw(text) != 27;
}

void show_flow_costs() {
  if (!show_flow_value(0, "Grids with no scent")) return;
  if (!show_flow_value(255, "Specially marked grids")) return;
  for (int value = flow_budget[0] - 2; value <= 155; value++) {
    if (value < 0) continue;
    char text[32];
    format_bounded(text, sizeof text, "Depth %d: ", value);
    if (!show_flow_value(value, text)) return;
  }
}

}  // namespace

void debug_query_grid_flags() {
  int key = 0;
  prompt_for_key("Debug Command Query: ", &key);
  uint16_t bit = 0;
  switch (key) {
    case '0': case 'm': bit = 0x1; break;
    case '1': case 'g': bit = 0x2; break;
    case '2': case 'i': bit = 0x4; break;
    case '3': case 'r': bit = 0x8; break;
    case '4': case 'V': bit = 0x10; break;
    case '5': bit = 0x20; break;
    case '6': case 't': bit = 0x40; break;
    case '7': case 'w': bit = 0x80; break;
    case 'f': bit = 0x100; break;
    case 's': bit = 0x200; break;
    case 'v': bit = 0x400; break;
    default: break;
  }
  // Without a bit the unremembered grids are shown.
  for_each_panel_grid([bit](int y, int x) {
    const bool chosen = bit ? (grid_info[y][x] & bit) != 0 : !(grid_info[y][x] & GRID_REMEMBERED);
    if (chosen) mark_grid(y, x, COLOR_RED, COLOR_YELLOW);
  });
  wait_and_redraw("Press any key.");
}

void debug_show_scent_and_noise() {
  int key = 0;
  if (!prompt_for_key("Press 'S' for scent, 'N' for noise info:", &key)) key = 0;
  if (key == 'S' || key == 's') {
    show_scent_ages();
  } else if (key == 'N' || key == 'n') {
    if (!prompt_for_key("Press 'D' for direction of flow, 'C' for actual cost values:", &key)) key = 0;
    if (key == 'D' || key == 'd') show_flow_directions();
    else if (key == 'C' || key == 'c') show_flow_costs();
    else print_line("", 0, 0);
  } else {
    print_line("", 0, 0);
    redraw_map_panel();
  }
}
