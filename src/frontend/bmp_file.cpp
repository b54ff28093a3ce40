// Windows and OS/2 bitmap files, read by hand so that the size rules below hold exactly.
#include "frontend/bmp_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

uint32_t read_u32(const unsigned char *p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
uint16_t read_u16(const unsigned char *p) { return (uint16_t)(p[0] | (p[1] << 8)); }

// The 40-byte form of the information header that both header kinds are turned into.
struct info_header {
  uint32_t size;
  int32_t width, height;
  uint16_t planes, bits;
  uint32_t compression, size_image, colors_used;
};

}  // namespace

void free_dib_record(dib_record *record) { *record = dib_record(); }

int load_bmp_data(const unsigned char *data, std::size_t size, dib_record *record) {
  free_dib_record(record);
  if (!data || size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return 0;
  uint32_t pixel_offset = read_u32(data + 10);

  info_header info{};
  info.size = read_u32(data + 14);
  int entry_size;
  if (info.size == 12) {
    // OS/2 core header: unsigned 16-bit sizes, 3-byte color entries, no size or count fields.
    info.width = read_u16(data + 18);
    info.height = read_u16(data + 20);
    info.planes = read_u16(data + 22);
    info.bits = read_u16(data + 24);
    entry_size = 3;
  } else if (info.size == 40) {
    if (size < 14 + 40) return 0;
    info.width = (int32_t)read_u32(data + 18);
    info.height = (int32_t)read_u32(data + 22);
    info.planes = read_u16(data + 26);
    info.bits = read_u16(data + 28);
    info.compression = read_u32(data + 30);
    info.size_image = read_u32(data + 34);
    info.colors_used = read_u32(data + 46);
    entry_size = 4;
  } else {
    return 0;
  }
  int bits = info.bits;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return 0;
  if (info.compression != 0) return 0;
  bool top_down = info.height < 0;
  int64_t height = top_down ? -(int64_t)info.height : info.height;
  int64_t width = info.width;
  if (width < 1 || width > BMP_MAX_SIDE || height < 1 || height > BMP_MAX_SIDE) return 0;

  // The color table: the count the header gives, or every index of a paletted image.
  uint32_t colors = info.colors_used;
  if (colors == 0 && bits <= 8) colors = 1u << bits;
  if (bits <= 8 && colors > 256) return 0;
  std::size_t table_offset = 14 + info.size;
  if (colors > (size - table_offset) / entry_size) return 0;
  QVector<QRgb> palette;
  if (bits <= 8) {
    palette.resize((int)colors);
    for (uint32_t i = 0; i < colors; i++) {
      const unsigned char *entry = data + table_offset + i * entry_size;
      palette[(int)i] = qRgb(entry[2], entry[1], entry[0]);
    }
  }

  // The pixel block: its stated size, computed when missing; a 16-color image that claims
  // more than the whole file holds has it halved.
  std::size_t stride = (std::size_t)((width * bits + 31) / 32) * 4;
  std::size_t needed = stride * (std::size_t)height;
  std::size_t size_image = info.size_image ? info.size_image : needed;
  if (bits == 4 && size_image > size) size_image /= 2;
  std::size_t start = pixel_offset ? pixel_offset : table_offset + (std::size_t)colors * entry_size;
  if (start > size || size_image > size - start || needed > size - start) return 0;

  QImage image((int)width, (int)height, QImage::Format_RGB32);
  if (image.isNull()) return 0;
  for (int64_t y = 0; y < height; y++) {
    const unsigned char *row = data + start + stride * (std::size_t)(top_down ? y : height - 1 - y);
    QRgb *out = reinterpret_cast<QRgb *>(image.scanLine((int)y));
    for (int64_t x = 0; x < width; x++) {
      QRgb color;
      if (bits <= 8) {
        unsigned index;
        if (bits == 8)
          index = row[x];
        else if (bits == 4)
          index = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F;
        else
          index = (row[x / 8] >> (7 - (x & 7))) & 1;
        color = index < (unsigned)palette.size() ? palette[(int)index] : qRgb(0, 0, 0);
      } else if (bits == 16) {
        unsigned v = read_u16(row + x * 2);
        color = qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
      } else {
        const unsigned char *p = row + x * (bits / 8);
        color = qRgb(p[2], p[1], p[0]);
      }
      out[x] = color;
    }
  }
  record->loaded = true;
  record->width = (int)width;
  record->height = (int)height;
  record->bits = bits;
  record->header_size = (int)info.size;
  record->palette = palette;
  record->image = image;
  return 1;
}

int load_bmp_file(const char *path, dib_record *record) {
  free_dib_record(record);
  std::FILE *file = path ? std::fopen(path, "rb") : nullptr;
  if (!file) return 0;
  // Read the whole file in pieces of 32 KB; tile sheets are far below the size limit.
  std::vector<unsigned char> bytes;
  unsigned char piece[32768];
  std::size_t n;
  bool too_big = false;
  while ((n = std::fread(piece, 1, sizeof piece, file)) > 0) {
    bytes.insert(bytes.end(), piece, piece + n);
    if (bytes.size() > (std::size_t)BMP_MAX_SIDE * BMP_MAX_SIDE * 4 + 65536) {
      too_big = true;
      break;
    }
  }
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed || too_big) return 0;
  return load_bmp_data(bytes.data(), bytes.size(), record);
}
