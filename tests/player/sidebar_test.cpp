// The sidebar and the status row as the memory terminal shows them, and the stat-value
// routines.
#include <cstring>

#include "data/monster_race.h"
#include "monsters/monster.h"
#include "player_fixture.h"

namespace {

// Fixture that draws through the real redraw path and reads the result back from the memory
// terminal. A test edits the player record, calls redraw with the parts it wants, then compares
// text through shown and colour through shown_attr. A changed field is not visible until redraw
// has run.
class Sidebar : public PlayerTest {
 public:
  // What the display shows in a span of a row after a refresh.
  std::string shown(int row, int col, int count) {
    // The span is cut by bytes, so byte offset and column must agree. They do when a kana or kanji
    // takes two bytes: レベルx, four spaces and 4 make 6 + 1 + 4 + 1 = 12. A column past the end of
    // the row makes substr throw.
    return memory_term_display_row(&screen, row).substr(static_cast<size_t>(col), static_cast<size_t>(count));
  }
  // The cell lookup takes the column before the row, the reverse of this helper's own parameters.
  uint8_t shown_attr(int row, int col) { return memory_term_display_cell(&screen, col, row).attribute; }
  // Assigns the flags instead of adding to them, so requests left by earlier setup are dropped and
  // just the named parts are redrawn. Other rows keep what an earlier redraw put there.
  void redraw(uint32_t bits) {
    player->pending_redraw_flags = bits;
    process_redraw_flags();
    refresh_term();
  }
  // resize shortens as well as pads, so an expected text longer than the width would lose its tail
  // here.
  static std::string padded(const char *text, int width) {
    std::string s = text;
    s.resize(static_cast<size_t>(width), ' ');
    return s;
  }
};

TEST(StatValues, Formatting) {
  // Above 18 the excess goes after the slash with at least two digits: 23 gives 18/05, 118 gives
  // 18/100. An excess of 1000 would need a fourth digit and becomes stars, which keeps the text at
  // six characters.
  struct { int value; const char *text; } cases[] = {
      {3, "     3"}, {18, "    18"}, {18 + 5, " 18/05"}, {18 + 99, " 18/99"},
      {18 + 100, "18/100"}, {18 + 220, "18/220"}, {18 + 999, "18/999"}, {18 + 1000, "18/***"},
  };
  for (auto c : cases) {
    char text[16];
    format_stat_value(c.value, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.value;
  }
}

TEST(StatValues, Stepping) {
  // Below 18 a step is one point, from 18 upward it is ten. 16 raised by 3 goes 17, 18, 28; 38
  // lowered by 3 goes 28, 18, 17. A step down from 19 to 27 stops at 18, and 3 is the floor.
  struct { int value, steps, result; } cases[] = {
      {23, -1, 18}, {3, -1, 3},   {4, -5, 3},   {17, 2, 28},   {48, -1, 38}, {28, -1, 18},
      {19, -1, 18}, {18, -1, 17}, {118, 1, 128}, {10, 0, 10},  {16, 3, 28},  {38, -3, 17},
  };
  for (auto c : cases)
    EXPECT_EQ(adjust_stat_value(c.value, c.steps), c.result) << c.value << " by " << c.steps;
}

TEST_F(Sidebar, ShowsWhatThePlayerRecordHolds) {
  // Makes the class a caster for this test, so the mana row and the study entry have something to
  // show. The hit point test leaves this out and expects an empty mana row.
  cls.spell_book = 90;
  std::strcpy(texts + 1, "Rookie");
  // Every title entry points at the same text offset, so the title does not depend on the level
  // chosen below.
  for (auto &title : cls.titles) title = 1;
  player_record &p = *player;
  p.char_level = p.max_char_level = 3;
  p.exp = p.max_exp = 42;
  p.gold = 1234;
  // Intelligence is the one drained stat, 15 of 17, and gets the x label. Strength has a maximum
  // of exactly 118 and is marked with an exclamation mark, while constitution at 238 keeps the
  // plain colon.
  const int16_t current[] = {118, 15, 23, 3, 238, 10}, maximum[] = {118, 17, 23, 3, 238, 10};
  for (int i = 0; i < PLAYER_STAT_COUNT; i++) {
    p.stat_cur[i] = p.stat_shown[i] = current[i];
    p.stat_max[i] = maximum[i];
  }
  p.acid_resist_turns = 3;
  p.fire_resist_turns = 5;
  p.cold_resist_turns = 5;
  // Immunity hides the temporary cold resistance: row 14 is expected to read AF with no letter for
  // cold, although its counter is running.
  p.immune_cold = 1;
  p.shown_ac = 20;
  p.shown_to_ac = 5;
  p.hp = 20;
  p.max_hp = 30;
  p.mana = p.max_mana = 5;
  p.cut_level = 30;
  worn_object weapon = worn(23, 1), light = worn(39, 0);
  weapon.symbol_char = '|';
  light.symbol_attr = C_YELLOW;
  light.symbol_char = '~';
  wear(SLOT_WEAPON, weapon);
  wear(SLOT_LIGHT, light);
  p.food = 1500;
  p.blind_turns = 4;
  p.afraid_turns = 2;
  p.resting = 1234;
  p.speed = 115;
  p.haste_turns = 3;
  p.spells_to_learn = 3;
  p.level_number = 5;

  redraw(redraw_sidebar | redraw_status_row);

  // Entry 0 is screen row 1. Armor class 25 is the sum of 20 and 5, and the empty strings are rows
  // that must stay blank, such as the monster bars with nothing tracked.
  const char *const rows[] = {
      "人間",         "戦士",         "Rookie",       "レベル     3", "経験      42",
      "＄      1234", "|    ~",       "腕力 !18/100", "知能x:    15", "賢さ : 18/05",
      "器用 :     3", "耐久 :18/220", "魅力 :    10", "AF",           "AC        25",
      "HP      20/30", "MP        5/5", "",            "",             "ひどい傷",
      "",
  };
  for (int row = 1; row <= 21; row++) {
    std::string text = shown(row, 0, 13);
    // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole string
    // is erased and equals the empty entry.
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, rows[row - 1]) << "row " << row;
  }
  EXPECT_EQ(shown_attr(1, 0), C_L_BLUE);
  EXPECT_EQ(shown_attr(4, 11), C_L_GREEN);
  // Each equipment slot has its own column: the weapon is at 0 and the light at 5, drawn in the
  // light's own colour.
  EXPECT_EQ(shown_attr(7, 5), C_YELLOW);
  EXPECT_EQ(shown_attr(9, 0), C_WHITE);
  EXPECT_EQ(shown_attr(9, 11), C_YELLOW);  // drained
  EXPECT_EQ(shown_attr(8, 11), C_L_GREEN);
  EXPECT_EQ(shown_attr(14, 0), C_SLATE);
  EXPECT_EQ(shown_attr(14, 1), C_RED);
  EXPECT_EQ(shown_attr(16, 8), C_YELLOW);  // below the maximum
  // Column 8 starts the current value and column 11 the maximum, which stays green when the player
  // is hurt.
  EXPECT_EQ(shown_attr(16, 11), C_L_GREEN);
  EXPECT_EQ(shown_attr(20, 0), C_ORANGE);

  // The whole 80-column row is compared, so a stray character between the entries fails the test
  // too. place overwrites as many bytes as it writes, which keeps the length at 80.
  std::string status(80, ' ');
  auto place = [&](int col, const char *text) { status.replace(static_cast<size_t>(col), std::strlen(text), text); };
  place(0, "空腹");
  place(7, "盲目");
  place(22, "恐怖");
  // A long rest is shown rounded down to hundreds, so 1234 turns read 1200.
  place(38, "休息  1200");
  // Speed is shown relative to 110, so 115 reads +5.
  place(49, "加速 (+5)");
  place(60, "学習 (3)");
  place(71, "   5 階");
  EXPECT_EQ(memory_term_display_row(&screen, 23), status);
  EXPECT_EQ(shown_attr(23, 0), C_YELLOW);
  EXPECT_EQ(shown_attr(23, 7), C_ORANGE);
  EXPECT_EQ(shown_attr(23, 49), C_VIOLET);
  EXPECT_EQ(shown_attr(23, 71 + 3), C_WHITE);
}

TEST_F(Sidebar, TitlesLevelAndExperience) {
  std::strcpy(texts + 1, "Rookie");
  // Rookie and its terminator fill offsets 1 to 7, so 8 is the first free offset in the text pool.
  std::strcpy(texts + 8, "Veteran");
  cls.titles[0] = 1;
  cls.titles[2] = 8;
  // A title covers five levels: level 5 uses entry (5 - 1) / 5 = 0 and level 11 uses entry (11 -
  // 1) / 5 = 2. Wizard and winner replace the class title, and the language option picks their
  // wording.
  struct {
    int level;
    bool wizard, winner, english;
    const char *title;
  } cases[] = {
      {5, false, false, false, "Rookie"},        {11, false, false, false, "Veteran"},
      {11, true, false, false, "[ウィザード]"},  {11, true, false, true, "[=-WIZARD-=]"},
      {11, false, true, false, "***勝利者***"},  {11, false, true, true, "***WINNER***"},
  };
  for (auto c : cases) {
    player->char_level = static_cast<int16_t>(c.level);
    player->wizard = c.wizard;
    player->winner = c.winner;
    set_option(OPT_ENGLISH_OTHERS, c.english);
    redraw(redraw_title);
    EXPECT_EQ(shown(3, 0, 13), padded(c.title, 13)) << c.title;
  }
  // The last case leaves the English option on, which is why race and class are expected in
  // English here. Moved above the loop, this check would see the Japanese names.
  redraw(redraw_race_class);
  EXPECT_EQ(shown(1, 0, 13), padded("Human", 13));
  EXPECT_EQ(shown(2, 0, 13), padded("Warrior", 13));

  // A drained level and experience.
  player->char_level = 4;
  player->max_char_level = 6;
  player->exp = 50;
  player->max_exp = 100;
  redraw(redraw_level | redraw_exp);
  EXPECT_EQ(shown(4, 0, 12), "レベルx    4");
  EXPECT_EQ(shown_attr(4, 11), C_YELLOW);
  // Drained experience is marked by colour alone, while a drained level also gets an x on its
  // label.
  EXPECT_EQ(shown(5, 0, 12), "経験      50");
  EXPECT_EQ(shown_attr(5, 11), C_YELLOW);

  // With toggle_xp the experience still needed for the next level.
  set_option(OPT_TOGGLE_XP, true);
  redraw(redraw_exp);
  EXPECT_EQ(shown(5, 0, 12), "次        20");  // 70 for level 5
  // Level 50 has no next level to count towards, so the row falls back to total experience even
  // with the option on.
  player->char_level = 50;
  redraw(redraw_exp);
  EXPECT_EQ(shown(5, 0, 12), "経験      50");
}

TEST_F(Sidebar, HitPointColorsByTheWarningLevel) {
  options->hitpoint_warning_level = 3;
  player->max_hp = 30;
  // A warning level of 3 means three tenths of the maximum: 30 * 3 / 10 = 9. So 9 is still red and
  // 10 is yellow; negative hit points are red as well.
  struct { int hp; uint8_t color; } cases[] = {{9, C_RED}, {10, C_YELLOW}, {29, C_YELLOW}, {30, C_L_GREEN}, {-2, C_RED}};
  for (auto c : cases) {
    player->hp = static_cast<int16_t>(c.hp);
    redraw(redraw_hit_points);
    // The numbers are right-aligned to end at column 12. 9/30 has four characters and starts at 13
    // - 4 = 9, while 10/30 starts at 8.
    const int first = 13 - static_cast<int>((std::to_string(c.hp) + "/30").size());
    EXPECT_EQ(shown_attr(16, first), c.color) << c.hp;
    EXPECT_EQ(shown_attr(16, 12), C_L_GREEN) << c.hp;
  }
  // No mana line for a class without spells.
  player->mana = 3;
  redraw(redraw_mana);
  EXPECT_EQ(shown(17, 0, 13), padded("", 13));
}

TEST_F(Sidebar, StatusSpeed) {
  // Searching costs 10 speed that the display adds back: 100 while searching is blank, and 90
  // while searching reads -10. For a fast player the colour tells haste alone, haste with
  // slowness, and speed from neither apart.
  struct {
    int speed;
    bool search, slow, haste;
    const char *text;
    uint8_t color;
  } cases[] = {
      {110, false, false, false, "", C_WHITE},
      {100, true, false, false, "", C_WHITE},
      {120, false, false, true, "加速 (+10)", C_VIOLET},
      {120, false, true, true, "加速 (+10)", C_ORANGE},
      {115, false, false, false, "加速 (+5)", C_L_GREEN},
      {105, false, false, false, "減速 (-5)", C_L_UMBER},
      {90, true, false, false, "減速 (-10)", C_L_UMBER},
  };
  for (auto c : cases) {
    player->speed = static_cast<int16_t>(c.speed);
    player->search_mode = c.search;
    player->slow_turns = c.slow;
    player->haste_turns = c.haste;
    redraw(redraw_speed);
    EXPECT_EQ(shown(23, 49, 10), padded(c.text, 10)) << c.speed;
    // An empty text has no cells to colour, so the colour given in such a case is a filler and is
    // not compared.
    if (*c.text) {
      EXPECT_EQ(shown_attr(23, 49), c.color) << c.speed;
    }
  }
}

TEST_F(Sidebar, StatusActivity) {
  // The first case also rests and searches, so it proves that paralysis wins over both. Rest
  // counts below 1000 are exact and larger ones lose their last two digits, while a repeat count
  // of 1500 is shown in full. Resting values -1 and -2 are modes with symbols of their own.
  struct {
    int paralyzed, resting, repeat;
    bool search;
    const char *text;
  } cases[] = {
      {3, 10, 0, true, "麻痺状態！"}, {0, 5, 0, false, "休息     5"},   {0, 999, 0, false, "休息   999"},
      {0, 1234, 0, false, "休息  1200"}, {0, -1, 0, false, "休息 *****"}, {0, -2, 0, false, "休息 &&&&&"},
      {0, 0, 12, false, "回数    12"}, {0, 0, 1500, false, "回数  1500"}, {0, 0, 0, true, "探索中"},
      {0, 0, 0, false, ""},
  };
  for (auto c : cases) {
    player->paralyzed_turns = static_cast<int16_t>(c.paralyzed);
    player->resting = static_cast<int16_t>(c.resting);
    player->command_repeat = static_cast<int16_t>(c.repeat);
    player->search_mode = c.search;
    redraw(redraw_activity);
    EXPECT_EQ(shown(23, 38, 11), padded(c.text, 11)) << c.text;
    EXPECT_EQ(shown_attr(23, 38), c.paralyzed ? C_RED : C_WHITE) << c.text;
  }
}

TEST_F(Sidebar, StatusHungerAndLevelNumber) {
  // Values sit on the grade edges. 499 and 500 share a word and differ by colour alone, and the
  // row is blank from 2000 until 10000.
  struct { int food; const char *text; uint8_t color; } hunger[] = {
      {499, "衰弱", C_RED}, {500, "衰弱", C_ORANGE}, {1999, "空腹", C_YELLOW},
      {2000, "", C_WHITE}, {10000, "満腹", C_L_GREEN}, {15000, "食過ぎ", C_GREEN},
  };
  for (auto c : hunger) {
    player->food = static_cast<int16_t>(c.food);
    redraw(redraw_hunger);
    EXPECT_EQ(shown(23, 0, 6), padded(c.text, 6)) << c.food;
    if (*c.text) {
      EXPECT_EQ(shown_attr(23, 0), c.color) << c.food;
    }
  }

  // The feeling colours the depth only once it is known: feeling 2 is white in the second case and
  // red in the third. In feet, a level counts 50, so level 12 reads 600 ft.
  struct {
    int level;
    bool feet, known;
    int feeling;
    const char *text;
    uint8_t color;
  } depths[] = {
      {0, false, true, 0, "     町", C_WHITE},     {3, false, false, 2, "   3 階", C_WHITE},
      {3, false, true, 2, "   3 階", C_RED},       {12, true, true, 1, " 600 ft", C_VIOLET},
      {5, false, true, 5, "   5 階", C_ORANGE},    {5, false, true, 7, "   5 階", C_YELLOW},
      {5, false, true, 8, "   5 階", C_WHITE},     {5, false, true, 10, "   5 階", C_L_SLATE},
      {5, false, true, 13, "   5 階", C_BLUE},
  };
  for (auto c : depths) {
    player->level_number = static_cast<int16_t>(c.level);
    set_option(OPT_DEPTH_IN_FEET, c.feet);
    level_feeling_known = c.known;
    level_feeling = static_cast<uint8_t>(c.feeling);
    redraw(redraw_level_number);
    EXPECT_EQ(shown(23, 71, 7), c.text) << c.level << " " << c.feeling;
    // Column 77 is the last of the seven, filled in every case because the text is right-aligned.
    EXPECT_EQ(shown_attr(23, 77), c.color) << c.level << " " << c.feeling;
  }
}

TEST_F(Sidebar, SeveritiesOfCutsAndStuns) {
  // The cases run from long words to short ones and end at 0, so each redraw must also wipe what
  // the previous word left behind.
  struct { int cut; const char *text; uint8_t color; } cuts[] = {
      {1001, "致命傷", C_L_RED}, {201, "ひどい深手", C_RED}, {101, "重傷", C_RED},
      {51, "大変な傷", C_ORANGE}, {26, "ひどい傷", C_ORANGE}, {25, "軽傷", C_YELLOW},
      {1, "かすり傷", C_YELLOW}, {0, "", C_WHITE},
  };
  for (auto c : cuts) {
    player->cut_level = static_cast<int16_t>(c.cut);
    redraw(redraw_cut_severity);
    EXPECT_EQ(shown(20, 0, 12), padded(c.text, 12)) << c.cut;
    if (*c.text) {
      EXPECT_EQ(shown_attr(20, 0), c.color) << c.cut;
    }
  }
  // 100 belongs to the middle grade and 101 starts the worst one. Colours are not checked for
  // stuns.
  struct { int stun; const char *text; } stuns[] = {
      {101, "意識不明瞭"}, {100, "ひどく朦朧"}, {50, "朦朧"}, {0, ""},
  };
  for (auto c : stuns) {
    player->stun_level = static_cast<int16_t>(c.stun);
    redraw(redraw_stun_severity);
    EXPECT_EQ(shown(21, 0, 12), padded(c.text, 12)) << c.stun;
  }
}

// The health bar tracks monster 4 of a small list, of a race of the fixture's own.
class MonsterBars : public Sidebar {
 public:
  // Entry 1 is the tracked monster's race. The array is zeroed, so the race has no mana until a
  // test gives it some.
  monster_race races[2]{};
  monster_race *saved_races = nullptr;
  monster_record *saved_list = nullptr;
  int saved_size = 0;
  int16_t saved_high_water = 0;
  monster_record *monster = nullptr;

  // The tracked monster's state, as the cases give it.
  void set_state(bool afraid, bool confused, bool stunned, bool asleep) {
    monster->fear = afraid;
    monster->confusion = confused;
    monster->stun = stunned;
    monster->sleep = asleep;
  }

  // Swaps the global race table and monster list for private ones. The old pointers and sizes must
  // be saved before allocate_monster_list replaces them, and the global list is cleared first so
  // that the old one is held only by saved_list.
  void SetUp() override {
    Sidebar::SetUp();
    saved_races = monster_race_array;
    saved_list = monster_list;
    saved_size = monster_list_size;
    saved_high_water = monster_list_high_water;
    monster_list = nullptr;
    monster_race_array = races;
    allocate_monster_list(8);
    monster = &monster_list[4];
    monster->race = 1;
    monster->visible = 1;
    monster->max_hp = 100;
    // One past the highest index in use, which is 4.
    monster_list_high_water = 5;
    player->health_monster = 4;
  }
  // The private list must be released before the saved pointer goes back, or the release would act
  // on the earlier list. The base teardown runs last, with the original globals in place again.
  void TearDown() override {
    release_monster_list();
    monster_list = saved_list;
    monster_list_size = saved_size;
    monster_list_high_water = saved_high_water;
    monster_race_array = saved_races;
    Sidebar::TearDown();
  }
};

TEST_F(MonsterBars, HealthBarLengthColorAndLetters) {
  // With 100 maximum hit points, hp is the percentage. From 10 to 89 the length is a tenth plus
  // one, so 89 gives 8 + 1 = 9 and 10 gives 2; from 90 it is full, and below 10 one mark remains
  // even at 0. Confusion's letter wins over stun's, and stun's over sleep's.
  struct {
    int hp;
    bool afraid, confused, stunned, asleep;
    const char *bar;
    uint8_t color;
  } cases[] = {
      {100, false, false, false, false, "[**********]", C_L_GREEN},
      {90, false, false, false, false, "[**********]", C_YELLOW},
      {89, false, false, false, false, "[*********-]", C_YELLOW},
      {59, false, false, false, false, "[******----]", C_ORANGE},
      {24, false, false, false, false, "[***-------]", C_L_RED},
      {10, false, false, false, false, "[**--------]", C_L_RED},
      {9, false, false, false, false, "[*---------]", C_RED},
      {0, false, false, false, false, "[*---------]", C_RED},
      {100, true, false, false, false, "[**********]", C_VIOLET},
      {50, false, true, true, true, "[cccccc----]", C_ORANGE},
      {50, false, false, true, true, "[ssssss----]", C_ORANGE},
      {50, false, false, false, true, "[zzzzzz----]", C_ORANGE},
  };
  for (auto c : cases) {
    monster->hp = c.hp;
    set_state(c.afraid, c.confused, c.stunned, c.asleep);
    redraw(redraw_monster_health);
    EXPECT_EQ(shown(18, 0, 12), c.bar) << c.hp;
    EXPECT_EQ(shown_attr(18, 1), c.color) << c.hp;
    EXPECT_EQ(shown_attr(18, 0), C_WHITE);
  }
}

TEST_F(MonsterBars, UnseenMonstersAndManaBars) {
  monster->hp = 50;
  // A tracked monster that cannot be seen keeps its frame, filled with dashes. Hallucination hides
  // the health in the same way.
  monster->visible = 0;
  redraw(redraw_monster_health);
  EXPECT_EQ(shown(18, 0, 12), "[----------]");
  monster->visible = 1;
  player->hallucination_turns = 5;
  redraw(redraw_monster_health);
  EXPECT_EQ(shown(18, 0, 12), "[----------]");
  player->hallucination_turns = 0;

  // A race without mana has no mana bar; one with mana shows it.
  redraw(redraw_monster_mana);
  EXPECT_EQ(shown(19, 0, 12), padded("", 12));
  monster->mana = 30;
  races[1].max_mana = 40;
  // Sleep must not put letters into the mana bar. 30 of 40 is 75 percent, which gives 7 + 1 = 8
  // stars.
  monster->sleep = 1;
  redraw(redraw_monster_mana);
  EXPECT_EQ(shown(19, 0, 12), "[********--]");
  EXPECT_EQ(shown_attr(19, 1), C_YELLOW);

  // Tracking nothing erases both bars.
  player->health_monster = 0;
  redraw(redraw_monster_health | redraw_monster_mana);
  EXPECT_EQ(shown(18, 0, 12), padded("", 12));
  EXPECT_EQ(shown(19, 0, 12), padded("", 12));
}

TEST_F(Sidebar, EquipmentSymbolsAreNotDrawnWithBigTiles) {
  worn_object ring = worn(45, 1);
  ring.symbol_char = '=';
  wear(SLOT_RIGHT_RING, ring);
  *dungeon_links.bigtile_mode = 1;
  // The mode flag is shared through dungeon_links, so it is set back to 0 before the second
  // redraw, where the ring appears in column 3.
  redraw(redraw_equipment_symbols);
  EXPECT_EQ(shown(7, 0, 12), padded("", 12));
  *dungeon_links.bigtile_mode = 0;
  redraw(redraw_equipment_symbols);
  EXPECT_EQ(shown(7, 0, 12), padded("   =", 12));
}

}  // namespace
