// Game start and the level loop: closing after save and quit, the cheat-death question, the
// key-set settings, the note of an unvisited room and quest failure between levels, and the
// set-up of a level (connected stairs, maximum depths, generation levels).
#include <cstring>
#include <filesystem>
#include <memory>

#include "commands/character_name.h"
#include "commands/notes.h"
#include "data/player_records.h"
#include "game_fixture.h"
#include "headless_game.h"
#include "testing/world/notes_capture.h"
#include "savefile/savefile.h"

namespace {

// Each test here plays a whole game from a script, which makes its own character and level, so
// this fixture does not derive from GameTest. It only puts the game links back, so that nothing a
// test left in them reaches the next one.
class LevelLoopTest : public ::testing::Test {
 public:
  void TearDown() override { reset_game_links(); }
};

// Each close of a game saves it once.
int closes() { return savefile_save_count; }

TEST_F(LevelLoopTest, SaveAndQuitClosesTheGameOnce) {
  headless_result result = run_headless_script("seed 2\ncharacter 0 0\nkeys ^X\n");
  EXPECT_TRUE(result.finished);
  EXPECT_TRUE(result.failures.empty());
  // The count is exact: a game that saved at the command and again while closing would give 2.
  EXPECT_EQ(closes(), 1);
}

TEST_F(LevelLoopTest, ClosingALivingGameSavesItAndOffersThePredictedScore) {
  headless_result result = run_headless_script(cp932_to_utf8(
      "seed 2\ncharacter 0 0\nkeys ^X\nexpect-row 0 ゲームをセーブしています... 終了\n"
      "expect-row 0 リターンキーか ESC キーを押して下さい。\nkeys \\r\n"
      "expect-row 0 ケルベーン : 勇者の殿堂\nexpect-row 2 Testerという名の人間の戦士\n"
      "expect-row 3 まだ生きている (町)\n"));
  EXPECT_TRUE(result.finished);
  // Every failed row is reported, not just the first, so that the log shows at which screen the
  // sequence went wrong.
  for (const std::string &failure : result.failures) ADD_FAILURE() << failure;
  EXPECT_EQ(closes(), 1);
}

// The values are first moved away from the ones expected after the revival. Going to level 3 makes
// the later level 0 prove a move to the town, and food 100 and recall 30 must become 14999 and 0.
// Each "set leaving 1" is followed by an Escape key, on which the game goes on to the change of
// level.
TEST_F(LevelLoopTest, DecliningDeathRevivesInTheTownOnce) {
  // Test literals are code page 932; scripts are UTF-8.
  headless_result result = run_headless_script(cp932_to_utf8(
      "seed 2\ncharacter 0 0\noption auto_more on\noption cheat_live on\n"
      "set level 3\nset leaving 1\nkeys \\e\n"
      "expect level 3\nset food 100\nset recall 30\nset dead 1\nset leaving 1\nkeys \\e\n"
      "expect-row 0 死にますか?\nkeys n\nmark revived\nexpect dead 0\nexpect level 0\nexpect food 14999\n"
      "expect recall 0\nexpect noscore 1\n"),
      [](const std::string &) {
        // Runs at the mark "revived", while the game is still being played, before the end of the
        // script closes it.
        EXPECT_STREQ(player->died_from, "死の欺き");
        EXPECT_EQ(player->hp, player->max_hp);
      });
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(result.failures.empty()) << result.failures.front();
  EXPECT_TRUE(result.finished);
  // One save in all: neither the declined death nor the changes of level add one.
  EXPECT_EQ(closes(), 1);
}

TEST_F(LevelLoopTest, AcceptingDeathOrNotBeingAskedEndsTheGame) {
  // Accepting: one question, then the game closes with the character dead.
  headless_result accepted = run_headless_script(cp932_to_utf8(
      "seed 2\ncharacter 0 0\noption cheat_live on\nset dead 1\nset leaving 1\nkeys \\e\n"
      "expect-row 0 死にますか? [y/n]\nkeys y\n"));
  EXPECT_TRUE(accepted.finished);
  EXPECT_TRUE(accepted.failures.empty()) << accepted.failures.front();
  // The player record keeps the state of the finished game after the run returns, so it can be
  // read here.
  EXPECT_EQ(player->is_dead, 1);
  // Without cheat_live or wizard mode nothing is asked.
  headless_result plain =
      run_headless_script("seed 2\ncharacter 0 0\nset dead 1\nset leaving 1\nkeys \\e\n");
  // The script holds no key to answer a question with, so a finished run shows that the game
  // closed without one.
  EXPECT_TRUE(plain.finished);
  EXPECT_EQ(player->is_dead, 1);
  EXPECT_EQ(closes(), 1);
}

TEST_F(LevelLoopTest, ForcedKeySetsWithRoguelikeWinning) {
  // The columns are the two force settings, the option as the script sets it and the option as the
  // game then has it. The first two rows start from the opposite value, so only the forcing can
  // give the result. Row {1, 1, false, true} sets both and roguelike wins; {0, 0, true, true}
  // forces nothing and the option stays on.
  struct {
    uint8_t original, roguelike;
    bool option_on, expected;
  } cases[] = {{1, 0, true, false}, {0, 1, false, true}, {1, 1, false, true}, {0, 0, true, true}};
  for (auto c : cases) {
    *game_links.force_original_setting = c.original;
    *game_links.force_roguelike_setting = c.roguelike;
    // Starts as the wrong answer, so that a run that never reaches the mark fails instead of
    // passing by chance.
    bool seen = !c.expected;
    run_headless_script(std::string("seed 2\ncharacter 0 0\noption rogue_like_commands ") +
                            (c.option_on ? "on" : "off") + "\nmark keys\n",
                        [&](const std::string &) { seen = is_option_on(OPT_ROGUE_LIKE_COMMANDS); });
    // The casts print the settings as numbers; a uint8_t would be streamed as a character.
    EXPECT_EQ(seen, c.expected) << int(c.original) << int(c.roguelike) << c.option_on;
  }
}

TEST_F(LevelLoopTest, LeavingTheNamedRoomUnvisitedIsNotedOnlyWithNotes) {
  // The room is named at the first mark, before the level is left, and the player never enters it.
  // The pass without notes must leave the list empty, the other must give exactly one line.
  for (bool take_notes : {false, true}) {
    std::vector<std::string> notes;
    std::string script = "seed 2\ncharacter 0 0\noption birth_take_notes ";
    script += take_notes ? "on" : "off";
    script += "\nmark room\nset level 1\nset leaving 1\nkeys \\e\nmark left\n";
    std::unique_ptr<captured_notes> file;
    run_headless_script(script, [&](const std::string &label) {
      if (label == "room") {
        // Created inside the running game, not before it, so each pass captures from the moment
        // the room gets its name.
        file = std::make_unique<captured_notes>();
        std::strcpy(notable_room_name, "巨人の間");
      } else if (label == "left") {
        // Copied at the mark, so that nothing written while the game closes can get into the
        // comparison.
        notes = file->texts();
      }
    });
    // Released only after the run has returned, since the game may write notes until it closes.
    file.reset();
    EXPECT_EQ(notes, take_notes ? std::vector<std::string>{"巨人の間に入ることなく階を去った。"}
                                : std::vector<std::string>{});
  }
}

// A new character taking notes gets a temporary notes file; it is gone once the game closes.
TEST_F(LevelLoopTest, TheNotesFileIsRemovedWhenTheGameCloses) {
  std::string path;
  bool existed = false;
  headless_result result = run_headless_script(
      "seed 5\nnew-character\noption auto_more on\noption birth_take_notes on\n"
      "keys aaa\nkeys \\r\nkeys nHero\\r\nkeys \\s\nmark playing\n",
      [&](const std::string &) {
        // The path is copied and the file looked for while the game is running; the checks after
        // the close rely on this copy alone.
        path = notes_file_path;
        existed = !path.empty() && std::filesystem::exists(path);
      });
  EXPECT_TRUE(result.failures.empty()) << result.failures.front();
  EXPECT_TRUE(result.finished);
  // An ASSERT, because the next check would also pass for a file that was never made.
  ASSERT_TRUE(existed) << path;
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(notes_file, nullptr);
}

// Replaces the game's limits and quest table with the test's own. Slot 0 stays empty and slot 1 is
// the quest that the tests fill in.
class LevelSetUpTest : public GameTest {
 public:
  limits_record limits{};
  quest_record quests[2] = {};
  limits_record *saved_limits = nullptr;
  quest_record *saved_quests = nullptr;
  void SetUp() override {
    GameTest::SetUp();
    saved_limits = game_limits;
    saved_quests = quest_array;
    // Has to equal the size of quests, so that code bounded by this count stays inside the array.
    limits.quest_count = 2;
    game_limits = &limits;
    quest_array = quests;
  }
  void TearDown() override {
    // The old pointers go back before the test object, which holds the records they were replaced
    // with, is destroyed.
    game_limits = saved_limits;
    quest_array = saved_quests;
    GameTest::TearDown();
  }
};

TEST_F(LevelSetUpTest, ArrivingOnAConnectedStair) {
  // The last column is the terrain expected under the player, with plain floor meaning that no
  // stair was built. A quest type other than 0 puts a quest on the arrival level itself: type 1 on
  // level 2 turns the requested down shaft into floor, while type 2 still allows the up staircase.
  struct {
    int level, stair, quest_type;
    bool dungeon_stair;
    int built;
  } cases[] = {
      {2, TERRAIN_DOWN_STAIRCASE, 0, true, TERRAIN_DOWN_STAIRCASE},
      {2, TERRAIN_UP_SHAFT, 0, true, TERRAIN_UP_SHAFT},
      {2, TERRAIN_DOWN_STAIRCASE, 0, false, TERRAIN_FLOOR},
      {0, TERRAIN_UP_STAIRCASE, 0, true, TERRAIN_FLOOR},                // the town
      {2, TERRAIN_DOWN_SHAFT, 1, true, TERRAIN_FLOOR},                  // a fixed quest below
      {2, TERRAIN_UP_STAIRCASE, 2, true, TERRAIN_UP_STAIRCASE},         // ... but the way up
      {2, TERRAIN_DOWN_STAIRCASE, 3, true, TERRAIN_DOWN_STAIRCASE},     // a guild quest
  };
  for (auto c : cases) {
    // A new level for each case, or a staircase built by the previous one would still lie under
    // the player and pass for a result.
    make_empty_level(20, 40);
    player->level_number = static_cast<int16_t>(c.level);
    player->create_stair_terrain = static_cast<int16_t>(c.stair);
    quests[1] = quest_record{};
    quests[1].type = static_cast<uint8_t>(c.quest_type);
    quests[1].active_level = c.quest_type ? static_cast<uint8_t>(c.level) : 0;
    set_option(OPT_DUNGEON_STAIR, c.dungeon_stair);
    ASSERT_TRUE(prepare_level());
    EXPECT_EQ(grid_terrain[player->row][player->col], c.built) << c.level << " " << c.stair;
    // A built stair is remembered at once, and a grid left as floor must not be.
    EXPECT_EQ((grid_info[player->row][player->col] & GRID_REMEMBERED) != 0, c.built != TERRAIN_FLOOR);
    // The request is used up in every case, also when no stair was built, so it cannot act on a
    // later level.
    EXPECT_EQ(player->create_stair_terrain, 0);
  }
}

TEST_F(LevelSetUpTest, TheLevelRaisesTheRecordsAndStartsItsQuest) {
  // Level 7 lies above both records, 4 and 2, and character level 9 above the fixture's maximum of
  // 1, so each of the three has to rise.
  player->level_number = 7;
  player->max_level_number = 4;
  player->recall_level_number = 2;
  player->char_level = 9;
  player->quest_level = 7;
  quests[1].type = 3;
  quests[1].active_level = 7;
  ASSERT_TRUE(prepare_level());
  EXPECT_EQ(player->max_level_number, 7);
  EXPECT_EQ(player->recall_level_number, 7);
  EXPECT_EQ(player->max_char_level, 9);
  EXPECT_EQ(quests[1].started, 1);
  EXPECT_EQ(monster_generation_level, level_number_to_depth(7));
  EXPECT_EQ(player->leaving, 0);
  // With a dead player prepare_level reports false, even for the level it has just set up.
  player->is_dead = 1;
  EXPECT_FALSE(prepare_level());
}

TEST_F(LevelSetUpTest, QuestsThatFailWhenTheLevelIsLeft) {
  // A failed guild quest is cleared: the player's quest level goes back to 0.
  auto arm = [&](int type, bool started) {
    // Set again for every try, because a failure resets it to 0; that 0 is what the checks below
    // recognize a failure by.
    player->quest_level = 5;
    quests[1] = quest_record{};
    quests[1].type = static_cast<uint8_t>(type);
    quests[1].active_level = 5;
    quests[1].level = 5;
    quests[1].started = started;
  };
  // The carried column says whether the quest's item is in the pack. A started type 5 quest fails
  // without it even on its own level 5, but holds with it on level 1; one not started does not
  // fail.
  struct {
    int type;
    bool started, carried;
    int now;  // the level being entered
    int fails;
  } cases[] = {
      {6, true, false, 5, 1}, {7, true, false, 5, 1}, {8, false, false, 5, 0},
      {5, true, false, 5, 1}, {5, true, true, 1, 0},  {5, false, false, 1, 0},
      {3, true, false, 5, 0},  // still on its level
  };
  for (auto c : cases) {
    // The quest's item in the pack, or nothing there.
    object_record &item = put_in_slot(0, FIXTURE_KIND_PLAIN, TVAL_SWORD);
    if (c.carried) item.state |= OBJECT_STATE_QUEST_ITEM;
    else clear_object_record(&item);
    player->level_number = static_cast<int16_t>(c.now);
    arm(c.type, c.started);
    // Back to 10 for each case, so that a loss of fame comes from this case alone.
    player->fame = 10;
    check_quest_failure_on_leaving();
    EXPECT_EQ(player->quest_level == 0, c.fails == 1) << c.type;
    EXPECT_EQ(player->fame < 10, c.fails == 1) << c.type;
  }
  // A hunt left for another level fails one time in ten.
  int failures = 0;
  // Level 2 differs from the hunt's level 5, so every try is a departure.
  player->level_number = 2;
  for (int i = 0; i < 1000; i++) {
    arm(4, true);
    check_quest_failure_on_leaving();
    failures += player->quest_level == 0;
  }
  // With one chance in ten, 1000 tries give about 100 failures with a standard deviation of about
  // 9.5. The bounds lie 50 away on both sides, more than five deviations.
  EXPECT_GT(failures, 50);
  EXPECT_LT(failures, 150);
  // The same message has come many times by now; last_message drops the repeat count, so the plain
  // text still matches.
  EXPECT_EQ(last_message(), "クエストに失敗した！");
}

}  // namespace
