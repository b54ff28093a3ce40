// Refresh: only changed cells are sent, in runs, never half a double-byte character;
// cursors, tiles, total erase and forced redraws.
#include <random>
#include <string>
#include <vector>

#include "term_fixture.h"

namespace {

// Writes cells to a terminal whose hooks record their calls, then checks what a refresh sends and
// in how many runs. The pattern is to write, drop the calls recorded so far, refresh and read
// memory.calls, so the assertions see just what came after the clearing. cell_calls keeps the
// text, wipe and picture calls in their order and leaves out cursor and extra calls. The random
// test near the end works out the permitted cells from the old and current screens before a
// refresh, then compares them with what was sent.
class TermRefresh : public TermTest {
 protected:
  std::vector<memory_term_call> cell_calls() const {
    std::vector<memory_term_call> calls;
    for (const memory_term_call &call : memory.calls)
      if (call.kind == MEMORY_TERM_TEXT || call.kind == MEMORY_TERM_WIPE ||
          call.kind == MEMORY_TERM_PICTURE)
        calls.push_back(call);
    return calls;
  }
};

TEST_F(TermRefresh, SendsExactlyTheChangedCells) {
  struct {
    const char *name;
    std::vector<std::pair<int, int>> cells;
    int calls;  // runs expected
  } cases[] = {
      {"one cell", {{40, 12}}, 1},
      {"scattered", {{0, 0}, {79, 0}, {5, 7}, {60, 23}}, 4},
      {"adjacent", {{10, 3}, {11, 3}, {12, 3}}, 1},
      {"gap in a row", {{10, 4}, {12, 4}}, 2},
      {"corners", {{0, 0}, {79, 0}, {0, 23}, {79, 23}}, 4},
  };
  // A new letter for each case keeps a cell used twice from looking unchanged: (0, 0) gets 'b' in
  // "scattered" and 'e' in "corners", so it is sent both times.
  char next = 'a';
  for (const auto &c : cases) {
    cell_set expected;
    for (auto [x, y] : c.cells) {
      draw_term_cell(x, y, 4, next);
      expected.insert({x, y});
    }
    next++;
    memory_term_clear_calls(&memory);
    EXPECT_EQ(refresh_and_check(), 0);
    EXPECT_EQ(drawn_cells(), expected) << c.name;
    // Neighbouring changed cells share a call, so columns 10, 11 and 12 make one run, while
    // columns 10 and 12 with an untouched 11 between them make two.
    EXPECT_EQ((int)cell_calls().size(), c.calls) << c.name;
    EXPECT_EQ(memory_term_count_calls(&memory, MEMORY_TERM_EXTRA, TERM_EXTRA_REFRESH_DONE), 1);
  }
}

// The four cells are adjacent in one row, so only the change from attribute 2 to 3 at column 2 can
// end the first run.
TEST_F(TermRefresh, RunsSplitByAttribute) {
  put_term_text(0, 1, -1, 2, "ab");
  put_term_text(2, 1, -1, 3, "cd");
  refresh_and_check();
  auto calls = cell_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].bytes, "ab");
  EXPECT_EQ(calls[0].attribute, 2);
  EXPECT_EQ(calls[1].column, 2);
  EXPECT_EQ(calls[1].bytes, "cd");
  EXPECT_EQ(calls[1].attribute, 3);
}

TEST_F(TermRefresh, DoubleByteCharactersAreSentWhole) {
  put_term_text(5, 2, -1, 1, KAN);
  refresh_and_check();
  auto calls = cell_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].column, 5);
  EXPECT_EQ(calls[0].bytes, KAN);

  // One byte over the second half: the first half goes too, as a blank.
  memory_term_clear_calls(&memory);
  put_term_text(6, 2, -1, 1, "x");
  refresh_and_check();
  EXPECT_EQ(drawn_cells(), (cell_set{{5, 2}, {6, 2}}));
}

TEST_F(TermRefresh, RunEndsAfterFirstHalfWhoseSecondHalfIsUnchanged) {
  put_term_text(5, 2, -1, 1, KAN);
  refresh_term();
  memory_term_clear_calls(&memory);
  // "ab" goes to columns 3 and 4 and the same character is written over itself at 5 and 6. The
  // first half at 5 is sent again with the run although it did not change, and the unchanged
  // second half at 6 is not, which gives 3 bytes from column 3.
  put_term_text(3, 2, -1, 1, "ab" KAN);
  refresh_and_check();
  auto calls = cell_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].column, 3);
  EXPECT_EQ(calls[0].count, 3);
  EXPECT_EQ(calls[0].bytes, "ab\x8a");
  EXPECT_EQ(calls[0].next_byte, 0xBF) << "the second byte is readable after the run";
}

TEST_F(TermRefresh, NothingToDoSendsNothing) {
  put_term_text(0, 0, -1, 1, "hello");
  refresh_term();
  memory_term_clear_calls(&memory);
  // A result of 1 means the refresh found nothing to send; 0 is the result after one that did
  // something.
  EXPECT_EQ(refresh_term(), 1);
  // Writing the same text and attribute again must leave nothing to send, not even the closing
  // refresh-done call.
  put_term_text(0, 0, -1, 1, "hello");
  EXPECT_EQ(refresh_term(), 1);
  EXPECT_TRUE(memory.calls.empty());
}

TEST_F(TermRefresh, UnmappedTerminalIsNotDrawn) {
  put_term_text(0, 0, -1, 1, "hidden");
  term->mapped = false;
  // The refresh is refused before any hook runs, with the same result as when nothing changed. The
  // written text stays on the current screen for the refresh after the terminal is mapped again.
  EXPECT_EQ(refresh_term(), 1);
  EXPECT_TRUE(memory.calls.empty());
  term->mapped = true;
  refresh_and_check();
}

TEST_F(TermRefresh, CursorOnlyMoveSendsNoCell) {
  set_term_cursor_visible(true);
  refresh_term();
  memory_term_clear_calls(&memory);
  move_term_cursor(30, 10);
  EXPECT_EQ(refresh_term(), 0);
  // The exact list matters: the cursor hook, shape 1, then refresh done. A cell call, or a shape 0
  // ahead of them, would change the count.
  ASSERT_EQ(memory.calls.size(), 3u);
  EXPECT_EQ(memory.calls[0].kind, MEMORY_TERM_CURSOR);
  EXPECT_EQ(memory.calls[0].column, 30);
  EXPECT_EQ(memory.calls[0].row, 10);
  EXPECT_EQ(memory.calls[1].action, TERM_EXTRA_CURSOR_SHAPE);
  EXPECT_EQ(memory.calls[1].value, 1);
  EXPECT_EQ(memory.calls[2].action, TERM_EXTRA_REFRESH_DONE);
}

TEST_F(TermRefresh, SystemCursorHiddenOrUnusable) {
  // Invisible: shape 0 before drawing, the cursor hook at its cell, no shape 1.
  draw_term_cell(1, 1, 1, 'a');
  refresh_term();
  ASSERT_FALSE(memory.calls.empty());
  EXPECT_EQ(memory.calls[0].action, TERM_EXTRA_CURSOR_SHAPE);
  EXPECT_EQ(memory.calls[0].value, 0);
  EXPECT_EQ(memory_term_count_calls(&memory, MEMORY_TERM_CURSOR), 1);

  // Unusable: the cursor goes to the last column of its row.
  set_term_cursor_visible(true);
  move_term_cursor(70, 6);
  // Ten characters from column 70 fill columns 70 to 79, which leaves the cursor past the last
  // column and so unusable.
  add_term_text(-1, 1, "0123456789");
  memory_term_clear_calls(&memory);
  refresh_term();
  EXPECT_EQ(memory.cursor_column, 79);
  EXPECT_EQ(memory.cursor_row, 6);
  // One shape call in the whole refresh: although the cursor is set visible, being unusable keeps
  // it from getting the second call that would turn it on.
  EXPECT_EQ(memory_term_count_calls(&memory, MEMORY_TERM_EXTRA, TERM_EXTRA_CURSOR_SHAPE), 1);
}

TEST_F(TermRefresh, SoftCursorIsBigOverWideCellsAndErasedWhenMoved) {
  memory_term_use_front_end_flags(&memory);
  clear_term();
  put_term_text(10, 5, -1, 3, KAN);
  put_map_cell(20, 5, 0x85, (char)0x90);
  put_term_text(30, 5, -1, 3, "n");
  set_term_cursor_visible(true);
  struct {
    int column;
    memory_term_call_kind kind;
  } cases[] = {{10, MEMORY_TERM_BIG_CURSOR}, {20, MEMORY_TERM_BIG_CURSOR}, {30, MEMORY_TERM_CURSOR}};
  for (const auto &c : cases) {
    move_term_cursor(c.column, 5);
    refresh_and_check();
    EXPECT_EQ(memory.calls.back().action, TERM_EXTRA_REFRESH_DONE);
    // The cursor call comes just before the closing refresh-done call, after any cells. Counting
    // from the end also skips the text and tile that the first pass through the loop still has to
    // send.
    const memory_term_call &cursor = memory.calls[memory.calls.size() - 2];
    EXPECT_EQ(cursor.kind, c.kind) << c.column;
    EXPECT_EQ(cursor.column, c.column);
    memory_term_clear_calls(&memory);
  }

  // Moving off the double-byte character draws it again, whole, to take the cursor off.
  move_term_cursor(10, 5);
  refresh_term();
  memory_term_clear_calls(&memory);
  move_term_cursor(0, 0);
  refresh_and_check();
  auto calls = cell_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, MEMORY_TERM_TEXT);
  EXPECT_EQ(calls[0].column, 10);
  EXPECT_EQ(calls[0].count, 2);
  EXPECT_EQ(calls[0].bytes, KAN);

  // Off a tile: one picture.
  move_term_cursor(20, 5);
  refresh_term();
  memory_term_clear_calls(&memory);
  move_term_cursor(0, 0);
  refresh_term();
  ASSERT_EQ(cell_calls().size(), 1u);
  EXPECT_EQ(cell_calls()[0].kind, MEMORY_TERM_PICTURE);

  // Off the second half of the double-byte character or the tile's filler (a command menu
  // over the map leaves the cursor there): the whole character or tile is drawn again.
  struct {
    int column;
    memory_term_call_kind kind;
    // Text counts bytes, so the character at 10 and 11 has count 2. A tile is one picture with
    // count 1 although it covers columns 20 and 21.
    int start, count;
  } halves[] = {{11, MEMORY_TERM_TEXT, 10, 2}, {21, MEMORY_TERM_PICTURE, 20, 1}};
  for (const auto &h : halves) {
    move_term_cursor(h.column, 5);
    refresh_term();
    memory_term_clear_calls(&memory);
    move_term_cursor(0, 0);
    refresh_and_check();
    calls = cell_calls();
    ASSERT_EQ(calls.size(), 1u) << h.column;
    EXPECT_EQ(calls[0].kind, h.kind) << h.column;
    EXPECT_EQ(calls[0].column, h.start) << h.column;
    EXPECT_EQ(calls[0].count, h.count) << h.column;
    if (h.kind == MEMORY_TERM_TEXT) {
      EXPECT_EQ(calls[0].bytes, KAN);
    }
  }
}

TEST_F(TermRefresh, BlankLineOverTextIsOneWipe) {
  put_term_text(0, 8, -1, 3, "some text " KAN " more text");
  refresh_term();
  memory_term_clear_calls(&memory);
  // The erase covers 80 columns, but the wipe stops where the old text did: 10 + 2 + 10 = 22
  // cells. Columns 22 to 79 were blank already and are not sent.
  erase_term_span(0, 8, 80);
  refresh_and_check();
  auto calls = cell_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, MEMORY_TERM_WIPE);
  EXPECT_EQ(calls[0].column, 0);
  EXPECT_EQ(calls[0].count, 22);

  // Erased cells keep no pair flags, so they are not sent again.
  memory_term_clear_calls(&memory);
  draw_term_cell(40, 8, 1, 'z');
  refresh_term();
  // A first-half flag left behind at column 10 would make that cell go out again along with column
  // 40, since the row has changed.
  EXPECT_EQ(drawn_cells(), (cell_set{{40, 8}}));
}

// With always_text set, four cells of attribute 0 go out as one text call and no wipe.
TEST_F(TermRefresh, AlwaysTextSendsAttributeZeroAsText) {
  term->always_text = true;
  put_term_text(0, 0, -1, 0, "dark");
  refresh_and_check();
  EXPECT_EQ(memory_term_count_calls(&memory, MEMORY_TERM_TEXT), 1);
  EXPECT_EQ(memory_term_count_calls(&memory, MEMORY_TERM_WIPE), 0);
}

TEST_F(TermRefresh, TileAndFillerSendOnePicture) {
  memory_term_use_front_end_flags(&memory);
  clear_term();
  // The clear is refreshed and its calls dropped first, so that the total erase does not mix with
  // the three calls counted below.
  refresh_term();
  memory_term_clear_calls(&memory);
  move_term_cursor(9, 4);
  add_term_char(5, '<');
  add_map_cell(0x85, (char)0x90);
  add_term_char(5, '>');
  queue_term_cell(9, 4, 5, '<', 0x87, (char)0x88);  // terrain only for map cells; kept
  refresh_and_check();
  auto calls = cell_calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].bytes, "<");
  EXPECT_EQ(calls[1].kind, MEMORY_TERM_PICTURE);
  EXPECT_EQ(calls[1].column, 10);
  EXPECT_EQ(calls[1].count, 1);
  EXPECT_EQ(calls[1].attributes[0], 0x85);
  EXPECT_EQ(calls[2].bytes, ">");
  // The tile starts at 10 and its filler takes 11, so the next character lands at 12. The filler
  // gets no call of its own.
  EXPECT_EQ(calls[2].column, 12);

  // A change of terrain alone redraws a tile.
  memory_term_clear_calls(&memory);
  // The picture's own attribute and character are the ones already there; only the terrain pair
  // differs, and that has to be enough to mark the cell as changed.
  queue_term_cell(10, 4, 0x85, (char)0x90, 0x86, (char)0x81);
  refresh_term();
  calls = cell_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].terrain_attributes[0], 0x86);
}

TEST_F(TermRefresh, AllPicturesSendsRunsOfPlanes) {
  term->always_picture = true;
  // The full redraw gets the switch to pictures out of the way, so the calls checked below come
  // from the two writes alone.
  redraw_term();
  memory_term_clear_calls(&memory);
  put_term_text(4, 2, -1, 6, "xyz");
  draw_term_cell(10, 2, 6, 'q');
  refresh_and_check();
  auto calls = cell_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, MEMORY_TERM_PICTURE);
  EXPECT_EQ(calls[0].column, 4);
  EXPECT_EQ(calls[0].count, 3);
  EXPECT_EQ(calls[0].bytes, "xyz");
  // A picture run carries one attribute for each cell, unlike a text run, which has a single
  // attribute. The gap between columns 6 and 10 starts a second run.
  EXPECT_EQ(calls[0].attributes, (std::vector<uint8_t>{6, 6, 6}));
  EXPECT_EQ(calls[1].column, 10);
}

TEST_F(TermRefresh, IckyCornerIsNeverSent) {
  term->icky_corner = true;
  // The fourth letter falls on column 79 of row 23, the bottom right cell. It is stored on the
  // screen but left out of the run, which ends at 78.
  put_term_text(76, 23, -1, 2, "abcd");
  refresh_and_check();
  EXPECT_EQ(drawn_cells(), (cell_set{{76, 23}, {77, 23}, {78, 23}}));
  memory_term_clear_calls(&memory);
  draw_term_cell(79, 23, 3, 'z');
  refresh_term();
  EXPECT_TRUE(drawn_cells().empty());
  // Even a forced redraw has to pass over the corner.
  redraw_term();
  EXPECT_EQ(drawn_cells().count({79, 23}), 0u);
}

TEST_F(TermRefresh, TotalEraseClearsThenSendsWhatIsNotBlank) {
  put_term_text(0, 0, -1, 1, "left over");
  refresh_term();
  clear_term();
  put_term_text(2, 2, -1, 7, "new");
  memory_term_clear_calls(&memory);
  refresh_and_check();
  EXPECT_EQ(memory.calls.front().action, TERM_EXTRA_CLEAR);
  // The cells of "left over" are not wiped one by one, because the clear call has already emptied
  // the display. Only the three new cells follow it.
  EXPECT_EQ(drawn_cells(), (cell_set{{2, 2}, {3, 2}, {4, 2}}));
  EXPECT_FALSE(term->total_erase);
}

TEST_F(TermRefresh, RowDoneAfterEachChangedRowUnlessNeverRowDone) {
  draw_term_cell(0, 3, 1, 'a');
  draw_term_cell(0, 9, 1, 'b');
  refresh_term();
  std::vector<int> rows;
  for (const memory_term_call &call : memory.calls)
    if (call.kind == MEMORY_TERM_EXTRA && call.action == TERM_EXTRA_ROW_DONE) rows.push_back(call.value);
  // The row-done call carries the row number as its value, and untouched rows between 3 and 9 get
  // none.
  EXPECT_EQ(rows, (std::vector<int>{3, 9}));
  term->never_row_done = true;
  memory_term_clear_calls(&memory);
  draw_term_cell(0, 3, 1, 'c');
  refresh_term();
  EXPECT_EQ(memory_term_count_calls(&memory, MEMORY_TERM_EXTRA, TERM_EXTRA_ROW_DONE), 0);
}

TEST_F(TermRefresh, RedrawRectSendsWholeCharactersAndKeepsPendingChanges) {
  memory_term_use_front_end_flags(&memory);
  clear_term();
  put_term_text(0, 1, -1, 3, "abcd" KAN "efgh");  // 漢 in 4-5
  put_map_cell(10, 2, 0x85, (char)0x90);           // tile in 10-11
  refresh_term();
  // This text lies outside the rectangle and has not been refreshed yet. The redraw must send it
  // too and not lose track of it.
  put_term_text(60, 1, -1, 3, "pending");
  memory_term_clear_calls(&memory);

  // The rectangle starts on the second half of 漢 and on the tile's filler.
  redraw_term_rect(5, 1, 11, 2);
  std::string why;
  EXPECT_TRUE(memory_term_display_matches(&memory, &why)) << why;
  cell_set drawn = drawn_cells();
  for (int x = 4; x <= 11; x++) EXPECT_EQ(drawn.count({x, 1}), 1u) << "row 1 column " << x;
  EXPECT_EQ(drawn.count({10, 2}), 1u);
  for (int x = 60; x < 67; x++) EXPECT_EQ(drawn.count({x, 1}), 1u) << "pending column " << x;
  EXPECT_EQ(drawn.count({3, 1}), 0u);

  // Out-of-range corners are clipped.
  memory_term_clear_calls(&memory);
  EXPECT_EQ(redraw_term_rect(-5, -5, 500, 500), 0);
  EXPECT_TRUE(memory_term_display_matches(&memory, &why)) << why;
}

TEST(TermRefreshHooks, MissingHooksDoNothing) {
  term_record bare;
  init_term(&bare, 10, 3, 4);
  // With no current terminal, activating this one cannot call the hooks of a terminal left over
  // from another test.
  current_term = nullptr;
  activate_term(&bare);
  bare.soft_cursor = true;
  put_term_text(0, 0, -1, 1, KAN "x");
  set_term_cursor_visible(true);
  EXPECT_EQ(refresh_term(), 0);
  // With no big cursor hook set, the ordinary cursor hook stands in for it, so a soft cursor over
  // a double-byte character still has something to call.
  EXPECT_EQ(bare.big_cursor_hook, bare.cursor_hook);
  move_term_cursor(3, 1);
  EXPECT_EQ(refresh_term(), 0);
  nuke_term(&bare);
}

// Random writes of every kind, refreshed now and then: the display always ends up showing
// the current screen with no half character, and a refresh sends only cells that changed
// (or the other half of a double-byte character that did, or a first half in a changed
// row, which is always sent again).
class TermRefreshRandom : public TermRefresh, public ::testing::WithParamInterface<bool> {};

TEST_P(TermRefreshRandom, DisplayFollowsTheScreen) {
  bool front_end = GetParam();
  if (front_end) memory_term_use_front_end_flags(&memory);
  clear_term();
  refresh_term();
  // The seeds are fixed, so a failure at a given step comes back on the next run.
  std::mt19937 random(front_end ? 7 : 11);
  auto below = [&](int n) { return (int)(random() % (unsigned)n); };
  // There are eight entries to match below(8). The run of three 0x81 bytes leaves one without a
  // partner, which tests a first half that has no second.
  const char *texts[] = {KAN, "ab", KAN JI, "x" KAN "y", "\x81\x81\x81", " ", "hello world", JI "!"};
  for (int step = 0; step < 3000; step++) {
    int x = below(80), y = below(24);
    uint8_t attribute = (uint8_t)below(3);
    switch (below(8)) {
      case 0:
      case 1:
        // The length runs from -1, the whole string, to 10, so a write can be cut in the middle of
        // a double-byte character or be empty.
        put_term_text(x, y, below(12) - 1, attribute, texts[below(8)]);
        break;
      case 2:
        draw_term_cell(x, y, attribute, (char)('a' + below(26)));
        break;
      case 3:
        // A tile, or a half-width katakana map character.
        if (below(2))
          put_map_cell(x, y, (uint8_t)(0x80 + below(4)), (char)(0x80 + below(3)));
        else
          put_map_cell(x, y, attribute, (char)(0xB1 + below(3)));
        break;
      case 4:
        put_map_cell(x, y, attribute, (char)('A' + below(3)));
        break;
      case 5:
        erase_term_span(x, y, below(6));
        break;
      case 6:
        // Only 4 values of 40 do anything. Rare clears matter because the sent cells are not
        // compared after a total erase.
        switch (below(40)) {
          case 0: clear_term(); break;
          case 1: redraw_term_rect(x, y, x + below(10), y + below(3)); break;
          case 2: save_term(); break;
          case 3: restore_term(); break;
        }
        break;
      case 7:
        // Two times in three the refresh is skipped, so about one step in 24 refreshes, and
        // changes from many writes pile up in between.
        if (below(3)) break;
        // Refresh, checking what was sent against what differed.
        bool erase = term->total_erase;
        cell_set allowed;
        // The flag, the screens and the changed spans must be read before the refresh, which
        // clears total_erase and brings the old screen up to date.
        const term_screen *old_screen = term->old_screen, *screen = term->current_screen;
        for (int row = 0; row < 24; row++)
          for (int column = 0; column < 80; column++) {
            // A cell outside the recorded span of its row is not permitted even if it differs,
            // unless it is the second half of a permitted first half.
            bool in_span = row >= term->first_changed_row && row <= term->last_changed_row &&
                           column >= term->first_changed_column[row] &&
                           column <= term->last_changed_column[row];
            bool differs = old_screen->attributes[row][column] != screen->attributes[row][column] ||
                           old_screen->characters[row][column] != screen->characters[row][column] ||
                           old_screen->pair_flags[row][column] != screen->pair_flags[row][column] ||
                           (front_end && (old_screen->terrain_attributes[row][column] !=
                                              screen->terrain_attributes[row][column] ||
                                          old_screen->terrain_characters[row][column] !=
                                              screen->terrain_characters[row][column]));
            bool first_half = screen->pair_flags[row][column] & TERM_PAIR_FIRST;
            if ((in_span && (differs || first_half))) {
              allowed.insert({column, row});
              // The second half goes with its first even when it is unchanged or lies just beyond
              // the span.
              if (first_half) allowed.insert({column + 1, row});
            }
          }
        memory_term_clear_calls(&memory);
        refresh_term();
        std::string why;
        // This catches cells that should have been sent and were not; the comparison with the
        // permitted set below only catches cells sent needlessly.
        ASSERT_TRUE(memory_term_display_matches(&memory, &why)) << why << " at step " << step;
        ASSERT_EQ(memory_term_broken_cells(&memory), 0);
        // After a total erase cells are sent whether or not they differ from the old screen, so
        // the permitted set does not apply and the loop goes on to the next step.
        if (erase) continue;
        for (auto cell : drawn_cells())
          ASSERT_EQ(allowed.count(cell), 1u)
              << "column " << cell.first << " row " << cell.second << " sent unchanged, step " << step;
        break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, TermRefreshRandom, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "FrontEnd" : "Text"; });

}  // namespace
