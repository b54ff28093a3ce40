// The memory terminal: recording hooks, a display image and a scripted key input on a
// fake clock.
#include "terminal/memory_term.h"

#include <cstdio>
#include <cstring>

#include "support/memory.h"

// Stands in for a real screen and keyboard. The hooks find their memory_term through current_term,
// so a memory terminal must be current when they run; they record each call as it was asked for
// and keep a cell-by-cell image of what was drawn. Keys come from a timed script: event requests
// move due keys into the key queue, and a wait pushes the fake clock forward instead of sleeping.
// The image can then be compared with what the terminal's current screen says should be visible.
static memory_term *current_memory() { return memory_term_of(current_term); }

// Takes the call by move, so the caller must not use it afterwards. Turning recording off drops
// the call only; the display, the counters and the clock still change.
static void record(memory_term *memory, memory_term_call &&call) {
  if (memory->recording) memory->calls.push_back(std::move(call));
}

// ---------------------------------------------------------------------------------------
// The display image

static memory_term_cell *display_row(memory_term *memory, int row) {
  return memory->display.data() + (size_t)row * (size_t)memory->display_width;
}

static void resize_display(memory_term *memory, int width, int height) {
  memory->display_width = width;
  memory->display_height = height;
  memory->display.assign((size_t)width * (size_t)height,
                         memory_term_cell{MEMORY_CELL_BLANK, 0, ' ', 0, 0});
}

// After cells first..last of a row were drawn over, a double-byte character that had
// only one of its halves inside is left broken.
static void break_neighbours(memory_term *memory, int row, int first, int last) {
  // Runs after the drawing. If a character lies in columns 4-5 and a wipe covers only 5, column 4
  // still holds a first half and becomes broken.
  memory_term_cell *cells = display_row(memory, row);
  if (first > 0 && cells[first - 1].kind == MEMORY_CELL_FIRST_HALF)
    cells[first - 1].kind = MEMORY_CELL_BROKEN;
  if (last + 1 < memory->display_width && cells[last + 1].kind == MEMORY_CELL_SECOND_HALF)
    cells[last + 1].kind = MEMORY_CELL_BROKEN;
}

// Clips a call's cells to the display; false when nothing of it lies inside.
static bool clip(const memory_term *memory, int column, int row, int *count) {
  if (row < 0 || row >= memory->display_height || column < 0 || column >= memory->display_width)
    return false;
  // Cuts only on the right: column 78 of 80 with a count of 5 leaves 2. A negative column rejects
  // the whole call, so index 0 of the caller's arrays still belongs to column.
  if (*count > memory->display_width - column) *count = memory->display_width - column;
  return *count > 0;
}

// ---------------------------------------------------------------------------------------
// Hooks

static int memory_user_hook(int number) {
  memory_term *memory = current_memory();
  memory_term_call call;
  call.kind = MEMORY_TERM_USER;
  call.value = number;
  record(memory, std::move(call));
  return memory->user_result;
}

// Draws text as the front end does: a lead byte takes the byte after it (even one past
// the count, never past the row) as one character two cells wide; a lead byte in the last
// column shows as a blank.  As in the terminal, a tile attribute (bit 7) has no lead bytes.
static void memory_text_hook(int column, int row, int count, uint8_t attribute, const char *bytes) {
  memory_term *memory = current_memory();
  memory_term_call call;
  call.kind = MEMORY_TERM_TEXT;
  call.column = column;
  call.row = row;
  call.count = count;
  call.attribute = attribute;
  int width = memory->term.width;
  call.bytes.assign(bytes, (size_t)count);
  // Keeps the byte after the run so that memory_term_cells_drawn can tell whether a final lead
  // byte had a partner; at the end of the row it is not read.
  call.next_byte = column + count < width ? (uint8_t)bytes[count] : 0;
  record(memory, std::move(call));

  // limit only serves the test for lying outside. The loop keeps the full count and checks the row
  // edge itself, since a final lead byte may draw one cell beyond the count.
  int limit = count;
  if (!clip(memory, column, row, &limit)) return;
  memory_term_cell *cells = display_row(memory, row);
  int x = column, i = 0;
  while (i < count && x < memory->display_width) {
    char byte = bytes[i];
    if (!(attribute & 0x80) && term_lead_byte(byte)) {
      if (x + 1 < memory->display_width && x + 1 < width) {
        cells[x] = memory_term_cell{MEMORY_CELL_FIRST_HALF, attribute, byte, 0, 0};
        cells[x + 1] = memory_term_cell{MEMORY_CELL_SECOND_HALF, attribute, bytes[i + 1], 0, 0};
        x += 2;
        i += 2;
        continue;
      }
      byte = ' ';
    }
    cells[x] = memory_term_cell{MEMORY_CELL_TEXT, attribute, byte, 0, 0};
    x++;
    i++;
  }
  // x is one past the last cell really written: a single lead byte at column 10 with a count of 1
  // ends with x at 12, so columns 9 and 12 are examined.
  if (x > column) break_neighbours(memory, row, column, x - 1);
}

static void memory_wipe_hook(int column, int row, int count) {
  memory_term *memory = current_memory();
  memory_term_call call;
  call.kind = MEMORY_TERM_WIPE;
  call.column = column;
  call.row = row;
  call.count = count;
  record(memory, std::move(call));
  if (!clip(memory, column, row, &count)) return;
  memory_term_cell *cells = display_row(memory, row);
  for (int x = column; x < column + count; x++)
    cells[x] = memory_term_cell{MEMORY_CELL_BLANK, 0, ' ', 0, 0};
  break_neighbours(memory, row, column, column + count - 1);
}

static void memory_picture_hook(int column, int row, int count, const uint8_t *attributes,
                                const char *characters, const uint8_t *terrain_attributes,
                                const char *terrain_characters) {
  memory_term *memory = current_memory();
  memory_term_call call;
  call.kind = MEMORY_TERM_PICTURE;
  call.column = column;
  call.row = row;
  call.count = count;
  call.attributes.assign(attributes, attributes + count);
  call.bytes.assign(characters, (size_t)count);
  call.terrain_attributes.assign(terrain_attributes, terrain_attributes + count);
  call.terrain_characters.assign(terrain_characters, (size_t)count);
  record(memory, std::move(call));
  if (!clip(memory, column, row, &count)) return;
  memory_term_cell *cells = display_row(memory, row);
  for (int i = 0; i < count; i++)
    cells[column + i] = memory_term_cell{MEMORY_CELL_PICTURE, attributes[i], characters[i],
                                         terrain_attributes[i], terrain_characters[i]};
  int last = column + count - 1;
  // A tile with a filler after it is a big tile, drawn two cells wide.
  const term_record *term = &memory->term;
  // Looks for the filler in current_screen, so the screen must already hold the new tile when the
  // hook runs. For a count of 1 at column 10 with a filler at 11, last becomes 11 and
  // break_neighbours checks column 12.
  if (!term->always_picture && last + 1 < memory->display_width && last + 1 < term->width &&
      term->current_screen->attributes[row][last + 1] == TERM_FILLER &&
      (uint8_t)term->current_screen->characters[row][last + 1] == TERM_FILLER) {
    last++;
    cells[last] = memory_term_cell{MEMORY_CELL_PICTURE, TERM_FILLER, (char)TERM_FILLER, 0, 0};
  }
  break_neighbours(memory, row, column, last);
}

static void draw_cursor(memory_term_call_kind kind, int column, int row) {
  memory_term *memory = current_memory();
  memory_term_call call;
  call.kind = kind;
  call.column = column;
  call.row = row;
  record(memory, std::move(call));
  memory->cursor_column = column;
  memory->cursor_row = row;
  memory->cursor_big = kind == MEMORY_TERM_BIG_CURSOR;
}

static void memory_cursor_hook(int column, int row) { draw_cursor(MEMORY_TERM_CURSOR, column, row); }

static void memory_big_cursor_hook(int column, int row) {
  draw_cursor(MEMORY_TERM_BIG_CURSOR, column, row);
}

// Moves scripted keys whose time has come into the key queue.  Keys that do not fit wait
// for the next event, or, when the pending events are dispatched at once (a flush), are
// lost as a full queue loses them.
static int deliver_keys(memory_term *memory, bool dispatch_all = false) {
  int delivered = 0;
  // Looking at the front is enough because memory_term_type_after never gives a key an earlier
  // time than the one before it.
  while (!memory->script.empty() && memory->script.front().at <= memory->clock_ms) {
    // A nonzero result means the key was not queued. It stays at the front to keep the order,
    // unless dispatch_all is set, in which case it is removed and counted all the same.
    if (queue_term_key(memory->script.front().key) != 0 && !dispatch_all) break;
    memory->script.pop_front();
    delivered++;
  }
  return delivered;
}

// Waiting for an event: the clock moves on to the next scripted key; with none left the
// script is starved.
static void wait_for_keys(memory_term *memory) {
  if (deliver_keys(memory)) {
    memory->starved_waits = 0;
    return;
  }
  if (memory->script.empty()) {
    memory->starved_total++;
    if (++memory->starved_waits > memory->starve_limit)
      core("memory terminal: the game waits for keys and the script is used up");
    // The hook may type more keys; if it leaves the script empty an escape is typed, so front()
    // below has a key.
    if (memory->starved_hook) memory->starved_hook(memory);
    if (memory->script.empty()) memory_term_type(memory, "\x1b", 1);
  } else {
    memory->starved_waits = 0;
  }
  // With the clock at 200 and the next key at 500 the clock jumps to 500; it never runs backwards.
  if (memory->script.front().at > memory->clock_ms) memory->clock_ms = memory->script.front().at;
  deliver_keys(memory);
}

static int memory_extra_hook(int action, int value) {
  memory_term *memory = current_memory();
  memory_term_call call;
  call.kind = MEMORY_TERM_EXTRA;
  call.action = action;
  call.value = value;
  record(memory, std::move(call));
  if (action >= 0 && action < 16) memory->extra_counts[action]++;
  switch (action) {
    case TERM_EXTRA_EVENT:
      if (value)
        wait_for_keys(memory);
      else
        deliver_keys(memory);
      return 0;
    case TERM_EXTRA_FLUSH:
      deliver_keys(memory, true);
      return 0;
    case TERM_EXTRA_BORED:
      deliver_keys(memory);
      return 0;
    case TERM_EXTRA_CLEAR:
      // Takes the terminal's present size, so this is where the display follows a resize.
      resize_display(memory, memory->term.width, memory->term.height);
      return 0;
    case TERM_EXTRA_SOUND:
      return memory->sound_result;
    case TERM_EXTRA_DELAY:
      if (value > 0) memory->clock_ms += (uint64_t)value;
      return 0;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------------------
// Set-up

void memory_term_init(memory_term *memory, int width, int height, int key_queue_size) {
  init_term(&memory->term, width, height, key_queue_size);
  // Lets memory_term_of get from the term back to this object, which therefore must keep its
  // address while the term is in use.
  memory->term.owner = memory;
  memory->term.user_hook = memory_user_hook;
  memory->term.extra_hook = memory_extra_hook;
  memory->term.cursor_hook = memory_cursor_hook;
  memory->term.big_cursor_hook = memory_big_cursor_hook;
  memory->term.wipe_hook = memory_wipe_hook;
  memory->term.text_hook = memory_text_hook;
  memory->term.picture_hook = memory_picture_hook;
  resize_display(memory, memory->term.width, memory->term.height);
}

void memory_term_use_front_end_flags(memory_term *memory) {
  memory->term.soft_cursor = true;
  memory->term.high_bit_picture = true;
  memory->term.blank_attribute = 1;
  memory->term.blank_character = ' ';
}

void memory_term_nuke(memory_term *memory) { nuke_term(&memory->term); }

memory_term *memory_term_of(term_record *term) {
  // The text hook serves as the mark of a memory terminal, and owner is cast only after that test.
  // A term whose text_hook is replaced is no longer recognised.
  if (!term || term->text_hook != memory_text_hook) return nullptr;
  return (memory_term *)term->owner;
}

// ---------------------------------------------------------------------------------------
// Input script

void memory_term_type_after(memory_term *memory, int delay_ms, const char *keys, int count) {
  // New keys follow both the script so far and the present: with script_end 300, clock 500 and
  // delay 50 they are due at 550; with script_end 900, at 950.
  uint64_t at = memory->script_end > memory->clock_ms ? memory->script_end : memory->clock_ms;
  if (delay_ms > 0) at += (uint64_t)delay_ms;
  size_t length = count < 0 ? strlen(keys) : (size_t)count;
  for (size_t i = 0; i < length; i++) memory->script.push_back({keys[i], at});
  // Set even when no key was added, so a count of 0 with a delay puts a pause before the next
  // keys.
  memory->script_end = at;
}

void memory_term_type(memory_term *memory, const char *keys, int count) {
  memory_term_type_after(memory, 0, keys, count);
}

int memory_term_script_left(const memory_term *memory) { return (int)memory->script.size(); }

// ---------------------------------------------------------------------------------------
// Inspection

void memory_term_clear_calls(memory_term *memory) { memory->calls.clear(); }

// For extra calls action 0 means every action, so action 0 cannot be counted on its own. Calls
// made while recording was off are missing.
int memory_term_count_calls(const memory_term *memory, memory_term_call_kind kind, int action) {
  int count = 0;
  for (const memory_term_call &call : memory->calls)
    if (call.kind == kind && (kind != MEMORY_TERM_EXTRA || action == 0 || call.action == action))
      count++;
  return count;
}

int memory_term_cells_drawn(const memory_term *memory) {
  int cells = 0;
  for (const memory_term_call &call : memory->calls) {
    if (call.kind == MEMORY_TERM_WIPE || call.kind == MEMORY_TERM_PICTURE) cells += call.count;
    if (call.kind != MEMORY_TERM_TEXT) continue;
    // A run that ends in a lead byte draws its second byte too.
    int state = 0;
    // State 1 follows a lead byte and 2 its partner, so a partner that looks like a lead byte is
    // not taken for one. Lead, partner, lead gives 1, 2, 1, and a nonzero next_byte makes 3 + 1 =
    // 4 cells.
    for (char byte : call.bytes)
      state = state == 1 ? 2 : (!(call.attribute & 0x80) && term_lead_byte(byte) ? 1 : 0);
    cells += call.count + (state == 1 && call.next_byte ? 1 : 0);
  }
  return cells;
}

const memory_term_cell &memory_term_display_cell(const memory_term *memory, int column, int row) {
  return memory->display[(size_t)row * (size_t)memory->display_width + (size_t)column];
}

std::string memory_term_display_row(const memory_term *memory, int row) {
  std::string text;
  for (int x = 0; x < memory->display_width; x++) {
    const memory_term_cell &cell = memory_term_display_cell(memory, x, row);
    bool shown = cell.kind == MEMORY_CELL_TEXT || cell.kind == MEMORY_CELL_FIRST_HALF ||
                 cell.kind == MEMORY_CELL_SECOND_HALF;
    // Pictures and broken halves come out as blanks, so the string has one byte for each column.
    text += shown ? cell.character : ' ';
  }
  return text;
}

int memory_term_broken_cells(const memory_term *memory) {
  int broken = 0;
  for (const memory_term_cell &cell : memory->display) broken += cell.kind == MEMORY_CELL_BROKEN;
  return broken;
}

// A space in any colour counts as blank, and so does any character drawn with attribute 0, to
// agree with the blank test in memory_term_display_matches. A broken or half cell does not.
static bool cell_is_blank(const memory_term_cell &cell) {
  switch (cell.kind) {
    case MEMORY_CELL_BLANK:
      return true;
    case MEMORY_CELL_TEXT:
      return cell.character == ' ' || cell.attribute == 0;
    default:
      return false;
  }
}

static std::string describe(const char *what, int column, int row) {
  char text[96];
  snprintf(text, sizeof(text), "%s at column %d, row %d", what, column, row);
  return text;
}

bool memory_term_display_matches(const memory_term *memory, std::string *difference) {
  const term_record *term = &memory->term;
  const term_screen *screen = term->current_screen;
  // Catches the message when the caller passed null. difference is written only for the first
  // mismatch and keeps its old text on success.
  std::string unused;
  std::string &why = difference ? *difference : unused;
  if (memory->display_width != term->width || memory->display_height != term->height) {
    why = "the display has another size";
    return false;
  }
  for (int y = 0; y < term->height; y++) {
    for (int x = 0; x < term->width; x++) {
      if (term->icky_corner && y == term->height - 1 && x == term->width - 1) continue;
      const memory_term_cell &cell = memory_term_display_cell(memory, x, y);
      uint8_t attribute = screen->attributes[y][x];
      char character = screen->characters[y][x];
      uint8_t pairs = screen->pair_flags[y][x];
      // Tested first, so half a character fails even where the screen expects a blank.
      if (cell.kind == MEMORY_CELL_BROKEN) {
        why = describe("half a character", x, y);
        return false;
      }
      bool tile = (attribute & 0x80) && ((uint8_t)character & 0x80);
      if (term->always_picture || (term->high_bit_picture && tile)) {
        // The filler is the right half of the big tile before it and has no picture of its own to
        // compare.
        if (!term->always_picture && attribute == TERM_FILLER && (uint8_t)character == TERM_FILLER)
          continue;
        // A blank cell that a total erase left as it is.
        if (cell.kind == MEMORY_CELL_BLANK && attribute == term->blank_attribute &&
            character == term->blank_character)
          continue;
        if (cell.kind != MEMORY_CELL_PICTURE || cell.attribute != attribute ||
            cell.character != character ||
            cell.terrain_attribute != screen->terrain_attributes[y][x] ||
            cell.terrain_character != screen->terrain_characters[y][x]) {
          why = describe("a picture differs", x, y);
          return false;
        }
        continue;
      }
      // Attribute 0 makes any character blank unless always_text is set; then only a space or a
      // zero byte is.
      bool blank = character == ' ' || character == 0 || (attribute == 0 && !term->always_text);
      if (blank) {
        if (!cell_is_blank(cell)) {
          why = describe("a blank cell shows something", x, y);
          return false;
        }
        continue;
      }
      // pair_flags decides the kind, so a two-byte character drawn as two separate single cells
      // differs even when its bytes are right.
      memory_cell_kind kind = (pairs & TERM_PAIR_FIRST)    ? MEMORY_CELL_FIRST_HALF
                              : (pairs & TERM_PAIR_SECOND) ? MEMORY_CELL_SECOND_HALF
                                                           : MEMORY_CELL_TEXT;
      if (cell.kind != kind || cell.attribute != attribute || cell.character != character) {
        why = describe("a cell differs", x, y);
        return false;
      }
    }
  }
  return true;
}
