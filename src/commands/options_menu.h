// The options menu ('='): the option pages, the window-flag editor, the squelch menus, loading
// a pref file, the options dump, and the editors of the animation delay and of the low hit
// point warning. Also reached from the birth screens and the store.
#pragma once

void cmd_options_menu();
// One page of options (0-7) under its title. Leaving it sets the score option of every cheat
// option that is on.
void show_option_page(int page, const char *title);
// The grid of window flags by terminal; the main window's column cannot be changed.
void edit_window_flags();
// Appends an "Options Dump" block (options 0-159 and the flags of the sub-windows that exist)
// to the named file in the user directory. 0, or -1 when it cannot be opened or written.
int append_options_dump(const char *name);
// Sets the score option (n + 64) of every cheat option n that is on.
void mark_score_for_cheat_options();
