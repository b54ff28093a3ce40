// Messages, prompts, the line editor, read_command and the command menus.
#include "interface/prompts.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/screen_text.h"
#include "support/format.h"
#include "support/memory.h"
#include "support/sjis.h"
#include "terminal/term.h"

// These two change together: a printed message sets the flag and moves the column on, and
// clear_message_state resets both. An empty text can leave the flag true with column 0, so
// flush_pending_message tests both before it waits.
bool message_pending;
int message_column;
int text_entry_depth;
int screen_save_depth;
int16_t screen_cover_count;

command_menu_entry_record command_menu_entry[COMMAND_MENU_COUNT][COMMAND_MENU_ENTRIES];
int command_menu_counts[COMMAND_MENU_COUNT];
command_menu_override_record command_menu_override[COMMAND_MENU_OVERRIDES];
int command_menu_override_count;

namespace {

const char invalid_key_text[] = "無効なキーです！";
const char invalid_edit_key_text[] = "不当な編集キー!";

// Forgets the message without touching the screen. read_command relies on this: the last message
// stays readable while a key is awaited and is erased afterwards.
void clear_message_state() {
  message_pending = false;
  message_column = 0;
}

void erase_top_line() { erase_term_span(0, 0, 255); }

// Marks the message sub-window for redraw.
void mark_message_window() { *interface_links.pending_window_flags |= WINDOW_MESSAGES; }

// Without a terminal the width is taken as 80, so a message can still be measured before it is
// logged.
int term_width() {
  int width = 80, height = 24;
  if (current_term) get_term_size(&width, &height);
  return width;
}

}  // namespace

// --- Messages ------------------------------------------------------------------------------

void wait_for_more(int column) {
  if (!current_term) return;
  put_term_text(column, 0, -1, 14, "-続く-");
  // With auto_more the prompt is drawn and erased at once, and no key is read.
  if (!option_on(OPTION_AUTO_MORE)) {
    for (;;) {
      int key = read_key();
      // Tested after the read, so quick_messages accepts any key but still needs one.
      if (option_on(OPTION_QUICK_MESSAGES)) break;
      if (key == 10 || key == 13 || key == KEY_ESCAPE || key == ' ') break;
      ring_bell_and_flush(invalid_key_text);
    }
  }
  // The message goes together with the prompt, so the next text has to start at column 0; callers
  // clear the message state for that.
  erase_top_line();
}

void flush_pending_message() {
  if (message_pending && message_column) wait_for_more(message_column);
  clear_message_state();
}

void print_message_of_type(const char *text, int type) {
  int width = term_width();
  int length = text ? static_cast<int>(std::strlen(text)) : 0;
  // The 8 columns keep room for "-続く-". At width 80 the limit is 72: with the column at 60, a text
  // of 12 bytes is appended and one of 13 waits first. A null text waits for any standing message
  // and then returns below.
  if (message_pending && message_column > 0 && (!text || message_column + length > width - 8)) {
    wait_for_more(message_column);
    clear_message_state();
  }
  // A text over 1000 bytes is neither logged nor shown, which also keeps it within copy.
  if (!text || length > 1000) return;

  // Logged before the split below, so the log holds the text whole.
  if (*interface_links.game_started && !*interface_links.is_dead) add_message(text, type);
  mark_message_window();
  if (!current_term) return;  // before any terminal exists the message is only logged

  uint8_t color = 1;
  // A type outside the table, or one whose entry is 0, keeps color 1.
  if (type >= 0 && type < MESSAGE_TYPE_COUNT && message_type_colors[type]) color = message_type_colors[type];

  // Split a message longer than the line; every piece moves the rest forward, so no text
  // can keep "-続く-" coming for ever.
  char copy[1024];
  // The split writes blanks into the text, so it works on a copy and leaves the caller's string
  // alone.
  std::memcpy(copy, text, static_cast<std::size_t>(length) + 1);
  char *rest = copy;
  // At least 2, so that a double-byte character fits in a piece even on a very narrow terminal.
  int limit = width - 8 < 2 ? 2 : width - 8;
  while (*rest && static_cast<int>(std::strlen(rest)) > limit) {
    int brk = find_wrap_position(rest, limit, true);
    if (brk <= 1) brk = find_wrap_position(rest, limit, false);
    // When neither search finds a place, one whole character is taken, so the loop still advances
    // and no double-byte character is halved.
    if (brk < 1) brk = (is_sjis_lead_byte(rest[0]) && rest[1]) ? 2 : 1;
    // Column 0 is free here: a text over the limit also failed the test above, so a standing
    // message has been acknowledged already.
    put_term_text(0, 0, brk, color, rest);
    wait_for_more(brk + 1);
    if (brk >= 2) {
      // The last byte shown becomes a blank that opens the next piece. With brk 72, bytes 0 to 71
      // are shown and the rest starts at byte 71, now a blank. With brk 1 this would not advance,
      // hence the other branch.
      rest[brk - 1] = ' ';
      rest += brk - 1;
    } else {
      rest += brk;
    }
  }
  put_term_text(message_column, 0, -1, color, rest);
  message_pending = true;
  message_column += static_cast<int>(std::strlen(rest));
  if (option_on(OPTION_FRESH_AFTER)) refresh_term();
}

void print_message(const char *text) { print_message_of_type(text, MSG_GENERIC); }

void print_message_format(const char *format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  vstrnfmt(text, sizeof text, format, arguments);
  va_end(arguments);
  print_message_of_type(text, MSG_GENERIC);
}

void print_message_with_sound(int type, const char *text) {
  // The sound goes first because printing may stop at "-続く-" until a key arrives.
  play_sound_event(type);
  print_message_of_type(text, type);
}

void print_message_format_with_sound(int type, const char *format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  vstrnfmt(text, sizeof text, format, arguments);
  va_end(arguments);
  play_sound_event(type);
  print_message_of_type(text, type);
}

// The text goes to the log only and is not drawn on the top line, so a prompt standing there
// survives a wrong key. With null text nothing is logged, but the bell and the key flush still
// follow.
void ring_bell_and_flush(const char *text) {
  refresh_term();
  if (*interface_links.game_started && text) {
    add_message(text, MSG_BELL);
    mark_message_window();
    // Windows are updated at once, since the prompt loops that call this go straight back to
    // waiting for a key.
    if (interface_links.process_window_flags) interface_links.process_window_flags();
  }
  if (option_on(OPTION_RING_BELL)) call_term_extra_hook(TERM_EXTRA_BELL, 0);
  request_key_flush();
}

void save_screen() {
  flush_pending_message();
  // With two nested saves only the first stores the screen, and only the second restore brings it
  // back. Each save needs its own restore.
  if (screen_save_depth++ == 0) save_term();
  screen_cover_count++;
}

void restore_screen() {
  flush_pending_message();
  // A restore without a save leaves both counters at 0 instead of making them negative.
  if (screen_save_depth > 0 && --screen_save_depth == 0) restore_term();
  if (screen_cover_count > 0) screen_cover_count--;
}

// --- Prompts -------------------------------------------------------------------------------

namespace {

// Erases the top line and writes the prompt at its start.
void show_prompt(const char *prompt) {
  erase_top_line();
  put_term_text(0, 0, -1, 1, prompt ? prompt : "");
}

}  // namespace

bool ask_yes_no(const char *prompt) {
  flush_pending_message();
  // The longest text is 70 bytes of prompt, 6 of "[y/n] " and the terminator, 77 in all.
  char shown[78];
  format_bounded(shown, sizeof shown, "%.70s[y/n] ", prompt ? prompt : "");
  show_prompt(shown);
  int key;
  for (;;) {
    key = read_key();
    if (key == KEY_ESCAPE || key == 'Y' || key == 'y' || key == 'N' || key == 'n') break;
    // With quick_messages any other key ends the question and counts as no.
    if (option_on(OPTION_QUICK_MESSAGES)) break;
    ring_bell_and_flush(invalid_key_text);
  }
  erase_top_line();
  return key == 'y' || key == 'Y';
}

namespace {

int lower_ascii(int key) { return (key >= 'A' && key <= 'Z') ? key - 'A' + 'a' : key; }

}  // namespace

int ask_yes_no_or_key(const char *prompt, int extra_key) {
  flush_pending_message();
  char shown[78];
  format_bounded(shown, sizeof shown, "%.70s[y/n/%c] ", prompt ? prompt : "", extra_key);
  show_prompt(shown);
  int key;
  for (;;) {
    key = read_key();
    if (key == KEY_ESCAPE || key == 'Y' || key == 'y' || key == 'N' || key == 'n') break;
    // Both sides are lowered, so an extra key given as 'a' or 'A' accepts either case.
    if (lower_ascii(key) == lower_ascii(extra_key)) break;
    if (option_on(OPTION_QUICK_MESSAGES)) break;
    ring_bell_and_flush(invalid_key_text);
  }
  erase_top_line();
  // Yes is tested before the extra key, so an extra key of 'y' gives 1. A key let through by
  // quick_messages that matches neither gives 0.
  if (key == 'y' || key == 'Y') return 1;
  if (key != KEY_ESCAPE && lower_ascii(key) == lower_ascii(extra_key)) return 2;
  return 0;
}

int ask_letter_choice(int count, const char *prompt) {
  show_prompt(prompt);
  int choice;
  for (;;) {
    int key = read_key();
    if (key == KEY_ESCAPE) {
      choice = -1;
      break;
    }
    // Reset on each turn, so a key that is no letter is refused. 'C' gives 2 + 26 = 28 and is
    // taken only when count is at least 29. With a count of 0 only Escape ends the loop.
    choice = -1;
    if (key >= 'a' && key <= 'z') choice = key - 'a';
    if (key >= 'A' && key <= 'Z') choice = key - 'A' + 26;
    if (choice >= 0 && choice < count) break;
    ring_bell_and_flush(invalid_key_text);
  }
  erase_top_line();
  return choice;
}

bool prompt_for_key(const char *prompt, int *key) {
  flush_pending_message();
  show_prompt(prompt);
  int typed = read_key();
  erase_top_line();
  // The key is stored even when it is Escape, and a null pointer just drops it. read_command uses
  // the stored key after '\\' without looking at the result.
  if (key) *key = typed;
  return typed != KEY_ESCAPE;
}

bool prompt_for_text(const char *prompt, char *buffer, std::size_t size) {
  flush_pending_message();
  show_prompt(prompt);
  // The editor takes its field from the cursor, so it has to run right after the prompt is
  // written. The buffer must already hold a terminated string, which serves as the default answer.
  bool accepted = edit_text_line(buffer, size);
  erase_top_line();
  return accepted;
}

bool edit_text_line(char *buffer, std::size_t size) {
  int col = 0, row = 0;
  get_term_cursor(&col, &row);
  if (col < 0 || col > 79) col = 0;
  // The field ends at column 79: with the cursor at column 30, a size of 100 becomes 50.
  if (size > static_cast<std::size_t>(80 - col)) size = static_cast<std::size_t>(80 - col);
  if (size == 0) return false;
  std::size_t room = size - 1;  // bytes the field holds
  std::size_t shown = std::strlen(buffer);
  if (shown > room) {
    // A default that is too long is cut between characters, not inside a double-byte one.
    shown = sjis_safe_cut_length(buffer, room);
    buffer[shown] = 0;
  }
  // One column more than the text can fill, so the cursor has a place after the last byte.
  int field = static_cast<int>(size);
  erase_term_span(col, row, field);
  put_term_text(col, row, -1, 11, buffer);

  // The edit position and the byte length of every character typed before it, so that
  // Backspace removes whole characters.
  std::size_t position = 0;
  // At most 79 bytes fit in the field, so this array cannot run over even when each character is a
  // single byte.
  uint8_t typed_lengths[80];
  int typed = 0;
  bool escaped = false;
  // A key read after a lead byte that it could not complete, to be taken as itself next.
  bool held = false;
  int held_key = 0;
  // The destructor lowers the count on whichever way the function is left.
  struct text_entry_scope {
    text_entry_scope() { text_entry_depth++; }
    ~text_entry_scope() { text_entry_depth--; }
  } entry;
  for (;;) {
    move_term_cursor(col + static_cast<int>(position), row);
    int key = held ? held_key : read_key();
    held = false;
    if (key == KEY_ESCAPE) {
      escaped = true;
      break;
    }
    // Enter as the first key leaves the buffer untouched, so the default is returned.
    if (key == 10 || key == 13) break;
    if (key == 8 || key == 127) {
      // After a one-byte and a two-byte character the position is 3, and Backspace takes it back
      // to 1.
      if (typed > 0) position -= typed_lengths[--typed];
    } else if (is_sjis_lead_byte(static_cast<unsigned char>(key))) {
      // A second byte may have the code of an ASCII character, 0x5C for one, so it is read with
      // key_raw_mode set.
      key_raw_mode = true;
      int second = read_key();
      if (second < 0 || second > 0xFF || !is_sjis_trail_byte(static_cast<unsigned char>(second))) {
        // No character: the lead byte is dropped and the key acts as itself.
        held = true;
        held_key = second;
        // The held key goes through the whole chain again, so Escape or Enter after a stray lead
        // byte still works.
        continue;
      }
      // With one byte of room left a double-byte character is refused while a single-byte one
      // still fits.
      if (position + 2 <= room) {
        buffer[position++] = static_cast<char>(key);
        buffer[position++] = static_cast<char>(second);
        typed_lengths[typed++] = 2;
      } else {
        ring_bell_and_flush(invalid_edit_key_text);
      }
    } else if ((key >= 32 && key < 127) || (key >= 0xA0 && key <= 0xDF)) {
      if (position < room) {
        buffer[position++] = static_cast<char>(key);
        typed_lengths[typed++] = 1;
      } else {
        ring_bell_and_flush(invalid_edit_key_text);
      }
    } else {
      ring_bell_and_flush(invalid_edit_key_text);
    }
    // Ending the string at the edit position is what makes the first typed character replace the
    // default. A Backspace with nothing typed empties it as well.
    buffer[position] = 0;
    erase_term_span(col, row, field);
    put_term_text(col, row, -1, 1, buffer);
  }
  if (escaped) buffer[0] = 0;
  return !escaped;
}

int prompt_for_quantity(const char *prompt, int maximum) {
  int amount;
  // A reference, because the count is used up here: once zeroed, a second quantity prompt in the
  // same command does not take it again.
  int16_t &argument = *interface_links.command_argument;
  if (argument) {
    amount = argument;
    argument = 0;
  } else if (maximum != 1 && option_on(OPTION_ALLOW_QUANTITY)) {
    int replayed = 0;
    if (pull_repeat_key(&replayed)) {
      amount = replayed;
    } else {
      char asked[80];
      if (!prompt) {
        format_bounded(asked, sizeof asked, "いくつですか (0-%d): ", maximum);
        prompt = asked;
      }
      // Up to six bytes can be typed, and Enter alone gives 1. Escape returns 0 without recording
      // anything for repetition.
      char answer[7] = "1";
      if (!prompt_for_text(prompt, answer, sizeof answer)) return 0;
      bool letter = (answer[0] >= 'a' && answer[0] <= 'z') || (answer[0] >= 'A' && answer[0] <= 'Z');
      amount = letter ? maximum : static_cast<int>(std::strtol(answer, nullptr, 10));
    }
  } else {
    amount = 1;
  }
  // The upper limit comes first, so a negative maximum ends as 0 and not as a negative amount.
  if (amount > maximum) amount = maximum;
  if (amount < 0) amount = 0;
  if (amount) push_repeat_key(amount);
  return amount;
}

// --- read_command --------------------------------------------------------------------------

namespace {

// Queues a keymap action as the keys read_key hands out next (at most 255 of them).
void queue_keymap_action(const char *action) {
  std::size_t length = std::strlen(action);
  if (length > KEYMAP_KEY_BUFFER_SIZE - 1) length = KEYMAP_KEY_BUFFER_SIZE - 1;
  std::memcpy(keymap_key_buffer, action, length);
  keymap_key_buffer[length] = 0;
  // read_command expands a key only while this is negative, so the 0 keeps queued keys from being
  // expanded again as long as it stands.
  pending_keymap_keys = 0;
}

// Reads the digits of a repeat count after '0'; returns the key that ended it.
int read_repeat_count(int16_t &argument) {
  print_line("回数: ", 0, 0);
  for (;;) {
    int key = read_key();
    if (key == 8 || key == 127) {
      // Backspace drops the last digit: 125 becomes 12.
      argument = static_cast<int16_t>(argument / 10);
    } else if (key >= '0' && key <= '9') {
      // From 999 one more digit gives at most 9999, which fits in 16 bits. From 1000 on a further
      // digit rings the bell and sets 9999.
      if (argument >= 1000) {
        ring_bell_and_flush("不当な繰り返し回数!");
        argument = 9999;
      } else {
        argument = static_cast<int16_t>(argument * 10 + (key - '0'));
      }
    } else {
      return key;
    }
    char shown[32];
    format_bounded(shown, sizeof shown, "回数: %d", argument);
    print_line(shown, 0, 0);
  }
}

// The key whose keymap action is exactly the command (the command itself when none is).
int key_for_command(int command) {
  for (int key = 1; key < 256; key++) {
    const char *action = active_keymap_action(key);
    // Only an action of one byte counts, and the lowest such key wins. The cast lets bytes above
    // 127 compare equal to the command.
    if (action && static_cast<unsigned char>(action[0]) == command && action[1] == 0) return key;
  }
  return command;
}

// Asks for confirmation when an equipped item's inscription holds ^ with the key or '*'.
int confirm_inscribed_command(int command) {
  if (!interface_links.equipment_inscription) return command;
  // Inscriptions name the key the player presses, not the command behind it: if 'x' is mapped to
  // "w", then ^x guards the command w.
  int look = key_for_command(command);
  for (int slot = 24; slot <= 35; slot++) {
    const char *inscription = interface_links.equipment_inscription(slot);
    if (!inscription) continue;
    // A byte search could mistake the second half of a double-byte character for '^', so the
    // search goes by whole characters.
    for (const char *s = find_char_mb(inscription, '^'); s; s = find_char_mb(s + 1, '^')) {
      int next = static_cast<unsigned char>(s[1]);
      if (next == look || next == '*') {
        // Each matching mark asks again, and one refusal is enough. The 10 returned then is a key
        // that record_command_for_repeat ignores, so the last recorded command survives.
        if (!ask_yes_no("本当ですか? ")) return 10;
      }
      if (!s[1]) break;
    }
  }
  return command;
}

}  // namespace

void read_command(bool store_mode) {
  int16_t &command = *interface_links.command_key;
  int16_t &argument = *interface_links.command_argument;
  command = 0;
  // Cleared once, before the loop, so a count typed ahead of a mapped key is still there after the
  // key has been expanded.
  argument = 0;
  *interface_links.command_direction = 0;

  int key = 0;
  for (;;) {
    bool translate = true;
    if (*interface_links.queued_command_key) {
      // A queued command reads no key, so a standing message has to be acknowledged here or it
      // would be erased unread.
      flush_pending_message();
      key = *interface_links.queued_command_key;
      *interface_links.queued_command_key = 0;
    } else {
      clear_message_state();
      awaiting_command_key = true;
      key = read_key();
      if (option_on(OPTION_USE_COMMAND_MENU) && !store_mode && (key == 13 || key == 'X') &&
          !active_keymap_action(key)) {
        // An empty menu returns 13, and the loop goes on as if Enter had been typed.
        key = show_command_menu();
      }
    }
    erase_top_line();

    if (key == '0') {
      // A count typed by the player outranks one inside a keymap action: after a typed 5, an
      // action that begins with "03" still runs with 5.
      int16_t remembered = argument;
      argument = 0;
      key = read_repeat_count(argument);
      // '0' without digits, or with a count of zero, means 99.
      if (argument == 0) argument = 99;
      if (remembered != 0) argument = remembered;
      // A blank or Enter only ends the count, so the command is asked for. Any other key is itself
      // the command: 0, 2, 5, T gives T with 25.
      if (key == ' ' || key == '\n' || key == '\r') {
        if (!prompt_for_key("コマンド: ", &key)) {
          argument = 0;
          continue;
        }
      }
    }

    if (key == '\\') {
      prompt_for_key("コマンド: ", &key);
      translate = false;
    } else if (key == '^') {
      // Keeping the low five bits turns a letter into its control code: 'V' is 86, and 86 & 31 is
      // 22, the key that record_command_for_repeat takes as the request to repeat.
      if (prompt_for_key("CTRL: ", &key)) key &= 31;
    }

    if (translate && pending_keymap_keys < 0) {
      const char *action = active_keymap_action(key);
      if (action) {
        queue_keymap_action(action);
        continue;
      }
    }
    if (key == 0) continue;
    break;
  }

  // strchr also matches the terminator, so a zero key has to be excluded. A count the player gave
  // is kept.
  if (option_on(OPTION_ALWAYS_REPEAT) && argument <= 0 && key < 128 && key && std::strchr("TBDoc+", key)) {
    argument = 99;
  }
  if (store_mode) {
    // Done before the inscription check, so in a store the check looks for 'g' or 'd' and not for
    // the key typed.
    if (key == 'm' || key == 'p') key = 'g';
    if (key == 's') key = 'd';
  }
  key = confirm_inscribed_command(key);
  command = static_cast<int16_t>(key);
  erase_top_line();
}

// --- Command menus -------------------------------------------------------------------------

void clear_command_menus() {
  for (int m = 0; m < COMMAND_MENU_COUNT; m++) {
    for (int e = 0; e < COMMAND_MENU_ENTRIES; e++) {
      free_string(command_menu_entry[m][e].text);
      command_menu_entry[m][e] = command_menu_entry_record{nullptr, 0, false};
    }
    command_menu_counts[m] = 0;
  }
  for (int i = 0; i < command_menu_override_count; i++) {
    free_string(command_menu_override[i].text);
    command_menu_override[i].text = nullptr;
  }
  command_menu_override_count = 0;
}

const char *command_menu_item_text(int entry, int menu) {
  if (menu < 0 || menu >= COMMAND_MENU_COUNT || entry < 0 || entry >= COMMAND_MENU_ENTRIES) return "";
  for (int i = 0; i < command_menu_override_count; i++) {
    const command_menu_override_record &o = command_menu_override[i];
    // The class is compared on each call, so no text is cached. The first matching override wins,
    // and one without text shows as empty instead of falling back to the entry's own text.
    if (o.menu == menu && o.entry == entry && o.kind == 1 && o.value == *interface_links.player_class) {
      return o.text ? o.text : "";
    }
  }
  const char *text = command_menu_entry[menu][entry].text;
  return text ? text : "";
}

int show_command_menu() {
  if (command_menu_counts[0] == 0) return 13;
  // A full main menu takes 8 rows: 13 to 20 when player_row is 10 or less, otherwise 2 to 9.
  int top = *interface_links.player_row <= 10 ? 13 : 2;
  int left = 15;
  erase_top_line();
  save_screen();

  int menu = 0;
  int current = 0;
  int remembered = 0;
  int result = KEY_ESCAPE;
  for (;;) {
    const char *texts[COMMAND_MENU_ENTRIES];
    int count = command_menu_counts[menu];
    for (int i = 0; i < count; i++) texts[i] = command_menu_item_text(i, menu);
    int choice = choose_from_two_column_box(count, top, left, texts, current);
    // Entry 0 is not a choice: picking it has the same effect as Escape, closing the main menu or
    // leaving a submenu.
    if (choice > 0) {
      const command_menu_entry_record &entry = command_menu_entry[menu][choice];
      if (entry.is_command) {
        result = entry.key;
        break;
      }
      int submenu = entry.key;
      // An entry that names no filled submenu keeps the same box open with the mark on it.
      if (submenu >= 1 && submenu < COMMAND_MENU_COUNT && command_menu_counts[submenu] > 0) {
        remembered = choice;
        menu = submenu;
        top += 2;
        left += 8;
        current = 0;
      } else {
        current = choice;
      }
      continue;
    }
    if (menu == 0) {
      result = KEY_ESCAPE;
      break;
    }
    // Back to the main menu: the submenu's box disappears.
    top -= 2;
    left -= 8;
    menu = 0;
    current = remembered;
    // The restore takes the boxes off the screen, and the new save keeps the nesting level that
    // the final restore expects.
    restore_screen();
    save_screen();
  }

  restore_screen();
  // With this at 0, read_command does not look the returned key up in the keymap, so a menu entry
  // stands for the command itself.
  if (pending_keymap_keys < 0) {
    keymap_key_buffer[0] = 0;
    pending_keymap_keys = 0;
  }
  return result;
}
