// Shift-JIS search, lower-casing, line breaking, verb conjugation, EUC-JP conversion and
// English titles.
#include "support/sjis.h"

#include <cstring>

// Handles Shift-JIS text by stepping over whole characters, so the second byte of a pair is not
// mistaken for an ASCII letter or the start of another character. Search, lower-casing, line
// breaking and verb conjugation share character_length for that step, and the line breaker also
// consults the table below. EUC-JP text is first recognised by its bytes, then its pairs are
// rewritten in place without changing length. English titles are built in one static buffer, so a
// second call overwrites the first result.
const unsigned char line_start_forbidden_chars[37][2] = {
    {0x81, 0x41}, {0x81, 0x42}, {0x81, 0x43}, {0x81, 0x44}, {0x81, 0x45}, {0x81, 0x48},
    {0x81, 0x49}, {0x81, 0x52}, {0x81, 0x53}, {0x81, 0x54}, {0x81, 0x55}, {0x81, 0x58},
    {0x81, 0x5B}, {0x81, 0x60}, {0x81, 0x6A}, {0x81, 0x6E}, {0x81, 0x70}, {0x81, 0x76},
    {0x81, 0x78}, {0x82, 0x9F}, {0x82, 0xA1}, {0x82, 0xA3}, {0x82, 0xA5}, {0x82, 0xA7},
    {0x82, 0xC1}, {0x82, 0xE1}, {0x82, 0xE3}, {0x82, 0xE5}, {0x83, 0x40}, {0x83, 0x42},
    {0x83, 0x44}, {0x83, 0x46}, {0x83, 0x48}, {0x83, 0x62}, {0x83, 0x83}, {0x83, 0x85},
    {0x83, 0x87},
};

namespace {

// The bytes of the character starting at text: 2 for a two-byte character, else 1 (a lead
// byte just before the terminator counts as one byte).
std::size_t character_length(const char *text) {
    return (is_sjis_lead_byte(*text) && text[1] != '\0') ? 2 : 1;
}

}  // namespace

const char *sjis_find_substring(const char *text, const char *pattern) {
    std::size_t text_length = std::strlen(text);
    std::size_t pattern_length = std::strlen(pattern);
    if (pattern_length > text_length) return nullptr;
    for (const char *p = text; static_cast<std::size_t>(p - text) + pattern_length <= text_length;
         p += character_length(p)) {
        if (std::memcmp(p, pattern, pattern_length) == 0) return p;
        if (*p == '\0') break;
    }
    return nullptr;
}

char *sjis_find_substring(char *text, const char *pattern) {
    return const_cast<char *>(sjis_find_substring(static_cast<const char *>(text), pattern));
}

void sjis_to_lower(char *text) {
    for (char *p = text; *p; p += character_length(p)) {
        // Lower-casing a second byte would change the character: ア is 0x83 0x41, and 0x83 0x61 is
        // ヂ.
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
    }
}

bool is_line_start_forbidden_char(const char *position) {
    unsigned char first = static_cast<unsigned char>(position[0]);
    if (first == 0) return false;
    unsigned char second = static_cast<unsigned char>(position[1]);
    for (const unsigned char *pair : line_start_forbidden_chars) {
        if (pair[0] == first && pair[1] == second) return true;
    }
    return false;
}

// Returns 0 for empty text and also when the first character is wider than width. "abc def" in
// width 5 gives 3 in word mode, so the blank starts the remainder, and 5 otherwise.
int find_wrap_position(const char *text, int width, bool word_mode) {
    if (text[0] == '\0') return 0;
    int position = 0;
    int latest_break = -1;
    while (text[position] != '\0') {
        bool two_bytes = character_length(text + position) == 2;
        // A two-byte character needs two columns, a one-byte one a single column.
        if (two_bytes ? position >= width - 1 : position >= width) break;
        position += two_bytes ? 2 : 1;
        if (!word_mode) continue;
        const char *next = text + position;
        if (*next == '\0') {
            latest_break = position;
        } else if (character_length(next) == 1) {
            if (two_bytes || *next == ' ' || *next == '\n' || *next == '(') latest_break = position;
            // A newline ends the scan with the break just before it, even if more text would fit
            // in the width.
            if (*next == '\n') break;
        } else if (!is_line_start_forbidden_char(next)) {
            // For かな、 in width 5 the place before 、 is not recorded, so the result is 2 and な
            // moves down together with 、.
            latest_break = position;
        }
    }
    return latest_break >= 0 ? latest_break : position;
}

namespace {

// One row of the conjugation table: an ending and what replaces it for forms 1-3.
struct conjugation_row {
    // One to three two-byte characters; conjugate_verb remembers only the last three starts, so a
    // longer ending would index outside them.
    const char *ending;
    const char *forms[3];
};

// Checked in order; the first row whose ending the verb has wins.
const conjugation_row conjugation_rows[] = {
    {"できる", {"でき", "できて", "できた"}},
    {"する", {"し", "して", "した"}},
    {"いる", {"い", "いて", "いた"}},
    {"える", {"え", "えて", "えた"}},
    {"ける", {"け", "けて", "けた"}},
    {"げる", {"げ", "げて", "げた"}},
    {"せる", {"せ", "せて", "せた"}},
    {"ぜる", {"ぜ", "ぜて", "ぜた"}},
    {"てる", {"て", "てって", "てった"}},
    {"でる", {"で", "でて", "でた"}},
    {"ねる", {"ね", "ねて", "ねた"}},
    {"へる", {"へ", "へて", "へた"}},
    {"べる", {"べ", "べて", "べた"}},
    {"める", {"め", "めて", "めた"}},
    {"れる", {"れ", "れて", "れた"}},
    {"う", {"い", "って", "った"}},
    {"く", {"き", "いて", "いた"}},
    {"ぐ", {"ぎ", "いで", "いだ"}},
    {"す", {"し", "して", "した"}},
    {"ず", {"じ", "じて", "じた"}},
    {"つ", {"ち", "って", "った"}},
    {"づ", {"ぢ", "って", "った"}},
    {"ぬ", {"に", "ねて", "ねた"}},
    {"ふ", {"ひ", "へて", "へた"}},
    {"ぶ", {"び", "んで", "んだ"}},
    {"む", {"み", "んで", "んだ"}},
    {"る", {"り", "って", "った"}},
};

// What follows a verb that no row matches.
const char *const unmatched_forms[3] = {"そして", "ことにより", "ことや"};

}  // namespace

void conjugate_verb(const char *verb, char *result, std::size_t size, int form) {
    if (form < 1 || form > 3 || size == 0) return;
    // The starts of the last three characters: endings are compared as whole characters,
    // so a second byte can never pass for the start of an ending.
    std::size_t starts[3] = {0, 0, 0};
    std::size_t count = 0;
    const char *p = verb;
    for (; *p; p += character_length(p)) {
        // After the loop starts[2] is the last character and starts[1] the one before; 噛みつく leaves
        // 2, 4, 6 and a count of 4.
        starts[0] = starts[1];
        starts[1] = starts[2];
        starts[2] = static_cast<std::size_t>(p - verb);
        count++;
    }
    // The longer endings in る must be met before the lone る row, or する would become すり instead of
    // し.
    for (const conjugation_row &row : conjugation_rows) {
        std::size_t characters = std::strlen(row.ending) / 2;
        if (count < characters) continue;
        std::size_t start = starts[3 - characters];
        if (std::strcmp(verb + start, row.ending) != 0) continue;
        // For 噛みつく in form 2 the く row keeps 6 bytes and appends いて. A start that does not fit is
        // cut back at a character boundary, leaving a byte for the terminator.
        std::size_t kept = start < size ? start : sjis_safe_cut_length(verb, size - 1);
        std::memcpy(result, verb, kept);
        result[kept] = '\0';
        append_text_bounded(result, row.forms[form - 1], size);
        return;
    }
    copy_text_bounded(result, verb, size);
    append_text_bounded(result, unmatched_forms[form - 1], size);
}

int detect_text_encoding(const char *text) {
    bool high = false;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; p++) {
        if (*p < 0x80) continue;
        if (*p < 0xA1 || *p > 0xFE) return 1;
        high = true;
    }
    return high ? 2 : 0;
}

void convert_euc_to_sjis(char *text) {
    constexpr std::size_t limit = 255;
    unsigned char scratch[limit + 1];
    unsigned char *bytes = reinterpret_cast<unsigned char *>(text);
    std::size_t i = 0;
    while (i < limit && bytes[i] != 0) {
        unsigned char a = bytes[i];
        if (a < 0x80) {
            scratch[i] = a;
            i++;
            continue;
        }
        unsigned char c = bytes[i + 1];
        // A pair cut by the terminator or by the limit is left as it is.
        if (c == 0 || i + 1 >= limit) break;
        bool odd = (a & 1) != 0;
        // Two EUC-JP rows share one Shift-JIS lead byte, so the parity of a chooses the half of
        // the second-byte range. あ is A4 A2 and becomes 82 A0; ア is A5 A2 and becomes 83 41. From
        // 0xDF up the larger offset jumps over 0xA0-0xDF, the one-byte katakana.
        unsigned first = a / 2u + (a < 0xDF ? (odd ? 0x31u : 0x30u) : (odd ? 0x71u : 0x70u));
        // For odd rows the change of offset at 0xE0 skips 0x7F, which is no second byte: 0xDF
        // gives 0x7E and 0xE0 gives 0x80.
        unsigned second = odd ? (c < 0xE0 ? c - 0x61u : c - 0x60u) : c - 2u;
        scratch[i] = static_cast<unsigned char>(first);
        scratch[i + 1] = static_cast<unsigned char>(second);
        i += 2;
    }
    // Characters keep their length, so only the converted bytes are copied back and the terminator
    // stays where it was.
    std::memcpy(bytes, scratch, i);
}

void normalize_to_sjis(char *text) {
    if (detect_text_encoding(text) == 2) convert_euc_to_sjis(text);
}

namespace {

constexpr std::size_t title_size = 256;
char title_buffer[title_size];

}  // namespace

const char *english_title_to_japanese(const char *title) {
    std::size_t length = std::strlen(title);
    if (has_prefix(title, "of ")) {
        copy_text_bounded(title_buffer, title + 3, title_size);
        append_text_bounded(title_buffer, "の", title_size);
    } else if (length >= 2 && title[0] == '\'' && title[length - 1] == '\'') {
        copy_text_bounded(title_buffer, "『", title_size);
        std::size_t inner = length - 2;
        std::size_t room = title_size - 1 - 2 - 2;  // leave room for both brackets
        // Of 298 bytes between the quotes at most 251 are kept, which with two brackets of 2 bytes
        // and the terminator fills 256.
        if (inner > room) inner = sjis_safe_cut_length(title + 1, room);
        std::memcpy(title_buffer + 2, title + 1, inner);
        title_buffer[2 + inner] = '\0';
        append_text_bounded(title_buffer, "』", title_size);
    } else {
        copy_text_bounded(title_buffer, title, title_size);
    }
    return title_buffer;
}
