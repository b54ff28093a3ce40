// The fixture of the player tests: an 80x24 memory terminal as the main terminal, the options
// at their defaults (with `auto_more` on, so messages never wait), a game that has started, one
// race and one class of the fixture's own, an equipment fixture (twelve slots that the player
// code reads through its equipment link) and no other hook linked.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/level_links.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "player/options.h"
#include "player/player.h"
#include "player/player_calcs.h"
#include "player/player_links.h"
#include "player/player_tables.h"
#include "player/sidebar.h"
#include "terminal/memory_term.h"
#include "terminal/term.h"

// The objects worn in the fixture's slots 24..35 (kind 0 = empty).
inline equipment_slot_view fixture_equipment[INVENTORY_SLOT_COUNT];

inline bool view_fixture_equipment(int slot, equipment_slot_view *out) {
  if (slot < SLOT_WEAPON || slot >= INVENTORY_SLOT_COUNT || !fixture_equipment[slot].kind) return false;
  *out = fixture_equipment[slot];
  return true;
}

class PlayerTest : public ::testing::Test {
 public:
  memory_term screen;
  interface_links_record saved_interface_links;
  uint8_t game_started = 1;
  limits_record limits{};
  p_race_record race{};
  p_class_record cls{};
  // Names: offset 1 "Human", 7 "人間", 12 "Warrior", 20 "戦士"; titles from 25.
  char names[64] = "\0Human\0人間\0Warrior\0戦士";
  char texts[128] = {};

  void SetUp() override {
    saved_interface_links = interface_links;
    memory_term_init(&screen, 80, 24, 1024);
    term_list[0] = &screen.term;
    activate_term(&screen.term);
    init_options();
    set_option(OPT_AUTO_MORE, true);
    set_option(OPT_DISTURB_STATE, false);
    interface_links.game_started = &game_started;
    init_message_log();
    message_pending = false;
    message_column = 0;
    screen_cover_count = 0;

    // The player code alone: no level code behind the hooks.
    player_links = player_links_record{};
    player_links.view_equipment_slot = view_fixture_equipment;
    reset_dungeon_links();
    level_feeling = level_feeling_known = 0;
    for (auto &slot : fixture_equipment) slot = equipment_slot_view{};

    race = p_race_record{};
    cls = p_class_record{};
    limits = limits_record{};
    limits.player_race_count = 1;
    limits.player_class_count = 1;
    game_limits = &limits;
    race.name_en = 1;
    race.name_jp = 7;
    race.exp_factor = 0;
    cls.name_en = 12;
    cls.name_jp = 20;
    cls.max_blows = 6;
    std::strcpy(texts + 1, "Rookie");
    for (int band = 0; band < CLASS_TITLE_COUNT; band++) cls.titles[band] = 1;
    p_race_array = &race;
    p_class_array = &cls;
    p_race_names = names;
    p_class_names = names;
    p_class_text = texts;

    *player = player_record{};
    player_record &p = *player;
    p.char_level = p.max_char_level = 1;
    p.exp_factor = 100;
    for (int i = 0; i < PLAYER_STAT_COUNT; i++) p.stat_max[i] = p.stat_cur[i] = 10;
    p.food = 5000;
    for (uint8_t &s : p.spell_order) s = SPELL_ORDER_EMPTY;
    quiet_recalc_count = 0;
    level_up_flag = false;
  }

  void TearDown() override {
    free_message_log();
    reset_player_links();
    reset_dungeon_links();
    level_feeling = level_feeling_known = 0;
    p_race_array = nullptr;
    p_class_array = nullptr;
    p_race_names = p_class_names = p_class_text = nullptr;
    game_limits = nullptr;
    interface_links = saved_interface_links;
    term_list[0] = nullptr;
    current_term = nullptr;
    memory_term_nuke(&screen);
  }

  // Every message logged from now on, oldest first (the log starts afresh, so a repeat of an
  // earlier message counts as new).
  int mark() {
    free_message_log();
    init_message_log();
    return 0;
  }
  std::vector<std::string> messages_since(int marked) {
    std::vector<std::string> out;
    for (int age = message_count() - marked - 1; age >= 0; age--) out.push_back(message_text(age));
    return out;
  }

  // What the current screen holds: a row (trailing blanks removed), or a span of it.
  std::string screen_row(int row) { return screen_text(row, 0, 80); }
  std::string screen_text(int row, int col, int count) {
    std::string text;
    for (int c = col; c < col + count; c++) {
      uint8_t attr = 0;
      char ch = 0;
      get_term_cell(c, row, &attr, &ch);
      text += ch ? ch : ' ';
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  uint8_t screen_attr(int row, int col) {
    uint8_t attr = 0;
    char ch = 0;
    get_term_cell(col, row, &attr, &ch);
    return attr;
  }

  // Worn objects of the equipment fixture.
  static equipment_slot_view worn(uint8_t tval, uint8_t sval, int16_t weight = 0) {
    equipment_slot_view o{};
    o.kind = 1;
    o.tval = tval;
    o.sval = sval;
    o.weight = weight;
    o.known = true;
    o.symbol_attr = 1;
    o.symbol_char = '?';
    return o;
  }
  static void wear(int slot, const equipment_slot_view &o) { fixture_equipment[slot] = o; }
};

// Base colors.
enum test_color : uint8_t {
  C_DARK, C_WHITE, C_SLATE, C_ORANGE, C_RED, C_GREEN, C_BLUE, C_UMBER,
  C_L_DARK, C_L_SLATE, C_VIOLET, C_YELLOW, C_L_RED, C_L_GREEN, C_L_BLUE, C_L_UMBER,
};
