// The savefile byte layer: the chained encoding and its sums, every primitive read back as
// written, damage and truncation caught, versions accepted and refused, and the progress
// lines of the loader.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "savefile/save_stream.h"
#include "terminal/memory_term.h"
#include "terminal/term.h"

namespace {

// The bytes written by a writer function between the version bytes and the sums (the sums
// are added when with_sums is set).
std::string write_stream(const std::function<void()> &blocks, bool with_sums = true) {
  std::FILE *file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  begin_savefile_writing(file);
  blocks();
  if (with_sums) write_savefile_sums();
  EXPECT_TRUE(finish_savefile_writing());
  std::string bytes;
  std::rewind(file);
  for (int c; (c = std::getc(file)) != EOF;) bytes += static_cast<char>(c);
  std::fclose(file);
  return bytes;
}

// A stream over a copy of the bytes, begun for reading; close it with std::fclose.
class stream_reader {
 public:
  explicit stream_reader(const std::string &bytes) : copy(bytes) {
    file = fmemopen(copy.empty() ? nullptr : copy.data(), copy.size(), "rb");
    if (!file) file = std::tmpfile();  // an empty stream
    begin_result = begin_savefile_reading(file);
  }
  ~stream_reader() { std::fclose(file); }
  int begin_result;

 private:
  std::string copy;
  std::FILE *file;
};

// A small stream with one of everything, the way the block writers use the primitives.
void write_sample_blocks() {
  write_savefile_u8(200);
  write_savefile_i8(-5);
  write_savefile_u16(0xBEEF);
  write_savefile_i16(-12345);
  write_savefile_u32(0xDEADBEEF);
  write_savefile_i32(-2000000000);
  write_savefile_string("Frodo");
  write_savefile_string("");
  write_savefile_string("漢字の名前");
  write_savefile_zeros(3);
  write_savefile_u16(65535);
}

// Reads write_sample_blocks back; true when every value is as written.
bool read_sample_blocks() {
  bool same = true;
  same &= read_savefile_u8() == 200;
  same &= read_savefile_i8() == -5;
  same &= read_savefile_u16() == 0xBEEF;
  same &= read_savefile_i16() == -12345;
  same &= read_savefile_u32() == 0xDEADBEEF;
  same &= read_savefile_i32() == -2000000000;
  char text[32];
  read_savefile_string(text, sizeof text);
  same &= std::strcmp(text, "Frodo") == 0;
  read_savefile_string(text, sizeof text);
  same &= text[0] == 0;
  read_savefile_string(text, sizeof text);
  same &= std::strcmp(text, "漢字の名前") == 0;
  skip_savefile_bytes(3);
  same &= read_savefile_u16() == 65535;
  return same;
}

// Sets the version of the file being read (older files change how texts are read).
void set_read_version(int major, int minor, int patch) {
  savefile_version[0] = static_cast<uint8_t>(major);
  savefile_version[1] = static_cast<uint8_t>(minor);
  savefile_version[2] = static_cast<uint8_t>(patch);
}

// Every test starts with the stream layer as the program starts it (no terminal, version as
// written, progress at row 2) and leaves it so: a test that reads or checks sums moves the
// progress row and the read version.
class SaveStream : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    term_list[0] = nullptr;
    current_term = nullptr;
    load_progress_row = 2;
    set_read_version(SAVEFILE_VERSION_MAJOR, SAVEFILE_VERSION_MINOR, SAVEFILE_VERSION_PATCH);
    savefile_read_failed = false;
  }
};

TEST_F(SaveStream, VersionBytesArePlainAndEachLaterByteChainsOnThePreviousStoredOne) {
  std::string zeros = write_stream([] { for (int i = 0; i < 3; i++) write_savefile_byte(0); }, false);
  EXPECT_EQ(zeros, std::string("\x00\x04\x01\x00\x00\x00\x00", 7));
  std::string ones = write_stream([] { write_savefile_byte(1); write_savefile_byte(1); }, false);
  EXPECT_EQ(ones, std::string("\x00\x04\x01\x00\x01\x00", 6));
  std::string word = write_stream([] { write_savefile_u16(0x1234); }, false);
  EXPECT_EQ(word, std::string("\x00\x04\x01\x00\x34\x26", 6));  // 0x12 ^ 0x34 = 0x26
}

TEST_F(SaveStream, SumsCoverThePlainValuesAndTheStoredBytesIncludingTheValueSum) {
  std::string bytes = write_stream(write_sample_blocks);
  ASSERT_GT(bytes.size(), 12u);
  std::size_t end = bytes.size() - 8;
  uint32_t value_sum = 0, stored_sum = 0;
  uint8_t previous = static_cast<uint8_t>(bytes[3]);
  auto decode = [&](std::size_t i) {
    uint8_t stored = static_cast<uint8_t>(bytes[i]);
    uint8_t value = stored ^ previous;
    previous = stored;
    return value;
  };
  for (std::size_t i = 4; i < end; i++) {
    value_sum += decode(i);
    stored_sum += static_cast<uint8_t>(bytes[i]);
  }
  uint32_t saved_value_sum = 0, saved_stored_sum = 0;
  for (int i = 0; i < 4; i++) {
    saved_value_sum |= static_cast<uint32_t>(decode(end + i)) << (8 * i);
    stored_sum += static_cast<uint8_t>(bytes[end + i]);
  }
  for (int i = 0; i < 4; i++) saved_stored_sum |= static_cast<uint32_t>(decode(end + 4 + i)) << (8 * i);
  EXPECT_EQ(saved_value_sum, value_sum);
  EXPECT_EQ(saved_stored_sum, stored_sum);
}

TEST_F(SaveStream, EveryPrimitiveReadsBackAsWrittenAndTheSumsAgree) {
  std::string bytes = write_stream(write_sample_blocks);
  stream_reader reader(bytes);
  ASSERT_EQ(reader.begin_result, 0);
  EXPECT_EQ(savefile_version[0], 0);
  EXPECT_EQ(savefile_version[1], 4);
  EXPECT_EQ(savefile_version[2], 1);
  EXPECT_TRUE(read_sample_blocks());
  EXPECT_EQ(check_savefile_sums(), 0);
  EXPECT_FALSE(savefile_read_failed);
  read_savefile_byte();  // nothing is left
  EXPECT_TRUE(savefile_read_failed);
}

TEST_F(SaveStream, ATextLongerThanItsFieldIsCutButReadToItsEnd) {
  std::string bytes = write_stream([] {
    write_savefile_string("abcdefghij");
    write_savefile_string("漢字");  // 4 bytes: a field of 4 keeps 漢 alone, never half of 字
    write_savefile_u16(4242);
  });
  stream_reader reader(bytes);
  char text[4];
  read_savefile_string(text, sizeof text);
  EXPECT_STREQ(text, "abc");
  read_savefile_string(text, sizeof text);
  EXPECT_STREQ(text, "漢");
  EXPECT_EQ(read_savefile_u16(), 4242);
  EXPECT_EQ(check_savefile_sums(), 0);
}

TEST_F(SaveStream, OnlyTextsOfFilesOlderThanTheCurrentVersionAreConvertedFromEucJp) {
  // ｶﾞﾙﾑ in half-width katakana is also a valid EUC-JP byte pattern.
  const char half_width[] = "\xB6\xDE\xD9\xD1";
  const char euc_kanji[] = "\xB4\xC1";  // 漢 in EUC-JP
  std::string bytes = write_stream([&] {
    write_savefile_string(half_width);
    write_savefile_string(euc_kanji);
  });
  char text[16];
  {
    stream_reader reader(bytes);
    read_savefile_string(text, sizeof text);
    EXPECT_STREQ(text, half_width);
    read_savefile_string(text, sizeof text);
    EXPECT_STREQ(text, euc_kanji);
  }
  {
    stream_reader reader(bytes);
    set_read_version(0, 4, 0);
    read_savefile_string(text, sizeof text);
    read_savefile_string(text, sizeof text);
    EXPECT_STREQ(text, "漢");
  }
}

TEST_F(SaveStream, AnyChangedByteAfterTheVersionFailsTheSums) {
  std::string good = write_stream(write_sample_blocks);
  for (std::size_t i = 4; i < good.size(); i++) {
    for (int flip : {0x01, 0xFF}) {
      std::string bad = good;
      bad[i] = static_cast<char>(bad[i] ^ flip);
      stream_reader reader(bad);
      read_sample_blocks();
      // One change can leave the value sum as it was (neighbours 0x00 and 0xFF); the stored
      // sum then catches it.
      EXPECT_NE(check_savefile_sums(), 0) << "byte " << i << " flipped with " << flip;
    }
  }
}

TEST_F(SaveStream, AWrongStoredSumAloneIsReportedAsSuch) {
  std::string bytes = write_stream(write_sample_blocks);
  // Adding to the last stored byte changes only the decoded top byte of the stored sum.
  bytes.back() = static_cast<char>(bytes.back() ^ 0x10);
  memory_term screen;
  memory_term_init(&screen, 80, 24, 64);
  term_list[0] = &screen.term;
  activate_term(&screen.term);
  const int kept_row = load_progress_row;
  load_progress_row = 2;
  {
    stream_reader reader(bytes);
    ASSERT_TRUE(read_sample_blocks());
    EXPECT_EQ(check_savefile_sums(), 2);
  }
  EXPECT_EQ(memory_term_display_row(&screen, 2).substr(0, 38), "エンコードされたチェックサムがおかしい");
  load_progress_row = kept_row;
  term_list[0] = nullptr;
  current_term = nullptr;
  memory_term_nuke(&screen);
}

TEST_F(SaveStream, ACutFileFailsWithoutReadingZerosForEver) {
  std::string good = write_stream(write_sample_blocks);
  for (std::size_t length = 0; length < good.size(); length++) {
    stream_reader reader(good.substr(0, length));
    EXPECT_EQ(reader.begin_result, length < 4 ? 1 : 0);
    read_sample_blocks();
    // A loop over a count read from the stream stops at once: every value after the end is
    // 0 and the flag stays set.
    while (!savefile_read_failed && read_savefile_u16() != 0) {}
    EXPECT_NE(check_savefile_sums(), 0) << "cut at " << length;
    EXPECT_TRUE(savefile_read_failed) << "cut at " << length;
    EXPECT_EQ(read_savefile_u32(), 0u);
  }
}

TEST_F(SaveStream, AWriteThatCannotReachTheFileIsReportedAtTheEnd) {
  std::FILE *full = std::fopen("/dev/full", "w");
  if (!full) GTEST_SKIP() << "no /dev/full";
  begin_savefile_writing(full);
  for (int i = 0; i < 100000; i++) write_savefile_u32(i);
  write_savefile_sums();
  EXPECT_FALSE(finish_savefile_writing());
  std::fclose(full);
}

TEST_F(SaveStream, VersionsFrom039UpToBelow042AreRead) {
  struct {
    uint8_t version[4];
    const char *refusal;
  } cases[] = {
      {{0, 3, 8, 0}, "セーブ・ファイルが古すぎます"},
      {{0, 3, 8, 255}, "セーブ・ファイルが古すぎます"},
      {{0, 2, 9, 0}, "セーブ・ファイルが古すぎます"},
      {{0, 3, 9, 5}, nullptr},
      {{0, 4, 0, 0}, nullptr},
      {{0, 4, 1, 200}, nullptr},
      {{0, 4, 2, 0}, "未来のバージョンのセーブ・ファイルです"},
      {{0, 5, 0, 0}, "未来のバージョンのセーブ・ファイルです"},
      {{1, 0, 0, 0}, "未来のバージョンのセーブ・ファイルです"},
  };
  for (const auto &c : cases) {
    const char *refusal = savefile_version_refusal(c.version);
    std::string shown = refusal ? refusal : "(read)";
    EXPECT_EQ(shown, c.refusal ? c.refusal : "(read)")
        << int(c.version[0]) << "." << int(c.version[1]) << "." << int(c.version[2]);
  }
}

TEST_F(SaveStream, OlderThanComparesMajorMinorAndPatchInOrder) {
  set_read_version(0, 4, 0);
  EXPECT_TRUE(savefile_older_than(0, 4, 1));
  EXPECT_FALSE(savefile_older_than(0, 4, 0));
  EXPECT_FALSE(savefile_older_than(0, 3, 9));
  set_read_version(0, 3, 9);
  EXPECT_TRUE(savefile_older_than(0, 4, 0));
  EXPECT_FALSE(savefile_older_than(0, 3, 9));
}

TEST_F(SaveStream, ProgressLinesRunDownTheMainTerminalAndWrapToRowTwo) {
  memory_term screen;
  memory_term_init(&screen, 80, 24, 64);
  term_list[0] = &screen.term;
  activate_term(&screen.term);
  put_term_text(0, 2, -1, 1, "an old line that is longer than the new one");
  load_progress_row = 2;
  show_load_progress_line("first");
  EXPECT_EQ(memory_term_display_row(&screen, 2).find_last_not_of(' '), 4u);  // the rest erased
  for (int i = 1; i < 23; i++) show_load_progress_line("line");
  EXPECT_EQ(memory_term_display_row(&screen, 23).substr(0, 4), "line");
  EXPECT_EQ(memory_term_display_row(&screen, 2).substr(0, 5), "line ");  // the 23rd line wrapped
  EXPECT_EQ(load_progress_row, 3);
  term_list[0] = nullptr;
  current_term = nullptr;
  memory_term_nuke(&screen);
}

}  // namespace
