// The item-use commands in a whole game: what is used up, what is learned, the device roll,
// empty staffs and wands, charging rods and activations.
#include <string>
#include <vector>

#include "commands/item_use_commands.h"
#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "magic/use_effects.h"
#include "objects/inventory_list.h"
#include "objects/object.h"
#include "player/player.h"
#include "testing/world/game_world.h"

namespace {

class item_use_commands : public game_world {
 protected:
  static bool logged_containing(const std::string &text) {
    for (const std::string &message : messages(30))
      if (message.find(text) != std::string::npos) return true;
    return false;
  }
  // A device roll of a player of that skill against a level, over many tries: the successes.
  static int device_successes(int skill, int level, int tries) {
    object_record staff = make_object(TVAL_STAFF, 4);
    // The level is written into the shared kind table, where the roll finds it, and not into the
    // staff. It has to fit in 8 bits.
    object_kind_array[staff.kind].level = static_cast<uint8_t>(level);
    int passed = 0;
    for (int i = 0; i < tries; i++) {
      // Set again before each roll, so all the tries run on the same skill.
      player->skill_device = static_cast<int16_t>(skill);
      if (device_roll_succeeds(&staff)) passed++;
    }
    return passed;
  }
};

TEST_F(item_use_commands, EatingUsesUpFoodAndTeachesItsKindOnce) {
  object_record mushroom = make_object(TVAL_FOOD, 12, 2);  // cure poison
  // The kind has to be unknown at first, or eating would teach nothing and give no experience.
  object_kind_array[mushroom.kind].aware = 0;
  carry(mushroom);
  set_poisoned_turns(10);
  const int32_t exp = player->exp;
  type("a");
  run_command('E');
  EXPECT_EQ(player->energy_used, 100);
  EXPECT_EQ(player->poisoned_turns, 0);
  EXPECT_TRUE(object_kind_array[mushroom.kind].aware);
  EXPECT_TRUE(object_kind_array[mushroom.kind].tried);
  EXPECT_EQ(inventory_slots[0].number, 1);
  const int32_t learned = player->exp - exp;
  EXPECT_EQ(learned, object_kind_array[mushroom.kind].level) << "at character level 1";

  // The second one teaches nothing more.
  set_poisoned_turns(10);
  type("a");
  run_command('E');
  // The total gained since the start has not moved, so the second mushroom gave no experience.
  EXPECT_EQ(player->exp - exp, learned);
  EXPECT_EQ(player->pack_count, 0);
}

TEST_F(item_use_commands, TheLastFoodOfAFloorPileIsDeleted) {
  const int index = drop_at(player->row, player->col, make_object(TVAL_FOOD, 35));
  const int food = player->food;
  type("-");
  run_command('E');
  // A kind of 0 marks the record as free. The grid must drop its link too, or it would point to a
  // deleted object.
  EXPECT_EQ(object_list[index].kind, 0);
  EXPECT_EQ(grid_object[player->row][player->col], 0);
  EXPECT_GT(player->food, food);
}

TEST_F(item_use_commands, ReadingIsRefusedBlindDarkOrConfusedAndACancelledScrollStays) {
  carry(make_object(TVAL_SCROLL, 12));  // identify
  set_blind_turns(10);
  // No keys are queued for the three refusals, because each comes before the command asks for a
  // scroll. Each hindrance is lifted before the next one, so that only one can be the cause.
  run_command('r');
  EXPECT_EQ(messages(1)[0], "目が見えない。");
  set_blind_turns(0);
  set_confused_turns(10);
  run_command('r');
  EXPECT_EQ(messages(1)[0], "混乱していて読めない。");
  set_confused_turns(0);
  // Taking the seen mark off the player's own grid stands for darkness. It is put back below, or
  // the last reading would be refused too.
  grid_info[player->row][player->col] &= static_cast<uint16_t>(~GRID_SEEN);
  run_command('r');
  EXPECT_EQ(messages(1)[0], "明かりがないので、暗くて読めない。");
  EXPECT_EQ(player->energy_used, 0);
  grid_info[player->row][player->col] |= GRID_SEEN;

  // An identify scroll whose prompt is escaped stays, but the turn is spent.
  carry(make_object(TVAL_SWORD, 4));
  // The first key chooses the scroll and the escape answers its question of what to identify.
  type("a\x1b");
  run_command('r');
  EXPECT_EQ(player->energy_used, 100);
  EXPECT_EQ(inventory_slots[0].tval, TVAL_SCROLL);
  EXPECT_EQ(inventory_slots[0].number, 1);
}

TEST_F(item_use_commands, TheDeviceRollByTheGapBetweenSkillAndLevel) {
  // Ten below: the roll goes on only one time in 14, and then succeeds one time in 3.
  const int tries = 42000;
  const int passed = device_successes(10, 20, tries);
  // One in 14 times one in 3 is one in 42, so about 1000 of the 42000 tries pass. The bounds are
  // 700 and 1300, far outside the spread of about 31.
  EXPECT_GT(passed, tries / 42 * 7 / 10);
  EXPECT_LT(passed, tries / 42 * 13 / 10);
  // Eighty above: it fails only on the two lowest of eighty.
  const int sure = device_successes(100, 20, 4000);
  // With 78 good results out of 80, about 3900 of 4000 tries pass, and the bounds leave room on
  // both sides for chance.
  EXPECT_GT(sure, 3800);
  EXPECT_LT(sure, 3970);
}

TEST_F(item_use_commands, AnEmptyStaffTakesATurnAndIsMarkedEmpty) {
  object_record staff = make_object(TVAL_STAFF, 4);
  staff.pval = 0;
  carry(staff);
  // A skill this high all but rules out a failed roll, so the outcome shown is that of the empty
  // staff.
  player->skill_device = 1000;
  type("a");
  run_command('u');
  EXPECT_EQ(player->energy_used, 100);
  EXPECT_TRUE(logged_containing("この杖にはもう魔力が残っていない。"));
  EXPECT_TRUE(inventory_slots[0].state & OBJECT_STATE_EMPTY);
}

TEST_F(item_use_commands, AStaffUsesACharge) {
  object_record staff = make_object(TVAL_STAFF, 16);  // cure light wounds
  staff.pval = 3;
  carry(staff);
  // Half the hit points leave room for the cure to show.
  player->hp = player->max_hp / 2;
  player->skill_device = 1000;
  type("a");
  run_command('u');
  EXPECT_EQ(inventory_slots[0].pval, 2);
  EXPECT_GT(player->hp, player->max_hp / 2);
}

TEST_F(item_use_commands, AnEmptyWandAndACancelledAimChangeNothing) {
  object_record wand = make_object(TVAL_WAND, 15);
  wand.pval = 0;
  carry(wand);
  player->skill_device = 1000;
  // The escape answers the question of direction. Since that comes before the wand is tried, no
  // turn is spent and the empty wand is not yet found out.
  type("a\x1b");
  run_command('a');
  EXPECT_EQ(player->energy_used, 0) << "no aim, no turn";
  type("a6");
  run_command('a');
  EXPECT_EQ(player->energy_used, 100);
  EXPECT_TRUE(logged_containing("この魔法棒にはもう魔力が残っていない。"));
  EXPECT_EQ(inventory_slots[0].pval, 0);
}

TEST_F(item_use_commands, ARodStackOfTwoWithOneChargingZapsOnce) {
  object_record rods = make_object(TVAL_ROD, 5, 2);  // mapping, not aimed
  const int recharge = object_kind_array[rods.kind].pval;
  ASSERT_GT(recharge, 0);
  // A stack of rods holds the sum of its recharge times in pval, and timeout adds up those now
  // charging. With a recharge of 50, two rods have a pval of 100, and a timeout of 50 means that
  // one is ready.
  rods.pval = static_cast<int16_t>(2 * recharge);
  rods.timeout = static_cast<int16_t>(recharge);
  object_kind_array[rods.kind].aware = 1;
  carry(rods);
  player->skill_device = 1000;
  type("a");
  run_command('z');
  EXPECT_EQ(inventory_slots[0].timeout, 2 * recharge);
  type("a");
  run_command('z');
  EXPECT_TRUE(logged_containing("このロッドはまだ魔力を充填している最中だ。"));
  // With the timeout equal to pval both rods are charging, so the second zap is refused and adds
  // nothing.
  EXPECT_EQ(inventory_slots[0].timeout, 2 * recharge);
}

TEST_F(item_use_commands, AnActivationCancelledLeavesTheObjectReady) {
  object_record ring = make_object(TVAL_RING, 18);  // flames
  // Activation needs both marks. The end of the test takes the second one away and the ring can no
  // longer be chosen.
  ring.state |= OBJECT_STATE_KNOWN | OBJECT_STATE_FULLY_KNOWN;
  const int slot = wear(ring);
  player->skill_device = 1000;
  ASSERT_TRUE(item_can_be_activated(&inventory_slots[slot]));
  // The letter is worked out from the slot that wear() gave, so the test does not depend on the
  // order of the equipment list.
  const std::string letter(1, inventory_index_to_letter(slot));
  type(letter + "\x1b");
  run_command('A');
  EXPECT_EQ(inventory_slots[slot].timeout, 0);
  type(letter + "6");
  run_command('A');
  // The recharge time is drawn at random from 50 to 99, so the test checks a range.
  EXPECT_GE(inventory_slots[slot].timeout, 50);
  EXPECT_LT(inventory_slots[slot].timeout, 100);
  // No direction is queued, because a ring still charging is refused before any aim is asked for.
  type(letter);
  run_command('A');
  EXPECT_TRUE(logged_containing("それは微かに音を立て、輝き、消えた..."));

  // An object not fully known cannot be chosen.
  inventory_slots[slot].state &= ~OBJECT_STATE_FULLY_KNOWN;
  EXPECT_FALSE(item_can_be_activated(&inventory_slots[slot]));
}

}  // namespace
