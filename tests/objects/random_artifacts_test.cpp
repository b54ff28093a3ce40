// Random artifacts: the rebuild from a seed, new artifacts, the quest artifact and the
// run-time records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "make_object_fixture.h"
#include "objects/artifact_engine.h"
#include "objects/monster_power.h"
#include "objects/object_name.h"
#include "objects/object_value.h"
#include "objects/random_artifacts.h"
#include "support/random.h"
#include "terminal/memory_term.h"
#include "terminal/term.h"
#include "interface/keys.h"
#include "player/options.h"
#include "player/player.h"

namespace {

// Tests compare snapshots of the whole artifact table, taken with all_records(), before and after
// rebuilds. The monster powers, the power table by level and the theme weights are global data
// too, so SetUp copies them before init_random_artifacts runs and TearDown writes them back after
// free_random_artifacts.
class RandomArtifacts : public ObjectMaking {
 protected:
  void SetUp() override {
    ObjectMaking::SetUp();
    for (int i = 0; i < game_limits->monster_race_count; i++) saved_powers.push_back(monster_race_array[i].power);
    std::memcpy(saved_table, monster_power_by_level, sizeof saved_table);
    std::memcpy(saved_themes, artifact_theme_weights, sizeof saved_themes);
    init_random_artifacts();
  }
  void TearDown() override {
    free_random_artifacts();
    std::memcpy(artifact_theme_weights, saved_themes, sizeof saved_themes);
    std::memcpy(monster_power_by_level, saved_table, sizeof saved_table);
    for (int i = 0; i < game_limits->monster_race_count; i++) monster_race_array[i].power = saved_powers[i];
    ObjectMaking::TearDown();
  }
  static std::vector<artifact_record> all_records() {
    // This is a copy of the records, so a later rebuild cannot change a snapshot. It covers the
    // quest slot and the run-time records as well as the fixed artifacts.
    return std::vector<artifact_record>(artifact_array, artifact_array + game_limits->artifact_count);
  }

  std::vector<int32_t> saved_powers;
  int32_t saved_table[MONSTER_POWER_LEVELS][2];
  int saved_themes[ARTIFACT_THEME_COUNT];
};

bool same_records(const std::vector<artifact_record> &a, const std::vector<artifact_record> &b) {
  // Every byte of every record counts. The sizes are compared first, so memcmp cannot read past
  // the shorter vector.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(artifact_record)) == 0;
}

TEST_F(RandomArtifacts, OneSeedGivesTheSameArtifactsWhateverCameBefore) {
  // Seed 77 is used again after seed 78 and after an artifact made in play. The second result can
  // match only if a rebuild starts from the data records and not from what the last one left.
  randomize_standard_artifacts(77, true);
  const std::vector<artifact_record> first = all_records();
  randomize_standard_artifacts(78, true);
  const std::vector<artifact_record> other = all_records();
  EXPECT_FALSE(same_records(first, other)) << "another seed gives other artifacts";
  // An artifact made in play does not change what the seed gives.
  object_record sword = fresh(kinds_of_tval(TVAL_SWORD).at(0));
  // This fills a run-time record, which the snapshots include. The next rebuild therefore has to
  // leave those records as they were in the first snapshot too.
  ASSERT_TRUE(make_random_artifact(&sword, 40, false));
  randomize_standard_artifacts(77, true);
  EXPECT_TRUE(same_records(first, all_records()));

  // The generator's own mode and state are left as they were.
  EXPECT_FALSE(random_quick_mode);
}

TEST_F(RandomArtifacts, WithoutTheOptionTheDataRecordsComeBack) {
  // Taken before any rebuild, so it holds the records as they were loaded.
  const std::vector<artifact_record> data = all_records();
  randomize_standard_artifacts(5, true);
  EXPECT_FALSE(same_records(data, all_records()));
  // With the option off the seed does not matter: the records must match the loaded data byte for
  // byte.
  randomize_standard_artifacts(5, false);
  EXPECT_TRUE(same_records(data, all_records()));
}

TEST_F(RandomArtifacts, RebuiltArtifactsAreRenamedAndTheProtectedOnesKept) {
  const std::vector<artifact_record> data = all_records();
  randomize_standard_artifacts(1234, true);
  int renamed = 0, rebuilt = 0;
  // The fixed artifacts run from 1 to just below the quest slot. A record without a tval is empty
  // and is skipped.
  for (int i = 1; i < quest_artifact_index(); i++) {
    const artifact_record &a = artifact_array[i];
    if (!data[i].tval) continue;
    // The protected artifacts are recognised by their English names in the loaded data, since the
    // current records may already carry new names.
    bool named_protected = std::strstr(data[i].name_en, "of the Tyrant") || std::strstr(data[i].name_en, "Worldbreaker") ||
                           std::strstr(data[i].name_en, "Ring of Dominion");
    if (named_protected) {
      EXPECT_EQ(std::memcmp(&a, &data[i], sizeof a), 0) << data[i].name_en << " is kept as it was";
      continue;
    }
    // Changed names are only counted here, and the total is checked after the loop. The form is
    // required of each one: either a quoted name or one starting with "of ".
    renamed += std::strcmp(a.name_en, data[i].name_en) != 0;
    EXPECT_TRUE(a.name_en[0] == '\'' || std::strncmp(a.name_en, "of ", 3) == 0) << a.name_en;
    // A new name does not imply new abilities, so the flag checks apply only where the rebuild
    // reports a result.
    if (artifact_rebuild_result(i).rebuilt) {
      rebuilt++;
      EXPECT_TRUE(a.flags[2] & TR3_INSTA_ART);
      EXPECT_EQ((a.flags[2] & TR3_ACTIVATE), (data[i].flags[2] & TR3_ACTIVATE)) << "activation is kept";
      // The flag must be set when there is a pval or when the data had it, and clear otherwise: an
      // artifact that ends with pval 0 and did not have it before must not gain it.
      EXPECT_EQ(bool(a.flags[2] & TR3_HIDE_TYPE), a.pval != 0 || (data[i].flags[2] & TR3_HIDE_TYPE));
    }
  }
  EXPECT_GT(renamed, 100);
  EXPECT_GT(rebuilt, 100);
}

// For 10,000 seeds, every rebuilt artifact ends within what its draws may keep: never a
// forbidden combination; a cursed one at most 9999; any other from 19/20 of its target up to
// below 22/20 of it, or, when its base already reached 22/20, no higher than its base.
TEST_F(RandomArtifacts, RatingsStayWithinTheirBoundsOverTenThousandSeeds) {
  for (uint32_t seed = 1; seed <= 10000; seed++) {
    randomize_standard_artifacts(seed, true);
    for (int i = 1; i < quest_artifact_index(); i++) {
      const artifact_rebuild_figures &f = artifact_rebuild_result(i);
      if (!f.rebuilt) continue;
      const artifact_record &a = artifact_array[i];
      // The rating depends on weights chosen for the kind of item. They have to be loaded for each
      // artifact, or it would be rated with those of the one before.
      load_ability_weights(&a);  // rated against its own kind
      int rating = rate_artifact_power(&a);
      // Rating the finished record again must give the figure that the rebuild stored, so the
      // rating may not depend on anything left over from the rebuild.
      ASSERT_EQ(rating, f.final_rating);
      ASSERT_LT(rating, ARTIFACT_FORBIDDEN_RATING) << "seed " << seed << " artifact " << i;
      ASSERT_GE(a.cost, 0);
      if (f.cursed) {
        // A cursed artifact whose rating was above 9999 before the draws may stay that high, but
        // may not rise further.
        ASSERT_LE(rating, std::max(9999, f.rating_before_draws)) << "seed " << seed << " artifact " << i;
        ASSERT_EQ(a.cost, 0);
        continue;
      }
      // For a target of 100 the upper limit is 110 and the lower one 95, so the draws must end at
      // 95 to 109. If the rating was already 115 before them, the only demand is that it ends no
      // higher than 115.
      int upper = f.target * 22 / 20;
      if (f.rating_before_draws >= upper) {
        ASSERT_LE(rating, f.rating_before_draws) << "seed " << seed << " artifact " << i;
      } else {
        ASSERT_GE(rating, f.target * 19 / 20) << "seed " << seed << " artifact " << i << " target " << f.target;
        ASSERT_LT(rating, upper) << "seed " << seed << " artifact " << i << " target " << f.target;
      }
    }
  }
}

// The memory terminal as the main terminal, for the naming prompt.
class NamedRandomArtifacts : public RandomArtifacts {
 protected:
  void SetUp() override {
    RandomArtifacts::SetUp();
    saved_main = term_list[0];
    saved_current = current_term;
    memory_term_init(&memory, 80, 24, 256);
    term_list[0] = &memory.term;
    // No terminal is current at the moment of activation, so the switch does not involve the one
    // that was in use before.
    current_term = nullptr;
    activate_term(&memory.term);
    set_option(OPT_AUTO_MORE, true);
    object_generation_level = 30;
  }
  void TearDown() override {
    // Both pointers are put back before the memory terminal is destroyed, so that neither is left
    // pointing at it.
    term_list[0] = saved_main;
    current_term = saved_current;
    memory_term_nuke(&memory);
    RandomArtifacts::TearDown();
  }
  void type(const std::string &keys) { memory_term_type(&memory, keys.data(), static_cast<int>(keys.size())); }
  // A new named artifact from a sword; its record.
  // keys, then (surviving the input flush of a bell) later_keys.
  const artifact_record &name_a_sword(const std::string &keys, const std::string &later_keys = "") {
    // The keys are queued first because the naming prompt reads them while make_random_artifact is
    // running.
    type(keys);
    if (!later_keys.empty()) memory_term_type_after(&memory, 1, later_keys.data(), static_cast<int>(later_keys.size()));
    sword = fresh(kinds_of_tval(TVAL_SWORD).at(0));
    EXPECT_TRUE(make_random_artifact(&sword, 60, true));
    // The reference is to a record in the global table, not to the sword, which the next call
    // overwrites. Each call takes a new record, so references from earlier calls keep their names.
    return artifact_array[sword.artifact];
  }

  memory_term memory{};
  term_record *saved_main = nullptr;
  term_record *saved_current = nullptr;
  object_record sword{};
};

TEST_F(RandomArtifacts, ANewArtifactTakesTheFirstFreeRecordAboveTheQuestSlot) {
  object_generation_level = 20;
  object_record potion = fresh(kinds_of_tval(TVAL_POTION).at(0));
  // A potion cannot become an artifact: the call fails and leaves the object's artifact index at
  // 0.
  EXPECT_FALSE(make_random_artifact(&potion, 40, false));
  EXPECT_EQ(potion.artifact, 0);

  const int first = quest_artifact_index() + 1;
  object_record sword = fresh(kinds_of_tval(TVAL_SWORD).at(0));
  ASSERT_TRUE(make_random_artifact(&sword, 40, false));
  EXPECT_EQ(sword.artifact, first);
  const artifact_record &a = artifact_array[first];
  EXPECT_EQ(a.tval, TVAL_SWORD);
  EXPECT_EQ(a.created, 1);
  EXPECT_EQ(a.found, 1);
  // The level comes from object_generation_level, which is 20 here, and not from the 40 passed to
  // the call.
  EXPECT_EQ(a.level, 20);
  // Each point of rating is worth 1000, and a negative rating counts as 0: a rating of 35 costs
  // 35000, one of -5 costs nothing.
  EXPECT_EQ(a.cost, 1000 * std::max(0, rate_artifact_power(&a)));
  EXPECT_NE(a.name_en[0], '\0');
  EXPECT_EQ(special_level_flag, 1);
  EXPECT_EQ(sword.to_hit, a.to_h) << "the object carries the record's values";

  object_record armor = fresh(kinds_of_tval(TVAL_SOFT_ARMOR).at(0));
  ASSERT_TRUE(make_random_artifact(&armor, 40, false));
  EXPECT_EQ(armor.artifact, first + 1);

  // The armor still holds first + 1, so the boots can get this index only if the search starts
  // again from the lowest record.
  clear_runtime_artifact(first, false);
  object_record another = fresh(kinds_of_tval(TVAL_BOOTS).at(0));
  ASSERT_TRUE(make_random_artifact(&another, 40, false));
  EXPECT_EQ(another.artifact, first) << "a released record is used again";

  // With every run-time record in use nothing more is made.
  for (int i = first; i < game_limits->artifact_count; i++) artifact_array[i].tval = TVAL_SWORD;
  object_record last = fresh(kinds_of_tval(TVAL_SWORD).at(0));
  EXPECT_FALSE(make_random_artifact(&last, 40, false));
}

TEST_F(NamedRandomArtifacts, ThePlayerMayNameIt) {
  player->player_class = 0;
  // The y accepts the offer to name it and the return ends the answer. The typed name gets a
  // capital first letter and quotes, and the Japanese name is made from that finished English one.
  const artifact_record &typed = name_a_sword("ygandalf\r");
  EXPECT_STREQ(typed.name_en, "'Gandalf'");
  EXPECT_STREQ(typed.name_jp, katakana_artifact_name("'Gandalf'"));

  const artifact_record &empty = name_a_sword("y\r");
  EXPECT_TRUE(empty.name_en[0] == '\'' || std::strncmp(empty.name_en, "of ", 3) == 0) << "an empty answer: a random name";
  EXPECT_GT(std::strlen(empty.name_en), 2u);

  const artifact_record &declined = name_a_sword("n");
  EXPECT_GT(std::strlen(declined.name_en), 2u);

  // A long answer stops at 27 bytes, so that the quotes still fit.
  const artifact_record &long_one = name_a_sword("y" + std::string(40, 'x'), "\r");
  EXPECT_EQ(std::string(long_one.name_en), "'X" + std::string(26, 'x') + "'");
}

TEST_F(RandomArtifacts, ReleasingRecordsSparesTheFixedOnesAndTheQuestSlot) {
  const int quest = quest_artifact_index();
  const artifact_record fixed = artifact_array[quest - 1];
  // The second argument opens only the quest slot to clearing; even when it is true, a fixed
  // artifact is left alone.
  clear_runtime_artifact(quest - 1, true);
  EXPECT_EQ(std::memcmp(&artifact_array[quest - 1], &fixed, sizeof fixed), 0);
  // Both records are given a tval so that clearing them can be seen. The quest slot then has to
  // survive the call with false and be emptied by the one with true.
  artifact_array[quest].tval = TVAL_SWORD;
  artifact_array[quest + 1].tval = TVAL_SWORD;
  clear_runtime_artifact(quest, false);
  EXPECT_EQ(artifact_array[quest].tval, TVAL_SWORD);
  clear_runtime_artifact(quest + 1, false);
  EXPECT_EQ(artifact_array[quest + 1].tval, 0);
  clear_runtime_artifact(quest, true);
  EXPECT_EQ(artifact_array[quest].tval, 0);
}

TEST_F(RandomArtifacts, TheQuestArtifactIsNeverADiggerAndIsKnownWhenMade) {
  for (int level = 1; level <= 12; level++) {
    for (int seed = 0; seed < 20; seed++) {
      // Each pair of level and seed gives its own number, such as 100 to 119 for level 1 and 200
      // to 219 for level 2, so the 240 artifacts come from 240 different seeds and a failure can
      // be repeated.
      seed_random(static_cast<uint32_t>(level * 100 + seed));
      ASSERT_TRUE(make_quest_artifact_record(level));
      const artifact_record &a = artifact_array[quest_artifact_index()];
      ASSERT_NE(a.tval, TVAL_DIGGER);
      // The record names its base only by tval and sval. An object built from them must itself be
      // able to become an artifact, or the quest artifact could not exist as an item.
      object_record base = fresh(find_kind_by_tval_sval(a.tval, a.sval));
      ASSERT_TRUE(can_become_artifact(&base));
      ASSERT_EQ(a.level, level);
      ASSERT_EQ(a.rarity, 1);
      ASSERT_EQ(a.cost, 0);
      ASSERT_GT(std::strlen(a.name_en), 2u);
    }
  }
  object_record quest{};
  // The record left by the last pass of the loops, made for level 12, is the one turned into an
  // object here.
  int kind = find_kind_by_tval_sval(artifact_array[quest_artifact_index()].tval, artifact_array[quest_artifact_index()].sval);
  // Making the object marks its kind as aware in the shared table, so the old value is kept and
  // put back at the end.
  uint8_t aware = object_kind_array[kind].aware;
  make_quest_artifact_object(&quest);
  EXPECT_EQ(quest.kind, kind);
  EXPECT_EQ(quest.artifact, quest_artifact_index());
  // The mask limits the comparison to these three bits. All of them must be set, and other state
  // bits are not checked.
  EXPECT_EQ(quest.state & (OBJECT_STATE_KNOWN | OBJECT_STATE_FULLY_KNOWN | OBJECT_STATE_QUEST_ITEM),
            OBJECT_STATE_KNOWN | OBJECT_STATE_FULLY_KNOWN | OBJECT_STATE_QUEST_ITEM);
  EXPECT_TRUE(object_kind_array[kind].aware);
  EXPECT_EQ(special_level_flag, 1);
  object_kind_array[kind].aware = aware;
}

}  // namespace
