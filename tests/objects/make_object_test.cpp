// Drawing kinds by level, the kind filters and making random objects.
#include <gtest/gtest.h>

#include <set>

#include "data/allocation.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "game/game_state.h"
#include "make_object_fixture.h"
#include "objects/make_object.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Chooses which predicate the switch in the filter test calls. THEME and STORE rows pass their
// number on to it, while GOOD and GREAT rows leave it at 0.
enum filter_kind { THEME, GOOD, GREAT, STORE };

// One invented kind, the generation state it is judged in and the expected answer. The rows below
// fill the fields by position, so a field added or moved here shifts the values of every row.
struct filter_case {
  const char *what;
  filter_kind filter;
  int number;  // theme or store
  // The level belongs to the kind and is weighed against generation_level: theme 2 takes potion 37
  // of level 10 at generation level 30 (10 + 20) but not at 31.
  int tval, sval, level;
  int to_h, to_d, to_a, cost;
  // For the store rows the context is the store number plus one, the same value
  // select_store_stock_filter leaves behind: store 4 goes with context 5.
  int context, generation_level;
  bool stock_bonus, no_xtra_artifacts;
  bool admitted;
};

// Each row changes one condition of a filter against its neighbour.
const filter_case filter_cases[] = {
    {"theme 2 potion 37 within 20 levels", THEME, 2, 75, 37, 10, 0, 0, 0, 100, 0, 30, false, false, true},
    {"theme 2 potion 37 too shallow", THEME, 2, 75, 37, 10, 0, 0, 0, 100, 0, 31, false, false, false},
    {"theme 2 potion 48 within 10 levels", THEME, 2, 75, 48, 10, 0, 0, 0, 100, 0, 20, false, false, true},
    {"theme 2 potion 48 too shallow", THEME, 2, 75, 48, 10, 0, 0, 0, 100, 0, 21, false, false, false},
    {"theme 2 potion 29 at any level", THEME, 2, 75, 29, 1, 0, 0, 0, 100, 0, 90, false, false, true},
    {"theme 2 food 19 within 25", THEME, 2, 80, 19, 5, 0, 0, 0, 100, 0, 30, false, false, true},
    {"theme 2 food 19 too shallow", THEME, 2, 80, 19, 5, 0, 0, 0, 100, 0, 31, false, false, false},
    {"theme 3 rod 12 within 10", THEME, 3, 66, 12, 20, 0, 0, 0, 100, 0, 30, false, false, true},
    {"theme 3 rod 12 too shallow", THEME, 3, 66, 12, 20, 0, 0, 0, 100, 0, 31, false, false, false},
    {"theme 3 wand 6 within 20", THEME, 3, 65, 6, 20, 0, 0, 0, 100, 0, 40, false, false, true},
    {"theme 3 staff 5 never", THEME, 3, 55, 5, 20, 0, 0, 0, 100, 0, 0, false, false, false},
    {"theme 4 scroll 43 with extra artifacts", THEME, 4, 70, 43, 20, 0, 0, 0, 100, 0, 0, false, false, true},
    {"theme 4 scroll 43 without them", THEME, 4, 70, 43, 20, 0, 0, 0, 100, 0, 0, false, true, false},
    {"theme 4 book 4 deep enough", THEME, 4, 91, 4, 20, 0, 0, 0, 100, 0, 16, false, false, true},
    {"theme 4 book 4 too deep for the level", THEME, 4, 91, 4, 20, 0, 0, 0, 100, 0, 15, false, false, false},
    {"theme 5 dragon shield", THEME, 5, 41, 1, 20, 0, 0, 0, 100, 0, 0, false, false, true},
    {"theme 5 shield with bad armor", THEME, 5, 34, 1, 20, 0, 0, -1, 100, 0, 0, false, false, false},
    {"theme 6 sword with bad damage", THEME, 6, 23, 1, 20, 0, -1, 0, 100, 0, 0, false, false, false},
    {"theme 9 arrows on the level", THEME, 9, 17, 1, 1, 0, 0, 0, 100, 0, 0, false, false, true},
    {"theme 9 arrows as a guild reward", THEME, 9, 17, 1, 1, 0, 0, 0, 100, 12, 0, false, false, false},
    {"theme 9 bow as a guild reward", THEME, 9, 19, 2, 1, 0, 0, 0, 100, 12, 0, false, false, true},
    {"theme 14 ring 31", THEME, 14, 45, 31, 1, 0, 0, 0, 100, 0, 0, false, false, true},
    {"theme 14 ring 30", THEME, 14, 45, 30, 1, 0, 0, 0, 100, 0, 0, false, false, false},
    {"theme 14 amulet 19", THEME, 14, 40, 19, 1, 0, 0, 0, 100, 0, 0, false, false, true},
    {"theme 21 digger", THEME, 21, 20, 1, 1, 0, 0, 0, 100, 0, 0, false, false, true},
    {"theme 22 does not exist", THEME, 22, 20, 1, 1, 0, 0, 0, 100, 0, 0, false, false, false},
    {"good potion 38 at 86", GOOD, 0, 75, 38, 1, 0, 0, 0, 100, 0, 86, false, false, true},
    {"good potion 38 at 85", GOOD, 0, 75, 38, 1, 0, 0, 0, 100, 0, 85, false, false, false},
    {"good digger", GOOD, 0, 20, 1, 1, 0, 0, 0, 100, 0, 0, false, false, true},
    {"good book within 15 levels", GOOD, 0, 90, 5, 30, 0, 0, 0, 100, 0, 16, false, false, true},
    {"good book beyond 15 levels", GOOD, 0, 90, 5, 30, 0, 0, 0, 100, 0, 15, false, false, false},
    {"good ammunition for a random artifact", GOOD, 0, 16, 1, 1, 0, 0, 0, 100, 13, 0, false, false, false},
    {"great digger", GREAT, 0, 20, 1, 1, 0, 0, 0, 100, 0, 0, false, false, false},
    {"great chest as a guild reward", GREAT, 0, 7, 1, 1, 0, 0, 0, 100, 12, 0, false, false, true},
    {"great arrows as a guild reward", GREAT, 0, 17, 1, 1, 0, 0, 0, 100, 12, 0, false, false, false},
    {"great scroll 46", GREAT, 0, 70, 46, 1, 0, 0, 0, 100, 0, 0, false, false, false},
    {"store 0 cloak 1", STORE, 0, 35, 1, 1, 0, 0, 0, 100, 1, 0, false, false, true},
    {"store 0 cloak 2", STORE, 0, 35, 2, 1, 0, 0, 0, 100, 1, 0, false, false, false},
    {"store 0 cloak 2 with the bonus", STORE, 0, 35, 2, 1, 0, 0, 0, 100, 1, 0, true, false, true},
    {"store 0 light 2 even with the bonus", STORE, 0, 39, 2, 1, 0, 0, 0, 100, 1, 0, true, false, false},
    {"store 0 flask of any sval", STORE, 0, 77, 9, 1, 0, 0, 0, 100, 1, 0, false, false, true},
    {"store 1 armor of negative cost", STORE, 1, 36, 2, 1, 0, 0, 0, -1, 2, 0, false, false, false},
    {"store 4 scroll 34 is not its stock", STORE, 4, 70, 34, 1, 0, 0, 0, 100, 5, 0, false, false, false},
    {"store 4 scroll 34 with the bonus", STORE, 4, 70, 34, 1, 0, 0, 0, 100, 5, 0, true, false, true},
    {"store 6 chest", STORE, 6, 7, 1, 1, 0, 0, 0, 1000, 7, 0, false, false, false},
    {"store 6 potion costing 9", STORE, 6, 75, 1, 1, 0, 0, 0, 9, 7, 0, false, false, false},
    {"store 6 potion costing 10", STORE, 6, 75, 1, 1, 0, 0, 0, 10, 7, 0, false, false, true},
    {"store 6 cheap sword", STORE, 6, 23, 1, 1, 0, 0, 0, 1, 7, 0, false, false, true},
    {"store 6 bad sword", STORE, 6, 23, 1, 1, -1, 0, 0, 100, 7, 0, false, false, false},
    {"store 7 has no stock filter", STORE, 7, 75, 1, 1, 0, 0, 0, 100, 8, 0, false, false, false},
};

}  // namespace

// Runs each row against a world holding just that row's kind, calling the predicates directly so
// that no random draw is involved. All the globals the rows vary are set again for each row, so
// nothing carries over from the row before.
TEST_F(ObjectMaking, FiltersAdmitWhatTheirRowsSay) {
  small_world world;
  for (const filter_case &c : filter_cases) {
    // Drops the kind of the previous row but keeps the empty entry 0. Chance 0 in the next call
    // adds no allocation row, so rows do not pile up over the loop either.
    world.kinds.resize(1);
    int kind = world.add_kind(c.tval, c.sval, c.level, 0, c.cost);
    world.kinds[kind].to_h = static_cast<int16_t>(c.to_h);
    world.kinds[kind].to_d = static_cast<int16_t>(c.to_d);
    world.kinds[kind].to_a = static_cast<int16_t>(c.to_a);
    // Has to follow the last change to the kind: adding to the vector can move its storage, and
    // the predicates look kinds up through the published array.
    world.build();
    object_generation_context = static_cast<uint8_t>(c.context);
    object_generation_level = static_cast<int16_t>(c.generation_level);
    // Any row with the bonus gets a counter of 10, the others 0. Writing the 0 matters, because a
    // bonus row would otherwise admit the extra stock for the rows after it.
    store_stock_bonus_counter = c.stock_bonus ? 10 : 0;
    set_option(OPT_ADULT_NO_XTRA_ARTIFACTS, c.no_xtra_artifacts);
    bool admitted = false;
    switch (c.filter) {
      case THEME: admitted = kind_fits_drop_theme(c.number, kind); break;
      case GOOD: admitted = kind_fits_good_filter(kind); break;
      case GREAT: admitted = kind_fits_great_filter(kind); break;
      case STORE: admitted = kind_fits_store_stock(c.number, kind); break;
    }
    // EXPECT lets the loop go on after a mismatch, so one run reports each wrong row by its
    // description.
    EXPECT_EQ(admitted, c.admitted) << c.what;
  }
}

// Both kinds sit at level 0 with equal weight, so a draw at level 0 could give either one. That
// makes the drawn kind show which filter is in force.
TEST_F(ObjectMaking, SelectingFiltersInstallsOnlyKnownOnes) {
  small_world world;
  int potion = world.add_kind(75, 30, 0);  // alchemist's stock
  int sword = world.add_kind(23, 4, 0);    // weaponsmith's stock
  world.build();

  EXPECT_TRUE(select_store_stock_filter(4));
  EXPECT_EQ(object_generation_context, 5);
  EXPECT_NE(kind_filter_hook, nullptr);
  // Each row has base weight 100, so a total of 100 means exactly one of the two was admitted. The
  // draw on the next line shows that it was the potion.
  EXPECT_EQ(world.kind_rows[0].filtered_weight + world.kind_rows[1].filtered_weight, 100);
  EXPECT_EQ(pick_random_kind_for_level(0), potion);

  // The successful selection above left a hook and context 5 in place. Both are cleared first so
  // that the checks after the loop can tell whether a refused store number changed anything.
  clear_kind_filter();
  object_generation_context = 0;
  for (int store : {-1, 7, 8}) EXPECT_FALSE(select_store_stock_filter(store)) << store;
  EXPECT_EQ(object_generation_context, 0);
  EXPECT_EQ(kind_filter_hook, nullptr);

  // Only the equipment themes can be selected.
  for (int theme : {0, 1, 2, 3, 4, 14, 16, 17, 18, 22}) EXPECT_FALSE(select_drop_theme_filter(theme)) << theme;
  EXPECT_EQ(kind_filter_hook, nullptr);
  EXPECT_TRUE(select_drop_theme_filter(19));
  // Theme 19 turns the result round: the potion row drops to 0 and the sword row keeps its full
  // 100, so the draw can only give the sword.
  EXPECT_EQ(world.kind_rows[0].filtered_weight, 0);
  EXPECT_EQ(world.kind_rows[1].filtered_weight, 100);
  EXPECT_EQ(pick_random_kind_for_level(0), sword);
}

TEST_F(ObjectMaking, DrawingAKindKeepsToTheLevelAndLeavesChestsOutOfChests) {
  small_world world;
  int deep = world.add_kind(75, 1, 50);
  world.build();
  // The only kind is at level 50, so a draw at level 0 finds no candidate and answers 0, the empty
  // kind.
  EXPECT_EQ(pick_random_kind_for_level(0), 0);

  // The object gets a recognizable kind and a pval of 77 beforehand, so the checks after the
  // failed call can show that it left the object as it was.
  object_record object = fresh(deep);
  object.pval = 77;
  object_generation_level = 0;
  EXPECT_FALSE(make_random_object(&object, false, false, 0));
  EXPECT_EQ(object.kind, deep);
  EXPECT_EQ(object.pval, 77);

  // Kind indexes are handed out again from here, so deep must not be used below this line.
  world.kinds.resize(1);
  int chest = world.add_kind(7, 1, 0);
  int potion = world.add_kind(75, 1, 0);
  world.build();
  std::set<int> on_level, in_chest;
  // With two equally weighted kinds at the same level, 200 draws miss one of them with a chance of
  // about 2 in 2^200, so the exact set comparison below is not a matter of luck.
  for (int i = 0; i < 200; i++) {
    object_generation_context = GENERATION_FOR_LEVEL;
    on_level.insert(pick_random_kind_for_level(0));
    // The context is switched before each draw because the two kinds of draw alternate within one
    // pass.
    object_generation_context = GENERATION_FOR_CHEST;
    in_chest.insert(pick_random_kind_for_level(0));
  }
  EXPECT_EQ(on_level, (std::set<int>{chest, potion}));
  EXPECT_EQ(in_chest, std::set<int>{potion});
}

// With two equally weighted rows, the deeper one wins one draw in 2, two in 3/4 and three in
// 7/8: 0.4 x 1/2 + 0.5 x 3/4 + 0.1 x 7/8 = 0.6625 of all draws.
TEST_F(ObjectMaking, RerollsFavourTheDeeperKind) {
  small_world world;
  world.add_kind(75, 1, 0);
  int deeper = world.add_kind(75, 2, 5);
  world.build();
  // At a share of 0.6625, 40000 draws have a standard deviation of about 0.0024, so the tolerance
  // of 0.015 is over six deviations wide. Fewer draws would need a wider one.
  const int draws = 40000;
  int deep_count = 0;
  for (int i = 0; i < draws; i++) deep_count += pick_random_kind_for_level(5) == deeper;
  EXPECT_NEAR(static_cast<double>(deep_count) / draws, 0.6625, 0.015);
}

// The first half uses the shipped table and makes objects with and without a theme; the second
// puts a caller's own hook under a plain draw. Together they show that a draw undoes only the
// filter it installed itself.
TEST_F(ObjectMaking, FilteredDrawsPutTheWeightsBackAndPlainOnesLeaveThem) {
  object_generation_level = 30;
  object_record object{};
  for (int theme : {0, 1, 5, 9, 14, 19}) {
    for (int i = 0; i < 20; i++) {
      // The remainder of i cycles through plain, good and great, so the 20 passes of each theme
      // cover all three: 7 plain, 7 good and 6 great.
      ASSERT_TRUE(make_random_object(&object, i % 3 == 1, i % 3 == 2, theme));
      ASSERT_EQ(kind_filter_hook, nullptr);
    }
    // Looks at the whole table, since one row left at a filtered weight would skew later draws
    // without any error.
    for (int r = 0; r < object_alloc_count; r++)
      ASSERT_EQ(object_alloc_table[r].filtered_weight, object_alloc_table[r].base_weight) << "theme " << theme;
  }

  // A hook installed by the caller stays for a plain draw, and its weights stay too.
  small_world world;
  world.add_kind(23, 1, 0);
  int potion = world.add_kind(75, 1, 0);
  world.build();
  kind_filter_hook = [](int kind) { return object_kind_array[kind].tval == 75; };
  // Setting the hook is not enough: this call works out the filtered weights from it, and the
  // draws go by those weights.
  apply_kind_filter_to_allocation();
  object_generation_level = 0;
  for (int i = 0; i < 20; i++) {
    ASSERT_TRUE(make_random_object(&object, false, false, 0));
    EXPECT_EQ(object.kind, potion);
  }
  EXPECT_NE(kind_filter_hook, nullptr);
  // The sword still weighs 0 after 20 plain draws. Had they put the base weights back, this would
  // read 100.
  EXPECT_EQ(world.kind_rows[0].filtered_weight, 0);
}

TEST_F(ObjectMaking, ThemedObjectsFollowTheirTheme) {
  object_generation_level = 40;
  object_record object{};
  for (int theme = 2; theme <= 21; theme++) {
    for (int i = 0; i < 30; i++) {
      ASSERT_TRUE(make_random_object(&object, false, false, theme)) << "theme " << theme;
      if (object.artifact) continue;  // theme 14 may give a special artifact
      // The predicate also depends on the generation level, so this check holds only while the
      // level is still the one the object was made at.
      EXPECT_TRUE(kind_fits_drop_theme(theme, object.kind)) << "theme " << theme << " made kind " << object.kind;
    }
  }
}

TEST_F(ObjectMaking, AmmunitionAndSpikesComeInStacks) {
  object_generation_level = 20;
  std::set<int> numbers;
  object_record object{};
  for (int i = 0; i < 400; i++) {
    ASSERT_TRUE(make_random_object(&object, false, false, 9));
    // Theme 9 admits bows (tval 19) as well as ammunition. Bows come singly, so they are checked
    // here and kept out of the stack sizes.
    if (object.tval == 19) {
      EXPECT_EQ(object.number, 1);
      continue;
    }
    ASSERT_GE(object.number, 6);
    ASSERT_LE(object.number, 42);
    numbers.insert(object.number);
  }
  // The range 6 to 42 allows 37 sizes. Asking for more than 10 of them catches a stack size that
  // is fixed or hardly varies, which the range checks alone would let through.
  EXPECT_GT(numbers.size(), 10u);
}

TEST_F(ObjectMaking, OutOfDepthObjectsRaiseTheRating) {
  small_world world;
  world.add_kind(75, 1, 20);
  world.build();
  object_generation_level = 20;  // the player stands in the town (danger depth 0)
  object_record object{};
  ASSERT_TRUE(make_random_object(&object, false, false, 0));
  // A kind of level 20 at danger depth 0 is 20 levels out of depth, and the rating rises by that
  // difference.
  EXPECT_EQ(level_rating, 20);

  player->level_number = 6;  // danger depth 21
  // Clears the 20 left by the first object; without this the last check could not tell whether the
  // second one added anything. At depth 21 the level 20 kind is no longer out of depth.
  level_rating = 0;
  ASSERT_TRUE(make_random_object(&object, false, false, 0));
  EXPECT_EQ(level_rating, 0);
}

TEST_F(ObjectMaking, ThemeFourteenOftenGivesASpecialArtifactWhenGood) {
  object_generation_context = GENERATION_FOR_RANDOM_ARTIFACT;  // artifacts at the generation level
  object_generation_level = 100;
  object_record object{};
  int artifacts = 0;
  // Stops at the first artifact, so the checks inside run at most once; up to 200 tries are
  // allowed because the artifact comes by chance.
  for (int i = 0; i < 200 && artifacts == 0; i++) {
    ASSERT_TRUE(make_random_object(&object, true, false, 14));
    if (object.artifact) {
      artifacts++;
      // The end of the first artifact range is exclusive, so a special artifact has an index below
      // it.
      EXPECT_LT(object.artifact, game_limits->artifact_range_end[0]);
      EXPECT_EQ(artifact_array[object.artifact].created, 1);
      EXPECT_EQ(object.number, 1);
    }
  }
  EXPECT_GT(artifacts, 0);
}
