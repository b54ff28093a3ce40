// Dump blocks: removing the old block of a mark, and appending a new one.
#include "commands/pref_dump.h"

#include "commands/macro_editor.h"
#include "pref_dump_fixture.h"

namespace {

// The marker lines are spelled out here in full, so a change in the dump format that would orphan
// the blocks in existing files fails these tests.
const std::string separator = "#=#=#=#=#=#=#=#=#=#=#=#=#=#=#=#=#=#=#=#";
const std::string begin_macro = separator + " begin Macro Dump\n";
const std::string end_macro = separator + " end Macro Dump\n";
const std::string begin_keymap = separator + " begin Keymap Dump\n";
const std::string end_keymap = separator + " end Keymap Dump\n";

using pref_dump_test = settings_screen_test;

TEST_F(pref_dump_test, removal_cuts_complete_blocks_and_keeps_every_other_byte) {
  // At 1501 bytes with its newline, this line shows that copying does not depend on lines being
  // short.
  const std::string long_line = std::string(1500, 'x') + "\n";
  struct {
    const char *what;
    std::string before, after;
  } cases[] = {
      {"no block", "A:a\nP:b\n", "A:a\nP:b\n"},
      {"one block", "hand\n" + begin_macro + "A:x\n" + end_macro + "tail\n", "hand\ntail\n"},
      {"two blocks with a hand line between",
       begin_macro + "A:1\n" + end_macro + "between\n" + begin_macro + "A:2\n" + end_macro, "between\n"},
      {"begin without end", "hand\n" + begin_macro + "A:x\n", "hand\n" + begin_macro + "A:x\n"},
      {"foreign marker inside", begin_macro + begin_keymap + end_macro, begin_macro + begin_keymap + end_macro},
      {"other mark kept", begin_keymap + "C:0:a\n" + end_keymap + begin_macro + end_macro,
       begin_keymap + "C:0:a\n" + end_keymap},
      {"raw bytes kept", "tab\there\r\n\x01\x7f\n" + begin_macro + end_macro + long_line + "last",
       "tab\there\r\n\x01\x7f\n" + long_line + "last"},
  };
  // A block is cut only when its begin line is followed by its own end line with no other marker
  // between them. Otherwise the file must come back byte for byte, since the text after a lone
  // begin line may be the user's own.
  for (const auto &c : cases) {
    write_user_file("user.prf", c.before);
    remove_pref_dump_block("Macro Dump", user_path("user.prf").c_str());
    EXPECT_EQ(read_user_file("user.prf"), c.after) << c.what;
  }
  // No temporary file is left behind.
  EXPECT_EQ(std::system(("test $(ls '" + user_text + "' | wc -l) -eq 1").c_str()), 0);
}

TEST_F(pref_dump_test, appending_twice_leaves_one_block_at_the_end) {
  // The dump has to end this line itself, or its begin marker would be glued to "A:q" and not be
  // found by the next removal.
  write_user_file("Hero.prf", "# mine\nA:q");  // no final newline
  add_macro("a", "b");
  ASSERT_EQ(append_macro_dump("Hero.prf"), 0);
  // Text added after the first block shows that the second dump removes the old block where it
  // stands and appends the new one behind "# between".
  write_user_file("Hero.prf", read_user_file("Hero.prf") + "# between\n");
  ASSERT_EQ(append_macro_dump("Hero.prf"), 0);

  const std::string text = read_user_file("Hero.prf");
  // Searching backwards from position 0 can match only at 0, so this tests how the file starts.
  EXPECT_EQ(text.rfind("# mine\nA:q\n# between\n" + begin_macro, 0), 0u) << text;
  EXPECT_EQ(count_of(text, begin_macro), 1);
  EXPECT_EQ(text.substr(text.size() - end_macro.size()), end_macro);
}

TEST_F(pref_dump_test, an_unterminated_block_stays_and_the_new_one_follows_it) {
  write_user_file("Hero.prf", begin_macro + "A:old\n");
  ASSERT_EQ(append_macro_dump("Hero.prf"), 0);
  const std::string text = read_user_file("Hero.prf");
  // The old begin line has no end line and is kept, so the file holds two begin lines but one end
  // line.
  EXPECT_EQ(text.rfind(begin_macro + "A:old\n" + begin_macro, 0), 0u);
  EXPECT_EQ(count_of(text, end_macro), 1);
}

TEST_F(pref_dump_test, names_outside_the_user_directory_are_refused) {
  for (const char *name : {"../Hero.prf", "sub/Hero.prf", "~Hero.prf", "..", ""}) {
    EXPECT_EQ(append_macro_dump(name), -1) << name;
    EXPECT_EQ(append_keymap_dump(name), -1) << name;
  }
  // "../Hero.prf" would have landed here, one level above the user directory.
  EXPECT_NE(access((root + "/Hero.prf").c_str(), F_OK), 0);
}

}  // namespace
