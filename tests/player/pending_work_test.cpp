// The pending-work processors: their order, the gates on screen work, the window mask and the
// sub-window refreshers.
#include <string>
#include <vector>

#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "game/game_state.h"
#include "interface/message_log.h"
#include "objects/flavors.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/pending_work.h"
#include "player/player.h"
#include "player/sub_windows.h"
#include "player_fixture.h"
#include "terminal/memory_term.h"
#include "testing/world/game_world.h"

namespace {

// The processors alone: the gates, the masks and the sidebar.
class PendingWork : public PlayerTest {};

// The processors with the whole game behind them: what each bit's owner does, in its turn.
class PendingWorkInTheGame : public game_world {
 protected:
  void TearDown() override {
    *dungeon_links.graphics_mode = 0;
    game_world::TearDown();
  }
};

TEST_F(PendingWorkInTheGame, NoticesCombineThePackThenSortIt) {
  // Two stacks of spikes that can merge, before a dagger that sorts first.
  for (object_record &slot : inventory_slots) clear_object_record(&slot);
  inventory_slots[0] = make_object(TVAL_SPIKE, 0, 2);
  inventory_slots[1] = make_object(TVAL_SPIKE, 0, 3);
  inventory_slots[2] = make_object(TVAL_SWORD, 4);
  player->pack_count = 3;
  player->pending_notice_flags = notice_reorder | notice_combine;
  process_pending_updates();  // leaves the notices for the full pass
  EXPECT_EQ(player->pack_count, 3);
  process_notice_flags();
  EXPECT_EQ(player->pending_notice_flags, 0u);
  EXPECT_EQ(player->pack_count, 2);
  EXPECT_EQ(inventory_slots[0].tval, TVAL_SWORD);
  EXPECT_EQ(inventory_slots[1].number, 5);
  EXPECT_EQ(messages(2), (std::vector<std::string>{"ザックの中のアイテムをまとめ直した。",
                                                   "ザックの中のアイテムを並べ直した。"}));
}

TEST_F(PendingWorkInTheGame, UpdatesRunInTheirOrderAndServeLaterRequests) {
  // The view is forgotten before it is made again, so the player's grid ends in view.
  player->pending_update_flags = update_view | update_forget_view;
  process_update_flags();
  EXPECT_TRUE(grid_info[player->row][player->col] & GRID_IN_VIEW);
  player->pending_update_flags = update_forget_view;
  process_update_flags();
  EXPECT_FALSE(grid_info[player->row][player->col] & GRID_IN_VIEW);
  // Both monster updates take the full one's bit and the other's.
  player->pending_update_flags = update_monsters | update_monsters_full | update_flow_0 | update_flow_1;
  process_update_flags();
  EXPECT_EQ(player->pending_update_flags, 0u);

  // A handler's request for a bit earlier in the order waits for the next pass: the panel
  // moves, which stops the run (disturb_panel), and the run's end asks for the light.
  set_option(OPT_DISTURB_PANEL, true);
  player->running = 5;
  player->panel_row = player->panel_col = 100;
  player->pending_update_flags = update_panel;
  process_update_flags();
  EXPECT_EQ(player->panel_row, 0);
  EXPECT_EQ(player->running, 0);
  EXPECT_EQ(player->pending_update_flags, update_light);
  process_update_flags();
  EXPECT_EQ(player->pending_update_flags, 0u);
}

TEST_F(PendingWorkInTheGame, HitPointsRedrawThePlayerGridInTextMode) {
  // The player's glyph, map row 2 column 4, is on screen row 3, column 13 + 4.
  set_option(OPT_HP_CHANGES_COLOR, true);
  reset_display_glyphs_to_defaults();  // (this suite's own copy of the data)
  clear_term();
  player->pending_update_flags = update_panel;
  player->pending_redraw_flags = redraw_map;
  settle();
  refresh_term();
  ASSERT_EQ(memory_term_display_cell(memory, 17, 3).character, '@');
  const uint8_t healthy = memory_term_display_cell(memory, 17, 3).attribute;
  player->hp = player->max_hp / 10;
  player->pending_redraw_flags = redraw_hit_points;
  settle();
  refresh_term();
  const uint8_t hurt = memory_term_display_cell(memory, 17, 3).attribute;
  EXPECT_NE(hurt, healthy);
  // With tiles the grid keeps its glyph.
  *dungeon_links.graphics_mode = 2;
  player->hp = player->max_hp;
  player->pending_redraw_flags = redraw_hit_points;
  settle();
  refresh_term();
  EXPECT_EQ(memory_term_display_cell(memory, 17, 3).attribute, hurt);
}

TEST_F(PendingWorkInTheGame, PackAndEquipmentWindowsShowTheirLists) {
  const object_record spikes = make_object(TVAL_SPIKE, 0, 3);
  const object_record dagger = make_object(TVAL_SWORD, 4);
  carry(spikes);
  wear(dagger);
  memory_term pack_window, equipment_window;
  memory_term_init(&pack_window, 60, 10, 64);
  memory_term_init(&equipment_window, 60, 14, 64);
  term_list[1] = &pack_window.term;
  term_list[2] = &equipment_window.term;
  options->window_flags[1] = window_pack;
  options->window_flags[2] = window_equipment;
  player->pending_window_flags = window_pack | window_equipment;
  process_window_flags();
  EXPECT_EQ(current_term, &memory->term);
  EXPECT_NE(memory_term_display_row(&pack_window, 0).find(name_of(inventory_slots[0])), std::string::npos);
  std::string equipment;
  for (int row = 0; row < 14; row++) equipment += memory_term_display_row(&equipment_window, row);
  EXPECT_NE(equipment.find(name_of(inventory_slots[SLOT_WEAPON])), std::string::npos);
  term_list[1] = term_list[2] = nullptr;
  options->window_flags[1] = options->window_flags[2] = 0;
  memory_term_nuke(&pack_window);
  memory_term_nuke(&equipment_window);
}

TEST_F(PendingWork, BothMonsterUpdatesClearTheirBits) {
  player->pending_update_flags = update_monsters | update_monsters_full;
  process_update_flags();
  EXPECT_EQ(player->pending_update_flags, 0u);
}

TEST_F(PendingWork, ScreenWorkWaitsForTheGameAndAnUncoveredMap) {
  const uint32_t requested = update_bonuses | update_view | update_monsters;
  // A 3x3 level for the view to be made on: the player inside a permanent edge.
  clear_level_grids();
  player->level_height = player->level_width = 3;
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 3; x++)
      if (y != 1 || x != 1) set_grid_terrain(y, x, TERRAIN_PERMANENT_EDGE);
  player->row = player->col = 1;
  calc_bonuses();  // settled, so the requested pass changes nothing of its own
  calc_max_hit_points();
  player->pending_update_flags = player->pending_redraw_flags = player->pending_window_flags = 0;
  player->blows = 0;
  game_started = 0;
  player->pending_update_flags = requested;
  player->pending_redraw_flags = redraw_gold;
  process_pending_updates();
  EXPECT_EQ(player->pending_update_flags, update_view | update_monsters);  // the bonuses ran
  EXPECT_EQ(player->blows, 1);
  EXPECT_EQ(player->pending_redraw_flags, redraw_gold);

  game_started = 1;
  screen_cover_count = 1;
  player->gold = 1234;
  process_pending_updates();
  EXPECT_EQ(player->pending_update_flags, update_view | update_monsters);
  EXPECT_EQ(player->pending_redraw_flags, redraw_gold);
  EXPECT_EQ(screen_text(6, 0, 13), "");

  // Once the view closes, the waiting work is done.
  screen_cover_count = 0;
  process_pending_updates();
  EXPECT_EQ(player->pending_update_flags, 0u);
  EXPECT_EQ(player->pending_redraw_flags, 0u);
  EXPECT_EQ(screen_text(6, 0, 13), "＄      1234");
}

TEST_F(PendingWork, WholeSidebarAndStatusRowTakeOverTheirParts) {
  player->pending_redraw_flags = redraw_sidebar | redraw_level | redraw_gold | redraw_status_row |
                                 redraw_speed | redraw_hunger | redraw_map;
  player->speed = 120;
  process_redraw_flags();
  EXPECT_EQ(player->pending_redraw_flags, 0u);
  EXPECT_EQ(screen_text(4, 0, 13), "レベル     1");
  EXPECT_EQ(screen_text(23, 49, 10), "加速 (+10)");
}

TEST_F(PendingWork, WindowRequestsNoTerminalShowsAreDropped) {
  // The main terminal shows nothing extra: every request is dropped unseen.
  player->pending_window_flags = window_messages | window_pack;
  process_window_flags();
  EXPECT_EQ(player->pending_window_flags, 0u);

  // A sub-window with several contents gets them in the fixed order, each once.
  memory_term sub;
  memory_term_init(&sub, 40, 10, 64);
  term_list[3] = &sub.term;
  options->window_flags[3] = 0xffffffff & ~(window_pack | window_equipment);  // (no objects here)
  player->recall_race = 7;
  player->pending_window_flags = window_object_recall | window_monster_recall | window_level_map |
                                 window_character_flags | window_character | window_equipment |
                                 window_monster_list | window_pack;
  process_window_flags();
  // (What each content draws is its owner's test.)
  EXPECT_EQ(current_term, &screen.term);  // the main terminal is current again
  EXPECT_EQ(player->pending_window_flags, 0u);
  term_list[3] = nullptr;
  memory_term_nuke(&sub);
}

TEST_F(PendingWork, MessageWindowsShowTheNewestMessagesFromTheBottom) {
  memory_term sub;
  memory_term_init(&sub, 40, 4, 64);
  term_list[1] = &sub.term;
  options->window_flags[1] = window_messages;
  mark();
  set_message_type_color(MSG_LEVEL, C_L_GREEN);
  add_message("一番目", MSG_GENERIC);
  add_message("二番目", MSG_GENERIC);
  add_message("三番目", MSG_LEVEL);
  // Leftovers of an earlier, longer content are erased.
  activate_term(&sub.term);
  put_term_text(0, 0, -1, 1, "old old old old old old old");
  activate_term(&screen.term);

  player->pending_window_flags = window_messages;
  process_window_flags();
  EXPECT_EQ(memory_term_display_row(&sub, 3).substr(0, 6), "三番目");
  EXPECT_EQ(memory_term_display_cell(&sub, 0, 3).attribute, C_L_GREEN);
  EXPECT_EQ(memory_term_display_row(&sub, 2).substr(0, 6), "二番目");
  EXPECT_EQ(memory_term_display_row(&sub, 1).substr(0, 6), "一番目");
  EXPECT_EQ(memory_term_display_row(&sub, 0).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(current_term, &screen.term);
  term_list[1] = nullptr;
  memory_term_nuke(&sub);
}

}  // namespace
