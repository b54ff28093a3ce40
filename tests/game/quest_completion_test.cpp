// The fixed quests of the shipped data played to their end through the headless game: on
// level 11 the quest's monster stands on the level, which has no way down; killing it (with
// the game's own monster death) completes the quest and opens stairs down. On level 12 the
// last quest's monster dies and the character has won.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "headless_game.h"
#include "interface/message_log.h"
#include "monsters/monster.h"
#include "monsters/monster_damage.h"
#include "objects/object.h"
#include "objects/pack.h"
#include "objects/random_artifacts.h"
#include "data/object_records.h"
#include "player/player.h"
#include "terminal/term.h"
#include "town/guild.h"
#include "town/quest_lookup.h"

namespace {

// The live monster of a race marked as a quest monster, or 0.
int quest_monster_of_race(int race) {
  for (int m = 1; m < monster_list_high_water; m++)
    if (monster_list[m].race == race && (monster_list[m].state & MONSTER_STATE_QUEST)) return m;
  return 0;
}

int count_terrain(int code) {
  int count = 0;
  for (int y = 0; y < player->level_height; y++)
    for (int x = 0; x < player->level_width; x++) count += grid_terrain[y][x] == code;
  return count;
}

struct quest_checks {
  bool level11_seen = false, level12_seen = false;
};

TEST(fixed_quests, KillingEachQuestMonsterCompletesItsQuestAndTheLastWinsTheGame) {
  const std::string script =
      "seed 5\ncharacter 0 0\noption auto_more on\n"
      "set hp 10000\nset level 11\nset leaving 1\nkeys s\nmark level 11\n"
      "set hp 10000\nset level 12\nset leaving 1\nkeys s\nmark level 12\n";
  quest_checks seen;
  headless_result result = run_headless_script(script, [&](const std::string &label) {
    const int level = player->level_number;
    const int index = quest_waiting_at_level(level);
    ASSERT_GT(index, 0) << label;
    const quest_record quest = quest_array[index];
    ASSERT_TRUE(quest.type == QUEST_TYPE_KILL_RACE || quest.type == QUEST_TYPE_KILL_UNIQUE);
    EXPECT_EQ(count_terrain(TERRAIN_DOWN_STAIRCASE) + count_terrain(TERRAIN_DOWN_SHAFT), 0) << label;
    const int m = quest_monster_of_race(quest.race);
    ASSERT_GT(m, 0) << label << ": the quest's monster is not on the level";

    bool fear = false;
    EXPECT_TRUE(damage_monster(m, 30000, &fear, nullptr, DAMAGE_SOURCE_PLAYER));
    EXPECT_EQ(quest_array[index].active_level, 0) << label;
    EXPECT_EQ(quest_array[index].killed, quest.to_kill) << label;
    EXPECT_EQ(quest_waiting_at_level(level), -1) << label;
    if (level == 11) {
      seen.level11_seen = true;
      EXPECT_EQ(count_terrain(TERRAIN_DOWN_STAIRCASE), 1);  // the way down opens
      EXPECT_EQ(player->winner, 0);
    } else {
      seen.level12_seen = true;
      EXPECT_EQ(player->winner, 1);
    }
  });
  for (const std::string &failure : result.failures) ADD_FAILURE() << failure;
  EXPECT_TRUE(seen.level11_seen);
  EXPECT_TRUE(seen.level12_seen);
}

// Whether a screen row shows a text (a code page 932 literal).
bool row_shows(int row, const char *text) {
  refresh_term();
  return headless_screen_rows()[row].find(cp932_to_utf8(text)) != std::string::npos;
}

// The guild's round through the running game: a hunt chosen in the town, reported by ^Q,
// its monsters waiting on its level and killed there, and the reward paid at the guild on
// the way back. The guild's door stays locked, so the guild's own routines are called where
// its screen would call them.
TEST(guild_quest, AHuntIsChosenReportedPlayedAndRewarded) {
  const std::string script =
      "seed 7\ncharacter 0 0\noption auto_more on\noption birth_no_quests off\n"
      "mark choose\nset hp 10000\nkeys s\n"
      "mark arrive\nkeys ^Q\nmark report\nset hp 10000\nkeys s\n"
      "mark back\nkeys ^Q\nmark reward\n";
  quest_record chosen{};
  std::vector<std::string> marks;
  headless_result result = run_headless_script(script, [&](const std::string &label) {
    marks.push_back(label);
    quest_record &quest = quest_array[0];
    if (label == "choose") {
      ASSERT_EQ(player->level_number, 0);
      player->max_level_number = 3;
      player->fame = 0;
      choose_guild_quest();  // one kind offered at this depth: the hunt, chosen at once
      chosen = quest;
      ASSERT_TRUE(quest.type == QUEST_TYPE_HUNT_3 || quest.type == QUEST_TYPE_HUNT_4);
      EXPECT_TRUE(quest.level == 5 || quest.level == 6) << int(quest.level);
      EXPECT_EQ(quest.active_level, quest.level);
      EXPECT_EQ(player->quest_level, quest.level);
      EXPECT_GE(quest.reward, 1);
      EXPECT_GT(quest.to_kill, quest.type == QUEST_TYPE_HUNT_4 ? 0 : 4);
      EXPECT_EQ(quest.started, 0);
      EXPECT_TRUE(row_shows(5, "冒険者ギルドへようこそ"));
      EXPECT_TRUE(row_shows(8, "現在引き受けているクエスト:"));
      player->level_number = quest.level;
      player->leaving = 1;
    } else if (label == "arrive") {
      ASSERT_EQ(player->level_number, chosen.level);
      EXPECT_EQ(quest.started, 1);
      int waiting = 0;
      for (int m = 1; m < monster_list_high_water; m++)
        waiting += monster_list[m].race == chosen.race && (monster_list[m].state & MONSTER_STATE_QUEST);
      EXPECT_GE(waiting, chosen.type == QUEST_TYPE_HUNT_4 ? 1 : chosen.to_kill);
    } else if (label == "report") {
      char text[1024];
      describe_quest(text, sizeof text, player->quest_level, 4);
      EXPECT_STREQ(message_text(0), text);  // a long one wraps on the screen
      for (int m = 1; m < monster_list_high_water && quest.active_level; m++) {
        if (monster_list[m].race != chosen.race) continue;
        bool fear = false;
        damage_monster(m, 30000, &fear, nullptr, DAMAGE_SOURCE_PLAYER);
      }
      EXPECT_EQ(quest.active_level, 0);
      EXPECT_EQ(quest.killed, quest.to_kill);
      EXPECT_EQ(quest_waiting_at_level(chosen.level), -1);
      player->level_number = 0;
      player->leaving = 1;
    } else if (label == "reward") {
      ASSERT_EQ(player->level_number, 0);
      EXPECT_TRUE(row_shows(0, "ギルドに行って報酬を受け取ろう！"));
      const int32_t gold = player->gold;
      const int pack = player->pack_count;
      show_guild_screen();
      EXPECT_GE(player->fame, 1);
      EXPECT_LE(player->fame, 2);
      EXPECT_EQ(quest.type, 0);
      EXPECT_EQ(player->quest_level, 0);
      if (chosen.reward == 1) EXPECT_GT(player->gold, gold);
      else EXPECT_GT(player->pack_count, pack);
      EXPECT_TRUE(row_shows(8, "引き受けることの出来るクエスト:"));
    }
  });
  for (const std::string &failure : result.failures) ADD_FAILURE() << failure;
  EXPECT_EQ(marks, (std::vector<std::string>{"choose", "arrive", "report", "back", "reward"}));
}

// A vault item quest in the running game: its level is made with the quest's vault and the
// quest artifact in it; carried back to the town, it completes the quest at the guild.
TEST(guild_quest, TheVaultItemWaitsOnItsLevelAndIsTakenBackToTheGuild) {
  const std::string script =
      "seed 7\ncharacter 0 0\noption auto_more on\noption birth_no_quests off\n"
      "mark choose\nset hp 10000\nkeys s\nmark arrive\nset hp 10000\nkeys s\nmark back\n";
  std::vector<std::string> marks;
  int artifact = 0;
  headless_result result = run_headless_script(script, [&](const std::string &label) {
    marks.push_back(label);
    if (label == "choose") {
      player->fame = 13;
      ASSERT_TRUE(pick_vault_item_quest(4));
      artifact = quest_artifact_index();
      ASSERT_NE(artifact_array[artifact].tval, 0);
      player->level_number = 4;
      player->leaving = 1;
    } else if (label == "arrive") {
      ASSERT_EQ(player->level_number, 4);
      int found = 0;
      for (int o = 1; o < object_list_high_water; o++)
        if (object_list[o].kind && object_list[o].artifact == artifact) found = o;
      ASSERT_GT(found, 0) << "the quest artifact is not on its level";
      EXPECT_TRUE(object_list[found].state & OBJECT_STATE_QUEST_ITEM);
      ASSERT_GE(carry_into_pack(&object_list[found]), 0);
      delete_object_by_index(found);
      EXPECT_GE(pack_slot_of_quest_item(), 0);
      player->level_number = 0;
      player->leaving = 1;
    } else if (label == "back") {
      ASSERT_EQ(player->level_number, 0);
      EXPECT_EQ(quest_array[0].type, QUEST_TYPE_VAULT_ITEM);  // carried: the quest stands
      show_guild_screen();
      EXPECT_EQ(player->fame, 16);
      EXPECT_EQ(pack_slot_of_quest_item(), -1);
      EXPECT_EQ(quest_array[0].type, 0);
      EXPECT_EQ(artifact_array[artifact].tval, 0);
    }
  });
  for (const std::string &failure : result.failures) ADD_FAILURE() << failure;
  EXPECT_EQ(marks, (std::vector<std::string>{"choose", "arrive", "back"}));
}

}  // namespace
