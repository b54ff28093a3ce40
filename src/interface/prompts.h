// The message line and every prompt on it. The top line of the main terminal carries the
// messages, appended one after another; when the next one does not fit, "-続く-" is shown and
// the player acknowledges it. The same line carries the yes/no questions, quantities,
// letters, single keys and edited text. A key that a prompt does not accept rings the bell.
// read_command reads the next command key for the game loop: a repeat count, a keymap
// bypass, control keys typed as '^' and a key, keymap expansion, the two-level command menu,
// and a confirmation when an equipped item's inscription asks for one.
#pragma once

#include <cstddef>
#include <cstdint>

// --- Message state -------------------------------------------------------------------------

// A message stands on the top line, unacknowledged, and the next one goes at this column.
extern bool message_pending;
extern int message_column;
// How many line editors are running (edit_text_line): above 0 while the player types text,
// so that the front end takes text from an input method only then.
extern int text_entry_depth;
// Nesting of save_screen: the screen is saved at the outermost level only.
extern int screen_save_depth;
// Full-screen views covering the map (map and sidebar redraws wait while it is non-zero).
extern int16_t screen_cover_count;

// Messages of type 0, formatted (1024 bytes), or of a type whose sound event is sent first.
void print_message(const char *text);
void print_message_format(const char *format, ...);
void print_message_with_sound(int type, const char *text);
void print_message_format_with_sound(int type, const char *format, ...);
// Shows a message of a type on the top line (splitting one longer than the line into pieces
// that each wait for "-続く-") and logs it once the game has started.
void print_message_of_type(const char *text, int type);
// Shows "-続く-" after a standing message and waits; then clears the message state.
void flush_pending_message();
// Writes "-続く-" at that column of the top line and waits for Enter, Escape or a blank (any
// key with quick_messages, none with auto_more); then erases the top line.
void wait_for_more(int column);
// Refreshes, logs the text as a bell message once the game has started, rings the bell with
// ring_bell on, and requests a key flush.
void ring_bell_and_flush(const char *text);
// Save and restore the screen around a full-screen view (each first flushes a message).
void save_screen();
void restore_screen();

// --- Prompts -------------------------------------------------------------------------------

// "%.70s[y/n] ": true for 'y' or 'Y'.
bool ask_yes_no(const char *prompt);
// "%.70s[y/n/%c] ": 1 for yes, 2 for the extra key (either case), 0 otherwise.
int ask_yes_no_or_key(const char *prompt, int extra_key);
// A letter choice: 'a' is 0 ... 'z' 25, 'A' 26 onward; only results below count are taken.
// -1 for Escape.
int ask_letter_choice(int count, const char *prompt);
// Reads one key after the prompt; false for Escape.
bool prompt_for_key(const char *prompt, int *key);
// Edits buffer after the prompt; false for Escape.
bool prompt_for_text(const char *prompt, char *buffer, std::size_t size);
// An amount from 0 to maximum: the command's argument, a value being replayed by ^V, the
// player's answer (or maximum for a text that begins with a letter), or 1.
int prompt_for_quantity(const char *prompt, int maximum);
// Edits the buffer in place on the field at the cursor. The first typed character replaces
// the shown text; Backspace removes a whole double-byte character. A lead byte followed by a
// key that cannot be a second byte is dropped and the key acts as itself; a character that
// does not fit rings the bell. False for Escape (the buffer is then empty).
bool edit_text_line(char *buffer, std::size_t size);

// --- Commands ------------------------------------------------------------------------------

// Reads the next command into the player's command_key and command_argument.
void read_command(bool store_mode);

constexpr int COMMAND_MENU_COUNT = 13;
constexpr int COMMAND_MENU_ENTRIES = 12;
constexpr int COMMAND_MENU_OVERRIDES = 256;

// One command-menu entry: a command key, or for a submenu entry the number of its menu.
struct command_menu_entry_record {
  char *text;
  int key;
  bool is_command;
};

// A replacement text for one entry, used while its condition holds (kind 1: the player's
// class equals the value).
struct command_menu_override_record {
  char *text;
  int menu;
  int entry;
  int kind;
  int value;
};

extern command_menu_entry_record command_menu_entry[COMMAND_MENU_COUNT][COMMAND_MENU_ENTRIES];
extern int command_menu_counts[COMMAND_MENU_COUNT];
extern command_menu_override_record command_menu_override[COMMAND_MENU_OVERRIDES];
extern int command_menu_override_count;

// Frees every menu entry and override text and empties the menus.
void clear_command_menus();
// The command menu: a command key, Escape, or Enter when the main menu is empty.
int show_command_menu();
// The text shown for an entry of a menu.
const char *command_menu_item_text(int entry, int menu);
