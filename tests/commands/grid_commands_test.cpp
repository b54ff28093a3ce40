// Opening, closing, bashing and spiking doors, tunnelling, disarming traps, chests and the
// alter command, in a whole game.
#include <set>
#include <string>
#include <vector>

#include "commands/chests.h"
#include "commands/grid_commands.h"
#include "commands/movement.h"
#include "commands/theft_and_traps.h"
#include "data/object_records.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "game/game_state.h"
#include "interface/message_log.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "testing/world/game_world.h"

namespace {

class grid_commands : public game_world {
 protected:
  void SetUp() override {
    // The base class has to set up the game before a level can be drawn into it. In the map the
    // player stands at row 3, column 5, which makes column 6 the grid to the east.
    game_world::SetUp();
    // The player in a room, a wall of granite to the north, floor around.
    draw_level({"XXXXXXXXXXX",
                "X#########X",
                "X.........X",
                "X....@....X",
                "X.........X",
                "XXXXXXXXXXX"});
  }
  static std::string last() { return messages(1).empty() ? "" : messages(1)[0]; }
  static bool logged_containing(const std::string &text) {
    // Only the latest 20 messages are searched, so text from far back in a long test is not found.
    for (const std::string &message : messages(20))
      if (message.find(text) != std::string::npos) return true;
    return false;
  }
  // Sets the grid east of the player (row 3, column 6) and aims the next command there.
  static void east_is(int code) {
    set_grid_terrain(3, 6, code);
    grid_info[3][6] |= GRID_REMEMBERED;
    player->command_direction = 6;
    // Clearing the energy here lets a test read the cost of the one command that follows, with
    // nothing left from the command before.
    player->energy_used = 0;
  }
  static int east() { return grid_terrain[3][6]; }
  // A chest lying east of the player, of that sval and pval, known when asked.
  static int chest_east(int sval, int pval, bool known) {
    object_record chest = make_object(TVAL_CHEST, sval);
    chest.pval = static_cast<int16_t>(pval);
    chest.extra_type = 1;  // gold
    if (known) chest.state |= OBJECT_STATE_KNOWN;
    player->command_direction = 6;
    // The result is the index in object_list, through which the tests look at the chest after a
    // command.
    return drop_at(3, 6, chest);
  }
  // Counts the objects lying on the whole level apart from chests. A stack counts as one whatever
  // its number, so this measures how many things a chest spilled.
  static int objects_in_room() {
    int count = 0;
    for (int y = 0; y < player->level_height; y++)
      for (int x = 0; x < player->level_width; x++)
        for (object_record *o = first_object_at_grid(y, x); o; o = next_object_in_pile(o))
          if (o->tval != TVAL_CHEST) count++;
    return count;
  }
};

TEST_F(grid_commands, DoorsOpenUnlessJammedAndLocksYieldToSkill) {
  east_is(TERRAIN_CLOSED_DOOR);
  cmd_open();
  EXPECT_EQ(east(), TERRAIN_OPEN_DOOR);
  EXPECT_EQ(player->energy_used, 100);

  // A stuck door does not open, but the try still costs a full turn, unlike the refusals of the
  // next test.
  east_is(TERRAIN_STUCK_DOOR_FIRST + 2);
  cmd_open();
  EXPECT_EQ(last(), "ドアはがっちりと閉じられているようだ。");
  EXPECT_EQ(east(), TERRAIN_STUCK_DOOR_FIRST + 2);
  EXPECT_EQ(player->energy_used, 100);

  east_is(TERRAIN_LOCKED_DOOR_LAST);
  player->skill_disarm = 250;
  // The experience is noted just before the command, so the check below sees only the single point
  // given for the lock.
  const int32_t exp = player->exp;
  cmd_open();
  EXPECT_EQ(east(), TERRAIN_OPEN_DOOR);
  EXPECT_TRUE(message_logged("鍵をはずした。"));
  EXPECT_EQ(player->exp, exp + 1);

  // A lock of power 7 against a skill of 20 opens two times in a hundred.
  player->skill_disarm = 20;
  int opened = 0;
  for (int i = 0; i < 5000; i++) {
    east_is(TERRAIN_LOCKED_DOOR_LAST);
    player->skill_disarm = 20;  // the experience of each success would raise it
    open_door_at(3, 6);
    if (east() == TERRAIN_OPEN_DOOR) opened++;
  }

  // Two in a hundred of 5000 tries is about 100 openings. The spread is near 10, so bounds of 50
  // and 170 leave plenty of room for chance.
  EXPECT_GT(opened, 50);
  EXPECT_LT(opened, 170);
}

TEST_F(grid_commands, RefusalsCostNoTurn) {
  const struct {
    void (*command)();
    int code;
    bool remembered;
    const char *text;
  } rows[] = {
      {cmd_open, TERRAIN_FLOOR, true, "そこには開けるものが見当たらない。"},
      {cmd_open, TERRAIN_CLOSED_DOOR, false, "そこには何も見当たらない。"},
      {cmd_close, TERRAIN_CLOSED_DOOR, true, "そこには閉じるものが見当たらない。"},
      {cmd_disarm, TERRAIN_FLOOR, true, "そこには解除するものが見当たらない。"},
      {cmd_bash, TERRAIN_OPEN_DOOR, true, "そこには体当たりするものが見当たらない。"},
      {cmd_tunnel, TERRAIN_FLOOR, true, "そこには掘るものが見当たらない。"},
  };
  for (const auto &r : rows) {
    east_is(r.code);
    // east_is marks the grid as remembered, so the mark is taken off again for the row that needs
    // an unknown grid. The cast is there because ~ widens the value to int.
    if (!r.remembered) grid_info[3][6] &= static_cast<uint16_t>(~GRID_REMEMBERED);
    r.command();
    EXPECT_EQ(last(), r.text);
    EXPECT_EQ(player->energy_used, 0) << world_utf8(r.text);
  }
  // Six rows log six messages, and age 0 is the newest, so age 5 is the refusal of the first row,
  // cmd_open on floor.
  EXPECT_EQ(message_type(5), MSG_NOTHING_TO_OPEN);
}

TEST_F(grid_commands, AConfusedPlayerNeverTurnsFloorIntoADoor) {
  // Confusion can turn the command to another grid. With 60 tries the closing should often land on
  // floor or wall, which must stay as it was.
  player->confused_turns = 100;
  std::set<int> changed;
  for (int i = 0; i < 60; i++) {
    east_is(TERRAIN_OPEN_DOOR);
    cmd_close();
    EXPECT_EQ(player->energy_used, 100);
    // Looks at the inner grids, rows 1 to 4 and columns 1 to 9, without the door itself. Row 1
    // must still be granite and the others floor. A changed grid is kept as row * 100 + column, so
    // row 2, column 4 would be 204.
    for (int y = 1; y < 5; y++)
      for (int x = 1; x < 10; x++)
        if ((y != 3 || x != 6) && grid_terrain[y][x] != (y == 1 ? TERRAIN_GRANITE : TERRAIN_FLOOR)) changed.insert(y * 100 + x);
  }
  EXPECT_TRUE(changed.empty());
}

TEST_F(grid_commands, ClosingAndBashing) {
  east_is(TERRAIN_BROKEN_DOOR);
  cmd_close();
  EXPECT_EQ(last(), "ドアは壊れてしまっている。");
  east_is(TERRAIN_OPEN_DOOR);
  cmd_close();
  EXPECT_EQ(east(), TERRAIN_CLOSED_DOOR);

  // A strong character breaks or opens the door at once; a weak one mostly bounces off.
  make_character(0, 0, 18);
  player->stat_cur[STAT_STR] = 18 + 220;
  // Writing stat_cur alone is not enough: the flag asks for the bonuses to be worked out again,
  // and settle() has to run before the bash uses them.
  player->pending_update_flags |= update_bonuses;
  settle();
  east_is(TERRAIN_CLOSED_DOOR);
  cmd_bash();
  EXPECT_TRUE(east() == TERRAIN_OPEN_DOOR || east() == TERRAIN_BROKEN_DOOR);
  EXPECT_TRUE(message_logged("ドアを壊した！"));
  EXPECT_EQ(extra_noise_next_turn, 9000);

  make_character(0, 0, 3);
  int held = 0, fell = 0, broke = 0;
  for (int i = 0; i < 400; i++) {
    east_is(TERRAIN_STUCK_DOOR_LAST);
    // The paralysis of an earlier fall is cleared first, or the next round would count the same
    // fall again.
    set_paralyzed_turns(0);
    const bool again = bash_door_at(3, 6);
    // The door is looked at first, so a round in which it gave way counts as broken whatever else
    // happened. The other rounds are falls of 2 or 3 turns or tries that may go on.
    if (east() != TERRAIN_STUCK_DOOR_LAST) broke++;
    else if (player->paralyzed_turns >= 2 && player->paralyzed_turns <= 3) fell++;
    else if (again) held++;
  }
  // The three counts must add up to all 400 rounds, which shows that no other outcome occurs.
  EXPECT_EQ(held + fell + broke, 400);
  // One in a hundred of 400 rounds is about 4, so the limit of 20 is far out of the reach of
  // chance.
  EXPECT_LT(broke, 20) << "the strongest door gives way to the weakest one time in a hundred";
  EXPECT_GT(fell, 0);
}

TEST_F(grid_commands, SpikesJamDoorsAndAreUsedUp) {
  east_is(TERRAIN_CLOSED_DOOR);
  cmd_spike();
  EXPECT_EQ(last(), "くさびを持っていない！");
  EXPECT_EQ(player->energy_used, 0);

  carry(make_object(TVAL_SPIKE, 0, 3));
  const struct {
    // A plain closed door becomes 41, while a locked door goes straight to 47. A door at 46 moves
    // up by one.
    int from, to;
  } rows[] = {{TERRAIN_CLOSED_DOOR, 41}, {TERRAIN_LOCKED_DOOR_LAST, 47}, {46, 47}};
  for (const auto &r : rows) {
    east_is(r.from);
    cmd_spike();
    EXPECT_EQ(east(), r.to) << r.from;
  }
  EXPECT_EQ(player->pack_count, 0) << "three spikes for three doors";
  carry(make_object(TVAL_SPIKE, 0, 1));
  // 47 is the top of the scale: another spike must not push the code on into the next kind of
  // terrain.
  east_is(47);
  cmd_spike();
  EXPECT_EQ(east(), 47);
}

TEST_F(grid_commands, TunnellingByTerrain) {
  // Granite with a digging skill of 40 never gives way.
  player->skill_digging = 40;
  for (int i = 0; i < 300; i++) {
    east_is(TERRAIN_GRANITE);
    // The return value true means that the digging may go on. It must come back each time, since
    // the wall does not give way.
    EXPECT_TRUE(tunnel_through_grid(3, 6));
  }
  // rfind with position 0 asks only whether the message starts with this text, so whatever follows
  // it does not matter.
  EXPECT_EQ(last().rfind("花崗岩の壁に穴を掘っている。", 0), 0u);
  EXPECT_EQ(extra_noise_next_turn, 1000);

  // A skill this high gets through on the first try, so one command is enough for the vein and for
  // the rubble.
  player->skill_digging = 2000;
  east_is(TERRAIN_MAGMA_TREASURE);
  cmd_tunnel();
  EXPECT_EQ(east(), TERRAIN_FLOOR);
  EXPECT_EQ(last(), "何かを発見した！");
  ASSERT_NE(grid_object[3][6], 0);
  EXPECT_EQ(object_list[grid_object[3][6]].tval, TVAL_GOLD);

  east_is(TERRAIN_RUBBLE);
  // Unlinks the gold left by the vein, so the rubble starts on a grid without objects.
  grid_object[3][6] = 0;
  cmd_tunnel();
  EXPECT_TRUE(message_logged("岩石をくずした。"));
  EXPECT_EQ(east(), TERRAIN_FLOOR);

  east_is(TERRAIN_PERMANENT_EDGE);
  // Permanent rock is refused with a message of its own, yet the try costs a turn, unlike
  // tunnelling into floor.
  cmd_tunnel();
  EXPECT_EQ(last(), "この岩は硬すぎて掘れないようだ。");
  EXPECT_EQ(player->energy_used, 100);
  EXPECT_EQ(east(), TERRAIN_PERMANENT_EDGE);
}

TEST_F(grid_commands, DisarmingFloorTrapsAndOwnTraps) {
  east_is(TERRAIN_MONSTER_TRAP_FIRST);
  // The trap was put down as bare terrain, which does not count it, so the counter is set by hand
  // for the command to bring back to 0.
  player_monster_trap_count = 1;
  // With no skill at all the player's own trap still comes up, and it gives no experience.
  player->skill_disarm = 0;
  const int32_t exp = player->exp;
  cmd_disarm();
  EXPECT_EQ(east(), TERRAIN_FLOOR);
  EXPECT_EQ(player_monster_trap_count, 0);
  EXPECT_EQ(player->exp, exp);

  player->level_number = 8;
  player->skill_disarm = 250;
  east_is(TERRAIN_TRAP_FIRST + 3);
  cmd_disarm();
  EXPECT_EQ(east(), TERRAIN_FLOOR);
  EXPECT_TRUE(logged_containing("を解除した。"));
  // The division drops the remainder: a depth of 30, for example, would give 7 + 5 = 12 points.
  EXPECT_EQ(player->exp, exp + level_number_to_depth(8) / 4 + 5);
}

TEST_F(grid_commands, TheChestTrapTableReadsTheLastRowPastItsEnd) {
  EXPECT_EQ(chest_trap_bits(0), 0);
  EXPECT_EQ(chest_trap_bits(15), CHEST_TRAP_SUMMON | CHEST_TRAP_LOSE_CON);
  // The sign is ignored in the lookup. A disarmed chest holds its value negated, as the chest test
  // below shows, and still maps to the same row.
  EXPECT_EQ(chest_trap_bits(-15), chest_trap_bits(15));
  EXPECT_EQ(chest_trap_bits(63), CHEST_TRAP_SUMMON | CHEST_TRAP_EXPLODE | CHEST_TRAP_PARALYZE);
  EXPECT_EQ(chest_trap_bits(110), chest_trap_bits(63));
}

TEST_F(grid_commands, OpeningAChestSpillsItsContentsAndLeavesItEmpty) {
  player->skill_disarm = 250;
  const int index = chest_east(1, 6, true);  // small, locked, no trap
  cmd_open();
  EXPECT_TRUE(message_logged("鍵をはずした。"));
  const int spilled = objects_in_room();
  EXPECT_GE(spilled, 3);
  EXPECT_LE(spilled, 5);
  // A pval of 0 marks the chest as empty, and the theme of its contents is cleared with it. The
  // second opening relies on this to spill nothing more.
  EXPECT_EQ(object_list[index].pval, 0);
  EXPECT_EQ(object_list[index].extra_type, 0);

  // Opening it again finds nothing.
  cmd_open();
  EXPECT_EQ(objects_in_room(), spilled);
}

TEST_F(grid_commands, ATrappedChestGoesOffAndAnExplosionDestroysTheContents) {
  player->skill_disarm = 250;
  chest_east(1, 1, true);  // poison gas
  cmd_open();
  EXPECT_TRUE(message_logged("突如吹き出した緑色のガスに包み込まれた！"));
  EXPECT_GT(player->poisoned_turns, 10);
  // Gas hurts the opener but leaves the contents alone, in contrast to the explosion below.
  EXPECT_GT(objects_in_room(), 0);

  // The spilled things and the first chest have to go, or the count after the explosion would not
  // be 0.
  clear_all_objects();
  // Enough hit points to live through the blast and to measure it: damage from 5 to 40 leaves
  // between 460 and 495.
  player->hp = player->max_hp = 500;
  const int index = chest_east(5, 25, true);  // explosion
  cmd_open();
  EXPECT_TRUE(message_logged("突然、箱が爆発した！"));
  EXPECT_EQ(objects_in_room(), 0);
  EXPECT_EQ(object_list[index].pval, 0);
  EXPECT_LE(player->hp, 500 - 5);
  EXPECT_GE(player->hp, 500 - 40);
}

TEST_F(grid_commands, DisarmingAChest) {
  // The chest is trapped but not known, so the command must not give the trap away and only says
  // that none is seen.
  int index = chest_east(1, 1, false);
  cmd_disarm();
  EXPECT_EQ(last(), "トラップが見あたらない。");
  object_list[index].state |= OBJECT_STATE_KNOWN;
  player->skill_disarm = 250;
  const int32_t exp = player->exp;
  cmd_disarm();
  EXPECT_EQ(last(), "箱に仕掛けられていたトラップを解除した。");
  // Disarming turns 1 into -1. The value is kept for the contents, while the sign tells the next
  // attempt that there is no trap left.
  EXPECT_EQ(object_list[index].pval, -1);
  EXPECT_EQ(player->exp, exp + 1);
  cmd_disarm();
  EXPECT_EQ(last(), "箱にはトラップが仕掛けられていない。");

  // Searching finds the trap of a chest not yet known.
  clear_all_objects();
  index = chest_east(1, 1, false);
  player->skill_search = 200;
  search_adjacent_grids();
  EXPECT_TRUE(message_logged("箱に仕掛けられたトラップを発見した！"));
  EXPECT_TRUE(object_is_known(&object_list[index]));
}

TEST_F(grid_commands, EasyOpenFindsTheOnlyDoorAndAlterDoesWhatTheGridAsks) {
  set_option(OPT_EASY_OPEN, true);
  set_grid_terrain(2, 4, TERRAIN_CLOSED_DOOR);
  grid_info[2][4] |= GRID_REMEMBERED;
  // Direction 0 means that none was given. The door at row 2, column 4 touches the player's grid
  // diagonally and is the only one near, so easy open can pick it without asking.
  player->command_direction = 0;
  cmd_open();
  EXPECT_EQ(grid_terrain[2][4], TERRAIN_OPEN_DOOR);

  player->skill_digging = 2000;
  east_is(TERRAIN_RUBBLE);
  cmd_alter_grid();
  EXPECT_EQ(east(), TERRAIN_FLOOR);
  east_is(TERRAIN_CLOSED_DOOR);
  cmd_alter_grid();
  EXPECT_EQ(east(), TERRAIN_OPEN_DOOR);
  east_is(TERRAIN_FLOOR);
  cmd_alter_grid();
  EXPECT_EQ(last(), "おっと...");
  // Altering plain floor does nothing useful but still takes the turn.
  EXPECT_EQ(player->energy_used, 100);
}

}  // namespace
