// Damage to the player, teleports of the player and of monsters, and bolt glyphs.
#include <cstring>
#include <string>
#include <vector>

#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "interface/message_log.h"
#include "interface/pref_file.h"
#include "monster_fixture.h"
#include "monsters/effect_glyphs.h"
#include "monsters/player_damage.h"
#include "monsters/teleport.h"
#include "player/options.h"
#include "player/player.h"

namespace {

// Checks damage_player, the teleport calls and the bolt glyph lookup by the changes they leave in
// shared state: the player record, monster_list, the grid arrays and the message log. The damage
// tests start from 100 of 100 hit points, so expected results follow by subtraction. The teleport
// tests mostly shape the level first, with granite or vault flags, to limit where a landing is
// possible, then compare positions before and after. Shared settings and glyph tables that a test
// changes are put back so that later tests don't inherit them.
class PlayerDamage : public MonsterWorld {
 protected:
  void SetUp() override {
    MonsterWorld::SetUp();
    player->max_hp = player->hp = 100;
  }
  void TearDown() override {
    // The warning level is a shared option, so a value left by the warning test would carry over
    // into later tests.
    options->hitpoint_warning_level = 0;
    MonsterWorld::TearDown();
  }
  // How often the low hit point warning and its bell were given.
  static int count_messages(const char *text, int type) {
    int n = 0;
    for (int age = 0; age < message_count(); age++) {
      if (std::string(message_text(age)) == text && message_type(age) == type) n++;
    }
    return n;
  }
};

TEST_F(PlayerDamage, InvulnerabilityStopsDamageBelow9000) {
  player->invulnerable_turns = 5;
  // The hit points must exceed 9000, or the hit that gets through would kill: 20000 - 9000 leaves
  // 11000.
  player->max_hp = player->hp = 20000;
  damage_player(8999, "x");
  EXPECT_EQ(player->hp, 20000);
  damage_player(9000, "x");
  EXPECT_EQ(player->hp, 11000);
}

TEST_F(PlayerDamage, DeathSetsTheFlagCauseAndLeaving) {
  // Both counters start above zero so that the later checks for 0 show they were cleared: resting
  // by the first hit, the recall by death.
  player->resting = 5;
  player->recall_turns = 30;
  damage_player(100, "ネズミ");
  EXPECT_FALSE(player->is_dead) << "exactly 0 hit points is alive";
  EXPECT_EQ(player->resting, 0);
  damage_player(1, "巨大な白いネズミの群れにかじられて何百回も何千回も繰り返し死んだ、とても長い長い長い原因の文章");
  EXPECT_TRUE(player->is_dead);
  EXPECT_TRUE(player->leaving);
  EXPECT_EQ(player->recall_turns, 0);
  // The cause is a long multibyte text; a length below the array size shows that what was stored
  // still ends inside died_from.
  EXPECT_LT(std::strlen(player->died_from), sizeof player->died_from);
  EXPECT_EQ(count_messages("あなたは死にました。", MSG_DEATH), 1);
  // The dead take no more damage.
  damage_player(50, "y");
  // The fatal hit took 0 to -1; had the extra 50 counted, this would be -51.
  EXPECT_EQ(player->hp, -1);
}

TEST_F(PlayerDamage, LowHitPointWarningAndItsBell) {
  // With a maximum of 100, level 5 puts the line at 50. A hit from 60 to 40 crosses it and gives
  // message and bell; one from 50 to 45 started on the line, so it gives the message alone.
  struct warn_case {
    int level, before, damage;
    bool warned, bell;
  } cases[] = {
      {5, 60, 20, true, true},   // from above the line of 50 to below it
      {5, 50, 5, true, false},   // from exactly on the line: no bell
      {5, 40, 5, true, false},   // below it already: the message again
      {5, 80, 20, false, false}, // still above
      {0, 10, 9, false, false},  // warning off
  };
  for (const warn_case &c : cases) {
    // A fresh log for each case keeps the counts at 0 or 1, whatever the previous hit reported.
    free_message_log();
    init_message_log();
    options->hitpoint_warning_level = static_cast<uint8_t>(c.level);
    player->hp = static_cast<int16_t>(c.before);
    damage_player(c.damage, "x");
    SCOPED_TRACE(std::to_string(c.before) + " - " + std::to_string(c.damage));
    EXPECT_EQ(count_messages("*** 警告:低ヒット・ポイント！ ***", MSG_HITPOINT_WARN), c.warned ? 1 : 0);
    EXPECT_EQ(count_messages("警告:低ヒット・ポイント！", MSG_BELL), c.bell ? 1 : 0);
  }
}

// A level of granite with the given floor grids.
class Teleports : public MonsterWorld {
 protected:
  // Leaves the outer border alone, and also each grid with a nonzero grid_monster, which covers
  // monsters and the player's -1. Assigning GRID_WALL replaces the other flags, so vault marks on
  // the filled grids are lost too.
  void fill_with_granite() {
    for (int y = 1; y < LEVEL_HEIGHT - 1; y++) {
      for (int x = 1; x < LEVEL_WIDTH - 1; x++) {
        if (grid_monster[y][x] == 0) {
          grid_terrain[y][x] = TERRAIN_GRANITE;
          grid_info[y][x] = GRID_WALL;
        }
      }
    }
  }
  // Clears the grid's flags along with its terrain, because a wall flag left by the granite fill
  // would contradict the new floor. Occupancy is not touched.
  void floor(int y, int x, int terrain = TERRAIN_FLOOR) {
    grid_terrain[y][x] = static_cast<uint8_t>(terrain);
    grid_info[y][x] = 0;
  }
};

TEST_F(Teleports, AMonsterNeverLandsOnAGlyphOrAMonsterTrap) {
  fill_with_granite();
  // A corridor of glyphs and traps with two plain floor grids far from the monster.
  for (int x = 1; x < LEVEL_WIDTH - 1; x++) floor(5, x, x % 2 ? TERRAIN_GLYPH : TERRAIN_MONSTER_TRAP_FIRST + 3);
  floor(5, 3);
  floor(5, 36);
  floor(5, 37);
  int m = add(RACE_ORC, 5, 3);
  // From column 3 the free plain floor in this row is 33 and 34 columns off, though the distance
  // asked for is only 2.
  for (int i = 0; i < 50; i++) {
    teleport_monster_away(m, 2);
    const monster_record &monster = monster_list[m];
    EXPECT_EQ(grid_terrain[monster.row][monster.col], TERRAIN_FLOOR);
    EXPECT_EQ(grid_monster[monster.row][monster.col], m);
  }
  // No grid at all to go to, and a distance past what the range allows: it stays.
  floor(5, 36, TERRAIN_GLYPH);
  floor(5, 37, TERRAIN_GLYPH);
  // The grid under the monster becomes a glyph as well, which leaves no plain floor in the row.
  floor(5, 3, TERRAIN_GLYPH);
  // This is a copy, not a reference; a reference would change with the record and the comparison
  // below would always hold.
  const monster_record before = monster_list[m];
  teleport_monster_away(m, 1000);
  EXPECT_EQ(monster_list[m].row, before.row);
  EXPECT_EQ(monster_list[m].col, before.col);
  expect_list_consistent();
}

TEST_F(Teleports, ThePlayerNeverLandsInAVaultOrOnAnOccupiedGrid) {
  for (int y = 1; y < LEVEL_HEIGHT - 1; y++) {
    // The flag is added with OR so that the other flags of columns 1 to 19 stay as they were.
    for (int x = 1; x < 20; x++) grid_info[y][x] |= GRID_VAULT;
  }
  add(RACE_ORC, 10, 30);
  for (int i = 0; i < 100; i++) {
    teleport_player_away(10);
    EXPECT_FALSE(grid_info[player->row][player->col] & GRID_VAULT);
    // The value -1 marks the player's own grid, so this shows both that the grid arrays follow the
    // move and that no monster index was overwritten there.
    EXPECT_EQ(grid_monster[player->row][player->col], -1);
  }
  // Nowhere to go.
  fill_with_granite();
  // By now the interior is granite except under the player and the orc, so neither call below has
  // a grid to offer.
  int y = player->row, x = player->col;
  teleport_player_away(10);
  teleport_player_to_grid(3, 3);
  EXPECT_EQ(player->row, y);
  EXPECT_EQ(player->col, x);
}

TEST_F(Teleports, TeleportToAPointAndAMonsterToThePlayer) {
  teleport_player_to_grid(4, 30);
  // The target is approximate: a landing up to 2 grids from it is accepted.
  EXPECT_LE(grid_distance(player->row, player->col, 4, 30), 2);
  int m = add(RACE_ORC, 15, 5);
  // The monster is named by its grid, not by its index; m still finds its record afterwards. It
  // starts at least 23 columns from the player, so a distance of 2 to 4 proves that it moved.
  teleport_monster_to_grid(15, 5, player->row, player->col);
  int d = grid_distance(monster_list[m].row, monster_list[m].col, player->row, player->col);
  EXPECT_GE(d, 2);
  EXPECT_LE(d, 4);
}

TEST_F(Teleports, LevelTeleportDirections) {
  // Each case leaves a single outcome, so no random choice of direction can upset it: ironman
  // stays, level 0 can only go down and the deepest level only up.
  struct level_case {
    bool ironman;
    int from, to;
    const char *message;
  } cases[] = {
      {true, 3, 3, "何も起こらなかった。"},
      {false, 0, 1, "あなたは床を突き破って沈んでいく。"},
      {false, DEEPEST_LEVEL_NUMBER, DEEPEST_LEVEL_NUMBER - 1, "あなたは天井を突き破って宙へ浮いていく。"},
  };
  for (const level_case &c : cases) {
    free_message_log();
    init_message_log();
    set_option(OPT_ADULT_IRONMAN, c.ironman);
    player->level_number = static_cast<int16_t>(c.from);
    // A successful case sets this flag, so it must be cleared for the next case to show its own
    // result.
    player->leaving = 0;
    teleport_player_level(true);
    EXPECT_EQ(player->level_number, c.to);
    EXPECT_EQ(player->leaving != 0, !c.ironman);
    EXPECT_EQ(messages().front(), c.message);
  }
  set_option(OPT_ADULT_IRONMAN, false);
}

TEST_F(Teleports, BoltGlyphsByDirectionAndColorClass) {
  uint8_t saved_chars[256], saved_attrs[256];
  std::memcpy(saved_chars, effect_glyph_chars, 256);
  std::memcpy(saved_attrs, effect_glyph_attrs, 256);
  // Each entry holds its own index as character and 255 minus it as attribute, so a glyph reveals
  // which entry was read. A step of (0,1) in class 6 gives 64 + 6 = 70 and attribute 185.
  for (int i = 0; i < 256; i++) {
    effect_glyph_chars[i] = static_cast<uint8_t>(i);
    effect_glyph_attrs[i] = static_cast<uint8_t>(255 - i);
  }
  EXPECT_EQ(effect_color_class(3), 10);
  EXPECT_EQ(effect_color_class(29), 13);
  EXPECT_EQ(effect_color_class(2), 1);
  // Opposite diagonals share an entry, and a step longer than one grid, such as (2,1), falls back
  // to the entry for no movement.
  struct glyph_case {
    int dy, dx, entry;
  } cases[] = {{0, 0, 48}, {0, 1, 64}, {1, 0, 80}, {-1, 1, 96}, {1, -1, 96}, {1, 1, 112}, {2, 1, 48}};
  for (const glyph_case &c : cases) {
    effect_glyph g = bolt_glyph_for_direction(17, 5, 5 + c.dy, 5, 5 + c.dx);  // class 6
    EXPECT_EQ(static_cast<uint8_t>(g.ch), c.entry + 6) << c.dy << "," << c.dx;
    EXPECT_EQ(g.attr, 255 - (c.entry + 6));
  }
  uint8_t mode = 3;
  dungeon_links.graphics_mode = &mode;
  EXPECT_EQ(static_cast<uint8_t>(bolt_glyph_for_direction(17, 5, 6, 5, 5).ch), 64 + 17 + 1);
  EXPECT_EQ(static_cast<uint8_t>(bolt_glyph_for_direction(17, 5, 5, 5, 5).ch), 17);
  EXPECT_EQ(static_cast<uint8_t>(bolt_glyph_for_direction(70, 5, 5, 5, 6).ch), 128);
  // The link points at a local variable, so it must be cleared before the test returns.
  dungeon_links.graphics_mode = nullptr;
  std::memcpy(effect_glyph_chars, saved_chars, 256);
  std::memcpy(effect_glyph_attrs, saved_attrs, 256);
}

}  // namespace
