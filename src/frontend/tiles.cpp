// Tile sheets, their scaled copies, tile drawing and the wallpaper.
#include "frontend/tiles.h"

#include <QFile>
#include <QPixmap>

#include <cstring>
#include <vector>

#include "frontend/display_colors.h"
#include "frontend/settings.h"
#include "interface/pref_file.h"
#include "support/files.h"
#include "support/format.h"

dib_record tile_bitmap;
dib_record mask_bitmap;
int tile_source_width = 8, tile_source_height = 8;
QImage wallpaper_image;

namespace {

QPixmap *wallpaper_pixmap = nullptr;

const tile_mode_files mode_files[] = {
    {"old", 8, "8X8.BMP", nullptr},
    {"new", 16, "16X16.BMP", "mask.bmp"},
    {"zanth", 32, "32x32.bmp", "mask32.bmp"},
};

// Scaled copies by cell size; a few sizes at most are ever in use (the windows' cells, big
// tiles and the overview).
std::vector<scaled_tile_sheet> scaled_sheets;

// Scales each tile of the sheet on its own, so no pixel of one tile bleeds into another.
QImage scale_tiles(const QImage &sheet, int columns, int rows, int width, int height) {
  if (width == tile_source_width && height == tile_source_height) return sheet;
  QImage result(columns * width, rows * height, QImage::Format_RGB32);
  result.fill(Qt::black);
  for (int ty = 0; ty < rows; ty++) {
    for (int y = 0; y < height; y++) {
      int sy = ty * tile_source_height + y * tile_source_height / height;
      if (sy >= sheet.height()) continue;
      const QRgb *in = reinterpret_cast<const QRgb *>(sheet.constScanLine(sy));
      QRgb *out = reinterpret_cast<QRgb *>(result.scanLine(ty * height + y));
      for (int tx = 0; tx < columns; tx++)
        for (int x = 0; x < width; x++) {
          int sx = tx * tile_source_width + x * tile_source_width / width;
          out[tx * width + x] = sx < sheet.width() ? in[sx] : qRgb(0, 0, 0);
        }
    }
  }
  return result;
}

}  // namespace

const tile_mode_files &tile_files_for_mode(int mode) {
  if (mode == GRAPHICS_ORVEN) return mode_files[1];
  if (mode == GRAPHICS_ZANTH) return mode_files[2];
  return mode_files[0];
}

void free_tile_graphics() {
  free_dib_record(&tile_bitmap);
  free_dib_record(&mask_bitmap);
  scaled_sheets.clear();
}

int load_tile_graphics() {
  const tile_mode_files &files = tile_files_for_mode(graphics_mode_wanted);
  free_tile_graphics();
  tile_source_width = tile_source_height = files.tile_size;
  char path[1024];
  if (join_path(path, sizeof path, graf_dir, files.tile_file) != 0 ||
      !load_bmp_file(path, &tile_bitmap)) {
    log_formatted("ビットマップ '%s' を読み込めません。", path);
    free_tile_graphics();
    return 0;
  }
  if (files.mask_file) {
    if (join_path(path, sizeof path, graf_dir, files.mask_file) != 0 ||
        !load_bmp_file(path, &mask_bitmap)) {
      log_formatted("ビットマップ '%s' を読み込めません。", path);
      free_tile_graphics();
      return 0;
    }
  }
  if (build_display_palette() != 0) {
    log_formatted("パレットを実現できません！");
    free_tile_graphics();
    return 0;
  }
  pref_graphics_name = files.graphics_name;
  bool masked = graphics_mode_wanted == GRAPHICS_ORVEN || graphics_mode_wanted == GRAPHICS_ZANTH;
  graphics_mode_in_effect = masked ? graphics_mode_wanted : (uint8_t)GRAPHICS_OLD;
  return 1;
}

const scaled_tile_sheet *tile_sheet_for_size(int width, int height) {
  if (!tile_bitmap.loaded || width < 1 || height < 1) return nullptr;
  for (const scaled_tile_sheet &sheet : scaled_sheets)
    if (sheet.tile_width == width && sheet.tile_height == height) return &sheet;
  scaled_tile_sheet sheet;
  sheet.tile_width = width;
  sheet.tile_height = height;
  sheet.columns = tile_bitmap.width / tile_source_width;
  sheet.rows = tile_bitmap.height / tile_source_height;
  sheet.tiles = scale_tiles(tile_bitmap.image, sheet.columns, sheet.rows, width, height);
  if (mask_bitmap.loaded)
    sheet.mask = scale_tiles(mask_bitmap.image, sheet.columns, sheet.rows, width, height);
  if (scaled_sheets.size() >= 8) scaled_sheets.erase(scaled_sheets.begin());
  scaled_sheets.push_back(sheet);
  return &scaled_sheets.back();
}

void draw_tile_into(QImage *image, int x, int y, int width, int height, uint8_t attribute,
                    char character, uint8_t terrain_attribute, char terrain_character) {
  const scaled_tile_sheet *sheet = tile_sheet_for_size(width, height);
  if (!sheet || image->isNull()) return;
  // The part of the destination inside the image.
  int x0 = x < 0 ? -x : 0, y0 = y < 0 ? -y : 0;
  int x1 = x + width > image->width() ? image->width() - x : width;
  int y1 = y + height > image->height() ? image->height() - y : height;
  if (x0 >= x1 || y0 >= y1) return;

  int row = attribute & 0x7F, column = (uint8_t)character & 0x7F;
  int terrain_row = terrain_attribute & 0x7F, terrain_column = (uint8_t)terrain_character & 0x7F;
  bool in_sheet = row < sheet->rows && column < sheet->columns;
  bool masked = (graphics_mode_in_effect == GRAPHICS_ORVEN || graphics_mode_in_effect == GRAPHICS_ZANTH) &&
                !sheet->mask.isNull();
  bool terrain_in_sheet = terrain_row < sheet->rows && terrain_column < sheet->columns;

  uchar *bits = image->bits();
  qsizetype stride = image->bytesPerLine();
  const uchar *tile_bits = sheet->tiles.constBits();
  qsizetype tile_stride = sheet->tiles.bytesPerLine();
  const uchar *mask_bits = masked ? sheet->mask.constBits() : nullptr;
  qsizetype mask_stride = masked ? sheet->mask.bytesPerLine() : 0;

  for (int dy = y0; dy < y1; dy++) {
    QRgb *out = reinterpret_cast<QRgb *>(bits + (y + dy) * stride) + x;
    if (masked) {
      const QRgb *ground = terrain_in_sheet
          ? reinterpret_cast<const QRgb *>(tile_bits + (terrain_row * height + dy) * tile_stride) + terrain_column * width
          : nullptr;
      for (int dx = x0; dx < x1; dx++) out[dx] = ground ? ground[dx] : 0xFF000000u;
      if (in_sheet && (row != terrain_row || column != terrain_column)) {
        const QRgb *fore = reinterpret_cast<const QRgb *>(tile_bits + (row * height + dy) * tile_stride) + column * width;
        const QRgb *mask = reinterpret_cast<const QRgb *>(mask_bits + (row * height + dy) * mask_stride) + column * width;
        for (int dx = x0; dx < x1; dx++) out[dx] = (out[dx] & mask[dx]) | fore[dx];
      }
    } else {
      const QRgb *fore = in_sheet
          ? reinterpret_cast<const QRgb *>(tile_bits + (row * height + dy) * tile_stride) + column * width
          : nullptr;
      for (int dx = x0; dx < x1; dx++) out[dx] = fore ? fore[dx] : 0xFF000000u;
    }
  }
}

void load_background_bitmap() {
  wallpaper_image = QImage();
  delete wallpaper_pixmap;
  wallpaper_pixmap = nullptr;
  if (!background_enabled) return;
  QImage image;
  if (!background_bitmap_path[0] || !image.load(QFile::decodeName(background_bitmap_path)) ||
      image.isNull()) {
    log_formatted("壁紙用ビットマップ '%s' を読み込めません。", background_bitmap_path);
    background_enabled = false;
    return;
  }
  wallpaper_image = image.convertToFormat(QImage::Format_RGB32);
  wallpaper_pixmap = new QPixmap(QPixmap::fromImage(wallpaper_image));
}

void tile_background_into_rect(QPainter *painter, const QRect &rect) {
  if (!wallpaper_pixmap || wallpaper_pixmap->isNull()) {
    painter->fillRect(rect, Qt::black);
    return;
  }
  int w = wallpaper_pixmap->width(), h = wallpaper_pixmap->height();
  painter->drawTiledPixmap(rect, *wallpaper_pixmap, QPoint(rect.x() % w, rect.y() % h));
}
