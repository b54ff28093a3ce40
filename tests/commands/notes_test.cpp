// The notes file: entry lines, place fields, wrapping and the note prompt.
#include "commands/notes.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "command_fixture.h"
#include "player/options.h"
#include "player/player.h"
#include "support/memory.h"

namespace {

// Checks the notes file byte for byte: how entries are laid out and wrapped, which texts are
// dropped, and how the file is opened, reopened, replaced and deleted. Layout tests go through
// this helper, which writes one entry to a temporary stream and reads it back. The others use the
// global notes_file and notes_file_path, so they must leave both closed or cleared for the next
// test. Keys are queued before the call that reads them, since the prompt and the viewer take
// their input from that queue.
std::string note_lines(const std::string &text, int level_number) {
  std::FILE *file = std::tmpfile();
  write_note_lines(file, text.c_str(), 1234, level_number, 7);
  // A stream open for update must be repositioned between writing and reading.
  std::rewind(file);
  std::string out;
  // The character is held as an int so that EOF stays distinct from a 0xFF byte, and raw bytes are
  // copied so that double-byte text survives.
  for (int c; (c = std::fgetc(file)) != EOF;) out.push_back(static_cast<char>(c));
  std::fclose(file);
  return out;
}

int count_lines_with(const std::string &text, const std::string &part) {
  int n = 0;
  // The search resumes one byte after the last match, so overlapping matches count too.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
  return n;
}

using notes_test = command_test;

TEST_F(notes_test, place_fields) {
  struct {
    int level;
    bool feet;
    const char *place;
  } cases[] = {{0, false, " Town"}, {0, true, " Town"}, {5, false, "    5"}, {5, true, "  250"},
               {130, false, "Chest"}, {131, true, "Quest"}, {12, true, "  600"}};
  // In feet a level counts 50, so level 5 gives 250 and level 12 gives 600. The town and the
  // levels 130 and 131 show a word in place of a number, and each field stays five characters
  // wide.
  for (const auto &c : cases) {
    set_option(OPT_DEPTH_IN_FEET, c.feet);
    EXPECT_EQ(note_lines("x", c.level), std::string("|     1234| ") + c.place + " |  7  | x\n") << c.level;
  }
}

TEST_F(notes_test, long_entries_wrap_within_76_bytes_without_splitting_characters) {
  const std::string prefix = "|     1234|     3 |  7  | ";
  const std::string more = "|  継続...        |     |  ";
  ASSERT_EQ(prefix.size(), 26u);
  // With a 26-byte prefix, 50 bytes of text fill the 76-byte row exactly and must not wrap.
  const std::string fits(76 - 26, 'a');
  EXPECT_EQ(note_lines(fits, 3), prefix + fits + "\n");

  // 49 one-byte letters then double-byte characters: the cut at 50 would split one.
  const std::string text = std::string(49, 'b') + "あいうえおかきくけこさしすせそたちつてと";
  const std::string out = note_lines(text, 3);
  // The 50th byte would be the first half of a character, so the first row stops at 49 letters and
  // 75 bytes. The whole character opens the continuation row.
  EXPECT_EQ(out, prefix + std::string(49, 'b') + "\n" + more + "あいうえおかきくけこさしすせそたちつてと\n");
  std::size_t start = 0;
  for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 76u);

  // The first row takes 50 of the 120 letters; the remaining 70 are too many for one continuation
  // row, so two follow.
  const std::string three = note_lines(std::string(120, 'c'), 3);
  EXPECT_EQ(count_lines_with(three, more), 2);
}

TEST_F(notes_test, control_bytes_become_blanks) {
  // Each control byte becomes one blank, so the text keeps its length: the two between the letters
  // give two blanks.
  EXPECT_EQ(note_lines("a\x01\tb\x7f", 3), "|     1234|     3 |  7  | a  b \n");
}

TEST_F(notes_test, write_note_drops_blank_texts_and_only_shows_without_notes) {
  set_option(OPT_ADULT_TAKE_NOTES, true);
  // The stream is assigned directly, without create_notes_file, so no named file is involved and
  // closing it removes the data.
  notes_file = std::tmpfile();
  player->char_level = 2;
  write_note(" starts with a blank", 1);
  // An empty text makes write_note prompt, so the answer is queued first. This one begins with a
  // blank and is dropped just like the text passed directly above.
  type(" typed with a blank\r");
  write_note("", 1);
  type("typed\r");
  write_note("", 1);
  write_note("given", 1);
  std::rewind(notes_file);
  char line[200];
  std::string all;
  while (std::fgets(line, sizeof line, notes_file)) all += line;
  std::fclose(notes_file);
  notes_file = nullptr;
  EXPECT_EQ(all, "|        0|     1 |  2  | typed\n|        0|     1 |  2  | given\n");

  set_option(OPT_ADULT_TAKE_NOTES, false);
  write_note("shown", 1);
  EXPECT_EQ(messages(1)[0], "メモ: shown");
}

}  // namespace

namespace {

TEST_F(notes_test, viewer_reopens_the_file_for_appending_or_stops_taking_notes) {
  set_option(OPT_ADULT_TAKE_NOTES, true);
  ASSERT_NE(create_notes_file(), nullptr);
  write_note("first", 0);
  // The Escape that leaves the viewer has to be waiting before the viewer opens.
  type("\x1b");
  cmd_show_notes();
  ASSERT_NE(notes_file, nullptr);
  write_note("second", 0);
  // The file is read through a second handle, which sees the new entry only once it has left the
  // buffer.
  std::fflush(notes_file);
  std::FILE *in = std::fopen(notes_file_path, "r");
  char line[100];
  int lines = 0;
  while (std::fgets(line, sizeof line, in)) lines++;
  std::fclose(in);
  // Two lines prove that the viewer reopened for appending; truncating would have left only the
  // second.
  EXPECT_EQ(lines, 2);

  // The file vanished with its directory: the viewer cannot reopen it.
  const std::string kept = notes_file_path;
  char dir[] = "/tmp/notes_test_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::snprintf(notes_file_path, sizeof notes_file_path, "%s/notes", dir);
  std::FILE *moved = std::fopen(notes_file_path, "w");
  std::fclose(notes_file);
  notes_file = moved;
  // The name is removed while the stream stays open, which Unix allows. Opening the path again
  // must then fail, as its directory is gone too.
  std::remove(notes_file_path);
  rmdir(dir);
  // Static, because a lambda used as a plain function pointer cannot capture a local variable.
  static std::string logged;
  log_hook = [](const char *text) { logged = text; };
  memory_term_type_after(&memory, 1, "\x1b");
  cmd_show_notes();
  log_hook = nullptr;
  EXPECT_EQ(notes_file, nullptr);
  EXPECT_FALSE(logged.empty()) << "the player is warned";
  write_note("third", 0);  // nothing to write to, and no crash
  std::remove(kept.c_str());
  notes_file_path[0] = 0;
}

// A program that ends through exit with a character's notes open (a quit from any screen, a
// test program's end) leaves no notes file behind.
TEST(notes_file, goes_when_the_program_exits) {
  std::string dir = (std::filesystem::temp_directory_path() / "notes_exit_XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const char *saved = std::getenv("TMPDIR");
  // The value is copied because setenv may invalidate the pointer that getenv returned. The
  // pointer itself is later used only to tell whether the variable was set.
  const std::string saved_value = saved ? saved : "";
  setenv("TMPDIR", dir.c_str(), 1);
  // The block runs in a child process, so its exit leaves the parent's notes alone. Code 3 through
  // _Exit marks a failed creation, while exit(0) runs the exit handlers whose cleanup is being
  // tested.
  EXPECT_EXIT(
      {
        if (!create_notes_file()) std::_Exit(3);
        std::fputs("|      100|  Town |  1  | a note\n", notes_file);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  if (saved)
    setenv("TMPDIR", saved_value.c_str(), 1);
  else
    unsetenv("TMPDIR");
  EXPECT_TRUE(std::filesystem::is_empty(dir)) << dir;
  std::filesystem::remove_all(dir);
}

// A new character's (or a loaded game's) notes file replaces the one still open.
TEST(notes_file, a_new_one_replaces_the_one_still_open) {
  ASSERT_NE(create_notes_file(), nullptr);
  // Copied into a string, since the next call writes its own path into the same buffer.
  const std::string first = notes_file_path;
  ASSERT_NE(create_notes_file(), nullptr);
  const std::string second = notes_file_path;
  EXPECT_NE(first, second);
  EXPECT_FALSE(std::filesystem::exists(first)) << first;
  EXPECT_TRUE(std::filesystem::exists(second)) << second;
  close_and_delete_notes_file();
  EXPECT_FALSE(std::filesystem::exists(second)) << second;
}

}  // namespace
