// Writing into the current screen: pair flags, the right edge, map cells, erasing.
#include <iconv.h>

#include <cstring>

#include "term_fixture.h"

namespace {

// Checks what writing and erasing do to the current screen before a refresh sends it. Tests write
// through the drawing functions, then read back characters, attributes, pair flags and the ranges
// of changed rows and columns. Two things fill two columns, a Shift-JIS character with its pair
// flags and a map tile with its filler, and much of the file checks that neither is left as a
// half. Tests call refresh_term first where they need the change marks to come from the next step
// alone. The full-width table is checked separately against iconv, without a terminal.
class TermOutput : public TermTest {};

TEST_F(TermOutput, DoubleByteCharacterSetsPairFlagsAndIsBrokenWhole) {
  ASSERT_EQ(put_term_text(5, 2, -1, 1, KAN), 0);
  EXPECT_EQ(pairs_at(5, 2), TERM_PAIR_FIRST);
  EXPECT_EQ(pairs_at(6, 2), TERM_PAIR_SECOND);

  // One byte over the second half blanks the first.
  put_term_text(6, 2, -1, 1, "x");
  EXPECT_EQ(char_at(5, 2), ' ');
  EXPECT_EQ(pairs_at(5, 2), 0);
  EXPECT_EQ(char_at(6, 2), 'x');
  EXPECT_EQ(term->first_changed_column[2], 5);

  // One byte over the first half blanks the second.
  put_term_text(10, 2, -1, 1, KAN);
  put_term_text(10, 2, -1, 1, "y");
  EXPECT_EQ(char_at(11, 2), ' ');
  EXPECT_EQ(pairs_at(11, 2), 0);
}

TEST_F(TermOutput, SingleCellWritesNeverLeaveHalfACharacter) {
  put_term_text(5, 0, -1, 1, KAN JI);  // columns 5-8
  // Each write blanks the partner of the half it hits: 'a' in column 6 blanks 5, and 'b' in column
  // 7 blanks 8, which gives " ab ".
  draw_term_cell(6, 0, 1, 'a');        // second half of 漢
  draw_term_cell(7, 0, 1, 'b');        // first half of 字
  EXPECT_EQ(std::string(term->current_screen->characters[0] + 5, 4), " ab ");
  for (int x = 5; x <= 8; x++) EXPECT_EQ(pairs_at(x, 0), 0) << x;
}

TEST_F(TermOutput, RewritingSameCellOrTextMarksNothing) {
  put_term_text(0, 3, -1, 4, "abc");
  draw_term_cell(0, 4, 4, 'q');
  // Refreshing empties the change marks, so a mark seen below could only come from the repeated
  // writes.
  refresh_term();
  put_term_text(0, 3, -1, 4, "abc");
  queue_term_cell(0, 4, 4, 'q', 0, 0);
  EXPECT_TRUE(row_unchanged(3));
  EXPECT_TRUE(row_unchanged(4));
  // A first row greater than the last is how an empty range of changes is stored.
  EXPECT_GT(term->first_changed_row, term->last_changed_row);
}

TEST_F(TermOutput, TerrainZeroKeepsTheCellsTerrain) {
  queue_term_cell(4, 4, 0x81, (char)0x82, 0x83, (char)0x84);
  queue_term_cell(4, 4, 0x85, (char)0x86, 0, 0);
  EXPECT_EQ(term->current_screen->terrain_attributes[4][4], 0x83);
  EXPECT_EQ((uint8_t)term->current_screen->terrain_characters[4][4], 0x84);
}

TEST_F(TermOutput, TextAtTheRightEdgeIsCut) {
  move_term_cursor(75, 0);
  // Columns 75-79 leave room for 5 of the 10 characters. The result is the number of cells written
  // when the text runs into the edge, and 0 when the cursor can still be used.
  EXPECT_EQ(add_term_text(10, 1, "0123456789"), 5);
  EXPECT_EQ(std::string(term->current_screen->characters[0] + 75, 5), "01234");
  int x, y;
  // The cursor is now past the last column, and further adds give -1 until a successful move makes
  // it usable again.
  EXPECT_NE(get_term_cursor(&x, &y), 0);
  EXPECT_EQ(add_term_char(1, 'z'), -1);
  EXPECT_EQ(add_term_text(-1, 1, "z"), -1);
  EXPECT_EQ(add_map_cell(1, 'z'), -1);
  EXPECT_EQ(move_term_cursor(0, 1), 0);
  EXPECT_EQ(add_term_char(1, 'z'), 0);

  // Reaching the edge exactly also leaves the cursor unusable.
  move_term_cursor(78, 2);
  EXPECT_EQ(add_term_text(-1, 1, "ab"), 2);
  EXPECT_NE(get_term_cursor(nullptr, nullptr), 0);
  move_term_cursor(79, 3);
  EXPECT_EQ(add_term_char(1, 'c'), 1);
  EXPECT_NE(get_term_cursor(nullptr, nullptr), 0);
}

TEST_F(TermOutput, CutDoubleByteCharacterBecomesBlank) {
  // Cut by the right edge: 漢 would need columns 79 and 80.
  move_term_cursor(78, 0);
  // 'a' takes column 78 and only the first byte of 漢 would fit in 79, so a blank goes there, and
  // it still counts as a written cell.
  EXPECT_EQ(add_term_text(-1, 1, "a" KAN), 2);
  EXPECT_EQ(char_at(79, 0), ' ');
  EXPECT_EQ(pairs_at(79, 0), 0);
  // Cut by the count.
  put_term_text(10, 1, 2, 1, "a" KAN);
  EXPECT_EQ(char_at(10, 1), 'a');
  EXPECT_EQ(char_at(11, 1), ' ');
  EXPECT_EQ(pairs_at(11, 1), 0);
  // A lead-range byte as the second half of a character is no lead byte.
  put_term_text(20, 1, 2, 1, "\x81\x81");
  EXPECT_EQ(pairs_at(20, 1), TERM_PAIR_FIRST);
  EXPECT_EQ(pairs_at(21, 1), TERM_PAIR_SECOND);
}

TEST_F(TermOutput, TileAttributeMakesNoPairs) {
  // The high bit in the attribute marks tile graphics, so 8A BF are two separate tile codes here
  // and not the bytes of 漢.
  put_term_text(0, 0, 2, 0x81, "\x8a\xbf");
  EXPECT_EQ(pairs_at(0, 0), 0);
  EXPECT_EQ(pairs_at(1, 0), 0);
}

TEST_F(TermOutput, PositionAndCharacterErrors) {
  // Column 80 and row 24 are the first positions outside an 80x24 screen and give -1. A zero
  // character at a valid position has its own result, -2.
  struct {
    int column, row, result;
    char character;
  } cases[] = {{-1, 0, -1, 'a'}, {80, 0, -1, 'a'}, {0, 24, -1, 'a'}, {0, -1, -1, 'a'}, {3, 3, -2, 0}};
  for (const auto &c : cases) {
    EXPECT_EQ(draw_term_cell(c.column, c.row, 1, c.character), c.result);
    EXPECT_EQ(put_term_char(c.column, c.row, 1, c.character), c.result);
    EXPECT_EQ(put_map_cell(c.column, c.row, 1, c.character), c.result);
  }
  EXPECT_EQ(put_term_text(80, 0, -1, 1, "a"), -1);
  EXPECT_EQ(erase_term_span(0, 24, 3), -1);
  EXPECT_EQ(move_term_cursor(0, 24), -1);
  EXPECT_EQ(get_term_cell(80, 0, nullptr, nullptr), -1);
  EXPECT_GT(term->first_changed_row, term->last_changed_row) << "a failed write marked cells";
}

TEST_F(TermOutput, FailedMoveWritesNothingAndKeepsTheCursor) {
  move_term_cursor(3, 4);
  // Row 40 does not exist. If the text were added despite the failed move, it would land at the
  // old cursor position, column 3 of row 4.
  EXPECT_EQ(put_term_text(2, 40, -1, 1, "hello"), -1);
  int x, y;
  EXPECT_EQ(get_term_cursor(&x, &y), 0);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  EXPECT_GT(term->first_changed_row, term->last_changed_row);
}

TEST_F(TermOutput, MapCells) {
  // A tile and its filler.
  move_term_cursor(10, 5);
  EXPECT_EQ(add_map_cell(0x85, (char)0x90), 0);
  EXPECT_EQ(attr_at(10, 5), 0x85);
  EXPECT_EQ((uint8_t)char_at(10, 5), 0x90);
  EXPECT_EQ(attr_at(11, 5), TERM_FILLER);
  EXPECT_EQ((uint8_t)char_at(11, 5), TERM_FILLER);
  int x, y;
  get_term_cursor(&x, &y);
  EXPECT_EQ(x, 12);

  // A printable character in its full-width form.
  EXPECT_EQ(add_map_cell(3, 'A'), 0);
  // 'A' is 65, so its form is entry 65 - 32 = 33 of full_width_chars, the bytes 82 60. Both halves
  // take the attribute that was passed in.
  EXPECT_EQ(std::string(term->current_screen->characters[5] + 12, 2), "\x82\x60");
  EXPECT_EQ(pairs_at(12, 5), TERM_PAIR_FIRST);
  EXPECT_EQ(pairs_at(13, 5), TERM_PAIR_SECOND);
  EXPECT_EQ(attr_at(13, 5), 3);

  // Any other character, with a white blank after it.
  EXPECT_EQ(add_map_cell(3, (char)0xB1), 0);
  EXPECT_EQ((uint8_t)char_at(14, 5), 0xB1);
  EXPECT_EQ(attr_at(15, 5), 1);
  EXPECT_EQ(char_at(15, 5), ' ');

  // The last map cell of a row leaves the cursor unusable; in the last column only the
  // one cell that exists is written.
  EXPECT_EQ(put_map_cell(78, 6, 0x85, (char)0x90), 1);
  EXPECT_NE(get_term_cursor(nullptr, nullptr), 0);
  EXPECT_EQ(put_map_cell(79, 7, 0x85, (char)0x90), 1);
  EXPECT_EQ(attr_at(79, 7), 0x85);
  // A tile can stand in the last column without its filler, but the first byte of a double-byte
  // character cannot, so a blank is written instead.
  EXPECT_EQ(put_map_cell(79, 8, 3, 'A'), 1);
  EXPECT_EQ(char_at(79, 8), ' ') << "half of Ａ in the last column";
}

TEST_F(TermOutput, TileOverDoubleByteCharacterLeavesNoHalf) {
  put_term_text(20, 0, -1, 1, "a" KAN);  // 漢 in columns 21-22
  put_map_cell(22, 0, 0x85, (char)0x90);
  EXPECT_EQ(char_at(21, 0), ' ');
  EXPECT_EQ(pairs_at(21, 0), 0);
}

TEST_F(TermOutput, WritingOverHalfABigTileBlanksTheOtherHalf) {
  // The tile is in column 10 and its filler in 11. Each write covers just one of them, and blanked
  // is the other: two characters from column 9 end on the tile, so 11 must go blank.
  struct {
    const char *name;
    int column;
    bool text;
    int blanked;
  } cases[] = {
      {"cell over the tile", 10, false, 11},
      {"cell over the filler", 11, false, 10},
      {"text ending on the tile", 9, true, 11},
      {"text starting on the filler", 11, true, 10},
  };
  for (const auto &c : cases) {
    clear_term();
    put_map_cell(10, 0, 0x85, (char)0x90);
    if (c.text)
      put_term_text(c.column, 0, 2, 1, "ab");
    else
      draw_term_cell(c.column, 0, 1, 'a');
    // The abandoned half takes the terminal's blank attribute, not the attribute 1 of the new
    // text.
    EXPECT_EQ(attr_at(c.blanked, 0), term->blank_attribute) << c.name;
    EXPECT_EQ(char_at(c.blanked, 0), ' ') << c.name;
  }
  // A tile written over a tile keeps the filler.
  clear_term();
  put_map_cell(10, 0, 0x85, (char)0x90);
  // The new character is a tile too, so the filler beside it is still right and must not be
  // blanked.
  draw_term_cell(10, 0, 0x86, (char)0x91);
  EXPECT_EQ(attr_at(11, 0), TERM_FILLER);
}

// Every full-width form is the code page 932 encoding of the character it stands for.
TEST(FullWidthChars, AreTheFullWidthFormsOfAscii) {
  // Naming the byte order keeps iconv from putting a byte order mark first. The four bytes are
  // then read as one uint32_t, which needs a little-endian machine.
  iconv_t convert = iconv_open("UTF-32LE", "CP932");
  ASSERT_NE(convert, (iconv_t)-1);
  for (int byte = 32; byte < 128; byte++) {
    char in[2] = {full_width_chars[byte - 32][0], full_width_chars[byte - 32][1]};
    uint32_t out = 0;
    char *in_pointer = in, *out_pointer = (char *)&out;
    size_t in_left = 2, out_left = 4;
    ASSERT_NE(iconv(convert, &in_pointer, &in_left, &out_pointer, &out_left), (size_t)-1) << byte;
    // Unicode keeps the full-width forms in ASCII order from U+FF01 for '!' (0x21), so 'A' (0x41)
    // gives 0xFF00 + 0x21 = U+FF21. The switch lists the bytes whose table entry is another
    // character.
    uint32_t expected = 0xFF00 + (uint32_t)(byte - 0x20);
    switch (byte) {
      case ' ': expected = 0x3000; break;
      case '"': expected = 0x201D; break;
      case '\'': expected = 0x2019; break;
      case '`': expected = 0x2018; break;
      case 127: expected = 0x25A0; break;
    }
    EXPECT_EQ(out, expected) << "byte " << byte;
  }
  iconv_close(convert);
}

TEST_F(TermOutput, EraseTakesWholeCharactersAndTiles) {
  // Each case erases a single cell, and first and last give the two cells that must go blank
  // because the span widens to the whole character or tile.
  struct {
    const char *name;
    int column, count;
    int first, last;  // the cells expected blank
  } cases[] = {
      {"first half", 5, 1, 5, 6},
      {"second half", 6, 1, 5, 6},
      {"tile filler", 11, 1, 10, 11},
      {"tile", 10, 1, 10, 11},
  };
  for (const auto &c : cases) {
    clear_term();
    put_term_text(0, 0, -1, 1, "abcde" KAN "xyz");  // 漢 in 5-6
    put_map_cell(10, 0, 0x85, (char)0x90);            // tile in 10-11
    put_term_text(12, 0, -1, 1, "pq");
    // Clears the change marks, so the column range checked below comes from the erase alone.
    refresh_term();
    EXPECT_EQ(erase_term_span(c.column, 0, c.count), 0);
    for (int x = 0; x < 14; x++) {
      // Text and tile fill columns 0-13 without a gap, so a cell erased by mistake shows up as an
      // unexpected blank.
      bool blank = x >= c.first && x <= c.last;
      EXPECT_EQ(char_at(x, 0) == ' ' && attr_at(x, 0) == 0, blank) << c.name << " column " << x;
      if (blank) {
        EXPECT_EQ(pairs_at(x, 0), 0) << c.name;
      }
    }
    EXPECT_EQ(term->first_changed_column[0], c.first) << c.name;
    EXPECT_EQ(term->last_changed_column[0], c.last) << c.name;
    int x, y;
    EXPECT_EQ(get_term_cursor(&x, &y), 0);
    // The cursor goes to the column asked for, not to the widened start: erasing the second half
    // blanks from 5 but leaves the cursor at 6.
    EXPECT_EQ(x, c.column) << c.name;
  }
}

TEST_F(TermOutput, EraseBeforeACharacterLeavesItWhole) {
  put_term_text(0, 1, -1, 1, "abcde" KAN);
  // The span covers columns 0-4 and ends just before 漢 in 5-6, so there is no half to widen for.
  erase_term_span(0, 1, 5);
  EXPECT_EQ(std::string(term->current_screen->characters[1] + 5, 2), KAN);
  EXPECT_EQ(pairs_at(5, 1), TERM_PAIR_FIRST);
  // Erasing past the right edge is cut there.
  put_term_text(70, 2, -1, 1, "0123456789");
  EXPECT_EQ(erase_term_span(75, 2, 100), 0);
  EXPECT_EQ(std::string(term->current_screen->characters[2] + 70, 10), "01234     ");
}

TEST_F(TermOutput, ClearBlanksEverythingAndSetsTotalErase) {
  // A value other than 0 shows that cleared cells take this field and not a fixed zero.
  term->blank_attribute = 1;
  put_term_text(5, 5, -1, 7, KAN "q");
  queue_term_cell(1, 1, 0x81, (char)0x81, 0x82, (char)0x82);
  move_term_cursor(40, 20);
  refresh_term();
  EXPECT_EQ(clear_term(), 0);
  EXPECT_TRUE(term->total_erase);
  for (int y = 0; y < 24; y++)
    for (int x = 0; x < 80; x++) {
      ASSERT_EQ(attr_at(x, y), 1);
      ASSERT_EQ(char_at(x, y), ' ');
      ASSERT_EQ(pairs_at(x, y), 0);
      ASSERT_EQ(term->current_screen->terrain_attributes[y][x], 0);
    }
  int x, y;
  EXPECT_EQ(get_term_cursor(&x, &y), 0);
  // Neither coordinate of a usable cursor is negative, so a sum of 0 means column 0, row 0.
  EXPECT_EQ(x + y, 0);
}

TEST_F(TermOutput, CursorVisibilityAndSize) {
  EXPECT_EQ(set_term_cursor_visible(true), 0);
  // Setting the state it already has gives 1, while a real change gives 0.
  EXPECT_EQ(set_term_cursor_visible(true), 1);
  EXPECT_TRUE(get_term_cursor_visible());
  int width, height;
  get_term_size(&width, &height);
  EXPECT_EQ(width, 80);
  EXPECT_EQ(height, 24);
}

}  // namespace
