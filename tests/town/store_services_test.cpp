// The paid services: their prices by owner and by fame, and what the services of the armory,
// the temple and the alchemist do, played with typed keys through the service menu.
#include <cstring>
#include <string>

#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "game/game_state.h"
#include "interface/prompts.h"
#include "objects/random_artifacts.h"
#include "player/options.h"
#include "player/player.h"
#include "store_fixture.h"
#include "town/store.h"
#include "town/store_trade.h"
#include "town/store_visit.h"

namespace {

// The base SetUp can skip the test, and a skip only leaves that function, so the skip is checked
// before the option is touched. The option is then cleared, because while it is set no store
// offers services. Tests that follow the gold from the start count on the 1000 the character
// begins with.
class service_test : public store_test {
 protected:
  void SetUp() override {
    store_test::SetUp();
    if (IsSkipped()) return;
    set_option(OPT_ADULT_NO_STORE_SERVICES, false);
  }
  // Opens the store's service list and types the keys there.
  void use_services(int store, const std::string &keys) {
    // The store must be entered before the service flag is worked out and the keys are queued. The
    // leading g picks a service, and the remaining keys answer its prompts in turn: "ay" is the
    // first service on the list, then yes. One read_command and one do_store_command use up the
    // whole string.
    enter(store);
    store_has_services = store_offers_services(store);
    store_service_view = 1;
    type("g" + keys);
    read_command(true);
    do_store_command(false);
  }
  // Numbers as store_service_price takes them, not menu letters. Letters count within one store's
  // own list, so CURE is 8 here but is picked with a in the temple.
  static constexpr int ENCHANT_ARMOR = 0, CURE = 8, REMOVE_CURSE = 10, RESTORE_STAT = 12;
};

TEST_F(service_test, ShopPricesFollowTheOwnersAdjustmentAndGuildPricesFallWithFame) {
  enter(STORE_TEMPLE);
  // The table has one row for each owner race and one column for each player race, so the owner
  // must be known first, which enter sees to. With an adjustment of 130 the cure costs 75 * 30 /
  // 100 = 22, the fraction being dropped.
  const int adj = cost_adj_array[current_store_owner->owner_race * game_limits->player_race_count + player->race] +
                  charisma_price_factor[player->stat_index[STAT_CHR]];
  EXPECT_EQ(store_service_price(CURE), 75 * (adj - 100) / 100);
  EXPECT_EQ(store_service_price(11), 15000 * (adj - 100) / 100);

  select_store(STORE_GUILD);
  // The factor is 200 less the fame, in percent, and never under 100. Fame 50 gives 150 * 150 /
  // 100 = 225, fame 99 gives 151.5 cut to 151, and past 100 the price stays at 150.
  struct fame_case {
    int fame;
    int32_t price;  // of the 150 quest-monster probe
  } cases[] = {{0, 300}, {50, 225}, {99, 151}, {100, 150}, {150, 150}};
  for (const fame_case &c : cases) {
    player->fame = static_cast<uint16_t>(c.fame);
    EXPECT_EQ(store_service_price(17), c.price) << c.fame;
  }
}

TEST_F(service_test, OnlyStoresWithServicesOfferThemAndOnlyWhileTheyAreOn) {
  EXPECT_TRUE(store_offers_services(STORE_TEMPLE));
  EXPECT_FALSE(store_offers_services(STORE_GENERAL));
  EXPECT_FALSE(store_offers_services(STORE_HOME));
  // The temple offered services a moment ago, so the refusal below can come only from the option.
  set_option(OPT_ADULT_NO_STORE_SERVICES, true);
  EXPECT_FALSE(store_offers_services(STORE_TEMPLE));
}

TEST_F(service_test, TheServiceListShowsEachServiceWithItsPrice) {
  enter(STORE_TEMPLE);
  // Set by hand because the list is drawn directly here, without use_services.
  store_has_services = 1;
  draw_store_service_list();
  // Each service takes one row from row 7 on, so the fifth, e, stands on row 11. Its [v] takes the
  // place of a fixed price and is explained on row 13.
  EXPECT_NE(screen_row(7).find("a) 致命傷を治癒する"), std::string::npos);
  EXPECT_NE(screen_row(7).find(std::to_string(store_service_price(CURE))), std::string::npos);
  EXPECT_NE(screen_row(11).find("e) 祈祷書に耐火処理を施す [v]"), std::string::npos);
  EXPECT_NE(screen_row(13).find("[v] - 価格は選択するアイテムなどによって変化します。"), std::string::npos);
  enter(STORE_GENERAL);
  store_has_services = 0;
  draw_store_service_list();
  EXPECT_NE(screen_row(5).find("この店ではサービスは利用できません。"), std::string::npos);
}

TEST_F(service_test, EnchantingCostsEightTenthsMoreForEachPointAndStopsAtFifteen) {
  const int armor = kind_of(TVAL_SOFT_ARMOR, 2);
  ASSERT_NE(armor, 0);
  enter(STORE_ARMORY);
  const int32_t base = store_service_price(ENCHANT_ARMOR);
  // Close to the top of a 32-bit integer, because the price of the last point is thousands of
  // times the base.
  player->gold = 2000000000;
  object_record &worn = inventory_slots[SLOT_BODY];
  worn = known_object(armor);
  worn.to_ac = 14;
  // Each point already on the armor raises the price by eight tenths, cut to a whole number at
  // every step: a base of 10 runs 10, 18, 32, 57. The loop has to round in the same order as the
  // service, and 64 bits keep the multiplication by 8 from overflowing.
  int64_t expected = base;
  for (int k = 0; k < 14; k++) expected += 8 * expected / 10;
  const int32_t gold = player->gold;
  use_services(STORE_ARMORY, "a/gy");  // the service, the equipment, the body armor (g), yes
  EXPECT_EQ(worn.to_ac, 15);
  EXPECT_EQ(player->gold, gold - expected);

  const int32_t after = player->gold;
  // The armor is at the limit now, so the visit ends without a confirmation and no y is typed.
  use_services(STORE_ARMORY, "a/g");
  EXPECT_EQ(worn.to_ac, 15);
  EXPECT_EQ(player->gold, after);
}

TEST_F(service_test, RechargingARodFinishesItsRechargeForAPriceByItsTime) {
  int rod = 0;
  // Zero stands for "none found", so the search starts at kind 1 and stops at the first rod with a
  // recharge time of its own.
  for (int k = 1; k < game_limits->object_kind_count && !rod; k++)
    if (object_kind_array[k].tval == TVAL_ROD && object_kind_array[k].pval > 0) rod = k;
  ASSERT_NE(rod, 0);
  enter(STORE_MAGIC);
  const int32_t base = store_service_price(5);
  object_record &carried = inventory_slots[0];
  carried = known_object(rod);
  carried.pval = object_kind_array[rod].pval;
  player->pack_count = 1;
  player->gold = 100000;
  carried.timeout = 40;
  // Half the kind's level plus one, times the base, then as much again for every 20 turns left. At
  // level 20 and base 100 that is 1100, and 40 turns add 2200, for 3300 in all.
  const int64_t p = static_cast<int64_t>(object_kind_array[rod].level / 2 + 1) * base;
  const int64_t cost = p + p * 40 / 20;
  use_services(STORE_MAGIC, "aay");
  EXPECT_EQ(carried.timeout, 0);
  EXPECT_EQ(player->gold, 100000 - cost);
  const int32_t after = player->gold;
  use_services(STORE_MAGIC, "aa");
  EXPECT_EQ(player->gold, after);  // nothing to recharge: nothing paid
  bool refused = false;
  // The text begins after the item's name, so it is looked for inside each message.
  for (const std::string &m : messages()) refused |= m.find("には魔力の充填は必要ありません！") != std::string::npos;
  EXPECT_TRUE(refused);
}

TEST_F(service_test, IdentifyingAnItemIsPaidOnlyWhenAnItemWasIdentified) {
  const int potion = kind_of(TVAL_POTION, 32);
  ASSERT_NE(potion, 0);
  // Awareness belongs to the kind and not to the single potion, so it is cleared in the shared
  // table before the object is made.
  object_kind_array[potion].aware = 0;
  object_record unknown;
  clear_object_record(&unknown);
  init_object_from_kind(&unknown, potion);
  inventory_slots[0] = unknown;
  player->pack_count = 1;
  enter(STORE_MAGIC);
  const int32_t price = store_service_price(6);
  use_services(STORE_MAGIC, "b\x1b");  // the prompt left with Escape
  EXPECT_EQ(player->gold, 1000);
  use_services(STORE_MAGIC, "ba");
  EXPECT_TRUE(object_kind_array[potion].aware);
  EXPECT_EQ(player->gold, 1000 - price);
}

TEST_F(service_test, TheCureHealsAndPaysOnlyWhenSomethingWasWrong) {
  // Nothing ails the character yet, so even a yes must cost nothing.
  use_services(STORE_TEMPLE, "ay");
  EXPECT_TRUE(message_shown("あなたは回復のサービスを必要としていません。"));
  EXPECT_EQ(player->gold, 1000);
  const int32_t price = store_service_price(CURE);  // with the charisma the service left

  player->hp = 5;
  set_poisoned_turns(20);
  set_cut_level(30);
  use_services(STORE_TEMPLE, "ay");
  EXPECT_GT(player->hp, 5);
  EXPECT_EQ(player->poisoned_turns, 0);
  EXPECT_EQ(player->cut_level, 0);
  // One price covers the wounds, the poison and the cut together.
  EXPECT_EQ(player->gold, 1000 - price);

  player->hp = 1;
  // One coin short, the closest case that must be refused. The hit points staying at 1 show that
  // the gold is checked before any healing.
  player->gold = price - 1;
  use_services(STORE_TEMPLE, "ay");
  EXPECT_TRUE(message_shown("$" + std::to_string(price) + " 必要です。所持金が足りません。"));
  EXPECT_EQ(player->hp, 1);
}

TEST_F(service_test, RemovingCursesSparesPermanentOnesAndHeavyOnesWithoutTheStrongService) {
  const int sword = kind_of(TVAL_SWORD, 4);
  ASSERT_NE(sword, 0);
  object_record &weapon = inventory_slots[SLOT_WEAPON];
  weapon = known_object(sword);
  weapon.state |= OBJECT_STATE_CURSED;
  use_services(STORE_TEMPLE, "c");
  EXPECT_FALSE(weapon.state & OBJECT_STATE_CURSED);
  EXPECT_EQ(weapon.discount, PSEUDO_ID_UNCURSED);
  const int32_t after_light = player->gold;
  // Only a drop is checked here. The sum left is what the second visit, which finds no curse to
  // lift, must not touch.
  EXPECT_LT(after_light, 1000);

  use_services(STORE_TEMPLE, "c");
  EXPECT_TRUE(message_shown("呪いが除去されたアイテムはありませんでした。"));
  EXPECT_EQ(player->gold, after_light);
}

TEST_F(service_test, RestoringAStatBringsItBackToItsMaximum) {
  use_services(STORE_ALCHEMIST, "a");
  EXPECT_TRUE(message_shown("どのステータスも回復の必要はありません。"));
  // Dexterity is put below its maximum of 12. In the keys below, a is the service and d is the
  // fourth stat on its list.
  player->stat_cur[STAT_DEX] = 8;
  use_services(STORE_ALCHEMIST, "ad");
  EXPECT_EQ(player->stat_cur[STAT_DEX], 12);
  EXPECT_TRUE(message_shown("元通りに器用になった気がする。"));
  EXPECT_LT(player->gold, 1000);
  const int32_t after = player->gold;
  use_services(STORE_ALCHEMIST, "a");  // nothing drained any more
  EXPECT_EQ(player->gold, after);
}

TEST_F(service_test, FireproofingNeedsABookOfThePlayersOwnRealm) {
  // The last class that reads prayer books is kept. -1 means none, because 0 is a valid class.
  int caster = -1;
  for (int c = 0; c < game_limits->player_class_count; c++)
    if (p_class_array[c].spell_book == TVAL_PRAYER_BOOK) caster = c;
  if (caster < 0) GTEST_SKIP() << "no class reads prayer books";
  player->player_class = 0;
  // Class 0 serves as the one that cannot read the book, so this part is passed over if it happens
  // to be a prayer book reader.
  if (p_class_array[0].spell_book != TVAL_PRAYER_BOOK) {
    use_services(STORE_TEMPLE, "e");
    EXPECT_TRUE(message_shown("あなたは魔法書が読めない！"));
  }

  player->player_class = static_cast<uint8_t>(caster);
  player->gold = 2000000;
  const int book = kind_of(TVAL_PRAYER_BOOK, 0);
  ASSERT_NE(book, 0);
  inventory_slots[0] = known_object(book);
  use_services(STORE_TEMPLE, "eay");
  object_record &fireproofed = inventory_slots[0];
  // The treatment shows as an ego number on the book, and a treated book no longer qualifies for
  // another.
  EXPECT_FALSE(book_can_be_fireproofed(&fireproofed));
  EXPECT_NE(fireproofed.ego, 0);
  EXPECT_LT(player->gold, 2000000);
}

// The guild's services, through the store loop's service list as the guild would show it.
class guild_service_test : public service_test {
 protected:
  void SetUp() override {
    service_test::SetUp();
    if (IsSkipped()) return;
    // Quest slot 0 is shared by the whole program, so it is saved here and put back in TearDown.
    // Zeroed, its type is 0, which the guild takes as no quest.
    saved_quest_zero = quest_array[0];
    std::memset(&quest_array[0], 0, sizeof quest_array[0]);
  }
  void TearDown() override {
    // TearDown runs even after a skipped SetUp, when the array may not exist.
    if (quest_array) quest_array[0] = saved_quest_zero;
    service_test::TearDown();
  }
  quest_record saved_quest_zero{};
};

TEST_F(guild_service_test, AbandoningAQuestWithLittleFameLocksTheGuild) {
  use_services(STORE_GUILD, "j");  // the tenth service: abandon the quest
  EXPECT_TRUE(message_shown("クエストを引き受けていません、" + std::string(p_race_names + p_race_array[player->race].name_jp) + "。"));

  // A running quest needs its type and levels in the slot and the same level on the player, so all
  // of them are filled in together.
  quest_array[0].type = QUEST_TYPE_HUNT_3;
  quest_array[0].level = quest_array[0].active_level = 3;
  player->quest_level = 3;
  player->fame = 10;
  game_turn = 500;
  use_services(STORE_GUILD, "jy");
  EXPECT_EQ(quest_array[0].type, 0);
  EXPECT_EQ(player->fame, 4);  // four tenths kept
  // With the turn set to 500, the guild must reopen between turns 10501 and 20500.
  EXPECT_GE(store_array[STORE_GUILD].closed_until, 500 + 10001);
  EXPECT_LE(store_array[STORE_GUILD].closed_until, 500 + 20000);
}

TEST_F(guild_service_test, TheGuildMakesAnArtifactOfAnItemOnlyWhenArtifactsAreOn) {
  const int sword = kind_of(TVAL_SWORD, 4);
  ASSERT_NE(sword, 0);
  inventory_slots[0] = known_object(sword);
  player->pack_count = 1;
  player->gold = 2000000000;
  set_option(OPT_ADULT_NO_XTRA_ARTIFACTS, true);
  use_services(STORE_GUILD, "d");
  EXPECT_TRUE(message_shown("何も起きなかった。"));
  EXPECT_EQ(inventory_slots[0].artifact, 0);

  set_option(OPT_ADULT_NO_ARTIFACTS, false);
  set_option(OPT_ADULT_NO_XTRA_ARTIFACTS, false);
  // The artifact tables must be set up before the guild can make anything, and they are freed at
  // the end of the test.
  init_random_artifacts();
  use_services(STORE_GUILD, "day\x1b");  // the item, yes, a name left empty
  const object_record &made = inventory_slots[0];
  // The attempt can fail by chance, so both outcomes are accepted, but gold may be spent only if
  // an artifact was made.
  if (made.artifact) {
    EXPECT_TRUE(made.state & OBJECT_STATE_FULLY_KNOWN);
    EXPECT_LT(player->gold, 2000000000);
    // The artifact's entry is cleared while the tables still exist, before they are freed below.
    clear_runtime_artifact(made.artifact, false);
  } else {
    EXPECT_TRUE(message_shown("アーティファクト生成の試みに失敗しました。"));
    EXPECT_EQ(player->gold, 2000000000);
  }
  free_random_artifacts();
}

TEST_F(guild_service_test, APotionOfHealingCostsDoubleWithoutFame) {
  player->gold = 100000;
  use_services(STORE_GUILD, "hy");  // the eighth service: a potion of healing
  // The base is 20000, and without fame the guild asks 200 percent of it.
  EXPECT_EQ(player->gold, 100000 - 40000);
  EXPECT_EQ(inventory_slots[0].tval, TVAL_POTION);
  EXPECT_EQ(inventory_slots[0].sval, 37);
  EXPECT_TRUE(object_kind_array[inventory_slots[0].kind].aware);
}

}  // namespace
