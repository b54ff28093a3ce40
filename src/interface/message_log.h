// Two shared stores of text: the string table, which keeps each distinct string once and names
// it by a small index (object inscriptions are such indexes), and the message log, which keeps
// the last messages of the top line with their types and repeat counts in fixed rings.
#pragma once

#include <cstdint>

// --- String table ----------------------------------------------------------------------

constexpr int STRING_TABLE_SIZE = 512;  // entry 0 never holds a string

struct string_table_record {
  char **entries;  // STRING_TABLE_SIZE owned texts, entry 0 unused
  int16_t count;   // entries in use, counting the unused entry 0
};

extern string_table_record string_table;

// Allocates the table with every entry empty.
void init_string_table();
// Frees every string and the table.
void free_string_table();
// The index of the string equal to text, adding a copy when there is none; 0 when the table
// is full (or the text is null).
int intern_string(const char *text);
// The text of an index; null (no string) for 0, a negative index or one not in use.
const char *interned_string(int index);

// --- Message log -------------------------------------------------------------------------

constexpr int MESSAGE_LOG_ENTRIES = 2048;   // so at most 2047 messages
constexpr int MESSAGE_LOG_TEXT_SIZE = 32768;
constexpr int MESSAGE_TYPE_COUNT = 30;      // 0 plain, 1-29 the sound events

// Message types: the sound events of "sound.cfg".
enum message_type_number {
  MSG_GENERIC = 0, MSG_HIT, MSG_MISS, MSG_FLEE, MSG_DROP, MSG_KILL, MSG_LEVEL, MSG_DEATH,
  MSG_STUDY, MSG_TELEPORT, MSG_SHOOT, MSG_QUAFF, MSG_ZAP, MSG_WALK, MSG_TPOTHER, MSG_HITWALL,
  MSG_EAT, MSG_STORE1, MSG_STORE2, MSG_STORE3, MSG_STORE4, MSG_DIG, MSG_OPENDOOR,
  MSG_SHUTDOOR, MSG_TPLEVEL, MSG_BELL, MSG_NOTHING_TO_OPEN, MSG_LOCKPICK_FAIL, MSG_STAIRS,
  MSG_HITPOINT_WARN
};

// The names of the message types as "sound.cfg" spells them (entry 0, the plain type, is "").
extern const char *const message_type_names[MESSAGE_TYPE_COUNT];

struct message_log_record {
  uint16_t *text_offsets;  // MESSAGE_LOG_ENTRIES offsets into text
  int16_t *types;          // MESSAGE_LOG_ENTRIES message types
  uint16_t *counts;        // MESSAGE_LOG_ENTRIES repeat counts
  char *text;              // MESSAGE_LOG_TEXT_SIZE bytes of zero-terminated texts
  uint16_t next;           // the entry the next message takes
  uint16_t oldest;         // the oldest live entry (empty when equal to next)
  uint16_t head;           // where the next text is written
  uint16_t reclaim_mark;   // live texts never lie between head and this mark
};

extern message_log_record message_log;
// The color of each message type; 0 reads as white.
extern uint8_t message_type_colors[MESSAGE_TYPE_COUNT];

// Allocates the log (empty) and makes every type color white.
void init_message_log();
void free_message_log();
// The number of messages held.
int message_count();
// The text of the message of that age (0 the newest); "" when out of range. A repeated
// message reads "%s <%dx>", in a buffer that the next such call overwrites.
const char *message_text(int age);
// The type of the message of that age; 0 when out of range or before the log exists.
int message_type(int age);
// The color of the message's type.
uint8_t message_color(int age);
// Sets the color of a type; 1 (and nothing changes) for a type outside 0-29, else 0.
int set_message_type_color(int type, uint8_t color);
// Logs a message: counts a repeat of the newest one, shares the text of a recent equal one,
// or stores the text in the ring, dropping the oldest messages whose text space it needs.
// A null text or one of 8192 bytes or more is ignored.
void add_message(const char *text, int type);
