// The private-profile files and "tessarine.INI".
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend/private_profile.h"
#include "frontend/settings.h"
#include "frontend/term_window.h"
#include "frontend_fixture.h"
#include "support/memory.h"

namespace {

// Number and text parsing are checked against one small file, and the arrays below pair each key
// with the value it must give. Section and key names match without regard to case, so "alpha"
// finds [Alpha] and PLAIN finds plain.
TEST(PrivateProfile, ReadsNumbersAndTextsAsTheSettingsAlwaysHave) {
  temp_directory dir;
  dir.write("a.ini",
            "; a comment\n"
            "[Alpha]\n"
            "plain=12\n"
            "unit=12px\n"
            "word=abc\n"
            "negative=-5\n"
            "empty=\n"
            "spaced =  7  \n"
            "quoted=\"  inner  \"\n"
            "text=  hello world  \n");
  private_profile *p = open_private_profile(dir.file("a.ini").c_str());
  struct {
    // The default passed for each key is 99, which tells two cases apart: a value without digits
    // ("abc") reads as 0, while an empty value or an absent key gives back the default. Reading
    // stops at the first character that is not part of the number, so 12px is 12.
    const char *key;
    int expected;
  } numbers[] = {{"plain", 12}, {"unit", 12}, {"word", 0},  {"negative", -5},
                 {"empty", 99}, {"spaced", 7}, {"missing", 99}, {"PLAIN", 12}};
  for (auto &n : numbers) EXPECT_EQ(profile_get_int(p, "alpha", n.key, 99), n.expected) << n.key;
  // An absent section acts like an absent key, so the caller's 3 comes back.
  EXPECT_EQ(profile_get_int(p, "Beta", "plain", 3), 3);

  char buffer[64];
  // Quotes protect the blanks inside them and are themselves removed; without quotes, blanks at
  // both ends are dropped, as the next key shows.
  profile_get_string(p, "Alpha", "quoted", "", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "  inner  ");
  profile_get_string(p, "Alpha", "text", "", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "hello world");
  profile_get_string(p, "Alpha", "nothing", "fallback", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "fallback");
  // A cut never leaves half a double-byte character: "ab" + 漢 in 4 bytes keeps "ab".
  profile_get_string(p, "Alpha", "nothing", "ab漢", buffer, 4);
  // The full text needs 2 + 2 bytes and a terminator, 5 in all. Three bytes would fit before the
  // terminator, but the third would be a lead byte on its own, so it is dropped too.
  EXPECT_STREQ(buffer, "ab");
  close_private_profile(p, false);
}

// One write goes to an existing key and one to a section that is not there yet. The checks then
// look at the raw file text as well, because a comment line cannot be fetched through the profile
// functions.
TEST(PrivateProfile, WritingChangesOneKeyAndKeepsEverythingElse) {
  temp_directory dir;
  std::string original =
      "; keep me\n"
      "[Alpha]\n"
      "first=1\n"
      "odd line without equals\n"
      "second=2\n"
      "[Beta]\n"
      "x=y\n";
  dir.write("a.ini", original);
  std::string path = dir.file("a.ini");
  // Section and key are spelled in a different case from the file, and the value must still land
  // where the reader finds it as [Alpha] second.
  ASSERT_TRUE(write_private_profile_string("ALPHA", "Second", "22", path.c_str()));
  ASSERT_TRUE(write_private_profile_string("Gamma", "new", "ＭＳ 明朝", path.c_str()));
  std::string text = dir.read("a.ini");
  EXPECT_NE(text.find("; keep me"), std::string::npos);
  EXPECT_NE(text.find("first=1"), std::string::npos);
  EXPECT_NE(text.find("x=y"), std::string::npos);
  // Rewriting a key must not move its section behind the others.
  EXPECT_LT(text.find("[Alpha]"), text.find("[Beta]"));
  EXPECT_EQ(get_private_profile_int("alpha", "second", 0, path.c_str()), 22);
  char buffer[64];
  get_private_profile_string("gamma", "NEW", "", buffer, sizeof buffer, path.c_str());
  EXPECT_STREQ(buffer, "ＭＳ 明朝");  // the Shift-JIS bytes come back unchanged
  // A missing file is created by the first write.
  std::string fresh = dir.file("fresh.ini");
  ASSERT_TRUE(write_private_profile_string("S", "k", "v", fresh.c_str()));
  // Position 0 means that the new file begins with the section header, with nothing before it.
  EXPECT_EQ(dir.read("fresh.ini").find("[S]"), 0u);
}

// Every key of the settings file with a value other than its default.
const char full_settings[] =
    "; the player's own comment\n"
    "[Kelvane]\n"
    "Graphics=3\n"
    "Bigtile=1\n"
    "Sound=1\n"
    "Fiddle=1\n"
    "Wizard=1\n"
    "force_roguelike=1\n"
    "force_original=1\n"
    "Gamma=120\n"
    "show_backslash=0\n"
    "BackGround=1\n"
    "BackGroundBitmap=/home/player/壁紙.bmp\n"
    "Extra=kept\n"
    "[Term-0]\n"
    "Visible=0\n"
    "Maximized=1\n"
    "Font=ＭＳ 明朝\n"
    "Bizarre=0\n"
    "FontWid=9\n"
    "FontHgt=17\n"
    "FontWgt=700\n"
    "TileWid=10\n"
    "TileHgt=18\n"
    "NumCols=60\n"
    "NumRows=30\n"
    "PositionX=-40\n"
    "PositionY=50\n"
    "[Term-3]\n"
    "Visible=1\n"
    "NumCols=60\n"
    "NumRows=10\n"
    "PositionX=300\n"
    "PositionY=310\n";

// The settings that load_settings sets, as they stood before a test (the drawing tests and
// the shell read them).
struct saved_settings {
  // Several members share the name of the global they keep, so the methods need the :: prefix to
  // reach the global; without it, the line would assign the member to itself.
  uint8_t graphics_mode_wanted, bigtile_mode, sound_requested;
  bool fiddle, wizard, force_roguelike, force_original, show_backslash, background_enabled;
  int gamma;
  // The size is taken from the global array, so both copies below cover the whole buffer and stay
  // right if its length changes.
  char background_bitmap_path[sizeof ::background_bitmap_path];

  void save() {
    graphics_mode_wanted = ::graphics_mode_wanted;
    bigtile_mode = ::bigtile_mode;
    sound_requested = ::sound_requested;
    fiddle = fiddle_setting;
    wizard = wizard_setting;
    force_roguelike = force_roguelike_setting;
    force_original = force_original_setting;
    show_backslash = ::show_backslash;
    background_enabled = ::background_enabled;
    gamma = gamma_setting;
    std::memcpy(background_bitmap_path, ::background_bitmap_path, sizeof background_bitmap_path);
  }
  void restore() const {
    ::graphics_mode_wanted = graphics_mode_wanted;
    ::bigtile_mode = bigtile_mode;
    ::sound_requested = sound_requested;
    fiddle_setting = fiddle;
    wizard_setting = wizard;
    force_roguelike_setting = force_roguelike;
    force_original_setting = force_original;
    ::show_backslash = show_backslash;
    ::background_enabled = background_enabled;
    gamma_setting = gamma;
    std::memcpy(::background_bitmap_path, background_bitmap_path, sizeof background_bitmap_path);
  }
};

// Each test gets its own fixture object, hence its own directory and settings file. The globals
// are shared by the whole program, so SetUp and TearDown must bring them to a known state and
// back.
class SettingsTest : public ::testing::Test {
 protected:
  temp_directory dir;
  saved_settings saved;
  void SetUp() override {
    saved.save();
    // A fresh record per window keeps values of an earlier test from passing as defaults or loaded
    // values.
    for (term_window &w : term_windows) w = term_window();
    term_windows[3].position_x = 120;  // the default of sub-window 3
    // Both paths are allocated copies because TearDown releases them.
    settings_file_path = duplicate_string(dir.file("tessarine.INI").c_str());
    graf_dir = duplicate_string("/lib/xtra/graf");
  }
  void TearDown() override {
    settings_file_path = static_cast<char *>(free_memory(settings_file_path));
    graf_dir = static_cast<char *>(free_memory(graf_dir));
    for (term_window &w : term_windows) {
      // The name must be freed before the next line overwrites the record, which holds the pointer
      // to it.
      free_string(w.font_name);
      w = term_window();
    }
    saved.restore();
  }
};

TEST_F(SettingsTest, MissingFileGivesTheDefaults) {
  load_settings();
  EXPECT_EQ(graphics_mode_wanted, GRAPHICS_ORVEN);
  EXPECT_FALSE(bigtile_mode);
  EXPECT_EQ(sound_requested, 0);
  EXPECT_TRUE(show_backslash);
  EXPECT_FALSE(background_enabled);
  // The default wallpaper is looked for under graf_dir, which SetUp points at /lib/xtra/graf.
  EXPECT_STREQ(background_bitmap_path, "/lib/xtra/graf/backgrnd.bmp");
  const term_window &main = term_windows[0];
  EXPECT_TRUE(main.visible);
  EXPECT_STREQ(main.font_name, "ＭＳ ゴシック");
  EXPECT_EQ(main.font_desc.height, 15);
  EXPECT_EQ(main.tile_width, 8);
  EXPECT_EQ(main.tile_height, 15);
  EXPECT_EQ(main.cols_wanted, 80);
  EXPECT_EQ(main.rows_wanted, 24);
  // With no PositionX to read, the value already in the record stays: the 120 put there by SetUp.
  EXPECT_EQ(term_windows[3].position_x, 120);
  EXPECT_FALSE(term_windows[3].visible);
}

// A full round trip: load a file of unusual values, change three of them, write, clear the memory
// and load again.
TEST_F(SettingsTest, EveryKeyIsReadAndWrittenBack) {
  dir.write("tessarine.INI", full_settings);
  load_settings();
  EXPECT_EQ(graphics_mode_wanted, GRAPHICS_ZANTH);
  EXPECT_TRUE(bigtile_mode);
  EXPECT_EQ(sound_requested, 1);
  EXPECT_TRUE(fiddle_setting);
  EXPECT_TRUE(wizard_setting);
  EXPECT_TRUE(force_roguelike_setting);
  EXPECT_TRUE(force_original_setting);
  EXPECT_EQ(gamma_setting, 120);
  EXPECT_FALSE(show_backslash);
  EXPECT_TRUE(background_enabled);
  EXPECT_STREQ(background_bitmap_path, "/home/player/壁紙.bmp");

  term_window &main = term_windows[0];
  EXPECT_TRUE(main.visible);  // the main window is always shown
  EXPECT_TRUE(main.maximized);
  EXPECT_STREQ(main.font_name, "ＭＳ 明朝");
  EXPECT_STREQ(main.font_desc.face, "ＭＳ 明朝");
  EXPECT_FALSE(main.bizarre);
  EXPECT_EQ(main.font_desc.width, 9);
  EXPECT_EQ(main.font_desc.height, 17);
  EXPECT_EQ(main.font_desc.weight, 700);
  EXPECT_EQ(main.tile_width, 10);
  EXPECT_EQ(main.tile_height, 18);
  EXPECT_EQ(main.cols_wanted, 80);  // NumCols 60 is raised to 80 for the main window
  EXPECT_EQ(main.rows_wanted, 30);
  // Negative positions are legal and are not raised to 0.
  EXPECT_EQ(main.position_x, -40);
  EXPECT_EQ(main.position_y, 50);
  term_window &sub = term_windows[3];
  EXPECT_TRUE(sub.visible);
  EXPECT_EQ(sub.cols_wanted, 60);  // a sub-window keeps its size
  EXPECT_EQ(sub.rows_wanted, 10);
  EXPECT_EQ(sub.position_x, 300);

  // Written back: Kelvane by save_settings, the window sections one by one (no window exists
  // here, so save_settings itself writes none).
  graphics_mode_wanted = GRAPHICS_OLD;
  // These values now differ from the file (Graphics 3 to 1, Sound 1 to 0, TileWid 10 to 11), so
  // finding them later proves that they were written.
  sound_requested = 0;
  main.tile_width = 11;
  ASSERT_TRUE(save_settings());
  for (int i = 0; i < TERM_LIST_SIZE; i++) {
    char section[16];
    std::snprintf(section, sizeof section, "Term-%d", i);
    save_window_settings(&term_windows[i], section);
  }
  std::string text = dir.read("tessarine.INI");
  EXPECT_NE(text.find("; the player's own comment"), std::string::npos);
  EXPECT_NE(text.find("Extra=kept"), std::string::npos);
  EXPECT_NE(text.find("Graphics=1"), std::string::npos);
  EXPECT_NE(text.find("Sound=0"), std::string::npos);  // booleans as 1 or 0
  EXPECT_NE(text.find("Fiddle=1"), std::string::npos); // read-only keys stay as they were
  EXPECT_NE(text.find("Gamma=120"), std::string::npos);
  // The original text has no such section, so it can only come from the loop above.
  EXPECT_NE(text.find("[Term-7]"), std::string::npos);

  // Everything read again matches what was written.
  graphics_mode_wanted = 0;
  // The records are emptied so that what is checked next can only come from the file.
  for (term_window &w : term_windows) {
    free_string(w.font_name);
    w = term_window();
  }
  load_settings();
  EXPECT_EQ(graphics_mode_wanted, GRAPHICS_OLD);
  EXPECT_STREQ(background_bitmap_path, "/home/player/壁紙.bmp");
  EXPECT_STREQ(term_windows[0].font_name, "ＭＳ 明朝");
  EXPECT_EQ(term_windows[0].tile_width, 11);
  EXPECT_EQ(term_windows[0].cols_wanted, 80);
  EXPECT_EQ(term_windows[0].position_x, -40);
  EXPECT_EQ(term_windows[3].cols_wanted, 60);
  EXPECT_EQ(term_windows[3].position_y, 310);
  EXPECT_TRUE(term_windows[3].visible);
  // Window 5 had no section at first; it was written as hidden and must come back hidden.
  EXPECT_FALSE(term_windows[5].visible);
}

TEST_F(SettingsTest, OutOfRangeValuesAreMadeUsable) {
  dir.write("tessarine.INI",
            "[Kelvane]\nGraphics=4\nBackGroundBitmap=\n"
            "[Term-2]\nTileWid=0\nTileHgt=-3\nNumCols=400\nNumRows=0\n");
  load_settings();
  EXPECT_EQ(graphics_mode_wanted, GRAPHICS_OLD);  // any other mode loads the 8x8 tiles
  // Tile sizes have a floor of 1, so both 0 and -3 become 1. A sub-window's columns and rows are
  // kept in range as well: 400 columns become 255 and 0 rows become 1.
  EXPECT_EQ(term_windows[2].tile_width, 1);
  EXPECT_EQ(term_windows[2].tile_height, 1);
  EXPECT_EQ(term_windows[2].cols_wanted, 255);
  EXPECT_EQ(term_windows[2].rows_wanted, 1);
  // An empty wallpaper name is written as "backgrnd.bmp".
  background_bitmap_path[0] = '\0';
  ASSERT_TRUE(save_settings());
  // The bare name is written, without the graf_dir path in front.
  EXPECT_NE(dir.read("tessarine.INI").find("BackGroundBitmap=backgrnd.bmp"), std::string::npos);
}

TEST(SettingsPath, ExtensionReplacedOrAdded) {
  struct {
    const char *program, *settings;
  } cases[] = {{"/opt/game/tessarine", "/opt/game/tessarine.INI"},
               {"/opt/game/tessarine.exe", "/opt/game/tessarine.INI"},
               {"/opt/my.game/tessarine", "/opt/my.game/tessarine.INI"},
               {"/opt/game/.hidden", "/opt/game/.hidden.INI"}};
  for (auto &c : cases) {
    char *path = settings_path_for_program(c.program);
    EXPECT_STREQ(path, c.settings);
    // The caller owns the returned path and must free it.
    free_string(path);
  }
}

}  // namespace
