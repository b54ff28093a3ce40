// The target, the interesting grids, picking by direction, health words and the sort.
#include <algorithm>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "commands/target.h"
#include "monsters/monster.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/world_records.h"
#include "dungeon/view.h"
#include "level_fixture.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "testing/random_sequence.h"

namespace {

// --- The sort ------------------------------------------------------------------------------

bool compare_first(void *u, void *, int a, int b) {
  const int *keys = static_cast<int *>(u);
  // "Not after" rather than "before": equal keys count as already in order, which gives an
  // ascending sort.
  return keys[a] <= keys[b];
}
// The sort moves entries only through this hook, so both arrays must be swapped here or the tags
// would part from their keys.
void swap_both(void *u, void *v, int a, int b) {
  std::swap(static_cast<int *>(u)[a], static_cast<int *>(u)[b]);
  std::swap(static_cast<int *>(v)[a], static_cast<int *>(v)[b]);
}

TEST(sort_with_hooks, sorts_parallel_arrays_of_every_shape) {
  random_quick_mode = false;
  // A fixed seed gives the random shape the same keys on every run.
  start_random_sequence(5);
  sort_compare_hook = compare_first;
  sort_swap_hook = swap_both;
  // 0 and 1 cover arrays with nothing to compare.
  for (int n : {0, 1, 2, 7, 100, 1536}) {
    for (int shape = 0; shape < 5; shape++) {
      std::vector<int> keys(n), tags(n);
      for (int i = 0; i < n; i++) {
        switch (shape) {
          case 0: keys[i] = random_below(50); break;    // random with repeats
          case 1: keys[i] = 7; break;                   // all equal
          case 2: keys[i] = i; break;                   // sorted
          case 3: keys[i] = n - i; break;               // reversed
          default: keys[i] = i == 0 ? n * 2 : i; break; // the largest first, then ascending
        }
        // Key 7 at index 3 gives 70003, and dividing by 10000 gives 7 back, since i stays below
        // 1536. The largest key, 3072, gives 30720000, well within an int.
        tags[i] = keys[i] * 10000 + i;  // each tag remembers its key
      }
      sort_with_hooks(keys.data(), tags.data(), n);
      for (int i = 0; i < n; i++) {
        EXPECT_EQ(tags[i] / 10000, keys[i]) << n << " " << shape;
        if (i) {
          EXPECT_LE(keys[i - 1], keys[i]) << n << " " << shape;
        }
      }
      std::vector<int> seen(tags);
      std::sort(seen.begin(), seen.end());
      // Tags start out distinct because each holds its own index, so a repeat would mean that one
      // entry was overwritten by another.
      EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
    }
  }
}

// --- Targets and interesting grids ---------------------------------------------------------

class target_test : public level_test {
protected:
  target_test() {
    // Row and column count from 0 at the top left: the player stands at (2,5), the door at (3,6)
    // and the staircase at (3,9).
    draw({"XXXXXXXXXXXX",
          "X..........X",
          "X....@.....X",
          "X.....+..<.X",
          "X..........X",
          "XXXXXXXXXXXX"});
    see_everything();
  }
};

TEST_F(target_test, monsters_are_targetable_only_when_seen_plainly) {
  const int plain = add_monster(1, 3);
  const int unseen = add_monster(1, 4, false);
  const int mimic = add_monster(4, 8);
  monster(mimic).mimic_kind = 7;
  const int hidden = add_monster(4, 2);
  // This monster stays visible and loses only its clear line, so that flag alone must rule it out.
  grid_info[4][2] &= static_cast<uint16_t>(~GRID_CLEAR_LINE);
  EXPECT_TRUE(is_targetable_monster(plain));
  EXPECT_FALSE(is_targetable_monster(unseen));
  EXPECT_FALSE(is_targetable_monster(mimic));
  EXPECT_FALSE(is_targetable_monster(hidden));
  // Neither 0 nor 99 is the index of a monster placed here; both must give false.
  EXPECT_FALSE(is_targetable_monster(0));
  EXPECT_FALSE(is_targetable_monster(99));
  set_hallucination_turns(10);
  EXPECT_FALSE(is_targetable_monster(plain));
}

TEST_F(target_test, targets_of_monsters_and_grids) {
  const int m = add_monster(1, 3);
  set_target_monster(m);
  EXPECT_EQ(player->target_state, 1);
  EXPECT_EQ(player->target_monster, m);
  // The monster moves: validity refreshes the target's grid.
  monster(m).col = 4;
  EXPECT_TRUE(is_target_valid());
  EXPECT_EQ(player->target_col, 4);
  // No longer seen: invalid, but not cleared.
  monster(m).visible = 0;
  EXPECT_FALSE(is_target_valid());
  EXPECT_EQ(player->target_state, 1);
  // Setting an unseen monster as the target is refused and also drops the old target, unlike the
  // validity check above.
  set_target_monster(m);
  EXPECT_EQ(player->target_state, 0);
  EXPECT_EQ(player->target_monster, 0);

  set_target_grid(3, 9);
  EXPECT_TRUE(is_target_valid());
  EXPECT_EQ(player->target_row, 3);
  set_target_grid(0, 9);  // the border is no target
  EXPECT_FALSE(is_target_valid());
  EXPECT_EQ(player->target_row, 0);
  set_target_grid(4, 10);
  EXPECT_EQ(player->target_state, 1);
  // Column 11 is the border of the 12-column map. The good target at (4,10) is lost, not kept,
  // when the new one is refused.
  set_target_grid(4, 11);
  EXPECT_EQ(player->target_state, 0);
}

TEST_F(target_test, interesting_grids_nearest_first) {
  add_monster(1, 3);
  add_object(4, 1);
  add_object(1, 9, 1, false);  // not seen: not interesting
  collect_interesting_grids(0);
  // The player (d 0), the door (3,6: d 2*1+1 = 3), the monster (1,3: 2*2+1 = 5),
  // the object (4,1: 2*4+2 = 10) and the staircase (3,9: 2*4+1 = 9).
  std::vector<std::pair<int, int>> grids;
  for (int i = 0; i < temp_grid_count; i++) grids.push_back({temp_grid_rows[i], temp_grid_cols[i]});
  // Both the order and the contents are compared, so the unseen object at (1,9) would show up as
  // an extra pair.
  EXPECT_EQ(grids, (std::vector<std::pair<int, int>>{{2, 5}, {3, 6}, {1, 3}, {3, 9}, {4, 1}}));

  // Targeting lists only targetable monsters.
  collect_interesting_grids(LOOK_MODE_TARGET);
  ASSERT_EQ(temp_grid_count, 1);
  EXPECT_EQ(temp_grid_rows[0], 1);

  // Without expand_look only grids in view count.
  set_option(OPT_EXPAND_LOOK, false);
  grid_info[3][9] &= static_cast<uint16_t>(~GRID_IN_VIEW);
  collect_interesting_grids(0);
  // The five grids listed first, less the staircase just taken out of view.
  EXPECT_EQ(temp_grid_count, 4);
  // A hallucinating player finds only its own grid.
  set_hallucination_turns(5);
  collect_interesting_grids(0);
  EXPECT_EQ(temp_grid_count, 1);
}

TEST_F(target_test, picking_the_nearest_grid_in_a_direction) {
  // Candidates as row and column; the first is the starting grid (2,5) itself, which no direction
  // may pick.
  const int list[][2] = {{2, 5}, {2, 8}, {0, 5}, {4, 6}, {2, 1}, {5, 9}, {1, 7}};
  temp_grid_count = 0;
  for (const auto &g : list) {
    temp_grid_rows[temp_grid_count] = static_cast<uint8_t>(g[0]);
    temp_grid_cols[temp_grid_count++] = static_cast<uint8_t>(g[1]);
  }
  struct {
    // An index into the list above, or -1 when no grid lies that way. A diagonal needs an offset
    // on both axes: (0,5) and (2,1) do not count as up and left.
    int dy, dx, expected;
  } cases[] = {
      {0, 1, 6},    // right: (1,7) d=5 beats (2,8) d=6; (4,6) lies more down than right
      {0, -1, 4},   // left
      {-1, 0, 2},   // up: (0,5); (1,7) is more right than up
      {1, 0, 3},    // down: (4,6)
      {1, 1, 3},    // down-right: (4,6) d=5 before (5,9)
      {-1, -1, -1}, // nothing up and left
  };
  // The call takes dx first and dy last, around the starting row and column, while the cases store
  // dy before dx.
  for (const auto &c : cases) EXPECT_EQ(pick_grid_in_direction(c.dx, 2, 5, c.dy), c.expected) << c.dy << c.dx;
  // Ties keep the earlier entry.
  temp_grid_rows[0] = 2, temp_grid_cols[0] = 7;
  // Both entries are now (2,7) at d = 2*2+0 = 4, nearer than (1,7) at 5, so the choice is between
  // these two alone.
  temp_grid_rows[1] = 2, temp_grid_cols[1] = 7;
  EXPECT_EQ(pick_grid_in_direction(1, 2, 5, 0), 0);
}

TEST_F(target_test, health_words) {
  monster_race races[3] = {};
  // Race 2 alone is undead and takes the damage words; race 1 takes the wound words.
  races[2].flags[2] = RF3_UNDEAD;
  limits_record limits{};
  limits.monster_race_count = 3;
  monster_race *saved_races = monster_race_array;
  limits_record *saved_limits = game_limits;
  // The globals point at locals of this test from here on, so they must be put back before it
  // returns.
  monster_race_array = races;
  game_limits = &limits;
  const int m = add_monster(1, 3);
  struct {
    // The share of max picks the word: 18 of 30 is 60% and still lightly wounded, while 17 of 30
    // is 56% and falls to the next word.
    int race, hp, max;
    std::string words;
  } cases[] = {
      {1, 30, 30, "無傷"}, {1, 18, 30, "軽傷"}, {1, 17, 30, "負傷"}, {1, 8, 30, "負傷"},
      {1, 6, 30, "重傷"},  {1, 2, 30, "半死半生"}, {2, 30, 30, "無ダメージ"}, {2, 20, 30, "小ダメージ"},
      {2, 10, 30, "中ダメージ"}, {2, 3, 30, "大ダメージ"}, {2, 0, 30, "倒れかけ"},
  };
  char words[80];
  for (const auto &c : cases) {
    monster(m).race = static_cast<int16_t>(c.race);
    monster(m).hp = c.hp;
    monster(m).max_hp = c.max;
    describe_monster_health(m, words, sizeof words);
    EXPECT_EQ(std::string(words), c.words) << c.hp;
  }
  monster(m).race = 1;
  // Full hit points again, so the text starts with the unhurt word and the states follow it.
  monster(m).hp = monster(m).max_hp = 5;
  monster(m).state = MONSTER_STATE_TOWN_DWELLER | MONSTER_STATE_WARY;
  monster(m).sleep = monster(m).confusion = monster(m).fear = 1;
  monster(m).stun = 1;
  monster(m).slow_turns = 1;
  describe_monster_health(m, words, sizeof words);
  // States are joined by commas in a fixed order, whatever the order in which they were set.
  EXPECT_EQ(std::string(words), "無傷,町,警戒,睡眠,混乱,恐怖,朦朧,減速");
  monster(m).haste_turns = 1;  // slowed and hasted cancel
  describe_monster_health(m, words, sizeof words);
  EXPECT_EQ(std::string(words), "無傷,町,警戒,睡眠,混乱,恐怖,朦朧");
  monster(m).mimic_kind = 4;
  describe_monster_health(m, words, sizeof words);
  // A mimic gets an empty text although its hit points and all the states above are still set.
  EXPECT_EQ(std::string(words), "");
  // The checks above are EXPECTs, which carry on after a failure, so a wrong word does not skip
  // this restore.
  monster_race_array = saved_races;
  game_limits = saved_limits;
}

}  // namespace
