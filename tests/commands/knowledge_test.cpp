// The knowledge menu in a whole game: which artifacts, races and kinds are listed, the
// browser's groups and cursors, player ghosts, the kill counts, the home and the notes.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "commands/knowledge.h"
#include "commands/notes.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "interface/message_log.h"
#include "monsters/monster_name.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "testing/world/game_world.h"
#include "town/store.h"

namespace {

constexpr int LIGHT_GROUP = 5;  // "光源"

// Each test starts from a world where no race has been sighted or killed and no object kind has
// been seen, so a listing holds what the test itself marks through see() or a direct write. The
// tests queue keys with answer_waits, run a knowledge screen and then read screens_at_waits, which
// holds one screen for each wait for a key. TearDown puts the shared tables back, because they
// outlive the fixture.
class knowledge : public game_world {
 protected:
  void SetUp() override {
    game_world::SetUp();
    // The copy has to be taken before the loop below zeroes sightings and kills, or TearDown would
    // restore the zeroes.
    saved_lore.assign(monster_lore_table, monster_lore_table + monster_lore_count);
    for (int r = 0; r < monster_lore_count; r++) {
      saved_alive.push_back(monster_race_array[r].alive_count);
      monster_lore_table[r].sightings = 0;
      monster_lore_table[r].kills_this_character = 0;
    }
    for (int k = 0; k < game_limits->object_kind_count; k++) object_kind_array[k].seen = 0;
  }
  void TearDown() override {
    std::copy(saved_lore.begin(), saved_lore.end(), monster_lore_table);
    for (int r = 0; r < monster_lore_count; r++) monster_race_array[r].alive_count = saved_alive[r];
    store_record &home = store_array[STORE_HOME];
    // Clearing goes by stock_count, so the count may be set to zero only after this loop.
    for (int i = 0; i < home.stock_count; i++) clear_object_record(&home.stock[i]);
    home.stock_count = 0;
    for (int a = 0; a < game_limits->artifact_count; a++) artifact_array[a].created = 0;
    for (int k = 0; k < game_limits->object_kind_count; k++) object_kind_array[k].seen = 0;
    ghost_name[0] = 0;
    game_world::TearDown();
  }

  // The builder makes a known object. For an unknown copy the whole state word is wiped, which
  // drops the known, store-known and fully-known bits together, while the other fields still mark
  // it as the same artifact.
  static object_record artifact_object(int artifact, bool known) {
    object_record object;
    make_known_artifact_object(artifact, &object);
    if (!known) object.state = 0;
    return object;
  }
  static bool listed(int artifact) {
    std::vector<int> members;
    collect_artifacts_of_group(LIGHT_GROUP, members);
    return std::find(members.begin(), members.end(), artifact) != members.end();
  }
  // One sighting is enough to make a race known. Kills are passed separately, so a race can be
  // seen with none.
  static void see(int race, int kills = 0) {
    monster_lore_table[race].sightings = 1;
    monster_lore_table[race].kills_this_character = static_cast<int16_t>(kills);
  }
  // Finds the lowest race that matches, where null symbols accept any letter. Entry 0 and the last
  // entry are passed over, and player ghosts are skipped for both values of unique. The result 0
  // means nothing matched, which is why callers assert on it.
  static int first_race(bool unique, const char *symbols = nullptr) {
    for (int r = 1; r < game_limits->monster_race_count - 1; r++) {
      const monster_race &race = monster_race_array[r];
      if (((race.flags[0] & RF1_UNIQUE) != 0) != unique || (race.flags[1] & RF2_PLAYER_GHOST)) continue;
      if (symbols && !std::strchr(symbols, race.default_char)) continue;
      return r;
    }
    return 0;
  }
  // Returns the first row that contains the text anywhere, or -1, so a short text may match a row
  // above the one meant.
  static int row_with(const std::vector<std::string> &rows, const std::string &text) {
    for (std::size_t i = 0; i < rows.size(); i++)
      if (rows[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }

  std::vector<monster_lore> saved_lore;
  std::vector<uint8_t> saved_alive;
};

// Each case puts at most one copy of artifact 1 in one place and asks twice, without and with the
// cheat option. For "unknown in the pack", created is true and the carried copy has state 0, so it
// is hidden at first and listed once the cheat is on. With the cheat even the artifact that was
// never made appears.
TEST_F(knowledge, AnArtifactIsListedOnceMadeUnlessAnUnknownCopyIsAbout) {
  // listed() looks in the light group alone, so the whole table depends on artifact 1 being a
  // light.
  ASSERT_EQ(artifact_array[1].tval, TVAL_LIGHT);
  struct {
    const char *where;
    bool created, known;
    int place;  // 0 nowhere, 1 pack, 2 home, 3 floor
    bool shown, shown_with_cheat;
  } cases[] = {
      {"never made", false, false, 0, false, true},
      {"made, elsewhere", true, false, 0, true, true},
      {"unknown in the pack", true, false, 1, false, true},
      {"known in the pack", true, true, 1, true, true},
      {"unknown in the home", true, false, 2, false, true},
      {"unknown on the floor", true, false, 3, false, true},
  };
  for (const auto &c : cases) {
    artifact_array[1].created = c.created;
    const object_record object = artifact_object(1, c.known);
    if (c.place == 1) carry(object);
    if (c.place == 2) store_array[STORE_HOME].stock[store_array[STORE_HOME].stock_count++] = object;
    if (c.place == 3) drop_at(player->row, player->col, object);
    set_option(OPT_CHEAT_KNOW, false);
    EXPECT_EQ(listed(1), c.shown) << c.where;
    set_option(OPT_CHEAT_KNOW, true);
    EXPECT_EQ(listed(1), c.shown_with_cheat) << c.where;
    // All three places are emptied before the next case, since an unknown copy left behind would
    // go on hiding the artifact there.
    for (object_record &slot : inventory_slots) clear_object_record(&slot);
    clear_all_objects();
    store_array[STORE_HOME].stock_count = 0;
  }
}

TEST_F(knowledge, TheArtifactObjectIsFullyKnownWhenItsFirstCopyIs) {
  object_record object;
  ASSERT_TRUE(make_known_artifact_object(1, &object));
  // Masking with the three bits and comparing with the same mask demands all of them; a plain
  // truth test would pass with one.
  EXPECT_EQ(object.state & (OBJECT_STATE_KNOWN | OBJECT_STATE_STORE_KNOWN | OBJECT_STATE_FULLY_KNOWN),
            OBJECT_STATE_KNOWN | OBJECT_STATE_STORE_KNOWN | OBJECT_STATE_FULLY_KNOWN)
      << "found nowhere";
  EXPECT_EQ(object.pval, artifact_array[1].pval);
  object_record copy = object;
  // The carried copy lacks just the fully-known bit, so the second build shows that this bit
  // follows the copy the player has.
  copy.state &= ~OBJECT_STATE_FULLY_KNOWN;
  carry(copy);
  ASSERT_TRUE(make_known_artifact_object(1, &object));
  EXPECT_FALSE(object.state & OBJECT_STATE_FULLY_KNOWN);
  // An artifact with a light curse is shown cursed.
  for (int a = 1; a < game_limits->artifact_count; a++) {
    if (!(artifact_array[a].flags[2] & TR3_LIGHT_CURSE)) continue;
    // An artifact that cannot be built is passed over, and the loop stops at the first one that
    // can, so one cursed example is checked.
    if (!make_known_artifact_object(a, &object)) continue;
    EXPECT_TRUE(object.state & OBJECT_STATE_CURSED) << a;
    break;
  }
  // Index 0 stands for no artifact, and the builder reports failure for it.
  EXPECT_FALSE(make_known_artifact_object(0, &object));
}

TEST_F(knowledge, GroupsWithoutMembersAreLeftOutButTheUniques) {
  const int dog = first_race(false, "C");
  const int ant = first_race(false, "a");
  ASSERT_TRUE(dog && ant);
  see(ant);
  see(dog, 3);
  // Escape is the single key given, so there is one wait and one screen, the one the browser opens
  // with.
  answer_waits("\x1b");
  show_monster_knowledge();
  ASSERT_EQ(screens_at_waits.size(), 1u);
  const std::vector<std::string> &rows = screens_at_waits[0];
  // Searching backwards from position 0 matches only at the start of the row, so this tests a
  // prefix. The group list begins on row 6: uniques there although none was seen, then ants on 7
  // and dogs on 8, with no gap for the groups between them.
  EXPECT_EQ(rows[6].rfind("ユニーク", 0), 0u);
  EXPECT_EQ(rows[7].rfind("アリ", 0), 0u);
  EXPECT_EQ(rows[8].rfind("イヌ科の動物", 0), 0u);
  EXPECT_EQ(row_with(rows, "コウモリ"), -1);
  EXPECT_NE(rows[22].find("既知のユニークモンスター:   0"), std::string::npos) << world_utf8(rows[22]);
}

TEST_F(knowledge, MovingToAnotherGroupStartsAtItsFirstMember) {
  // Two races of one symbol, and one of another.
  std::vector<int> dogs;
  for (int r = 1; r < game_limits->monster_race_count - 1 && dogs.size() < 2; r++)
    if (monster_race_array[r].default_char == 'C' && !(monster_race_array[r].flags[0] & RF1_UNIQUE)) dogs.push_back(r);
  const int ant = first_race(false, "a");
  ASSERT_EQ(dogs.size(), 2u);
  see(ant);
  for (int dog : dogs) see(dog, 2);
  // Down to the dogs, into the members, down to the second, back to the groups, up to the
  // ants and down again: the member cursor is back on the first dog.
  answer_waits("226248" "2" "\x1b");
  show_monster_knowledge();
  const auto &screens = screens_at_waits;
  // Eight keys give eight screens, and screens[n] shows the state after n keys. Thus screens[4]
  // follows "2262", with the cursor on the second dog, and screens[7] follows "2262482", just
  // before Escape.
  ASSERT_EQ(screens.size(), 8u);
  EXPECT_EQ(player->recall_race, dogs[0]);
  char name[160];
  copy_race_name(name, sizeof name, dogs[1]);
  const int second_dog_row = row_with(screens[4], name);
  EXPECT_EQ(second_dog_row, 7);
  // The cursor row is light blue: on the first dog after coming back to the group.
  copy_race_name(name, sizeof name, dogs[0]);
  EXPECT_EQ(row_with(screens[7], name), 6);
  // The offset of the name within the row serves as the screen column of the cell whose colour is
  // checked.
  const int col = static_cast<int>(screens[7][6].find(name));
  EXPECT_EQ(memory_term_display_cell(memory, col, 6).attribute, 14);
}

TEST_F(knowledge, APlayerGhostShowsItsName) {
  int ghost = 0;
  for (int r = 1; r < game_limits->monster_race_count - 1 && !ghost; r++)
    if (monster_race_array[r].flags[1] & RF2_PLAYER_GHOST) ghost = r;
  if (!ghost) GTEST_SKIP() << "no ghost race in the data";
  see(ghost);
  std::strcpy(ghost_name, "Frodo");
  // The race is already marked as seen, so the living count is what decides here: with 0 it is
  // left out, with 1 it is listed. TearDown restores the count.
  monster_race_array[ghost].alive_count = 0;
  std::vector<int> members;
  // Searches the groups from 1 on for the first whose symbols include the ghost's letter; 0 would
  // mean that none does.
  const int group = [&] {
    for (int g = 1; g < MONSTER_KNOWLEDGE_GROUP_COUNT; g++)
      if (std::strchr(monster_knowledge_groups[g].symbols, monster_race_array[ghost].default_char)) return g;
    return 0;
  }();
  collect_monsters_of_group(group, members, false);
  EXPECT_EQ(std::count(members.begin(), members.end(), ghost), 0) << "not on the level: not listed";
  monster_race_array[ghost].alive_count = 1;
  collect_monsters_of_group(group, members, false);
  EXPECT_EQ(std::count(members.begin(), members.end(), ghost), 1);
  // Walk down to its group and look at the list.
  std::string keys;
  for (int g = 1; g < group; g++) {
    std::vector<int> any;
    if (collect_monsters_of_group(g, any, true)) keys += '2';
  }
  answer_waits(keys + "\x1b");
  show_monster_knowledge();
  char race[160];
  copy_race_name(race, sizeof race, ghost);
  EXPECT_NE(row_with(screens_at_waits.back(), std::string(race) + "『Frodo』"), -1);
}

// Kills of 2, 7 and 0 go to three ordinary races, 1 to a unique and 9 to the last race entry. The
// screen must show 7 on row 2, 2 on row 3 and nothing on row 4, which proves both the falling
// order and that the other three are left out.
TEST_F(knowledge, KillCountsLeaveOutUniquesAndTheUnkilled) {
  std::vector<int> plain;
  for (int r = 1; r < game_limits->monster_race_count - 1 && plain.size() < 3; r++)
    if (!(monster_race_array[r].flags[0] & RF1_UNIQUE)) plain.push_back(r);
  const int unique = first_race(true);
  ASSERT_TRUE(unique);
  see(plain[0], 2);
  see(plain[1], 7);
  see(plain[2], 0);
  see(unique, 1);
  const int last = game_limits->monster_race_count - 1;
  // With 9 kills this entry would head the list if the count ran to the end of the race table.
  monster_lore_table[last].kills_this_character = 9;
  answer_waits("\x1b");
  show_kill_counts();
  ASSERT_EQ(screens_at_waits.size(), 1u);
  const std::vector<std::string> &rows = screens_at_waits[0];
  EXPECT_NE(rows[0].find("倒したモンスター"), std::string::npos);
  char name[160];
  copy_race_name(name, sizeof name, plain[1]);
  char line[200];
  // The whole row is compared, so the layout counts too: five spaces, the name padded to 40, two
  // spaces and the number right-aligned in 5.
  std::snprintf(line, sizeof line, "     %-40s  %5d", name, 7);
  EXPECT_EQ(rows[2], line);
  copy_race_name(name, sizeof name, plain[0]);
  std::snprintf(line, sizeof line, "     %-40s  %5d", name, 2);
  EXPECT_EQ(rows[3], line);
  EXPECT_EQ(rows[4], "");
}

// The same potion is looked up three times: unseen, seen but not aware, and both. It may appear
// only the third time, so neither flag is enough alone.
TEST_F(knowledge, KindsAreListedWhenSeenAndAware) {
  const int potion = kind_of(TVAL_POTION, 33);
  std::vector<int> members;
  collect_kinds_of_group(1, members);
  EXPECT_EQ(std::count(members.begin(), members.end(), potion), 0);
  object_kind_array[potion].seen = 1;
  collect_kinds_of_group(1, members);
  EXPECT_EQ(std::count(members.begin(), members.end(), potion), 0) << "seen, not aware";
  object_kind_array[potion].aware = 1;
  collect_kinds_of_group(1, members);
  EXPECT_EQ(std::count(members.begin(), members.end(), potion), 1);
  answer_waits("\x1b");
  show_object_knowledge();
  EXPECT_EQ(screens_at_waits[0][6].rfind("薬", 0), 0u);
  // The browser opens with its cursor on the first member, and that kind becomes the one to
  // recall.
  EXPECT_EQ(player->recall_kind, members[0]);
}

// Each row gives a kind and the values its example must have. Ring 30, for instance, expects
// to_hit 1 and to_dam 1 with the rest 0, while the sword row expects the object to be left as it
// was.
TEST_F(knowledge, ExampleObjectsOfAKind) {
  struct {
    uint8_t tval, sval;
    int pval, to_hit, to_dam, to_ac, timeout;
    uint32_t state;
  } cases[] = {
      {TVAL_LIGHT, 0, 0, 0, 0, 0, 1, 0},
      {TVAL_AMULET, 0, -1, 0, 0, -1, 0, OBJECT_STATE_CURSED | OBJECT_STATE_BROKEN},
      {TVAL_AMULET, 8, 1, 0, 0, 1, 0, 0},
      {TVAL_AMULET, 19, 1, 1, 1, 0, 0, 0},
      {TVAL_RING, 1, 0, 0, 0, 0, 0, OBJECT_STATE_CURSED},
      {TVAL_RING, 3, -1, 0, 0, 0, 0, OBJECT_STATE_CURSED | OBJECT_STATE_BROKEN},
      {TVAL_RING, 38, 0, 0, 0, 1, 0, 0},
      {TVAL_RING, 30, 0, 1, 1, 0, 0, 0},
      {TVAL_WAND, 4, 1, 0, 0, 0, 0, 0},
      {TVAL_SWORD, 4, 0, 0, 0, 0, 0, 0},
  };
  for (const auto &c : cases) {
    // The object starts zeroed, so anything other than 0 afterwards was written by the call under
    // test.
    object_record o{};
    o.tval = c.tval;
    o.sval = c.sval;
    prepare_kind_example_object(&o);
    // The casts make the message print numbers; an eight-bit value would be streamed as a
    // character.
    EXPECT_EQ(o.pval, c.pval) << int(c.tval) << "/" << int(c.sval);
    EXPECT_EQ(o.to_hit, c.to_hit) << int(c.tval) << "/" << int(c.sval);
    EXPECT_EQ(o.to_dam, c.to_dam) << int(c.tval) << "/" << int(c.sval);
    EXPECT_EQ(o.to_ac, c.to_ac) << int(c.tval) << "/" << int(c.sval);
    EXPECT_EQ(o.timeout, c.timeout) << int(c.tval) << "/" << int(c.sval);
    EXPECT_EQ(o.state, c.state) << int(c.tval) << "/" << int(c.sval);
  }
}

TEST_F(knowledge, TheMenuRingsForTheNotesAndTheHomeWhenThereAreNone) {
  // Runs the menu with the given keys and a closing Escape, then tells whether the newest message
  // is the invalid-key one. The log is rebuilt first, so a message from an earlier run cannot pass
  // for this one.
  const auto bell_after = [&](const std::string &keys) {
    clear_term();
    free_message_log();
    init_message_log();
    answer_waits(keys + "\x1b");
    cmd_knowledge_menu();
    return messages(1) == std::vector<std::string>{"無効なキーです！"};
  };
  set_option(OPT_ADULT_TAKE_NOTES, false);
  EXPECT_TRUE(bell_after("6"));
  EXPECT_TRUE(bell_after("7"));
  EXPECT_TRUE(bell_after("x"));

  // With notes and something at home both open their viewers.
  set_option(OPT_ADULT_TAKE_NOTES, true);
  ASSERT_NE(create_notes_file(), nullptr);
  write_note("家に帰った", 0);
  // Fourteen potions are two more than a page holds, so the home needs a second page. Its letters
  // restart at a, and "m) ", the thirteenth letter, must not turn up.
  for (int i = 0; i < 14; i++) store_array[STORE_HOME].stock[store_array[STORE_HOME].stock_count++] = make_object(TVAL_POTION, 33);
  // The first two Escapes close the notes and the home viewer, each returning to the menu, and the
  // last one leaves the menu.
  answer_waits("6\x1b" "7\x1b" "\x1b");
  cmd_knowledge_menu();
  close_and_delete_notes_file();
  bool notes_shown = false, home_shown = false;
  for (const auto &rows : screens_at_waits) {
    if (rows[0].find("メモ") != std::string::npos && row_with(rows, "家に帰った") >= 0) notes_shown = true;
    if (rows[0].find("我が家のアイテム") != std::string::npos && row_with(rows, "( 1 ページ )") >= 0) {
      home_shown = true;
      // Letters start again on every page of twelve.
      EXPECT_EQ(row_with(rows, "m) "), -1);
    }
  }
  EXPECT_TRUE(notes_shown);
  EXPECT_TRUE(home_shown);
  EXPECT_EQ(notes_file, nullptr);
}

}  // namespace
