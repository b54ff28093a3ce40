// The memory terminal: a terminal whose hooks draw into an image in memory and record
// every call, and whose input comes from a script of keys on a fake clock.  Tests use it
// to check what a refresh sent; a headless game runs on it without any window.
//
// Input: keys typed with memory_term_type become available at once, keys typed with
// memory_term_type_after become available that many milliseconds (of the fake clock)
// after the keys scripted before them.  The event, bored and flush actions move every
// available key into the terminal's key queue (as the window system would deliver typed
// keys); waiting for an event with nothing available moves the clock on to the next
// scripted key; the delay action moves the clock on by its value.
//
// When the game waits and the script is used up, the starved hook is asked for more keys
// (it may call memory_term_type); without one, or when it adds none, Escape is typed, and
// after starve_limit such waits in a row the program ends through core(), so that a test
// whose script runs dry fails instead of hanging.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "terminal/term.h"

enum memory_term_call_kind {
  MEMORY_TERM_TEXT,
  MEMORY_TERM_PICTURE,
  MEMORY_TERM_WIPE,
  MEMORY_TERM_CURSOR,
  MEMORY_TERM_BIG_CURSOR,
  MEMORY_TERM_EXTRA,
  MEMORY_TERM_USER,
};

// One recorded hook call.
struct memory_term_call {
  memory_term_call_kind kind = MEMORY_TERM_TEXT;
  int column = 0, row = 0, count = 0;  // cells (text, picture, wipe); position (cursors)
  uint8_t attribute = 0;               // text
  std::string bytes;                   // text: the run's count bytes; picture: its characters
  uint8_t next_byte = 0;               // text: the byte after the run in its row (0 at the end)
  std::vector<uint8_t> attributes;     // picture
  std::vector<uint8_t> terrain_attributes;
  std::string terrain_characters;
  int action = 0, value = 0;           // extra: action and value; user: the number in value
};

// What one cell of the display shows.
enum memory_cell_kind : uint8_t {
  MEMORY_CELL_BLANK,        // cleared or wiped
  MEMORY_CELL_TEXT,         // a single-byte character
  MEMORY_CELL_FIRST_HALF,   // the left half of a double-byte character
  MEMORY_CELL_SECOND_HALF,  // its right half
  MEMORY_CELL_PICTURE,      // a tile (a big tile, followed by its filler, covers both cells)
  MEMORY_CELL_BROKEN,       // half of a double-byte character whose other half was drawn over
};

struct memory_term_cell {
  memory_cell_kind kind;
  uint8_t attribute;
  char character;
  uint8_t terrain_attribute;
  char terrain_character;
};

struct memory_term;
typedef void (*memory_term_starved_hook)(memory_term *memory);

struct memory_term {
  term_record term;

  // The display image, width x height, row by row; resized by the clear action.
  int display_width = 0, display_height = 0;
  std::vector<memory_term_cell> display;
  int cursor_column = -1, cursor_row = -1;  // last cursor drawn (-1 none)
  bool cursor_big = false;

  // Hook calls, while recording is on.
  bool recording = true;
  std::vector<memory_term_call> calls;
  long extra_counts[16] = {};  // extra actions received, by number (always counted)

  // Answers.
  int user_result = 0;   // the user hook's result
  int sound_result = 0;  // the sound action's result

  // Input.
  struct scripted_key {
    char key;
    uint64_t at;
  };
  std::deque<scripted_key> script;
  uint64_t clock_ms = 0;     // the fake clock
  uint64_t script_end = 0;   // when the last scripted key becomes available
  memory_term_starved_hook starved_hook = nullptr;
  int starve_limit = 1000;
  int starved_waits = 0;     // waits in a row that found the script used up
  long starved_total = 0;    // every such wait
};

// Sets up a memory terminal of the given size (init_term plus the recording hooks).  The
// terminal still has to be activated to become current.
void memory_term_init(memory_term *memory, int width, int height, int key_queue_size);
// The flags and blank cell the front end gives its terminals: soft cursor, high-bit
// pictures, blank attribute 1.
void memory_term_use_front_end_flags(memory_term *memory);
void memory_term_nuke(memory_term *memory);

// The memory terminal behind a terminal record, or null for another kind.
memory_term *memory_term_of(term_record *term);

// Input script.
void memory_term_type(memory_term *memory, const char *keys, int count = -1);
void memory_term_type_after(memory_term *memory, int delay_ms, const char *keys, int count = -1);
int memory_term_script_left(const memory_term *memory);

// Recorded calls.
void memory_term_clear_calls(memory_term *memory);
int memory_term_count_calls(const memory_term *memory, memory_term_call_kind kind, int action = 0);
// The number of display cells the recorded text, wipe and picture calls covered.
int memory_term_cells_drawn(const memory_term *memory);

// The display.
const memory_term_cell &memory_term_display_cell(const memory_term *memory, int column, int row);
// The characters a row shows (blanks and tiles as spaces, text as its bytes).
std::string memory_term_display_row(const memory_term *memory, int row);
int memory_term_broken_cells(const memory_term *memory);
// Whether the display shows exactly what the terminal's current screen holds (blank
// cells match any blank); when not, the first difference is described.
bool memory_term_display_matches(const memory_term *memory, std::string *difference = nullptr);
