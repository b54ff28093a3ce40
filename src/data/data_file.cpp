// The shared grammar of the data text files, the name and text buffers, flag lists and the
// fatal report of a parse error.
#include "data/data_file.h"

#include <cstdlib>
#include <cstring>

#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "support/files.h"
#include "support/format.h"
#include "support/memory.h"

// Reads a data text file line by line, requires a matching version line before any record line,
// and hands each record line to the parser held in the header. Helpers for those parsers open a
// numbered record, store strings as offsets, set flag bits and read glyphs. The header carries the
// buffers and their used sizes, but the line and record numbers are globals, so two parses must
// not overlap. The first error code ends the parse, and the report relies on those globals and on
// the line still in the buffer.
int data_line_number = 0;
int data_record_index = -1;

const char *const DATA_KIND_WORD_OBJECT = "アイテム・";
const char *const DATA_KIND_WORD_MONSTER = "モンスター・";
const char *const DATA_KIND_WORD_PLAYER = "プレイヤー・";

// Indexed directly by data_error_code, so the order must follow the enum, and a new code needs a
// name here as well as a higher DATA_ERROR_COUNT.
const char *const data_error_names[DATA_ERROR_COUNT + 1] = {
    "未知",
    "文法エラー",
    "古いファイル",
    "記録ヘッダがない",
    "不連続レコード",
    "おかしなフラグ存在",
    "未定義命令",
    "メモリ不足",
    "設定値範囲外",
    "引数不足",
    "引数過剰",
    "配置エントリ過剰",
    "不正な魔法頻度",
    "不正なアイテム数(0-99)",
    "エントリ過剰",
    "巨大な地下室",
    "不連続なクエストレベル",
};

const char *data_error_name(int code) {
    if (code < 1 || code > DATA_ERROR_COUNT) return data_error_names[0];
    return data_error_names[code];
}

void set_data_file_header(data_file_header *head, std::uint16_t record_count,
                          std::uint16_t record_size, data_line_parser parser,
                          data_file_finisher finisher, const record_layout *layout) {
    head->version_major = DATA_VERSION_MAJOR;
    head->version_minor = DATA_VERSION_MINOR;
    head->version_patch = DATA_VERSION_PATCH;
    head->version_extra = DATA_VERSION_EXTRA;
    head->record_count = record_count;
    head->record_size = record_size;
    head->header_size = DATA_HEADER_SIZE;
    // Widened before multiplying, because two 16-bit values would be multiplied as int; even 65535
    // * 65535 fits in 32 unsigned bits.
    head->info_size = static_cast<std::uint32_t>(record_count) * record_size;
    head->line_parser = parser;
    head->finisher = finisher;
    head->layout = layout;
}

// Whether a "V:" line names the version of the header.
static bool version_line_matches(const char *line, const data_file_header *head) {
    int major = 0, minor = 0, patch = 0;
    // All three numbers must be present: "V:0.4.1" matches, "V:0.4" does not. version_extra is not
    // compared here, only in the cache header.
    if (std::sscanf(line + 2, "%d.%d.%d", &major, &minor, &patch) != 3) return false;
    return major == head->version_major && minor == head->version_minor &&
           patch == head->version_patch;
}

int parse_data_text_file(std::FILE *file, char *line_buffer, data_file_header *head) {
    data_record_index = -1;
    data_line_number = 0;
    head->name_bytes_used = 0;
    head->text_bytes_used = 0;
    head->scratch = data_parse_scratch{0, 0, -1, 0};
    bool version_seen = false;

    while (true) {
        if (read_text_line(file, line_buffer, DATA_LINE_BUFFER_SIZE) != 0) {
            // The reader gives the same result for the end of the file and for a line that
            // does not fit; only the first ends the file.
            if (std::feof(file) && line_buffer[0] == '\0') break;
            // The failed line is counted too, so that the report gives its number and not that of
            // the line before.
            data_line_number++;
            return DATA_ERROR_SYNTAX;
        }
        data_line_number++;
        if (line_buffer[0] == '\0' || line_buffer[0] == '#') continue;
        if (line_buffer[1] != ':') return DATA_ERROR_SYNTAX;
        if (line_buffer[0] == 'V') {
            if (!version_line_matches(line_buffer, head)) return DATA_ERROR_OBSOLETE_FILE;
            version_seen = true;
            continue;
        }
        if (!version_seen) return DATA_ERROR_OBSOLETE_FILE;
        if (int result = head->line_parser(line_buffer, head)) return result;
    }
    if (!version_seen) return DATA_ERROR_OBSOLETE_FILE;
    if (head->finisher) {
        // A finisher's error belongs to no single line, so the report shows an empty one instead
        // of the last line read.
        line_buffer[0] = '\0';
        if (int result = head->finisher(head)) return result;
    }
    // Until here the used size is the offset of the last string's NUL. Counting that NUL makes the
    // cache image end with it, as the loader demands; an unused buffer stays at 0.
    if (head->name_bytes_used) head->name_bytes_used++;
    if (head->text_bytes_used) head->text_bytes_used++;
    return 0;
}

// Each name starts one byte past the previous NUL, so offset 0 is never given out and can mean
// failure. In an empty buffer "ab" gets offset 1 and leaves 3 bytes used; the next name gets
// offset 4.
std::uint32_t store_record_name(const char *text, data_file_header *head) {
    std::size_t len = std::strlen(text);
    std::uint64_t used = head->name_bytes_used;
    if (!head->name_buffer || used + len + 8 > head->name_capacity) return 0;
    std::memcpy(head->name_buffer + used + 1, text, len + 1);
    head->name_bytes_used = static_cast<std::uint32_t>(used + 1 + len);
    return static_cast<std::uint32_t>(used + 1);
}

// Later pieces overwrite the NUL of the piece before: "ab" then "cd" gives slot 1, used 3, then 5,
// and reads "abcd". They go to the end of the buffer, not to the slot, so one record's pieces must
// not be interleaved with another's.
bool append_record_text(const char *text, data_file_header *head, std::uint32_t *slot) {
    std::size_t len = std::strlen(text);
    std::uint64_t used = head->text_bytes_used;
    if (!head->text_buffer || used + len + 8 > head->text_capacity) return false;
    if (*slot == 0) {
        head->text_bytes_used++;
        *slot = head->text_bytes_used;
    }
    std::memcpy(head->text_buffer + head->text_bytes_used, text, len + 1);
    head->text_bytes_used += static_cast<std::uint32_t>(len);
    return true;
}

void *current_data_record(const data_file_header *head) {
    if (data_record_index < 0 || data_record_index >= head->record_count) return nullptr;
    return static_cast<char *>(head->record_array) +
           static_cast<std::size_t>(data_record_index) * head->record_size;
}

int begin_numbered_record(char *line, data_file_header *head, int beyond_count_error,
                          char **name) {
    char *s = line + 2;
    char *t = find_char_mb(s, ':');
    if (!t) return DATA_ERROR_SYNTAX;
    *t++ = '\0';
    if (!*t) return DATA_ERROR_SYNTAX;
    long index = std::strtol(s, nullptr, 10);
    // Gaps are allowed: after record 3, index 5 is accepted and record 4 keeps its zero bytes,
    // while 3 again is refused. The global changes only after both checks, so an error reports the
    // last accepted record.
    if (index <= data_record_index) return DATA_ERROR_NON_SEQUENTIAL_RECORDS;
    if (index >= head->record_count) return beyond_count_error;
    data_record_index = static_cast<int>(index);
    *name = t;
    return 0;
}

int set_named_flag_bit(std::uint32_t *const allowed[FLAG_WORD_COUNT], const char *kind_word,
                       const char *flag_name) {
    for (const flag_name_row &row : flag_name_table) {
        std::uint32_t *word = allowed[row.flag_word];
        if (word && std::strcmp(row.name, flag_name) == 0) {
            *word |= row.bits;
            return 0;
        }
    }
    print_message_format("未知の%sフラグ '%s'.", kind_word, flag_name);
    return -1;
}

int parse_flag_list(char *text, std::uint32_t *const allowed[FLAG_WORD_COUNT], const char *kind_word) {
    return for_each_list_word(text, [&](const char *word) {
        return set_named_flag_bit(allowed, kind_word, word) ? DATA_ERROR_INVALID_FLAG : 0;
    });
}

int parse_glyph_line(const char *line, std::uint8_t *attr, std::uint8_t *symbol) {
    // Tested from left to right, so nothing past the NUL is read. A single character from line[4]
    // on is a color letter, anything longer a color name.
    if (!line[2] || !line[3] || !line[4]) return DATA_ERROR_SYNTAX;
    int color = line[5] == '\0' ? color_letter_to_index(line[4]) : color_name_to_index(line + 4);
    if (color < 0) return DATA_ERROR_SYNTAX;
    *symbol = static_cast<std::uint8_t>(line[2]);
    *attr = static_cast<std::uint8_t>(color);
    return 0;
}

void report_data_file_error(int code, const char *file_name, const char *line) {
    print_message_format("'%s.txt'ファイルの %d 行目にエラー", file_name, data_line_number);
    print_message_format("レコード %d に '%s' のエラーがあります。", data_record_index,
                         data_error_name(code));
    print_message_format("構文 '%s'。", line);
    flush_pending_message();
    quit_formatted("'%s.txt'ファイルにエラー。", file_name);
}
