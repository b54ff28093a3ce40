// Making the eight windows with their terminals, following their size changes, and showing and
// hiding the sub-windows.
#pragma once

struct term_window;

// The window defaults, the settings file, then the sub-windows (7 down to 1) and the main
// window, each with its font, size, terminal and hooks; the main terminal ends up current.
void create_term_windows();
// Hides and forgets every window, releasing fonts and terminals (7 down to 0).
void destroy_term_windows();

// A window's canvas got a new size: the backing image follows it, the terminal gets the
// columns and rows that now fit (unless the resize guard is set), and the cells are drawn
// again.
void window_canvas_resized(term_window *window);
// Draws the whole window again from its terminal (or the overview shown in it).
void redraw_whole_window(term_window *window);

// The Window menu's visibility switch of a sub-window: hides a shown one, or shows a hidden
// one and draws it again.
void toggle_sub_window(int index);

// Puts the window's client area at the window's position with its outer size.
void place_window(term_window *window);
// The main window was activated: the shown sub-windows go just below it in the stacking
// order, none of them activated.
void stack_sub_windows_below_main();
// The player acts again (a key): sizes the window system gives from now on are the player's.
void end_window_settling();
