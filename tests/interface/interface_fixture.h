// The fixture of the interface tests: an 80x24 memory terminal as the main terminal, fed
// from a key script on a fake clock, with the interface links pointed at the fixture's own
// option switches and player fields.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/pref_file.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "terminal/memory_term.h"
#include "terminal/term.h"
#include "testing/support_hooks.h"

class InterfaceTest : public ::testing::Test {
 protected:
  memory_term screen;
  uint8_t options[256] = {};
  int16_t command_key = 0, command_argument = 0, command_direction = 0, queued_command_key = 0;
  int16_t player_row = 5, player_col = 20;
  uint8_t player_class = 0, is_dead = 0, game_started = 1, sound_enabled = 0;
  uint32_t pending_window_flags = 0;
  interface_links_record saved_links;

  void SetUp() override {
    saved_links = interface_links;
    memory_term_init(&screen, 80, 24, 1024);
    term_list[0] = &screen.term;
    activate_term(&screen.term);
    interface_links.option_flags = options;
    interface_links.command_key = &command_key;
    interface_links.command_argument = &command_argument;
    interface_links.command_direction = &command_direction;
    interface_links.queued_command_key = &queued_command_key;
    interface_links.player_row = &player_row;
    interface_links.player_col = &player_col;
    interface_links.player_class = &player_class;
    interface_links.is_dead = &is_dead;
    interface_links.pending_window_flags = &pending_window_flags;
    interface_links.game_started = &game_started;
    interface_links.sound_enabled = &sound_enabled;
    interface_links.process_window_flags = nullptr;
    interface_links.move_cursor_to_grid = nullptr;
    interface_links.equipment_inscription = nullptr;
    init_message_log();
    init_string_table();
    init_macro_tables();
    free_trigger_definitions();
    macro_action_buffer[0] = 0;
    pending_keymap_keys = -1;
    macro_expansion_active = trigger_text_skipping = false;
    key_flush_requested = key_scan_mode = key_raw_mode = awaiting_command_key = false;
    message_pending = false;
    message_column = 0;
    screen_save_depth = 0;
    screen_cover_count = 0;
    repeat_buffer = repeat_buffer_record{};
    clear_command_menus();
  }

  void TearDown() override {
    free_macros_and_keymaps();
    free_trigger_definitions();
    free_message_log();
    free_string_table();
    clear_command_menus();
    interface_links = saved_links;
    term_list[0] = nullptr;
    current_term = nullptr;
    memory_term_nuke(&screen);
  }

  // Keys available at once, or delay_ms after the keys scripted before them.
  void type(const char *keys) { memory_term_type(&screen, keys); }
  void type(const std::string &keys) { memory_term_type(&screen, keys.data(), static_cast<int>(keys.size())); }
  void type_after(int delay_ms, const char *keys) { memory_term_type_after(&screen, delay_ms, keys); }

  // The keys read_key gives until the script is used up (the Escape that a wait past the
  // end of the script gets is not one of them).
  std::string read_all_keys() {
    std::string keys;
    while (memory_term_script_left(&screen) > 0 || !queue_is_empty()) {
      long starved = screen.starved_total;
      int key = read_key();
      if (screen.starved_total != starved) break;
      keys += static_cast<char>(key);
    }
    return keys;
  }

  bool queue_is_empty() { return screen.term.key_read == screen.term.key_write; }

  // What the current screen holds on a row (trailing blanks removed).
  std::string screen_row(int row) {
    std::string text;
    for (int col = 0; col < 80; col++) {
      uint8_t attr = 0;
      char c = 0;
      get_term_cell(col, row, &attr, &c);
      text += c ? c : ' ';
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  // The texts of every logged message, oldest first.
  std::string logged(int age) { return message_text(age); }
};
