// Whole games with magic through the headless driver: a mage studies Magic Missile and kills
// a monster with it; a priest prays for healing; a monster breathes fire and burns scrolls in
// the pack; a summoner calls its kin; an earthquake and a destruction leave a sound level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "dungeon/grid.h"
#include "headless_game.h"
#include "interface/message_log.h"
#include "monsters/area_effects.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "player/player.h"
#include "testing/world/scenario_support.h"

namespace {

// Indexes into the game's data tables: races for place-monster and monster_list, kinds for
// give-object. The scripts and the expected messages hold only while these entries keep their
// numbers.
constexpr int KOBOLD_WHELP = 29, FLAME_DARTER = 123, ORC_BLOOD_PRIEST = 356;
constexpr int FIRST_MAGIC_BOOK = 433, FIRST_PRAYER_BOOK = 443;
constexpr int SCROLL_KINDS[3] = {309, 310, 324};  // phase door, teleportation, light

// Slots start at 1 and the high-water mark is one past the last used slot. Race 0 marks an empty
// slot, so it is no race to ask for.
int count_of_race(int race) {
  int n = 0;
  for (int m = 1; m < monster_list_high_water; m++) n += monster_list[m].race == race;
  return n;
}

// Adds up the items of each stack, not the stacks: three stacks of 40 scrolls count as 120.
int pack_count_of_tval(int tval) {
  int n = 0;
  for (int slot = 0; slot < INVENTORY_PACK_SLOTS; slot++)
    if (inventory_slots[slot].kind && inventory_slots[slot].tval == tval) n += inventory_slots[slot].number;
  return n;
}

// Every monster and object of the level on a grid it may hold, and the lists agreeing with
// the grids; an empty text when sound.
std::string check_level() {
  int live = 0;
  // Goes through the whole list rather than up to the high-water mark, so that a monster left
  // beyond the mark is found too.
  for (int m = 1; m < monster_list_size; m++) {
    const monster_record &monster = monster_list[m];
    if (!monster.race) continue;
    live++;
    const std::string where = "monster " + std::to_string(m);
    // Has to come before the lookups below, which use the position as an array index.
    if (!grid_in_bounds(monster.row, monster.col)) return where + " outside the level";
    if (grid_monster[monster.row][monster.col] != m) return where + " not on its grid";
    const monster_race &race = monster_race_array[monster.race];
    // Only races that pass through or destroy walls may stand in one.
    if ((grid_info[monster.row][monster.col] & GRID_WALL) && !(race.flags[1] & (RF2_PASS_WALL | RF2_KILL_WALL)))
      return where + " inside rock";
  }
  if (live != live_monster_count) return "the monster count";
  int objects = 0;
  // Covers the full arrays, not just the current level's size, so that leftovers outside the level
  // are noticed.
  for (int y = 0; y < MAX_LEVEL_HEIGHT; y++) {
    for (int x = 0; x < MAX_LEVEL_WIDTH; x++) {
      // The player's own grid holds -1, so only positive values name a monster slot.
      const int m = grid_monster[y][x];
      if (m > 0 && !monster_list[m].race) return "a grid names an empty monster slot";
      for (int i = grid_object[y][x], n = 0; i > 0; i = object_list[i].next, n++) {
        // A pile cannot be longer than the object list, so a higher count means that the links run
        // in a circle. Without this stop the walk would never end.
        if (n > object_list_size) return "a broken pile";
        if (object_list[i].row != y || object_list[i].col != x) return "an object off its grid";
        if (grid_info[y][x] & GRID_WALL) return "an object inside rock";
        objects++;
      }
    }
  }
  // Carried objects lie in no floor pile and are reached only through their monster. They join the
  // same total, and an empty monster slot counts as carrying nothing.
  for (int m = 1; m < monster_list_size; m++)
    for (int i = monster_list[m].race ? monster_list[m].first_carried : 0, n = 0; i > 0; i = object_list[i].next, n++) {
      if (n > object_list_size) return "a broken carried pile";
      objects++;
    }
  // Fails both for an object that no pile reaches and for one counted twice.
  if (objects != live_object_count) return "the object count: " + std::to_string(objects) + " in piles, " +
                                            std::to_string(live_object_count) + " listed";
  if (grid_info[player->row][player->col] & GRID_WALL) return "the player inside rock";
  if (grid_monster[player->row][player->col] != -1) return "the player's grid";
  return "";
}

// The player stands at the west end of a two-row hall, with a clear line east for the monsters
// placed in the same row.
const char *const HALL = "map XXXXXXXXXXXX\nmap X@.........X\nmap X..........X\nmap XXXXXXXXXXXX\nmap-install\n";

TEST(magic_scenarios, AMageStudiesMagicMissileAndKillsAMonsterWithIt) {
  // The six casts in direction 6 run along the row in which the whelp is placed, so that no single
  // missile has to kill. The 500 hit points keep the mage alive meanwhile.
  const std::string script = std::string("seed 5\ncharacter 0 1\nstats 18\noption auto_more on\n") + HALL +
                             "set exp 900\nset hp 500\ngive-object " + std::to_string(FIRST_MAGIC_BOOK) +
                             "\nkeys Gaa\nmark studied\nplace-monster " + std::to_string(KOBOLD_WHELP) +
                             " 0 4\nset mana 40\n" + repeat_text("keys maa6\n", 6) + "mark cast\n";
  std::vector<std::string> marks;
  headless_result result = run_headless_script(script, [&](const std::string &label) {
    // The checks sit in the callback and would be skipped without a word if a mark were not
    // reached; the list compared at the end rules that out.
    marks.push_back(label);
    if (label == "studied") {
      EXPECT_TRUE(player->spell_state[0] & SPELL_LEARNED);
      EXPECT_TRUE(message_was_logged("マジック・ミサイルの呪文を学んだ。"));
    } else {
      EXPECT_EQ(count_of_race(KOBOLD_WHELP), 0) << "killed by the missiles";
      EXPECT_TRUE(player->spell_state[0] & SPELL_CAST);
      EXPECT_LT(player->mana, 40);
    }
  });
  EXPECT_TRUE(result.failures.empty()) << result.failures.front() << result.output;
  EXPECT_EQ(marks, (std::vector<std::string>{"studied", "cast"}));
}

TEST(magic_scenarios, APriestPraysForHealing) {
  // Each "Ga" learns one prayer, so two are needed before "pab" can pray the second of the book.
  // Hit points of 5 leave room for the healing to show.
  const std::string script = std::string("seed 6\ncharacter 0 2\nstats 18\noption auto_more on\n") + HALL +
                             "set exp 900\ngive-object " + std::to_string(FIRST_PRAYER_BOOK) +
                             "\nkeys Ga\nkeys Ga\nmark studied\nset hp 5\nset mana 40\nkeys pab\nmark prayed\n";
  int hp_before = 0;
  headless_result result = run_headless_script(script, [&](const std::string &label) {
    if (label == "studied") {
      // Index 1 is the second prayer, which is learned last here and is the one prayed below.
      EXPECT_TRUE(player->spell_state[1] & SPELL_LEARNED) << "both first prayers learned";
      return;
    }
    (void)hp_before;
    EXPECT_GT(player->hp, 5) << "Cure Light Wounds healed";
    // The wording depends on how the healing turns out, so any of the three messages will do.
    EXPECT_TRUE(message_was_logged("気分が良くなった。") || message_was_logged("少し気分が良くなった。") ||
                message_was_logged("とても気分が良くなった。"));
    EXPECT_LT(player->mana, 40);
  });
  EXPECT_TRUE(result.failures.empty()) << result.failures.front() << result.output;
}

TEST(magic_scenarios, AFireBreathBurnsScrollsInThePack) {
  std::string script = std::string("seed 7\ncharacter 0 0\noption auto_more on\n") + HALL + "set hp 2000\n";
  // Three kinds at 40 each give the 120 scrolls asserted at the first mark, a pack large enough
  // for a burn to show.
  for (int kind : SCROLL_KINDS) script += "give-object " + std::to_string(kind) + " 40\n";
  script += "place-monster " + std::to_string(FLAME_DARTER) + " 0 5\nmark ready\n" +
            repeat_text("keys s\nmark turn\n", 30) + "mark end\n";
  int scrolls_before = 0;
  bool breathed = false;
  headless_result result = run_headless_script(script, [&](const std::string &label) {
    // Looked up again at every mark, since the darter may be gone by then; 0 means that there is
    // none.
    const int darter = first_monster_of_race(FLAME_DARTER);
    if (label == "ready") {
      scrolls_before = pack_count_of_tval(TVAL_SCROLL);
      // A failed ASSERT returns from this callback only; the script itself runs on.
      ASSERT_EQ(scrolls_before, 120);
    }
    // Renewed at every mark until a breath is seen, because one sure spell roll need not choose
    // the breath.
    if (darter && !breathed) {
      // A strong breather: many hit points, and its next spell roll succeeds.
      monster_list[darter].hp = monster_list[darter].max_hp = 1000;
      monster_list[darter].state |= MONSTER_STATE_SURE_SPELL;
    }
    // Comes before the check for the end, so that a breath in the very last turn still counts.
    if (message_was_logged("炎の飛びトンボが火炎のブレスを吐いた。")) breathed = true;
    if (label == "end") {
      EXPECT_TRUE(breathed);
      EXPECT_LT(pack_count_of_tval(TVAL_SCROLL), scrolls_before) << "some scrolls burned";
      EXPECT_LT(player->hp, 2000);
    }
  });
  EXPECT_TRUE(result.failures.empty()) << result.failures.front() << result.output;
}

TEST(magic_scenarios, ASummonerCallsItsKin) {
  // The character first goes to level 5, and the hall is then installed over that level. Each of
  // the 40 turns has its mark before the key, so the first mark sees the level before the priest
  // has acted.
  std::string script = std::string("seed 8\ncharacter 0 0\noption auto_more on\nset level 5\nset leaving 1\n"
                                   "keys \\e\nset feeling_known 1\n") +
                       "map XXXXXXXXXXXXXXXXX\nmap X@..............X\nmap X...............X\nmap X...............X\n"
                       "map XXXXXXXXXXXXXXXXX\nmap-install\nset hp 3000\nplace-monster " +
                       std::to_string(ORC_BLOOD_PRIEST) + " 1 8\n" + repeat_text("mark turn\nkeys s\n", 40) + "mark end\n";
  // A negative value means not counted yet; the first mark replaces it with the orcs present at
  // the start.
  int orcs_before = -1;
  bool summoned = false;
  headless_result result = run_headless_script(script, [&](const std::string &label) {
    player->hp = 3000;  // the priest's wounds must not end the game
    const int priest = first_monster_of_race(ORC_BLOOD_PRIEST);
    // Counted by symbol and not by race, as the summoned kin may be of other races than the
    // priest.
    int orcs = 0;
    for (int m = 1; m < monster_list_high_water; m++)
      if (monster_list[m].race && monster_race_array[monster_list[m].race].default_char == 'o') orcs++;
    if (orcs_before < 0) orcs_before = orcs;
    // Set again before every turn, so that the priest has many chances to pick the summoning.
    if (priest) monster_list[priest].state |= MONSTER_STATE_SURE_SPELL;
    if (message_was_logged("オークの血の祭司が魔法で仲間を召喚した。")) summoned = true;
    if (label == "end") {
      EXPECT_TRUE(summoned);
      EXPECT_GT(orcs, orcs_before) << "kin of the same symbol came";
      // The arrivals must have been entered in the grids and the count as properly as any other
      // monster.
      EXPECT_EQ(check_level(), "");
    }
  });
  EXPECT_TRUE(result.failures.empty()) << result.failures.front() << result.output;
}

TEST(magic_scenarios, AnEarthquakeAndADestructionLeaveASoundLevel) {
  std::string script = std::string("seed 9\ncharacter 0 0\noption auto_more on\n");
  // Uses a newly made level for each of six depths, so that both effects meet different layouts,
  // monsters and objects. The searches between the marks let the game run on over the changed
  // ground.
  for (int level = 1; level <= 6; level++)
    script += "set level " + std::to_string(level) + "\nset leaving 1\nkeys \\e\nset feeling_known 1\nset hp 3000\n"
              "mark quake\nkeys s\nmark wreck\nkeys s\n";
  int checked = 0;
  headless_result result = run_headless_script(script, [&](const std::string &label) {
    const int monsters = live_monster_count;
    // A level already unsound here would put the blame on the wrong effect. The ASSERT then leaves
    // the callback before the effect, and the total at the end falls short as well.
    ASSERT_EQ(check_level(), "") << "before the " << label;
    if (label == "quake") {
      // Called straight from the callback rather than through a spell or scroll, so the result
      // depends on no casting roll.
      earthquake_around_point(player->row, player->col, 12);
    } else {
      wreck_area_around_point(player->row, player->col, 15);
    }
    EXPECT_EQ(check_level(), "") << "after the " << label << " on level " << player->level_number;
    // Either effect may remove monsters but must not add one.
    EXPECT_LE(live_monster_count, monsters);
    checked++;
  });
  EXPECT_TRUE(result.failures.empty()) << result.failures.front() << result.output;
  // Six levels with two marks each; a smaller number means that a mark was missed or a check gave
  // up early.
  EXPECT_EQ(checked, 12);
}

}  // namespace
