// Test helpers of the data tests.
#include "data_fixture.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <sys/stat.h>
#include <sys/time.h>

#include "data/data_cache.h"
#include "data/library_paths.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "support/memory.h"

namespace fs = std::filesystem;

std::string to_cp932(const std::string &utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    // CP932 needs at most two bytes for a character and UTF-8 at least one, so twice the input is
    // enough. One kana of 3 bytes gets a buffer of 22; iconv writes 2 and leaves 20, and the
    // resize below cuts the string to 2.
    std::string out(utf8.size() * 2 + 16, '\0');
    // iconv wants a non-const pointer but only moves it along the input without writing there.
    char *src = const_cast<char *>(utf8.data());
    std::size_t src_left = utf8.size();
    char *dst = out.data();
    std::size_t dst_left = out.size();
    std::size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    iconv_close(cd);
    // Checked after the descriptor is closed, so that throwing does not leak it.
    if (r == static_cast<std::size_t>(-1)) throw std::runtime_error("text does not convert to CP932");
    out.resize(out.size() - dst_left);
    return out;
}

// A file that cannot be opened gives an empty string and no error. Binary mode keeps the bytes as
// they are.
std::string read_file_bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file_bytes(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A negative number puts the file in the past. Access time and modification time, in that order,
// are both set, so tests can order files without waiting.
void set_file_age(const std::string &path, int seconds_from_now) {
    struct timeval now;
    gettimeofday(&now, nullptr);
    struct timeval times[2] = {now, now};
    times[0].tv_sec += seconds_from_now;
    times[1].tv_sec += seconds_from_now;
    utimes(path.c_str(), times);
}

// Static because the hooks are plain functions with no guard object at hand; the constructor
// empties it so that a test sees only its own warnings.
std::vector<std::string> hooks_guard::warnings;
namespace {
// There is room for one saved pair, so only one guard may exist at a time; a second would save the
// test hooks as if they were the originals.
quit_hook_function saved_quit;
log_hook_function saved_log;
// Throwing keeps the caller from running on after a fatal error, as returning would, and lets the
// test catch the message.
void throwing_quit(const char *text) { throw quit_called(text ? text : ""); }
void recording_log(const char *text) { hooks_guard::warnings.push_back(text ? text : ""); }
} // namespace

hooks_guard::hooks_guard() {
    warnings.clear();
    saved_quit = quit_hook;
    saved_log = log_hook;
    quit_hook = throwing_quit;
    log_hook = recording_log;
}

hooks_guard::~hooks_guard() {
    quit_hook = saved_quit;
    log_hook = saved_log;
}

temp_library::temp_library() {
    std::string pattern = (fs::temp_directory_path() / "tessarine-data-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs the string's own buffer.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
    // The closing slash lets the paths be made by plain joining.
    root = pattern + "/";
    for (const char *dir : {"edit/jp", "data/jp", "file/jp", "help/jp", "apex", "pref", "user", "save", "bone",
                            "info", "xtra"})
        fs::create_directories(root + dir);
    write_file_bytes(root + "file/jp/news.txt", "Tessarine\n\nようこそ。\n");
    set_library_paths(root.c_str());
}

// Data is freed before the paths and the directory. The error code form of remove_all is used
// because a destructor must not throw.
temp_library::~temp_library() {
    free_all_data_files();
    free_library_paths();
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void temp_library::write_edit_file(const std::string &file, const std::string &bytes) const {
    write_file_bytes(edit(file), bytes);
}

// The fixtures are kept in UTF-8 and written in CP932, the encoding the tests give the edit files,
// under the same names.
void temp_library::copy_fixtures() const {
    fs::path fixtures = fs::path(TESSARINE_SOURCE_LIB) / ".." / "tests" / "data" / "fixtures";
    for (const auto &entry : fs::directory_iterator(fixtures))
        write_edit_file(entry.path().filename().string(), to_cp932(read_file_bytes(entry.path().string())));
}

void temp_library::copy_shipped_files() const {
    // The environment variable takes precedence over the build's own library. These files are
    // copied byte for byte, without conversion.
    const char *lib = std::getenv("TESSARINE_LIB");
    fs::path edit_jp = fs::path(lib ? lib : TESSARINE_BUILD_LIB) / "edit" / "jp";
    for (const auto &entry : fs::directory_iterator(edit_jp))
        if (entry.path().extension() == ".txt") fs::copy_file(entry.path(), edit(entry.path().filename().string()));
}

// Goes backward through the load order, so a file is freed before those it was built from, such as
// quests before races and the limits last.
void free_all_data_files() {
    for (int id = DATA_FILE_COUNT - 1; id >= 0; id--) free_data_file(static_cast<data_file_id>(id));
}

// Loads in ascending order up to and including the given file, since later files need the counts
// and records of earlier ones.
void load_data_files_through(data_file_id last) {
    for (int id = 0; id <= last; id++) init_data_file(static_cast<data_file_id>(id));
}

parsed_file::~parsed_file() { free_data_buffers(&head); }

// Parses text held in memory without touching a cache, so the result can stand as the reference
// for a loaded array. The returned object owns the buffers and frees them in its destructor.
std::unique_ptr<parsed_file> parse_text(data_file_id id, const std::string &body, bool with_version) {
    auto parsed = std::make_unique<parsed_file>();
    data_file_header &head = parsed->head;
    prepare_data_file_header(id, &head);
    // Never zero, so that there is a real buffer to clear and parse into.
    std::size_t record_bytes = head.info_size ? head.info_size : 1;
    head.record_array = alloc_memory(record_bytes);
    std::memset(head.record_array, 0, record_bytes);
    // The buffer sizes come from the limits, so the limits file itself, and any file parsed before
    // limits are set, goes without name and text buffers.
    if (id != DATA_FILE_LIMITS && game_limits) {
        head.name_capacity = game_limits->name_capacity;
        head.text_capacity = game_limits->text_capacity;
        head.name_buffer = static_cast<char *>(alloc_memory(head.name_capacity));
        head.text_buffer = static_cast<char *>(alloc_memory(head.text_capacity));
        std::memset(head.name_buffer, 0, head.name_capacity);
        std::memset(head.text_buffer, 0, head.text_capacity);
    }
    std::string text = (with_version ? std::string("V:0.4.1\n") : std::string()) + body;
    // fmemopen may refuse a length of zero, so empty text is read from the null device. The stream
    // reads straight from the string, which therefore has to live until fclose.
    std::FILE *file = text.empty() ? std::fopen("/dev/null", "r") : fmemopen(text.data(), text.size(), "r");
    char line[DATA_LINE_BUFFER_SIZE] = {};
    parsed->result = parse_data_text_file(file, line, &head);
    std::fclose(file);
    // The parser reports its position in globals that the next parse overwrites, so they are
    // copied at once. The line buffer still holds the text last read.
    parsed->line = data_line_number;
    parsed->record = data_record_index;
    parsed->error_line = line;
    return parsed;
}

// Sets small counts without loading a file. The global points into this object, so the object must
// outlive all use of the limits; the destructor clears the pointer.
test_limits::test_limits() {
    limits.text_capacity = 4000;
    limits.name_capacity = 2000;
    limits.terrain_count = 6;
    limits.object_kind_count = 6;
    limits.artifact_count = 6;
    limits.ego_item_count = 6;
    limits.monster_race_count = 6;
    limits.vault_count = 6;
    limits.player_race_count = 3;
    limits.history_count = 6;
    limits.owners_per_store = 4;
    limits.player_class_count = 4;
    limits.quest_count = 6;
    limits.flavor_count = 6;
    game_limits = &limits;
}

test_limits::~test_limits() { game_limits = nullptr; }

// The old terminals are saved in the initializer list, before the body replaces them.
test_terminal::test_terminal() : saved_main(term_list[0]), saved_current(current_term) {
    memory_term_init(&memory, 80, 24, 1024);
    term_list[0] = &memory.term;
    current_term = nullptr;
    activate_term(&memory.term);
}

test_terminal::~test_terminal() {
    // The globals are put back first, so that none points at the memory terminal when it is
    // destroyed.
    term_list[0] = saved_main;
    current_term = saved_current;
    memory_term_nuke(&memory);
}

namespace {
// Every data test runs with a main terminal for the top-line messages, the game marked as
// started (so messages are logged) and -more- prompts passed over.
class data_test_environment : public ::testing::Environment {
public:
    void SetUp() override {
        terminal = new test_terminal;
        options[OPTION_AUTO_MORE] = 1;
        // The links point at members of this environment, which therefore has to stay alive as
        // long as messages are used.
        interface_links.option_flags = options;
        interface_links.game_started = &game_started;
        interface_links.is_dead = &is_dead;
    }
    void TearDown() override {
        delete terminal;
        terminal = nullptr;
    }
    test_terminal *terminal = nullptr;
    std::uint8_t options[256] = {};
    std::uint8_t game_started = 1;
    std::uint8_t is_dead = 0;
};
// Registered while globals are initialized, before the tests start. GoogleTest takes ownership of
// the environment, so it is not deleted here; the variable exists only to make the call happen.
[[maybe_unused]] ::testing::Environment *const data_environment =
    ::testing::AddGlobalTestEnvironment(new data_test_environment);
} // namespace

// Replays the recorded calls on one blank 80-column row, which brings back texts that were later
// overwritten. Text and wipes change the row, action 3 blanks it and action 6 takes a snapshot
// from the given column on.
std::vector<std::string> test_terminal::row_after_each_refresh(int row, int column) const {
    std::vector<std::string> shown;
    std::string line(80, ' ');
    for (const memory_term_call &call : memory.calls) {
        if (call.kind == MEMORY_TERM_TEXT && call.row == row) {
            line.replace(call.column, call.bytes.size(), call.bytes);
        } else if (call.kind == MEMORY_TERM_WIPE && call.row == row) {
            line.replace(call.column, call.count, std::string(call.count, ' '));
        } else if (call.kind == MEMORY_TERM_EXTRA && call.action == 3) {
            line.assign(80, ' ');
        } else if (call.kind == MEMORY_TERM_EXTRA && call.action == 6) {
            std::string text = line.substr(column);
            // For a blank row the search gives npos, and npos + 1 is 0, so the whole text is
            // erased.
            text.erase(text.find_last_not_of(' ') + 1);
            // Only neighbors are compared: snapshots A, A, B, A are returned as A, B, A.
            if (shown.empty() || shown.back() != text) shown.push_back(text);
        }
    }
    return shown;
}

message_capture::message_capture() { init_message_log(); }
message_capture::~message_capture() { free_message_log(); }
// Freed before it is set up again, so the old log is not leaked.
void message_capture::clear() {
    free_message_log();
    init_message_log();
}
std::vector<std::string> message_capture::last(int count) const {
    std::vector<std::string> texts;
    int n = message_count();
    // Starts at the smaller of the two counts less one and goes down to age 0: asking for 3 of 5
    // messages reads ages 2, 1, 0. An empty log gives an empty list.
    for (int age = (count < n ? count : n) - 1; age >= 0; age--) texts.push_back(message_text(age));
    return texts;
}
