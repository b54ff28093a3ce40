// The player's self effects: healing, the glyph, stat drain and restoration, curses,
// experience, amnesia, word of recall and the self-knowledge list.
#include <string>

#include "data/flag_names.h"
#include "dungeon/grid.h"
#include "interface/message_log.h"
#include "magic/self_effects.h"
#include "magic_fixture.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "testing/random_sequence.h"

namespace {

// These tests call each effect directly on the shared player, pack and level, then check the
// return value, the changed fields and the message shown. Steps within a test build on one
// another: a second call often shows that the effect has nothing left to do, or that it undoes the
// first. Messages pile up in one log, so a test clears it before comparing the whole list, and
// otherwise looks for a single text or the last one.
class SelfEffects : public MagicWorld {};

TEST_F(SelfEffects, HealingSaysHowMuchAndNothingAtFullHealth) {
  // The amounts sit on both sides of each change of wording: below 5, 5 to 14, 15 to 34, and 35
  // upward.
  const std::pair<int, const char *> bands[] = {{4, "少し気分が良くなった。"}, {5, "気分が良くなった。"},
                                                {14, "気分が良くなった。"},   {15, "とても気分が良くなった。"},
                                                {34, "とても気分が良くなった。"}, {35, "ひじょうに気分が良くなった。"}};
  for (auto [n, text] : bands) {
    clear_messages();
    player->max_hp = 100;
    // Starting at 10 of 100 leaves room for the largest amount, 35, so no case is clipped and the
    // gain is exactly n.
    player->hp = 10;
    EXPECT_TRUE(heal_player(n));
    EXPECT_EQ(player->hp, 10 + n);
    EXPECT_EQ(messages(), std::vector<std::string>{text});
  }
  // The fraction is set so that the overlarge heal has something to discard: at the maximum, both
  // the excess and the fractional part go.
  player->hp_frac = 500;
  EXPECT_TRUE(heal_player(1000));
  EXPECT_EQ(player->hp, 100);
  EXPECT_EQ(player->hp_frac, 0);
  clear_messages();
  EXPECT_FALSE(heal_player(10));
  EXPECT_TRUE(messages().empty());
}

TEST_F(SelfEffects, TheGlyphNeedsBarePlainFloor) {
  place_warding_glyph_under_player();
  EXPECT_EQ(grid_terrain[PLAYER_ROW][PLAYER_COL], TERRAIN_GLYPH);
  clear_messages();
  place_warding_glyph_under_player();
  EXPECT_EQ(messages(), std::vector<std::string>{"床上のアイテムが呪文を跳ね返した。"}) << "not plain floor";
  // Plain floor is put back first, so that the potion is the only thing left that can refuse the
  // glyph.
  set_grid_terrain(PLAYER_ROW, PLAYER_COL, TERRAIN_FLOOR);
  place_object(KIND_POTION, PLAYER_ROW, PLAYER_COL);
  place_warding_glyph_under_player();
  EXPECT_EQ(grid_terrain[PLAYER_ROW][PLAYER_COL], TERRAIN_FLOOR);
}

TEST_F(SelfEffects, DrainRestoreAndGain) {
  player->sustain_str = 1;
  // The result tells whether the player noticed something, not whether the stat fell: a sustained
  // stat stays at 15 and the call still returns true.
  EXPECT_TRUE(drain_player_stat(STAT_STR));
  EXPECT_EQ(player->stat_cur[STAT_STR], 15);
  EXPECT_TRUE(said("一瞬とても弱くなった気がしたが、気のせいだったようだ。"));
  EXPECT_TRUE(drain_player_stat(STAT_INT));
  EXPECT_EQ(player->stat_cur[STAT_INT], 14);
  EXPECT_TRUE(said("ひどく無知になった気がする。"));
  EXPECT_TRUE(restore_player_stat(STAT_INT));
  EXPECT_EQ(player->stat_cur[STAT_INT], 15);
  EXPECT_TRUE(said("元通りに知的になった気がする。"));
  EXPECT_FALSE(restore_player_stat(STAT_INT));
  EXPECT_TRUE(raise_and_restore_player_stat(STAT_WIS));
  EXPECT_GT(player->stat_cur[STAT_WIS], 15);
  EXPECT_TRUE(said("君はとても賢くなった！"));
  // Here the current value is below a maximum that can go no higher, so only the restoring half
  // can act. The log is cleared to show that its message comes alone.
  player->stat_cur[STAT_CHR] = 100;
  player->stat_max[STAT_CHR] = 118;
  clear_messages();
  EXPECT_TRUE(raise_and_restore_player_stat(STAT_CHR)) << "restored though it cannot rise";
  EXPECT_EQ(messages(), std::vector<std::string>{"元通りに美しくなった気がする。"});
}

// A light curse lifts either way, a heavy one only when heavy_too is set, and a permanent one in
// neither of its cases, even when the heavy flag is present as well.
TEST_F(SelfEffects, CursesLiftByTheirWeight) {
  struct curse_case {
    uint32_t flags;
    bool heavy_too;
    bool lifted;
  } cases[] = {{TR3_LIGHT_CURSE, false, true},  {TR3_HEAVY_CURSE, false, false}, {TR3_HEAVY_CURSE, true, true},
               {TR3_PERMA_CURSE, true, false}, {TR3_PERMA_CURSE | TR3_HEAVY_CURSE, true, false}};
  for (const curse_case &c : cases) {
    // The curse's weight is read from the kind's flags, while the item's own state says whether it
    // is cursed at present. Both have to be set for each case, and lifting clears only the state
    // bit.
    kinds[KIND_SWORD].flags[2] = c.flags;
    give(SLOT_WEAPON, KIND_SWORD);
    inventory_slots[SLOT_WEAPON].state |= OBJECT_STATE_CURSED;
    // The discount field holds either a store percentage or a pseudo-identification mark. Lifting
    // a curse must leave 25 alone, yet turn the cursed mark into the uncursed one, as the separate
    // object below shows.
    inventory_slots[SLOT_WEAPON].discount = 25;
    EXPECT_EQ(lift_equipment_curses(c.heavy_too), c.lifted ? 1 : 0) << c.flags;
    EXPECT_EQ((inventory_slots[SLOT_WEAPON].state & OBJECT_STATE_CURSED) == 0, c.lifted);
    if (c.lifted) {
      EXPECT_EQ(inventory_slots[SLOT_WEAPON].discount, 25) << "a store discount stays";
    }
  }
  object_record sensed{};
  sensed.discount = PSEUDO_ID_CURSED;
  sensed.state = OBJECT_STATE_CURSED;
  lift_curse_from_object(&sensed);
  EXPECT_EQ(sensed.discount, PSEUDO_ID_UNCURSED);
  EXPECT_TRUE(sensed.state & OBJECT_STATE_SENSED);
}

TEST_F(SelfEffects, ExperienceComesBack) {
  // The maximum is what experience returns to, so once the two are equal a second call has nothing
  // to restore and returns false.
  player->max_exp = 500;
  player->exp = 100;
  EXPECT_TRUE(restore_player_experience());
  EXPECT_EQ(player->exp, 500);
  EXPECT_FALSE(restore_player_experience());
}

TEST_F(SelfEffects, AmnesiaForgetsWhatIsNotFullyKnown) {
  give(0, KIND_POTION);
  inventory_slots[0].state |= OBJECT_STATE_KNOWN | OBJECT_STATE_SENSED;
  inventory_slots[0].discount = PSEUDO_ID_GOOD;
  give(1, KIND_SWORD);
  // This item differs from the first by the fully known bit, which is what shields its knowledge
  // from being forgotten.
  inventory_slots[1].state |= OBJECT_STATE_KNOWN | OBJECT_STATE_FULLY_KNOWN;
  grid_info[3][3] |= GRID_REMEMBERED;
  EXPECT_TRUE(forget_object_knowledge());
  EXPECT_FALSE(inventory_slots[0].state & (OBJECT_STATE_KNOWN | OBJECT_STATE_SENSED));
  EXPECT_EQ(inventory_slots[0].discount, 0);
  EXPECT_TRUE(inventory_slots[1].state & OBJECT_STATE_KNOWN);
  EXPECT_FALSE(grid_info[3][3] & GRID_REMEMBERED);
}

TEST_F(SelfEffects, WordOfRecallStartsAndStops) {
  player->level_number = 0;
  player->recall_level_number = 5;
  toggle_word_of_recall();
  // The delay is random, so the test checks its range of 15 to 34 turns. A nonzero count also
  // marks recall as active, which is why the next call cancels it.
  EXPECT_GE(player->recall_turns, 15);
  EXPECT_LE(player->recall_turns, 34);
  EXPECT_EQ(messages().back(), "回りの大気が張りつめてきた...") << "no question in the town";
  toggle_word_of_recall();
  EXPECT_EQ(player->recall_turns, 0);
  EXPECT_EQ(messages().back(), "張りつめた大気が流れ去った...");
  // Shallower than the recall level: asked whether to come back here.
  player->level_number = 3;
  // The answer must be queued before the call, because the question is asked inside it. Level 3 is
  // above the recall level of 5, and "y" moves the recall level to 3.
  memory_term_type(&screen, "y");
  toggle_word_of_recall();
  EXPECT_EQ(player->recall_level_number, 3);
  set_option(OPT_ADULT_IRONMAN, true);
  // The previous call left recall running. Zeroing the count makes this call an attempt to start
  // it, which the ironman option refuses; otherwise it could be taken for a cancellation.
  player->recall_turns = 0;
  toggle_word_of_recall();
  EXPECT_EQ(player->recall_turns, 0);
  EXPECT_EQ(messages().back(), "何もおきなかった。");
}

TEST_F(SelfEffects, SelfKnowledgeListsTheStatesPageByPage) {
  player->blind_turns = 1;
  player->immune_fire = 1;
  // Permanent and temporary cold resistance are set together because the list words the pair as
  // one strong resistance.
  player->resist_cold = 1;
  player->cold_resist_turns = 5;
  player->resist_confusion = 1;
  player->sustain_con = 1;
  // Enough lines for two pages.
  player->resist_fear = player->resist_light = player->resist_dark = player->resist_blindness = 1;
  player->resist_sound = player->resist_shards = player->resist_nexus = player->resist_nether = 1;
  player->slow_digestion = player->feather_fall = player->glowing = player->regeneration = 1;
  player->telepathy = player->see_invisible = player->free_action = player->hold_life = 1;
  player->confused_turns = player->afraid_turns = player->poisoned_turns = 1;
  screen.recording = false;
  // The hook lambda captures nothing, so it can reach this vector only because it is static. Being
  // static it also keeps its contents between runs, hence the clear.
  static std::vector<std::string> pages;
  pages.clear();
  // The terminal calls this when the game wants a key and none is queued. Each call saves the 24
  // rows on show and then types a space to move on. The limit of five pages stops the supply of
  // keys if the list never ends.
  screen.starved_hook = [](memory_term *memory) {
    std::string page;
    for (int row = 0; row < 24; row++) page += memory_term_display_row(memory, row) + "\n";
    pages.push_back(page);
    if (pages.size() < 5) memory_term_type(memory, " ");
  };
  show_player_status_list();
  // The hook is removed before the ASSERT, which would return from the test at once and leave it
  // installed. The ASSERT in turn protects the reads of pages[1] below.
  screen.starved_hook = nullptr;
  ASSERT_EQ(pages.size(), 2u) << "two pages, one key each";
  EXPECT_NE(pages[0].find("あなたの状態:"), std::string::npos);
  EXPECT_NE(pages[0].find("あなたは目が見えない。"), std::string::npos);
  EXPECT_NE(pages[0].find("-- 続く --"), std::string::npos);
  EXPECT_NE(pages[0].find("あなたは火に対する完全なる免疫を持っている。"), std::string::npos);
  EXPECT_NE(pages[0].find("あなたは冷気への強力な耐性を持っている。"), std::string::npos);
  EXPECT_NE(pages[1].find("あなたは混乱への耐性を持っている。"), std::string::npos) << "confusion without chaos";
  EXPECT_NE(pages[1].find("あなたの耐久力は維持されている。"), std::string::npos);
  EXPECT_NE(pages[1].find("[何かキーを押すとゲームに戻ります]"), std::string::npos);
}

}  // namespace
