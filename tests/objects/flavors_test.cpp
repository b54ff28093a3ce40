// Flavors, scroll titles and the reset of the display symbols.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>

#include "data/monster_race.h"
#include "data/world_records.h"
#include "game/game_state.h"
#include "interface/pref_file.h"
#include "make_object_fixture.h"
#include "objects/flavors.h"
#include "support/random.h"
#include "support/sjis.h"
#include "testing/support_hooks.h"

namespace {

// Holds what one setup produced, so that two setups can be compared as a whole; the defaulted
// operator compares each member in turn.
struct flavor_outcome {
  std::vector<int16_t> kind_flavors;
  std::vector<std::string> titles_en, titles_jp;
  bool operator==(const flavor_outcome &) const = default;
};

// The seed has to be set before the setup runs. The results are copied out because the next setup
// writes to the same global tables.
flavor_outcome set_up_flavors(uint32_t seed) {
  flavor_seed = seed;
  init_flavors_and_scroll_titles();
  flavor_outcome out;
  for (int k = 0; k < game_limits->object_kind_count; k++) out.kind_flavors.push_back(object_kind_array[k].flavor);
  for (int i = 0; i < SCROLL_TITLE_COUNT; i++) {
    out.titles_en.push_back(scroll_titles_english[i]);
    out.titles_jp.push_back(scroll_titles_japanese[i]);
  }
  return out;
}

// Covers the tval alone; the caller adds the exception for tval 80, where svals from 32 up have no
// flavor.
bool flavored_tval(int tval) {
  return tval == 40 || tval == 45 || tval == 55 || tval == 65 || tval == 66 || tval == 70 || tval == 75 || tval == 80;
}

}  // namespace

TEST_F(ObjectMaking, FlavorsComeFromTheSeedAloneAndLeaveTheGameSequence) {
  random_quick_mode = false;
  uint32_t words[random_state_words];
  std::copy(random_state, random_state + random_state_words, words);
  uint16_t index = random_index;
  // An unusual value, so that a setup which used the quick generator and failed to put its value
  // back would show up even with quick mode off.
  random_quick_value = 99;

  flavor_outcome first = set_up_flavors(4242);
  flavor_outcome again = set_up_flavors(4242);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, set_up_flavors(4243));

  EXPECT_FALSE(random_quick_mode);
  EXPECT_EQ(random_quick_value, 99u);
  // The words and the index both have to be unchanged, or the game's next draws would depend on
  // the flavors having been set up.
  EXPECT_EQ(random_index, index);
  EXPECT_TRUE(std::equal(words, words + random_state_words, random_state));
}

TEST_F(ObjectMaking, EveryFlavoredKindGetsItsOwnFlavorAndTheRestAreAware) {
  // Awareness is wiped first, so that where it is found afterwards the setup has granted it.
  for (int k = 0; k < game_limits->object_kind_count; k++) object_kind_array[k].aware = 0;
  set_up_flavors(77);
  std::set<int> used;
  int fixed_checked = 0;
  for (int k = 1; k < game_limits->object_kind_count; k++) {
    const object_kind &kind = object_kind_array[k];
    // Entries without a name are unused slots and have no flavor to check.
    if (!kind.name_en) continue;
    bool wants_flavor = flavored_tval(kind.tval) && !(kind.tval == 80 && kind.sval >= 32);
    if (!wants_flavor) {
      EXPECT_EQ(kind.flavor, 0) << "kind " << k;
      EXPECT_TRUE(kind.aware) << "kind " << k;
      continue;
    }
    ASSERT_GT(kind.flavor, 0) << "kind " << k;
    const flavor_record &flavor = flavor_array[kind.flavor];
    EXPECT_EQ(flavor.tval, kind.tval) << "kind " << k;
    EXPECT_FALSE(kind.aware) << "kind " << k;
    // A flavor with its own sval belongs to that one kind. The others form a pool, from which each
    // may be handed out once.
    if (flavor.sval != FLAVOR_ANY_SVAL) {
      EXPECT_EQ(flavor.sval, kind.sval) << "kind " << k;
      fixed_checked++;
    } else {
      EXPECT_TRUE(used.insert(kind.flavor).second) << "flavor " << kind.flavor << " given twice";
    }
  }
  // Makes sure that the branch for fixed flavors was really reached.
  EXPECT_GT(fixed_checked, 0);
}

TEST_F(ObjectMaking, ScrollTitlesAreShortAndDistinct) {
  for (uint32_t seed : {1u, 2u, 3u, 1000u}) {
    set_up_flavors(seed);
    std::set<std::string> prefixes;
    for (int i = 0; i < SCROLL_TITLE_COUNT; i++) {
      std::string title = scroll_titles_english[i];
      ASSERT_FALSE(title.empty());
      ASSERT_LE(title.size(), 14u) << title;
      EXPECT_NE(title.front(), ' ');
      // Stricter than distinct titles: two that share their first four characters fail even if
      // they differ later on.
      EXPECT_TRUE(prefixes.insert(title.substr(0, 4)).second) << title;
      EXPECT_STREQ(scroll_titles_japanese[i], romaji_to_katakana(scroll_titles_english[i]));
    }
  }
  // Every syllable is a short lower-case word.
  for (const char *syllable : scroll_title_syllables) {
    ASSERT_GE(std::strlen(syllable), 1u);
    ASSERT_LE(std::strlen(syllable), 4u);
  }
}

TEST_F(ObjectMaking, TooFewFlavorsIsFatal) {
  small_world world;
  // Two kinds need a flavor, but the table below offers one, in slot 1, with slot 0 left blank.
  world.add_kind(45, 1, 5, 0);
  world.add_kind(45, 2, 5, 0);
  world.build();
  flavor_record *saved_flavors = flavor_array;
  uint16_t saved_count = game_limits->flavor_count;
  std::vector<flavor_record> flavors(2, flavor_record{});
  flavors[1].tval = 45;
  flavors[1].sval = FLAVOR_ANY_SVAL;
  flavor_array = flavors.data();
  game_limits->flavor_count = 2;
  bool mode = random_quick_mode;
  {
    report_capture capture;
    EXPECT_THROW(init_flavors_and_scroll_titles(), reported_quit);
    EXPECT_EQ(capture.last_quit, "tval 45に必要な外見が不足している。\n'flavor.txt'ファイルにエラー。");
  }
  // The setup is left by an exception halfway through, yet the generator has to be back in its
  // earlier mode.
  EXPECT_EQ(random_quick_mode, mode);
  // The table is a local vector that ends with this test, so the global pointer and its count have
  // to be put back.
  flavor_array = saved_flavors;
  game_limits->flavor_count = saved_count;
}

TEST_F(ObjectMaking, RestoringSymbolsResetsGlyphsThenReadsTheModesPrefFile) {
  std::string pref = library_root() + "pref/";
  // The two files give tval 70 different colors, so the color shows which was read: 3 means
  // graf.prf, as for mode 2, and 4 means font.prf, as for modes 0 and 4.
  std::ofstream(pref + "graf.prf") << "E:70:3\n";
  std::ofstream(pref + "font.prf") << "E:70:4\n";
  struct {
    uint8_t mode;
    uint8_t scroll_color;
  } cases[] = {{0, 4}, {2, 3}, {4, 4}};
  for (const auto &c : cases) {
    // The values are spoiled again for each mode, since the pass before has already reset them.
    object_kind_array[1].display_char = 'Z';
    flavor_array[1].display_attr = 99;
    terrain_array[1].display_char = 'Z';
    monster_race_array[1].display_attr = 99;
    std::fill(tval_colors, tval_colors + 128, 0);
    *flavor_links.graphics_mode = c.mode;
    restore_default_symbols();
    EXPECT_EQ(object_kind_array[1].display_char, object_kind_array[1].default_char);
    EXPECT_EQ(flavor_array[1].display_attr, flavor_array[1].default_attr);
    EXPECT_EQ(terrain_array[1].display_char, terrain_array[1].default_char);
    EXPECT_EQ(monster_race_array[1].display_attr, monster_race_array[1].default_attr);
    // Neither file written above mentions tval 5, so its color does not come from them.
    EXPECT_EQ(tval_colors[5], 1);
    EXPECT_EQ(tval_colors[70], c.scroll_color) << "mode " << int(c.mode);
  }
  reset_flavor_links();
}
