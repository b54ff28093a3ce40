// Whole games through the headless driver that show a link of the start-up wiring at work:
// a summoning rune brings monsters, notes are written when the character levels up and when
// it enters a level's named room, and an equipped item inscribed to ask makes the command
// reader ask before the command.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "game/game_state.h"
#include "headless_game.h"
#include "interface/message_log.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "player/player.h"
#include "testing/world/notes_capture.h"

namespace {

constexpr int TERRAIN_SUMMONING_RUNE = 20;

void expect_no_failures(const headless_result &result) {
  for (const std::string &failure : result.failures) ADD_FAILURE() << failure;
  EXPECT_TRUE(result.finished);
}

TEST(wired_scenarios, ASummoningRuneBringsMonsters) {
  int before = -1, after = -1;
  // On level 3, a hand-made room; a rune east of the player, which jumps onto it (a jump
  // never tries to disarm).
  headless_result result = run_headless_script(
      "seed 4\ncharacter 0 0\noption auto_more on\n"
      "set level 3\nset leaving 1\nkeys s\n"
      "map XXXXXXXXXXX\nmap X.........X\nmap X.........X\nmap X...@.....X\nmap X.........X\n"
      "map X.........X\nmap XXXXXXXXXXX\nmap-install\n"
      "set hp 10000\nmark rune\nkeys -6\nmark sprung\n",
      [&](const std::string &label) {
        if (label == "rune") {
          set_grid_terrain(player->row, player->col + 1, TERRAIN_SUMMONING_RUNE);
          before = live_monster_count;
        } else {
          after = live_monster_count;
          EXPECT_EQ(grid_terrain[player->row][player->col], TERRAIN_FLOOR) << "the rune is spent";
        }
      });
  expect_no_failures(result);
  EXPECT_EQ(before, 0);
  EXPECT_GE(after, 3) << "three to five summons, each with its company";
}

TEST(wired_scenarios, NotesAreWrittenOnLevellingUpAndOnEnteringANamedRoom) {
  std::unique_ptr<captured_notes> file;
  std::vector<std::string> notes, lines;
  headless_result result = run_headless_script(
      "seed 6\ncharacter 0 0\noption auto_more on\noption birth_take_notes on\n"
      "mark notes\nset exp 100000\nexpect char_level 33\n"
      "set level 1\nset leaving 1\nkeys s\n"
      "mark room\nkeys s\nmark read\n",
      [&](const std::string &label) {
        if (label == "notes") {
          file = std::make_unique<captured_notes>();
        } else if (label == "room") {
          std::strcpy(notable_room_name, "試しの間");
          grid_info[player->row][player->col] |= GRID_SEALED;
        } else {
          notes = file->texts();
          lines = file->lines();
        }
      });
  file.reset();
  expect_no_failures(result);
  const std::vector<std::string> expected = {
      "レベル5になった。",  "レベル10になった。", "レベル15になった。", "レベル20になった。",
      "レベル25になった。", "レベル30になった。", "試しの間に入った。",
  };
  EXPECT_EQ(notes, expected);
  // The level-ups in the town, the room on level 1.
  ASSERT_EQ(lines.size(), expected.size());
  EXPECT_NE(lines[0].find("|  Town |"), std::string::npos) << lines[0];
  EXPECT_NE(lines.back().find("|     1 |"), std::string::npos) << lines.back();
}

TEST(wired_scenarios, AnItemInscribedToAskMakesTheCommandAskFirst) {
  std::vector<int> turns;
  // The worn ring is inscribed "^s": search asks first. "n" drops the command, "y" lets it run.
  const std::string question = "expect-row 0 " + cp932_to_utf8("本当ですか? [y/n]") + "\n";
  headless_result result = run_headless_script(
      "seed 8\ncharacter 0 0\nspeed-item 5\noption auto_more on\n"
      "mark inscribe\nkeys s\n" + question + "keys n\nmark refused\n"
      "keys s\n" + question + "keys y\nmark agreed\n",
      [&](const std::string &label) {
        if (label == "inscribe") {
          object_record &ring = inventory_slots[SLOT_LEFT_RING];
          ASSERT_NE(ring.kind, 0);
          ring.inscription = static_cast<int16_t>(intern_string("^s"));
        }
        turns.push_back(static_cast<int>(game_turn));
      });
  expect_no_failures(result);
  ASSERT_EQ(turns.size(), 3u);
  EXPECT_EQ(turns[1], turns[0]) << "a refused command takes no time";
  EXPECT_GT(turns[2], turns[1]) << "an agreed one is searched";
}

}  // namespace
