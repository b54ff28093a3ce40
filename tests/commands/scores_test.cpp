// The high-score file: the record's bytes, places and insertion with the rewrite, the
// refusals, and the paged lists after death, as a prediction and from the score command.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/scores.h"
#include "data/library_paths.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "game/game_state.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "player/options.h"
#include "player/player.h"
#include "terminal/memory_term.h"
#include "terminal/term.h"

namespace {

class ScoresTest;
// The terminal's starve hook is a plain function that receives only the memory_term, so it finds
// the running test through this pointer. SetUp sets it and TearDown clears it.
ScoresTest *active_scores_test = nullptr;

// What a list page showed while it waited for a key.
struct score_page {
  std::vector<std::string> rows;
  std::vector<uint8_t> first_colors;  // the color of column 0 of every row
};

// Every test works on a real score file in its own temporary directory and an 80 by 24 memory
// terminal. When the code under test waits for a key and none is left, on_starved stores the
// screen in pages and types the next entry of chunks. A test therefore sets chunks first, calls
// the list function, and then checks pages. To run a second list it must clear pages and set
// next_chunk back to 0.
class ScoresTest : public ::testing::Test {
 protected:
  memory_term screen;
  uint8_t option_flags[256] = {};
  uint8_t interface_game_started = 1, is_dead = 0;
  interface_links_record saved_links;
  std::string root;

  limits_record limits{};
  p_race_record races[2]{};
  p_class_record classes[2]{};
  // Offsets: 1 "Human", 7 "人間", 12 "Sylvan", 19 "森の民".
  char race_names[32] = "\0Human\0人間\0Sylvan\0森の民";
  // Offsets: 1 "Warrior", 9 "戦士", 14 "Mage", 19 "魔術師".
  char class_names[32] = "\0Warrior\0戦士\0Mage\0魔術師";

  std::vector<std::string> chunks;  // keys typed at each wait
  std::size_t next_chunk = 0;
  std::vector<score_page> pages;

  void SetUp() override {
    saved_links = interface_links;
    memory_term_init(&screen, 80, 24, 1024);
    screen.starved_hook = on_starved;
    screen.starve_limit = 50;
    term_list[0] = &screen.term;
    activate_term(&screen.term);
    // This points into the options record. The reset below clears the flags but leaves the address
    // valid.
    interface_links.option_flags = options->option_flags;
    interface_links.game_started = &interface_game_started;
    interface_links.is_dead = &is_dead;
    init_message_log();
    message_pending = false;
    message_column = 0;
    screen_save_depth = 0;
    screen_cover_count = 0;
    active_scores_test = this;

    *player = player_record{};
    *options = options_record{};
    // Must come after the reset of the options, which would clear it again. With it on, messages
    // do not stop to wait for a key and use up a chunk.
    options->option_flags[OPTION_AUTO_MORE] = 1;
    game_turn = 0;
    game_started = 0;
    death_time = 0;
    last_score_rank = -1;
    // -1 means that no score file is open. TearDown closes only descriptors from 0 up.
    score_file_descriptor = -1;

    limits.player_race_count = 2;
    limits.player_class_count = 2;
    // The names are byte offsets into race_names and class_names, as listed there.
    races[0].name_en = 1, races[0].name_jp = 7, races[1].name_en = 12, races[1].name_jp = 19;
    classes[0].name_en = 1, classes[0].name_jp = 9, classes[1].name_en = 14, classes[1].name_jp = 19;
    game_limits = &limits;
    p_race_array = races;
    p_race_names = race_names;
    p_class_array = classes;
    p_class_names = class_names;

    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/scores_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = std::string(pattern) + "/";
    std::filesystem::create_directories(root + "apex");
    set_library_paths(root.c_str());
  }

  void TearDown() override {
    if (score_file_descriptor >= 0) close(score_file_descriptor);
    score_file_descriptor = -1;
    // These globals point at members of the fixture and must not outlive it.
    game_limits = nullptr;
    p_race_array = nullptr;
    p_race_names = nullptr;
    p_class_array = nullptr;
    p_class_names = nullptr;
    *player = player_record{};
    *options = options_record{};
    active_scores_test = nullptr;
    free_library_paths();
    std::filesystem::remove_all(root);
    free_message_log();
    interface_links = saved_links;
    term_list[0] = nullptr;
    current_term = nullptr;
    memory_term_nuke(&screen);
  }

  // Runs when the terminal has no key to deliver. It copies the screen first and types afterwards,
  // so each stored page is what the player saw before answering.
  static void on_starved(memory_term *memory) {
    ScoresTest *test = active_scores_test;
    score_page page;
    for (int row = 0; row < 24; row++) {
      std::string text;
      for (int col = 0; col < 80; col++) {
        char c = 0;
        // Each cell gives one byte, so a two-byte character is put together again from its two
        // neighbouring cells.
        get_term_cell(col, row, nullptr, &c);
        text += c ? c : ' ';
      }
      // On a blank row the search returns npos, and npos + 1 is 0, so the whole row is erased to
      // an empty string.
      text.erase(text.find_last_not_of(' ') + 1);
      page.rows.push_back(text);
      uint8_t attr = 0;
      get_term_cell(0, row, &attr, nullptr);
      page.first_colors.push_back(attr);
    }
    test->pages.push_back(page);
    // Each chunk fed restarts the count of starved waits. Once the chunks are used up the count
    // runs on towards starve_limit.
    if (test->next_chunk < test->chunks.size()) {
      memory_term_type(memory, test->chunks[test->next_chunk++].c_str());
      memory->starved_waits = 0;
    }
  }

  std::string path() const { return root + "apex/scores.raw"; }

  // The file with records of these points (best first, each a made-up character), opened
  // for reading and writing as the closing game opens it.
  void open_scores_with(const std::vector<int> &points) {
    std::string bytes;
    for (std::size_t i = 0; i < points.size(); i++) bytes += record_bytes(points[i], "Old" + std::to_string(i));
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before it is opened below.
    std::ofstream(path(), std::ios::binary) << bytes;
    score_file_descriptor = open(path().c_str(), O_RDWR);
    ASSERT_GE(score_file_descriptor, 0);
  }

  // A record as the file holds it.
  static std::string record_bytes(int points, const std::string &name, const char *cause = "a kobold",
                                  int level = 10, int max_level = 10, int level_number = 3, int max_level_number = 3) {
    // Zeroed first, so the bytes behind each text are 0 and whole records can be compared.
    score_record record{};
    std::snprintf(record.version, sizeof record.version, "1.0.5");
    std::snprintf(record.points, sizeof record.points, "%9d", points);
    std::snprintf(record.gold, sizeof record.gold, "%9d", 250);
    std::snprintf(record.turns, sizeof record.turns, "%9d", 12345);
    std::snprintf(record.death_date, sizeof record.death_date, "@20240315");
    std::snprintf(record.character_name, sizeof record.character_name, "%s", name.c_str());
    std::snprintf(record.user_number, sizeof record.user_number, "%7u", 0u);
    std::snprintf(record.sex, sizeof record.sex, "m");
    // Race 0 and class 1 make every such character a 人間の魔術師, or a Human Mage in English.
    std::snprintf(record.race, sizeof record.race, "%2d", 0);
    std::snprintf(record.player_class, sizeof record.player_class, "%2d", 1);
    std::snprintf(record.char_level, sizeof record.char_level, "%3d", level);
    std::snprintf(record.level_number, sizeof record.level_number, "%3d", level_number);
    std::snprintf(record.max_char_level, sizeof record.max_char_level, "%3d", max_level);
    std::snprintf(record.max_level_number, sizeof record.max_level_number, "%3d", max_level_number);
    std::snprintf(record.died_from, sizeof record.died_from, "%s", cause);
    return std::string(reinterpret_cast<const char *>(&record), sizeof record);
  }

  score_record make_record(int points, const std::string &name) {
    score_record record;
    std::memcpy(&record, record_bytes(points, name).data(), sizeof record);
    return record;
  }

  std::string file_bytes() const {
    // Read by name and not through score_file_descriptor, so this shows the file that now stands
    // at the path, even after a rewrite has replaced it.
    std::ifstream in(path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The names of the file's records in order.
  std::vector<std::string> file_names() const {
    std::string bytes = file_bytes();
    std::vector<std::string> names;
    // Records are 128 bytes long with the name at byte 48. The name ends at its terminator, and an
    // incomplete record at the end of the file is left out.
    for (std::size_t at = 0; at + 128 <= bytes.size(); at += 128) names.emplace_back(bytes.c_str() + at + 48);
    return names;
  }

  // A character worth these points: max_exp, with max_level_number 0.
  void set_character(int max_exp, const char *name) {
    // The points are max_exp plus 100 for each level of max_level_number, so with that at 0
    // max_exp alone is the score.
    player->max_exp = max_exp;
    player->max_level_number = 0;
    player->char_level = player->max_char_level = 1;
    std::snprintf(options->character_name, sizeof options->character_name, "%s", name);
    std::snprintf(player->died_from, sizeof player->died_from, "a jackal");
  }

  // The place numbers ("%3d.") of the entries a page shows.
  static std::vector<int> places_on(const score_page &page) {
    std::vector<int> places;
    // An entry takes four rows and the first starts at row 2, so the five of a page start at rows
    // 2, 6, 10, 14 and 18. The "%3d." of the place puts its dot in column 3, and atoi stops there.
    for (int row = 2; row < 22; row += 4)
      if (page.rows[row].size() > 4 && page.rows[row][3] == '.') places.push_back(std::atoi(page.rows[row].c_str()));
    return places;
  }
};

bool starts_with(const std::string &text, const std::string &prefix) { return text.rfind(prefix, 0) == 0; }

// Replaces as many bytes as the text has, so the image keeps its length and no terminator is
// written.
void put_field(std::string &image, int offset, const std::string &text) { image.replace(offset, text.size(), text); }

TEST_F(ScoresTest, TheRecordHoldsEveryFieldAsTextWithinItsWidth) {
  // An empty file, so the record entered is the only one and gets place 0.
  open_scores_with({});
  player->max_exp = 1234;
  player->max_level_number = 5;
  player->gold = 987654;
  game_turn = 4567890;
  player->sex = 1;
  player->race = 1;
  player->player_class = 0;
  player->char_level = 27;
  player->level_number = 4;
  player->max_char_level = 28;
  // 16 bytes of kanji: the field keeps 15 bytes, and so 7 whole characters.
  std::snprintf(options->character_name, sizeof options->character_name, "漢字漢字漢字漢字");
  // The field of 32 bytes keeps 31 of these and a terminator, which cuts the text after "that".
  std::snprintf(player->died_from, sizeof player->died_from, "%s", "a very long cause of death that will not fit");
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so 2 is March. At noon a shift of an hour for
  // summer time cannot change the date.
  local.tm_year = 2024 - 1900, local.tm_mon = 2, local.tm_mday = 15, local.tm_hour = 12;
  death_time = std::mktime(&local);

  EXPECT_EQ(enter_score(), 0);
  EXPECT_EQ(last_score_rank, 0);
  // The expected record is built by byte offset and not through score_record, so a moved or
  // resized field is noticed. Bytes that no field fills stay 0.
  std::string image(128, '\0');
  put_field(image, 0, "1.0.5");
  // 1234 experience + 5 * 100 for the deepest level.
  put_field(image, 8, "     1734");
  put_field(image, 18, "   987654");
  put_field(image, 28, "  4567890");
  put_field(image, 38, "@20240315");
  put_field(image, 48, "漢字漢字漢字漢");
  put_field(image, 64, "      0");
  put_field(image, 72, "m");
  put_field(image, 74, " 1");
  put_field(image, 77, " 0");
  put_field(image, 80, " 27");
  put_field(image, 84, "  4");
  put_field(image, 88, " 28");
  put_field(image, 92, "  5");
  put_field(image, 96, "a very long cause of death that");
  EXPECT_EQ(file_bytes(), image);
}

// Equal points go behind the older record: 500 against 900, 500, 100 gets place 2, while 901 gets
// 0 and 50 goes to the end at 3.
TEST_F(ScoresTest, ARecordGoesAfterEveryRecordWithAtLeastItsPoints) {
  struct {
    std::vector<int> file;
    int points;
    int place;
  } cases[] = {
      {{}, 500, 0},
      {{900, 500, 100}, 500, 2},
      {{900, 500, 100}, 901, 0},
      {{900, 500, 100}, 50, 3},
  };
  for (const auto &c : cases) {
    open_scores_with(c.file);
    score_record record = make_record(c.points, "New");
    EXPECT_EQ(find_score_slot(&record), c.place);
    EXPECT_EQ(file_names().size(), c.file.size());  // finding writes nothing
    EXPECT_EQ(insert_score(&record), c.place);
    std::vector<std::string> names = file_names();
    ASSERT_EQ(names.size(), c.file.size() + 1);
    EXPECT_EQ(names[c.place], "New");
    // Each case opens the file anew, so its descriptor is closed here.
    close(score_file_descriptor);
  }
}

TEST_F(ScoresTest, AFullFileKeepsOneHundredRecords) {
  std::vector<int> points;
  // The points run from 100000 down to 90100 in steps of 100.
  for (int i = 0; i < 100; i++) points.push_back(100000 - i * 100);
  // A record at place 3 pushes the last one out; one lower than all takes the last place.
  open_scores_with(points);
  // 99750 lies between Old2 with 99800 and Old3 with 99700.
  score_record high = make_record(99750, "High");
  EXPECT_EQ(insert_score(&high), 3);
  std::vector<std::string> names = file_names();
  ASSERT_EQ(names.size(), 100u);
  EXPECT_EQ(names[2], "Old2");
  EXPECT_EQ(names[3], "High");
  EXPECT_EQ(names[4], "Old3");
  EXPECT_EQ(names[99], "Old98");
  score_record low = make_record(1, "Low");
  // One point would come after all 100 records, but the place is held at 99, so Old98 gives way
  // even though it has more points.
  EXPECT_EQ(insert_score(&low), 99);
  names = file_names();
  ASSERT_EQ(names.size(), 100u);
  EXPECT_EQ(names[98], "Old97");
  EXPECT_EQ(names[99], "Low");
  // The descriptor follows the rewritten file.
  score_record again = make_record(1, "Again");
  // It ties with "Low" and would come after it at 100, which is again held at 99.
  EXPECT_EQ(find_score_slot(&again), 99);
}

TEST_F(ScoresTest, ARewriteThatFailsLeavesTheOldFile) {
  open_scores_with({900, 500});
  std::string before = file_bytes();
  // The new file cannot be made: a directory that cannot be removed stands in its place.
  std::filesystem::create_directories(path() + ".new/in the way");
  // 700 belongs between 900 and 500, at place 1.
  score_record record = make_record(700, "New");
  EXPECT_EQ(insert_score(&record), -1);
  EXPECT_EQ(file_bytes(), before);
  EXPECT_EQ(find_score_slot(&record), 1);  // still open on the old file
}

// Refusals come from some bits of noscore_bits, from the score copies of the cheat options, and
// from an unfinished game unless the character has won. Each refusal gives one message and leaves
// the file as it was.
TEST_F(ScoresTest, CharactersThatDidNotPlayFairlyAreNotEntered) {
  struct {
    uint16_t noscore;
    int cheat_option;  // 0 for none
    uint16_t winner;
    const char *cause;
    const char *refusal;  // null: entered
  } cases[] = {
      {0x1, 0, 0, "a jackal", "ウィザード・モードではスコアが記録されません。"},
      {0x2, 0, 0, "a jackal", "ウィザード・モードではスコアが記録されません。"},
      {0x8, 0, 0, "a jackal", "ウィザード・モードではスコアが記録されません。"},
      {0x10, 0, 0, "a jackal", "ペルコー・モードではスコアが記録されません。"},
      {0x80, 0, 0, "a jackal", "ペルコー・モードではスコアが記録されません。"},
      {0x100, 0, 0, "a jackal", nullptr},
      {0, OPT_SCORE_PEEK, 0, "a jackal", "詐欺をやった人はスコアが記録されません。"},
      {0, 255, 0, "a jackal", "詐欺をやった人はスコアが記録されません。"},
      {0, OPT_CHEAT_PEEK, 0, "a jackal", nullptr},  // only the score copies count
      {0, 0, 0, "途中終了", "途中終了のためスコアが記録されません。"},
      {0, 0, 0, "強制終了", "強制終了のためスコアが記録されません。"},
      {0, 0, 1, "途中終了", nullptr},
  };
  for (const auto &c : cases) {
    open_scores_with({900});
    // 100 points fall behind the 900 in the file, so an entered character gets rank 1.
    set_character(100, "Player");
    player->noscore_bits = c.noscore;
    player->winner = c.winner;
    std::snprintf(player->died_from, sizeof player->died_from, "%s", c.cause);
    // For the cases without an option this stores 0 in flag 0 and so switches nothing on.
    options->option_flags[c.cheat_option] = c.cheat_option != 0;
    // A new log, so that the count below covers this case alone.
    free_message_log();
    init_message_log();
    EXPECT_EQ(enter_score(), c.refusal ? 1 : 0) << c.cause << " " << c.noscore;
    EXPECT_EQ(file_names().size(), c.refusal ? 1u : 2u);
    // The case with 0x100 leaves rank 1 behind and the next one expects -1, so enter_score has to
    // reset the rank itself when it refuses.
    EXPECT_EQ(last_score_rank, c.refusal ? -1 : 1);
    EXPECT_EQ(message_count(), c.refusal ? 1 : 0);
    if (c.refusal) {
      EXPECT_STREQ(message_text(0), c.refusal);
    }
    options->option_flags[c.cheat_option] = 0;
    close(score_file_descriptor);
  }
}

TEST_F(ScoresTest, AnEntryShowsItsPlaceNameRaceClassCauseDateAndTotals) {
  // The numbers after the cause are level, highest level, dungeon level and deepest dungeon level.
  // The four records cover a living character, a retired winner, a death in the town and a death
  // in the dungeon.
  std::string bytes = record_bytes(5000, "Alive", "nobody (yet!)", 10, 12, 3, 5) +
                      record_bytes(4000, "Retired", "Ripe Old Age", 20, 20, 0, 12) +
                      record_bytes(3000, "Eaten", "a grue", 5, 5, 0, 0) +
                      record_bytes(2000, "Deep", "a dragon", 30, 30, 7, 9);
  std::ofstream(path(), std::ios::binary) << bytes;
  score_file_descriptor = open(path().c_str(), O_RDWR);
  chunks = {"\x1b"};
  show_score_range(10, 0, 1, nullptr);
  ASSERT_EQ(pages.size(), 1u);
  const score_page &page = pages[0];
  EXPECT_EQ(page.rows[0], "                       ケルベーン : 勇者の殿堂");
  // The highest level is shown only where it is above the current one: 12 against 10 here, but not
  // for "Retired" with 20 and 20. The deepest dungeon level follows the same rule.
  EXPECT_EQ(page.rows[2], "  1.     5000  Aliveという名の人間の魔術師 (レベル 10) (最高12レベル)");
  EXPECT_EQ(page.rows[3], "               まだ生きている (3階) (最高5階)");
  EXPECT_EQ(page.rows[4], "        (ユーザー:0, 日付:2024-03-15, 所持金:250, ターン:12345)");
  EXPECT_EQ(page.rows[7], "               勝利の後に引退 (町) (最高12階)");
  EXPECT_EQ(page.rows[11], "               a grueに殺された (町)");
  EXPECT_EQ(page.rows[15], "               a dragonに殺された (7階) (最高9階)");
  EXPECT_EQ(page.rows[23], "                     [ ESCで中断, その他のキーで続けます ]");
  EXPECT_EQ(page.first_colors[2], 1);
  EXPECT_EQ(page.first_colors[6], 11);  // the highlighted place
  EXPECT_EQ(page.first_colors[10], 1);

  // English names with english_others; an index the data lacks, and a record without any
  // terminator, show "?" and stay inside their fields.
  options->option_flags[OPT_ENGLISH_OTHERS] = 1;
  // No byte of this record is a terminator, so reading a field as a plain string would run on into
  // the next ones.
  std::string broken(128, 'x');
  std::memcpy(&broken[8], "     1000", 9);
  std::memcpy(&broken[74], "99", 2);
  std::memcpy(&broken[77], "-1", 2);
  // Opening the stream truncates the same file in place, so the descriptor opened above sees the
  // new records.
  std::ofstream(path(), std::ios::binary) << record_bytes(5000, "Alive") + broken;
  pages.clear();
  next_chunk = 0;
  show_score_range(10, 0, -1, nullptr);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].rows[2], "  1.     5000  Aliveという名のHumanのMage (レベル 10)");
  // The name stops at 15 of the x's, one less than its field of 16 bytes, and a level without
  // digits reads as 0.
  EXPECT_TRUE(starts_with(pages[0].rows[6], "  2.     1000  xxxxxxxxxxxxxxxという名の?の? (レベル 0)")) << pages[0].rows[6];
}

TEST_F(ScoresTest, ListsRunInPagesOfFiveAndStopAtEscape) {
  std::vector<int> points;
  for (int i = 0; i < 12; i++) points.push_back(12000 - i * 1000);
  open_scores_with(points);
  chunks = {" ", " ", " "};
  show_score_range(100, 0, -1, nullptr);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(places_on(pages[0]), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(places_on(pages[1]), (std::vector<int>{6, 7, 8, 9, 10}));
  EXPECT_EQ(places_on(pages[2]), (std::vector<int>{11, 12}));
  EXPECT_EQ(pages[0].rows[0].find("位以下"), std::string::npos);
  // From the second page on the heading ends with the first place of the page, here at column 52.
  EXPECT_EQ(pages[1].rows[0].substr(52), "( 6 位以下 )");

  pages.clear();
  chunks = {"\x1b"};
  next_chunk = 0;
  show_score_range(-1, -3, -1, nullptr);  // a bad end is 10 and a bad first 0
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(places_on(pages[0]), (std::vector<int>{1, 2, 3, 4, 5}));
}

// Ranks count from 0. Without an entry the best ten are shown, and with rank 4 the best fifteen.
// Rank 12 gives the best five and then places 11 to 19, from two before the entry to six after it.
TEST_F(ScoresTest, TheListsAfterDeathShowTheEntryAmongItsNeighbours) {
  std::vector<int> points;
  for (int i = 0; i < 30; i++) points.push_back(30000 - i * 1000);
  struct {
    int rank;
    std::vector<std::vector<int>> pages;
    int highlighted_row;  // on the last page, -1 for none
  } cases[] = {
      {-1, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}, -1},
      {4, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}}, -1},
      {12, {{1, 2, 3, 4, 5}, {11, 12, 13, 14, 15}, {16, 17, 18, 19}}, -1},
  };
  for (const auto &c : cases) {
    open_scores_with(points);
    last_score_rank = c.rank;
    pages.clear();
    // More keys than any case needs, so the number of pages depends on the lists and not on the
    // keys running out.
    chunks.assign(10, " ");
    next_chunk = 0;
    show_scores_after_death();
    // Must hold before the loop below, which uses the same index for both lists.
    ASSERT_EQ(pages.size(), c.pages.size()) << c.rank;
    for (std::size_t i = 0; i < pages.size(); i++) EXPECT_EQ(places_on(pages[i]), c.pages[i]) << c.rank;
    if (c.rank == 12) {
      // Rank 12 is the third entry on the page that starts at place 11, so it begins at row 2 + 2
      // * 4 = 10.
      EXPECT_EQ(pages[1].first_colors[10], 11);  // place 13 is the entry
    }
    close(score_file_descriptor);
  }
  score_file_descriptor = -1;
  show_scores_after_death();
  EXPECT_STREQ(message_text(0), "スコア・ファイルが使用できません。");
}

TEST_F(ScoresTest, ThePredictionIsShownAtItsPlaceWithoutBeingWritten) {
  open_scores_with({9000, 7000, 5000});
  std::string before = file_bytes();
  // 6000 points fall between 7000 and 5000. The cause "a jackal" set here must not appear, as the
  // prediction shows the character as still alive.
  set_character(6000, "Hopeful");
  game_turn = 777;
  chunks = {"\x1b"};
  show_predicted_score();
  EXPECT_EQ(file_bytes(), before);
  ASSERT_EQ(pages.size(), 1u);
  // All four are shown: the file's records around the prediction at place 3.
  EXPECT_EQ(places_on(pages[0]), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(pages[0].rows[10], "  3.     6000  Hopefulという名の人間の戦士 (レベル 1)");
  EXPECT_EQ(pages[0].rows[11], "               まだ生きている (町)");
  EXPECT_EQ(pages[0].rows[12], "        (ユーザー:0, 日付:今日, 所持金:0, ターン:777)");
  // The prediction has color 13, unlike the 11 of a highlighted record from the file.
  EXPECT_EQ(pages[0].first_colors[10], 13);
  EXPECT_TRUE(starts_with(pages[0].rows[14], "  4.     5000  Old2という名の")) << pages[0].rows[14];
}

TEST_F(ScoresTest, TheScoreCommandOpensItsOwnDescriptorAndRestoresTheScreen) {
  open_scores_with({9000, 7000});
  int outer = score_file_descriptor;
  // Stands in the middle of the area the list draws over, so it comes back only if the command
  // saves and restores the screen.
  put_term_text(0, 12, -1, 1, "the map");
  chunks = {"\x1b"};
  cmd_show_scores();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(places_on(pages[0]), (std::vector<int>{1, 2}));
  EXPECT_EQ(score_file_descriptor, outer);
  // Eight zeroed bytes for seven cells leave a terminator for the comparison.
  char row[8] = {};
  for (int col = 0; col < 7; col++) get_term_cell(col, 12, nullptr, &row[col]);
  EXPECT_STREQ(row, "the map");

  // During a game it shows the prediction.
  game_started = 1;
  // 8000 points put the prediction between 9000 and 7000, at place 2, which starts at row 6.
  set_character(8000, "Now");
  pages.clear();
  next_chunk = 0;
  cmd_show_scores();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(places_on(pages[0]), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(pages[0].first_colors[6], 13);

  // The outer descriptor stays open on the removed file, but the command opens the file by its
  // path and so must report that it cannot be used.
  std::filesystem::remove(path());
  int messages = message_count();
  cmd_show_scores();
  EXPECT_EQ(message_count(), messages + 1);
  EXPECT_STREQ(message_text(0), "スコア・ファイルが使用できません。");
}

}  // namespace
