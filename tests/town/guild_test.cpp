// The guild and its quests, through direct calls (the guild's door stays locked): the words
// by fame, the text of each kind of quest, the quest kinds offered, the hunt chosen for a
// level, failing and completing a quest, and the rewards.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "commands/notes.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "interface/message_log.h"
#include "dungeon/generate.h"
#include "dungeon/monster_themes.h"
#include "objects/make_object.h"
#include "objects/monster_power.h"
#include "objects/random_artifacts.h"
#include "monsters/monster.h"
#include "monsters/monster_damage.h"
#include "monsters/place_monster.h"
#include "player/options.h"
#include "terminal/term.h"
#include "objects/object.h"
#include "player/player.h"
#include "store_fixture.h"
#include "town/guild.h"
#include "town/quest_lookup.h"
#include "town/store.h"

namespace {

// Quest slot 0 is the guild's working slot. SetUp copies and blanks it, so a test starts with no
// guild quest, and TearDown puts the copy back. The tests set fame, depth and the quest record by
// hand, call the guild functions directly, and then read the record, the messages, the notes or
// the screen rows.
class guild_test : public store_test {
 protected:
  void SetUp() override {
    store_test::SetUp();
    // A skip raised in the base SetUp does not end this function, so it has to return here before
    // it touches the quest array or the options.
    if (IsSkipped()) return;
    saved_quest_zero = quest_array[0];
    std::memset(&quest_array[0], 0, sizeof quest_array[0]);
    std::strcpy(options->character_name, "Tester");
    set_option(OPT_ADULT_NO_QUESTS, false);
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when the array may be absent. The slot is written
    // back before the base class takes its world down.
    if (quest_array) quest_array[0] = saved_quest_zero;
    if (notes_file) {
      std::fclose(notes_file);
      // Cleared as well as closed, so that the pointer does not name a closed stream.
      notes_file = nullptr;
    }
    store_test::TearDown();
  }
  // Notes go to a scratch file; what it holds.
  void take_notes() {
    set_option(OPT_ADULT_TAKE_NOTES, true);
    // tmpfile opens a nameless file for reading and writing, which goes away when TearDown closes
    // it.
    notes_file = std::tmpfile();
  }
  // Flushes what the game has written, then reads from the start, so a later call returns the
  // earlier notes again together with the new ones. Reading on to the end leaves the stream placed
  // for the next note to be appended.
  std::string notes_written() {
    std::fflush(notes_file);
    std::rewind(notes_file);
    std::string text;
    char line[512];
    while (std::fgets(line, sizeof line, notes_file)) text += line;
    return text;
  }
  // A hunt of count monsters of a race on a level, chosen and started.
  quest_record &make_hunt(int race, int level, int count) {
    quest_record &q = quest_array[0];
    q = quest_record{};
    // The type follows the count: a single monster is QUEST_TYPE_HUNT_4, more than one
    // QUEST_TYPE_HUNT_3, as the guild's own choice has it for uniques and ordinary races.
    q.type = count == 1 ? QUEST_TYPE_HUNT_4 : QUEST_TYPE_HUNT_3;
    q.race = static_cast<int16_t>(race);
    // The two levels are equal while the quest is open. Finishing it sets active_level to 0, and
    // level stays for the record.
    q.level = q.active_level = static_cast<uint8_t>(level);
    q.to_kill = static_cast<int16_t>(count);
    // Grade 1 is paid in gold, so a completed hunt can be seen in player->gold.
    q.reward = 1;
    q.started = 1;
    player->quest_level = static_cast<uint16_t>(level);
    // The reference is to slot 0 itself: a test can go on changing the quest and sees what the
    // game does to it.
    return q;
  }
  // The first non-unique race that may appear.
  static int ordinary_race() {
    // Race 0 is left out, which lets 0 stand for none found.
    for (int r = 1; r < game_limits->monster_race_count; r++)
      if (!(monster_race_array[r].flags[0] & RF1_UNIQUE) && monster_race_array[r].rarity) return r;
    return 0;
  }

  quest_record saved_quest_zero{};
};

TEST_F(guild_test, TheGuildAddressesThePlayerByFame) {
  // The fames lie on both sides of each step: 10 and 11, 25 and 26, 50 and 51, 80 and 81, 110 and
  // 111. A null text means that the race name is expected. The titles for 26 to 80 depend on the
  // sex, while the one for 81 to 110 is the same for both.
  struct address_case {
    int fame, sex;
    const char *text;
  } cases[] = {
      {0, 1, nullptr},   {10, 0, nullptr},      {11, 1, "Tester"},      {25, 1, "Tester"},
      {26, 1, "サー"},   {50, 0, "マダム"},     {51, 1, "マイロード"}, {80, 0, "マイレディ"},
      {81, 1, "偉大なお方"}, {110, 0, "偉大なお方"}, {111, 1, "栄光あるお方"},
  };
  for (const address_case &c : cases) {
    player->fame = static_cast<uint16_t>(c.fame);
    player->sex = static_cast<uint8_t>(c.sex);
    char address[128];
    guild_form_of_address(address, sizeof address);
    if (c.text) EXPECT_STREQ(address, c.text) << c.fame;
    else EXPECT_STREQ(address, p_race_names + p_race_array[player->race].name_jp) << c.fame;
  }
  // Fame 20 is in the band from 11 to 25 that uses the character's name. With that name empty the
  // class name takes its place.
  options->character_name[0] = '\0';
  player->fame = 20;
  char address[128];
  guild_form_of_address(address, sizeof address);
  EXPECT_STREQ(address, p_class_names + p_class_array[player->player_class].name_jp);
}

TEST_F(guild_test, EveryKindOfQuestIsDescribedInFourWays) {
  const int race = ordinary_race();
  ASSERT_NE(race, 0);
  const std::string name = monster_race_names + monster_race_array[race].name_jp;
  quest_record &q = make_hunt(race, 4, 7);
  // The text counts what is left and not the whole hunt: 7 to kill less 2 killed gives the 5 in
  // the sentences below.
  q.killed = 2;
  char text[512];
  describe_quest(text, sizeof text, 4, 1);
  EXPECT_EQ(std::string(text), "任務を達成するには " + name + "を 5 体 倒さなければならない");
  // Form 2 is just the place. Form 4 is the sentence of form 3 with this place put into it.
  describe_quest(text, sizeof text, 4, 2);
  EXPECT_STREQ(text, "地下 4 階");
  describe_quest(text, sizeof text, 4, 3);
  EXPECT_EQ(std::string(text), "任務を達成するには" + name + "を 5 体倒さなければならない。");
  describe_quest(text, sizeof text, 4, 4);
  EXPECT_EQ(std::string(text), "任務を達成するには地下 4 階で" + name + "を 5 体倒さなければならない。");
  // The same level 4 is now told as 200 feet, 50 for a level.
  set_option(OPT_DEPTH_IN_FEET, true);
  describe_quest(text, sizeof text, 4, 2);
  EXPECT_STREQ(text, "地下 200 フィート");
  set_option(OPT_DEPTH_IN_FEET, false);
  q.killed = 6;  // one left
  // With 6 of 7 killed the sentence drops the number altogether instead of saying 1.
  describe_quest(text, sizeof text, 4, 3);
  EXPECT_EQ(std::string(text), "任務を達成するには" + name + "を倒さなければならない。");

  // A fixed quest of the data file, found by its level.
  for (int i = 1; i < game_limits->quest_count; i++) {
    const quest_record &fixed = quest_array[i];
    // A quest with active_level 0 cannot be looked up by its level, so it is passed over along
    // with the other types.
    if (fixed.type != QUEST_TYPE_KILL_UNIQUE || !fixed.active_level) continue;
    const std::string boss = monster_race_names + monster_race_array[fixed.race].name_jp;
    // A fixed quest opens with complete victory, where a guild quest speaks of fulfilling the
    // task.
    describe_quest(text, sizeof text, fixed.active_level, 3);
    EXPECT_EQ(std::string(text), "完全な勝利を手にするには" + boss + "を倒さなければならない。");
  }

  clear_active_quest();
  describe_quest(text, sizeof text, 0, 1);
  EXPECT_STREQ(text, "なし");
}

TEST_F(guild_test, TheQuestKindsOfferedGrowWithDepthAndFame) {
  // The cases change one value at a time. At fame 12 the deepest levels 4, 5 and 10 give 1, 2 and
  // 3 lines. At level 4 going from fame 12 to 13 adds a line, and at level 10 fame 15 still gives
  // 3 where 18 gives 4.
  struct offer_case {
    int deepest, fame;
    int offered;  // lines of offered quests on the guild screen
  } cases[] = {{4, 12, 1}, {5, 12, 2}, {10, 12, 3}, {4, 13, 2}, {10, 18, 4}, {10, 15, 3}, {4, 8, 1}};
  for (const offer_case &c : cases) {
    player->max_level_number = static_cast<int16_t>(c.deepest);
    player->fame = static_cast<uint16_t>(c.fame);
    // Without this, lines left from the previous case would be counted again.
    clear_term();
    show_guild_screen();
    int lines = 0;
    // The comparison adds 1 for a row with text and 0 for an empty one. It relies on screen_row
    // returning an empty string for a blank row.
    for (int row = 10; row < 14; row++) lines += screen_row(row).size() > 0;
    EXPECT_EQ(lines, c.offered) << c.deepest << " " << c.fame;
  }
  player->max_level_number = 10;
  player->fame = 18;
  clear_term();
  show_guild_screen();
  EXPECT_NE(screen_row(13).find("d)"), std::string::npos);
  EXPECT_NE(screen_row(13).find("地下室のクエスト"), std::string::npos);
}

TEST_F(guild_test, NoQuestIsGivenPastTheDeepestLevelOrBesideAnotherQuest) {
  // The guild aims two or three levels below the deepest level reached. A refusal must leave slot
  // 0 untouched, which the type of 0 shows.
  player->max_level_number = 11;  // 13 or 14
  choose_guild_quest();
  EXPECT_TRUE(message_shown("あなたはすでにダンジョンを完全に征服しています！"));
  EXPECT_EQ(quest_array[0].type, 0);

  player->max_level_number = 9;  // 11 or 12: the levels of the fixed quests
  choose_guild_quest();
  EXPECT_TRUE(message_shown("偉大な任務があなたを待ち受けています！"));
  EXPECT_EQ(quest_array[0].type, 0);

  make_hunt(ordinary_race(), 3, 5);
  choose_guild_quest();
  EXPECT_TRUE(message_shown("先に現在引き受けているクエストを終了してください！"));

  // The running hunt is dropped first, so that the next message comes from the option and not from
  // the hunt.
  clear_active_quest();
  set_option(OPT_ADULT_NO_QUESTS, true);
  choose_guild_quest();
  EXPECT_TRUE(message_shown("Nothing happens!"));
}

TEST_F(guild_test, AHuntIsForARaceOfTheLevelsPowerWithAFairCount) {
  compute_monster_power_table();
  for (int level : {1, 3, 6}) {
    // Ends the hunt of the previous round, which would otherwise still be in slot 0 and in
    // player->quest_level.
    clear_active_quest();
    ASSERT_TRUE(pick_monster_hunt_quest(level)) << level;
    const quest_record &q = quest_array[0];
    EXPECT_EQ(q.level, level);
    EXPECT_EQ(q.active_level, level);
    EXPECT_EQ(player->quest_level, level);
    ASSERT_GT(q.race, 0);
    const monster_race &r = monster_race_array[q.race];
    EXPECT_FALSE(r.flags[1] & RF2_PLAYER_GHOST);
    EXPECT_FALSE(r.flags[0] & RF1_FORCE_DEPTH);
    // A unique can be killed once, so it makes a hunt for one. Other races are asked for in
    // numbers from 5 to 63.
    if (r.flags[0] & RF1_UNIQUE) {
      EXPECT_EQ(q.type, QUEST_TYPE_HUNT_4);
      EXPECT_EQ(q.to_kill, 1);
    } else {
      EXPECT_EQ(q.type, QUEST_TYPE_HUNT_3);
      EXPECT_GE(q.to_kill, 5);
      EXPECT_LE(q.to_kill, 63);
    }
    EXPECT_GE(q.reward, 1);
    EXPECT_LE(q.reward, 5);
    EXPECT_EQ(quest_waiting_at_level(level), 0);
  }
}

// A quest of a monster theme: the theme the level's rooms, nests or strongholds are built of.
void expect_theme_quest(int level) {
  const quest_record &q = quest_array[0];
  EXPECT_EQ(q.level, level);
  EXPECT_EQ(q.active_level, level);
  EXPECT_EQ(player->quest_level, level);
  // A picked quest is not yet started, unlike the one from make_hunt, which sets the mark itself.
  EXPECT_EQ(q.started, 0);
  EXPECT_NE(q.sub_type, THEME_JELLY);
  // A null name would mean a sub_type that is no theme, and the quest text is built from this
  // name.
  EXPECT_NE(monster_theme_name(q.sub_type, false), nullptr);
  EXPECT_GE(q.reward, 3);
  EXPECT_LE(q.reward, 5);
}

TEST_F(guild_test, NestRoomAndStrongholdQuestsTakeAThemeWithRacesForTheLevel) {
  compute_monster_power_table();
  // Chosen from the guild's menu: the second kind, a nest or a room, for level 7 or 8.
  player->max_level_number = 5;
  player->fame = 12;
  select_store(STORE_GUILD);
  // The key is queued before the call, because choose_guild_quest reads the menu choice from it.
  type("b");
  choose_guild_quest();
  const quest_record room = quest_array[0];
  ASSERT_TRUE(room.type == QUEST_TYPE_CLEAR_NEST || room.type == QUEST_TYPE_CLEAR_ROOM) << int(room.type);
  ASSERT_TRUE(room.level == 7 || room.level == 8) << int(room.level);
  expect_theme_quest(room.level);
  // Some race of the theme, not unique, has a level just above the quest's.
  bool fits = false;
  // The bounds are strict on both sides: for a quest on level 7 a race of level 8 to 14 counts.
  for (int r = 1; r < game_limits->monster_race_count; r++)
    fits |= monster_theme_admits(room.sub_type, r) && !(monster_race_array[r].flags[0] & RF1_UNIQUE) &&
            monster_race_array[r].level > room.level && monster_race_array[r].level < room.level + 8;
  EXPECT_TRUE(fits) << int(room.sub_type);
  char text[256];
  describe_quest(text, sizeof text, room.level, 1);
  const std::string theme = monster_theme_name(room.sub_type, false);
  EXPECT_EQ(std::string(text), theme + (room.type == QUEST_TYPE_CLEAR_NEST ? "の巣を掃蕩する" : "の部屋を掃蕩する"));
  EXPECT_NE(screen_row(11).find(text), std::string::npos);  // the guild screen shows it

  // The room quest is ended before pick_stronghold_quest is called directly, without the guild's
  // menu.
  clear_active_quest();
  ASSERT_TRUE(pick_stronghold_quest(10));
  EXPECT_EQ(quest_array[0].type, QUEST_TYPE_CLEAR_STRONGHOLD);
  expect_theme_quest(10);
  describe_quest(text, sizeof text, 10, 1);
  EXPECT_EQ(std::string(text), std::string(monster_theme_name(quest_array[0].sub_type, false)) + "の要塞を掃蕩する");

  // A stronghold's grade by fame: an artifact for the famous unless artifacts are off.
  player->fame = 200;
  // The stronghold quest above is still in slot 0 and is simply replaced. It is choose_guild_quest
  // that turns away a player who already has a quest.
  ASSERT_TRUE(pick_stronghold_quest(8));
  EXPECT_EQ(quest_array[0].reward, 5);
  set_option(OPT_ADULT_NO_ARTIFACTS, true);
  set_option(OPT_ADULT_NO_XTRA_ARTIFACTS, true);
  // With both artifact options set the same fame and level earn grade 4 instead of 5.
  ASSERT_TRUE(pick_stronghold_quest(8));
  EXPECT_EQ(quest_array[0].reward, 4);
}

struct failure_case {
  int type;
  int fame_after;  // from 50
  const char *note;
};

TEST_F(guild_test, FailingCostsFameByTheKindOfQuest) {
  // From fame 50 a vault item costs 25, a clearing quest 20 and a hunt 30.
  const failure_case cases[] = {
      {QUEST_TYPE_VAULT_ITEM, 25, "をギルドに持ち帰れなかった。"},
      {QUEST_TYPE_CLEAR_NEST, 30, "オークの巣の掃蕩ができなかった。"},
      {QUEST_TYPE_CLEAR_STRONGHOLD, 30, "オークの要塞の掃蕩ができなかった。"},
      {QUEST_TYPE_HUNT_3, 20, "体の"},
      {QUEST_TYPE_HUNT_4, 20, "を倒せなかった。"},
  };
  take_notes();
  for (const failure_case &c : cases) {
    quest_record &q = make_hunt(ordinary_race(), 5, 9);
    // make_hunt fills the record first and the type is then overwritten, so one helper serves the
    // five kinds. The race and the count stay in the record for the kinds that do not use them.
    q.type = static_cast<uint8_t>(c.type);
    q.sub_type = THEME_ORC;  // the clearing quests name their theme
    player->fame = 50;
    fail_active_quest();
    EXPECT_EQ(player->fame, c.fame_after) << c.type;
    EXPECT_EQ(quest_array[0].type, 0);
    EXPECT_EQ(player->quest_level, 0);
    EXPECT_NE(notes_written().find(c.note), std::string::npos) << c.type;
  }
  EXPECT_TRUE(message_shown("クエストに失敗した！"));
}

TEST_F(guild_test, AFailedVaultQuestGivesItsArtifactBack) {
  ASSERT_TRUE(pick_vault_item_quest(4));
  // The index is taken while the quest is still open and kept, so that the artifact record can be
  // looked at after the quest has ended.
  const int slot = quest_artifact_index();
  ASSERT_GT(slot, 0);
  // A tval other than 0 marks the artifact record as in use. Failing must set it back to 0, or the
  // record would stay taken with no quest behind it.
  EXPECT_NE(artifact_array[slot].tval, 0);
  fail_active_quest();  // no notes are kept
  EXPECT_EQ(artifact_array[slot].tval, 0);
  EXPECT_EQ(artifact_array[slot].sval, 0);
}

TEST_F(guild_test, BringingTheVaultItemBackCompletesTheQuestAndTakesTheItem) {
  ASSERT_TRUE(pick_vault_item_quest(4));
  // Replaces the grade that the pick chose, so that the payment can be checked as a rise in gold.
  quest_array[0].reward = 1;  // paid in gold
  quest_array[0].started = 1;
  const int slot = quest_artifact_index();
  player->fame = 10;
  // Showing the guild's screen is also what settles a quest. Here the item is not in the pack, so
  // fame and quest must come through unchanged.
  show_guild_screen();  // not carried yet: nothing happens
  EXPECT_EQ(player->fame, 10);
  EXPECT_EQ(quest_array[0].type, QUEST_TYPE_VAULT_ITEM);

  const uint8_t special = special_level_flag;
  make_quest_artifact_object(&inventory_slots[0]);
  special_level_flag = special;  // set for the level the item is found on
  ASSERT_NE(inventory_slots[0].kind, 0);
  // The object was written straight into its slot, which does not count it. The count has to be
  // right because the guild lowers it again, from 1 to 0, on taking the item.
  player->pack_count = 1;
  // The lookup gives a pack slot, and slot 0 is a valid answer. No item is -1.
  ASSERT_EQ(pack_slot_of_quest_item(), 0);
  take_notes();
  const int32_t gold = player->gold;
  show_guild_screen();
  // A returned vault item is worth 3 fame, from 10 to 13.
  EXPECT_EQ(player->fame, 13);
  EXPECT_EQ(pack_slot_of_quest_item(), -1);
  EXPECT_EQ(player->pack_count, 0);
  EXPECT_EQ(artifact_array[slot].tval, 0);  // the record is given back
  EXPECT_GT(player->gold, gold);
  EXPECT_EQ(quest_array[0].type, 0);
  EXPECT_EQ(player->quest_level, 0);
  EXPECT_NE(notes_written().find("冒険者ギルドに"), std::string::npos);
}

TEST_F(guild_test, AFinishedHuntRaisesFameAndPaysGoldAtTheGuild) {
  quest_record &q = make_hunt(ordinary_race(), 3, 5);
  // A finished hunt is known by active_level 0. The kill count is set to match, as it would stand
  // after the last kill.
  q.killed = 5;
  q.active_level = 0;  // done
  player->fame = 12;
  const int32_t gold = player->gold;
  select_store(STORE_GUILD);
  show_guild_screen();
  // The gain is 1 or 2, so both 13 and 14 are right.
  EXPECT_GE(player->fame, 13);
  EXPECT_LE(player->fame, 14);
  EXPECT_GT(player->gold, gold);
  EXPECT_EQ(quest_array[0].type, 0);
  EXPECT_EQ(player->quest_level, 0);
  // The reward must leave the generation context as it is for a level, or objects made later would
  // be generated under another one.
  EXPECT_EQ(object_generation_context, GENERATION_FOR_LEVEL);
  EXPECT_NE(screen_row(8).find("引き受けることの出来るクエスト:"), std::string::npos);
}

TEST_F(guild_test, AHuntIsDoneWhenItsMonstersAreKilledOnItsLevel) {
  const int race = ordinary_race();
  quest_record &q = make_hunt(race, 3, 2);
  // The kills have to be made on the level of the quest, which is 3.
  player->level_number = 3;
  monster_race &r = monster_race_array[race];
  // The race table is shared by the tests. The limit is raised so that two monsters of the race
  // can be placed, and put back at the end.
  const uint8_t saved_max = r.max_alive;
  r.max_alive = 100;
  allocate_monster_list(64);
  allocate_object_list(64);
  ASSERT_TRUE(create_monster_on_grid(2, 3, race, true));
  ASSERT_TRUE(create_monster_on_grid(2, 6, race, true));
  bool fear = false;
  // The high-water mark is read once, before the kills can change it, and index 0 is not visited.
  // The 30000 points are enough for each monster to die from one blow.
  for (int m = monster_list_high_water - 1; m >= 1; m--)
    if (monster_list[m].race == race) damage_monster(m, 30000, &fear, nullptr, DAMAGE_SOURCE_PLAYER);
  EXPECT_EQ(q.killed, 2);
  // The second kill closes the hunt by itself. The reward waits for the visit to the guild below.
  EXPECT_EQ(q.active_level, 0);
  release_monster_list();
  release_object_list();
  r.max_alive = saved_max;
  r.alive_count = 0;

  // Back to level 0 with no fame, so that a fame of 1 or more can come from the finished hunt
  // alone.
  player->level_number = 0;
  player->fame = 0;
  show_guild_screen();
  EXPECT_GE(player->fame, 1);
  EXPECT_EQ(quest_array[0].type, 0);
}

TEST_F(guild_test, AnUnfinishedQuestPaysNothing) {
  make_hunt(ordinary_race(), 3, 5);
  player->fame = 12;
  show_guild_screen();
  EXPECT_EQ(player->fame, 12);
  EXPECT_EQ(quest_array[0].type, QUEST_TYPE_HUNT_3);
  // Row 8 tells the two screens apart: this heading stands over a running quest, while the
  // finished hunt above leaves the heading of the quests on offer.
  EXPECT_NE(screen_row(8).find("現在引き受けているクエスト:"), std::string::npos);
  EXPECT_NE(screen_row(10).find("地下 3 階"), std::string::npos);
}

TEST_F(guild_test, GoldRewardsComeInAQuarterOfTheFameOrFour) {
  // The number of payments is the fame divided by 4, rounded down, but 4 when that would be below
  // 3. Fame 11 gives 2 and so 4 payments, 12 and 15 give 3, and 40 gives 10.
  struct gold_case {
    int fame, messages;
  } cases[] = {{0, 4}, {11, 4}, {12, 3}, {15, 3}, {16, 4}, {40, 10}};
  for (const gold_case &c : cases) {
    player->fame = static_cast<uint16_t>(c.fame);
    // The count below goes through the whole log, so payments of the previous case must be gone.
    clear_messages();
    const int32_t gold = player->gold;
    object_generation_level = 5;
    grant_gold_reward();
    int paid = 0;  // messages of payment, a repeated one counting each time
    for (int age = 0; age < message_count(); age++) {
      const std::string m = message_text(age);
      if (m.find("報酬として$") != 0) continue;
      // A repeated message is kept once with a suffix: one ending in " <3x>" counts as 3, since
      // atoi starts after the two characters " <" and stops at the x. Without a suffix it counts
      // as 1.
      const size_t repeat = m.rfind(" <");
      paid += repeat == std::string::npos ? 1 : std::atoi(m.c_str() + repeat + 2);
    }
    EXPECT_EQ(paid, c.messages) << c.fame;
    EXPECT_GT(player->gold, gold);
    EXPECT_EQ(object_generation_context, GENERATION_FOR_LEVEL);
  }
}

TEST_F(guild_test, AnItemRewardIsFullyKnownAndWaitsOutsideForAFullPack) {
  player->fame = 20;
  object_generation_level = 5;
  grant_item_reward(3);
  // The last filled slot is taken for the reward, which relies on the pack having been empty
  // before.
  int slot = -1;
  for (int s = 0; s < INVENTORY_PACK_SLOTS; s++)
    if (inventory_slots[s].kind) slot = s;
  ASSERT_GE(slot, 0);
  EXPECT_TRUE(inventory_slots[slot].state & OBJECT_STATE_FULLY_KNOWN);
  EXPECT_TRUE(object_kind_array[inventory_slots[slot].kind].aware);
  EXPECT_EQ(object_generation_context, GENERATION_FOR_LEVEL);

  // A full pack: the reward is left on the floor beside the player.
  const int food = kind_of(TVAL_FOOD, 35);
  for (int s = 0; s < INVENTORY_PACK_SLOTS; s++) {
    inventory_slots[s] = known_object(food);
    inventory_slots[s].discount = static_cast<uint8_t>(s);  // no two stack
  }
  // The slots were filled directly, so the count is set by hand to make the pack full.
  player->pack_count = INVENTORY_PACK_SLOTS;
  // The reward now goes to the floor and needs an object list to be put in.
  allocate_object_list(64);
  grant_item_reward(2);
  EXPECT_TRUE(message_shown("あなたへの報酬が外で待っています！"));
  EXPECT_GT(live_object_count, 0);
  release_object_list();
}

}  // namespace
