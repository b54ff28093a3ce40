// Paragraph output on the screen and into a file, the choice box, color names, the repeat
// buffer, the gamma table and the gap buffer.
#include <cstdio>
#include <string>
#include <vector>

#include "interface_fixture.h"
#include "support/sjis.h"

namespace {

class ScreenTextTest : public InterfaceTest {
 protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    text_out_hook = text_out_to_screen;
    text_out_wrap = 20;
    text_out_indent = 0;
  }
  void TearDown() override {
    text_out_wrap = 0;
    text_out_indent = 0;
    InterfaceTest::TearDown();
  }

  // The rows 0..n-1 as written by text_out starting at the top-left corner.
  std::vector<std::string> paragraph(const char *text, int rows) {
    clear_term();
    move_term_cursor(0, 0);
    text_out_plain(text);
    std::vector<std::string> shown;
    for (int r = 0; r < rows; r++) shown.push_back(screen_row(r));
    return shown;
  }
};

TEST_F(ScreenTextTest, EnglishWordsMoveWholeAndOverlongWordsAreCut) {
  EXPECT_EQ(paragraph("the quick brown fox jumps", 2), (std::vector<std::string>{"the quick brown fox", "jumps"}));
  EXPECT_EQ(paragraph("the quick brown foxes jump", 2),
            (std::vector<std::string>{"the quick brown", "foxes jump"}));
  EXPECT_EQ(paragraph("abcdefghijklmnopqrstuvwxyz", 2),
            (std::vector<std::string>{"abcdefghijklmnopqrs", "tuvwxyz"}));
  EXPECT_EQ(paragraph("one\ntwo", 2), (std::vector<std::string>{"one", "two"}));
  // Continuation lines start at the indent; a word as long as the line is cut, not moved on
  // to the next line over and over.
  text_out_indent = 2;
  EXPECT_EQ(paragraph("xx abcdefghijklmnopqrstuvwxyz", 3),
            (std::vector<std::string>{"xx", "  abcdefghijklmnopq", "  rstuvwxyz"}));
}

TEST_F(ScreenTextTest, JapaneseWrapsBeforeACharacterAndNeverStartsALineWithAMark) {
  // Nine double-byte characters fill columns 0-17; the tenth does not fit before column 18.
  std::vector<std::string> shown = paragraph("あいうえおかきくけこさし", 2);
  EXPECT_EQ(shown[0], "あいうえおかきくけ");
  EXPECT_EQ(shown[1], "こさし");
  // When 。 reaches the wrap column, the character before it moves with it.
  shown = paragraph("あいうえおかきくけ。です", 2);
  EXPECT_EQ(shown[0], "あいうえおかきく");
  EXPECT_EQ(shown[1], "け。です");
  for (const std::string &row : paragraph("ああああああああああ、、、、、、いいい", 3)) {
    if (row.size() >= 2) {
      EXPECT_FALSE(is_line_start_forbidden_char(row.c_str())) << row;
    }
  }
}

TEST_F(ScreenTextTest, FileOutputIndentsAndWrapsAtSeventyFiveColumns) {
  char path[] = "/tmp/text_out_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  text_out_file = fdopen(fd, "w");
  text_out_hook = text_out_to_file;
  text_out_indent = 2;
  std::string words;
  for (int i = 0; i < 40; i++) words += "word" + std::to_string(i) + " ";
  text_out_plain(words.c_str());
  text_out_plain("end.\n");
  text_out_plain("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん、。\n");
  std::fclose(text_out_file);
  text_out_file = nullptr;

  std::FILE *in = std::fopen(path, "r");
  char line[256];
  std::string all, joined;
  int lines = 0;
  while (std::fgets(line, sizeof line, in)) {
    std::string text(line);
    ASSERT_EQ(text.back(), '\n');
    text.pop_back();
    lines++;
    EXPECT_EQ(text.substr(0, 2), "  ") << text;
    EXPECT_LE(text.size() - 2, 73u) << text;
    EXPECT_NE(text[2], ' ') << text;
    EXPECT_FALSE(is_line_start_forbidden_char(text.c_str() + 2)) << text;
    all += text.substr(2) + " ";
    joined += text.substr(2);
  }
  std::fclose(in);
  std::remove(path);
  EXPECT_GT(lines, 3);
  // Nothing is lost: every word and the end of the paragraph are there.
  for (int i = 0; i < 40; i++) EXPECT_NE(all.find("word" + std::to_string(i) + " "), std::string::npos) << i;
  EXPECT_NE(all.find("end."), std::string::npos);
  EXPECT_NE(joined.find("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん、。"),
            std::string::npos);
}

TEST_F(ScreenTextTest, ChoiceBoxMovesWithinItsColumns) {
  const char *items[] = {"zero", "one", "two", "three", "four"};
  const struct {
    int start;
    const char *keys;
    int expected;
  } cases[] = {
      {4, "2\r", 0},   // down from the last row of the left column: its top
      {1, "8\r", 3},   // up from the top of the right column: its last item
      {0, "6\r", 1},   // across
      {4, "l\r", 3},   // the last item goes to the item before
      {3, "j ", 1},    // down from the last row: the top of the column
      {2, "q?x", 2},   // other keys are ignored
      {2, "\x1b", -1},
      {2, "0", -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.keys);
    type(c.keys);
    EXPECT_EQ(choose_from_two_column_box(5, 3, 10, items, c.start), c.expected);
  }
  EXPECT_EQ(screen_row(3), std::string(10, ' ') + "+----------------------------------------------------+");
  EXPECT_EQ(screen_row(5).substr(10, 7), "|   two");
  EXPECT_EQ(screen_row(5).substr(38, 5), "three");
  EXPECT_EQ(screen_row(7), std::string(10, ' ') + "+----------------------------------------------------+");
}

TEST(ColorNamesTest, LettersShadesAndNames) {
  const struct {
    const char *text;
    int index;
  } cases[] = {{"w", 1}, {"w3", 49}, {"w9", -1}, {"U7", 127}, {"d0", 0}, {"x", -1}, {"", -1}, {"w3a", -1}};
  for (const auto &c : cases) EXPECT_EQ(color_name_to_index(c.text), c.index) << c.text;
  EXPECT_STREQ(color_index_to_name(49), "白3");
  EXPECT_STREQ(color_index_to_name(4), "赤");
  EXPECT_STREQ(color_index_to_english_name(49), "White");
  EXPECT_EQ(color_letter_to_index('B'), 14);
  EXPECT_TRUE(is_vowel('E'));
  EXPECT_FALSE(is_vowel('y'));
}

TEST_F(ScreenTextTest, ControlVReplaysTheRecordedCommandAndItsAnswers) {
  command_key = 'q';
  record_command_for_repeat();
  push_repeat_key('a');
  push_repeat_key(5);
  command_key = 22;
  record_command_for_repeat();
  EXPECT_EQ(command_key, 'q');
  int value = 0;
  ASSERT_TRUE(pull_repeat_key(&value));
  EXPECT_EQ(value, 'a');
  ASSERT_TRUE(pull_repeat_key(&value));
  EXPECT_EQ(value, 5);
  EXPECT_FALSE(pull_repeat_key(&value));
  rewind_repeat_buffer();
  EXPECT_EQ(repeat_buffer.count, 2);
  // Enter, Escape and the blank leave the recording alone; another key starts a new one.
  command_key = 27;
  record_command_for_repeat();
  EXPECT_EQ(repeat_buffer.values[0], 'q');
  command_key = 'w';
  record_command_for_repeat();
  EXPECT_EQ(repeat_buffer.count, 1);
  EXPECT_EQ(repeat_buffer.values[0], 'w');
  for (int i = 0; i < 30; i++) push_repeat_key(i);
  EXPECT_EQ(repeat_buffer.count, REPEAT_BUFFER_SIZE);
}

TEST(GammaTest, IdentityMonotoneAndNoOverflow) {
  build_gamma_table(256);
  for (int i = 0; i < 256; i++) ASSERT_EQ(gamma_table[i], i);
  EXPECT_EQ(gamma_helper_table[1], -1420);
  EXPECT_EQ(gamma_helper_table[29], -577);
  EXPECT_EQ(gamma_helper_table[45], -455);
  EXPECT_EQ(gamma_helper_table[255], -1);
  for (int gamma : {1, 100, 200, 320, 600, 1000, 5000, 100000}) {
    SCOPED_TRACE(gamma);
    build_gamma_table(gamma);
    EXPECT_EQ(gamma_table[0], 0);
    EXPECT_EQ(gamma_table[255], 255);
    for (int i = 1; i < 255; i++) {
      // Monotone up to rounding, except around the two odd entries of the helper table.
      bool odd = i == 29 || i == 30 || i == 45 || i == 46;
      if (!odd) {
        ASSERT_LE(gamma_table[i - 1], gamma_table[i] + 1) << i;
      }
      if (gamma < 256) {
        ASSERT_GE(gamma_table[i], i - 1);  // brightens
      } else {
        ASSERT_LE(gamma_table[i], i);  // darkens
      }
    }
  }
}

TEST(TextGapBufferTest, InsertsWhileTheGapLasts) {
  text_gap_buffer buffer;
  init_text_buffer(&buffer, "abc", 8);
  EXPECT_EQ(text_buffer_add_char(&buffer, 'd'), 1);
  EXPECT_EQ(text_buffer_add_text(&buffer, "efghij", -1), 3);
  EXPECT_EQ(text_buffer_add_char(&buffer, 'z'), 0);
  char out[16];
  text_buffer_copy_out(&buffer, out, sizeof out);
  EXPECT_STREQ(out, "abcdefg");
  text_buffer_copy_out(&buffer, out, 4);
  EXPECT_STREQ(out, "abc");
  free_text_buffer(&buffer);
  init_text_buffer(&buffer, "ab表x", 4);  // cut to whole characters
  text_buffer_copy_out(&buffer, out, sizeof out);
  EXPECT_STREQ(out, "ab");
  free_text_buffer(&buffer);
}

TEST_F(ScreenTextTest, LineHelpersAndTheKeyLine) {
  put_text("hello world", 2, 5);
  print_line("bye", 2, 8);
  EXPECT_EQ(screen_row(2), "     helbye");
  put_colored_text(4, "x", 3, 0);
  clear_rows_from(2);
  EXPECT_EQ(screen_row(2), "");
  EXPECT_EQ(screen_row(3), "");
  type("k");
  wait_for_key_line(10);
  EXPECT_EQ(screen_row(10), "");
  EXPECT_EQ(memory_term_script_left(&screen), 0);
}

}  // namespace
