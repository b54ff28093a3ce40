// Helpers of the savefile tests.
#include "savefile_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "interface/message_log.h"
#include "savefile/save_stream.h"

namespace fs = std::filesystem;

scratch_directory::scratch_directory(const std::string &parent) {
  std::string pattern =
      ((parent.empty() ? fs::temp_directory_path() : fs::path(parent)) / "tessarine-savefile-XXXXXX").string();
  // mkdtemp fills in the X's inside the string itself, so the path is taken from pattern only
  // after the call.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
  path = pattern;
}

scratch_directory::~scratch_directory() {
  std::error_code ignored;
  // The error_code overload reports a failed removal without throwing, which a destructor must not
  // do.
  fs::remove_all(path, ignored);
}

void run_in_game(const std::string &script, const std::function<void()> &body) {
  // Without this flag a script that stopped before the mark would pass with none of the body's
  // checks run.
  bool ran = false;
  headless_result result = run_headless_script(
      "seed 5\ncharacter 0 0\noption auto_more on\n" + script + "\nmark body\n", [&](const std::string &) {
        ran = true;
        body();
      });
  EXPECT_TRUE(ran) << "the game never reached the test";
  for (const std::string &failure : result.failures) ADD_FAILURE() << failure;
}

std::string encode_stream(const std::function<void()> &writer) {
  char *buffer = nullptr;
  std::size_t size = 0;
  std::FILE *stream = open_memstream(&buffer, &size);
  begin_savefile_writing(stream);
  writer();
  write_savefile_sums();
  EXPECT_TRUE(finish_savefile_writing());
  // open_memstream settles buffer and size only on a flush or close, so the image is copied after
  // fclose; the buffer is then ours to free.
  std::fclose(stream);
  std::string image(buffer, size);
  std::free(buffer);
  return image;
}

int decode_stream(const std::string &image, const std::function<int()> &reader) {
  std::string copy = image;
  std::FILE *stream = fmemopen(copy.data(), copy.size(), "rb");
  if (!stream) return 1;
  int result = begin_savefile_reading(stream) ? 1 : reader();
  std::fclose(stream);
  // The global would otherwise still point at the closed stream.
  savefile_stream = nullptr;
  return result;
}

std::vector<uint8_t> plain_values(const std::string &image) {
  std::vector<uint8_t> plain;
  // Stored bytes 34 26 after a version byte 00 give 34 and 26 ^ 34 = 12 (hex). The eight bytes of
  // the sums are decoded too.
  for (std::size_t i = 4; i < image.size(); i++)
    plain.push_back(static_cast<uint8_t>(image[i] ^ image[i - 1]));
  return plain;
}

std::string image_from_plain(const std::vector<uint8_t> &plain) {
  std::string image = {0, 4, 1, 0};
  // Chains on the last stored byte, not the last plain value. No sums are added: plain must
  // already end with them.
  for (uint8_t value : plain) image += static_cast<char>(value ^ static_cast<uint8_t>(image.back()));
  return image;
}

std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void write_file(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string last_message() { return cp932_to_utf8(message_text(0)); }

std::vector<std::string> all_messages() {
  std::vector<std::string> texts;
  // Age 0 is the newest message, so counting down puts the oldest first.
  for (int age = message_count() - 1; age >= 0; age--) texts.push_back(message_text(age));
  return texts;
}
