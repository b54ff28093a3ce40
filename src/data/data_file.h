// What every data text file shares: the header that describes one data array and its cache,
// the line grammar (version line, comments, record letters), the name and text buffers that
// records point into by offset, flag lists, the error codes and the fatal error report.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/flag_names.h"

struct data_file_header;
struct record_layout;

// A line parser: receives every line that is not blank, not a comment and not the version
// line, may write NUL bytes into it while splitting it, and returns 0 or an error code.
typedef int (*data_line_parser)(char *line, data_file_header *head);
// Run once after the last line of a file that parsed without error; 0 or an error code
// (checks that need the whole file, with data_record_index set to the record at fault).
typedef int (*data_file_finisher)(data_file_header *head);

// Per-parse counters of the line parsers (repeated lines of one record, table positions);
// cleared when a parse begins.
struct data_parse_scratch {
    int repeat_count;     // ego T: lines, class T: lines
    int second_count;     // class E: lines
    int last_level;       // quest level of the previous W: line (-1 before any)
    long fill_position;   // next byte of the price table
};

// One data array and its cache. The first ten fields are the 40-byte cache header (whose
// last 16 bytes are reserved on disk); the rest lives only in memory.
struct data_file_header {
    std::uint8_t version_major;
    std::uint8_t version_minor;
    std::uint8_t version_patch;
    std::uint8_t version_extra;
    std::uint16_t record_count;
    std::uint16_t record_size;
    std::uint32_t header_size;      // always 40
    std::uint32_t info_size;        // record_count * record_size
    std::uint32_t name_bytes_used;
    std::uint32_t text_bytes_used;
    void *record_array;
    char *name_buffer;              // null when the file has no names
    char *text_buffer;              // null when the file has no texts
    data_line_parser line_parser;

    std::uint32_t name_capacity;    // bytes of name_buffer (the limits N value)
    std::uint32_t text_capacity;    // bytes of text_buffer (the limits T value)
    data_file_finisher finisher;    // may be null
    const record_layout *layout;    // the records' byte layout in the cache
    data_parse_scratch scratch;
};

constexpr std::uint8_t DATA_VERSION_MAJOR = 0;
constexpr std::uint8_t DATA_VERSION_MINOR = 4;
constexpr std::uint8_t DATA_VERSION_PATCH = 1;
constexpr std::uint8_t DATA_VERSION_EXTRA = 0;
constexpr std::uint32_t DATA_HEADER_SIZE = 40;
// The line buffer of a parse, which holds the offending line on failure.
constexpr int DATA_LINE_BUFFER_SIZE = 1024;

// Error codes of the line parsers (names in data_error_names).
enum data_error_code {
    DATA_ERROR_SYNTAX = 1,
    DATA_ERROR_OBSOLETE_FILE = 2,
    DATA_ERROR_MISSING_RECORD_HEADER = 3,
    DATA_ERROR_NON_SEQUENTIAL_RECORDS = 4,
    DATA_ERROR_INVALID_FLAG = 5,
    DATA_ERROR_UNDEFINED_DIRECTIVE = 6,
    DATA_ERROR_OUT_OF_MEMORY = 7,
    DATA_ERROR_VALUE_OUT_OF_RANGE = 8,
    DATA_ERROR_TOO_FEW_ARGUMENTS = 9,
    DATA_ERROR_TOO_MANY_ARGUMENTS = 10,
    DATA_ERROR_TOO_MANY_ALLOCATIONS = 11,
    DATA_ERROR_INVALID_SPELL_FREQUENCY = 12,
    DATA_ERROR_INVALID_ITEM_COUNT = 13,
    DATA_ERROR_TOO_MANY_ENTRIES = 14,
    DATA_ERROR_VAULT_TOO_BIG = 15,
    DATA_ERROR_NON_SEQUENTIAL_QUEST_LEVEL = 16,
};
constexpr int DATA_ERROR_COUNT = 16;
// Entries 1-16 name the codes; entry 0 is "未知", the name of any other code.
extern const char *const data_error_names[DATA_ERROR_COUNT + 1];
const char *data_error_name(int code);

// Lines read so far from the file being parsed (every line counts; the first is 1).
extern int data_line_number;
// The index of the last record header line; -1 when a parse begins.
extern int data_record_index;

// Prepares a header for a parse: version bytes, count, size, info size and the parser.
void set_data_file_header(data_file_header *head, std::uint16_t record_count,
                          std::uint16_t record_size, data_line_parser parser,
                          data_file_finisher finisher, const record_layout *layout);

// Reads the open text file to its end: 0, or an error code 1-16 with the offending line in
// line_buffer (DATA_LINE_BUFFER_SIZE bytes). A line too long for the buffer is error 1.
int parse_data_text_file(std::FILE *file, char *line_buffer, data_file_header *head);

// The offset of a copy of text in the name buffer, or 0 when the buffer is full.
std::uint32_t store_record_name(const char *text, data_file_header *head);
// Appends text to the text buffer; a slot still 0 is pointed at the start of the appended
// text, so further pieces of one record join it with no separator. False when full.
bool append_record_text(const char *text, data_file_header *head, std::uint32_t *slot);

// The current record (the one of data_record_index), or null before the first header.
void *current_data_record(const data_file_header *head);

// Reads the header line "N:index:name" of a numbered file: checks that the name is there
// (else 1), that the index rises (else 4) and is below the record count (else
// beyond_count_error), then makes the record current and gives its name. 0 on success.
int begin_numbered_record(char *line, data_file_header *head, int beyond_count_error,
                          char **name);

// Sets the bit of the first flag-name row whose word is allowed and whose name is flag_name.
// allowed[w] is the flag word w of the current record, or null when w may not be set here.
// An unknown name shows "未知の%sフラグ '%s'." (kind_word: "アイテム・", "モンスター・",
// "プレイヤー・") and gives -1.
int set_named_flag_bit(std::uint32_t *const allowed[FLAG_WORD_COUNT], const char *kind_word,
                       const char *flag_name);

// Calls visit(word) for each word of a list split at runs of blanks and '|' (a leading
// separator gives one empty first word). Stops at and returns the first non-zero result.
template <class Visit> int for_each_list_word(char *text, Visit visit) {
    char *s = text;
    while (*s) {
        char *t = s;
        while (*t && *t != ' ' && *t != '|') t++;
        if (*t) {
            *t++ = '\0';
            while (*t == ' ' || *t == '|') t++;
        }
        if (int result = visit(s)) return result;
        s = t;
    }
    return 0;
}

// Sets every flag of an F:/S: list: 0, or 5 for a name not in the table.
int parse_flag_list(char *text, std::uint32_t *const allowed[FLAG_WORD_COUNT], const char *kind_word);

// Reads the "G:symbol:color" line shared by terrain, kinds, races and flavors. 0 or 1.
int parse_glyph_line(const char *line, std::uint8_t *attr, std::uint8_t *symbol);

// Shows the three report lines on the top line, waits, and quits with
// "'%s.txt'ファイルにエラー。". Never returns.
[[noreturn]] void report_data_file_error(int code, const char *file_name, const char *line);

// The kind words of the unknown-flag message.
extern const char *const DATA_KIND_WORD_OBJECT;
extern const char *const DATA_KIND_WORD_MONSTER;
extern const char *const DATA_KIND_WORD_PLAYER;
