// What the rules of the data linter share: the text files of the tree as lines, the data
// arrays as the game's parsers built them, and the list of failures.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/data_file.h"
#include "data/data_init.h"
#include "lint.h"

// One line of a text file: its number (the first is 1), its bytes without the line break
// and carriage returns, and the data record it belongs to (-1 before the first header).
struct lint_line {
    int number;
    std::string text;
    int record;
};

struct lint_text_file {
    std::string path;  // relative to the library root
    bool present = false;
    std::string bytes;
    std::vector<lint_line> lines;
};

// A data text file with the array its parser built.
struct lint_data_file : lint_text_file {
    data_file_header head{};
    bool parsed = false;                             // parsed without error
    std::map<int, std::pair<int, int>> record_span;  // record: its lines [first, end) by index
    std::vector<int> defined;                        // the records with a header, in order
};

// The glyph a record shows in a graphics mode, and the graf.prf line that set it.
struct lint_tile_use {
    char kind;       // 'F', 'K', 'L', 'R' or 'S'
    int index;
    std::uint8_t attr;
    std::uint8_t chr;
    int line;        // graf.prf line that set it, 0 when none did
};

struct lint_context {
    std::string root;  // ends with '/'
    std::vector<lint_failure> failures;
    lint_data_file data[DATA_FILE_COUNT];
    // The tile each record shows in graphics modes 1-3 (filled by check_pref_files).
    std::vector<lint_tile_use> tiles[4];

    void fail(const std::string &file, int line, const std::string &rule, const std::string &message);
    void fail(data_file_id id, int line, const std::string &rule, const std::string &message) {
        fail(data[id].path, line, rule, message);
    }

    // Whether the file parsed, so its array can be checked.
    bool ready(data_file_id id) const { return data[id].parsed; }
    template <class R> R *records(data_file_id id) const { return static_cast<R *>(data[id].head.record_array); }
    int count(data_file_id id) const { return data[id].head.record_count; }
    const char *name_at(data_file_id id, std::uint32_t offset) const;
    const char *text_at(data_file_id id, std::uint32_t offset) const;

    // Whether the file has a header line for the record.
    bool defined(data_file_id id, int record) const { return data[id].record_span.count(record) != 0; }
    // The header line of the record, or 0.
    int header_line(data_file_id id, int record) const;
    // The first line of the record that starts with prefix ("I:", "J:N:"), or 0.
    int record_line(data_file_id id, int record, const char *prefix) const;
    // The record's line that starts with prefix, else its header line.
    int line_or_header(data_file_id id, int record, const char *prefix) const {
        int line = record_line(id, record, prefix);
        return line ? line : header_line(id, record);
    }
    // Every line of the record (header first).
    std::vector<const lint_line *> record_lines(data_file_id id, int record) const;
    // The records defined in the file, in file order.
    const std::vector<int> &defined_records(data_file_id id) const { return data[id].defined; }
};

// Reads a file of the tree (path relative to the root); false when it cannot be read.
bool read_tree_file(const lint_context &ctx, const std::string &path, lint_text_file *file);
// Splits bytes into lines as the game's line reader sees them (carriage returns dropped).
std::vector<lint_line> split_lines(const std::string &bytes);
// Whether a file or directory of the tree exists.
bool tree_path_exists(const lint_context &ctx, const std::string &path, bool directory = false);

// Code page 932 text as UTF-8 for messages (bytes that do not convert become '?').
std::string to_utf8(const std::string &cp932);
// "monster 12 (Cave spider)" and the like, for messages.
std::string describe_record(const lint_context &ctx, data_file_id id, int record);
// printf-style formatting into a std::string.
std::string strf(const char *format, ...) __attribute__((format(printf, 1, 2)));

// The kind of (tval, sval), or 0 (kind 0 is never made, so it never counts).
int find_kind(const lint_context &ctx, int tval, int sval);
// The kinds a store (0-6) can stock for a new character; varies tells whether any of them
// makes objects that differ from one another (random bonuses).
int store_kind_count(const lint_context &ctx, int store, bool *varies);

// A unique race's mean hit points against the mean of the ordinary dungeon races within two
// levels of it, in tenths; false for a player ghost or a level with too few such races.
bool unique_peer_ratio(const lint_context &ctx, int unique_race, long *tenths, int *peers);

// Loading and unloading the data files; the loader also reports parse errors.
void load_data_files(lint_context &ctx);
void unload_data_files(lint_context &ctx);

// The rules, one function per area.
void check_tree(lint_context &ctx);
void check_text_lines(lint_context &ctx);
void check_data_common(lint_context &ctx);
void check_limits(lint_context &ctx);
void check_terrain(lint_context &ctx);
void check_object_kinds(lint_context &ctx);
void check_artifacts(lint_context &ctx);
void check_ego_items(lint_context &ctx);
void check_allocation_coverage(lint_context &ctx);
void check_object_content(lint_context &ctx);
void check_monster_races(lint_context &ctx);
void check_monster_variety(lint_context &ctx);
void check_vaults(lint_context &ctx);
void check_player_files(lint_context &ctx);
void check_town_files(lint_context &ctx);
void check_flavors_and_names(lint_context &ctx);
void check_bones(lint_context &ctx);
void check_pref_files(lint_context &ctx);
void check_help_files(lint_context &ctx);
void check_tiles(lint_context &ctx);

