// Test helpers of the character-creation tests.
#include "birth_fixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "data/data_init.h"
#include "data/library_paths.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "objects/object.h"
#include "player/birth.h"
#include "player/options.h"
#include "player/player.h"
#include "support/memory.h"
#include "terminal/term.h"
#include "testing/key_reader_state.h"

namespace fs = std::filesystem;

namespace {
// Static storage keeps the addresses handed to interface_links valid after a fixture is gone.
uint8_t game_started_flag = 1;
uint8_t not_dead = 0;

// Throwing unwinds out of the game code back to the test. A null text becomes "" because a
// std::string must not be built from a null pointer.
void throwing_quit(const char *text) { throw birth_quit(text ? text : ""); }

// The auto-roller's counts run over a whole creation; every test starts them from zero.
void reset_auto_roller_counts() {
  auto_roll_count = 0;
  std::memset(auto_roll_successes, 0, sizeof auto_roll_successes);
}

// Creation wears and carries the starting kit; every test starts and ends with nothing.
void empty_the_inventory() {
  for (object_record &slot : inventory_slots) clear_object_record(&slot);
}
}  // namespace

// The old terminal pointers are saved in the initializer list, before the body replaces them.
birth_test::birth_test() : saved_main(term_list[0]), saved_current(current_term) {
  memory_term_init(&memory, 80, 24, 1024);
  term_list[0] = &memory.term;
  current_term = nullptr;
  activate_term(&memory.term);
  init_options();
  std::memset(player, 0, sizeof *player);
  set_option(OPT_AUTO_MORE, true);
  interface_links.option_flags = options->option_flags;
  interface_links.game_started = &game_started_flag;
  interface_links.is_dead = &not_dead;
  init_message_log();
  reset_key_reader_state();
  reset_auto_roller_counts();
  empty_the_inventory();
  quit_hook = throwing_quit;
}

birth_test::~birth_test() {
  // This comes first because a destructor is noexcept: an exception from the throwing hook during
  // the cleanup below would end the process.
  quit_hook = nullptr;
  reset_auto_roller_counts();
  empty_the_inventory();
  reset_key_reader_state();
  free_message_log();
  // Both pointers are put back before the memory terminal is torn down, so neither is left
  // referring to it.
  term_list[0] = saved_main;
  current_term = saved_current;
  memory_term_nuke(&memory);
}

void birth_test::type(const std::string &keys) {
  memory_term_type(&memory, keys.data(), static_cast<int>(keys.size()));
}

void birth_test::type_after_bell(const std::string &keys) {
  memory_term_type_after(&memory, 1, keys.data(), static_cast<int>(keys.size()));
}

std::vector<std::string> birth_test::messages(int count) const {
  std::vector<std::string> texts;
  const int n = message_count();
  // Age 0 is the newest message, so the texts come out oldest first: with count 3 and ten logged,
  // ages 2, 1, 0. A count above the log's size gives the whole log, and an empty log starts at -1
  // and gives an empty list.
  for (int age = (count < n ? count : n) - 1; age >= 0; age--) texts.push_back(message_text(age));
  return texts;
}

std::string birth_test::screen_row(int row) {
  refresh_term();
  std::string text = memory_term_display_row(&memory, row);
  // On an all-blank row the search returns npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

made_race_and_class::made_race_and_class()
    : saved_limits(game_limits), saved_races(p_race_array), saved_race_names(p_race_names),
      saved_classes(p_class_array), saved_class_names(p_class_names), saved_history(p_hist_array),
      saved_history_text(p_hist_text) {
  limits.player_race_count = 1;
  limits.player_class_count = 1;
  // Both languages share one offset, so the name is the same whichever is read.
  race.name_en = race.name_jp = 1;
  race.hit_die = 10;
  race.exp_factor = 100;
  race.base_age = 20;
  race.age_range = 10;
  race.male_height = 70;
  race.male_height_range = 5;
  race.male_weight = 180;
  race.male_weight_range = 20;
  race.female_height = 65;
  race.female_height_range = 4;
  race.female_weight = 140;
  race.female_weight_range = 15;
  // Bit c stands for class c, so 1 allows class 0, the only one here.
  race.allowed_classes = 1;
  player_class.name_en = player_class.name_jp = 6;
  game_limits = &limits;
  p_race_array = &race;
  p_race_names = names;
  p_class_array = &player_class;
  p_class_names = names;
  p_hist_array = nullptr;
  p_hist_text = nullptr;
}

// The globals point into this object's own members, so they must be restored before those members
// are destroyed.
made_race_and_class::~made_race_and_class() {
  game_limits = saved_limits;
  p_race_array = saved_races;
  p_race_names = saved_race_names;
  p_class_array = saved_classes;
  p_class_names = saved_class_names;
  p_hist_array = saved_history;
  p_hist_text = saved_history_text;
}

void made_race_and_class::publish_history() {
  // The globals take the current buffers of the vector and the string. Growing either one
  // afterwards can move its buffer, so call this again after such a change.
  limits.history_count = static_cast<uint16_t>(history.size());
  p_hist_array = history.data();
  p_hist_text = history_text.data();
}

