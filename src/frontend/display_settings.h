// Fonts and window sizes, the react action that applies changed display settings, and the
// help pages.
#pragma once

class QFontDialog;
struct term_window;

// Makes the window's font from its description. When the width or height asked for is 0 the
// font cell is the font's own half-width advance and line height, else the asked values. 0 on
// success, 1 when no font could be made.
int create_window_font(term_window *window);
// The font dialog, starting from the font the window draws with and listing the fonts that
// can draw Japanese text (fixed-pitch only would leave out the Japanese fonts, which have
// full-width characters). On OK the font is made, bizarre drawing switched on, the cell size
// set to the font cell and the window resized.
void choose_window_font(term_window *window);
// Sets up a font dialog as choose_window_font shows it.
void prepare_font_dialog(QFontDialog *dialog, const term_window *window);

// The outer size for the window's columns and rows (at least 1 each) in its cell size, with
// its borders and, for the main window, the menu bar; the present position is read back from
// an existing window.
void compute_window_outer_size(term_window *window);
// Resizes the window to that outer size for the columns and rows the player chose, and draws
// it again (after a change of its cell size).
void apply_window_size(term_window *window);

// The react action: colors, sound, graphics mode and window sizes, in that order.
void apply_changed_display_settings();

// Opens a help page ("general.hlp", "spoilers.hlp") as its ".html" page in the help
// directory inside xtra, through the desktop; logs where to look instead when it is missing
// or when the desktop has nothing to show it with.
void open_help_file(const char *file_name);
// Shows the system's message for the last error in a box titled "Error".
void show_system_error_box();

// Opens a local file in the desktop's viewer; false when the desktop has none to start.
// Tests put a recorder here.
typedef bool (*desktop_open_function)(const char *path);
extern desktop_open_function desktop_open_hook;
