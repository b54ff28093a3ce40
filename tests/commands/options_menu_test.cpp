// The option pages, the score copies of cheat options, the window-flag editor, the digit
// editors and the options dump.
#include "commands/options_menu.h"

#include "pref_dump_fixture.h"

namespace {

using options_menu_test = settings_screen_test;

// Each case names the options whose final state shows where the cursor went. "-t4y" wraps from 0
// up to 70 and turns it on, because its default is off and the clear would not show otherwise.
// Then '4' clears it and wraps to 0, which 'y' sets.
TEST_F(options_menu_test, page_keys_set_options_and_move_the_cursor) {
  // Page 0 lists 0, 1, 2, 3, 4, 5, 6, 8, 9, 14, 64, 65, 66, 70 (defaults 0 1 0 1 0 0 0 0 0 1 0 0 0 0).
  struct {
    const char *what, *keys;
    // Option number and the state it must have once Escape has left the page.
    std::vector<std::pair<int, bool>> expected;
  } cases[] = {
      {"'5' toggles and stays", "55\x1b", {{0, false}}},
      {"'5' once", "5\x1b", {{0, true}}},
      {"'y' sets and moves down", "yy\x1b", {{0, true}, {1, true}}},
      {"'4' on the last entry clears it and wraps", "-t4y\x1b", {{70, false}, {0, true}}},
      {"'-' wraps up to the last", "-t\x1b", {{70, true}}},
      {"space, '2' and Return move down", " 2\rt\x1b", {{3, false}}},
      {"'n' clears and moves down", "nn5\x1b", {{0, false}, {1, false}, {2, true}}},
  };
  for (const auto &c : cases) {
    // Back to the defaults, so that the toggles of one case do not carry over into the next.
    init_options();
    type(c.keys);
    show_option_page(0, "インターフェイス・オプション");
    for (const auto &[n, on] : c.expected) EXPECT_EQ(is_option_on(n), on) << c.what << " option " << n;
  }
}

TEST_F(options_menu_test, keymap_directions_move_the_cursor_in_roguelike_keys) {
  set_option(OPT_ROGUE_LIKE_COMMANDS, true);
  set_keymap_action(1, 'j', ";2");
  set_keymap_action(1, 'l', ";6");
  type("jl\x1b");  // down, then "6": on and down
  show_option_page(0, "");
  EXPECT_TRUE(is_option_on(1));
  EXPECT_TRUE(is_option_on(OPT_ROGUE_LIKE_COMMANDS));
}

TEST_F(options_menu_test, leaving_a_page_makes_the_score_copy_of_a_cheat_for_good) {
  // Four moves down reach the fifth entry, where 't' toggles without moving.
  type("2222t\x1b");  // cheat_know
  show_option_page(6, "詐欺オプション");
  EXPECT_TRUE(is_option_on(OPT_CHEAT_KNOW));
  EXPECT_TRUE(is_option_on(OPT_SCORE_KNOW));
  EXPECT_FALSE(is_option_on(OPT_SCORE_LIVE));
  // The second visit starts at the top again, so the same keys reach the same cheat and turn it
  // off. Its score copy must stay on.
  type_later("2222t\x1b");
  show_option_page(6, "詐欺オプション");
  EXPECT_FALSE(is_option_on(OPT_CHEAT_KNOW));
  EXPECT_TRUE(is_option_on(OPT_SCORE_KNOW));
}

TEST_F(options_menu_test, page_three_skips_the_empty_slots_and_shows_the_cheat_warning) {
  type("\x1b");
  show_option_page(2, "ゲームプレイ・オプション");
  EXPECT_NE(screen_row(11).find("(smart_cheat)"), std::string::npos);
  EXPECT_EQ(screen_row(12), "");
  // The 11 characters take two bytes each, so 22 bytes and 26 spaces fill the 48 of the name, and
  // ": Yes  " adds 7 to make the 55 compared.
  EXPECT_EQ(screen_row(2).substr(0, 48 + 7), std::string("店で値切り交渉をしない") + std::string(48 - 22, ' ') + ": Yes  ");

  type_later("\x1b");
  show_option_page(6, "詐欺オプション");
  EXPECT_EQ(screen_row(11), "                                 <<  注意  >>");
}

TEST_F(options_menu_test, window_flags_refuse_the_main_column_and_wrap) {
  memory_term sub;
  memory_term_init(&sub, 40, 10, 64);
  // Term 3 gets a real window so that the clearing of a changed sub-window can be counted. Terms 1
  // and 7 are set without one.
  term_list[3] = &sub.term;
  // Main column: refused. Then left (wraps to term 7), up (wraps to flag 15), toggle; then
  // right twice (term 1), down once (flag 0), toggle; then term 3 flag 0.
  type("t");
  // Sent later because a key flush after the refused 't' would drop keys that were already
  // waiting.
  type_later("48t662t66t\x1b");
  edit_window_flags();
  // The list must let go of the local term before it is torn down.
  term_list[3] = nullptr;
  memory_term_nuke(&sub);

  EXPECT_EQ(options->window_flags[0], 0u);
  EXPECT_EQ(options->window_flags[7], 1u << 15);
  EXPECT_EQ(options->window_flags[1], 1u);
  EXPECT_EQ(options->window_flags[3], 1u);
  EXPECT_EQ(messages(1)[0], "メイン・ウィンドウ・フラグはセットできません！");
  EXPECT_GT(sub.extra_counts[TERM_EXTRA_CLEAR], 0) << "a changed sub-window is cleared";
}

TEST_F(options_menu_test, digit_editors_set_the_delay_and_the_warning_level) {
  // 'D' opens the delay editor, '9' sets the value and 'x' is refused without changing it. The
  // first later Escape leaves that editor, "h3" sets the warning level, and the last two Escapes
  // leave the second editor and the menu.
  type("D9x");
  type_later("\x1bh3\x1b\x1b");
  cmd_options_menu();
  EXPECT_EQ(options->base_delay_factor, 9);
  EXPECT_EQ(options->hitpoint_warning_level, 3);
  EXPECT_EQ(messages(1)[0], "無効なキーです！");
}

TEST_F(options_menu_test, options_dump_writes_ordinary_and_birth_options_and_existing_sub_windows) {
  memory_term sub;
  memory_term_init(&sub, 40, 10, 64);
  term_list[2] = &sub.term;
  options->window_flags[2] = 1u << 6;
  // A cheat that is on makes the check for "cheat_" below meaningful.
  set_option(OPT_CHEAT_LIVE, true);
  // Return accepts the offered file name, which comes from the base name "Hero" set by the
  // fixture.
  type("A\r\x1b");
  cmd_options_menu();
  term_list[2] = nullptr;
  memory_term_nuke(&sub);

  const std::string text = read_user_file("Hero.prf");
  EXPECT_EQ(messages(1)[0], "完了。");
  EXPECT_NE(text.find("# オプション 'ローグ風キー配置を使用する'\nX:rogue_like_commands\n\n"), std::string::npos);
  EXPECT_NE(text.find("Y:birth_no_player ghosts\n"), std::string::npos);
  EXPECT_EQ(text.find("cheat_"), std::string::npos);
  EXPECT_EQ(text.find("adult_"), std::string::npos);
  EXPECT_NE(text.find("# ウィンドウ 'Term-2', フラグ 'メッセージ'\nW:2:6:1\n\n"), std::string::npos);
  EXPECT_NE(text.find("W:2:0:0\n"), std::string::npos);
  EXPECT_EQ(text.find("W:1:"), std::string::npos) << "terms that do not exist are not dumped";
  EXPECT_EQ(text.find("W:2:4:"), std::string::npos) << "unnamed flags are not dumped";
  // The mark stands once in the begin line and once in the end line, so 2 means a single block.
  EXPECT_EQ(count_of(text, "Options Dump"), 2);
}

}  // namespace
