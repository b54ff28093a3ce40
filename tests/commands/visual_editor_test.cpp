// The color and shade picker, the palette editor, the color values prompt and the glyph and
// color dumps read back through the pref reader.
#include "commands/visual_editor.h"

#include "data/monster_race.h"
#include "data/world_records.h"
#include "pref_dump_fixture.h"

namespace {

// Each glyph editor starts on its first record, as in a new session.
class visual_editor_test : public settings_screen_test {
 protected:
  // The indexes are globals. Clearing them on both sides keeps a position from leaking into this
  // test or out of it.
  visual_editor_test() { std::memset(glyph_editor_index, 0, sizeof glyph_editor_index); }
  ~visual_editor_test() override { std::memset(glyph_editor_index, 0, sizeof glyph_editor_index); }
};

TEST_F(visual_editor_test, color_and_shade_picker) {
  // The low four bits of the attribute are the base color and the bits above them the shade. 0x34
  // is base 4, shade 3: one step right and two Enters give base 5, shade 0, so 0x05. Accepting the
  // base and raising the shade gives 0x44. From 0x0E the base stops at 15 and nine steps of shade
  // stop at 7, which is 0x7F.
  struct {
    const char *what, *keys;
    uint8_t start, result;
  } cases[] = {
      {"new base resets the shade", "6\r\r", 0x34, 0x05},
      {"same base keeps the shade", "\r6\r", 0x34, 0x44},
      {"escape in the first step", "66\x1b", 0x34, 0x34},
      {"escape in the second step", "\r6\x1b", 0x34, 0x34},
      {"base stops at 15, shade at 7", "666\r666666666\r", 0x0E, 0x7F},
      {"base stops at 0 and still counts as a change", "4\r\r", 0x30, 0x00},
  };
  for (const auto &c : cases) {
    uint8_t attr = c.start;
    type(c.keys);
    choose_color_shade(22, &attr);
    EXPECT_EQ(attr, c.result) << c.what;
    // The picker must leave its prompt row blank, whether it ended by Enter or by escape.
    EXPECT_EQ(screen_row(22), "") << c.what;
  }
}

TEST_F(visual_editor_test, color_values_prompt_clamps_and_escape_changes_nothing) {
  uint8_t saved[4];
  std::memcpy(saved, color_table[20], 4);
  // Zeroed so that each prompt starts with a default of 0. Typed digits follow the default, which
  // is why the backspaces come first for 300 and why a bare 7 reads as 07.
  std::memset(color_table[20], 0, 4);
  type("\b\b\b300\r7\r\r\r");  // red 300 -> 255, green "07"
  EXPECT_TRUE(set_color_values(20));
  EXPECT_EQ(color_table[20][1], 255);
  EXPECT_EQ(color_table[20][2], 7);
  // The escape comes at the third prompt, after two answers were already entered; the values must
  // be stored only once the last prompt is done.
  type_later("1\r2\r\x1b");
  EXPECT_FALSE(set_color_values(20));
  EXPECT_EQ(color_table[20][1], 255);
  type_later("\r\r\r\r");
  EXPECT_FALSE(set_color_values(20)) << "the same values are no change";
  std::memcpy(color_table[20], saved, 4);
}

// Where the ">" mark stands when the script runs out.
int mark_row, mark_col;
// Runs as the terminal's hook, which takes a plain function, so the result goes to globals. The
// scan covers rows 6 to 21 and columns 0 to 41, the last mark found wins, and -1 means that there
// was none.
void find_mark(memory_term *m) {
  mark_row = mark_col = -1;
  for (int row = 6; row < 22; row++)
    for (int col = 0; col < 42; col++)
      if (memory_term_display_cell(m, col, row).character == '>') mark_row = row, mark_col = col;
}

// Whether an unchanged part of the screen (the help text at row 2, column 42) was drawn again
// after the last time the front end was told of a color change.
bool help_redrawn_after_react(const memory_term &m) {
  // Starting at the end means that with no color change reported the second loop has nothing to
  // look at and the answer is false.
  std::size_t last = m.calls.size();
  for (std::size_t i = 0; i < m.calls.size(); i++)
    if (m.calls[i].kind == MEMORY_TERM_EXTRA && m.calls[i].action == TERM_EXTRA_REACT) last = i;
  // A run of text covers column 42 when it starts at or before it and ends after it: column 40
  // with 5 characters covers 40 to 44.
  for (std::size_t i = last; i < m.calls.size(); i++)
    if (m.calls[i].kind == MEMORY_TERM_TEXT && m.calls[i].row == 2 && m.calls[i].column <= 42 &&
        m.calls[i].column + m.calls[i].count > 42)
      return true;
  return false;
}

// The tests edit the global color table, so all 1024 bytes are saved before each one and put back
// after it, even when an assertion ends the test early.
class palette_test : public visual_editor_test {
protected:
  palette_test() { std::memcpy(saved, color_table, sizeof saved); }
  ~palette_test() override { std::memcpy(color_table, saved, sizeof saved); }
  uint8_t saved[256][4];
};

// The palette shows 16 colors to a column, five screen columns apart, so color c has its mark at
// row 6 + c % 16 and column 1 + 5 * (c / 16). Color 15 is at (21, 1), 112 at (6, 36) and 127 at
// (21, 36).
TEST_F(palette_test, cursor_moves_stay_inside_colors_0_to_127) {
  memory.starved_hook = find_mark;
  struct {
    const char *keys;
    int row, col;
  } cases[] = {
      {"8", 6, 1},                                   // 0 up
      {"4", 6, 1},                                   // 0 left
      {"2", 7, 1},                                   // 1
      {"68", 21, 1},                                 // 16 up is 15
      {"66666666", 6, 36},                           // right of the last column
      {"6666666222222222222222" "2", 21, 36},        // down from 127
  };
  for (const auto &c : cases) {
    type(c.keys);
    edit_palette();
    EXPECT_EQ(mark_row, c.row) << c.keys;
    EXPECT_EQ(mark_col, c.col) << c.keys;
  }
}

TEST_F(palette_test, copy_with_the_default_takes_the_base_color_of_the_row) {
  // Cleared so that a match with color 1 can only come from the copy. The keys go right to 16 and
  // down to 17, and the default source is 17 % 16 = 1.
  std::memset(color_table[17], 0, 4);
  type("62c\r");  // color 17; the default source is 1
  edit_palette();
  EXPECT_EQ(std::memcmp(color_table[17], color_table[1], 4), 0);
}

TEST_F(palette_test, a_change_of_white_redraws_everything_and_others_only_their_sample) {
  type("2r");
  edit_palette();
  EXPECT_TRUE(help_redrawn_after_react(memory));
  // The calls of the first session are dropped, or its full redraw would be found again in the
  // second.
  memory_term_clear_calls(&memory);
  type_later("22r");
  edit_palette();
  EXPECT_FALSE(help_redrawn_after_react(memory));
  // The key r adds one to byte 1. The cast keeps the expected value in a byte, so 255 would become
  // 0.
  EXPECT_EQ(color_table[2][1], static_cast<uint8_t>(saved[2][1] + 1));
}

TEST_F(visual_editor_test, color_dump_reads_back) {
  uint8_t saved[256][4];
  std::memcpy(saved, color_table, sizeof saved);
  color_table[200][0] = 3;
  color_table[200][3] = 0xAB;
  link_color_table();
  ASSERT_EQ(append_color_dump("Hero.prf"), 0);
  const std::string text = read_user_file("Hero.prf");
  EXPECT_NE(text.find("# カラー '白'\nV:1:0x00:0xFF:0xFF:0xFF\n\n"), std::string::npos);
  EXPECT_NE(text.find("# カラー '未知'\nV:200:0x03:0x00:0x00:0xAB\n\n"), std::string::npos);
  EXPECT_EQ(text.find("V:0:"), std::string::npos) << "all-zero colors are not written";
  // Wiped before loading, so that whatever matches afterwards was read from the file.
  std::memset(color_table, 0, sizeof color_table);
  ASSERT_EQ(load_pref_file("Hero.prf"), 0);
  // The copy was taken before color 200 was changed, so the comparison stops after the 200 colors
  // below it and color 200 is checked by itself.
  EXPECT_EQ(std::memcmp(color_table, saved, 200 * 4), 0);
  EXPECT_EQ(color_table[200][3], 0xAB);
  std::memcpy(color_table, saved, sizeof saved);
}

TEST_F(visual_editor_test, glyph_dumps_skip_nameless_records_except_flavors) {
  limits_record limits{};
  limits.monster_race_count = 3;
  limits.flavor_count = 2;
  monster_race races[3]{};
  flavor_record flavors[2]{};
  // Names are found by offset: 0 is the empty string, 1 is Orc and 5 is Cat.
  char names[] = "\0Orc\0Cat";
  races[1].name_en = races[1].name_jp = 1;
  races[2].name_en = races[2].name_jp = 5;
  // Race 0 has a glyph but no name, so the dump must leave it out; the flavors have no names
  // either and must still be written.
  races[0].display_attr = 9;
  races[1].display_attr = 0x81;
  races[1].display_char = 'o';
  flavors[0].display_attr = 4;
  flavors[1].display_char = 'z';
  game_limits = &limits;
  monster_race_array = races;
  monster_race_names = names;
  flavor_array = flavors;
  flavor_names = names;

  ASSERT_EQ(append_glyph_dump(0, "Hero.prf"), 0);
  ASSERT_EQ(append_glyph_dump(3, "Hero.prf"), 0);
  const std::string text = read_user_file("Hero.prf");
  // These globals point at locals of the test and must be cleared before the locals go.
  game_limits = nullptr;
  monster_race_array = nullptr;
  monster_race_names = nullptr;
  flavor_array = nullptr;
  flavor_names = nullptr;

  EXPECT_NE(text.find("# モンスターの[色/文字]の設定\n\n# Orc\nR:1:0x81:0x6F\n\n# Cat\nR:2:0x00:0x00\n\n\n\n\n\n"),
            std::string::npos);
  EXPECT_EQ(text.find("R:0:"), std::string::npos);
  EXPECT_NE(text.find("# \nL:0:0x04:0x00\n\n# \nL:1:0x00:0x7A\n\n"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(visual_editor_test, glyph_editor_changes_the_user_pair_and_keeps_its_index) {
  limits_record limits{};
  limits.monster_race_count = 3;
  monster_race races[3]{};
  char names[] = "\0Orc";
  races[1].name_en = races[1].name_jp = 1;
  races[1].default_attr = 7;
  races[1].default_char = 'o';
  game_limits = &limits;
  monster_race_array = races;
  monster_race_names = names;
  // A lambda used as a plain function pointer cannot capture, so the row is static and has to be
  // emptied by hand. Only the first call stores it, since later ones find other screens.
  static std::string name_row;
  name_row.clear();
  memory.starved_hook = [](memory_term *m) {
    if (name_row.empty()) name_row = memory_term_display_row(m, 17);  // still in the editor
  };

  // The literal is split because the hex escape would otherwise take in the 6 and the a that
  // follow. In the second visit three steps back among three records go 1, 0, 2, 1, which shows
  // both the kept index and the wrap.
  type("6naC\x1b" "6aNNN");  // index 1: color +1, character 0 - 1; again: color +1, wrap back to 1
  cmd_visuals_menu();
  game_limits = nullptr;
  monster_race_array = nullptr;
  monster_race_names = nullptr;

  EXPECT_EQ(races[1].display_attr, 2);
  // One below 0 wraps to 255 in an unsigned byte.
  EXPECT_EQ(races[1].display_char, 255);
  EXPECT_EQ(races[1].default_attr, 7) << "the default pair never changes";
  // The 32 are bytes, not characters: each Japanese character takes two, so the text is 5 + 10 + 6
  // + 4 + 7 bytes long.
  EXPECT_EQ(name_row.substr(0, 32), "     モンスター = 1, 名前 = Orc ");
}

}  // namespace

namespace {

TEST_F(visual_editor_test, reset_puts_every_glyph_back_to_its_default) {
  limits_record limits{};
  limits.monster_race_count = 2;
  monster_race races[2]{};
  races[1].default_attr = 7;
  // Differs from the default, so the check for 7 fails unless the reset copied it.
  races[1].display_attr = 99;
  game_limits = &limits;
  monster_race_array = races;
  type("0");
  cmd_visuals_menu();
  game_limits = nullptr;
  monster_race_array = nullptr;
  EXPECT_EQ(races[1].display_attr, 7);
  EXPECT_EQ(messages(1)[0], "画面上の[色/文字]を初期値にリセットしました。");
}

}  // namespace
