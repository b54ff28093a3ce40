// "sound.cfg" and the choice of samples.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frontend/settings.h"
#include "frontend/sound.h"
#include "frontend_fixture.h"
#include "support/memory.h"

namespace {

// Writes a small sound directory into a temporary folder, loads its sound.cfg and checks which
// sample paths reach the player hook. The hook is a bare function pointer, so record_play reports
// through this global list. SetUp empties the list, and names_played empties it again before its
// batch of calls, then reduces the recorded paths to a set of file names.
std::vector<std::string> played;
void record_play(const char *path) { played.push_back(path); }

class SoundTest : public ::testing::Test {
 protected:
  temp_directory dir;
  sound_player_function saved_player = nullptr;
  void SetUp() override {
    for (const char *name : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav", "f.wav", "g.wav", "h.wav", "i.wav"})
      dir.write(std::string("sound/") + name, "RIFF");
    dir.write("sound/sound.cfg",
              "[Sound]\n"
              "hit=a.wav missing.wav b.wav\n"
              "miss=a.wav\tb.wav  c.wav d.wav e.wav f.wav g.wav h.wav i.wav\n"
              "kill=missing.wav a.wav\n"
              "walk=\n");
    // A heap copy, because TearDown hands sound_dir to free_memory. It has to be set before
    // load_sound_config looks for the file.
    sound_dir = duplicate_string(dir.file("sound").c_str());
    saved_player = sound_player_hook;
    sound_player_hook = record_play;
    played.clear();
    load_sound_config();
    sound_enabled = 1;
  }
  void TearDown() override {
    sound_enabled = 0;
    free_sound_samples();
    sound_player_hook = saved_player;
    sound_dir = static_cast<char *>(free_memory(sound_dir));
  }
  std::set<std::string> names_played(int event, int times) {
    played.clear();
    for (int i = 0; i < times; i++) play_sound_sample(event);
    std::set<std::string> names;
    for (const std::string &path : played) names.insert(path.substr(path.rfind('/') + 1));
    return names;
  }
};

TEST_F(SoundTest, AMissingSampleEndsTheChoice) {
  // hit lists a.wav, a name whose file is missing, and b.wav: only a.wav is ever played.
  EXPECT_EQ(names_played(1, 40), std::set<std::string>{"a.wav"});
  EXPECT_EQ(played.front(), dir.file("sound/a.wav"));
  // A missing first name leaves nothing to play.
  EXPECT_TRUE(names_played(5, 10).empty());
  EXPECT_TRUE(names_played(13, 10).empty());
}

TEST_F(SoundTest, EightSlotsAtMostAndAllOfThemChosen) {
  for (int slot = 0; slot < SOUND_SLOTS; slot++) EXPECT_NE(sound_sample_names[2][slot], nullptr) << slot;
  // One call plays one slot, so many calls are needed to see all eight: with equal chances, 400
  // draws miss a given slot with probability (7/8)^400.
  std::set<std::string> names = names_played(2, 400);
  EXPECT_EQ(names.size(), 8u);
  EXPECT_EQ(names.count("i.wav"), 0u);  // the ninth name has no slot
}

TEST_F(SoundTest, NothingWhenSoundIsOffOrTheEventIsUnknown) {
  EXPECT_EQ(play_sound_sample(1), 0);
  sound_enabled = 0;
  EXPECT_EQ(play_sound_sample(1), 1);
  sound_enabled = 1;
  EXPECT_EQ(play_sound_sample(-1), 1);
  EXPECT_EQ(play_sound_sample(30), 1);
  // Only the first call, the one that returned 0, reached the hook; the three that returned 1
  // added no path.
  EXPECT_EQ(played.size(), 1u);
}

}  // namespace
