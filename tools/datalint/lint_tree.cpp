// Rules on the tree as a whole: the directories the game needs, the news file, the line
// length and code page of every text file, the ghost templates and the tile sheets.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iconv.h>

#include "data/player_records.h"
#include "data/world_records.h"
#include "lint_context.h"
#include "support/memory.h"

namespace fs = std::filesystem;

namespace {

// Directories the game checks or writes at start-up.
const char *const required_directories[] = {
    "apex", "bone", "data/jp", "edit/jp", "file/jp", "help/jp", "info", "pref", "save", "user",
    "xtra", "xtra/graf", "xtra/sound",
};

// Directories whose contents the game writes at run time: not part of what is shipped.
const char *const run_time_directories[] = {"apex", "data", "save", "user"};

// Files copied as they are by the build (the game reads them as bytes), by their name.
bool has_binary_extension(const fs::path &path) {
    // The extension is lowered first, so "8X8.BMP" and "mask.bmp" both match the lower-case list.
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    std::string ext = path.extension().string();
    for (char &c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char *e : {".bmp", ".wav", ".png", ".raw", ".ogg", ".ico"})
        if (ext == e) return true;
    return false;
}

// The text files of the tree outside the run-time directories, relative to the root.
std::vector<std::string> shipped_text_files(const lint_context &ctx) {
    std::vector<std::string> files;
    // With an error code the iterator does not throw on a root it cannot open: it becomes the end
    // iterator and the list stays empty. An error while advancing ends the walk in the same way.
    std::error_code error;
    fs::path root(ctx.root);
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        // The generic form uses forward slashes on every platform, which the prefix tests on
        // "data/" here and on "xtra/" in check_text_lines rely on.
        std::string relative = fs::relative(it->path(), root).generic_string();
        // A path counts as run-time when it is the directory itself or starts with its name and a
        // slash. The slash matters: "data/jp" is left out, but a file "database.txt" would stay
        // in.
        bool run_time = false;
        for (const char *dir : run_time_directories)
            if (relative == dir || relative.rfind(std::string(dir) + "/", 0) == 0) run_time = true;
        if (run_time) {
            // This prunes the whole subtree. It has to come before the loop's increment, which is
            // what would step into the directory.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file()) continue;
        if (has_binary_extension(it->path())) continue;
        lint_text_file file;
        // Files holding NUL bytes are binary too.
        if (!read_tree_file(ctx, relative, &file) || file.bytes.find('\0') != std::string::npos) continue;
        files.push_back(relative);
    }
    // The order of a directory walk is unspecified, so sorting keeps the order of the reports the
    // same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// The bytes the game's line reader keeps of a line (tabs expanded to the next multiple of
// 8), or -1 when the line does not fit its 1023-byte limit (and ends the file's read).
int stored_length(const std::string &text) {
    // A line fits with at most 1022 stored bytes. The count may reach 1023 inside the loop, but
    // then either the next byte or the final test turns it into -1.
    const int limit = 1023;
    int stored = 0;
    for (std::size_t i = 0; i < text.size(); i++) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (stored >= limit) return -1;
        if (c == '\t') {
            // Rounds up to the next multiple of 8, moving at least one column: from 5, (5 + 8) &
            // ~7 is 8, and from 8 it is 16. A tab at 1016 would reach 1024 and so does not fit.
            int column = (stored + 8) & ~7;
            if (column >= limit) return -1;
            stored = column;
        } else if (is_sjis_lead_byte(static_cast<char>(c)) && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x40) {
            // Both bytes must fit together: at 1022 only one place is left, so the pair is refused
            // whole and not split.
            if (stored + 1 >= limit) return -1;
            stored += 2;
            i++;
        } else if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xDF)) {
            // Other control bytes, 0x7F and a lead byte without a proper second byte match no
            // branch, so they take no room in the stored line.
            stored++;
        }
    }
    return stored < limit ? stored : -1;
}

// The first byte offset of the line that is not a code page 932 character, or -1.
int first_bad_character(const std::string &text) {
    // The converter is opened on the first call and kept for later ones, so the state it carries
    // is shared between lines and is reset before each character.
    static iconv_t cd = iconv_open("UTF-8", "CP932");
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            i++;
            continue;
        }
        // These are the single-byte half-width katakana. 0xA0 is not among them and goes on to the
        // lead byte test.
        if (c >= 0xA1 && c <= 0xDF) {
            i++;
            continue;
        }
        // User-defined characters (lead bytes F0-F9) are not in the code page.
        if (!is_sjis_lead_byte(static_cast<char>(c)) || c >= 0xF0 || i + 1 >= text.size())
            return static_cast<int>(i);
        // The pair is copied because iconv takes a pointer to non-const input and moves it along.
        // The converted text is thrown away: only success or failure counts, and 8 bytes are ample
        // for one character in UTF-8.
        char in[2] = {text[i], text[i + 1]};
        char out[8];
        char *src = in, *dst = out;
        std::size_t src_left = 2, dst_left = sizeof out;
        // A call with null buffers puts the converter back in its initial state, so a failed
        // character cannot affect the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (cd == reinterpret_cast<iconv_t>(-1) ||
            iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1))
            return static_cast<int>(i);
        i += 2;
    }
    return -1;
}

} // namespace

void check_tree(lint_context &ctx) {
    for (const char *dir : required_directories)
        if (!tree_path_exists(ctx, dir, true)) ctx.fail(dir, 0, "tree", "the directory is missing");
    if (!tree_path_exists(ctx, "file/jp/news.txt"))
        ctx.fail("file/jp/news.txt", 0, "news-file", "the start-up news file is missing (fatal at start)");
}

void check_text_lines(lint_context &ctx) {
    for (const std::string &path : shipped_text_files(ctx)) {
        lint_text_file file;
        // The result is not tested because shipped_text_files lists a path only after reading it
        // successfully.
        read_tree_file(ctx, path, &file);
        // The files under xtra/ are opened by the desktop or by name lists, not line by line.
        bool read_by_lines = path.rfind("xtra/", 0) != 0;
        for (const lint_line &line : file.lines) {
            // The two rules are independent: a file under xtra/ is excused from the length limit
            // but still has its characters checked, and one line can break both rules.
            int length = stored_length(line.text);
            if (read_by_lines && length < 0)
                ctx.fail(path, line.number, "line-length",
                         strf("the line is longer than 1022 bytes (tabs expanded): the game stops reading the "
                              "file here"));
            // The offset counts from 0 and the message from 1. Scanning stops at the first bad
            // byte, so a line gives at most one report of this kind.
            int bad = first_bad_character(line.text);
            if (bad >= 0)
                ctx.fail(path, line.number, "cp932",
                         strf("byte %d (0x%02X) does not start a code page 932 character", bad + 1,
                              static_cast<unsigned char>(line.text[bad])));
        }
    }
}

void check_bones(lint_context &ctx) {
    // The ghost count and the fallback race and class counts come from the limits record, so
    // nothing can be checked without it.
    if (!ctx.ready(DATA_FILE_LIMITS)) return;
    const limits_record *limits = ctx.records<limits_record>(DATA_FILE_LIMITS);
    int count = limits->ghost_template_count;
    if (count > 128)
        ctx.fail(DATA_FILE_LIMITS, 0, "ghost-count", strf("M:G is %d; bones numbers end at 255, so at most 128", count));
    // Counts the unbroken run from bone.128. With bone.128, bone.129 and bone.131 present the
    // result is 2, and bone.131 is not looked at below.
    int shipped = 0;
    while (shipped < 128 && tree_path_exists(ctx, strf("bone/bone.%03d", 128 + shipped))) shipped++;
    if (shipped != count)
        ctx.fail(DATA_FILE_LIMITS, 0, "ghost-count",
                 strf("M:G is %d but bone/ holds %d templates bone.128 onwards", count, shipped));
    // The race and class files give the real counts when they were read. Otherwise the sizes
    // declared in the limits file serve as bounds, so the templates are still checked.
    int races = ctx.ready(DATA_FILE_P_RACE) ? ctx.count(DATA_FILE_P_RACE) : limits->player_race_count;
    int classes = ctx.ready(DATA_FILE_P_CLASS) ? ctx.count(DATA_FILE_P_CLASS) : limits->player_class_count;
    for (int n = 0; n < shipped; n++) {
        lint_text_file file;
        std::string path = strf("bone/bone.%03d", 128 + n);
        read_tree_file(ctx, path, &file);
        // The scan below reads the name up to the newline, so a carriage return before it would
        // become part of the name.
        if (file.bytes.find('\r') != std::string::npos)
            ctx.fail(path, 1, "ghost-template", "carriage return in the template (it would stay in the name)");
        // One byte larger than the 1023 characters the scan may store, which leaves room for the
        // closing NUL.
        char name[1024] = {};
        int sex = -1, race = -1, player_class = -1;
        // The name pattern needs at least one character, so an empty first line fails the whole
        // scan. The template is then skipped, since values still at -1 would set off further
        // reports.
        if (std::sscanf(file.bytes.c_str(), "%1023[^\n]\n%d\n%d\n%d", name, &sex, &race, &player_class) != 4) {
            ctx.fail(path, 0, "ghost-template", "not four values (name, sex, race, class)");
            continue;
        }
        if (std::strchr(name, ','))
            ctx.fail(path, 1, "ghost-template", "the name holds a comma (the game cuts the name there)");
        // The line numbers 2, 3 and 4 in these reports rest on the layout of one value per line
        // after the name.
        if (sex != 0 && sex != 1) ctx.fail(path, 2, "ghost-template", strf("sex %d is neither 0 nor 1", sex));
        if (race < 0 || race >= races)
            ctx.fail(path, 3, "ghost-template", strf("player race %d is not below %d", race, races));
        if (player_class < 0 || player_class >= classes)
            ctx.fail(path, 4, "ghost-template", strf("player class %d is not below %d", player_class, classes));
    }
}

namespace {

// The result of read_bmp: either valid is true, or problem holds the text that check_tiles reports
// as it stands.
struct bmp_info {
    bool valid = false;
    int width = 0;
    int height = 0;
    std::string problem;
};

// Reads a little-endian number from its highest byte down: 36 04 00 00 gives 0x04 << 8 | 0x36 =
// 1078. There is no bounds check, so the caller must first make sure that at + bytes lies within
// the string.
std::uint32_t le(const std::string &b, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; i--) value = value << 8 | static_cast<unsigned char>(b[at + i]);
    return value;
}

// Reads the header of a Windows bitmap as the front end does: "BM", a 12- or 40-byte info
// header, no compression, rows padded to 4 bytes.
bmp_info read_bmp(const std::string &b) {
    bmp_info info;
    // 26 bytes are the 14-byte file header and the shorter 12-byte info header, enough for each
    // field read before the longer header is known to be there.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') {
        info.problem = "not a Windows bitmap (no \"BM\")";
        return info;
    }
    std::uint32_t offset = le(b, 10, 4), header = le(b, 14, 4);
    int bits = 0;
    // The short header stores width and height as unsigned 16-bit numbers. The 40-byte one stores
    // them as signed 32-bit numbers, and its fields lie elsewhere.
    if (header == 12) {
        info.width = static_cast<int>(le(b, 18, 2));
        info.height = static_cast<int>(le(b, 20, 2));
        bits = static_cast<int>(le(b, 24, 2));
    } else if (header == 40 && b.size() >= 54) {
        info.width = static_cast<std::int32_t>(le(b, 18, 4));
        info.height = static_cast<std::int32_t>(le(b, 22, 4));
        bits = static_cast<int>(le(b, 28, 2));
        if (le(b, 30, 4) != 0) {
            info.problem = "compressed bitmap";
            return info;
        }
    } else {
        info.problem = strf("info header of %u bytes (12 or 40 expected)", header);
        return info;
    }
    // A negative height marks a bitmap whose rows are stored from the top down. Only the size
    // matters here, so the sign is dropped.
    if (info.height < 0) info.height = -info.height;
    if (info.width <= 0 || info.height <= 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
        info.problem = strf("size %dx%d at %d bits per pixel", info.width, info.height, bits);
        return info;
    }
    // Rounds the bits of a row up to whole 32-bit words: 10 pixels at 8 bits are 80 bits, (80 +
    // 31) / 32 = 3 words, so 12 bytes. The 64-bit type keeps large header values from overflowing
    // the product.
    std::uint64_t row = (static_cast<std::uint64_t>(info.width) * bits + 31) / 32 * 4;
    if (offset + row * info.height > b.size()) {
        info.problem = "the pixel rows run past the end of the file";
        return info;
    }
    info.valid = true;
    return info;
}

// One graphics mode and its files. The mode number is also the index into ctx.tiles, and size is
// the side of a square tile in pixels.
struct tile_mode {
    int mode;
    const char *sheet;
    const char *mask;  // null when the mode has none
    int size;
    bool required;     // the default mode of the settings
};

// Only mode 2 must have its sheet. Modes 1 and 3 are skipped silently without one, but once the
// sheet of mode 3 is there its mask must be there too.
const tile_mode tile_modes[] = {
    {1, "xtra/graf/8X8.BMP", nullptr, 8, false},
    {2, "xtra/graf/16X16.BMP", "xtra/graf/mask.bmp", 16, true},
    {3, "xtra/graf/32x32.bmp", "xtra/graf/mask32.bmp", 32, false},
};

// Terrain codes drawn with lighting variants beside their tile.
bool has_lighting_variants(int mode, int terrain) {
    // Mode 1 has no variants and the first list holds for modes 2 and 3. The last line adds codes
    // for mode 2 alone, so terrain 20 has variants in mode 2 but not in mode 3.
    if (mode == 1) return false;
    if (terrain == 1 || terrain == 2 || terrain == 48 || (terrain >= 50 && terrain <= 53) ||
        (terrain >= 56 && terrain <= 63))
        return true;
    return mode == 2 && ((terrain >= 15 && terrain <= 31) || (terrain >= 64 && terrain <= 79));
}

// The letters are the kinds of lint_tile_use. 'S', which check_tiles treats specially in mode 3,
// is named by the default.
const char *record_kind_word(char kind) {
    switch (kind) {
    case 'F': return "terrain";
    case 'K': return "kind";
    case 'L': return "flavor";
    case 'R': return "monster";
    default: return "effect";
    }
}

} // namespace

void check_tiles(lint_context &ctx) {
    for (const tile_mode &m : tile_modes) {
        lint_text_file sheet;
        if (!read_tree_file(ctx, m.sheet, &sheet)) {
            if (m.required)
                ctx.fail(m.sheet, 0, "tiles",
                         strf("the tile sheet of graphics mode %d (the default setting) is missing", m.mode));
            continue;
        }
        bmp_info info = read_bmp(sheet.bytes);
        if (!info.valid) {
            ctx.fail(m.sheet, 0, "tiles", info.problem);
            continue;
        }
        // The check goes on after this report. The divisions below round down, so a partial tile
        // at the edge counts as outside: 100 pixels at size 8 give 12 columns.
        if (info.width % m.size || info.height % m.size)
            ctx.fail(m.sheet, 0, "tiles",
                     strf("%dx%d pixels is not a whole number of %dx%d tiles", info.width, info.height, m.size, m.size));
        if (m.mask) {
            lint_text_file mask;
            if (!read_tree_file(ctx, m.mask, &mask)) {
                ctx.fail(m.mask, 0, "tiles", strf("the mask of graphics mode %d is missing", m.mode));
            } else {
                bmp_info mask_info = read_bmp(mask.bytes);
                if (!mask_info.valid)
                    ctx.fail(m.mask, 0, "tiles", mask_info.problem);
                else if (mask_info.width != info.width || mask_info.height != info.height)
                    ctx.fail(m.mask, 0, "tiles",
                             strf("the mask is %dx%d, its sheet %dx%d", mask_info.width, mask_info.height, info.width,
                                  info.height));
            }
        }
        int columns = info.width / m.size, rows = info.height / m.size;
        for (const lint_tile_use &use : ctx.tiles[m.mode]) {
            // The tile position sits in the low seven bits, so the top bit is masked off: an attr
            // of 0x85 means row 5.
            int row = use.attr & 0x7F, column = use.chr & 0x7F;
            std::vector<int> needed = {column};
            // In mode 2 the variants are the next two columns, in mode 3 the neighbours on either
            // side. For column 10 that makes 10, 11, 12 or 10, 11, 9.
            if (use.kind == 'F' && has_lighting_variants(m.mode, use.index)) {
                needed.push_back(column + 1);
                needed.push_back(m.mode == 3 ? column - 1 : column + 2);
            }
            // In mode 3 such an entry takes four tiles in a row, from its own column to three
            // further right.
            if (use.kind == 'S' && m.mode == 3)
                for (int k = 1; k <= 3; k++) needed.push_back(column + k);
            for (int c : needed) {
                // The lower bound is needed because a lit terrain in column 0 of mode 3 asks for
                // column -1.
                if (row < rows && c >= 0 && c < columns) continue;
                ctx.fail("pref/graf.prf", use.line, "tiles",
                         strf("%s %d uses tile (row %d, column %d), outside %s (%d rows, %d columns)",
                              record_kind_word(use.kind), use.index, row, c, m.sheet, rows, columns));
                // One entry gets one report for each sheet, however many of its tiles lie outside.
                break;
            }
        }
    }
}
