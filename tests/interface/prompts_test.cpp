// The message line, the prompts, the line editor, read_command and the command menu.
#include <string>
#include <vector>

#include "interface_fixture.h"

namespace {

// What the top line held each time the player was waited for ("-続く-" and prompts).
std::vector<std::string> top_line_snapshots;
// The number of waits the hook below answers. The hook records the line first and then compares,
// so with 20 the twenty-first wait is still recorded but gets no Enter.
int snapshot_limit = 20;

// Reads the row from the term's current screen. A zero cell becomes a blank, and trailing blanks
// are trimmed. On a row of blanks find_last_not_of returns npos, npos + 1 wraps to 0, and the
// whole text is erased, giving "".
std::string current_row(const term_record *term, int row) {
  std::string text;
  for (int col = 0; col < term->width; col++) {
    char c = term->current_screen->characters[row][col];
    text += c ? c : ' ';
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Starved hook: remembers the top line and answers with Enter (up to a limit, so that a
// message that waited for ever would fail the test instead of hanging it).
void snapshot_and_press_enter(memory_term *memory) {
  // The row has to be copied before Enter is typed, because the answer lets the waiting code go on
  // and change the line.
  top_line_snapshots.push_back(current_row(&memory->term, 0));
  if (static_cast<int>(top_line_snapshots.size()) <= snapshot_limit) memory_term_type(memory, "\r");
}

// The snapshots and the limit are globals that outlive a test, so SetUp resets them. The hook is
// installed by calling answer_waits_with_enter; a test that leaves it out can check through
// starved_total that nothing waited for a key it had not typed.
class PromptsTest : public InterfaceTest {
 protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    top_line_snapshots.clear();
    snapshot_limit = 20;
  }
  void answer_waits_with_enter() { screen.starved_hook = snapshot_and_press_enter; }
};

const std::string more = "-続く-";

TEST_F(PromptsTest, MessagesStandSideBySideUntilTheNextDoesNotFit) {
  answer_waits_with_enter();
  print_message("first.");
  print_message("second.");
  EXPECT_EQ(screen_row(0), "first.second.");
  EXPECT_TRUE(top_line_snapshots.empty());
  std::string third(60, 'x');  // 13 + 60 passes 80 - 8
  print_message(third.c_str());
  ASSERT_EQ(top_line_snapshots.size(), 1u);
  EXPECT_EQ(top_line_snapshots[0], "first.second." + more);
  EXPECT_EQ(screen_row(0), third);
  // Index 0 is the newest log entry. Finding "first." alone at index 2 shows that two messages
  // sharing a line are still logged separately.
  EXPECT_EQ(logged(0), third);
  EXPECT_EQ(logged(2), "first.");
  EXPECT_TRUE(pending_window_flags & WINDOW_MESSAGES);
  // The third message is on the screen but has not been waited for yet, so the flush causes the
  // second wait and leaves nothing pending.
  flush_pending_message();
  EXPECT_EQ(top_line_snapshots.size(), 2u);
  EXPECT_FALSE(message_pending);
}

TEST_F(PromptsTest, LongMessagesComeInPiecesThatEachMoveForward) {
  answer_waits_with_enter();
  const struct {
    const char *name;
    std::string text;
    // Counts the parts shown before the last one. Both 200-byte texts (25 words of 8 bytes, or 200
    // letters) give two parts of at most 72 bytes, which leaves at least 56 for the final line.
    // The third text has 1 + 2 + 80 = 83 bytes, so one part is enough.
    size_t pieces;
  } cases[] = {
      {"words", [] {
         std::string t;
         for (int i = 0; i < 25; i++) t += "word" + std::to_string(100 + i) + " ";
         return t;
       }(), 2},
      {"one long word", std::string(200, 'q'), 2},
      // The only allowed break is after the first byte: the piece is cut hard instead.
      {"a break at 1", [] {
         std::string t = "aあ";
         for (int i = 0; i < 40; i++) t += "ー";
         return t;
       }(), 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Needed for each case: the number of snapshots is compared below, and the hook's limit is
    // measured against the same list.
    top_line_snapshots.clear();
    print_message(c.text.c_str());
    flush_pending_message();
    ASSERT_EQ(top_line_snapshots.size(), c.pieces + 1);  // the last piece waits at the flush
    size_t shown = 0;
    for (size_t i = 0; i < c.pieces; i++) {
      const std::string &line = top_line_snapshots[i];
      size_t mark = line.find(more);
      ASSERT_NE(mark, std::string::npos) << line;
      EXPECT_LE(mark - 1, 72u);  // the piece, a blank, then "-続く-"
      EXPECT_GT(mark, 60u);      // and every piece is a real step forward
      shown += mark - 1;
    }
    EXPECT_GE(shown + top_line_snapshots.back().size(), c.text.size() - 1);
  }
}

// No hook is installed here, so a wait would show up in starved_total. The 1001-byte message
// leaves neither a line nor a log entry. Two messages of 70 bytes cannot share a line and one of
// 300 does not fit on one, yet with auto-more on none of them waits, and the long one is logged as
// a single entry, which makes 3.
TEST_F(PromptsTest, OverlongMessagesAreNotShownAndAutoMoreDoesNotWait) {
  std::string huge(1001, 'h');
  print_message(huge.c_str());
  EXPECT_EQ(screen_row(0), "");
  EXPECT_EQ(message_count(), 0);

  options[OPTION_AUTO_MORE] = 1;
  print_message(std::string(70, 'a').c_str());
  print_message(std::string(70, 'b').c_str());
  print_message(std::string(300, 'c').c_str());
  EXPECT_EQ(screen.starved_total, 0);
  EXPECT_EQ(message_count(), 3);
}

// A key that is no answer rings the bell and the question stays open, as with x and then Y. With
// quick messages the same x counts as no, without a bell.
TEST_F(PromptsTest, YesNoTakesOnlyItsKeysUnlessQuickMessages) {
  const struct {
    bool quick;
    const char *first;
    const char *later;
    bool answer;
    int bells;
  } cases[] = {
      {false, "y", "", true, 0},  {false, "N", "", false, 0}, {false, "x", "Y", true, 1},
      {false, "\x1b", "", false, 0}, {true, "x", "", false, 0},  {true, "y", "", true, 0},
  };
  options[OPTION_RING_BELL] = 1;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    options[OPTION_QUICK_MESSAGES] = c.quick;
    long bells = screen.extra_counts[TERM_EXTRA_BELL];
    type(c.first);
    // The bell throws away keys that are already waiting, so the second answer has to arrive
    // later; typed together with the first it would be lost.
    if (*c.later) type_after(10, c.later);
    EXPECT_EQ(ask_yes_no("Quit? "), c.answer);
    EXPECT_EQ(screen.extra_counts[TERM_EXTRA_BELL] - bells, c.bells);
    EXPECT_EQ(screen_row(0), "");
  }
  // The bell's text goes into the log once the game has started.
  EXPECT_STREQ(message_text(0), "無効なキーです！");
  EXPECT_EQ(message_type(0), MSG_BELL);

  type("A");
  // The results are 2 for the extra key, 1 for yes and 0 for no. The extra key is passed as 'a'
  // and typed as 'A', so its case does not matter.
  EXPECT_EQ(ask_yes_no_or_key("Sell? ", 'a'), 2);
  type("y");
  EXPECT_EQ(ask_yes_no_or_key("Sell? ", 'a'), 1);
  type("n");
  EXPECT_EQ(ask_yes_no_or_key("Sell? ", 'a'), 0);
}

// Small letters count from 0 and capitals from 26. With a count of 3, d (3) and C (28) are refused
// and c gives 2; with a count of 30, B is 26 + 1 = 27. Escape gives -1.
TEST_F(PromptsTest, LetterChoiceAcceptsOnlyLettersBelowTheCount) {
  type("d");
  type_after(10, "C");
  type_after(10, "c");
  EXPECT_EQ(ask_letter_choice(3, "Which? "), 2);
  type("\x1b");
  EXPECT_EQ(ask_letter_choice(3, "Which? "), -1);
  type("B");
  EXPECT_EQ(ask_letter_choice(30, "Which? "), 27);
}

// A maximum of 1, or allow_quantity being off, returns 1 without a question. Otherwise Enter takes
// the default of 1, 20 is cut to the maximum of 10, "all" takes the maximum and Escape gives 0.
TEST_F(PromptsTest, QuantityPrompt) {
  EXPECT_EQ(prompt_for_quantity(nullptr, 1), 1);  // nothing asked
  EXPECT_EQ(screen.starved_total, 0);
  EXPECT_EQ(prompt_for_quantity(nullptr, 10), 1);  // allow_quantity off
  options[OPTION_ALLOW_QUANTITY] = 1;
  const struct {
    const char *keys;
    int amount;
  } cases[] = {{"\r", 1}, {"5\r", 5}, {"20\r", 10}, {"all\r", 10}, {"\x1b", 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.keys);
    type(c.keys);
    EXPECT_EQ(prompt_for_quantity(nullptr, 10), c.amount);
  }
  // A count given with the command answers the prompt without a key. It is reset to 0, so that a
  // later prompt does not take it again, and recorded in repeat_buffer for a replay.
  command_argument = 3;
  EXPECT_EQ(prompt_for_quantity("How many? ", 10), 3);
  EXPECT_EQ(command_argument, 0);
  EXPECT_EQ(repeat_buffer.values[repeat_buffer.count - 1], 3);
  // While a command is replayed, the recorded answer is taken.
  repeat_buffer.position = repeat_buffer.count - 1;
  EXPECT_EQ(prompt_for_quantity(nullptr, 10), 3);
  EXPECT_EQ(screen.starved_total, 0);
}

// The size includes the terminating zero: with 4, "aあ" (3 bytes) just fits. With 6 there is room
// for 5 bytes, so the 6-byte default あいう is cut to 4, because half of the third character must not
// stay. A bells value of -1 leaves the bell count unchecked.
struct edit_case {
  const char *name;
  const char *initial;
  std::size_t size;
  std::string keys;
  const char *later;  // typed after a bell's flush
  bool accepted;
  const char *result;
  int bells = -1;  // bells rung, when checked
};

TEST_F(PromptsTest, LineEditorNeverLeavesHalfACharacter) {
  const std::vector<edit_case> cases = {
      {"Enter keeps the default", "abc", 20, "\r", "", true, "abc"},
      {"typing replaces it", "abc", 20, "xy\r", "", true, "xy"},
      {"Backspace removes a double-byte character whole", "", 20, "aあ\b\r", "", true, "a"},
      {"Backspace first clears the default", "abc", 20, "\b\r", "", true, ""},
      {"a character that fits", "", 4, "aあ\r", "", true, "aあ"},
      {"a double-byte character with one place left", "", 4, "ab", "あ\r", true, "ab"},
      {"katakana past a full field rings the bell", "", 4, "\xb1\xb2\xb3", "\xb4\r", true, "\xb1\xb2\xb3", 1},
      {"an unusable key rings the bell", "", 20, "\x01", "z\r", true, "z"},
      {"Escape", "abc", 20, "q\x1b", "", false, ""},
      {"a long default is cut whole", "あいう", 6, "\r", "", true, "あい"},
      // A lead byte whose next key cannot be a second byte is dropped; the key acts as itself.
      {"lead byte, Backspace", "", 20, "ab\x82\b\r", "", true, "a", 0},
      {"lead byte, Delete", "", 20, "ab\x82\x7f\r", "", true, "a", 0},
      {"lead byte, Return", "", 20, "ab\x82\r", "", true, "ab", 0},
      {"lead byte, newline", "", 20, "ab\x82\n", "", true, "ab", 0},
      {"lead byte, blank", "", 20, "ab\x82 c\r", "", true, "ab c", 0},
      {"lead byte, Escape", "", 20, "ab\x82\x1b", "", false, "", 0},
      {"lead byte, a control key", "", 20, "ab\x82\x01", "c\r", true, "abc", 1},
      {"lead byte, then a lead byte as its second byte", "", 20, "\x82\x82\xa0\r", "", true, "\x82\x82\xa0", 0},
  };
  options[OPTION_RING_BELL] = 1;
  for (const edit_case &c : cases) {
    SCOPED_TRACE(c.name);
    char buffer[32];
    std::strcpy(buffer, c.initial);
    // Column 10 of row 5. The field is drawn from the cursor on, which is why the row is compared
    // from its tenth column below.
    move_term_cursor(10, 5);
    type(c.keys);
    // Keys typed after a bell come one by one, so that its flush finds none of them yet.
    for (const char *k = c.later; *k; k++) {
      char one[2] = {*k, 0};
      type_after(10, one);
    }
    long bells = screen.extra_counts[TERM_EXTRA_BELL];
    EXPECT_EQ(edit_text_line(buffer, c.size), c.accepted);
    EXPECT_STREQ(buffer, c.result);
    if (c.bells >= 0) {
      EXPECT_EQ(screen.extra_counts[TERM_EXTRA_BELL] - bells, c.bells);
    }
    // Has to be back at 0 after Escape as well as after Enter.
    EXPECT_EQ(text_entry_depth, 0);
    std::string row = screen_row(5);
    if (c.accepted) {
      // Trailing blanks are not part of the row, so an empty result can leave it shorter than 10,
      // and substr(10) would then throw. Hence the length test first.
      EXPECT_EQ(row.size() > 10 ? row.substr(10) : "", c.result);
    }
    EXPECT_EQ(screen.starved_total, 0);
  }
}

TEST_F(PromptsTest, TextPromptEditsAfterThePrompt) {
  char name[16] = "old";
  type("new\r");
  EXPECT_TRUE(prompt_for_text("Name: ", name, sizeof name));
  EXPECT_STREQ(name, "new");
  EXPECT_EQ(screen_row(0), "");
  int key = 0;
  type("\x1b");
  EXPECT_FALSE(prompt_for_key("Key: ", &key));
  // Escape makes the call return false, but the key is stored all the same.
  EXPECT_EQ(key, 27);
}

struct command_case {
  const char *name;
  const char *keys;
  const char *later;
  int command;
  int argument;
};

// A 0 starts a count. 0123, Backspace and 4 go from 123 to 12 to 124, and the blank ends the
// count; 0 without digits means 99, and 12345 is held at 9999. The result of a keymap is not
// translated again: a gives b and stops there although b maps back to a, so a loop cannot hang the
// reader.
TEST_F(PromptsTest, ReadCommandCountsControlKeysAndKeymaps) {
  macro_action_buffer[0] = 0;
  set_keymap_action(0, 'x', "y");
  set_keymap_action(0, 'a', "b");  // a keymap to a key that has a keymap itself
  set_keymap_action(0, 'b', "a");
  set_keymap_action(0, 'c', "c");
  set_keymap_action(0, 'e', "");   // an empty action: the key does nothing
  set_keymap_action(1, 'h', "4");
  const std::vector<command_case> cases = {
      {"count then Enter", "05\rR", "", 'R', 5},
      {"count of 0", "0R", "", 'R', 99},
      {"count with Backspace", "0123\b4 R", "", 'R', 124},
      {"count too large", "012345", "R", 'R', 9999},
      {"count cancelled", "05\r\x1bR", "", 'R', 0},
      {"backslash bypasses the keymap", "\\x", "", 'x', 0},
      {"keymap", "x", "", 'y', 0},
      {"keymap loop a-b", "a", "", 'b', 0},
      {"keymap to itself", "c", "", 'c', 0},
      {"empty keymap", "eq", "", 'q', 0},
      {"control key", "^a", "", 1, 0},
      {"control prefix then Escape", "^\x1b", "", 27, 0},
      {"roguelike set unused", "h", "", 'h', 0},
  };
  for (const command_case &c : cases) {
    SCOPED_TRACE(c.name);
    type(c.keys);
    if (*c.later) type_after(10, c.later);
    read_command(false);
    EXPECT_EQ(command_key, c.command);
    EXPECT_EQ(command_argument, c.argument);
    // A leftover key would be read by the next case, and a starved read would mean that a key was
    // missing. Together the two checks show that each case uses up exactly its own keys.
    EXPECT_EQ(memory_term_script_left(&screen), 0);
    EXPECT_EQ(screen.starved_total, 0);
    EXPECT_EQ(screen_row(0), "");
  }
  // Switches to keymap set 1, where h maps to 4. In the table above h came through unchanged
  // because set 0 has no action for it.
  options[OPTION_ROGUE_LIKE_COMMANDS] = 1;
  type("h");
  read_command(false);
  EXPECT_EQ(command_key, '4');
}

TEST_F(PromptsTest, ReadCommandRepeatsStoreKeysQueuedKeysAndLongKeymaps) {
  // With this option T gets a count of 99 without one being typed. A typed count of 5 wins over
  // it, and t gets no count.
  options[OPTION_ALWAYS_REPEAT] = 1;
  type("T");
  read_command(false);
  EXPECT_EQ(command_argument, 99);
  type("05\rT");
  read_command(false);
  EXPECT_EQ(command_argument, 5);
  type("t");
  read_command(false);
  EXPECT_EQ(command_argument, 0);

  const struct {
    int key, store;
  } store_keys[] = {{'m', 'g'}, {'p', 'g'}, {'s', 'd'}, {'i', 'i'}};
  for (const auto &k : store_keys) {
    char typed[2] = {static_cast<char>(k.key), 0};
    type(typed);
    // True asks for store commands: m and p become g, s becomes d, and i passes unchanged. The
    // same m stays m when the argument is false.
    read_command(true);
    EXPECT_EQ(command_key, k.store);
  }
  type("m");
  read_command(false);
  EXPECT_EQ(command_key, 'm');

  queued_command_key = 'i';
  read_command(false);
  EXPECT_EQ(command_key, 'i');
  // The queued key is cleared once taken, so it is delivered a single time.
  EXPECT_EQ(queued_command_key, 0);
  EXPECT_EQ(screen.starved_total, 0);

  // A keymap action longer than the keymap buffer is cut to 255 keys.
  std::string long_action(400, 'z');
  set_keymap_action(0, 'k', long_action.c_str());
  type("k");
  read_command(false);
  EXPECT_EQ(command_key, 'z');
  // The first z has already been handed out as the command, so 255 - 1 = 254 keys are left from
  // pending_keymap_keys on.
  EXPECT_EQ(std::strlen(keymap_key_buffer + pending_keymap_keys), 254u);
}

// Equipment hooks that give one slot an inscription and return null for the others. The caret
// marks what needs a confirmation: ^R covers R but not i, while ^* covers R without naming it.
const char *inscription_of_slot_24(int slot) { return slot == 24 ? "@w1^R" : nullptr; }
const char *inscription_star(int slot) { return slot == 30 ? "^*" : nullptr; }

TEST_F(PromptsTest, InscribedEquipmentAsksBeforeItsCommands) {
  interface_links.equipment_inscription = inscription_star;
  type("Rn");
  read_command(false);
  // Answering n replaces the command with 10, a newline, so the refused R does not reach the
  // caller.
  EXPECT_EQ(command_key, 10);
  type("Ry");
  read_command(false);
  EXPECT_EQ(command_key, 'R');

  interface_links.equipment_inscription = inscription_of_slot_24;
  type("i");
  read_command(false);
  EXPECT_EQ(command_key, 'i');
  EXPECT_EQ(memory_term_script_left(&screen), 0);
  EXPECT_EQ(screen.starved_total, 0);
  // The key looked at is the one whose keymap action is the command.
  set_keymap_action(0, 'R', "X");
  type("Rn");
  read_command(false);
  EXPECT_EQ(command_key, 10);
}

// Menu 0 is the main menu. An entry flagged as a command holds the key to return; otherwise its
// key is the number of the submenu to open. Actions leads to menu 1, and Empty to menu 2, which
// has no entries.
class CommandMenuTest : public PromptsTest {
 protected:
  void SetUp() override {
    PromptsTest::SetUp();
    options[OPTION_USE_COMMAND_MENU] = 1;
    add_entry(0, "(close)", 27, true);
    add_entry(0, "Actions", 1, false);
    add_entry(0, "Empty", 2, false);
    add_entry(1, "(back)", 27, true);
    add_entry(1, "Walk", ';', true);
    set_keymap_action(0, ';', "Q");  // menu keys are taken without keymap translation
  }
  void add_entry(int menu, const char *text, int key, bool is_command) {
    // The count is the next free index and is raised in the same step, so entries keep the order
    // in which they are added.
    command_menu_entry[menu][command_menu_counts[menu]++] = {duplicate_string(text), key, is_command};
  }
};

TEST_F(CommandMenuTest, ChoosesFromMenusAndSubmenus) {
  put_text("map", 14, 20);
  // Enter opens the menu, 6 moves right to Actions, Enter opens it, 6 moves to Walk and Enter
  // picks it. Translation through the keymap would give Q instead of the semicolon.
  type("\r6\r6\r");
  read_command(false);
  EXPECT_EQ(command_key, ';');
  EXPECT_EQ(screen_row(14), std::string(20, ' ') + "map");  // the screen is restored
  EXPECT_EQ(screen_save_depth, 0);
  EXPECT_EQ(screen_cover_count, 0);

  // Escape in a submenu goes back to the main menu on the entry it came from; an empty
  // submenu is not opened.
  type("X6\r\x1b" "h2\r\x1b");
  // X opens the menu as Enter did. After the first Escape the cursor is on Actions, h moves left
  // to (close), 2 moves down to Empty, Enter does nothing there, and the last Escape closes the
  // main menu.
  read_command(false);
  EXPECT_EQ(command_key, KEY_ESCAPE);
  EXPECT_EQ(memory_term_script_left(&screen), 0);
  EXPECT_EQ(screen.starved_total, 0);
}

TEST_F(CommandMenuTest, ClassOverridesAndAnEmptyMenu) {
  command_menu_override[0] = {duplicate_string("Sneak"), 1, 1, 1, 2};
  command_menu_override_count = 1;
  EXPECT_STREQ(command_menu_item_text(1, 1), "Walk");
  player_class = 2;
  // The override applies once player_class equals its last number, 2; until then the entry keeps
  // its own text.
  EXPECT_STREQ(command_menu_item_text(1, 1), "Sneak");
  EXPECT_STREQ(command_menu_item_text(5, 1), "");
  clear_command_menus();
  EXPECT_EQ(show_command_menu(), 13);
}

TEST_F(PromptsTest, BellSaveAndRestore) {
  int processed = 0;
  // Static, so that the lambda can reach the counter without a capture and still serve as a plain
  // function hook.
  static int *counter;
  counter = &processed;
  interface_links.process_window_flags = [] { ++*counter; };
  options[OPTION_RING_BELL] = 1;
  ring_bell_and_flush("beep");
  EXPECT_EQ(screen.extra_counts[TERM_EXTRA_BELL], 1);
  EXPECT_STREQ(message_text(0), "beep");
  EXPECT_EQ(processed, 1);
  // The bell only asks for the flush; the flag is still set when the call returns.
  EXPECT_TRUE(key_flush_requested);
  game_started = 0;
  ring_bell_and_flush("quiet");
  EXPECT_STREQ(message_text(0), "beep");

  put_text("before", 3, 0);
  save_screen();
  save_screen();
  put_text("inside", 3, 0);
  restore_screen();
  EXPECT_EQ(screen_row(3), "inside");  // only the outermost level restores
  // Two saves took one copy of the screen, so the inner restore lowers the depth but leaves the
  // cover in place.
  EXPECT_EQ(screen_cover_count, 1);
  restore_screen();
  EXPECT_EQ(screen_row(3), "before");
  EXPECT_EQ(screen_cover_count, 0);
}

}  // namespace
