// Race selection and mimic kinds over the shipped monster and object files.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "data/flag_names.h"
#include "monsters/monster.h"
#include "monsters/race_select.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "shipped_data.h"
#include "support/random.h"
#include "testing/random_sequence.h"

namespace {

// Runs race selection and mimic choice over the shipped data instead of a small hand-made table.
// SetUp clears the filter, rebuilds the allocation weights and resets the population limits, since
// all of these are shared. One test draws many races per level and checks each against the
// admission rules; the other walks the race table and checks what each mimic imitates.
class ShippedRaces : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(load_shipped_monster_data());
    init_options();
    *player = player_record{};
    race_filter_hook = nullptr;
    apply_race_filter_to_allocation();
    // The population limits of a new character.
    for (int race = 1; race < game_limits->monster_race_count; race++) {
      monster_race &r = monster_race_array[race];
      r.alive_count = 0;
      r.max_alive = (r.flags[0] & RF1_UNIQUE) ? 1 : 100;
    }
  }
};

TEST_F(ShippedRaces, DrawsAtEveryLevelFollowTheAdmissionRules) {
  start_random_sequence(99);
  for (int number = 0; number <= 12; number++) {
    player->level_number = static_cast<int16_t>(number);
    // Turns a level number into the level used for drawing: 0 and 1 stay, 2 gives 5, 10 gives 37
    // and 12 gives 41.
    int level = number < 2 ? number : number <= 10 ? 4 * number - 3 : 2 * number + 17;
    std::set<int> seen;
    for (int i = 0; i < 300; i++) {
      int race = pick_random_race_for_level(level);
      ASSERT_GT(race, 0) << "level " << level;
      seen.insert(race);
      const monster_race &r = monster_race_array[race];
      // Level boosts may raise a draw above the level asked for; 10 is the most accepted here.
      EXPECT_LE(r.level, level + 10) << "race " << race;
      if (level == 0) {
        EXPECT_EQ(r.level, 0) << "race " << race << " in the town";
      } else {
        EXPECT_GT(r.level, 0) << "race " << race << " below the town";
      }
      if (r.flags[0] & RF1_FORCE_DEPTH) {
        // Compared with the level number, not the drawing level: on number 5, which draws at 17, a
        // forced race of level 6 must not appear.
        EXPECT_GE(number, r.level) << "race " << race;
      }
      EXPECT_FALSE(r.flags[1] & RF2_PLAYER_GHOST) << "ghosts are off by default";
    }
    EXPECT_GT(seen.size(), 3u) << "level " << level;
  }
}

TEST_F(ShippedRaces, EveryMimicImitatesAKindOfItsSymbol) {
  int mimics = 0;
  for (int race = 1; race < game_limits->monster_race_count; race++) {
    const monster_race &r = monster_race_array[race];
    if (!(r.flags[0] & RF1_CHAR_MIMIC)) continue;
    mimics++;
    int kind = pick_mimic_kind(race);
    const char *name = monster_race_names + r.name_en;
    int tval = -1;
    switch (r.default_char) {
      case '!': tval = TVAL_POTION; break;
      case '?': tval = TVAL_SCROLL; break;
      case '=': tval = TVAL_RING; break;
      case '_': tval = TVAL_STAFF; break;
      case '$': tval = TVAL_GOLD; break;
      case '~': tval = TVAL_CHEST; break;
      // Wands and rods share this symbol, so the name decides.
      case '-': tval = std::strstr(name, "Wand mimic") ? TVAL_WAND : TVAL_ROD; break;
      // This continues the race loop, so mimics with other symbols skip the kind checks but are
      // still counted.
      default: continue;
    }
    ASSERT_GT(kind, 0) << name;
    EXPECT_EQ(object_kind_array[kind].tval, tval) << name;
  }
  // Without this the test would pass if no race had the mimic flag.
  EXPECT_GT(mimics, 0);
}

}  // namespace
