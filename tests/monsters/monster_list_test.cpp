// The monster list: slots, deletion, moves, compaction, the wipe, grid occupants, what the
// player sees of each monster, speed and carried objects.
#include <set>
#include <string>
#include <vector>

#include "data/player_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "game/game_state.h"
#include "monster_fixture.h"
#include "monsters/monster_lore.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

using MonsterList = MonsterWorld;

// Slot numbers start at 1, because 0 means that no monster was placed. The mark is one past the
// highest slot handed out, so three monsters leave it at 4. The fixture keeps the player at
// (10,20), which is why that grid refuses a monster.
TEST_F(MonsterList, InstallAndDeleteKeepTheCountsAndTheGrid) {
  int orc = add(RACE_ORC, 3, 3);
  int breeder = add(RACE_BREEDER, 3, 4);
  int multi = add(RACE_MULTI, 3, 5);
  ASSERT_EQ(orc, 1);
  EXPECT_EQ(breeder, 2);
  EXPECT_EQ(multi, 3);
  EXPECT_EQ(add(RACE_ORC, 3, 3), 0) << "an occupied grid refuses";
  EXPECT_EQ(add(RACE_ORC, 10, 20), 0) << "the player's grid refuses";
  EXPECT_EQ(breeder_count, 1);
  EXPECT_TRUE(multi_hued_monster_present);
  EXPECT_EQ(monster_list_high_water, 4);
  expect_list_consistent();

  // The breeder leaves a gap at slot 2 while slot 3 is still in use. Its grid entry and the
  // breeder count must be cleared with the record.
  delete_monster_by_index(breeder);
  EXPECT_EQ(grid_monster[3][4], 0);
  EXPECT_EQ(breeder_count, 0);
  delete_monster_at_grid(3, 3);
  delete_monster_at_grid(-1, 500);  // outside: nothing
  EXPECT_EQ(live_monster_count, 1);
  expect_list_consistent();
  // Slots 1 and 2 are free by now, yet the new orc gets 4, the slot at the mark. Code that holds
  // an old index must not expect a freed slot to be refilled at once, nor to stay empty for good.
  EXPECT_EQ(add(RACE_ORC, 4, 4), 4) << "slots above the mark come first";
}

TEST_F(MonsterList, FullListRefusesAndComplainsOnlyOnAReadyLevel) {
  // A size of 3 gives two usable slots, 1 and 2, because slot 0 is never handed out. The third orc
  // is therefore the first to be refused.
  allocate_monster_list(3);
  EXPECT_NE(add(RACE_ORC, 2, 2), 0);
  EXPECT_NE(add(RACE_ORC, 2, 3), 0);
  // With level_ready at 0 a refusal is silent. The same refusal with level_ready at 1 logs one
  // message, so the two halves differ in this flag alone.
  level_ready = 0;
  EXPECT_EQ(add(RACE_ORC, 2, 4), 0);
  EXPECT_TRUE(messages().empty());
  level_ready = 1;
  EXPECT_EQ(add(RACE_ORC, 2, 4), 0);
  EXPECT_EQ(messages(), std::vector<std::string>{"モンスターが多すぎる！"});
  delete_monster_by_index(1);
  EXPECT_EQ(add(RACE_ORC, 2, 4), 1) << "a freed slot below the mark is reused";
  expect_list_consistent();
}

// A monster's slot number is also stored in the player's target and health bar fields and in the
// carrier field of its objects. Deletion has to clear them all, or they would later point at
// whichever monster reuses the slot.
TEST_F(MonsterList, DeletionClearsTargetHealthBarAndCarriedObjects) {
  int a = add(RACE_ORC, 3, 3);
  int b = add(RACE_ORC, 5, 5);
  object_record potion;
  init_object_from_kind(&potion, KIND_POTION);
  give_object_to_monster(a, &potion);
  object_record gold;
  init_object_from_kind(&gold, KIND_GOLD);
  give_object_to_monster(a, &gold);
  EXPECT_EQ(live_object_count, 2);
  player->target_monster = static_cast<int16_t>(a);
  player->target_state = 1;
  player->health_monster = static_cast<int16_t>(a);
  delete_monster_by_index(a);
  EXPECT_EQ(player->target_monster, 0);
  EXPECT_EQ(player->target_state, 0);
  EXPECT_EQ(player->health_monster, 0);
  EXPECT_EQ(live_object_count, 0);
  // A kind of 0 marks a free object record, so the loop shows that both carried objects were
  // released and not merely unlinked from the monster.
  for (int i = 1; i < object_list_size; i++) EXPECT_EQ(object_list[i].kind, 0);

  // Orc b now holds the target and the health bar, and a third orc is created and deleted. Only a
  // match with the deleted slot may clear these fields.
  player->target_monster = static_cast<int16_t>(b);
  player->health_monster = static_cast<int16_t>(b);
  add(RACE_ORC, 6, 6);
  delete_monster_at_grid(6, 6);
  EXPECT_EQ(player->target_monster, b) << "another monster's deletion leaves the target";
  EXPECT_EQ(player->health_monster, b);
}

TEST_F(MonsterList, GhostDeletionResetsItsLoreAndBonesNumber) {
  int ghost = add(RACE_GHOST, 4, 4);
  ghost_bones_number = 130;
  monster_lore &lore = *lore_of_race(RACE_GHOST);
  lore.sightings = 7;
  lore.kills_all_characters = 3;
  // The lore and the bones number were given values other than their reset ones above, so the
  // checks below can tell a reset from untouched data.
  delete_monster_by_index(ghost);
  EXPECT_EQ(lore.sightings, 0);
  // The reset does not zero everything: kills_this_character ends at 1, while the sightings and
  // the kills of all characters go to 0.
  EXPECT_EQ(lore.kills_this_character, 1);
  EXPECT_EQ(lore.kills_all_characters, 0);
  EXPECT_EQ(ghost_bones_number, 0);
  EXPECT_EQ(monster_race_array[RACE_GHOST].max_alive, 1) << "deletion keeps the ghost's population limit";
}

// Changing a monster's slot means rewriting each place that stores its index: the grid, the
// carrier of its objects, the target and the health bar. Compaction closes its gaps by moving
// monsters to other slots, so a missed reference would show up far from its cause.
TEST_F(MonsterList, MoveKeepsGridCarriersTargetAndHealthBar) {
  int a = add(RACE_ORC, 3, 3);
  add(RACE_ORC, 3, 4);
  object_record potion;
  init_object_from_kind(&potion, KIND_POTION);
  potion.number = 2;
  give_object_to_monster(a, &potion);
  object_record gold;
  init_object_from_kind(&gold, KIND_GOLD);
  give_object_to_monster(a, &gold);
  player->target_monster = static_cast<int16_t>(a);
  player->health_monster = static_cast<int16_t>(a);
  // The destination must be empty before the move, so the second orc is deleted to free slot 2.
  delete_monster_by_index(2);
  // The destination comes first and the source second: afterwards slot a is empty and grid (3,3)
  // holds 2.
  move_monster_slot(2, a);
  EXPECT_EQ(monster_list[a].race, 0);
  EXPECT_EQ(grid_monster[3][3], 2);
  EXPECT_EQ(player->target_monster, 2);
  EXPECT_EQ(player->health_monster, 2);
  EXPECT_EQ(carried(2).size(), 2u);
  // The object list reaches the monster's pile through its links after the move.
  delete_object_by_index(carried(2).front());
  EXPECT_EQ(carried(2).size(), 1u);
  // The monster now sits in slot 2, so the mark has to be 3 for a walk over the list to reach it.
  monster_list_high_water = 3;
  expect_list_consistent();
}

// The number beside each monster below is its priority: its level, plus 128 when it is near the
// player or carries something, 256 when unique, or 384 when it belongs to a quest. Compaction
// removes monsters from the lowest number up.
TEST_F(MonsterList, CompactionDeletesTheLowestPrioritiesFirst) {
  allocate_monster_list(40);
  // Far from the player (10,20) unless stated.
  int far_orc = add(RACE_ORC, 2, 2);           // 5
  int deep = add(RACE_DEEP, 2, 3);             // 30
  int near_orc = add(RACE_ORC, 10, 22);        // 5 + 128
  int carrier = add(RACE_ORC, 2, 4);           // 5 + 128
  int unique = add(RACE_UNIQUE, 2, 5);         // 10 + 256
  int questor = add(RACE_QUESTOR, 2, 6);       // 20 + 384
  int quest_orc = add(RACE_ORC, 2, 7);         // 5 + 384
  // The quest state lifts this plain level 5 orc from 5 to 389, above the unique's 266.
  monster_list[quest_orc].state |= MONSTER_STATE_QUEST;
  object_record potion;
  init_object_from_kind(&potion, KIND_POTION);
  give_object_to_monster(carrier, &potion);

  // Seven monsters lose the two with priorities 5 and 30. The five survivors are packed into slots
  // 1 to 5, which puts the mark at 6.
  compact_monster_slots(2);
  EXPECT_EQ(live_monster_count, 5);
  EXPECT_EQ(messages(), std::vector<std::string>{"モンスター情報を圧縮しています..."});
  EXPECT_TRUE(player->pending_redraw_flags & redraw_map);
  // Closing the gaps renumbers monsters, so the slot variables from above may no longer fit. The
  // survivors are looked up by race instead.
  std::set<int> races_left;
  for (int m = 1; m < monster_list_high_water; m++) races_left.insert(monster_list[m].race);
  EXPECT_FALSE(races_left.count(RACE_DEEP)) << "the two lowest go: the far orc and the deep one";
  EXPECT_EQ(monster_list_high_water, 6) << "the gaps are closed";
  expect_list_consistent();
  (void)far_orc, (void)deep, (void)near_orc, (void)unique, (void)questor;

  // Asking for more than the others: the quest monsters stay.
  compact_monster_slots(20);
  // Five monsters were left and 20 were asked for, but only three could go: the near orc, the
  // carrier and the unique. The request is an aim, not a guarantee. ASSERT is used because the
  // next line reads slots 1 and 2.
  ASSERT_EQ(live_monster_count, 2);
  std::set<int> kept = {monster_list[1].race, monster_list[2].race};
  EXPECT_EQ(kept, (std::set<int>{RACE_QUESTOR, RACE_ORC}));
  expect_list_consistent();
}

TEST_F(MonsterList, CompactionCountsEmptySlotsAndSparesThisLevelsQuestRace) {
  allocate_monster_list(200);
  // The orcs fill columns 1 to 30 of rows 1, 3, 5 and 7. For example, i = 65 gives row 1 + 2 x 2 =
  // 5 and column 1 + 5 = 6. None of these grids is the player's.
  for (int i = 0; i < 100; i++) add(RACE_ORC, 1 + i / 30 * 2, 1 + i % 30);
  // Ten gaps below the mark.
  for (int m = 5; m < 15; m++) delete_monster_by_index(m);
  ASSERT_EQ(live_monster_count, 90);
  // The ten gaps count towards the 64 slots wanted, so 54 monsters are deleted. That leaves 90 -
  // 54 = 36 in slots 1 to 36 and the mark at 37.
  compact_monster_slots(64);
  EXPECT_EQ(live_monster_count, 90 - 54);
  EXPECT_EQ(monster_list_high_water, 37);
  expect_list_consistent();

  // A quest waiting on this level protects its race.
  quest_record quests[2]{};
  quests[1].type = QUEST_TYPE_KILL_RACE;
  quests[1].active_level = 3;
  quests[1].race = RACE_ORC;
  quest_record *saved = quest_array;
  // The global now points at a local array, so it must be restored before the test returns. The
  // check in between is an EXPECT, which carries on after a failure; an ASSERT there would skip
  // the restore.
  quest_array = quests;
  limits.quest_count = 2;
  player->level_number = 3;
  add(RACE_DEEP, 17, 2);
  // There are 37 monsters now, and the 36 orcs are protected by race without carrying the quest
  // state themselves. Only the deep orc can go, however many slots are asked for.
  compact_monster_slots(64);
  EXPECT_EQ(live_monster_count, 36);
  quest_array = saved;
}

TEST_F(MonsterList, ClearAllEmptiesTheListAndBansALeftGhost) {
  add(RACE_ORC, 3, 3);
  add(RACE_BREEDER, 3, 4);
  add(RACE_GHOST, 3, 5);
  ghost_bones_number = 129;
  player->target_monster = 2;
  player->health_monster = 3;
  // The leaving flag decides the ghost's fate: when it is set, the wipe also sets max_alive to 0.
  // Deleting a single ghost leaves that limit alone.
  player->leaving = 1;
  clear_all_monsters();
  EXPECT_EQ(monster_list_high_water, 1);
  EXPECT_EQ(live_monster_count, 0);
  EXPECT_EQ(breeder_count, 0);
  EXPECT_EQ(ghost_bones_number, 0);
  EXPECT_EQ(player->target_monster, 0);
  EXPECT_EQ(player->health_monster, 0);
  EXPECT_EQ(monster_race_array[RACE_GHOST].max_alive, 0);
  EXPECT_EQ(lore_of_race(RACE_GHOST)->kills_this_character, 1) << "the ghost's lore is reset";
  EXPECT_EQ(grid_monster[3][5], 0);
  expect_list_consistent();

  // A new game (not leaving a level) keeps the ghost's limit.
  monster_race_array[RACE_GHOST].max_alive = 1;
  player->leaving = 0;
  add(RACE_GHOST, 3, 5);
  clear_all_monsters();
  EXPECT_EQ(monster_race_array[RACE_GHOST].max_alive, 1);
}

TEST_F(MonsterList, SwapMovesMonstersAndThePlayer) {
  int a = add(RACE_ORC, 10, 21);
  // Here one of the two occupants is the player, so the swap must update the player's own row and
  // column as well as the monster's record, and ask for a new view and panel.
  swap_grid_occupants(10, 20, 10, 21);
  EXPECT_EQ(player->row, 10);
  EXPECT_EQ(player->col, 21);
  // In grid_monster, -1 stands for the player, 0 for an empty grid and a positive number for a
  // monster slot.
  EXPECT_EQ(grid_monster[10][21], -1);
  EXPECT_EQ(grid_monster[10][20], a);
  EXPECT_EQ(monster_list[a].col, 20);
  EXPECT_TRUE(player->pending_update_flags & update_view);
  EXPECT_TRUE(player->pending_update_flags & update_panel);
  swap_grid_occupants(10, 20, 12, 12);  // onto an empty grid
  EXPECT_EQ(grid_monster[12][12], a);
  EXPECT_EQ(monster_list[a].row, 12);
  // The stored distance has to follow the monster. The player stands at (10,21) since the first
  // swap, so it is measured from there.
  EXPECT_EQ(monster_list[a].distance, grid_distance(10, 21, 12, 12));

  // Orc a stands on (12,12), so the player is refused. Unlike a swap, this call does not displace
  // the occupant.
  EXPECT_FALSE(put_player_at_grid(12, 12));
  EXPECT_TRUE(put_player_at_grid(5, 5));
  EXPECT_EQ(grid_monster[5][5], -1);
  EXPECT_EQ(player->row, 5);
}

// --- Visibility ---------------------------------------------------------------------------

struct sight_case {
  const char *name;
  int race;
  // These bits replace the whole grid_info entry of the monster's grid for the case.
  uint16_t grid_bits;
  bool telepathy, see_invisible, blind;
  // A value of 5 is enough for the monster standing 5 grids away; 0 means none.
  int infravision;
  // The two results are separate: visible says that the player knows of the monster by some means,
  // direct that it is really in view. Telepathy alone gives the first without the second.
  bool visible, direct;
};

TEST_F(MonsterList, VisibilityBySightInfravisionAndTelepathy) {
  // Both bits are needed to see an ordinary monster by light. GRID_IN_VIEW alone is a dark grid in
  // the line of sight, where infravision or the monster's own light must help.
  const uint16_t LIT = GRID_IN_VIEW | GRID_SEEN;
  const sight_case cases[] = {
      {"lit grid in view", RACE_ORC, LIT, false, false, false, 0, true, true},
      {"dark grid in view", RACE_ORC, GRID_IN_VIEW, false, false, false, 0, false, false},
      {"out of view", RACE_ORC, 0, false, false, false, 0, false, false},
      {"blind", RACE_ORC, LIT, false, false, true, 0, false, false},
      {"infravision in the dark", RACE_ORC, GRID_IN_VIEW, false, false, false, 5, true, true},
      {"cold blood in the dark", RACE_COLD, GRID_IN_VIEW, false, false, false, 5, false, false},
      {"invisible on a lit grid", RACE_INVISIBLE, LIT, false, false, false, 0, false, false},
      {"invisible, see invisible", RACE_INVISIBLE, LIT, false, true, false, 0, true, true},
      {"own light in a dark corridor", RACE_LIGHT, GRID_IN_VIEW, false, false, false, 0, true, true},
      {"telepathy out of view", RACE_ORC, 0, true, false, false, 0, true, false},
      {"telepathy, empty mind", RACE_EMPTY, 0, true, false, false, 0, false, false},
      {"telepathy and sight", RACE_ORC, LIT, true, false, false, 0, true, true},
  };
  for (const sight_case &c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's monster still stands on (10,25), and an occupied grid would refuse the
    // next one.
    clear_all_monsters();
    int m = add(c.race, 10, 25);  // 5 grids from the player
    grid_info[10][25] = c.grid_bits;
    // Each ability is written on every pass, also when it is off, so that nothing carries over
    // from the case before.
    player->telepathy = c.telepathy;
    player->see_invisible = c.see_invisible;
    player->blind_turns = c.blind ? 5 : 0;
    player->infravision = static_cast<int16_t>(c.infravision);
    refresh_monster_visibility(m, true);
    EXPECT_EQ(monster_list[m].visible != 0, c.visible);
    EXPECT_EQ((monster_list[m].state & MONSTER_STATE_IN_VIEW) != 0, c.direct);
  }
}

TEST_F(MonsterList, NothingIsSeenOrSensedBeyondTwentyGridsButDetectionShows) {
  int m = add(RACE_ORC, 10, 1);  // 19 grids away
  int far = add(RACE_ORC, 1, 1);  // 19 + 4 = 23 grids away
  grid_info[10][1] = grid_info[1][1] = GRID_IN_VIEW | GRID_SEEN;
  player->telepathy = 1;
  // Both orcs stand on lit grids in view and the player is telepathic, so distance alone separates
  // them: 19 is within the limit and 23 is beyond it.
  refresh_all_monsters_visibility(true);
  EXPECT_TRUE(monster_list[m].visible);
  EXPECT_FALSE(monster_list[far].visible);
  monster_list[far].state |= MONSTER_STATE_DETECTED;
  refresh_monster_visibility(far, false);
  EXPECT_TRUE(monster_list[far].visible);
  EXPECT_FALSE(monster_list[far].state & MONSTER_STATE_IN_VIEW) << "detection gives no direct view";
}

TEST_F(MonsterList, WeirdMindIsSensedOnOneTurnInTenAndTeachesItsMind) {
  int m = add(RACE_WEIRD, 10, 25);
  player->telepathy = 1;
  int sensed = 0;
  // The global turn counter itself drives the loop, in 100 steps of ten game turns. The monster is
  // in slot 1, so it is sensed at turns 10, 110 and so on up to 910, which makes ten times. The
  // slot number shifts the phase, so monsters in different slots can show on different turns.
  for (game_turn = 0; game_turn < 1000; game_turn += 10) {
    refresh_monster_visibility(m, false);
    if (monster_list[m].visible) sensed++;
    EXPECT_EQ(monster_list[m].visible != 0, (game_turn / 10) % 10 == m % 10) << "turn " << game_turn;
  }
  EXPECT_EQ(sensed, 10);
  EXPECT_EQ(lore_of_race(RACE_WEIRD)->known_flags[1], RF2_WEIRD_MIND | RF2_SMART);
}

TEST_F(MonsterList, ComingIntoViewCountsSightingsLearnsAndDisturbs) {
  int lit = add(RACE_LIGHT, 10, 25);
  grid_info[10][25] = GRID_IN_VIEW;
  int cold = add(RACE_COLD, 10, 26);
  grid_info[10][26] = GRID_IN_VIEW | GRID_SEEN;
  player->infravision = 10;
  // Tracking this monster in the health bar is what lets its appearance raise the redraw flag
  // checked below.
  player->health_monster = static_cast<int16_t>(lit);
  set_option(OPT_DISTURB_MOVE, true);
  // Resting and search mode start out active, since a disturbance can only be noticed by their
  // ending.
  player->resting = 5;
  player->search_mode = 1;
  refresh_all_monsters_visibility(true);
  EXPECT_EQ(lore_of_race(RACE_LIGHT)->sightings, 1);
  EXPECT_EQ(lore_of_race(RACE_COLD)->sightings, 1);
  EXPECT_EQ(player->resting, 0) << "disturb_move interrupts resting";
  EXPECT_EQ(player->search_mode, 0) << "and ends search mode";
  EXPECT_TRUE(player->pending_redraw_flags & redraw_monster_health);
  EXPECT_TRUE(player->pending_window_flags & window_monster_list);
  EXPECT_EQ(lore_of_race(RACE_LIGHT)->known_flags[1], RF2_HAS_LITE);
  EXPECT_EQ(lore_of_race(RACE_COLD)->known_flags[1], RF2_COLD_BLOOD)
      << "seen by light, its cold blood is noticed under infravision";

  // A town dweller leaving the view of a seasoned character does not disturb.
  monster_list[cold].state |= MONSTER_STATE_TOWN_DWELLER;
  player->char_level = 10;
  player->resting = 5;
  // Clearing the grid's bits takes the monster out of view, and the refresh then notices the
  // change. Nothing is deleted or moved.
  grid_info[10][26] = 0;
  refresh_monster_visibility(cold, false);
  EXPECT_FALSE(monster_list[cold].visible);
  EXPECT_EQ(player->resting, 5);
  // Anything else leaving does.
  grid_info[10][25] = 0;
  // Search mode was ended by the first disturbance and must be switched on again. Resting is still
  // 5, because the town dweller did not disturb it.
  player->search_mode = 1;
  refresh_monster_visibility(lit, false);
  EXPECT_EQ(player->resting, 0);
  EXPECT_EQ(player->search_mode, 0);

  // Without disturb_move (and disturb_near) a monster comes into view unnoticed.
  set_option(OPT_DISTURB_MOVE, false);
  set_option(OPT_DISTURB_NEAR, false);
  player->resting = 5;
  player->search_mode = 1;
  grid_info[10][25] = GRID_IN_VIEW;
  refresh_monster_visibility(lit, false);
  EXPECT_TRUE(monster_list[lit].visible);
  EXPECT_EQ(player->resting, 5);
  EXPECT_EQ(player->search_mode, 1);
}

// --- Speed and carried objects ------------------------------------------------------------

TEST_F(MonsterList, SpeedFromRaceVariationAndTimers) {
  int m = add(RACE_ORC, 3, 3);
  recompute_monster_speed(3, 3);
  EXPECT_EQ(monster_list[m].speed, 110);
  monster_list[m].state |= MONSTER_STATE_VARIABLE_SPEED_A;
  std::set<int> seen;
  // The variation is rolled anew at each call, so many calls are made to let all three speeds turn
  // up: one below the race's 110, the same and one above.
  for (int i = 0; i < 200; i++) {
    recompute_monster_speed(3, 3);
    seen.insert(monster_list[m].speed);
  }
  EXPECT_EQ(seen, (std::set<int>{109, 110, 111}));
  // The variation is switched off first, so the timer checks that follow can expect exact speeds.
  monster_list[m].state &= ~MONSTER_STATE_VARIABLE_SPEED;
  monster_list[m].haste_turns = 5;
  recompute_monster_speed(3, 3);
  EXPECT_EQ(monster_list[m].speed, 120);
  // Haste adds 10 and slowness takes 10 away, and both timers run here: 110 + 10 - 10 = 110. With
  // haste gone, only the loss remains and the speed is 100.
  monster_list[m].slow_turns = 5;
  recompute_monster_speed(3, 3);
  EXPECT_EQ(monster_list[m].speed, 110);
  monster_list[m].haste_turns = 0;
  recompute_monster_speed(3, 3);
  EXPECT_EQ(monster_list[m].speed, 100);
}

TEST_F(MonsterList, GivenObjectsMergeOrGoToTheHeadOfThePile) {
  int m = add(RACE_ORC, 3, 3);
  object_record potion;
  init_object_from_kind(&potion, KIND_POTION);
  // The potion gets a floor position and a mark so that the checks can show both being cleared
  // when a monster takes it.
  potion.row = 7, potion.col = 7;
  potion.marked = 1;
  int first = give_object_to_monster(m, &potion);
  ASSERT_NE(first, 0);
  EXPECT_EQ(object_list[first].carrier, m);
  EXPECT_EQ(object_list[first].row, 0);
  EXPECT_EQ(object_list[first].marked, 0);
  EXPECT_EQ(give_object_to_monster(m, &potion), first) << "a like stack merges";
  EXPECT_EQ(object_list[first].number, 2);
  object_record gold;
  init_object_from_kind(&gold, KIND_GOLD);
  // Gold cannot join the potion stack, so it needs a record of its own and becomes the new head,
  // ahead of the older object.
  int second = give_object_to_monster(m, &gold);
  EXPECT_EQ(carried(m), (std::vector<int>{second, first}));

  // A list of size 1 holds only slot 0, which is never given out, so no new object can be made.
  allocate_object_list(1);
  // The old pile index refers to the replaced list. It is cleared so that the search for a like
  // stack does not follow it outside the new one.
  monster_list[m].first_carried = 0;
  EXPECT_EQ(give_object_to_monster(m, &gold), 0) << "a full object list";
  EXPECT_EQ(give_object_to_monster(0, &gold), 0) << "no monster";
}

TEST_F(MonsterList, VaultMonsterTakesTheFloorObjectButNotGold) {
  int m = add(RACE_ORC, 4, 4);
  int floor_potion = place_object(KIND_POTION, 4, 4);
  ASSERT_NE(floor_potion, 0);
  // The floor object passes to the monster standing on the same grid. It keeps a state bit that
  // marks it as held by a vault guardian.
  monster_takes_floor_object(4, 4);
  EXPECT_EQ(grid_object[4][4], 0);
  ASSERT_EQ(carried(m).size(), 1u);
  EXPECT_TRUE(object_list[carried(m).front()].state & OBJECT_STATE_VAULT_GUARDIAN);
  // The same call on gold must change nothing: the grid keeps its pile and the monster still
  // carries one object.
  place_object(KIND_GOLD, 4, 4);
  monster_takes_floor_object(4, 4);
  EXPECT_NE(grid_object[4][4], 0);
  EXPECT_EQ(carried(m).size(), 1u);
}
