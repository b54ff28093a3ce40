// The memory terminal's own behaviour: the key script on the fake clock, starvation, and
// the display check.
#include <string>

#include "term_fixture.h"

namespace {

class MemoryTerm : public TermTest {
 protected:
  std::string read(int count, bool wait) {
    std::string keys;
    char key;
    for (int i = 0; i < count && take_term_key(&key, wait, true) == 0; i++) keys += key;
    return keys;
  }
};

TEST_F(MemoryTerm, KeysArriveWhenTheirTimeComes) {
  memory_term_type(&memory, "ab");
  memory_term_type_after(&memory, 30, "c");
  memory_term_type_after(&memory, 50, "d");
  EXPECT_EQ(read(5, false), "ab");
  // Delays move the clock: at 40 ms "c" is there, "d" (80 ms) is not.
  call_term_extra_hook(TERM_EXTRA_DELAY, 40);
  EXPECT_EQ(read(5, false), "c");
  // Waiting jumps to the next key.
  EXPECT_EQ(read(1, true), "d");
  EXPECT_EQ(memory.clock_ms, 80u);
  // Typing later counts from the clock when the script has run out.
  memory_term_type_after(&memory, 10, "e");
  EXPECT_EQ(memory.script.front().at, 90u);
}

TEST_F(MemoryTerm, KeysThatDoNotFitWaitForTheNextEvent) {
  memory_term_nuke(&memory);
  start(10, 2, 4);  // holds 3 keys
  memory_term_type(&memory, "12345");
  EXPECT_EQ(read(10, false), "12345");
}

void type_quit(memory_term *memory) { memory_term_type(memory, "q"); }

TEST_F(MemoryTerm, StarvedWaitGivesEscapeOrAsksTheHook) {
  EXPECT_EQ(read(1, true), "\x1b");
  EXPECT_EQ(memory.starved_total, 1);
  memory.starved_hook = type_quit;
  EXPECT_EQ(read(2, true), "qq");
  EXPECT_EQ(memory.starved_total, 3);
}

TEST_F(MemoryTerm, EndlessStarvationEndsTheProgram) {
  memory.starve_limit = 3;
  EXPECT_EXIT(read(10, true), ::testing::ExitedWithCode(1), "script is used up");
}

TEST_F(MemoryTerm, RecordingCanBeSwitchedOffButActionsAreCounted) {
  memory.recording = false;
  call_term_extra_hook(TERM_EXTRA_BELL, 0);
  call_term_extra_hook(TERM_EXTRA_BELL, 0);
  put_term_text(0, 0, -1, 1, "unrecorded");
  refresh_term();
  EXPECT_TRUE(memory.calls.empty());
  EXPECT_EQ(memory.extra_counts[TERM_EXTRA_BELL], 2);
  EXPECT_EQ(memory_term_display_row(&memory, 0).substr(0, 10), "unrecorded");
}

TEST_F(MemoryTerm, DisplayCheckFindsWhatRefreshHasNotSent) {
  put_term_text(0, 0, -1, 1, "unsent");
  std::string why;
  EXPECT_FALSE(memory_term_display_matches(&memory, &why));
  EXPECT_EQ(why, "a cell differs at column 0, row 0");
  refresh_term();
  EXPECT_TRUE(memory_term_display_matches(&memory, &why)) << why;
  EXPECT_EQ(memory_term_of(term), &memory);

  // A hook call that draws over half of a character leaves it broken.
  put_term_text(10, 1, -1, 1, KAN);
  refresh_term();
  term->text_hook(11, 1, 1, 1, "z");
  EXPECT_EQ(memory_term_broken_cells(&memory), 1);
  EXPECT_EQ(memory_term_display_cell(&memory, 10, 1).kind, MEMORY_CELL_BROKEN);
}

}  // namespace
