// Reading the tree's files and building the data arrays with the game's own line parsers,
// in the game's build order; a file that does not parse is reported and left out of the
// checks that need it.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <sys/stat.h>

#include "data/data_cache.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "interface/message_log.h"
#include "lint_context.h"
#include "support/memory.h"

// Formats into a fixed 2048-byte buffer. vsnprintf cuts longer output to 2047 characters and a
// terminator, so an oversized message loses its tail and does not overrun the buffer.
std::string strf(const char *format, ...) {
    char buffer[2048];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

// Takes CP932 bytes as the data files hold them. The iconv descriptor is opened on the first call
// and kept for later ones. A lead byte that ends the string has no partner, so it is converted
// alone, fails and becomes '?'.
std::string to_utf8(const std::string &cp932) {
    static iconv_t cd = iconv_open("UTF-8", "CP932");
    std::string out;
    std::size_t i = 0;
    while (i < cp932.size()) {
        // Convert one character at a time so that a bad byte costs only itself.
        std::size_t length = is_sjis_lead_byte(cp932[i]) && i + 1 < cp932.size() ? 2 : 1;
        char in[2] = {cp932[i], length == 2 ? cp932[i + 1] : '\0'};
        char converted[8];
        char *src = in, *dst = converted;
        std::size_t src_left = length, dst_left = sizeof converted;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (cd == reinterpret_cast<iconv_t>(-1) ||
            iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1)) {
            out += '?';
        } else {
            // dst_left is the unused part of the output buffer, so the difference is what iconv
            // wrote: a kanji that becomes three UTF-8 bytes leaves 5 of 8 free and appends 3.
            out.append(converted, sizeof converted - dst_left);
        }
        i += length;
    }
    return out;
}

void lint_context::fail(const std::string &file, int line, const std::string &rule, const std::string &message) {
    failures.push_back({file, line, rule, message});
}

// Offset 0 means that the record has no name, and an offset at or past the capacity is refused, so
// callers can pass a record's field unchecked. The result points into the header's buffer, still
// in the file's encoding, and must not be used after unload_data_files.
const char *lint_context::name_at(data_file_id id, std::uint32_t offset) const {
    const data_file_header &h = data[id].head;
    if (!h.name_buffer || offset == 0 || offset >= h.name_capacity) return "";
    return h.name_buffer + offset;
}

// Follows the same offset rules as name_at, but against the text buffer and its own capacity.
const char *lint_context::text_at(data_file_id id, std::uint32_t offset) const {
    const data_file_header &h = data[id].head;
    if (!h.text_buffer || offset == 0 || offset >= h.text_capacity) return "";
    return h.text_buffer + offset;
}

// The span holds indexes into lines, while the result is the number stored in that line, counted
// from 1. A record without a header gives 0, which parse_data_file tests before it relies on the
// answer.
int lint_context::header_line(data_file_id id, int record) const {
    auto it = data[id].record_span.find(record);
    return it == data[id].record_span.end() ? 0 : data[id].lines[it->second.first].number;
}

// The prefix must match from the first column, so "N:" does not find a "J:N:" line. The first
// match wins, and 0 means no such line, which lets callers use the result as a condition.
int lint_context::record_line(data_file_id id, int record, const char *prefix) const {
    for (const lint_line *line : record_lines(id, record))
        if (line->text.compare(0, std::strlen(prefix), prefix) == 0) return line->number;
    return 0;
}

// The pointers refer to elements of the file's own lines vector, so they go stale once that file
// is read again. An undefined record gives an empty list.
std::vector<const lint_line *> lint_context::record_lines(data_file_id id, int record) const {
    std::vector<const lint_line *> lines;
    auto it = data[id].record_span.find(record);
    if (it == data[id].record_span.end()) return lines;
    // The span is half-open: first is the header line itself and second is one past the record's
    // last line.
    for (int i = it->second.first; i < it->second.second; i++) lines.push_back(&data[id].lines[i]);
    return lines;
}

std::vector<lint_line> split_lines(const std::string &bytes) {
    std::vector<lint_line> lines;
    std::size_t start = 0;
    int number = 1;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        std::size_t stop = end == std::string::npos ? bytes.size() : end;
        std::string text = bytes.substr(start, stop - start);
        // Drops carriage returns wherever they stand in the line, so files with CRLF endings give
        // the same text and name lengths as files with LF.
        if (text.find('\r') != std::string::npos) text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        lines.push_back({number++, std::move(text), -1});
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// The path is appended to root with no separator between them, so root has to end in one. A
// directory does not pass for a file, nor a file for a directory.
bool tree_path_exists(const lint_context &ctx, const std::string &path, bool directory) {
    struct stat info;
    if (stat((ctx.root + path).c_str(), &info) != 0) return false;
    return directory ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
}

bool read_tree_file(const lint_context &ctx, const std::string &path, lint_text_file *file) {
    // The old contents go first, so a failed read leaves an absent, empty file and not the lines
    // of an earlier one. present is set only after the bytes are in.
    file->path = path;
    file->present = false;
    file->bytes.clear();
    file->lines.clear();
    if (!tree_path_exists(ctx, path)) return false;
    std::FILE *in = std::fopen((ctx.root + path).c_str(), "rb");
    if (!in) return false;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) file->bytes.append(buffer, got);
    std::fclose(in);
    file->present = true;
    file->lines = split_lines(file->bytes);
    return true;
}

// Gives text such as "monster 12 (name)" in UTF-8. When the file is not ready, the number is out
// of range or the name is empty, it gives just "monster 12", so rules may pass a number they have
// not checked.
std::string describe_record(const lint_context &ctx, data_file_id id, int record) {
    // Indexed by data_file_id, so the order of these words must follow that enum.
    static const char *const kinds[DATA_FILE_COUNT] = {
        "limits", "terrain", "kind", "artifact", "ego", "monster", "vault", "history row",
        "race", "class", "owner", "price row", "flavor", "quest", "names"};
    std::string name;
    if (ctx.ready(id) && record >= 0 && record < ctx.count(id)) {
        switch (id) {
        case DATA_FILE_TERRAIN: name = ctx.name_at(id, ctx.records<terrain_record>(id)[record].name_en); break;
        case DATA_FILE_OBJECT: name = ctx.name_at(id, ctx.records<object_kind>(id)[record].name_en); break;
        // Artifacts hold the name in the record itself, so there is no offset to look up as there
        // is for the other named files.
        case DATA_FILE_ARTIFACT: name = ctx.records<artifact_record>(id)[record].name_en; break;
        case DATA_FILE_EGO_ITEM: name = ctx.name_at(id, ctx.records<ego_item_record>(id)[record].name_en); break;
        case DATA_FILE_MONSTER: name = ctx.name_at(id, ctx.records<monster_race>(id)[record].name_en); break;
        case DATA_FILE_VAULT: name = ctx.name_at(id, ctx.records<vault_record>(id)[record].name); break;
        case DATA_FILE_P_RACE: name = ctx.name_at(id, ctx.records<p_race_record>(id)[record].name_en); break;
        case DATA_FILE_P_CLASS: name = ctx.name_at(id, ctx.records<p_class_record>(id)[record].name_en); break;
        case DATA_FILE_SHOP_OWN: name = ctx.name_at(id, ctx.records<shop_own_record>(id)[record].name_en); break;
        case DATA_FILE_FLAVOR: name = ctx.name_at(id, ctx.records<flavor_record>(id)[record].name_en); break;
        case DATA_FILE_QUEST: name = ctx.name_at(id, ctx.records<quest_record>(id)[record].name); break;
        default: break;
        }
    }
    std::string text = strf("%s %d", kinds[id], record);
    if (!name.empty()) text += " (" + to_utf8(name) + ")";
    return text;
}

namespace {

// The record number a header line starts, or -1 when the line starts none. rows counts the
// history rows so far; owners is the B limit.
int header_record(data_file_id id, const std::string &text, int *rows, int owners) {
    // Only "N:" in the first column starts a record; a "J:N:" line belongs to the record already
    // open.
    if (text.size() < 2 || text[0] != 'N' || text[1] != ':') return -1;
    const char *body = text.c_str() + 2;
    switch (id) {
    case DATA_FILE_LIMITS:
    case DATA_FILE_COST_ADJ:
    case DATA_FILE_NAMES: return -1;
    // History rows are numbered by their order in the file, from 0; whatever follows "N:" is not
    // read here.
    case DATA_FILE_P_HIST: return (*rows)++;
    case DATA_FILE_SHOP_OWN: {
        int store = 0, owner = 0;
        if (std::sscanf(body, "%d:%d", &store, &owner) != 2) return -1;
        // Flattens store and owner into one index: with 4 owners per store, "N:2:1" is record 2 *
        // 4 + 1 = 9. This must agree with the layout of the owner array, since rules use the
        // number as an index into it.
        return store * owners + owner;
    }
    // atoi stops at the first character that is not a digit, so "N:12:Name" gives 12.
    default: return std::atoi(body);
    }
}

// Marks every line with its record and notes where each record's lines lie.
void index_records(lint_data_file &file, data_file_id id, int owners) {
    int rows = 0, current = -1;
    file.record_span.clear();
    for (std::size_t i = 0; i < file.lines.size(); i++) {
        lint_line &line = file.lines[i];
        int record = header_record(id, line.text, &rows, owners);
        // A repeated number opens no new record, so the first header keeps the span. With N:5,
        // N:6, N:5, the lines after the second N:5 are counted to record 6.
        if (record >= 0 && !file.record_span.count(record)) {
            if (current >= 0 && file.record_span.count(current)) file.record_span[current].second = static_cast<int>(i);
            current = record;
            // The end is set to the end of the file for now; the next new header pulls it back to
            // its own index, and the last record keeps it.
            file.record_span[record] = {static_cast<int>(i), static_cast<int>(file.lines.size())};
        }
        // Lines before the first header keep record -1.
        line.record = current;
    }
    // check_monster_races takes the last entry of this list as the highest race number, and
    // find_kind returns the first match in it, so it has to stay in ascending order.
    file.defined.clear();
    for (const auto &entry : file.record_span) file.defined.push_back(entry.first);
}

// Points the game's globals at the arrays the rules and later parsers read.
void publish(data_file_id id, const data_file_header *h) {
    // The static_casts are not checked at run time, so each case must name the type that its
    // file's parser fills. An empty header sets the same globals to null, which is how
    // unload_data_files clears them.
    switch (id) {
    // The limits have to be published before the other files are parsed, because parse_data_file
    // takes its buffer capacities from game_limits.
    case DATA_FILE_LIMITS: game_limits = static_cast<limits_record *>(h->record_array); break;
    case DATA_FILE_TERRAIN:
        terrain_array = static_cast<terrain_record *>(h->record_array);
        terrain_names = h->name_buffer;
        break;
    case DATA_FILE_OBJECT:
        object_kind_array = static_cast<object_kind *>(h->record_array);
        object_kind_names = h->name_buffer;
        object_kind_text = h->text_buffer;
        break;
    case DATA_FILE_ARTIFACT: artifact_array = static_cast<artifact_record *>(h->record_array); break;
    case DATA_FILE_EGO_ITEM:
        ego_item_array = static_cast<ego_item_record *>(h->record_array);
        ego_item_names = h->name_buffer;
        break;
    case DATA_FILE_MONSTER:
        monster_race_array = static_cast<monster_race *>(h->record_array);
        monster_race_names = h->name_buffer;
        break;
    case DATA_FILE_VAULT: vault_array = static_cast<vault_record *>(h->record_array); break;
    case DATA_FILE_P_HIST: p_hist_array = static_cast<p_hist_record *>(h->record_array); break;
    case DATA_FILE_P_RACE:
        p_race_array = static_cast<p_race_record *>(h->record_array);
        p_race_names = h->name_buffer;
        break;
    case DATA_FILE_P_CLASS:
        p_class_array = static_cast<p_class_record *>(h->record_array);
        p_class_names = h->name_buffer;
        break;
    case DATA_FILE_SHOP_OWN: shop_own_array = static_cast<shop_own_record *>(h->record_array); break;
    case DATA_FILE_COST_ADJ: cost_adj_array = static_cast<std::uint8_t *>(h->record_array); break;
    case DATA_FILE_FLAVOR: flavor_array = static_cast<flavor_record *>(h->record_array); break;
    case DATA_FILE_QUEST: quest_array = static_cast<quest_record *>(h->record_array); break;
    case DATA_FILE_NAMES: name_trigram_counts = static_cast<names_table *>(h->record_array); break;
    default: break;
    }
}

// A size of 0 still gets one byte, so the parser receives a real pointer. The zero fill means that
// a field no line sets can be read as 0, as the checks on blows and allocation slots do.
void *zeroed(std::size_t size) {
    void *memory = alloc_memory(size ? size : 1);
    std::memset(memory, 0, size ? size : 1);
    return memory;
}

// Parses one data file into its header's buffers; reports a parse error.
void parse_data_file(lint_context &ctx, data_file_id id) {
    lint_data_file &file = ctx.data[id];
    data_file_header &head = file.head;
    // This has to come first, since the next line sizes the record array from the header's
    // info_size.
    prepare_data_file_header(id, &head);
    head.record_array = zeroed(head.info_size);
    // The limits file gets no name or text buffer here: the capacities for them come from the
    // limits, which are not published until that file has parsed.
    if (id != DATA_FILE_LIMITS && game_limits) {
        head.name_capacity = game_limits->name_capacity;
        head.text_capacity = game_limits->text_capacity;
        head.name_buffer = static_cast<char *>(zeroed(head.name_capacity));
        head.text_buffer = static_cast<char *>(zeroed(head.text_capacity));
    }
    std::FILE *stream = std::fopen((ctx.root + file.path).c_str(), "r");
    if (!stream) return;
    // Remembered so that only messages added by this parse are quoted in the report.
    int messages_before = message_count();
    // Starts as zeros, so an empty first byte after a failure can be told from a line that the
    // parser was holding.
    char line[DATA_LINE_BUFFER_SIZE] = {};
    int result = parse_data_text_file(stream, line, &head);
    std::fclose(stream);
    // The globals are set only on success, so later parsers do not see an array that was half
    // filled when its file failed.
    if (result == 0) {
        file.parsed = true;
        publish(id, &head);
        return;
    }
    std::string message = strf("%s (error %d)", to_utf8(data_error_name(result)).c_str(), result);
    if (data_record_index >= 0) message += strf(" in record %d", data_record_index);
    int shown = message_count() - messages_before;
    // Counting down puts the new messages in the order they were logged: with three of them, ages
    // 2, 1 and 0 are appended, oldest first.
    for (int age = shown - 1; age >= 0; age--) message += std::string("; ") + to_utf8(message_text(age));
    if (line[0]) message += ": '" + to_utf8(line) + "'";
    // A whole-file check fails after the last line: name the record's header instead.
    int at = data_line_number;
    if (!line[0] && data_record_index >= 0 && ctx.header_line(id, data_record_index))
        at = ctx.header_line(id, data_record_index);
    ctx.fail(id, at, "parse", message);
}

} // namespace

// Walks the files in enum order, which must put the limits before the rest and the monsters before
// the quests. A missing file is reported and the loop goes on.
void load_data_files(lint_context &ctx) {
    for (int i = 0; i < DATA_FILE_COUNT; i++) {
        auto id = static_cast<data_file_id>(i);
        lint_data_file &file = ctx.data[id];
        std::string path = std::string("edit/jp/") + data_file_name(id) + ".txt";
        if (!read_tree_file(ctx, path, &file)) {
            ctx.fail(path, 0, "data-file", "the data file is missing");
            continue;
        }
        // Until the limits are ready the count is 0. That does no harm to the limits file itself,
        // whose lines start no records.
        int owners = ctx.ready(DATA_FILE_LIMITS) ? ctx.records<limits_record>(DATA_FILE_LIMITS)->owners_per_store : 0;
        // Indexing comes before the parse because a parse error may need a record's header line,
        // and it happens even for files that are then skipped.
        index_records(file, id, owners);
        // Every file takes its sizes from the limits; the quests read the monster races.
        if (id != DATA_FILE_LIMITS && !ctx.ready(DATA_FILE_LIMITS)) continue;
        if (id == DATA_FILE_QUEST && !ctx.ready(DATA_FILE_MONSTER)) continue;
        parse_data_file(ctx, id);
    }
}

// Each global is set to null before its buffers are freed, so none is left pointing at freed
// memory. Clearing parsed marks the records as no longer usable.
void unload_data_files(lint_context &ctx) {
    for (int i = DATA_FILE_COUNT - 1; i >= 0; i--) {
        auto id = static_cast<data_file_id>(i);
        data_file_header empty{};
        publish(id, &empty);
        free_data_buffers(&ctx.data[id].head);
        ctx.data[id].parsed = false;
    }
    game_limits = nullptr;
}
