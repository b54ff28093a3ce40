// The drawing hooks: text, double-byte characters, the backslash, tiles over terrain, and the
// extra actions.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>

#include "frontend/display_colors.h"
#include "frontend/display_settings.h"
#include "frontend/level_overview.h"
#include "frontend/settings.h"
#include "frontend/term_hooks.h"
#include "frontend/tiles.h"
#include "frontend_fixture.h"

namespace {

class PaintTest : public ::testing::Test {
 protected:
  term_window *w = nullptr;
  void SetUp() override {
    w = make_test_window(0, 20, 4, 8, 16);
    // Cells exactly the font's, so that the one-shot path can be chosen.
    w->tile_width = w->font_cell_width;
    w->tile_height = w->font_cell_height;
    resize_backing_image(w, 20 * w->tile_width + 4, 4 * w->tile_height + 4);
    show_backslash = true;
    bigtile_mode = false;
    graphics_mode_in_effect = GRAPHICS_NONE;
  }
  void TearDown() override {
    free_tile_graphics();
    graphics_mode_in_effect = GRAPHICS_NONE;
    free_test_window(w);
  }
  void blank() { w->backing.fill(Qt::black); }
};

TEST_F(PaintTest, ARunEndingInALeadByteDrawsTheWholeCharacter) {
  for (bool bizarre : {true, false}) {
    SCOPED_TRACE(bizarre ? "bizarre" : "one shot");
    w->bizarre = bizarre;
    blank();
    term_hook_text(3, 1, 1, 1, "漢");  // the run holds only the first byte
    EXPECT_TRUE(has_ink(cell_image(w, 3, 1)));
    EXPECT_TRUE(has_ink(cell_image(w, 4, 1)));
    EXPECT_FALSE(has_ink(cell_image(w, 5, 1)));
    // A first byte in the last column is never completed from the next row.
    blank();
    term_hook_text(19, 1, 1, 1, "漢");
    EXPECT_FALSE(has_ink(cell_image(w, 19, 1)));
    EXPECT_FALSE(has_ink(cell_image(w, 0, 2)));
  }
}

TEST_F(PaintTest, BackslashIsAMirroredSlashOnlyCharacterByCharacter) {
  auto draw = [&](const char *text) {
    blank();
    term_hook_text(0, 0, 1, 1, text);
    return cell_image(w, 0, 0);
  };
  w->bizarre = true;
  QImage mirrored_slash = draw("/").mirrored(true, false);
  QImage bizarre_backslash = draw("\\");
  show_backslash = false;
  QImage bizarre_font_glyph = draw("\\");
  show_backslash = true;
  w->bizarre = false;
  QImage one_shot_backslash = draw("\\");

  EXPECT_TRUE(has_ink(bizarre_backslash));
  EXPECT_EQ(bizarre_backslash, mirrored_slash);
  // Without the mirrored slash the byte shows as the Japanese font shows it.
  EXPECT_EQ(one_shot_backslash, bizarre_font_glyph);
  EXPECT_NE(one_shot_backslash, mirrored_slash);
}

TEST_F(PaintTest, RefreshDrawsTheTerminalsTextInItsColors) {
  w->bizarre = true;
  put_term_text(0, 0, -1, 4, "ab漢字");
  put_term_text(0, 2, -1, 1, "x");
  refresh_term();
  for (int column : {0, 1, 2, 3, 4, 5}) EXPECT_TRUE(has_ink(cell_image(w, column, 0))) << column;
  EXPECT_FALSE(has_ink(cell_image(w, 6, 0)));
  // Color 4 (red) draws red pixels only.
  QImage a = cell_image(w, 0, 0);
  for (int y = 0; y < a.height(); y++)
    for (int x = 0; x < a.width(); x++) {
      QRgb p = a.pixel(x, y);
      EXPECT_EQ(qGreen(p), 0);
      EXPECT_EQ(qBlue(p), 0);
    }
  // The cursor frame is drawn in color 11 around its cell.
  set_term_cursor_visible(true);
  move_term_cursor(10, 3);
  refresh_term();
  QRect cell = cell_rect(w, 10, 3, 1);
  EXPECT_EQ(w->backing.pixel(cell.topLeft()) & 0xFFFFFF, display_colors[11] & 0xFFFFFF);
  EXPECT_EQ(w->backing.pixel(cell.bottomRight()) & 0xFFFFFF, display_colors[11] & 0xFFFFFF);
}

TEST_F(PaintTest, BigTileBlockAndDeleteByteAreSolidBlocks) {
  w->bizarre = true;
  bigtile_mode = true;
  term_hook_text(0, 0, 2, 1, "■");
  QImage block = cell_image(w, 0, 0, 2);
  EXPECT_EQ(block.pixel(0, 0) & 0xFFFFFF, display_colors[1] & 0xFFFFFF);
  EXPECT_EQ(block.pixel(block.width() - 1, block.height() - 1) & 0xFFFFFF, display_colors[1] & 0xFFFFFF);
  term_hook_text(5, 0, 1, 1, "\x7f");
  EXPECT_EQ(w->backing.pixel(cell_rect(w, 5, 0, 1).center()) & 0xFFFFFF, display_colors[1] & 0xFFFFFF);
}

// Two 4x4 tiles: a green floor at (0,0) and at (0,1) a red monster whose left half is
// transparent (black in the tile, white in the mask).
void install_test_tiles() {
  free_tile_graphics();
  QImage tiles(8, 4, QImage::Format_RGB32), mask(8, 4, QImage::Format_RGB32);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 8; x++) {
      bool floor = x < 4, hole = !floor && x < 6;
      tiles.setPixel(x, y, floor ? qRgb(0, 200, 0) : hole ? qRgb(0, 0, 0) : qRgb(220, 0, 0));
      mask.setPixel(x, y, floor || hole ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
  tile_bitmap.loaded = mask_bitmap.loaded = true;
  tile_bitmap.width = mask_bitmap.width = 8;
  tile_bitmap.height = mask_bitmap.height = 4;
  tile_bitmap.image = tiles;
  mask_bitmap.image = mask;
  tile_source_width = tile_source_height = 4;
}

TEST_F(PaintTest, MaskedTilesShowTheTerrainThroughTheHole) {
  install_test_tiles();
  graphics_mode_in_effect = GRAPHICS_ORVEN;
  uint8_t monster_attribute = 0x80, floor_attribute = 0x80;
  char monster = (char)0x81, floor = (char)0x80;
  for (int cell : {4, 8}) {  // tiles at their own size, then stretched to 8x8
    SCOPED_TRACE(cell);
    w->tile_width = w->tile_height = cell;
    blank();
    term_hook_picture(1, 1, 1, &monster_attribute, &monster, &floor_attribute, &floor);
    QImage drawn = cell_image(w, 1, 1);
    int half = cell / 2;
    for (int y = 0; y < cell; y++) {
      EXPECT_EQ(drawn.pixel(0, y) & 0xFFFFFF, 0x00C800u);               // hole: the floor
      EXPECT_EQ(drawn.pixel(half - 1, y) & 0xFFFFFF, 0x00C800u);
      EXPECT_EQ(drawn.pixel(cell - 1, y) & 0xFFFFFF, 0xDC0000u);        // the monster
      EXPECT_EQ(drawn.pixel(half + cell / 4, y) & 0xFFFFFF, 0xDC0000u);
    }
    // The same tile as its terrain is drawn once, as the terrain.
    term_hook_picture(2, 1, 1, &floor_attribute, &floor, &floor_attribute, &floor);
    EXPECT_EQ(cell_image(w, 2, 1).pixel(cell - 1, 0) & 0xFFFFFF, 0x00C800u);
  }
  // The 8x8 mode copies the tile alone: its transparent part stays black.
  graphics_mode_in_effect = GRAPHICS_OLD;
  w->tile_width = w->tile_height = 4;
  term_hook_picture(1, 1, 1, &monster_attribute, &monster, &floor_attribute, &floor);
  EXPECT_EQ(cell_image(w, 1, 1).pixel(0, 0) & 0xFFFFFF, 0u);
}

// A run of tiles 6 pixels wide (no multiple of the four pixels drawn at once), big tiles
// overlapping their next cell, and tiles cut by every edge of the image, against the
// scaled sheet pixel by pixel.
TEST_F(PaintTest, RunsOfTilesMatchTheSheetAndAreCutAtTheImageEdges) {
  install_test_tiles();
  graphics_mode_in_effect = GRAPHICS_ORVEN;
  const scaled_tile_sheet *sheet = tile_sheet_for_size(6, 6);
  ASSERT_NE(sheet, nullptr);
  const uint8_t attributes[3] = {0x80, 0x80, 0x80}, grounds[3] = {0x80, 0x80, 0x80};
  const char characters[3] = {(char)0x81, (char)0x80, (char)0x81}, ground_chars[3] = {(char)0x80, (char)0x80, (char)0x80};
  struct {
    int x, y, step;
  } runs[] = {{5, 3, 6}, {5, 3, 3}, {-4, -2, 6}, {16, 10, 6}};
  for (const auto &run : runs) {
    SCOPED_TRACE(std::to_string(run.x) + "," + std::to_string(run.y) + " step " + std::to_string(run.step));
    QImage image(24, 14, QImage::Format_RGB32), expected(24, 14, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    expected.fill(qRgb(1, 2, 3));
    for (int i = 0; i < 3; i++)
      for (int dy = 0; dy < 6; dy++)
        for (int dx = 0; dx < 6; dx++) {
          int px = run.x + i * run.step + dx, py = run.y + dy;
          if (px < 0 || py < 0 || px >= 24 || py >= 14) continue;
          int column = (uint8_t)characters[i] & 0x7F;
          QRgb ground = sheet->tiles.pixel(dx, dy);
          QRgb pixel = column == 0 ? ground
                                   : (ground & sheet->mask.pixel(6 + dx, dy)) | sheet->tiles.pixel(6 + dx, dy);
          expected.setPixel(px, py, pixel);
        }
    draw_tiles_into(&image, run.x, run.y, 6, 6, run.step, 3, attributes, characters, grounds, ground_chars);
    EXPECT_EQ(image, expected);
  }
}

TEST_F(PaintTest, WithoutGraphicsPicturesWipeAndTheOverviewDrawsNothing) {
  w->backing.fill(Qt::white);
  uint8_t attribute = 0x80;
  char character = (char)0x81;
  term_hook_picture(0, 0, 1, &attribute, &character, &attribute, &character);
  EXPECT_FALSE(has_ink(cell_image(w, 0, 0)));
  QImage before = w->backing;
  show_level_overview();  // returns at once: nothing is drawn and no key is waited for
  EXPECT_EQ(w->backing, before);
}

TEST_F(PaintTest, FontCellIsTheFontsOwnUnlessBothSizesAreGiven) {
  w->font_desc.width = 0;
  w->font_desc.height = 15;
  ASSERT_EQ(create_window_font(w), 0);
  QFontMetrics metrics(w->font);
  EXPECT_EQ(w->font_cell_width, metrics.horizontalAdvance(QLatin1Char('0')));
  EXPECT_EQ(w->font_cell_height, metrics.height());
  EXPECT_LE(w->font_cell_height, 15);
  w->font_desc.width = 9;
  w->font_desc.height = 17;
  ASSERT_EQ(create_window_font(w), 0);
  EXPECT_EQ(w->font_cell_width, 9);
  EXPECT_EQ(w->font_cell_height, 17);
}

TEST_F(PaintTest, ExtraActions) {
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(term_hook_extra(TERM_EXTRA_EVENT, 0), 0);  // nothing pending: back at once
  EXPECT_EQ(term_hook_extra(TERM_EXTRA_BORED, 0), 0);
  EXPECT_EQ(term_hook_extra(TERM_EXTRA_FLUSH, 0), 0);
  EXPECT_EQ(term_hook_extra(TERM_EXTRA_DELAY, 30), 0);
  EXPECT_GE(timer.elapsed(), 30);
  EXPECT_EQ(term_hook_extra(TERM_EXTRA_BELL, 0), 0);
  EXPECT_EQ(term_hook_extra(TERM_EXTRA_SOUND, 1), 1);  // sound is off
  EXPECT_EQ(term_hook_extra(TERM_EXTRA_REFRESH_DONE, 0), 1);
  EXPECT_EQ(term_hook_extra(TERM_EXTRA_CURSOR_SHAPE, 1), 1);
  EXPECT_EQ(term_hook_extra(TERM_EXTRA_ACTIVATE, 1), 1);
  w->backing.fill(Qt::white);
  EXPECT_EQ(term_hook_extra(TERM_EXTRA_CLEAR, 0), 0);
  // The clear is carried out when the refresh that sent it ends.
  EXPECT_EQ(term_hook_extra(TERM_EXTRA_REFRESH_DONE, 0), 1);
  EXPECT_FALSE(has_ink(cell_image(w, 0, 0, 20)));
  EXPECT_EQ(return_zero_hook(5), 0);
}

// A full redraw's clear fills only the cells the redraw leaves alone, yet the window ends as if
// cleared first: blank cells black, characters drawn, the cursor's frame over its cell.
TEST_F(PaintTest, AFullRedrawClearsWhatItDoesNotPaint) {
  w->backing.fill(Qt::white);  // whatever was shown before
  put_term_text(2, 1, -1, 1, "ab");
  put_term_text(0, 3, -1, 1, "漢");
  set_term_cursor_visible(true);
  move_term_cursor(10, 2);  // a blank cell
  redraw_term();
  EXPECT_TRUE(has_ink(cell_image(w, 2, 1, 2)));
  EXPECT_TRUE(has_ink(cell_image(w, 0, 3, 2)));
  for (int row = 0; row < 4; row++) {
    EXPECT_FALSE(has_ink(cell_image(w, 4, row, 6))) << row;
    EXPECT_FALSE(has_ink(cell_image(w, 11, row, 9))) << row;
  }
  QRect cursor = cell_rect(w, 10, 2, 1);
  EXPECT_EQ(w->backing.pixel(cursor.topLeft()) & 0xFFFFFF, display_colors[11] & 0xFFFFFF);
  EXPECT_EQ(w->backing.pixel(cursor.center()) & 0xFFFFFF, 0u);
}

}  // namespace
