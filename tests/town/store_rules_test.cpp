// The rules of the store records: prices by owner race, player race and charisma, bargains,
// what each store buys, stacking and the order of stock in a store and in the home, staples,
// and the deletion of stock.
#include <cstring>
#include <vector>

#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "objects/object_value.h"
#include "player/options.h"
#include "player/player.h"
#include "store_fixture.h"
#include "support/random.h"
#include "town/store.h"

namespace {

// A kind's cost set for one test.
class scoped_cost {
 public:
  // The old cost is saved by the initializer before the body overwrites it.
  scoped_cost(int kind, int32_t cost) : kind(kind), saved(object_kind_array[kind].cost) {
    object_kind_array[kind].cost = cost;
  }
  // Runs also when an assertion leaves the test early, so the shared kind does not carry its test
  // cost into later tests.
  ~scoped_cost() { object_kind_array[kind].cost = saved; }

 private:
  int kind;
  int32_t saved;
};

// Twelve races' price adjustments (owner race by row), an owner of greed 170/108 whose race
// the tests choose, and a price table sized for them.
uint8_t fixture_cost_adj[12][12] = {
    {100, 105, 110, 105, 108, 110, 118, 118, 110, 108, 110, 110},
    {105, 100, 105, 110, 110, 110, 120, 118, 108, 110, 110, 110},
    {110, 105, 100, 110, 110, 120, 125, 125, 105, 110, 110, 120},
    {105, 110, 110, 100, 105, 108, 118, 120, 110, 110, 110, 112},
    {108, 110, 110, 105, 100, 105, 118, 118, 110, 110, 108, 110},
    {110, 110, 120, 108, 105, 100, 122, 118, 115, 106, 110, 110},
    {115, 120, 125, 118, 115, 122, 100, 105, 125, 115, 115, 115},
    {115, 115, 125, 120, 115, 118, 105, 100, 125, 115, 115, 115},
    {110, 108, 105, 110, 110, 115, 125, 125, 100, 110, 118, 118},
    {108, 110, 110, 110, 110, 106, 118, 118, 110, 100, 110, 115},
    {110, 110, 110, 110, 108, 110, 118, 118, 118, 110, 100, 108},
    {110, 110, 120, 112, 110, 110, 118, 118, 118, 115, 108, 100},
};

// Replaces the race count, the price adjustment table and the store's owner, so that expected
// prices depend on numbers written in this file and not on the shipped data. Tests change the
// owner's race, the player's race and the charisma index directly; no update is run afterwards
// that would work the index out again.
class price_test : public store_test {
 protected:
  void SetUp() override {
    store_test::SetUp();
    if (IsSkipped()) return;
    // Also tells TearDown that the globals were replaced; it stays null when the test is skipped.
    saved_limits = game_limits;
    // The whole record is copied so that the other limits keep their loaded values.
    limits = *game_limits;
    limits.player_race_count = 12;
    game_limits = &limits;
    saved_cost_adj = cost_adj_array;
    // Handed over as a flat array, so the race count set above has to match the table's rows of
    // 12.
    cost_adj_array = &fixture_cost_adj[0][0];
    owner = shop_own_record{};
    owner.max_greed = 170;
    owner.min_greed = 108;
    owner.purse = 30000;
    enter(STORE_GENERAL);
    // Comes after enter(), which selects the store's own owner.
    current_store_owner = &owner;
  }
  void TearDown() override {
    if (saved_limits) {
      // Put back before the base TearDown, so that it cleans up with the loaded limits.
      game_limits = saved_limits;
      cost_adj_array = saved_cost_adj;
    }
    store_test::TearDown();
  }

  // A member because game_limits points at it for the whole test.
  limits_record limits{};
  limits_record *saved_limits = nullptr;
  uint8_t *saved_cost_adj = nullptr;
  shop_own_record owner{};
};

struct price_case {
  // The charisma index selects the charisma factor; it is not the stat's own value.
  int owner_race, player_race, charisma_index;
  int32_t buy, sell;  // one item worth 1000: bought at the largest greed, sold at the smallest
};

// Worked by hand: adj = cost_adj + charisma factor (191, 122, 40 for indexes 0, 7, 37);
// buying (1000 x max(adj + 170 - 200, 100) + 50) / 120; selling (1000 x the factor
// 400 - adj - 108 kept in 20..100, + 50) / 120.
const price_case price_table[] = {
    {0, 0, 0, 2175, 167},   {0, 0, 7, 1600, 583},   {0, 0, 37, 917, 833},   {0, 6, 0, 2325, 167},
    {0, 6, 7, 1750, 433},   {0, 6, 37, 1067, 833},  {0, 11, 0, 2258, 167},  {0, 11, 7, 1683, 500},
    {0, 11, 37, 1000, 833}, {1, 0, 0, 2217, 167},   {1, 0, 7, 1642, 542},   {1, 0, 37, 958, 833},
    {1, 6, 0, 2342, 167},   {1, 6, 7, 1767, 417},   {1, 6, 37, 1083, 833},  {1, 11, 0, 2258, 167},
    {1, 11, 7, 1683, 500},  {1, 11, 37, 1000, 833}, {2, 0, 0, 2258, 167},   {2, 0, 7, 1683, 500},
    {2, 0, 37, 1000, 833},  {2, 6, 0, 2383, 167},   {2, 6, 7, 1808, 375},   {2, 6, 37, 1125, 833},
    {2, 11, 0, 2342, 167},  {2, 11, 7, 1767, 417},  {2, 11, 37, 1083, 833}, {3, 0, 0, 2217, 167},
    {3, 0, 7, 1642, 542},   {3, 0, 37, 958, 833},   {3, 6, 0, 2325, 167},   {3, 6, 7, 1750, 433},
    {3, 6, 37, 1067, 833},  {3, 11, 0, 2275, 167},  {3, 11, 7, 1700, 483},  {3, 11, 37, 1017, 833},
    {4, 0, 0, 2242, 167},   {4, 0, 7, 1667, 517},   {4, 0, 37, 983, 833},   {4, 6, 0, 2325, 167},
    {4, 6, 7, 1750, 433},   {4, 6, 37, 1067, 833},  {4, 11, 0, 2258, 167},  {4, 11, 7, 1683, 500},
    {4, 11, 37, 1000, 833}, {5, 0, 0, 2258, 167},   {5, 0, 7, 1683, 500},   {5, 0, 37, 1000, 833},
    {5, 6, 0, 2358, 167},   {5, 6, 7, 1783, 400},   {5, 6, 37, 1100, 833},  {5, 11, 0, 2258, 167},
    {5, 11, 7, 1683, 500},  {5, 11, 37, 1000, 833}, {6, 0, 0, 2300, 167},   {6, 0, 7, 1725, 458},
    {6, 0, 37, 1042, 833},  {6, 6, 0, 2175, 167},   {6, 6, 7, 1600, 583},   {6, 6, 37, 917, 833},
    {6, 11, 0, 2300, 167},  {6, 11, 7, 1725, 458},  {6, 11, 37, 1042, 833}, {7, 0, 0, 2300, 167},
    {7, 0, 7, 1725, 458},   {7, 0, 37, 1042, 833},  {7, 6, 0, 2217, 167},   {7, 6, 7, 1642, 542},
    {7, 6, 37, 958, 833},   {7, 11, 0, 2300, 167},  {7, 11, 7, 1725, 458},  {7, 11, 37, 1042, 833},
    {8, 0, 0, 2258, 167},   {8, 0, 7, 1683, 500},   {8, 0, 37, 1000, 833},  {8, 6, 0, 2383, 167},
    {8, 6, 7, 1808, 375},   {8, 6, 37, 1125, 833},  {8, 11, 0, 2325, 167},  {8, 11, 7, 1750, 433},
    {8, 11, 37, 1067, 833}, {9, 0, 0, 2242, 167},   {9, 0, 7, 1667, 517},   {9, 0, 37, 983, 833},
    {9, 6, 0, 2325, 167},   {9, 6, 7, 1750, 433},   {9, 6, 37, 1067, 833},  {9, 11, 0, 2300, 167},
    {9, 11, 7, 1725, 458},  {9, 11, 37, 1042, 833}, {10, 0, 0, 2258, 167},  {10, 0, 7, 1683, 500},
    {10, 0, 37, 1000, 833}, {10, 6, 0, 2325, 167},  {10, 6, 7, 1750, 433},  {10, 6, 37, 1067, 833},
    {10, 11, 0, 2242, 167}, {10, 11, 7, 1667, 517}, {10, 11, 37, 983, 833}, {11, 0, 0, 2258, 167},
    {11, 0, 7, 1683, 500},  {11, 0, 37, 1000, 833}, {11, 6, 0, 2325, 167},  {11, 6, 7, 1750, 433},
    {11, 6, 37, 1067, 833}, {11, 11, 0, 2175, 167}, {11, 11, 7, 1600, 583}, {11, 11, 37, 917, 833},
};

// Row {0, 6, 7} traced: adj is 118 + 122 = 240. Buying uses 240 + 170 - 200 = 210, and 210050 /
// 120 gives 1750; selling uses 400 - 240 - 108 = 52, and 52050 / 120 gives 433. Row {0, 0, 0}
// meets the lower limit: 400 - 291 - 108 = 1 is raised to 20, giving 167. Row {0, 0, 37} meets the
// upper one: 152 is cut to 100, giving 833.
TEST_F(price_test, EveryOwnerRaceAgainstThreePlayerRacesAndThreeCharismas) {
  const int potion = kind_of(TVAL_POTION, 0);
  ASSERT_NE(potion, 0);
  scoped_cost cost(potion, 1000);
  object_kind_array[potion].aware = 1;
  const object_record o = known_object(potion);
  // The table assumes a value of exactly 1000; without this check a wrong value would look like a
  // wrong price factor.
  ASSERT_EQ(object_value_as_known(&o), 1000);
  for (const price_case &c : price_table) {
    // current_store_owner points at this record, so the change counts from the next price on.
    owner.owner_race = static_cast<uint8_t>(c.owner_race);
    player->race = static_cast<uint8_t>(c.player_race);
    player->stat_index[STAT_CHR] = static_cast<int16_t>(c.charisma_index);
    EXPECT_EQ(store_price_of_object(&o, owner.max_greed, false), c.buy)
        << c.owner_race << " " << c.player_race << " " << c.charisma_index;
    EXPECT_EQ(store_price_of_object(&o, owner.min_greed, true), c.sell)
        << c.owner_race << " " << c.player_race << " " << c.charisma_index;
  }
}

TEST_F(price_test, BlackMarketDoublesWhatItSellsAndHalvesWhatItBuys) {
  const int potion = kind_of(TVAL_POTION, 0);
  scoped_cost cost(potion, 1000);
  object_kind_array[potion].aware = 1;
  const object_record o = known_object(potion);
  player->stat_index[STAT_CHR] = 7;  // adj 100 + 122
  // Only the index is switched. enter() would also select another owner and lose the fixture's
  // greeds.
  current_store_index = STORE_BLACK_MARKET;
  EXPECT_EQ(store_price_of_object(&o, 170, false), 3200);  // (2000 x 192 + 50) / 120
  // The value is halved before the factor is applied: halving the ordinary price of 583 afterwards
  // would give 291.
  EXPECT_EQ(store_price_of_object(&o, 108, true), 292);    // (500 x 70 + 50) / 120
}

TEST_F(price_test, WorthlessIsFreeAndAnythingElseCostsAtLeastOne) {
  const int potion = kind_of(TVAL_POTION, 0);
  object_kind_array[potion].aware = 1;
  {
    // The inner block restores the kind's real cost before the second scoped_cost saves it.
    scoped_cost cost(potion, 0);
    const object_record o = known_object(potion);
    EXPECT_EQ(store_price_of_object(&o, 170, false), 0);
    EXPECT_EQ(store_price_of_object(&o, 108, true), 0);
  }
  scoped_cost cost(potion, 1);
  const object_record o = known_object(potion);
  player->stat_index[STAT_CHR] = 37;  // selling factor 100: (1 x 100 + 50) / 120 = 1
  // The factor is 400 - 140 - 250 = 10, below the limit of 20. Greed 250 is used because the
  // owner's usual 108 would not bring the price down to 0.
  EXPECT_EQ(store_price_of_object(&o, 250, true), 1);  // factor 20: (20 + 50) / 120 = 0, raised to 1
  // A value so large that value x factor passes 2^31 is still priced.
  object_kind_array[potion].cost = 20000000;
  // The factor is 140 + 170 - 200 = 110, so the product is 2,200,000,000, just past 2^31. The
  // object made earlier can be reused because its price follows the kind's present cost.
  EXPECT_EQ(store_price_of_object(&o, 170, false), static_cast<int32_t>((20000000LL * 110 + 50) / 120));
}

TEST_F(store_test, BargainsStopBeingNeededOnceTheOwnerHasLostEnough) {
  enter(STORE_GENERAL);
  // A reference into the current store, so setting its counters is what bargaining_unneeded sees.
  store_record &s = *current_store;
  struct bargain_case {
    int16_t good, bad;
    int32_t final_price;
    bool unneeded;
  } cases[] = {
      {0, 0, 9, true},                        // below 10
      {0, 0, 10, false},
      {6, 0, 10, true},                       // 6 > 0 + 0 + 5
      {5, 0, 10, false},
      {8, 1, 100, false},                     // 8 > 3 + 2 + 5 fails
      {11, 1, 100, true},
      {BARGAIN_COUNT_MAX, 30000, 10000, true},  // the counter is full
  };
  // The good bargains have to exceed three for each bad one, plus a part that grows with the
  // price, plus 5. For one bad bargain at price 100 that is 3 + 2 + 5 = 10, so 8 fails and 11
  // passes. The last row would fail this sum by far, which shows that a full counter is enough on
  // its own.
  for (const bargain_case &c : cases) {
    s.good_bargains = c.good;
    s.bad_bargains = c.bad;
    EXPECT_EQ(bargaining_unneeded(c.final_price), c.unneeded) << c.good << " " << c.bad << " " << c.final_price;
  }

  set_option(OPT_AUTO_HAGGLE, false);
  s.good_bargains = s.bad_bargains = 0;
  // Paying exactly the final price is a good bargain; paying 120 where 100 would do is a bad one.
  record_bargain(100, 100);
  record_bargain(100, 120);
  record_bargain(9, 9);  // too small to count
  EXPECT_EQ(s.good_bargains, 1);
  EXPECT_EQ(s.bad_bargains, 1);
  s.good_bargains = BARGAIN_COUNT_MAX;
  // A full counter stays at its maximum and does not wrap round.
  record_bargain(100, 100);
  EXPECT_EQ(s.good_bargains, BARGAIN_COUNT_MAX);
  set_option(OPT_AUTO_HAGGLE, true);
  // With automatic haggling on nothing is counted, so the bad bargains stay at 1.
  record_bargain(100, 120);
  EXPECT_EQ(s.bad_bargains, 1);
}

TEST_F(store_test, EachStoreBuysItsOwnClassesOfWorthyObjects) {
  struct buy_case {
    int store, tval, sval;
    bool bought;
  } cases[] = {
      {STORE_GENERAL, TVAL_FOOD, 35, true},      {STORE_GENERAL, TVAL_POTION, 0, false},
      {STORE_ARMORY, TVAL_SOFT_ARMOR, 2, true},  {STORE_ARMORY, TVAL_SWORD, 4, false},
      {STORE_WEAPONSMITH, TVAL_SWORD, 4, true},  {STORE_WEAPONSMITH, TVAL_SOFT_ARMOR, 2, false},
      {STORE_TEMPLE, TVAL_HAFTED, 2, true},      {STORE_TEMPLE, TVAL_SWORD, 4, false},
      {STORE_ALCHEMIST, TVAL_POTION, 32, true},  {STORE_ALCHEMIST, TVAL_FOOD, 35, false},
      {STORE_MAGIC, TVAL_WAND, 8, true},         {STORE_MAGIC, TVAL_SWORD, 4, false},
      {STORE_BLACK_MARKET, TVAL_SWORD, 4, true}, {STORE_GUILD, TVAL_FOOD, 35, true},
      {STORE_HOME, TVAL_SWORD, 4, true},
  };
  for (const buy_case &c : cases) {
    const int kind = kind_of(c.tval, c.sval);
    // Rows whose kind is not in the loaded data are passed over, not failed.
    if (!kind) continue;
    // The player has to know the kind, or the object would be judged by what an unknown one seems
    // worth.
    object_kind_array[kind].aware = 1;
    const object_record o = known_object(kind);
    EXPECT_EQ(store_will_buy(c.store, &o), c.bought) << c.store << " " << c.tval << " " << c.sval;
  }

  // Worthless objects go only into the home.
  const int kind = kind_of(TVAL_SWORD, 4);
  ASSERT_NE(kind, 0);
  object_record broken = known_object(kind);
  // Being broken makes the sword worthless, so even the store that deals in swords refuses it.
  broken.state |= OBJECT_STATE_BROKEN;
  EXPECT_FALSE(store_will_buy(STORE_WEAPONSMITH, &broken));
  EXPECT_FALSE(store_will_buy(STORE_BLACK_MARKET, &broken));
  EXPECT_TRUE(store_will_buy(STORE_HOME, &broken));
}

TEST_F(store_test, TheTempleTakesOnlySwordsKnownToBeBlessed) {
  const int kind = kind_of(TVAL_SWORD, 4);
  ASSERT_NE(kind, 0);
  // The flags belong to the shared kind and the fixture does not restore them, so the test keeps a
  // copy.
  const uint32_t saved = object_kind_array[kind].flags[2];
  object_kind_array[kind].flags[2] |= TR3_BLESSED;
  object_record sword = known_object(kind);
  EXPECT_TRUE(store_will_buy(STORE_TEMPLE, &sword));
  // The kind is still blessed; only the player's knowledge of this sword goes, and the temple goes
  // by that knowledge.
  sword.state &= ~OBJECT_STATE_KNOWN;  // blessed, but the player does not know it
  object_kind_array[kind].aware = 1;
  EXPECT_FALSE(store_will_buy(STORE_TEMPLE, &sword));
  object_kind_array[kind].flags[2] |= TR3_EASY_KNOW;  // an aware EASY_KNOW kind counts as known
  EXPECT_TRUE(store_will_buy(STORE_TEMPLE, &sword));
  // Restored before the last check, which then sees the same sword without the blessing. No
  // assertion that leaves the test stands between the change and this line.
  object_kind_array[kind].flags[2] = saved;
  EXPECT_FALSE(store_will_buy(STORE_TEMPLE, &sword));
}

// The stock of a store after adding each object, as (tval, sval, number) rows.
std::vector<std::vector<int>> stock_rows() {
  std::vector<std::vector<int>> rows;
  // Reads the current store, so a test has to enter one first. The rows keep the order of the
  // stock.
  for (int k = 0; k < current_store->stock_count; k++) {
    const object_record &o = current_store->stock[k];
    rows.push_back({o.tval, o.sval, o.number});
  }
  return rows;
}

TEST_F(store_test, StoreStockIsOrderedByClassKindAndValueAndMergesUpToNinetyNine) {
  enter(STORE_GENERAL);
  const int food = kind_of(TVAL_FOOD, 35), torch = kind_of(TVAL_LIGHT, 0), flask = kind_of(TVAL_FLASK, 0);
  const int arrow = kind_of(TVAL_ARROW, 1);
  ASSERT_TRUE(food && torch && flask && arrow);
  object_record a = known_object(food, 5), b = known_object(torch, 2), c = known_object(flask, 3);
  object_record d = known_object(arrow, 60), e = known_object(arrow, 60);
  // Also keeps the two arrow stacks apart, since objects that differ in to_hit do not merge.
  e.to_hit = 3;  // worth more: goes before the plain arrows
  a.inscription = 5;
  // This field can hold a feeling mark as well as a discount. The store is expected to wipe such a
  // mark, along with the inscription.
  a.discount = PSEUDO_ID_AVERAGE;
  EXPECT_EQ(add_to_store(&a), 0);
  EXPECT_EQ(current_store->stock[0].inscription, 0);
  EXPECT_EQ(current_store->stock[0].discount, 0);
  // The torches go in before the flasks yet are expected after them, so the order comes from
  // sorting and not from arrival.
  add_to_store(&b);
  add_to_store(&c);
  add_to_store(&d);
  add_to_store(&e);
  const std::vector<std::vector<int>> expected = {
      {TVAL_FOOD, 35, 5}, {TVAL_FLASK, 0, 3}, {TVAL_LIGHT, 0, 2}, {TVAL_ARROW, 1, 60}, {TVAL_ARROW, 1, 60}};
  EXPECT_EQ(stock_rows(), expected);
  EXPECT_EQ(current_store->stock[3].to_hit, 3);
  // Sixty more plain arrows merge, and the stack stops at 99.
  EXPECT_EQ(add_to_store(&d), 4);
  EXPECT_EQ(current_store->stock[4].number, 99);

  // A worthless object is refused.
  object_record junk = known_object(food);
  junk.state |= OBJECT_STATE_BROKEN;
  // The same -1 also answers for a store without room.
  EXPECT_EQ(add_to_store(&junk), -1);
}

TEST_F(store_test, AFullStoreTakesOnlyWhatStacks) {
  enter(STORE_GENERAL);
  const int food = kind_of(TVAL_FOOD, 35), flask = kind_of(TVAL_FLASK, 0);
  ASSERT_TRUE(food && flask);
  object_record f = known_object(food);
  for (int k = 0; k < STORE_STOCK_CAPACITY; k++) {
    // The small discounts used here are kept by the store, unlike the feeling mark, so each
    // potential stack becomes an entry of its own.
    f.discount = static_cast<uint8_t>(k);  // a different discount does not stack
    ASSERT_GE(add_to_store(&f), 0);
  }
  EXPECT_EQ(current_store->stock_count, STORE_STOCK_CAPACITY);
  object_record other = known_object(flask);
  EXPECT_FALSE(store_has_room_for(&other));
  EXPECT_EQ(add_to_store(&other), -1);
  // Matches the entry added when k was 3, so the object merges and the count of entries stays the
  // same.
  f.discount = 3;
  EXPECT_TRUE(store_has_room_for(&f));
  EXPECT_GE(add_to_store(&f), 0);
  EXPECT_EQ(current_store->stock_count, STORE_STOCK_CAPACITY);
}

TEST_F(store_test, RodStacksKeepTheirChargesByNumberAfterTheCap) {
  enter(STORE_MAGIC);
  int rod = 0;
  // Stops at the first rod kind with a positive pval, the recharge time the arithmetic below
  // needs.
  for (int k = 1; k < game_limits->object_kind_count && !rod; k++)
    if (object_kind_array[k].tval == TVAL_ROD && object_kind_array[k].pval > 0) rod = k;
  if (!rod) GTEST_SKIP() << "no rod kind with a recharge time";
  const int time = object_kind_array[rod].pval;
  object_record a = known_object(rod, 60), b = known_object(rod, 60);
  // A stack's pval is the total for all its rods, not the value of one.
  a.pval = b.pval = static_cast<int16_t>(60 * time);
  add_to_store(&a);
  add_to_store(&b);
  ASSERT_EQ(current_store->stock_count, 1);
  EXPECT_EQ(current_store->stock[0].number, 99);
  // The total has to shrink with the number. At a recharge time of 10 the two stacks bring 1200,
  // but 99 rods may keep only 990.
  EXPECT_EQ(current_store->stock[0].pval, 99 * time);
  EXPECT_LE(current_store->stock[0].timeout, current_store->stock[0].pval);
}

TEST_F(store_test, TheHomeKeepsOwnBooksFirstThenHigherClasses) {
  enter(STORE_HOME);
  // The tval of the books the player's class reads, or 0 when it reads none.
  const int book_tval = p_class_array[player->player_class].spell_book;
  int other_book = book_tval == TVAL_MAGIC_BOOK ? TVAL_PRAYER_BOOK : TVAL_MAGIC_BOOK;
  if (!book_tval) {
    // The class reads no books: both realms sort as any other class.
    other_book = TVAL_PRAYER_BOOK;
  }
  // Own stays 0 for a class without books; the loop and the expected list both leave it out then.
  const int own = book_tval ? kind_of(book_tval, 0) : 0, foreign = kind_of(other_book, 0);
  const int food = kind_of(TVAL_FOOD, 35), sword = kind_of(TVAL_SWORD, 4);
  ASSERT_TRUE(foreign && food && sword);
  // The player's own book goes in last, so finding it first proves that the home sorts it there.
  for (int kind : {food, sword, foreign, own}) {
    if (!kind) continue;
    object_kind_array[kind].aware = 1;
    object_record o = known_object(kind);
    ASSERT_GE(add_to_home(&o), 0);
  }
  std::vector<int> tvals;
  for (int k = 0; k < current_store->stock_count; k++) tvals.push_back(current_store->stock[k].tval);
  std::vector<int> expected;
  if (own) expected.push_back(book_tval);
  expected.insert(expected.end(), {other_book, TVAL_FOOD, TVAL_SWORD});
  EXPECT_EQ(tvals, expected);
}

TEST_F(store_test, TheHomeHoldsTwentyFourEntriesOrTwoHundredFortyWhenPoweredUp) {
  set_option(OPT_POWERUP_HOME, false);
  enter(STORE_HOME);
  const int sword = kind_of(TVAL_SWORD, 4);
  object_record f = known_object(sword);
  for (int k = 0; k < HOME_SMALL_CAPACITY; k++) {
    // Each sword has a different to_hit, so each one takes up an entry.
    f.to_hit = static_cast<int16_t>(k);  // nothing stacks
    ASSERT_GE(add_to_home(&f), 0);
  }
  // Differs from the values already stored, so this sword needs a new entry too.
  f.to_hit = 100;
  EXPECT_FALSE(store_has_room_for(&f));
  EXPECT_EQ(add_to_home(&f), -1);
  // The limit follows the option at the time of the call: the home need not be entered again, and
  // the 25th sword fits.
  set_option(OPT_POWERUP_HOME, true);
  EXPECT_TRUE(store_has_room_for(&f));
  EXPECT_GE(add_to_home(&f), 0);
  EXPECT_EQ(current_store->stock_count, HOME_SMALL_CAPACITY + 1);
}

TEST_F(store_test, QuantitiesStayInRangeAndEmptyEntriesCloseUp) {
  enter(STORE_GENERAL);
  const int food = kind_of(TVAL_FOOD, 35), flask = kind_of(TVAL_FLASK, 0);
  object_record a = known_object(food, 10), b = known_object(flask, 2);
  add_to_store(&a);
  add_to_store(&b);
  // 10 + 500 would be 510, but the number is kept in eight bits and stops at 255.
  change_store_entry_quantity(0, 500);
  EXPECT_EQ(current_store->stock[0].number, 255);
  // 2 - 5 stops at 0. The entry stays in the stock with nothing in it until
  // remove_empty_store_entry is called.
  change_store_entry_quantity(1, -5);
  EXPECT_EQ(current_store->stock[1].number, 0);
  remove_empty_store_entry(0);  // not empty: stays
  EXPECT_EQ(current_store->stock_count, 2);
  remove_empty_store_entry(1);
  EXPECT_EQ(current_store->stock_count, 1);
  // The slot behind the last entry is wiped, not left holding a copy of what was there.
  EXPECT_EQ(current_store->stock[1].kind, 0);
}

TEST_F(store_test, StaplesByClassKindAndStore) {
  struct staple_case {
    int tval, sval, store;
    bool staple;
  } cases[] = {
      {TVAL_FLASK, 0, STORE_MAGIC, true},       {TVAL_FOOD, 35, STORE_GENERAL, true},
      {TVAL_FOOD, 35, STORE_ALCHEMIST, false},  {TVAL_ARROW, 1, STORE_GENERAL, true},
      {TVAL_ARROW, 1, STORE_WEAPONSMITH, true}, {TVAL_ARROW, 1, STORE_ARMORY, false},
      {TVAL_POTION, 32, STORE_TEMPLE, true},    {TVAL_POTION, 42, STORE_ALCHEMIST, true},
      {TVAL_POTION, 42, STORE_TEMPLE, false},   {TVAL_SCROLL, 8, STORE_ALCHEMIST, true},
      {TVAL_MAGIC_BOOK, 0, STORE_BLACK_MARKET, true}, {TVAL_MAGIC_BOOK, 4, STORE_MAGIC, false},
  };
  for (const staple_case &c : cases) {
    const int kind = kind_of(c.tval, c.sval);
    if (!kind) continue;
    object_record o = known_object(kind);
    EXPECT_EQ(is_store_staple(&o, c.store), c.staple) << c.tval << " " << c.sval << " " << c.store;
    // Set after the first check, so the same object is tested both as plain stock and as
    // discounted stock.
    o.discount = 10;  // a discounted object is never a staple
    EXPECT_FALSE(is_store_staple(&o, c.store));
  }
  const int arrow = kind_of(TVAL_ARROW, 1), torch = kind_of(TVAL_LIGHT, 0);
  object_record better = known_object(arrow);
  // Arrows are a staple of this store, but a single point of damage bonus makes them special
  // stock.
  better.to_dam = 1;
  EXPECT_FALSE(is_store_staple(&better, STORE_GENERAL));
  object_record dead_torch = known_object(torch);
  // For a torch the timeout is what is left to burn: at 0 it is no staple, at 10 it is.
  dead_torch.timeout = 0;
  EXPECT_FALSE(is_store_staple(&dead_torch, STORE_GENERAL));
  dead_torch.timeout = 10;
  EXPECT_TRUE(is_store_staple(&dead_torch, STORE_GENERAL));
}

TEST_F(store_test, DeletionSparesStaplesOfSixtyOrFewerAndHalvesLargerOnes) {
  enter(STORE_GENERAL);
  const int food = kind_of(TVAL_FOOD, 35);
  object_record f = known_object(food, 60);
  add_to_store(&f);
  // The entry is the only one in the store, so each call has to pick it. Twenty calls make it
  // unlikely that a random loss goes unseen.
  for (int k = 0; k < 20; k++) delete_random_store_item(STORE_GENERAL);
  EXPECT_EQ(current_store->stock[0].number, 60);
  // Raises the stack to 61, the first size at which the staple is no longer spared.
  change_store_entry_quantity(0, 1);
  delete_random_store_item(STORE_GENERAL);
  EXPECT_EQ(current_store->stock[0].number, 31);  // 61 - 61 / 2
}

TEST_F(store_test, DeletionTakesWandChargesWithTheItems) {
  enter(STORE_MAGIC);
  int wand = 0;
  for (int k = 1; k < game_limits->object_kind_count && !wand; k++)
    if (object_kind_array[k].tval == TVAL_WAND) wand = k;
  ASSERT_NE(wand, 0);
  object_record w = known_object(wand, 4);
  // The charges are a total for the stack: 40 for four wands, or 10 each.
  w.pval = 40;
  add_to_store(&w);
  // How many wands each deletion takes is random, so the loop runs until the stock is gone, with
  // 50 rounds as a limit.
  for (int k = 0; k < 50 && current_store->stock_count; k++) {
    delete_random_store_item(STORE_MAGIC);
    // Once the last wand is gone the first slot holds no stock, so its charges must not be
    // checked.
    if (!current_store->stock_count) break;
    const object_record &left = current_store->stock[0];
    // If two of the four wands go, 20 of the 40 charges go with them.
    EXPECT_EQ(left.pval, left.number * 10) << left.number;
  }
}

TEST_F(store_test, ShopKindsAreThoseOfPlainStockInStoresZeroToFive) {
  const int food = kind_of(TVAL_FOOD, 35);
  object_record f = known_object(food);
  // The stores are fresh and empty, so no kind is sold yet.
  EXPECT_FALSE(kind_sold_in_shops(&f));
  enter(STORE_BLACK_MARKET);
  add_to_store(&f);
  EXPECT_FALSE(kind_sold_in_shops(&f));  // the black market does not count
  enter(STORE_ALCHEMIST);
  // add_to_store does not ask whether the store deals in such goods: the alchemist refuses to buy
  // this food but can still be given it as stock.
  add_to_store(&f);
  EXPECT_TRUE(kind_sold_in_shops(&f));
  // The plain food is still in stock; this object no longer matches it because of its bonus.
  f.to_hit = 1;
  EXPECT_FALSE(kind_sold_in_shops(&f));
}

}  // namespace
