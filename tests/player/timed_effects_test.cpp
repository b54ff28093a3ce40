// Timed effects: every setter's texts, clamps, results and requested work; temporary
// resistances against permanent ones; the stun, cut and food grades; experience and levels.
#include "player_fixture.h"
#include "testing/world/notes_capture.h"

namespace {

// Fixture for calling the effect setters directly and reading what they asked for. Each setter is
// judged by its return value, the stored counter, the messages since a mark and the pending flags.
// Because drawing requests stay pending here, tests clear the flags between steps to tell one
// call's requests from the next.
class TimedEffects : public PlayerTest {
 public:
  void SetUp() override {
    PlayerTest::SetUp();
    // A full-screen view keeps the map and screen work pending, so the requests can be read;
    // the recalculations still run, and the main window shows the level map.
    screen_cover_count = 1;
    // A 3x3 level, so that a refresh of the level map draws its frame from the screen's corner.
    options->window_flags[0] = window_level_map;
    player->level_height = player->level_width = 3;
    // The middle of the 3x3 level, inside its bounds.
    player->row = player->col = 1;
    clear_term();
    calc_bonuses();
    // Zeroed last, after calc_bonuses, so that a test starts with no request left over from setup.
    player->pending_update_flags = player->pending_redraw_flags = player->pending_window_flags = 0;
  }
  // The cover count is global, so it returns to 0 before the base fixture is taken down; a later
  // test would otherwise find its drawing held back.
  void TearDown() override {
    screen_cover_count = 0;
    PlayerTest::TearDown();
  }

  // True when the level map was drawn since the last call.
  bool level_map_refreshed() {
    // The frame's corner is the evidence of a drawing. The terminal is wiped right after reading
    // it, so the call consumes the evidence and a second call returns false until the map is drawn
    // again.
    const bool drawn = screen_text(0, 0, 1) == "+";
    clear_term();
    refresh_term();
    return drawn;
  }
};

// Update bits that are carried out even while the screen is covered. They are gone from the
// pending flags when a setter returns, so tests mask them out of the expected value.
constexpr uint32_t always_run = update_light | update_bonuses | update_hit_points | update_mana |
                                update_spells;

// The redraws a setter asked for itself, without those of the bonus recalculation it caused.
uint32_t own_redraws() { return player->pending_redraw_flags & ~(redraw_speed | redraw_armor); }

// One effect whose setter has just two states, running or not. The setter is a plain function
// pointer and the counter a member pointer, so one loop can drive every effect.
struct plain_case {
  const char *name;
  bool (*set)(int32_t);
  int16_t player_record::*counter;
  const char *start;
  const char *end;
  // update and redraw are compared bit for bit, apart from the bits masked out; window is only
  // tested for being nonzero.
  uint32_t update, redraw, window;
};

// The masks are written as numbers, so a change to a redraw flag's value shows up here even if the
// setter still uses the right name. Protection from evil has empty masks: its start and end bring
// a message and nothing else.
const plain_case plain_cases[] = {
    {"blind", set_blind_turns, &player_record::blind_turns, "目が見えなくなってしまった！",
     "やっと目が見えるようになった！", 0x10030000, 0x8000000 | 0x10000, 0x80},
    {"confused", set_confused_turns, &player_record::confused_turns, "あなたは混乱した！",
     "やっと混乱がおさまった。", 0, 0x20000, 0},
    {"poisoned", set_poisoned_turns, &player_record::poisoned_turns, "毒に侵されてしまった！",
     "やっと毒の痛みがなくなった。", 0, 0x80000, 0},
    {"afraid", set_afraid_turns, &player_record::afraid_turns, "何もかも恐くなってきた！",
     "やっと恐怖を振り払った。", 0, 0x40000, 0},
    {"paralyzed", set_paralyzed_turns, &player_record::paralyzed_turns, "体が麻痺してしまった！",
     "やっと動けるようになった。", 0, 0x100000, 0},
    {"hallucination", set_hallucination_turns, &player_record::hallucination_turns,
     "薬物に侵されてしまった！", "やっとはっきりと物が見えるようになった。", 0, 0x8000000, 0x80},
    {"haste", set_haste_turns, &player_record::haste_turns, "素早く動けるようになった！",
     "動きの素早さがなくなったようだ。", 0x1, 0, 0},
    {"slow", set_slow_turns, &player_record::slow_turns, "体の動きが遅くなってしまった！",
     "動きの遅さがなくなったようだ。", 0x1, 0, 0},
    {"shield", set_shield_turns, &player_record::shield_turns, "神秘のシールドに体が覆われた！",
     "神秘のシールドが砕け散った。", 0x1, 0, 0},
    {"blessed", set_blessed_turns, &player_record::blessed_turns, "高潔な気分になった！",
     "高潔な気分が消え失せた。", 0x1, 0, 0},
    {"hero", set_hero_turns, &player_record::hero_turns, "ヒーローになった気がする！",
     "ヒーローの気分が消え失せた。", 0x1, 0, 0},
    {"berserk", set_berserk_turns, &player_record::berserk_turns, "殺戮マシーンになった気がする！",
     "野蛮な気持ちが消え失せた。", 0x1, 0, 0},
    {"protection from evil", set_protection_from_evil_turns,
     &player_record::protection_from_evil_turns, "邪悪なる存在から守られているような感じがする！",
     "邪悪なる存在から守られている感じがなくなった。", 0, 0, 0},
    {"invulnerable", set_invulnerable_turns, &player_record::invulnerable_turns,
     "誰からも傷つけられない気がする！", "傷つけられない感じがなくなった。", 0x1, 0, 0},
    {"see invisible", set_see_invisible_turns, &player_record::see_invisible_turns,
     "目が非常に敏感になった気がする！", "目の敏感さがなくなったようだ。", 0x1 | 0x10000000, 0, 0},
    {"infravision", set_infravision_turns, &player_record::infravision_turns,
     "目がランランと輝き始めた！", "目の輝きがなくなった。", 0x1 | 0x10000000, 0, 0},
};

TEST_F(TimedEffects, PlainEffectsAnnounceTheirStartAndEnd) {
  for (const plain_case &c : plain_cases) {
    SCOPED_TRACE(c.name);
    // A reference into the live record, so each later check reads what the setter has just stored.
    int16_t &counter = player->*c.counter;

    // Starting: the message, the requested work and the recalculation.
    player->blows = 99;  // reset only when the bonuses are recalculated
    int m = mark();
    EXPECT_TRUE(c.set(3));
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(messages_since(m), std::vector<std::string>{c.start});
    // Just the bits that have to wait for the uncovered screen may remain pending.
    EXPECT_EQ(player->pending_update_flags, c.update & ~always_run);
    // The value 99 survives if no bonus recalculation ran, so both a missing and a needless one
    // are caught.
    EXPECT_EQ(player->blows != 99, (c.update & update_bonuses) != 0);
    EXPECT_EQ(own_redraws(), c.redraw);
    EXPECT_EQ(level_map_refreshed(), c.window != 0);
    // Cleared so that the next phase sees only its own requests.
    player->pending_update_flags = player->pending_redraw_flags = 0;

    // Changing a running effect is not noticed; the value is clamped.
    m = mark();
    // 20000 is cut to 10000. The call returns false because the effect was running before and
    // still is, whatever the size of the change.
    EXPECT_FALSE(c.set(20000));
    EXPECT_EQ(counter, 10000);
    EXPECT_FALSE(c.set(5));
    EXPECT_EQ(counter, 5);
    EXPECT_TRUE(messages_since(m).empty());
    // All redraw bits are compared here, without own_redraws, because a change of length must not
    // cause a recalculation either.
    EXPECT_EQ(player->pending_redraw_flags, 0u);

    // Ending, also from a negative value.
    EXPECT_TRUE(c.set(-7));
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(messages_since(m), std::vector<std::string>{c.end});
    EXPECT_EQ(own_redraws(), c.redraw);
    EXPECT_FALSE(c.set(0));
    player->pending_update_flags = player->pending_redraw_flags = 0;
    // Called for its side effect: it wipes a map drawn by the ending, so the next effect starts
    // from a blank terminal.
    level_map_refreshed();
  }
}

TEST_F(TimedEffects, DisturbingStateChangesInterruptThePlayer) {
  // Resting stops; search mode is left on.
  player->search_mode = 1;
  player->resting = 50;
  // Blindness starts here, yet resting goes on because the disturb option has not been turned on.
  set_blind_turns(5);
  set_blind_turns(3);  // no change of state
  EXPECT_EQ(player->resting, 50);
  set_option(OPT_DISTURB_STATE, true);
  // From 3 to 2 the player stays blind, so even with the option on nothing is interrupted; only
  // the step to 0 does that.
  set_blind_turns(2);
  EXPECT_EQ(player->resting, 50);
  set_blind_turns(0);
  EXPECT_EQ(player->resting, 0);
  player->resting = 50;
  // Food interrupts in the same way when its grade changes, here to gorged.
  set_food_level(15000);
  EXPECT_EQ(player->resting, 0);
  EXPECT_EQ(player->search_mode, 1);
}

TEST_F(TimedEffects, TemporaryResistancesAgainstPermanentOnes) {
  const char *const none = "";
  // Without immunity only the steps between zero and nonzero are noticed, and permanent resistance
  // merely changes the wording. With immunity the direction counts: any rise, even 20 to 30,
  // reports that nothing changed and returns true, while a fall is silent.
  struct {
    bool immune, resists;
    int counter, value;
    const char *text;
    bool noticed;
  } cases[] = {
      {false, false, 0, 10, "火への耐性がついた気がする！", true},
      {false, true, 0, 10, "火への耐性が強化された気がする！", true},
      {false, false, 20, 30, none, false},
      {false, false, 20, 10, none, false},
      {false, false, 20, 0, "火への耐性が薄れた気がする。", true},
      {false, false, 0, 0, none, false},
      {true, false, 20, 10, none, false},
      {true, false, 20, 30, "火への耐性には全く変化がないようだ。", true},
      {true, true, 0, 10, "火への耐性には全く変化がないようだ。", true},
      {true, false, 20, 0, none, false},
  };
  for (auto c : cases) {
    SCOPED_TRACE(std::string(c.immune ? "immune " : "") + (c.resists ? "resistant " : "") +
                 std::to_string(c.counter) + " -> " + std::to_string(c.value));
    player->immune_fire = c.immune;
    player->resist_fire = c.resists;
    player->fire_resist_turns = static_cast<int16_t>(c.counter);
    player->pending_redraw_flags = 0;
    const int m = mark();
    EXPECT_EQ(set_fire_resist_turns(c.value), c.noticed);
    // The counter is stored even when nothing was noticed, so an immune player's timer still runs
    // down.
    EXPECT_EQ(player->fire_resist_turns, c.value);
    EXPECT_EQ(messages_since(m), *c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{});
    EXPECT_EQ(player->pending_redraw_flags, c.noticed ? redraw_resists : 0u);
  }
  // The last case leaves immunity on, and with it the rise below would be noticed and return true.
  player->immune_fire = player->resist_fire = 0;
  player->fire_resist_turns = 50;
  EXPECT_FALSE(set_fire_resist_turns(20001));
  EXPECT_EQ(player->fire_resist_turns, 10000);
}

TEST_F(TimedEffects, EveryElementHasItsTexts) {
  struct {
    bool (*set)(int32_t);
    uint8_t player_record::*immunity;
    uint8_t player_record::*resistance;
    const char *gained, *strengthened, *fading, *no_change;
  } cases[] = {
      {set_acid_resist_turns, &player_record::immune_acid, &player_record::resist_acid,
       "酸への耐性がついた気がする！", "酸への耐性が強化された気がする！", "酸への耐性が薄れた気がする。",
       "酸への耐性には全く変化がないようだ。"},
      {set_electricity_resist_turns, &player_record::immune_electricity,
       &player_record::resist_electricity, "電撃への耐性がついた気がする！",
       "電撃への耐性が強化された気がする！", "電撃への耐性が薄れた気がする。",
       "電撃への耐性には全く変化がないようだ。"},
      {set_fire_resist_turns, &player_record::immune_fire, &player_record::resist_fire,
       "火への耐性がついた気がする！", "火への耐性が強化された気がする！", "火への耐性が薄れた気がする。",
       "火への耐性には全く変化がないようだ。"},
      {set_cold_resist_turns, &player_record::immune_cold, &player_record::resist_cold,
       "冷気への耐性がついた気がする！", "冷気への耐性が強化された気がする！",
       "冷気への耐性が薄れた気がする。", "冷気への耐性には全く変化がないようだ。"},
      {set_poison_resist_turns, &player_record::immune_poison, &player_record::resist_poison,
       "毒への耐性がついた気がする！", "毒への耐性が強化された気がする！", "毒への耐性が薄れた気がする。",
       "毒への耐性には全く変化がないようだ。"},
  };
  for (auto c : cases) {
    // One mark covers all five calls, so the order of the messages is checked along with their
    // wording.
    const int m = mark();
    c.set(10);
    c.set(0);
    player->*c.resistance = 1;
    c.set(10);
    c.set(0);
    // Resistance is still set at this point, so the last message also shows that immunity takes
    // precedence.
    player->*c.immunity = 1;
    c.set(10);
    EXPECT_EQ(messages_since(m), (std::vector<std::string>{c.gained, c.fading, c.strengthened,
                                                           c.fading, c.no_change}));
  }
}

TEST_F(TimedEffects, StunGrades) {
  // The grades are 0, 1 to 50, 51 to 100, and above 100. A rise in grade has a message, a fall to
  // a lower nonzero grade is noticed silently, and a move within a grade returns false. Once above
  // 100 the value can only go down: 150 to 200 stays 150, while 100 to 20000 is stored as 10000.
  struct {
    int old_value, value;
    const char *text;
    bool noticed;
    int stored;
  } cases[] = {
      {0, 10, "意識がもうろうとしてきた。", true, 10},
      {0, 60, "意識がひどくもうろうとしてきた。", true, 60},
      {10, 101, "頭がクラクラして意識が遠のいてきた。", true, 101},
      {10, 50, "", false, 50},
      {60, 100, "", false, 100},
      {60, 20, "", true, 20},
      {60, 0, "やっと朦朧状態から回復した。", true, 0},
      {150, 200, "", false, 150},  // knocked out: no deeper
      {150, 120, "", false, 120},
      {150, 0, "やっと朦朧状態から回復した。", true, 0},
      {100, 20000, "頭がクラクラして意識が遠のいてきた。", true, 10000},
  };
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.old_value) + " -> " + std::to_string(c.value));
    player->stun_level = static_cast<int16_t>(c.old_value);
    player->pending_redraw_flags = 0;
    const int m = mark();
    EXPECT_EQ(set_stun_level(c.value), c.noticed);
    EXPECT_EQ(player->stun_level, c.stored);
    EXPECT_EQ(messages_since(m), *c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{});
    EXPECT_EQ(player->pending_redraw_flags, c.noticed ? redraw_stun_severity | redraw_resists : 0u);
  }
}

TEST_F(TimedEffects, CutGrades) {
  struct { int value; const char *text; } rising[] = {
      {10, "かすり傷を負ってしまった。"},   {11, "軽い傷を負ってしまった。"},
      {26, "ひどい傷を負ってしまった。"},   {51, "大変な傷を負ってしまった。"},
      {101, "重大な傷を負ってしまった。"},  {201, "ひどい深手を負ってしまった。"},
      {1001, "致命的な傷を負ってしまった。"},
  };
  // The highest value of each grade. A grade starts one above the previous entry, so 25 is the
  // last of the second grade and 26 the first of the third.
  const int upper[] = {10, 25, 50, 100, 200, 1000, 10000};
  for (int grade = 0; grade < 7; grade++) {
    SCOPED_TRACE(rising[grade].value);
    // Starts at the top of the grade below, so the setter crosses exactly one border. For the
    // third grade the cut goes from 25 to 26 with a message, then to 50 without one.
    player->cut_level = static_cast<int16_t>(grade ? upper[grade - 1] : 0);
    const int m = mark();
    EXPECT_TRUE(set_cut_level(rising[grade].value));
    EXPECT_EQ(messages_since(m), std::vector<std::string>{rising[grade].text});
    EXPECT_FALSE(set_cut_level(upper[grade]));  // still the same grade
  }
  int m = mark();
  EXPECT_TRUE(set_cut_level(30));  // a lower grade: no message
  EXPECT_TRUE(messages_since(m).empty());
  // The other pending bits are masked away because the loop above never clears its requests.
  EXPECT_EQ(player->pending_redraw_flags & redraw_cut_severity, redraw_cut_severity);
  EXPECT_TRUE(set_cut_level(0));
  EXPECT_EQ(messages_since(m), std::vector<std::string>{"やっと出血が止まった。"});
  // -3 becomes 0, and the cut is already 0, so nothing changes.
  EXPECT_FALSE(set_cut_level(-3));
  EXPECT_TRUE(set_cut_level(30000));
  EXPECT_EQ(player->cut_level, 10000);
}

TEST_F(TimedEffects, FoodGrades) {
  // The message belongs to the grade reached, not to those passed: 100 to 12000 reports just being
  // full. A value below 0 is stored as 0, and 25000 is held at 20000.
  struct {
    int old_value, value;
    const char *text;
    int stored;
  } cases[] = {
      {100, 500, "まだ空腹で倒れそうだ。", 500},
      {999, 1000, "まだ空腹だ。", 1000},
      {1999, 2000, "空腹感がおさまった。", 2000},
      {9999, 10000, "満腹だ！", 10000},
      {14999, 15000, "食べ過ぎだ！", 15000},
      {100, 12000, "満腹だ！", 12000},
      {15000, 14999, "やっとお腹がきつくなくなった。", 14999},
      {10000, 9999, "満腹感がなくなった。", 9999},
      {2000, 1999, "お腹が空いてきた。", 1999},
      {1000, 999, "お腹が空いて倒れそうだ。", 999},
      {500, 499, "あまりにも空腹で気を失ってしまった！", 499},
      {5000, 6000, "", 6000},
      {20000, 25000, "", 20000},
      {100, -5, "", 0},
  };
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.old_value) + " -> " + std::to_string(c.value));
    player->food = static_cast<int16_t>(c.old_value);
    player->pending_redraw_flags = 0;
    const int m = mark();
    // Each change of grade has a message, so an empty text also stands for an expected result of
    // false.
    EXPECT_EQ(set_food_level(c.value), *c.text != 0);
    EXPECT_EQ(player->food, c.stored);
    EXPECT_EQ(messages_since(m), *c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{});
    EXPECT_EQ(own_redraws(), *c.text ? redraw_hunger : 0u);
  }
  // Gorging slows the player at once.
  player->food = 5000;
  // 16000 is above the gorged limit of 15000. The speed of 100, ten below the usual 110, shows
  // that the setter's recalculation ran despite the covered screen.
  set_food_level(16000);
  EXPECT_EQ(player->speed, 100);
}

TEST_F(TimedEffects, ConfusionNeedsNoResistance) {
  EXPECT_TRUE(player_can_be_confused());
  player->resist_chaos = 1;
  EXPECT_FALSE(player_can_be_confused());
  // Cleared so that the next check depends on the confusion resistance alone; either flag is
  // enough by itself.
  player->resist_chaos = 0;
  player->resist_confusion = 1;
  EXPECT_FALSE(player_can_be_confused());
}

// Fixture with hit points that are easy to predict: ten for each level, stored as running totals.
// The constitution index adds nothing to them, as level 3 gives exactly 30, so a wrong total
// points to the level logic.
class Experience : public PlayerTest {
 public:
  void SetUp() override {
    PlayerTest::SetUp();
    player->stat_index[STAT_CON] = 8;
    for (int level = 0; level < PLAYER_MAX_LEVEL; level++)
      player->hp_per_level[level] = static_cast<int16_t>(10 * (level + 1));
    player->max_hp = player->hp = 10;
  }
};

// The factor is a percentage of the base table: at 250 the 10 points for level 2 become 10 * 250 /
// 100 = 25. Level 50 checks that the largest entry scales without overflow.
TEST_F(Experience, TheTableScalesByTheExperienceFactor) {
  EXPECT_EQ(experience_for_level(2), 10);
  EXPECT_EQ(experience_for_level(50), 2250000);
  player->exp_factor = 250;
  EXPECT_EQ(experience_for_level(2), 25);
  EXPECT_EQ(experience_for_level(50), 5625000);
}

TEST_F(Experience, GainingAcrossTwoLevelsWelcomesBoth) {
  const int m = mark();
  gain_experience(30);
  EXPECT_EQ(player->exp, 30);
  EXPECT_EQ(player->char_level, 3);
  EXPECT_EQ(player->max_char_level, 3);
  EXPECT_EQ(player->max_hp, 30);
  // Each level brings its welcome and then its own gain of 10. A single recalculation after the
  // last level would report 20 once and fail here.
  EXPECT_EQ(messages_since(m), (std::vector<std::string>{
                                   "レベル 2 にようこそ。", "最大ヒット・ポイントが 10 増加した！",
                                   "レベル 3 にようこそ。", "最大ヒット・ポイントが 10 増加した！"}));
  EXPECT_FALSE(level_up_flag);

  // Losing it lowers the level without a word.
  const int m2 = mark();
  // 30 - 20 leaves exactly the 10 points that level 2 needs, so reaching a threshold is enough to
  // hold the level. Hit points follow the current level down, while the highest level stays.
  lose_experience(20);
  EXPECT_EQ(player->exp, 10);
  EXPECT_EQ(player->char_level, 2);
  EXPECT_EQ(player->max_char_level, 3);
  EXPECT_EQ(player->max_hp, 20);
  // A loss larger than the total stops at 0 and leaves the maximum experience alone.
  lose_experience(1000);
  EXPECT_EQ(player->exp, 0);
  EXPECT_EQ(player->char_level, 1);
  EXPECT_TRUE(messages_since(m2).empty());
  EXPECT_EQ(player->max_exp, 30);
}

TEST_F(Experience, DrainedExperienceRegainsItsMaximumSlowly) {
  player->exp = 50;
  player->max_exp = 1000;
  gain_experience(100);
  EXPECT_EQ(player->exp, 150);
  // While below the maximum, a tenth of the gain is added to it: 1000 + 100 / 10 = 1010.
  EXPECT_EQ(player->max_exp, 1010);

  // A gain that passes the maximum simply raises it.
  player->exp = 990;
  gain_experience(100);
  EXPECT_EQ(player->exp, 1090);
  // 990 + 100 passes the maximum of 1010, which then equals the new total with no extra tenth on
  // top.
  EXPECT_EQ(player->max_exp, 1090);
}

// The highest level is worked out from max_exp and not from exp: 5 points leave the player at
// level 1, while 100 points on record are worth level 6.
TEST_F(Experience, TheMaximumLevelFollowsTheMaximumExperience) {
  player->exp = 5;
  player->max_exp = 100;
  check_experience_level();
  EXPECT_EQ(player->char_level, 1);
  EXPECT_EQ(player->max_char_level, 6);
}

TEST_F(Experience, EveryFifthNewLevelIsNoted) {
  captured_notes notes;
  set_option(OPT_ADULT_TAKE_NOTES, true);
  player->level_number = 4;
  gain_experience(70);  // level 5
  // An ASSERT, because the next line indexes the first note and must not run on an empty list.
  ASSERT_EQ(notes.texts(), std::vector<std::string>{"レベル5になった。"});
  // The note line holds the dungeon level, 4, and then the character level, 5. They are set to
  // different values so that swapped columns would be caught.
  EXPECT_NE(notes.lines()[0].find("|     4 |  5  | "), std::string::npos) << notes.lines()[0];

  // Regaining a level already reached is not noted again, nor is anything without the option.
  lose_experience(70);
  // The highest level is still 5 after the loss, so reaching 5 again is not a new level.
  gain_experience(70);
  EXPECT_EQ(notes.texts().size(), 1u);
  set_option(OPT_ADULT_TAKE_NOTES, false);
  gain_experience(250);  // level 10
  EXPECT_EQ(player->char_level, 10);
  EXPECT_EQ(notes.texts().size(), 1u);
}

TEST_F(Experience, ClampedToItsRangeAndLevel50) {
  player->exp_factor = 250;
  // The amount still fits a signed 32-bit integer but lies far above the cap. With the factor at
  // 250 the cap must still cover the 5625000 points that level 50 needs.
  gain_experience(2000000000);
  EXPECT_EQ(player->exp, EXPERIENCE_MAX);
  EXPECT_EQ(player->max_exp, EXPERIENCE_MAX);
  EXPECT_EQ(player->char_level, 50);
  EXPECT_EQ(player->max_char_level, 50);
  // A further gain at the cap must leave the total unchanged instead of pushing it past the limit.
  gain_experience(5);
  EXPECT_EQ(player->exp, EXPERIENCE_MAX);
}

}  // namespace
