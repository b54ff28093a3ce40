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
  // A map asks for one size thousands of times in a row.
  if (!scaled_sheets.empty() && scaled_sheets.back().tile_width == width && scaled_sheets.back().tile_height == height)
    return &scaled_sheets.back();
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

namespace {

// Where a layer of a tile comes from: its first line in a sheet and the distance from one
// line to the next, in pixels; no lines means black.
struct tile_layer {
  const QRgb *lines = nullptr;
  qsizetype step = 0;
};

// Copies rows of a tile, or makes them black; the first to pixels of each. The pixels go four at
// a time, which the compiler turns into vector moves; the opaque alpha (which every pixel of
// these RGB32 images has anyway) keeps it from turning a row into a call to memcpy, which
// costs more than the row.
void copy_tile_rows(QRgb *__restrict out, qsizetype out_step, tile_layer source, int rows, int to) {
  if (!source.lines) {
    for (int r = 0; r < rows; r++, out += out_step)
      for (int x = 0; x < to; x++) out[x] = 0xFF000000u;
    return;
  }
  const QRgb *__restrict in = source.lines;
  for (int r = 0; r < rows; r++, out += out_step, in += source.step) {
    int x = 0;
    for (; x + 4 <= to; x += 4)
      for (int k = 0; k < 4; k++) out[x + k] = in[x + k] | 0xFF000000u;
    for (; x < to; x++) out[x] = in[x] | 0xFF000000u;
  }
}

// Rows of a masked tile: the terrain where the mask is white, the foreground where it is black.
void compose_tile_rows(QRgb *__restrict out, qsizetype out_step, tile_layer ground, tile_layer mask,
                       tile_layer fore, int rows, int to) {
  const QRgb *__restrict m = mask.lines;
  const QRgb *__restrict f = fore.lines;
  if (!ground.lines) {
    for (int r = 0; r < rows; r++, out += out_step, m += mask.step, f += fore.step)
      for (int x = 0; x < to; x++) out[x] = (0xFF000000u & m[x]) | f[x];
    return;
  }
  const QRgb *__restrict g = ground.lines;
  for (int r = 0; r < rows; r++, out += out_step, g += ground.step, m += mask.step, f += fore.step) {
    int x = 0;
    for (; x + 4 <= to; x += 4)
      for (int k = 0; k < 4; k++) out[x + k] = (g[x + k] & m[x + k]) | f[x + k];
    for (; x < to; x++) out[x] = (g[x] & m[x]) | f[x];
  }
}

// Tile (row, column) of a sheet image whose tiles are width x height, from line first and
// pixel first_x of each line on.
tile_layer layer_of(const QImage &image, int row, int column, int width, int height, int first, int first_x) {
  tile_layer layer;
  layer.step = image.bytesPerLine() / (qsizetype)sizeof(QRgb);
  layer.lines = reinterpret_cast<const QRgb *>(image.constBits()) + (qsizetype)(row * height + first) * layer.step +
                (qsizetype)column * width + first_x;
  return layer;
}

}  // namespace

void draw_tiles_into(QImage *image, int x, int y, int width, int height, int step, int count,
                     const uint8_t *attributes, const char *characters, const uint8_t *terrain_attributes,
                     const char *terrain_characters) {
  const scaled_tile_sheet *sheet = tile_sheet_for_size(width, height);
  if (!sheet || image->isNull() || count <= 0) return;
  bool masked = (graphics_mode_in_effect == GRAPHICS_ORVEN || graphics_mode_in_effect == GRAPHICS_ZANTH) &&
                !sheet->mask.isNull();
  // Looked up once for the run: bits() detaches the image on every call.
  QRgb *pixels = reinterpret_cast<QRgb *>(image->bits());
  const int image_width = image->width(), image_height = image->height();
  const qsizetype out_step = image->bytesPerLine() / (qsizetype)sizeof(QRgb);

  // The lines of the destination inside the image (the same for every tile of the run).
  const int y0 = y < 0 ? -y : 0, y1 = y + height > image_height ? image_height - y : height;
  if (y0 >= y1) return;
  const int rows = y1 - y0;

  for (int i = 0; i < count; i++) {
    const int left = x + i * step;
    const int x0 = left < 0 ? -left : 0, x1 = left + width > image_width ? image_width - left : width;
    if (x0 >= x1) continue;
    QRgb *out = pixels + (qsizetype)(y + y0) * out_step + left + x0;
    const int pixels_across = x1 - x0;
    const int row = attributes[i] & 0x7F, column = (uint8_t)characters[i] & 0x7F;
    const bool in_sheet = row < sheet->rows && column < sheet->columns;

    tile_layer plain;
    if (masked) {
      const int terrain_row = terrain_attributes[i] & 0x7F, terrain_column = (uint8_t)terrain_characters[i] & 0x7F;
      tile_layer ground;
      if (terrain_row < sheet->rows && terrain_column < sheet->columns)
        ground = layer_of(sheet->tiles, terrain_row, terrain_column, width, height, y0, x0);
      if (in_sheet && (row != terrain_row || column != terrain_column)) {
        tile_layer mask = layer_of(sheet->mask, row, column, width, height, y0, x0);
        tile_layer fore = layer_of(sheet->tiles, row, column, width, height, y0, x0);
        compose_tile_rows(out, out_step, ground, mask, fore, rows, pixels_across);
        continue;
      }
      plain = ground;
    } else if (in_sheet) {
      plain = layer_of(sheet->tiles, row, column, width, height, y0, x0);
    }
    copy_tile_rows(out, out_step, plain, rows, pixels_across);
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
