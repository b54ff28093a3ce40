// Screen text helpers, paragraph output, the choice box and the small shared tables.
#include "interface/screen_text.h"

#include <cmath>
#include <cstring>

#include "interface/keys.h"
#include "support/format.h"
#include "support/memory.h"
#include "support/sjis.h"
#include "terminal/term.h"

// --- Line helpers ------------------------------------------------------------------------

void move_cursor(int row, int col) { move_term_cursor(col, row); }

// The helpers here take the row before the column, while the terminal calls take the column first;
// swapping them still compiles.
void put_text(const char *text, int row, int col) { put_term_text(col, row, -1, 1, text); }

void put_colored_text(uint8_t attr, const char *text, int row, int col) {
  put_term_text(col, row, -1, attr, text);
}

void print_line(const char *text, int row, int col) { print_colored_line(1, text, row, col); }

void print_colored_line(uint8_t attr, const char *text, int row, int col) {
  // Erasing from col onward removes the tail of a longer earlier text. What stands left of col
  // stays.
  erase_term_span(col, row, 255);
  put_term_text(col, row, -1, attr, text);
}

void clear_rows_from(int row) {
  int width = 0, height = 0;
  get_term_size(&width, &height);
  // A negative row starts at the top, and a row at or below the bottom erases nothing.
  for (int r = row < 0 ? 0 : row; r < height; r++) erase_term_span(0, r, 255);
}

void wait_for_key_line(int row) {
  print_line("", row, 0);
  put_text("[ 何かキーを押して下さい ]", row, 26);
  // The key is thrown away. The row is blanked before and after, so whatever stood on it is lost.
  read_key();
  print_line("", row, 0);
}

// --- Text output ---------------------------------------------------------------------------

text_out_function text_out_hook = text_out_to_screen;
// While this is null, text_out_to_file still builds and breaks lines but writes none of them.
std::FILE *text_out_file = nullptr;
// A value outside 1 to width - 1, such as this 0, makes text_out_to_screen use the whole terminal
// width.
int text_out_wrap = 0;
int text_out_indent = 0;

void text_out_colored(uint8_t attr, const char *text) {
  if (text_out_hook && text) text_out_hook(attr, text);
}

void text_out_plain(const char *text) { text_out_colored(1, text); }

namespace {

// One character of paragraph text: both bytes of a double-byte character, or one byte (an
// unprintable one as a blank). Returns the bytes taken from the text.
int next_text_char(const char *s, char ch[2]) {
  // A lead byte right before the terminator is not paired, so callers cannot step past the end of
  // the text; it becomes one blank.
  if (is_sjis_lead_byte(s[0]) && s[1]) {
    ch[0] = s[0];
    ch[1] = s[1];
    return 2;
  }
  // Compared as unsigned, since a plain char above 127 may be negative and would fail the range
  // tests.
  unsigned char b = static_cast<unsigned char>(s[0]);
  bool printable = (b >= 32 && b < 127) || (b >= 0xA0 && b <= 0xDF);
  ch[0] = printable ? s[0] : ' ';
  ch[1] = 0;
  return 1;
}

// Whether the double-byte character in the cell at col (and col + 1) may begin a line.
bool cell_may_begin_line(int col, int row) {
  uint8_t attr = 0;
  char pair[2] = {0, 0};
  // Each half of the character lies in its own cell, so two reads are needed to put it together.
  get_term_cell(col, row, &attr, &pair[0]);
  get_term_cell(col + 1, row, &attr, &pair[1]);
  return !is_line_start_forbidden_char(pair);
}

// The column before which a line that cannot take the character at x is broken, searching
// the row leftwards for the start of the word; -1 when there is no such place.
int find_screen_break(int x, int y, bool current_is_double) {
  // Stays -1 when the cell just left of x is a blank or ends a double-byte character before a
  // single-byte one. Nothing has to be carried then.
  int candidate = -1;
  bool right_is_double = current_is_double;
  for (int col = x - 1; col >= 0; col--) {
    uint8_t attr = 0, pairs = 0;
    char c = 0;
    get_term_cell_pairs(col, y, &attr, &c, &pairs);
    if (pairs & TERM_PAIR_SECOND) {
      // A second half says nothing alone. If the character to its right is double-byte too, the
      // search goes on to the first half; otherwise a single-byte word begins right after it and
      // the break is found.
      if (right_is_double) continue;
      break;
    }
    // With "ab cde" on the row and x at 6, the search passes columns 5, 4 and 3 and stops at the
    // blank in column 2, so the break is 3.
    if (c == ' ') break;
    candidate = col;
    // An opening parenthesis moves to the next line together with the word behind it.
    if (col == 0 || c == '(') break;
    bool first_half = (pairs & TERM_PAIR_FIRST) != 0;
    // A character that must not begin a line is passed over, and the search goes on to the left
    // for one that may.
    if (first_half && cell_may_begin_line(col, y)) break;
    right_is_double = first_half;
  }
  return candidate;
}

}  // namespace

void text_out_to_screen(uint8_t attr, const char *text) {
  if (!current_term || !text) return;
  int width = 0, height = 0;
  get_term_size(&width, &height);
  int wrap = (text_out_wrap >= 1 && text_out_wrap <= width - 1) ? text_out_wrap : width;
  int x = 0, y = 0;
  // Output goes on from the cursor, and the cursor is left at the end below, so calls in different
  // colors join into one paragraph.
  get_term_cursor(&x, &y);

  for (const char *s = text; *s;) {
    if (*s == '\n') {
      s++;
      x = text_out_indent;
      y++;
      erase_term_span(x, y, 255);
      continue;
    }
    char ch[2];
    int length = next_text_char(s, ch);
    s += length;
    bool is_double = length == 2;
    // The last column before the wrap stays free. At wrap 80 a single-byte character goes as far
    // as column 78, and a double-byte one starts at 77 at the latest.
    bool fits = is_double ? x < wrap - 2 : x < wrap - 1;
    // A blank that does not fit starts no new line; it hangs at the edge, so the next line does
    // not begin with it.
    if (!fits && !(length == 1 && ch[0] == ' ')) {
      int brk = x;
      // A double-byte character that may begin a line simply moves down alone. Only single-byte
      // text and characters barred from a line start need the search for a word to take along.
      if (x < wrap && (!is_double || is_line_start_forbidden_char(ch))) {
        brk = find_screen_break(x, y, is_double);
        // A word that fills its whole line (it starts at column 0 or at the indent of a
        // continuation line) is cut at the wrap column instead of moving on for ever.
        if (brk <= 0 || brk <= text_out_indent) brk = wrap;
      }
      // Carry the characters from the break to the next line.
      char carried[256];
      uint8_t carried_attrs[256];
      int carried_count = 0;
      for (int col = brk; col < x && carried_count < 256; col++) {
        // The start of the word may have been drawn by an earlier call in another color, so
        // characters and colors are read back from the screen. This has to happen before the row
        // is erased.
        get_term_cell(col, y, &carried_attrs[carried_count], &carried[carried_count]);
        carried_count++;
      }
      erase_term_span(brk, y, 255);
      y++;
      x = text_out_indent;
      erase_term_span(x, y, 255);
      for (int i = 0; i < carried_count;) {
        // Both halves of a double-byte character go out in one call, so they are not drawn apart.
        int n = (is_sjis_lead_byte(carried[i]) && i + 1 < carried_count) ? 2 : 1;
        put_term_text(x, y, n, carried_attrs[i], carried + i);
        x += n;
        i += n;
      }
    }
    put_term_text(x, y, length, attr, ch);
    x += length;
    // Blanks hanging past the edge hold x at wrap, and the next visible character then starts a
    // new line without carrying anything.
    if (x > wrap) x = wrap;
  }
  if (x < width && y < height) move_term_cursor(x, y);
}

namespace {

// The line the file writer is building.
struct file_line_state {
  char text[256];
  int length;
  int break_at;       // the last allowed break, -1 when none
  bool after_double;  // the last character was double-byte
};
// Kept between calls, so a word or line may arrive in pieces. The unfinished line is not written
// until later text overflows it or a newline comes, so output has to end with a newline.
file_line_state file_line = {{0}, 0, -1, false};

// Whether the last character of the first length bytes of text is double-byte.
bool ends_in_double(const char *text, int length) {
  // The walk starts at the front because the last byte alone does not tell: a second half can have
  // the code of an ASCII letter.
  bool last_double = false;
  for (int i = 0; i < length;) {
    last_double = is_sjis_lead_byte(text[i]) && i + 1 < length;
    i += last_double ? 2 : 1;
  }
  return last_double;
}

}  // namespace

void text_out_to_file(uint8_t, const char *text) {
  if (!text) return;
  int indent = text_out_indent > 0 ? text_out_indent : 0;
  // The indent counts toward the 75 columns: an indent of 5 leaves 70 bytes of text.
  int limit = 75 - indent;
  if (limit < 2) limit = 2;
  file_line_state &line = file_line;

  for (const char *s = text; *s;) {
    bool newline = *s == '\n';
    char ch[2] = {'\n', 0};
    int length = newline ? 1 : next_text_char(s, ch);
    s += length;
    bool is_double = length == 2;
    bool blank = !newline && !is_double && ch[0] == ' ';
    bool may_begin = is_double && !is_line_start_forbidden_char(ch);

    // Three things close a line: a newline, a character that no longer fits, and a blank close to
    // the limit. At limit 75 a blank closes it from length 73 on.
    if (newline || line.length + length > limit || (blank && line.length >= limit - 2)) {
      // The line ends here when the arriving character may start the next one; otherwise
      // the word after the last break goes on to the next line.
      int end = line.length;
      // With 75 bytes held, a break at 70 and a letter arriving, bytes 0 to 69 are written, the
      // blank at 70 is skipped and the last 4 bytes open the next line. Without a break the word
      // is cut at the limit.
      if (line.break_at > 0 && !(newline || blank || may_begin)) end = line.break_at;
      if (text_out_file) std::fprintf(text_out_file, "%*s%.*s\n", indent, "", end, line.text);
      int start = end;
      if (start < line.length && line.text[start] == ' ') start++;
      std::memmove(line.text, line.text + start, static_cast<std::size_t>(line.length - start));
      line.length -= start;
      line.break_at = -1;
      // Worked out again, because only the tail moved to the front is left.
      line.after_double = ends_in_double(line.text, line.length);
      // The newline or blank was used up by the break; any other character still has to be added
      // to the new line.
      if (newline || blank) continue;
    }
    if (newline) continue;
    if (line.length + length >= static_cast<int>(sizeof line.text)) continue;
    // Noted before the character is added, so the break lies in front of it. It can be in front of
    // a blank, in front of a double-byte character that may begin a line, or behind any
    // double-byte one.
    if ((blank || may_begin || line.after_double) && line.length > 0) line.break_at = line.length;
    std::memcpy(line.text + line.length, ch, static_cast<std::size_t>(length));
    line.length += length;
    line.after_double = is_double;
  }
}

// --- Choice box ----------------------------------------------------------------------------

int choose_from_two_column_box(int count, int top, int left, const char *const *texts, int start) {
  if (count <= 0) return -1;
  // Entries run left, right, then down. Five of them take 3 rows, and entry 3 stands in the second
  // row on the right.
  int rows = (count + 1) / 2;
  put_text("+----------------------------------------------------+", top, left);
  for (int r = 0; r < rows; r++) put_text("|                                                    |", top + 1 + r, left);
  put_text("+----------------------------------------------------+", top + 1 + rows, left);
  for (int i = 0; i < count; i++) {
    // A null text leaves its place blank, but the mark can still stop there.
    if (texts[i]) put_text(texts[i], i / 2 + top + 1, left + (i % 2 ? 28 : 4));
  }

  int current = (start >= 0 && start < count) ? start : 0;
  for (;;) {
    int row = current / 2 + top + 1;
    int col = left + (current % 2 ? 26 : 2);
    put_text("》", row, col);
    // Drawing the mark moves the terminal cursor, so it is put back on the player's grid before
    // each wait.
    if (interface_links.move_cursor_to_grid)
      interface_links.move_cursor_to_grid(*interface_links.player_row, *interface_links.player_col);
    int key = read_key();
    // Erased before the key is handled, because current may change and the old place would then be
    // lost.
    put_text("  ", row, col);

    switch (key) {
      case ' ': case 13: case 'X': case 'x':
        return current;
      case KEY_ESCAPE: case '0': case 'Z': case 'z':
        return -1;
      case '2': case 'J': case 'j':
        // Past the bottom the mark returns to the top of its own column: with 5 entries, 3 goes to
        // 1 and 4 goes to 0.
        current = current + 2 < count ? current + 2 : current % 2;
        break;
      case '8': case 'K': case 'k':
        if (current - 2 >= 0) {
          current -= 2;
        } else {
          int last = count - 1;
          // The last entry may lie in the other column, and then the one before it is taken: with
          // 5 entries, going up from 1 leads to 3.
          if (last % 2 != current % 2) last--;
          current = last;
        }
        break;
      case '4': case '6': case 'H': case 'L': case 'h': case 'l':
        // Left and right both switch columns. A last entry alone on its row has no right neighbor,
        // so 4 of 5 goes to 3, while a single entry stays put.
        if (current % 2 == 1 || current == count - 1) {
          if (current > 0) current--;
        } else {
          current++;
        }
        break;
      default:
        break;
    }
  }
}

// --- Small tables --------------------------------------------------------------------------

bool is_vowel(int character) {
  switch (character) {
    case 'a': case 'e': case 'i': case 'o': case 'u':
    case 'A': case 'E': case 'I': case 'O': case 'U':
      return true;
    default:
      return false;
  }
}

int color_letter_to_index(int letter) {
  // The place of a letter is its color index, in the order of the name tables: 'r' is 4, 赤. Case
  // matters, since 'R' is 12.
  static const char letters[] = "dwsorgbuDWvyRGBU";
  for (int i = 0; i < 16; i++) {
    if (letters[i] == letter) return i;
  }
  return -1;
}

const char *const color_names[16] = {
    "黒", "白", "青灰色", "オレンジ", "赤", "緑", "青", "琥珀色",
    "灰色", "明青灰色", "紫", "黄", "明るい赤", "明るい緑", "明るい青", "明琥珀色"};

const char *const color_names_english[16] = {
    "Dark", "White", "Slate", "Orange", "Red", "Green", "Blue", "Umber",
    "L.Dark", "L.Slate", "Violet", "Yellow", "L.Red", "L.Green", "L.Blue", "L.Umber"};

const char *color_index_to_name(int attr) {
  // Only shaded names use this buffer, and the next such call overwrites it, so a caller has to
  // copy a name it wants to keep. Attribute 20 gives shade 1 of color 4, "赤1".
  static char name[25];
  int shade = (attr >> 4) & 7;
  if (shade == 0) return color_names[attr & 15];
  format_bounded(name, sizeof name, "%s%d", color_names[attr & 15], shade);
  return name;
}

// The shade bits are dropped, so 4 and 20 both give "Red".
const char *color_index_to_english_name(int attr) { return color_names_english[attr & 15]; }

int color_name_to_index(const char *text) {
  if (!text || !text[0]) return -1;
  int color = color_letter_to_index(static_cast<unsigned char>(text[0]));
  if (color < 0) return -1;
  int shade = 0;
  for (const char *p = text + 1; *p; p++) {
    if (*p < '0' || *p > '9') return -1;
    shade = shade * 10 + (*p - '0');
    // Checked after each digit, so a long number fails early and cannot overflow. "r3" gives 3 *
    // 16 + 4 = 52, and "r8" gives -1.
    if (shade > 7) return -1;
  }
  return shade * 16 + color;
}

// Holds the last command key first and the answers given to it after that. position is the next
// value to replay, and count is the end of the recorded ones.
repeat_buffer_record repeat_buffer;

int push_repeat_key(int value) {
  // A full buffer drops the value and leaves the count as it was.
  if (repeat_buffer.count < REPEAT_BUFFER_SIZE) {
    repeat_buffer.values[repeat_buffer.count++] = value;
    // Moving the position to the end means a value just recorded is not pulled again by the next
    // prompt; replay needs the position set back first.
    repeat_buffer.position = repeat_buffer.count;
  }
  return repeat_buffer.count;
}

bool pull_repeat_key(int *value) {
  // When nothing is left to replay, value is not written and the caller has to ask the player.
  if (repeat_buffer.position >= repeat_buffer.count) return false;
  *value = repeat_buffer.values[repeat_buffer.position++];
  return true;
}

void rewind_repeat_buffer() {
  if (repeat_buffer.position > 0) repeat_buffer.position--;
  // The value before the position and everything behind it are dropped: position 2 of 3 becomes 1
  // of 1.
  repeat_buffer.count = repeat_buffer.position;
}

void record_command_for_repeat() {
  int16_t &key = *interface_links.command_key;
  // These keys are no commands to repeat, so they leave the earlier recording intact.
  if (key == 10 || key == 13 || key == KEY_ESCAPE || key == ' ') return;
  if (key == 22) {
    repeat_buffer.position = 0;
    int first = 0;
    // The recorded command replaces ^V in command_key, and the prompts it opens then pull the
    // values that follow. With nothing recorded the key stays 22.
    if (pull_repeat_key(&first)) key = static_cast<int16_t>(first);
    return;
  }
  // A new command starts a new recording, so answers to the previous one cannot leak into its
  // replay.
  repeat_buffer.count = repeat_buffer.position = 0;
  push_repeat_key(key);
}

uint8_t gamma_table[256];

const int16_t gamma_helper_table[256] = {
    0, -1420, -1242, -1138, -1065, -1008, -961, -921, -887, -857, -830, -806, -783, -763, -744, -726,
    -710, -694, -680, -666, -653, -640, -628, -617, -606, -596, -585, -576, -567, -577, -549, -540,
    -532, -524, -517, -509, -502, -495, -488, -482, -475, -469, -463, -457, -451, -455, -439, -434,
    -429, -423, -418, -413, -408, -403, -398, -394, -389, -385, -380, -376, -371, -367, -363, -359,
    -355, -351, -347, -343, -339, -336, -332, -328, -325, -321, -318, -314, -311, -308, -304, -301,
    -298, -295, -291, -288, -285, -282, -279, -276, -273, -270, -268, -265, -262, -259, -256, -254,
    -251, -248, -246, -243, -241, -238, -236, -233, -231, -228, -226, -223, -221, -219, -216, -214,
    -212, -209, -207, -205, -203, -200, -198, -196, -194, -192, -190, -188, -186, -184, -181, -179,
    -177, -175, -173, -172, -170, -168, -166, -164, -162, -160, -158, -156, -155, -153, -151, -149,
    -147, -146, -144, -142, -140, -139, -137, -135, -133, -132, -130, -128, -127, -125, -124, -122,
    -120, -119, -117, -116, -114, -112, -111, -109, -108, -106, -105, -103, -102, -100, -99, -97,
    -96, -94, -93, -92, -90, -89, -87, -86, -85, -83, -82, -80, -79, -78, -76, -75,
    -74, -72, -71, -70, -68, -67, -66, -64, -63, -62, -61, -59, -58, -57, -56, -54,
    -53, -52, -51, -49, -48, -47, -46, -45, -43, -42, -41, -40, -39, -38, -36, -35,
    -34, -33, -32, -31, -30, -29, -27, -26, -25, -24, -23, -22, -21, -20, -19, -18,
    -17, -15, -14, -13, -12, -11, -10, -9, -8, -7, -6, -5, -4, -3, -2, -1};

void build_gamma_table(int gamma) {
  // The ends are fixed by hand. The loop covers 1 to 254, so entry 0 of the helper table, where no
  // logarithm exists, is not used.
  gamma_table[0] = 0;
  gamma_table[255] = 255;
  for (int i = 1; i < 255; i++) {
    // The exponential series of b / 65536, where b is (gamma - 256) times 256 ln(i / 256).
    int64_t b = static_cast<int64_t>(gamma - 256) * gamma_helper_table[i];
    int64_t sum = 65536;
    int64_t term = b;
    bool overflow = false;
    // A gamma of 256 makes b zero, so the loop does not run and each entry maps to itself. With
    // gamma 512 and i = 128, b is 256 * -177 = -45312, the sum ends at 32838 and the entry becomes
    // 128 * 128 / 256 = 64.
    for (int64_t k = 1; term != 0;) {
      sum += term;
      k++;
      int64_t product = 0;
      // The division by 65536 is split into two steps of 256, which keeps the product smaller and
      // still some of the precision.
      if (__builtin_mul_overflow(term / 256, b, &product)) {
        overflow = true;
        break;
      }
      term = product / (256 * k);
    }
    int64_t value;
    if (overflow) {
      // Only a huge gamma gets here; the series then stands for a value near zero.
      value = std::llround(i * std::exp(static_cast<double>(b) / 65536.0));
    } else {
      value = ((sum / 256) * i) / 256;
    }
    // A gamma below 256 brightens and can pass 255, so the result is clamped before it is narrowed
    // to a byte.
    gamma_table[i] = static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
  }
}

void init_text_buffer(text_gap_buffer *buffer, const char *initial, int capacity) {
  if (capacity < 1) capacity = 1;
  buffer->storage = static_cast<char *>(alloc_memory(static_cast<std::size_t>(capacity)));
  std::memset(buffer->storage, 0, static_cast<std::size_t>(capacity));
  // The last byte lies outside both text and gap. Capacity 10 with "abc" gives before 3, gap 6 and
  // end 9; text behind the gap would run from before + gap up to end.
  buffer->end = capacity - 1;
  std::size_t length = initial ? std::strlen(initial) : 0;
  if (length > static_cast<std::size_t>(buffer->end)) {
    // Initial text that is too long is cut between characters and leaves little or no gap.
    length = sjis_safe_cut_length(initial, static_cast<std::size_t>(buffer->end));
  }
  if (length) std::memcpy(buffer->storage, initial, length);
  buffer->before = static_cast<int>(length);
  buffer->gap = capacity - buffer->before - 1;
}

void free_text_buffer(text_gap_buffer *buffer) {
  buffer->storage = static_cast<char *>(free_memory(buffer->storage));
  // With all counts at 0, adding a character is refused and copying out gives an empty string, so
  // the null storage is not touched.
  buffer->before = buffer->gap = buffer->end = 0;
}

int text_buffer_add_char(text_gap_buffer *buffer, char character) {
  // The buffer does not grow: once the gap is used up, the byte is refused and 0 is returned.
  if (buffer->gap <= 0) return 0;
  buffer->storage[buffer->before++] = character;
  buffer->gap--;
  return 1;
}

int text_buffer_add_text(text_gap_buffer *buffer, const char *text, int count) {
  int taken = 0;
  // A negative count takes the text up to its terminator, and the terminator also ends a count
  // that is too large. A result below the length asked for means the gap ran out.
  for (; text[taken] && (count < 0 || taken < count); taken++) {
    if (!text_buffer_add_char(buffer, text[taken])) break;
  }
  return taken;
}

void text_buffer_copy_out(const text_gap_buffer *buffer, char *destination, std::size_t size) {
  if (size == 0) return;
  std::size_t written = 0;
  auto copy = [&](int from, int to) {
    // Stops one byte short of size, which leaves room for the terminator.
    for (int i = from; i < to && written + 1 < size; i++) destination[written++] = buffer->storage[i];
  };
  copy(0, buffer->before);
  copy(buffer->before + buffer->gap, buffer->end);
  // If the space ran out in the middle of a double-byte character, its lone first half is removed.
  written = sjis_safe_cut_length(destination, written);
  destination[written] = 0;
}
