// Tile sheets and the wallpaper. A graphics mode names a tile file in the graf directory and,
// for the 16x16 and 32x32 modes, a mask file of the same layout (black where the foreground
// covers the terrain, white where the terrain shows through). A tile is addressed by a cell's
// attribute (row) and character (column), each without bit 7.
//
// Sheets are drawn at the size of the cells they fill: a copy of the sheet and its mask with
// every tile scaled (nearest neighbour) to that size is made once per size, so painting a map
// is one plain pixel copy per tile.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include "frontend/bmp_file.h"

// The loaded tiles and mask, and the size of one tile in them.
extern dib_record tile_bitmap;
extern dib_record mask_bitmap;
extern int tile_source_width, tile_source_height;

// The wallpaper (null when none is loaded).
extern QImage wallpaper_image;

// The pref-file keyword, tile size and files of a graphics mode (any mode other than 2 and 3
// counts as 1).
struct tile_mode_files {
  const char *graphics_name;  // "old", "new", "zanth"
  int tile_size;
  const char *tile_file;
  const char *mask_file;      // null: no mask
};
const tile_mode_files &tile_files_for_mode(int mode);

// Loads the tiles of the mode wanted; on success the mode in effect becomes the mode wanted
// and $GRAF its keyword. A file that cannot be loaded is logged with its path. 1 on success.
int load_tile_graphics();
// Forgets both bitmaps and their scaled copies.
void free_tile_graphics();

// A sheet and its mask scaled so that each tile is width x height pixels (made on first use).
struct scaled_tile_sheet {
  int tile_width = 0, tile_height = 0;
  int columns = 0, rows = 0;
  QImage tiles;  // Format_RGB32
  QImage mask;   // Format_RGB32, null without a mask
};
const scaled_tile_sheet *tile_sheet_for_size(int width, int height);

// Draws count tiles into the image, each width x height, the first at (x, y) and each next
// step pixels further right (one terminal cell, while a big tile is twice as wide). Tile i is
// that of (attributes[i], characters[i]): in the masked modes over its terrain tile, the
// foreground through its mask (left out when it is the terrain tile itself); otherwise the
// tile alone. Clipped to the image.
void draw_tiles_into(QImage *image, int x, int y, int width, int height, int step, int count,
                     const uint8_t *attributes, const char *characters, const uint8_t *terrain_attributes,
                     const char *terrain_characters);

// Replaces the wallpaper: when the wallpaper is on, loads background_bitmap_path; a failure is
// logged and switches it off.
void load_background_bitmap();
// Covers the rectangle with copies of the wallpaper aligned to the image's origin.
void tile_background_into_rect(QPainter *painter, const QRect &rect);
