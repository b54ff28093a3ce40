// Small routines through which the game writes text: line helpers in row-and-column terms on
// the current terminal, the pause line, the two-column choice box, and the replaceable
// text-output hook that pours a paragraph onto the screen or into a file with word wrapping
// that respects Shift-JIS. With them stand the small shared tables of the interface: color
// letters and names, the command-repeat buffer, the display's gamma table and a bounded
// editable text buffer.
//
// Unlike the terminal operations, the line helpers take (row, column).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// --- Line helpers ------------------------------------------------------------------------

void move_cursor(int row, int col);
// Write text without erasing anything: in white, or in an attribute.
void put_text(const char *text, int row, int col);
void put_colored_text(uint8_t attr, const char *text, int row, int col);
// Erase from the position to the end of the row, then write the text there.
void print_line(const char *text, int row, int col);
void print_colored_line(uint8_t attr, const char *text, int row, int col);
// Erases every row from row to the bottom.
void clear_rows_from(int row);
// Shows "[ 何かキーを押して下さい ]" on the row, waits for any key, and blanks the row again.
void wait_for_key_line(int row);

// --- Text output ---------------------------------------------------------------------------

typedef void (*text_out_function)(uint8_t attr, const char *text);

// The routine paragraph output goes through (text_out_to_screen or text_out_to_file), the
// file the file writer writes to, the wrap column of screen output (the terminal width when
// it is not between 1 and the width - 1), and the indent: the column where continuation lines
// start (screen) or the blanks put before every line (file). Callers set all four.
extern text_out_function text_out_hook;
extern std::FILE *text_out_file;
extern int text_out_wrap;
extern int text_out_indent;

void text_out_colored(uint8_t attr, const char *text);
void text_out_plain(const char *text);
// Writes at the terminal's cursor, breaking lines at the wrap column before a word or before
// a double-byte character that may begin a line.
void text_out_to_screen(uint8_t attr, const char *text);
// Buffers a line of at most 75 - indent bytes and writes it, indented, when it is full or a
// newline arrives. The attribute is ignored.
void text_out_to_file(uint8_t attr, const char *text);

// --- Choice box ----------------------------------------------------------------------------

// Shows count item texts in a bordered two-column box at (top, left) and lets the player move
// a mark over them, starting on item start. The chosen item, or -1 for Escape.
int choose_from_two_column_box(int count, int top, int left, const char *const *texts, int start);

// --- Small tables --------------------------------------------------------------------------

bool is_vowel(int character);
// The base color of a color letter (d w s o r g b u D W v y R G B U), else -1.
int color_letter_to_index(int letter);
extern const char *const color_names[16];          // Japanese names of the base colors
extern const char *const color_names_english[16];
// The Japanese name of an attribute's base color, followed by its shade digit when the shade
// is not 0; in a buffer that the next call overwrites.
const char *color_index_to_name(int attr);
const char *color_index_to_english_name(int attr);
// A color letter with an optional decimal shade 0-7 gives shade * 16 + color; else -1.
int color_name_to_index(const char *text);

// The command key and the answers of its prompts, kept so that ^V can repeat a command.
constexpr int REPEAT_BUFFER_SIZE = 20;
struct repeat_buffer_record {
  int values[REPEAT_BUFFER_SIZE];
  int count;
  int position;  // the read position
};
extern repeat_buffer_record repeat_buffer;

// Appends a value while fewer than 20 are held; returns the count.
int push_repeat_key(int value);
// The value at the read position (advancing it), or false when none is left.
bool pull_repeat_key(int *value);
// Steps the read position back by one and drops the values from there on.
void rewind_repeat_buffer();
// Starts a recording for the player's current command key, or for ^V starts replaying the
// last one (making its key the current command).
void record_command_for_repeat();

// Gamma correction of color components: the table in use and the logarithms it is built from.
extern uint8_t gamma_table[256];
extern const int16_t gamma_helper_table[256];
// Builds gamma_table for a gamma value (256 gives the identity).
void build_gamma_table(int gamma);

// A bounded text with a gap where characters are inserted.
struct text_gap_buffer {
  int before;    // characters before the gap
  int gap;       // the gap size
  int end;       // the capacity - 1
  char *storage;
};
// Makes the storage (zeroed) with the initial text (cut to the capacity - 1).
void init_text_buffer(text_gap_buffer *buffer, const char *initial, int capacity);
void free_text_buffer(text_gap_buffer *buffer);
// Inserts at the gap: 1, or 0 when the gap is empty.
int text_buffer_add_char(text_gap_buffer *buffer, char character);
// Inserts up to count characters (all for a negative count) while the gap lasts; returns how
// many were taken.
int text_buffer_add_text(text_gap_buffer *buffer, const char *text, int count);
// Copies the text without the gap into a bounded string.
void text_buffer_copy_out(const text_gap_buffer *buffer, char *destination, std::size_t size);
