// Test helpers of the command tests.
#include "command_fixture.h"

#include <cstring>

#include "game/game_state.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "player/options.h"
#include "player/player.h"
#include "support/memory.h"
#include "terminal/term.h"
#include "testing/key_reader_state.h"

namespace {
// The constructor hands the addresses of these two flags to interface_links, so they have static
// storage and outlast each test object.
uint8_t game_started_flag = 1;
uint8_t not_dead = 0;

// Null text becomes "", because a std::string can't be built from a null pointer.
void throwing_quit(const char *text) { throw command_quit(text ? text : ""); }

// The hook receives only the terminal, so it finds the running test here; null makes it do
// nothing.
command_test *answering_test;

void answer_wait(memory_term *memory) {
  command_test *test = answering_test;
  if (!test) return;
  std::string row = memory_term_display_row(memory, test->watched_row);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
  // erased.
  row.erase(row.find_last_not_of(' ') + 1);
  test->shown_rows.push_back(row);
  // The row is noted before this check, so a wait after the last answer still adds to shown_rows
  // but types nothing.
  if (test->pending_answers.empty()) return;
  const char key = test->pending_answers[0];
  test->pending_answers.erase(0, 1);
  memory_term_type(memory, &key, 1);
}
}  // namespace

void command_test::answer_waits(const std::string &keys, int row) {
  answering_test = this;
  shown_rows.clear();
  pending_answers = keys;
  watched_row = row;
  memory.starved_hook = answer_wait;
}

// The initializers save both terminal pointers before the body replaces them; the destructor puts
// them back.
command_test::command_test() : saved_main(term_list[0]), saved_current(current_term) {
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
  game_turn = 0;
  quit_hook = throwing_quit;
}

command_test::~command_test() {
  answering_test = nullptr;
  quit_hook = nullptr;
  reset_key_reader_state();
  game_turn = 0;
  free_message_log();
  // Both globals leave this terminal before memory_term_nuke releases it, so neither is left
  // pointing at it.
  term_list[0] = saved_main;
  current_term = saved_current;
  memory_term_nuke(&memory);
}

void command_test::type(const std::string &keys) {
  memory_term_type(&memory, keys.data(), static_cast<int>(keys.size()));
}

void command_test::type_slowly(const std::string &keys) {
  for (char key : keys) memory_term_type_after(&memory, 1, &key, 1);
}

std::vector<std::string> command_test::messages(int count) const {
  std::vector<std::string> texts;
  const int n = message_count();
  // Age 0 is the newest message. With count 3 and two logged, ages 1 and 0 are read; an empty log
  // starts at -1 and returns nothing.
  for (int age = (count < n ? count : n) - 1; age >= 0; age--) texts.push_back(message_text(age));
  return texts;
}

void command_test::clear_messages() {
  free_message_log();
  init_message_log();
}

std::string command_test::screen_row(int row) {
  refresh_term();
  std::string text = memory_term_display_row(&memory, row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Replays the recorded terminal calls on a blank 80-column line and takes a copy at each finished
// refresh.
std::vector<std::string> command_test::row_after_each_refresh(int row) const {
  std::vector<std::string> shown;
  std::string line(80, ' ');
  for (const memory_term_call &call : memory.calls) {
    if (call.kind == MEMORY_TERM_TEXT && call.row == row) {
      line.replace(call.column, call.bytes.size(), call.bytes);
    } else if (call.kind == MEMORY_TERM_WIPE && call.row == row) {
      line.replace(call.column, call.count, std::string(call.count, ' '));
    } else if (call.kind == MEMORY_TERM_EXTRA && call.action == TERM_EXTRA_CLEAR) {
      line.assign(80, ' ');
    } else if (call.kind == MEMORY_TERM_EXTRA && call.action == TERM_EXTRA_REFRESH_DONE) {
      std::string text = line;
      text.erase(text.find_last_not_of(' ') + 1);
      // The first refresh is kept even if the row is blank; later ones only when the text differs
      // from the last kept.
      if (shown.empty() || shown.back() != text) shown.push_back(text);
    }
  }
  return shown;
}
