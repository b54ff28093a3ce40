// Spells and prayers in a whole game: the books, the failure chance, the spell list, study,
// casting and praying, and the spells' info texts.
#include <set>
#include <string>
#include <vector>

#include "commands/spell_books.h"
#include "commands/spell_effects.h"
#include "data/flag_names.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "interface/screen_text.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "testing/random_sequence.h"
#include "testing/world/game_world.h"

namespace {

// The tests put a character on a small drawn level, queue keys for the prompts, run one command
// and then read the global player, the message log or the screen. caster prepares a spell user and
// run issues the command, so most command tests are a caster call followed by type and run. Others
// set player fields directly and call the spell functions without a command. The class table is
// shared by all tests, so a test that edits an entry has to put it back.
constexpr int HUMAN = 0, WARRIOR = 0, MAGE = 1, PRIEST = 2;

// The fixture gives each test the same level, with open floor to the character's right for aimed
// spells.
class spells : public game_world {
 protected:
  void SetUp() override {
    game_world::SetUp();
    draw_level({"XXXXXXXXXXXX",
                "X..........X",
                "X.@........X",
                "X..........X",
                "XXXXXXXXXXXX"});
    // The repeat record is global, so it would otherwise carry keys over from an earlier test.
    repeat_buffer = repeat_buffer_record{};
  }
  // A caster of the class with its first book, the mana to spare and every spell learned.
  void caster(int player_class, bool learned = true) {
    make_character(HUMAN, player_class, 18);
    // Unlearned casters stay at their starting level, which the study test needs to find a spell
    // that is still too high.
    if (learned) {
      player->exp = player->max_exp = experience_for_level(10);
      check_experience_level();
    }
    const int tval = player_class == PRIEST ? TVAL_PRAYER_BOOK : TVAL_MAGIC_BOOK;
    carry(make_object(tval, 0));
    // The casting stat at its best: no spell of the class fails (all of them have ZERO_FAIL).
    const int stat = p_class_array[player_class].spell_stat;
    // Current and maximum are set together, and the bonus update is requested because the failure
    // chance reads the derived stat index, not these values.
    player->stat_cur[stat] = player->stat_max[stat] = 238;
    player->pending_update_flags |= update_bonuses;
    settle();
    player->max_mana = player->mana = 50;
    if (!learned) return;
    // The first book's first spells, learned in order.
    for (int spell = 0; spell < 5; spell++) {
      // State and order must agree: spell 3, for example, is marked learned and also stands at
      // position 3 of the order.
      player->spell_state[spell] = SPELL_LEARNED;
      player->spell_order[spell] = static_cast<uint8_t>(spell);
    }
    player->pending_update_flags |= update_spells;
    settle();
    // Mana is set again after the second settle, so a test can count on exactly 50 whatever the
    // spell update did to it.
    player->mana = 50;
  }
  // Restoring here instead of at the end of the test also covers a test that stops early, since
  // the class table outlives the fixture.
  void TearDown() override {
    if (saved_fail >= 0) p_class_array[MAGE].spells[0].fail = static_cast<uint8_t>(saved_fail);
    game_world::TearDown();
  }
  // A negative value means the table was not touched; a real failure value is never negative.
  int saved_fail = -1;
  // Runs a command as the dispatcher would: a fresh repeat record, no energy used yet.
  static void run(void (*command)()) {
    repeat_buffer = repeat_buffer_record{};
    // Zeroing first lets a test read 0 as no time taken and 100 as a full turn, for this command
    // alone.
    player->energy_used = 0;
    command();
    settle();
  }
  // Returns a reference into the shared table, so writes through it last until they are undone.
  static p_class_record &class_record(int c) { return p_class_array[c]; }
};

// Each case changes one thing from the first, which gives 16. An empty mana pool adds 5 (21), an
// unsuitable weapon 25 (41), a stun of 50 adds 15 (31) and a stun of 51 adds 25 (41). The best
// stat index reaches 0 only with the zero-fail flag and stops at 5 without it, and the worst index
// is held at 95.
TEST_F(spells, TheFailureChanceFollowsLevelStatManaStunAndWeapon) {
  make_character(HUMAN, MAGE);
  p_class_record &mage = class_record(MAGE);
  const class_spell saved = mage.spells[0];
  const uint32_t saved_flags = mage.flags;
  mage.spells[0] = {1, 1, 23, 1};
  struct chance_case {
    int level, index, mana, stun;
    bool zero_fail, unsuitable;
    int expected;
  } cases[] = {
      {1, 10, 10, 0, true, false, 16},  {1, 37, 10, 0, true, false, 0},  {1, 37, 10, 0, false, false, 5},
      {1, 0, 10, 0, true, false, 95},   {11, 10, 10, 0, true, false, 11}, {1, 10, 0, 0, true, false, 21},
      {1, 10, 10, 0, true, true, 41},   {1, 10, 10, 50, true, false, 31}, {1, 10, 10, 51, true, false, 41},
  };
  for (const chance_case &c : cases) {
    player->char_level = static_cast<int16_t>(c.level);
    // The index is written directly, and nothing settles before the check, so no recalculation can
    // replace it.
    player->stat_index[mage.spell_stat] = static_cast<int16_t>(c.index);
    player->mana = static_cast<int16_t>(c.mana);
    player->stun_level = static_cast<int16_t>(c.stun);
    player->weapon_unsuitable = c.unsuitable;
    // Both branches start from the saved flags, so only the zero-fail bit differs between cases.
    mage.flags = c.zero_fail ? (saved_flags | CF_ZERO_FAIL) : (saved_flags & ~CF_ZERO_FAIL);
    EXPECT_EQ(spell_failure_chance(0), c.expected)
        << "level " << c.level << " index " << c.index << " mana " << c.mana << " stun " << c.stun;
  }
  mage.spells[0] = saved;
  mage.flags = saved_flags;
  // A class without spells gets a certain failure and no spell in any slot asked for.
  make_character(HUMAN, WARRIOR);
  EXPECT_EQ(spell_failure_chance(0), 100);
  EXPECT_EQ(spell_in_book(0, 0), -1);
}

TEST_F(spells, EverySpellOfARealmIsInExactlyOneBook) {
  for (int c : {MAGE, PRIEST}) {
    make_character(HUMAN, c);
    // A multiset keeps duplicates, so a spell placed in two books shows up as a count of 2.
    std::multiset<int> found;
    for (int book = 0; book < BOOKS_IN_REALM; book++)
      for (int slot = 0; slot < SPELLS_IN_BOOK; slot++)
        if (spell_in_book(book, slot) >= 0) found.insert(spell_in_book(book, slot));
    // Spell numbers start at 0, so the totals are 65 for the mage and 59 for the priest. Matching
    // the total as well as each count rules out a stray number above the last.
    const int last = c == MAGE ? 64 : 58;
    EXPECT_EQ(static_cast<int>(found.size()), last + 1);
    for (int spell = 0; spell <= last; spell++) EXPECT_EQ(found.count(spell), 1u) << "class " << c << " spell " << spell;
    EXPECT_EQ(spell_in_book(0, 9), -1);
    EXPECT_EQ(spell_in_book(9, 0), -1);
  }
  // Prayer 60 has a placeholder name and prayer 64 an empty one, while 64 is still a real spell in
  // the magic realm.
  EXPECT_STREQ(spell_name_text(TVAL_PRAYER_BOOK, 60), "(空白)");
  EXPECT_STREQ(spell_name_text(TVAL_PRAYER_BOOK, 64), "");
  EXPECT_STREQ(spell_name_text(TVAL_MAGIC_BOOK, 64), "大量鑑定");
}

TEST_F(spells, AMageChoosesWhatToStudyAPriestIsGiven) {
  caster(MAGE, false);
  // Two are allowed so that one remains after the first is learned, as the last message of this
  // part reports.
  player->spells_to_learn = 2;
  type("ab");  // the book, then a spell above the character's level (the bell drops typed keys)
  answer_waits("a");  // Magic Missile
  run(cmd_study);
  EXPECT_EQ(player->energy_used, 100);
  EXPECT_TRUE(message_logged("その呪文を学ぶことはできません。"));

  EXPECT_TRUE(player->spell_state[0] & SPELL_LEARNED);
  EXPECT_EQ(player->spell_order[0], 0);
  EXPECT_TRUE(message_logged("マジック・ミサイルの呪文を学んだ。"));
  EXPECT_TRUE(message_logged("まだ 1 個の呪文を学べる。"));

  // Nothing left to learn: no time taken.
  player->spells_to_learn = 0;
  // No keys are queued, because the command refuses before it asks for a book.
  run(cmd_study);
  EXPECT_EQ(player->energy_used, 0);
  EXPECT_TRUE(message_logged("新しい呪文を覚えることはできない！"));

  caster(PRIEST, false);
  player->spells_to_learn = 1;
  // Only the book is typed; the prayer is not the player's choice, so either of two messages is
  // accepted below.
  type("a");
  run(cmd_study);
  int learned = 0;
  for (uint8_t state : player->spell_state) learned += (state & SPELL_LEARNED) != 0;
  EXPECT_EQ(learned, 1);
  EXPECT_TRUE(message_logged("軽傷の治癒の祈りを学んだ。") || message_logged("邪悪存在感知の祈りを学んだ。"));
  // A book whose spells are all learned or too high.
  for (int spell = 0; spell < PLAYER_SPELL_COUNT; spell++) player->spell_state[spell] |= SPELL_LEARNED;
  // One prayer must still be owed, or the command would stop at the earlier refusal and never look
  // into the book.
  player->spells_to_learn = 1;
  type("a");
  run(cmd_study);

  EXPECT_EQ(player->energy_used, 0);
  EXPECT_TRUE(message_logged("その本には学ぶべき祈りがない。"));
}

TEST_F(spells, AnEscapedAimCostsNothingAndAFailureCostsBoth) {
  caster(MAGE);
  // Book, spell, then escape at the direction prompt.
  type("aa\x1b");
  run(cmd_cast_spell);
  EXPECT_EQ(player->energy_used, 0);
  EXPECT_EQ(player->mana, 50);

  saved_fail = class_record(MAGE).spells[0].fail;
  class_record(MAGE).spells[0].fail = 250;  // fails 95 times in 100
  start_random_sequence(3);
  bool failed = false;
  // Stops at the first failure. The energy and mana checks inside the loop hold for a cast that
  // succeeds as well as for one that fails.
  for (int i = 0; i < 10 && !failed; i++) {
    type("aa6");
    const int mana = player->mana;
    run(cmd_cast_spell);
    failed = message_logged("呪文を唱えるのに失敗した！");
    EXPECT_EQ(player->energy_used, 100);
    EXPECT_EQ(player->mana, mana - class_record(MAGE).spells[0].mana);
  }
  EXPECT_TRUE(failed);
}

TEST_F(spells, TheFirstCastTeachesAndOverexertionFaints) {
  caster(MAGE);
  const int exp = player->exp;
  type("ab");
  run(cmd_cast_spell);  // detect monsters
  EXPECT_TRUE(player->spell_state[1] & SPELL_CAST);
  const int first_gain = player->exp - exp;
  // The gain is the spell's level times its experience value, paid when the cast flag is first
  // set.
  EXPECT_EQ(first_gain, class_record(MAGE).spells[1].level * class_record(MAGE).spells[1].exp);
  type("ab");
  run(cmd_cast_spell);
  EXPECT_EQ(player->exp - exp, first_gain) << "only the first cast teaches";

  player->mana = 0;
  type("ab");
  answer_waits("y");  // the shortfall flushes the typed keys before asking
  run(cmd_cast_spell);
  EXPECT_EQ(player->energy_used, 100);
  // The shortfall is not carried as a debt: mana stays at 0 and the price is the faint.
  EXPECT_EQ(player->mana, 0);
  EXPECT_GT(player->paralyzed_turns, 0);
  EXPECT_TRUE(message_logged("精神を集中しすぎて気を失ってしまった！"));
}

TEST_F(spells, TheWrongRealmBlindnessAndConfusionRefuse) {
  caster(MAGE);
  run(cmd_pray);
  EXPECT_TRUE(message_logged("心から唱えれば、祈りが神に届くこともある。"));
  set_blind_turns(5);
  run(cmd_cast_spell);
  EXPECT_TRUE(message_logged("目が見えない！"));
  // Blindness is lifted before confusion is set, so the next refusal can only come from confusion.
  set_blind_turns(0);
  set_confused_turns(5);
  run(cmd_cast_spell);
  EXPECT_TRUE(message_logged("混乱して唱えられない！"));
  // run resets the energy each time, so this speaks for the confused cast only.
  EXPECT_EQ(player->energy_used, 0);
  make_character(HUMAN, WARRIOR);
  run(cmd_browse_book);
  EXPECT_TRUE(message_logged("本を読むことができない！"));
}

TEST_F(spells, TheSpellListShowsEachSpellsState) {
  caster(MAGE, false);
  player->spell_state[0] = SPELL_LEARNED | SPELL_CAST;
  player->spell_state[1] = SPELL_LEARNED;
  player->spell_state[2] = SPELL_FORGOTTEN;
  // Five spells for five states: tried, learned but untried, forgotten, unknown, and too high for
  // level 5. The heading takes row 1, so the entries fill rows 2 to 6.
  const int spells_shown[] = {0, 1, 2, 3, 8};
  player->char_level = 5;
  print_spell_list(spells_shown, 5, 1, 0);
  settle();
  EXPECT_NE(screen_row(1).find("名前"), std::string::npos);
  EXPECT_NE(screen_row(2).find("a) マジック・ミサイル"), std::string::npos);
  EXPECT_NE(screen_row(2).find(" 損傷:3d4"), std::string::npos) << world_utf8(screen_row(2));
  EXPECT_NE(screen_row(3).find(" 未経験"), std::string::npos);
  EXPECT_NE(screen_row(4).find(" 忘却"), std::string::npos);
  EXPECT_NE(screen_row(5).find(" 未知"), std::string::npos) << world_utf8(screen_row(5));
  EXPECT_NE(screen_row(6).find(" 困難"), std::string::npos) << world_utf8(screen_row(6));
}

// The same spell is asked at levels 1 and 40 to show the dice growing, as from 3d4 to 10d4. A
// spell without numbers, such as spell 1, gives an empty text.
TEST_F(spells, InfoTextsFollowTheLevel) {
  make_character(HUMAN, MAGE);
  struct info_case {
    int realm, spell, level;
    const char *text;
  } cases[] = {
      {TVAL_MAGIC_BOOK, 0, 1, " 損傷:3d4"},   {TVAL_MAGIC_BOOK, 0, 40, " 損傷:10d4"},
      {TVAL_MAGIC_BOOK, 21, 1, " 損傷:5d8"},  {TVAL_MAGIC_BOOK, 21, 40, " 損傷:14d8"},
      {TVAL_MAGIC_BOOK, 43, 40, " 損傷:50x4"}, {TVAL_MAGIC_BOOK, 14, 40, " 範囲:200"},
      {TVAL_MAGIC_BOOK, 1, 40, ""},
  };
  for (const info_case &c : cases) {
    player->char_level = static_cast<int16_t>(c.level);
    EXPECT_STREQ(build_spell_info(c.spell, c.realm), c.text) << c.spell << " at " << c.level;
  }
  make_character(HUMAN, PRIEST);  // a class that blesses its weapons
  // At level 40 the fixed part of prayer 17 is 60, one and a half times the level; for prayer 6 it
  // is 20, half the level.
  player->char_level = 40;
  EXPECT_STREQ(build_spell_info(17, TVAL_PRAYER_BOOK), " 60+3d6");
  EXPECT_STREQ(build_spell_info(6, TVAL_PRAYER_BOOK), " 20+2d4");
  EXPECT_STREQ(build_spell_info(26, TVAL_PRAYER_BOOK), " 損傷:d120");
}

TEST_F(spells, TheBlankPrayersSucceedAndDoNothing) {
  caster(PRIEST);
  // These numbers lie past 58, the last prayer found in a book, so they are cast by a direct call.
  // A result of 1 is the success value.
  for (int spell = 59; spell <= 63; spell++) EXPECT_EQ(cast_prayer_book_spell(spell), 1);
}

TEST_F(spells, AMagicMissileKillsAMonsterInItsWay) {
  caster(MAGE);
  monster_record record{};
  record.race = 1;
  // One hit point means the lowest damage roll still kills.
  record.hp = record.max_hp = 1;
  record.speed = 110;
  const int m = install_monster_record(player->row, player->col + 3, &record);
  // The index is used on the monster list below, so the test must stop if no monster was placed.
  ASSERT_GT(m, 0);
  type("aa6");
  run(cmd_cast_spell);
  // A race of 0 marks the monster's record as free again.
  EXPECT_EQ(monster_list[m].race, 0) << "killed";
  EXPECT_EQ(player->energy_used, 100);
}

}  // namespace
