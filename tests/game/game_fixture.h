// The fixture of the game-loop unit tests: an 80x24 memory terminal as the main terminal, the
// options at their defaults (with auto_more on, so messages never wait), the modules wired, a
// started game with a fresh player on an empty level of plain floor, a few object kinds, and
// recorders that the tests install in the loop's links (fake monsters, calls made).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/object_records.h"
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
#include "monsters/monster.h"
#include "objects/object.h"
#include "objects/object_name.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "terminal/memory_term.h"
#include "terminal/term.h"
#include "testing/key_reader_state.h"
#include "testing/random_sequence.h"

// What the loop's hooks were asked to do, in order ("turnover 3", "monster 2", ...).
inline std::vector<std::string> game_calls;
inline void note_call(const std::string &call) { game_calls.push_back(call); }

// Races of the fixture: 1 a plain race, 2 a race with 250 mana that regenerates.
inline monster_race fixture_races[3];

// The object kinds of the fixture, each named "品" (both languages): 1 a plain kind, 2 a rod
// recharging in 100 turns, 3 a rod kind without a recharge time, 4 an EASY_KNOW kind that is
// aware.
constexpr int FIXTURE_KIND_PLAIN = 1, FIXTURE_KIND_ROD = 2, FIXTURE_KIND_ROD_NO_TIME = 3,
              FIXTURE_KIND_EASY_KNOW = 4;
inline object_kind fixture_kinds[5];
inline char fixture_kind_names[] = "\0品";

// Puts an object of a kind into an inventory slot (the plain kind takes the object's tval);
// returns it.
inline object_record &put_in_slot(int slot, int kind, uint8_t tval) {
  if (kind == FIXTURE_KIND_PLAIN) fixture_kinds[kind].tval = tval;
  object_record &object = inventory_slots[slot];
  clear_object_record(&object);
  object.kind = static_cast<int16_t>(kind);
  object.tval = tval;
  object.number = 1;
  return object;
}

class GameTest : public ::testing::Test {
 public:
  memory_term screen;
  term_record *saved_main = nullptr;
  object_kind *saved_kinds = nullptr;
  char *saved_kind_names = nullptr;
  monster_race *saved_races = nullptr;

  void SetUp() override {
    saved_main = term_list[0];
    memory_term_init(&screen, 80, 24, 1024);
    screen.recording = false;
    term_list[0] = &screen.term;
    activate_term(&screen.term);
    reset_game_links();
    link_game_modules();
    init_options();
    set_option(OPT_AUTO_MORE, true);
    init_message_log();
    reset_key_reader_state();
    game_started = 1;

    command_handlers = command_handler_table{};
    game_calls.clear();
    for (monster_race &race : fixture_races) race = monster_race{};
    fixture_races[2].max_mana = 250;
    fixture_races[2].flags[1] = RF2_REGENERATE;
    saved_races = monster_race_array;
    monster_race_array = fixture_races;
    for (object_record &o : inventory_slots) clear_object_record(&o);
    for (object_kind &k : fixture_kinds) {
      k = object_kind{};
      k.name_en = k.name_jp = 1;
      k.aware = 1;
    }
    fixture_kinds[FIXTURE_KIND_ROD].tval = TVAL_ROD;
    fixture_kinds[FIXTURE_KIND_ROD].pval = 100;
    fixture_kinds[FIXTURE_KIND_ROD_NO_TIME].tval = TVAL_ROD;
    fixture_kinds[FIXTURE_KIND_EASY_KNOW].flags[2] = TR3_EASY_KNOW;
    saved_kinds = object_kind_array;
    saved_kind_names = object_kind_names;
    object_kind_array = fixture_kinds;
    object_kind_names = fixture_kind_names;
    init_string_table();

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

    start_random_sequence(1);
  }

  void TearDown() override {
    reset_game_links();
    link_game_modules();  // the links the tests replaced
    for (object_record &o : inventory_slots) clear_object_record(&o);
    release_monster_list();
    object_kind_array = saved_kinds;
    object_kind_names = saved_kind_names;
    monster_race_array = saved_races;
    free_string_table();
    reset_key_reader_state();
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

  // A monster list with monsters of race 1 in slots 1..count (at 0 energy), deep asleep
  // far from the player, so that their turns only cost energy.
  void make_monsters(int count) {
    allocate_monster_list(128);
    for (int m = 1; m <= count; m++) {
      monster_list[m].race = 1;
      monster_list[m].speed = 110;
      monster_list[m].sleep = 30000;
      monster_list[m].distance = 255;
    }
    monster_list_high_water = static_cast<int16_t>(count + 1);
    live_monster_count = static_cast<int16_t>(count);
  }
  // The turns a monster has taken since it had 0 energy at the first game turn.
  static int turns_taken(int m, int game_turns) {
    return (game_turns * energy_for_speed(monster_list[m].speed) - monster_list[m].energy) / 100;
  }

  // The name of an object as messages show it.
  static std::string name_of(const object_record &object) {
    char name[160];
    build_object_name(name, sizeof name, &object, true, 0);
    return name;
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
