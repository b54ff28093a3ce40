// World processing: the clocks of a 100,000-turn run (seen through what they change and what
// they ask of the other modules), regeneration, the timed counters, food, light, recharging,
// recall, sensing and the ironman-only allocation rules.
#include <set>

#include "commands/theft_and_traps.h"
#include "data/allocation.h"
#include "objects/inventory_list.h"
#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "game_fixture.h"
#include "player/player_tables.h"
#include "town/squelch.h"
#include "town/store.h"

namespace {

class WorldTest : public GameTest {
 public:
  limits_record limits{};
  limits_record *saved_limits = nullptr;
  quest_record quests[2] = {};
  quest_record *saved_quests = nullptr;
  store_record *saved_stores = nullptr;

  void SetUp() override {
    GameTest::SetUp();
    saved_stores = store_array;
    store_array = nullptr;
    allocate_store_array();
    saved_limits = game_limits;
    saved_quests = quest_array;
    limits.quest_count = 2;
    game_limits = &limits;
    quest_array = quests;
  }
  void TearDown() override {
    release_store_array();
    store_array = saved_stores;
    select_store(0);
    game_limits = saved_limits;
    quest_array = saved_quests;
    GameTest::TearDown();
  }

  // Runs process_world for the turns first..last.
  void run_turns(int first, int last) {
    for (game_turn = first; game_turn <= last; game_turn++) process_world();
  }
};

// Turns at which the stores' stock turned over and their owners changed, with the store; the
// turns at which the hunt failed.
std::vector<std::pair<int, int>> turnovers, owner_changes;
std::vector<int> quest_failures;

// Every store carries marks that a turnover (the insults) or a new owner (the insults and the
// closing turn) clears.
void mark_stores() {
  for (int s = 0; s < STORE_COUNT; s++) {
    store_array[s].insults = 1;
    store_array[s].closed_until = 1;
  }
}
void note_store_changes() {
  for (int s = 0; s < STORE_COUNT; s++) {
    if (store_array[s].closed_until == 0) owner_changes.push_back({game_turn, s});
    else if (store_array[s].insults == 0) turnovers.push_back({game_turn, s});
  }
}

TEST_F(WorldTest, EachClockRunsOnItsOwnTurnsOverAHundredThousandTurns) {
  turnovers.clear();
  owner_changes.clear();
  quest_failures.clear();
  make_monsters(1);
  monster_record &monster = monster_list[1];
  monster.race = 2;  // mana 250, regenerates
  monster.hp = 1;
  monster.max_hp = 30000;
  monster.min_range = MONSTER_RANGE_FLEE;

  player->level_number = 3;
  player->max_level_number = 3;
  player->quest_level = 5;  // a started hunt on another level
  quests[1] = quest_record{};
  quests[1].type = 3;
  quests[1].started = 1;
  quests[1].active_level = 5;
  quests[1].level = 5;
  set_blind_turns(TIMED_EFFECT_MAX);
  store_stock_bonus_counter = 100;
  set_food_level(14999);

  std::set<int> blind_turns, stock_turns, food_turns, hp_turns, mana_turns;
  for (game_turn = 1; game_turn <= 100000; game_turn++) {
    int blind = player->blind_turns, stock = store_stock_bonus_counter, food = player->food;
    int hp = monster.hp, mana = monster.mana;
    mark_stores();
    process_world();
    note_store_changes();
    if (!player->quest_level) {
      // The hunt failed and was cleared: it is taken up again for the next expiry.
      quest_failures.push_back(game_turn);
      player->quest_level = 5;
    }
    if (blind != player->blind_turns) blind_turns.insert(game_turn);
    if (stock != store_stock_bonus_counter) stock_turns.insert(game_turn);
    if (food != player->food) food_turns.insert(game_turn);
    if (hp != monster.hp) hp_turns.insert(game_turn);
    if (mana != monster.mana) mana_turns.insert(game_turn);
  }

  // Every tenth turn: timed effects and the stock bonus.
  EXPECT_EQ(blind_turns.size(), 10000u);  // 10000 blind turns last exactly 100,000 game turns
  EXPECT_EQ(*blind_turns.rbegin(), 100000);
  for (int turn : blind_turns) ASSERT_EQ(turn % 10, 0) << turn;
  EXPECT_EQ(stock_turns.size(), 100u);
  for (int turn : stock_turns) ASSERT_EQ(turn % 10, 0) << turn;
  // Every hundredth: digestion and monster regeneration.
  EXPECT_GT(food_turns.size(), 100u);
  for (int turn : food_turns) ASSERT_EQ(turn % 100, 0) << turn;
  EXPECT_EQ(monster.hp, 30000);
  EXPECT_EQ(monster.mana, 250);
  EXPECT_EQ(monster.min_range, 0);  // full again: no longer fleeing to recover
  EXPECT_LT(hp_turns.size(), 60u);  // doubled for a regenerating race
  for (int turn : hp_turns) ASSERT_EQ(turn % 100, 0) << turn;
  for (int turn : mana_turns) ASSERT_EQ(turn % 100, 0) << turn;
  // Every thousandth, in the dungeon: stores 0..6 turn over on the tenths 0..6 of each 10,000
  // turns; an owner may change on any of them, never in the home or the guild. (A turnover of
  // a store whose owner changed on the same turn counts as the owner change.)
  for (auto [turn, store] : turnovers) {
    ASSERT_EQ(turn % 1000, 0);
    ASSERT_EQ(store, turn % 10000 / 1000);
    ASSERT_LE(store, 6);
  }
  EXPECT_FALSE(owner_changes.empty());
  EXPECT_GE(turnovers.size() + owner_changes.size(), 70u);
  EXPECT_GE(turnovers.size(), 60u);
  for (auto [turn, store] : owner_changes) {
    ASSERT_EQ(turn % 1000, 0);
    ASSERT_TRUE(store != 7 && store != 8);
  }
  // Every 1200th: the hunt away from its level fails one time in twenty.
  EXPECT_FALSE(quest_failures.empty());
  EXPECT_LT(quest_failures.size(), 20u);
  for (int turn : quest_failures) ASSERT_EQ(turn % 1200, 0) << turn;
}

TEST_F(WorldTest, DawnAndDuskOnlyInTheTown) {
  player->level_number = 0;
  game_turn = 50000;
  process_world();
  EXPECT_EQ(last_message(), "日が沈んだ。");
  game_turn = 100000;
  process_world();
  EXPECT_EQ(last_message(), "夜が明けた。");
  int count = message_count();
  player->level_number = 1;
  game_turn = 50000;
  process_world();
  EXPECT_EQ(message_count(), count);
}

TEST_F(WorldTest, WanderingMonstersStayAwayFromThemedLevels) {
  // One race to draw from, which would start asleep if placed so; a level wide enough to
  // hold grids more than 25 steps from the player.
  make_monsters(0);
  limits.monster_race_count = 2;
  monster_race &race = fixture_races[1];
  race.max_alive = 100;
  race.hit_dice = race.hit_sides = 1;
  race.alertness = 20;
  race.level = 1;
  alloc_entry rows[1] = {{1, 1, 100, 100, 100}};
  alloc_entry *saved_table = monster_alloc_table;
  const uint16_t saved_count = monster_alloc_count;
  const int16_t saved_level = monster_generation_level;
  monster_alloc_table = rows;
  monster_alloc_count = 1;
  monster_generation_level = 2;
  make_empty_level(MAX_LEVEL_HEIGHT, MAX_LEVEL_WIDTH);
  player->level_number = 2;

  // A themed level: none comes, even with the level not yet marked ready (when placement
  // itself would turn newcomers away).
  level_feeling = 11;
  level_ready = 0;
  run_turns(1, 20000);
  EXPECT_EQ(live_monster_count, 0);
  level_ready = 1;
  level_feeling = 10;
  run_turns(1, 20000);
  EXPECT_GT(live_monster_count, 0);
  for (int m = 1; m < monster_list_high_water; m++) {
    const monster_record &monster = monster_list[m];
    if (!monster.race) continue;
    EXPECT_GT(grid_distance(monster.row, monster.col, player->row, player->col), 25) << m;
    EXPECT_EQ(monster.sleep, 0) << m << " arrived asleep";
  }

  monster_alloc_table = saved_table;
  monster_alloc_count = saved_count;
  monster_generation_level = saved_level;
}

TEST_F(WorldTest, NoiseFadesToThePlayersOwn) {
  noise_level = 1000;
  player->base_noise = 250;
  game_turn = 1;
  process_world();
  EXPECT_EQ(noise_level, 600);
  process_world();
  EXPECT_EQ(noise_level, 250);
}

TEST_F(WorldTest, RegenerationKeepsAFractionAndStopsAtTheMaximum) {
  player->max_hp = 50;
  player->hp = 40;
  player->hp_frac = 0;
  // 50 x 197 + 1442 = 11292 sixty-five-thousandths a step: the sixth step carries.
  for (int step = 1; step <= 5; step++) regenerate_hit_points(197);
  EXPECT_EQ(player->hp, 40);
  EXPECT_EQ(player->hp_frac, 5 * 11292);
  EXPECT_EQ(player->pending_redraw_flags & redraw_hit_points, 0u);
  regenerate_hit_points(197);
  EXPECT_EQ(player->hp, 41);
  EXPECT_EQ(player->hp_frac, 6 * 11292 - 65536);
  EXPECT_TRUE(player->pending_redraw_flags & redraw_hit_points);

  player->hp = 49;
  player->hp_frac = 65000;
  regenerate_hit_points(197);
  EXPECT_EQ(player->hp, 50);
  EXPECT_EQ(player->hp_frac, 0);

  player->max_hp = 32767;  // a step past the 16-bit range
  player->hp = 32000;
  regenerate_hit_points(3000);
  EXPECT_EQ(player->hp, 32767);

  player->max_mana = 20;
  player->mana = 0;
  player->mana_frac = 0;
  for (int step = 0; step < 200; step++) regenerate_mana(98);
  EXPECT_EQ(player->mana, (20 * 98 + 524) * 200 / 65536);
}

TEST_F(WorldTest, TimedCountersCountDownEveryTenthTurn) {
  int recovery = 1 + stat_con_recovery[player->stat_index[STAT_CON]];
  set_paralyzed_turns(2);
  set_confused_turns(5);
  set_haste_turns(3);
  set_poisoned_turns(50);
  set_stun_level(40);
  player->resist_poison = 1;  // no poison damage, the counter still falls
  game_turn = 10;
  process_world();
  EXPECT_EQ(player->paralyzed_turns, 0);
  EXPECT_EQ(player->confused_turns, 2);
  EXPECT_EQ(player->haste_turns, 2);
  EXPECT_EQ(player->poisoned_turns, 50 - recovery);
  EXPECT_EQ(player->stun_level, 40 - recovery);
  game_turn = 11;
  process_world();
  EXPECT_EQ(player->haste_turns, 2);

  // A cut deeper than 1000 does not heal.
  for (int cut : {1001, 1000}) {
    set_cut_level(cut);
    game_turn = 20;
    process_world();
    EXPECT_EQ(player->cut_level, cut == 1001 ? 1001 : 1000 - recovery);
  }
}

TEST_F(WorldTest, PoisonCutsAndHungerHurtAndCanKill) {
  player->max_hp = player->hp = 100;
  set_poisoned_turns(10);
  set_cut_level(150);
  set_food_level(40);
  game_turn = 10;
  process_world();
  EXPECT_EQ(player->hp, 100 - 1 - 2 - 6) << "poison 1, a cut above 100 2, starvation (100 - 40) / 10";
  EXPECT_FALSE(player->is_dead);

  // Each harm names itself as the cause of a death it brings.
  struct case_row {
    const char *cause;
    int poison, cut, food;
  };
  for (const case_row &row : {case_row{"毒", 10, 0, 5000}, case_row{"致命傷", 0, 5, 5000}, case_row{"空腹", 0, 0, 0}}) {
    SCOPED_TRACE(row.cause);
    player->is_dead = player->leaving = 0;
    player->died_from[0] = 0;
    player->hp = 0;
    set_poisoned_turns(row.poison);
    set_cut_level(row.cut);
    set_food_level(row.food);
    process_world();
    EXPECT_TRUE(player->is_dead);
    EXPECT_TRUE(player->leaving);
    EXPECT_STREQ(player->died_from, row.cause);
  }
}

TEST_F(WorldTest, FoodAboveFullDropsByAHundredEveryTenthTurn) {
  set_food_level(15150);
  run_turns(1, 19);
  EXPECT_EQ(player->food, 15050);
  run_turns(20, 20);
  EXPECT_EQ(player->food, 14950);
  run_turns(20, 99);
  EXPECT_EQ(player->food, 14950);  // now only digestion, every hundredth turn
  run_turns(100, 100);
  EXPECT_EQ(player->food, 14950 - digestion_per_hundred_turns());
  EXPECT_EQ(digestion_per_hundred_turns(), 20);
}

TEST_F(WorldTest, TheLightBurnsDownButNotWhileBlind) {
  object_record &torch = put_in_slot(SLOT_LIGHT, FIXTURE_KIND_PLAIN, TVAL_LIGHT);
  torch.timeout = 11;
  game_turn = 10;
  process_world();
  EXPECT_EQ(torch.timeout, 10);
  EXPECT_EQ(last_message(), "明かりが微かになってきている。");
  EXPECT_TRUE(player->pending_update_flags & update_light);
  torch.timeout = 1;
  process_world();
  EXPECT_EQ(torch.timeout, 0);
  EXPECT_EQ(last_message(), "明かりが消えてしまった！");

  torch.timeout = 1;
  set_blind_turns(100);
  for (int i = 0; i < 5; i++) process_world();
  EXPECT_EQ(torch.timeout, 1);

  // An artifact light burns no fuel: its timeout is the recharge time of its activation.
  set_blind_turns(0);
  torch.artifact = 1;
  torch.timeout = 1;
  int messages = message_count();
  process_world();
  EXPECT_EQ(torch.timeout, 0);
  EXPECT_EQ(message_count(), messages);
}

TEST_F(WorldTest, RodsRechargeByTheNumberStillCharging) {
  object_record &rods = put_in_slot(3, FIXTURE_KIND_ROD, TVAL_ROD);
  rods.number = 2;
  rods.timeout = 150;
  rods.inscription = static_cast<int16_t>(intern_string("@z1!!"));
  game_turn = 10;
  process_world();
  EXPECT_EQ(rods.timeout, 148);  // both still charging
  EXPECT_EQ(player->pending_notice_flags & notice_combine, 0u);
  rods.timeout = 101;
  process_world();
  EXPECT_EQ(rods.timeout, 99);  // one rod has finished: the stack may combine again
  EXPECT_TRUE(player->pending_notice_flags & notice_combine);
  EXPECT_TRUE(player->pending_window_flags & window_pack);
  rods.timeout = 1;
  process_world();
  EXPECT_EQ(rods.timeout, 0);
  EXPECT_EQ(last_message(), name_of(rods) + "は全て再充填された。");

  // A rod kind without a recharge time must not divide by zero.
  object_record &odd = put_in_slot(4, FIXTURE_KIND_ROD_NO_TIME, TVAL_ROD);
  odd.timeout = 5;
  process_world();
  EXPECT_EQ(odd.timeout, 4);

  // On the floor a stack recharges by its number.
  allocate_object_list(4);
  object_list[1] = rods;
  object_list[1].timeout = 10;
  object_list_high_water = 2;
  process_world();
  EXPECT_EQ(object_list[1].timeout, 8);
  release_object_list();
}

TEST_F(WorldTest, WornDevicesRechargeAndReportWhenAsked) {
  object_record &amulet = put_in_slot(SLOT_NECK, FIXTURE_KIND_PLAIN, TVAL_AMULET);
  amulet.timeout = 1;
  amulet.inscription = static_cast<int16_t>(intern_string("!!"));
  object_record &ring = put_in_slot(SLOT_LEFT_RING, FIXTURE_KIND_PLAIN, TVAL_RING);
  ring.timeout = 1;  // no "!!": recharged silently
  game_turn = 10;
  process_world();
  EXPECT_EQ(amulet.timeout, 0);
  EXPECT_EQ(ring.timeout, 0);
  EXPECT_EQ(last_message(), name_of(amulet) + "は再充填された。");
  EXPECT_TRUE(player->pending_window_flags & window_equipment);
}

TEST_F(WorldTest, RecallTakesThePlayerUpOrDown) {
  struct {
    int level, recall_level;
    int arrives;
    const char *text;
  } cases[] = {{4, 6, 0, "上に引っ張りあげられる感じがする！"},
               {0, 6, 6, "下に引きずり降ろされる感じがする！"},
               {0, 0, 1, "下に引きずり降ろされる感じがする！"}};
  for (auto c : cases) {
    player->level_number = static_cast<int16_t>(c.level);
    player->recall_level_number = static_cast<int16_t>(c.recall_level);
    player->recall_turns = 2;
    player->leaving = 0;
    game_turn = 10;
    process_world();
    EXPECT_EQ(player->leaving, 0);
    game_turn = 20;
    process_world();
    EXPECT_EQ(player->level_number, c.arrives);
    EXPECT_EQ(player->leaving, 1);
    EXPECT_EQ(last_message(), c.text);
  }
}

TEST_F(WorldTest, TheTheftAlertCoolsOneStepAtATime) {
  theft_alert_level = 60;
  player->level_number = 5;
  player->max_level_number = 8;
  game_turn = 10;
  process_world();
  EXPECT_EQ(theft_alert_level, 50);
  theft_alert_level = 30;
  game_turn = 5000;
  process_world();
  EXPECT_EQ(theft_alert_level, 29);
  EXPECT_EQ(last_message(), "ケルベーンは少し落ち着いたようだ。");
  player->level_number = 4;  // too far above the depths
  game_turn = 10000;
  process_world();
  EXPECT_EQ(theft_alert_level, 29);
}

TEST(pseudo_identification, HeavyAndLightMarks) {
  struct {
    bool artifact, ego;
    uint32_t state;
    int to_a, to_hd;
    int heavy, light;
  } cases[] = {
      {true, false, 0, 0, 0, 109, 107},
      {true, false, OBJECT_STATE_CURSED, 0, 0, 101, 103},
      {false, true, 0, 0, 0, 108, 107},
      {false, true, OBJECT_STATE_BROKEN, 0, 0, 102, 104},
      {false, false, OBJECT_STATE_CURSED, 5, 5, 103, 103},
      {false, false, OBJECT_STATE_BROKEN, 0, 0, 104, 104},
      {false, false, 0, 2, 0, 106, 107},
      {false, false, 0, 0, 1, 106, 107},
      {false, false, 0, -3, 2, 106, 107},
      {false, false, 0, 0, 0, 105, 105},
  };
  for (auto c : cases) {
    object_record object{};
    object.artifact = c.artifact;
    object.ego = c.ego;
    object.state = c.state;
    object.to_ac = static_cast<int16_t>(c.to_a);
    object.to_hit = static_cast<int16_t>(c.to_hd);
    EXPECT_EQ(heavy_pseudo_id_mark(&object), c.heavy);
    EXPECT_EQ(light_pseudo_id_mark(&object), c.light);
  }
}

TEST_F(WorldTest, SensingAWornWeapon) {
  p_class_record cls{};
  cls.sense_base = 1;  // senses on every pass
  cls.flags = CF_PSEUDO_ID_HEAVY;
  p_class_record *saved = p_class_array;
  p_class_array = &cls;
  object_record &sword = put_in_slot(SLOT_WEAPON, FIXTURE_KIND_PLAIN, TVAL_SWORD);
  sword.to_hit = 3;
  object_record &known = put_in_slot(SLOT_BODY, FIXTURE_KIND_PLAIN, TVAL_SOFT_ARMOR);
  known.state = OBJECT_STATE_KNOWN;
  object_record &easy = put_in_slot(SLOT_FEET, FIXTURE_KIND_EASY_KNOW, TVAL_BOOTS);
  sense_inventory();
  EXPECT_EQ(sword.discount, 106);
  EXPECT_TRUE(sword.state & OBJECT_STATE_SENSED);
  EXPECT_EQ(known.discount, 0);
  EXPECT_EQ(easy.discount, 0);
  std::string phrase = equipment_slot_phrase(SLOT_WEAPON);
  EXPECT_EQ(last_message(), phrase + name_of(sword) + "(a)は上質という感じがする...");
  EXPECT_TRUE(player->pending_notice_flags & (notice_combine | notice_reorder));

  sword.state = 0;
  sword.discount = 0;
  set_option(OPT_ENGLISH_OBJECT, true);
  cls.flags = 0;
  sense_inventory();
  EXPECT_EQ(sword.discount, 107);
  EXPECT_EQ(last_message(), phrase + name_of(sword) + "(a)はgoodという感じがする...");

  sword.state = 0;
  sword.discount = 0;
  set_confused_turns(10);  // nothing while confused
  sense_inventory();
  EXPECT_EQ(sword.discount, 0);
  p_class_array = saved;
}

TEST_F(WorldTest, ASquelchedPackItemDoesNotHideTheNextOne) {
  p_class_record cls{};
  cls.sense_base = 1;
  p_class_record *saved = p_class_array;
  p_class_array = &cls;
  uint8_t saved_levels[SQUELCH_LEVEL_COUNT];
  std::memcpy(saved_levels, squelch_level, sizeof saved_levels);
  std::memset(squelch_level, 0, sizeof squelch_level);
  squelch_level[0] = SQUELCH_ALL_BUT_ARTIFACTS;  // swords, not boots
  // The pack is sensed one time in five: pass until the sword has been sensed and destroyed,
  // which moves the boots up into its slot.
  for (int pass = 0; pass < 200 && inventory_slots[0].tval != TVAL_BOOTS; pass++) {
    put_in_slot(0, FIXTURE_KIND_PLAIN, TVAL_SWORD);
    put_in_slot(1, FIXTURE_KIND_PLAIN, TVAL_BOOTS).to_ac = 1;
    player->pack_count = 2;
    sense_inventory();
  }
  ASSERT_EQ(inventory_slots[0].tval, TVAL_BOOTS) << "the sword was destroyed";
  bool labelled = false;
  for (int age = 0; age < message_count(); age++)
    labelled |= std::string(message_text(age)).find("(自動破壊)") != std::string::npos;
  EXPECT_TRUE(labelled);
  // The boots moved into slot 0 were examined in the same pass (or will be on a later one).
  for (int pass = 0; pass < 200 && !inventory_slots[0].discount; pass++) sense_inventory();
  EXPECT_EQ(inventory_slots[0].tval, TVAL_BOOTS);
  EXPECT_EQ(inventory_slots[0].discount, 107);
  std::memcpy(squelch_level, saved_levels, sizeof saved_levels);
  p_class_array = saved;
}

TEST_F(WorldTest, IronmanOnlyKindsAndEgosAreNeverAllocated) {
  object_kind kinds[3] = {};
  kinds[1].flags[2] = TR3_IRONMAN_ONLY;
  kinds[1].tval = 90;  // a magic book of the class
  kinds[1].sval = 4;
  kinds[2].tval = 90;
  ego_item_record egos[2] = {};
  egos[1].flags[2] = TR3_IRONMAN_ONLY;
  alloc_entry kind_rows[2] = {{1, 5, 10, 10, 10}, {2, 5, 10, 10, 10}};
  alloc_entry ego_rows[1] = {{1, 5, 10, 10, 10}};
  p_class_record cls{};
  cls.spell_book = 90;
  for (class_spell &spell : cls.spells) spell.level = 5;

  object_kind *saved_kinds = object_kind_array;
  ego_item_record *saved_egos = ego_item_array;
  alloc_entry *saved_kind_table = object_alloc_table, *saved_ego_table = ego_alloc_table;
  uint16_t saved_kind_count = object_alloc_count, saved_ego_count = ego_alloc_count;
  p_class_record *saved_classes = p_class_array;
  object_kind_array = kinds;
  ego_item_array = egos;
  object_alloc_table = kind_rows;
  object_alloc_count = 2;
  ego_alloc_table = ego_rows;
  ego_alloc_count = 1;
  p_class_array = &cls;
  limits_record *saved_limits = game_limits;
  limits_record limits = game_limits ? *game_limits : limits_record{};
  limits.player_class_count = 1;
  game_limits = &limits;
  player->player_class = 0;

  forbid_ironman_only_kinds();
  forbid_ironman_only_egos();
  EXPECT_EQ(kind_rows[0].base_weight + kind_rows[0].filtered_weight + kind_rows[0].working_weight, 0);
  EXPECT_EQ(kind_rows[1].base_weight, 10);
  EXPECT_EQ(ego_rows[0].base_weight + ego_rows[0].filtered_weight + ego_rows[0].working_weight, 0);
  // The kind of sval 4 is the magic book of spells 33-37.
  for (int spell = 33; spell <= 37; spell++) EXPECT_EQ(cls.spells[spell].level, 70) << spell;
  EXPECT_EQ(cls.spells[32].level, 5);
  EXPECT_EQ(cls.spells[38].level, 5);

  object_kind_array = saved_kinds;
  ego_item_array = saved_egos;
  object_alloc_table = saved_kind_table;
  ego_alloc_table = saved_ego_table;
  object_alloc_count = saved_kind_count;
  ego_alloc_count = saved_ego_count;
  p_class_array = saved_classes;
  game_limits = saved_limits;
}

}  // namespace
