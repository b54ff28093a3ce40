// Test helpers of the data tests: a temporary library tree, code page 932 conversion, a quit
// hook that throws, and parsing a text file held in a string.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/data_file.h"
#include "data/data_init.h"
#include "data/world_records.h"
#include "terminal/memory_term.h"

// Text in UTF-8 converted to code page 932 (as the build converts lib/).
std::string to_cp932(const std::string &utf8);
// A whole file's bytes ("" when it cannot be read).
std::string read_file_bytes(const std::string &path);
void write_file_bytes(const std::string &path, const std::string &bytes);
// Moves a file's modification time by the given seconds from now.
void set_file_age(const std::string &path, int seconds_from_now);

// Thrown by the test quit hook with the quit text.
struct quit_called : std::runtime_error {
    explicit quit_called(const std::string &text) : std::runtime_error(text) {}
};

// Installs a quit hook that throws quit_called and a log hook that records warnings, for one
// test; restores both afterwards.
class hooks_guard {
public:
    hooks_guard();
    ~hooks_guard();
    static std::vector<std::string> warnings;
};

// A temporary library tree (edit/jp, data/jp, file/jp with a news file, apex, pref, user,
// ...) made the library root for the test, removed afterwards.
class temp_library {
public:
    temp_library();
    ~temp_library();
    std::string root;
    std::string edit(const std::string &file) const { return root + "edit/jp/" + file; }
    std::string data(const std::string &file) const { return root + "data/jp/" + file; }
    // Copies the small data set of tests/data/fixtures into edit/jp, in code page 932.
    void copy_fixtures() const;
    // Copies the data text files of the built library tree into edit/jp.
    void copy_shipped_files() const;
    // Writes a data file into edit/jp (test literals are code page 932 already).
    void write_edit_file(const std::string &file, const std::string &bytes) const;
};

// Frees every data array and clears the global pointers.
void free_all_data_files();

// Loads the data files of the library in build order up to and including last.
void load_data_files_through(data_file_id last);

// A file parsed from a string, with its buffers (sized by the limits given) freed at the end.
struct parsed_file {
    data_file_header head{};
    int result = 0;
    int line = 0;
    int record = -1;
    std::string error_line;
    ~parsed_file();
    template <class R> R &record_at(int i) { return static_cast<R *>(head.record_array)[i]; }
    const char *name(std::uint32_t offset) const { return head.name_buffer + offset; }
    const char *text(std::uint32_t offset) const { return head.text_buffer + offset; }
};

// Parses body (code page 932 bytes) as the given file; the version line is put first
// unless with_version is false. game_limits must be set.
std::unique_ptr<parsed_file> parse_text(data_file_id id, const std::string &body, bool with_version = true);

// Limits for parser tests: generous buffers and small counts; installed as game_limits for
// the life of the object.
class test_limits {
public:
    test_limits();
    ~test_limits();
    limits_record limits{};
};

// An 80x24 memory terminal made the main and current terminal for the life of the object.
class test_terminal {
public:
    test_terminal();
    ~test_terminal();
    memory_term memory;
    term_record *saved_main;
    term_record *saved_current;
    // What a row showed from a column on after each refresh that changed it, in order (the
    // display replayed from the recorded hook calls, trailing blanks cut).
    std::vector<std::string> row_after_each_refresh(int row, int column) const;
};

// Collects the top-line messages shown while it lives (through the message log, with the
// game marked as started and -more- prompts passed over).
class message_capture {
public:
    message_capture();
    ~message_capture();
    void clear();
    // The last count messages, oldest first (fewer when fewer were shown).
    std::vector<std::string> last(int count) const;
};
