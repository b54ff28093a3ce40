// Shift-JIS (code page 932) text routines: substring search and lower-casing that never split
// a two-byte character, Japanese line breaking, romaji to katakana, three verb conjugations,
// EUC-JP to Shift-JIS conversion, and English titles in Japanese order.
//
// A byte 0x81-0x9F or 0xE0-0xFC starts a two-byte character (is_sjis_lead_byte, memory.h);
// 0xA0-0xDF are one-byte half-width katakana.
#pragma once

#include <cstddef>

#include "support/memory.h"

// The 37 two-byte characters that may not begin a line (、。，．・？！ヽヾゝゞ々ー～）］｝」』
// and the small kana), as code page 932 byte pairs.
extern const unsigned char line_start_forbidden_chars[37][2];

// The first position of pattern in text, trying only positions that start a character; null
// when absent or when the pattern is longer than the text. An empty pattern is found at 0.
const char *sjis_find_substring(const char *text, const char *pattern);
char *sjis_find_substring(char *text, const char *pattern);
// Lower-cases every single-byte ASCII letter in place; two-byte characters are left alone.
void sjis_to_lower(char *text);
// Whether the two bytes at position are one of line_start_forbidden_chars.
bool is_line_start_forbidden_char(const char *position);
// The byte position at which to break text so that the part before it fits in width columns
// (a two-byte character takes two). In word mode the break falls where a line may end: before
// a blank, a newline or '(', between a two-byte character and a one-byte one, or before a
// two-byte character that may begin a line; only when there is no such place does it cut hard.
// Never splits a two-byte character.
int find_wrap_position(const char *text, int width, bool word_mode);
// The romanised word in katakana ("tom" gives トム), in a static buffer valid until the next
// call. Results are limited to 511 bytes.
const char *romaji_to_katakana(const char *word);
// Writes the verb (dictionary form ending in a two-byte kana) conjugated into result (size
// bytes, always terminated): form 1 the continuative stem (噛みつき), form 2 the te-form
// (噛みついて), form 3 the past form (噛みついた). Any other form writes nothing.
void conjugate_verb(const char *verb, char *result, std::size_t size, int form);
// 0 when no byte is 0x80 or above; 2 when every such byte lies in 0xA1-0xFE (EUC-JP text);
// 1 otherwise.
int detect_text_encoding(const char *text);
// Converts EUC-JP text to Shift-JIS in place over its first 255 bytes (a pair is never split;
// anything after is left as it is).
void convert_euc_to_sjis(char *text);
// Converts the text in place when detect_text_encoding says EUC-JP; else leaves it alone.
void normalize_to_sjis(char *text);
// "of X" gives "Xの", "'X'" gives "『X』", any other title is returned unchanged. The result
// lies in a static 256-byte buffer valid until the next call.
const char *english_title_to_japanese(const char *title);
