// The pack and equipment commands in a whole game: showing the lists, wielding, taking off,
// dropping, destroying, inscribing and refuelling the light.
#include <string>
#include <vector>

#include "commands/inventory_commands.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "interface/message_log.h"
#include "objects/inventory_list.h"
#include "objects/object.h"
#include "objects/object_value.h"
#include "player/options.h"
#include "player/player.h"
#include "testing/world/game_world.h"
#include "town/autoinscription.h"

namespace {

class inventory_commands : public game_world {
 protected:
  static std::string last() { return messages(1).empty() ? "" : messages(1)[0]; }
  // Works on a copy of the object, so the caller's own stays as it was, but the awareness goes
  // into the shared kind table and holds for every object of that kind.
  static object_record known(object_record o) {
    object_kind_array[o.kind].aware = 1;
    o.state |= OBJECT_STATE_KNOWN;
    return o;
  }
};

TEST_F(inventory_commands, WieldingAWeaponTakesOffTheOldOneAndTellsTheSlot) {
  const int old_weapon = wear(known(make_object(TVAL_SWORD, 4)));
  ASSERT_EQ(old_weapon, SLOT_WEAPON);
  carry(known(make_object(TVAL_SWORD, 17)));
  // Both swords are already counted here, one worn and one carried, so trading their places must
  // not change the total.
  const int weight_before = player->total_weight;
  // The keys are queued before the command runs, since the command reads them while it asks. Here
  // the letter picks the first object offered.
  type("a");
  cmd_wield();
  EXPECT_EQ(player->energy_used, 100);
  EXPECT_EQ(inventory_slots[SLOT_WEAPON].sval, 17);
  EXPECT_EQ(inventory_slots[0].sval, 4) << "the old weapon went into the pack";
  EXPECT_EQ(player->total_weight, weight_before);
  EXPECT_EQ(player->equipment_count, 1);
  const std::string wielded = name_of(inventory_slots[SLOT_WEAPON]);
  EXPECT_TRUE(message_logged(wielded + "(a)を打撃用に装備した。"));
  // The flag is still set because the test reads it before anything has worked out the bonuses
  // again.
  EXPECT_TRUE(player->pending_update_flags & update_bonuses);
}

TEST_F(inventory_commands, AWeaponFromTheFloorLeavesOneOfTheStackBehind) {
  const int index = drop_at(player->row, player->col, known(make_object(TVAL_SWORD, 4, 2)));
  // The minus key chooses from the floor instead of the pack.
  type("-");
  cmd_wield();
  EXPECT_EQ(inventory_slots[SLOT_WEAPON].number, 1);
  EXPECT_EQ(object_list[index].number, 1);
  // Only the one sword taken up adds to the weight. The one left on the floor does not.
  EXPECT_EQ(player->total_weight, inventory_slots[SLOT_WEAPON].weight);
}

TEST_F(inventory_commands, ARingWithBothHandsFullAsksWhichToReplace) {
  const object_record ring = known(make_object(TVAL_RING, 24));
  // Two rings of one kind fill both hands, so the third, of another sval, can be followed from
  // slot to slot.
  wear(ring);
  wear(ring);
  ASSERT_TRUE(inventory_slots[SLOT_LEFT_RING].kind && inventory_slots[SLOT_RIGHT_RING].kind);
  object_record third = known(make_object(TVAL_RING, 25));
  carry(third);

  type("a\x1b");  // the new ring, then no answer to which hand
  cmd_wield();
  // Escaping at the second question must leave everything in place and cost nothing, although the
  // ring itself had already been chosen.
  EXPECT_EQ(player->energy_used, 0);
  EXPECT_EQ(inventory_slots[0].sval, 25);
  EXPECT_EQ(inventory_slots[SLOT_LEFT_RING].sval, 24);
  EXPECT_EQ(inventory_slots[SLOT_RIGHT_RING].sval, 24);

  type("ac");  // the new ring for the left hand (letter c)
  cmd_wield();
  EXPECT_EQ(player->energy_used, 100);
  EXPECT_EQ(inventory_slots[SLOT_LEFT_RING].sval, 25);
  EXPECT_EQ(inventory_slots[SLOT_RIGHT_RING].sval, 24);
  EXPECT_EQ(inventory_slots[0].sval, 24);
}

TEST_F(inventory_commands, ACursedWeaponCannotBeReplacedNorTakenOff) {
  object_record cursed = known(make_object(TVAL_SWORD, 4));
  // The curse is added to an object already known, so the commands can refuse by name. The next
  // test but one wields a cursed sword that is not known.
  cursed.state |= OBJECT_STATE_CURSED;
  wear(cursed);
  carry(known(make_object(TVAL_SWORD, 17)));
  type("a");
  cmd_wield();
  EXPECT_EQ(player->energy_used, 0);
  EXPECT_EQ(inventory_slots[SLOT_WEAPON].sval, 4);
  EXPECT_NE(last().find("は呪われているようだ。"), std::string::npos);
  EXPECT_EQ(last().rfind("打撃用に装備している", 0), 0u) << world_utf8(last());

  type("a");
  cmd_take_off();
  EXPECT_EQ(player->energy_used, 0);
  EXPECT_EQ(last(), "ふーむ、どうやら呪われているようだ。");
}

TEST_F(inventory_commands, WieldingACursedObjectMarksIt) {
  // This sword does not go through known(), so the player learns of the curse only by wielding it.
  object_record cursed = make_object(TVAL_SWORD, 4);
  cursed.state |= OBJECT_STATE_CURSED;
  carry(cursed);
  type("a");
  cmd_wield();
  EXPECT_TRUE(message_logged("うわ！ すさまじく冷たい！"));
  // The discount field also carries the pseudo-identification marks, which is why the curse shows
  // up there.
  EXPECT_EQ(inventory_slots[SLOT_WEAPON].discount, PSEUDO_ID_CURSED);
  EXPECT_TRUE(inventory_slots[SLOT_WEAPON].state & OBJECT_STATE_SENSED);
}

TEST_F(inventory_commands, TakingOffAndDroppingTakeHalfATurn) {
  wear(known(make_object(TVAL_SWORD, 4)));
  type("a");
  cmd_take_off();
  EXPECT_EQ(player->energy_used, 50);
  EXPECT_EQ(inventory_slots[SLOT_WEAPON].kind, 0);
  EXPECT_EQ(inventory_slots[0].sval, 4);

  // Set back by hand, so that the 50 checked after the drop cannot be left over from taking off.
  player->energy_used = 0;
  type("a");
  cmd_drop();
  EXPECT_EQ(player->energy_used, 50);
  EXPECT_EQ(inventory_slots[0].kind, 0);
  ASSERT_NE(grid_object[player->row][player->col], 0);
}

TEST_F(inventory_commands, DestroyingPartOfAWandStackNamesItsShareAndAnEscapeKeepsIt) {
  object_record wands = known(make_object(TVAL_WAND, 16, 5));
  // The charges are held for the whole stack: 5 wands with 10 charges. Two of them take 10 * 2 / 5
  // = 4 along, and the other three keep 6.
  wands.pval = 10;
  carry(wands);
  type("a2\r");
  answer_waits("\x1b");
  cmd_destroy();
  ASSERT_FALSE(screens_at_waits.empty());
  // The top row of the last screen shown at a wait, where the question stands with the number and
  // the share of charges.
  const std::string question = screens_at_waits.back()[0];
  EXPECT_NE(question.find("本当に2本の"), std::string::npos) << world_utf8(question);
  EXPECT_NE(question.find("(4回分)"), std::string::npos) << world_utf8(question);
  EXPECT_EQ(inventory_slots[0].number, 5);
  EXPECT_EQ(inventory_slots[0].pval, 10);
  EXPECT_EQ(player->energy_used, 0);

  type("a2\ry");
  answer_waits("");
  cmd_destroy();
  EXPECT_EQ(inventory_slots[0].number, 3);
  EXPECT_EQ(inventory_slots[0].pval, 6);
  EXPECT_EQ(player->energy_used, 100);
}

TEST_F(inventory_commands, AnUnsensedArtifactIsMarkedIndestructibleAndNoLongerOffered) {
  int artifact = 0;
  // Stops at the first artifact that is a sword. Entry 0 is passed over because 0 in an object
  // means that it is no artifact.
  for (int a = 1; a < game_limits->artifact_range_end[1] && !artifact; a++)
    if (artifact_array[a].tval == TVAL_SWORD) artifact = a;
  ASSERT_NE(artifact, 0);
  object_record blade = make_object(TVAL_SWORD, artifact_array[artifact].sval);
  blade.artifact = static_cast<uint8_t>(artifact);
  carry(blade);
  // Without the question the one letter is enough, and the command goes straight on to the try.
  set_option(OPT_VERIFY_DESTROY, false);
  type("a");
  cmd_destroy();
  EXPECT_EQ(inventory_slots[0].discount, PSEUDO_ID_INDESTRUCTIBLE);
  EXPECT_NE(last().find("は破壊不可能だ。"), std::string::npos);
  EXPECT_EQ(inventory_slots[0].number, 1);

  player->energy_used = 0;
  // No key is queued this time: the blade was the only thing carried, so with nothing to offer the
  // command refuses before it asks.
  cmd_destroy();
  EXPECT_EQ(player->energy_used, 0);
  EXPECT_EQ(last(), "壊せるアイテムを持っていない。");
}

TEST_F(inventory_commands, TheDestroyQuestionCanSquelchTheKind) {
  object_record potion = make_object(TVAL_POTION, 0);
  object_kind_array[potion.kind].aware = 1;
  carry(potion);
  // The second key answers the destroy question with the squelch choice, which destroys the potion
  // and sets its kind as well.
  type("as");
  cmd_destroy();
  EXPECT_EQ(object_kind_array[potion.kind].pickup_state, KIND_SQUELCH);
  EXPECT_EQ(inventory_slots[0].kind, 0);
  EXPECT_TRUE(message_logged("全ての " + name_of(potion, 0) + " 自動的に破壊されます。"));
  // Puts the setting of the kind back, since it lives in the shared kind table and not in the
  // potion.
  object_kind_array[potion.kind].pickup_state = KIND_PICKUP_NONE;
}

TEST_F(inventory_commands, ShowingThePackHandsTheNextKeyToTheCommandReader) {
  carry(known(make_object(TVAL_SWORD, 4)));
  answer_waits("w");
  cmd_show_pack();
  ASSERT_EQ(screens_at_waits.size(), 1u);
  EXPECT_EQ(screens_at_waits[0][0].rfind("(持ち物) コマンド:", 0), 0u) << world_utf8(screens_at_waits[0][0]);
  EXPECT_EQ(player->queued_command_key, 'w');
  EXPECT_EQ(player->item_list_shown, 1);
  EXPECT_EQ(player->item_list_mode, ITEM_LIST_PACK);

  // The first command left the key and the list mark set, so both are cleared by hand. Otherwise
  // the check after the escape would see old values.
  player->queued_command_key = 0;
  player->item_list_shown = 0;
  answer_waits("\x1b");
  cmd_show_equipment();
  EXPECT_EQ(player->queued_command_key, 0);
  EXPECT_EQ(player->item_list_shown, 0);
}

TEST_F(inventory_commands, InscribingOffersTheKindsAutoInscriptionAndUninscribingTakesItBack) {
  object_record sword = known(make_object(TVAL_SWORD, 4));
  carry(sword);
  // The keys are the object, the text with Enter, and then yes to using the same inscription for
  // the whole kind.
  type("a@w1\ry");
  cmd_inscribe();
  ASSERT_NE(inventory_slots[0].inscription, 0);
  // The object holds only a number for its inscription, with 0 for none, and the text is looked up
  // through it.
  EXPECT_STREQ(interned_string(inventory_slots[0].inscription), "@w1");
  ASSERT_GE(find_autoinscription(sword.kind), 0);
  EXPECT_EQ(player->energy_used, 0);

  // The yes here takes away the inscription of the kind too, so find_autoinscription goes back to
  // -1.
  type("ay");
  cmd_uninscribe();
  EXPECT_EQ(inventory_slots[0].inscription, 0);
  EXPECT_EQ(find_autoinscription(sword.kind), -1);
  EXPECT_EQ(last(), "銘を消した。");
  type("a");
  cmd_uninscribe();
  EXPECT_EQ(last(), "このアイテムには消すべき銘がない。");
}

TEST_F(inventory_commands, ALanternIsRefilledFromAStackOfLanterns) {
  object_record lantern = known(make_object(TVAL_LIGHT, 1));
  lantern.timeout = 7000;
  wear(lantern);
  object_record spares = lantern;
  spares.number = 2;
  spares.timeout = 9000;
  carry(spares);
  type("a");
  cmd_refuel_light();
  EXPECT_EQ(player->energy_used, 50);
  // 7000 + 9000 would be 16000, so the lantern stops at its limit of 15000 and the rest is lost.
  EXPECT_EQ(inventory_slots[SLOT_LIGHT].timeout, 15000);
  EXPECT_TRUE(message_logged("ランプの油は一杯だ。"));
  // The full one and the emptied one lie apart in the pack.
  settle();
  int full = 0, empty = 0;
  for (int slot = 0; slot < INVENTORY_PACK_SLOTS; slot++) {
    if (inventory_slots[slot].tval != TVAL_LIGHT) continue;
    // The numbers in the stacks are added up, not the slots, so the check holds however the pack
    // arranges them.
    if (inventory_slots[slot].timeout == 9000) full += inventory_slots[slot].number;
    if (inventory_slots[slot].timeout == 0) empty += inventory_slots[slot].number;
  }
  EXPECT_EQ(full, 1);
  EXPECT_EQ(empty, 1);
}

TEST_F(inventory_commands, ALanternStackOnTheFloorLeavesTheEmptyOneThere) {
  object_record lantern = known(make_object(TVAL_LIGHT, 1));
  lantern.timeout = 100;
  wear(lantern);
  object_record spares = lantern;
  spares.number = 2;
  spares.timeout = 1000;
  const int index = drop_at(player->row, player->col, spares);
  type("-");
  cmd_refuel_light();
  // 100 + 1000 stays below the limit, so this time all the oil goes in.
  EXPECT_EQ(inventory_slots[SLOT_LIGHT].timeout, 1100);
  EXPECT_EQ(object_list[index].number, 1);
  // The emptied lantern can no longer stack with the one that still has fuel and may lie on
  // another grid, so the whole level is searched.
  int on_floor = 0;
  for (int y = 0; y < player->level_height; y++)
    for (int x = 0; x < player->level_width; x++)
      for (object_record *o = first_object_at_grid(y, x); o; o = next_object_in_pile(o))
        if (o->tval == TVAL_LIGHT && o->timeout == 0) on_floor++;
  EXPECT_EQ(on_floor, 1);
  EXPECT_EQ(player->pack_count, 0);
}

TEST_F(inventory_commands, TorchesCombineUpToTheirLimit) {
  object_record torch = known(make_object(TVAL_LIGHT, 0));
  torch.timeout = 2000;
  wear(torch);
  object_record other = torch;
  other.timeout = 1000;
  carry(other);
  carry(other);
  type("a");
  cmd_refuel_light();
  // Joining torches adds 5 turns on top of both: 2000 + 1000 + 5 = 3005, and the second one gives
  // 3005 + 1000 + 5 = 4010.
  EXPECT_EQ(inventory_slots[SLOT_LIGHT].timeout, 3005);
  EXPECT_TRUE(message_logged("松明はいっそう明るく輝いた。"));
  type("a");
  cmd_refuel_light();
  EXPECT_EQ(inventory_slots[SLOT_LIGHT].timeout, 4010);
  type("a");
  cmd_refuel_light();
  EXPECT_EQ(last(), "他に松明がない。");

  inventory_slots[SLOT_LIGHT].timeout = 4500;
  carry(other);
  type("a");
  cmd_refuel_light();
  // 4500 + 1000 + 5 would be 5505, which is cut to the torch limit of 5000.
  EXPECT_EQ(inventory_slots[SLOT_LIGHT].timeout, 5000);
  EXPECT_TRUE(message_logged("松明の寿命は十分だ。"));
}

TEST_F(inventory_commands, RefuellingNeedsALightThatTakesFuel) {
  cmd_refuel_light();
  EXPECT_EQ(last(), "光源を装備していない。");
  // A light of this sval burns no fuel, so it is refused by a message other than the one for an
  // empty light slot, and neither costs a turn.
  object_record light = known(make_object(TVAL_LIGHT, 4));
  wear(light);
  cmd_refuel_light();
  EXPECT_EQ(last(), "この光源は寿命を延ばせない。");
  EXPECT_EQ(player->energy_used, 0);
}

}  // namespace
