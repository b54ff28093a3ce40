// Terminal refresh: bring the display of the current terminal up to date with its
// current screen, looking only at the cells marked changed and sending what differs from
// the old screen through the hooks in runs.
#include <cstring>

#include "terminal/term.h"

// Hooks that do nothing, for terminals that leave some out.
static void no_cursor(int, int) {}
static void no_wipe(int, int, int) {}
static void no_text(int, int, int, uint8_t, const char *) {}
static void no_picture(int, int, int, const uint8_t *, const char *, const uint8_t *, const char *) {}

static inline bool is_tile(uint8_t attribute, char character) {
  return (attribute & 0x80) && ((uint8_t)character & 0x80);
}

static inline bool is_filler(uint8_t attribute, char character) {
  return attribute == TERM_FILLER && (uint8_t)character == TERM_FILLER;
}

// Sends a run of cells of one attribute: as text, or as a wipe for attribute 0.
static inline void send_text_run(term_record *term, int row, int start, int length,
                                 uint8_t attribute, const char *characters) {
  if (attribute != 0 || term->always_text)
    term->text_hook(start, row, length, attribute, characters + start);
  else
    term->wipe_hook(start, row, length);
}

// The run routine for text: runs of changed cells of one attribute.  A first half of a
// double-byte character is always sent, so that the character is drawn whole.
void refresh_row_text(int row, int first, int last) {
  term_record *term = current_term;
  term_screen *old_screen = term->old_screen, *screen = term->current_screen;
  uint8_t *old_attributes = old_screen->attributes[row];
  char *old_characters = old_screen->characters[row];
  const uint8_t *attributes = screen->attributes[row];
  const char *characters = screen->characters[row];
  const uint8_t *pairs = screen->pair_flags[row];
  const uint8_t *old_pairs = old_screen->pair_flags[row];
  uint8_t run_attribute = term->blank_attribute;
  int start = 0, length = 0;
  for (int x = first; x <= last; x++) {
    uint8_t attribute = attributes[x];
    char character = characters[x];
    if (old_attributes[x] == attribute && old_characters[x] == character &&
        old_pairs[x] == pairs[x] && !(pairs[x] & TERM_PAIR_FIRST)) {
      if (length) {
        send_text_run(term, row, start, length, run_attribute, characters);
        length = 0;
      }
      continue;
    }
    old_attributes[x] = attribute;
    old_characters[x] = character;
    if (attribute != run_attribute) {
      if (length) {
        send_text_run(term, row, start, length, run_attribute, characters);
        length = 0;
      }
      run_attribute = attribute;
    }
    if (length++ == 0) start = x;
  }
  if (length) send_text_run(term, row, start, length, run_attribute, characters);
  memcpy(old_screen->pair_flags[row] + first, pairs + first, (size_t)(last - first + 1));
}

// The run routine of the front end: text runs as above, and each tile (attribute and
// character bit 7) as one picture; a tile's filler draws nothing.
void refresh_row_high_bit_pictures(int row, int first, int last) {
  term_record *term = current_term;
  term_screen *old_screen = term->old_screen, *screen = term->current_screen;
  uint8_t *old_attributes = old_screen->attributes[row];
  char *old_characters = old_screen->characters[row];
  uint8_t *old_terrain_attributes = old_screen->terrain_attributes[row];
  char *old_terrain_characters = old_screen->terrain_characters[row];
  const uint8_t *attributes = screen->attributes[row];
  const char *characters = screen->characters[row];
  const uint8_t *pairs = screen->pair_flags[row];
  const uint8_t *old_pairs = old_screen->pair_flags[row];
  const uint8_t *terrain_attributes = screen->terrain_attributes[row];
  const char *terrain_characters = screen->terrain_characters[row];
  uint8_t run_attribute = term->blank_attribute;
  int start = 0, length = 0;
  for (int x = first; x <= last; x++) {
    uint8_t attribute = attributes[x];
    char character = characters[x];
    if (old_attributes[x] == attribute && old_characters[x] == character &&
        old_terrain_attributes[x] == terrain_attributes[x] &&
        old_terrain_characters[x] == terrain_characters[x] && old_pairs[x] == pairs[x] &&
        !(pairs[x] & TERM_PAIR_FIRST)) {
      if (length) {
        send_text_run(term, row, start, length, run_attribute, characters);
        length = 0;
      }
      continue;
    }
    old_attributes[x] = attribute;
    old_characters[x] = character;
    old_terrain_attributes[x] = terrain_attributes[x];
    old_terrain_characters[x] = terrain_characters[x];
    if (is_tile(attribute, character)) {
      // The open run ends here in both cases: a filler is not part of any text.
      if (length) {
        send_text_run(term, row, start, length, run_attribute, characters);
        length = 0;
      }
      if (!is_filler(attribute, character))
        term->picture_hook(x, row, 1, &attributes[x], &characters[x], &terrain_attributes[x],
                           &terrain_characters[x]);
      continue;
    }
    if (attribute != run_attribute) {
      if (length) {
        send_text_run(term, row, start, length, run_attribute, characters);
        length = 0;
      }
      run_attribute = attribute;
    }
    if (length++ == 0) start = x;
  }
  if (length) send_text_run(term, row, start, length, run_attribute, characters);
  memcpy(old_screen->pair_flags[row] + first, pairs + first, (size_t)(last - first + 1));
}

// The run routine for terminals that draw every cell as a picture.
void refresh_row_all_pictures(int row, int first, int last) {
  term_record *term = current_term;
  term_screen *old_screen = term->old_screen, *screen = term->current_screen;
  uint8_t *old_attributes = old_screen->attributes[row];
  char *old_characters = old_screen->characters[row];
  uint8_t *old_terrain_attributes = old_screen->terrain_attributes[row];
  char *old_terrain_characters = old_screen->terrain_characters[row];
  const uint8_t *attributes = screen->attributes[row];
  const char *characters = screen->characters[row];
  const uint8_t *pairs = screen->pair_flags[row];
  const uint8_t *old_pairs = old_screen->pair_flags[row];
  const uint8_t *terrain_attributes = screen->terrain_attributes[row];
  const char *terrain_characters = screen->terrain_characters[row];
  int start = 0, length = 0;
  for (int x = first; x <= last; x++) {
    if (old_attributes[x] == attributes[x] && old_characters[x] == characters[x] &&
        old_terrain_attributes[x] == terrain_attributes[x] &&
        old_terrain_characters[x] == terrain_characters[x] && old_pairs[x] == pairs[x] &&
        !(pairs[x] & TERM_PAIR_FIRST)) {
      if (length) {
        term->picture_hook(start, row, length, &attributes[start], &characters[start],
                           &terrain_attributes[start], &terrain_characters[start]);
        length = 0;
      }
      continue;
    }
    old_attributes[x] = attributes[x];
    old_characters[x] = characters[x];
    old_terrain_attributes[x] = terrain_attributes[x];
    old_terrain_characters[x] = terrain_characters[x];
    if (length++ == 0) start = x;
  }
  if (length)
    term->picture_hook(start, row, length, &attributes[start], &characters[start],
                       &terrain_attributes[start], &terrain_characters[start]);
  memcpy(old_screen->pair_flags[row] + first, pairs + first, (size_t)(last - first + 1));
}

// Draws the cell under the cursor again from the old screen, to take a soft cursor off it:
// a whole two-cell character or tile, whichever half the cursor stood on, so that a lone
// second byte or a filler is never sent.
static void erase_soft_cursor(term_record *term) {
  term_screen *old_screen = term->old_screen;
  int x = old_screen->cursor_column, y = old_screen->cursor_row;
  if (x >= term->width || y >= term->height) return;
  if (x > 0 && ((old_screen->pair_flags[y][x] & TERM_PAIR_SECOND) ||
                (old_screen->attributes[y][x] == TERM_FILLER &&
                 (uint8_t)old_screen->characters[y][x] == TERM_FILLER)))
    x--;
  int count = (old_screen->pair_flags[y][x] & TERM_PAIR_FIRST) && x < term->width - 1 ? 2 : 1;
  uint8_t attribute = old_screen->attributes[y][x];
  char character = old_screen->characters[y][x];
  if (term->always_picture) {
    term->picture_hook(x, y, count, &old_screen->attributes[y][x], &old_screen->characters[y][x],
                       &old_screen->terrain_attributes[y][x], &old_screen->terrain_characters[y][x]);
  } else if (term->high_bit_picture && is_tile(attribute, character)) {
    term->picture_hook(x, y, 1, &old_screen->attributes[y][x], &old_screen->characters[y][x],
                       &old_screen->terrain_attributes[y][x], &old_screen->terrain_characters[y][x]);
  } else if (attribute != 0 || term->always_text) {
    term->text_hook(x, y, count, attribute, &old_screen->characters[y][x]);
  } else {
    term->wipe_hook(x, y, 1);
  }
}

// Refreshes the current terminal; 1 when there was nothing to do.
int refresh_term() {
  term_record *term = current_term;
  if (!term || !term->mapped) return 1;
  term_screen *old_screen = term->old_screen, *screen = term->current_screen;
  if (term->first_changed_row > term->last_changed_row && !term->total_erase &&
      old_screen->cursor_unusable == screen->cursor_unusable &&
      old_screen->cursor_visible == screen->cursor_visible &&
      old_screen->cursor_column == screen->cursor_column &&
      old_screen->cursor_row == screen->cursor_row)
    return 1;

  if (!term->cursor_hook) term->cursor_hook = no_cursor;
  if (!term->big_cursor_hook) term->big_cursor_hook = term->cursor_hook;
  if (!term->wipe_hook) term->wipe_hook = no_wipe;
  if (!term->text_hook) term->text_hook = no_text;
  if (!term->picture_hook) term->picture_hook = no_picture;

  int width = term->width, height = term->height;
  size_t cells = (size_t)width * height;

  if (term->total_erase) {
    call_term_extra_hook(TERM_EXTRA_CLEAR, 0);
    old_screen->cursor_unusable = false;
    old_screen->cursor_visible = false;
    old_screen->cursor_column = 0;
    old_screen->cursor_row = 0;
    memset(old_screen->attribute_block, term->blank_attribute, cells);
    memset(old_screen->terrain_attribute_block, term->blank_attribute, cells);
    memset(old_screen->character_block, term->blank_character, cells);
    memset(old_screen->terrain_character_block, term->blank_character, cells);
    term->first_changed_row = 0;
    term->last_changed_row = (uint8_t)(height - 1);
    memset(term->first_changed_column, 0, (size_t)height);
    memset(term->last_changed_column, width - 1, (size_t)height);
    term->total_erase = false;
  }

  // Take the cursor off the display before drawing.
  if (term->soft_cursor) {
    if (!old_screen->cursor_unusable && old_screen->cursor_visible) erase_soft_cursor(term);
  } else if (screen->cursor_unusable || !screen->cursor_visible) {
    call_term_extra_hook(TERM_EXTRA_CURSOR_SHAPE, 0);
  }

  // The bottom-right cell is never drawn on an icky-corner terminal.
  int last_row = height - 1;
  if (term->icky_corner && term->first_changed_row <= last_row && term->last_changed_row >= last_row &&
      term->last_changed_column[last_row] > width - 2) {
    if (width >= 2)
      term->last_changed_column[last_row] = (uint8_t)(width - 2);
    else
      term->first_changed_column[last_row] = (uint8_t)width;  // nothing left in the row
  }

  void (*row_routine)(int, int, int) = term->always_picture     ? refresh_row_all_pictures
                                       : term->high_bit_picture ? refresh_row_high_bit_pictures
                                                                : refresh_row_text;
  for (int y = term->first_changed_row; y <= term->last_changed_row; y++) {
    int first = term->first_changed_column[y], last = term->last_changed_column[y];
    if (first > last) continue;
    row_routine(y, first, last);
    term->first_changed_column[y] = (uint8_t)width;
    term->last_changed_column[y] = 0;
    if (!term->never_row_done) call_term_extra_hook(TERM_EXTRA_ROW_DONE, y);
  }
  term->first_changed_row = (uint8_t)height;
  term->last_changed_row = 0;

  // Put the cursor on the display.
  int x = screen->cursor_column, y = screen->cursor_row;
  if (!term->soft_cursor) {
    if (screen->cursor_unusable) {
      term->cursor_hook(width - 1, y < height ? y : height - 1);
    } else if (screen->cursor_visible) {
      term->cursor_hook(x, y);
      call_term_extra_hook(TERM_EXTRA_CURSOR_SHAPE, 1);
    } else {
      term->cursor_hook(x, y);
    }
  } else if (!screen->cursor_unusable && screen->cursor_visible && x < width && y < height) {
    if (x < width - 1 && (old_screen->attributes[y][x + 1] == TERM_FILLER ||
                          (screen->pair_flags[y][x] & TERM_PAIR_FIRST)))
      term->big_cursor_hook(x, y);
    else
      term->cursor_hook(x, y);
  }

  old_screen->cursor_unusable = screen->cursor_unusable;
  old_screen->cursor_visible = screen->cursor_visible;
  old_screen->cursor_column = screen->cursor_column;
  old_screen->cursor_row = screen->cursor_row;
  call_term_extra_hook(TERM_EXTRA_REFRESH_DONE, 0);
  return 0;
}

// Clears the whole display and draws it again.
int redraw_term() {
  current_term->total_erase = true;
  return refresh_term();
}

// Draws the cells of a rectangle again at once (widened to whole characters and tiles),
// together with any changes still waiting.
int redraw_term_rect(int first_column, int first_row, int last_column, int last_row) {
  term_record *term = current_term;
  int width = term->width, height = term->height;
  if (first_row < 0) first_row = 0;
  if (last_row > height - 1) last_row = height - 1;
  if (first_column < 0) first_column = 0;
  if (last_column > width - 1) last_column = width - 1;
  if (first_row <= last_row && first_column <= last_column) {
    term_screen *old_screen = term->old_screen;
    int x1 = first_column, x2 = last_column;
    for (int y = first_row; y <= last_row; y++) {
      const uint8_t *attributes = old_screen->attributes[y];
      const uint8_t *pairs = old_screen->pair_flags[y];
      if (x1 > 0 && attributes[x1] == TERM_FILLER) x1--;
      if (x1 > 0 && (pairs[x1] & TERM_PAIR_SECOND)) x1--;
      if (x2 < width - 1 && (pairs[x2] & TERM_PAIR_FIRST)) x2++;
      // Changes already waiting in the row stay marked.
      if (x1 < term->first_changed_column[y]) term->first_changed_column[y] = (uint8_t)x1;
      if (x2 > term->last_changed_column[y]) term->last_changed_column[y] = (uint8_t)x2;
      memset(old_screen->characters[y] + x1, 0, (size_t)(x2 - x1 + 1));
    }
    if (first_row < term->first_changed_row) term->first_changed_row = (uint8_t)first_row;
    if (last_row > term->last_changed_row) term->last_changed_row = (uint8_t)last_row;
  }
  return refresh_term();
}
