// Where monsters go and how they step: the ease of a grid, doors opened, unlocked and bashed,
// walls dug, other monsters killed or pushed, objects picked up, the side-step order, and
// fleeing monsters that keep out of sight or turn to fight.
#include <set>
#include <string>
#include <vector>

#include "data/flag_names.h"
#include "dungeon/grid.h"
#include "game/game_state.h"
#include "monster_fixture.h"
#include "monsters/monster_destination.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_step.h"
#include "monsters/monster_turn.h"
#include "objects/object.h"
#include "player/player.h"
#include "support/random.h"

namespace {

class MonsterMoves : public MonsterWorld {
 protected:
  void SetUp() override {
    MonsterWorld::SetUp();
    random_quick_mode = false;
    seed_random(11);
    player->speed = 110;
    player->char_level = 1;
  }
  void TearDown() override {
    game_turn = 0;
    MonsterWorld::TearDown();
  }
  // The player sees the whole level, so that every monster is seen doing what it does.
  void light_everything() {
    for (int y = 0; y < LEVEL_HEIGHT; y++) {
      for (int x = 0; x < LEVEL_WIDTH; x++) grid_info[y][x] |= GRID_IN_VIEW | GRID_SEEN;
    }
  }
  void terrain(int y, int x, int code) { set_grid_terrain(y, x, code); }
  // A wall across the level at column x, with one door grid at row y.
  void wall_with_door(int x, int y, int door) {
    for (int row = 1; row < LEVEL_HEIGHT - 1; row++) terrain(row, x, row == y ? door : TERRAIN_GRANITE);
  }
  int monster_of(int race, int y, int x, uint32_t flags2 = 0) {
    races[race].flags[1] |= flags2;
    int m = add(race, y, x);
    monster_list[m].visible = 1;
    monster_list[m].state |= MONSTER_STATE_IN_VIEW;
    return m;
  }
};

TEST_F(MonsterMoves, EaseOfGridsAndDoors) {
  int orc = monster_of(RACE_ORC, 5, 5);
  races[RACE_ORC].level = 20;
  monster_list[orc].hp = 60;
  struct ease_case {
    int terrain;
    uint32_t flags2;
    int ease;
    bool bash;
  } cases[] = {
      {TERRAIN_FLOOR, 0, 100, false},
      {TERRAIN_PERMANENT_EDGE, RF2_PASS_WALL, 0, false},
      {TERRAIN_GRANITE, 0, 0, false},
      {TERRAIN_GRANITE, RF2_KILL_WALL, 100, false},
      {TERRAIN_GLYPH, 0, 5, false},  // level 20 / 4
      {TERRAIN_CLOSED_DOOR, 0, 0, false},
      {TERRAIN_CLOSED_DOOR, RF2_OPEN_DOOR, 50, false},
      // Bashing a closed door: (60 / 15 + 20 + 20) x 100 / 60.
      {TERRAIN_CLOSED_DOOR, RF2_BASH_DOOR, 73, true},
      // The strongest lock: opening (20 + 10) x 100 / (7 x 35) = 12; bashing
      // (60 / 15 + 20 + 20) x 100 / 480 = 9.
      {TERRAIN_LOCKED_DOOR_LAST, RF2_OPEN_DOOR, 12, false},
      {TERRAIN_LOCKED_DOOR_LAST, RF2_BASH_DOOR, 9, true},
      {TERRAIN_LOCKED_DOOR_LAST, RF2_OPEN_DOOR | RF2_BASH_DOOR, 12, false},
      {TERRAIN_STUCK_DOOR_FIRST, RF2_OPEN_DOOR, 0, false},
  };
  for (const ease_case &c : cases) {
    races[RACE_ORC].flags[1] = c.flags2;
    terrain(5, 6, c.terrain);
    bool bash = !c.bash;
    EXPECT_EQ(monster_move_ease(5, 6, orc, &bash), c.ease) << "terrain " << c.terrain << " flags " << c.flags2;
    if (c.ease) {
      EXPECT_EQ(bash, c.bash) << "terrain " << c.terrain;
    }
  }
  terrain(5, 6, TERRAIN_FLOOR);

  // Other monsters by experience; KILL_BODY rates a weaker non-unique one as free.
  races[RACE_ORC].flags[1] = 0;
  races[RACE_ORC].experience = 10;
  int other = add(RACE_BREEDER, 5, 6);
  for (int exp : {20, 10, 5}) {
    races[RACE_BREEDER].experience = exp;
    EXPECT_EQ(monster_move_ease(5, 6, orc, nullptr), exp == 20 ? 0 : exp == 10 ? 40 : 80);
  }
  races[RACE_ORC].flags[1] = RF2_KILL_BODY;
  EXPECT_EQ(monster_move_ease(5, 6, orc, nullptr), 100);
  (void)other;
  // The player's grid is closed to a race without blows.
  races[RACE_ORC].flags[0] |= RF1_NEVER_BLOW;
  EXPECT_EQ(monster_move_ease(player->row, player->col, orc, nullptr), 0);
}

TEST_F(MonsterMoves, DoorsOpenUnlockAndBreak) {
  light_everything();
  // A locked door takes an OPEN_DOOR monster two turns: it unlocks without moving, then opens.
  int opener = monster_of(RACE_ORC, 5, 5, RF2_OPEN_DOOR);
  terrain(5, 6, TERRAIN_LOCKED_DOOR_FIRST);
  move_monster_one_step(5, 6, opener, false);
  EXPECT_EQ(grid_terrain[5][6], TERRAIN_CLOSED_DOOR);
  EXPECT_EQ(monster_list[opener].col, 5);
  int moved = 0;
  for (int i = 0; i < 200; i++) {
    terrain(5, 6, TERRAIN_CLOSED_DOOR);
    if (monster_list[opener].col == 6) swap_grid_occupants(5, 6, 5, 5);
    move_monster_one_step(5, 6, opener, false);
    EXPECT_EQ(grid_terrain[5][6], TERRAIN_OPEN_DOOR);
    if (monster_list[opener].col == 6) moved++;
  }
  EXPECT_NEAR(moved, 40, 20) << "it walks through one time in five";
  EXPECT_TRUE(lore_of_race(RACE_ORC)->known_flags[1] & RF2_OPEN_DOOR);

  // Bashing breaks or opens the door and goes through.
  int basher = monster_of(RACE_DEEP, 8, 5, RF2_BASH_DOOR);
  std::set<int> results;
  for (int i = 0; i < 40; i++) {
    if (monster_list[basher].col == 6) swap_grid_occupants(8, 6, 8, 5);
    terrain(8, 6, TERRAIN_STUCK_DOOR_FIRST + 2);
    move_monster_one_step(8, 6, basher, true);
    results.insert(grid_terrain[8][6]);
    EXPECT_EQ(monster_list[basher].col, 6);
  }
  EXPECT_EQ(results, (std::set<int>{TERRAIN_OPEN_DOOR, TERRAIN_BROKEN_DOOR}));

  // Tunnelling turns granite to floor and a door to a broken door.
  int digger = monster_of(RACE_LIGHT, 12, 5, RF2_KILL_WALL);
  terrain(12, 6, TERRAIN_GRANITE);
  move_monster_one_step(12, 6, digger, false);
  EXPECT_EQ(grid_terrain[12][6], TERRAIN_FLOOR);
  terrain(12, 7, TERRAIN_CLOSED_DOOR);
  move_monster_one_step(12, 7, digger, false);
  EXPECT_EQ(grid_terrain[12][7], TERRAIN_BROKEN_DOOR);
  EXPECT_EQ(monster_list[digger].col, 7);
  expect_list_consistent();
}

TEST_F(MonsterMoves, OtherMonstersAreKilledOrPushedAside) {
  races[RACE_DEEP].experience = 100;
  races[RACE_ORC].experience = 10;
  int crusher = monster_of(RACE_DEEP, 5, 5, RF2_KILL_BODY);
  int weak = add(RACE_ORC, 5, 6);
  move_monster_one_step(5, 6, crusher, false);
  EXPECT_EQ(grid_monster[5][6], crusher);
  EXPECT_EQ(monster_list[weak].race, 0) << "the weaker monster is gone";
  // A unique is never crushed: it swaps places instead.
  races[RACE_UNIQUE].experience = 1;
  int unique = add(RACE_UNIQUE, 5, 7);
  move_monster_one_step(5, 7, crusher, false);
  EXPECT_EQ(grid_monster[5][7], crusher);
  EXPECT_EQ(grid_monster[5][6], unique);
  // A monster that cannot stand where the mover was (a rune) is shoved aside to a free grid.
  races[RACE_DEEP].flags[1] = 0;
  int pushed = add(RACE_ORC, 5, 8);
  terrain(5, 7, TERRAIN_GLYPH);
  move_monster_one_step(5, 8, crusher, false);
  EXPECT_EQ(grid_monster[5][8], crusher);
  ASSERT_NE(monster_list[pushed].race, 0);
  EXPECT_NE(grid_monster[5][7], pushed);
  EXPECT_EQ(grid_distance(monster_list[pushed].row, monster_list[pushed].col, 5, 8), 1);
  expect_list_consistent();
}

TEST_F(MonsterMoves, ItemTakersLeaveWhatSlaysThem) {
  light_everything();
  kinds.push_back(object_kind{});
  const int slayer = static_cast<int>(kinds.size()) - 1;
  kinds[slayer].tval = TVAL_SWORD;
  kinds[slayer].flags[0] = TR1_SLAY_DRAGON;
  object_kind_array = kinds.data();
  limits.object_kind_count = static_cast<uint16_t>(kinds.size());
  races[RACE_DEEP].flags[2] |= RF3_DRAGON;
  int dragon = monster_of(RACE_DEEP, 5, 5, RF2_TAKE_ITEM);
  place_object(slayer, 5, 6);
  place_object(KIND_GOLD, 5, 6);
  place_object(KIND_POTION, 5, 6);
  move_monster_one_step(5, 6, dragon, false);
  std::vector<int> kept;
  for (object_record *o = first_object_at_grid(5, 6); o; o = next_object_in_pile(o)) kept.push_back(o->kind);
  EXPECT_EQ(kept.size(), 2u);
  EXPECT_EQ(carried(dragon).size(), 1u);
  EXPECT_EQ(object_list[carried(dragon)[0]].kind, KIND_POTION);
  EXPECT_TRUE(lore_of_race(RACE_DEEP)->known_flags[1] & RF2_TAKE_ITEM);
  // An item breaker destroys everything but gold.
  int breaker = monster_of(RACE_LIGHT, 5, 8, RF2_KILL_ITEM);
  place_object(KIND_POTION, 5, 9);
  place_object(KIND_GOLD, 5, 9);
  move_monster_one_step(5, 9, breaker, false);
  ASSERT_NE(first_object_at_grid(5, 9), nullptr);
  EXPECT_EQ(first_object_at_grid(5, 9)->kind, KIND_GOLD);
  EXPECT_EQ(next_object_in_pile(first_object_at_grid(5, 9)), nullptr);
}

TEST_F(MonsterMoves, TheSideStepOrderFollowsTheDirectionAndTheTurn) {
  // The destination two grids north; the direct step is walled, so the monster takes the
  // first open diagonal of its row: 9 then 7 on an odd turn (row 8), 7 then 9 on an even one.
  struct side_case {
    int turn;
    int expected_col;
  } cases[] = {{1, 11}, {2, 9}};
  for (const side_case &c : cases) {
    int m = monster_of(RACE_ORC, 10, 10);
    terrain(9, 10, TERRAIN_GRANITE);
    game_turn = c.turn;
    int ty = 8, tx = 10;
    bool bash = false;
    ASSERT_TRUE(choose_monster_step(m, &ty, &tx, false, &bash));
    EXPECT_EQ(ty, 9);
    EXPECT_EQ(tx, c.expected_col) << "turn " << c.turn;
    delete_monster_by_index(m);
    terrain(9, 10, TERRAIN_FLOOR);
  }
}

TEST_F(MonsterMoves, AFleeingMonsterKeepsOutOfSight) {
  // The player sees the left half of the level; the monster stands out of view to the right.
  for (int y = 1; y < LEVEL_HEIGHT - 1; y++) {
    for (int x = 1; x <= 25; x++) grid_info[y][x] |= GRID_IN_VIEW | GRID_SEEN;
  }
  int m = monster_of(RACE_ORC, 10, 26);
  monster_list[m].state &= ~MONSTER_STATE_IN_VIEW;
  monster_list[m].fear = 10;
  for (int i = 0; i < 200; i++) {
    int ty = player->row, tx = player->col - 5;  // "away" through the view
    bool bash = false;
    if (choose_monster_step(m, &ty, &tx, true, &bash)) {
      EXPECT_GT(tx, 25) << "never into view";
    }
  }
}

TEST_F(MonsterMoves, NeverMoveMonstersOnlyAttackNextToThePlayer) {
  races[RACE_ORC].flags[0] |= RF1_NEVER_MOVE;
  int m = monster_of(RACE_ORC, player->row, player->col + 2);
  monster_list[m].distance = 2;
  monster_list[m].min_range = 1;
  int ty, tx;
  bool fleeing;
  EXPECT_FALSE(choose_monster_destination(m, false, &ty, &tx, &fleeing));
  swap_grid_occupants(player->row, player->col + 2, player->row, player->col + 1);
  monster_list[m].distance = 1;
  ASSERT_TRUE(choose_monster_destination(m, false, &ty, &tx, &fleeing));
  EXPECT_EQ(ty, player->row);
  EXPECT_EQ(tx, player->col);
  EXPECT_FALSE(fleeing);
}

TEST_F(MonsterMoves, PackAnimalsLurkUntilThePlayerIsHurt) {
  // A corridor along row 10: the player in it, healthy, in a corridor with two open sides.
  for (int y = 1; y < LEVEL_HEIGHT - 1; y++) {
    for (int x = 1; x < LEVEL_WIDTH - 1; x++) {
      if (y != 10 && grid_monster[y][x] == 0) terrain(y, x, TERRAIN_GRANITE);
    }
  }
  races[RACE_ORC].flags[0] |= RF1_FRIENDS;
  races[RACE_ORC].flags[2] |= RF3_ANIMAL;
  int m = monster_of(RACE_ORC, 10, 26);
  monster_list[m].distance = 6;
  monster_list[m].min_range = 1;
  grid_info[10][26] |= GRID_SEEN | GRID_CLEAR_LINE;
  player->max_hp = player->hp = 100;
  player->vulnerability = 0;
  compute_player_vulnerability();
  EXPECT_LE(player->vulnerability, 4) << "2 open neighbours + 100/100";
  int ty, tx;
  bool fleeing = false;
  choose_monster_destination(m, false, &ty, &tx, &fleeing);
  EXPECT_TRUE(fleeing) << "it lurks rather than closing in";
  // Hurt below four tenths, the player is vulnerable and the pack closes in.
  player->hp = 30;
  player->vulnerability = 0;
  compute_player_vulnerability();
  EXPECT_EQ(player->vulnerability, 100);
  choose_monster_destination(m, false, &ty, &tx, &fleeing);
  EXPECT_FALSE(fleeing);
  EXPECT_EQ(ty, player->row);
  EXPECT_EQ(tx, player->col);
}

}  // namespace
