// The fixture of the game-loop unit tests: an 80x24 memory terminal as the main terminal, the
// options at their defaults (with auto_more on, so messages never wait), the modules wired, a
// started game with a fresh player on an empty level of plain floor, and recorders that the
// tests install in the loop's links (fake monsters, inventory objects and calls made).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "game/command_dispatch.h"
#include "game/game.h"
#include "game/game_links.h"
#include "game/game_state.h"
#include "game/module_wiring.h"
#include "game/world.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "player/options.h"
#include "player/player.h"
#include "player/player_links.h"
#include "support/random.h"
#include "terminal/memory_term.h"
#include "terminal/term.h"

// What the loop's hooks were asked to do, in order ("turnover 3", "monster 2", ...).
inline std::vector<std::string> game_calls;
inline void note_call(const std::string &call) { game_calls.push_back(call); }

// Fake monsters of the monster list: slot 0 is never used.
struct fake_monster {
  int16_t race = 0;
  uint8_t speed = 110;
  uint8_t energy = 0;
  int16_t hp = 0, max_hp = 0;
  uint8_t mana = 0, max_mana = 0;
  bool regenerates = false;
  int turns = 0;
};
inline std::vector<fake_monster> fake_monsters;

inline int fake_monster_high_water() { return static_cast<int>(fake_monsters.size()); }

inline bool view_fake_monster(int index, game_monster_view *out) {
  if (index <= 0 || index >= static_cast<int>(fake_monsters.size())) return false;
  fake_monster &m = fake_monsters[index];
  out->race = m.race;
  out->speed = m.speed;
  out->energy = &m.energy;
  out->hp = &m.hp;
  out->max_hp = m.max_hp;
  out->mana = &m.mana;
  out->race_max_mana = m.max_mana;
  out->regenerates = m.regenerates;
  return true;
}

// Every monster with the energy takes one turn for 100 energy, from the top slot down.
inline void run_fake_monster_turns(int threshold) {
  for (int index = fake_monster_high_water() - 1; index >= 1; index--) {
    fake_monster &m = fake_monsters[index];
    if (!m.race || m.energy < threshold) continue;
    m.energy = static_cast<uint8_t>(m.energy - 100);
    m.turns++;
    note_call("monster " + std::to_string(index));
  }
}

// Fake inventory objects, by slot.
struct fake_object {
  bool present = false;
  uint8_t tval = 0, sval = 0, number = 1;
  int16_t kind_pval = 0;
  bool artifact = false, ego = false, easy_know_aware = false;
  int16_t to_h = 0, to_d = 0, to_a = 0;
  std::string inscription;
  uint8_t discount = 0;
  uint32_t state = 0;
  int16_t timeout = 0;
};
inline fake_object fake_inventory[INVENTORY_SLOT_COUNT];

inline bool view_fake_object(fake_object &o, game_object_view *out) {
  if (!o.present) return false;
  out->kind = 1;
  out->tval = o.tval;
  out->sval = o.sval;
  out->number = o.number;
  out->kind_pval = o.kind_pval;
  out->artifact = o.artifact;
  out->ego = o.ego;
  out->easy_know_aware = o.easy_know_aware;
  out->to_h = o.to_h;
  out->to_d = o.to_d;
  out->to_a = o.to_a;
  out->inscription = o.inscription.empty() ? nullptr : o.inscription.c_str();
  out->discount = &o.discount;
  out->state = &o.state;
  out->timeout = &o.timeout;
  return true;
}

inline bool view_fake_inventory(int slot, game_object_view *out) {
  if (slot < 0 || slot >= INVENTORY_SLOT_COUNT) return false;
  return view_fake_object(fake_inventory[slot], out);
}

inline void name_fake_object(int slot, int, char *buffer, std::size_t size) {
  std::snprintf(buffer, size, "item%d", slot);
}

class GameTest : public ::testing::Test {
 public:
  memory_term screen;
  term_record *saved_main = nullptr;

  void SetUp() override {
    saved_main = term_list[0];
    memory_term_init(&screen, 80, 24, 1024);
    screen.recording = false;
    term_list[0] = &screen.term;
    activate_term(&screen.term);
    link_game_modules();
    init_options();
    set_option(OPT_AUTO_MORE, true);
    init_message_log();
    message_pending = false;
    message_column = 0;
    screen_cover_count = 0;
    game_started = 1;

    reset_game_links();
    command_handlers = command_handler_table{};
    game_calls.clear();
    fake_monsters.assign(1, fake_monster{});
    for (fake_object &o : fake_inventory) o = fake_object{};

    *player = player_record{};
    player->playing = 1;
    player->char_level = player->max_char_level = 1;
    player->speed = 110;
    player->food = 5000;
    player->hp = player->max_hp = 50;
    for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) {
      player->stat_max[stat] = player->stat_cur[stat] = 12;  // stat index 9: no DEX speed
      player->stat_index[stat] = 9;
    }
    game_turn = 1;
    noise_level = 0;
    extra_noise_next_turn = 0;
    store_stock_bonus_counter = 0;
    notable_room_name[0] = '\0';
    level_feeling = 2;
    level_feeling_known = 0;
    make_empty_level(20, 40);

    random_index = 0;
    seed_random(1);
    random_quick_mode = false;
  }

  void TearDown() override {
    dungeon_links.monster_high_water = nullptr;
    dungeon_links.place_random_monster_away_from_player = nullptr;
    dungeon_links.clear_all_objects = nullptr;
    dungeon_links.clear_all_monsters = nullptr;
    dungeon_links.player_carries_quest_item = nullptr;
    player_links.write_note = nullptr;
    reset_game_links();
    command_handlers = command_handler_table{};
    free_message_log();
    game_started = 0;
    level_ready = 0;
    term_list[0] = saved_main;
    memory_term_nuke(&screen);
  }

  // A level of floor inside permanent walls, with the player in the middle.
  void make_empty_level(int height, int width) {
    clear_level_grids();
    player->level_height = static_cast<uint8_t>(height);
    player->level_width = static_cast<uint8_t>(width);
    for (int y = 0; y < height; y++) {
      for (int x = 0; x < width; x++) {
        bool edge = y == 0 || x == 0 || y == height - 1 || x == width - 1;
        set_grid_terrain(y, x, edge ? TERRAIN_PERMANENT_EDGE : TERRAIN_FLOOR);
      }
    }
    player->row = static_cast<int16_t>(height / 2);
    player->col = static_cast<int16_t>(width / 2);
    grid_monster[player->row][player->col] = -1;
    level_ready = 1;
    player->pending_update_flags = 0;
  }

  // Use the fake monsters for the monster list.
  void use_fake_monsters() {
    dungeon_links.monster_high_water = fake_monster_high_water;
    game_links.view_monster = view_fake_monster;
    game_links.run_monster_turns = run_fake_monster_turns;
  }

  // Use the fake inventory for the player's objects.
  void use_fake_inventory() {
    game_links.view_inventory_object = view_fake_inventory;
    game_links.inventory_object_name = name_fake_object;
  }

  // The newest message (test literals are code page 932 too), without the count of a repeat.
  std::string last_message() {
    std::string text = message_count() ? message_text(0) : "";
    size_t repeat = text.rfind(" <");
    if (repeat != std::string::npos && text.back() == '>') text.erase(repeat);
    return text;
  }
  bool message_shown(const char *text) {
    for (int age = 0; age < message_count(); age++) {
      if (std::strcmp(message_text(age), text) == 0) return true;
    }
    return false;
  }
};
