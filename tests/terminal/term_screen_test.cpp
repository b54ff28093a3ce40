// Life cycle, saving and restoring the screen, and resizing.
#include <cstring>
#include <string>
#include <vector>

#include "term_fixture.h"

namespace {

// Checks that a terminal's contents and bookkeeping survive saving, restoring, resizing and
// activation. The fixture tests work on the shared 80 by 24 terminal and look at its screens and
// changed spans directly, then refresh to see that the display follows. The plain tests build
// their own terminals or screens, so they have to release them, and the life-cycle test sets
// current_term to null before it starts. Its hooks append to one shared log, which is cleared
// before each part that reads it.
class TermScreen : public TermTest {};

TEST_F(TermScreen, SaveAndRestoreBringBackScreenAndCursor) {
  put_term_text(3, 3, -1, 5, "saved " KAN);
  move_term_cursor(10, 11);
  set_term_cursor_visible(true);
  refresh_term();
  EXPECT_EQ(save_term(), 0);

  clear_term();
  put_term_text(0, 3, -1, 2, "something else entirely");
  move_term_cursor(1, 1);
  // This refresh uses up the total erase asked for by clear_term, so the checks after the restore
  // show that restoring does not ask for one itself.
  refresh_and_check();
  memory_term_clear_calls(&memory);

  EXPECT_EQ(restore_term(), 0);
  EXPECT_FALSE(term->total_erase);
  // Six letters and the two bytes of the character make 8, from column 3; the first half is
  // therefore at column 9.
  EXPECT_EQ(std::string(term->current_screen->characters[3] + 3, 8), "saved " KAN);
  EXPECT_EQ(pairs_at(9, 3), TERM_PAIR_FIRST);
  int x, y;
  EXPECT_EQ(get_term_cursor(&x, &y), 0);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 11);
  EXPECT_EQ(term->first_changed_row, 0);
  // Restoring marks all 24 rows as changed and lets the refresh find the real differences, so no
  // clear call is needed.
  EXPECT_EQ(term->last_changed_row, 23);
  refresh_and_check();
  EXPECT_EQ(memory_term_count_calls(&memory, MEMORY_TERM_EXTRA, TERM_EXTRA_CLEAR), 0);

  // The saved copy stays for the next restore.
  clear_term();
  restore_term();
  EXPECT_EQ(char_at(3, 3), 's');
}

TEST_F(TermScreen, RestoreWithoutSaveDoesNothing) {
  put_term_text(0, 0, -1, 1, "kept");
  // The refusal is -1 and the current screen is left as it was.
  EXPECT_EQ(restore_term(), -1);
  EXPECT_EQ(char_at(0, 0), 'k');
}

TEST_F(TermScreen, ResizeKeepsTheOverlap) {
  put_term_text(0, 0, -1, 3, "top left");
  put_term_text(70, 20, -1, 3, "far away");
  save_term();
  move_term_cursor(50, 5);
  EXPECT_EQ(resize_term(40, 10), 0);
  int width, height;
  get_term_size(&width, &height);
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 10);
  EXPECT_EQ(std::string(term->current_screen->characters[0], 8), "top left");
  EXPECT_EQ(std::string(term->saved_screen->characters[0], 8), "top left");
  // The cursor was at column 50 and the new width is 40. The cursor is reported as unusable and
  // not pulled back inside.
  EXPECT_NE(get_term_cursor(nullptr, nullptr), 0) << "cursor outside the new size";
  EXPECT_TRUE(term->total_erase);
  EXPECT_EQ(term->last_changed_row, 9);
  EXPECT_EQ(term->last_changed_column[9], 39);
  refresh_and_check();

  // Growing again: the kept cells are still there, the rest is new.
  EXPECT_EQ(resize_term(100, 30), 0);
  EXPECT_EQ(std::string(term->current_screen->characters[0], 8), "top left");
  // The shrink cut off "far away", and growing does not bring it back: the cell is new and holds
  // 0.
  EXPECT_EQ(char_at(70, 20), 0);
  // The saved screen went through both resizes too, so it can still be restored at 100 by 30.
  restore_term();
  EXPECT_EQ(char_at(0, 0), 't');
  refresh_and_check();
}

TEST_F(TermScreen, ResizeThatCutsACharacterLeavesABlank) {
  put_term_text(38, 2, -1, 1, "a" KAN);  // 漢 in 39-40
  resize_term(40, 24);
  // The new last column is 39, which holds only the first half. It becomes a blank without pair
  // flags, since a lone half must not be drawn.
  EXPECT_EQ(char_at(39, 2), ' ');
  EXPECT_EQ(pairs_at(39, 2), 0);
  EXPECT_EQ(char_at(38, 2), 'a');
}

TEST_F(TermScreen, ResizeRefusalsAndLimits) {
  // The results differ: 1 for a size that is already set, -1 for a refusal, 0 for a change. Zero
  // or negative sizes are refused, while sizes over 255 are cut to 255.
  EXPECT_EQ(resize_term(80, 24), 1);
  EXPECT_FALSE(term->total_erase) << "a same-size resize changed something";
  EXPECT_EQ(resize_term(0, 24), -1);
  EXPECT_EQ(resize_term(80, -3), -1);
  EXPECT_EQ(resize_term(300, 1000), 0);
  int width, height;
  get_term_size(&width, &height);
  EXPECT_EQ(width, 255);
  EXPECT_EQ(height, 255);
  // Five characters from column 250 end at 254, the last column, on the last row.
  put_term_text(250, 254, -1, 1, "edge!");
  EXPECT_EQ(char_at(254, 254), '!');
  refresh_and_check();
  term->fixed_shape = true;
  EXPECT_EQ(resize_term(80, 24), -1);
  get_term_size(&width, &height);
  EXPECT_EQ(width, 255);
}

TEST(TermInit, SizesAreClampedAndEverythingStartsChanged) {
  term_record term;
  // Here, unlike in resize_term, a height of 0 is raised to 1, and the key queue size of 0 is
  // raised to at least 2.
  init_term(&term, 400, 0, 0);
  EXPECT_EQ(term.width, 255);
  EXPECT_EQ(term.height, 1);
  EXPECT_GE(term.key_size, 2);
  EXPECT_TRUE(term.total_erase);
  EXPECT_EQ(term.blank_character, ' ');
  EXPECT_EQ(term.first_changed_row, 0);
  EXPECT_EQ(term.last_changed_column[0], 254);
  nuke_term(&term);
  EXPECT_EQ(term.current_screen, nullptr);
}

// Records the life-cycle hooks and activate actions of two terminals.
std::vector<std::string> lifecycle_log;
void log_init(term_record *term) { lifecycle_log.push_back("init " + std::to_string(term->width)); }
void log_nuke(term_record *term) { lifecycle_log.push_back("nuke " + std::to_string(term->width)); }
// The hook is not told which terminal it serves, so the width of current_term identifies it: 10 or
// 20. Value 1 is switching on and 0 is switching off.
int log_extra(int action, int value) {
  if (action == TERM_EXTRA_ACTIVATE)
    lifecycle_log.push_back("activate " + std::to_string(current_term->width) + " " +
                            std::to_string(value));
  return 0;
}

TEST(TermLifeCycle, ActivateRunsInitOnceAndTellsBothTerminals) {
  term_record first, second;
  init_term(&first, 10, 5, 4);
  init_term(&second, 20, 5, 4);
  for (term_record *term : {&first, &second}) {
    term->init_hook = log_init;
    term->nuke_hook = log_nuke;
    term->extra_hook = log_extra;
  }
  lifecycle_log.clear();
  current_term = nullptr;
  EXPECT_EQ(activate_term(&first), 0);
  EXPECT_TRUE(first.active);
  EXPECT_TRUE(first.mapped);
  EXPECT_EQ(activate_term(&first), 1);
  EXPECT_EQ(activate_term(&second), 0);
  EXPECT_EQ(activate_term(&first), 0);
  // The old terminal gets its 0 before the new one is set up, hence "activate 10 0" ahead of "init
  // 20". The repeated call for the first terminal returns 1 and logs nothing, and coming back to
  // it later logs no second "init 10".
  std::vector<std::string> expected = {"init 10",       "activate 10 1", "activate 10 0", "init 20",
                                       "activate 20 1", "activate 20 0", "activate 10 1"};
  EXPECT_EQ(lifecycle_log, expected);

  lifecycle_log.clear();
  nuke_term(&second);
  nuke_term(&first);
  EXPECT_EQ(lifecycle_log, (std::vector<std::string>{"nuke 20", "nuke 10"}));
  EXPECT_FALSE(first.active);
  // Freeing the current terminal must also reset the global pointer, which would otherwise point
  // to a freed terminal.
  EXPECT_EQ(current_term, nullptr);

  // A terminal never activated is freed without its nuke hook.
  term_record idle;
  init_term(&idle, 5, 5, 4);
  idle.nuke_hook = log_nuke;
  lifecycle_log.clear();
  nuke_term(&idle);
  EXPECT_TRUE(lifecycle_log.empty());
}

TEST(TermScreenCopy, CopiesTheRegionAndTheCursor) {
  term_screen *source = alloc_term_screen(6, 3);
  term_screen *destination = alloc_term_screen(4, 2);
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 6; x++) {
      source->attributes[y][x] = (uint8_t)(10 * y + x);
      source->characters[y][x] = (char)('a' + x);
      source->pair_flags[y][x] = 1;
      source->terrain_attributes[y][x] = 7;
      source->terrain_characters[y][x] = 'T';
    }
  source->cursor_column = 5;
  source->cursor_visible = true;
  copy_term_screen(source, destination, 4, 2);
  // Row 1, column 3 was filled with 10 * 1 + 3 = 13, so a copy that mixed up rows and columns
  // would show here.
  EXPECT_EQ(destination->attributes[1][3], 13);
  EXPECT_EQ(destination->characters[1][3], 'd');
  EXPECT_EQ(destination->terrain_characters[0][0], 'T');
  // The cursor is copied as it stands, even though column 5 lies outside the 4 columns of the
  // destination.
  EXPECT_EQ(destination->cursor_column, 5);
  EXPECT_TRUE(destination->cursor_visible);
  EXPECT_EQ(free_term_screen(source), nullptr);
  free_term_screen(destination);
  EXPECT_EQ(alloc_term_screen(0, 3), nullptr);
}

}  // namespace
