// Fuzzes the savefile reader primitives. The input is a savefile stream (four version bytes,
// then chained bytes) whose own decoded bytes say what to read next: each step reads one
// byte whose low three bits choose a primitive (and whose high bits a string's field size or
// a skip length). Every value read is then written with the writer and read back the same
// way, which must give the same values and sums that agree. The reader must never run past
// its buffers or loop after the end of the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "savefile/save_stream.h"

namespace {

struct step {
  uint8_t op;
  uint32_t value;
  std::string text;
};

// Runs the reads the stream asks for, recording each value; stops at the end of the stream.
std::vector<step> read_steps() {
  std::vector<step> steps;
  while (!savefile_read_failed) {
    step s;
    s.op = read_savefile_u8();
    if (savefile_read_failed) break;
    s.value = 0;
    switch (s.op & 7) {
      case 0: s.value = read_savefile_u8(); break;
      case 1: s.value = static_cast<uint32_t>(read_savefile_i8()); break;
      case 2: s.value = read_savefile_u16(); break;
      case 3: s.value = static_cast<uint32_t>(read_savefile_i16()); break;
      case 4: s.value = read_savefile_u32(); break;
      case 5: s.value = static_cast<uint32_t>(read_savefile_i32()); break;
      case 6: {
        std::size_t size = s.op >> 3;  // 0..31, 0 keeps nothing
        char buffer[32];
        std::memset(buffer, 'x', sizeof buffer);
        read_savefile_string(size ? buffer : nullptr, size);
        if (size) {
          if (std::memchr(buffer, 0, size) == nullptr) std::abort();  // always terminated
          s.text = buffer;
        }
        break;
      }
      default: skip_savefile_bytes(s.op >> 3); break;
    }
    if (!savefile_read_failed) steps.push_back(s);
  }
  return steps;
}

// Writes the recorded steps as the writer would store them.
void write_steps(const std::vector<step> &steps) {
  for (const step &s : steps) {
    write_savefile_u8(s.op);
    switch (s.op & 7) {
      case 0: write_savefile_u8(static_cast<uint8_t>(s.value)); break;
      case 1: write_savefile_i8(static_cast<int8_t>(s.value)); break;
      case 2: write_savefile_u16(static_cast<uint16_t>(s.value)); break;
      case 3: write_savefile_i16(static_cast<int16_t>(s.value)); break;
      case 4: write_savefile_u32(s.value); break;
      case 5: write_savefile_i32(static_cast<int32_t>(s.value)); break;
      case 6: write_savefile_string(s.text.c_str()); break;
      default: write_savefile_zeros(s.op >> 3); break;
    }
  }
}

bool same_steps(const std::vector<step> &a, const std::vector<step> &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); i++) {
    if (a[i].op != b[i].op || a[i].value != b[i].value) return false;
    // A text read at its field size was cut; written back whole it reads the same.
    if (a[i].text != b[i].text) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  std::string input(reinterpret_cast<const char *>(data), size);
  std::FILE *file = fmemopen(input.data(), input.size(), "rb");
  if (!file) return 0;
  if (begin_savefile_reading(file) != 0) {
    std::fclose(file);
    return 0;
  }
  uint8_t version[4];
  std::memcpy(version, savefile_version, sizeof version);
  std::vector<step> steps = read_steps();
  check_savefile_sums();
  std::fclose(file);

  // The writer always writes the current version; texts of older files were converted while
  // read, so read back as current they stay as they are.
  char *written = nullptr;
  std::size_t written_size = 0;
  std::FILE *out = open_memstream(&written, &written_size);
  if (!out) return 0;
  begin_savefile_writing(out);
  write_steps(steps);
  uint32_t written_value_sum = savefile_value_sum;
  write_savefile_sums();
  if (!finish_savefile_writing()) std::abort();
  std::fclose(out);

  std::FILE *back = fmemopen(written, written_size, "rb");
  if (!back || begin_savefile_reading(back) != 0) std::abort();
  std::vector<step> again;
  again.reserve(steps.size());
  for (const step &s : steps) {
    step r;
    r.op = read_savefile_u8();
    r.value = 0;
    switch (r.op & 7) {
      case 0: r.value = read_savefile_u8(); break;
      case 1: r.value = static_cast<uint32_t>(read_savefile_i8()); break;
      case 2: r.value = read_savefile_u16(); break;
      case 3: r.value = static_cast<uint32_t>(read_savefile_i16()); break;
      case 4: r.value = read_savefile_u32(); break;
      case 5: r.value = static_cast<uint32_t>(read_savefile_i32()); break;
      case 6: {
        char buffer[64];
        read_savefile_string(buffer, sizeof buffer);
        r.text = buffer;
        break;
      }
      default: skip_savefile_bytes(r.op >> 3); break;
    }
    (void)s;
    again.push_back(r);
  }
  if (savefile_value_sum != written_value_sum) std::abort();
  if (check_savefile_sums() != 0 || savefile_read_failed) std::abort();
  if (!same_steps(steps, again)) std::abort();
  std::fclose(back);
  std::free(written);
  std::memcpy(savefile_version, version, sizeof version);
  return 0;
}
