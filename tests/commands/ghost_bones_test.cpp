// Player ghosts from bones files: the name rules, a race or class out of range drawn
// again and written back corrected, and the reshaping by player race and class.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "data/flag_names.h"
#include "data/library_paths.h"
#include "data/monster_race.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "monsters/player_ghost.h"
#include "player/options.h"
#include "player/player.h"
#include "testing/world/game_world.h"

namespace {

namespace fs = std::filesystem;

std::string bones_path(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "bone.%03d", number);
  return std::string(bone_dir) + "/" + name;
}

// The ghost race of a native level (0 when the data have none).
int ghost_race_of_level(int level) {
  // The search starts at 1 because 0 is the answer for no such race, and the tests assert that the
  // result is not 0. The first race in table order wins when several share the level.
  for (int race = 1; race < game_limits->monster_race_count; race++)
    if ((monster_race_array[race].flags[1] & RF2_PLAYER_GHOST) && monster_race_array[race].level == level) return race;
  return 0;
}

int class_named(const char *english) {
  for (int c = 0; c < game_limits->player_class_count; c++)
    if (std::strcmp(p_class_names + p_class_array[c].name_en, english) == 0) return c;
  // Class 0 is a real class, so a missing name is told by -1 and the caller asks for at least 0.
  return -1;
}

// Keeps the ghost races as the data give them and takes away the bones a test wrote.
class ghost_test : public game_world {
 protected:
  // A full copy of the race table. Loading a ghost reshapes the entry in monster_race_array
  // itself, so each test needs the plain data put back.
  std::vector<monster_race> kept;
  void SetUp() override {
    game_world::SetUp();
    kept.assign(monster_race_array, monster_race_array + game_limits->monster_race_count);
    set_option(OPT_ADULT_NO_PLAYER_GHOSTS, false);
    ghost_bones_number = 0;
  }
  void TearDown() override {
    std::copy(kept.begin(), kept.end(), monster_race_array);
    // The loop stops below GHOST_TEMPLATE_FIRST_BONES, so the shipped templates stay. Removing a
    // number that has no file does no harm.
    for (int n = 1; n < GHOST_TEMPLATE_FIRST_BONES; n++) fs::remove(bones_path(n));
    ghost_bones_number = 0;
    game_world::TearDown();
  }
  // The stream is a temporary, so the file is flushed and closed when the statement ends and can
  // be read at once.
  void write_bones(int number, const std::string &text) { std::ofstream(bones_path(number), std::ios::binary) << text; }
};

TEST_F(ghost_test, a_mage_ghost_of_level_forty_gains_the_mage_spells_of_its_knowledge) {
  const int race = ghost_race_of_level(40), mage = class_named("Mage");
  ASSERT_NE(race, 0);
  ASSERT_GE(mage, 0);
  ASSERT_TRUE(p_class_array[mage].flags & CF_ZERO_FAIL);
  // The spells expected below hang on this difference of 39. If the class data change, this line
  // fails first and tells why.
  ASSERT_EQ(40 - p_class_array[mage].spell_stat, 39) << "k is 39";
  // The lines hold the name, the sex, the race and the class. A sex of 0 gives the female flag
  // checked below.
  write_bones(20, "mira\n0\n0\n" + std::to_string(mage) + "\n\n");
  ghost_bones_number = 20;
  ASSERT_TRUE(load_player_ghost(race, true));
  const monster_race &ghost = monster_race_array[race];
  EXPECT_TRUE(ghost.spell_flags[1] & RF5_BOLT_MANA);
  EXPECT_TRUE(ghost.spell_flags[1] & RF5_BALL_FIRE);
  EXPECT_TRUE(ghost.spell_flags[1] & RF5_BALL_COLD);
  EXPECT_FALSE(ghost.spell_flags[1] & RF5_BALL_STORM);
  EXPECT_TRUE(ghost.flags[0] & RF1_FEMALE);
  EXPECT_STREQ(ghost_name, "Mira") << "a lower-case first letter is made upper case";
  EXPECT_EQ(lore_of_race(race)->sightings, 1);
  bones_record bones{};
  ASSERT_TRUE(current_ghost_bones(&bones));
  EXPECT_EQ(bones.player_class, mage);
  // Loaded once, the template appears again without its bones being read.
  fs::remove(bones_path(20));
  EXPECT_TRUE(load_player_ghost(race, false));
}

TEST_F(ghost_test, names_end_at_a_comma_and_an_empty_first_line_loads_no_ghost) {
  const int race = ghost_race_of_level(5);
  ASSERT_NE(race, 0);
  struct {
    const char *file, *name;  // null: no ghost
  } cases[] = {
      {"Anonymous\n1\n0\n0\n\n", "Anonymous"},
      {"Bob Smith, the brave\n1\n0\n0\n\n", "Bob Smith"},
      {",\n1\n0\n0\n\n", "名無し"},
      {"\n1\n0\n0\n\n", nullptr},
      {"Bob\n1\n", nullptr},
  };
  for (const auto &c : cases) {
    // Each case starts from untouched races. A template already loaded can appear again without
    // its bones being read, so the case before would otherwise hide the result of this one.
    std::copy(kept.begin(), kept.end(), monster_race_array);
    write_bones(30, c.file);
    ghost_bones_number = 30;
    EXPECT_EQ(load_player_ghost(race, true), c.name != nullptr) << c.file;
    if (c.name) {
      EXPECT_STREQ(ghost_name, c.name) << c.file;
    } else {
      // A failed load also sets the number back to 0, so no ghost stays chosen.
      EXPECT_EQ(ghost_bones_number, 0) << c.file;
    }
  }
}

TEST_F(ghost_test, a_race_out_of_range_is_drawn_again_and_written_under_a_new_number) {
  const int race = ghost_race_of_level(5);
  ASSERT_NE(race, 0);
  write_bones(1, "Zed\n1\n99\n0\n\n");
  ghost_bones_number = 1;
  ASSERT_TRUE(load_player_ghost(race, true));
  EXPECT_NE(ghost_bones_number, 1) << "the corrected bones have a number of their own";
  bones_record corrected{};
  // The corrected record is read back from disk, which shows that it was written and not only
  // mended in memory.
  ASSERT_TRUE(read_bones_file(ghost_bones_number, &corrected));
  EXPECT_STREQ(corrected.name, "Zed");
  EXPECT_GE(corrected.race, 0);
  EXPECT_LT(corrected.race, game_limits->player_race_count);
  bones_record old{};
  ASSERT_TRUE(read_bones_file(1, &old));
  EXPECT_EQ(old.race, 99) << "the old file stays";
}

TEST_F(ghost_test, a_template_too_shallow_for_the_level_stays_away_and_no_ghost_comes_without_bones) {
  const int race = ghost_race_of_level(5);
  ASSERT_NE(race, 0);
  player->level_number = 12;  // danger depth 41
  // The file has the same number as the level, and ghost_bones_number is still 0, so the test
  // itself names no bones to load.
  write_bones(12, "Deep\n1\n0\n0\n\n");
  EXPECT_FALSE(load_player_ghost(race, false));
  EXPECT_TRUE(load_player_ghost(race, true)) << "a ghost on a saved level comes whatever its depth";
  std::copy(kept.begin(), kept.end(), monster_race_array);
  fs::remove(bones_path(12));
  ghost_bones_number = 0;
  player->level_number = 1;
  // Without a bones file of a dead character the shipped templates are tried.
  EXPECT_TRUE(load_player_ghost(race, false));
  EXPECT_GE(ghost_bones_number, GHOST_TEMPLATE_FIRST_BONES);
  set_option(OPT_ADULT_NO_PLAYER_GHOSTS, true);
  // The restored table matters here: the refusal must come from the option, not from a template
  // left over from the load above. The option refuses even with true as the second argument.
  std::copy(kept.begin(), kept.end(), monster_race_array);
  EXPECT_FALSE(load_player_ghost(race, true));
}

}  // namespace
