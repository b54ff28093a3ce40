// Our own reader of Windows bitmap files for the tile sheets and their masks: the 14-byte file
// header, then an OS/2 12-byte core header (converted to the 40-byte form) or a Windows 40-byte
// information header, the color table, and uncompressed pixels of 1, 4, 8, 16, 24 or 32 bits,
// bottom-up or top-down. The result is kept as a 32-bit image ready for copying into windows.
#pragma once

#include <QImage>
#include <QVector>
#include <cstddef>

// The largest width or height accepted.
constexpr int BMP_MAX_SIDE = 16384;

// A loaded bitmap: its header values, its color table (the logical palette) and the image.
struct dib_record {
  bool loaded = false;
  int width = 0, height = 0;
  int bits = 0;
  int header_size = 0;      // 12 or 40
  QVector<QRgb> palette;    // the color table (empty for images without one)
  QImage image;             // Format_RGB32, top row first
};

// Reads a BMP file into the record (any previous content freed first). 1 on success; 0 when
// the file cannot be read or is not a bitmap we understand, with the record left empty.
int load_bmp_file(const char *path, dib_record *record);
// The same from bytes already in memory.
int load_bmp_data(const unsigned char *data, std::size_t size, dib_record *record);
// Forgets the bitmap.
void free_dib_record(dib_record *record);
