// Refresh of an 80x24 terminal set up as the front end sets up its terminals, with hooks
// that only count their calls: nothing changed, one cell changed, the whole screen changed.
// Each changing case includes the writes that make the change.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "terminal/term.h"

namespace {

long hook_calls = 0;

void count_cursor(int, int) { hook_calls++; }
void count_wipe(int, int, int) { hook_calls++; }
void count_text(int, int, int, uint8_t, const char *) { hook_calls++; }
void count_picture(int, int, int, const uint8_t *, const char *, const uint8_t *, const char *) {
  hook_calls++;
}
int count_extra(int, int) {
  hook_calls++;
  return 0;
}

// A main-window terminal with a screen of text in a few colors, shown once.
struct bench_term {
  term_record term;
  bench_term() {
    init_term(&term, 80, 24, 1024);
    term.soft_cursor = true;
    term.high_bit_picture = true;
    term.blank_attribute = 1;
    term.extra_hook = count_extra;
    term.cursor_hook = count_cursor;
    term.big_cursor_hook = count_cursor;
    term.wipe_hook = count_wipe;
    term.text_hook = count_text;
    term.picture_hook = count_picture;
    current_term = nullptr;
    activate_term(&term);
    clear_term();
    fill(0);
    refresh_term();
  }
  ~bench_term() { nuke_term(&term); }

  // Every cell differs between frame 0 and frame 1: each row has eight runs of ten cells
  // in different colors.
  void fill(int frame) {
    char text[11];
    for (int row = 0; row < 24; row++)
      for (int run = 0; run < 8; run++) {
        for (int i = 0; i < 10; i++) text[i] = (char)('a' + (row + run + i + frame) % 26);
        text[10] = 0;
        put_term_text(run * 10, row, 10, (uint8_t)(1 + (run + frame) % 15), text);
      }
  }
};

void BM_RefreshUnchanged(benchmark::State &state) {
  bench_term bench;
  long before = hook_calls;
  for (auto _ : state) benchmark::DoNotOptimize(refresh_term());
  if (hook_calls != before) state.SkipWithError("an unchanged refresh called a hook");
}
BENCHMARK(BM_RefreshUnchanged);

void BM_RefreshOneCell(benchmark::State &state) {
  bench_term bench;
  int frame = 0;
  for (auto _ : state) {
    frame ^= 1;
    draw_term_cell(40, 12, 3, frame ? 'x' : 'y');
    benchmark::DoNotOptimize(refresh_term());
  }
}
BENCHMARK(BM_RefreshOneCell);

void BM_RefreshFullScreen(benchmark::State &state) {
  bench_term bench;
  int frame = 0;
  for (auto _ : state) {
    frame ^= 1;
    bench.fill(frame);
    benchmark::DoNotOptimize(refresh_term());
  }
}
BENCHMARK(BM_RefreshFullScreen);

}  // namespace
