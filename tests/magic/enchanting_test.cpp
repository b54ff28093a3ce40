// Enchanting, recharging, branding and the dark aura.
#include <string>

#include "interface/screen_text.h"
#include "magic/enchanting.h"
#include "magic_fixture.h"
#include "objects/object.h"
#include "player/player.h"
#include "testing/random_sequence.h"

namespace {

// Improves, recharges and ruins objects, and checks how often and under which conditions that
// works. Chances are measured by counting successes over 1000 tries on local objects, with a seed
// so that the count repeats from run to run. The other tests act on inventory slots, and
// recharging also takes its choice of item from keys typed in advance.
class Enchanting : public MagicWorld {};

TEST_F(Enchanting, BonusesRiseLessOftenTheHigherTheyAre) {
  start_random_sequence(4);
  struct enchant_case {
    int from;
    int lowest_rises, highest_rises;  // out of 1000 single tries
  } cases[] = {{-3, 1000, 1000}, {0, 1000, 1000}, {5, 510, 590}, {9, 1, 25}, {10, 0, 0}};
  for (const enchant_case &c : cases) {
    int rises = 0;
    for (int i = 0; i < 1000; i++) {
      // A new sword for each try keeps the starting bonus at the value under test; on a shared one
      // it would climb and lower the chance.
      object_record sword{};
      init_object_from_kind(&sword, KIND_SWORD);
      sword.to_hit = static_cast<int16_t>(c.from);
      if (enchant_object(&sword, 1, ENCHANT_TO_HIT)) rises++;
    }
    EXPECT_GE(rises, c.lowest_rises) << c.from;
    EXPECT_LE(rises, c.highest_rises) << c.from;
  }
}

TEST_F(Enchanting, AStackOfArrowsSkipsTriesByItsSize) {
  start_random_sequence(5);
  // Must come before the objects are made, as they are filled in from the kind.
  kinds[KIND_SWORD].tval = TVAL_ARROW;
  int rises = 0;
  for (int i = 0; i < 1000; i++) {
    object_record arrows{};
    init_object_from_kind(&arrows, KIND_SWORD);
    arrows.number = 40;  // base 200: half the tries are skipped
    if (enchant_object(&arrows, 1, ENCHANT_TO_DAM)) rises++;
  }
  // About 500 rises are expected, half of 1000, with a margin of 70 either way.
  EXPECT_GT(rises, 430);
  EXPECT_LT(rises, 570);
}

TEST_F(Enchanting, BrandsRefuseArtifactsEgosAndCursedObjects) {
  give(SLOT_WEAPON, KIND_SWORD);
  object_record &sword = inventory_slots[SLOT_WEAPON];
  for (int refusal = 0; refusal < 4; refusal++) {
    clear_messages();
    // Each round sets one ground for refusal and clears the others: artifact, ego, cursed, then
    // broken. So each is shown to be enough by itself.
    sword.artifact = refusal == 0;
    sword.ego = refusal == 1 ? 5 : 0;
    sword.state = refusal == 2 ? OBJECT_STATE_CURSED : refusal == 3 ? OBJECT_STATE_BROKEN : 0;
    EXPECT_FALSE(apply_elemental_brand(&sword, BRAND_WEAPON_FIRE, false));
    EXPECT_EQ(messages(), std::vector<std::string>{"強化に失敗した。"});
  }
  sword.artifact = sword.ego = 0;
  sword.state = 0;
  EXPECT_FALSE(apply_elemental_brand(nullptr, BRAND_WEAPON_FIRE, false));
}

TEST_F(Enchanting, RechargingThatCannotFailNeverDestroys) {
  give(0, KIND_WAND, 3);
  inventory_slots[0].pval = 30;
  for (int i = 0; i < 50; i++) {
    // The buffer is emptied so that the choice comes from the typed "a", the first pack slot, and
    // not from the round before.
    repeat_buffer = repeat_buffer_record{};
    memory_term_type(&screen, "a");
    EXPECT_TRUE(choose_and_recharge_item(1, true));
  }
  // None of the three wands was lost in 50 rounds, while the charges went up.
  EXPECT_EQ(inventory_slots[0].number, 3);
  EXPECT_GT(inventory_slots[0].pval, 30);
  repeat_buffer = repeat_buffer_record{};
  memory_term_type(&screen, "\x1b");
  EXPECT_FALSE(choose_and_recharge_item(1, true)) << "cancelled";
}

TEST_F(Enchanting, TheDarkAuraRuinsTheWornArmor) {
  EXPECT_FALSE(curse_body_armor()) << "nothing worn";
  give(SLOT_BODY, KIND_ARMOR);
  EXPECT_TRUE(curse_body_armor());
  const object_record &armor = inventory_slots[SLOT_BODY];
  EXPECT_LT(armor.to_ac, -1);
  EXPECT_EQ(armor.armor, 0);
  EXPECT_TRUE(armor.state & OBJECT_STATE_CURSED);
  EXPECT_TRUE(said("恐怖の暗黒オーラがあなたの"));
}

}  // namespace
