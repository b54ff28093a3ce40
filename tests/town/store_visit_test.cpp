// A visit to a store through its loop, with typed keys: the door, the screen and its pages,
// buying, selling and the home, the overflowing pack, leaving, and the commands the store
// refuses or hands on.
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "game/game_state.h"
#include "interface/prompts.h"
#include "objects/object_value.h"
#include "objects/pack.h"
#include "player/options.h"
#include "player/player.h"
#include "store_fixture.h"
#include "town/store.h"
#include "town/store_trade.h"
#include "town/store_visit.h"

namespace {

namespace fs = std::filesystem;

int kind_with(int tval, int sval) {
  for (int k = 1; k < game_limits->object_kind_count; k++)
    if (object_kind_array[k].tval == tval && object_kind_array[k].sval == sval) return k;
  return 0;
}

// Fills the current store with count different objects (cloaks with rising to-AC, known).
void fill_store(int count) {
  const int cloak = kind_with(TVAL_CLOAK, 1);
  for (int k = 0; k < count; k++) {
    object_record o;
    clear_object_record(&o);
    init_object_from_kind(&o, cloak);
    o.to_ac = static_cast<int16_t>(k);
    o.state |= OBJECT_STATE_KNOWN | OBJECT_STATE_STORE_KNOWN;
    if (current_store_index == STORE_HOME) add_to_home(&o);
    else add_to_store(&o);
  }
}

TEST_F(store_test, TheDoorOpensOnlyOnAnOpenShopsEntrance) {
  visit_store();
  EXPECT_TRUE(message_shown("ここには店がありません。"));
  EXPECT_EQ(player->energy_used, 0);

  struct door_case {
    int store;
    bool no_stores;
    int32_t closed_until;
  } locked[] = {{STORE_GUILD, false, 0}, {STORE_GENERAL, true, 0}, {STORE_GENERAL, false, 1}};
  for (const door_case &c : locked) {
    enter(c.store);
    set_option(OPT_ADULT_NO_STORES, c.no_stores);
    store_array[c.store].closed_until = c.closed_until;
    visit_store();
    EXPECT_EQ(messages().back(), "ドアに鍵がかかっている。") << c.store;
    EXPECT_EQ(player->energy_used, 0);
  }
}

TEST_F(store_test, AVisitCostsOneTurnAndLeavesTheMapToBeRedrawn) {
  enter(STORE_GENERAL);
  player->pending_update_flags = player->pending_redraw_flags = player->pending_window_flags = 0;
  type("\x1b");
  visit_store();
  EXPECT_EQ(player->energy_used, 100);
  EXPECT_EQ(screen_cover_count, 0);
  EXPECT_TRUE(player->pending_redraw_flags & redraw_map);
  EXPECT_TRUE(player->pending_window_flags & window_level_map);
}

TEST_F(store_test, TheStoreScreenShowsOwnerStockAndPurse) {
  enter(STORE_GENERAL);
  fill_store(3);
  current_store->stock[1].state |= OBJECT_STATE_PRICE_FIXED;
  redraw_store_screen();
  EXPECT_NE(screen_row(3).find("(" + std::to_string(current_store_owner->purse) + ")"), std::string::npos);
  EXPECT_EQ(screen_row(5).find("(1ページ)"), std::string::npos);  // one page only
  EXPECT_EQ(screen_row(6).substr(0, 3), "a) ");
  const int32_t fixed = store_price_of_object(&current_store->stock[1], current_store_owner->min_greed, false);
  char line[32];
  std::snprintf(line, sizeof line, "%9ld固", static_cast<long>(fixed));
  EXPECT_NE(screen_row(7).find(line), std::string::npos) << screen_row(7);
  EXPECT_NE(screen_row(19).find("1000"), std::string::npos);
}

TEST_F(store_test, PagesOfTwelveWrapAndTwelveEntriesAreAllThereIs) {
  enter(STORE_GENERAL);
  fill_store(12);
  type(" \x1b");
  visit_store();
  EXPECT_TRUE(message_shown("これで全部です。"));

  enter(STORE_ARMORY);
  fill_store(13);
  struct page_case {
    const char *keys;
    int first;
  } cases[] = {{" ", 12}, {"  ", 0}, {"-", 12}, {"--", 0}};
  for (const page_case &c : cases) {
    type(std::string(c.keys) + "\x1b");
    visit_store();
    EXPECT_EQ(store_first_shown_entry, c.first) << c.keys;
  }
  type(" ");
  screen.starved_hook = [](memory_term *memory) {
    EXPECT_NE(memory_term_display_row(memory, 5).find("(2ページ)"), std::string::npos);
    memory_term_type(memory, "\x1b", 1);
  };
  visit_store();
  screen.starved_hook = nullptr;
}

TEST_F(store_test, TheSmallHomeShowsOnlyTwoPages) {
  enter(STORE_HOME);
  fill_store(36);  // powerup_home is on
  ASSERT_EQ(current_store->stock_count, 36);
  type("  \x1b");
  visit_store();
  EXPECT_EQ(store_first_shown_entry, 24);
  set_option(OPT_POWERUP_HOME, false);
  type("  \x1b");
  visit_store();
  EXPECT_EQ(store_first_shown_entry, 0);  // past the second page: back to the first
  type("-\x1b");
  visit_store();
  EXPECT_EQ(store_first_shown_entry, 12);  // the last page is the second
}

TEST_F(store_test, ALetterPastThePageIsRefused) {
  enter(STORE_GENERAL);
  fill_store(3);
  type("pd\x1b\x1b");
  visit_store();
  EXPECT_TRUE(message_shown("無効なコマンドです！"));
  EXPECT_EQ(player->gold, 1000);
}

TEST_F(store_test, BuyingUnderAutoHagglePaysTheFinalPriceAndATenth) {
  enter(STORE_GENERAL);
  fill_store(2);
  const object_record wanted = current_store->stock[0];
  int32_t final_price = store_price_of_object(&wanted, current_store_owner->min_greed, false);
  final_price += final_price / 10;
  type("pa1\r\r\x1b");  // buy entry a, one of it, accept the final offer
  visit_store();
  EXPECT_EQ(player->gold, 1000 - final_price);
  EXPECT_EQ(inventory_slots[0].kind, wanted.kind);
  EXPECT_FALSE(inventory_slots[0].state & OBJECT_STATE_STORE_KNOWN);
  EXPECT_EQ(current_store->stock_count, 1);
}

TEST_F(store_test, BuyingTheLastEntryRestocksTheShop) {
  enter(STORE_GENERAL);
  fill_store(1);
  type("pa1\r\r\x1b");
  visit_store();
  EXPECT_EQ(inventory_slots[0].tval, TVAL_CLOAK);
  EXPECT_GE(current_store->stock_count, 6);
  EXPECT_TRUE(message_shown("店主は新たな在庫を取り出した。") || message_shown("店主は引退した。"));
}

TEST_F(store_test, SellingIdentifiesTheObjectAndStocksAStoreKnownCopy) {
  enter(STORE_ALCHEMIST);
  const int potion = kind_of(TVAL_POTION, 32);
  ASSERT_NE(potion, 0);
  object_kind_array[potion].aware = 0;
  object_record o;
  clear_object_record(&o);
  init_object_from_kind(&o, potion);
  o.number = 5;
  o.inscription = 3;
  carry_into_pack(&o);
  ASSERT_EQ(inventory_slots[0].kind, potion);
  type("sa2\r\r\x1b");  // sell two of pack item a, accepting the final offer
  visit_store();
  EXPECT_GT(player->gold, 1000);
  EXPECT_TRUE(object_kind_array[potion].aware);
  EXPECT_EQ(inventory_slots[0].number, 3);
  EXPECT_TRUE(inventory_slots[0].state & OBJECT_STATE_KNOWN);  // the rest is identified too
  ASSERT_EQ(current_store->stock_count, 1);
  const object_record &stocked = current_store->stock[0];
  EXPECT_EQ(stocked.number, 2);
  EXPECT_EQ(stocked.inscription, 0);
  EXPECT_TRUE(stocked.state & OBJECT_STATE_STORE_KNOWN);
}

TEST_F(store_test, AStoreRefusesWhatItDoesNotBuyAndCursedEquipment) {
  enter(STORE_ALCHEMIST);
  object_record sword = known_object(kind_of(TVAL_SWORD, 4));
  carry_into_pack(&sword);
  type("s\x1b");
  visit_store();
  EXPECT_TRUE(message_shown("欲しい物がないですねえ。"));

  // A cursed weapon whose curse the player has not found: the store would take it, but not
  // from the player's hand.
  enter(STORE_WEAPONSMITH);
  object_kind_array[sword.kind].aware = 1;
  object_record &wielded = inventory_slots[SLOT_WEAPON];
  wielded = known_object(sword.kind);
  wielded.state = OBJECT_STATE_CURSED;
  type("s/a\x1b");  // the equipment list, its first item
  visit_store();
  EXPECT_TRUE(message_shown("ふーむ、どうやらそれは呪われているようだね。"));
  EXPECT_EQ(wielded.kind, sword.kind);
  EXPECT_EQ(player->gold, 1000);
}

TEST_F(store_test, TheHomeKeepsWhatIsDroppedAndGivesItBack) {
  enter(STORE_HOME);
  object_record food = known_object(kind_of(TVAL_FOOD, 35), 4);
  carry_into_pack(&food);
  type("da\r\x1b");  // drop all of item a (the quantity prompt starts at 1: "\r" takes 1)
  visit_store();
  ASSERT_EQ(current_store->stock_count, 1);
  EXPECT_EQ(current_store->stock[0].number, 1);
  EXPECT_EQ(inventory_slots[0].number, 3);
  type("ga\r\x1b");
  visit_store();
  EXPECT_EQ(current_store->stock_count, 0);
  EXPECT_EQ(inventory_slots[0].number, 4);
  EXPECT_EQ(player->gold, 1000);
}

TEST_F(store_test, AnOverflowingPackEndsAStoreVisitAndDropsIntoTheHome) {
  const int food = kind_of(TVAL_FOOD, 35);
  enter(STORE_GENERAL);
  inventory_slots[SLOT_OVERFLOW] = known_object(food, 2);
  type("\r");  // one command, then the overflow throws the player out
  visit_store();
  EXPECT_TRUE(message_shown("ザックからアイテムがあふれそうなので、あわてて店から出た..."));
  EXPECT_EQ(memory_term_script_left(&screen), 0);

  enter(STORE_HOME);
  type("\r\x1b");
  visit_store();
  EXPECT_TRUE(message_shown("ザックからアイテムがあふれてしまった！"));
  EXPECT_EQ(inventory_slots[SLOT_OVERFLOW].kind, 0);
  ASSERT_EQ(current_store->stock_count, 1);
  EXPECT_EQ(current_store->stock[0].number, 2);
}

TEST_F(store_test, KeysTheStoreDoesNotKnowAreRefused) {
  enter(STORE_GENERAL);
  type("Z\x1b");
  visit_store();
  EXPECT_TRUE(message_shown("そのコマンドは店の中では使えません。"));
}

TEST_F(store_test, TheInventoryCommandsWorkInsideAStore) {
  enter(STORE_GENERAL);
  object_record food = known_object(kind_of(TVAL_FOOD, 35), 2);
  carry_into_pack(&food);
  // Inscribe the pack's food, then look at the pack and leave.
  type("{a@e1\ri\x1b\x1b");
  visit_store();
  EXPECT_FALSE(message_shown("そのコマンドは店の中では使えません。"));
  EXPECT_NE(inventory_slots[0].inscription, 0);
}

TEST_F(store_test, ExaminingStockShowsTheObjectsDescription) {
  enter(STORE_GENERAL);
  fill_store(2);
  bool shown = false;
  static bool *seen;
  seen = &shown;
  type("la");
  screen.starved_hook = [](memory_term *memory) {
    // The examine screen waits for a key: the stock page is gone from the screen.
    if (memory_term_display_row(memory, 6).find("a) ") != 0) *seen = true;
    memory_term_type(memory, "\x1b", 1);
  };
  visit_store();
  screen.starved_hook = nullptr;
  EXPECT_TRUE(shown);
}

TEST_F(store_test, AScreenDumpNamedInAStoreStaysInTheUserDirectory) {
  const fs::path root = library_root();
  if (root.empty()) GTEST_SKIP() << "no library root kept";
  enter(STORE_GENERAL);
  type(")../escaped.html\r)inside.html\r\x1b");
  visit_store();
  EXPECT_FALSE(fs::exists(root / "escaped.html"));
  EXPECT_FALSE(fs::exists(root / "user" / ".." / "escaped.html"));
  EXPECT_TRUE(message_shown("失敗!"));
  // Whatever the dump writes lands in the user directory and nowhere above it.
  EXPECT_FALSE(fs::exists(root / "inside.html"));
  fs::remove(root / "user" / "inside.html");
}

}  // namespace
