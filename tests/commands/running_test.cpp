// Running along corridors and through rooms.
#include <string>
#include <vector>

#include "command_fixture.h"
#include "commands/running.h"
#include "level_fixture.h"
#include "player/options.h"
#include "player/player.h"

namespace {

class running_test : public level_test {
protected:
  // Runs from the player's grid in a direction until the run ends, as the player's turns
  // would; returns the number of steps taken.
  int run(int direction) {
    int steps = 0;
    player->energy_used = 0;
    run_one_step(direction);
    if (player->energy_used) steps++;
    for (int turn = 0; player->running && turn < 500; turn++) {
      player->energy_used = 0;
      run_one_step(0);
      if (player->energy_used) steps++;
    }
    return steps;
  }
  void expect_at(int row, int col) {
    EXPECT_EQ(player->row, row);
    EXPECT_EQ(player->col, col);
  }
};

TEST_F(running_test, a_corridor_to_its_dead_end) {
  draw({"XXXXXXXXXX",
        "X########X",
        "X@......#X",
        "X########X",
        "XXXXXXXXXX"});
  EXPECT_EQ(run(6), 6);
  expect_at(2, 7);
  EXPECT_EQ(player->running, 0);
}

TEST_F(running_test, a_bend_is_followed) {
  draw({"XXXXXXXX",
        "X######X",
        "X@....#X",
        "X####.#X",
        "X####.#X",
        "X######X",
        "XXXXXXXX"});
  run(6);
  expect_at(4, 5);
  // Without cutting corners the bend is walked square.
  draw({"XXXXXXXX",
        "X######X",
        "X@....#X",
        "X####.#X",
        "X####.#X",
        "X######X",
        "XXXXXXXX"});
  set_option(OPT_RUN_CUT_CORNERS, false);
  EXPECT_EQ(run(6), 6);
  expect_at(4, 5);
}

TEST_F(running_test, forks_and_junctions_stop_the_run) {
  // Openings up and down that are not next to each other.
  draw({"XXXXXXXXX",
        "X####.##X",
        "X@...###X",
        "X####.##X",
        "XXXXXXXXX"});
  run(6);
  expect_at(2, 4);
  // A junction of three ways.
  draw({"XXXXXXXXX",
        "X####.##X",
        "X@.....#X",
        "X####.##X",
        "XXXXXXXXX"});
  run(6);
  expect_at(2, 4);
}

TEST_F(running_test, doors_and_stairs_stop_the_run_unless_ignored) {
  const std::vector<std::string> corridor_with_door = {"XXXXXXXXXX",
                                                        "X########X",
                                                        "X@...'..#X",
                                                        "X########X",
                                                        "XXXXXXXXXX"};
  set_option(OPT_RUN_IGNORE_DOORS, false);
  draw(corridor_with_door);
  run(6);
  expect_at(2, 4);
  set_option(OPT_RUN_IGNORE_DOORS, true);
  draw(corridor_with_door);
  run(6);
  expect_at(2, 7);

  const std::vector<std::string> corridor_with_stairs = {"XXXXXXXXXX",
                                                          "X########X",
                                                          "X@...>..#X",
                                                          "X########X",
                                                          "XXXXXXXXXX"};
  set_option(OPT_RUN_IGNORE_STAIRS, false);
  draw(corridor_with_stairs);
  run(6);
  expect_at(2, 4);
  set_option(OPT_RUN_IGNORE_STAIRS, true);
  draw(corridor_with_stairs);
  run(6);
  expect_at(2, 7);
}

TEST_F(running_test, monsters_and_seen_objects_stop_the_run) {
  const std::vector<std::string> corridor = {"XXXXXXXXXX",
                                              "X########X",
                                              "X@......#X",
                                              "X########X",
                                              "XXXXXXXXXX"};
  draw(corridor);
  add_monster(2, 5);
  run(6);
  expect_at(2, 4);
  draw(corridor);
  add_monster(2, 5, false);  // unseen: the run goes on into it (a melee, here none)
  run(6);
  expect_at(2, 4);
  draw(corridor);
  add_object(2, 6, 1, false);  // unseen: the run does not stop short of it, but on it
  run(6);
  expect_at(2, 6);
  draw(corridor);
  add_object(2, 6);
  run(6);
  expect_at(2, 5);
}

TEST_F(running_test, rooms_are_crossed_along_a_wall_until_it_breaks) {
  draw({"XXXXXXXXXXXX",
        "X##########X",
        "X@.........X",
        "X..........X",
        "X##########X",
        "XXXXXXXXXXXX"});
  run(6);
  expect_at(2, 10);
  draw({"XXXXXXXXXXXX",
        "X####.#####X",
        "X@.........X",
        "X..........X",
        "X##########X",
        "XXXXXXXXXXXX"});
  run(6);
  expect_at(2, 4);
}

TEST_F(running_test, a_count_limits_the_steps_and_confusion_refuses) {
  draw({"XXXXXXXXXXXX",
        "X##########X",
        "X@.........X",
        "X##########X",
        "XXXXXXXXXXXX"});
  player->command_argument = 3;
  EXPECT_EQ(run(6), 3);
  expect_at(2, 4);
  player->command_argument = 0;
  run_one_step(6);
  EXPECT_EQ(player->running, 999);
  interrupt_player_activity(false);

  set_confused_turns(10);
  player->energy_used = 0;
  player->command_direction = 6;
  cmd_run();
  EXPECT_EQ(messages(1), std::vector<std::string>{"混乱していて走れない！"});
  EXPECT_EQ(player->energy_used, 0);
  set_confused_turns(0);
  // Into a remembered wall: refused before any turn passes.
  player->command_direction = 8;
  cmd_run();
  EXPECT_EQ(messages(1), std::vector<std::string>{"行く手に壁がある！"});
  EXPECT_EQ(player->energy_used, 0);
}

TEST_F(running_test, a_run_beside_the_level_edge_reads_nothing_outside_the_level) {
  // Unremembered edge grids around the player next to the corner: every direction toward the
  // edge looks at grids beyond it (row -1, column -1). The sanitizer build watches the reads.
  draw({"xxxxxx",
        "x@...x",
        "x....x",
        "xxxxxx"});
  for (int direction : {1, 2, 3, 4, 6, 7, 8, 9}) {
    player->row = 1;
    player->col = 1;
    start_run(direction);
    run_choose_next_direction();
  }
  EXPECT_TRUE(unknown_grid_in_direction(0, 0, 7));
  EXPECT_FALSE(known_wall_in_direction(0, 0, 7));
  EXPECT_FALSE(known_wall_in_direction(3, 5, 3));
  // A whole run along the top row of the interior.
  player->row = 1;
  player->col = 1;
  run(6);
  EXPECT_EQ(player->row, 1);
  EXPECT_EQ(player->col, 4);
}

}  // namespace
