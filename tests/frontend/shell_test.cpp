// The application shell: start-up up to the New/Open prompt with the real library, the main
// window's picture against its terminal, the fatal start-up checks, closing and the
// sub-windows, and the game kept and ended from the window: Open, Save, Exit, the close box, a
// savefile on the command line and death.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QListView>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "commands/map_panel.h"
#include "data/data_init.h"
#include "data/library_paths.h"
#include "dungeon/generate.h"
#include "frontend/display_colors.h"
#include "frontend/display_settings.h"
#include "frontend/game_bridge.h"
#include "game/game_state.h"
#include "frontend/menus.h"
#include "frontend/private_profile.h"
#include "frontend/settings.h"
#include "frontend/shell.h"
#include "frontend/sjis_text.h"
#include "frontend/term_canvas.h"
#include "frontend/term_hooks.h"
#include "frontend/term_window.h"
#include "frontend/windows.h"
#include "frontend_fixture.h"
#include "commands/notes.h"
#include "dungeon/level_links.h"
#include "game/game_links.h"
#include "interface/keys.h"
#include "player/pending_work.h"
#include "player/player.h"
#include "support/format.h"
#include "player/birth.h"
#include "player/options.h"
#include "player/player.h"
#include "savefile/savefile.h"
#include "support/memory.h"
#include "testing/support_hooks.h"
#include "testing/world/link_census.h"

namespace {

std::string library_root() {
  const char *lib = getenv("TESSARINE_LIB");
  return std::filesystem::absolute(lib ? lib : "lib").string();
}

const char start_prompt[] = "[ファイル] メニューの [新規] または [開く] を選択してください。";

// The shell, started once for the tests that need its windows, from a program path in a
// fresh directory whose "lib" is the built library.
class ShellTest : public ::testing::Test {
 protected:
  static temp_directory *dir;
  static box_recorder *boxes;
  static QPoint started_at[TERM_LIST_SIZE];  // where start-up placed each window
  static void SetUpTestSuite() {
    dir = new temp_directory;
    std::filesystem::create_directory_symlink(library_root(), dir->file("lib"));
    boxes = new box_recorder;
    start_shell(dir->file("tessarine").c_str(), nullptr);
    for (int i = 0; i < TERM_LIST_SIZE; i++) started_at[i] = term_windows[i].window->geometry().topLeft();
  }
  static void TearDownTestSuite() {
    destroy_term_windows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    log_hook = nullptr;
    quit_hook = nullptr;
    core_hook = nullptr;
    delete boxes;
    delete dir;
  }
};
temp_directory *ShellTest::dir = nullptr;
QPoint ShellTest::started_at[TERM_LIST_SIZE];
box_recorder *ShellTest::boxes = nullptr;

// The main window's terminal drawn again here character by character in the window's font and
// the cells' colors, straight onto black.
QImage reference_picture(const term_window *w) {
  QImage image(w->backing.size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  painter.setFont(w->font);
  const term_screen *screen = w->term.current_screen;
  for (int row = 0; row < w->term.height; row++) {
    for (int column = 0; column < w->term.width;) {
      uint8_t byte = (uint8_t)screen->characters[row][column];
      int cells = is_sjis_lead_byte(byte) && column + 1 < w->term.width ? 2 : 1;
      QString text = cells == 2 ? QString(QChar(sjis_pair_to_unicode(byte, (uint8_t)screen->characters[row][column + 1])))
                                : QString(QChar(sjis_single_to_unicode(byte)));
      QRect cell = cell_rect(w, column, row, cells);
      painter.save();
      painter.setClipRect(cell);
      painter.setPen(QColor(text_color_of(screen->attributes[row][column])));
      int dx = cells * (w->tile_width - w->font_cell_width) / 2, dy = (w->tile_height - w->font_cell_height) / 2;
      if (byte != ' ') painter.drawText(cell.x() + dx, cell.y() + dy + w->font_ascent, text);
      painter.restore();
      column += cells;
    }
  }
  return image;
}

TEST_F(ShellTest, StartsUpToTheNewOpenPromptAndShowsItInTheMainWindow) {
  for (const box_recorder::box &box : boxes->boxes)
    ADD_FAILURE() << "box " << sjis_to_qstring(box.title.c_str()).toStdString() << ": "
                  << sjis_to_qstring(box.text.c_str()).toStdString();
  EXPECT_TRUE(startup_complete);
  EXPECT_FALSE(game_in_progress);
  term_window *m = &term_windows[0];
  ASSERT_NE(m->window, nullptr);
  EXPECT_EQ(term_list[0], &m->term);
  EXPECT_EQ(current_term, &m->term);
  EXPECT_GE(m->term.width, 80);
  EXPECT_GE(m->term.height, 24);
  EXPECT_EQ(sjis_to_qstring(m->title), QString::fromUtf8(u8"日本語版Tessarine"));
  EXPECT_EQ(m->window->windowTitle(), QString::fromUtf8(u8"日本語版Tessarine"));
  for (int i = 1; i < TERM_LIST_SIZE; i++) EXPECT_EQ(term_list[i], &term_windows[i].term);

  // A 24-row terminal shows the prompt in its top-left corner.
  std::string row(m->term.current_screen->characters[0], m->term.width);
  EXPECT_EQ(row.substr(0, sizeof start_prompt - 1), start_prompt);

  QCoreApplication::processEvents();
  QImage shot = m->canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
  shot.save(QStringLiteral("frontend_shell.png"));
  ASSERT_EQ(shot.size(), m->backing.size());
  QImage expected = reference_picture(m);
  int differing = 0;
  for (int y = 0; y < shot.height(); y++)
    for (int x = 0; x < shot.width(); x++) {
      QRgb a = shot.pixel(x, y), b = expected.pixel(x, y);
      if (std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 ||
          std::abs(qBlue(a) - qBlue(b)) > 2)
        differing++;
    }
  EXPECT_EQ(differing, 0);
  // The prompt's cells hold ink, the row's end after it none.
  for (int column = 0; column < 10; column++) {
    if (row[column] != ' ') {
      EXPECT_TRUE(has_ink(cell_image(m, column, 0))) << column;
    }
  }
  EXPECT_FALSE(has_ink(cell_image(m, 70, 0, 10)));
}

// The game reaches the front end's settings and display modes through its links from the
// start-up on: the links the game's own start-up leaves to the front end are all filled.
TEST_F(ShellTest, TheStartUpLinksTheGameToTheFrontEndsSettings) {
  std::vector<std::string> front_end(front_end_links, front_end_links + front_end_link_count);
  int seen = 0;
  for (const link_entry &link : take_link_census()) {
    if (std::find(front_end.begin(), front_end.end(), link.name) == front_end.end()) continue;
    seen++;
    EXPECT_TRUE(link.filled) << link.name;
  }
  EXPECT_EQ(seen, front_end_link_count);
  EXPECT_EQ(game_links.wizard_setting, &wizard_setting);
  EXPECT_EQ(dungeon_links.graphics_mode, &graphics_mode_in_effect);
}

TEST_F(ShellTest, SubWindowsHideInsteadOfClosingAndFollowTheMainWindow) {
  term_window *sub = &term_windows[2];
  ASSERT_NE(sub->window, nullptr);
  sub->visible = false;
  sub->window->hide();
  handle_menu_command(MENU_WINDOW_VISIBILITY + 2);
  EXPECT_TRUE(sub->visible);
  EXPECT_TRUE(sub->window->isVisible());
  EXPECT_FALSE(sub->backing.isNull());

  QCloseEvent close;
  QApplication::sendEvent(sub->window, &close);
  EXPECT_FALSE(close.isAccepted());
  EXPECT_FALSE(sub->visible);
  EXPECT_FALSE(sub->window->isVisible());
  handle_menu_command(MENU_WINDOW_VISIBILITY + 2);
  EXPECT_TRUE(sub->window->isVisible());

  QWidget *main = term_windows[0].window;
  main->setWindowState(Qt::WindowMinimized);
  QCoreApplication::processEvents();
  EXPECT_FALSE(sub->window->isVisible());
  EXPECT_TRUE(sub->visible);
  main->setWindowState(Qt::WindowNoState);
  QCoreApplication::processEvents();
  EXPECT_TRUE(sub->window->isVisible());
  EXPECT_EQ(current_term, term_list[0]);
}

TEST_F(ShellTest, ResizingASubWindowResizesItsTerminal) {
  term_window *sub = &term_windows[3];
  if (!sub->visible) handle_menu_command(MENU_WINDOW_VISIBILITY + 3);
  sub->window->resize(40 * sub->tile_width + 2, 10 * sub->tile_height + 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(sub->term.width, 40);
  EXPECT_EQ(sub->term.height, 10);
  EXPECT_EQ(sub->backing.size(), sub->window->size());
  EXPECT_EQ(current_term, term_list[0]);
}

TEST_F(ShellTest, ClosingTheMainWindowWhileAnotherKeyIsAwaitedIsRefused) {
  game_in_progress = true;
  *interface_links.game_started = 1;
  awaiting_command_key = false;
  {
    report_capture capture;
    QCloseEvent close;
    QApplication::sendEvent(term_windows[0].window, &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(capture.log_lines, std::vector<std::string>{"キー入力待ちのときに終了することは出来ません。"});
  }
  game_in_progress = false;
  *interface_links.game_started = 0;
}

// Without settings, start-up places every window, shown or hidden, at its default position:
// the main window at (30, 20), sub-window n at ((7 - n) x 30, (7 - n) x 20).
TEST_F(ShellTest, StartUpPlacesTheWindowsAtTheirPositions) {
  EXPECT_EQ(started_at[0], QPoint(30, 20));
  for (int n = 1; n < TERM_LIST_SIZE; n++) EXPECT_EQ(started_at[n], QPoint((7 - n) * 30, (7 - n) * 20)) << n;
}

// The settings keep the position that the next start places the window's client area at,
// for the main window and a sub-window alike, also while the main window is maximized: a
// window never creeps by its frame from one start to the next.
TEST_F(ShellTest, TheSettingsKeepThePositionTheWindowsArePlacedBy) {
  for (int index : {0, 2}) {
    term_window *w = &term_windows[index];
    w->position_x = 120 + index;
    w->position_y = 90 + index;
    compute_window_outer_size(w);
    w->position_x = 120 + index;
    w->position_y = 90 + index;
    place_window(w);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->window->geometry().topLeft(), QPoint(120 + index, 90 + index)) << index;
  }
  term_windows[0].window->showMaximized();
  QCoreApplication::processEvents();
  ASSERT_TRUE(save_settings());
  for (int index : {0, 2}) {
    char section[16];
    std::snprintf(section, sizeof section, "Term-%d", index);
    EXPECT_EQ(get_private_profile_int(section, "PositionX", -1, settings_file_path), 120 + index) << index;
    EXPECT_EQ(get_private_profile_int(section, "PositionY", -1, settings_file_path), 90 + index) << index;
  }
  term_windows[0].window->showNormal();
  QCoreApplication::processEvents();
}

// A maximized main window has more columns and rows than the player gave it; the settings keep
// the normal size, so that the next start does not restore to a window larger than the
// screen.
TEST_F(ShellTest, AMaximizedWindowKeepsItsNormalSizeInTheSettings) {
  term_window *m = &term_windows[0];
  int columns = m->term.width, rows = m->term.height;
  QSize normal = m->window->size();
  m->window->showMaximized();
  QCoreApplication::processEvents();
  ASSERT_TRUE(m->window->isMaximized());
  EXPECT_GT(m->term.width * m->term.height, columns * rows);
  ASSERT_TRUE(save_settings());
  EXPECT_EQ(get_private_profile_int("Term-0", "Maximized", 0, settings_file_path), 1);
  EXPECT_EQ(get_private_profile_int("Term-0", "NumCols", 0, settings_file_path), columns);
  EXPECT_EQ(get_private_profile_int("Term-0", "NumRows", 0, settings_file_path), rows);
  m->window->showNormal();
  QCoreApplication::processEvents();
  EXPECT_EQ(m->window->size(), normal);
  EXPECT_EQ(m->term.width, columns);
  EXPECT_EQ(m->term.height, rows);
}

// Down to a tile width of 1 the window system may not make a window as narrow as asked (here
// its minimum width stands in for that); the extra width is not the player's, and the columns
// come back with the tile width.
TEST_F(ShellTest, ColumnsComeBackWithTheTileWidth) {
  term_window *sub = &term_windows[3];
  if (!sub->visible) handle_menu_command(MENU_WINDOW_VISIBILITY + 3);
  QCoreApplication::processEvents();
  int columns = sub->term.width, tile = sub->tile_width;
  QSize size = sub->window->size();
  sub->window->setMinimumWidth(300);
  for (int i = 1; i < tile; i++) handle_menu_command(MENU_WINDOW_WIDTH_LESS + 3);
  QCoreApplication::processEvents();
  EXPECT_EQ(sub->tile_width, 1);
  EXPECT_EQ(sub->window->width(), 300);
  for (int i = 1; i < tile; i++) handle_menu_command(MENU_WINDOW_WIDTH_MORE + 3);
  QCoreApplication::processEvents();
  EXPECT_EQ(sub->tile_width, tile);
  EXPECT_EQ(sub->term.width, columns);
  EXPECT_EQ(sub->window->size(), size);
  sub->window->setMinimumWidth(0);
  end_window_settling();
}

// Each shown sub-window is raised, then the main window over them: they end just below it.
class stacking_recorder : public QObject {
 public:
  std::vector<QObject *> raised;
  bool eventFilter(QObject *object, QEvent *event) override {
    if (event->type() == QEvent::ZOrderChange) raised.push_back(object);
    return false;
  }
};

TEST_F(ShellTest, ActivatingTheMainWindowPutsTheSubWindowsJustBelowIt) {
  for (int index : {2, 5})
    if (!term_windows[index].visible) handle_menu_command(MENU_WINDOW_VISIBILITY + index);
  term_windows[5].window->activateWindow();
  QCoreApplication::processEvents();
  stacking_recorder recorder;
  for (term_window &w : term_windows)
    if (w.window) w.window->installEventFilter(&recorder);
  term_windows[0].window->activateWindow();
  QCoreApplication::processEvents();
  for (term_window &w : term_windows)
    if (w.window) w.window->removeEventFilter(&recorder);
  ASSERT_FALSE(recorder.raised.empty());
  EXPECT_EQ(recorder.raised.back(), term_windows[0].window);
  for (int index : {2, 5}) {
    auto found = std::find(recorder.raised.begin(), recorder.raised.end(), term_windows[index].window);
    EXPECT_NE(found, recorder.raised.end()) << index;
  }
  EXPECT_TRUE(term_windows[0].window->isActiveWindow());
}

// Switching big tiles on halves the grids the map shows across: the view comes back to the
// player at once, not at the next step.
TEST_F(ShellTest, BigtileBringsThePlayerBackIntoView) {
  activate_term(term_list[0]);
  save_term();  // the pending work may draw into the main terminal
  player_record saved_player = *player;
  *interface_links.game_started = 1;
  awaiting_command_key = true;
  player->level_height = 66;
  player->level_width = 198;
  player->row = 30;
  player->col = 180;
  player->panel_row = 22;
  player->panel_col = 132;
  ASSERT_LT(player->col, player->panel_col + map_panel_width());
  handle_menu_command(MENU_BIGTILE);
  EXPECT_TRUE(bigtile_mode);
  process_pending_updates();
  EXPECT_GE(player->col, player->panel_col);
  EXPECT_LT(player->col, player->panel_col + map_panel_width());
  handle_menu_command(MENU_BIGTILE);
  process_pending_updates();
  EXPECT_FALSE(bigtile_mode);
  activate_term(term_list[0]);
  flush_term_keys();
  awaiting_command_key = false;
  *interface_links.game_started = 0;
  *player = saved_player;
  restore_term();
  refresh_term();
}

// The dialog starts on the font the window draws with (the face it asks for is a substitute
// name) and lists the Japanese fonts, which fixed-pitch fonts alone would leave out.
TEST_F(ShellTest, TheFontDialogStartsFromTheWindowsFontAndListsTheJapaneseFonts) {
  QFontDialog dialog;
  prepare_font_dialog(&dialog, &term_windows[0]);
  EXPECT_EQ(dialog.currentFont().family(), QStringLiteral("IPAGothic"));
  bool listed = false;
  for (QListView *list : dialog.findChildren<QListView *>())
    for (int row = 0; list->model() && row < list->model()->rowCount(); row++)
      listed |= list->model()->index(row, 0).data().toString() == QStringLiteral("IPAGothic");
  EXPECT_TRUE(listed);
}

// The main terminal's rows as text.
std::string main_screen_text() {
  const term_record *t = &term_windows[0].term;
  std::string text;
  for (int row = 0; row < t->height; row++)
    text += sjis_to_qstring(t->current_screen->characters[row], t->width).trimmed().toStdString() + "\n";
  return text;
}

term_extra_hook game_extra_hook;

// Stands in for the main terminal's extra hook while the game runs in a child process: the
// first time the game waits for a key, the child ends, 0 when the screen is the first screen
// of character creation.
int exit_at_first_key_wait(int action, int value) {
  if (action != TERM_EXTRA_EVENT || value == 0) return game_extra_hook(action, value);
  std::string text = main_screen_text();
  bool creation = text.find(u8"以下の選択肢からキャラクターを選択してください:") != std::string::npos &&
                  text.find(u8"《性別》の違いはゲーム上特に影響を及ぼしません。") != std::string::npos;
  if (!creation) fprintf(stderr, "%s", text.c_str());
  fflush(stderr);
  _exit(creation ? 0 : 1);
}

// File > New starts the game itself, which opens with character creation in the main window.
// The game never returns to the test, so it runs in a child process.
TEST_F(ShellTest, FileNewStartsTheGameAtCharacterCreation) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        game_extra_hook = term_windows[0].term.extra_hook;
        term_windows[0].term.extra_hook = exit_at_first_key_wait;
        handle_menu_command(MENU_FILE_NEW);
        for (int i = 0; i < 1000; i++) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        fprintf(stderr, "the game never waited for a key\n");
        _exit(2);
      },
      ::testing::ExitedWithCode(0), "");
}

// The fatal box of a child process, on its standard error.
void box_to_stderr(message_box_kind, const char *, const char *text) {
  fprintf(stderr, "box: %s\n", text);
  fflush(stderr);
}

// A fatal error once the game data is loaded (a missing savefile, a bad data file) goes
// through the whole shutdown, which frees the shared format buffer its text was made in: the
// text is still shown whole, the status is 1, and the notes' temporary file is gone. The
// sanitizer build catches any read of the freed text.
TEST_F(ShellTest, AFatalErrorShowsItsTextEndsWithStatusOneAndLeavesNoNotes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  temp_directory temp;
  const char *saved_tmpdir = getenv("TMPDIR");
  std::string saved = saved_tmpdir ? saved_tmpdir : "";
  setenv("TMPDIR", temp.path().c_str(), 1);
  EXPECT_EXIT(
      {
        message_box_hook = box_to_stderr;
        process_exit_hook = [](int status) { _exit(status); };
        if (!create_notes_file()) _exit(3);
        quit_program(format_to_static("必要なファイル[%s]が見あたりません。", "/nowhere/x-missing-save"));
      },
      ::testing::ExitedWithCode(1), "x-missing-save");
  if (saved_tmpdir)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
  for (const auto &entry : std::filesystem::directory_iterator(temp.path()))
    EXPECT_NE(entry.path().filename().string().rfind("tessarine.", 0), 0u) << entry.path();
}

// --- Keeping the game from the File menu and the close box ------------------------------------

// The save count in a savefile's header (0 when there is no file).
int save_count_of(const std::string &path) {
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) return 0;
  unsigned char bytes[16] = {};
  const std::size_t got = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  if (got < sizeof bytes) return 0;
  auto plain = [&](int i) { return bytes[4 + i] ^ bytes[3 + i]; };
  return plain(10) | plain(11) << 8;
}

// A character in the town, saved once to the path as "Opened"; then renamed in memory, and the
// savefile path forgotten, so that only a load of that path can bring the name back.
void save_a_town_character(const std::string &path) {
  player->sex = 1;
  player->race = 0;
  player->player_class = 0;
  wipe_player_for_new_character();
  player->hit_die = 10;
  for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) player->stat_max[stat] = player->stat_cur[stat] = 12;
  player->char_level = player->max_char_level = 1;
  player->hp_per_level[0] = 10;
  std::strcpy(options->character_name, "Opened");
  game_turn = 100;
  player->level_number = 0;
  generate_new_level();
  std::snprintf(savefile_path, sizeof savefile_path, "%s", path.c_str());
  if (!save_game()) _exit(5);
  std::strcpy(options->character_name, "Changed");
  savefile_path[0] = '\0';
}

std::string test_savefile;
std::function<void()> at_first_command;

int run_at_first_command(int action, int value) {
  if (action != TERM_EXTRA_EVENT || value == 0 || !awaiting_command_key) return game_extra_hook(action, value);
  term_windows[0].term.extra_hook = game_extra_hook;
  at_first_command();
  // A check that put a hook of its own in place lets the game go on under it.
  if (term_windows[0].term.extra_hook != game_extra_hook) return 0;
  _exit(0);
}

// The check runs when the game of the savefile at the path first waits for a command.
void check_at_first_command(const std::string &path, std::function<void()> check) {
  test_savefile = path;
  at_first_command = std::move(check);
  game_extra_hook = term_windows[0].term.extra_hook;
  term_windows[0].term.extra_hook = run_at_first_command;
}

// Chooses the path in the file dialog of File > Open as soon as the dialog is up.
void choose_in_open_dialog(const std::string &path) {
  auto *timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, path] {
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!dialog) return;
    timer->stop();
    timer->deleteLater();
    dialog->selectFile(QString::fromStdString(path));
    static_cast<QDialog *>(dialog)->accept();  // through QDialog, where accept is public
  });
  timer->start(10);
}

// Opens the savefile through File > Open and its dialog, and runs the check at the game's first
// command.
void open_and_check(const std::string &path, std::function<void()> check) {
  save_a_town_character(path);
  check_at_first_command(path, std::move(check));
  choose_in_open_dialog(path);
  handle_menu_command(MENU_FILE_OPEN);
  for (int i = 0; i < 1000; i++) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  _exit(2);
}

// Open loads the chosen file; Save keeps the game; Exit keeps it once more, then ends.
TEST_F(ShellTest, FileOpenLoadsTheSavefileAndSaveAndExitKeepTheGame) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = dir->file("opened");
  EXPECT_EXIT(open_and_check(path,
                             [] {
                               if (std::strcmp(options->character_name, "Opened") != 0) _exit(3);
                               handle_menu_command(MENU_FILE_SAVE);
                               if (save_count_of(test_savefile) != 2) _exit(4);
                               try {
                                 handle_menu_command(MENU_FILE_EXIT);
                               } catch (const process_exit &end) {
                                 _exit(save_count_of(test_savefile) == 3 && end.status == 0 ? 0 : 6);
                               }
                               _exit(7);  // Exit did not end the program
                             }),
              ::testing::ExitedWithCode(0), "");
}

// A save that fails keeps the game: neither Exit nor the close box ends it, and the old save
// is as it was.
TEST_F(ShellTest, ExitAndTheCloseBoxNeverQuitAfterAFailedSave) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = dir->file("stuck");
  EXPECT_EXIT(open_and_check(path,
                             [] {
                               // The new file cannot be made where a directory stands.
                               std::filesystem::create_directories(test_savefile + ".new/in the way");
                               try {
                                 handle_menu_command(MENU_FILE_EXIT);
                                 QCloseEvent close;
                                 QApplication::sendEvent(term_windows[0].window, &close);
                               } catch (const process_exit &) {
                                 _exit(3);
                               }
                               if (save_count_of(test_savefile) != 1) _exit(4);
                               if (main_screen_text().find(u8"ゲームをセーブしています... 失敗！") == std::string::npos)
                                 _exit(5);
                             }),
              ::testing::ExitedWithCode(0), "");
}

// A savefile named on the command line is loaded when the program starts, and its game played.
TEST_F(ShellTest, ASavefileNamedOnTheCommandLineIsPlayed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = dir->file("named");
  EXPECT_EXIT(
      {
        save_a_town_character(path);
        // The program starts again from nothing, with the savefile as its argument.
        destroy_term_windows();
        free_game_data();
        start_shell(dir->file("tessarine").c_str(), path.c_str());
        if (!game_in_progress) _exit(2);
        check_at_first_command(path, [] {
          if (std::strcmp(options->character_name, "Opened") != 0) _exit(3);
        });
        run_shell();
        _exit(4);
      },
      ::testing::ExitedWithCode(0), "");
}

// Watches the main window while a poisoned character of 1 hit point stays in place: each time
// the game waits for a key it is given one ('s' to stay while alive, Return once dead) until
// the death menu stands under the tombstone; then the score list is asked for and must show.
int key_waits = 0;
bool asked_for_scores = false;
int watch_for_the_tombstone(int action, int value) {
  if (action != TERM_EXTRA_EVENT || value == 0) return game_extra_hook(action, value);
  const std::string text = main_screen_text();
  if (asked_for_scores) _exit(text.find(u8"勇者の殿堂") != std::string::npos ? 0 : 5);
  if (text.find(u8"['i'情報, 'm'メッセージ, 'f'ファイル, 'v'スコア, 'x' アイテム, or ESC]") != std::string::npos) {
    if (text.find("Opened") == std::string::npos || text.find(u8"毒") == std::string::npos) _exit(4);
    asked_for_scores = true;
    push_back_term_key('v');
    return 0;
  }
  if (++key_waits > 200) _exit(3);
  push_back_term_key(player->is_dead ? '\r' : 's');
  return 0;
}

// Death in the window ends in the tombstone and the score list, not in a silent end.
TEST_F(ShellTest, DeathShowsTheTombstoneAndTheScores) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = dir->file("doomed");
  EXPECT_EXIT(open_and_check(path,
                             [] {
                               // The score goes into an empty list of the test's own, as the
                               // start-up makes it (the child ends before anything is given back).
                               const std::string apex = test_savefile + "-apex";
                               std::filesystem::create_directories(apex);
                               std::fclose(std::fopen((apex + "/scores.raw").c_str(), "wb"));
                               apex_dir = duplicate_string(apex.c_str());
                               set_option(OPT_AUTO_MORE, true);
                               player->hp = 1;
                               player->poisoned_turns = 30;
                               term_windows[0].term.extra_hook = watch_for_the_tombstone;
                               push_back_term_key('s');
                             }),
              ::testing::ExitedWithCode(0), "");
}

// A library tree with every directory and news.txt, less what a test takes away.
void make_library(const temp_directory &dir, const std::string &leave_out) {
  for (const char *d : {"apex", "bone", "data/jp", "edit/jp", "file/jp", "help/jp", "info", "pref", "save",
                        "user", "xtra/graf", "xtra/sound"})
    if (leave_out != d) std::filesystem::create_directories(dir.file(std::string("lib/") + d));
  if (leave_out != "news.txt") dir.write("lib/file/jp/news.txt", "news\n");
}

TEST(ShellStartup, MissingLibraryPartsAreFatal) {
  struct {
    const char *leave_out, *expected;
  } cases[] = {
      {"xtra/sound", "必要なディレクトリ[%s/lib/xtra/sound]が見あたりません。"},
      {"user", "必要なディレクトリ[%s/lib/user]が見あたりません。"},
      {"news.txt", "必要なファイル[%s/lib/file/jp/news.txt]が見あたりません。"},
  };
  for (auto &c : cases) {
    temp_directory dir;
    make_library(dir, c.leave_out);
    box_recorder boxes;
    quit_hook = early_quit_hook;
    try {
      init_file_paths(dir.file("tessarine").c_str());
      ADD_FAILURE() << c.leave_out << " was not missed";
    } catch (const process_exit &end) {
      EXPECT_EQ(end.status, 1);
    }
    quit_hook = nullptr;
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "エラー！");
    char expected[1024];
    std::snprintf(expected, sizeof expected, c.expected, dir.path().c_str());
    EXPECT_EQ(boxes.boxes[0].text, expected);
  }
}

TEST(ShellStartup, ASavefileThatIsNotAFileIsFatalAndWarningsShowABox) {
  temp_directory dir;
  box_recorder boxes;
  quit_hook = early_quit_hook;
  for (std::string path : {std::string("/nonexistent/save/Player"), dir.path()}) {
    boxes.boxes.clear();
    EXPECT_THROW(require_existing_file(path.c_str()), process_exit);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "エラー！");
    EXPECT_EQ(boxes.boxes[0].text, "必要なファイル[" + path + "]が見あたりません。");
  }
  dir.write("Player", "x");
  EXPECT_NO_THROW(require_existing_file(dir.file("Player").c_str()));
  quit_hook = nullptr;

  boxes.boxes.clear();
  warning_box_hook("注意");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].title, "警告！");
  // A quit without a text ends with status 0 and no box.
  boxes.boxes.clear();
  try {
    early_quit_hook(nullptr);
  } catch (const process_exit &end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
