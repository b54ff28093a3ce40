// Haggling: the answers an offer prompt takes, and the purchase and sale haggles played with
// typed keys against a store of the shipped data.
#include <algorithm>
#include <string>
#include <vector>

#include "data/object_records.h"
#include "game/game_state.h"
#include "interface/message_log.h"
#include "objects/object_value.h"
#include "player/options.h"
#include "player/player.h"
#include "store_fixture.h"
#include "town/store.h"
#include "town/store_visit.h"

namespace {

// Plays haggles by queueing the player's answers before the call, since haggle_purchase and
// haggle_sale read them from the terminal while they run. SetUp enters the alchemist and gives one
// potion kind a cost of 1000, and the tests compare the agreed price with the price at the owner's
// smallest greed. The outcome is then read from three places: the returned flag (true when the
// haggle was cancelled), the price, and the store's counters of bargains and insults. One test
// answers through a hook instead, because its offers depend on the prices the owner names.
class haggle_test : public store_test {
 protected:
  void SetUp() override {
    store_test::SetUp();
    // The skip in the base class only left the base SetUp, so it has to be checked again here.
    if (IsSkipped()) return;
    set_option(OPT_AUTO_HAGGLE, false);
    enter(STORE_ALCHEMIST);
    potion = kind_of(TVAL_POTION, 32);
    ASSERT_NE(potion, 0);
    object_kind_array[potion].aware = 1;
    // The base fixture restores a kind's aware and tried marks but not its cost.
    saved_cost = object_kind_array[potion].cost;
    object_kind_array[potion].cost = 1000;
    haggle_increment_allowed = 0;
    haggle_last_increment = 0;
  }
  void TearDown() override {
    // Potion is still 0 when SetUp was skipped or found no such kind; then no cost was saved.
    if (potion) object_kind_array[potion].cost = saved_cost;
    haggle_increment_allowed = 0;
    haggle_last_increment = 0;
    store_test::TearDown();
  }

  // The price is rounded for one item and then multiplied, as the haggle's total is expected to
  // be.
  int32_t final_purchase(const object_record &o) const {
    return store_price_of_object(&o, current_store_owner->min_greed, false) * o.number;
  }
  int32_t final_sale(const object_record &o) const {
    return store_price_of_object(&o, current_store_owner->min_greed, true) * o.number;
  }
  // The owner's counters are full enough that bargaining is skipped at once.
  void make_bargaining_unneeded() { current_store->good_bargains = 1000; }

  int potion = 0;
  int32_t saved_cost = 0;
};

struct answer_case {
  const char *keys;
  // Whether the owner's offer is the final one, and whether +/- increments are allowed yet.
  bool final, increments;
  int32_t increment_before;
  bool read;                    // an offer came back (else Escape ended it)
  int32_t offer;                // the offer then (it starts at 500, the asking price is 900)
  bool complained;              // "値がおかしいです。" was shown first
};

TEST_F(haggle_test, TheOfferPromptTakesNumbersIncrementsAndTheEmptyAnswer) {
  const answer_case cases[] = {
      {"700\r", false, false, 0, true, 700, false},
      {"  650 \r", false, false, 0, true, 650, false},   // blanks around the number
      {"\r", true, false, 0, true, 900, false},           // the final price accepted
      {"+50\r", false, true, 0, true, 550, false},
      {"-20\r", false, true, 0, true, 480, false},
      {"\r", false, true, 30, true, 530, false},          // the last increment again
      {"+50\r\x1b", false, false, 0, false, 500, true},   // increments not allowed yet
      {"12x\r\x1b", false, false, 0, false, 500, true},
      {"\r\x1b", false, false, 0, false, 500, true},      // nothing to repeat
      {"99999999999999\r", false, false, 0, true, 2147483647, false},  // kept in range
      {"\x1b", false, false, 0, false, 500, false},
  };
  for (const answer_case &c : cases) {
    // Set again for each row, because an answer may change both the permission and the last
    // increment.
    haggle_increment_allowed = c.increments;
    haggle_last_increment = c.increment_before;
    int32_t offer = 500;
    // A fresh log keeps one row's complaint from being found by the next.
    free_message_log();
    init_message_log();
    type(c.keys);
    // After a refused answer the prompt asks again, so those rows end in an Escape: the result is
    // false and the offer stays 500.
    EXPECT_EQ(read_haggle_offer("提示する金額? ", &offer, 900, c.final), c.read) << c.keys;
    EXPECT_EQ(offer, c.offer) << c.keys;
    EXPECT_EQ(message_shown("値がおかしいです。"), c.complained) << c.keys;
  }
}

TEST_F(haggle_test, AutoHagglePaysATenthMoreAndCountsNoBargain) {
  set_option(OPT_AUTO_HAGGLE, true);
  object_record copy = known_object(potion, 2);
  const int32_t final_one = store_price_of_object(&copy, current_store_owner->min_greed, false);
  type("\r");
  int32_t price = 0;
  EXPECT_FALSE(haggle_purchase(&copy, &price));
  // The tenth is taken from one item's price before multiplying: at 15 each, two cost (15 + 1) x 2
  // = 32, not 33.
  EXPECT_EQ(price, (final_one + final_one / 10) * 2);
  EXPECT_TRUE(message_shown("すんなりとこの金額にまとまった。"));
  EXPECT_FALSE(copy.state & OBJECT_STATE_PRICE_FIXED);
  EXPECT_EQ(current_store->good_bargains, 0);

  object_record sold = known_object(potion);
  const int32_t final_sold = final_sale(sold);
  type("\r");
  EXPECT_FALSE(haggle_sale(&sold, &price));
  // A sale goes the other way: the player gets a tenth less than the final price.
  EXPECT_EQ(price, final_sold - final_sold / 10);
}

TEST_F(haggle_test, AFixedPriceIsAgreedAtOnce) {
  object_record copy = known_object(potion);
  copy.state |= OBJECT_STATE_PRICE_FIXED;
  type("\r");
  int32_t price = 0;
  EXPECT_FALSE(haggle_purchase(&copy, &price));
  EXPECT_EQ(price, final_purchase(copy));
  EXPECT_TRUE(message_shown("即座にこの金額にまとまった。"));
}

TEST_F(haggle_test, OfferingTheFinalPriceFixesIt) {
  make_bargaining_unneeded();
  object_record copy = known_object(potion);
  const int32_t final_price = final_purchase(copy);
  type(std::to_string(final_price) + "\r");
  int32_t price = 0;
  EXPECT_FALSE(haggle_purchase(&copy, &price));
  EXPECT_EQ(price, final_price);
  EXPECT_TRUE(copy.state & OBJECT_STATE_PRICE_FIXED);
  // One more than the 1000 set by make_bargaining_unneeded, so the deal counted as a good bargain.
  EXPECT_EQ(current_store->good_bargains, 1001);
}

// A player who meets the owner halfway each round, reading the owner's price off row 1, and
// takes the final offer when it comes.
struct halfway_player {
  // The player's latest offer. It lives outside the test because the hook is handed nothing but
  // the terminal.
  int64_t last = 0;
  std::vector<int64_t> asks;
  bool took_final = false;
} halfway;

void answer_halfway(memory_term *memory) {
  const std::string row = memory_term_display_row(memory, 1);
  const size_t colon = row.find(":  ");
  // With no price on the row nothing is typed, and the Escape that follows an empty queue ends the
  // prompt.
  if (colon == std::string::npos) return;
  const int64_t ask = std::stoll(row.substr(colon + 3));
  halfway.asks.push_back(ask);
  std::string answer;
  if (row.find("最終") != std::string::npos) {
    halfway.took_final = true;
    answer = "\r";
  } else {
    // Half the gap, rounded up: from 100 towards 201 the offer is 151. A gap of 1 closes
    // completely, so the offers cannot stall below the ask.
    const int64_t offer = halfway.last + (ask - halfway.last + 1) / 2;
    halfway.last = offer;
    answer = std::to_string(offer) + "\r";
  }
  memory_term_type(memory, answer.data(), static_cast<int>(answer.size()));
}

TEST_F(haggle_test, MeetingTheOwnerHalfwayBringsTheAskDownRoundByRound) {
  object_record copy = known_object(potion, 2);
  const int64_t ask = static_cast<int64_t>(store_price_of_object(&copy, current_store_owner->max_greed, false)) * 2;
  halfway = halfway_player{};
  // The opening offer the first halfway step starts from: at greed 170 it is 30 x 1000 x 2 / 100 =
  // 600 for two potions. The cap keeps it below the ask.
  halfway.last = std::min<int64_t>((200 - current_store_owner->max_greed) * 1000 * 2 / 100, ask - 1);
  screen.starved_hook = answer_halfway;
  int32_t price = 0;
  const bool cancelled = haggle_purchase(&copy, &price);
  // Unhooked before the assertions, which may leave the test early.
  screen.starved_hook = nullptr;
  ASSERT_FALSE(cancelled);
  // With a single ask the loop below would compare nothing.
  ASSERT_GE(halfway.asks.size(), 2u);
  EXPECT_EQ(halfway.asks.front(), ask);
  // The owner may repeat a price but not raise it.
  for (size_t k = 1; k < halfway.asks.size(); k++) EXPECT_LE(halfway.asks[k], halfway.asks[k - 1]) << k;
  EXPECT_GE(price, final_purchase(copy));
  EXPECT_LT(price, ask);
  if (halfway.took_final) {
    EXPECT_EQ(price, final_purchase(copy));
  }
  // A haggle that ends in a deal counts once, as either a good or a bad bargain.
  EXPECT_EQ(current_store->good_bargains + current_store->bad_bargains, 1);
}

TEST_F(haggle_test, AnOfferAboveTheAskIsMisheard) {
  object_record copy = known_object(potion);
  const int32_t ask = store_price_of_object(&copy, current_store_owner->max_greed, false);
  type(std::to_string(ask + 1000) + "\r\x1b");
  int32_t price = 0;
  EXPECT_TRUE(haggle_purchase(&copy, &price));  // cancelled by the Escape that follows
  bool misheard = false;
  // Any one of the four replies will do, so the test does not depend on which is chosen.
  for (const char *text : {"どうやら聞き間違えたらしい。", "失礼、よく聞こえなかったよ。", "すまない、何だって？",
                           "悪い、もう一度言ってくれる？"})
    misheard |= message_shown(text);
  EXPECT_TRUE(misheard);
}

TEST_F(haggle_test, AWrongWayOfferPastTheOwnersPatienceClosesTheStore) {
  object_record copy = known_object(potion);
  current_store->insults = current_store_owner->insults;  // one more is too many
  // Nonzero beforehand, so that the reset checked at the end shows.
  current_store->good_bargains = 4;
  game_turn = 1000;
  type("1\r");  // below the player's own opening offer
  int32_t price = 0;
  EXPECT_TRUE(haggle_purchase(&copy, &price));
  // The closing time is drawn from a range counted from the current turn, here 26001 to 51000.
  EXPECT_GE(current_store->closed_until, 1000 + 25001);
  EXPECT_LE(current_store->closed_until, 1000 + 50000);
  EXPECT_EQ(current_store->insults, 0);
  EXPECT_EQ(current_store->good_bargains, 0);
}

TEST_F(haggle_test, AFourthFinalOfferCancelsTheHaggleWithAnInsult) {
  make_bargaining_unneeded();
  object_record copy = known_object(potion);
  const int32_t final_price = final_purchase(copy);
  std::string keys;
  // The offers run from 4 below the final price to 1 below: each improves on the last, yet none
  // reaches it.
  for (int below = 4; below >= 1; below--) keys += std::to_string(final_price - below) + "\r";
  type(keys);
  int32_t price = 0;
  EXPECT_TRUE(haggle_purchase(&copy, &price));
  EXPECT_TRUE(message_shown("結局この金額にまとまった。"));
  EXPECT_EQ(current_store->insults, 1);
  // All four offers were read, so the fourth refusal ended the haggle and not an Escape after the
  // keys ran out.
  EXPECT_EQ(memory_term_script_left(&screen), 0);
}

TEST_F(haggle_test, ASaleAtThePursePaysThePurse) {
  // High enough that the price of one potion reaches the owner's purse, as the assertion below
  // confirms.
  object_kind_array[potion].cost = 1000000;
  object_record sold = known_object(potion, 3);
  ASSERT_GE(store_price_of_object(&sold, current_store_owner->min_greed, true), current_store_owner->purse);
  type("\r");
  int32_t price = 0;
  EXPECT_FALSE(haggle_sale(&sold, &price));
  // The purse limits the price of each item, not of the whole stack.
  EXPECT_EQ(price, current_store_owner->purse * 3);
  EXPECT_TRUE(message_shown("即座にこの金額にまとまった。"));
  EXPECT_EQ(current_store->good_bargains, 0);
}

TEST_F(haggle_test, AcceptingTheFinalOfferSellsForIt) {
  make_bargaining_unneeded();
  object_record sold = known_object(potion);
  const int32_t final_price = final_sale(sold);
  type("\r");
  int32_t price = 0;
  EXPECT_FALSE(haggle_sale(&sold, &price));
  EXPECT_EQ(price, final_price);
  EXPECT_EQ(current_store->good_bargains, 1001);
}

}  // namespace
