// The stores' life: stock turned over again and again stays within each store's bounds and
// holds only what the store may hold; new owners; the fresh start of a new character.
#include <algorithm>
#include <string>

#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "game/game_state.h"
#include "objects/make_object.h"
#include "objects/object_value.h"
#include "player/player.h"
#include "store_fixture.h"
#include "town/store.h"
#include "town/store_trade.h"

namespace {

// What is wrong with a store's stock, or "" when nothing is.
std::string stock_fault(int store) {
  // Returns the first fault found. Callers compare the result with "", so a failing test prints
  // the reason. The walk covers the whole capacity and not just the count, because slots past the
  // count must be empty too.
  const store_record &s = store_array[store];
  if (s.stock_count > s.stock_capacity) return "more entries than room";
  for (int k = 0; k < s.stock_capacity; k++) {
    const object_record &o = s.stock[k];
    if (k >= s.stock_count) {
      if (o.kind) return "an entry past the count at " + std::to_string(k);
      continue;
    }
    if (!o.kind || o.number < 1 || o.number > 99) return "a bad entry at " + std::to_string(k);
    if (!store_will_buy(store, &o)) return "an object the store would not buy at " + std::to_string(k);
    if (store == STORE_BLACK_MARKET) {
      object_record undiscounted = o;  // kept for its worth before any discount
      // The worth must be at least 10 before any markdown. An object worth 12 at a 40 percent
      // discount would come to about 7 and look like a fault though it was stocked rightly.
      undiscounted.discount = 0;
      if (!kind_fits_store_stock(store, o.kind) || object_value_as_known(&undiscounted) <= 9)
        return "a black market object outside its filter at " + std::to_string(k);
    } else if (!kind_fits_store_stock(store, o.kind)) {
      return "a kind outside the store's stock at " + std::to_string(k);
    }
    if (!(o.state & OBJECT_STATE_STORE_KNOWN) || !(o.state & OBJECT_STATE_KNOWN)) return "an object not known";
    // By class, then kind (values change later: discounts, charges taken with deleted items).
    if (k > 0) {
      const object_record &p = s.stock[k - 1];
      // Classes run from high to low and kinds within a class from low to high, equal ones
      // allowed. Class 80 kind 5, 80 kind 7, 75 kind 1 is in order, but 75 followed by 80 is not.
      const bool ordered = p.tval > o.tval || (p.tval == o.tval && p.sval <= o.sval);
      if (!ordered) return "out of order at " + std::to_string(k);
    }
  }
  return "";
}

TEST_F(store_test, TenThousandTurnoversKeepEveryStoreWithinItsBounds) {
  set_up_stores_for_new_character();
  // The starting stock is checked first, so that a later fault can be laid to a turnover.
  for (int store = 0; store <= STORE_BLACK_MARKET; store++) ASSERT_EQ(stock_fault(store), "") << store;
  // Making objects for a store must leave the level's rating as it was, so each turn compares with
  // this value.
  const int16_t rating = level_rating;
  int smallest = 99, largest = 0;
  for (int turn = 0; turn < 10000; turn++) {
    // Stores 0 to 6 take turns. As 7 and 50 share no factor, every store meets every character
    // level once in 350 turns.
    const int store = turn % 7;
    player->char_level = static_cast<int16_t>(1 + turn % 50);  // deeper stock as the character grows
    turn_over_store_stock(store);
    // 97 is no multiple of 7, so the owner changes move through all seven stores.
    if (turn % 97 == 0) replace_store_owner(store);
    const int count = store_array[store].stock_count;
    smallest = std::min(smallest, count);
    largest = std::max(largest, count);
    ASSERT_EQ(stock_fault(store), "") << "store " << store << " after turnover " << turn;
    ASSERT_GE(count, 6) << store;
    ASSERT_LE(count, 18) << store;
    // Stocking works through global settings for object generation. A context or filter left
    // behind would change what the dungeon makes next.
    ASSERT_EQ(object_generation_context, GENERATION_FOR_LEVEL);
    ASSERT_EQ(kind_filter_hook, nullptr);
    ASSERT_EQ(level_rating, rating);
  }
  // Counts that never moved would pass the bounds above, so some change is required as well.
  EXPECT_LT(smallest, largest);
  EXPECT_EQ(store_array[STORE_HOME].stock_count, 0);
  EXPECT_EQ(store_array[STORE_GUILD].stock_count, 0);
}

TEST_F(store_test, TheHomeAndTheGuildNeverTurnOverOrChangeOwners) {
  enter(STORE_HOME);
  object_record food = known_object(kind_of(TVAL_FOOD, 35), 3);
  add_to_home(&food);
  // A change of owner sets insults to 0, so a 2 that survives shows that both calls left the store
  // alone.
  store_array[STORE_HOME].insults = 2;
  store_array[STORE_GUILD].insults = 2;
  for (int store : {STORE_HOME, STORE_GUILD}) {
    turn_over_store_stock(store);
    replace_store_owner(store);
    EXPECT_EQ(store_array[store].insults, 2);
  }
  EXPECT_EQ(store_array[STORE_HOME].stock_count, 1);
}

TEST_F(store_test, ANewOwnerMarksDownWhatIsNoStaple) {
  enter(STORE_GENERAL);
  store_record &s = *current_store;
  const int old = s.owner;
  object_record food = known_object(kind_of(TVAL_FOOD, 35), 5);  // a staple of the general store
  object_record cloak = known_object(kind_of(TVAL_CLOAK, 1), 2);
  object_record torch = known_object(kind_of(TVAL_LIGHT, 0), 2);
  torch.timeout = 0;  // no fuel: no staple
  torch.discount = 10;
  // Cloak and food both start with a fixed price, so the checks below can show that the staple
  // keeps it and the marked-down cloak loses it.
  cloak.state |= OBJECT_STATE_PRICE_FIXED;
  food.state |= OBJECT_STATE_PRICE_FIXED;
  add_to_store(&food);
  add_to_store(&cloak);
  add_to_store(&torch);
  s.insults = 3;
  s.good_bargains = 7;
  s.bad_bargains = 2;
  s.closed_until = 500;
  // The owner's memory of the player goes with him: insults, bargains and the closing time are all
  // set above so that their reset can be seen.
  replace_store_owner(STORE_GENERAL);
  EXPECT_NE(s.owner, old);
  EXPECT_EQ(s.insults, 0);
  EXPECT_EQ(s.good_bargains, 0);
  EXPECT_EQ(s.bad_bargains, 0);
  EXPECT_EQ(s.closed_until, 0);
  for (int k = 0; k < s.stock_count; k++) {
    const object_record &o = s.stock[k];
    if (o.tval == TVAL_FOOD) {
      EXPECT_EQ(o.discount, 0);
      EXPECT_TRUE(o.state & OBJECT_STATE_PRICE_FIXED);
    } else if (o.tval == TVAL_CLOAK) {
      EXPECT_EQ(o.discount, 40);
      EXPECT_FALSE(o.state & OBJECT_STATE_PRICE_FIXED);
    } else {
      // The torch is no staple either, but its 10 percent is not raised to the 40 that the cloak
      // gets.
      EXPECT_EQ(o.discount, 10);  // keeps its own discount
    }
  }
  // The general store is the current one, so the pointer to its owner has to follow the change.
  EXPECT_EQ(current_store_owner, store_owner_record(STORE_GENERAL));
}

TEST_F(store_test, ABlackMarketTurnoverDropsWhatTheShopsSell) {
  set_up_stores_for_new_character();
  enter(STORE_BLACK_MARKET);
  // A kind the general store stocks, put into the black market by hand.
  const object_record &plain = store_array[STORE_GENERAL].stock[0];
  // A copy, because plain refers to the general store's own stock, which must stay as it is.
  object_record copy = plain;
  copy.discount = 0;
  // Goes into the black market because that is the store entered above.
  add_to_store(&copy);
  turn_over_store_stock(STORE_BLACK_MARKET);
  for (int k = 0; k < current_store->stock_count; k++)
    EXPECT_FALSE(kind_sold_in_shops(&current_store->stock[k])) << k;
}

TEST_F(store_test, ANewCharacterFindsFreshOwnersStockedShopsAndAnEmptyHome) {
  // The home and the armory are given leftovers of an earlier character first, so that the reset
  // has something to clear.
  enter(STORE_HOME);
  object_record food = known_object(kind_of(TVAL_FOOD, 35), 3);
  add_to_home(&food);
  store_array[STORE_ARMORY].closed_until = 99999;
  set_up_stores_for_new_character();
  for (int store = 0; store < STORE_COUNT; store++) {
    const store_record &s = store_array[store];
    EXPECT_LT(s.owner, game_limits->owners_per_store);
    EXPECT_EQ(s.closed_until, 0);
    if (store == STORE_HOME || store == STORE_GUILD) {
      EXPECT_EQ(s.stock_count, 0) << store;
    } else {
      EXPECT_GE(s.stock_count, 6) << store;
      EXPECT_EQ(stock_fault(store), "") << store;
    }
  }
  // A count of 0 alone could leave the old food in its slot, so the record itself must be empty
  // too.
  EXPECT_EQ(store_array[STORE_HOME].stock[0].kind, 0);
}

}  // namespace
