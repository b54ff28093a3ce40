// The string table and the message log.
#include "interface/message_log.h"

#include <cstring>

#include "support/format.h"
#include "support/memory.h"

// --- String table ----------------------------------------------------------------------

string_table_record string_table = {nullptr, 1};

void init_string_table() {
  free_string_table();
  string_table.entries = static_cast<char **>(alloc_memory(STRING_TABLE_SIZE * sizeof(char *)));
  for (int i = 0; i < STRING_TABLE_SIZE; i++) string_table.entries[i] = nullptr;
  string_table.count = 1;
}

void free_string_table() {
  if (string_table.entries) {
    for (int i = 1; i < string_table.count; i++) free_string(string_table.entries[i]);
    free_memory(string_table.entries);
  }
  string_table.entries = nullptr;
  string_table.count = 1;
}

int intern_string(const char *text) {
  if (!text || !string_table.entries) return 0;
  for (int i = 1; i < string_table.count; i++) {
    if (texts_equal(string_table.entries[i], text)) return i;
  }
  if (string_table.count >= STRING_TABLE_SIZE) return 0;
  int index = string_table.count++;
  string_table.entries[index] = duplicate_string(text);
  return index;
}

const char *interned_string(int index) {
  if (!string_table.entries || index < 1 || index >= string_table.count) return nullptr;
  return string_table.entries[index];
}

// --- Message log -------------------------------------------------------------------------

const char *const message_type_names[MESSAGE_TYPE_COUNT] = {
    "",         "hit",      "miss",     "flee",   "drop",     "kill",     "level",
    "death",    "study",    "teleport", "shoot",  "quaff",    "zap",      "walk",
    "tpother",  "hitwall",  "eat",      "store1", "store2",   "store3",   "store4",
    "dig",      "opendoor", "shutdoor", "tplevel", "bell",    "nothing_to_open",
    "lockpick_fail", "stairs", "hitpoint_warn"};

message_log_record message_log = {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, MESSAGE_LOG_TEXT_SIZE};
uint8_t message_type_colors[MESSAGE_TYPE_COUNT];

namespace {

// Texts at most this far behind the head may be shared by a new equal message, and the
// reclaim mark moves in steps of this size.
constexpr int SHARE_WINDOW = 8192;

constexpr uint16_t entry_after(uint16_t entry) { return (entry + 1) % MESSAGE_LOG_ENTRIES; }

// Makes the entry at next live and advances next, dropping the oldest entry when the entry
// ring is full.
void push_entry(uint16_t offset, int type) {
  message_log_record &log = message_log;
  log.text_offsets[log.next] = offset;
  log.types[log.next] = static_cast<int16_t>(type);
  log.counts[log.next] = 1;
  log.next = entry_after(log.next);
  if (log.next == log.oldest) log.oldest = entry_after(log.oldest);
}

// Drops every live entry from the oldest through the newest one whose text starts in
// [low, high). Shared texts make offsets not strictly chronological, so the whole live range
// is searched and everything older than the last such entry goes with it.
void drop_entries_with_text_in(int low, int high) {
  message_log_record &log = message_log;
  bool found = false;
  uint16_t last = 0;
  for (uint16_t i = log.oldest; i != log.next; i = entry_after(i)) {
    int offset = log.text_offsets[i];
    if (offset >= low && offset < high) {
      found = true;
      last = i;
    }
  }
  if (found) log.oldest = entry_after(last);
}

}  // namespace

void init_message_log() {
  free_message_log();
  message_log.text_offsets = static_cast<uint16_t *>(alloc_memory(MESSAGE_LOG_ENTRIES * sizeof(uint16_t)));
  message_log.types = static_cast<int16_t *>(alloc_memory(MESSAGE_LOG_ENTRIES * sizeof(int16_t)));
  message_log.counts = static_cast<uint16_t *>(alloc_memory(MESSAGE_LOG_ENTRIES * sizeof(uint16_t)));
  message_log.text = static_cast<char *>(alloc_memory(MESSAGE_LOG_TEXT_SIZE));
  std::memset(message_log.text_offsets, 0, MESSAGE_LOG_ENTRIES * sizeof(uint16_t));
  std::memset(message_log.types, 0, MESSAGE_LOG_ENTRIES * sizeof(int16_t));
  std::memset(message_log.counts, 0, MESSAGE_LOG_ENTRIES * sizeof(uint16_t));
  std::memset(message_log.text, 0, MESSAGE_LOG_TEXT_SIZE);
  message_log.next = message_log.oldest = message_log.head = 0;
  message_log.reclaim_mark = MESSAGE_LOG_TEXT_SIZE;
  for (uint8_t &color : message_type_colors) color = 1;
}

void free_message_log() {
  message_log.text_offsets = static_cast<uint16_t *>(free_memory(message_log.text_offsets));
  message_log.types = static_cast<int16_t *>(free_memory(message_log.types));
  message_log.counts = static_cast<uint16_t *>(free_memory(message_log.counts));
  message_log.text = static_cast<char *>(free_memory(message_log.text));
  message_log.next = message_log.oldest = message_log.head = 0;
  message_log.reclaim_mark = MESSAGE_LOG_TEXT_SIZE;
}

int message_count() {
  return (message_log.next + MESSAGE_LOG_ENTRIES - message_log.oldest) % MESSAGE_LOG_ENTRIES;
}

namespace {

// The entry of a message age, or -1 when there is no such message.
int entry_of_age(int age) {
  if (!message_log.text || age < 0 || age >= message_count()) return -1;
  return (message_log.next + MESSAGE_LOG_ENTRIES - 1 - age) % MESSAGE_LOG_ENTRIES;
}

}  // namespace

const char *message_text(int age) {
  static char repeated[1024];
  int entry = entry_of_age(age);
  if (entry < 0) return "";
  const char *text = message_log.text + message_log.text_offsets[entry];
  int count = message_log.counts[entry];
  if (count < 2) return text;
  format_bounded(repeated, sizeof repeated, "%s <%dx>", text, count);
  return repeated;
}

int message_type(int age) {
  int entry = entry_of_age(age);
  return entry < 0 ? 0 : message_log.types[entry];
}

uint8_t message_color(int age) {
  int type = message_type(age);
  if (type < 0 || type >= MESSAGE_TYPE_COUNT) return 1;
  uint8_t color = message_type_colors[type];
  return color ? color : 1;
}

int set_message_type_color(int type, uint8_t color) {
  if (type < 0 || type >= MESSAGE_TYPE_COUNT) return 1;
  message_type_colors[type] = color;
  return 0;
}

void add_message(const char *text, int type) {
  message_log_record &log = message_log;
  if (!text || !log.text) return;
  std::size_t length = std::strlen(text);
  if (length >= static_cast<std::size_t>(SHARE_WINDOW)) return;

  int count = message_count();
  // A repeat of the newest message only counts.
  if (count > 0) {
    uint16_t newest = (log.next + MESSAGE_LOG_ENTRIES - 1) % MESSAGE_LOG_ENTRIES;
    if (std::strcmp(log.text + log.text_offsets[newest], text) == 0) {
      if (log.counts[newest] < UINT16_MAX) log.counts[newest]++;
      return;
    }
  }

  // A recent equal message lends its text.
  int examine = count / 4 < 32 ? count / 4 : 32;
  for (int k = 0; k < examine; k++) {
    uint16_t entry = (log.next + MESSAGE_LOG_ENTRIES - 1 - k) % MESSAGE_LOG_ENTRIES;
    if (entry == log.oldest) break;
    uint16_t offset = log.text_offsets[entry];
    int behind = (log.head - offset + MESSAGE_LOG_TEXT_SIZE) % MESSAGE_LOG_TEXT_SIZE;
    if (behind < SHARE_WINDOW && std::strcmp(log.text + offset, text) == 0) {
      push_entry(offset, type);
      return;
    }
  }

  int needed = static_cast<int>(length) + 1;
  // Wrap: the texts from the head to the end of the ring belong to the lap before the last.
  if (log.head + needed >= MESSAGE_LOG_TEXT_SIZE) {
    drop_entries_with_text_in(log.head, MESSAGE_LOG_TEXT_SIZE);
    if (log.reclaim_mark >= log.head) log.reclaim_mark = 0;
    log.head = 0;
  }
  // Reclaim the next block of the previous lap's texts when the new text reaches it.
  if (log.reclaim_mark < log.head + needed) {
    int mark = log.reclaim_mark + SHARE_WINDOW;
    drop_entries_with_text_in(log.head, mark);
    log.reclaim_mark = static_cast<uint16_t>(mark);
  }
  push_entry(log.head, type);
  std::memcpy(log.text + log.head, text, length + 1);
  log.head = static_cast<uint16_t>(log.head + needed);
}
