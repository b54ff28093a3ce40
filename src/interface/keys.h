// Key input: every key the game reads comes through read_key, which first hands out the keys
// of a keymap action that the command reader queued, then reads the main terminal's key
// queue, expanding macros as it goes (waiting briefly for the rest of a longer pattern).
// Special keys arrive from the front end as a bracketed sequence (key 31, a text, key 13)
// that macros can match; outside a macro such a sequence is skipped. Key text is the
// printable notation of key sequences used by pref files and the macro editor, with names
// for special-key sequences taken from the trigger table.
//
// Every wait goes through the terminal: key waits through take_term_key (the event action)
// and the pauses between macro keys through the delay action, so a test drives them with a
// scripted queue and a fake clock while the front end blocks on real events.
#pragma once

#include <cstddef>
#include <cstdint>

// Keys with a fixed meaning.
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_IGNORED = 29;         // dropped by read_key
constexpr int KEY_MACRO_END = 30;       // marks the end of a macro's action
constexpr int KEY_TRIGGER_START = 31;   // starts a special-key sequence, which ends with 13
constexpr int KEY_TRIGGER_END = 13;

// --- Links to game state owned by later modules -------------------------------------------
//
// The interface layer reads a few fields of records that other modules own (the options
// record, the player record, the front end's settings). Each owner points the links below at
// its own fields when it creates them. Until then every data link points at private storage
// of this layer (all zero), so the layer works on its own; hooks left null do nothing.
struct interface_links_record {
  uint8_t *option_flags;          // the 256 option switches (options module)
  int16_t *command_key;           // player record: the command being executed
  int16_t *command_argument;      // its repeat count or number
  int16_t *command_direction;
  int16_t *queued_command_key;    // a key queued to be the next command (0 none)
  int16_t *player_row;            // the player's grid
  int16_t *player_col;
  uint8_t *player_class;
  uint8_t *is_dead;
  uint32_t *pending_window_flags;  // player record: sub-window redraw requests
  uint8_t *game_started;           // the character exists and play has begun
  uint8_t *sound_enabled;          // front end: the sound in effect
  // Runs the pending sub-window redraws at once.
  void (*process_window_flags)();
  // Puts the main terminal's cursor on a grid of the map (nothing outside the panel).
  void (*move_cursor_to_grid)(int row, int col);
  // The inscription of the object in an equipment slot (24-35), or null when there is none.
  const char *(*equipment_inscription)(int slot);
};

extern interface_links_record interface_links;

// Puts every data link back to this layer's own storage (zeroed) and every hook to null.
void reset_interface_links();

// Option numbers this layer reads.
enum interface_option_number {
  OPTION_ROGUE_LIKE_COMMANDS = 0,
  OPTION_QUICK_MESSAGES = 1,
  OPTION_ALWAYS_REPEAT = 6,
  OPTION_RING_BELL = 14,
  OPTION_ALLOW_QUANTITY = 30,
  OPTION_FRESH_AFTER = 56,
  OPTION_HILITE_PLAYER = 59,
  OPTION_AUTO_MORE = 71,
  OPTION_USE_COMMAND_MENU = 121,
};

// Whether an option is on.
inline bool option_on(int number) { return interface_links.option_flags[number & 0xFF] != 0; }

// The window flag of the message sub-window in the pending window word.
constexpr uint32_t WINDOW_MESSAGES = 0x40;

// --- Macros, keymaps and triggers ----------------------------------------------------------

constexpr int MACRO_TABLE_SIZE = 256;   // at most 255 macros
constexpr int KEYMAP_SETS = 2;          // 0 the standard keys, 1 the roguelike keys
constexpr int TRIGGER_TABLE_SIZE = 200;
constexpr int TRIGGER_MODIFIER_MAX = 16;
constexpr int MACRO_ACTION_BUFFER_SIZE = 1024;
constexpr int KEYMAP_KEY_BUFFER_SIZE = 256;

struct macro_table_record {
  char **patterns;  // MACRO_TABLE_SIZE owned texts
  char **actions;   // same index
  int16_t count;
  uint8_t first_key_flags[256];  // set once any pattern begins with that key
};

struct keymap_table_record {
  char *actions[KEYMAP_SETS][256];  // owned action texts by key, null when absent
};

struct trigger_table_record {
  char *template_text;     // '#' stands for the key code, '&' for the modifier letters
  char *modifier_letters;  // one letter per modifier, e.g. "CSA"
  char *modifier_names[TRIGGER_MODIFIER_MAX];
  int16_t count;
  char *names[TRIGGER_TABLE_SIZE];
  char *codes[TRIGGER_TABLE_SIZE];
  char *shifted_codes[TRIGGER_TABLE_SIZE];
};

extern macro_table_record macro_table;
extern keymap_table_record keymap_table;
extern trigger_table_record trigger_table;
// The action that the next pref "P:" or "C:" line takes.
extern char macro_action_buffer[MACRO_ACTION_BUFFER_SIZE];

// The keys of a keymap action still to be handed out by read_key. The position is -1 when
// none is pending; it stays at the terminator after the last key until the next read_key, so
// the command reader never translates a key that came from a keymap.
extern char keymap_key_buffer[KEYMAP_KEY_BUFFER_SIZE];
extern int pending_keymap_keys;

// State of the key reader. The four one-read modes are cleared at the end of every read_key.
extern bool macro_expansion_active;
extern bool trigger_text_skipping;
extern bool key_flush_requested;
extern bool key_scan_mode;
extern bool key_raw_mode;
extern bool awaiting_command_key;

// Allocates the macro arrays (empty).
void init_macro_tables();
// Frees every macro and keymap action (and the macro arrays).
void free_macros_and_keymaps();
// Frees the trigger template, modifiers and every trigger; the count becomes 0.
void free_trigger_definitions();

// Adds a macro, or replaces the action of the macro with that pattern. -1 for a null or
// empty text and when the table is full ("Too many macros!" is logged); else 0.
int add_macro(const char *pattern, const char *action);
// Lookups over the macro patterns, each -1 at once when no pattern begins with the first key.
int find_macro_exact(const char *keys);             // pattern equal to keys
int find_macro_starting_with(const char *keys);     // pattern beginning with keys
int find_macro_extending(const char *keys);         // ... and longer than keys
int find_macro_longest_prefix(const char *keys);    // longest pattern that keys begin with
// Sets the keymap action of a key in a set (a copy; null removes it).
void set_keymap_action(int set, int key, const char *action);
// The keymap action of a key in the set chosen by rogue_like_commands, or null.
const char *active_keymap_action(int key);

// --- Reading keys ------------------------------------------------------------------------

// The next key (0 only in scan mode when none is waiting).
int read_key();
// The next read_key drops the macro state and empties the terminal's queue first.
void request_key_flush();
// One key from the queue with macro expansion; 0 when a macro's action was queued instead.
int read_key_expanding_macros();
// 0 while keymap keys are pending; 1 when no macro action is being delivered; otherwise 1
// only with peek_end_marker and key 30 next in the queue.
int no_macro_in_progress(bool peek_end_marker);
// Sends the sound event when sound is on; the front end's result, else 0.
int play_sound_event(int sound);

// --- Key text ------------------------------------------------------------------------------

// Decodes key text into keys (at most size-1, always terminated); returns the keys written.
std::size_t text_to_key_sequence(char *output, std::size_t size, const char *text);
// Encodes keys as key text (always terminated); returns the bytes written.
std::size_t key_sequence_to_text(char *output, std::size_t size, const char *keys);
// The value of a hexadecimal digit; 0 for anything else.
int hex_digit_value(int character);
