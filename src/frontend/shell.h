// The application shell: start-up in its fixed order, the message boxes, the flags the menu
// and the close box test, and shutdown.
#pragma once

// Game data initialised.
extern bool startup_complete;
// A game was started (New, Open or a savefile on the command line).
extern bool game_in_progress;
// Low Priority is on.
extern bool low_priority;
// Menu commands and closes that run game code are running (they refuse to nest).
extern int game_command_depth;

// A message box: the title and text in Shift-JIS, warning or error icon. The default shows a
// modal Qt box (standard error before the application exists); tests record the text.
enum message_box_kind { MESSAGE_BOX_WARNING, MESSAGE_BOX_ERROR };
typedef void (*message_box_function)(message_box_kind kind, const char *title, const char *text);
extern message_box_function message_box_hook;

// The log hook: a box titled "警告！".
void warning_box_hook(const char *text);
// The quit and core hook until the game data exist: a box titled "エラー！" for a text, exit.
void early_quit_hook(const char *text);
// The quit and core hook afterwards: the box, the settings written, everything released, exit.
void shutdown_quit_hook(const char *text);
// How the quit hooks end the process; tests put a recorder here that throws.
typedef void (*process_exit_function)(int status);
extern process_exit_function process_exit_hook;

// Program, settings and library paths, and the checks that the library is complete.
void init_file_paths(const char *program_path);
// Fatal unless the path names an existing file that is not a directory.
void require_existing_file(const char *path);

// Start-up up to the New/Open prompt, or, with a savefile path, up to the game: everything
// before the message loop. The program's path places the settings file and the library; the
// application object must exist.
void start_shell(const char *program_path, const char *savefile_argument);
// After start-up: the game of the savefile named on the command line, played to its end, or
// else the message loop until the program ends (File > New or Open start a game from it).
void run_shell();
// The whole program: start-up, then the message loop or the game, then the quit.
int frontend_main(int argc, char **argv);

// The main window's close box: save and quit when allowed; a failed save keeps the game.
void request_main_window_close();
// Starts the game from the event loop (never inside a menu's own signal).
void start_game_from_menu(bool new_game);
