// The menu bar: which items are enabled and checked, which commands are refused with which
// text, and what the display switches do.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <string>
#include <vector>

#include "frontend/display_settings.h"
#include "frontend/menus.h"
#include "frontend/term_hooks.h"
#include "frontend/settings.h"
#include "frontend/shell.h"
#include "frontend/tiles.h"
#include "frontend_fixture.h"
#include "interface/keys.h"
#include "interface/pref_file.h"
#include "support/memory.h"
#include "testing/support_hooks.h"

namespace {

// Drives the menu commands against global flags set by hand, without a running game. A test copies
// a game_state into those flags, then either runs one command and compares the texts it logged, or
// recomputes the item states and queries them. Tiles, graphics modes and the main window are reset
// after each test; other globals, such as the wallpaper switch, big tiles and the desktop hook,
// must be put back by the test that changes them.
struct game_state {
  bool startup, in_progress, character, awaiting;
};

class MenuTest : public ::testing::Test {
 protected:
  QMainWindow window;
  term_window *main = nullptr;
  void SetUp() override {
    main = make_test_window(0, 80, 24, 8, 16);
    // make_test_window resets the slot to its defaults, so visibility has to be set after it.
    main->visible = true;
    build_menu_bar(&window);
    std::string lib = getenv("TESSARINE_LIB") ? getenv("TESSARINE_LIB") : "lib";
    // This has to be an allocated copy, because TearDown and one of the tests release graf_dir
    // with free_memory.
    graf_dir = duplicate_string((lib + "/xtra/graf").c_str());
  }
  void TearDown() override {
    set(game_state{false, false, false, false});
    free_tile_graphics();
    graphics_mode_wanted = GRAPHICS_ORVEN;
    graphics_mode_in_effect = GRAPHICS_NONE;
    graf_dir = static_cast<char *>(free_memory(graf_dir));
    free_test_window(main);
  }
  static void set(const game_state &s) {
    startup_complete = s.startup;
    game_in_progress = s.in_progress;
    *interface_links.game_started = s.character ? 1 : 0;
    awaiting_command_key = s.awaiting;
  }
  // The texts a command logs.
  static std::vector<std::string> run(int id) {
    // The capture must exist before the command runs, since it collects only what is logged during
    // its lifetime.
    report_capture capture;
    handle_menu_command(id);
    return capture.log_lines;
  }
};

TEST_F(MenuTest, RefusalsLogTheirTexts) {
  const game_state playing_busy{true, true, true, false};  // a game waits for another key
  const game_state starting{false, false, false, false};
  const game_state idle{true, false, false, false};
  struct {
    game_state state;
    int id;
    // The wordings differ between commands, some by a single kana, and are compared whole, so they
    // must not be made uniform here.
    const char *text;
  } cases[] = {
      {playing_busy, MENU_FILE_SAVE, "今、セーブすることは出来ません。"},
      {playing_busy, MENU_FILE_EXIT, "キー入力待ちのときにセーブすることは出来ません。"},
      {playing_busy, MENU_FILE_NEW, "プレイ中は新しいゲームを始めることができません！"},
      {playing_busy, MENU_FILE_OPEN, "プレイ中はゲームをロードすることができません！"},
      {starting, MENU_FILE_NEW, "まだ初期化中です..."},
      {starting, MENU_FILE_OPEN, "まだ初期化中です..."},
      {idle, MENU_FILE_SAVE, "今、セーブすることは出来ません。"},
      {playing_busy, MENU_GRAPHICS_NONE, "キー入力待ちのときに切り替ることは出来ません。"},
      {playing_busy, MENU_GRAPHICS_OLD, "キー入力待ちのときに切り替えることは出来ません。"},
      {playing_busy, MENU_GRAPHICS_ORVEN, "キー入力待ちのときに切り替ることは出来ません。"},
      {playing_busy, MENU_GRAPHICS_ZANTH, "You may not do that right now."},
      {playing_busy, MENU_BIGTILE, "You may not do that right now."},
      {playing_busy, MENU_SOUND, "キー入力待ちのときに切り替ることは出来ません。"},
      {playing_busy, MENU_MAP, "キー入力待ちのときに切り替えることは出来ません。"},
      {playing_busy, MENU_BACKGROUND, "キー入力待ちのときに切り替えることは出来ません。"},
      {playing_busy, MENU_BACKGROUND_BITMAP, "キー入力待ちのときに切り替えることは出来ません。"},
      {idle, MENU_WINDOW_VISIBILITY, "メインウィンドウは非表示にできません！"},
      // While the overview is shown (start-up flag cleared) saving is refused too.
      {game_state{false, true, true, true}, MENU_FILE_SAVE, "今、セーブすることは出来ません。"},
  };
  for (auto &c : cases) {
    set(c.state);
    // Comparing whole vectors also proves that the refusal is logged once and that nothing else is
    // logged with it.
    EXPECT_EQ(run(c.id), std::vector<std::string>{c.text}) << "menu " << c.id;
  }
  // A command that runs game code is refused while another one runs.
  set(game_state{true, true, true, true});
  // The flags set above would allow saving, so the refusal can only come from the depth counter.
  // Once it is back at 0, the same command logs nothing.
  game_command_depth = 1;
  EXPECT_EQ(run(MENU_FILE_SAVE), std::vector<std::string>{"今、セーブすることは出来ません。"});
  game_command_depth = 0;
  EXPECT_TRUE(run(MENU_FILE_SAVE).empty());
}

TEST_F(MenuTest, ItemStatesFollowTheGame) {
  struct {
    game_state state;
    // New and Open are disabled once there is a character, and Save needs a character and a game
    // waiting for a command. Exit is disabled only for a character whose game is not waiting. In
    // the first row New is enabled although start-up is incomplete; the command itself refuses in
    // that state.
    bool new_open, save, exit, switches;
  } cases[] = {
      {{false, false, false, false}, true, false, true, false},
      {{true, false, false, false}, true, false, true, false},
      {{true, true, false, true}, true, false, true, true},
      {{true, true, true, true}, false, true, true, true},
      {{true, true, true, false}, false, false, false, false},
  };
  for (auto &c : cases) {
    set(c.state);
    // The item states are not live: they have to be recomputed after each change of the flags
    // before they are queried.
    update_menu_states();
    EXPECT_EQ(menu_item_enabled(MENU_FILE_NEW), c.new_open);
    EXPECT_EQ(menu_item_enabled(MENU_FILE_OPEN), c.new_open);
    EXPECT_EQ(menu_item_enabled(MENU_FILE_SAVE), c.save);
    EXPECT_EQ(menu_item_enabled(MENU_FILE_EXIT), c.exit);
    for (int id : {MENU_GRAPHICS_NONE, MENU_GRAPHICS_ZANTH, MENU_BIGTILE, MENU_SOUND})
      EXPECT_EQ(menu_item_enabled(id), c.switches) << id;
    EXPECT_FALSE(menu_item_enabled(MENU_MAP));  // no graphics in effect
    EXPECT_TRUE(menu_item_enabled(MENU_LOW_PRIORITY));
    EXPECT_TRUE(menu_item_enabled(MENU_BACKGROUND));
    EXPECT_FALSE(menu_item_enabled(MENU_SCREENSAVER));
  }
  // Window items follow visibility; graphics items are checked by the mode wanted.
  term_windows[4].visible = false;
  // Only the wanted mode is changed and no tiles are loaded, which shows that the check mark does
  // not depend on the mode in effect.
  graphics_mode_wanted = GRAPHICS_ZANTH;
  bigtile_mode = true;
  update_menu_states();
  EXPECT_TRUE(menu_item_checked(MENU_WINDOW_VISIBILITY));
  // Items that exist per window are numbered from a base by window index, so base + 4 belongs to
  // term_windows[4], hidden above.
  EXPECT_FALSE(menu_item_checked(MENU_WINDOW_VISIBILITY + 4));
  EXPECT_TRUE(menu_item_enabled(MENU_WINDOW_FONT));
  EXPECT_FALSE(menu_item_enabled(MENU_WINDOW_FONT + 4));
  EXPECT_FALSE(menu_item_enabled(MENU_WINDOW_HEIGHT_LESS + 4));
  EXPECT_TRUE(menu_item_checked(MENU_WINDOW_BIZARRE));
  EXPECT_TRUE(menu_item_checked(MENU_GRAPHICS_ZANTH));
  EXPECT_FALSE(menu_item_checked(MENU_GRAPHICS_ORVEN));
  EXPECT_TRUE(menu_item_checked(MENU_BIGTILE));
  // TearDown does not reset big tiles, so leaving this on would leak into later tests.
  bigtile_mode = false;
}

TEST_F(MenuTest, GraphicsSwitchesLoadAndFreeTheTilesAndAskForARedraw) {
  set(game_state{true, true, false, true});
  // The fixture leaves GRAPHICS_ORVEN as the wanted mode; starting from none makes the next
  // command a real change.
  graphics_mode_wanted = GRAPHICS_NONE;
  EXPECT_TRUE(run(MENU_GRAPHICS_ORVEN).empty());
  EXPECT_EQ(graphics_mode_in_effect, GRAPHICS_ORVEN);
  EXPECT_TRUE(tile_bitmap.loaded);
  EXPECT_TRUE(mask_bitmap.loaded);
  EXPECT_STREQ(pref_graphics_name, "new");
  char key;
  // The redraw is requested through the terminal's own key queue, as character 18, which is
  // Ctrl+R.
  ASSERT_EQ(take_term_key(&key, false, true), 0);
  EXPECT_EQ(key, 18);
  update_menu_states();
  EXPECT_TRUE(menu_item_enabled(MENU_MAP));

  set(game_state{true, true, false, true});
  EXPECT_TRUE(run(MENU_GRAPHICS_NONE).empty());
  EXPECT_EQ(graphics_mode_in_effect, GRAPHICS_NONE);
  EXPECT_FALSE(tile_bitmap.loaded);
  EXPECT_FALSE(mask_bitmap.loaded);
  EXPECT_STREQ(pref_graphics_name, "old");

  // A tile file that cannot be read leaves the game in text mode, with the reasons logged.
  set(game_state{true, true, false, true});
  // The copy made in SetUp is released before it is replaced; TearDown then frees the replacement.
  free_memory(graf_dir);
  graf_dir = duplicate_string("/nonexistent/graf");
  std::vector<std::string> logged = run(MENU_GRAPHICS_ZANTH);
  // This must be an ASSERT, because the next lines index both elements.
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[0], "ビットマップ '/nonexistent/graf/32x32.bmp' を読み込めません。");
  EXPECT_EQ(logged[1], "グラフィックスを初期化できません!");
  // The wanted mode falls back as well, so the menu does not go on showing a mode that failed to
  // load.
  EXPECT_EQ(graphics_mode_wanted, GRAPHICS_NONE);
  EXPECT_EQ(graphics_mode_in_effect, GRAPHICS_NONE);
}

TEST_F(MenuTest, AWallpaperThatCannotBeLoadedIsSwitchedOff) {
  set(game_state{true, true, false, true});
  copy_text_bounded(background_bitmap_path, "/nonexistent/backgrnd.bmp", sizeof background_bitmap_path);
  // The command toggles the switch, so it starts off here: the command turns it on, loading fails,
  // and it must end off again.
  background_enabled = false;
  EXPECT_EQ(run(MENU_BACKGROUND),
            std::vector<std::string>{"壁紙用ビットマップ '/nonexistent/backgrnd.bmp' を読み込めません。"});
  EXPECT_FALSE(background_enabled);
  EXPECT_TRUE(wallpaper_image.isNull());

  // A readable one is laid under the text.
  temp_directory dir;
  QImage picture(3, 3, QImage::Format_RGB32);
  picture.fill(qRgb(0, 0, 90));
  ASSERT_TRUE(picture.save(QString::fromStdString(dir.file("paper.bmp")), "BMP"));
  copy_text_bounded(background_bitmap_path, dir.file("paper.bmp").c_str(), sizeof background_bitmap_path);
  EXPECT_TRUE(run(MENU_BACKGROUND).empty());
  EXPECT_TRUE(background_enabled);
  put_term_text(0, 0, -1, 1, "a");
  redraw_term();
  // Cell 5,5 holds no text and lies well beyond the picture's three pixels, so the wallpaper must
  // cover the whole window. Blue 90 is 0x5A.
  EXPECT_EQ(cell_image(main, 5, 5).pixel(0, 0) & 0xFFFFFF, 0x00005Au);
  background_enabled = false;
  // Loading again with the switch off keeps this picture from staying in use in later tests.
  load_background_bitmap();
}

TEST_F(MenuTest, CellSizeCommandsStopAtOnePixel) {
  // The width goes from 2 to 1 and then stays at 1, while the height grows by one from the
  // fixture's 16.
  main->tile_width = 2;
  handle_menu_command(MENU_WINDOW_WIDTH_LESS);
  EXPECT_EQ(main->tile_width, 1);
  handle_menu_command(MENU_WINDOW_WIDTH_LESS);
  EXPECT_EQ(main->tile_width, 1);
  handle_menu_command(MENU_WINDOW_HEIGHT_MORE);
  EXPECT_EQ(main->tile_height, 17);
  bool bizarre = main->bizarre;
  handle_menu_command(MENU_WINDOW_BIZARRE);
  EXPECT_NE(main->bizarre, bizarre);
}

}  // namespace

namespace {

// The desktop hook is a plain function without a context argument, so its record and its chosen
// answer live at file level.
std::vector<std::string> opened;
bool desktop_result = true;
bool record_opening(const char *path) {
  opened.push_back(path);
  return desktop_result;
}

// Help > Contents opens the help page through the desktop; when the page is missing, or the
// desktop has nothing to show it with, a box says so and names the file.
TEST_F(MenuTest, HelpContentsOpensThePageOrSaysWhyNot) {
  temp_directory dir;
  dir.write("general.html", "<html></html>");
  // The old pointer is kept, not freed, and goes back at the end after the test's own copy is
  // released. Only EXPECT checks stand in between: a failing ASSERT would return early and leave
  // both the directory and the hook replaced.
  char *saved_dir = xtra_help_dir;
  desktop_open_function saved_hook = desktop_open_hook;
  xtra_help_dir = duplicate_string(dir.path().c_str());
  desktop_open_hook = record_opening;
  std::string page = dir.file("general.html");
  struct {
    bool viewer;
    std::vector<std::string> opened, logged;
  } cases[] = {
      {true, {page}, {}},
      {false, {page}, {"ヘルプファイル[" + page + "]を表示できるプログラムが見付かりません。\n"
                       "代わりにゲーム中に?を押してヘルプを参照してください。"}},
  };
  for (const auto &c : cases) {
    opened.clear();
    desktop_result = c.viewer;
    // Without a viewer the whole message is one log entry containing a line break, whereas the
    // missing page below gives two separate entries.
    EXPECT_EQ(run(MENU_HELP_CONTENTS), c.logged);
    EXPECT_EQ(opened, c.opened);
  }
  opened.clear();
  std::string missing = dir.file("spoilers.html");
  EXPECT_EQ(run(MENU_HELP_SPOILERS), (std::vector<std::string>{"ヘルプファイル[" + missing + "]が見付かりません。",
                                                                "代わりにゲーム中に?を押してヘルプを参照してください。"}));
  // A missing page is noticed before the desktop is asked, so the hook is not called.
  EXPECT_TRUE(opened.empty());
  desktop_open_hook = saved_hook;
  free_memory(xtra_help_dir);
  xtra_help_dir = saved_dir;
}

}  // namespace
