// The savefile's byte layer: the chained encoding, the running sums, the primitive readers
// and writers and the version rules.

#include "savefile/save_stream.h"

#include <cstring>

#include "interface/screen_text.h"
#include "support/memory.h"
#include "support/sjis.h"
#include "terminal/term.h"

// Turns integers and texts into the savefile's chained byte stream and back. Apart from the
// version bytes of a file being read, each byte goes through write_savefile_byte or
// read_savefile_byte, the two places that move the chain byte and both sums on. The stream carries
// no field marks, so readers must ask for the same fields in the same order as the writers gave
// them. Writing runs from begin_savefile_writing through the fields to write_savefile_sums and
// finish_savefile_writing; reading runs from begin_savefile_reading to check_savefile_sums. All of
// this state is global, so two streams cannot be interleaved.
uint8_t savefile_version[4] = {SAVEFILE_VERSION_MAJOR, SAVEFILE_VERSION_MINOR,
                               SAVEFILE_VERSION_PATCH, SAVEFILE_VERSION_EXTRA};
std::FILE *savefile_stream = nullptr;
uint8_t savefile_chain_byte = 0;
uint32_t savefile_value_sum = 0;
uint32_t savefile_stored_sum = 0;
bool savefile_read_failed = false;
int load_progress_row = 2;

// --- Writing ---------------------------------------------------------------------------

namespace {

// Stores one byte exactly as given, outside the encoding (the version bytes).
void write_plain_byte(uint8_t value) {
  // Exclusive-or with 0 leaves the value as it is. The call then makes this byte the new chain
  // byte, so after the last version byte the chain holds the value that begin_savefile_reading
  // takes from version[3].
  savefile_chain_byte = 0;
  write_savefile_byte(value);
}

}  // namespace

void begin_savefile_writing(std::FILE *stream) {
  savefile_stream = stream;
  savefile_read_failed = false;
  write_plain_byte(SAVEFILE_VERSION_MAJOR);
  write_plain_byte(SAVEFILE_VERSION_MINOR);
  write_plain_byte(SAVEFILE_VERSION_PATCH);
  write_plain_byte(SAVEFILE_VERSION_EXTRA);
  // The version bytes were added to both sums on their way through write_savefile_byte. The reader
  // fetches them outside the sums, so both must restart here or the totals would differ.
  savefile_value_sum = 0;
  savefile_stored_sum = 0;
}

void write_savefile_byte(uint8_t value) {
  // With a chain byte of 0x5A the value 0x0F is stored as 0x55; 0x55 becomes the chain, and a
  // second 0x0F is stored as 0x5A.
  uint8_t stored = value ^ savefile_chain_byte;
  savefile_chain_byte = stored;
  // Both sums wrap modulo 2^32, in the reader just as here, so a long file still compares equal.
  savefile_value_sum += value;
  savefile_stored_sum += stored;
  // One stream at a time, from one thread: the stream's lock is not taken per byte.
  if (savefile_stream) putc_unlocked(stored, savefile_stream);
}

void write_savefile_u8(uint8_t value) { write_savefile_byte(value); }
void write_savefile_i8(int8_t value) { write_savefile_byte(static_cast<uint8_t>(value)); }

void write_savefile_u16(uint16_t value) {
  // Low byte first: 0x1234 goes out as 0x34, then 0x12.
  write_savefile_byte(static_cast<uint8_t>(value & 0xFF));
  write_savefile_byte(static_cast<uint8_t>(value >> 8));
}

void write_savefile_i16(int16_t value) { write_savefile_u16(static_cast<uint16_t>(value)); }

void write_savefile_u32(uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) write_savefile_byte(static_cast<uint8_t>(value >> shift));
}

void write_savefile_i32(int32_t value) { write_savefile_u32(static_cast<uint32_t>(value)); }

void write_savefile_string(const char *text) {
  if (text) {
    for (const char *p = text; *p; p++) write_savefile_byte(static_cast<uint8_t>(*p));
  }
  // Null text comes straight here, so it still takes one byte and the reader stays in step.
  write_savefile_byte(0);
}

void write_savefile_zeros(std::size_t count) {
  while (count--) write_savefile_byte(0);
}

void write_savefile_sums() {
  // The value sum is passed by copy, so adding its own four bytes to the sums does not change what
  // is being written. Those bytes do enter the stored sum on the next line, and
  // check_savefile_sums counts on this order.
  write_savefile_u32(savefile_value_sum);
  write_savefile_u32(savefile_stored_sum);
}

bool finish_savefile_writing() {
  if (!savefile_stream) return false;
  // Results of the single-byte writes are not looked at; ferror reports any that failed earlier,
  // and fflush those still waiting in the buffer.
  bool clean = std::fflush(savefile_stream) == 0 && !std::ferror(savefile_stream);
  savefile_stream = nullptr;
  return clean;
}

// --- Reading ---------------------------------------------------------------------------

int read_savefile_version_bytes(std::FILE *stream, uint8_t version[4]) {
  if (!stream) return 1;
  for (int i = 0; i < 4; i++) {
    // Kept as an int so that EOF stays distinct from a real 0xFF byte.
    int byte = std::getc(stream);
    if (byte == EOF) return 1;
    version[i] = static_cast<uint8_t>(byte);
  }
  return 0;
}

int begin_savefile_reading(std::FILE *stream) {
  savefile_stream = stream;
  savefile_value_sum = 0;
  savefile_stored_sum = 0;
  savefile_chain_byte = 0;
  savefile_read_failed = false;
  uint8_t version[4];
  // Reading into a local array leaves savefile_version unchanged when the file is too short.
  if (read_savefile_version_bytes(stream, version)) {
    savefile_read_failed = true;
    return 1;
  }
  std::memcpy(savefile_version, version, sizeof version);
  savefile_chain_byte = version[3];
  return 0;
}

uint8_t read_savefile_byte() {
  if (savefile_read_failed || !savefile_stream) {
    savefile_read_failed = true;
    return 0;
  }
  int stored = getc_unlocked(savefile_stream);
  if (stored == EOF) {
    savefile_read_failed = true;
    return 0;
  }
  // Undoes the writer's step: stored 0x55 with chain 0x5A gives 0x0F. The chain must take the
  // stored byte, not the decoded value, or every later byte would decode wrongly.
  uint8_t value = static_cast<uint8_t>(stored) ^ savefile_chain_byte;
  savefile_chain_byte = static_cast<uint8_t>(stored);
  savefile_value_sum += value;
  savefile_stored_sum += static_cast<uint8_t>(stored);
  return value;
}

uint8_t read_savefile_u8() { return read_savefile_byte(); }
int8_t read_savefile_i8() { return static_cast<int8_t>(read_savefile_byte()); }

uint16_t read_savefile_u16() {
  // Two separate statements fix the order of the reads; inside one expression C++ would not
  // promise that the low byte is read first.
  uint16_t low = read_savefile_byte();
  uint16_t high = read_savefile_byte();
  return static_cast<uint16_t>(low | (high << 8));
}

int16_t read_savefile_i16() { return static_cast<int16_t>(read_savefile_u16()); }

uint32_t read_savefile_u32() {
  uint32_t value = 0;
  // Widening before the shift keeps a high byte of 0x80 or more out of the sign bit of an int.
  for (int shift = 0; shift < 32; shift += 8) value |= static_cast<uint32_t>(read_savefile_byte()) << shift;
  return value;
}

int32_t read_savefile_i32() { return static_cast<int32_t>(read_savefile_u32()); }

void read_savefile_string(char *buffer, std::size_t size) {
  std::size_t kept = 0;
  for (;;) {
    uint8_t byte = read_savefile_byte();
    if (savefile_read_failed || byte == 0) break;
    // Bytes past the field are still read, only not kept: a size of 8 keeps 7. Writing the test as
    // kept + 1 avoids size - 1 wrapping round when size is 0.
    if (kept + 1 < size) buffer[kept++] = static_cast<char>(byte);
  }
  // Tested only after the loop, so that the text is consumed even when nothing is kept.
  if (size == 0) return;
  buffer[kept] = 0;
  // Older files were written in EUC-JP; later ones are Shift-JIS throughout, and a text of
  // half-width katakana would be mangled by the conversion.
  if (savefile_older_than(0, 4, 1)) normalize_to_sjis(buffer);
  // A text cut by the field (or a pair the conversion left alone) must not end in the first
  // half of a two-byte character.
  buffer[sjis_safe_cut_length(buffer, std::strlen(buffer))] = 0;
}

void skip_savefile_bytes(std::size_t count) {
  while (count-- && !savefile_read_failed) read_savefile_byte();
}

int check_savefile_sums() {
  // Copied before the saved sum is read, because reading it adds its four bytes to the running
  // sums.
  uint32_t expected_value_sum = savefile_value_sum;
  uint32_t saved_value_sum = read_savefile_u32();
  if (savefile_read_failed || saved_value_sum != expected_value_sum) {
    show_load_progress_line("チェックサムがおかしい");
    return 1;
  }
  // Taken after the value sum's four bytes have passed, the same point at which the writer takes
  // it.
  uint32_t expected_stored_sum = savefile_stored_sum;
  uint32_t saved_stored_sum = read_savefile_u32();
  if (savefile_read_failed || saved_stored_sum != expected_stored_sum) {
    show_load_progress_line("エンコードされたチェックサムがおかしい");
    return 2;
  }
  return 0;
}

// --- Versions --------------------------------------------------------------------------

namespace {

// Compares two versions byte by byte: negative, 0 or positive.
int compare_versions(int major_a, int minor_a, int patch_a, int major_b, int minor_b, int patch_b) {
  // The first part that differs decides, and only the sign matters: 0.3.9 against 0.4.1 gives 3 -
  // 4 = -1, whatever the patches.
  if (major_a != major_b) return major_a - major_b;
  if (minor_a != minor_b) return minor_a - minor_b;
  return patch_a - patch_b;
}

}  // namespace

bool savefile_older_than(int major, int minor, int patch) {
  return compare_versions(savefile_version[0], savefile_version[1], savefile_version[2], major, minor, patch) < 0;
}

const char *savefile_version_refusal(const uint8_t version[4]) {
  // Works on the version passed in, not on savefile_version, so a file can be judged before its
  // stream is begun. 0.4.0 passes both tests: positive against 0.3.9, negative against 0.4.2.
  if (compare_versions(version[0], version[1], version[2], 0, 3, 9) < 0) return "セーブ・ファイルが古すぎます";
  if (compare_versions(version[0], version[1], version[2], 0, 4, 2) >= 0)
    return "未来のバージョンのセーブ・ファイルです";
  return nullptr;
}

// --- Progress ----------------------------------------------------------------------------

void show_load_progress_line(const char *text) {
  term_record *main_term = term_list[0] ? term_list[0] : current_term;
  if (!main_term) return;
  term_record *previous = current_term;
  // Printing goes to the active terminal, so the main one is activated for the line and the
  // earlier one is put back at the end.
  if (previous != main_term) activate_term(main_term);

  print_line(text ? text : "", load_progress_row, 0);
  if (++load_progress_row > 23) load_progress_row = 2;
  refresh_term();

  if (previous && previous != main_term) activate_term(previous);
}
