// The random artifacts of a new game come from its artifact seed: two games started from the
// same generator state get the same artifacts, another state gets others, and without
// adult_rand_artifacts the artifacts are those of the data files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/object_records.h"
#include "data/world_records.h"
#include "game/game_state.h"
#include "headless_game.h"

namespace {

struct started_game {
  uint32_t seed = 0;
  std::vector<artifact_record> artifacts;
  int special_end = 0, standard_end = 0;  // the fixed ranges of the data
};

// Starts a game from the generator seed with the option as given and keeps the artifacts
// and the artifact seed as they stand when play begins.
started_game start_game(int generator_seed, bool random_artifacts) {
  started_game game;
  std::string script = "seed " + std::to_string(generator_seed) + "\n";
  script += std::string("option birth_rand_artifacts ") + (random_artifacts ? "on" : "off") + "\n";
  script += "mark start\n";
  headless_result result = run_headless_script(script, [&game](const std::string &) {
    game.seed = random_artifact_seed;
    game.artifacts.assign(artifact_array, artifact_array + game_limits->artifact_count);
    game.special_end = game_limits->artifact_range_end[0];
    game.standard_end = game_limits->artifact_range_end[1];
  });
  EXPECT_TRUE(result.failures.empty()) << (result.failures.empty() ? "" : result.failures[0]);
  return game;
}

bool same(const std::vector<artifact_record> &a, const std::vector<artifact_record> &b) {
  return a.size() == b.size() && !a.empty() && std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0;
}

TEST(RandomArtifactStart, OneSeedGivesTheSameArtifactsOnEveryStart) {
  started_game first = start_game(11, true);
  started_game again = start_game(11, true);
  started_game other = start_game(12, true);
  started_game plain = start_game(11, false);
  ASSERT_FALSE(first.artifacts.empty());
  EXPECT_EQ(first.seed, again.seed);
  EXPECT_TRUE(same(first.artifacts, again.artifacts));
  EXPECT_NE(first.seed, other.seed);
  EXPECT_FALSE(same(first.artifacts, other.artifacts));
  EXPECT_FALSE(same(first.artifacts, plain.artifacts)) << "without the option the data's artifacts stay";

  // The data's own standard artifacts are renamed by the rebuild and kept without it.
  int renamed = 0;
  for (int i = first.special_end; i < first.standard_end; i++)
    renamed += std::strcmp(first.artifacts[i].name_en, plain.artifacts[i].name_en) != 0;
  EXPECT_GT(renamed, (first.standard_end - first.special_end) / 2);
}

}  // namespace
