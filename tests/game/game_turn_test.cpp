// The game turn and the player's turn: the energy table, who acts when, the end of resting,
// interruption by a typed key, the turn's noise, the marks of the player's grid, pack overflow
// and the monster recall refresh.
#include <cstdio>

#include "game_fixture.h"
#include "testing/world/notes_capture.h"
#include "monsters/monster_lore.h"

namespace {

TEST(energy_table, FollowsTheSpeedTableAndClampsTheSpeed) {
  const int cases[][2] = {{0, 1},    {69, 1},   {70, 2},   {86, 2},   {87, 3},  {95, 4},
                          {100, 5},  {104, 6},  {109, 9},  {110, 10}, {120, 20}, {130, 30},
                          {135, 35}, {136, 36}, {139, 37}, {140, 38}, {146, 40}, {150, 42},
                          {165, 46}, {179, 48}, {180, 49}, {199, 49}, {-20, 1},  {250, 49}};
  for (const auto &c : cases) EXPECT_EQ(energy_for_speed(c[0]), c[1]) << "speed " << c[0];
}

using GameTurnTest = GameTest;

TEST_F(GameTurnTest, FastPlayerActsThreeTimesPerTurnOfANormalMonster) {
  make_monsters(2);
  monster_list[2].speed = 130;  // slot 1 at normal speed
  player->speed = 130;
  player->resting = 10000;
  player->hp = player->max_hp;
  int rests_left = player->resting;
  for (int turn = 0; turn < 1000; turn++) ASSERT_TRUE(run_game_turn());
  // From 0 energy: the k-th turn at 130 falls on game turn 1 + ceil(10k / 3), at 110 on
  // 1 + 10k; so 299 and 99 turns in turns 1..1000.
  EXPECT_EQ(rests_left - player->resting, 299);
  EXPECT_EQ(turns_taken(2, 1000), 299);
  EXPECT_EQ(turns_taken(1, 1000), 99);
  EXPECT_EQ(game_turn, 1001);
  EXPECT_EQ(player->energy, 100);
}

TEST_F(GameTurnTest, MonstersWithMoreEnergyThanThePlayerActFirst) {
  make_monsters(2);
  monster_list[1].energy = 150;  // more than the player: before the player
  monster_list[2].energy = 100;  // a full turn, but less: after the player
  player->energy = 120;
  command_handlers.search = [] {
    note_call("player: " + std::to_string(monster_list[1].energy) + " " + std::to_string(monster_list[2].energy));
    player->energy_used = 100;
  };
  memory_term_type(&screen, "s");
  ASSERT_TRUE(run_game_turn());
  // When the player acted, monster 1 had paid for its turn and monster 2 not yet; then it did.
  EXPECT_EQ(game_calls, (std::vector<std::string>{"player: 50 100"}));
  EXPECT_EQ(monster_list[1].energy, 50 + 10);
  EXPECT_EQ(monster_list[2].energy, 0 + 10);
}

TEST_F(GameTurnTest, ParalysisAndKnockOutLoseThePass) {
  for (int stun : {0, 100}) {
    player->paralyzed_turns = stun ? 0 : 5;
    player->stun_level = static_cast<int16_t>(stun);
    player->energy = 100;
    run_player_turn();
    EXPECT_EQ(player->energy, 0) << stun;
  }
}

struct rest_case {
  int resting;
  bool hp_full, mana_full;
  int16_t player_record::*ailment;  // null: none
  bool stops;
};

TEST_F(GameTurnTest, RestingAsNeededStopsWhenNothingIsLeftToRestFor) {
  const rest_case cases[] = {
      {-1, true, true, nullptr, true},
      {-1, false, true, nullptr, false},
      {-1, true, false, nullptr, false},
      {-1, true, true, &player_record::blind_turns, true},  // ailments do not count for -1
      {-2, true, true, nullptr, true},
      {-2, false, true, nullptr, false},
      {-2, true, true, &player_record::blind_turns, false},
      {-2, true, true, &player_record::poisoned_turns, false},
      {-2, true, true, &player_record::cut_level, false},
      {-2, true, true, &player_record::recall_turns, false},
      {5, true, true, nullptr, false},  // a counted rest runs its count
  };
  command_handlers.search = [] { player->energy_used = 100; };
  player->max_hp = 50;
  player->max_mana = 10;
  for (const rest_case &c : cases) {
    player->resting = static_cast<int16_t>(c.resting);
    player->hp = c.hp_full ? 50 : 40;
    player->mana = c.mana_full ? 10 : 5;
    player->blind_turns = player->poisoned_turns = player->cut_level = player->recall_turns = 0;
    if (c.ailment) player->*c.ailment = 7;
    if (c.stops) memory_term_type(&screen, "s");  // the command read once the rest is over
    player->energy = 100;
    run_player_turn();
    EXPECT_EQ(player->resting == 0, c.stops)
        << "resting " << c.resting << " hp " << c.hp_full << " mana " << c.mana_full;
    if (!c.stops) {
      EXPECT_EQ(player->resting, c.resting > 0 ? c.resting - 1 : c.resting);
    }
  }
}

TEST_F(GameTurnTest, AKeyInterruptsRestingOnlyEvery128Turns) {
  player->resting = 50;
  memory_term_type(&screen, "x");
  game_turn = 127;
  player->energy = 100;
  run_player_turn();
  EXPECT_EQ(player->resting, 49);
  game_turn = 128;
  player->energy = 100;
  command_handlers.search = [] { player->energy_used = 100; };
  // The interruption drops what was typed; the next command comes when the game waits.
  screen.starved_hook = [](memory_term *memory) { memory_term_type(memory, "s"); };
  run_player_turn();
  EXPECT_EQ(player->resting, 0);
  EXPECT_TRUE(message_shown("中断しました。"));
}

TEST_F(GameTurnTest, AKeyInterruptsARepeatOnAnyTurn) {
  static int searches;
  searches = 0;
  command_handlers.search = [] {
    searches++;
    player->energy_used = 100;
  };
  player->command_key = 's';
  player->command_repeat = 10;
  game_turn = 3;
  player->energy = 100;
  memory_term_type(&screen, "x");
  command_handlers.walk = [] { player->energy_used = 100; };
  screen.starved_hook = [](memory_term *memory) { memory_term_type(memory, ";"); };
  run_player_turn();
  EXPECT_EQ(player->command_repeat, 0);
  EXPECT_EQ(searches, 0);
  EXPECT_TRUE(message_shown("中断しました。"));
}

TEST_F(GameTurnTest, ARepeatedCommandCountsDown) {
  command_handlers.search = [] { player->energy_used = 100; };
  player->command_key = 's';
  player->command_repeat = 3;
  player->energy = 100;
  set_option(OPT_AVOID_ABORT, true);
  run_player_turn();
  EXPECT_EQ(player->command_repeat, 2);
  EXPECT_TRUE(player->pending_redraw_flags & redraw_activity);
}

TEST_F(GameTurnTest, NoiseOfATurnIsCapped) {
  player->resting = 20;
  player->base_noise = 31;
  noise_level = 100;
  player->energy = 100;
  run_player_turn();
  EXPECT_EQ(noise_level, 115);  // half the player's noise while resting

  noise_level = 9800;
  player->base_noise = 0;
  add_extra_noise(300);  // a kill
  player->energy = 100;
  run_player_turn();
  EXPECT_EQ(noise_level, NOISE_MAX);
  EXPECT_EQ(extra_noise_next_turn, 0);
}

TEST_F(GameTurnTest, TheStockMarkRaisesTheBonusOnce) {
  player->resting = 20;
  store_stock_bonus_counter = 90;
  grid_info[player->row][player->col] |= GRID_STOCK_MARK;
  player->energy = 100;
  run_player_turn();
  EXPECT_EQ(store_stock_bonus_counter, STOCK_BONUS_MAX);
  EXPECT_FALSE(grid_info[player->row][player->col] & GRID_STOCK_MARK);
  player->energy = 100;
  run_player_turn();
  EXPECT_EQ(store_stock_bonus_counter, STOCK_BONUS_MAX);
}

TEST_F(GameTurnTest, EnteringTheNamedRoomIsNotedOnlyWithNotes) {
  captured_notes notes;
  player->level_number = 4;
  for (bool notes : {false, true}) {
    set_option(OPT_ADULT_TAKE_NOTES, notes);
    std::strcpy(notable_room_name, "竜の巣");
    grid_info[player->row][player->col] |= GRID_SEALED;
    player->resting = 20;
    player->energy = 100;
    run_player_turn();
    EXPECT_EQ(notable_room_name[0], '\0');
  }
  EXPECT_EQ(notes.texts(), (std::vector<std::string>{"竜の巣に入った。"}));
  ASSERT_EQ(notes.lines().size(), 1u);
  EXPECT_NE(notes.lines()[0].find("|     4 |"), std::string::npos) << notes.lines()[0];
}

TEST_F(GameTurnTest, AnOverflowingItemFallsToTheFloor) {
  allocate_object_list(8);
  std::string name = name_of(put_in_slot(SLOT_OVERFLOW, FIXTURE_KIND_PLAIN, TVAL_JUNK));
  command_handlers.search = [] { player->energy_used = 100; };
  screen.starved_hook = [](memory_term *memory) { memory_term_type(memory, "s"); };
  player->resting = 20;
  player->energy = 100;
  run_player_turn();
  EXPECT_EQ(inventory_slots[SLOT_OVERFLOW].kind, 0);
  EXPECT_TRUE(message_shown("ザックからアイテムがあふれた！"));
  EXPECT_TRUE(message_shown((name + "が落ちた。(x)").c_str())) << last_message();
  EXPECT_EQ(live_object_count, 1);  // on the floor near the player
  EXPECT_EQ(object_list[1].kind, FIXTURE_KIND_PLAIN);
  EXPECT_LE(grid_distance(object_list[1].row, object_list[1].col, player->row, player->col), 3);
  EXPECT_EQ(player->resting, 0);  // the overflow interrupts
  release_object_list();
}

TEST_F(GameTurnTest, VulnerabilityLastsOnlyWhileHurtAtFull) {
  struct {
    int vulnerability, hp;
    int kept;
  } cases[] = {{100, 40, 100}, {100, 50, 0}, {60, 40, 0}};
  for (auto c : cases) {
    player->vulnerability = static_cast<uint8_t>(c.vulnerability);
    player->hp = static_cast<int16_t>(c.hp);
    player->resting = 20;
    player->energy = 100;
    run_player_turn();
    EXPECT_EQ(player->vulnerability, c.kept);
  }
}

TEST_F(GameTurnTest, ChangedLoreOfTheTrackedRaceRedrawsItsRecall) {
  allocate_monster_lore(3);
  memory_term other;
  memory_term_init(&other, 40, 10, 16);
  term_list[1] = &other.term;
  options->window_flags[1] = window_monster_recall;
  player->recall_race = 1;  // whatever an earlier look saw, the next race is new to it
  refresh_tracked_race_recall();
  player->recall_race = 2;
  // Whether the recall window shows anything; it is wiped after each look.
  auto shown = [&] {
    activate_term(&other.term);
    uint8_t attr;
    char ch;
    bool any = false;
    for (int c = 0; c < 40; c++) {
      get_term_cell(c, 1, &attr, &ch);
      any |= ch != ' ';
    }
    clear_term();
    activate_term(&screen.term);
    return any;
  };
  refresh_tracked_race_recall();  // first look
  EXPECT_TRUE(shown());
  refresh_tracked_race_recall();  // nothing changed
  EXPECT_FALSE(shown());
  lore_of_race(2)->blows_seen[2] = 1;
  refresh_tracked_race_recall();
  EXPECT_TRUE(shown());
  term_list[1] = nullptr;
  options->window_flags[1] = 0;
  activate_term(&screen.term);
  memory_term_nuke(&other);
  release_monster_lore();
}

}  // namespace
