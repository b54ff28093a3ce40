// The fixture of the player tests: an 80x24 memory terminal as the main terminal, the options
// at their defaults (with `auto_more` on, so messages never wait), a game that has started, one
// race and one class of the fixture's own, and real objects in the equipment slots: each worn
// object gets an object kind of its own (and an artifact record when it is one) carrying the
// wanted flags, so the player code reads it through the inventory like any other.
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
#include "data/object_records.h"
#include "objects/object.h"
#include "player/player_tables.h"
#include "player/sidebar.h"
#include "terminal/memory_term.h"
#include "terminal/term.h"

// What a test wants worn in a slot (kind 0 = the slot stays empty).
struct worn_object {
  int16_t kind;
  uint8_t tval, sval;
  int16_t pval;
  int16_t weight;  // one item, in tenth pounds
  bool artifact;
  bool known;
  int16_t to_hit, to_dam, to_ac, armor;
  int16_t timeout;
  uint32_t flags[3];
  uint8_t symbol_attr;
  char symbol_char;
};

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
  // Kind and artifact 1 + n belong to the object worn in equipment slot SLOT_WEAPON + n.
  static constexpr int WORN_RECORDS = 1 + INVENTORY_SLOT_COUNT - SLOT_WEAPON;
  static inline object_kind worn_kinds[WORN_RECORDS]{};
  static inline artifact_record worn_artifacts[WORN_RECORDS]{};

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
    reset_dungeon_links();
    level_feeling = level_feeling_known = 0;

    race = p_race_record{};
    cls = p_class_record{};
    limits = limits_record{};
    limits.player_race_count = 1;
    limits.player_class_count = 1;
    limits.object_kind_count = WORN_RECORDS;
    limits.artifact_count = WORN_RECORDS;
    game_limits = &limits;
    for (auto &k : worn_kinds) k = object_kind{};
    for (auto &a : worn_artifacts) a = artifact_record{};
    object_kind_array = worn_kinds;
    artifact_array = worn_artifacts;
    for (object_record &slot : inventory_slots) clear_object_record(&slot);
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
    for (object_record &slot : inventory_slots) clear_object_record(&slot);
    object_kind_array = nullptr;
    artifact_array = nullptr;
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

  // A worn object of the given kind, known, with a glyph of its own.
  static worn_object worn(uint8_t tval, uint8_t sval, int16_t weight = 0) {
    worn_object o{};
    o.kind = 1;
    o.tval = tval;
    o.sval = sval;
    o.weight = weight;
    o.known = true;
    o.symbol_attr = 1;
    o.symbol_char = '?';
    return o;
  }
  // Puts a real object made to the description into the equipment slot (an empty description
  // empties it): its kind, or its artifact when it is one, carries the flags.
  static void wear(int slot, const worn_object &w) {
    object_record &o = inventory_slots[slot];
    clear_object_record(&o);
    if (!w.kind) return;
    const int index = 1 + slot - SLOT_WEAPON;
    object_kind &k = worn_kinds[index];
    k = object_kind{};
    k.tval = w.tval;
    k.sval = w.sval;
    for (int i = 0; i < 3; i++) k.flags[i] = w.flags[i];
    k.display_attr = w.symbol_attr;
    k.display_char = static_cast<uint8_t>(w.symbol_char);
    o.kind = static_cast<int16_t>(index);
    o.tval = w.tval;
    o.sval = w.sval;
    o.pval = w.pval;
    o.number = 1;
    o.weight = w.weight;
    o.to_hit = w.to_hit;
    o.to_dam = w.to_dam;
    o.to_ac = w.to_ac;
    o.armor = w.armor;
    o.timeout = w.timeout;
    if (w.known) o.state |= OBJECT_STATE_KNOWN;
    if (w.artifact) {
      worn_artifacts[index] = artifact_record{};
      for (int i = 0; i < 3; i++) worn_artifacts[index].flags[i] = w.flags[i];
      o.artifact = static_cast<uint8_t>(index);
    }
  }
  static void take_off(int slot) { clear_object_record(&inventory_slots[slot]); }
};

// Base colors.
enum test_color : uint8_t {
  C_DARK, C_WHITE, C_SLATE, C_ORANGE, C_RED, C_GREEN, C_BLUE, C_UMBER,
  C_L_DARK, C_L_SLATE, C_VIOLET, C_YELLOW, C_L_RED, C_L_GREEN, C_L_BLUE, C_L_UMBER,
};
