// The byte layer of the savefile: four plain version bytes, then a stream in which every byte
// is stored as its value exclusive-or the byte stored before it, closed by two 32-bit sums
// (of the plain values, and of the stored bytes). The block writers and readers build every
// field from the primitives here: little-endian integers of 1, 2 and 4 bytes, zero-terminated
// strings and runs of ignored bytes.
//
// One stream is open at a time, on a buffered file that the caller opens and closes.
//
// Reading never runs past trouble silently: the first byte that cannot be read (end of file
// or a read error) sets savefile_read_failed, and every later read gives 0 without touching
// the chain or the sums. Block readers test the flag in every loop and after every count, so
// a cut file fails at once instead of decoding zeros for ever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The version this program writes: 0.4.1.0.
constexpr uint8_t SAVEFILE_VERSION_MAJOR = 0;
constexpr uint8_t SAVEFILE_VERSION_MINOR = 4;
constexpr uint8_t SAVEFILE_VERSION_PATCH = 1;
constexpr uint8_t SAVEFILE_VERSION_EXTRA = 0;

// The version bytes of the file being read (major, minor, patch, extra).
extern uint8_t savefile_version[4];

// The open stream (null when none), the last stored byte, and the two running sums: of the
// plain values, and of the stored bytes.
extern std::FILE *savefile_stream;
extern uint8_t savefile_chain_byte;
extern uint32_t savefile_value_sum;
extern uint32_t savefile_stored_sum;

// Set by the first read that found no byte; cleared when a stream is begun.
extern bool savefile_read_failed;

// The row of the main terminal that the next load progress line goes to (2..23).
extern int load_progress_row;

// --- Writing ---------------------------------------------------------------------------

// Makes stream the output and writes the four version bytes of this program as they are,
// then starts both sums at 0.
void begin_savefile_writing(std::FILE *stream);
// Encodes one value and appends it, updating the chain byte and both sums.
void write_savefile_byte(uint8_t value);
void write_savefile_u8(uint8_t value);
void write_savefile_i8(int8_t value);
void write_savefile_u16(uint16_t value);
void write_savefile_i16(int16_t value);
void write_savefile_u32(uint32_t value);
void write_savefile_i32(int32_t value);
// The bytes of the text (Shift-JIS) and a terminating 0; null writes the empty text.
void write_savefile_string(const char *text);
// Count zero values: the writer's side of a run of ignored bytes.
void write_savefile_zeros(std::size_t count);
// Closes the stream's contents: the value sum, then the stored sum as it stands after the
// value sum's own four bytes.
void write_savefile_sums();
// Flushes the stream: true when every write reached it without error.
bool finish_savefile_writing();

// --- Reading ---------------------------------------------------------------------------

// Reads the four plain version bytes at the stream's position into version: 0, or 1 when
// the file is shorter.
int read_savefile_version_bytes(std::FILE *stream, uint8_t version[4]);
// Makes stream the input: reads its four version bytes into savefile_version, seeds the
// chain with the last of them and starts both sums and the failure flag afresh. 0, or 1
// (with savefile_read_failed set) when the version bytes cannot be read.
int begin_savefile_reading(std::FILE *stream);
// Decodes the next byte; 0 once the stream has failed.
uint8_t read_savefile_byte();
uint8_t read_savefile_u8();
int8_t read_savefile_i8();
uint16_t read_savefile_u16();
int16_t read_savefile_i16();
uint32_t read_savefile_u32();
int32_t read_savefile_i32();
// Reads a text up to and including its 0, keeping at most size - 1 bytes (never half of a
// two-byte character) and always terminating the buffer, so an over-long text still leaves
// the stream in step. Texts of files older than 0.4.1 are converted from EUC-JP when they
// are EUC-JP. A size of 0 keeps nothing.
void read_savefile_string(char *buffer, std::size_t size);
// Reads and drops count bytes (they still count in both sums).
void skip_savefile_bytes(std::size_t count);
// Reads the two sums at the end of the stream and compares them with the running ones:
// 0 when both agree; otherwise the failure is shown as a load progress line and 1 is
// returned for the value sum ("チェックサムがおかしい"), 2 for the stored sum
// ("エンコードされたチェックサムがおかしい"). A stream that ran out counts as a bad value sum.
int check_savefile_sums();

// --- Versions --------------------------------------------------------------------------

// Whether the version of the file being read is lower than major.minor.patch.
bool savefile_older_than(int major, int minor, int patch);
// Null when files of this version are read; otherwise the reason for refusing them:
// "セーブ・ファイルが古すぎます" below 0.3.9, "未来のバージョンのセーブ・ファイルです" from
// 0.4.2 on. The extra byte plays no part.
const char *savefile_version_refusal(const uint8_t version[4]);

// --- Progress ----------------------------------------------------------------------------

// Writes a line of the loader's progress or failure on the main terminal at
// load_progress_row (erasing the rest of the row), moves the row on (from 23 back to 2) and
// refreshes. Nothing is shown while there is no main terminal.
void show_load_progress_line(const char *text);
