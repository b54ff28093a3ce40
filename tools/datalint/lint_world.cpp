// Rules on the limits, terrain, vault, flavor and random-name files.
#include <cstdlib>
#include <cstring>
#include <map>

#include "data/object_records.h"
#include "data/world_records.h"
#include "lint_context.h"

namespace {

// The raw values of the limits file by letter (A: its three numbers), with their lines.
struct limit_value {
    // Letters with one number use the first place only. Numbers that a line leaves out stay 0, so
    // the range tests judge them as 0.
    long values[3] = {0, 0, 0};
    int line = 0;
};

// Works on the raw lines and not on the parsed record, so check_limits can judge values even when
// the file could not be read into records.
std::map<char, limit_value> read_limit_lines(const lint_context &ctx) {
    std::map<char, limit_value> found;
    for (const lint_line &line : ctx.data[DATA_FILE_LIMITS].lines) {
        const std::string &t = line.text;
        // The length test guarantees the four characters of "M:X:" and at least one more, so
        // reading from offset 4 starts on a value.
        if (t.size() < 5 || t[0] != 'M' || t[1] != ':' || t[3] != ':') continue;
        limit_value v;
        v.line = line.number;
        // Reading stops at the first number that does not match: "M:A:100:40" gives 100, 40 and 0.
        if (t[2] == 'A')
            std::sscanf(t.c_str() + 4, "%ld:%ld:%ld", &v.values[0], &v.values[1], &v.values[2]);
        else
            v.values[0] = std::atol(t.c_str() + 4);
        // A letter that appears twice keeps the value and the line number of its last line.
        found[t[2]] = v;
    }
    return found;
}

// Whether a vault grid character is one a player can stand on once inside: anything but the
// walls (a door counts: it opens onto the next grid).
bool vault_grid_standable(char c) { return c != '#' && c != '%' && c != 'X' && c != ' '; }

// Every door of a vault must lead somewhere: on one of its two axes the grids on both sides
// are floor (or lie outside the vault, where the level's corridors run), and at least one of
// them is floor of the vault. A door set against a wall or a pillar opens onto nothing.
void check_vault_doors(lint_context &ctx, int v, const vault_record &vault) {
    // The grid text holds the rows one after another without separators, so the grid at row y and
    // column x is character y * width + x.
    const char *grid = ctx.text_at(DATA_FILE_VAULT, vault.grid_text);
    int height = vault.height, width = vault.width;
    // Without this test a short grid text would be read past its end by the indexing below.
    if (static_cast<int>(std::strlen(grid)) != height * width) return;  // the parser reports it
    // The grid text does not know its source lines. The n-th "D:" line of the record is taken as
    // row n, so that a door can be reported where it is written.
    std::vector<int> row_lines;
    for (const lint_line *l : ctx.record_lines(DATA_FILE_VAULT, v))
        if (l->text.compare(0, 2, "D:") == 0) row_lines.push_back(l->number);
    // 1 standable, 0 outside the vault, -1 wall.
    auto side = [&](int y, int x) {
        // The bounds are tested before the grid is indexed, since the neighbours of an edge door
        // lie at -1 or one past the end. A space inside the rectangle counts as outside the vault
        // too.
        if (y < 0 || y >= height || x < 0 || x >= width || grid[y * width + x] == ' ') return 0;
        return vault_grid_standable(grid[y * width + x]) ? 1 : -1;
    };
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            if (grid[y * width + x] != '+') continue;
            bool opens = false;
            // Axis 0 looks above and below the door, axis 1 left and right. One good axis is
            // enough and ends the loop.
            for (int axis = 0; axis < 2 && !opens; axis++) {
                int a = axis ? side(y, x - 1) : side(y - 1, x);
                int b = axis ? side(y, x + 1) : side(y + 1, x);
                // Floor on one side and outside on the other (1 and 0) opens. Floor against a wall
                // (1 and -1) does not, nor does outside on both sides (0 and 0), which reaches no
                // floor of the vault.
                opens = a >= 0 && b >= 0 && (a > 0 || b > 0);
            }
            if (!opens)
                ctx.fail(DATA_FILE_VAULT, y < static_cast<int>(row_lines.size()) ? row_lines[y] : 0, "vault-door",
                         describe_record(ctx, DATA_FILE_VAULT, v) +
                             strf(" has a door at column %d that opens onto no grid a player can stand on", x + 1));
        }
    }
}

} // namespace

// It is enough that the file is present: the values come from its text, so faulty limits can be
// reported even if the file did not parse.
void check_limits(lint_context &ctx) {
    if (!ctx.data[DATA_FILE_LIMITS].present) return;
    std::map<char, limit_value> limits = read_limit_lines(ctx);
    // A missing letter is reported here once. The later tests look each letter up again and pass
    // over one that is absent.
    for (const char *letter = "TNFKAERVPHBCQLOMG"; *letter; letter++)
        if (!limits.count(*letter))
            ctx.fail(DATA_FILE_LIMITS, 0, "limits",
                     strf("M:%c is missing (its array would be empty)", *letter));
    struct range {
        char letter;
        long min, max;
        const char *why;
    };
    // Both bounds are allowed values. A minimum such as 441 follows from the highest number in
    // use, 440, as numbering starts at 0. For owners, 9 x 7281 = 65529 fits 16 bits, while 9 x
    // 7282 = 65538 does not. 'A' has three parts and is checked separately below.
    static const range ranges[] = {
        {'T', 8, 4294967295L, "a text buffer"},
        {'N', 8, 4294967295L, "a name buffer"},
        {'F', 84, 256, "terrain codes 0-83 are fixed and a terrain code is one byte"},
        {'K', 441, 32767, "kind 440 is used and kind numbers are 16-bit"},
        {'E', 145, 256, "egos 143 and 144 are used and an object's ego number is one byte"},
        {'R', 2, 32767, "race numbers are 16-bit"},
        {'V', 1, 65535, "at least one vault"},
        {'P', 2, 99, "ghosts average over P-1 races and the score file keeps two digits"},
        {'H', 1, 65535, "history rows"},
        {'B', 2, 7281, "a replaced owner must differ from the old one and 9 x B owners fit 16 bits"},
        {'C', 2, 99, "ghosts average over C-1 classes and the score file keeps two digits"},
        {'Q', 1, 65535, "record 0 is the guild's quest"},
        {'L', 1, 65535, "flavors"},
        {'O', 95, 32767, "compaction removes 64 objects at a time; object indexes are 16-bit"},
        {'M', 51, 32767, "breeding needs room below M-50; monster indexes are 16-bit"},
        {'G', 0, 128, "bones numbers are one byte, templates from 128"},
    };
    for (const range &r : ranges) {
        auto it = limits.find(r.letter);
        if (it == limits.end()) continue;
        long v = it->second.values[0];
        if (v < r.min || v > r.max)
            ctx.fail(DATA_FILE_LIMITS, it->second.line, "limits",
                     strf("M:%c is %ld, outside %ld-%ld (%s)", r.letter, v, r.min, r.max, r.why));
    }
    // The two tests on this line are separate. 130:9:100 has a sum of 239 and passes the first,
    // but its a1+a2 of 139 fails the second.
    auto a = limits.find('A');
    if (a != limits.end()) {
        const long *v = a->second.values;
        if (v[0] < 1 || v[1] < 1 || v[2] < 0 || v[0] + v[1] + v[2] > 255)
            ctx.fail(DATA_FILE_LIMITS, a->second.line, "limits",
                     strf("M:A is %ld:%ld:%ld: the three parts must be a1 >= 1, a2 >= 1, a3 >= 0 with a sum of at "
                          "most 255 (an object's artifact number is one byte)",
                          v[0], v[1], v[2]));
        if (v[0] + v[1] < 140)
            ctx.fail(DATA_FILE_LIMITS, a->second.line, "limits",
                     strf("M:A has a1+a2 = %ld: artifacts 138 and 139 must be fixed records (a1+a2 >= 140)", v[0] + v[1]));
    }
    auto p = limits.find('P');
    // 255 squared is 65025 and fits, 256 squared is 65536 and does not. A value that large is also
    // beyond the 99 allowed in the table above, so it gets both reports.
    if (p != limits.end() && p->second.values[0] * p->second.values[0] > 65535)
        ctx.fail(DATA_FILE_LIMITS, p->second.line, "limits", "M:P squared does not fit the 16-bit price table size");
}

// Each missing code gets its own report, so a terrain file without records gives 84 of them.
void check_terrain(lint_context &ctx) {
    if (!ctx.data[DATA_FILE_TERRAIN].present) return;
    for (int code = 0; code < 84; code++)
        if (!ctx.defined(DATA_FILE_TERRAIN, code))
            ctx.fail(DATA_FILE_TERRAIN, 0, "terrain-fixed",
                     strf("terrain code %d is not defined (codes 0-83 have fixed meanings)", code));
}

void check_vaults(lint_context &ctx) {
    if (!ctx.ready(DATA_FILE_VAULT)) return;
    const vault_record *vaults = ctx.records<vault_record>(DATA_FILE_VAULT);
    // Counts the vaults of each type over the whole file. The two tests after the loop use it to
    // make sure that level building has at least one lesser and one greater vault to find. A file
    // without quest vaults is accepted.
    int by_type[256] = {};
    for (int v : ctx.defined_records(DATA_FILE_VAULT)) {
        const vault_record &vault = vaults[v];
        by_type[vault.type]++;
        int line = ctx.line_or_header(DATA_FILE_VAULT, v, "X:");
        std::string who = describe_record(ctx, DATA_FILE_VAULT, v);
        if (vault.type < VAULT_LESSER || vault.type > VAULT_QUEST)
            ctx.fail(DATA_FILE_VAULT, line, "vault", who + strf(" has type %d; only 7, 8 and 9 are built", vault.type));
        // Exactly 22 rows by 33 columns still fits. Lesser and greater vaults have no size rule
        // here.
        if (vault.type == VAULT_QUEST && (vault.height > 22 || vault.width > 33))
            ctx.fail(DATA_FILE_VAULT, line, "vault",
                     who + strf(" is a quest vault of %dx%d; it must fit 22 rows x 33 columns", vault.height, vault.width));
        // Grid rows: ASCII only, 'Q' only in quest vaults.
        bool has_quest_mark = false;
        for (const lint_line *l : ctx.record_lines(DATA_FILE_VAULT, v)) {
            if (l->text.compare(0, 2, "D:") != 0) continue;
            // Starts at 2 to skip the "D:" that opens the line.
            for (std::size_t i = 2; i < l->text.size(); i++) {
                unsigned char c = static_cast<unsigned char>(l->text[i]);
                if (c < 0x20 || c > 0x7E) {
                    ctx.fail(DATA_FILE_VAULT, l->number, "vault", who + " has a grid byte that is not printable ASCII");
                    // One report is enough for a row. The rest of it is not examined, so a 'Q'
                    // after the bad byte is not seen.
                    break;
                }
                if (c == 'Q') {
                    has_quest_mark = true;
                    if (vault.type != VAULT_QUEST)
                        ctx.fail(DATA_FILE_VAULT, l->number, "vault",
                                 who + " has a 'Q' grid but is not a quest vault (type 9)");
                }
            }
        }
        if (vault.type == VAULT_QUEST && !has_quest_mark)
            ctx.fail(DATA_FILE_VAULT, line, "vault", who + " is a quest vault without a 'Q' grid for the quest artifact");
        // Runs for vaults with findings too, as it depends only on the grid text having the right
        // length.
        check_vault_doors(ctx, v, vault);
    }
    if (!by_type[VAULT_LESSER])
        ctx.fail(DATA_FILE_VAULT, 0, "vault", "no lesser vault (type 7): level building would search for ever");
    if (!by_type[VAULT_GREATER])
        ctx.fail(DATA_FILE_VAULT, 0, "vault", "no greater vault (type 8): level building would search for ever");
}

namespace {

// The tvals whose kinds draw their looks from the flavor pool at start-up.
const int flavored_tvals[] = {45, 40, 55, 65, 66, 80, 75, 70};

// For each tval, compares the flavors open to any sval with the kinds that have no flavor of their
// own. It reads both the flavor and the object records, so both files must be ready before the
// call.
void check_flavor_pool(lint_context &ctx) {
    const flavor_record *flavors = ctx.records<flavor_record>(DATA_FILE_FLAVOR);
    const object_kind *kinds = ctx.records<object_kind>(DATA_FILE_OBJECT);
    for (int tval : flavored_tvals) {
        int pool = 0, fixed_kinds = 0, kinds_needing = 0;
        for (int f : ctx.defined_records(DATA_FILE_FLAVOR))
            if (flavors[f].tval == tval && flavors[f].sval == FLAVOR_ANY_SVAL) pool++;
        for (int k : ctx.defined_records(DATA_FILE_OBJECT)) {
            const object_kind &kind = kinds[k];
            // Kinds of tval 80 with an sval of 32 or more draw no flavor, so they must not count
            // as needing one.
            if (kind.tval != tval || (tval == 80 && kind.sval >= 32)) continue;
            if (kind.sval == FLAVOR_ANY_SVAL)
                ctx.fail(DATA_FILE_OBJECT, ctx.line_or_header(DATA_FILE_OBJECT, k, "I:"), "flavor",
                         describe_record(ctx, DATA_FILE_OBJECT, k) + " has sval 255, which marks a used flavor");
            bool fixed = false;
            // A flavor that names both the tval and the sval of a kind is reserved for it, so that
            // kind takes nothing from the pool.
            for (int f : ctx.defined_records(DATA_FILE_FLAVOR))
                if (flavors[f].tval == tval && flavors[f].sval == kind.sval) fixed = true;
            if (fixed)
                fixed_kinds++;
            else
                kinds_needing++;
        }
        // Spare flavors do no harm, so only a shortage is reported. With 25 kinds of which 4 have
        // a fixed flavor, 21 need one, and a pool of 20 is one short.
        if (pool < kinds_needing)
            ctx.fail(DATA_FILE_FLAVOR, 0, "flavor",
                     strf("tval %d has %d flavors without a sval for %d kinds without a fixed flavor (fatal at start)",
                          tval, pool, kinds_needing));
    }
}

void check_names_corpus(lint_context &ctx) {
    long words = 0;
    bool usable = false;
    for (const lint_line &line : ctx.data[DATA_FILE_NAMES].lines) {
        if (line.text.compare(0, 2, "N:") != 0) continue;
        words++;
        int letters = 0;
        bool vowel = false;
        for (std::size_t i = 2; i < line.text.size(); i++) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(line.text[i])));
            // Only the letters a to z count towards the length, so hyphens and apostrophes are
            // passed over. This also keeps NUL away from strchr below, which would find it at the
            // end of the vowel string.
            if (c < 'a' || c > 'z') continue;
            letters++;
            if (std::strchr("aeiou", c)) vowel = true;
        }
        // One such word in the whole file is enough. "N:Thalia" has 6 letters and vowels and
        // qualifies, while "N:rhythm" has 6 letters but no vowel, as y is not counted as one.
        if (letters >= 5 && letters <= 9 && vowel) usable = true;
    }
    // Every "N:" line counts as a word here, including those too short or too long to be usable.
    if (words > 65535)
        ctx.fail(DATA_FILE_NAMES, 0, "names", strf("%ld words; the letter counts are 16-bit (at most 65535)", words));
    if (!usable)
        ctx.fail(DATA_FILE_NAMES, 0, "names",
                 "no word of 5-9 letters with a vowel: the name generator would never finish");
}

} // namespace

// Each part asks for just what it reads: the test of flavor 0 needs the flavor file, the pool test
// needs the object file as well, and the names are read from raw lines, so it is enough that their
// file is present.
void check_flavors_and_names(lint_context &ctx) {
    if (ctx.ready(DATA_FILE_FLAVOR)) {
        if (ctx.defined(DATA_FILE_FLAVOR, 0))
            ctx.fail(DATA_FILE_FLAVOR, ctx.header_line(DATA_FILE_FLAVOR, 0), "flavor",
                     "flavor 0 is defined; a kind's flavor 0 means no flavor");
        if (ctx.ready(DATA_FILE_OBJECT)) check_flavor_pool(ctx);
    }
    if (ctx.data[DATA_FILE_NAMES].present) check_names_corpus(ctx);
}
