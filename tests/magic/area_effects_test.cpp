// Detection over the map panel, banishment, destruction, earthquakes and room light.
#include <string>

#include "data/flag_names.h"
#include "dungeon/grid.h"
#include "dungeon/view.h"
#include "magic_fixture.h"
#include "monsters/area_effects.h"
#include "monsters/detection.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "objects/object.h"
#include "player/player.h"
#include "testing/random_sequence.h"

namespace {

// Runs effects that change many grids at once and checks what they touch and what they must spare.
// Each test lays out terrain, objects and monsters with the helpers of MagicWorld, calls the
// effect, and then reads the shared level arrays, the monster and object lists and the message
// log. Effects with random results either start from a fixed seed or are repeated over many seeds
// until the wanted outcome appears.
class AreaEffects : public MagicWorld {};

TEST_F(AreaEffects, DetectionKeepsToTheMapPanel) {
  // The panel shows columns 10 on; the player stands at 20.
  player->panel_col = 10;
  set_grid_terrain(5, 9, 20);
  set_grid_terrain(5, 10, 21);
  // Cleared first, so that a flag found afterwards can only come from the detection. The cast
  // brings the inverted mask, which is promoted to int, back to the 16 bits of the grid flags.
  grid_info[5][9] &= static_cast<uint16_t>(~GRID_REMEMBERED);
  grid_info[5][10] &= static_cast<uint16_t>(~GRID_REMEMBERED);
  EXPECT_TRUE(detect_traps_in_panel());
  EXPECT_FALSE(grid_info[5][9] & GRID_REMEMBERED) << "just outside the panel";
  EXPECT_TRUE(grid_info[5][10] & GRID_REMEMBERED);
  EXPECT_TRUE(said("トラップの存在を感じとった！"));
  clear_messages();
  // With the panel moved to column 0 both grids lie inside it, so the false result comes from the
  // bare floor and not from the panel's edge.
  player->panel_col = 0;
  set_grid_terrain(5, 9, TERRAIN_FLOOR);
  set_grid_terrain(5, 10, TERRAIN_FLOOR);
  EXPECT_FALSE(detect_traps_in_panel());
  EXPECT_TRUE(messages().empty()) << "nothing found, nothing said";
}

TEST_F(AreaEffects, DoorDetectionOpensSecretDoors) {
  set_grid_terrain(3, 3, TERRAIN_SECRET_DOOR);
  set_grid_terrain(3, 5, TERRAIN_OPEN_DOOR);
  EXPECT_TRUE(detect_doors_in_panel());
  // The secret door may turn into a door of a different kind, so the test accepts the whole range
  // from closed to stuck.
  EXPECT_GE(grid_terrain[3][3], TERRAIN_CLOSED_DOOR);
  EXPECT_LE(grid_terrain[3][3], TERRAIN_STUCK_DOOR_LAST);
  EXPECT_TRUE(grid_info[3][5] & GRID_REMEMBERED);
  set_grid_terrain(4, 4, TERRAIN_MAGMA_HIDDEN_TREASURE);
  EXPECT_TRUE(detect_buried_gold_in_panel());
  EXPECT_EQ(grid_terrain[4][4], TERRAIN_MAGMA_TREASURE);
  set_grid_terrain(6, 6, TERRAIN_DOWN_STAIRCASE);
  EXPECT_TRUE(detect_stairs_in_panel());
}

// The detections run from the narrowest to the widest. Marks stay set, so after each step the test
// looks at an object that the step must have left unmarked, and the next step then has something
// new to find.
TEST_F(AreaEffects, ObjectAndMonsterDetections) {
  const int gold = place_object(KIND_GOLD, 2, 2);
  const int potion = place_object(KIND_POTION, 2, 4);
  const int sword = place_object(KIND_SWORD, 2, 6);
  object_list[gold].marked = object_list[potion].marked = object_list[sword].marked = 0;
  EXPECT_TRUE(detect_gold_in_panel());
  EXPECT_TRUE(object_list[gold].marked);
  EXPECT_FALSE(object_list[potion].marked);
  EXPECT_TRUE(detect_magic_objects_in_panel());
  EXPECT_TRUE(object_list[potion].marked);
  EXPECT_FALSE(object_list[sword].marked) << "a plain sword is not magical";
  EXPECT_TRUE(detect_objects_in_panel());
  EXPECT_TRUE(object_list[sword].marked);

  const int evil = add_monster(RACE_EVIL, 15, 5);
  const int plain = add_monster(RACE_PLAIN, 15, 7);
  EXPECT_TRUE(detect_evil_monsters_in_panel());
  EXPECT_TRUE(monster_list[evil].state & MONSTER_STATE_DETECTED);
  EXPECT_FALSE(monster_list[plain].state & MONSTER_STATE_DETECTED);
  EXPECT_TRUE(detected_monsters_shown && detection_this_turn);
  // Detecting by evil also teaches the player that the race is evil.
  EXPECT_TRUE(lore_of_race(RACE_EVIL)->known_flags[2] & RF3_EVIL);
  EXPECT_TRUE(detect_monsters_in_panel());
  EXPECT_TRUE(monster_list[plain].state & MONSTER_STATE_DETECTED_NOW);
  // These are globals that would carry over into the next test.
  detected_monsters_shown = detection_this_turn = false;
}

// An artifact on the floor blocks the change: the terrain stays floor and the object stays where
// it lies.
TEST_F(AreaEffects, StairsNeedAnAlterableGrid) {
  const int artifact = place_object(KIND_SWORD, PLAYER_ROW, PLAYER_COL);
  object_list[artifact].artifact = 1;
  create_stairs_under_player();
  EXPECT_EQ(grid_terrain[PLAYER_ROW][PLAYER_COL], TERRAIN_FLOOR);
  EXPECT_TRUE(said("床上のアイテムが呪文を跳ね返した。"));
  EXPECT_EQ(pile_size(PLAYER_ROW, PLAYER_COL), 1);
}

TEST_F(AreaEffects, BanishmentSparesUniquesAndQuestMonstersAndCostsHitPoints) {
  add_monster(RACE_PLAIN, 3, 3);
  add_monster(RACE_LIGHT_HATER, 3, 5);  // also an 'o'
  add_monster(RACE_DEEP, 3, 7);         // also an 'o'
  const int quest = add_monster(RACE_PLAIN, 3, 9);
  monster_list[quest].state |= MONSTER_STATE_QUEST;
  const int other = add_monster(RACE_EVIL, 3, 11);
  const int hp = player->hp;
  memory_term_type(&screen, "o");
  EXPECT_TRUE(banish_monster_symbol());
  // Of five monsters the three ordinary ones shown as 'o' go. The quest monster stays although it
  // has the same symbol, and the evil one because it has another.
  EXPECT_EQ(live_monster_count, 2);
  EXPECT_EQ(monster_list[quest].race, RACE_PLAIN);
  EXPECT_EQ(monster_list[other].race, RACE_EVIL);
  // Three monsters were removed, and the bounds of 3 and 12 fit a cost of 1 to 4 hit points for
  // each.
  EXPECT_GE(hp - player->hp, 3);
  EXPECT_LE(hp - player->hp, 12);
  memory_term_type(&screen, "\x1b");
  EXPECT_FALSE(banish_monster_symbol());

  add_monster(RACE_UNIQUE, PLAYER_ROW, PLAYER_COL + 3);
  add_monster(RACE_EVIL, PLAYER_ROW, PLAYER_COL + 4);
  EXPECT_TRUE(banish_nearby_monsters());
  EXPECT_EQ(monster_list[grid_monster[PLAYER_ROW][PLAYER_COL + 3]].race, RACE_UNIQUE);
  EXPECT_EQ(grid_monster[PLAYER_ROW][PLAYER_COL + 4], 0);
  EXPECT_EQ(monster_list[quest].race, RACE_PLAIN);
  expect_consistent();
}

TEST_F(AreaEffects, DestructionKeepsTheCentreThePlayerAndQuestMonsters) {
  // A fixed seed makes the amount of rock and the length of the blindness below repeatable.
  start_random_sequence(2);
  const int quest = add_monster(RACE_PLAIN, PLAYER_ROW - 2, PLAYER_COL);
  monster_list[quest].state |= MONSTER_STATE_QUEST;
  add_monster(RACE_PLAIN, PLAYER_ROW + 2, PLAYER_COL);
  place_object(KIND_POTION, PLAYER_ROW, PLAYER_COL + 3);
  place_object(KIND_POTION, 5, 30);
  wreck_area_around_point(PLAYER_ROW, PLAYER_COL + 1, 5);
  EXPECT_EQ(live_monster_count, 1);
  EXPECT_EQ(monster_list[quest].race, RACE_PLAIN);
  EXPECT_EQ(grid_terrain[PLAYER_ROW][PLAYER_COL + 1], TERRAIN_FLOOR) << "the centre";
  EXPECT_EQ(grid_terrain[PLAYER_ROW][PLAYER_COL], TERRAIN_FLOOR) << "the player's grid";
  // The value -1 in grid_monster marks the player, who must not have been moved or overwritten.
  EXPECT_EQ(grid_monster[PLAYER_ROW][PLAYER_COL], -1);
  EXPECT_EQ(pile_size(PLAYER_ROW, PLAYER_COL + 3), 0);
  EXPECT_EQ(pile_size(5, 30), 1) << "outside the radius";
  int rock = 0;
  // The square of 11 by 11 grids around the centre, which is one column right of the player; hence
  // the columns from -4 to +6.
  for (int y = PLAYER_ROW - 5; y <= PLAYER_ROW + 5; y++)
    for (int x = PLAYER_COL - 4; x <= PLAYER_COL + 6; x++) rock += (grid_info[y][x] & GRID_WALL) != 0;
  EXPECT_GT(rock, 20);
  EXPECT_TRUE(said("燃えるような閃光が発生した！"));
  EXPECT_GT(player->blind_turns, 10);
  expect_consistent();

  // On level 0 the effect stops at a message. Comparing the whole list shows that nothing else was
  // said.
  player->level_number = 0;
  clear_messages();
  wreck_area_around_point(PLAYER_ROW, PLAYER_COL, 5);
  EXPECT_EQ(messages(), std::vector<std::string>{"地面が一瞬震えた。"});
}

// With granite on the eight grids around, the player has nowhere to dodge to. Whether the quake
// hits that grid depends on the seed, so seeds are tried until hit points are lost, and the
// quake's centre lies three rows away, within its radius of 4.
TEST_F(AreaEffects, AnEarthquakeCrushesABoxedInPlayerWhoStays) {
  bool crushed = false;
  for (int seed = 1; seed < 300 && !crushed; seed++) {
    // Walls all round the player again (the last quake may have opened some).
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++)
        set_grid_terrain(PLAYER_ROW + dy, PLAYER_COL + dx, dy || dx ? TERRAIN_GRANITE : TERRAIN_FLOOR);
    // The walls are rebuilt around the starting grid, so the player must still be there after the
    // previous quake.
    ASSERT_EQ(grid_monster[PLAYER_ROW][PLAYER_COL], -1);
    start_random_sequence(seed);
    player->hp = player->max_hp;
    earthquake_around_point(PLAYER_ROW - 3, PLAYER_COL, 4);
    if (player->hp == player->max_hp) continue;
    crushed = true;
    EXPECT_EQ(player->max_hp - player->hp, 300);
    EXPECT_EQ(grid_monster[PLAYER_ROW][PLAYER_COL], -1);
    EXPECT_TRUE(said("あなたはひどい怪我を負った！"));
    EXPECT_FALSE(grid_info[PLAYER_ROW][PLAYER_COL] & GRID_WALL) << "never buried in rock";
  }
  // The checks above run only after a hit; without this line a loop that never hit would pass.
  EXPECT_TRUE(crushed);
}

TEST_F(AreaEffects, EarthquakesSpareWallWalkersAndBuryTheRooted) {
  // The flag words are read from the race, so setting them here affects the monsters added in the
  // loop.
  races[RACE_WATER].flags[1] = RF2_PASS_WALL;
  races[RACE_ROCK].flags[0] = RF1_NEVER_MOVE;
  int walker = 0, rooted = 0;
  bool buried = false;
  for (int seed = 1; seed < 300 && !buried; seed++) {
    // Each seed starts with fresh monsters, so that a survivor of the last quake does not occupy
    // the grids.
    clear_all_monsters();
    start_random_sequence(seed);
    walker = add_monster(RACE_WATER, 5, 30);
    rooted = add_monster(RACE_ROCK, 5, 31);
    earthquake_around_point(5, 32, 3);
    EXPECT_EQ(monster_list[walker].race, RACE_WATER) << "seed " << seed;
    EXPECT_EQ(monster_list[walker].hp, 1000);
    // A race of 0 marks a list entry as empty, which is how the removal of the rooted monster is
    // seen. The wall walker has to come through unhurt with each seed tried.
    buried = monster_list[rooted].race == 0;
    if (buried) {
      EXPECT_TRUE(said("は岩石に埋もれてしまった！"));
    }
    expect_consistent();
  }
  EXPECT_TRUE(buried);
}

TEST_F(AreaEffects, RoomLightWalksTheRoomOnly) {
  // A room of rows 2-6 and columns 2-10 (its walls included), the player outside it.
  for (int y = 2; y <= 6; y++) {
    for (int x = 2; x <= 10; x++) {
      if (y == 2 || y == 6 || x == 2 || x == 10) wall(y, x);
      // The walls carry the room flag too, so that lighting the room reaches them as well.
      grid_info[y][x] |= GRID_ROOM;
      grid_info[y][x] &= static_cast<uint16_t>(~GRID_GLOW);
    }
  }
  const int sleeper = add_monster(RACE_PLAIN, 4, 5);
  races[RACE_PLAIN].flags[1] = RF2_SMART;
  monster_list[sleeper].sleep = 50;
  light_room_at(PLAYER_ROW, PLAYER_COL);
  EXPECT_FALSE(grid_info[4][4] & GRID_GLOW) << "the player is not in the room";
  light_room_at(4, 4);
  for (int y = 2; y <= 6; y++)
    for (int x = 2; x <= 10; x++) EXPECT_TRUE(grid_info[y][x] & GRID_GLOW) << y << "," << x;
  EXPECT_FALSE(grid_info[7][5] & GRID_TEMP);
  // The list of temporary grids must be empty again after the walk, and the grid just below the
  // lower wall must not keep its mark.
  EXPECT_EQ(temp_grid_count, 0);
  EXPECT_EQ(monster_list[sleeper].sleep, 0) << "a smart sleeper always wakes";
  darken_room_at(4, 4);
  // Darkening also makes the player forget the floor grid, not just lose its light.
  EXPECT_FALSE(grid_info[4][4] & (GRID_GLOW | GRID_REMEMBERED));
  EXPECT_TRUE(light_up_surroundings(10, 2));
  EXPECT_TRUE(said("白い光が辺りを覆った。"));
}

}  // namespace
