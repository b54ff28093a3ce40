// Start-up, message boxes, the main window's close and shutdown.
#include "frontend/shell.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/data_init.h"
#include "data/library_paths.h"
#include "frontend/display_colors.h"
#include "frontend/display_settings.h"
#include "frontend/game_bridge.h"
#include "frontend/settings.h"
#include "frontend/sjis_text.h"
#include "frontend/sound.h"
#include "frontend/term_hooks.h"
#include "frontend/term_window.h"
#include "frontend/tiles.h"
#include "frontend/windows.h"
#include "interface/keys.h"
#include "interface/pref_file.h"
#include "interface/screen_text.h"
#include "game/module_wiring.h"
#include "support/files.h"
#include "support/format.h"
#include "support/memory.h"

bool startup_complete = false;
bool game_in_progress = false;
bool low_priority = false;
int game_command_depth = 0;

namespace {

void show_message_box(message_box_kind kind, const char *title, const char *text) {
  QString heading = sjis_to_qstring(title), body = sjis_to_qstring(text);
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
    std::fprintf(stderr, "%s: %s\n", heading.toLocal8Bit().constData(), body.toLocal8Bit().constData());
    return;
  }
  QMessageBox box(kind == MESSAGE_BOX_WARNING ? QMessageBox::Warning : QMessageBox::Critical, heading, body,
                  QMessageBox::Ok);
  box.exec();
}

void end_process(int status) {
  std::fflush(nullptr);
  // Qt's own objects are left to the system: the settings are written and nothing else needs
  // an orderly end.
  std::_Exit(status);
}

// The program's own copy of its name and the directory it lies in.
char *program_copy = nullptr;
bool shutting_down = false;

bool is_directory(const char *path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool is_regular_file(const char *path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// A directory path without its trailing separator.
std::string without_trailing_slash(const char *path) {
  std::string text = path ? path : "";
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

void require_directory(const char *path) {
  std::string directory = without_trailing_slash(path);
  if (!is_directory(directory.c_str()))
    quit_program(format_to_static("必要なディレクトリ[%s]が見あたりません。", directory.c_str()));
}

char *joined_directory(const char *parent, const char *name) {
  char path[1024];
  std::string directory = without_trailing_slash(parent);
  if (join_path(path, sizeof path, directory.c_str(), name) != 0) return duplicate_string("");
  return duplicate_string(path);
}

bool game_awaits_command() { return awaiting_command_key && startup_complete && game_command_depth == 0; }

}  // namespace

message_box_function message_box_hook = show_message_box;
process_exit_function process_exit_hook = end_process;

void warning_box_hook(const char *text) { message_box_hook(MESSAGE_BOX_WARNING, "警告！", text ? text : ""); }

void early_quit_hook(const char *text) {
  if (text && *text) message_box_hook(MESSAGE_BOX_ERROR, "エラー！", text);
  process_exit_hook(text && *text ? 1 : 0);
}

void shutdown_quit_hook(const char *text) {
  // The shutdown runs once, whatever calls quit again while it runs.
  if (shutting_down) return;
  shutting_down = true;
  // The text often lies in the shared format buffer, which goes with the game data below.
  const std::string message = text ? text : "";
  if (!message.empty()) message_box_hook(MESSAGE_BOX_ERROR, "エラー！", message.c_str());
  bridge_delete_notes_file();
  save_settings();
  destroy_term_windows();
  free_tile_graphics();
  free_sound_samples();
  background_enabled = false;
  load_background_bitmap();
  settings_file_path = static_cast<char *>(free_memory(settings_file_path));
  graf_dir = static_cast<char *>(free_memory(graf_dir));
  sound_dir = static_cast<char *>(free_memory(sound_dir));
  xtra_help_dir = static_cast<char *>(free_memory(xtra_help_dir));
  free_game_data();
  process_exit_hook(message.empty() ? 0 : 1);
}

void require_existing_file(const char *path) {
  if (!path || !is_regular_file(path))
    quit_program(format_to_static("必要なファイル[%s]が見あたりません。", path ? path : ""));
}

void init_file_paths(const char *program_path) {
  if (!program_path || !*program_path) {
    show_system_error_box();
    quit_program(nullptr);
  }
  free_string(program_copy);
  program_copy = duplicate_string(program_path);
  program_name = program_copy;
  free_memory(settings_file_path);
  settings_file_path = settings_path_for_program(program_path);

  // The library lies beside the program.
  std::string root = program_path;
  std::size_t slash = root.rfind('/');
  root = slash == std::string::npos ? std::string() : root.substr(0, slash + 1);
  root += "lib/";
  set_library_paths(root.c_str());

  require_directory(lib_dir);
  for (const char *directory : {apex_dir, bone_dir, data_dir, edit_dir, file_dir, help_dir, info_dir,
                                pref_dir, save_dir, user_dir, xtra_dir})
    require_directory(directory);
  char news[1024];
  if (join_path(news, sizeof news, without_trailing_slash(file_dir).c_str(), "news.txt") != 0 ||
      !is_regular_file(news))
    quit_program(format_to_static("必要なファイル[%s]が見あたりません。", news));

  free_memory(graf_dir);
  free_memory(sound_dir);
  free_memory(xtra_help_dir);
  graf_dir = joined_directory(xtra_dir, "graf");
  sound_dir = joined_directory(xtra_dir, "sound");
  xtra_help_dir = joined_directory(xtra_dir, "help");
  require_directory(graf_dir);
  require_directory(sound_dir);
}

void start_game_from_menu(bool new_game) {
  game_in_progress = true;
  // The game runs from the event loop, not inside the menu's own signal: it never returns to
  // the menu, and the process ends when it does.
  QTimer::singleShot(0, [new_game]() {
    if (term_list[0]) {
      activate_term(term_list[0]);
      flush_term_keys();
    }
    bridge_run_game(new_game);
    quit_program(nullptr);
  });
}

void request_main_window_close() {
  if (game_in_progress && bridge_character_exists()) {
    if (!game_awaits_command()) {
      write_log_line("キー入力待ちのときに終了することは出来ません。");
      return;
    }
    game_command_depth++;
    const bool saved = bridge_save_game();
    game_command_depth--;
    // The save said it failed: the game goes on rather than end unkept.
    if (!saved) return;
  }
  quit_program(nullptr);
}

void start_shell(const char *program_path, const char *savefile_argument) {
  log_hook = warning_box_hook;
  quit_hook = early_quit_hook;
  core_hook = early_quit_hook;
  init_file_paths(program_path);

  // Displays here are always true color.
  display_kind_found = DISPLAY_TRUE_COLOR;
  init_display_colors();

  create_term_windows();
  if (background_enabled) load_background_bitmap();

  // The game's modules are wired to one another before anything of the game runs (the pref
  // files read with the game data already need the options and the player record); then they
  // reach the front end's settings through their links.
  link_game_modules();
  bridge_link_front_end_settings();
  bridge_color_table();
  quit_hook = shutdown_quit_hook;
  core_hook = shutdown_quit_hook;
  pref_system_name = "win";
  init_game_data();
  startup_complete = true;

  activate_term(term_list[0]);
  if (!savefile_argument || !*savefile_argument) {
    const char *prompt = "[ファイル] メニューの [新規] または [開く] を選択してください。";
    // Below row 40 where the terminal has one, else in the top-left corner.
    if (term_list[0]->height > 40)
      print_line(prompt, 40, 17);
    else
      print_line(prompt, 0, 0);
    refresh_term();
    return;
  }
  char path[1024];
  if (copy_text_bounded(path, savefile_argument, sizeof path) >= sizeof path) path[0] = '\0';
  require_existing_file(path[0] ? path : savefile_argument);
  bridge_set_savefile_path(path);
  game_in_progress = true;
  refresh_term();
}

void run_shell() {
  if (game_in_progress) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    bridge_run_game(false);
  } else {
    QApplication::exec();
  }
}

int frontend_main(int argc, char **argv) {
  QApplication application(argc, argv);
  QGuiApplication::setQuitOnLastWindowClosed(false);
  // The session ending (or anything else asking the application to quit) ends the program.
  QObject::connect(&application, &QCoreApplication::aboutToQuit, []() { quit_program(nullptr); });

  QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
  const char *savefile = argc > 1 ? argv[1] : nullptr;
  start_shell(program.constData(), savefile);
  run_shell();
  quit_program(nullptr);
}
