// Seeded random play through the whole game: characters of every class type random commands,
// with random items and answers, in the town and on a dungeon level. Whatever they type, the
// game keeps running (no crash, no exception out of a command), and no screen ever shows half
// of a double-byte character.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "headless_game.h"
#include "support/memory.h"
#include "terminal/term.h"

namespace {

constexpr int CLASS_COUNT = 8;
constexpr int RACE_COUNT = 12;
// Potions, scrolls, a wand, a rod, a staff, a sling and its shots, the first books.
constexpr int GIVEN_KINDS[] = {347, 368, 309, 310, 313, 257, 293, 226, 59, 65, 433, 443};

// One random command's keys, in the script's key notation.
std::string random_command(std::mt19937 &random) {
  auto pick = [&](const std::string &from) { return from[random() % from.size()]; };
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  const std::string directions = "12346789";
  const std::string items = "abcdefgh";
  const int roll = random() % 100;
  std::string keys;
  if (roll < 25) {
    keys.assign(1 + random() % 4, pick(directions));
  } else if (roll < 33) {
    keys = std::string(1, pick(".;")) + pick(directions);
  } else if (roll < 50) {
    keys = std::string(1, pick("qrEFwtdkGbIK{")) + pick(items);
    if (chance(30)) keys += chance(50) ? "\\r" : "y";
  } else if (roll < 62) {
    keys = std::string(1, pick("azuvf")) + pick(items) + (chance(50) ? "'" : std::string(1, pick(directions)));
  } else if (roll < 68) {
    keys = std::string(1, pick("mp")) + pick("abc") + pick("abcdefg") + "'";
  } else if (roll < 74) {
    keys = std::string(1, pick("ocDTB+jU")) + pick(directions);
  } else if (roll < 80) {
    keys = std::string(1, pick("lx*LMCi~e/h|RSs,g<>")) + pick("abc123 ") + "\\e";
  } else {
    const std::string any = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPRSTUVWYZ0123456789{}[]()<>,.;:'\"/?!@#$%&*+-=_|~`";
    for (int n = 1 + random() % 4; n > 0; n--) {
      if (chance(10))
        keys += "\\e";
      else if (chance(8))
        keys += "\\r";
      else if (chance(4))
        keys += std::string("^") + pick("ABCDEFGHIJKLMNOPRSTUVWYZ");  // not ^Q or ^X
      else
        keys += pick(any);
    }
  }
  return keys;
}

std::string random_script(unsigned seed, int race, int player_class, bool dungeon) {
  std::mt19937 random(seed);
  std::string script = "seed " + std::to_string(seed) + "\ncharacter " + std::to_string(race) + " " +
                       std::to_string(player_class) + "\nstats 18\noption auto_more on\nset gold 5000\n";
  for (int kind : GIVEN_KINDS)
    if (random() % 3 == 0) script += "give-object " + std::to_string(kind) + " " + std::to_string(1 + random() % 3) + "\n";
  script += "set exp " + std::to_string(random() % 20000) + "\n";
  if (dungeon) script += "walk-to down-stairs\nkeys >\n";
  for (int line = 0; line < 60; line++) {
    std::string keys;
    for (int n = 1 + random() % 4; n > 0; n--) keys += random_command(random);
    script += "keys " + keys + "\n";
    // Escapes of their own: a bell would flush them with the keys typed before them.
    if (random() % 2 == 0) script += "keys \\e\\e\\e\n";
    script += "mark screen\n";
  }
  return script;
}

// The first broken double-byte cell of the main screen, described, or empty.
std::string broken_pair_on_screen() {
  const term_record *term = term_list[0];
  const term_screen *screen = term->current_screen;
  for (int y = 0; y < term->height; y++)
    for (int x = 0; x < term->width; x++) {
      if (screen->attributes[y][x] & 0x80) continue;  // a tile
      const uint8_t pair = screen->pair_flags[y][x];
      const bool lead = is_sjis_lead_byte(static_cast<uint8_t>(screen->characters[y][x]));
      bool broken = false;
      if (pair & TERM_PAIR_FIRST)
        broken = !lead || x + 1 >= term->width || !(screen->pair_flags[y][x + 1] & TERM_PAIR_SECOND);
      else if (pair & TERM_PAIR_SECOND)
        broken = x == 0 || !(screen->pair_flags[y][x - 1] & TERM_PAIR_FIRST);
      else
        broken = lead;
      if (broken) return "row " + std::to_string(y) + " column " + std::to_string(x);
    }
  return "";
}

TEST(random_play, EveryClassPlaysRandomCommandsInTownAndDungeon) {
  for (int player_class = 0; player_class < CLASS_COUNT; player_class++)
    for (bool dungeon : {false, true}) {
      const unsigned seed = 1000 + player_class * 2 + dungeon;
      const std::string script = random_script(seed, (player_class * 5 + dungeon) % RACE_COUNT, player_class, dungeon);
      std::string broken;
      headless_result result = run_headless_script(script, [&](const std::string &) {
        if (broken.empty()) broken = broken_pair_on_screen();
      });
      EXPECT_EQ(broken, "") << "seed " << seed;
      for (const std::string &failure : result.failures) {
        // A walk may find no way and a script may end inside a prompt it cannot leave; nothing
        // else may go wrong.
        const bool allowed = failure == "the script ran dry" || failure.find("no way to") != std::string::npos;
        EXPECT_TRUE(allowed) << "seed " << seed << ": " << failure;
      }
    }
}

}  // namespace
