// The player's step: walls, melee, easy_alter, shop entrances, traps underfoot; searching.
#include <string>
#include <vector>

#include "command_fixture.h"
#include "commands/movement.h"
#include "data/world_records.h"
#include "interface/message_log.h"
#include "level_fixture.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "testing/random_sequence.h"

namespace {

// Drives single player steps and searches over a small drawn level, then checks the position, grid
// marks, terrain, messages and counters they leave behind. The fixture is built afresh for each
// test, so each starts with the player at row 2, column 4 of the same map. Directions are keypad
// digits: 8 is up, 2 down, 4 left, 6 right, and 7 and 9 the upper diagonals. Tests move the player
// beside the feature they need, act, and read the shared level arrays and player record. Searches
// and darts depend on chance, so those tests count outcomes over 2000 tries and compare them with
// bounds.
class movement_test : public level_test {
protected:
  movement_test() {
    draw({"XXXXXXXXXX",
          "X.w#:+s..X",
          "X...@..1.X",
          "X.._..^..X",
          "XXXXXXXXXX"});
    random_quick_mode = false;
    start_random_sequence(3);
    player->skill_perception = 0;
  }
};

TEST_F(movement_test, bumping_into_walls) {
  struct {
    int direction;
    std::string message;
  } cases[] = {
      {7, "壁が行く手をはばんでいるようだ。"},  // granite not remembered
      {8, "壁が行く手をはばんでいる。"},
      {9, "岩石が行く手をはばんでいる。"},
  };
  // From row 2, column 3 the three directions reach columns 2, 3 and 4 of row 1. The player is put
  // back before each bump, so the cases don't depend on each other.
  for (const auto &c : cases) {
    place_player(2, 3);
    // A nonzero rest count makes the later check for 0 prove that the bump itself ended the rest.
    player->resting = 5;
    move_player_one_step(c.direction, false);
    EXPECT_EQ(messages(1), std::vector<std::string>{c.message});
    EXPECT_EQ(message_type(0), MSG_HITWALL);
    EXPECT_EQ(player->row, 2);
    EXPECT_EQ(player->resting, 0);  // interrupted
  }
  // The hedged bump remembers the wall: the next one is sure.
  EXPECT_TRUE(grid_info[1][2] & GRID_REMEMBERED);
  move_player_one_step(7, false);
  EXPECT_EQ(messages(1), std::vector<std::string>{"壁が行く手をはばんでいる。"});
  // A door, remembered or not.
  place_player(player->row, 5);
  move_player_one_step(8, false);
  EXPECT_EQ(messages(1), std::vector<std::string>{"ドアが行く手をはばんでいる。"});
  // Clearing only the remembered bit leaves the door in place, so the changed wording can come
  // from nothing but the player's memory of the grid.
  grid_info[1][5] &= static_cast<uint16_t>(~GRID_REMEMBERED);
  move_player_one_step(8, false);
  EXPECT_EQ(messages(1), std::vector<std::string>{"ドアが行く手をはばんでいるようだ。"});
  // A remembered secret door reads as a wall.
  place_player(player->row, 6);
  move_player_one_step(8, false);
  EXPECT_EQ(messages(1), std::vector<std::string>{"壁が行く手をはばんでいる。"});
}

TEST_F(movement_test, a_step_moves_the_player_and_the_grid_marks) {
  // Emptied first, so that the bits found afterwards were set by this step.
  player->pending_update_flags = 0;
  move_player_one_step(4, false);
  EXPECT_EQ(player->col, 3);
  // The grid array marks the player's own square with -1 and an empty one with 0. Both squares
  // must change together, or the level would show the player twice or not at all.
  EXPECT_EQ(grid_monster[2][3], -1);
  EXPECT_EQ(grid_monster[2][4], 0);
  EXPECT_TRUE(player->pending_update_flags & update_view);
  EXPECT_TRUE(player->pending_update_flags & update_panel);
}

TEST_F(movement_test, a_monster_in_the_way_stops_the_step) {
  // The blows themselves are the melee tests'; here the step turns into an attack.
  add_monster(2, 5, false);  // even one the player does not see
  move_player_one_step(6, false);
  EXPECT_EQ(player->col, 4);
  EXPECT_EQ(grid_monster[2][4], -1);
}

TEST_F(movement_test, easy_alter_opens_doors_and_disarms_traps_but_not_when_jumping) {
  set_option(OPT_EASY_ALTER, true);
  set_option(OPT_ALWAYS_REPEAT, true);
  place_player(player->row, 5);
  move_player_one_step(8, false);
  EXPECT_EQ(grid_terrain[1][5], TERRAIN_OPEN_DOOR);
  EXPECT_EQ(player->row, 2) << "the step became the alter command";
  // A visible trap is disarmed (by a sure hand); jumping walks onto the next one.
  limits_record *const saved_limits = game_limits;
  terrain_record *const saved_terrain = terrain_array;
  char *const saved_names = terrain_names;
  install_test_terrain();
  place_player(player->row, 6);
  player->skill_disarm = 250;
  move_player_one_step(2, false);
  EXPECT_EQ(grid_terrain[3][6], TERRAIN_FLOOR);
  EXPECT_EQ(player->row, 2);
  // Disarming turned the grid into floor, so a trap is put back for the jump. With easy_alter
  // still on, only the second argument differs from the step before.
  grid_terrain[3][6] = TERRAIN_TRAP_FIRST + 1;
  player->hp = player->max_hp = 200;
  move_player_one_step(2, true);
  EXPECT_EQ(player->row, 3);
  game_limits = saved_limits;
  terrain_array = saved_terrain;
  terrain_names = saved_names;
}

TEST_F(movement_test, a_shop_entrance_queues_the_store_command_for_free) {
  place_player(player->row, 6);
  // Energy and running start nonzero, so the zeros checked below show that the step reset them.
  player->energy_used = 100;
  player->running = 9;
  move_player_one_step(6, false);
  EXPECT_EQ(player->col, 7);
  EXPECT_EQ(player->queued_command_key, '_');
  EXPECT_EQ(player->energy_used, 0);
  EXPECT_EQ(player->running, 0);
}

TEST_F(movement_test, a_hidden_trap_is_revealed_and_set_off) {
  place_player(player->row, 3);
  // Which trap appears is not fixed by the test, so the player gets hit points to spare. The
  // terrain is then checked against a range instead of one number.
  player->hp = player->max_hp = 200;
  move_player_one_step(2, false);
  EXPECT_EQ(messages(3)[0], "トラップだ！");
  EXPECT_GE(grid_terrain[3][3], 15);
  EXPECT_LE(grid_terrain[3][3], 31);
}

TEST_F(movement_test, walking_onto_an_own_monster_trap) {
  grid_terrain[3][4] = TERRAIN_MONSTER_TRAP_FIRST;
  move_player_one_step(2, false);
  EXPECT_EQ(messages(1), std::vector<std::string>{"自分で仕掛けたトラップを調べた。"});
}

TEST_F(movement_test, searching_finds_secret_doors_and_traps) {
  player->row = 2;
  place_player(player->row, 5);
  player->skill_search = 100;
  // The player's own grid is marked seen to search at full skill; the next test shows how far the
  // chance falls without it.
  grid_info[2][5] |= GRID_SEEN;
  search_adjacent_grids();
  EXPECT_EQ(grid_terrain[1][6], TERRAIN_CLOSED_DOOR);
  // The found door still blocks like a wall: only the terrain changes from secret to closed.
  EXPECT_TRUE(grid_info[1][6] & GRID_WALL);
  EXPECT_EQ(messages(1), std::vector<std::string>{"隠しドアを発見した。"});
  place_player(player->row, 3);
  grid_info[2][3] |= GRID_SEEN;
  search_adjacent_grids();
  // The hidden trap may become one of several kinds, so the test asks only that it is no longer
  // hidden.
  EXPECT_NE(grid_terrain[3][3], TERRAIN_HIDDEN_TRAP);
  EXPECT_EQ(messages(1), std::vector<std::string>{"トラップを発見した。"});

}

TEST_F(movement_test, the_search_chance_falls_in_the_dark_and_when_confused) {
  // A skill of 100 finds everything in the light; in the dark a tenth, confused a hundredth.
  struct {
    bool lit, confused;
    int low, high;  // secret doors found of 2000 searches next to one
  } cases[] = {{true, false, 2000, 2000}, {false, false, 120, 290}, {false, true, 0, 60}};
  player->skill_search = 100;
  player->row = 2;
  place_player(player->row, 5);
  for (const auto &c : cases) {
    grid_info[2][5] = static_cast<uint16_t>(c.lit ? (GRID_SEEN | GRID_REMEMBERED) : GRID_REMEMBERED);
    player->confused_turns = c.confused ? 10 : 0;
    int found = 0;
    for (int i = 0; i < 2000; i++) {
      // A successful search turns the secret door into a closed one, so it is hidden again before
      // each try. Otherwise a single find would be counted in all later rounds.
      grid_terrain[1][6] = TERRAIN_SECRET_DOOR;
      grid_info[1][6] |= GRID_WALL;
      search_adjacent_grids();
      if (grid_terrain[1][6] == TERRAIN_CLOSED_DOOR) found++;
    }
    EXPECT_GE(found, c.low);
    EXPECT_LE(found, c.high);
  }
}

TEST_F(movement_test, darts_hit_by_armor_and_luck) {
  player->base_ac = 0;
  int hits = 0;
  // The result is added as 0 or 1, so the sum counts hits. About 1900 of 2000 are expected without
  // armor and about 100 behind heavy armor.
  for (int i = 0; i < 2000; i++) hits += trap_dart_hits(125);
  EXPECT_GT(hits, 1800);  // only the 5 in 100 of sure misses
  player->base_ac = 200;  // 3/4 of 200 = 150 > any roll below 125
  hits = 0;
  for (int i = 0; i < 2000; i++) hits += trap_dart_hits(125);
  EXPECT_GT(hits, 50);
  EXPECT_LT(hits, 170);  // the 5 in 100 of sure hits
  EXPECT_LT(trap_dart_hits(0) + trap_dart_hits(0), 3);
}

}  // namespace
