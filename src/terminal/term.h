// The virtual terminal: a grid of character cells that the game writes into without
// knowing how it is shown.  Each terminal keeps the screen being built and the screen
// last shown, tracks which cells changed, and on refresh sends only those through its
// hooks.  It also owns the queue of input keys typed into it.
//
// Positions are always (column, row).  Results: 0 success, -1 a position outside the
// terminal or an unusable cursor, -2 a null character, positive when the right edge cut
// the output or nothing changed.
//
// Shift-JIS aware: a double-byte character takes two cells, marked by pair flags, and is
// never written, erased or drawn by halves.  A tile takes two cells too: the tile itself
// and a filler cell (attribute and character 255).
#pragma once

#include <cstdint>

// Pair flags of a cell.
constexpr uint8_t TERM_PAIR_FIRST = 0x01;   // first half of a two-cell character
constexpr uint8_t TERM_PAIR_SECOND = 0x02;  // second half

// The filler that follows a tile in the next cell (attribute and character).
constexpr uint8_t TERM_FILLER = 255;

// Number of terminals: the main window (0) and seven sub-windows.
constexpr int TERM_LIST_SIZE = 8;

// The extra actions: the first argument of the extra hook.
enum term_extra_action {
  TERM_EXTRA_EVENT = 1,         // value 1: wait for an event; 0: take one if there is one
  TERM_EXTRA_FLUSH = 2,         // discard pending events
  TERM_EXTRA_CLEAR = 3,         // clear the whole display
  TERM_EXTRA_CURSOR_SHAPE = 4,  // value 0 hide, 1 show (system cursor only)
  TERM_EXTRA_ROW_DONE = 5,      // value: the row just drawn
  TERM_EXTRA_REFRESH_DONE = 6,  // end of a refresh that drew something
  TERM_EXTRA_BELL = 7,
  TERM_EXTRA_SOUND = 8,         // value: sound event number
  TERM_EXTRA_BORED = 9,         // key reading found time to spare
  TERM_EXTRA_REACT = 10,        // display settings changed
  TERM_EXTRA_ACTIVATE = 12,     // value 0 leave, 1 enter
  TERM_EXTRA_DELAY = 13,        // value: milliseconds to wait
};

// One screen image: cursor state and five planes of width x height bytes, each one block
// with a table of row starts.
struct term_screen {
  bool cursor_unusable;  // ran off the right edge or lies outside: output at it is refused
  bool cursor_visible;
  uint8_t cursor_column;
  uint8_t cursor_row;

  uint8_t **attributes;          // base color 0-15, shade in bits 4-6, bit 7 a tile
  char **characters;             // one byte per cell (a half of a double-byte character)
  uint8_t **pair_flags;          // TERM_PAIR_FIRST / TERM_PAIR_SECOND
  uint8_t **terrain_attributes;  // terrain under a map cell (0 = none)
  char **terrain_characters;     // terrain under a map cell (0 = none)

  // The blocks behind the row tables.
  uint8_t *attribute_block;
  char *character_block;
  uint8_t *pair_block;
  uint8_t *terrain_attribute_block;
  char *terrain_character_block;
};

struct term_record;

typedef void (*term_life_hook)(term_record *term);
typedef int (*term_user_hook)(int number);
typedef int (*term_extra_hook)(int action, int value);
typedef void (*term_cursor_hook)(int column, int row);
typedef void (*term_wipe_hook)(int column, int row, int count);
typedef void (*term_text_hook)(int column, int row, int count, uint8_t attribute, const char *bytes);
typedef void (*term_picture_hook)(int column, int row, int count, const uint8_t *attributes,
                                  const char *characters, const uint8_t *terrain_attributes,
                                  const char *terrain_characters);

// One terminal.  The drawing hooks work on the current terminal (they take no terminal
// argument); `owner` leads from it to the front end's window.
struct term_record {
  void *owner;

  bool active;            // the init hook has run
  bool mapped;            // shown: refresh does nothing while clear
  bool total_erase;       // the next refresh clears the whole display first
  bool fixed_shape;       // cannot be resized
  bool icky_corner;       // the bottom-right cell is never drawn
  bool soft_cursor;       // the cursor is drawn by the cursor hooks
  bool always_picture;    // every changed cell goes through the picture hook
  bool high_bit_picture;  // tiles (attribute and character bit 7) go through the picture hook
  bool always_text;       // runs of attribute 0 are drawn as text instead of wiped
  bool never_bored;       // reading a key does not send bored first
  bool never_row_done;    // refresh does not send row done after each row

  uint8_t blank_attribute;  // the cell that erasing writes
  char blank_character;

  // The key queue: a ring, empty when the read and write positions are equal, so it holds
  // at most key_size - 1 keys.
  char *key_queue;
  uint16_t key_write;
  uint16_t key_read;
  uint16_t key_size;

  uint8_t width;
  uint8_t height;

  // Rows and, per row, columns that hold changes; first > last means none.
  uint8_t first_changed_row;
  uint8_t last_changed_row;
  uint8_t *first_changed_column;
  uint8_t *last_changed_column;

  term_screen *old_screen;      // what the display shows
  term_screen *current_screen;  // what is being built
  term_screen *spare_screen;    // carried through resizing (none made here)
  term_screen *saved_screen;    // save_term's copy, made on first use

  term_life_hook init_hook;
  term_life_hook nuke_hook;
  term_user_hook user_hook;
  term_extra_hook extra_hook;
  term_cursor_hook cursor_hook;
  term_cursor_hook big_cursor_hook;
  term_wipe_hook wipe_hook;
  term_text_hook text_hook;
  term_picture_hook picture_hook;
};

// The terminal every operation below works on, and the eight terminals (0 the main
// window); the front end fills term_list.
extern term_record *current_term;
extern term_record *term_list[TERM_LIST_SIZE];

// The full-width forms that map cells use for the single bytes 32-127 (index byte - 32).
extern const char full_width_chars[96][2];

// Life cycle.
int init_term(term_record *term, int width, int height, int key_queue_size);
int nuke_term(term_record *term);
int activate_term(term_record *term);
term_screen *alloc_term_screen(int width, int height);
term_screen *free_term_screen(term_screen *screen);
void copy_term_screen(const term_screen *source, term_screen *destination, int width, int height);

// Writing into the current screen; nothing is shown until refresh.
int queue_term_cell(int column, int row, uint8_t attribute, char character,
                    uint8_t terrain_attribute, char terrain_character);
int queue_term_text(int column, int row, int count, uint8_t attribute, const char *bytes);
int draw_term_cell(int column, int row, uint8_t attribute, char character);
int add_term_char(uint8_t attribute, char character);
int put_term_char(int column, int row, uint8_t attribute, char character);
int add_term_text(int count, uint8_t attribute, const char *text);
int put_term_text(int column, int row, int count, uint8_t attribute, const char *text);
int add_map_cell(uint8_t attribute, char character);
int put_map_cell(int column, int row, uint8_t attribute, char character);
int erase_term_span(int column, int row, int count);
int clear_term();

// Cursor and reading back.
int set_term_cursor_visible(bool visible);
bool get_term_cursor_visible();
int move_term_cursor(int column, int row);
int get_term_cursor(int *column, int *row);
int get_term_size(int *width, int *height);
int get_term_cell(int column, int row, uint8_t *attribute, char *character);
int get_term_cell_pairs(int column, int row, uint8_t *attribute, char *character, uint8_t *pairs);

// Saving, restoring and resizing.
int save_term();
int restore_term();
int resize_term(int width, int height);

// Keys.
int queue_term_key(char key);
int push_back_term_key(char key);
int take_term_key(char *key, bool wait, bool take);
int flush_term_keys();
int call_term_user_hook(int number);
int call_term_extra_hook(int action, int value);

// Refresh: bring the display up to date with the current screen.
int refresh_term();
int redraw_term();
int redraw_term_rect(int first_column, int first_row, int last_column, int last_row);
void refresh_row_text(int row, int first, int last);
void refresh_row_high_bit_pictures(int row, int first, int last);
void refresh_row_all_pictures(int row, int first, int last);

// Whether a byte can begin a double-byte character.
inline bool term_lead_byte(char byte) {
  uint8_t b = (uint8_t)byte;
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
