// The sub-window refreshers.
#include "player/sub_windows.h"

#include "commands/character_sheet.h"
#include "commands/spell_books.h"
#include "interface/message_log.h"
#include "interface/screen_text.h"
#include "dungeon/map_display.h"
#include "monsters/monster_name.h"
#include "monsters/monster_recall.h"
#include "player/options.h"
#include "player/player.h"
#include "objects/inventory_list.h"
#include "terminal/term.h"

namespace {

// Draws a content into every existing terminal whose window flags show it.
void refresh_windows_showing(uint32_t window_bit, void (*draw)()) {
  // The draw routines take no terminal and write to whichever one is current, so each target has
  // to be activated first and the caller's terminal remembered here.
  term_record *previous = current_term;
  for (int t = 0; t < TERM_LIST_SIZE; t++) {
    term_record *term = term_list[t];
    // The same index serves `term_list` and `window_flags`, so the flags at t belong to the
    // terminal at t. Empty slots are skipped before anything is activated.
    if (!term || !(options->window_flags[t] & window_bit)) continue;
    activate_term(term);
    draw();
    refresh_term();
    // With no current terminal at the start, the last one drawn stays current.
    if (previous) activate_term(previous);
  }
}

void draw_pack() { show_pack_subwindow(); }
void draw_monster_list() { show_visible_monster_list(); }
void draw_equipment() { show_equipment_subwindow(); }
void draw_character() { show_character_sheet(0); }
void draw_character_flags() { show_character_sheet(1); }
void draw_level_map() {
  // The map routine reports a position through these two; a sub-window has no use for it.
  int row = 0, col = 0;
  draw_reduced_level_map(&row, &col);
}
void draw_monster_recall() {
  // With no race to recall nothing is drawn, and the terminal keeps its earlier content.
  if (player->recall_race) show_monster_recall_whole_term(player->recall_race);
}
void draw_object_recall() {
  if (player->recall_kind) show_kind_in_subwindow(player->recall_kind);
}

}  // namespace

void draw_message_history() {
  // Age 0 is the newest message. In a terminal 24 rows high it goes to row 23 and age 23 goes to
  // row 0, so the height alone decides how many messages are asked for.
  int width = 0, height = 0;
  get_term_size(&width, &height);
  for (int age = 0; age < height; age++)
    print_colored_line(message_color(age), message_text(age), height - 1 - age, 0);
}

void refresh_pack_windows() { refresh_windows_showing(window_pack, draw_pack); }
void refresh_monster_list_windows() { refresh_windows_showing(window_monster_list, draw_monster_list); }
void refresh_equipment_windows() { refresh_windows_showing(window_equipment, draw_equipment); }
void refresh_character_windows() { refresh_windows_showing(window_character, draw_character); }
void refresh_character_flag_windows() {
  refresh_windows_showing(window_character_flags, draw_character_flags);
}
void refresh_message_windows() { refresh_windows_showing(window_messages, draw_message_history); }
void refresh_level_map_windows() { refresh_windows_showing(window_level_map, draw_level_map); }
void refresh_monster_recall_windows() {
  refresh_windows_showing(window_monster_recall, draw_monster_recall);
}
void refresh_object_recall_windows() {
  refresh_windows_showing(window_object_recall, draw_object_recall);
}
