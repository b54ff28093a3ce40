// Squelch and auto-inscription in a whole game: the verdict, destroying, floor piles, walking
// onto squelched objects, sensing in the pack, the auto-inscription table and its notices,
// the menus and their files, the pref lines, and a new character's settings.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/grid_commands.h"
#include "commands/movement_commands.h"
#include "commands/options_menu.h"
#include "data/flag_names.h"
#include "data/library_paths.h"
#include "data/monster_race.h"
#include "data/startup_steps.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/world.h"
#include "interface/message_log.h"
#include "interface/pref_file.h"
#include "magic/identify.h"
#include "monsters/place_monster.h"
#include "objects/object.h"
#include "objects/stolen_loot.h"
#include "player/options.h"
#include "player/pending_work.h"
#include "player/player.h"
#include "testing/world/game_world.h"
#include "town/autoinscription.h"
#include "town/squelch.h"
#include "town/squelch_menus.h"

namespace {

// Every squelch and auto-inscription setting is put back when the test ends.
class squelch_world : public game_world {
 protected:
  // The base class goes first, since the sizes of the tables come from game_limits. The copies
  // must be taken before the two resets, or TearDown would put back the cleared settings.
  void SetUp() override {
    game_world::SetUp();
    std::memcpy(saved_levels, squelch_level, sizeof saved_levels);
    // The records are copied whole, so a test may also change aware and seen marks and still have
    // them put back.
    for (int k = 0; k < game_limits->object_kind_count; k++) saved_kinds.push_back(object_kind_array[k]);
    for (int e = 0; e < game_limits->ego_item_count; e++) saved_egos.push_back(ego_item_array[e]);
    std::memcpy(saved_table, autoinscription_table, sizeof saved_table);
    saved_count = autoinscription_count;
    reset_squelch_settings();
    init_autoinscriptions();
    // Rows and columns count from 0: the player stands at row 2, column 3, so the grid (2, 4),
    // where many tests drop objects or place a monster, is the next one to the east.
    draw_level({"#######",
                "#.....#",
                "#..@..#",
                "#.....#",
                "#######"});
  }
  // The settings go back before the base class takes down the world whose tables hold them.
  void TearDown() override {
    std::memcpy(squelch_level, saved_levels, sizeof saved_levels);
    std::copy(saved_kinds.begin(), saved_kinds.end(), object_kind_array);
    std::copy(saved_egos.begin(), saved_egos.end(), ego_item_array);
    std::memcpy(autoinscription_table, saved_table, sizeof saved_table);
    autoinscription_count = saved_count;
    game_world::TearDown();
  }
  // A known object of the kind, its kind aware.
  static object_record known(int tval, int sval, int number = 1) {
    object_record o = make_object(tval, sval, number);
    object_kind_array[o.kind].aware = 1;
    o.state |= OBJECT_STATE_KNOWN;
    return o;
  }
  // The kinds on a grid from the front of the pile to its back, so comparing the lists checks the
  // order too.
  static std::vector<int> pile_here(int row, int col) {
    std::vector<int> kinds;
    for (const object_record *o = first_object_at_grid(row, col); o; o = next_object_in_pile(o)) kinds.push_back(o->kind);
    return kinds;
  }
  static std::string user_file(const std::string &name) { return std::string(user_dir) + "/" + name; }
  // A file that cannot be opened gives an empty string, which makes the searches of its text fail.
  static std::string read_file(const std::string &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  uint8_t saved_levels[SQUELCH_LEVEL_COUNT];
  std::vector<object_kind> saved_kinds;
  std::vector<ego_item_record> saved_egos;
  // The table is kept together with its count, because the count tells how many entries from the
  // front are in use.
  autoinscription_entry saved_table[AUTOINSCRIPTION_MAX];
  uint16_t saved_count = 0;
};

// The entry of squelch_level that decides for swords.
constexpr int SWORD_CATEGORY = 0;

TEST_F(squelch_world, VerdictByQualityLevelAndMark) {
  object_record sword = make_object(TVAL_SWORD, 4);
  // Rows: the level; columns: the marks terrible .. good (weak).
  const int expected[7][7] = {
      {0, 0, 0, 0, 0, 0, 0},  // N
      {1, 1, 1, 1, 0, 0, 0},  // C
      {1, 1, 1, 1, 1, 0, 0},  // V
      {1, 1, 1, 1, 1, 1, 0},  // G
      {1, 1, 1, 1, 1, 1, 1},  // W
      {1, 1, 1, 1, 1, 1, 1},  // A
      {0, 0, 0, 0, 0, 0, 0},  // O
  };
  // From level 1 to level 4 each step takes in one more mark: four, five, six and then all seven.
  // Level 2, for example, takes the fifth mark but not the sixth. Level 0 takes none, and neither
  // does the last level, which is meant for opened chests.
  for (int level = 0; level <= 6; level++) {
    squelch_level[SWORD_CATEGORY] = static_cast<uint8_t>(level);
    // The seven marks must have consecutive values, since the distance from PSEUDO_ID_TERRIBLE is
    // used as the column.
    for (int mark = PSEUDO_ID_TERRIBLE; mark <= PSEUDO_ID_GOOD_WEAK; mark++)
      EXPECT_EQ(squelch_verdict(&sword, mark, false), expected[level][mark - PSEUDO_ID_TERRIBLE])
          << "level " << level << " mark " << mark;
  }
  squelch_level[SWORD_CATEGORY] = SQUELCH_ALL_BUT_ARTIFACTS;
  EXPECT_EQ(squelch_verdict(&sword, PSEUDO_ID_EXCELLENT, false), 1) << "all but artifacts takes any mark";

  // The level set above would take an average sword, so the changes below are what alters the
  // verdict. An inscription or an artifact gives -1, meaning squelched but refused, while a quest
  // item gives 0 and is not considered at all.
  object_record inscribed = sword;
  inscribed.inscription = static_cast<int16_t>(intern_string("keep"));
  EXPECT_EQ(squelch_verdict(&inscribed, PSEUDO_ID_AVERAGE, false), -1);
  object_record artifact = sword;
  artifact.artifact = 1;
  EXPECT_EQ(squelch_verdict(&artifact, PSEUDO_ID_AVERAGE, false), -1);
  object_record quest = sword;
  quest.state |= OBJECT_STATE_QUEST_ITEM;
  EXPECT_EQ(squelch_verdict(&quest, PSEUDO_ID_AVERAGE, false), 0);
  object_record potion = make_object(TVAL_POTION, 30);
  EXPECT_EQ(squelch_verdict(&potion, PSEUDO_ID_AVERAGE, false), 0) << "no quality category";

  // The three verdicts have their own labels, and 0 has an empty one, so the label can be added to
  // a message without a test.
  EXPECT_STREQ(squelch_verdict_label(1), "(自動破壊)");
  EXPECT_STREQ(squelch_verdict_label(-1), "(自動破壊失敗)");
  EXPECT_STREQ(squelch_verdict_label(0), "");
}

TEST_F(squelch_world, TheObjectsOwnVerdictUsesItsEgoAndItsHeavyMark) {
  // With the last argument true the verdict is worked out from the object itself, and the mark
  // passed in is 0.
  squelch_level[SWORD_CATEGORY] = SQUELCH_AVERAGE;
  object_record plain = make_object(TVAL_SWORD, 4);
  // No bonus to hit or damage makes the sword average, which this level takes. The +5 to hit below
  // makes it good and puts it out of reach.
  plain.to_hit = plain.to_dam = 0;
  EXPECT_EQ(squelch_verdict(&plain, 0, true), 1) << "an average sword by its own heavy mark";
  object_record good = plain;
  good.to_hit = 5;
  EXPECT_EQ(squelch_verdict(&good, 0, true), 0);
  // The first ego type with a name will do. The sword's own quality stays above the level, so the
  // verdict of 1 has to come from the squelch mark of the ego type.
  int ego = 0;
  for (int e = 1; e < game_limits->ego_item_count && !ego; e++)
    if (ego_item_array[e].name_en) ego = e;
  good.ego = static_cast<uint8_t>(ego);
  ego_item_array[ego].squelch = 1;
  EXPECT_EQ(squelch_verdict(&good, 0, true), 1) << "a squelched ego type";
  EXPECT_EQ(squelch_verdict(&good, PSEUDO_ID_GOOD, false), 0) << "the ego counts only for the object's own verdict";
}

TEST_F(squelch_world, DestroyingTakesPackAndFloorItemsButNeverQuestItems) {
  int slot = carry(make_object(TVAL_POTION, 30, 3));
  // A verdict of -1 destroys nothing and returns false, so the three potions are still there for
  // the next call, which takes the whole stack.
  EXPECT_FALSE(destroy_squelched_item(-1, slot, &inventory_slots[slot]));
  ASSERT_TRUE(destroy_squelched_item(1, slot, &inventory_slots[slot]));
  EXPECT_EQ(inventory_slots[slot].kind, 0);
  int index = drop_at(1, 1, make_object(TVAL_POTION, 30, 2));
  // A floor object is passed as its negated list index, a pack item as its slot. Once the object
  // is gone its grid must have no pile left, which is a grid_object of 0.
  ASSERT_TRUE(destroy_squelched_item(1, -index, &object_list[index]));
  EXPECT_EQ(grid_object[1][1], 0);
  object_record quest = make_object(TVAL_SWORD, 4);
  quest.state |= OBJECT_STATE_QUEST_ITEM;
  slot = carry(quest);
  // The verdict of 1 is passed in by hand, so it is this function itself that must spare a quest
  // item.
  EXPECT_FALSE(destroy_squelched_item(1, slot, &inventory_slots[slot]));
  EXPECT_NE(inventory_slots[slot].kind, 0);
}

TEST_F(squelch_world, PilesPutSquelchedKindsLastAndWalkingOntoThemDeletesThem) {
  object_record scroll = known(TVAL_SCROLL, 12), food = known(TVAL_FOOD, 35);
  object_record plain = known(TVAL_POTION, 30), artifact = known(TVAL_POTION, 31), quest = known(TVAL_POTION, 32);
  artifact.artifact = 1;
  quest.state |= OBJECT_STATE_QUEST_ITEM;
  // The mark belongs to the kind, so the artifact and the quest item are squelched kinds as well
  // and are sorted as such. That they may not be deleted is decided apart from the sorting.
  for (const object_record &o : {plain, artifact, quest}) object_kind_array[o.kind].pickup_state = KIND_SQUELCH;
  // Each joins the front of the pile, which is sorted again each time.
  for (const object_record &o : {food, plain, scroll, artifact, quest}) drop_at(2, 4, o);
  // The pile grows like this: food; food, plain; scroll, food, plain; scroll, food, artifact,
  // plain; scroll, food, quest, artifact, plain. In each part the latest drop stands first.
  std::vector<int> pile = pile_here(2, 4);
  EXPECT_EQ(pile, (std::vector<int>{scroll.kind, food.kind, quest.kind, artifact.kind, plain.kind}))
      << "squelched kinds come last, each part in its order";

  // The direction is queued before the call, because cmd_walk asks for it.
  type("6");  // walk east onto the pile
  cmd_walk();
  ASSERT_EQ(player->col, 4);
  EXPECT_EQ(pile_here(2, 4), (std::vector<int>{scroll.kind, food.kind, quest.kind, artifact.kind}))
      << "the plain squelched potion went; the artifact and the quest item stay";
}

TEST_F(squelch_world, SensingInThePackDestroysWhatTheSettingsSquelch) {
  squelch_level[SWORD_CATEGORY] = SQUELCH_AVERAGE;
  object_record plain = make_object(TVAL_SWORD, 4);
  plain.to_hit = plain.to_dam = 0;
  // A known sword has nothing left to sense, so the mark is taken off both.
  plain.state &= ~OBJECT_STATE_KNOWN;
  object_record keep = make_object(TVAL_SWORD, 5);
  keep.to_hit = keep.to_dam = 0;
  keep.state &= ~OBJECT_STATE_KNOWN;
  // Both swords are average and fall under the level. The inscription is the one thing that saves
  // this one, and it must lead to a refusal message.
  keep.inscription = static_cast<int16_t>(intern_string("keep"));
  carry(plain);
  carry(keep);
  // The pack is searched again on each call. The pointers name slots and not swords, so they may
  // no longer fit once a sword has been destroyed.
  auto swords = [] {
    std::vector<const object_record *> found;
    for (int s = 0; s < SLOT_WEAPON; s++)
      if (inventory_slots[s].tval == TVAL_SWORD) found.push_back(&inventory_slots[s]);
    return found;
  };
  // Done when one sword is gone and the one that is left has been sensed. Asking for just one of
  // the two could stop the loop before the other had its turn.
  auto settled = [&swords] {
    std::vector<const object_record *> left = swords();
    return left.size() == 1 && (left[0]->state & OBJECT_STATE_SENSED);
  };
  // Sensing need not happen on a given call, so the turn is moved on by 10 until both swords are
  // settled. The limit, after 199999 calls, ends the loop when that does not come about, and the
  // assertion then fails.
  for (int turn = 10; turn < 2000000 && !settled(); turn += 10) {
    game_turn = turn;
    sense_inventory();
  }
  ASSERT_TRUE(settled()) << "both swords sensed in the end";
  EXPECT_EQ(swords()[0]->sval, 5) << "the inscribed sword is kept";
  bool destroyed = false, refused = false;
  // The two results come at different times, so a stretch of the log is searched for both labels
  // instead of the last message.
  for (const std::string &m : messages(40)) {
    destroyed |= m.find("(自動破壊)") != std::string::npos;
    refused |= m.find("(自動破壊失敗)") != std::string::npos;
  }
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(refused);
}

TEST_F(squelch_world, AutoInscriptionTableKeepsItsEntriesPacked) {
  const int kinds[3] = {kind_of(TVAL_POTION, 30), kind_of(TVAL_SCROLL, 12), kind_of(TVAL_FOOD, 35)};
  for (int k : kinds) ASSERT_TRUE(set_autoinscription(k, "@q1"));
  EXPECT_EQ(autoinscription_count, 3);
  EXPECT_FALSE(set_autoinscription(0, "x")) << "kind 0 takes nothing";
  // An empty inscription removes the entry. The scroll moves from place 1 to place 0, so the later
  // entries close up in order; moving the last entry into the gap would have put the food there.
  ASSERT_TRUE(set_autoinscription(kinds[0], ""));
  EXPECT_EQ(autoinscription_count, 2);
  EXPECT_EQ(autoinscription_table[0].kind, kinds[1]) << "the gap is closed";
  EXPECT_EQ(find_autoinscription(kinds[0]), -1);

  init_autoinscriptions();
  // The loop gives kinds 1 to AUTOINSCRIPTION_MAX an entry and leaves k one past them, so the next
  // call is for a kind that has none and finds the table full. Kind 1 needs no new place.
  int k = 1;
  for (int n = 0; n < AUTOINSCRIPTION_MAX; n++, k++) ASSERT_TRUE(set_autoinscription(k, "full")) << n;
  EXPECT_FALSE(set_autoinscription(k, "one more"));
  EXPECT_TRUE(message_logged("銘(one more)が追加できません。配列に空きがありません！"));
  EXPECT_TRUE(set_autoinscription(1, "changed")) << "a kind with an entry may still change it";
}

TEST_F(squelch_world, EveryPackSlotAndThePileUnderThePlayerAreInscribed) {
  object_record potion = known(TVAL_POTION, 30), unaware = make_object(TVAL_SCROLL, 12);
  object_kind_array[unaware.kind].aware = 0;
  ASSERT_TRUE(set_autoinscription(potion.kind, "@q1"));
  ASSERT_TRUE(set_autoinscription(unaware.kind, "@r1"));
  // The slots are filled directly and not through carry, which would inscribe at once. What is
  // tested here is the work done for the notice flag.
  inventory_slots[0] = potion;
  inventory_slots[SLOT_OVERFLOW] = potion;
  inventory_slots[5] = unaware;
  drop_at(player->row, player->col, potion);
  // The flag just asks for the work. The pack and the pile are gone through when the pending work
  // is processed.
  player->pending_notice_flags |= notice_autoinscribe;
  process_all_pending_work();
  const char *text = "@q1";
  EXPECT_STREQ(interned_string(inventory_slots[0].inscription), text) << "the first pack slot too";
  EXPECT_STREQ(interned_string(inventory_slots[SLOT_OVERFLOW].inscription), text);
  EXPECT_STREQ(interned_string(first_object_at_grid(player->row, player->col)->inscription), text);
  EXPECT_EQ(inventory_slots[5].inscription, 0) << "an unaware kind is not inscribed";
  // The three inscriptions are told by one message repeated.
  EXPECT_EQ(messages(1)[0], name_of(inventory_slots[0]) + "に自動的に銘を刻んだ。 <3x>");
}

TEST_F(squelch_world, CarryingAndIdentifyingInscribeAtOnce) {
  object_record potion = known(TVAL_POTION, 30);
  // The entry has to be there before the object is carried, since it is applied at that moment.
  ASSERT_TRUE(set_autoinscription(potion.kind, "@q1"));
  const int slot = carry(potion);
  EXPECT_STREQ(interned_string(inventory_slots[slot].inscription), "@q1") << "carrying inscribes";
  EXPECT_EQ(messages(1)[0], name_of(inventory_slots[slot]) + "に自動的に銘を刻んだ。");

  // A floor object away from the player, of a kind not yet aware.
  object_record scroll = make_object(TVAL_SCROLL, 12);
  object_kind_array[scroll.kind].aware = 0;
  scroll.state &= ~OBJECT_STATE_KNOWN;
  ASSERT_TRUE(set_autoinscription(scroll.kind, "@r1"));
  const int index = drop_at(1, 1, scroll);
  // The scroll's kind was not aware when the entry was made, and such a kind is not inscribed. The
  // inscription can therefore come no sooner than the identification. The object is on the floor,
  // so its index is passed negated.
  identify_single_object(-index, &object_list[index]);
  EXPECT_STREQ(interned_string(object_list[index].inscription), "@r1") << "identifying inscribes";
}

TEST_F(squelch_world, StolenLootOfASquelchedKindIsDestroyedUnlessAnArtifact) {
  // What the thefts will yield is not known beforehand, so all kinds from 1 on are made aware and
  // squelched.
  for (int k = 1; k < game_limits->object_kind_count; k++) {
    object_kind_array[k].aware = 1;
    object_kind_array[k].pickup_state = KIND_SQUELCH;
  }
  int race = 0;
  // The first fitting race ends the search. It must drop objects and not gold, and uniques and
  // chest droppers are passed over. Race 0 and the last race of the table are left out.
  for (int r = 1; r < game_limits->monster_race_count - 1 && !race; r++) {
    const uint32_t flags = monster_race_array[r].flags[0];
    if ((flags & RF1_ONLY_ITEM) && !(flags & (RF1_DROP_CHEST | RF1_UNIQUE))) race = r;
  }
  ASSERT_NE(race, 0) << "a race whose loot is always an object";
  ASSERT_TRUE(create_monster_on_grid(2, 4, race, true));
  int destroyed = 0;
  // One monster is robbed ten times, since a single theft might yield an artifact, which is kept.
  // One destroyed object in the ten is enough.
  for (int theft = 0; theft < 10; theft++) {
    generate_stolen_loot(2, 4);
    destroyed += messages(1)[0].find("を盗んだ。{自動破壊}") != std::string::npos;
  }
  EXPECT_GT(destroyed, 0);
  // Anything that did reach the player must be an artifact, and nothing may lie on the monster's
  // grid.
  for (int s = 0; s <= SLOT_OVERFLOW; s++) {
    if (!inventory_slots[s].kind) continue;
    EXPECT_NE(inventory_slots[s].artifact, 0) << "only an artifact is kept";
  }
  EXPECT_EQ(first_object_at_grid(2, 4), nullptr);

  object_record artifact = known(TVAL_POTION, 31);
  artifact.artifact = 1;
  // The name is taken before the theft, because the object is marked on the way: the refusal uses
  // this earlier name, while the message of the theft uses the name of the object as carried.
  const std::string name = name_of(artifact, 0);
  take_stolen_object(&artifact, 2, 4);
  int slot = -1;
  for (int s = 0; s <= SLOT_OVERFLOW; s++)
    if (inventory_slots[s].kind == artifact.kind && inventory_slots[s].artifact == 1) slot = s;
  ASSERT_GE(slot, 0) << "the artifact is carried";
  // The discount field holds the mark that shows the refusal.
  EXPECT_EQ(inventory_slots[slot].discount, PSEUDO_ID_INDESTRUCTIBLE);
  const std::vector<std::string> told = messages(2);
  EXPECT_EQ(told[0], name + "は自動破壊できない。");
  // The letter is counted from the slot: slot 0 is a, slot 2 is c.
  EXPECT_EQ(told[1], name_of(inventory_slots[slot]) + "(" + std::string(1, 'a' + slot) + ")を盗んだ。");
}

TEST_F(squelch_world, AnOpenedChestGoesWhenOpenedChestsAreSquelched) {
  // The pass without squelching comes first. In the other order the message about the destroyed
  // chest could still be in the log when its absence is checked.
  for (const bool squelched : {false, true}) {
    clear_all_objects();
    squelch_level[QUALITY_OPEN_CHESTS] = squelched ? SQUELCH_OPENED_CHESTS : SQUELCH_NOTHING;
    object_record chest = make_object(TVAL_CHEST, 1);
    chest.pval = 0;  // nothing to pick or set off
    chest.extra_type = 1;
    drop_at(2, 4, chest);
    // The direction is set beforehand and points east, to the chest at (2, 4).
    player->command_direction = 6;
    cmd_open();
    bool chest_left = false;
    for (const object_record *o = first_object_at_grid(2, 4); o; o = next_object_in_pile(o))
      chest_left |= o->tval == TVAL_CHEST;
    EXPECT_EQ(chest_left, !squelched);
    EXPECT_EQ(message_logged("空になった箱を破壊した。"), squelched);
  }
}

TEST_F(squelch_world, QualityMenuKeys) {
  // Key 6 goes one level up and stops at A, so six presses end there, and 66664 goes up four to W
  // and back one to G. A small letter sets the current category, a capital reaches the others too:
  // C sets the amulets without moving to them. A category that does not offer the level keeps its
  // own, so V leaves the amulets at N. For rings 6 skips from C straight to A, and 4 goes back the
  // same way.
  struct {
    const char *keys;  // after entering the menu; Escape leaves it
    int category;
    int level;
  } cases[] = {
      {"666666", SWORD_CATEGORY, SQUELCH_ALL_BUT_ARTIFACTS},
      {"66664", SWORD_CATEGORY, SQUELCH_GOOD_STRONG},
      {"v", SWORD_CATEGORY, SQUELCH_AVERAGE},
      {"W", SWORD_CATEGORY, SQUELCH_GOOD_WEAK},
      // Rings: N, C or A only.
      {"222222222222222222" "6", QUALITY_RINGS, SQUELCH_CURSED},
      {"222222222222222222" "66", QUALITY_RINGS, SQUELCH_ALL_BUT_ARTIFACTS},
      {"222222222222222222" "664", QUALITY_RINGS, SQUELCH_CURSED},
      {"222222222222222222" "v", QUALITY_RINGS, SQUELCH_NOTHING},
      {"V", QUALITY_AMULETS, SQUELCH_NOTHING},
      {"C", QUALITY_AMULETS, SQUELCH_CURSED},
      // Open chests: N or O only; 'o' reaches them from anywhere.
      {"o", QUALITY_OPEN_CHESTS, SQUELCH_OPENED_CHESTS},
      {"oN", QUALITY_OPEN_CHESTS, SQUELCH_NOTHING},
      {"A", QUALITY_OPEN_CHESTS, SQUELCH_NOTHING},
      {"--6", QUALITY_OPEN_CHESTS, SQUELCH_OPENED_CHESTS},
      {"--c", QUALITY_OPEN_CHESTS, SQUELCH_NOTHING},
  };
  for (const auto &c : cases) {
    // Each case starts with every category at level 0, which is SQUELCH_NOTHING, so a refused key
    // can be told by that level staying.
    std::memset(squelch_level, 0, sizeof squelch_level);
    type(std::string(c.keys) + "\x1b");
    run_quality_squelch_menu();
    EXPECT_EQ(squelch_level[c.category], c.level) << c.keys;
  }
}

TEST_F(squelch_world, SquelchFileRoundTripThroughTheMenus) {
  const int potion = kind_of(TVAL_POTION, 30);
  object_kind_array[potion].pickup_state = KIND_SQUELCH;
  squelch_level[3] = SQUELCH_GOOD_WEAK;
  squelch_level[QUALITY_OPEN_CHESTS] = SQUELCH_OPENED_CHESTS;
  // A file left from before could otherwise be read in place of the one about to be written.
  std::filesystem::remove(user_file(std::string(options->base_name) + ".squ"));
  // '=' menu, 'S' squelch menus, 'S' dump with the default name.
  type("SS\r");
  answer_waits(" \x1b");
  cmd_options_menu();
  const std::string saved = read_file(user_file(std::string(options->base_name) + ".squ"));
  EXPECT_NE(saved.find("# Squelch bits"), std::string::npos);
  // A kind line holds the kind index, tval 75, sval 30 and the state, where 3 is KIND_SQUELCH. A
  // line with two numbers is a quality category and its level.
  EXPECT_NE(saved.find("Q:" + std::to_string(potion) + ":75:30:3\n"), std::string::npos);
  // Category 3 is at level 4 as set above. The line for category 4 shows that a category set to
  // nothing is written too, so loading the file can also take a level back to 0.
  EXPECT_NE(saved.find("Q:3:4\nQ:4:0"), std::string::npos);

  // After the reset the three settings can have come just from the file.
  reset_squelch_settings();
  type("SL\r");
  answer_waits(" \x1b");
  cmd_options_menu();
  EXPECT_EQ(object_kind_array[potion].pickup_state, KIND_SQUELCH);
  EXPECT_EQ(squelch_level[3], SQUELCH_GOOD_WEAK);
  EXPECT_EQ(squelch_level[QUALITY_OPEN_CHESTS], SQUELCH_OPENED_CHESTS);
}

TEST_F(squelch_world, AutoInscriptionFileRoundTripKeepsColons) {
  const int potion = kind_of(TVAL_POTION, 30), scroll = kind_of(TVAL_SCROLL, 12);
  // The colon is also what separates the parts of a line in the file. Reading must split off the
  // kind at the first colon after B: and keep the rest whole.
  ASSERT_TRUE(set_autoinscription(potion, "@q1:keep/me"));
  ASSERT_TRUE(set_autoinscription(scroll, "@r2"));
  ASSERT_EQ(write_autoinscription_file("autoinsc"), 0);
  const std::string text = read_file(user_file("autoinsc"));
  // A reverse search limited to position 0 can match at the start alone, so this checks how the
  // file begins.
  EXPECT_EQ(text.rfind("# Format: B:[Item Kind]:[Inscription]\n\n", 0), 0u);
  EXPECT_NE(text.find("B:" + std::to_string(potion) + ":@q1:keep/me\n\n"), std::string::npos);
  init_autoinscriptions();
  ASSERT_EQ(load_pref_file("autoinsc"), 0);
  ASSERT_EQ(autoinscription_count, 2);
  EXPECT_STREQ(autoinscription_text(potion), "@q1:keep/me");
  EXPECT_STREQ(autoinscription_text(scroll), "@r2");
}

TEST_F(squelch_world, TypedFileNamesStayInTheUserDirectory) {
  // The names try a step up, an absolute path, a leading ~ and the two directory names. Both
  // writers must answer -1 for each of them.
  for (const char *name : {"../escaped.squ", "/tmp/escaped.squ", "~escaped", "..", "."}) {
    EXPECT_EQ(write_squelch_file(name), -1) << name;
    EXPECT_EQ(write_autoinscription_file(name), -1) << name;
  }
  // The return value alone would not show whether something had been written before the refusal,
  // so the places are looked at as well.
  EXPECT_FALSE(std::filesystem::exists(std::string(user_dir) + "/../escaped.squ"));
  EXPECT_FALSE(std::filesystem::exists("/tmp/escaped.squ"));
  EXPECT_NE(load_pref_file("../user/anything.prf"), 0);
}

TEST_F(squelch_world, PrefLinesSetLevelsKindsAndInscriptions) {
  const int potion = kind_of(TVAL_POTION, 30);
  char line[80];
  // Category 5 gets level 2. With two numbers a Q line sets a quality category, and with four it
  // sets a kind.
  std::snprintf(line, sizeof line, "Q:5:2");
  EXPECT_EQ(apply_pref_line(line), 0);
  EXPECT_EQ(squelch_level[5], 2);
  // 24 is not a category, so the line is refused with a result other than 0.
  std::snprintf(line, sizeof line, "Q:24:1");
  EXPECT_NE(apply_pref_line(line), 0);
  // A kind index that does not match goes to the first kind of that tval and sval.
  std::snprintf(line, sizeof line, "Q:1:75:30:3");
  EXPECT_EQ(apply_pref_line(line), 0);
  EXPECT_EQ(object_kind_array[potion].pickup_state, KIND_SQUELCH);
  // No kind has this tval and sval, and kind 1, which the line also names, must not be used in
  // their place.
  std::snprintf(line, sizeof line, "Q:1:250:250:3");
  EXPECT_NE(apply_pref_line(line), 0) << "no such kind";
  std::snprintf(line, sizeof line, "B:%d:@q5", potion);
  EXPECT_EQ(apply_pref_line(line), 0);
  EXPECT_STREQ(autoinscription_text(potion), "@q5");
}

TEST_F(squelch_world, KindMenuSetsStatesAndInscriptions) {
  const int potion = kind_of(TVAL_POTION, 30);
  // The list shows seen kinds, so the marks are set to leave one potion in it and put the cursor
  // on it without further keys.
  object_kind_array[potion].seen = 1;
  // The potions are group 'q' of the main menu; the seen potion is the only one listed.
  for (int k = 1; k < game_limits->object_kind_count; k++)
    if (k != potion && object_kind_array[k].tval == TVAL_POTION) object_kind_array[k].seen = 0;
  // The keys in order: q opens the potions, \x13 sets squelch, + goes to the next state, Return
  // opens the inscription prompt, @q9 and Return fill it in, and the two Escapes leave the list
  // and the main menu.
  type(std::string("q") + "\x13" + "+" + "\r@q9\r" + "\x1b\x1b");
  run_squelch_menus();
  EXPECT_EQ(object_kind_array[potion].pickup_state, KIND_PICKUP_NONE) << "squelch, then '+' wraps to none";
  EXPECT_STREQ(autoinscription_text(potion), "@q9");
  // The menu sets the inscription in the table and leaves the objects to the pending work, which
  // this flag asks for.
  EXPECT_TRUE(player->pending_notice_flags & notice_autoinscribe);
}

TEST_F(squelch_world, EgoMenuTogglesSeenEgosOnly) {
  // The first named ego type is marked as seen and the other named ones as unseen, so the menu has
  // one entry to work on. The first unseen type is remembered for the check at the end.
  int seen = 0, unseen = 0;
  for (int e = 1; e < game_limits->ego_item_count; e++) {
    if (!ego_item_array[e].name_en) continue;
    if (!seen) {
      seen = e;
      ego_item_array[e].seen = 1;
    } else {
      ego_item_array[e].seen = 0;
      if (!unseen) unseen = e;
    }
  }
  // The space toggles the entry under the cursor, and Escape leaves the menu.
  type(" \x1b");
  run_ego_squelch_menu();
  EXPECT_EQ(ego_item_array[seen].squelch, 1);
  EXPECT_EQ(ego_item_array[unseen].squelch, 0);
}

}  // namespace
