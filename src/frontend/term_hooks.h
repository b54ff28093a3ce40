// The drawing hooks every window's terminal gets, and the flushing of the backing images to
// the screen. The hooks work on the window of the current terminal and paint into its backing
// image in cells of the window's cell size, offset by its left and top borders (the overview's
// cell size while the level overview is shown).
#pragma once

#include <QRect>
#include <cstdint>

struct term_window;

// The seven hooks of a front-end terminal.
int return_zero_hook(int number);
int term_hook_extra(int action, int value);
void term_hook_draw_cursor(int column, int row);
void term_hook_draw_big_cursor(int column, int row);
void term_hook_wipe(int column, int row, int count);
void term_hook_text(int column, int row, int count, uint8_t attribute, const char *bytes);
void term_hook_picture(int column, int row, int count, const uint8_t *attributes,
                       const char *characters, const uint8_t *terrain_attributes,
                       const char *terrain_characters);

// Gives a terminal the front end's hooks and flags (soft cursor, high-bit pictures, blank
// attribute 1 and blank character ' ').
void install_term_hooks(term_window *window);

// The pixels of count cells from (column, row) in the window.
QRect cell_rect(const term_window *window, int column, int row, int count);

// Fills the window's text area black (then the wallpaper over it when it is on).
void clear_term_window(term_window *window);
// The clear a refresh sent (its extra action) waits for the refresh's end, so that the cells the
// refresh paints are not filled twice; this fills the cells it left alone. Run at the end of
// every refresh, before a cursor is drawn and before the image reaches the screen.
void finish_pending_clear(term_window *window);

// Makes the backing image match the window's canvas size (black); false when it already did.
bool resize_backing_image(term_window *window, int width, int height);
// Forgets the rendered characters (the font or cell size changed).
void forget_glyphs(term_window *window);

// While above 0 (inside the window system's own resize and show events) flushes wait for
// the next event dispatch.
extern int screen_flush_deferred;

// Shows what was painted since the last flush: at once (repaint) or at the next event
// dispatch (update).
void flush_window_to_screen(term_window *window, bool at_once);
void flush_all_windows_to_screen(bool at_once);

// Draws the cells of a damaged pixel rectangle again through the terminal (or the overview,
// while it is shown), with the window's terminal current meanwhile.
void paint_term_window(term_window *window, const QRect &damage);
