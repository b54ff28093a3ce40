// The character sheet and the character dump in a whole game: the pages and their cycling,
// the basic page's values, the grids of the flags page, the dump's sections for a living and
// a dead character, the home in pages, the notes, and the overwrite question.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "commands/character_sheet.h"
#include "commands/notes.h"
#include "data/library_paths.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "interface/message_log.h"
#include "objects/flavors.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "player/sidebar.h"
#include "testing/world/game_world.h"
#include "town/guild.h"
#include "town/store.h"

namespace {

// Runs the character sheet, the text dump and their helpers inside a complete game world and
// checks what the player would see. A screen test sets up the player, the worn objects or the
// home, draws a page into the in-memory terminal and compares rows, columns and colour attributes.
// A dump test writes a file into the user directory and searches its text. Player, options, home
// stock and notes file are globals shared with the game, so set-up names the character and resets
// the glyphs, and tear-down empties the home and removes the notes before the base world goes.
class character_sheet : public game_world {
 protected:
  void SetUp() override {
    game_world::SetUp();
    std::strcpy(options->character_name, "Tester");
    std::strcpy(options->base_name, "Tester");
    reset_display_glyphs_to_defaults();
  }
  void TearDown() override {
    empty_home();
    close_and_delete_notes_file();
    game_world::TearDown();
  }

  // Clears just the first stock_count entries and then zeroes the count, so on an already empty
  // home it does nothing and may be called before each case.
  static void empty_home() {
    store_record &home = store_array[STORE_HOME];
    for (int i = 0; i < home.stock_count; i++) clear_object_record(&home.stock[i]);
    home.stock_count = 0;
  }
  // Appends a copy at the end without merging or checking for room: thirteen equal potions become
  // thirteen entries, which the home paging test relies on. The caller must stay within the
  // stock's capacity.
  static void put_in_home(const object_record &object) {
    store_record &home = store_array[STORE_HOME];
    copy_object_record(&home.stock[home.stock_count++], &object);
  }
  // The object is a copy, but the awareness is set on its kind in the shared object_kind_array and
  // so outlasts the returned value.
  static object_record known(object_record o) {
    object_kind_array[o.kind].aware = 1;
    o.state |= OBJECT_STATE_KNOWN;
    return o;
  }

  // The page drawn for a mode, as the screen shows it.
  std::vector<std::string> page(int mode) {
    show_character_sheet(mode);
    // What was drawn has to be flushed to the terminal before screen_rows reads it back.
    refresh_term();
    return screen_rows();
  }

  static std::string dump_path(const char *name) { return std::string(user_dir) + "/" + name; }
  // Reads in binary so that the double-byte text arrives unaltered. A file that does not exist
  // gives an empty string, which the file key test uses to show that nothing was written.
  static std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Writes the dump and returns its text (empty when it failed).
  static std::string dump(const char *name = "sheet-test.txt") {
    // A file left from an earlier run would bring up the overwrite question, and its old text
    // could be mistaken for the new dump.
    std::remove(dump_path(name).c_str());
    if (write_character_dump(name) != 0) return "";
    return read_file(dump_path(name));
  }
  static bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
  }
};

// The grade comes from value divided by step, rounded down: 35/6 is 5, the same word as 5/1, while
// 36/6 reaches 6 and the next word. A step of 0 counts as 1, so 2/0 grades like 2/1, and a
// negative value gets the lowest word.
TEST_F(character_sheet, SkillWordsByGrade) {
  struct {
    int value, step;
    const char *word;
    uint8_t color;
  } cases[] = {
      {-1, 1, "最低", 4},    {0, 1, "悪い", 4},      {1, 1, "悪い", 4},   {2, 1, "劣る", 4},
      {3, 1, "普通", 11},    {5, 1, "良い", 11},     {6, 1, "大変良い", 11}, {7, 1, "卓越", 13},
      {9, 1, "超越", 13},    {13, 1, "超越", 13},    {14, 1, "英雄的", 13}, {18, 1, "伝説的", 13},
      {35, 6, "良い", 11},   {36, 6, "大変良い", 11}, {2, 0, "劣る", 4},     {200, 12, "英雄的", 13},
  };
  for (const auto &c : cases) {
    // No case expects 0, so a call that fails to set the colour is caught.
    uint8_t color = 0;
    EXPECT_STREQ(rate_skill_word(c.value, c.step, &color), c.word) << c.value << "/" << c.step;
    EXPECT_EQ(color, c.color) << c.value << "/" << c.step;
  }
}

// The cases pin the conversions: weight 1234 is shown as 61.70 kg (a twentieth of a kilogram per
// unit), height 70 as 177 (70 x 2.54 = 177.8, cut), level 5 as 250 ft. Speed is shown relative to
// 110 with haste and searching taken out: 120 less 10 for haste and 100 plus 10 for searching both
// read as normal, and 103 reads as -7.
TEST_F(character_sheet, BasicPageValues) {
  struct {
    std::function<void()> set_up;
    int row;
    std::string shown;
  } cases[] = {
      {[] { player->total_weight = 100; }, 16, " 荷物重量   5.00 kg"},
      {[] { player->total_weight = 1234; }, 16, " 荷物重量  61.70 kg"},
      // Haste leaves the shown speed, so a hasted character of normal speed is normal.
      {[] { player->speed = 120; player->haste_turns = 5; }, 16, "速度        普通"},
      {[] { player->speed = 100; player->search_mode = 1; }, 16, "速度        普通"},
      {[] { player->speed = 103; }, 16, "速度          -7"},
      {[] { player->char_level = 50; }, 13, " 次レベル  ********"},
      {[] { player->max_level_number = 0; }, 14, std::string(" 最大深度") + "  " + "      町"},
      {[] { player->max_level_number = 5; }, 14, std::string(" 最大深度") + "  " + "    5 階"},
      {[] { player->max_level_number = 5; set_option(OPT_DEPTH_IN_FEET, true); }, 14,
       std::string(" 最大深度") + "  " + "  250 ft"},
      {[] { player->infravision = 3; }, 17, "赤外視     30 ft"},
      {[] { player->height = 70; player->body_weight = 150; }, 4, "身長    177"},
      {[] { player->height = 70; player->body_weight = 150; }, 5, "体重     68"},
  };
  for (auto &c : cases) {
    // A new character is made before the case's own changes so that weight, speed or level from
    // the previous case does not carry over; the feet option is switched off separately because
    // one case turns it on.
    make_character(0, 0);
    set_option(OPT_DEPTH_IN_FEET, false);
    c.set_up();
    const std::vector<std::string> rows = page(0);
    EXPECT_TRUE(contains(rows[c.row], c.shown)) << world_utf8(rows[c.row]) << " / " << world_utf8(c.shown);
  }
}

TEST_F(character_sheet, TheStatBlockShowsDrainedStats) {
  player->stat_cur[STAT_STR] = 12;
  settle();
  // Writing stat_cur directly requests no recalculation, so the bonuses are flagged by hand and
  // settled again before the page is drawn.
  player->pending_update_flags |= update_bonuses;
  settle();
  const std::vector<std::string> rows = page(0);
  EXPECT_TRUE(contains(rows[3], "腕力x:")) << world_utf8(rows[3]);
  EXPECT_TRUE(contains(rows[4], "知能 :")) << world_utf8(rows[4]);
  // The maximum stays in the first column; the value in use follows in yellow.
  char shown[16];
  format_stat_value(player->stat_shown[STAT_STR], shown, sizeof shown);
  // Compares everything from column 61 to the end of the row, so stray text after the value in use
  // would fail too.
  EXPECT_EQ(rows[3].substr(61), shown);
  EXPECT_EQ(memory_term_display_cell(memory, 61 + 5, 3).attribute, 11);
}

TEST_F(character_sheet, TheFlagsPageMarksEachSlotAndThePlayer) {
  object_record ring = known(make_object(TVAL_RING, 24));  // strength, with its sustain
  // The 3 is the digit expected in the ring's slot column.
  ring.pval = 3;
  wear(ring);
  const std::vector<std::string> rows = page(1);
  // The ring is worn on the right hand: slot d, column 19 + 3.
  EXPECT_EQ(rows[3].substr(19, 13), "...3.........");
  // Column 22 is the ring's cell: the marks start at 19, after the labels, and slot d is three
  // further on. The thirteen marks are the twelve slots a to l and then the player.
  EXPECT_EQ(memory_term_display_cell(memory, 22, 3).attribute, 5) << "green: also sustained";
  EXPECT_EQ(rows[4].substr(19, 13), ".............");
  // Row 10 shows the symbols of the slots.
  EXPECT_EQ(rows[10][22], '=');
  // The ability grid: nothing known, every label white.
  EXPECT_EQ(rows[12].substr(0, 19), "耐酸  .............");
  EXPECT_EQ(memory_term_display_cell(memory, 0, 12).attribute, 1);
}

// The third grid has its labels at column 40 and its marks from 46, so the player's mark, the
// thirteenth, is at 46 + 12 = 58.
TEST_F(character_sheet, RacialAbilitiesShowInThePlayersColumn) {
  // Find a race with an ability of the third column.
  int race = -1;
  // The race is looked up in the loaded data instead of being fixed by number. The mask keeps the
  // low eight bits of the third flag word, matching the eight grid lines scanned below.
  for (int r = 0; r < game_limits->player_race_count && race < 0; r++)
    if (p_race_array[r].flags[2] & 0xff) race = r;
  if (race < 0) GTEST_SKIP() << "no race with an ability";
  make_character(race, 0);
  const std::vector<std::string> rows = page(1);
  bool marked = false;
  for (int line = 0; line < 8; line++) {
    // The length is checked first because a row may be shorter than 59 bytes.
    if (rows[12 + line].size() > 58 && rows[12 + line][58] == '+') {
      marked = true;
      EXPECT_EQ(memory_term_display_cell(memory, 40, 12 + line).attribute, 14) << "the label turns light blue";
    }
  }
  EXPECT_TRUE(marked);
}

TEST_F(character_sheet, ModesCycleAndSkipTheEmptyHome) {
  // Tells a page by a text at a row where the others do not have it; the acid label, for one, is
  // on row 12 of the flags page but on row 10 of the first home page. An unrecognised screen gives
  // -1 and fails the comparison.
  const auto mode_of = [](const std::vector<std::string> &rows) {
    if (rows.size() > 3 && rows[3].find("年齢") != std::string::npos) return 0;
    if (rows.size() > 11 && rows[11].find("abcdefghijkl@") != std::string::npos) return 1;
    if (rows.size() > 10 && rows[10].find("耐酸") != std::string::npos) return 2;
    if (rows.size() > 10 && rows[10].find("遅消化") != std::string::npos) return 3;
    return -1;
  };
  // With an empty home there are two pages, so a step in either direction toggles them. With one
  // object there are four: l and + go forward, 3 wrapping to 0, and h and - go back, 0 wrapping to
  // 3.
  struct {
    bool home;
    std::string keys;
    std::vector<int> modes;
  } cases[] = {
      {false, "l+l-h-\x1b", {0, 1, 0, 1, 0, 1, 0}},
      {true, "l+l+-hh\x1b", {0, 1, 2, 3, 0, 3, 2, 1}},
  };
  for (auto &c : cases) {
    empty_home();
    if (c.home) put_in_home(known(make_object(TVAL_RING, 24)));
    // A screen is recorded at each wait for a key, before that key acts, so seven keys including
    // Escape give seven modes, starting with page 0.
    answer_waits(c.keys);
    cmd_show_character_sheet();
    std::vector<int> modes;
    for (const auto &rows : screens_at_waits) modes.push_back(mode_of(rows));
    EXPECT_EQ(modes, c.modes) << c.home;
  }
}

// The sword takes column 7 and the ring column 8. A bonus of 12 does not fit in one cell and shows
// as '*'. On the second home page the right half starts at column 32: six for the label, 24 marks
// and two blanks.
TEST_F(character_sheet, TheHomePagesShowTheFirst24Objects) {
  object_record ring = known(make_object(TVAL_RING, 24));
  ring.pval = 12;
  put_in_home(known(make_object(TVAL_SWORD, 4)));
  put_in_home(ring);
  std::vector<std::string> rows = page(2);
  EXPECT_EQ(rows[2].substr(7, 24), "abcdefghijklmnopqrstuvwx");
  EXPECT_EQ(rows[3].substr(1, 8), "腕力 :.*");
  EXPECT_EQ(rows[1].substr(7, 2), "|=");
  EXPECT_EQ(memory_term_display_cell(memory, 8, 3).attribute, 5);
  rows = page(3);
  EXPECT_EQ(rows[10].substr(0, 6), "遅消化");
  EXPECT_EQ(rows[10].substr(32, 6), "隠密行");
}

TEST_F(character_sheet, TheDumpOfALivingCharacter) {
  wear(known(make_object(TVAL_SWORD, 4)));
  carry(known(make_object(TVAL_POTION, 33)));
  // Puts a message in the log so that the missing last-messages section is due to the character
  // being alive, not to an empty log.
  add_message("最後の言葉", 0);
  const std::string text = dump();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.rfind("  [ 日本語版Tessarine 1.0.5-j0.2.0 キャラクタ情報 ]\n\n", 0), 0u);
  EXPECT_TRUE(contains(text, "\n 名前   Tester")) << world_utf8(text.substr(0, 400));
  EXPECT_TRUE(contains(text, "年齢"));
  EXPECT_FALSE(contains(text, "死ぬ直前のメッセージ"));
  EXPECT_TRUE(contains(text, "  [ キャラクタの装備のステータス修正、維持、フラグ ]\n\n(+/-) "));
  EXPECT_TRUE(contains(text, "\n      abcdefghijkl@              abcdefghijkl@\n"));
  EXPECT_TRUE(contains(text, "\n腕力x:" + std::string(14, '.') + std::string(7, ' ') + "腕力x:" +
                                 std::string(13, '.') + "\n"));
  // The flags page in two halves with a gap opened before columns 20 and 60.
  EXPECT_TRUE(contains(text, "\n耐酸  " + std::string(13, '.') + std::string(8, ' ') + "耐盲目" +
                                 std::string(13, '.') + "\n"));
  // On the screen the second grid starts at column 20, one blank after the 6 + 13 columns of the
  // first; the dump widens that to eight blanks.
  EXPECT_TRUE(contains(text, "\n遅消化" + std::string(13, '.') + std::string(8, ' ') + "隠密行" +
                                 std::string(13, '.') + "\n"));
  const std::string sword = name_of(inventory_slots[SLOT_WEAPON]);
  EXPECT_TRUE(contains(text, "\n  [ キャラクタの装備 ]\n\na) " + sword + "\n"));
  EXPECT_TRUE(contains(text, "\n  [ キャラクタの持ち物 ]\n\na) " + name_of(inventory_slots[0]) + "\n"));
  EXPECT_TRUE(contains(text, "[ 我が家は空です ]\n"));
  EXPECT_TRUE(contains(text, "  [ オプション ]\n\nゲームプレイオプション:\n\n"));
  EXPECT_TRUE(contains(text, "\n初期オプション:\n\n"));
  EXPECT_TRUE(contains(text, "\n詐欺オプション:\n\n"));
  char line[128];
  // "no " is padded to three characters so that the option names in brackets line up with the
  // "yes" lines.
  std::snprintf(line, sizeof line, "\n%-45s: %s (%s)\n", option_descriptions[OPT_AUTO_HAGGLE],
                is_option_on(OPT_AUTO_HAGGLE) ? "yes" : "no ", option_names[OPT_AUTO_HAGGLE]);
  EXPECT_TRUE(contains(text, line));
  EXPECT_FALSE(contains(text, std::string("(") + option_names[OPT_ROGUE_LIKE_COMMANDS] + ")"));
  // Rows copied from the screen lose their trailing blanks.
  EXPECT_TRUE(contains(text, "  最大\n"));
}

// Twenty messages are logged and fifteen kept, so the section runs from message 6 to message 20,
// oldest first.
TEST_F(character_sheet, TheDumpOfADeadCharacterKeepsTheLastFifteenMessages) {
  for (int i = 1; i <= 20; i++) add_message(("message " + std::to_string(i)).c_str(), 0);
  player->is_dead = 1;
  const std::string text = dump();
  // Put back before the checks, so that tear-down meets a living player even if one fails.
  player->is_dead = 0;
  std::string expected = "  [ 死ぬ直前のメッセージ ]\n\n";
  for (int i = 6; i <= 20; i++) expected += "> message " + std::to_string(i) + "\n";
  EXPECT_TRUE(contains(text, expected + "\n")) << world_utf8(text);
}

TEST_F(character_sheet, TheDumpListsTheHomeInPagesOfTwelve) {
  for (int i = 0; i < 13; i++) put_in_home(known(make_object(TVAL_POTION, 33)));
  // Entry 12 is the thirteenth object and the first of page two. Its different number gives it a
  // name of its own, so the check below cannot be met by one of the other potions.
  store_array[STORE_HOME].stock[12].number = 3;
  const std::string text = dump();
  EXPECT_TRUE(contains(text, "  [ 我が家のアイテムのステータス修正、維持、フラグ ]\n\n(+/-)  "));
  EXPECT_TRUE(contains(text, "\n       abcdefghijklmnopqrstuvwx        abcdefghijklmnopqrstuvwx\n"));
  EXPECT_TRUE(contains(text, "\n  [ 我が家のアイテム ]\n\n\n( 1 ページ )\na) "));
  EXPECT_TRUE(contains(text, "\n\n( 2 ページ )\na) " + name_of(store_array[STORE_HOME].stock[12]) + "\n"));
  // Letters restart on each page; a list without the page break would label the thirteenth object
  // m.
  EXPECT_FALSE(contains(text, "m) "));
  EXPECT_FALSE(contains(text, "我が家は空です"));
}

TEST_F(character_sheet, TheDumpCopiesTheNotesAndLeavesThemOpen) {
  set_option(OPT_ADULT_TAKE_NOTES, true);
  ASSERT_NE(create_notes_file(), nullptr);
  write_note("最初のメモ", 1);
  const std::string text = dump();
  EXPECT_TRUE(contains(text, "最初のメモ\n============================================================\n\n\n  [ オプション ]"));
  ASSERT_NE(notes_file, nullptr);
  // Writing after the first dump shows that copying left the notes file open and usable: the
  // second dump must hold both notes.
  write_note("次のメモ", 1);
  const std::string again = dump();
  EXPECT_TRUE(contains(again, "最初のメモ\n"));
  EXPECT_TRUE(contains(again, "次のメモ\n"));
}

TEST_F(character_sheet, TheDumpDescribesTheQuestUnderWay) {
  // The quest and the player's quest level are shared state, saved here and restored at the end.
  // The checks between are EXPECTs, which do not leave the test, so the restoring lines are
  // reached.
  const quest_record saved = quest_array[0];
  const uint16_t saved_level = player->quest_level;
  EXPECT_FALSE(contains(dump(), "現在のクエスト")) << "no quest, no section";
  quest_record &q = quest_array[0];
  q = quest_record{};
  q.type = QUEST_TYPE_HUNT_3;
  q.race = 1;
  // The section appears while active_level equals the quest's level; setting it to 0 further down
  // makes the section disappear although the quest record is still there.
  q.level = q.active_level = 4;
  q.to_kill = 5;
  q.started = 1;
  player->quest_level = 4;
  char description[1024];
  describe_quest(description, sizeof description, 4, 4);
  EXPECT_TRUE(contains(dump(), "\n  [ 現在のクエスト ]\n\n" + std::string(description) + "\n\n\n"));
  q.active_level = 0;  // done: the reward waits at the guild
  EXPECT_FALSE(contains(dump(), "現在のクエスト"));
  quest_array[0] = saved;
  player->quest_level = saved_level;
}

TEST_F(character_sheet, AnExistingFileIsOverwrittenOnlyAfterAYes) {
  const std::string path = dump_path("kept.txt");
  {
    // The inner block closes the stream, so "old" is on disk before the dump looks at the file.
    std::ofstream out(path);
    out << "old";
  }
  type("n");
  EXPECT_EQ(write_character_dump("kept.txt"), -1);
  EXPECT_EQ(read_file(path), "old");
  type("y");
  EXPECT_EQ(write_character_dump("kept.txt"), 0);
  EXPECT_TRUE(contains(read_file(path), "キャラクタ情報"));
  // A name that would leave the user directory is refused.
  EXPECT_EQ(write_character_dump("../escape.txt"), -1);
}

TEST_F(character_sheet, TheFileKeyWritesUnderTheTypedName) {
  // Both files are removed first, as an overwrite question would swallow keys meant for the next
  // command.
  std::remove(dump_path("Tester.txt").c_str());
  std::remove(dump_path("other.txt").c_str());
  // The default name, then one typed over it; a name starting with a blank writes nothing.
  answer_waits(std::string("f\r") + "fother.txt\r" + "f x.txt\r" + "\x1b");
  cmd_show_character_sheet();
  EXPECT_TRUE(contains(read_file(dump_path("Tester.txt")), "キャラクタ情報"));
  EXPECT_TRUE(contains(read_file(dump_path("other.txt")), "キャラクタ情報"));
  // Two successes, shown as one repeated message.
  EXPECT_EQ(messages(1), std::vector<std::string>{"キャラクタ情報のファイルへの書き出しに成功しました。 <2x>"});
  // The file must not exist under the name with its leading blank; the message count above
  // likewise shows two successes for three requests.
  EXPECT_TRUE(read_file(dump_path(" x.txt")).empty());
}

TEST_F(character_sheet, TheCharacterSubWindowsShowTheFirstTwoPages) {
  memory_term sub[2];
  for (int i = 0; i < 2; i++) {
    memory_term_init(&sub[i], 80, 24, 64);
    term_list[2 + i] = &sub[i].term;
  }
  options->window_flags[2] = window_character;
  options->window_flags[3] = window_character_flags;
  player->pending_window_flags = window_character | window_character_flags;
  settle();
  // Drawing into the sub-windows must leave the main terminal current again, or later output would
  // go to the wrong one.
  EXPECT_EQ(current_term, &memory->term);
  EXPECT_NE(memory_term_display_row(&sub[0], 3).find("年齢"), std::string::npos);
  EXPECT_NE(memory_term_display_row(&sub[1], 11).find("abcdefghijkl@"), std::string::npos);
  EXPECT_EQ(memory_term_display_row(&sub[1], 3).find("年齢"), std::string::npos);
  for (int i = 0; i < 2; i++) {
    // The terminals are locals of this test, so the global list must drop its pointers before they
    // are destroyed.
    term_list[2 + i] = nullptr;
    options->window_flags[2 + i] = 0;
    memory_term_nuke(&sub[i]);
  }
}

TEST_F(character_sheet, LowerCasingLeavesDoubleByteCharactersWhole) {
  // Lowering byte by byte would turn the second byte 0x41 into 0x61 and so make a different
  // character. The x after \x41 also ends the escape, being no hex digit; a letter from A to F
  // there would be read as part of it.
  char text[] = "ABC\x83\x41xYZ";  // "ア" has an upper-case letter as its second byte
  lowercase_sjis_string(text);
  EXPECT_STREQ(text, "abc\x83\x41xyz");
}

}  // namespace
