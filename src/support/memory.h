// The lowest utility layer: heap memory, bounded string copies, comparisons that know
// Shift-JIS, and the three ways of reporting or ending on trouble (log, quit, core), each of
// which a front end can take over through a global hook.
//
// All texts are zero-terminated byte strings in code page 932 (Shift-JIS). A byte 0x81-0x9F
// or 0xE0-0xFC starts a two-byte character; the byte after it belongs to that character
// whatever its value. Nothing here ever splits such a character or folds its second byte.
#pragma once

#include <cstddef>

typedef void (*log_hook_function)(const char *text);
typedef void (*quit_hook_function)(const char *text);
typedef void (*core_hook_function)(const char *text);
typedef void *(*out_of_memory_hook_function)(std::size_t size);
typedef void *(*alloc_hook_function)(std::size_t size);
typedef void (*free_hook_function)(void *memory);

// Printed before a log line on standard error when no log hook is set ("?" when null).
extern const char *program_name;
// Replaces the standard-error log line (the front end shows a warning box).
extern log_hook_function log_hook;
// Run first by quit_program with its text (which may be null).
extern quit_hook_function quit_hook;
// Run first by core with its text.
extern core_hook_function core_hook;
// Tried when an allocation fails; its result is returned to the caller.
extern out_of_memory_hook_function out_of_memory_hook;
// Replace the standard heap when set.
extern alloc_hook_function alloc_hook;
extern free_hook_function free_hook;

// Whether a byte starts a two-byte Shift-JIS character.
inline bool is_sjis_lead_byte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
inline bool is_sjis_lead_byte(char byte) { return is_sjis_lead_byte(static_cast<unsigned char>(byte)); }
// Whether a byte can be the second byte of a two-byte character (0x40-0x7E, 0x80-0xFC): a
// control byte, a blank or Delete after a lead byte makes no character.
inline bool is_sjis_trail_byte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// The length of the longest prefix of text[0..length) that does not end in the first byte of
// a two-byte character whose second byte lies at or past length. Used by every routine that
// cuts text, so that a cut never leaves half a character behind.
std::size_t sjis_safe_cut_length(const char *text, std::size_t length);

// --- Memory ---------------------------------------------------------------------------

// Memory of size bytes (contents undefined); null for size 0. Never returns null otherwise:
// on failure it returns what out_of_memory_hook gives, or ends through core("Out of Memory!").
void *alloc_memory(std::size_t size);
// Releases memory from alloc_memory (null ignored). Returns null so callers can clear their
// pointer with the result: p = static_cast<T *>(free_memory(p)).
void *free_memory(void *memory);
// A heap copy of the text (length + 1 bytes from alloc_memory); null for null.
char *duplicate_string(const char *text);
// Releases a copy from duplicate_string (null ignored). Returns 0.
int free_string(const char *text);

// --- Strings --------------------------------------------------------------------------

// Copies at most size-1 bytes of source and always terminates destination (nothing is written
// when size is 0). A cut never splits a two-byte character. Returns strlen(source), so a result
// of size or more means the copy was cut.
std::size_t copy_text_bounded(char *destination, const char *source, std::size_t size);
// Appends source to the text in destination within size bytes, always terminated. When
// destination already holds size-1 bytes or more nothing is written. Returns the sum of both
// lengths (when nothing fitted) or strlen(destination) + copy_text_bounded's result.
std::size_t append_text_bounded(char *destination, const char *source, std::size_t size);
// Case-blind comparison (single-byte ASCII letters only): 0 when equal, else the difference
// of the first two differing upper-cased bytes (as unsigned values).
int compare_text_nocase(const char *a, const char *b);
// The same over at most n bytes; returns -1, 0 or 1.
int compare_text_nocase_n(const char *a, const char *b, std::size_t n);
// Whether the two texts are equal byte for byte.
bool texts_equal(const char *a, const char *b);
// Whether text begins with prefix (an empty prefix always matches).
bool has_prefix(const char *text, const char *prefix);
// Whether text ends with suffix (an empty suffix always matches; a longer one never does).
bool has_suffix(const char *text, const char *suffix);
// The first position of a single-byte character in text, stepping over two-byte characters
// whole (a lead byte just before the terminator counts as one byte); null when absent.
const char *find_char_mb(const char *text, char character);
char *find_char_mb(char *text, char character);

// --- Reporting and ending -------------------------------------------------------------

// Hands the text to log_hook, or writes "<program>: <text>\n" to standard error.
void write_log_line(const char *text);
// Runs quit_hook; if it returns, ends the process: status 0 for null, the signed number for a
// text that begins with '+' or '-', else logs the text and exits with status 1.
[[noreturn]] void quit_program(const char *text);
// Runs core_hook; if it returns, logs the text and ends through quit_program("core() failed").
[[noreturn]] void core(const char *text);
