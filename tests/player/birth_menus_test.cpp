// The birth menus, the wipe of a new game and the whole new-character sequence.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "birth_fixture.h"
#include "data/allocation.h"
#include "commands/notes.h"
#include "commands/theft_and_traps.h"
#include "game/game_state.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "data/flag_names.h"
#include "town/squelch.h"
#include "data/library_paths.h"
#include "data/object_records.h"
#include "dungeon/generate.h"
#include "dungeon/level_links.h"
#include "interface/keys.h"
#include "objects/object.h"
#include "player/birth.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "testing/random_sequence.h"
#include "town/store.h"

namespace {

class birth_menu_test : public birth_test {
protected:
  birth_menu_test() {
    for (int i = 0; i < 20; i++) {
      char name[8];
      std::snprintf(name, sizeof name, "E%02d", i);
      names.push_back(name);
    }
    for (int i = 0; i < 20; i++) entries.push_back({0, names[i].c_str(), names[i].c_str()});
  }
  int run(int start = 0) {
    return run_birth_choice_menu(entries.data(), static_cast<int>(entries.size()), 2, 15, "birth.txt", nullptr, start);
  }
  std::vector<std::string> names;
  std::vector<birth_menu_entry> entries;
};

TEST_F(birth_menu_test, moving_down_scrolls_within_four_rows_of_the_bottom) {
  // 14 rows show (10..23); the list scrolls once the cursor comes within 4 rows of row 23.
  type(std::string(9, '2') + "\r");
  EXPECT_EQ(run(), 9);
  EXPECT_EQ(screen_row(10), "  a) E00");
  type(std::string(10, '2') + "\r");
  EXPECT_EQ(run(), 10);
  EXPECT_EQ(screen_row(10), "  b) E01");
  EXPECT_EQ(screen_row(23), "  o) E14");
  // Past the end nothing moves; the list never scrolls beyond its last entry.
  type(std::string(30, '2') + "\r");
  EXPECT_EQ(run(), 19);
  EXPECT_EQ(screen_row(10), "  g) E06");
  EXPECT_EQ(screen_row(23), "  t) E19");
}

TEST_F(birth_menu_test, moving_up_scrolls_within_four_rows_of_the_top) {
  // Down to 12 (top 3), then up to 5: the list scrolls back at 6 and 5.
  type(std::string(12, '2') + std::string(7, '8') + "\r");
  EXPECT_EQ(run(), 5);
  EXPECT_EQ(screen_row(10), "  b) E01");
  // A start below the visible rows becomes the top.
  type("\r");
  EXPECT_EQ(run(15), 15);
  EXPECT_EQ(screen_row(10), "  p) E15");
}

TEST_F(birth_menu_test, letters_choose_even_grayed_entries_and_star_never_does) {
  entries[3].grayed = 1;
  type("d");
  EXPECT_EQ(run(), 3);
  // Only entry 7 is selectable: '*' must land there every time.
  for (auto &e : entries) e.grayed = 1;
  entries[7].grayed = 0;
  start_random_sequence(1);
  for (int i = 0; i < 20; i++) {
    type("*");
    EXPECT_EQ(run(), 7);
  }
  // A letter past the last entry rings the bell.
  type("z");
  type_after_bell("\x1b");
  EXPECT_EQ(run(), BIRTH_MENU_ESCAPE);
  EXPECT_EQ(messages(1), std::vector<std::string>{"無効なキーです！"});
}

TEST_F(birth_menu_test, star_with_every_entry_grayed_rings_the_bell) {
  for (auto &e : entries) e.grayed = 1;
  type("*");
  type_after_bell("\x1b");
  EXPECT_EQ(run(), BIRTH_MENU_ESCAPE);
  EXPECT_EQ(messages(1), std::vector<std::string>{"無効なキーです！"});
}

TEST_F(birth_menu_test, a_single_entry_is_returned_at_once_and_ctrl_x_quits) {
  EXPECT_EQ(run_birth_choice_menu(entries.data(), 1, 2, 15, "birth.txt", nullptr), 0);
  type("\x18");
  EXPECT_THROW(run(), birth_quit);
}

// At each wait that ran out of keys: what row 2 showed (the help viewer's first line of text,
// the options menu's title), and the next answer is typed.
std::vector<std::string> rows_at_waits;
std::string answers;
void note_row_and_answer(memory_term *memory) {
  std::string row = memory_term_display_row(memory, 2);
  row.erase(row.find_last_not_of(' ') + 1);
  rows_at_waits.push_back(row);
  if (answers.empty()) return;
  memory_term_type(memory, answers.data(), 1);
  answers.erase(0, 1);
}

TEST_F(birth_menu_test, help_opens_at_the_current_entry_and_equals_opens_the_options) {
  // A help file with an anchor for the third entry, longer than a page (a page never starts
  // past the last full one).
  char directory[] = "/tmp/tessarine-birth-help-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  const std::string file = std::string(directory) + "/birth.txt";
  std::FILE *help = std::fopen(file.c_str(), "w");
  ASSERT_NE(help, nullptr);
  std::fputs("Birth\n***** <E01>\nEntry one\n***** <E02>\nEntry two\n", help);
  for (int line = 0; line < 40; line++) std::fputs("more\n", help);
  std::fclose(help);
  char *saved_help_dir = help_dir;
  help_dir = directory;
  rows_at_waits.clear();
  // The viewer is left with Escape, '=' opens the options menu, left with Escape, and Return
  // chooses the entry.
  answers = "\x1b=\x1b\r";
  memory.starved_hook = note_row_and_answer;

  type("22?");
  EXPECT_EQ(run(), 2);

  memory.starved_hook = nullptr;
  help_dir = saved_help_dir;
  std::remove(file.c_str());
  rmdir(directory);
  ASSERT_EQ(rows_at_waits.size(), 4u);
  EXPECT_EQ(rows_at_waits[0], "Entry two") << "the viewer starts at the entry's anchor";
  EXPECT_NE(rows_at_waits[2].find("オプション"), std::string::npos) << rows_at_waits[2];
}

TEST_F(birth_menu_test, the_wipe_resets_the_player_and_the_world_of_a_new_game) {
  made_race_and_class made;
  monster_race races[4] = {};
  races[1].flags[0] = RF1_UNIQUE;
  for (auto &r : races) r.alive_count = 3;
  object_kind kinds[2] = {};
  kinds[1].aware = kinds[1].tried = 1;
  artifact_record artifacts[2] = {};
  artifacts[1].created = 1;
  quest_record quests[3] = {};
  quests[0].type = QUEST_TYPE_HUNT_3;
  quests[1] = {0, QUEST_TYPE_KILL_UNIQUE, 0, 0, 0, 7, 0, 12, 1, 1, 0, {}};
  quests[2] = {0, QUEST_TYPE_HUNT_4, 0, 0, 0, 4, 0, 12, 5, 9, 1, {}};
  made.limits.monster_race_count = 4;
  made.limits.object_kind_count = 2;
  made.limits.artifact_count = 2;
  made.limits.quest_count = 3;
  monster_race *saved_races = monster_race_array;
  object_kind *saved_kinds = object_kind_array;
  artifact_record *saved_artifacts = artifact_array;
  quest_record *saved_quests = quest_array;
  monster_race_array = races;
  object_kind_array = kinds;
  artifact_array = artifacts;
  quest_array = quests;
  inventory_slots[3].kind = 7;
  inventory_slots[30].kind = 9;
  theft_alert_level = 4;
  store_stock_bonus_counter = 50;
  ghost_bones_number = 130;
  object_generation_level = 9;

  player->sex = 1;
  player->race = 0;
  player->player_class = 0;
  player->gold = 1234;
  player->hp = 50;
  wipe_player_for_new_character();

  monster_race_array = saved_races;
  object_kind_array = saved_kinds;
  artifact_array = saved_artifacts;
  quest_array = saved_quests;

  EXPECT_EQ(player->sex, 1);
  EXPECT_EQ(player->gold, 0);
  EXPECT_EQ(player->hp, 0);
  EXPECT_EQ(player->food, 9999);
  for (uint8_t spell : player->spell_order) EXPECT_EQ(spell, SPELL_ORDER_EMPTY);
  EXPECT_EQ(inventory_slots[3].kind, 0);
  EXPECT_EQ(inventory_slots[30].kind, 0);
  EXPECT_EQ(races[1].max_alive, 1);
  EXPECT_EQ(races[2].max_alive, 100);
  EXPECT_EQ(races[3].max_alive, 0);  // the placeholder at the end
  EXPECT_EQ(races[0].alive_count, 3);  // race 0 is never touched
  for (int i = 1; i < 4; i++) EXPECT_EQ(races[i].alive_count, 0);
  EXPECT_EQ(kinds[1].aware, 0);
  EXPECT_EQ(kinds[1].tried, 0);
  EXPECT_EQ(artifacts[1].created, 0);
  EXPECT_EQ(quests[0].type, 0);  // the guild quest is gone
  EXPECT_EQ(quests[1].active_level, 7);
  EXPECT_EQ(quests[1].killed, 0);
  EXPECT_EQ(quests[2].active_level, 0);  // not a fixed quest
  EXPECT_EQ(quests[2].killed, 5);
  EXPECT_EQ(theft_alert_level, 0);
  EXPECT_EQ(store_stock_bonus_counter, 0);
  EXPECT_EQ(ghost_bones_number, 0);
  EXPECT_EQ(object_generation_level, 0);
}

// --- The whole sequence on the shipped data ---------------------------------------------------

class birth_sequence_test : public birth_test {
protected:
  static void SetUpTestSuite() {
    data = new shipped_data;
    init_allocation_tables();
    allocate_store_array();
  }
  static void TearDownTestSuite() {
    release_store_array();
    free_allocation_tables();
    delete data;
    data = nullptr;
  }
  static shipped_data *data;
};
shipped_data *birth_sequence_test::data;

char letter_of(int entry) { return static_cast<char>(entry <= 25 ? 'a' + entry : 'A' + entry - 26); }

TEST_F(birth_sequence_test, every_race_and_class_of_the_data_can_be_made) {
  start_random_sequence(41);
  const int races = game_limits->player_race_count;
  const int classes = game_limits->player_class_count;
  ASSERT_GE(races, 1);
  ASSERT_GE(classes, 1);
  for (int r = 0; r < races; r++) {
    for (int c = 0; c < classes; c++) {
      // Sex, race, class by letter (grayed classes too), Enter on the roll screen, a typed
      // name, and any key to begin.
      std::string keys;
      keys += letter_of((r + c) % 2);
      keys += letter_of(r);
      keys += letter_of(c);
      type(keys);
      // The rest after the input flush of the roll.
      type_after_bell("\rnHero\r ");
      start_new_character();
      EXPECT_EQ(memory_term_script_left(&memory), 0);
      EXPECT_EQ(player->race, r);
      EXPECT_EQ(player->player_class, c);
      EXPECT_EQ(player->sex, (r + c) % 2);
      EXPECT_EQ(player->hit_die, p_race_array[r].hit_die + p_class_array[c].hit_die);
      EXPECT_GE(player->gold, 100);
      EXPECT_GT(player->age, p_race_array[r].base_age);
      EXPECT_GT(player->height, 0);
      EXPECT_GT(player->body_weight, 0);
      EXPECT_GT(std::strlen(player->history), 0u) << r;
      EXPECT_STREQ(options->base_name, "Hero");
      EXPECT_EQ(player->food, 9999);
      EXPECT_GE(player->social_class, 1);
      // The stores are set up afresh: the shops stocked, the home and the guild empty.
      for (int store = 0; store < STORE_COUNT; store++) {
        const int stock = store_array[store].stock_count;
        if (store == STORE_HOME || store == STORE_GUILD) EXPECT_EQ(stock, 0) << store;
        else EXPECT_TRUE(stock >= 6 && stock <= 18) << store << " " << stock;
      }
      for (int s = 0; s < PLAYER_STAT_COUNT; s++) {
        EXPECT_GE(player->stat_max[s], 3);
        EXPECT_EQ(player->stat_cur[s], player->stat_max[s]);
      }
    }
  }
}

TEST_F(birth_sequence_test, escape_and_s_start_over_with_a_fresh_wipe) {
  start_random_sequence(43);
  // The wipe of a new life forgets this life's kills.
  allocate_monster_lore(game_limits->monster_race_count);
  lore_of_race(1)->kills_this_character = 7;
  lore_of_race(1)->kills_all_characters = 9;
  // Escape in the class menu, then 'S' on the roll screen, then 's' at the confirmation, then
  // a character is accepted.
  type("aa\x1b" "aaa");
  type_after_bell("S" "aaa");
  type_after_bell("\rnHero\rs" "bab");
  type_after_bell("\rnHero\rx");
  start_new_character();
  EXPECT_EQ(lore_of_race(1)->kills_this_character, 0);
  EXPECT_EQ(lore_of_race(1)->kills_all_characters, 9);
  release_monster_lore();
  EXPECT_EQ(player->sex, 1);
  EXPECT_EQ(player->player_class, 1);
}

TEST_F(birth_sequence_test, the_menus_copy_birth_and_cheat_options_and_reset_squelch) {
  uint8_t saved_levels[SQUELCH_LEVEL_COUNT];
  std::memcpy(saved_levels, squelch_level, sizeof saved_levels);
  set_option(OPT_BIRTH_IRONMAN, true);
  set_option(OPT_CHEAT_PEEK, true);
  set_option(OPT_ADULT_NO_STORES, true);  // a stale adult value is overwritten
  squelch_level[3] = SQUELCH_AVERAGE;
  type("aaa");
  EXPECT_TRUE(run_birth_menus());
  EXPECT_TRUE(is_option_on(OPT_ADULT_IRONMAN));
  EXPECT_FALSE(is_option_on(OPT_ADULT_NO_STORES));
  EXPECT_TRUE(is_option_on(OPT_SCORE_PEEK));
  EXPECT_EQ(squelch_level[3], SQUELCH_NOTHING) << "a new character's squelch settings are cleared";
  set_option(OPT_BIRTH_RETAIN_SQUELCH, true);
  squelch_level[3] = SQUELCH_AVERAGE;
  type("aaa");
  EXPECT_TRUE(run_birth_menus());
  EXPECT_EQ(squelch_level[3], SQUELCH_AVERAGE) << "unless they are retained";
  std::memcpy(squelch_level, saved_levels, sizeof saved_levels);
}

TEST_F(birth_sequence_test, the_race_menu_shows_the_race_and_the_class_menu_grays_classes) {
  // Race 'f' (index 5) allows only some classes; its menu shows its hit die.
  type("a" "f" "\x1b");
  EXPECT_FALSE(run_birth_menus());
  EXPECT_NE(screen_row(16).find("体力サイ"), std::string::npos);
  const unsigned allowed = p_race_array[5].allowed_classes;
  // Look at the class menu's colors: a grayed class is Slate (2), an allowed one White (1).
  type("af\x1b");
  EXPECT_FALSE(run_birth_menus());
  refresh_term();
  for (int c = 1; c < game_limits->player_class_count && c < 8; c++) {
    const memory_term_cell &cell = memory_term_display_cell(&memory, 29, 10 + c);
    EXPECT_EQ(cell.attribute, (allowed & (1u << c)) ? 1 : 2) << c;
  }
}

// While it lives, temporary files are made in a directory that does not exist.
class temporary_files_impossible {
 public:
  temporary_files_impossible() {
    const char *tmpdir = std::getenv("TMPDIR");
    had_tmpdir = tmpdir != nullptr;
    if (tmpdir) saved = tmpdir;
    setenv("TMPDIR", "/nonexistent/tessarine-test", 1);
  }
  ~temporary_files_impossible() {
    if (had_tmpdir) setenv("TMPDIR", saved.c_str(), 1);
    else unsetenv("TMPDIR");
  }

 private:
  bool had_tmpdir = false;
  std::string saved;
};

TEST_F(birth_sequence_test, notes_file_gets_its_header_or_its_failure_is_fatal) {
  start_random_sequence(47);
  set_option(OPT_BIRTH_TAKE_NOTES, true);
  type("aaa");
  type_after_bell("\rnHero\r ");
  start_new_character();
  ASSERT_NE(notes_file, nullptr);
  std::fflush(notes_file);
  std::string notes;
  {
    std::ifstream in(notes_file_path, std::ios::binary);
    notes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  close_and_delete_notes_file();
  const std::string race_jp = p_race_names + p_race_array[0].name_jp;
  const std::string class_jp = p_class_names + p_class_array[0].name_jp;
  EXPECT_EQ(notes.rfind(race_jp + "の" + class_jp + "、Hero\n", 0), 0u) << notes;
  EXPECT_NE(notes.find("、クエストを開始した。\n" + std::string(60, '=') +
                       "\n                   CHAR.  \n|   TURN  | DEPTH |LEVEL| EVENT\n" +
                       std::string(60, '=') + "\n"),
            std::string::npos);
  // The five separators are in the log, before the starting kit's messages.
  const std::vector<std::string> logged = messages(20);
  const std::vector<std::string> separators{" ", "  ", "====================", "  ", " "};
  EXPECT_NE(std::search(logged.begin(), logged.end(), separators.begin(), separators.end()), logged.end());

  temporary_files_impossible no_temporary_files;
  type("aaa");
  type_after_bell("\rnHero\r ");
  try {
    start_new_character();
    FAIL() << "no quit";
  } catch (const birth_quit &quit) {
    EXPECT_STREQ(quit.what(), "メモファイルが作成できません");
  }
}

TEST_F(birth_sequence_test, confirmation_q_quits) {
  start_random_sequence(53);
  type("aaa");
  type_after_bell("\rnHero\rQ");
  EXPECT_THROW(start_new_character(), birth_quit);
}

}  // namespace
