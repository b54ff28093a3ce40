// A memory terminal made current for each test, with helpers to look at what a refresh
// sent.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "terminal/memory_term.h"
#include "terminal/term.h"

// Two Shift-JIS characters used throughout: 漢 (8A BF) and 字 (8E 9A).
#define KAN "\x8a\xbf"
#define JI "\x8e\x9a"

typedef std::set<std::pair<int, int>> cell_set;  // (column, row)

class TermTest : public ::testing::Test {
 protected:
  memory_term memory;
  term_record *term = &memory.term;

  // An 80x24 terminal, activated, cleared and refreshed once so that tests start from a clean
  // display with nothing recorded.
  void SetUp() override { start(80, 24, 1024); }
  void TearDown() override { memory_term_nuke(&memory); }

  void start(int width, int height, int queue_size) {
    memory_term_init(&memory, width, height, queue_size);
    activate_term(term);
    clear_term();
    refresh_term();
    memory_term_clear_calls(&memory);
  }

  // Refreshes and checks that the display shows the current screen with no half
  // characters; gives refresh's result.
  int refresh_and_check() {
    int result = refresh_term();
    std::string why;
    EXPECT_TRUE(memory_term_display_matches(&memory, &why)) << why;
    return result;
  }

  // Every display cell that the recorded text, wipe and picture calls covered.
  cell_set drawn_cells() const {
    cell_set cells;
    for (const memory_term_call &call : memory.calls) {
      int count = call.count;
      if (call.kind == MEMORY_TERM_TEXT) {
        int state = 0;
        for (char byte : call.bytes)
          state = state == 1 ? 2 : (!(call.attribute & 0x80) && term_lead_byte(byte) ? 1 : 0);
        if (state == 1 && call.next_byte) count++;
      } else if (call.kind != MEMORY_TERM_WIPE && call.kind != MEMORY_TERM_PICTURE) {
        continue;
      }
      for (int i = 0; i < count; i++) cells.insert({call.column + i, call.row});
    }
    return cells;
  }

  uint8_t pairs_at(int column, int row) {
    uint8_t pairs = 0;
    get_term_cell_pairs(column, row, nullptr, nullptr, &pairs);
    return pairs;
  }

  char char_at(int column, int row) {
    char character = 0;
    get_term_cell(column, row, nullptr, &character);
    return character;
  }

  uint8_t attr_at(int column, int row) {
    uint8_t attribute = 0;
    get_term_cell(column, row, &attribute, nullptr);
    return attribute;
  }

  bool row_unchanged(int row) {
    return term->first_changed_column[row] > term->last_changed_column[row];
  }
};
