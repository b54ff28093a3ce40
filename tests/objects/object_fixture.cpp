// The small world of the object tests.
#include "object_fixture.h"

#include <cstring>

#include "data/flag_names.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "monsters/monster.h"
#include "player/options.h"
#include "player/player.h"


namespace {

// Fields not set here stay zero, so dice, flags, pval and bonuses have to be added by the caller.
// The type, subtype and level are cut to 8 bits.
object_kind make_kind(int tval, int sval, int level, int32_t cost) {
  object_kind k{};
  k.tval = static_cast<uint8_t>(tval);
  k.sval = static_cast<uint8_t>(sval);
  k.level = static_cast<uint8_t>(level);
  k.cost = cost;
  k.weight = 10;
  return k;
}


}  // namespace

// Rebuilds the whole world for each test. The record arrays and limits are published first, then
// the player, level, monsters and object list are set up on top of them.
void ObjectWorld::SetUp() {
  // Entry 0 stays blank, since a kind of 0 marks an unused entry of the object list.
  kinds.assign(KIND_COUNT, object_kind{});
  kinds[KIND_ARROW] = make_kind(TVAL_ARROW, 1, 1, 1);
  kinds[KIND_ARROW].dice_count = 1, kinds[KIND_ARROW].dice_sides = 4;
  kinds[KIND_DAGGER] = make_kind(TVAL_SWORD, 1, 5, 10);
  kinds[KIND_DAGGER].dice_count = 1, kinds[KIND_DAGGER].dice_sides = 4;
  kinds[KIND_POTION] = make_kind(TVAL_POTION, 1, 3, 100);
  kinds[KIND_WAND] = make_kind(TVAL_WAND, 1, 10, 200);
  kinds[KIND_EASY_WAND] = make_kind(TVAL_WAND, 2, 10, 150);
  kinds[KIND_EASY_WAND].flags[2] = TR3_EASY_KNOW;
  kinds[KIND_ROD] = make_kind(TVAL_ROD, 1, 10, 500);
  kinds[KIND_ROD].pval = 10;
  kinds[KIND_RING] = make_kind(TVAL_RING, 24, 20, 300);
  kinds[KIND_RING].flags[0] = TR1_STR | TR1_SPEED;
  kinds[KIND_CHEST] = make_kind(TVAL_CHEST, 1, 5, 20);
  kinds[KIND_TORCH] = make_kind(TVAL_LIGHT, 0, 1, 1);
  kinds[KIND_JUNK] = make_kind(TVAL_JUNK, 1, 1, 0);
  kinds[KIND_CURSED_SWORD] = make_kind(TVAL_SWORD, 2, 5, 50);
  kinds[KIND_CURSED_SWORD].flags[2] = TR3_LIGHT_CURSE;
  kinds[KIND_BALANCED_SWORD] = make_kind(TVAL_SWORD, 3, 5, 60);
  kinds[KIND_BALANCED_SWORD].flags[2] = TR3_PERFECT_BALANCE;
  kinds[KIND_BALANCED_SWORD].dice_count = 2, kinds[KIND_BALANCED_SWORD].dice_sides = 5;
  kinds[KIND_DEEP_POTION] = make_kind(TVAL_POTION, 2, 40, 1000);
  kinds[KIND_BOOK] = make_kind(TVAL_MAGIC_BOOK, 0, 1, 25);
  kinds[KIND_ARMOR] = make_kind(TVAL_HARD_ARMOR, 1, 5, 80);
  kinds[KIND_ARMOR].to_h = -1, kinds[KIND_ARMOR].ac = 10;
  // The array must not grow after this, or the global would point at storage the vector has given
  // up. The same goes for the artifacts and egos below.
  object_kind_array = kinds.data();

  artifacts.assign(2, artifact_record{});
  artifacts[FIXTURE_ARTIFACT].cost = 20000;
  artifacts[FIXTURE_ARTIFACT].created = 1;
  artifact_array = artifacts.data();
  egos.assign(2, ego_item_record{});
  egos[FIXTURE_EGO].cost = 500;
  ego_item_array = egos.data();
  limits.object_kind_count = KIND_COUNT;
  // Kept so that TearDown can put it back. The three record arrays are not saved and go back to
  // null instead.
  saved_limits = game_limits;
  game_limits = &limits;

  init_options();
  *player = player_record{};
  // Must come after the player record is reset, which would wipe the level size and position.
  player->level_height = LEVEL_HEIGHT;
  player->level_width = LEVEL_WIDTH;
  player->row = 10, player->col = 20;
  clear_level_grids();
  level_ready = 1;

  // Two live monsters of the monster list that can carry piles.
  allocate_monster_list(4);
  monster_list[1].race = monster_list[2].race = 1;
  monster_list[1].row = 5, monster_list[1].col = 5;
  monster_list[2].row = 15, monster_list[2].col = 35;
  // The mark is one past the last entry in use: monsters 1 and 2 are live, so it is 3.
  monster_list_high_water = 3;
  make_list(64);
  for (object_record &slot : inventory_slots) clear_object_record(&slot);

  *interface_links.game_started = 1;
  init_message_log();
}

// Frees the lists that SetUp allocated and takes the globals off the vectors, which belong to the
// fixture and disappear with it.
void ObjectWorld::TearDown() {
  free_message_log();
  *interface_links.game_started = 0;
  release_object_list();
  release_monster_list();
  for (object_record &slot : inventory_slots) clear_object_record(&slot);
  object_kind_array = nullptr;
  artifact_array = nullptr;
  ego_item_array = nullptr;
  game_limits = saved_limits;
  level_ready = 0;
  clear_level_grids();
}

void ObjectWorld::make_list(int capacity) { allocate_object_list(capacity); }

// Puts a new object at the head of the floor pile, so piles read newest first. Returns 0 and
// changes no pile when the list has no free slot.
int ObjectWorld::place(int kind, int row, int col) {
  int index = take_free_object_slot();
  if (index == 0) return 0;
  object_record *o = &object_list[index];
  init_object_from_kind(o, kind);
  o->row = static_cast<uint8_t>(row);
  o->col = static_cast<uint8_t>(col);
  // The old head has to be saved in next before the grid is overwritten: adding 5 to the pile 3, 2
  // gives 5, 3, 2. In the other order the rest of the pile would be lost.
  o->next = grid_object[row][col];
  grid_object[row][col] = static_cast<int16_t>(index);
  return index;
}

int ObjectWorld::give_to_monster(int kind, int monster) {
  int index = take_free_object_slot();
  if (index == 0) return 0;
  object_record *o = &object_list[index];
  init_object_from_kind(o, kind);
  // The carrier is what tells a carried object from one on the floor, so it must match the monster
  // whose chain the object joins.
  o->carrier = static_cast<int16_t>(monster);
  o->next = monster_list[monster].first_carried;
  monster_list[monster].first_carried = static_cast<int16_t>(index);
  return index;
}

static std::vector<int> chain_from(int index) {
  std::vector<int> out;
  // The size limit ends the walk when a chain loops back on itself. With 64 entries it stops at 65
  // indexes, more than a sound chain can hold, so a loop shows up as repeated entries instead of
  // hanging the test.
  while (index != 0 && out.size() <= static_cast<size_t>(object_list_size)) {
    out.push_back(index);
    index = object_list[index].next;
  }
  return out;
}

std::vector<int> ObjectWorld::pile(int row, int col) { return chain_from(grid_object[row][col]); }

std::vector<int> ObjectWorld::monster_pile(int monster) { return chain_from(monster_list[monster].first_carried); }

// Walks every floor pile and the chains of both monsters, counting how often each entry turns up,
// then compares the counts with the list itself. This catches lost entries, entries in two chains
// and freed entries still linked.
void ObjectWorld::expect_list_consistent() {
  std::vector<int> seen(object_list_size, 0);
  // Covers the largest possible grid and not just the level in use, so an object linked outside
  // the level is found too.
  for (int y = 0; y < MAX_LEVEL_HEIGHT; y++) {
    for (int x = 0; x < MAX_LEVEL_WIDTH; x++) {
      for (int i : chain_from(grid_object[y][x])) {
        seen[i]++;
        EXPECT_NE(object_list[i].kind, 0) << "empty entry " << i << " in the pile at " << y << "," << x;
        EXPECT_EQ(object_list[i].carrier, 0) << "entry " << i;
        EXPECT_EQ(object_list[i].row, y) << "entry " << i;
        EXPECT_EQ(object_list[i].col, x) << "entry " << i;
      }
    }
  }
  for (int m = 1; m <= 2; m++) {
    for (int i : monster_pile(m)) {
      seen[i]++;
      EXPECT_NE(object_list[i].kind, 0) << "empty entry " << i << " carried by " << m;
      EXPECT_EQ(object_list[i].carrier, m) << "entry " << i;
    }
  }
  int live = 0;
  for (int i = 1; i < object_list_size; i++) {
    if (object_list[i].kind == 0) {
      // A freed entry must have left its chain, or a later object in that slot would turn up in
      // the old pile.
      EXPECT_EQ(seen[i], 0) << "entry " << i;
      continue;
    }
    live++;
    EXPECT_LT(i, object_list_high_water) << "entry " << i << " past the mark";
    EXPECT_EQ(seen[i], 1) << "entry " << i << " is in " << seen[i] << " chains";
  }
  EXPECT_EQ(live, live_object_count);
}

std::vector<std::string> ObjectWorld::messages() {
  std::vector<std::string> texts;
  // Age 0 is the newest message, so counting down gives the oldest first. With an empty log the
  // loop starts at -1 and does not run.
  for (int age = message_count() - 1; age >= 0; age--) texts.push_back(message_text(age));
  return texts;
}
