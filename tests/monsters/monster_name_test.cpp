// Monster names in every form, the visible-monster list, and lore from probing and drops.
#include <string>
#include <vector>

#include "data/flag_names.h"
#include "monster_fixture.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_name.h"
#include "player/options.h"
#include "player/player.h"
#include "terminal/memory_term.h"
#include "terminal/term.h"

namespace {

// Compares the exact text of monster names, the visible-monster list and the stored lore with
// expected values. A test adds monsters through the fixture, sets fields such as visible straight
// in monster_list, then calls the routine. Terminals, race names and ghost_name are globals, so a
// test that points them at its own data has to restore them or use storage that outlives it.
class MonsterNames : public MonsterWorld {
 protected:
  void SetUp() override {
    MonsterWorld::SetUp();
    races[RACE_UNIQUE].flags[0] |= RF1_MALE;
    races[RACE_QUESTOR].flags[0] |= RF1_FEMALE;
  }
  static std::string name(int m, int mode) {
    char buffer[80];
    build_monster_name(buffer, sizeof buffer, m, mode);
    return buffer;
  }
};

// As the rows show, the low two bits pick the form: 0 plain, 2 possessive, 3 reflexive. Bit 0x10
// asks for pronouns when unseen and 0x20 when seen, so 0x10 on a seen monster still gives the
// name. 0x80 names an unseen monster, 0x40 hides a seen one, and 0x04 switches to the other set of
// indefinite words.
TEST_F(MonsterNames, TheFormsTable) {
  int it = add(RACE_ORC, 5, 5);
  int he = add(RACE_UNIQUE, 5, 6);
  int she = add(RACE_QUESTOR, 5, 7);
  struct form {
    int which;  // 0 it, 1 he, 2 she
    bool visible;
    int mode;
    const char *text;
  } forms[] = {
      // Unseen: the indefinite words, or pronouns when asked.
      {0, false, 0x00, "何か"},     {0, false, 0x02, "何かの"},     {0, false, 0x03, "何か自身"},
      {0, false, 0x07, "それ自身"}, {1, false, 0x00, "何か"},       {1, false, 0x12, "彼の"},
      {1, false, 0x13, "彼自身"},   {1, false, 0x14, "誰か"},       {1, false, 0x16, "誰かの"},
      {2, false, 0x11, "彼女"},     {2, false, 0x12, "彼女の"},     {2, false, 0x17, "彼女自身"},
      {0, false, 0x12, "何かの"},   {0, false, 0x80, "orc"},
      // Seen: the name, its possessive, the reflexive by sex, pronouns when asked.
      {0, true, 0x00, "orc"},       {0, true, 0x02, "orcの"},       {0, true, 0x03, "それ自身"},
      {1, true, 0x03, "彼自身"},    {2, true, 0x03, "彼女自身"},    {1, true, 0x20, "彼"},
      {2, true, 0x22, "彼女の"},    {1, true, 0x10, "orc"},         {1, true, 0x40, "何か"},
  };
  const int slots[3] = {it, he, she};
  for (const form &f : forms) {
    monster_list[slots[f.which]].visible = f.visible;
    EXPECT_EQ(name(slots[f.which], f.mode), f.text) << f.which << (f.visible ? " seen" : " unseen") << " mode " << f.mode;
  }
}

TEST_F(MonsterNames, GhostsOffPanelAndLanguage) {
  static char names[] = "\0orc\0オーク\0";
  monster_race_names = names;
  // Offset 5 skips the leading null, "orc" and its terminator. The array is static because the
  // global still points at it after the test body ends.
  races[RACE_ORC].name_jp = 5;
  int orc = add(RACE_ORC, 5, 5);
  monster_list[orc].visible = 1;
  EXPECT_EQ(name(orc, 0), "オーク");
  set_option(OPT_ENGLISH_MONSTER, true);
  EXPECT_EQ(name(orc, 0), "orc");
  set_option(OPT_ENGLISH_MONSTER, false);

  std::snprintf(ghost_name, sizeof ghost_name, "%s", "Fred");
  int ghost = add(RACE_GHOST, 6, 6);
  monster_list[ghost].visible = 1;
  EXPECT_EQ(name(ghost, 0x02), "orc『Fred』の");

  // An 80 x 24 main terminal shows 22 rows and 66 columns of the level from the panel's corner.
  term_record main{};
  main.width = 80;
  main.height = 24;
  term_list[0] = &main;
  player->panel_row = 0;
  player->panel_col = 0;
  EXPECT_EQ(name(orc, 0), "オーク");
  // The panel now covers columns 10 to 75, so the orc in column 5 is outside it. The suffix goes
  // after the possessive, not before.
  player->panel_col = 10;
  EXPECT_EQ(name(orc, 0), "オーク (画面外)");
  EXPECT_EQ(name(orc, 0x02), "オークの (画面外)");
  // main is a local, so the global must stop pointing at it before the test returns.
  term_list[0] = &screen.term;
  ghost_name[0] = 0;
}

TEST_F(MonsterNames, TheVisibleListCountsByRace) {
  memory_term window;
  memory_term_init(&window, 40, 6, 64);
  // The list is drawn on the active terminal, so the window has to be active before the call and
  // while its cells are read.
  activate_term(&window.term);
  for (int x = 3; x <= 5; x++) monster_list[add(RACE_ORC, 4, x)].visible = 1;
  add(RACE_ORC, 6, 6);                                  // unseen
  monster_list[add(RACE_LIGHT, 7, 7)].visible = 1;
  int mimic = add(RACE_COLD, 8, 8);
  monster_list[mimic].visible = 1;
  monster_list[mimic].mimic_kind = KIND_POTION;         // still looks like a potion
  races[RACE_ORC].default_char = races[RACE_ORC].display_char = 'o';
  show_visible_monster_list();
  // Trims the padding. On a blank row the search returns npos, and npos + 1 wraps to 0, which
  // gives an empty string.
  auto row = [&](int r) {
    std::string text;
    for (int c = 0; c < 40; c++) {
      uint8_t a;
      char ch;
      get_term_cell(c, r, &a, &ch);
      text += ch;
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(row(0), "orc ('o')/('o'):[3]");
  EXPECT_EQ(row(1), "orc ('h')/('h'):[1]");
  EXPECT_EQ(row(2), "");
  // Switch away first, so that the active terminal is not the one being torn down.
  activate_term(&screen.term);
  memory_term_nuke(&window);
}

TEST_F(MonsterNames, ProbingNeverPassesTheCaps) {
  races[RACE_ORC].blows[0] = {1, 1, 1, 8};
  races[RACE_ORC].flags[0] |= RF1_DROP_1D2 | RF1_DROP_90 | RF1_ONLY_GOLD;
  races[RACE_ORC].flags[2] |= RF3_ORC;
  races[RACE_ORC].spell_flags[0] = 0x1;
  int m = add(RACE_ORC, 5, 5);
  player->recall_race = RACE_ORC;
  for (int i = 0; i < 2000; i++) probe_monster_lore(m);
  const monster_lore &lore = *lore_of_race(RACE_ORC);
  EXPECT_LE(lore.sightings, 32767);
  EXPECT_GT(lore.sightings, 32600);
  EXPECT_LE(lore.spells_seen, 255);
  // Closing half the gap to 255 gives 127, 191, 223, 239, 247, 251, 253, 254; then 1 / 2 is 0 and
  // it stays there.
  EXPECT_EQ(lore.blows_seen[0], 254) << "halving what is missing stops one short";
  EXPECT_EQ(lore.blows_seen[1], 0);
  // DROP_1D2 can give 2 and DROP_90 one more, and ONLY_GOLD books all 3 as gold.
  EXPECT_EQ(lore.gold_drops_seen, 3);
  EXPECT_EQ(lore.item_drops_seen, 0) << "ONLY_GOLD";
  EXPECT_EQ(lore.wakes_seen, 255);
  EXPECT_EQ(lore.known_flags[2], RF3_ORC);
  // Spell flags follow the three race flag words in known_flags, so spell_flags[0] lands in index
  // 3.
  EXPECT_EQ(lore.known_flags[3], 0x1u);
  EXPECT_TRUE(player->pending_window_flags & window_monster_recall);

  // Drops seen raise the counts and teach the drop qualities the race has.
  races[RACE_UNIQUE].flags[0] |= RF1_DROP_GOOD;
  int u = add(RACE_UNIQUE, 6, 6);
  learn_monster_drops(u, 2, 1);
  // The smaller second drop leaves 2 and 1 in place: the counts keep the largest drop seen, not a
  // sum.
  learn_monster_drops(u, 1, 0);
  EXPECT_EQ(lore_of_race(RACE_UNIQUE)->item_drops_seen, 2);
  EXPECT_EQ(lore_of_race(RACE_UNIQUE)->gold_drops_seen, 1);
  EXPECT_EQ(lore_of_race(RACE_UNIQUE)->known_flags[0], RF1_DROP_GOOD);
}

}  // namespace
