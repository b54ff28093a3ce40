// The options record and the option table.
#include "player/options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

TEST(Options, InitTakesEveryDefaultAndClearsTheRest) {
  // Every byte gets a non-zero pattern first, so a field that init_options() leaves alone still
  // holds 0xAB and fails its check. A record that happened to start as zeros would hide it.
  std::memset(options, 0xAB, sizeof *options);
  init_options();
  for (int n = 0; n < OPTION_COUNT; n++) EXPECT_EQ(options->option_flags[n], option_defaults[n]) << n;
  for (uint32_t flags : options->window_flags) EXPECT_EQ(flags, 0u);
  EXPECT_EQ(options->hitpoint_warning_level, 0);
  EXPECT_EQ(options->base_delay_factor, 0);

  // These values are written out by hand because the loop above compares the record with
  // option_defaults and would still pass if a default in that table changed.
  struct { int number; bool on; } samples[] = {
      {OPT_ROGUE_LIKE_COMMANDS, false}, {OPT_QUICK_MESSAGES, true}, {OPT_DISTURB_STATE, true},
      {OPT_HP_CHANGES_COLOR, true},     {OPT_TOGGLE_XP, false},     {OPT_USE_COMMAND_MENU, true},
      {OPT_BIRTH_MAXIMIZE, true},       {OPT_ADULT_MAXIMIZE, true}, {OPT_ADULT_TAKE_NOTES, true},
      {OPT_CHEAT_LIVE, false},          {OPT_SCORE_LIVE, false},    {27, false},
  };
  for (auto s : samples) EXPECT_EQ(is_option_on(s.number), s.on) << s.number;
}

TEST(Options, NamesAndDescriptionsByNumber) {
  EXPECT_STREQ(option_names[0], "rogue_like_commands");
  EXPECT_STREQ(option_names[OPT_BIRTH_NO_PLAYER_GHOSTS], "birth_no_player ghosts");
  EXPECT_STREQ(option_names[229], "score_live");
  EXPECT_STREQ(option_descriptions[OPT_DEPTH_IN_FEET], "ダンジョンの深さをフィートで表示する");
  int named = 0;
  // A number is either in both text tables or in neither, and a number without a name must default
  // to 0.
  for (int n = 0; n < OPTION_COUNT; n++) {
    EXPECT_EQ(option_names[n] == nullptr, option_descriptions[n] == nullptr) << n;
    if (!option_names[n]) EXPECT_EQ(option_defaults[n], 0) << n;
    else named++;
  }
  EXPECT_EQ(named, OPTION_TABLE_ROWS);
  // Every adult copy has the default of its birth option, every score copy that of its cheat.
  for (int n = OPTION_BIRTH_FIRST; n < OPTION_CHEAT_FIRST; n++)
    EXPECT_EQ(option_defaults[n], option_defaults[n + 64]) << n;
}

TEST(Options, PagesListTheirOptionsCompacted) {
  std::set<int> seen;
  int counts[OPTION_PAGE_COUNT] = {};
  for (int page = 0; page < OPTION_PAGE_COUNT; page++) {
    // Stays set after the first empty slot of a page, so a used slot behind it counts as a gap:
    // options sit in front, empty slots at the back.
    bool ended = false;
    for (int slot = 0; slot < OPTION_PAGE_SIZE; slot++) {
      int n = option_pages[page][slot];
      if (n == OPTION_PAGE_EMPTY) { ended = true; continue; }
      EXPECT_FALSE(ended) << "page " << page << " has a gap";
      ASSERT_NE(option_names[n], nullptr) << n;
      // The set spans all the pages, so second is false for a repeat within one page as well as
      // for one on two pages.
      EXPECT_TRUE(seen.insert(n).second) << n << " on two pages";
      counts[page]++;
    }
  }
  const int expected[OPTION_PAGE_COUNT] = {14, 14, 10, 9, 19, 16, 6, 6};
  for (int page = 0; page < OPTION_PAGE_COUNT; page++) EXPECT_EQ(counts[page], expected[page]) << page;
  // Pins the order as well as the contents of one page, which skips 35 and 42 to 46.
  const uint8_t third[] = {32, 33, 34, 36, 37, 38, 39, 40, 41, 47};
  for (int i = 0; i < 10; i++) EXPECT_EQ(option_pages[2][i], third[i]);
  // Adult and score options are on no page.
  for (int n : seen) EXPECT_LT(n, OPTION_ADULT_FIRST);
}

TEST(Options, WindowFlagAndTermNames) {
  EXPECT_STREQ(window_flag_names[0], "持ち物/装備一覧");
  // Null entries can stand between named ones, so a walk over this table has to test each name.
  EXPECT_EQ(window_flag_names[4], nullptr);
  EXPECT_STREQ(window_flag_names[10], "モンスターの一覧");
  EXPECT_EQ(window_flag_names[16], nullptr);
  EXPECT_STREQ(term_names[0], "Tessarine");
  EXPECT_STREQ(term_names[7], "Term-7");
}

}  // namespace
