// The text file viewer: counting, paging, anchors, search and highlight, menus, opening by
// name (inside the help and info directories), the help command, and the shipped help files
// with the anchors the game links to.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/text_viewer.h"
#include "data/library_paths.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "player/options.h"
#include "player/player.h"
#include "terminal/memory_term.h"
#include "terminal/term.h"

namespace {

// A screen as the viewer left it while it waited for a key: every row's text (trailing
// blanks removed) and every cell's color.
struct viewer_snapshot {
  std::vector<std::string> rows;
  std::vector<std::vector<uint8_t>> colors;
};

class TextViewerTest;
TextViewerTest *active_test = nullptr;

class TextViewerTest : public ::testing::Test {
 protected:
  memory_term screen;
  uint8_t option_flags[256] = {};
  uint8_t game_started = 1, is_dead = 0;
  interface_links_record saved_links;
  std::string root;

  // Keys typed each time the viewer waits, and the screens it showed at those waits.
  std::vector<std::string> chunks;
  std::size_t next_chunk = 0;
  std::vector<viewer_snapshot> snapshots;

  void SetUp() override {
    saved_links = interface_links;
    memory_term_init(&screen, 80, 24, 1024);
    screen.starved_hook = on_starved;
    screen.starve_limit = 50;
    term_list[0] = &screen.term;
    activate_term(&screen.term);
    interface_links.option_flags = option_flags;
    interface_links.game_started = &game_started;
    interface_links.is_dead = &is_dead;
    option_flags[OPTION_AUTO_MORE] = 1;
    option_flags[OPTION_RING_BELL] = 1;
    init_message_log();
    message_pending = false;
    message_column = 0;
    screen_save_depth = 0;
    screen_cover_count = 0;
    active_test = this;

    char pattern[] = "/tmp/viewer_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = std::string(pattern) + "/";
    std::filesystem::create_directories(root + "help/jp");
    std::filesystem::create_directories(root + "info");
    set_library_paths(root.c_str());
  }

  void TearDown() override {
    active_test = nullptr;
    free_library_paths();
    std::filesystem::remove_all(root);
    free_message_log();
    interface_links = saved_links;
    term_list[0] = nullptr;
    current_term = nullptr;
    memory_term_nuke(&screen);
  }

  static void on_starved(memory_term *memory) {
    TextViewerTest *test = active_test;
    test->snapshots.push_back(test->take_snapshot());
    if (test->next_chunk < test->chunks.size()) {
      memory_term_type(memory, test->chunks[test->next_chunk++].c_str());
      memory->starved_waits = 0;  // the script goes on: only waits past its end count
    }
  }

  viewer_snapshot take_snapshot() {
    viewer_snapshot shot;
    for (int row = 0; row < 24; row++) {
      std::string text;
      std::vector<uint8_t> colors;
      for (int col = 0; col < 80; col++) {
        uint8_t attr = 0;
        char c = 0;
        get_term_cell(col, row, &attr, &c);
        text += c ? c : ' ';
        colors.push_back(attr);
      }
      text.erase(text.find_last_not_of(' ') + 1);
      shot.rows.push_back(text);
      shot.colors.push_back(colors);
    }
    return shot;
  }

  // Runs the viewer with the given keys typed at its successive waits (a wait past the last
  // chunk gets Escape).
  bool view(const char *name, std::vector<std::string> keys, const char *caption = nullptr, int first_line = 0) {
    chunks = std::move(keys);
    next_chunk = 0;
    snapshots.clear();
    return show_text_file(name, caption, first_line, 0);
  }

  void write_file(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  void write_help(const std::string &name, const std::string &text) { write_file(root + "help/jp/" + name, text); }

  // "line 0\n" ... with count lines, each line numbered.
  static std::string numbered_lines(int first, int count) {
    std::string text;
    for (int i = first; i < first + count; i++) text += "line " + std::to_string(i) + "\n";
    return text;
  }

  // The first line and line count of the top line's "[... first-end/count 行]".
  static bool top_range(const viewer_snapshot &shot, int *first, int *count) {
    const std::string &top = shot.rows[0];
    std::size_t end = top.rfind(" 行");  // a long caption pushes the "]" past the edge
    if (end == std::string::npos) return false;
    std::size_t start = top.rfind(' ', end - 1);
    int last = 0;
    return std::sscanf(top.c_str() + start + 1, "%d-%d/%d", first, &last, count) == 3;
  }

  static int first_shown(const viewer_snapshot &shot) {
    int first = -1, count = -1;
    return top_range(shot, &first, &count) ? first : -1;
  }
};

TEST_F(TextViewerTest, ControlLinesAreNeitherShownNorCounted) {
  std::string text;
  for (int i = 0; i < 30; i++) {
    if (i % 3 == 0) text += "***** <tag" + std::to_string(i) + ">\n";
    text += "line " + std::to_string(i) + "\n";
  }
  write_help("count.txt", text);
  EXPECT_TRUE(view("count.txt", {"\x1b"}));
  ASSERT_EQ(snapshots.size(), 1u);
  const viewer_snapshot &shot = snapshots[0];
  EXPECT_EQ(shot.rows[0], "[日本語版Tessarine 1.0.5-j0.2.0 の ヘルプ・ファイル'count.txt' 0-20/30 行]");
  EXPECT_EQ(shot.rows[1], "");
  for (int i = 0; i < 20; i++) EXPECT_EQ(shot.rows[2 + i], "line " + std::to_string(i));
  EXPECT_EQ(shot.rows[23], " [キー:(RET/スペース)↓ (-)↑ (?)メニュー (/)検索 (#)行 (%)ファイル (ESC)終了]");
}

TEST_F(TextViewerTest, PagingKeysMoveTheFirstLineWithinTheFile) {
  write_help("long.txt", numbered_lines(0, 50));  // pages of 20: the last page starts at 30
  struct {
    const char *keys;
    int first;
  } steps[] = {
      {" ", 20}, {"3", 30}, {" ", 30},  {"7", 0},  {"8", 0},    {"2", 1},     {"\r", 2}, {"\n", 3},  {"=", 2},
      {"+", 12}, {"_", 2},  {"1", 30},  {"9", 10}, {"-", 0},    {"#9\r", 9},  {"#99\r", 30}, {"#-4\r", 0},
  };
  std::vector<std::string> keys;
  for (const auto &step : steps) keys.push_back(step.keys);
  EXPECT_TRUE(view("long.txt", keys));
  ASSERT_EQ(snapshots.size(), std::size(steps) + 1);
  EXPECT_EQ(first_shown(snapshots[0]), 0);
  for (std::size_t i = 0; i < std::size(steps); i++) {
    EXPECT_EQ(first_shown(snapshots[i + 1]), steps[i].first) << "after " << steps[i].keys;
    EXPECT_EQ(snapshots[i + 1].rows[2], "line " + std::to_string(steps[i].first));
  }
}

TEST_F(TextViewerTest, AFileShorterThanAPageDoesNotMove) {
  write_help("short.txt", numbered_lines(0, 5));
  EXPECT_TRUE(view("short.txt", {" ", "1", "2", "+"}));
  for (const viewer_snapshot &shot : snapshots) {
    EXPECT_EQ(first_shown(shot), 0);
    EXPECT_EQ(shot.rows[2], "line 0");
    EXPECT_EQ(shot.rows[7], "");
    EXPECT_EQ(shot.rows[23], "[ ESC で終了 ]");
  }
}

TEST_F(TextViewerTest, AnAnchorChoosesTheFirstLine) {
  write_help("anchors.txt", numbered_lines(0, 40) + "***** <far>\n" + numbered_lines(40, 10));
  std::string text = numbered_lines(0, 25) + "***** <middle>\n" + numbered_lines(25, 50);
  write_help("mid.txt", text);
  struct {
    const char *name;
    int first_line;
    int first;
  } cases[] = {
      {"mid.txt#middle", 0, 25},
      {"mid.txt#middle", 7, 25},    // the anchor wins over the line asked for
      {"mid.txt#missing", 0, 0},    // no such anchor: the top
      {"mid.txt#midd", 0, 0},       // a tag must match whole
      {"mid.txt", 12, 12},
      {"anchors.txt#far", 0, 30},   // anchor line 40 lies on the last page
  };
  for (const auto &c : cases) {
    EXPECT_TRUE(view(c.name, {"\x1b"}, nullptr, c.first_line));
    ASSERT_FALSE(snapshots.empty());
    EXPECT_EQ(first_shown(snapshots[0]), c.first) << c.name << " from " << c.first_line;
  }
}

TEST_F(TextViewerTest, ASearchMovesToTheFirstMatchBelowTheTopLine) {
  std::string text = numbered_lines(0, 60);
  text.replace(text.find("line 4\n"), 7, "line 4 Needle\n");
  text.replace(text.find("line 37\n"), 8, "line 37 needle\n");
  write_help("search.txt", text);
  // From the top: the match on line 4; again from there: line 37; again: none below, so the
  // bell and back to line 37; from the last page (40) the match above is not found either.
  EXPECT_TRUE(view("search.txt", {"/NEEDLE\r", "/\r", "/\r", "1", "/\r"}));
  ASSERT_EQ(snapshots.size(), 6u);
  EXPECT_EQ(first_shown(snapshots[1]), 4);
  EXPECT_EQ(snapshots[1].rows[2], "line 4 Needle");
  EXPECT_EQ(first_shown(snapshots[2]), 37);
  EXPECT_EQ(first_shown(snapshots[3]), 37);
  EXPECT_EQ(first_shown(snapshots[4]), 40);
  EXPECT_EQ(first_shown(snapshots[5]), 40);
  EXPECT_EQ(screen.extra_counts[TERM_EXTRA_BELL], 2);
  EXPECT_EQ(std::string(message_text(0)).rfind("検索対象文字列は見つかりませんでした！", 0), 0u);
  // The search text is also the highlight: "Needle" in yellow, the rest white.
  const std::vector<uint8_t> &colors = snapshots[1].colors[2];
  for (int col = 0; col < 13; col++) EXPECT_EQ(colors[col], col >= 7 ? 11 : 1) << col;
}

TEST_F(TextViewerTest, HighlightingFindsWholeCharactersOnly) {
  // ア is 83 41 and ァ is 83 40: their second bytes read as 'A' and '@' alone.
  write_help("kana.txt", "\x83\x41 a \x83\x40 @A\n");
  EXPECT_TRUE(view("kana.txt", {"&a\r", "&@\r", "!", "&A\r"}));
  ASSERT_EQ(snapshots.size(), 5u);
  auto yellow_columns = [](const viewer_snapshot &shot) {
    std::string columns;
    for (int col = 0; col < 12; col++)
      if (shot.colors[2][col] == 11) columns += std::to_string(col) + " ";
    return columns;
  };
  EXPECT_EQ(yellow_columns(snapshots[1]), "3 9 ");  // "a" and the A of "@A", folded
  EXPECT_EQ(snapshots[1].rows[2], "\x83\x41 a \x83\x40 @A");  // the line itself is not folded
  EXPECT_EQ(yellow_columns(snapshots[2]), "8 ");
  EXPECT_EQ(yellow_columns(snapshots[4]), "9 ");     // case-sensitive: "A" alone
}

TEST_F(TextViewerTest, MenuEntriesOpenTheirFilesAndQuestionMarkLeavesTheMenu) {
  write_help("menu.hlp", "Menu\n***** [a] first.txt\n***** [1] digit.txt\n***** [b] j_com.txt\n");
  write_help("first.txt", "first file\n");
  write_help("digit.txt", "digit file\n");
  write_help("j_com_o.txt", "original keys\n");
  write_help("j_com_r.txt", "roguelike keys\n");

  // 'a' opens first.txt, whose Escape comes back to the menu; '1' is an entry, not a move.
  EXPECT_TRUE(view("menu.hlp", {"a", "\x1b", "1", "\x1b", "\x1b"}));
  ASSERT_EQ(snapshots.size(), 5u);
  EXPECT_EQ(snapshots[0].rows[23], "[ 番号を入力して下さい( ESCで終了 ) ]");
  EXPECT_EQ(snapshots[1].rows[2], "first file");
  EXPECT_EQ(snapshots[2].rows[2], "Menu");
  EXPECT_EQ(snapshots[3].rows[2], "digit file");

  // '?' in a file opened from the menu closes it and the menu; '?' in the menu itself
  // answers false.
  EXPECT_TRUE(view("menu.hlp", {"a", "?", "\x1b"}));
  EXPECT_EQ(snapshots.size(), 2u);
  EXPECT_EQ(next_chunk, 2u);
  EXPECT_FALSE(view("menu.hlp", {"?"}));

  // The command list follows the key set in use.
  for (int roguelike = 0; roguelike < 2; roguelike++) {
    option_flags[OPTION_ROGUE_LIKE_COMMANDS] = static_cast<uint8_t>(roguelike);
    view("menu.hlp", {"b", "\x1b", "\x1b"});
    ASSERT_GE(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[1].rows[2], roguelike ? "roguelike keys" : "original keys");
  }
}

// A menu that names itself, followed 2,000 times: the viewers nest only so deep, then each
// further open takes the place of the file shown, so a few Escapes leave them all.
TEST_F(TextViewerTest, MenusOpenedInsideOneAnotherStayBounded) {
  write_help("loop.hlp", "the loop\n***** [a] loop.hlp\n");
  std::vector<std::string> with_escapes(2000, "a");
  with_escapes.insert(with_escapes.end(), 100, "\x1b");
  EXPECT_TRUE(view("loop.hlp", with_escapes));
  EXPECT_EQ(snapshots.back().rows[2], "the loop");
  ASSERT_GT(next_chunk, 2000u);
  EXPECT_LE(next_chunk - 2000, 32u);  // Escapes used
  EXPECT_LT(next_chunk, with_escapes.size());
}

TEST_F(TextViewerTest, NamesAreLookedUpInTheHelpThenTheInfoDirectory) {
  write_help("both.txt", "from help\n");
  write_file(root + "info/both.txt", "from info\n");
  write_file(root + "info/spoil.txt", "a spoiler\n");
  std::string temp = root + "temp file";
  write_file(temp, "a temporary file\n");

  struct {
    const char *name;
    const char *caption;
    const char *title;
    const char *first_row;
  } cases[] = {
      {"both.txt", nullptr, "ヘルプ・ファイル'both.txt'", "from help"},
      {"spoil.txt", nullptr, "スポイラー・ファイル'spoil.txt'", "a spoiler"},
      {temp.c_str(), "メモ", "メモ", "a temporary file"},
      {"both.txt", "倒したモンスター", "ヘルプ・ファイル'both.txt'", "from help"},  // no such path
  };
  for (const auto &c : cases) {
    EXPECT_TRUE(view(c.name, {"\x1b"}, c.caption));
    ASSERT_EQ(snapshots.size(), 1u) << c.name;
    EXPECT_NE(snapshots[0].rows[0].find(std::string(" の ") + c.title + " 0-20/1 行]"), std::string::npos)
        << snapshots[0].rows[0];
    EXPECT_EQ(snapshots[0].rows[2], c.first_row);
  }
}

TEST_F(TextViewerTest, AFileThatCannotBeOpenedOrLiesOutsideIsRefusedWithAMessage) {
  write_file(root + "secret.txt", "outside the help directory\n");
  for (const char *name : {"missing.txt", "../secret.txt", "..", "~/secret.txt", "/etc/passwd"}) {
    int before = message_count();
    EXPECT_TRUE(view(name, {}));
    EXPECT_TRUE(snapshots.empty()) << name;
    ASSERT_EQ(message_count(), before + 1);
    std::string expected = std::string("'") + name + "'をオープンできません。";
    EXPECT_EQ(message_text(0), expected);
  }
}

TEST_F(TextViewerTest, PercentOpensAnotherFileByName) {
  write_help("help.hlp", "the menu\n***** [a] other.txt\n");
  write_help("other.txt", "another file\n");
  write_help("start.txt", "the start\n");
  // The default name is the help menu; a typed name replaces it; '?' there ends both.
  EXPECT_TRUE(view("start.txt", {"%\r", "\x1b", "%other.txt\r", "\x1b", "\x1b"}));
  ASSERT_EQ(snapshots.size(), 5u);
  EXPECT_EQ(snapshots[1].rows[2], "the menu");
  EXPECT_EQ(snapshots[3].rows[2], "another file");
  EXPECT_EQ(snapshots[4].rows[2], "the start");
  EXPECT_FALSE(view("start.txt", {"%other.txt\r", "?"}));
  EXPECT_EQ(snapshots.size(), 2u);
  int before = message_count();
  EXPECT_TRUE(view("start.txt", {"%../start.txt\r", "\x1b"}));
  EXPECT_EQ(message_count(), before + 1);
  EXPECT_EQ(snapshots.back().rows[2], "the start");
}

TEST_F(TextViewerTest, TheHelpCommandWarnsAndShowsTheHelpMenuOverASavedScreen) {
  write_help("help.hlp", "the help menu\n***** [a] a.txt\n");
  put_term_text(0, 10, -1, 1, "the map");
  chunks = {"\x1b"};
  cmd_help();
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(snapshots[0].rows[2], "the help menu");
  EXPECT_STREQ(message_text(1), "警告。これらのヘルプファイルはHalvardineから改訂されていません。");
  EXPECT_STREQ(message_text(0), "一部あるいは全部がTessarineにおいては正しくない可能性があります。");
  EXPECT_EQ(take_snapshot().rows[10], "the map");
  EXPECT_EQ(screen_save_depth, 0);
}

// The help files of the library: every entry of the help menu opens its file, and the
// anchors the options menu and character creation link to exist.
class ShippedHelpTest : public TextViewerTest {
 protected:
  std::string library;

  void SetUp() override {
    TextViewerTest::SetUp();
    const char *lib = std::getenv("TESSARINE_LIB");
    library = lib ? lib : TESSARINE_BUILD_LIB;
    if (library.back() != '/') library += '/';
    set_library_paths(library.c_str());
  }

  // Opens name#tag and checks that the line after the anchor (a line ending in line_after) is
  // on the page: at its top, or lower on the file's last page.
  void expect_anchor(const std::string &file, const std::string &tag, const std::string &line_after) {
    view((file + "#" + tag).c_str(), {"\x1b"});
    ASSERT_EQ(snapshots.size(), 1u) << file << "#" << tag;
    const viewer_snapshot &shot = snapshots[0];
    int first = 0, count = 0;
    ASSERT_TRUE(top_range(shot, &first, &count)) << shot.rows[0];
    int row = -1;
    for (int r = 2; r < 22; r++)
      if (shot.rows[r].size() >= line_after.size() &&
          shot.rows[r].compare(shot.rows[r].size() - line_after.size(), line_after.size(), line_after) == 0)
        row = r;
    EXPECT_NE(row, -1) << file << "#" << tag << " shows " << shot.rows[2];
    if (first != count - 20) {
      EXPECT_EQ(row, 2) << file << "#" << tag;
    }
    EXPECT_GT(first, 0) << file << "#" << tag;
  }
};

TEST_F(ShippedHelpTest, EveryEntryOfTheHelpMenuOpensAFile) {
  std::ifstream menu(library + "help/jp/help.hlp", std::ios::binary);
  std::string line;
  std::vector<char> keys;
  while (std::getline(menu, line))
    if (line.rfind("***** [", 0) == 0) keys.push_back(line[7]);
  ASSERT_GE(keys.size(), 10u);
  for (int roguelike = 0; roguelike < 2; roguelike++) {
    option_flags[OPTION_ROGUE_LIKE_COMMANDS] = static_cast<uint8_t>(roguelike);
    for (char key : keys) {
      int before = message_count();
      view("help.hlp", {std::string(1, key), "\x1b", "\x1b"});
      EXPECT_EQ(message_count(), before) << "entry " << key << ": " << (message_count() ? message_text(0) : "");
      ASSERT_GE(snapshots.size(), 2u);
      EXPECT_NE(snapshots[1].rows[0].find("ヘルプ・ファイル'"), std::string::npos) << key;
      EXPECT_NE(snapshots[1].rows[2], snapshots[0].rows[2]) << key;
    }
  }
}

TEST_F(ShippedHelpTest, EveryOptionOfTheOptionsMenuHasItsAnchor) {
  for (const auto &page : option_pages)
    for (uint8_t number : page)
      if (number != OPTION_PAGE_EMPTY) expect_anchor("options.txt", option_names[number], option_names[number]);
}

TEST_F(ShippedHelpTest, EverySexRaceAndClassHasItsAnchor) {
  for (const player_sex_entry &sex : player_sex_table) expect_anchor("birth.txt", sex.title_en, std::string("(") + sex.title_en + ")");
  for (const char *file : {"p_race.txt", "p_class.txt"}) {
    std::ifstream data(library + "edit/jp/" + file, std::ios::binary);
    std::string line;
    int names = 0;
    while (std::getline(data, line)) {
      if (line.rfind("N:", 0) != 0) continue;
      std::string name = line.substr(line.find(':', 2) + 1);
      if (!name.empty() && name.back() == '\r') name.pop_back();
      expect_anchor("raceclas.txt", name, "(" + name + ")");
      names++;
    }
    EXPECT_GT(names, 0) << file;
  }
}

}  // namespace
