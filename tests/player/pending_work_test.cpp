// The pending-work processors: their order, the gates on screen work, the window mask and the
// sub-window refreshers.
#include "player/sub_windows.h"
#include "player_fixture.h"

namespace {

class PendingWork : public PlayerTest {
 public:
  static inline std::vector<std::string> calls;
  static void log(const char *what) { calls.push_back(what); }

  void SetUp() override {
    PlayerTest::SetUp();
    calls.clear();
    player_links.combine_pack = [] { log("combine"); };
    player_links.reorder_pack = [] { log("reorder"); };
    player_links.autoinscribe_pack_and_floor = [] { log("autoinscribe"); };
    player_links.clear_player_view = [] { log("forget view"); };
    player_links.recompute_player_view = [] { log("view"); };
    player_links.force_flow_update = [](int flow_class) { log(flow_class ? "flow 1" : "flow 0"); };
    player_links.update_monster_visibility = [](bool full) { log(full ? "monsters full" : "monsters"); };
    player_links.verify_map_panel = [] { log("panel"); };
    player_links.redraw_map_panel = [] { log("map"); };
    player_links.redraw_grid = [](int, int) { log("player grid"); };
    player_links.show_pack_subwindow = [] { log("pack window"); };
    player_links.show_equipment_subwindow = [] { log("equipment window"); };
    player_links.show_level_overview = [] { log("level map window"); };
  }

  using list = std::vector<std::string>;
};

TEST_F(PendingWork, NoticesRunInTheirOrder) {
  player->pending_notice_flags = notice_autoinscribe | notice_reorder | notice_combine;
  process_pending_updates();  // leaves the notices for the full pass
  EXPECT_TRUE(calls.empty());
  process_notice_flags();
  EXPECT_EQ(calls, (list{"combine", "reorder", "autoinscribe"}));
  EXPECT_EQ(player->pending_notice_flags, 0u);
}

TEST_F(PendingWork, UpdatesRunInTheirOrderAndServeLaterRequests) {
  // The bonus pass finds a new CON index, so the hit points follow in the same pass; the light
  // pass asks for the view and the monsters, which come later in the order.
  player->stat_cur[STAT_CON] = 18;
  player->hp_per_level[0] = 10;
  player->pending_update_flags = update_panel | update_flow_1 | update_flow_0 | update_light | update_bonuses;
  process_update_flags();
  EXPECT_EQ(player->max_hp, 11);
  EXPECT_EQ(calls, (list{"view", "flow 0", "flow 1", "monsters", "panel"}));
  EXPECT_EQ(player->pending_update_flags, 0u);

  // A handler's request for a bit earlier in the order waits for the next pass.
  calls.clear();
  player_links.verify_map_panel = [] {
    log("panel");
    player->pending_update_flags |= update_view;
  };
  player->pending_update_flags = update_panel;
  process_update_flags();
  EXPECT_EQ(player->pending_update_flags, update_view);
  process_update_flags();
  EXPECT_EQ(calls, (list{"panel", "view"}));
}

TEST_F(PendingWork, BothMonsterUpdatesRunOnlyTheFullOne) {
  player->pending_update_flags = update_monsters | update_monsters_full;
  process_update_flags();
  EXPECT_EQ(calls, (list{"monsters full"}));
}

TEST_F(PendingWork, ScreenWorkWaitsForTheGameAndAnUncoveredMap) {
  const uint32_t requested = update_bonuses | update_view | update_monsters;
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
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(player->pending_redraw_flags, redraw_gold);
  EXPECT_EQ(screen_text(6, 0, 13), "");

  // Once the view closes, the waiting work is done.
  screen_cover_count = 0;
  process_pending_updates();
  EXPECT_EQ(calls, (list{"view", "monsters"}));
  EXPECT_EQ(player->pending_redraw_flags, 0u);
  EXPECT_EQ(screen_text(6, 0, 13), "＄      1234");
}

TEST_F(PendingWork, WholeSidebarAndStatusRowTakeOverTheirParts) {
  player->pending_redraw_flags = redraw_sidebar | redraw_level | redraw_gold | redraw_status_row |
                                 redraw_speed | redraw_hunger | redraw_map;
  player->speed = 120;
  process_redraw_flags();
  EXPECT_EQ(player->pending_redraw_flags, 0u);
  EXPECT_EQ(calls, (list{"map"}));
  EXPECT_EQ(screen_text(4, 0, 13), "レベル     1");
  EXPECT_EQ(screen_text(23, 49, 10), "加速 (+10)");
}

TEST_F(PendingWork, HitPointsRedrawThePlayerGridInTextMode) {
  set_option(OPT_HP_CHANGES_COLOR, true);
  player->pending_redraw_flags = redraw_hit_points;
  process_redraw_flags();
  EXPECT_EQ(calls, (list{"player grid"}));
  calls.clear();
  *dungeon_links.graphics_mode = 2;
  player->pending_redraw_flags = redraw_hit_points;
  process_redraw_flags();
  EXPECT_TRUE(calls.empty());
}

TEST_F(PendingWork, WindowRequestsNoTerminalShowsAreDropped) {
  // The main terminal shows nothing extra: every request is dropped unseen.
  player->pending_window_flags = window_messages | window_pack;
  process_window_flags();
  EXPECT_EQ(player->pending_window_flags, 0u);
  EXPECT_TRUE(calls.empty());

  // A sub-window with several contents gets them in the fixed order, each once.
  memory_term sub;
  memory_term_init(&sub, 40, 10, 64);
  term_list[3] = &sub.term;
  options->window_flags[3] = 0xffffffff;
  player->recall_race = 7;
  player->pending_window_flags = window_object_recall | window_monster_recall | window_level_map |
                                 window_character_flags | window_character | window_equipment |
                                 window_monster_list | window_pack;
  process_window_flags();
  // (The monster list and recall and the character pages, drawn in their places, are the
  // monster and sheet tests'.)
  EXPECT_EQ(calls, (list{"pack window", "equipment window", "level map window"}));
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
