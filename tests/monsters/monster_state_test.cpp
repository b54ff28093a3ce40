// Monster state changes: haste, slow and fear timers, pain messages and learning the
// player's defences.
#include <string>
#include <vector>

#include "data/flag_names.h"
#include "monster_fixture.h"
#include "monsters/place_monster.h"
#include "player/player.h"
#include "support/random.h"

namespace {

using MonsterState = MonsterWorld;

// Checks the routines that change a monster's condition: the haste, slow and fear timers, the pain
// messages, and the memory of the player's defences. Each test adds monsters, calls the routine
// with a monster index, then reads the record in monster_list or the message log. Speed, min_range
// and learned_defences are side effects of these calls, so the order of calls within a test
// matters.
TEST_F(MonsterState, HasteAndSlowAnnounceStartAndEndAndSetTheSpeed) {
  int m = add(RACE_ORC, 3, 3);
  monster_list[m].visible = 1;  // named, not "something"
  set_monster_haste_turns(m, 10, true);
  EXPECT_EQ(monster_list[m].speed, 120);
  // Already hasted, so the speed is not raised a second time and no message appears.
  set_monster_haste_turns(m, 5, true);  // only the timer
  EXPECT_EQ(monster_list[m].haste_turns, 5);
  // The false argument keeps this change silent, which is why no line about becoming slow is in
  // the expected messages. The speed goes from 120 to 110.
  set_monster_slow_turns(m, 8, false);
  EXPECT_EQ(monster_list[m].speed, 110);
  // Ending haste takes the speed to 100, and ending slow brings it back to 110.
  set_monster_haste_turns(m, 0, true);
  set_monster_slow_turns(m, 0, true);
  EXPECT_EQ(monster_list[m].speed, 110);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Orcの動きが速くなった。", "Orcはもう速くない。", "Orcはもう遅くない。"}));
}

TEST_F(MonsterState, FearIsRefusedByNoFearAndMayDriveTheMonsterFar) {
  int m = add(RACE_ORC, 3, 3);
  set_monster_fear_turns(m, 12, true);
  EXPECT_EQ(monster_list[m].fear, 12);
  EXPECT_EQ(monster_list[m].min_range, 100);
  // The timer is the same 12, but with false the minimum range is worked out again and the 100 is
  // dropped.
  set_monster_fear_turns(m, 12, false);
  EXPECT_EQ(monster_list[m].min_range, 0);
  set_monster_fear_turns(m, 0, true);
  EXPECT_EQ(monster_list[m].min_range, 0);
  races[RACE_ORC].flags[2] |= RF3_NO_FEAR;
  set_monster_fear_turns(m, 12, true);
  EXPECT_EQ(monster_list[m].fear, 0);
  EXPECT_EQ(monster_list[m].min_range, 0);
}

TEST_F(MonsterState, PainMessagesByBandAndSymbol) {
  int m = add(RACE_ORC, 3, 3);  // 'o': any other symbol
  monster_list[m].visible = 1;
  // hp is what is left after the hit. The message depends on p = 100 * hp / (hp + damage); most
  // rows add up to 100 so that p equals hp. Rows 96 and 95, and 76 and 75, sit on either side of a
  // band edge. Zero damage has its own message, although p would be 100.
  struct pain_case {
    char symbol;
    int hp, damage;
    const char *text;
  } cases[] = {
      {'o', 96, 4, "Orcは攻撃に肩をすくめた。"},  // p = 96
      {'o', 95, 5, "Orcは痛みでうなった。"},      // p = 95
      {'o', 76, 24, "Orcは痛みでうなった。"},
      {'o', 75, 25, "Orcは痛みで叫んだ。"},
      {'o', 36, 64, "Orcは痛みで絶叫した。"},
      {'o', 21, 79, "Orcは苦痛のあまり絶叫した。"},
      {'o', 11, 89, "Orcは苦痛でもだえ苦しんだ。"},
      {'o', 10, 90, "Orcは弱々しく叫んだ。"},
      {'o', 10, 0, "Orcはダメージを受けていない。"},
      {'f', 10, 90, "Orcは哀れにもミーミー鳴いた。"},
      {'F', 11, 89, "Orc苦痛のあまり痙攣した。"},
      {'s', 10, 90, "Orcは崩れた。"},
      {'Q', 96, 4, "Orcはほとんど気にとめていない。"},
  };
  for (const pain_case &c : cases) {
    races[RACE_ORC].default_char = static_cast<uint8_t>(c.symbol);
    monster_list[m].hp = static_cast<int16_t>(c.hp);
    report_monster_pain(m, c.damage);
    // A repeated message is counted on the last line (" <2x>").
    EXPECT_EQ(messages().back().rfind(c.text, 0), 0u) << c.symbol << " " << c.hp << " " << c.damage;
  }
  // Back to 'o', so the mimic flag alone accounts for the different message.
  races[RACE_ORC].default_char = 'o';
  races[RACE_ORC].flags[0] |= RF1_CHAR_MIMIC;
  monster_list[m].hp = 75;
  report_monster_pain(m, 25);
  EXPECT_EQ(messages().back(), "Orcは怒って尾を立てた。") << "mimics hiss like reptiles";
  size_t before = messages().size();
  // -5 + 5 makes the hit points before the hit 0, which cannot serve as a divisor.
  monster_list[m].hp = -5;
  report_monster_pain(m, 5);  // no hit points to compare with: no message
  EXPECT_EQ(messages().size(), before);
}

TEST_F(MonsterState, StupidNeverLearnsSmartAlwaysOthersHalfTheTime) {
  player->resist_fire = 1;
  races[RACE_ORC].flags[1] = RF2_STUPID;
  int stupid = add(RACE_ORC, 3, 3);
  int smart = add(RACE_WEIRD, 3, 4);  // SMART
  int plain = add(RACE_COLD, 3, 5);
  int plain_learned = 0;
  for (int i = 0; i < 1000; i++) {
    // Cleared on each pass, since a bit learned once would otherwise be counted in all later
    // passes.
    monster_list[plain].learned_defences = 0;
    monster_learn_player_resistance(stupid, 18);
    monster_learn_player_resistance(smart, 18);
    monster_learn_player_resistance(plain, 18);
    if (monster_list[plain].learned_defences & DEFENCE_RESIST_FIRE) plain_learned++;
  }
  EXPECT_EQ(monster_list[stupid].learned_defences, 0u);
  EXPECT_EQ(monster_list[smart].learned_defences, DEFENCE_RESIST_FIRE);
  // The standard deviation of 1000 even draws is about 16, so a margin of 70 is over four of them.
  EXPECT_NEAR(plain_learned, 500, 70);
}

TEST_F(MonsterState, LearnedBitsFollowTheDefencesExceptSetOnlyOnes) {
  int m = add(RACE_WEIRD, 3, 3);
  monster_record &monster = monster_list[m];
  player->immune_cold = 1;
  player->cold_resist_turns = 5;
  // A save of 100 meets both thresholds, so SAVE_75 and SAVE_100 are learned together.
  player->skill_save = 100;
  player->resist_nexus = 1;
  monster_learn_player_resistance(m, 19);
  EXPECT_EQ(monster.learned_defences, DEFENCE_IMMUNE_COLD | DEFENCE_TEMP_COLD);
  monster_learn_player_resistance(m, 47);
  EXPECT_EQ(monster.learned_defences,
            DEFENCE_IMMUNE_COLD | DEFENCE_TEMP_COLD | DEFENCE_SAVE_75 | DEFENCE_SAVE_100 | DEFENCE_RESIST_NEXUS);
  // The player loses them: set-only kinds keep the bits, the others clear theirs.
  *player = player_record{};
  // Kind 47 taught the save and nexus bits but does not take them away. Kind 39 below does clear
  // the save bits once the skill is gone.
  monster_learn_player_resistance(m, 47);
  EXPECT_TRUE(monster.learned_defences & DEFENCE_SAVE_100);
  EXPECT_TRUE(monster.learned_defences & DEFENCE_RESIST_NEXUS);
  monster_learn_player_resistance(m, 39);
  EXPECT_FALSE(monster.learned_defences & (DEFENCE_SAVE_75 | DEFENCE_SAVE_100));
  // By now the two cold bits are gone as well, which leaves just the nexus bit that was never
  // cleared.
  monster_learn_player_resistance(m, 42);
  EXPECT_EQ(monster.learned_defences, DEFENCE_RESIST_NEXUS);
  player->max_mana = 0;
  monster_learn_player_resistance(m, 15);
  // This bit records something the player lacks, so it is set by a maximum of 0.
  EXPECT_TRUE(monster.learned_defences & DEFENCE_NO_MANA);
  monster_learn_player_resistance(m, 40);  // missiles: nothing to learn
  EXPECT_EQ(monster.learned_defences, DEFENCE_RESIST_NEXUS | DEFENCE_NO_MANA);
}

}  // namespace
