// Key input, macros, keymaps, triggers and key text.
#include "interface/keys.h"

#include <cstring>

#include "interface/prompts.h"
#include "support/memory.h"
#include "terminal/term.h"

// --- Links ---------------------------------------------------------------------------------

namespace {

// What the links point at until the owning modules take them over.
uint8_t private_option_flags[256];
int16_t private_command_key, private_command_argument, private_command_direction;
int16_t private_queued_command_key, private_player_row, private_player_col;
uint8_t private_player_class, private_is_dead, private_game_started, private_sound_enabled;
uint32_t private_pending_window_flags;

// The links as they start: data links at the storage above, no hooks.
constexpr interface_links_record default_interface_links() {
  // The values are matched to the record's members by position, so a member added or moved there
  // needs the same change here. The null entries at the end are hooks, which must be tested before
  // a call.
  return {
      private_option_flags,
      &private_command_key,
      &private_command_argument,
      &private_command_direction,
      &private_queued_command_key,
      &private_player_row,
      &private_player_col,
      &private_player_class,
      &private_is_dead,
      &private_pending_window_flags,
      &private_game_started,
      &private_sound_enabled,
      nullptr,
      nullptr,
      nullptr,
  };
}

}  // namespace

// Constant-initialised, so the links are usable before any other start-up code runs.
interface_links_record interface_links = default_interface_links();

// Puts back the private storage, cleared, and drops the hooks. Modules that had linked their own
// data have to link it again afterwards.
void reset_interface_links() {
  std::memset(private_option_flags, 0, sizeof private_option_flags);
  private_command_key = private_command_argument = private_command_direction = 0;
  private_queued_command_key = private_player_row = private_player_col = 0;
  private_player_class = private_is_dead = private_game_started = private_sound_enabled = 0;
  private_pending_window_flags = 0;
  interface_links = default_interface_links();
}

// --- Tables and state ----------------------------------------------------------------------

macro_table_record macro_table;
keymap_table_record keymap_table;
trigger_table_record trigger_table;
char macro_action_buffer[MACRO_ACTION_BUFFER_SIZE];
char keymap_key_buffer[KEYMAP_KEY_BUFFER_SIZE];
// Index of the next unread key in keymap_key_buffer, or -1 when no keymap is being played.
int pending_keymap_keys = -1;

// True while a macro's action is being read from the key queue; the end marker or a flush clears
// it.
bool macro_expansion_active;
bool trigger_text_skipping;
// This and the next three are requests for a single read: read_key clears them all before it
// returns.
bool key_flush_requested;
bool key_scan_mode;
bool key_raw_mode;
bool awaiting_command_key;

namespace {

// Goes through unsigned char so that bytes from 128 up, as in double-byte text, become 128 to 255
// and not negative table indexes.
inline int byte_of(char c) { return static_cast<unsigned char>(c); }

// Keys gathered while waiting for the rest of a macro pattern.
constexpr int GATHER_SIZE = 1024;

// A push-back found the key queue full: the bell, and no key this time.
int queue_full() {
  // The 0 makes read_key go round its loop again, as for any read that gave no key.
  call_term_extra_hook(TERM_EXTRA_BELL, 0);
  return 0;
}

}  // namespace

void init_macro_tables() {
  // Makes a repeated call start from empty tables without leaking; it also removes all keymaps,
  // not just the macros.
  free_macros_and_keymaps();
  macro_table.patterns = static_cast<char **>(alloc_memory(MACRO_TABLE_SIZE * sizeof(char *)));
  macro_table.actions = static_cast<char **>(alloc_memory(MACRO_TABLE_SIZE * sizeof(char *)));
  for (int i = 0; i < MACRO_TABLE_SIZE; i++) macro_table.patterns[i] = macro_table.actions[i] = nullptr;
  macro_table.count = 0;
  std::memset(macro_table.first_key_flags, 0, sizeof macro_table.first_key_flags);
}

void free_macros_and_keymaps() {
  // The table is null before the first init_macro_tables, so this may be called at any time.
  if (macro_table.patterns) {
    for (int i = 0; i < macro_table.count; i++) {
      free_string(macro_table.patterns[i]);
      free_string(macro_table.actions[i]);
    }
  }
  macro_table.patterns = static_cast<char **>(free_memory(macro_table.patterns));
  macro_table.actions = static_cast<char **>(free_memory(macro_table.actions));
  macro_table.count = 0;
  std::memset(macro_table.first_key_flags, 0, sizeof macro_table.first_key_flags);
  for (auto &set : keymap_table.actions) {
    for (char *&action : set) {
      free_string(action);
      action = nullptr;
    }
  }
}

void free_trigger_definitions() {
  trigger_table_record &t = trigger_table;
  free_string(t.template_text);
  free_string(t.modifier_letters);
  // With no template, decode_trigger skips trigger names without output and match_trigger_sequence
  // matches nothing.
  t.template_text = t.modifier_letters = nullptr;
  for (char *&name : t.modifier_names) {
    free_string(name);
    name = nullptr;
  }
  // Needs the old count, which is reset only after the loop.
  for (int i = 0; i < t.count; i++) {
    free_string(t.names[i]);
    free_string(t.codes[i]);
    free_string(t.shifted_codes[i]);
    t.names[i] = t.codes[i] = t.shifted_codes[i] = nullptr;
  }
  t.count = 0;
}

// --- Macro lookups -------------------------------------------------------------------------

namespace {

// Whether any macro pattern begins with the first of the keys.
bool first_key_may_match(const char *keys) {
  // A quick refusal shared by the four lookups. It also covers null keys, empty keys and a table
  // not yet made, so they need no tests of their own.
  return macro_table.patterns && keys && keys[0] && macro_table.first_key_flags[byte_of(keys[0])];
}

}  // namespace

int find_macro_exact(const char *keys) {
  if (!first_key_may_match(keys)) return -1;
  for (int i = 0; i < macro_table.count; i++) {
    if (texts_equal(macro_table.patterns[i], keys)) return i;
  }
  return -1;
}

int find_macro_starting_with(const char *keys) {
  // Accepts an equal pattern as well as a longer one; find_macro_extending accepts longer ones
  // only.
  if (!first_key_may_match(keys)) return -1;
  for (int i = 0; i < macro_table.count; i++) {
    if (has_prefix(macro_table.patterns[i], keys)) return i;
  }
  return -1;
}

// Tells the reader whether another key could still complete something: for keys "ab" a pattern
// "abc" counts and "ab" itself does not.
int find_macro_extending(const char *keys) {
  if (!first_key_may_match(keys)) return -1;
  std::size_t length = std::strlen(keys);
  for (int i = 0; i < macro_table.count; i++) {
    const char *pattern = macro_table.patterns[i];
    if (std::strlen(pattern) > length && has_prefix(pattern, keys)) return i;
  }
  return -1;
}

// Here the pattern is the prefix, not the keys: with patterns "a" and "ab", the keys "abx" find
// "ab".
int find_macro_longest_prefix(const char *keys) {
  if (!first_key_may_match(keys)) return -1;
  int best = -1;
  std::size_t best_length = 0;
  for (int i = 0; i < macro_table.count; i++) {
    const char *pattern = macro_table.patterns[i];
    std::size_t length = std::strlen(pattern);
    if (length >= best_length && has_prefix(keys, pattern)) {
      best = i;
      best_length = length;
    }
  }
  return best;
}

int add_macro(const char *pattern, const char *action) {
  // An empty pattern would match before every key and expand for ever.
  if (!pattern || !action || !pattern[0] || !macro_table.patterns) return -1;
  int index = find_macro_exact(pattern);
  // A known pattern keeps its index and only its action is replaced. This also keeps the patterns
  // in the table distinct.
  if (index >= 0) {
    free_string(macro_table.actions[index]);
    macro_table.actions[index] = duplicate_string(action);
    return 0;
  }
  // The last slot is never filled, so the table holds at most MACRO_TABLE_SIZE - 1 macros.
  if (macro_table.count >= MACRO_TABLE_SIZE - 1) {
    write_log_line("Too many macros!");
    return -1;
  }
  index = macro_table.count++;
  macro_table.patterns[index] = duplicate_string(pattern);
  macro_table.actions[index] = duplicate_string(action);
  // Without this flag the lookups would refuse the new pattern at once.
  macro_table.first_key_flags[byte_of(pattern[0])] = 1;
  return 0;
}

void set_keymap_action(int set, int key, const char *action) {
  if (set < 0 || set >= KEYMAP_SETS || key < 0 || key > 255) return;
  char *&slot = keymap_table.actions[set][key];
  free_string(slot);
  // A null action removes the keymap.
  slot = action ? duplicate_string(action) : nullptr;
}

const char *active_keymap_action(int key) {
  if (key < 0 || key > 255) return nullptr;
  // Set 1 serves the roguelike commands and set 0 the others.
  return keymap_table.actions[option_on(OPTION_ROGUE_LIKE_COMMANDS) ? 1 : 0][key];
}

// --- Reading keys --------------------------------------------------------------------------

void request_key_flush() { key_flush_requested = true; }

// Returns a plain key, the end marker, or 0 when a macro's action has just been queued and nothing
// is ready yet. The caller loops on the last two.
int read_key_expanding_macros() {
  char taken = 0;
  take_term_key(&taken, true, true);
  int key = byte_of(taken);
  if (key == KEY_MACRO_END) {
    macro_expansion_active = false;
    return key;
  }
  // Keys that come from an action are not expanded again, so an action containing its own pattern
  // cannot loop.
  if (macro_expansion_active || trigger_text_skipping) return key;
  if (!macro_table.patterns || !macro_table.first_key_flags[key]) return key;

  // Gather keys while some pattern could still match, waiting 10, 20 ... 90 ms for each.
  char gathered[GATHER_SIZE];
  int count = 1;
  gathered[0] = taken;
  gathered[1] = 0;
  int wait = 0;
  // Ends as soon as no longer pattern fits; the bound leaves room for the closing zero.
  while (count < GATHER_SIZE - 1 && find_macro_extending(gathered) >= 0) {
    char next = 0;
    // Takes a key without waiting; a result of 0 means that there was one.
    if (take_term_key(&next, false, true) == 0) {
      gathered[count++] = next;
      gathered[count] = 0;
      wait = 0;
    } else {
      wait += 10;
      // The waits before giving up add up to 450 ms, and each arriving key starts them afresh.
      if (wait >= 100) break;
      call_term_extra_hook(TERM_EXTRA_DELAY, wait);
    }
  }

  // The longest complete pattern wins, even when the gathering went on for a longer one that never
  // came.
  int macro = find_macro_longest_prefix(gathered);
  if (macro < 0) {
    // No macro: the first key goes on, the others are read again later one by one.
    for (int i = count - 1; i >= 1; i--) {
      // Each key is pushed in front of the queue, so going backwards restores the typed order.
      if (push_back_term_key(gathered[i]) != 0) {
        queue_full();
        break;
      }
    }
    return key;
  }
  // The queue becomes: the action, the end marker, the keys beyond the pattern. A full
  // queue keeps what it holds; the keys that do not fit are dropped with the bell.
  int pattern_length = static_cast<int>(std::strlen(macro_table.patterns[macro]));
  // With pattern "ab", action "xyz" and gathered keys "abq" the queue becomes x, y, z, the end
  // marker, q. It is built from the back because every push goes to the front.
  for (int i = count - 1; i >= pattern_length; i--) {
    if (push_back_term_key(gathered[i]) != 0) return queue_full();
  }
  if (push_back_term_key(static_cast<char>(KEY_MACRO_END)) != 0) return queue_full();
  // Set once the marker is in the queue and before the action goes in. If the queue fills up
  // halfway, the marker still ends the expansion.
  macro_expansion_active = true;
  const char *action = macro_table.actions[macro];
  for (int i = static_cast<int>(std::strlen(action)) - 1; i >= 0; i--) {
    if (push_back_term_key(action[i]) != 0) return queue_full();
  }
  return 0;
}

namespace {

void clear_one_read_modes() {
  key_flush_requested = false;
  key_scan_mode = false;
  key_raw_mode = false;
  awaiting_command_key = false;
}

// Whether the current terminal's key queue is empty.
bool queue_empty() {
  char key = 0;
  // The last argument leaves the key in the queue, so this only looks.
  return take_term_key(&key, false, false) != 0;
}

}  // namespace

int read_key() {
  // Keys of a running keymap come first and skip macro expansion; a requested flush drops the rest
  // of them.
  if (pending_keymap_keys >= 0 && keymap_key_buffer[pending_keymap_keys] && !key_flush_requested) {
    int key = byte_of(keymap_key_buffer[pending_keymap_keys++]);
    clear_one_read_modes();
    return key;
  }
  pending_keymap_keys = -1;

  // Keys are read on the main terminal, while drawing belongs to the one active at the call, which
  // is made active again before returning.
  term_record *previous = current_term;
  term_record *main_term = term_list[0] ? term_list[0] : current_term;
  if (!main_term) {
    // With no terminal there is nothing to wait for; an escape lets the caller end its prompt.
    clear_one_read_modes();
    return KEY_ESCAPE;
  }

  bool cursor_was_visible = previous ? get_term_cursor_visible() : false;
  if (previous && !key_scan_mode) {
    // The cursor is left as it is only while a command is awaited on an uncovered screen with the
    // player highlight off.
    bool leave_cursor = awaiting_command_key && !option_on(OPTION_HILITE_PLAYER) && screen_cover_count == 0;
    if (!leave_cursor) set_term_cursor_visible(true);
  }
  activate_term(main_term);

  if (key_flush_requested) {
    // The flush would also remove the waiting end marker, so the mode has to be ended by hand or
    // later macros would never expand.
    macro_expansion_active = false;
    trigger_text_skipping = false;
    flush_term_keys();
  }

  int key = 0;
  bool refreshed = false;
  for (;;) {
    // A scan does not wait: an empty queue gives 0. Raw reads handle scanning themselves further
    // down.
    if (key_scan_mode && !key_raw_mode && queue_empty()) {
      key = 0;
      break;
    }
    // Done at most once per call, and only when no key is waiting, so fast typing is not slowed by
    // redrawing.
    if (!refreshed && queue_empty()) {
      // Show what was drawn before waiting.
      if (previous) activate_term(previous);
      refresh_term();
      activate_term(main_term);
      refreshed = true;
    }
    // Raw reads bypass macros, triggers and the backquote mapping.
    if (key_raw_mode) {
      char taken = 0;
      if (!key_scan_mode) {
        take_term_key(&taken, true, true);
      } else {
        int wait = 0;
        // A raw scan waits up to 450 ms for a key, then falls through with 0.
        while (take_term_key(&taken, false, true) != 0) {
          wait += 10;
          if (wait >= 100) break;
          call_term_extra_hook(TERM_EXTRA_DELAY, wait);
        }
      }
      key = byte_of(taken);
      break;
    }

    key = read_key_expanding_macros();
    if (key == KEY_IGNORED) continue;
    // Comes before the skipping test, so a backquote counts as an escape there too and ends the
    // skipping.
    if (key == '`') key = KEY_ESCAPE;
    // Throws away the rest of a trigger that no macro matched. The first key up to 32 or from 128
    // on ends it and is itself swallowed.
    if (trigger_text_skipping) {
      if (key <= 32 || key >= 128) trigger_text_skipping = false;
      continue;
    }
    // After a 0 the action is in the queue, so the next round fetches its first key.
    if (key == KEY_MACRO_END || key == 0) continue;
    if (key == KEY_TRIGGER_START) {
      trigger_text_skipping = true;
      continue;
    }
    break;
  }

  if (previous) {
    activate_term(previous);
    set_term_cursor_visible(cursor_was_visible);
  }
  clear_one_read_modes();
  return key;
}

// Returns 1 when the next key comes from the player and 0 while a keymap or macro is still feeding
// keys. With peek_end_marker a macro whose only remaining key is the marker counts as finished.
int no_macro_in_progress(bool peek_end_marker) {
  if (pending_keymap_keys >= 0 && keymap_key_buffer[pending_keymap_keys]) return 0;
  if (!macro_expansion_active) return 1;
  if (peek_end_marker) {
    char key = 0;
    if (take_term_key(&key, false, false) == 0 && byte_of(key) == KEY_MACRO_END) return 1;
  }
  return 0;
}

int play_sound_event(int sound) {
  if (!*interface_links.sound_enabled) return 0;
  return call_term_extra_hook(TERM_EXTRA_SOUND, sound);
}

// --- Key text ------------------------------------------------------------------------------

int hex_digit_value(int character) {
  // Other characters give 0 and letters beyond F give 16 or more, so text_to_key_sequence checks
  // with is_hex_digit first.
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'A' && character <= 'Z') return character - 'A' + 10;
  if (character >= 'a' && character <= 'z') return character - 'a' + 10;
  return 0;
}

namespace {

bool is_hex_digit(int c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Writes keys into a bounded output; once a key does not fit, nothing more is written, so a
// cut never leaves part of a double-byte character or a trigger sequence behind.
struct key_writer {
  char *output;
  std::size_t size;
  std::size_t length = 0;
  bool full = false;

  bool fits(std::size_t count) {
    // The strict comparison keeps one byte free for the closing zero: a size of 5 takes four keys.
    if (!full && length + count < size) return true;
    // Stays set, so a shorter key cannot slip in after one that did not fit.
    full = true;
    return false;
  }
  void put(int key) {
    // Key 0 would end the sequence; it is never produced.
    if (key != 0 && fits(1)) output[length++] = static_cast<char>(key);
  }
  void put_text(const char *text) {
    std::size_t count = std::strlen(text);
    if (fits(count)) {
      std::memcpy(output + length, text, count);
      length += count;
    }
  }
};

int modifier_count() {
  return trigger_table.modifier_letters ? static_cast<int>(std::strlen(trigger_table.modifier_letters)) : 0;
}

// Decodes a trigger name after "\[": modifier names, a trigger name and ']'. Returns where
// the text goes on.
const char *decode_trigger(const char *text, key_writer &out) {
  const trigger_table_record &t = trigger_table;
  // Without a template the name is skipped and nothing is written; if the ']' is missing, the rest
  // of the text is skipped too.
  if (!t.template_text) {
    const char *close = find_char_mb(text, ']');
    return close ? close + 1 : text + std::strlen(text);
  }
  int modifiers = modifier_count();
  bool marked[TRIGGER_MODIFIER_MAX] = {};
  // Each round strips one modifier name and starts again from the first, so modifiers may come in
  // any order.
  for (bool consumed = true; consumed;) {
    consumed = false;
    for (int i = 0; i < modifiers && i < TRIGGER_MODIFIER_MAX; i++) {
      const char *name = t.modifier_names[i];
      std::size_t length = name ? std::strlen(name) : 0;
      // The length test matters: an empty name would match for ever without moving on.
      if (length && compare_text_nocase_n(text, name, length) == 0) {
        marked[i] = true;
        text += length;
        consumed = true;
        break;
      }
    }
  }
  for (int i = 0; i < t.count; i++) {
    std::size_t length = std::strlen(t.names[i]);
    // The ']' must follow directly, so a trigger named F1 is not taken for the start of "F10]".
    if (compare_text_nocase_n(text, t.names[i], length) != 0 || text[length] != ']') continue;
    bool shifted = false;
    for (int m = 0; m < modifiers && m < TRIGGER_MODIFIER_MAX; m++) {
      if (marked[m] && t.modifier_letters[m] == 'S') shifted = true;
    }
    // The whole sequence or nothing of it.
    char sequence[512];
    key_writer whole{sequence, sizeof sequence};
    whole.put(KEY_TRIGGER_START);
    for (const char *c = t.template_text; *c; c++) {
      // In the template '#' stands for the trigger's code and '&' for the letters of the marked
      // modifiers. With template "&#", letters "CS" both marked and shifted code "54", the keys
      // are start, C, S, 5, 4, end.
      if (*c == '#') {
        whole.put_text(shifted ? t.shifted_codes[i] : t.codes[i]);
      } else if (*c == '&') {
        for (int m = 0; m < modifiers && m < TRIGGER_MODIFIER_MAX; m++) {
          if (marked[m]) whole.put(t.modifier_letters[m]);
        }
      } else {
        whole.put(byte_of(*c));
      }
    }
    whole.put(KEY_TRIGGER_END);
    sequence[whole.length] = 0;
    out.put_text(sequence);
    return text + length + 1;
  }
  // An unknown name with a closing ']' gives just the start and end keys; with none, the rest of
  // the text is dropped.
  const char *close = find_char_mb(text, ']');
  if (!close) return text + std::strlen(text);
  char empty[3] = {static_cast<char>(KEY_TRIGGER_START), static_cast<char>(KEY_TRIGGER_END), 0};
  out.put_text(empty);
  return close + 1;
}

}  // namespace

// Returns the length without the closing zero. Null text counts as empty, and a size of 0 leaves
// the output untouched.
std::size_t text_to_key_sequence(char *output, std::size_t size, const char *text) {
  if (size == 0) return 0;
  key_writer out{output, size};
  const char *p = text ? text : "";
  while (*p && !out.full) {
    int c = byte_of(*p);
    if (c == '\\') {
      p++;
      int e = byte_of(*p);
      // A lone backslash at the end of the text is dropped.
      if (!e) break;
      p++;
      switch (e) {
        case 'a': out.put(7); break;
        case 'b': out.put(8); break;
        case 'e': out.put(27); break;
        case 'n': out.put(10); break;
        case 'r': out.put(13); break;
        case 's': out.put(' '); break;
        case 't': out.put(9); break;
        case '\\': out.put('\\'); break;
        case '^': out.put('^'); break;
        case 'x':
          // "\x1B" gives 16 * 1 + 11 = 27. Without two digits a '?' is written and the characters
          // after the x are read as ordinary text.
          if (is_hex_digit(byte_of(p[0])) && is_hex_digit(byte_of(p[1]))) {
            out.put(16 * hex_digit_value(byte_of(p[0])) + hex_digit_value(byte_of(p[1])));
            p += 2;
          } else {
            out.put('?');
          }
          break;
        case '[': p = decode_trigger(p, out); break;
        // An unknown escape is skipped, letter included.
        default: break;
      }
    } else if (c == '^') {
      p++;
      if (!*p) break;
      // Keeps the low five bits, so "^A" and "^a" both give 1; "^@" gives 0, which put leaves out.
      out.put(byte_of(*p) & 31);
      p++;
    } else if (is_sjis_lead_byte(*p) && p[1]) {
      // A double-byte character is copied whole: its second byte is never an escape.
      char pair[3] = {p[0], p[1], 0};
      out.put_text(pair);
      p += 2;
    } else {
      out.put(c);
      p++;
    }
  }
  output[out.length] = 0;
  return out.length;
}

namespace {

// Matches the keys after a key 31 against the trigger template. On a match gives the
// trigger, the modifier letters present and where the sequence ends (after its key 13).
bool match_trigger_sequence(const char *keys, int *trigger, bool *present, const char **end) {
  const trigger_table_record &t = trigger_table;
  // Without a template no sequence can match, and key_sequence_to_text then writes the start key
  // as "^_".
  if (!t.template_text) return false;
  int modifiers = modifier_count();
  char code[100];
  int code_length = 0;
  const char *k = keys;
  for (const char *c = t.template_text; *c; c++) {
    if (*c == '&') {
      for (;;) {
        // The test for the end of the keys is needed because strchr finds the closing zero as well
        // and would return it as a letter.
        const char *letter = *k ? std::strchr(t.modifier_letters, *k) : nullptr;
        int index = letter ? static_cast<int>(letter - t.modifier_letters) : -1;
        // A key that is no known modifier ends the run and is left for the next template
        // character.
        if (index < 0 || index >= modifiers || index >= TRIGGER_MODIFIER_MAX) break;
        present[index] = true;
        k++;
      }
    } else if (*c == '#') {
      while (*k && byte_of(*k) != KEY_TRIGGER_END && code_length < 99) code[code_length++] = *k++;
    } else {
      if (*k != *c) return false;
      k++;
    }
  }
  if (byte_of(*k) != KEY_TRIGGER_END) return false;
  code[code_length] = 0;
  for (int i = 0; i < t.count; i++) {
    // Either code names the same trigger; the shift is shown by its modifier letter, not by which
    // code matched.
    if (compare_text_nocase(code, t.codes[i]) == 0 || compare_text_nocase(code, t.shifted_codes[i]) == 0) {
      *trigger = i;
      *end = k + 1;
      return true;
    }
  }
  return false;
}

}  // namespace

std::size_t key_sequence_to_text(char *output, std::size_t size, const char *keys) {
  if (size == 0) return 0;
  static const char hex[] = "0123456789ABCDEF";
  key_writer out{output, size};
  const char *p = keys ? keys : "";
  // Five bytes hold the longest single escape, such as "\xC8", with its closing zero. Trigger
  // texts may be longer, and put_text checks those piece by piece.
  while (*p && size - out.length >= 5 && !out.full) {
    int k = byte_of(*p);
    if (k == KEY_TRIGGER_START) {
      int trigger = -1;
      bool present[TRIGGER_MODIFIER_MAX] = {};
      const char *end = nullptr;
      if (match_trigger_sequence(p + 1, &trigger, present, &end)) {
        out.put_text("\\[");
        // Modifier names come out in table order, whatever order they had when typed;
        // decode_trigger accepts any order.
        for (int m = 0; m < modifier_count() && m < TRIGGER_MODIFIER_MAX; m++) {
          if (present[m] && trigger_table.modifier_names[m]) out.put_text(trigger_table.modifier_names[m]);
        }
        out.put_text(trigger_table.names[trigger]);
        out.put_text("]");
        p = end;
        continue;
      }
      // The start key on its own is written as a control key, which text_to_key_sequence turns
      // back into 31, since '_' is 95 and 95 & 31 = 31.
      out.put_text("^_");
      p++;
      continue;
    }
    switch (k) {
      case 7: out.put_text("\\a"); break;
      case 8: out.put_text("\\b"); break;
      case 9: out.put_text("\\t"); break;
      case 10: out.put_text("\\n"); break;
      case 13: out.put_text("\\r"); break;
      case 27: out.put_text("\\e"); break;
      case ' ': out.put_text("\\s"); break;
      case '\\': out.put_text("\\\\"); break;
      case '^': out.put_text("\\^"); break;
      default:
        if (k < 32) {
          // Key 1 becomes "^A", because 1 + 64 is 65.
          char control[3] = {'^', static_cast<char>(k + 64), 0};
          out.put_text(control);
        } else if (k < 127) {
          out.put(k);
        } else {
          // Key 200 becomes "\xC8": 200 >> 4 is 12, the digit C, and 200 & 15 is 8. Both bytes of
          // a double-byte character may come out this way.
          char escaped[5] = {'\\', 'x', hex[k >> 4], hex[k & 15], 0};
          out.put_text(escaped);
        }
        break;
    }
    p++;
  }
  output[out.length] = 0;
  return out.length;
}
