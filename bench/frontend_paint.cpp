// Painting into a window's backing image through the front end's hooks: a full 80x24 screen of
// text (Japanese and ASCII, several colors, character by character as the windows draw by
// default), and a full 198x66 level map of 16x16 tiles drawn over their terrain through the
// mask. Each iteration redraws every cell.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>

#include <cstdlib>
#include <string>

#include "frontend/display_colors.h"
#include "frontend/display_settings.h"
#include "frontend/settings.h"
#include "frontend/sjis_text.h"
#include "frontend/term_hooks.h"
#include "frontend/term_window.h"
#include "frontend/tiles.h"
#include "support/memory.h"

namespace {

// Qt's application object, made once on the offscreen platform unless one is chosen.
void ensure_application() {
  static QApplication *application = nullptr;
  if (application) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "tessarine_bench";
  static char *argv[] = {name, nullptr};
  application = new QApplication(argc, argv);
  QFont::insertSubstitution(sjis_to_qstring("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
  init_display_colors();
}

// A window as the settings make it by default (8x15 cells, bizarre drawing) with a terminal.
term_window *make_window(int index, int columns, int rows, int cell_width, int cell_height) {
  ensure_application();
  term_window *w = &term_windows[index];
  copy_text_bounded(w->font_desc.face, "ＭＳ ゴシック", sizeof w->font_desc.face);
  w->font_desc.height = 15;
  w->border_left = w->border_right = w->border_top = w->border_bottom = 2;
  w->bizarre = true;
  create_window_font(w);
  w->tile_width = cell_width;
  w->tile_height = cell_height;
  init_term(&w->term, columns, rows, 64);
  install_term_hooks(w);
  resize_backing_image(w, columns * cell_width + 4, rows * cell_height + 4);
  current_term = nullptr;
  activate_term(&w->term);
  return w;
}

void release_window(term_window *w) {
  current_term = nullptr;
  nuke_term(&w->term);
  *w = term_window();
}

void BM_PaintTextScreen(benchmark::State &state) {
  term_window *w = make_window(0, 80, 24, 8, 15);
  static const char *const lines[] = {
      "あなたは町の広場に立っている。北に武器屋、東に雑貨屋が見える。",
      "The quick brown fox jumps over the lazy dog. 0123456789 !\"#$%&'()",
      "体力: 120/120  魔力: 35/40  レベル 12  経験 4520  所持金 1830",
  };
  for (int row = 0; row < 24; row++) {
    const char *line = lines[row % 3];
    put_term_text(0, row, -1, (uint8_t)(1 + row % 15), line);
    // Fill the rest of the row so that every cell holds a character.
    int column = 0;
    get_term_cursor(&column, nullptr);
    for (; column < 80; column++) put_term_char(column, row, 1, (char)('a' + column % 26));
  }
  refresh_term();  // renders every glyph once, as a running game has
  for (auto _ : state) {
    redraw_term();
    benchmark::DoNotOptimize(w->backing.constBits());
  }
  state.SetItemsProcessed(state.iterations() * 80 * 24);
  release_window(w);
}
BENCHMARK(BM_PaintTextScreen)->Unit(benchmark::kMillisecond);

void BM_PaintTileMap(benchmark::State &state) {
  term_window *w = make_window(0, 198, 66, 16, 16);
  static std::string graf;
  const char *lib = std::getenv("TESSARINE_LIB");
  graf = std::string(lib ? lib : TESSARINE_BUILD_LIB) + "/xtra/graf";
  graf_dir = duplicate_string(graf.c_str());
  graphics_mode_wanted = GRAPHICS_ORVEN;
  if (!load_tile_graphics()) {
    state.SkipWithError("the 16x16 tiles could not be loaded");
    release_window(w);
    return;
  }
  // Every grid a tile over a floor tile; every fourth one a monster or object on top.
  for (int row = 0; row < 66; row++)
    for (int column = 0; column < 198; column++) {
      bool thing = (row + column) % 4 == 0;
      uint8_t attribute = (uint8_t)(0x80 | (thing ? 1 + (row % 10) : 0));
      char character = (char)(0x80 | (thing ? column % 32 : 1));
      queue_term_cell(column, row, attribute, character, 0x80, (char)0x81);
    }
  refresh_term();
  for (auto _ : state) {
    redraw_term();
    benchmark::DoNotOptimize(w->backing.constBits());
  }
  state.SetItemsProcessed(state.iterations() * 198 * 66);
  free_tile_graphics();
  graphics_mode_in_effect = GRAPHICS_NONE;
  graf_dir = static_cast<char *>(free_memory(graf_dir));
  release_window(w);
}
BENCHMARK(BM_PaintTileMap)->Unit(benchmark::kMillisecond);

}  // namespace
