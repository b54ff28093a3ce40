// The bitmap reader, on files written here with both header kinds and several depths.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/bmp_file.h"
#include "frontend_fixture.h"

namespace {

// Writes the low byte first, as the format wants, and drops bits above the sixteenth.
void put16(std::string &s, unsigned v) {
  s += (char)(v & 0xFF);
  s += (char)((v >> 8) & 0xFF);
}
void put32(std::string &s, uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

// A 4x3 test picture: palette index (x + 2y) mod colors, or for 24 bits a color from x and y.
QRgb palette_color(int i) { return qRgb(10 + i * 15, 200 - i * 7, (i * 37) & 0xFF); }
// Each row starts two colors further on, so swapped rows show up: with 16 colors (3,2) gives 7 and
// (3,0) gives 3. With 2 colors the row term vanishes and all rows are alike.
int index_at(int x, int y, int colors) { return (x + 2 * y) % colors; }
QRgb true_color_at(int x, int y) { return qRgb(40 * x + 5, 60 * y + 7, 99); }

// The defaults give an uncompressed 8-bit file stored bottom row first. zero_image_size wins over
// stated_image_size, and top_down needs the 40-byte header because the short one is written with
// no sign for the row order.
struct bmp_options {
  int header = 40;        // 12 or 40
  int bits = 8;
  bool top_down = false;  // 40-byte header only
  bool zero_image_size = false;
  bool zero_pixel_offset = false;
  uint32_t stated_image_size = 0;  // 0: the real size
};

std::string make_bmp(int width, int height, const bmp_options &o) {
  int colors = o.bits <= 8 ? 1 << o.bits : 0;
  int entry = o.header == 12 ? 3 : 4;
  // Rows are padded to whole 4-byte units: 5 pixels at 4 bits are 20 bits and take 4 bytes, at 24
  // bits they are 120 bits and take 16.
  int stride = ((width * o.bits + 31) / 32) * 4;
  std::string pixels;
  for (int row = 0; row < height; row++) {
    int y = o.top_down ? row : height - 1 - row;
    std::string line(stride, '\0');
    for (int x = 0; x < width; x++) {
      if (o.bits == 24) {
        QRgb c = true_color_at(x, y);
        line[x * 3] = (char)qBlue(c);
        line[x * 3 + 1] = (char)qGreen(c);
        line[x * 3 + 2] = (char)qRed(c);
      } else {
        int i = index_at(x, y, colors);
        int bit = x * o.bits;
        // The leftmost pixel goes into the highest bits. At 4 bits, x = 2 starts at bit 8 and is
        // shifted by 4 into the upper half of byte 1, while x = 3 is shifted by 0 into the lower
        // half.
        line[bit / 8] = (char)(line[bit / 8] | (i << (8 - o.bits - bit % 8)));
      }
    }
    pixels += line;
  }
  std::string table;
  for (int i = 0; i < colors; i++) {
    QRgb c = palette_color(i);
    table += (char)qBlue(c);
    table += (char)qGreen(c);
    table += (char)qRed(c);
    if (entry == 4) table += '\0';
  }
  // With the 40-byte header and 256 colors this is 14 + 40 + 1024 = 1078.
  uint32_t offset = 14 + o.header + table.size();
  std::string file = "BM";
  put32(file, offset + pixels.size());
  put32(file, 0);
  put32(file, o.zero_pixel_offset ? 0 : offset);
  if (o.header == 12) {
    put32(file, 12);
    put16(file, width);
    put16(file, height);
    put16(file, 1);
    put16(file, o.bits);
  } else {
    put32(file, 40);
    put32(file, (uint32_t)width);
    // A negative height marks rows stored top first; the cast keeps its two's complement bits.
    put32(file, (uint32_t)(o.top_down ? -height : height));
    put16(file, 1);
    put16(file, o.bits);
    put32(file, 0);
    put32(file, o.zero_image_size ? 0 : o.stated_image_size ? o.stated_image_size : pixels.size());
    put32(file, 2835);
    put32(file, 2835);
    put32(file, 0);
    put32(file, 0);
  }
  return file + table + pixels;
}

// A failed ASSERT leaves only this function, so it keeps the pixel loop from a missing or wrongly
// sized image, but the calling test goes on.
void expect_picture(const dib_record &record, int width, int height, int bits) {
  ASSERT_TRUE(record.loaded);
  ASSERT_EQ(record.image.width(), width);
  ASSERT_EQ(record.image.height(), height);
  EXPECT_EQ(record.bits, bits);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      QRgb want = bits == 24 ? true_color_at(x, y) : palette_color(index_at(x, y, 1 << bits));
      ASSERT_EQ(record.image.pixel(x, y) & 0xFFFFFF, want & 0xFFFFFF) << "at " << x << "," << y;
    }
}

int load(const std::string &bytes, dib_record *record) {
  return load_bmp_data(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), record);
}

TEST(BmpFile, BothHeaderKindsAndEveryDepthGiveThePicture) {
  for (int header : {12, 40})
    for (int bits : {1, 4, 8, 24}) {
      SCOPED_TRACE("header " + std::to_string(header) + ", " + std::to_string(bits) + " bits");
      bmp_options o;
      o.header = header;
      o.bits = bits;
      dib_record record;
      // At a width of 5 every depth leaves padding at the end of a row, so a reader that took the
      // rows as unpadded would fail.
      ASSERT_EQ(load(make_bmp(5, 3, o), &record), 1);
      expect_picture(record, 5, 3, bits);
      EXPECT_EQ(record.header_size, header);
      EXPECT_EQ(record.palette.size(), bits <= 8 ? 1 << bits : 0);
    }
}

TEST(BmpFile, SizeRules) {
  dib_record record;
  bmp_options o;
  o.top_down = true;
  ASSERT_EQ(load(make_bmp(4, 3, o), &record), 1);
  expect_picture(record, 4, 3, 8);

  o = bmp_options();
  o.zero_image_size = true;  // computed from width, bits and height
  o.zero_pixel_offset = true;  // the pixels follow the color table
  ASSERT_EQ(load(make_bmp(7, 2, o), &record), 1);
  expect_picture(record, 7, 2, 8);

  // A 16-color image that claims more than the whole file holds (here the size of its pixels
  // at 8 bits) has the size halved.
  o = bmp_options();
  o.bits = 4;
  // The claim is 4096 bytes, while the file has 2048 bytes of pixels and 2166 in all; half the
  // claim is exactly right.
  o.stated_image_size = 64 * 64;
  ASSERT_GT(o.stated_image_size, make_bmp(64, 64, bmp_options()).size() / 4);
  ASSERT_EQ(load(make_bmp(64, 64, o), &record), 1);
  expect_picture(record, 64, 64, 4);
  // Other depths get no such help.
  o.bits = 8;
  o.stated_image_size = 64 * 64 * 3;
  EXPECT_EQ(load(make_bmp(64, 64, o), &record), 0);
}

TEST(BmpFile, BadFilesAreRefusedAndLeaveNothing) {
  std::string good = make_bmp(4, 4, bmp_options());
  std::string bad_magic = good;
  bad_magic[0] = 'X';
  std::string truncated = good.substr(0, good.size() - 5);
  // Byte positions follow make_bmp: after the 14-byte file header come the header size at 14,
  // width at 18, depth at 28 and compression at 30.
  std::string huge = good;
  huge[18] = 0x00;  // width 0x40000 + 4
  huge[20] = 0x04;
  std::string depth = good;
  depth[28] = 7;
  std::string header = good;
  header[14] = 64;
  std::string compressed = good;
  compressed[30] = 1;
  bmp_options eight_colors;
  std::string short_table = make_bmp(4, 4, eight_colors).substr(0, 14 + 40 + 100);
  struct {
    const char *what;
    const std::string &bytes;
  } cases[] = {{"bad magic", bad_magic},  {"truncated pixels", truncated}, {"huge width", huge},
               {"unknown depth", depth},  {"unknown header", header},    {"compressed", compressed},
               {"color table cut", short_table}};
  for (auto &c : cases) {
    dib_record record;
    // A good picture is loaded first, so the checks below prove that a failed load clears what the
    // record held.
    ASSERT_EQ(load(good, &record), 1);
    EXPECT_EQ(load(c.bytes, &record), 0) << c.what;
    EXPECT_FALSE(record.loaded) << c.what;
    EXPECT_TRUE(record.image.isNull()) << c.what;
  }
}

TEST(BmpFile, ReadsFilesAndTheShippedTiles) {
  temp_directory dir;
  bmp_options o;
  o.header = 12;
  o.bits = 4;
  dir.write("core.bmp", make_bmp(6, 5, o));
  dib_record record;
  ASSERT_EQ(load_bmp_file(dir.file("core.bmp").c_str(), &record), 1);
  expect_picture(record, 6, 5, 4);
  EXPECT_EQ(load_bmp_file(dir.file("missing.bmp").c_str(), &record), 0);

  // The 16x16 sheet and its mask have the same layout.
  std::string graf = std::string(getenv("TESSARINE_LIB") ? getenv("TESSARINE_LIB") : "lib") + "/xtra/graf/";
  dib_record tiles, mask;
  ASSERT_EQ(load_bmp_file((graf + "16X16.BMP").c_str(), &tiles), 1);
  ASSERT_EQ(load_bmp_file((graf + "mask.bmp").c_str(), &mask), 1);
  EXPECT_EQ(tiles.image.size(), mask.image.size());
  EXPECT_EQ(mask.bits, 1);
}

}  // namespace
