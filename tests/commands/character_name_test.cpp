// The base name, the savefile path and the name prompt.
#include <cstring>
#include <string>

#include "command_fixture.h"
#include "commands/character_name.h"
#include "data/library_paths.h"
#include "data/world_records.h"
#include "player/options.h"
#include "savefile/savefile.h"

namespace {

std::string base_name_of(const std::string &name) {
  char out[32];
  EXPECT_EQ(make_base_name(name.c_str(), out, sizeof out), 0) << name;
  return out;
}

class character_name_test : public command_test {
protected:
  character_name_test() {
    savefile_path[0] = 0;
    set_library_paths("/games/lib/");
  }
  ~character_name_test() override {
    free_library_paths();
    savefile_path[0] = 0;
  }
  void set_name(const std::string &name) {
    std::memset(options->character_name, 0, sizeof options->character_name);
    std::memcpy(options->character_name, name.data(), name.size() < 32 ? name.size() : 32);
  }
  std::string path() const { return savefile_path; }
};

TEST(base_name, keeps_safe_bytes_and_cuts_at_eight_without_splitting) {
  struct {
    std::string name, base;
  } cases[] = {
      {"Bob Smith", "Bob_Smit"},
      {"", "PLAYER"},
      {" ", "_"},
      {"山田太郎", "山田太郎"},            // four kanji: 8 bytes, kept whole
      {"a山田太郎", "a山田太"},            // the fourth kanji does not fit
      {"ソ", "ソ"},                        // trail byte 0x5C
      {"\xB1\xB2", "__"},                  // half-width katakana
      {"a/b", "a_b"},
      {"..", "__"},
      {"../../etc/passwd", "______et"},
      {"\x81/", "__"},                     // a lead byte before '/' is no character
      {"\x81\x3F", "__"},                  // trail below 0x40
      {"\x81\x40", "\x81\x40"},            // the lowest trail byte
      {"\x81\xFC", "\x81\xFC"},            // the highest trail byte
      {"\x81\xFD", "__"},                  // past the trail range
      {"\x81\x80", "\x81\x80"},            // 0x7F is skipped, 0x80 is a trail byte
      {"ab\x88", "ab_"},                   // a lead byte at the end of the name
      {"x日本語の名前", "x日本語"},
  };
  for (const auto &c : cases) EXPECT_EQ(base_name_of(c.name), c.base) << c.name;
}

TEST(base_name, reads_at_most_the_name_field_of_32_bytes) {
  // A 40-byte text: only the 32 bytes of the name field count, and nothing past them is read
  // even when the field has no terminator.
  EXPECT_EQ(base_name_of(std::string(40, 'x')), "xxxxxxxx");
  char field[32];
  std::memset(field, 0x88, sizeof field);  // sixteen kanji, no terminator
  char out[16];
  EXPECT_EQ(make_base_name(field, out, sizeof out), 0);
  EXPECT_STREQ(out, "\x88\x88\x88\x88\x88\x88\x88\x88");
  // 31 filler bytes and a lead byte in the last place of the field.
  std::string tail = std::string(31, '_') + "\x88" + "ZZZZZZZZ";
  EXPECT_EQ(base_name_of(tail), "________");
}

TEST(base_name, reports_control_bytes) {
  char out[16];
  EXPECT_EQ(make_base_name("ab\tc", out, sizeof out), '\t');
  EXPECT_EQ(make_base_name("\x7f", out, sizeof out), 0x7f);
  EXPECT_EQ(make_base_name("\x81\x01", out, sizeof out), 0x01);  // no trail: the byte stands alone
  EXPECT_EQ(make_base_name("\x1f", out, sizeof out), 0x1f);
}

TEST_F(character_name_test, control_byte_in_the_name_is_fatal) {
  set_name("Bo\x05");
  try {
    derive_base_name(true);
    FAIL() << "no quit";
  } catch (const command_quit &quit) {
    EXPECT_STREQ(quit.what(), "無効なコントロールコード(0x05)があります");
  }
}

TEST_F(character_name_test, savefile_path_is_the_utf8_base_name_inside_the_save_directory) {
  set_name("Bob Smith");
  derive_base_name(true);
  EXPECT_STREQ(options->base_name, "Bob_Smit");
  EXPECT_EQ(path(), "/games/lib/save/Bob_Smit");

  set_name("山田太郎");
  derive_base_name(true);
  EXPECT_EQ(path(), std::string("/games/lib/save/") + reinterpret_cast<const char *>(u8"山田太郎"));

  // Hostile names never leave the directory.
  for (const char *name : {"..", "/etc/passwd", "~root", ".", "\x81/\x81/", "a\\b"}) {
    set_name(name);
    derive_base_name(true);
    const std::string p = path();
    ASSERT_EQ(p.rfind("/games/lib/save/", 0), 0u) << name;
    const std::string file = p.substr(std::strlen("/games/lib/save/"));
    EXPECT_EQ(file.find('/'), std::string::npos) << name;
    EXPECT_NE(file, "..");
    EXPECT_NE(file, ".");
    EXPECT_FALSE(file.empty());
  }
}

TEST_F(character_name_test, without_the_flag_the_path_stays) {
  set_name("First");
  derive_base_name(true);
  set_name("Second");
  derive_base_name(false);
  EXPECT_STREQ(options->base_name, "Second");
  EXPECT_EQ(path(), "/games/lib/save/First");
}

// Letter statistics of two words, so that every random name is one of them.
class two_word_names {
 public:
  two_word_names() : saved(name_trigram_counts) {
    count_name_trigrams("Aranel", &table);
    count_name_trigrams("Borin", &table);
    name_trigram_counts = &table;
  }
  ~two_word_names() { name_trigram_counts = saved; }

 private:
  names_table table{};
  names_table *saved;
};

TEST_F(character_name_test, random_name_is_accepted_with_y_and_leaves_the_path) {
  two_word_names names;
  set_name("Old");
  derive_base_name(true);
  // 'x' is ignored at the first question; the first name is refused with a space.
  type("xy y");
  prompt_character_name();
  EXPECT_TRUE(std::strcmp(options->character_name, "Aranel") == 0 ||
              std::strcmp(options->character_name, "Borin") == 0);
  EXPECT_STREQ(options->base_name, options->character_name);
  EXPECT_EQ(path(), "/games/lib/save/Old");
}

TEST_F(character_name_test, typed_name_and_escape) {
  set_name("Old");
  type("nBob\r");
  prompt_character_name();
  EXPECT_STREQ(options->character_name, "Bob");
  EXPECT_STREQ(options->base_name, "Bob");

  // From the random names, 'm' goes to manual entry; Escape keeps the name.
  two_word_names names;
  type("ym\x1b");
  prompt_character_name();
  EXPECT_STREQ(options->character_name, "Bob");
}

// A lead byte followed by a key that cannot be its second byte is no character: the lead byte
// is dropped and the key does what it always does, so no broken pair reaches the name.
TEST_F(character_name_test, a_lead_byte_before_a_key_that_ends_no_pair_is_dropped) {
  struct {
    const char *what, *keys, *name;
  } cases[] = {
      {"Backspace", "nBob\x82\bx\r", "Box"},
      {"Delete", "nBob\x82\x7fx\r", "Box"},
      {"Return", "nBob\x82\r", "Bob"},
      {"newline", "nBob\x82\n", "Bob"},
      {"Escape", "nBob\x82\x1b", "Old"},
      {"blank", "nBob\x82 x\r", "Bob x"},
      {"a control key", "nBob\x82\x01x\r", "Bobx"},
      {"Tab", "nBob\x82\tx\r", "Bobx"},
  };
  for (const auto &c : cases) {
    set_name("Old");
    type_slowly(c.keys);
    EXPECT_NO_THROW(prompt_character_name()) << c.what;
    EXPECT_STREQ(options->character_name, c.name) << c.what;
    EXPECT_EQ(options->base_name, base_name_of(c.name)) << c.what;
  }
}

}  // namespace
