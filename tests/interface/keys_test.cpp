// Key input: macro matching and its timed waits, special-key sequences, the reading modes,
// and key text in both directions.
#include <string>
#include <vector>

#include "interface_fixture.h"

namespace {

// Drives the key reader on a fake clock: each test scripts keys through the fixture, reads them
// back with read_key or read_all_keys, and compares the result, the clock or the counters of the
// memory terminal. Macros and triggers are put in the real global tables, which the fixture resets
// before each test. The reading modes and the pending keymap keys are globals too, so a test sets
// them just before the read they should affect. The tests near the end turn key text into key
// bytes and back, and need trigger definitions loaded first for the bracketed names.
class KeysTest : public InterfaceTest {};

// One run of the matcher. Each script delay counts from the keys before it, not from the start of
// the case.
struct macro_case {
  const char *name;
  std::vector<std::pair<const char *, const char *>> macros;  // pattern, action
  std::vector<std::pair<int, const char *>> script;           // delay in ms, keys
  const char *expected;
};

// The longest wait for a further key is 450 ms, so b after 300 ms still completes ab, while b
// after 500 ms comes too late and a alone has already given X. In the last case abc gives 3, then
// the trailing ab waits in vain for c and gives 2.
TEST_F(KeysTest, MacroMatchingWaitsForLongerPatternsAndTakesTheLongestPrefix) {
  const std::vector<macro_case> cases = {
      {"both keys at once", {{"a", "X"}, {"ab", "Y"}}, {{0, "ab"}}, "Y"},
      {"second key inside the wait", {{"a", "X"}, {"ab", "Y"}}, {{0, "a"}, {300, "b"}}, "Y"},
      {"second key after the wait", {{"a", "X"}, {"ab", "Y"}}, {{0, "a"}, {500, "b"}}, "Xb"},
      {"a key that ends no pattern", {{"a", "X"}, {"ab", "Y"}}, {{0, "ac"}}, "Xc"},
      {"prefix of the only pattern, then silence", {{"ab", "Y"}}, {{0, "a"}, {600, "z"}}, "az"},
      {"prefix of the only pattern, then another key", {{"ab", "Y"}}, {{0, "ax"}}, "ax"},
      {"keys that begin no macro", {{"ab", "Y"}}, {{0, "xyz"}}, "xyz"},
      {"longest of three", {{"a", "1"}, {"ab", "2"}, {"abc", "3"}}, {{0, "abcab"}}, "32"},
  };
  for (const macro_case &c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the table so that the macros of the previous case cannot match in this one.
    init_macro_tables();
    for (const auto &m : c.macros) ASSERT_EQ(add_macro(m.first, m.second), 0);
    for (const auto &s : c.script) type_after(s.first, s.second);
    EXPECT_EQ(read_all_keys(), c.expected);
  }
}

TEST_F(KeysTest, TheWaitForTheRestOfAPatternIsTenToNinetyMillisecondsThroughTheDelayAction) {
  add_macro("ab", "Y");
  type("a");
  type_after(1000, "z");
  EXPECT_EQ(read_key(), 'a');
  // 10 + 20 + ... + 90 ms of delay actions, and nothing else moved the clock.
  EXPECT_EQ(screen.extra_counts[TERM_EXTRA_DELAY], 9);
  // The key z is due only at 1000 ms, so it cannot cut the wait short.
  EXPECT_EQ(screen.clock_ms, 450u);
}

// The action of a contains b, which is itself a macro, yet b comes out as it is. Only the typed b
// turns into the exclamation mark.
TEST_F(KeysTest, AnActionIsNotExpandedAgain) {
  add_macro("a", "ab");
  add_macro("b", "!");
  type("a");
  EXPECT_EQ(read_all_keys(), "ab");
  type("b");
  EXPECT_EQ(read_all_keys(), "!");
}

TEST_F(KeysTest, SpecialKeySequencesYieldNothingWithoutAMacroAndTheActionWithOne) {
  // A special key is sent as byte 0x1F, modifier letters, x, a code and a return. Without a macro
  // the reader must swallow all of it, or the letters would reach the game as commands.
  const std::string shift_f1 = "\x1fSx3B\r";
  type(shift_f1 + "z");
  EXPECT_EQ(read_all_keys(), "z");

  char pattern[64];
  text_to_key_sequence(pattern, sizeof pattern, "^_Sx3B\\r");
  // Checks that the text form gives the very bytes typed above; otherwise the macro could not
  // match and the next check would fail for the wrong reason.
  ASSERT_EQ(std::string(pattern), shift_f1);
  add_macro(pattern, "8");
  type(shift_f1 + "z");
  EXPECT_EQ(read_all_keys(), "8z");
  // A special key that no macro names is still skipped while others have macros.
  type("\x1fx48\rq");
  EXPECT_EQ(read_all_keys(), "q");
}

TEST_F(KeysTest, IgnoredKeysGraveAccentAndScanMode) {
  // Byte 0x1D is dropped and the grave accent is read as Escape, so three typed keys give two.
  type("\x1d`k");
  EXPECT_EQ(read_all_keys(), "\x1bk");

  // Scan mode with nothing queued gives 0 at once, without waiting for an event.
  type_after(5000, "x");
  key_scan_mode = true;
  EXPECT_EQ(read_key(), 0);
  EXPECT_EQ(screen.clock_ms, 0u);
  EXPECT_FALSE(key_scan_mode);  // one-read modes end with the read
}

// In raw mode the macro for a is passed over, so the key itself comes back instead of X.
TEST_F(KeysTest, RawModeTakesKeysAsTheyAreAndFlushDropsQueuedKeys) {
  add_macro("a", "X");
  type("a");
  key_raw_mode = true;
  EXPECT_EQ(read_key(), 'a');

  type("abc");
  while (memory_term_script_left(&screen) > 0) call_term_extra_hook(TERM_EXTRA_EVENT, 0);
  // The loop above has moved abc from the script into the queue, so there is something to drop.
  // The z is scripted 10 ms later and survives.
  request_key_flush();
  type_after(10, "z");
  EXPECT_EQ(read_key(), 'z');
}

TEST_F(KeysTest, PendingKeymapKeysComeFirstAndNoMacroInProgressSaysSo) {
  std::strcpy(keymap_key_buffer, "pq");
  // This is the reading position in the keymap buffer; -1 means that no keys are pending. Set to
  // 0, it makes p and q come before the typed r.
  pending_keymap_keys = 0;
  type("r");
  EXPECT_EQ(no_macro_in_progress(false), 0);
  EXPECT_EQ(read_all_keys(), "pqr");
  EXPECT_EQ(no_macro_in_progress(false), 1);

  add_macro("m", "xy");
  type("m");
  EXPECT_EQ(read_key(), 'x');
  EXPECT_EQ(no_macro_in_progress(false), 0);
  EXPECT_EQ(read_key(), 'y');
  // After y only the marker that closes the action is queued. With true as the argument, that
  // marker alone no longer counts as a macro in progress.
  EXPECT_EQ(no_macro_in_progress(true), 1);  // the end marker is next
}

// The lookups return table indexes, here 0 for ab and 1 for abc, or -1. Adding ab a second time
// changes its action in place and keeps its index.
TEST_F(KeysTest, MacroTableReplacesRefusesAndLooksUp) {
  EXPECT_EQ(add_macro("ab", "1"), 0);
  EXPECT_EQ(add_macro("ab", "2"), 0);
  EXPECT_EQ(macro_table.count, 1);
  EXPECT_STREQ(macro_table.actions[0], "2");
  EXPECT_EQ(add_macro("", "x"), -1);
  EXPECT_EQ(add_macro(nullptr, "x"), -1);
  add_macro("abc", "3");
  EXPECT_EQ(find_macro_exact("ab"), 0);
  EXPECT_EQ(find_macro_starting_with("a"), 0);
  EXPECT_EQ(find_macro_extending("ab"), 1);
  EXPECT_EQ(find_macro_extending("abc"), -1);
  EXPECT_EQ(find_macro_longest_prefix("abcd"), 1);
  EXPECT_EQ(find_macro_longest_prefix("zz"), -1);

  // The table holds 255 macros; the next is refused with a log line and changes nothing.
  init_macro_tables();
  char pattern[4] = {'k', 0, 0, 0};
  for (int i = 0; i < 255; i++) {
    // The second byte runs from 1 to 255, so the patterns are all different and none is cut short
    // by a zero byte. A repeated pattern would replace an entry and leave the table short of full.
    pattern[1] = static_cast<char>(1 + i);
    ASSERT_EQ(add_macro(pattern, "x"), 0);
  }
  report_capture capture;
  EXPECT_EQ(add_macro("zz", "x"), -1);
  EXPECT_EQ(macro_table.count, 255);
  ASSERT_EQ(capture.log_lines.size(), 1u);
  EXPECT_EQ(capture.log_lines[0], "Too many macros!");
}

// A queue of size 6 holding abcd has no room for the ten keys of the action, so the read gives 0.
TEST_F(KeysTest, AFullQueueKeepsWhatItHoldsAndRingsTheBell) {
  memory_term small;
  memory_term_init(&small, 80, 24, 6);
  term_list[0] = &small.term;
  activate_term(&small.term);
  add_macro("a", "LONGACTION");
  for (const char *k = "abcd"; *k; k++) queue_term_key(*k);
  EXPECT_EQ(read_key_expanding_macros(), 0);
  EXPECT_EQ(small.extra_counts[TERM_EXTRA_BELL], 1);
  std::string rest;
  char key;
  while (take_term_key(&key, false, true) == 0) rest += key;
  // The keys typed after the macro are still there, in order.
  EXPECT_NE(rest.find("bcd"), std::string::npos);
  // The main terminal is put back before the small one is freed, because the global list must not
  // keep a pointer to a local that is about to vanish.
  term_list[0] = &screen.term;
  activate_term(&screen.term);
  memory_term_nuke(&small);
}

struct text_case {
  const char *text;
  std::string keys;
};

TEST_F(KeysTest, KeyTextDecodes) {
  const std::vector<text_case> cases = {
      {"\\x4g", "?4g"},
      {"^a", "\x01"},
      {"\\z", ""},
      {"\\e\\n\\r\\s\\t\\a\\b", "\x1b\n\r \t\a\b"},
      {"\\\\\\^", "\\^"},
      {"\\x41\\xff", std::string("A\xff", 2)},
      {"ab\\", "ab"},
      {"ab^", "ab"},
      {"^@x", "x"},  // key 0 is never produced
      {"表\\[", "表"},  // the second byte of 表 (0x5C) is not an escape
  };
  for (const text_case &c : cases) {
    SCOPED_TRACE(c.text);
    char keys[64];
    text_to_key_sequence(keys, sizeof keys, c.text);
    EXPECT_EQ(std::string(keys), c.keys);
  }
  char small[4];
  // One of the four bytes is kept for the closing zero, so three keys fit and the returned length
  // is 3.
  EXPECT_EQ(text_to_key_sequence(small, sizeof small, "abcdef"), 3u);
  EXPECT_STREQ(small, "abc");
  // The two-byte character would need five bytes with the closing zero, so it is left out whole
  // although one byte stays free.
  EXPECT_EQ(text_to_key_sequence(small, sizeof small, "ab表"), 2u);  // never half a character
  EXPECT_STREQ(small, "ab");
}

TEST_F(KeysTest, KeyTextEncodes) {
  char text[64];
  const char keys[] = {1, 27, static_cast<char>(200), 0};
  key_sequence_to_text(text, sizeof text, keys);
  EXPECT_STREQ(text, "^A\\e\\xC8");
  key_sequence_to_text(text, sizeof text, "a \\^\x7f\x1f");
  EXPECT_STREQ(text, "a\\s\\\\\\^\\x7F^_");
  // Output stops while fewer than five bytes are left.
  char small[7];
  // After ^A five of the seven bytes are left, so ^B is still written. Then three are left and the
  // third key is dropped.
  key_sequence_to_text(small, sizeof small, "\x01\x02\x03");
  EXPECT_STREQ(small, "^A^B");
}

TEST_F(KeysTest, TriggerNamesRoundTrip) {
  // In the template, & stands for the modifier letters and # for the key code. The letters C, S
  // and A pair in order with the three names after them. The lines are arrays because the parser
  // is given writable text.
  char line1[] = "T:&x#:CSA:control-:shift-:alt-";
  char line2[] = "T:F1:3B:54";
  char line3[] = "T:Up:48";
  ASSERT_EQ(apply_pref_line(line1), 0);
  ASSERT_EQ(apply_pref_line(line2), 0);
  ASSERT_EQ(apply_pref_line(line3), 0);

  // Names match without regard to case, and modifier letters come out in template order, so
  // Alt-CONTROL gives CA. An unknown name leaves an empty sequence, while an unclosed bracket
  // gives nothing.
  const struct {
    const char *text;
    std::string keys;
  } cases[] = {
      {"\\[F1]", "\x1fx3B\r"},
      {"\\[shift-F1]", "\x1fSx54\r"},  // the shifted code
      {"\\[Alt-CONTROL-up]", "\x1f" "CAx48\r"},
      {"\\[nothing]z", "\x1f\rz"},
      {"\\[nothing", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    char keys[64];
    text_to_key_sequence(keys, sizeof keys, c.text);
    EXPECT_EQ(std::string(keys), c.keys);
  }

  char text[64];
  // The literal is split because C is a hexadecimal digit and would otherwise be taken into the
  // escape before it.
  key_sequence_to_text(text, sizeof text, "\x1f" "CAx48\rq");
  EXPECT_STREQ(text, "\\[control-alt-Up]q");
  key_sequence_to_text(text, sizeof text, "\x1fSx54\r");
  EXPECT_STREQ(text, "\\[shift-F1]");
  key_sequence_to_text(text, sizeof text, "\x1fx99\r");  // no trigger has that code
  EXPECT_STREQ(text, "^_x99\\r");
}

TEST_F(KeysTest, HexDigitValuesAndSound) {
  EXPECT_EQ(hex_digit_value('7'), 7);
  EXPECT_EQ(hex_digit_value('B'), 11);
  EXPECT_EQ(hex_digit_value('f'), 15);
  EXPECT_EQ(hex_digit_value('-'), 0);

  screen.sound_result = 5;
  EXPECT_EQ(play_sound_event(3), 0);
  sound_enabled = 1;
  EXPECT_EQ(play_sound_event(3), 5);
  // Two calls were made, but the one with sound off never reached the terminal.
  EXPECT_EQ(screen.extra_counts[TERM_EXTRA_SOUND], 1);
}

}  // namespace
