// The store tests' shipped data and fixture.
#include "store_fixture.h"

#include <cstring>

#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "game/game_links.h"
#include "game/game_state.h"
#include "game/module_wiring.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "objects/object_value.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "terminal/term.h"
#include "testing/world/shipped_data.h"
#include "town/store.h"
#include "town/store_visit.h"

namespace {

// Builds the world the store tests run in and takes it down again. SetUp loads the shipped data
// through this one shared object, puts its own terminal and store array in place of the global
// ones, and resets the player, the level and the random state; TearDown puts the saved globals
// back. The loaded object kinds outlive a single test, so marks changed on them have to be
// restored. A test then picks a store with enter(), queues answers with type() and reads the
// outcome from the message log or the screen.
shipped_data_set shipped_files("town",
                               {DATA_FILE_LIMITS, DATA_FILE_TERRAIN, DATA_FILE_OBJECT, DATA_FILE_ARTIFACT,
                                DATA_FILE_EGO_ITEM, DATA_FILE_MONSTER, DATA_FILE_VAULT, DATA_FILE_P_HIST,
                                DATA_FILE_P_RACE, DATA_FILE_P_CLASS, DATA_FILE_SHOP_OWN, DATA_FILE_COST_ADJ,
                                DATA_FILE_FLAVOR, DATA_FILE_QUEST},
                               SHIPPED_ALLOCATION_TABLES | SHIPPED_KEEP_ROOT);

constexpr int LEVEL_HEIGHT = 11, LEVEL_WIDTH = 21;

}  // namespace

const std::string &store_test::library_root() { return shipped_files.root(); }

void store_test::SetUp() {
  // The skip returns from here with ready still false, so TearDown leaves the untouched globals
  // alone.
  if (!shipped_files.load()) GTEST_SKIP() << "the shipped data did not load";
  saved_main = term_list[0];
  saved_current = current_term;
  memory_term_init(&screen, 80, 24, 1024);
  term_list[0] = &screen.term;
  current_term = nullptr;
  activate_term(&screen.term);

  reset_game_links();
  link_game_modules();
  init_options();
  // Full message lines then do not wait for a key, which would eat keys meant for the prompts.
  set_option(OPT_AUTO_MORE, true);
  init_message_log();
  init_string_table();
  message_pending = false;
  message_column = 0;
  screen_cover_count = 0;
  game_started = 1;
  game_turn = 1;
  store_stock_bonus_counter = 0;

  const int kinds = game_limits->object_kind_count;
  saved_aware.resize(kinds);
  saved_tried.resize(kinds);
  for (int k = 0; k < kinds; k++) {
    saved_aware[k] = object_kind_array[k].aware;
    saved_tried[k] = object_kind_array[k].tried;
  }

  *player = player_record{};
  // The record was just reset as a whole, so race, class and whatever is not set below start at
  // zero.
  player->playing = 1;
  player->char_level = player->max_char_level = 1;
  player->speed = 110;
  player->food = 5000;
  player->hp = player->max_hp = 50;
  player->gold = 1000;
  for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) {
    player->stat_max[stat] = player->stat_cur[stat] = player->stat_shown[stat] = 12;
    player->stat_index[stat] = 9;
  }
  player->hp_per_level[0] = 50;
  // Emptied before the update below, so the bonuses are not worked out from an earlier test's
  // objects.
  for (object_record &o : inventory_slots) clear_object_record(&o);
  // The derived values settled, as the game keeps them.
  player->pending_update_flags |= update_bonuses | update_hit_points;
  process_pending_updates();
  // The update may have changed max_hp from the 50 set above, so hp is filled up again.
  player->hp = player->max_hp;

  clear_level_grids();
  player->level_height = LEVEL_HEIGHT;
  player->level_width = LEVEL_WIDTH;
  for (int y = 0; y < LEVEL_HEIGHT; y++)
    for (int x = 0; x < LEVEL_WIDTH; x++) {
      const bool edge = y == 0 || x == 0 || y == LEVEL_HEIGHT - 1 || x == LEVEL_WIDTH - 1;
      set_grid_terrain(y, x, edge ? TERRAIN_PERMANENT_EDGE : TERRAIN_FLOOR);
    }
  // Row 5, column 10: a floor grid well inside the permanent edge.
  player->row = LEVEL_HEIGHT / 2;
  player->col = LEVEL_WIDTH / 2;
  grid_monster[player->row][player->col] = -1;

  // Kept aside so that the allocation, and the release in TearDown, touch only this test's stores.
  saved_stores = store_array;
  store_array = nullptr;
  allocate_store_array();
  store_first_shown_entry = 0;
  store_service_view = store_has_services = store_leave_requested = 0;
  haggle_increment_allowed = 0;
  haggle_last_increment = 0;
  // Seeded after the stores are allocated, so random draws made during the setup do not shift the
  // test's sequence.
  seed_random(7);
  random_quick_mode = false;
  ready = true;
}

void store_test::TearDown() {
  if (!ready) return;  // skipped
  ready = false;
  // Works on store_array, so it has to run before the saved pointer returns.
  release_store_array();
  store_array = saved_stores;
  store_first_shown_entry = 0;
  store_service_view = store_has_services = store_leave_requested = 0;
  for (int k = 0; k < static_cast<int>(saved_aware.size()); k++) {
    object_kind_array[k].aware = saved_aware[k];
    object_kind_array[k].tried = saved_tried[k];
  }
  for (object_record &o : inventory_slots) clear_object_record(&o);
  free_string_table();
  free_message_log();
  game_started = 0;
  screen_cover_count = 0;
  // The globals stop pointing at the memory terminal before it is destroyed.
  term_list[0] = saved_main;
  current_term = saved_current;
  memory_term_nuke(&screen);
}

// The scan starts at 1 because 0 is the answer for "no such kind"; callers test for it.
int store_test::kind_of(int tval, int sval) {
  for (int k = 1; k < game_limits->object_kind_count; k++)
    if (object_kind_array[k].tval == tval && object_kind_array[k].sval == sval) return k;
  return 0;
}

object_record store_test::known_object(int kind, int number) {
  object_record o;
  clear_object_record(&o);
  init_object_from_kind(&o, kind);
  // The count is kept in eight bits: 256 would become 0.
  o.number = static_cast<uint8_t>(number);
  mark_object_known(&o);
  o.state |= OBJECT_STATE_KNOWN;
  return o;
}

void store_test::enter(int store) {
  // Tests that want an owner of their own set current_store_owner after this call.
  select_store(store);
  set_grid_terrain(player->row, player->col, TERRAIN_SHOP_FIRST + store);
}

void store_test::type(const std::string &keys) {
  memory_term_type(&screen, keys.data(), static_cast<int>(keys.size()));
}

namespace {
// A logged message without the count of its repeats (" <2x>").
std::string logged_text(int age) {
  std::string text = message_text(age);
  // The last " <" is looked for, so one inside the message proper survives: "Ouch <3x>" becomes
  // "Ouch".
  const size_t repeat = text.rfind(" <");
  if (repeat != std::string::npos && text.size() > repeat + 3 && text.compare(text.size() - 2, 2, "x>") == 0)
    text.erase(repeat);
  return text;
}
}  // namespace

std::vector<std::string> store_test::messages() const {
  std::vector<std::string> texts;
  // Age 0 is the newest message, so counting down gives oldest first.
  for (int age = message_count() - 1; age >= 0; age--) texts.push_back(logged_text(age));
  return texts;
}

bool store_test::message_shown(const std::string &text) const {
  for (int age = 0; age < message_count(); age++)
    if (text == logged_text(age)) return true;
  return false;
}

void store_test::clear_messages() {
  free_message_log();
  init_message_log();
}

std::string store_test::screen_row(int row) {
  refresh_term();
  std::string text = memory_term_display_row(&screen, row);
  // On a blank row the search gives npos, and npos + 1 is 0, so the whole row is cut to "".
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}
