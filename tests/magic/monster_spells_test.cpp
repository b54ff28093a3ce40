// Monster spells: the choice and its filters, what the monster believes of the player, the
// damage rolls, and the casting of bolts, balls, breaths, the lash, self-help and curses.
#include <set>
#include <string>

#include "data/flag_names.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "magic/projection.h"
#include "magic_fixture.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_spell_choice.h"
#include "monsters/monster_spell_tables.h"
#include "monsters/monster_spells.h"
#include "monsters/place_monster.h"
#include "player/player.h"
#include "testing/random_sequence.h"

namespace {

// Drives the monster spell code on the fixture's level: choose_monster_spell for the choice, the
// damage functions for the numbers and cast_monster_spell for the outcome. The caster helper
// writes spells, power and mana into the shared plain race and then places a monster of it, so a
// later call changes the spells of plain monsters already standing. Level and race flags are set
// through races, outside the helper. The choices helper gathers many random picks into a set,
// which lets a test state what can come up and what can't. Tests with several situations clear the
// monsters in between.
class MonsterSpells : public MagicWorld {
 protected:
  // A caster of the plain race with the spells (bits of the four words), power and mana.
  int caster(int y, int x, uint32_t w4, uint32_t w5, uint32_t w6, uint32_t w7, int power = 10, int mana = 50) {
    monster_race &r = races[RACE_PLAIN];
    r.spell_flags[0] = w4;
    r.spell_flags[1] = w5;
    r.spell_flags[2] = w6;
    r.spell_flags[3] = w7;
    // Power and mana are stored in eight bits, so arguments must stay within 0 to 255; the largest
    // mana used here is 200.
    r.spell_power = static_cast<uint8_t>(power);
    r.max_mana = static_cast<uint8_t>(mana);
    r.spell_chance = 100;
    const int m = add_monster(RACE_PLAIN, y, x);
    monster_list[m].mana = static_cast<uint8_t>(mana);
    // The stored distance is worked out from the two grids, so the record agrees with where the
    // caster was put.
    monster_list[m].distance = static_cast<uint8_t>(grid_distance(y, x, player->row, player->col));
    return m;
  }
  // The spells chosen over many tries (0 for none).
  static std::set<int> choices(int m, int tries = 400) {
    // With 400 tries a spell picked one time in twenty is missed with a chance of about one in a
    // billion (0.95 to the power 400), so absence from the set is meaningful.
    std::set<int> out;
    for (int i = 0; i < tries; i++) {
      int y, x;
      // The aim grid returned through y and x is dropped, since these tests ask for the spell
      // number alone.
      out.insert(choose_monster_spell(m, &y, &x));
    }
    return out;
  }
};

TEST_F(MonsterSpells, TheChoiceFiltersBySituation) {
  start_random_sequence(1);
  // In line of fire at distance 5: bolts and the ball both come up.
  int m = caster(PLAYER_ROW, PLAYER_COL + 5, 0, RF5_BOLT_FIRE | RF5_BALL_COLD, 0, 0);
  std::set<int> seen = choices(m);
  EXPECT_TRUE(seen.count(MS_BOLT_FIRE));
  EXPECT_TRUE(seen.count(MS_BALL_COLD));
  EXPECT_FALSE(seen.count(0));
  // A monster in between: no bolts.
  int blocker = add_monster(RACE_EVIL, PLAYER_ROW, PLAYER_COL + 3);
  seen = choices(m);
  EXPECT_FALSE(seen.count(MS_BOLT_FIRE));
  EXPECT_TRUE(seen.count(MS_BALL_COLD));
  // The blocker alone is removed, because m is used again for the mana check.
  delete_monster_by_index(blocker);
  // Not enough mana for a bolt (cost 4).
  monster_list[m].mana = 3;
  // Comparing with exactly {0} covers the ball as well: 3 mana pays for neither spell.
  EXPECT_EQ(choices(m), std::set<int>{0});
  monster_list[m].mana = 50;
  // The next caster takes the same grid and overwrites the race's spells, so the old one has to go
  // first.
  clear_all_monsters();

  // The lash reaches two or three grids only.
  m = caster(PLAYER_ROW, PLAYER_COL + 5, RF4_LASH, 0, 0, 0);
  EXPECT_EQ(choices(m), std::set<int>{0});
  clear_all_monsters();
  m = caster(PLAYER_ROW, PLAYER_COL + 2, RF4_LASH, 0, 0, 0);
  EXPECT_EQ(choices(m), std::set<int>{MS_LASH});
  clear_all_monsters();

  // Full health: no healing.
  m = caster(PLAYER_ROW, PLAYER_COL + 4, 0, 0, RF6_HEAL | RF6_BLINK, 0);
  EXPECT_FALSE(choices(m).count(MS_HEAL));
  // Down from the 1000 hit points add_monster gives by default; nothing else changes, so the wound
  // alone brings healing into the choice.
  monster_list[m].hp = 100;
  EXPECT_TRUE(choices(m).count(MS_HEAL));
  clear_all_monsters();

  // No room round the summoner, or a themed level: no summons.
  m = caster(PLAYER_ROW, PLAYER_COL + 4, 0, 0, RF6_TELE_LEVEL, RF7_S_MONSTER);
  // Shows that summoning is possible here, so that its absence further down is due to the level or
  // the walls.
  EXPECT_TRUE(choices(m).count(MS_S_MONSTER));
  level_feeling = 12;
  seen = choices(m);
  EXPECT_FALSE(seen.count(MS_S_MONSTER));
  EXPECT_FALSE(seen.count(MS_TELE_LEVEL));
  // Put back before the walls are tried, or the level feeling alone would explain the missing
  // summons.
  level_feeling = 0;
  // Walls fill the 5 x 5 square round the summoner, rows 8 to 12 and columns 22 to 26. The
  // occupied grid is skipped, and the player at column 20 stays outside.
  for (int y = PLAYER_ROW - 2; y <= PLAYER_ROW + 2; y++)
    for (int x = PLAYER_COL + 2; x <= PLAYER_COL + 6; x++)
      if (grid_monster[y][x] == 0) wall(y, x);
  EXPECT_EQ(count_free_grids_near(PLAYER_ROW, PLAYER_COL + 4), 0);
  EXPECT_FALSE(choices(m).count(MS_S_MONSTER));
}

TEST_F(MonsterSpells, WithoutALineOfFireASmartCasterAimsNextToThePlayer) {
  // A wall pillar hides the player; the grid below the player is still in the line of fire.
  for (int x = PLAYER_COL + 1; x <= PLAYER_COL + 3; x++) wall(PLAYER_ROW, x);
  // Closes rows 9 and 10 at column 23. A line from the caster at (10, 26) to the grid above the
  // player would cross that column between those rows.
  wall(PLAYER_ROW - 1, PLAYER_COL + 3);
  races[RACE_PLAIN].flags[1] = RF2_SMART;
  const int m = caster(PLAYER_ROW, PLAYER_COL + 6, 0, RF5_BALL_FIRE | RF5_BOLT_FIRE, 0, 0);
  // Stops the test if the player can be reached directly, because the counts below would then
  // measure ordinary casting.
  ASSERT_EQ(projection_reaches(PLAYER_ROW, PLAYER_COL + 6, PLAYER_ROW, PLAYER_COL, pf_note_monsters), 0);
  int casts = 0, tries = 0;
  for (; tries < 400; tries++) {
    int y, x;
    int spell = choose_monster_spell(m, &y, &x);
    if (!spell) continue;
    casts++;
    EXPECT_EQ(spell, MS_BALL_FIRE);
    EXPECT_EQ(grid_distance(y, x, PLAYER_ROW, PLAYER_COL), 1) << "aimed next to the player";
  }
  // One time in four gives about 100 casts in 400 tries with a spread of about 9, so the limits of
  // 50 and 160 lie more than five spreads away.
  EXPECT_GT(casts, 50);
  EXPECT_LT(casts, 160) << "only one time in four";
}

TEST_F(MonsterSpells, EstimatesFollowWhatTheMonsterLearned) {
  const int m = add_monster(RACE_PLAIN, 5, 5);
  monster_record &mon = monster_list[m];
  struct estimate_case {
    uint32_t learned;
    int kind;
    int expected;
  } cases[] = {
      {0, 18, 0},
      {DEFENCE_IMMUNE_FIRE, 18, 100},
      {DEFENCE_RESIST_FIRE | DEFENCE_TEMP_FIRE, 18, 70},
      {DEFENCE_RESIST_FIRE, 18, 40},
      {DEFENCE_RESIST_POIS | DEFENCE_TEMP_POIS, 20, 80},
      {DEFENCE_TEMP_POIS, 20, 55},
      {DEFENCE_SAVE_100, 21, 100},
      {DEFENCE_SAVE_75, 21, 30},
      {DEFENCE_RESIST_FEAR, 21, 100},
      {DEFENCE_RESIST_CONFUSION | DEFENCE_RESIST_SOUND, 26, 40},
      {DEFENCE_SAVE_75 | DEFENCE_RESIST_SOUND, 26, 5},
      {DEFENCE_RESIST_CONFUSION | DEFENCE_RESIST_DISENCHANT, 30, 30},
      {DEFENCE_IMMUNE_COLD | DEFENCE_RESIST_SOUND | DEFENCE_RESIST_SHARDS, 42, 100},
      {DEFENCE_RESIST_ELEC | DEFENCE_TEMP_COLD | DEFENCE_RESIST_CONFUSION, 45, 20},
      {DEFENCE_RESIST_NEXUS, 47, 100},
      {DEFENCE_RESIST_DARK | DEFENCE_SAVE_75, 50, 40},
      {DEFENCE_NO_MANA, 15, 100},
  };
  for (const estimate_case &c : cases) {
    // The learned bits are assigned, not added, so no case inherits knowledge from the one before.
    mon.learned_defences = c.learned;
    EXPECT_EQ(estimate_player_resistance(m, c.kind), c.expected) << "kind " << c.kind << " learned " << c.learned;
  }
  // The state rule looks at the player now.
  mon.learned_defences = DEFENCE_SAVE_75;
  // The same learned bits gave 30 for kind 21 in the table; fear raises the estimate to 80 without
  // the monster learning more.
  set_afraid_turns(5);
  EXPECT_EQ(estimate_player_resistance(m, 21), 80);
  player->free_action = 1;
  player->resist_fire = 1;
  mon.learned_defences = 0;
  learn_all_player_defences(m);
  EXPECT_TRUE(mon.learned_defences & DEFENCE_FREE_ACTION);
  EXPECT_TRUE(mon.learned_defences & DEFENCE_RESIST_FIRE);
  EXPECT_TRUE(mon.learned_defences & DEFENCE_NO_MANA);
}

TEST_F(MonsterSpells, DamageRollsStayNearTheirMean) {
  const int m = caster(5, 5, 0, RF5_BOLT_FIRE, 0, 0, 30);
  for (int i = 0; i < 2000; i++) {
    const int d = roll_monster_spell_damage(m, MS_BOLT_FIRE);  // mean 120, spread 6: within 40
    ASSERT_GE(d, 80);
    ASSERT_LE(d, 160);
  }
  // Power is read from the race when the damage is rolled, so the same monster serves for the
  // stronger spells.
  races[RACE_PLAIN].spell_power = 80;
  EXPECT_GE(roll_monster_spell_damage(m, MS_WOUND), 230 - 76) << "a strong wound's mean is P + 150";
  races[RACE_PLAIN].spell_power = 200;
  const int big = roll_monster_spell_damage(m, MS_BALL_MANA);  // mean 600, compressed above 300
  // Damage above 300 counts half: a raw 500 becomes 400 and a raw 700 becomes 500, with the mean
  // of 600 landing on 450.
  EXPECT_GE(big, 300 + (500 - 300) / 2);
  EXPECT_LE(big, 300 + (700 - 300) / 2);
  EXPECT_EQ(roll_monster_spell_damage(m, MS_SHRIEK), 0);
}

TEST_F(MonsterSpells, BreathDamageByHitPoints) {
  // The powerful rows come to a third of the hit points for fire (1600 / 3 = 533, rounded down)
  // and a quarter for nexus and sound (1200 / 4 = 300, 900 / 4 = 225). The arrow row gives 0.
  struct breath_case {
    int hp, type;
    bool powerful;
    int expected;
  } cases[] = {
      {1600, proj_fire, true, 533},  {3000, proj_fire, false, 800}, {1200, proj_nexus, true, 300},
      {1200, proj_nexus, false, 150}, {900, proj_sound, false, 100}, {900, proj_sound, true, 225},
      {3000, proj_mana, false, 250},  {600, proj_chaos, false, 100}, {600, proj_arrow, false, 0},
  };
  for (const breath_case &c : cases)
    EXPECT_EQ(breath_damage_from_hit_points(c.hp, c.type, c.powerful), c.expected) << c.hp << " " << c.type;
}

TEST_F(MonsterSpells, CastingPaysFailsAndTeachesWhatWasSeen) {
  races[RACE_PLAIN].level = 1;  // fails 24 times in 100
  const int m = caster(PLAYER_ROW, PLAYER_COL + 4, RF4_SHOT, RF5_BOLT_FIRE, 0, 0, 10, 200);
  int failed = 0;
  for (int i = 0; i < 200; i++) {
    clear_messages();
    // Mana and hit points are refilled for each cast, so the cost of 4 shows as 200 - 4 = 196 and
    // a failed cast as full health.
    monster_list[m].mana = 200;
    player->hp = player->max_hp;
    cast_monster_spell(m, MS_BOLT_FIRE, player->row, player->col);
    EXPECT_EQ(monster_list[m].mana, 196) << "paid even when it fails";
    if (said("は呪文を唱えようとしたが失敗した。")) {
      failed++;
      EXPECT_EQ(player->hp, player->max_hp);
    } else {
      EXPECT_TRUE(said("Orcがファイア・ボルトの呪文を唱えた。"));
      EXPECT_LT(player->hp, player->max_hp);
    }
  }
  // 24 failures in 100 make about 48 in 200 casts, with a spread of about 6.
  EXPECT_GT(failed, 25);
  EXPECT_LT(failed, 80);
  // The lore keeps the spell words after three words of ordinary flags, so spell_flags[1] is found
  // at known_flags[4] and spell_flags[0] at known_flags[3].
  EXPECT_TRUE(lore_of_race(RACE_PLAIN)->known_flags[4] & RF5_BOLT_FIRE);
  EXPECT_GT(lore_of_race(RACE_PLAIN)->spells_seen, 0);

  // Innate attacks never fail; blind, the player only hears them and learns nothing.
  set_blind_turns(10);
  for (int i = 0; i < 20; i++) {
    clear_messages();
    cast_monster_spell(m, MS_SHOT, player->row, player->col);
    EXPECT_EQ(messages().front(), "何かが飛んでくる音が聞こえた。");
  }
  EXPECT_FALSE(lore_of_race(RACE_PLAIN)->known_flags[3] & RF4_SHOT);
}

TEST_F(MonsterSpells, APowerfulDragonBreathesFireInANarrowArc) {
  races[RACE_PLAIN].flags[1] = RF2_POWERFUL;
  const int m = caster(PLAYER_ROW, PLAYER_COL + 5, RF4_BRTH_FIRE, 0, 0, 0);
  // The breath is worked out from hit points: 1600 / 3 = 533, as in the table of breath damage.
  monster_list[m].hp = monster_list[m].max_hp = 1600;
  const int beside = add_monster(RACE_PLAIN, PLAYER_ROW, PLAYER_COL + 2, 2000);
  const int behind = add_monster(RACE_PLAIN, PLAYER_ROW, PLAYER_COL + 9, 2000);
  cast_monster_spell(m, MS_BRTH_FIRE, player->row, player->col);
  EXPECT_TRUE(said("Orcが火炎のブレスを吐いた。"));
  EXPECT_EQ(monster_list[beside].hp, 2000 - 533) << "full damage to distance 5";
  EXPECT_EQ(monster_list[behind].hp, 2000) << "nothing behind the breather";
  // The monster standing between takes full damage and still doesn't shield the player.
  EXPECT_EQ(player->max_hp - player->hp, 533);
}

TEST_F(MonsterSpells, AColdLashHurtsResistersFourTimesBeforeTheirResistances) {
  monster_race &r = races[RACE_PLAIN];
  r.blows[0] = {1, 17, 1, 1};  // a cold blow of 1d1
  const int m = caster(PLAYER_ROW, PLAYER_COL + 2, RF4_LASH, 0, 0, 0);
  player->resist_cold = 1;
  player->cold_resist_turns = 10;
  cast_monster_spell(m, MS_LASH, player->row, player->col);
  // 1 x 4 = 4, then the two resistances: (4 + 2) / 3 = 2, (2 + 2) / 3 = 1.
  EXPECT_EQ(player->max_hp - player->hp, 1);
  EXPECT_TRUE(said("Orcに冷気のムチで打たれた。"));
}

TEST_F(MonsterSpells, SelfHelpAndCurses) {
  races[RACE_PLAIN].level = 10;
  races[RACE_PLAIN].flags[1] = RF2_STUPID;  // never fails
  const int m = caster(PLAYER_ROW, PLAYER_COL + 4, 0, 0, RF6_HEAL, 0, 20, 100);
  monster_record &mon = monster_list[m];
  mon.hp = 10;
  // Less than the spell costs. The choice filters by mana but the cast doesn't, so calling it
  // directly reaches this case.
  mon.mana = 2;
  cast_monster_spell(m, MS_HEAL, 0, 0);
  // The mana paid first (3) leaves nothing: nothing is healed.
  EXPECT_EQ(mon.hp, 10);
  mon.mana = 5;  // 2 left after paying
  cast_monster_spell(m, MS_HEAL, 0, 0);
  // 5 mana less the cost of 3 leaves 2, which heals 2 x 15 = 30, from 10 up to 40, and is used up
  // by it.
  EXPECT_EQ(mon.hp, 40) << "at most mana x 15";
  EXPECT_EQ(mon.mana, 0);

  clear_messages();
  player->mana = 0;
  cast_monster_spell(m, MS_DRAIN_MANA, 0, 0);
  EXPECT_TRUE(messages().empty()) << "nothing to drain";

  // With no saving skill the wound below should land.
  player->skill_save = 0;
  races[RACE_PLAIN].spell_power = 40;
  cast_monster_spell(m, MS_WOUND, 0, 0);
  EXPECT_EQ(player->cut_level, 1200);
  EXPECT_TRUE(said("Orcがあなたを指さして「死ね！」と叫んだ。"));

  player->free_action = 1;
  set_paralyzed_turns(3);
  clear_messages();
  cast_monster_spell(m, MS_HOLD, 0, 0);
  // The whole list is compared: with free action and a paralysis already running, the announcement
  // is the one message.
  EXPECT_EQ(messages(), std::vector<std::string>{"Orcがあなたの目をじっと見つめた！"});
}

TEST_F(MonsterSpells, AUniqueSummonWithNoneAvailableIsPuzzled) {
  races[RACE_PLAIN].flags[1] = RF2_STUPID;
  const int m = caster(PLAYER_ROW, PLAYER_COL + 4, 0, 0, 0, RF7_S_UNIQUE, 10, 100);
  cast_monster_spell(m, MS_S_UNIQUE, 0, 0);
  EXPECT_TRUE(said("Orcが横柄に身振りをした... そして一瞬困惑の表情を浮かべた。"));
  // The caster is the one monster left on the level, so nothing was summoned.
  EXPECT_EQ(live_monster_count, 1);
}

}  // namespace
