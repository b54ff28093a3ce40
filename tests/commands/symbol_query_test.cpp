// The symbol query over the shipped monster races.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "commands/symbol_query.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/world_records.h"
#include "monsters/monster_lore.h"
#include "player/options.h"
#include "player/player.h"
#include "testing/world/game_world.h"

namespace {

// Scripts keys into the symbol query command and checks what it shows of the loaded monster races.
// A test marks races as seen or killed in the lore, or turns on cheat_know, queues its keys with
// answer_waits and runs cmd_query_symbol. Each wait for a key leaves one screen in
// screens_at_waits, whose top row names the race on display, and player->recall_race keeps the
// race shown last. Lore is shared state, so teardown resets it.
class symbol_query : public game_world {
 protected:
  void TearDown() override {
    for (int race = 0; race < monster_lore_count; race++) monster_lore_table[race] = monster_lore{};
    game_world::TearDown();
  }
  static std::vector<int> races_of_symbol(char symbol) {
    std::vector<int> races;
    // Race 0 and the last race of the array are left out, as the query never lists the last one
    // either.
    for (int r = 1; r < game_limits->monster_race_count - 1; r++)
      if (monster_race_array[r].default_char == symbol) races.push_back(r);
    return races;
  }
  static const char *name_of_race(int race) { return monster_race_names + monster_race_array[race].name_jp; }
  // The top rows of the screens the query waited on.
  std::vector<std::string> top_rows() const {
    std::vector<std::string> rows;
    for (const auto &screen : screens_at_waits) rows.push_back(screen[0]);
    return rows;
  }
};

TEST_F(symbol_query, TheDescriptionTableHoldsEverySymbolInOrder) {
  // Printable ASCII in rising order without '&', '0', 'N', '`' and 'x': 95 - 5 = 90 entries.
  const char order[] = " !\"#$%'()*+,-./123456789:;<=>?@ABCDEFGHIJKLMOPQRSTUVWXYZ[\\]^_abcdefghijklmnopqrstuvwyz{|}~";
  // Fatal on a mismatch, because the loop below indexes order by the table's count.
  ASSERT_EQ(std::strlen(order), static_cast<size_t>(MONSTER_SYMBOL_DESCRIPTION_COUNT));
  for (int language = 0; language < 2; language++) {
    for (int i = 0; i < MONSTER_SYMBOL_DESCRIPTION_COUNT; i++) {
      const char *text = monster_symbol_descriptions[language][i];
      EXPECT_EQ(text[0], order[i]) << language << " " << i;
      EXPECT_EQ(text[1], ':');
      EXPECT_NE(text[2], '\0');
    }
  }
  // The lookup returns the text after the "c:" prefix, and null for a symbol with no entry.
  EXPECT_STREQ(describe_map_symbol('@'), "プレイヤー");
  EXPECT_STREQ(describe_map_symbol('9'), "冒険者ギルド");
  EXPECT_EQ(describe_map_symbol('N'), nullptr);
  set_option(OPT_ENGLISH_MONSTER, true);
  EXPECT_STREQ(describe_map_symbol('t'), "Townsperson");
  EXPECT_STREQ(describe_map_symbol('#'), "A wall (or secret door)");
}

TEST_F(symbol_query, ASymbolWithNoSeenRaceShowsOnlyTheHeading) {
  answer_waits("o");
  cmd_query_symbol();
  ASSERT_EQ(screens_at_waits.size(), 1u) << "only the symbol is asked for";
  EXPECT_EQ(screen_row(0), "o - オーク.");
  answer_waits("N");
  cmd_query_symbol();
  EXPECT_EQ(screen_row(0), "N - 無効な文字.");
}

TEST_F(symbol_query, SeenRacesAreBrowsedFromTheHighestByLevel) {
  std::vector<int> orcs = races_of_symbol('o');
  // Three races make the last, the one before it and the first different entries in the checks
  // below.
  ASSERT_GE(orcs.size(), 3u);
  for (int race : orcs) lore_of_race(race)->sightings = 1;
  // Mode 2 is the order that 'p' asks for, so orcs.back() is the race the browse opens on.
  std::sort(orcs.begin(), orcs.end(), [](int a, int b) { return compare_symbol_query_races(a, b, 2) < 0; });

  // By level: the deepest first, then one step back.
  answer_waits("op\x08\x1b");
  cmd_query_symbol();
  const std::vector<std::string> tops = top_rows();
  // One wait for each key: the symbol, the recall question, the deepest orc, then its neighbour
  // after the backspace.
  ASSERT_EQ(tops.size(), 4u);
  EXPECT_NE(tops[1].find("思い出を見ますか? (k:殺害順/p:階数順/y/n):"), std::string::npos);
  // rfind with position 0 finds a match only at the start, so this is a prefix test.
  EXPECT_EQ(tops[2].rfind(name_of_race(orcs.back()), 0), 0u) << world_utf8(tops[2]);
  EXPECT_NE(tops[2].find(" ['r'思い出, ESC]"), std::string::npos);
  EXPECT_EQ(tops[3].rfind(name_of_race(orcs[orcs.size() - 2]), 0), 0u) << world_utf8(tops[3]);
  EXPECT_EQ(player->recall_race, orcs[orcs.size() - 2]);

  // 'r' shows the whole recall over the screen, and takes it away again.
  answer_waits("opr\x1b");
  cmd_query_symbol();
  // Four keys, four waits: the Escape typed at the recall leaves the whole query, with no stop at
  // the list.
  ASSERT_EQ(screens_at_waits.size(), 4u);
  EXPECT_FALSE(screens_at_waits[3][1].empty()) << "the recall text";
  EXPECT_NE(screens_at_waits[3][0].find(" ['r'思い出, ESC]"), std::string::npos);

  // Without expand_list, '-' from the last entry ends the list.
  set_option(OPT_EXPAND_LIST, false);
  answer_waits("op-");
  cmd_query_symbol();
  EXPECT_EQ(top_rows().size(), 3u);
  // An empty queue shows that '-' was read at the third wait and ended the query itself.
  EXPECT_EQ(pending_answers, "");

  // With expand_list the list wraps around.
  set_option(OPT_EXPAND_LIST, true);
  answer_waits("op-\x1b");
  cmd_query_symbol();
  ASSERT_EQ(top_rows().size(), 4u);
  // Stepping past the deepest orc lands on the shallowest, the front of the sorted list.
  EXPECT_EQ(top_rows()[3].rfind(name_of_race(orcs.front()), 0), 0u) << world_utf8(top_rows()[3]);
}

TEST_F(symbol_query, KillsOrderTheListAndCheatKnowShowsUnseenRacesButNoGhosts) {
  std::vector<int> orcs = races_of_symbol('o');
  ASSERT_GE(orcs.size(), 2u);
  lore_of_race(orcs[0])->kills_this_character = 5;
  lore_of_race(orcs[1])->kills_all_characters = 9;
  // Kills by this character outrank the total: 5 of its own beat 9 by all characters.
  EXPECT_GT(compare_symbol_query_races(orcs[0], orcs[1], 4), 0);
  EXPECT_LT(compare_symbol_query_races(orcs[1], orcs[0], 4), 0);
  // A race equals itself, which the "< 0" predicate given to std::sort relies on.
  EXPECT_EQ(compare_symbol_query_races(orcs[0], orcs[0], 2), 0);

  // Every race with cheat_know: the most killed comes first in the browse.
  set_option(OPT_CHEAT_KNOW, true);
  answer_waits("ok\x1b");
  cmd_query_symbol();
  ASSERT_EQ(top_rows().size(), 3u);
  EXPECT_EQ(top_rows()[2].rfind(name_of_race(orcs[0]), 0), 0u) << world_utf8(top_rows()[2]);

  // The last race of the array and the ghosts are never listed.
  const int last = game_limits->monster_race_count - 1;
  std::set<int> ghosts;
  for (int r = 1; r < last; r++)
    if (monster_race_array[r].flags[1] & RF2_PLAYER_GHOST) ghosts.insert(r);
  answer_waits("\x01y\x1b");
  cmd_query_symbol();
  EXPECT_EQ(screens_at_waits.front()[0].rfind("知りたい文字を入力して下さい", 0), 0u);
  EXPECT_NE(player->recall_race, last);
  // The Escape comes at the first entry, so recall_race is the race on which the browse opened.
  EXPECT_EQ(ghosts.count(player->recall_race), 0u);
}

TEST_F(symbol_query, ANameSearchMatchesEnglishInLowerCaseOrJapanese) {
  // No race has sightings here, so without this option the search would have nothing to list.
  set_option(OPT_CHEAT_KNOW, true);
  const std::vector<int> orcs = races_of_symbol('o');
  ASSERT_FALSE(orcs.empty());
  const int race = orcs.front();
  std::string english = monster_race_names + monster_race_array[race].name_en;
  std::transform(english.begin(), english.end(), english.begin(), [](unsigned char c) { return std::toupper(c); });
  answer_waits(english + "\ry\x1b");
  type("\x0d");
  cmd_query_symbol();
  ASSERT_NE(player->recall_race, 0);
  std::string found = monster_race_names + monster_race_array[player->recall_race].name_en;
  std::transform(found.begin(), found.end(), found.begin(), [](unsigned char c) { return std::toupper(c); });
  // Several races can contain the typed text and the browse need not open on this one, so only
  // containment is checked.
  EXPECT_NE(found.find(english), std::string::npos) << found;
}

}  // namespace
