// The virtual terminal records: life cycle, screens, output into the current screen,
// the cursor, saving and resizing, and the key queue.  Refresh is in term_refresh.cpp.
#include "terminal/term.h"

#include <cstring>

#include "support/memory.h"

term_record *current_term = nullptr;
term_record *term_list[TERM_LIST_SIZE] = {};

// Index: the single byte minus 32.  The full-width form of each printable ASCII
// character, with the quotes and the grave accent in their typographic forms and 127 a
// black square.
const char full_width_chars[96][2] = {
    {'\x81', '\x40'}, {'\x81', '\x49'}, {'\x81', '\x68'}, {'\x81', '\x94'},  //   ! " #
    {'\x81', '\x90'}, {'\x81', '\x93'}, {'\x81', '\x95'}, {'\x81', '\x66'},  // $ % & '
    {'\x81', '\x69'}, {'\x81', '\x6A'}, {'\x81', '\x96'}, {'\x81', '\x7B'},  // ( ) * +
    {'\x81', '\x43'}, {'\x81', '\x7C'}, {'\x81', '\x44'}, {'\x81', '\x5E'},  // , - . /
    {'\x82', '\x4F'}, {'\x82', '\x50'}, {'\x82', '\x51'}, {'\x82', '\x52'},  // 0 1 2 3
    {'\x82', '\x53'}, {'\x82', '\x54'}, {'\x82', '\x55'}, {'\x82', '\x56'},  // 4 5 6 7
    {'\x82', '\x57'}, {'\x82', '\x58'}, {'\x81', '\x46'}, {'\x81', '\x47'},  // 8 9 : ;
    {'\x81', '\x83'}, {'\x81', '\x81'}, {'\x81', '\x84'}, {'\x81', '\x48'},  // < = > ?
    {'\x81', '\x97'}, {'\x82', '\x60'}, {'\x82', '\x61'}, {'\x82', '\x62'},  // @ A B C
    {'\x82', '\x63'}, {'\x82', '\x64'}, {'\x82', '\x65'}, {'\x82', '\x66'},  // D E F G
    {'\x82', '\x67'}, {'\x82', '\x68'}, {'\x82', '\x69'}, {'\x82', '\x6A'},  // H I J K
    {'\x82', '\x6B'}, {'\x82', '\x6C'}, {'\x82', '\x6D'}, {'\x82', '\x6E'},  // L M N O
    {'\x82', '\x6F'}, {'\x82', '\x70'}, {'\x82', '\x71'}, {'\x82', '\x72'},  // P Q R S
    {'\x82', '\x73'}, {'\x82', '\x74'}, {'\x82', '\x75'}, {'\x82', '\x76'},  // T U V W
    {'\x82', '\x77'}, {'\x82', '\x78'}, {'\x82', '\x79'}, {'\x81', '\x6D'},  // X Y Z [
    {'\x81', '\x5F'}, {'\x81', '\x6E'}, {'\x81', '\x4F'}, {'\x81', '\x51'},  // \ ] ^ _
    {'\x81', '\x65'}, {'\x82', '\x81'}, {'\x82', '\x82'}, {'\x82', '\x83'},  // ` a b c
    {'\x82', '\x84'}, {'\x82', '\x85'}, {'\x82', '\x86'}, {'\x82', '\x87'},  // d e f g
    {'\x82', '\x88'}, {'\x82', '\x89'}, {'\x82', '\x8A'}, {'\x82', '\x8B'},  // h i j k
    {'\x82', '\x8C'}, {'\x82', '\x8D'}, {'\x82', '\x8E'}, {'\x82', '\x8F'},  // l m n o
    {'\x82', '\x90'}, {'\x82', '\x91'}, {'\x82', '\x92'}, {'\x82', '\x93'},  // p q r s
    {'\x82', '\x94'}, {'\x82', '\x95'}, {'\x82', '\x96'}, {'\x82', '\x97'},  // t u v w
    {'\x82', '\x98'}, {'\x82', '\x99'}, {'\x82', '\x9A'}, {'\x81', '\x6F'},  // x y z {
    {'\x81', '\x62'}, {'\x81', '\x70'}, {'\x81', '\x60'}, {'\x81', '\xA1'},  // | } ~ 127
};

// ---------------------------------------------------------------------------------------
// Screens

// Makes a screen of the given size with every plane zero and the cursor at (0, 0).
term_screen *alloc_term_screen(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  size_t cells = (size_t)width * (size_t)height;
  term_screen *screen = (term_screen *)alloc_memory(sizeof(term_screen));
  memset(screen, 0, sizeof(term_screen));
  // The five planes share one block, and the five row tables one table.
  uint8_t *block = (uint8_t *)alloc_memory(cells * 5);
  memset(block, 0, cells * 5);
  void **rows = (void **)alloc_memory(sizeof(void *) * 5 * (size_t)height);
  screen->attribute_block = block;
  screen->character_block = (char *)(block + cells);
  screen->pair_block = block + 2 * cells;
  screen->terrain_attribute_block = block + 3 * cells;
  screen->terrain_character_block = (char *)(block + 4 * cells);
  screen->attributes = (uint8_t **)rows;
  screen->characters = (char **)(rows + height);
  screen->pair_flags = (uint8_t **)(rows + 2 * height);
  screen->terrain_attributes = (uint8_t **)(rows + 3 * height);
  screen->terrain_characters = (char **)(rows + 4 * height);
  for (int y = 0; y < height; y++) {
    size_t start = (size_t)y * (size_t)width;
    screen->attributes[y] = screen->attribute_block + start;
    screen->characters[y] = screen->character_block + start;
    screen->pair_flags[y] = screen->pair_block + start;
    screen->terrain_attributes[y] = screen->terrain_attribute_block + start;
    screen->terrain_characters[y] = screen->terrain_character_block + start;
  }
  return screen;
}

// Frees a screen made by alloc_term_screen (null is accepted); returns null.
term_screen *free_term_screen(term_screen *screen) {
  if (!screen) return nullptr;
  free_memory(screen->attribute_block);
  free_memory(screen->attributes);
  free_memory(screen);
  return nullptr;
}

// Copies the top-left width x height cells of every plane, and the cursor fields.
void copy_term_screen(const term_screen *source, term_screen *destination, int width, int height) {
  destination->cursor_unusable = source->cursor_unusable;
  destination->cursor_visible = source->cursor_visible;
  destination->cursor_column = source->cursor_column;
  destination->cursor_row = source->cursor_row;
  if (width <= 0) return;
  for (int y = 0; y < height; y++) {
    memcpy(destination->attributes[y], source->attributes[y], (size_t)width);
    memcpy(destination->characters[y], source->characters[y], (size_t)width);
    memcpy(destination->pair_flags[y], source->pair_flags[y], (size_t)width);
    memcpy(destination->terrain_attributes[y], source->terrain_attributes[y], (size_t)width);
    memcpy(destination->terrain_characters[y], source->terrain_characters[y], (size_t)width);
  }
}

// ---------------------------------------------------------------------------------------
// Change tracking

// Widens the changed span of a row, and the changed rows, to take in columns x1..x2.
static inline void mark_changed(term_record *term, int row, int x1, int x2) {
  if (x1 < term->first_changed_column[row]) term->first_changed_column[row] = (uint8_t)x1;
  if (x2 > term->last_changed_column[row]) term->last_changed_column[row] = (uint8_t)x2;
  if (row < term->first_changed_row) term->first_changed_row = (uint8_t)row;
  if (row > term->last_changed_row) term->last_changed_row = (uint8_t)row;
}

// Marks every cell of every row changed.
static void mark_all_changed(term_record *term) {
  term->first_changed_row = 0;
  term->last_changed_row = (uint8_t)(term->height - 1);
  memset(term->first_changed_column, 0, term->height);
  memset(term->last_changed_column, term->width - 1, term->height);
}

static int clamp_size(int size) { return size > 255 ? 255 : size; }

// ---------------------------------------------------------------------------------------
// Life cycle

// Sets up a terminal of the given size with a key queue; every cell starts changed and
// the first refresh clears the display.  The caller fills in the hooks afterwards.
int init_term(term_record *term, int width, int height, int key_queue_size) {
  memset(term, 0, sizeof(term_record));
  width = width < 1 ? 1 : clamp_size(width);
  height = height < 1 ? 1 : clamp_size(height);
  // One place always stays free, so a queue needs at least two.
  if (key_queue_size < 2) key_queue_size = 2;
  if (key_queue_size > 65535) key_queue_size = 65535;
  term->key_size = (uint16_t)key_queue_size;
  term->key_queue = (char *)alloc_memory((size_t)key_queue_size);
  memset(term->key_queue, 0, (size_t)key_queue_size);
  term->width = (uint8_t)width;
  term->height = (uint8_t)height;
  term->first_changed_column = (uint8_t *)alloc_memory((size_t)height);
  term->last_changed_column = (uint8_t *)alloc_memory((size_t)height);
  term->old_screen = alloc_term_screen(width, height);
  term->current_screen = alloc_term_screen(width, height);
  mark_all_changed(term);
  term->total_erase = true;
  term->blank_attribute = 0;
  term->blank_character = ' ';
  return 0;
}

// Runs the nuke hook of an active terminal and frees everything the terminal owns.
int nuke_term(term_record *term) {
  if (term->active && term->nuke_hook) term->nuke_hook(term);
  term->active = false;
  term->mapped = false;
  term->old_screen = free_term_screen(term->old_screen);
  term->current_screen = free_term_screen(term->current_screen);
  term->saved_screen = free_term_screen(term->saved_screen);
  term->spare_screen = free_term_screen(term->spare_screen);
  term->first_changed_column = (uint8_t *)free_memory(term->first_changed_column);
  term->last_changed_column = (uint8_t *)free_memory(term->last_changed_column);
  term->key_queue = (char *)free_memory(term->key_queue);
  term->key_size = term->key_read = term->key_write = 0;
  if (current_term == term) current_term = nullptr;
  return 0;
}

// Makes a terminal current, telling the one left and the one entered; the first
// activation runs the init hook and shows the terminal.
int activate_term(term_record *term) {
  if (current_term == term) return 1;
  if (current_term) call_term_extra_hook(TERM_EXTRA_ACTIVATE, 0);
  if (!term->active) {
    if (term->init_hook) term->init_hook(term);
    term->active = true;
    term->mapped = true;
  }
  current_term = term;
  call_term_extra_hook(TERM_EXTRA_ACTIVATE, 1);
  return 0;
}

// ---------------------------------------------------------------------------------------
// Writing into the current screen

static inline bool outside(const term_record *term, int column, int row) {
  return column < 0 || row < 0 || column >= term->width || row >= term->height;
}

static inline bool tile_cell(const term_screen *screen, int column, int row) {
  uint8_t attribute = screen->attributes[row][column];
  uint8_t character = (uint8_t)screen->characters[row][column];
  return (attribute & 0x80) && (character & 0x80) &&
         !(attribute == TERM_FILLER && character == TERM_FILLER);
}

static inline bool filler_cell(const term_screen *screen, int column, int row) {
  return screen->attributes[row][column] == TERM_FILLER &&
         (uint8_t)screen->characters[row][column] == TERM_FILLER;
}

// A big tile whose filler is written over, or a filler whose tile is, becomes a blank.
static inline void blank_tile_cell(term_record *term, int column, int row) {
  term_screen *screen = term->current_screen;
  screen->attributes[row][column] = term->blank_attribute;
  screen->characters[row][column] = term->blank_character;
  screen->terrain_attributes[row][column] = 0;
  screen->terrain_characters[row][column] = 0;
}

// Before a cell is written over with (attribute, character): blanks the other half of a
// double-byte character or of a big tile (a tile and its filler) that the cell belongs
// to, so that no half is ever left behind; widens x1..x2 to take it in.
static inline void break_wide_cell(term_record *term, int column, int row, uint8_t attribute,
                                   char character, int *x1, int *x2) {
  term_screen *screen = term->current_screen;
  uint8_t *pairs = screen->pair_flags[row];
  if ((pairs[column] & TERM_PAIR_SECOND) && column > 0 && (pairs[column - 1] & TERM_PAIR_FIRST)) {
    screen->characters[row][column - 1] = ' ';
    pairs[column - 1] = 0;
    *x1 = column - 1;
  }
  if ((pairs[column] & TERM_PAIR_FIRST) && column + 1 < term->width &&
      (pairs[column + 1] & TERM_PAIR_SECOND)) {
    screen->characters[row][column + 1] = ' ';
    pairs[column + 1] = 0;
    *x2 = column + 1;
  }
  bool new_tile = (attribute & 0x80) && ((uint8_t)character & 0x80);
  bool new_filler = attribute == TERM_FILLER && (uint8_t)character == TERM_FILLER;
  if (!new_filler && filler_cell(screen, column, row) && column > 0 &&
      tile_cell(screen, column - 1, row)) {
    blank_tile_cell(term, column - 1, row);
    *x1 = column - 1;
  }
  if ((!new_tile || new_filler) && tile_cell(screen, column, row) && column + 1 < term->width &&
      filler_cell(screen, column + 1, row)) {
    blank_tile_cell(term, column + 1, row);
    *x2 = column + 1;
  }
}

// Stores one cell (a terrain value of 0 keeps the cell's own) unless it already holds
// exactly these values.  Writing over half of a double-byte character or of a big tile
// blanks the other half.
int queue_term_cell(int column, int row, uint8_t attribute, char character,
                    uint8_t terrain_attribute, char terrain_character) {
  term_record *term = current_term;
  if (outside(term, column, row)) return -1;
  term_screen *screen = term->current_screen;
  uint8_t *attributes = screen->attributes[row];
  char *characters = screen->characters[row];
  uint8_t *terrain_attributes = screen->terrain_attributes[row];
  char *terrain_characters = screen->terrain_characters[row];
  if (terrain_attribute == 0) terrain_attribute = terrain_attributes[column];
  if (terrain_character == 0) terrain_character = terrain_characters[column];
  if (attributes[column] == attribute && characters[column] == character &&
      terrain_attributes[column] == terrain_attribute &&
      terrain_characters[column] == terrain_character)
    return 0;
  int x1 = column, x2 = column;
  break_wide_cell(term, column, row, attribute, character, &x1, &x2);
  attributes[column] = attribute;
  characters[column] = character;
  terrain_attributes[column] = terrain_attribute;
  terrain_characters[column] = terrain_character;
  screen->pair_flags[row][column] = 0;
  mark_changed(term, row, x1, x2);
  return 0;
}

// Stores a run of bytes in one attribute, setting the pair flags of double-byte
// characters and blanking any half of an old pair or big tile that the run would leave
// behind.  The run is cut at the right edge and at the end of the text; a lead byte whose
// second byte is cut off is stored as a blank.
int queue_term_text(int column, int row, int count, uint8_t attribute, const char *bytes) {
  term_record *term = current_term;
  if (outside(term, column, row)) return -1;
  if (count <= 0 || !bytes || !*bytes) return 0;
  int width = term->width;
  if (count > width - column) count = width - column;
  count = (int)strnlen(bytes, (size_t)count);

  term_screen *screen = term->current_screen;
  uint8_t *attributes = screen->attributes[row];
  char *characters = screen->characters[row];
  uint8_t *pairs = screen->pair_flags[row];
  uint8_t *terrain_attributes = screen->terrain_attributes[row];
  char *terrain_characters = screen->terrain_characters[row];
  int x1 = width, x2 = -1;
  int end = column + count;

  // A run that starts on the second half of a pair breaks that pair; one that starts on a
  // filler, or ends on a tile, breaks that big tile.
  if ((pairs[column] & TERM_PAIR_SECOND) && column > 0) {
    characters[column - 1] = ' ';
    pairs[column - 1] = 0;
    x1 = x2 = column - 1;
  }
  if (filler_cell(screen, column, row) && column > 0 && tile_cell(screen, column - 1, row)) {
    blank_tile_cell(term, column - 1, row);
    x1 = x2 = column - 1;
  }
  bool ends_on_tile = end < width && tile_cell(screen, end - 1, row) && filler_cell(screen, end, row);

  // state: 0 none, 1 after a lead byte, 2 on a second half.
  bool tile = (attribute & 0x80) != 0;
  int state = 0;
  for (int i = 0; i < count; i++) {
    int x = column + i;
    char byte = bytes[i];
    bool lead = state != 1 && !tile && term_lead_byte(byte);
    if (lead && i + 1 == count) {
      // A lone lead byte (its second byte cut off) would show half a character.
      byte = ' ';
      lead = false;
    }
    if (state != 1 && !lead && attributes[x] == attribute && characters[x] == byte &&
        terrain_attributes[x] == 0 && terrain_characters[x] == 0 && pairs[x] == 0) {
      state = 0;
      continue;
    }
    state = state == 1 ? 2 : (lead ? 1 : 0);
    attributes[x] = attribute;
    characters[x] = byte;
    pairs[x] = state == 1 ? TERM_PAIR_FIRST : (state == 2 ? TERM_PAIR_SECOND : 0);
    terrain_attributes[x] = 0;
    terrain_characters[x] = 0;
    if (x < x1) x1 = x;
    x2 = x;
  }

  if (end < width && (pairs[end] & TERM_PAIR_SECOND)) {
    characters[end] = ' ';
    pairs[end] = 0;
    if (end < x1) x1 = end;
    x2 = end;
  }
  if (ends_on_tile && !tile_cell(screen, end - 1, row)) {
    blank_tile_cell(term, end, row);
    if (end < x1) x1 = end;
    x2 = end;
  }
  if (x2 >= 0) mark_changed(term, row, x1, x2);
  return 0;
}

// Stores one cell without moving the cursor.
int draw_term_cell(int column, int row, uint8_t attribute, char character) {
  if (outside(current_term, column, row)) return -1;
  if (character == 0) return -2;
  return queue_term_cell(column, row, attribute, character, 0, 0);
}

// Stores one cell at the cursor and moves it right; 1 when it ran off the right edge.
int add_term_char(uint8_t attribute, char character) {
  term_record *term = current_term;
  term_screen *screen = term->current_screen;
  if (screen->cursor_unusable) return -1;
  if (character == 0) return -2;
  queue_term_cell(screen->cursor_column, screen->cursor_row, attribute, character, 0, 0);
  screen->cursor_column++;
  if (screen->cursor_column >= term->width) {
    screen->cursor_unusable = true;
    return 1;
  }
  return 0;
}

int put_term_char(int column, int row, uint8_t attribute, char character) {
  if (move_term_cursor(column, row)) return -1;
  return add_term_char(attribute, character);
}

// Stores up to count bytes of the text (all of it when count is negative) at the cursor
// and moves the cursor past them.  Text that reaches the right edge is cut there, leaves
// the cursor unusable and gives the number of bytes written.
int add_term_text(int count, uint8_t attribute, const char *text) {
  term_record *term = current_term;
  term_screen *screen = term->current_screen;
  if (screen->cursor_unusable) return -1;
  if (!text) return 0;
  int room = term->width - screen->cursor_column;
  size_t limit = count < 0 || count > room ? (size_t)room : (size_t)count;
  int length = (int)strnlen(text, limit);
  if (length == 0) return 0;
  queue_term_text(screen->cursor_column, screen->cursor_row, length, attribute, text);
  screen->cursor_column = (uint8_t)(screen->cursor_column + length);
  if (length >= room) {
    screen->cursor_unusable = true;
    return length;
  }
  return 0;
}

int put_term_text(int column, int row, int count, uint8_t attribute, const char *text) {
  if (move_term_cursor(column, row)) return -1;
  return add_term_text(count, attribute, text);
}

// Stores one map grid as two cells at the cursor: a tile and its filler, the full-width
// form of a printable character, or the character and a white blank.
int add_map_cell(uint8_t attribute, char character) {
  term_record *term = current_term;
  term_screen *screen = term->current_screen;
  if (screen->cursor_unusable) return -1;
  if (character == 0) return -2;
  int x = screen->cursor_column, y = screen->cursor_row;
  uint8_t byte = (uint8_t)character;
  if (attribute & 0x80) {
    queue_term_cell(x, y, attribute, character, 0, 0);
    if (x + 1 < term->width) queue_term_cell(x + 1, y, TERM_FILLER, (char)TERM_FILLER, 0, 0);
  } else if (byte >= 32 && byte <= 127) {
    queue_term_text(x, y, 2, attribute, full_width_chars[byte - 32]);
  } else {
    queue_term_cell(x, y, attribute, character, 0, 0);
    if (x + 1 < term->width) queue_term_cell(x + 1, y, 1, ' ', 0, 0);
  }
  if (x + 2 >= term->width) {
    screen->cursor_column = term->width;
    screen->cursor_unusable = true;
    return 1;
  }
  screen->cursor_column = (uint8_t)(x + 2);
  return 0;
}

int put_map_cell(int column, int row, uint8_t attribute, char character) {
  if (move_term_cursor(column, row)) return -1;
  return add_map_cell(attribute, character);
}

// Blanks count cells from (column, row), widened to whole two-cell characters and tiles,
// and leaves the cursor at the start.
int erase_term_span(int column, int row, int count) {
  term_record *term = current_term;
  if (outside(term, column, row)) return -1;
  term_screen *screen = term->current_screen;
  screen->cursor_column = (uint8_t)column;
  screen->cursor_row = (uint8_t)row;
  screen->cursor_unusable = false;
  int width = term->width;
  if (count > width - column) count = width - column;
  if (count <= 0) return 0;

  uint8_t *attributes = screen->attributes[row];
  char *characters = screen->characters[row];
  uint8_t *pairs = screen->pair_flags[row];
  int first = column, last = column + count - 1;
  if (first > 0 && attributes[first] == TERM_FILLER && (uint8_t)characters[first] == TERM_FILLER)
    first--;
  if (first > 0 && (pairs[first] & TERM_PAIR_SECOND)) first--;
  if (last < width - 1 && (pairs[last] & TERM_PAIR_FIRST)) last++;
  // A tile at the end takes its filler with it.
  if (last < width - 1 && (attributes[last] & 0x80) && attributes[last] != TERM_FILLER &&
      attributes[last + 1] == TERM_FILLER && (uint8_t)characters[last + 1] == TERM_FILLER)
    last++;

  uint8_t blank_attribute = term->blank_attribute;
  char blank_character = term->blank_character;
  int x1 = width, x2 = -1;
  for (int x = first; x <= last; x++) {
    if (attributes[x] == blank_attribute && characters[x] == blank_character && pairs[x] == 0)
      continue;
    attributes[x] = blank_attribute;
    characters[x] = blank_character;
    pairs[x] = 0;
    screen->terrain_attributes[row][x] = 0;
    screen->terrain_characters[row][x] = 0;
    if (x < x1) x1 = x;
    x2 = x;
  }
  if (x2 >= 0) mark_changed(term, row, x1, x2);
  return 0;
}

// Blanks the whole current screen, homes the cursor and makes the next refresh clear the
// display.
int clear_term() {
  term_record *term = current_term;
  term_screen *screen = term->current_screen;
  size_t cells = (size_t)term->width * term->height;
  screen->cursor_column = 0;
  screen->cursor_row = 0;
  screen->cursor_unusable = false;
  memset(screen->attribute_block, term->blank_attribute, cells);
  memset(screen->character_block, term->blank_character, cells);
  memset(screen->pair_block, 0, cells);
  memset(screen->terrain_attribute_block, 0, cells);
  memset(screen->terrain_character_block, 0, cells);
  mark_all_changed(term);
  term->total_erase = true;
  return 0;
}

// ---------------------------------------------------------------------------------------
// Cursor and reading back

int set_term_cursor_visible(bool visible) {
  term_screen *screen = current_term->current_screen;
  if (screen->cursor_visible == visible) return 1;
  screen->cursor_visible = visible;
  return 0;
}

bool get_term_cursor_visible() { return current_term->current_screen->cursor_visible; }

int move_term_cursor(int column, int row) {
  term_record *term = current_term;
  if (outside(term, column, row)) return -1;
  term_screen *screen = term->current_screen;
  screen->cursor_column = (uint8_t)column;
  screen->cursor_row = (uint8_t)row;
  screen->cursor_unusable = false;
  return 0;
}

// Gives the cursor position; non-zero when the cursor is unusable.
int get_term_cursor(int *column, int *row) {
  term_screen *screen = current_term->current_screen;
  if (column) *column = screen->cursor_column;
  if (row) *row = screen->cursor_row;
  return screen->cursor_unusable ? 1 : 0;
}

int get_term_size(int *width, int *height) {
  if (width) *width = current_term->width;
  if (height) *height = current_term->height;
  return 0;
}

int get_term_cell(int column, int row, uint8_t *attribute, char *character) {
  return get_term_cell_pairs(column, row, attribute, character, nullptr);
}

int get_term_cell_pairs(int column, int row, uint8_t *attribute, char *character, uint8_t *pairs) {
  term_record *term = current_term;
  if (outside(term, column, row)) return -1;
  term_screen *screen = term->current_screen;
  if (attribute) *attribute = screen->attributes[row][column];
  if (character) *character = screen->characters[row][column];
  if (pairs) *pairs = screen->pair_flags[row][column];
  return 0;
}

// ---------------------------------------------------------------------------------------
// Saving, restoring and resizing

int save_term() {
  term_record *term = current_term;
  if (!term->saved_screen) term->saved_screen = alloc_term_screen(term->width, term->height);
  copy_term_screen(term->current_screen, term->saved_screen, term->width, term->height);
  return 0;
}

// Puts the saved screen back and has every cell sent again; -1 when nothing was saved.
int restore_term() {
  term_record *term = current_term;
  if (!term->saved_screen) return -1;
  copy_term_screen(term->saved_screen, term->current_screen, term->width, term->height);
  mark_all_changed(term);
  return 0;
}

// Makes a copy of a screen at a new size: the overlap is kept, a cursor outside becomes
// unusable, and a character cut in half at the new right edge becomes a blank.
static term_screen *resized_screen(term_screen *screen, int old_width, int old_height, int width,
                                   int height) {
  if (!screen) return nullptr;
  term_screen *result = alloc_term_screen(width, height);
  int keep_width = width < old_width ? width : old_width;
  int keep_height = height < old_height ? height : old_height;
  copy_term_screen(screen, result, keep_width, keep_height);
  if (result->cursor_column >= width || result->cursor_row >= height) result->cursor_unusable = true;
  if (width < old_width) {
    for (int y = 0; y < keep_height; y++) {
      if (result->pair_flags[y][width - 1] & TERM_PAIR_FIRST) {
        result->pair_flags[y][width - 1] = 0;
        result->characters[y][width - 1] = ' ';
      }
    }
  }
  free_term_screen(screen);
  return result;
}

// Changes the size of the current terminal (sizes above 255 become 255); 1 when the size
// is unchanged, -1 for a fixed-shape terminal or a size below 1.
int resize_term(int width, int height) {
  term_record *term = current_term;
  if (term->fixed_shape || width <= 0 || height <= 0) return -1;
  width = clamp_size(width);
  height = clamp_size(height);
  int old_width = term->width, old_height = term->height;
  if (width == old_width && height == old_height) return 1;

  free_memory(term->first_changed_column);
  free_memory(term->last_changed_column);
  term->first_changed_column = (uint8_t *)alloc_memory((size_t)height);
  term->last_changed_column = (uint8_t *)alloc_memory((size_t)height);
  term->old_screen = resized_screen(term->old_screen, old_width, old_height, width, height);
  term->current_screen = resized_screen(term->current_screen, old_width, old_height, width, height);
  term->saved_screen = resized_screen(term->saved_screen, old_width, old_height, width, height);
  term->spare_screen = resized_screen(term->spare_screen, old_width, old_height, width, height);
  term->width = (uint8_t)width;
  term->height = (uint8_t)height;
  term->total_erase = true;
  mark_all_changed(term);
  return 0;
}

// ---------------------------------------------------------------------------------------
// Keys

// Adds a key at the end of the queue; a full queue refuses it (1) and keeps what it holds.
int queue_term_key(char key) {
  term_record *term = current_term;
  if (key == 0) return -1;
  uint16_t next = (uint16_t)(term->key_write + 1 == term->key_size ? 0 : term->key_write + 1);
  if (next == term->key_read) return 1;
  term->key_queue[term->key_write] = key;
  term->key_write = next;
  return 0;
}

// Puts a key at the front of the queue, to be read next; a full queue refuses it (1).
int push_back_term_key(char key) {
  term_record *term = current_term;
  if (key == 0) return -1;
  uint16_t before = (uint16_t)(term->key_read == 0 ? term->key_size - 1 : term->key_read - 1);
  if (before == term->key_write) return 1;
  term->key_read = before;
  term->key_queue[before] = key;
  return 0;
}

// Gives the next key (0 when none), waiting for one when asked and taking it off the
// queue when asked; 1 when the queue is still empty.
int take_term_key(char *key, bool wait, bool take) {
  term_record *term = current_term;
  *key = 0;
  if (!term->never_bored) call_term_extra_hook(TERM_EXTRA_BORED, 0);
  if (wait) {
    // Without an event action nothing could ever arrive.
    while (term->key_read == term->key_write && term->extra_hook)
      term->extra_hook(TERM_EXTRA_EVENT, 1);
  } else if (term->key_read == term->key_write) {
    call_term_extra_hook(TERM_EXTRA_EVENT, 0);
  }
  if (term->key_read == term->key_write) return 1;
  *key = term->key_queue[term->key_read];
  if (take) term->key_read = (uint16_t)(term->key_read + 1 == term->key_size ? 0 : term->key_read + 1);
  return 0;
}

// Discards pending events, then every queued key.
int flush_term_keys() {
  term_record *term = current_term;
  call_term_extra_hook(TERM_EXTRA_FLUSH, 0);
  term->key_read = 0;
  term->key_write = 0;
  return 0;
}

int call_term_user_hook(int number) {
  if (!current_term || !current_term->user_hook) return -1;
  return current_term->user_hook(number);
}

int call_term_extra_hook(int action, int value) {
  if (!current_term || !current_term->extra_hook) return -1;
  return current_term->extra_hook(action, value);
}
