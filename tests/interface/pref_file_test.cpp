// Pref files: conditions, every directive and its errors, the error report, includes, the
// two directories, the tokenizer, and the command-menu file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "interface_fixture.h"

namespace {

// Records of the later modules, as small as the tests need.
struct glyph_record {
  // The lookups hand out pointers to these two bytes, and the directives write through them.
  uint8_t attr, chr;
};
// The sizes set the first refused index: F:3, K:10, L:2 and R:2 are each one past the end.
glyph_record terrains[3], kinds[10], flavors[2], races[2];
struct kind_squelch_record {
  int tval, sval;
  uint8_t state;
};
kind_squelch_record kind_squelch[10];
uint8_t colors[256][4];
uint8_t squelch_levels[24];
uint32_t window_words[8];
std::vector<std::pair<int, std::string>> inscriptions;
// A null entry is an index without a name, which the name search has to pass over.
const char *option_name_table[256];
const char *window_name_table[32];
int16_t character_level = 7;

// The array comes by reference so that its length N is deduced, and one function can bound all
// four tables.
template <size_t N>
bool lookup_in(glyph_record (&records)[N], long index, uint8_t **attr, uint8_t **chr) {
  // The range is checked before an address is formed, and on failure the caller's pointers are
  // left as they were.
  if (index < 0 || index >= static_cast<long>(N)) return false;
  *attr = &records[index].attr;
  *chr = &records[index].chr;
  return true;
}

// Gives each test two empty directories of its own and points the directives at the small records
// above. The global targets and directory pointers are saved in SetUp and put back in TearDown.
class PrefTest : public InterfaceTest {
 protected:
  std::string root;
  pref_targets_record saved_targets;
  char *saved_pref_dir, *saved_user_dir;
  // These are members because pref_dir and user_dir point into their buffers for the whole test.
  // Changing either string after SetUp could leave such a pointer dangling.
  std::string pref_path_text, user_path_text;

  void SetUp() override {
    // The base comes first: it gives the tables, options and log their starting state, and the
    // lines below build on that.
    InterfaceTest::SetUp();
    options[OPTION_AUTO_MORE] = 1;
    // A writable array is needed, since mkdtemp replaces the six X characters in place.
    char base[] = "/tmp/pref_test_XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    root = base;
    pref_path_text = root + "/pref";
    user_path_text = root + "/user";
    mkdir(pref_path_text.c_str(), 0700);
    mkdir(user_path_text.c_str(), 0700);
    saved_pref_dir = pref_dir;
    saved_user_dir = user_dir;
    pref_dir = pref_path_text.data();
    user_dir = user_path_text.data();

    for (auto &r : terrains) r = {1, '.'};
    for (auto &r : kinds) r = {1, '!'};
    for (auto &r : flavors) r = {1, '?'};
    for (auto &r : races) r = {1, 'p'};
    // Every kind has its own sval while tvals repeat: kind 1 is 31 and 1, kind 4 is 31 and 4. The
    // squelch lines with four values rely on this.
    for (int i = 0; i < 10; i++) kind_squelch[i] = {30 + i % 3, i, 0};
    std::memset(colors, 0, sizeof colors);
    std::memset(squelch_levels, 0, sizeof squelch_levels);
    std::memset(window_words, 0, sizeof window_words);
    inscriptions.clear();
    for (auto &n : option_name_table) n = nullptr;
    option_name_table[0] = "rogue_like_commands";
    option_name_table[1] = "quick_messages";
    option_name_table[141] = "birth_no_player ghosts";
    // The cheat at 164 and its score mark at 228 are 64 apart. The birth option at 141 would have
    // its counterpart at 205, which must stay untouched.
    option_name_table[164] = "cheat_know";
    option_name_table[228] = "score_know";
    for (auto &n : window_name_table) n = nullptr;
    window_name_table[0] = "pack";
    window_name_table[6] = "messages";

    saved_targets = pref_targets;
    pref_targets.option_names = option_name_table;
    pref_targets.window_flags = window_words;
    pref_targets.window_flag_names = window_name_table;
    pref_targets.race_name = [] { return "Dwarf"; };
    pref_targets.class_name = [] { return "Mage"; };
    pref_targets.base_name = "太郎";
    pref_targets.char_level = &character_level;
    // The lambdas capture nothing, since the records have static storage, and so they can also be
    // used as plain function pointers.
    pref_targets.terrain_glyph = [](long i, uint8_t **a, uint8_t **c) { return lookup_in(terrains, i, a, c); };
    pref_targets.object_kind_glyph = [](long i, uint8_t **a, uint8_t **c) { return lookup_in(kinds, i, a, c); };
    pref_targets.flavor_glyph = [](long i, uint8_t **a, uint8_t **c) { return lookup_in(flavors, i, a, c); };
    pref_targets.monster_race_glyph = [](long i, uint8_t **a, uint8_t **c) { return lookup_in(races, i, a, c); };
    pref_targets.color_table = colors;
    pref_targets.squelch_level = squelch_levels;
    // Reports the tval and sval of a kind so that the caller can check them against the line, and
    // hands out the state byte for writing.
    pref_targets.object_kind_squelch = [](long i, int *tval, int *sval, uint8_t **state) {
      if (i < 0 || i >= 10) return false;
      *tval = kind_squelch[i].tval;
      *sval = kind_squelch[i].sval;
      *state = &kind_squelch[i].state;
      return true;
    };
    pref_targets.set_autoinscription = [](int kind, const char *text) {
      inscriptions.emplace_back(kind, text);
      return true;
    };
    // These two are what $SYS and $GRAF give in the conditions below.
    pref_system_name = "win";
    pref_graphics_name = "old";
  }

  // The globals are put back while the strings they point into still exist. The base teardown
  // comes last, the reverse of SetUp.
  void TearDown() override {
    pref_targets = saved_targets;
    pref_dir = saved_pref_dir;
    user_dir = saved_user_dir;
    std::string command = "rm -rf '" + root + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    InterfaceTest::TearDown();
  }

  // Returns nothing because a fatal gtest assertion can only be used in a void function.
  void write_file(const std::string &dir, const char *name, const std::string &text) {
    std::FILE *f = std::fopen((dir + "/" + name).c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }

  // Copies the text first because the parser needs a writable line and a literal must not be
  // changed. The text has to be shorter than 1024 bytes.
  int apply(const char *text) {
    char line[1024];
    std::strcpy(line, text);
    return apply_pref_line(line);
  }

  // Only the value is kept; the final position and the ending character are dropped. The text must
  // fit in 1024 bytes here as well.
  std::string eval(const char *text) {
    char line[1024];
    std::strcpy(line, text);
    char *position = line;
    char ending = 0;
    return eval_pref_condition(&position, &ending);
  }

  // Every logged message, oldest first.
  std::vector<std::string> messages() {
    std::vector<std::string> all;
    // Age 0 is the newest message, so counting down from the highest age puts the oldest first.
    for (int age = message_count() - 1; age >= 0; age--) all.push_back(message_text(age));
    return all;
  }
};

// LEQ and GEQ want strictly rising or falling arguments, so equal ones give 0. With no arguments
// EQU, LEQ, AND and NOT give 1 and IOR gives 0. An unknown name or operator yields ?o?o? and a
// missing bracket ?x?x?, neither of which is 0.
TEST_F(PrefTest, ConditionsEvaluateAsWritten) {
  const struct {
    const char *expression;
    const char *value;
  } cases[] = {
      {"[EQU $SYS win]", "1"},
      {"[EQU $SYS dos]", "0"},
      {"[EQU $GRAF old]", "1"},
      {"[EQU $RACE Dwarf]", "1"},
      {"[EQU $CLASS Warrior]", "0"},
      {"[EQU $PLAYER 太郎]", "1"},
      {"$VERSION", "1.0.5"},
      {"$LEVEL", "07"},
      {"[EQU $LEVEL 07]", "1"},
      {"[LEQ $LEVEL 10]", "1"},
      {"[GEQ $LEVEL 05]", "1"},
      {"$NOTHING", "?o?o?"},
      {"word", "word"},
      {"[LEQ 1 1]", "0"},
      {"[LEQ 1 2 3]", "1"},
      {"[LEQ 1 3 2]", "0"},
      {"[GEQ 3 2 1]", "1"},
      {"[GEQ 2 2]", "0"},
      {"[EQU a a a]", "1"},
      {"[EQU a a b]", "0"},
      {"[EQU  a   a ]", "1"},  // empty arguments are passed over
      {"[EQU]", "1"},
      {"[LEQ]", "1"},
      {"[IOR 0 0]", "0"},
      {"[IOR 0 1]", "1"},
      {"[IOR]", "0"},
      {"[AND 1 1]", "1"},
      {"[AND 1 0 1]", "0"},
      {"[AND]", "1"},
      {"[NOT 0]", "1"},
      {"[NOT 1]", "0"},
      {"[NOT]", "1"},
      {"[AND [EQU $GRAF old] [NOT [EQU $RACE Human]]]", "1"},
      {"[IOR [EQU $SYS dos] [EQU $CLASS Mage]]", "1"},
      {"[FOO 1]", "?o?o?"},
      {"[]", "?o?o?"},
      {"[EQU a", "?x?x?"},
      {"  [EQU 表 表]", "1"},
  };
  for (const auto &c : cases) EXPECT_EQ(eval(c.expression), c.value) << c.expression;
}

TEST_F(PrefTest, AFileWithEveryDirectiveSetsWhatItSays) {
  // Order matters in this file. An A line sets the current action, and the P and C lines after it
  // take that one: x gets Escape, while the macro and the apostrophe key get abc. The P line also
  // leaves the action in place for the C line after it.
  write_file(pref_path_text, "all.prf",
             "# every directive once\n"
             "A:\\e\n"
             "C:0:x\n"
             "A:abc\n"
             "P:^_x48\\r\n"
             "C:1:'\n"
             "E:21:12\n"
             "E:150:5\n"
             "F:1:4:35\n"
             "K:2:0:43\n"
             "L:1:5:0\n"
             "R:0:0x8F:0x81\n"
             "M:5:R\n"
             "Q:3:2\n"
             "Q:0:31:4:3\n"
             "Q:1:31:1:1\n"
             "S:49:4:42\n"
             "T:&x#:CS:ctl-:sh-\n"
             "T:Up:48\n"
             "T:Down:50:32\n"
             "V:200:1:10:20:30\n"
             "W:1:6:1\n"
             "W:2:0:1\n"
             "W:2:0:0\n"
             "Y:cheat_know\n"
             "Y:quick_messages\n"
             "X:quick_messages\n"
             "Y:birth_no_player ghosts\n"
             "B:2:@r3\n");
  EXPECT_EQ(load_pref_file("all.prf"), 0);
  // Error reports go to the message log, so an empty log shows that no line was refused.
  EXPECT_EQ(message_count(), 0);

  // The first index is the keymap mode from the C line, the second the key.
  EXPECT_STREQ(keymap_table.actions[0]['x'], "\x1b");
  EXPECT_STREQ(keymap_table.actions[1]['\''], "abc");
  ASSERT_EQ(macro_table.count, 1);
  EXPECT_STREQ(macro_table.patterns[0], "\x1fx48\r");
  EXPECT_STREQ(macro_table.actions[0], "abc");
  EXPECT_EQ(tval_colors[21], 12);
  EXPECT_EQ(tval_colors[22], 5);  // tval 150 mod 128
  EXPECT_EQ(terrains[1].attr, 4);
  EXPECT_EQ(terrains[1].chr, 35);
  EXPECT_EQ(kinds[2].attr, 1);  // a zero attr leaves the color
  EXPECT_EQ(kinds[2].chr, 43);
  EXPECT_EQ(flavors[1].attr, 5);
  // The glyph part of that line is 0, which leaves the old character just as a zero attr leaves
  // the old color.
  EXPECT_EQ(flavors[1].chr, '?');
  EXPECT_EQ(races[0].attr, 0x8F);
  EXPECT_EQ(races[0].chr, 0x81);
  EXPECT_EQ(message_type_colors[5], 12);
  // With two values a Q line sets a level; with four it sets the state of one kind.
  EXPECT_EQ(squelch_levels[3], 2);
  // The line names index 0, but that kind has tval 30 and sval 0. The kind with 31 and 4 is number
  // 4, since 30 + 4 % 3 is 31.
  EXPECT_EQ(kind_squelch[4].state, 3);  // found by tval and sval from index 1 on
  EXPECT_EQ(kind_squelch[1].state, 1);  // the kind at the index has them
  EXPECT_EQ(effect_glyph_attrs[49], 4);
  EXPECT_EQ(effect_glyph_chars[49], 42);
  EXPECT_STREQ(trigger_table.template_text, "&x#");
  EXPECT_STREQ(trigger_table.modifier_letters, "CS");
  EXPECT_STREQ(trigger_table.modifier_names[1], "sh-");
  ASSERT_EQ(trigger_table.count, 2);
  // Up was given one code, so it serves for the shifted key too. Down has 32 as a separate one.
  EXPECT_STREQ(trigger_table.shifted_codes[0], "48");
  EXPECT_STREQ(trigger_table.shifted_codes[1], "32");
  EXPECT_EQ(colors[200][0], 1);
  EXPECT_EQ(colors[200][3], 30);
  // The W line gives window, flag and on or off, so flag 6 of window 1 becomes bit 6 of its word.
  EXPECT_EQ(window_words[1], 1u << 6);
  // The second line for this window clears the bit that the first one set.
  EXPECT_EQ(window_words[2], 0u);
  EXPECT_EQ(options[164], 1);
  EXPECT_EQ(options[228], 1);  // a cheat switched on marks the score
  // Y switched it on and the later X switched it off, so the last line wins.
  EXPECT_EQ(options[1], 0);
  EXPECT_EQ(options[141], 1);
  // This is 141 + 64. Only cheats mark a score option, so a birth option leaves its counterpart
  // alone.
  EXPECT_EQ(options[205], 0);
  ASSERT_EQ(inscriptions.size(), 1u);
  EXPECT_EQ(inscriptions[0], (std::pair<int, std::string>(2, "@r3")));
}

// A result of 0 covers lines that are passed over as well as lines that work, such as one starting
// with a blank or one naming an unknown option. The lines run in order on the same tables, and the
// checks after the loop look at what they left behind.
TEST_F(PrefTest, DirectiveErrorsAndLinesThatChangeNothing) {
  const struct {
    const char *line;
    int result;
  } cases[] = {
      {"", 0}, {"# note", 0}, {" C:9:x", 0}, {"A", 1}, {"Z:1", 1}, {"?:1", 1},
      {"C:2:x", 1}, {"C:-1:x", 1}, {"C:0:xy", 1}, {"C:0:\\z", 1}, {"C:0", 1},
      {"E:-1:3", 1}, {"E:3", 1},
      {"F:3:1:1", 1}, {"F:-1:1:1", 1}, {"F:1:1", 1}, {"K:10:1:1", 1},
      {"K:010:7:7", 1},  // decimal 10, not octal 8: no such kind
      {"K:08:7:7", 0},   // decimal 8
      {"K:0x3:9:9", 0},  // hexadecimal
      {"L:2:1:1", 1}, {"R:2:1:1", 1},
      {"M:-1:r", 1}, {"M:30:r", 1}, {"M:1:q", 1}, {"M:1:", 1},
      {"P:", 1},
      {"Q:24:1", 1}, {"Q:-1:1", 1}, {"Q:1:2:3", 1}, {"Q:1:99:99:1", 1}, {"Q:1", 1},
      {"S:256:1:1", 1}, {"S:-1:1:1", 1}, {"S:1:1", 1},
      {"T:x", 0}, {"T:&x#:CSA:a:b", 1},
      {"V:256:0:0:0:0", 1}, {"V:-1:0:0:0:0", 1}, {"V:1:2:3", 1},
      {"W:0:6:1", 1}, {"W:8:0:1", 1}, {"W:1:32:1", 1}, {"W:1:-1:1", 1},
      {"W:1:4:1", 0},  // flag 4 has no name: nothing changes
      {"X:no_such_option", 0}, {"Y:score_know", 0},
      {"B:1", 1}, {"B:10:x", 1},
  };
  for (const auto &c : cases) EXPECT_EQ(apply(c.line), c.result) << c.line;
  // The leading zero in K:08 does not make the number octal, so record 8 was reached.
  EXPECT_EQ(kinds[8].attr, 7);
  EXPECT_EQ(kinds[3].chr, 9);
  EXPECT_EQ(window_words[1], 0u);
  EXPECT_EQ(options[228], 0);  // score options have no pref switch
  // The line had three modifier letters but only two names. It was refused after the old template
  // had been removed.
  EXPECT_EQ(trigger_table.template_text, nullptr);  // a refused template still clears

  // Without the records, lines that need them are errors; without names, nothing changes.
  pref_targets = pref_targets_record{};
  // These three have no record to write to and fail. Y and W search a list of names first, find
  // none, and so count as lines that change nothing.
  EXPECT_EQ(apply("F:0:1:1"), 1);
  EXPECT_EQ(apply("V:0:1:1:1:1"), 1);
  EXPECT_EQ(apply("Q:0:1"), 1);
  EXPECT_EQ(apply("Y:cheat_know"), 0);
  EXPECT_EQ(apply("W:1:0:1"), 0);
}

TEST_F(PrefTest, AnErrorStopsItsFileAndNamesTheLine) {
  write_file(pref_path_text, "bad.prf", "# one\nA:x\nZ:1\nA:y\n");
  write_file(user_path_text, "bad.prf", "A:user\n");
  // The error in the first directory's copy also ends the search, so the user copy is never
  // opened.
  EXPECT_EQ(load_pref_file("bad.prf"), 1);
  EXPECT_STREQ(macro_action_buffer, "x");  // neither the rest nor the user copy was read
  std::vector<std::string> shown = messages();
  ASSERT_EQ(shown.size(), 2u);
  // Lines are counted from 0, so Z:1, the third line, is reported as 2. The report takes two
  // messages: the place and error number, then the text of the line.
  EXPECT_EQ(shown[0], "ファイル'" + pref_path_text + "/bad.prf'の2行でエラー番号1のエラー.");
  EXPECT_EQ(shown[1], "('Z:1'を解析中)");

  // The including file goes on after the included one stopped.
  write_file(pref_path_text, "outer.prf", "%:bad.prf\nA:after\n");
  // The error was already reported for the inner file, and the outer one still returns 0.
  EXPECT_EQ(load_pref_file("outer.prf"), 0);
  EXPECT_STREQ(macro_action_buffer, "after");
}

TEST_F(PrefTest, IncludesStopAtSixteenFilesDeepAreBoundedAndStayInTheirDirectory) {
  write_file(pref_path_text, "self.prf", "A:\\x61\n%:self.prf\n");
  EXPECT_EQ(load_pref_file("self.prf"), 0);
  std::vector<std::string> shown = messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("の1行でエラー番号1のエラー."), std::string::npos) << shown[0];
  EXPECT_EQ(shown[1], "('%:self.prf'を解析中)");

  // A file that includes itself twice would be read 2^16 times and report an error at
  // every leaf: the limit is reported once and later includes are passed over.
  write_file(pref_path_text, "twice.prf", "%:twice.prf\n%:twice.prf\nA:b\n");
  EXPECT_EQ(load_pref_file("twice.prf"), 0);
  // Two messages come from the first file and two from this one, as the log is not cleared in
  // between.
  EXPECT_EQ(message_count(), 4);
  EXPECT_STREQ(macro_action_buffer, "b");
  // Sixteen different files deep are read; the sixteenth cannot include a seventeenth.
  for (int i = 0; i < 17; i++) {
    // File number i binds the letter i places after a and then includes the next file, so the
    // bound letters show how deep the reading went.
    write_file(pref_path_text, ("chain" + std::to_string(i) + ".prf").c_str(),
               "C:0:" + std::string(1, static_cast<char>('a' + i)) + "\n%:chain" + std::to_string(i + 1) + ".prf\n");
  }
  macro_action_buffer[0] = 0;
  EXPECT_EQ(load_pref_file("chain0.prf"), 0);
  // The action is empty at this point, but a bound key still has an entry, so a null pointer means
  // that the file was never read. File 15 bound p; file 16 would have bound q.
  EXPECT_NE(keymap_table.actions[0]['a' + 15], nullptr);
  EXPECT_EQ(keymap_table.actions[0]['a' + 16], nullptr);
  std::vector<std::string> chain = messages();
  // The place is the second newest message, since the text of the line is logged after it.
  EXPECT_NE(chain[chain.size() - 2].find("chain15.prf'の1行"), std::string::npos);
  EXPECT_EQ(chain.back(), "('%:chain16.prf'を解析中)");

  // A parent directory, an absolute path, a home path and an include without a name are all
  // refused, although the first one names a file that exists. Each is an error in the including
  // file, which stops before its A line.
  for (const char *name : {"%:../pref/self.prf", "%:/etc/passwd", "%:..", "%:~x", "%"}) {
    SCOPED_TRACE(name);
    write_file(pref_path_text, "escape.prf", std::string(name) + "\nA:unreached\n");
    EXPECT_EQ(load_pref_file("escape.prf"), 1);
    EXPECT_STRNE(macro_action_buffer, "unreached");
  }
  // The same rule holds for the name passed in directly, but here the result is -1, as for a file
  // that was not found.
  EXPECT_EQ(load_pref_file("../pref/self.prf"), -1);
}

TEST_F(PrefTest, ConditionsSwitchLinesOffAndOn) {
  // Just the value 0 switches lines off. The unknown operator gives ?o?o?, so the lines after it
  // are read again. While switched off, even an unknown directive or an include of an absent file
  // is passed over, but condition lines are still evaluated.
  write_file(pref_path_text, "cond.prf",
             "?:[EQU $SYS win]\n"
             "A:a\n"
             "C:0:1\n"
             "?:[EQU $SYS dos]\n"
             "A:b\n"
             "C:0:2\n"
             "Z:not an error while skipped\n"
             "?:[FOO 1]\n"
             "C:0:3\n"
             "?:0\n"
             "%:missing.prf\n"
             "?:1\n"
             "C:0:4\n");
  EXPECT_EQ(load_pref_file("cond.prf"), 0);
  EXPECT_STREQ(keymap_table.actions[0]['1'], "a");
  EXPECT_EQ(keymap_table.actions[0]['2'], nullptr);
  // The action is still a, because the A:b line was skipped along with the others.
  EXPECT_STREQ(keymap_table.actions[0]['3'], "a");
  EXPECT_STREQ(keymap_table.actions[0]['4'], "a");
}

// When both directories have the file, both copies are read, so the user's lines add to the first
// ones or override them.
TEST_F(PrefTest, ThePrefDirectoryComesFirstThenTheUserDirectory) {
  write_file(pref_path_text, "both.prf", "A:pref\nC:0:p\n");
  write_file(user_path_text, "both.prf", "A:user\nC:0:u\n");
  write_file(user_path_text, "mine.prf", "A:mine\n");
  EXPECT_EQ(load_pref_file("both.prf"), 0);
  EXPECT_STREQ(keymap_table.actions[0]['p'], "pref");
  EXPECT_STREQ(keymap_table.actions[0]['u'], "user");
  // A file in just one of the directories is enough for success; -1 means that neither has it.
  EXPECT_EQ(load_pref_file("mine.prf"), 0);
  EXPECT_STREQ(macro_action_buffer, "mine");
  EXPECT_EQ(load_pref_file("nowhere.prf"), -1);
  EXPECT_EQ(parse_pref_file_at((root + "/nowhere.prf").c_str()), -1);
}

TEST_F(PrefTest, TokenizerAndBackslashes) {
  // Both : and / separate fields, and the last allowed field takes the rest with its separators. A
  // backslash protects the next byte and stays in the field. An apostrophe protects one byte as
  // well. Text that ends inside either form must not be read past its end.
  const struct {
    const char *text;
    int maximum;
    std::vector<std::string> fields;
  } cases[] = {
      {"a:b/c", 3, {"a", "b", "c"}},
      {"a:b/c", 2, {"a", "b/c"}},
      {"a:b", 5, {"a", "b"}},
      {"表:x", 2, {"表", "x"}},  // 表's second byte is not a backslash
      {"a\\:b:c", 2, {"a\\:b", "c"}},
      {"'a:b", 2, {"'a'b"}},     // the byte after the protected one becomes the apostrophe
      {"'x':y", 2, {"'x'", "y"}},
      {"a\\", 2, {"a\\"}},
      {"'", 2, {"'"}},
      {"'\\", 2, {"'\\"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    char text[64];
    std::strcpy(text, c.text);
    char *fields[8];
    // The fields point into the local text, which the splitter cuts up in place, so they are
    // copied into strings before the comparison.
    int count = split_pref_tokens(text, c.maximum, fields);
    std::vector<std::string> got(fields, fields + count);
    EXPECT_EQ(got, c.fields);
  }
  char text[] = "a\\:b\\\\c表\\d\\表\\";
  // An escaped backslash leaves one behind and a lone one at the end vanishes. The two-byte
  // character is copied whole, so its second byte is not taken for an escape.
  strip_backslashes(text);
  EXPECT_STREQ(text, "a:b\\c表d表");
}

TEST_F(PrefTest, TheCommandMenuFile) {
  // A C line gives the menu, the text, 1 for a command or 0 for a submenu, and the key or submenu
  // number. An S line gives a menu, an item, a kind of condition, its value and the replacement
  // text.
  write_file(pref_path_text, "menu.prf",
             "# menus\n"
             "C:0:(close):1:\\e\n"
             "C:0:Actions:0:1\n"
             "C:0:Bad:0:99\n"
             "C:0:too:few\n"
             "C:1:(back):1:\\e\n"
             "C:1:Walk\\:fast:1:;\n"
             "C:1:Sub:0:2\n"
             "C:1:表:1:a\n"
             "S:1:1:1:2:Sneak\n"
             "S:1:1:1\n"
             "%:menu2.prf\n");
  write_file(pref_path_text, "menu2.prf", "C:2:Two:1:t\nC:0:Second:0:2\n");
  report_capture capture;
  EXPECT_EQ(load_command_menu_file("menu.prf"), 0);
  // Lines are counted from 0 here too, and both bad lines have too few fields. Unlike in a pref
  // file, an error does not stop the reading: the include on the last line still takes effect.
  EXPECT_EQ(capture.log_lines, (std::vector<std::string>{"menuerr: 4", "menuerr: 10"}));
  // The entry leading to menu 99 was dropped without a report, so the three are close, Actions and
  // the included Second.
  ASSERT_EQ(command_menu_counts[0], 3);
  EXPECT_STREQ(command_menu_entry[0][0].text, "(close)");
  EXPECT_EQ(command_menu_entry[0][0].key, 27);
  EXPECT_TRUE(command_menu_entry[0][0].is_command);
  // For an entry that is not a command this field holds the number of the submenu.
  EXPECT_EQ(command_menu_entry[0][1].key, 1);
  EXPECT_FALSE(command_menu_entry[0][1].is_command);
  EXPECT_STREQ(command_menu_entry[0][2].text, "Second");  // from the included file
  // Four lines name menu 1, but its submenu entry is not kept, so Walk and the two-byte text
  // follow directly after back.
  ASSERT_EQ(command_menu_counts[1], 3);
  EXPECT_STREQ(command_menu_entry[1][1].text, "Walk:fast");
  EXPECT_EQ(command_menu_entry[1][1].key, ';');
  EXPECT_STREQ(command_menu_entry[1][2].text, "表");
  EXPECT_EQ(command_menu_counts[2], 1);
  ASSERT_EQ(command_menu_override_count, 1);
  // The override asks for value 2, so it applies once the player's class is 2. The item then shows
  // Sneak in place of its own text.
  player_class = 2;
  EXPECT_STREQ(command_menu_item_text(1, 1), "Sneak");

  // The user directory's copy replaces the shipped one; a missing file changes nothing.
  write_file(user_path_text, "menu.prf", "C:0:Mine:1:m\n");
  EXPECT_EQ(load_command_menu_file("menu.prf"), 0);
  EXPECT_EQ(command_menu_counts[0], 1);
  // Loading clears all menus first, so the entries of the earlier file do not linger in menu 1.
  EXPECT_EQ(command_menu_counts[1], 0);
  EXPECT_EQ(load_command_menu_file("none.prf"), -1);
  // A failed load keeps the current menus, so the clearing must wait until a file has been found.
  EXPECT_EQ(command_menu_counts[0], 1);

  // A menu file that includes itself stops.
  write_file(user_path_text, "loop.prf", "C:0:Again:1:a\n%:loop.prf\n");
  EXPECT_EQ(load_command_menu_file("loop.prf"), 0);
  // Every nested reading adds its entry before it reaches the include, so twelve entries pile up
  // before it ends.
  EXPECT_EQ(command_menu_counts[0], 12);
}

// The data directory comes from the environment if it is set there, or else from the build. The
// user directory is still the empty temporary one, so no personal file can affect the result.
TEST_F(PrefTest, TheShippedPrefFilesLoadWithoutErrors) {
  std::string lib = std::getenv("TESSARINE_LIB") ? std::getenv("TESSARINE_LIB") : TESSARINE_BUILD_LIB;
  std::string shipped = lib + "/pref";
  // Points into a local string, which is enough because TearDown only puts the old pointer back
  // and never reads this one.
  pref_dir = shipped.data();
  // This file has to exist. Without this check a wrong directory would make the loop skip every
  // name, and the failure would show only in the counts below.
  ASSERT_EQ(access((shipped + "/pref.prf").c_str(), R_OK), 0) << shipped;
  for (const char *name : {"pref.prf", "font.prf", "user.prf", "classes.prf", "races.prf"}) {
    SCOPED_TRACE(name);
    std::string path = shipped + "/" + name;
    // Files that are not shipped are passed over, as not every name in the list has to exist.
    if (access(path.c_str(), R_OK) != 0) continue;
    EXPECT_EQ(load_pref_file(name), 0);
  }
  // An error inside an included file does not change the result of the outer one, so the log is
  // checked as well.
  EXPECT_EQ(messages(), std::vector<std::string>{});
  EXPECT_GT(macro_table.count, 0);
  EXPECT_GT(trigger_table.count, 0);
  if (access((shipped + "/menu.prf").c_str(), R_OK) == 0) {
    report_capture capture;
    EXPECT_EQ(load_command_menu_file("menu.prf"), 0);
    // Bad menu lines do not change the return value either; they show up only as captured log
    // lines.
    EXPECT_TRUE(capture.log_lines.empty());
    EXPECT_GT(command_menu_counts[0], 1);
  }
}

}  // namespace
