// The map viewport on the 80x24 main terminal: 22 rows by 66 columns of map (33 with bigtile).
#include "command_fixture.h"
#include "commands/map_panel.h"
#include "dungeon/level_links.h"
#include "player/options.h"
#include "player/player.h"
#include "terminal/term.h"

#include <string>
#include <vector>

namespace {

class map_panel_test : public command_test {
protected:
  map_panel_test() { reset_dungeon_links(); }
  ~map_panel_test() override { reset_dungeon_links(); }
  void place(int height, int width, int row, int col, int origin_row, int origin_col) {
    player->level_height = static_cast<uint8_t>(height);
    player->level_width = static_cast<uint8_t>(width);
    player->row = static_cast<int16_t>(row);
    player->col = static_cast<int16_t>(col);
    player->panel_row = static_cast<int16_t>(origin_row);
    player->panel_col = static_cast<int16_t>(origin_col);
  }
};

TEST_F(map_panel_test, sizes_come_from_the_main_terminal) {
  EXPECT_EQ(map_panel_height(), 22);
  EXPECT_EQ(map_panel_width(), 66);
  *dungeon_links.bigtile_mode = 1;
  EXPECT_EQ(map_panel_width(), 33);
}

TEST_F(map_panel_test, verify_keeps_the_player_in_view) {
  struct {
    int height, width, row, col, origin_row, origin_col;
    bool center, bigtile;
    int expected_row, expected_col;
  } cases[] = {
      // A level no larger than the panel keeps the origin at 0,0.
      {22, 66, 20, 64, 22, 66, false, false, 0, 0},
      {22, 66, 10, 30, 5, 5, true, false, 0, 0},
      // From the impossible origin of a new level: blocks of 11 rows and 33 columns.
      {66, 198, 30, 100, 66, 198, false, false, 22, 66},
      {66, 198, 1, 1, 66, 198, false, false, 0, 0},
      {66, 198, 64, 196, 66, 198, false, false, 44, 132},
      // Near the edges of the panel it scrolls; elsewhere it stays.
      {66, 198, 23, 100, 22, 66, false, false, 11, 66},
      {66, 198, 42, 100, 22, 66, false, false, 33, 66},
      {66, 198, 41, 100, 22, 66, false, false, 22, 66},
      {66, 198, 30, 69, 22, 66, false, false, 22, 33},
      {66, 198, 30, 128, 22, 66, false, false, 22, 99},
      // Centered; the player exactly at the center row and column stays put.
      {66, 198, 30, 100, 0, 0, true, false, 19, 67},
      {66, 198, 30, 100, 19, 67, true, false, 19, 67},
      {66, 198, 5, 5, 40, 40, true, false, 0, 0},
      // Bigtile: columns in blocks of 16.
      {66, 198, 30, 100, 66, 198, false, true, 22, 80},
  };
  for (const auto &c : cases) {
    place(c.height, c.width, c.row, c.col, c.origin_row, c.origin_col);
    set_option(OPT_CENTER_PLAYER, c.center);
    *dungeon_links.bigtile_mode = c.bigtile;
    verify_map_panel();
    EXPECT_EQ(player->panel_row, c.expected_row) << c.row << "," << c.col;
    EXPECT_EQ(player->panel_col, c.expected_col) << c.row << "," << c.col;
  }
}

TEST_F(map_panel_test, running_with_run_avoid_center_scrolls_instead) {
  place(66, 198, 30, 100, 22, 66);
  set_option(OPT_CENTER_PLAYER, true);
  set_option(OPT_RUN_AVOID_CENTER, true);
  player->running = 5;
  verify_map_panel();
  EXPECT_EQ(player->panel_row, 22);
  EXPECT_EQ(player->panel_col, 66);
}

TEST_F(map_panel_test, a_scroll_interrupts_with_disturb_panel) {
  place(66, 198, 23, 100, 22, 66);
  set_option(OPT_DISTURB_PANEL, true);
  player->running = 7;
  verify_map_panel();
  EXPECT_EQ(player->running, 0);
  place(66, 198, 23, 100, 22, 66);
  set_option(OPT_DISTURB_PANEL, false);
  player->running = 7;
  verify_map_panel();
  EXPECT_EQ(player->running, 7);
}

TEST_F(map_panel_test, set_change_and_adjust) {
  place(66, 198, 30, 100, 0, 0);
  player->pending_redraw_flags = player->pending_window_flags = 0;
  EXPECT_FALSE(set_map_panel(0, 0));
  EXPECT_EQ(player->pending_redraw_flags, 0u);
  EXPECT_TRUE(set_map_panel(100, -5));  // clamped to the last full panel and to 0
  EXPECT_EQ(player->panel_row, 44);
  EXPECT_EQ(player->panel_col, 0);
  EXPECT_TRUE(player->pending_redraw_flags & redraw_map);
  EXPECT_TRUE(player->pending_window_flags & window_level_map);

  EXPECT_TRUE(change_map_panel(6));
  EXPECT_EQ(player->panel_col, 33);
  EXPECT_TRUE(change_map_panel(8));
  EXPECT_EQ(player->panel_row, 33);
  EXPECT_FALSE(change_map_panel(5));

  set_map_panel(0, 0);
  EXPECT_TRUE(adjust_map_panel_to_grid(50, 150));
  EXPECT_EQ(player->panel_row, 44);
  EXPECT_EQ(player->panel_col, 132);
  EXPECT_FALSE(adjust_map_panel_to_grid(60, 140));
  EXPECT_TRUE(adjust_map_panel_to_grid(3, 3));
  EXPECT_EQ(player->panel_row, 0);
  EXPECT_EQ(player->panel_col, 0);
}

TEST_F(map_panel_test, locate_moves_a_panel_at_a_time_and_escape_comes_back) {
  // The place of the viewport in panels ([row,column], with the remainders when centered)
  // and where it stands from the start.
  auto prompts = [](bool center) {
    const char *places[][2] = {{"2,2", "真上"}, {"2,3", "東"},   {"3,3", "南東"}, {"3,3", "南東"},
                               {"2,2", "真上"}, {"1,1", "北西"}, {"0,0", "北西"}, {"0,0", "北西"}};
    std::vector<std::string> texts;
    for (const auto &place : places) {
      std::string where = place[0];
      if (center) where = where.substr(0, 1) + "(00)," + where.substr(2) + "(00)";
      texts.push_back("マップ位置 [" + where + "] (プレイヤーの" + place[1] + ")  方向?");
    }
    return texts;
  };
  struct {
    bool center;
    std::vector<std::string> prompts;
  } cases[] = {{false, prompts(false)}, {true, prompts(true)}};
  for (const auto &c : cases) {
    set_option(OPT_CENTER_PLAYER, c.center);
    place(66, 198, 30, 100, 22, 66);
    const long bells = memory.extra_counts[TERM_EXTRA_BELL];
    // East, south, a key that is no direction, north-west four times (the last finds the
    // corner and stays), then Escape.
    answer_waits("62x7777\x1b");
    cmd_locate_map();
    ASSERT_GE(shown_rows.size(), c.prompts.size());
    for (std::size_t i = 0; i < c.prompts.size(); i++) EXPECT_EQ(shown_rows[i], c.prompts[i]) << c.center << " " << i;
    EXPECT_EQ(memory.extra_counts[TERM_EXTRA_BELL] - bells, 1);
    // Escape brings the player's own part of the level back.
    EXPECT_EQ(player->panel_row, c.center ? 19 : 22);
    EXPECT_EQ(player->panel_col, c.center ? 67 : 66);
  }
}

}  // namespace
