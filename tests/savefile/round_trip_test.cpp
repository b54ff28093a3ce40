// A game played for thousands of turns (a purchase left in the home, monsters seen, levels
// visited) is saved and loaded: the loaded game holds every value the save held, and saved
// again it makes the same file but for the save time and count.
#include <cstring>

#include "game/game_state.h"
#include "headless_game.h"
#include "interface/message_log.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "objects/object.h"
#include "player/player.h"
#include "savefile/savefile.h"
#include "savefile_fixture.h"
#include "town/store.h"

namespace {

// The HEX of the first "digest HEX" line of a run's output.
std::string digest_in(const std::string &output) {
  const std::size_t at = output.find("digest ");
  return at == std::string::npos ? "" : output.substr(at + 7, 16);
}

// Runs a script whose "mark copy" copies the savefile to a path.
headless_result run_and_copy(const std::string &script, const std::string &copy) {
  return run_headless_script(script, [&](const std::string &label) {
    if (label == "copy") write_file(copy, read_file(savefile_path));
  });
}

TEST(savefile_round_trip, a_loaded_game_holds_what_was_saved_and_saves_the_same_file) {
  scratch_directory dir;
  const std::string game = dir.file("hero");
  headless_result first = run_and_copy(
      "seed 11\ncharacter 2 1\nsavefile " + game +
          "\noption auto_more on\nset gold 5000\n"
          // A potion bought at the alchemist, left in the home.
          "walk-to 10\nkeys pa1\\r\\r\nkeys \\e\nexpect pack_slots 1\nwalk-to 13\nkeys da\\r\nkeys \\e\n"
          "expect home_entries 1\n"
          "keys R500\\r\nwalk-to down-stairs\nkeys >\nkeys R200\\r\nkeys ;4;4;4;6;6\n"
          "walk-to up-stairs\nkeys <\nkeys ;2;2;8\nkeys R300\\r\nwalk-to down-stairs\nkeys >\nkeys ^P\\e\n"
          "digest\nsave\nmark copy\n",
      dir.file("first"));
  ASSERT_TRUE(first.failures.empty()) << first.failures.front();
  ASSERT_NE(first.output.find("saved " + game), std::string::npos) << first.output;
  const std::string saved_digest = digest_in(first.output);
  ASSERT_EQ(saved_digest.size(), 16u);

  // The copy made at the save is loaded in a game of its own.
  write_file(dir.file("second"), read_file(dir.file("first")));
  bool copied = false;
  std::string saved_again;
  headless_result second = run_headless_script(
      "savefile " + dir.file("second") + "\ndigest\nsave\nmark copy\n", [&](const std::string &label) {
        if (label != "copy") return;
        saved_again = read_file(savefile_path);  // saved as loaded, before play went on
        copied = true;
        // The game went on from a level with its monsters and objects, thousands of turns in.
        EXPECT_GT(game_turn, 5000);
        EXPECT_EQ(player->level_number, 1);
        EXPECT_GT(live_monster_count, 0);
        EXPECT_GT(live_object_count, 0);
        EXPECT_GT(message_count(), 3);
        EXPECT_EQ(store_array[STORE_HOME].stock_count, 1);
        int races_seen = 0;
        for (int race = 0; race < monster_lore_count; race++) races_seen += monster_lore_table[race].sightings > 0;
        EXPECT_GT(races_seen, 0);
      });
  ASSERT_TRUE(second.failures.empty()) << second.failures.front();
  ASSERT_TRUE(copied);
  EXPECT_EQ(digest_in(second.output), saved_digest);
  ASSERT_NE(second.output.find("saved " + dir.file("second")), std::string::npos) << second.output;

  // The stored bytes of two saves differ from the first changed value on (each is chained to
  // the one before), so the files are compared by their plain values: only the header's time
  // and save count, and the two sums that follow from them, may differ.
  const std::vector<uint8_t> a = plain_values(read_file(dir.file("first")));
  const std::vector<uint8_t> b = plain_values(saved_again);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_GT(a.size(), 1000u);
  for (std::size_t i = 0; i < a.size() - 8; i++) {
    const bool stamp = (i >= 4 && i < 8) || (i >= 10 && i < 12);
    if (!stamp) {
      ASSERT_EQ(a[i], b[i]) << "plain offset " << i;
    }
  }
  EXPECT_EQ(b[10] | b[11] << 8, (a[10] | a[11] << 8) + 1) << "the save count goes up by one";
}

}  // namespace
