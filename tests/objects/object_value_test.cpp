// Object value, stacking and merging, the kind marks and finding kinds.
#include <functional>
#include <string>

#include "data/flag_names.h"
#include "dungeon/grid.h"
#include "object_fixture.h"
#include "objects/object_value.h"
#include "player/options.h"

using ObjectValue = ObjectWorld;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
// Drops the cost that the fill returns and hands back a free-standing record, which is in neither
// the object list nor the inventory.
object_record make(int kind) {
  object_record o{};
  init_object_from_kind(&o, kind);
  return o;
}
}  // namespace

TEST_F(ObjectValue, AnUnawareKindIsValuedByItsClassAlone) {
  struct {
    int tval;
    int32_t value;
  } cases[] = {{TVAL_AMULET, 45}, {TVAL_RING, 45}, {TVAL_STAFF, 70}, {TVAL_WAND, 50}, {TVAL_ROD, 90},
               {TVAL_SCROLL, 20}, {TVAL_POTION, 20}, {TVAL_FOOD, 5}, {TVAL_SWORD, 0}, {TVAL_CHEST, 0}};
  // The record keeps its unaware potion kind while the loop changes its tval, so the guess must
  // come from the object's own tval. Classes without a guess, such as swords and chests, give 0.
  object_record o = make(KIND_POTION);
  for (const auto &c : cases) {
    o.tval = static_cast<uint8_t>(c.tval);
    EXPECT_EQ(object_base_value(&o), c.value) << "tval " << c.tval;
  }
  // The real costs are 100 and 1000, yet both show as 20, so the price does not give away which
  // unaware potion is the better one. Awareness is looked up in the kind table at the time of the
  // call, so the record made earlier changes from 20 to 1000.
  object_record cheap = make(KIND_POTION), dear = make(KIND_DEEP_POTION);
  EXPECT_EQ(object_value_as_known(&cheap), 20);
  EXPECT_EQ(object_value_as_known(&dear), 20);
  kinds[KIND_DEEP_POTION].aware = 1;
  EXPECT_EQ(object_value_as_known(&dear), 1000);
}

TEST_F(ObjectValue, TheValueAsKnownFollowsWhatThePlayerKnows) {
  kinds[KIND_DAGGER].aware = 1;
  object_record plain = make(KIND_DAGGER);
  plain.to_hit = 2;  // not shown until known
  EXPECT_EQ(object_value_as_known(&plain), 10);
  // Once the object is known its bonuses count, at 100 a point: the cost of 10 plus 2 * 100 for
  // to_hit.
  plain.state |= OBJECT_STATE_KNOWN;
  EXPECT_EQ(object_value_as_known(&plain), 10 + 200);

  object_record cursed = make(KIND_DAGGER);
  // A curse shows in the price only after the object is sensed or known. Until then the plain cost
  // of 10 is given, since a 0 would reveal the curse.
  cursed.state |= OBJECT_STATE_CURSED;
  EXPECT_EQ(object_value_as_known(&cursed), 10);  // never sensed
  cursed.state |= OBJECT_STATE_SENSED;
  EXPECT_EQ(object_value_as_known(&cursed), 0);
  // Plain assignment drops SENSED, so this checks that KNOWN by itself is enough to bring the
  // value down to 0.
  cursed.state = OBJECT_STATE_KNOWN | OBJECT_STATE_CURSED;
  EXPECT_EQ(object_value_as_known(&cursed), 0);
  object_record broken = make(KIND_DAGGER);
  broken.state = OBJECT_STATE_SENSED | OBJECT_STATE_BROKEN;
  EXPECT_EQ(object_value_as_known(&broken), 0);

  kinds[KIND_POTION].aware = 1;
  object_record potion = make(KIND_POTION);
  // The discount byte holds either a percentage or a pseudo-identification mark. A percentage is
  // taken off the price, 100 - 30 = 70, while the two marks leave the price at 100.
  struct {
    uint8_t discount;
    int32_t value;
  } discounts[] = {{0, 100}, {30, 70}, {99, 1}, {PSEUDO_ID_FIRST, 100}, {PSEUDO_ID_AVERAGE, 100}};
  for (const auto &d : discounts) {
    potion.discount = d.discount;
    EXPECT_EQ(object_value_as_known(&potion), d.value) << "discount " << int(d.discount);
  }
  kinds[KIND_POTION].cost = 33;
  // The part taken off is what gets rounded down: 33 * 50 / 100 is 16, leaving 17. Working out the
  // remaining half directly would give 16 instead.
  potion.discount = 50;
  EXPECT_EQ(object_value_as_known(&potion), 17);  // 33 - 16 (truncated)
}

TEST_F(ObjectValue, TheTrueValueAddsPowersBonusesAndQualities) {
  struct row {
    const char *what;
    int kind;
    // A std::function is needed because one row's lambda captures the fixture to edit the ego
    // table, which a plain function pointer could not hold. The edit happens when the loop calls
    // it, not when the table is built.
    std::function<void(object_record &)> change;
    int32_t value;
  };
  // Ring bonuses are 100 a point: 300 + 100 * (1 + 2 + 3) = 900. Each point of pval adds 200 for
  // strength and 30000 for speed, so +2 adds 60400. Extra dice on a weapon count only if the sides
  // match the kind's: 3d4 against the dagger's 1d4 adds 100 * 2 * 4, while 3d5 adds nothing. Wands
  // price the charges per wand, 6 / 2 = 3 at 10 each, so an emptied stack must give 0 before any
  // division by its number. A free kind or ego gives 0 whatever else is added.
  const row rows[] = {
      {"plain sword", KIND_DAGGER, [](object_record &) {}, 10},
      {"free kind", KIND_JUNK, [](object_record &o) { o.to_hit = 5; }, 0},
      {"artifact cost replaces", KIND_DAGGER, [](object_record &o) { o.artifact = FIXTURE_ARTIFACT; }, 20000},
      {"ego cost adds", KIND_DAGGER, [](object_record &o) { o.ego = FIXTURE_EGO; }, 510},
      {"ego without cost", KIND_DAGGER, [this](object_record &o) { egos[FIXTURE_EGO].cost = 0, o.ego = FIXTURE_EGO; }, 0},
      {"ring of strength and speed +2", KIND_RING, [](object_record &o) { o.pval = 2; }, 300 + 400 + 60000},
      {"ring with a negative pval", KIND_RING, [](object_record &o) { o.pval = -1; }, 0},
      {"ring with a negative bonus", KIND_RING, [](object_record &o) { o.to_dam = -1; }, 0},
      {"ring with bonuses", KIND_RING, [](object_record &o) { o.to_hit = 1, o.to_dam = 2, o.to_ac = 3; }, 900},
      {"balanced sword, pval 0", KIND_BALANCED_SWORD, [](object_record &) {}, 60},
      {"balanced sword, pval 1", KIND_BALANCED_SWORD, [](object_record &o) { o.pval = 1; }, 60 + 400},
      {"weapon bonuses", KIND_DAGGER, [](object_record &o) { o.to_hit = 3, o.to_dam = 2, o.to_ac = 1; }, 610},
      {"weapon hit plus damage negative", KIND_DAGGER, [](object_record &o) { o.to_hit = 3, o.to_dam = -4; }, 0},
      {"weapon extra dice", KIND_DAGGER, [](object_record &o) { o.dice_count = 3; }, 10 + 100 * 2 * 4},
      {"weapon other dice", KIND_DAGGER, [](object_record &o) { o.dice_count = 3, o.dice_sides = 5; }, 10},
      {"arrows", KIND_ARROW, [](object_record &o) { o.to_hit = 2, o.to_dam = 3, o.dice_count = 2; }, 1 + 25 + 20},
      {"arrows hit plus damage negative", KIND_ARROW, [](object_record &o) { o.to_hit = -1; }, 0},
      {"armor against the kind's own bonuses", KIND_ARMOR, [](object_record &o) { o.to_ac = 4; }, 80 + 400},
      {"armor without change", KIND_ARMOR, [](object_record &) {}, 80},
      {"wand charges", KIND_WAND, [](object_record &o) { o.pval = 6, o.number = 2; }, 200 + 3 * 10},
      {"wand stack emptied", KIND_WAND, [](object_record &o) { o.pval = 6, o.number = 0; }, 0},
  };
  for (const row &r : rows) {
    // One row sets this shared cost to 0, so it is put back before each change runs. Without this,
    // a later row using the ego would be valued at 0.
    egos[FIXTURE_EGO].cost = 500;
    object_record o = make(r.kind);
    r.change(o);
    EXPECT_EQ(object_true_value(&o), r.value) << r.what;
  }
}

TEST_F(ObjectValue, RolledExtraPowersCountInTheValueAndTheBlessing) {
  object_record ring = make(KIND_RING);
  ring.pval = 1;
  egos[FIXTURE_EGO].cost = 500;
  ring.ego = FIXTURE_EGO;
  // The kind's 300 and the ego's 500 come first, then one point of strength at 200 and one of
  // speed at 30000, 31000 in all.
  EXPECT_EQ(object_true_value(&ring), 300 + 500 + 200 + 30000);
  ring.extra_type = 5;       // a stat and its sustain
  // The value is 1 shifted left by 3, which picks the fourth stat. With pval 1 the extra stat is
  // priced like the ring's own strength, so the total rises by 200.
  ring.extra_powers = 0x8;   // DEX
  EXPECT_EQ(object_true_value(&ring), 300 + 500 + 200 + 30000 + 200);
  EXPECT_FALSE(object_is_blessed(&ring));
  // The blessing is read from the ego's third flag word when asked, so the ring turns blessed
  // without any change to its record.
  egos[FIXTURE_EGO].flags[2] = TR3_BLESSED;
  EXPECT_TRUE(object_is_blessed(&ring));
}

TEST_F(ObjectValue, StackingRules) {
  kinds[KIND_DAGGER].aware = 1;
  struct row {
    const char *what;
    int kind;
    std::function<void(object_record &, object_record &)> change;
    bool stacks;
    // Rows that leave these out run with both options off. The order matters when reading the
    // table: a row ending in "true, 1" forces notes, and one ending in "0, 1" forces costs alone.
    int force_notes = 0, force_costs = 0;
  };
  // Sets the bit on both objects, since several kinds refuse to stack unless both are known. It
  // serves as a row's change directly, or is called first inside a longer one.
  auto known = [](object_record &a, object_record &b) {
    a.state |= OBJECT_STATE_KNOWN;
    b.state |= OBJECT_STATE_KNOWN;
  };
  // What may differ depends on the class. Known wands stack with 3 and 5 charges and rods with
  // different timeouts, because merging adds those up. Torches must have equal fuel: 500 and 500
  // stack, 500 and 400 do not. Arrows need no identification but must agree on whether they are
  // known, on bonuses and on dice. Chests are refused even when known.
  const row rows[] = {
      {"like arrows", KIND_ARROW, [](object_record &, object_record &) {}, true},
      {"other kinds", KIND_ARROW, [](object_record &, object_record &b) { b.kind = KIND_DAGGER; }, false},
      {"chests", KIND_CHEST, known, false},
      {"arrows, one known", KIND_ARROW, [](object_record &a, object_record &) { a.state |= OBJECT_STATE_KNOWN; },
       false},
      {"arrows, other bonus", KIND_ARROW, [](object_record &, object_record &b) { b.to_dam = 1; }, false},
      {"arrows with an extra type", KIND_ARROW, [](object_record &a, object_record &) { a.extra_type = 1; }, false},
      {"arrows, other dice", KIND_ARROW, [](object_record &a, object_record &) { a.dice_count = 2; }, false},
      {"arrows, one balanced", KIND_ARROW,
       [](object_record &a, object_record &) { a.state |= OBJECT_STATE_WELL_BALANCED; }, false},
      {"arrows with a timeout", KIND_ARROW, [](object_record &a, object_record &b) { a.timeout = b.timeout = 3; },
       false},
      {"daggers not known", KIND_DAGGER, [](object_record &, object_record &) {}, false},
      {"daggers known", KIND_DAGGER, known, true},
      {"daggers, other ego", KIND_DAGGER,
       [&](object_record &a, object_record &b) { known(a, b), a.ego = FIXTURE_EGO; }, false},
      {"torches, same fuel", KIND_TORCH,
       [&](object_record &a, object_record &b) { known(a, b), a.timeout = b.timeout = 500; }, true},
      {"torches, other fuel", KIND_TORCH,
       [&](object_record &a, object_record &b) { known(a, b), a.timeout = 500, b.timeout = 400; }, false},
      {"books not known", KIND_BOOK, [](object_record &, object_record &) {}, false},
      {"wands not known", KIND_WAND, [](object_record &, object_record &) {}, false},
      {"wands known empty", KIND_WAND,
       [](object_record &a, object_record &b) { a.state |= OBJECT_STATE_EMPTY, b.state |= OBJECT_STATE_EMPTY; },
       true},
      {"wand charged unknown and wand known", KIND_WAND,
       [](object_record &a, object_record &b) { a.state |= OBJECT_STATE_KNOWN, b.pval = 3; }, false},
      {"wands known with other charges", KIND_WAND,
       [&](object_record &a, object_record &b) { known(a, b), a.pval = 3, b.pval = 5; }, true},
      {"rods, potions: nothing more", KIND_ROD, [](object_record &a, object_record &) { a.timeout = 7; }, true},
      {"junk not known", KIND_JUNK, [](object_record &, object_record &) {}, false},
      {"junk known", KIND_JUNK, known, true},
      {"one cursed", KIND_POTION, [](object_record &a, object_record &) { a.state |= OBJECT_STATE_CURSED; }, false},
      {"inscriptions differ", KIND_ARROW, [](object_record &a, object_record &) { a.inscription = 3; }, false},
      {"one inscribed, forced notes", KIND_ARROW, [](object_record &a, object_record &) { a.inscription = 3; },
       true, 1},
      {"two inscriptions, forced notes", KIND_ARROW,
       [](object_record &a, object_record &b) { a.inscription = 3, b.inscription = 4; }, false, 1},
      {"discounts differ", KIND_POTION, [](object_record &a, object_record &) { a.discount = 10; }, false},
      {"discounts differ, forced costs", KIND_POTION,
       [](object_record &a, object_record &b) { a.discount = 10, b.discount = 20; }, true, 0, 1},
      {"two marks", KIND_POTION,
       [](object_record &a, object_record &b) { a.discount = PSEUDO_ID_GOOD, b.discount = PSEUDO_ID_AVERAGE; },
       false, 1, 1},
      {"same mark", KIND_POTION,
       [](object_record &a, object_record &b) { a.discount = b.discount = PSEUDO_ID_GOOD; }, true},
      {"mark against none, forced notes", KIND_POTION,
       [](object_record &a, object_record &) { a.discount = PSEUDO_ID_GOOD; }, true, 1},
      {"mark against none", KIND_POTION, [](object_record &a, object_record &) { a.discount = PSEUDO_ID_GOOD; },
       false, 0, 1},
      {"mark against a discount, forced notes", KIND_POTION,
       [](object_record &a, object_record &b) { a.discount = PSEUDO_ID_GOOD, b.discount = 10; }, false, 1, 1},
      {"60 and 39", KIND_ARROW, [](object_record &a, object_record &b) { a.number = 60, b.number = 39; }, true},
      {"60 and 40", KIND_ARROW, [](object_record &a, object_record &b) { a.number = 60, b.number = 40; }, false},
  };
  for (const row &r : rows) {
    object_record a = make(r.kind), b = make(r.kind);
    r.change(a, b);
    // Both options are set for every row because they would otherwise carry over from the row
    // before. Forced notes let an inscription join a blank one, or a mark join an object without
    // one; two different inscriptions still keep the stacks apart.
    set_option(OPT_STACK_FORCE_NOTES, r.force_notes != 0);
    // Forced costs cover real discounts only, such as 10 against 20. Two different marks, or a
    // mark against a discount, are refused even with both options on.
    set_option(OPT_STACK_FORCE_COSTS, r.force_costs != 0);
    // The combined number has to stay below 100: 60 + 39 = 99 passes and 60 + 40 does not. The
    // rule must not depend on which object comes first, so each pair is asked both ways.
    EXPECT_EQ(objects_can_stack(&a, &b), r.stacks) << r.what;
    EXPECT_EQ(objects_can_stack(&b, &a), r.stacks) << r.what << " (the other way)";
  }
}

TEST_F(ObjectValue, AnEasyKnowWandOfAnAwareKindStacks) {
  object_record a = make(KIND_EASY_WAND), b = make(KIND_EASY_WAND);
  b.pval = 4;
  EXPECT_FALSE(objects_can_stack(&a, &b));
  // Neither wand has the KNOWN bit. Awareness makes both count as known through their easy-know
  // kind, and from then on the differing charges no longer matter.
  kinds[KIND_EASY_WAND].aware = 1;
  EXPECT_TRUE(objects_can_stack(&a, &b));
}

TEST_F(ObjectValue, MergingStacks) {
  object_record rods = make(KIND_ROD), more = make(KIND_ROD);
  // Number, pval and timeout are all summed into the first stack: 3 + 2, 30 + 20 and 12 + 5. This
  // is why rods with unequal timeouts are allowed to stack.
  rods.number = 3, rods.pval = 30, rods.timeout = 12;
  more.number = 2, more.pval = 20, more.timeout = 5;
  merge_stacks(&rods, &more);
  EXPECT_EQ(rods.number, 5);
  EXPECT_EQ(rods.pval, 50);
  EXPECT_EQ(rods.timeout, 17);

  object_record wand = make(KIND_WAND), other = make(KIND_WAND);
  // The target is merely sensed and the source is known. Merging passes the knowledge on, which
  // also clears SENSED, EMPTY and the mark, as mark_object_known does. STORE_KNOWN is carried
  // over, and the source's inscription fills the blank one.
  wand.pval = 3, wand.discount = PSEUDO_ID_AVERAGE, wand.state = OBJECT_STATE_SENSED | OBJECT_STATE_EMPTY;
  other.pval = 4, other.inscription = 9, other.state = OBJECT_STATE_KNOWN | OBJECT_STATE_STORE_KNOWN;
  merge_stacks(&wand, &other);
  EXPECT_EQ(wand.number, 2);
  EXPECT_EQ(wand.pval, 7);
  EXPECT_EQ(wand.state, OBJECT_STATE_KNOWN | OBJECT_STATE_STORE_KNOWN);
  EXPECT_EQ(wand.discount, 0);  // the mark went with identification
  EXPECT_EQ(wand.inscription, 9);

  object_record potions = make(KIND_POTION), few = make(KIND_POTION);
  // 90 + 20 would be 110, so the number stops at 99. The merge applies this cap itself and does
  // not rely on objects_can_stack having refused the pair. Neither side is known, so the result is
  // not known either.
  potions.number = 90, potions.inscription = 2, potions.discount = 10;
  few.number = 20, few.discount = 25;
  merge_stacks(&potions, &few);
  EXPECT_EQ(potions.number, 99);
  EXPECT_EQ(potions.inscription, 2);  // the source had none
  EXPECT_EQ(potions.discount, 25);
  EXPECT_EQ(potions.state & OBJECT_STATE_KNOWN, 0u);
}

TEST_F(ObjectValue, MarksOfObjectsAndKinds) {
  object_record o = make(KIND_WAND);
  o.discount = PSEUDO_ID_EXCELLENT;
  // Identification replaces the guesses SENSED and EMPTY, but CURSED is a fact about the object
  // and has to survive.
  o.state = OBJECT_STATE_SENSED | OBJECT_STATE_EMPTY | OBJECT_STATE_CURSED;
  mark_object_known(&o);
  EXPECT_EQ(o.discount, 0);
  EXPECT_EQ(o.state, OBJECT_STATE_KNOWN | OBJECT_STATE_CURSED);
  o.discount = 20;
  mark_object_known(&o);
  EXPECT_EQ(o.discount, 20);  // a price discount stays

  // The tried mark goes into the kind's table entry, not the object, so it holds for every wand of
  // that kind.
  mark_kind_tried(&o);
  EXPECT_EQ(kinds[KIND_WAND].tried, 1);
}

TEST_F(ObjectValue, AwarenessOfASquelchedKindResortsEveryPile) {
  // Wands first in both piles, while their kind is still unknown.
  int potion = place(KIND_POTION, 2, 3), wand = place(KIND_WAND, 2, 3);
  int dagger = place(KIND_DAGGER, 19, 39), other_wand = place(KIND_WAND, 19, 39);
  // Squelching alone does not move the wands, because the kind is not yet aware. It takes both
  // conditions to send a wand behind the other objects in its pile.
  kinds[KIND_WAND].pickup_state = KIND_SQUELCH;
  object_record o = make(KIND_POTION);
  mark_kind_aware(&o);  // not set to squelch
  EXPECT_THAT(pile(2, 3), ElementsAre(wand, potion));
  EXPECT_EQ(kinds[KIND_POTION].aware, 1);
  // This wand is a local record that lies in no pile. It only names the kind, yet both grids must
  // be sorted again: the first pile turns round, and the second already has its dagger in front.
  o = make(KIND_WAND);
  mark_kind_aware(&o);
  EXPECT_THAT(pile(2, 3), ElementsAre(potion, wand));
  EXPECT_THAT(pile(19, 39), ElementsAre(dagger, other_wand));
  expect_list_consistent();
}

TEST_F(ObjectValue, FindingKindsByTvalAndSval) {
  // With the pair in the table twice, the lookup returns the earlier entry, not the copy in the
  // last slot.
  kinds[KIND_COUNT - 1] = kinds[KIND_POTION];  // a second kind of the same pair
  EXPECT_EQ(find_kind_by_tval_sval(TVAL_POTION, 1), KIND_POTION);
  EXPECT_EQ(find_kind_by_tval_sval(TVAL_ROD, 1), KIND_ROD);
  // Checked before the failing lookup, so that the message expected below can come only from the
  // miss. A miss returns 0 and reports the tval and sval it was asked for.
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_EQ(find_kind_by_tval_sval(TVAL_ROD, 9), 0);
  EXPECT_THAT(messages(), ElementsAre("アイテムがない (66,9)"));
  EXPECT_EQ(find_kind_by_tval_sval(0, 0), 0);  // kind 0 is never found
}
