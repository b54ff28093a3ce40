// Firing, throwing and thrown potions, in a whole game.
#include <string>
#include <vector>

#include "commands/missiles.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "monsters/monster.h"
#include "monsters/place_monster.h"
#include "objects/object.h"
#include "player/player.h"
#include "testing/world/game_world.h"

namespace {

class missiles : public game_world {
 protected:
  void SetUp() override {
    // The base set-up comes first because the level is drawn into the game it prepares. The player
    // stands in row 2, column 2; columns 3 to 11 are open and the wall is at 12.
    game_world::SetUp();
    // A corridor east of the player, a wall at its end.
    draw_level({"XXXXXXXXXXXXXXX",
                "X.............X",
                "X.@.........#.X",
                "X.............X",
                "XXXXXXXXXXXXXXX"});
  }
  // A race with (or without) the flags in word 3: not unique, neither evasive nor invisible,
  // breathing neither sound nor force.
  static int race_with(uint32_t flags3, bool wanted) {
    for (int r = 1; r < game_limits->monster_race_count - 1; r++) {
      const monster_race &race = monster_race_array[r];
      if (race.flags[0] & RF1_UNIQUE) continue;
      if (race.flags[1] & (RF2_EVASIVE | RF2_INVISIBLE)) continue;
      // One flag of the mask is enough to count as having it; with wanted false, the race must
      // lack them all.
      if (((race.flags[2] & flags3) != 0) != wanted) continue;
      if (race.spell_flags[0] & (RF4_BRTH_SOUND | RF4_BRTH_FORCE)) continue;
      return r;
    }
    // ADD_FAILURE marks the test as failed and goes on. An ASSERT would not compile in a function
    // that returns a value.
    ADD_FAILURE() << "no race for the test";
    return 0;
  }
  // A monster east of the player, awake and seen; its index.
  static int monster_at(int col, int race) {
    EXPECT_TRUE(create_monster_on_grid(2, col, race, false));
    const int m = grid_monster[2][col];
    monster_list[m].visible = 1;
    // So many hit points let it outlive the twenty shots of a test, and its index stays valid to
    // the end.
    monster_list[m].hp = monster_list[m].max_hp = 30000;
    return m;
  }
  // Adds up the number of each matching object in each pile, so shots merged into one stack count
  // the same as shots lying apart.
  static int floor_count(int tval) {
    int count = 0;
    for (int y = 0; y < player->level_height; y++)
      for (int x = 0; x < player->level_width; x++)
        for (object_record *o = first_object_at_grid(y, x); o; o = next_object_in_pile(o))
          if (o->tval == tval) count += o->number;
    return count;
  }
  static void sure_shot() {
    player->skill_missile = player->skill_throw = 1000;
  }
};

TEST_F(missiles, BreakageByClass) {
  const struct {
    int tval, chance;
  } rows[] = {{TVAL_SKELETON, 50}, {TVAL_LIGHT, 50},  {TVAL_SCROLL, 50}, {TVAL_BOTTLE, 100}, {TVAL_JUNK, 100},
              {TVAL_POTION, 100},  {TVAL_FLASK, 100}, {TVAL_FOOD, 100},  {TVAL_SPIKE, 25},   {TVAL_SHOT, 25},
              {TVAL_BOLT, 25},     {TVAL_WAND, 25},   {TVAL_ARROW, 35},  {TVAL_SWORD, 10},   {TVAL_RING, 10}};
  for (const auto &r : rows) {
    object_record o{};
    o.tval = static_cast<uint8_t>(r.tval);
    EXPECT_EQ(thrown_object_break_chance(&o), r.chance) << r.tval;
  }
}

TEST_F(missiles, AShotIntoAWallNeverBreaksAndTwoShotsCostHalfATurnEach) {
  wear(make_object(TVAL_BOW, 2));  // a sling
  carry(make_object(TVAL_SHOT, 1, 5));
  ASSERT_EQ(player->ammo_tval, TVAL_SHOT);
  for (int i = 0; i < 5; i++) {
    // 'a' takes the first item and 6 aims east.
    type("a6");
    run_command('f');
  }
  // A shot's chance is 25. If it were rolled here, all five would survive only about one time in
  // four (0.75 to the fifth power is 0.24).
  EXPECT_EQ(floor_count(TVAL_SHOT), 5) << "none broke against the wall";

  EXPECT_EQ(player->energy_used, 100 / player->shots);
  // The first five lie on the floor, so another has to be carried. At two shots a turn it costs
  // 100 / 2 = 50.
  carry(make_object(TVAL_SHOT, 1, 1));
  player->shots = 2;
  type("a6");
  run_command('f');
  EXPECT_EQ(player->energy_used, 50);
}

TEST_F(missiles, AFiredShotHitsTheMonsterInItsPath) {
  wear(make_object(TVAL_BOW, 2));
  carry(make_object(TVAL_SHOT, 1, 20));
  sure_shot();
  const int m = monster_at(6, race_with(RF3_UNDEAD | RF3_DEMON, false));
  for (int i = 0; i < 20; i++) {
    type("a6");
    run_command('f');
  }
  EXPECT_LT(monster_list[m].hp, 30000);
  EXPECT_TRUE(monster_list[m].state & MONSTER_STATE_HURT);
  // At a chance of 25 about 15 of the 20 should be left; the wide bounds keep the test from
  // hanging on the exact rolls.
  const int left = floor_count(TVAL_SHOT);
  EXPECT_LT(left, 20) << "some shots broke on the monster";
  EXPECT_GT(left, 5);
  ASSERT_FALSE(messages(40).empty());
}

TEST_F(missiles, FireNeedsALauncherAndThrowingNeedsSomething) {
  // No keys are scripted: both commands refuse before they ask for an item or a direction.
  cmd_fire();
  EXPECT_EQ(messages(1)[0], "射撃用の武器を持っていない。");
  cmd_throw();
  EXPECT_EQ(messages(1)[0], "投げるアイテムがない。");
  EXPECT_EQ(player->energy_used, 0);
}

TEST_F(missiles, AThrownObjectDropsWhereItStops) {
  carry(make_object(TVAL_SWORD, 4));
  type("a6");
  run_command('v');
  EXPECT_EQ(player->energy_used, 100);
  EXPECT_EQ(player->pack_count, 0);
  EXPECT_EQ(floor_count(TVAL_SWORD), 1);
}

TEST_F(missiles, ThrownPotionsByTheirEffect) {
  const int living = race_with(RF3_UNDEAD | RF3_DEMON, false);
  const int undead = race_with(RF3_UNDEAD, true);
  const struct {
    int sval;
    int race;
    bool acts;
  } rows[] = {{15, living, true}, {39, undead, false}, {39, living, true}, {6, living, false}, {28, living, true}};
  for (const auto &r : rows) {
    // The monster of the row before would still hold the square, and the new one could not be
    // placed there.
    clear_all_monsters();
    const int m = monster_at(6, r.race);
    // Far below the maximum, so that healing has room to show: 39 raises 1000 to 6000 for the
    // living and does nothing to the undead.
    monster_list[m].hp = 1000;
    monster_list[m].max_hp = 30000;
    object_record potion = make_object(TVAL_POTION, r.sval);
    bool killed = false, fear = false;
    EXPECT_EQ(apply_thrown_potion(m, &potion, &killed, &fear), r.acts) << r.sval;
    // The test fixes no amount for the damage of 15, so that row is judged below, by a drop under
    // 1000.
    const int expected_hp = r.sval == 39 && r.acts ? 6000 : r.sval == 15 ? monster_list[m].hp : 1000;
    EXPECT_EQ(monster_list[m].hp, expected_hp) << r.sval;
    if (r.sval == 15) {
      EXPECT_LT(monster_list[m].hp, 1000);
    }
  }

  // An unaware potion that acts becomes known by it.
  clear_all_monsters();
  const int m = monster_at(6, living);
  monster_list[m].mana = 10;
  object_record fog = make_object(TVAL_POTION, 14);
  object_kind_array[fog.kind].aware = 0;
  bool killed = false, fear = false;
  EXPECT_TRUE(apply_thrown_potion(m, &fog, &killed, &fear));
  EXPECT_EQ(monster_list[m].mana, 9);
  EXPECT_TRUE(object_kind_array[fog.kind].aware);
  EXPECT_NE(messages(1)[0].find("を投げた。"), std::string::npos);
}

TEST_F(missiles, ADetonationStunsOnceAndThenHarder) {
  // The race must lack RF3_NO_STUN, or no stun could show. The first potion sets 20; the second
  // adds 10, not another 20.
  const int m = monster_at(6, race_with(RF3_NO_STUN | RF3_UNDEAD | RF3_DEMON, false));
  object_record potion = make_object(TVAL_POTION, 22);
  bool killed = false, fear = false;
  apply_thrown_potion(m, &potion, &killed, &fear);
  EXPECT_EQ(monster_list[m].stun, 20);
  apply_thrown_potion(m, &potion, &killed, &fear);
  EXPECT_EQ(monster_list[m].stun, 30);
}

}  // namespace
