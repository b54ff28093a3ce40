// Test helpers of the command tests.
#include "command_fixture.h"

#include <cstring>

#include "interface/keys.h"
#include "interface/message_log.h"
#include "player/options.h"
#include "player/player.h"
#include "support/memory.h"
#include "terminal/term.h"

namespace {
uint8_t game_started_flag = 1;
uint8_t not_dead = 0;

void throwing_quit(const char *text) { throw command_quit(text ? text : ""); }
}  // namespace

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
  quit_hook = throwing_quit;
}

command_test::~command_test() {
  quit_hook = nullptr;
  free_message_log();
  term_list[0] = saved_main;
  current_term = saved_current;
  memory_term_nuke(&memory);
}

void command_test::type(const std::string &keys) {
  memory_term_type(&memory, keys.data(), static_cast<int>(keys.size()));
}

std::vector<std::string> command_test::messages(int count) const {
  std::vector<std::string> texts;
  const int n = message_count();
  for (int age = (count < n ? count : n) - 1; age >= 0; age--) texts.push_back(message_text(age));
  return texts;
}

std::string command_test::screen_row(int row) {
  refresh_term();
  std::string text = memory_term_display_row(&memory, row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}
