// The message history browser, the level feeling, the screen picture loader and the pref
// load step.
#include "commands/message_commands.h"

#include "dungeon/generate.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "player/player.h"
#include "pref_dump_fixture.h"

namespace {

// What the screen showed when the script ran out (the browser is then left with Escape).
std::string shown_top_row;
uint8_t shown_attr_at_bottom_message;
void capture_screen(memory_term *memory) {
  shown_top_row = memory_term_display_row(memory, 0);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole string is
  // erased.
  shown_top_row.erase(shown_top_row.find_last_not_of(' ') + 1);
  // Cells are addressed column first. Row 21 is the bottom message line, and column 1 of "m29" is
  // where a match of "29" begins.
  shown_attr_at_bottom_message = memory_term_display_cell(memory, 1, 21).attribute;
}

class message_commands_test : public settings_screen_test {
protected:
  message_commands_test() {
    // Thirty messages, m0 the oldest. The browser numbers them from the newest, so m29 is 0 and m5
    // is 29 - 5 = 24.
    for (int i = 0; i < 30; i++) add_message(format("m%d", i).c_str(), 0);
    memory.starved_hook = capture_screen;
  }
  static std::string format(const char *pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
  }
};

TEST_F(message_commands_test, history_steps_and_rings_when_the_view_cannot_move) {
  // p goes back a page of 20, + and - move by 10, 8 and 2 by one. Thus "+8-" ends at 10 + 1 - 10 =
  // 1 and "++88888882" at 20 + 7 - 1 = 26. 6 and 4 shift by 40 columns, so three right and one
  // left leave 80. A second p would have to start at message 40 of 30, so it rings and stays.
  struct {
    const char *keys;
    const char *top;
    long bells;
  } cases[] = {
      {"p", "以前のメッセージ 20-29 全部で(30) オフセット(0)", 0},
      {"pp", "以前のメッセージ 20-29 全部で(30) オフセット(0)", 1},
      {"+8-", "以前のメッセージ 1-20 全部で(30) オフセット(0)", 0},
      {"n", "以前のメッセージ 0-19 全部で(30) オフセット(0)", 1},
      {"++88888882", "以前のメッセージ 26-29 全部で(30) オフセット(0)", 0},
      {"6664", "以前のメッセージ 0-19 全部で(30) オフセット(80)", 0},
  };
  for (const auto &c : cases) {
    const long before = bells();
    type(c.keys);
    cmd_browse_message_history();
    EXPECT_EQ(shown_top_row, c.top) << c.keys;
    EXPECT_EQ(bells() - before, c.bells) << c.keys;
    memory_term_clear_calls(&memory);
  }
}

TEST_F(message_commands_test, search_jumps_to_an_older_message_or_stays_and_highlights) {
  type("/m5\r");
  cmd_browse_message_history();
  EXPECT_EQ(shown_top_row, "以前のメッセージ 24-29 全部で(30) オフセット(0)");

  const long before = bells();
  type_later("/29\r");  // only the newest message holds it
  cmd_browse_message_history();
  // The match is already at the bottom of the view and nothing older holds the text, so the bell
  // rings and the view stays, but the match is still colored.
  EXPECT_EQ(shown_top_row, "以前のメッセージ 0-19 全部で(30) オフセット(0)");
  EXPECT_EQ(bells() - before, 1);
  EXPECT_EQ(shown_attr_at_bottom_message, 11) << "the text is highlighted in yellow";
}

// The town answer wins over a known feeling of 3, and character level 20 on level 3 wins over the
// same feeling, so the value itself is looked at last.
TEST_F(message_commands_test, level_feeling_reports_in_order) {
  player->char_level = 1;
  struct {
    int level, char_level, known, feeling;
    const char *text;
  } cases[] = {
      {0, 1, 1, 3, "典型的な町のようだ。"},
      {3, 1, 0, 3, "まだこの階について確信がもてない..."},
      {3, 20, 1, 3, "この階は挑戦のし甲斐がなさそうだ...もう少し深い階を探索しよう。"},
      {3, 1, 1, 0, "この階の雰囲気を感じとれなかった..."},
      {3, 1, 1, 10, "なんて退屈なところだ..."},
  };
  for (const auto &c : cases) {
    player->level_number = static_cast<int16_t>(c.level);
    player->char_level = static_cast<int16_t>(c.char_level);
    level_feeling_known = static_cast<uint8_t>(c.known);
    level_feeling = static_cast<uint8_t>(c.feeling);
    report_level_feeling();
    EXPECT_EQ(messages(1)[0], c.text) << c.level << "/" << c.feeling;
  }
  // A themed level's feeling names its theme (11 + theme), in the language english_monster picks.
  set_option(OPT_ENGLISH_MONSTER, true);
  // The last row leaves level 3, character level 1 and a known feeling behind, so none of the
  // earlier answers hides the theme.
  level_feeling = 11 + 2;
  report_level_feeling();
  EXPECT_EQ(messages(1)[0], "trollの要塞に入った。");
  set_option(OPT_ENGLISH_MONSTER, false);
  level_feeling = 11 + 24;
  report_level_feeling();
  EXPECT_EQ(messages(1)[0], "アンデッドの要塞に入った。");
  // Both are globals that outlive the fixture.
  level_feeling = 0;
  level_feeling_known = 0;
}

TEST_F(message_commands_test, screen_picture_loads_text_then_colors) {
  // The text part takes 24 lines: "ab", "cd" and 22 of the 23 empty ones. The last empty line
  // colors row 0 and "rx" colors row 1, where 'r' gives 4 and 'x' leaves the 1 of plain text.
  struct {
    const char *what;
    std::string file;
    uint8_t attr_a, attr_b;
  } cases[] = {
      {"text only", "ab\ncd\n", 1, 1},
      {"text and colors", "ab\ncd\n" + std::string(23, '\n') + "rx\n", 4, 1},
  };
  for (const auto &c : cases) {
    write_user_file("dump.txt", c.file);
    struct cells {
      uint8_t a, b;
      std::string row;
    };
    // Static, so that the lambda can write to it without a capture; only a captureless lambda
    // converts to a plain function pointer.
    static cells seen;
    memory.starved_hook = [](memory_term *m) {
      // Row 0 carries the message; row 1 has "cd" and the second color row "rx".
      seen = {memory_term_display_cell(m, 0, 1).attribute, memory_term_display_cell(m, 1, 1).attribute,
              memory_term_display_row(m, 1).substr(0, 2)};
    };
    set_option(OPT_AUTO_MORE, false);  // the picture stays until a key
    cmd_load_screen_dump();
    EXPECT_EQ(seen.row, "cd") << c.what;
    EXPECT_EQ(seen.a, c.attr_a) << c.what;
    EXPECT_EQ(seen.b, c.attr_b) << c.what;
  }
}

TEST_F(message_commands_test, pref_load_reports_success_or_failure) {
  write_user_file("Hero.prf", "X:quick_messages\n");
  type("\r");
  prompt_load_pref_file(20);
  EXPECT_FALSE(is_option_on(OPT_QUICK_MESSAGES));
  EXPECT_EQ(messages(1)[0], "'Hero.prf'をロードしました");
  // The eight backspaces erase the offered name "Hero.prf". 'n' is no hex digit, so the last
  // escape ends before it.
  type_later("\x08\x08\x08\x08\x08\x08\x08\x08none.prf\r");
  prompt_load_pref_file(20);
  EXPECT_EQ(messages(1)[0], "'none.prf'のロードに失敗しました。");
}

}  // namespace

namespace {

TEST_F(message_commands_test, redraw_everything_discards_keys_and_redraws_every_term) {
  memory_term sub;
  memory_term_init(&sub, 40, 10, 64);
  term_list[5] = &sub.term;
  activate_term(&sub.term);
  put_term_text(0, 0, -1, 1, "sub");
  refresh_term();
  // The drawing done so far is forgotten, so a text call counted later comes from the redraw.
  memory_term_clear_calls(&sub);
  activate_term(&memory.term);
  queue_term_key('x');
  const long reacts = memory.extra_counts[TERM_EXTRA_REACT];

  // No level exists: the map's updates are held back as under a full-screen view.
  screen_cover_count = 1;
  cmd_redraw_everything();
  screen_cover_count = 0;
  player->pending_update_flags = player->pending_redraw_flags = player->pending_window_flags = 0;
  char key = 0;
  EXPECT_NE(take_term_key(&key, false, true), 0) << "queued keys are discarded";
  EXPECT_EQ(memory.extra_counts[TERM_EXTRA_REACT], reacts + 1);
  EXPECT_GE(memory_term_count_calls(&sub, MEMORY_TERM_TEXT), 1) << "the sub-window is drawn afresh";
  EXPECT_EQ(current_term, &memory.term);
  // The list must not keep a pointer to this local term once the function ends.
  term_list[5] = nullptr;
  memory_term_nuke(&sub);
}

TEST_F(message_commands_test, version_and_last_message) {
  cmd_show_version();
  EXPECT_EQ(messages(1)[0], "日本語版Tessarine 1.0.5-j0.2.0");
  set_message_type_color(MSG_HIT, 4);
  add_message("ouch", MSG_HIT);
  cmd_show_last_message();
  EXPECT_EQ(screen_row(0), "> ouch");
  EXPECT_EQ(memory_term_display_cell(&memory, 3, 0).attribute, 4);
}

}  // namespace
