// The interface layer's steady costs: reading ordinary keys while many macros are defined
// (the first-key flags refuse them without a search), logging messages (fixed rings, no
// allocation), and applying pref lines.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/pref_file.h"
#include "terminal/term.h"

namespace {

// A main terminal without hooks: keys are queued before they are read.
struct bench_keys {
  term_record term;
  bench_keys() {
    init_term(&term, 80, 24, 1024);
    term.never_bored = true;
    // Start from a quiet key reader whatever ran before in this process.
    key_flush_requested = false;
    pending_keymap_keys = -1;
    macro_expansion_active = false;
    trigger_text_skipping = false;
    key_scan_mode = false;
    key_raw_mode = false;
    current_term = nullptr;
    activate_term(&term);
    term_list[0] = &term;
    init_macro_tables();
    char pattern[8] = {31, 'x', 0, 0, 13, 0};
    for (int i = 0; i < 255; i++) {
      pattern[2] = "0123456789ABCDEF"[i / 16];
      pattern[3] = "0123456789ABCDEF"[i % 16];
      add_macro(pattern, "8");
    }
  }
  ~bench_keys() {
    free_macros_and_keymaps();
    term_list[0] = nullptr;
    current_term = nullptr;
    nuke_term(&term);
  }
};

void BM_ReadOrdinaryKeysWithMacros(benchmark::State &state) {
  bench_keys keys;
  for (auto _ : state) {
    for (int i = 0; i < 100; i++) queue_term_key(static_cast<char>('a' + i % 26));
    for (int i = 0; i < 100; i++) benchmark::DoNotOptimize(read_key());
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ReadOrdinaryKeysWithMacros);

void BM_AddMessage(benchmark::State &state) {
  init_message_log();
  std::string texts[64];
  for (int i = 0; i < 64; i++) texts[i] = "あなたは敵を攻撃した。 (" + std::to_string(i * 7919) + ")";
  int n = 0;
  for (auto _ : state) add_message(texts[n++ % 64].c_str(), MSG_HIT);
  state.SetItemsProcessed(state.iterations());
  free_message_log();
}
BENCHMARK(BM_AddMessage);

void BM_ApplyPrefLines(benchmark::State &state) {
  init_macro_tables();
  uint8_t colors[256][4];
  pref_targets.color_table = colors;
  const char *lines[] = {"V:17:7:204:204:204", "M:5:R", "A:.4", "P:^_Sx4B\\r", "C:0:h", "E:21:12", "S:49:4:42"};
  char line[64];
  for (auto _ : state) {
    for (const char *text : lines) {
      std::strcpy(line, text);
      benchmark::DoNotOptimize(apply_pref_line(line));
    }
  }
  state.SetItemsProcessed(state.iterations() * 7);
  pref_targets.color_table = nullptr;
  free_macros_and_keymaps();
}
BENCHMARK(BM_ApplyPrefLines);

}  // namespace
