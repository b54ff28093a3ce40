// Rules shared by the data files: both names of every record, a printable glyph on every
// displayed record, no placeholder flag names, and numbers inside the fields that hold them
// (the parsers keep only the low bytes of most fields, so the raw text is checked).
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "data/flag_names.h"
#include "lint_context.h"

namespace {

// The line that gives each file's second (Japanese) name.
struct japanese_name_line {
    data_file_id id;
    // Matched against the start of a line and also measured with strlen to find where the name
    // begins, so it has to include its final colon.
    const char *prefix;
};
// The prefix differs by file: with "J:N:" the name starts at the fifth character of the line, with
// "J:" at the third. A file that is not in this table gets no Japanese name check.
const japanese_name_line japanese_name_lines[] = {
    {DATA_FILE_TERRAIN, "J:"},   {DATA_FILE_OBJECT, "J:N:"},  {DATA_FILE_ARTIFACT, "J:N:"},
    {DATA_FILE_EGO_ITEM, "J:N:"}, {DATA_FILE_MONSTER, "J:N:"}, {DATA_FILE_P_RACE, "J:"},
    {DATA_FILE_P_CLASS, "J:"},   {DATA_FILE_SHOP_OWN, "J:"},  {DATA_FILE_FLAVOR, "J:"},
};

const data_file_id glyph_files[] = {DATA_FILE_TERRAIN, DATA_FILE_OBJECT, DATA_FILE_MONSTER, DATA_FILE_FLAVOR};

// Whether the text holds a non-blank byte.
bool has_text(const std::string &text) { return text.find_first_not_of(' ') != std::string::npos; }

// Looks up each record's name line by prefix and separates two faults. A record without the line
// is reported at its header, since there is no better line to point to; a line that holds only the
// prefix and blanks is reported at its own number. Flavors get a second pass for the English name,
// which tests only that the D: line is there, not that it has text.
void check_names(lint_context &ctx) {
    for (const japanese_name_line &j : japanese_name_lines) {
        if (!ctx.data[j.id].present) continue;
        std::size_t length = std::strlen(j.prefix);
        for (int record : ctx.defined_records(j.id)) {
            int line = ctx.record_line(j.id, record, j.prefix);
            if (!line) {
                ctx.fail(j.id, ctx.header_line(j.id, record), "japanese-name",
                         describe_record(ctx, j.id, record) + " has no Japanese name (" + j.prefix + " line)");
                // With no name line there is no text to test for blanks, so the record yields one
                // failure, not two.
                continue;
            }
            // record_line gives just a line number, so the record's lines are walked again to get
            // at the text of that line.
            for (const lint_line *l : ctx.record_lines(j.id, record))
                if (l->number == line && !has_text(l->text.substr(length)))
                    ctx.fail(j.id, line, "japanese-name", describe_record(ctx, j.id, record) + " has an empty Japanese name");
        }
    }
    // Flavors take their English name from D:.
    for (int record : ctx.defined_records(DATA_FILE_FLAVOR))
        if (!ctx.record_line(DATA_FILE_FLAVOR, record, "D:"))
            ctx.fail(DATA_FILE_FLAVOR, ctx.header_line(DATA_FILE_FLAVOR, record), "english-name",
                     describe_record(ctx, DATA_FILE_FLAVOR, record) + " has no English name (D: line)");
}

// Judges a record by its first G: line alone; later ones in the same record are ignored. A missing
// line and an unprintable symbol are separate rules, and a record can fail only one of them.
void check_glyphs(lint_context &ctx) {
    for (data_file_id id : glyph_files) {
        for (int record : ctx.defined_records(id)) {
            const lint_line *glyph = nullptr;
            for (const lint_line *l : ctx.record_lines(id, record))
                if (!glyph && l->text.compare(0, 2, "G:") == 0) glyph = l;
            if (!glyph) {
                ctx.fail(id, ctx.header_line(id, record), "glyph-missing",
                         describe_record(ctx, id, record) + " has no G: line (it would draw nothing)");
                continue;
            }
            // A bare "G:" has no third character, so the symbol becomes 0 and fails the range test
            // below. The cast to unsigned char keeps bytes above 0x7F positive: a lead byte such
            // as 0x82 compares as 130 and prints as 0x82 in the message.
            unsigned char symbol = glyph->text.size() > 2 ? static_cast<unsigned char>(glyph->text[2]) : 0;
            // Both ends are allowed: a space (0x20) and a tilde (0x7E) pass, while 0x7F is
            // refused.
            if (symbol < 0x20 || symbol > 0x7E)
                ctx.fail(id, glyph->number, "symbol-printable",
                         describe_record(ctx, id, record) + strf(" has symbol byte 0x%02X, not printable ASCII", symbol));
        }
    }
}

// Whether a flag-name row is a placeholder that sets a meaningless bit.
bool is_placeholder_flag(const char *word) {
    // The word has to equal a table name exactly; only then is that name searched for "XX". The
    // first matching row decides.
    for (const flag_name_row &row : flag_name_table)
        if (std::strcmp(row.name, word) == 0) return std::strstr(row.name, "XX") != nullptr;
    // A word that is not in the table is not a placeholder, even if it contains "XX" itself.
    return false;
}

// Works on the raw lines of each file rather than on its records, so a flag line is checked
// wherever it stands. Both F: and S: lines are split into words, and a placeholder is reported
// once for each time it appears.
void check_placeholder_flags(lint_context &ctx) {
    for (data_file_id id : {DATA_FILE_OBJECT, DATA_FILE_ARTIFACT, DATA_FILE_EGO_ITEM, DATA_FILE_MONSTER,
                            DATA_FILE_P_RACE, DATA_FILE_P_CLASS}) {
        for (const lint_line &line : ctx.data[id].lines) {
            if (line.text.compare(0, 2, "F:") != 0 && line.text.compare(0, 2, "S:") != 0) continue;
            std::string words = line.text.substr(2);
            // Turning bars into blanks leaves one separator, so "A|B" and "A | B" split into the
            // same two words.
            for (char &c : words)
                if (c == '|') c = ' ';
            std::size_t at = 0;
            // Skips any run of blanks before a word. After the last word the position is npos, and
            // a search from there finds nothing, which ends the loop.
            while ((at = words.find_first_not_of(' ', at)) != std::string::npos) {
                std::size_t end = words.find(' ', at);
                std::string word = words.substr(at, end == std::string::npos ? std::string::npos : end - at);
                if (is_placeholder_flag(word.c_str()))
                    ctx.fail(id, line.number, "placeholder-flag",
                             "'" + word + "' is a placeholder name: it sets a bit with no meaning");
                at = end;
            }
        }
    }
}

// A numeric field of a line: the file, the line prefix, the field's position after the prefix
// (fields separated by ':'), and its range. dice marks an "XdY" field whose two numbers are
// each checked.
struct field_range {
    data_file_id id;
    const char *prefix;
    // Counted from 0, so field 0 is the text directly after the prefix.
    int field;
    // Both limits are inclusive.
    long min;
    long max;
    bool dice;
    const char *what;
};

// Declared as long to match the values strtol returns, so an oversized number is compared before
// anything narrows it. The signed 16-bit minimum is written as -I16 - 1, which is -32768.
constexpr long U8 = 255;
constexpr long I16 = 32767;

// A prefix has meaning only together with its file: "W:" field 1 is an artifact's rarity up to 255
// but a monster's up to 100. Rows are applied independently, so one line can produce several
// failures. When a field moves in a file's format, its position here has to move too.
const field_range field_ranges[] = {
    {DATA_FILE_OBJECT, "I:", 0, 0, U8, false, "tval"},
    {DATA_FILE_OBJECT, "I:", 1, 0, U8, false, "sval"},
    {DATA_FILE_OBJECT, "I:", 2, -I16 - 1, I16, false, "pval"},
    {DATA_FILE_OBJECT, "W:", 0, 0, U8, false, "level"},
    {DATA_FILE_OBJECT, "W:", 1, 0, U8, false, "extra"},
    {DATA_FILE_OBJECT, "W:", 2, 0, I16, false, "weight"},
    {DATA_FILE_OBJECT, "P:", 0, -I16 - 1, I16, false, "armour class"},
    {DATA_FILE_OBJECT, "P:", 1, 0, U8, true, "damage dice"},
    {DATA_FILE_ARTIFACT, "I:", 0, 0, U8, false, "tval"},
    {DATA_FILE_ARTIFACT, "I:", 1, 0, U8, false, "sval"},
    {DATA_FILE_ARTIFACT, "W:", 0, 0, U8, false, "level"},
    {DATA_FILE_ARTIFACT, "W:", 1, 0, U8, false, "rarity"},
    {DATA_FILE_ARTIFACT, "W:", 2, 0, I16, false, "weight"},
    {DATA_FILE_ARTIFACT, "P:", 1, 0, U8, true, "damage dice"},
    {DATA_FILE_EGO_ITEM, "W:", 0, 0, U8, false, "level"},
    {DATA_FILE_EGO_ITEM, "W:", 1, 0, 100, false, "rarity"},
    {DATA_FILE_EGO_ITEM, "C:", 0, 0, U8, false, "largest to-hit"},
    {DATA_FILE_EGO_ITEM, "C:", 1, 0, U8, false, "largest to-dam"},
    {DATA_FILE_EGO_ITEM, "C:", 2, 0, U8, false, "largest to-ac"},
    {DATA_FILE_EGO_ITEM, "C:", 3, 0, U8, false, "largest pval"},
    {DATA_FILE_EGO_ITEM, "X:", 0, 0, U8, false, "level rating"},
    {DATA_FILE_EGO_ITEM, "X:", 1, 0, 9, false, "extra-power type"},
    {DATA_FILE_MONSTER, "I:", 0, 0, 185, false, "speed"},
    {DATA_FILE_MONSTER, "I:", 1, 0, U8, true, "hit dice"},
    {DATA_FILE_MONSTER, "I:", 2, 0, U8, false, "vision"},
    {DATA_FILE_MONSTER, "I:", 3, -I16 - 1, I16, false, "armour class"},
    {DATA_FILE_MONSTER, "I:", 4, -I16 - 1, I16, false, "alertness"},
    {DATA_FILE_MONSTER, "W:", 0, 0, 127, false, "level"},
    {DATA_FILE_MONSTER, "W:", 1, 0, 100, false, "rarity"},
    {DATA_FILE_MONSTER, "W:", 2, 0, U8, false, "mana"},
    {DATA_FILE_MONSTER, "B:", 2, 0, U8, true, "blow dice"},
    {DATA_FILE_VAULT, "X:", 1, 0, U8, false, "rating"},
    {DATA_FILE_VAULT, "X:", 2, 1, U8, false, "height"},
    {DATA_FILE_VAULT, "X:", 3, 1, U8, false, "width"},
    {DATA_FILE_P_RACE, "X:", 0, 0, U8, false, "hit die"},
    {DATA_FILE_P_RACE, "X:", 2, 0, U8, false, "infravision"},
    {DATA_FILE_P_RACE, "I:", 0, 1, U8, false, "first history chart"},
    {DATA_FILE_P_RACE, "I:", 1, 0, U8, false, "base age"},
    {DATA_FILE_P_RACE, "I:", 2, 1, U8, false, "age range"},
    {DATA_FILE_P_RACE, "H:", 0, 0, U8, false, "male height"},
    {DATA_FILE_P_RACE, "H:", 1, 0, U8, false, "male height range"},
    {DATA_FILE_P_RACE, "H:", 2, 0, U8, false, "female height"},
    {DATA_FILE_P_RACE, "H:", 3, 0, U8, false, "female height range"},
    {DATA_FILE_P_RACE, "W:", 0, 0, U8, false, "male weight"},
    {DATA_FILE_P_RACE, "W:", 1, 0, U8, false, "male weight range"},
    {DATA_FILE_P_RACE, "W:", 2, 0, U8, false, "female weight"},
    {DATA_FILE_P_RACE, "W:", 3, 0, U8, false, "female weight range"},
    {DATA_FILE_P_CLASS, "B:", 1, 0, U8, false, "spell level"},
    {DATA_FILE_P_CLASS, "B:", 2, 0, U8, false, "spell mana"},
    {DATA_FILE_P_CLASS, "B:", 3, 0, U8, false, "spell failure"},
    {DATA_FILE_P_CLASS, "B:", 4, 0, U8, false, "spell experience"},
    {DATA_FILE_P_CLASS, "E:", 0, 0, U8, false, "kit tval"},
    {DATA_FILE_P_CLASS, "E:", 1, 0, U8, false, "kit sval"},
    {DATA_FILE_P_HIST, "N:", 0, 1, U8, false, "chart"},
    {DATA_FILE_P_HIST, "N:", 1, 0, U8, false, "next chart"},
    {DATA_FILE_P_HIST, "N:", 2, 1, 100, false, "roll"},
    {DATA_FILE_P_HIST, "N:", 3, 0, U8, false, "bonus"},
    {DATA_FILE_SHOP_OWN, "I:", 1, 0, I16, false, "purse"},
    {DATA_FILE_SHOP_OWN, "I:", 2, 0, U8, false, "largest greed"},
    {DATA_FILE_SHOP_OWN, "I:", 3, 0, U8, false, "smallest greed"},
    {DATA_FILE_SHOP_OWN, "I:", 4, 0, U8, false, "haggle step"},
    {DATA_FILE_SHOP_OWN, "I:", 5, 0, U8, false, "insults"},
    {DATA_FILE_QUEST, "W:", 0, 1, 12, false, "level number"},
    {DATA_FILE_QUEST, "W:", 3, 0, I16, false, "count"},
};

// The text of field n of a line after its prefix; false when the line has fewer fields.
bool field_text(const std::string &line, std::size_t prefix_length, int n, std::string *out) {
    // The line must be at least prefix_length long, which callers ensure by matching the prefix
    // first. For "I:23:4:0" with prefix length 2 and n = 1, the search finds the colon at index 4,
    // the field starts at 5 and ends before the colon at 6, giving "4".
    std::size_t at = prefix_length;
    for (int i = 0; i < n; i++) {
        at = line.find(':', at);
        if (at == std::string::npos) return false;
        // After a trailing colon this equals the line's length, which substr accepts: the field
        // exists and is empty.
        at++;
    }
    std::size_t end = line.find(':', at);
    *out = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
    return true;
}

// Whether text is a whole number; its value in *value (clamped to the range of long).
bool whole_number(const std::string &text, long *value) {
    if (text.empty()) return false;
    char *end = nullptr;
    errno = 0;
    *value = std::strtol(text.c_str(), &end, 10);
    // The second test refuses trailing characters, so "12x" is not a number. An overflowing value
    // still counts as one, and its clamped value then falls outside the table's ranges.
    return end != text.c_str() && *end == '\0';
}

// Takes the table row by row and rescans that file's lines for each, then handles two cases the
// table cannot express: a number embedded in a spell word, and a line with an open-ended list of
// values.
void check_field_ranges(lint_context &ctx) {
    for (const field_range &f : field_ranges) {
        std::size_t length = std::strlen(f.prefix);
        for (const lint_line &line : ctx.data[f.id].lines) {
            if (line.text.compare(0, length, f.prefix) != 0) continue;
            std::string text;
            if (!field_text(line.text, length, f.field, &text)) continue;  // the parser judges the form
            std::vector<std::string> parts;
            if (f.dice) {
                // Blank dice and text without a "d" are passed over, not reported.
                if (text.empty()) continue;
                std::size_t d = text.find('d');
                if (d == std::string::npos) continue;
                // For "3d300" the parts are "3" and "300"; against 0-255 only the second is
                // reported.
                parts = {text.substr(0, d), text.substr(d + 1)};
            } else {
                parts = {text};
            }
            for (const std::string &part : parts) {
                long value = 0;
                // Text that is not a number has no value to compare, so it is skipped without a
                // failure.
                if (!whole_number(part, &value)) continue;
                if (value < f.min || value > f.max)
                    ctx.fail(f.id, line.number, "value-range",
                             strf("%s %s is outside %ld-%ld", f.what, part.c_str(), f.min, f.max));
            }
        }
    }
    // A monster's spell power is one byte.
    for (const lint_line &line : ctx.data[DATA_FILE_MONSTER].lines) {
        if (line.text.compare(0, 2, "S:") != 0) continue;
        // Resuming four characters on steps past the "POW_" just found, so the search moves
        // forward and covers repeated entries on a line.
        for (std::size_t at = line.text.find("POW_"); at != std::string::npos; at = line.text.find("POW_", at + 4)) {
            // strtol stops at the first non-digit, so whatever follows the number on the line does
            // no harm.
            long value = std::strtol(line.text.c_str() + at + 4, nullptr, 10);
            if (value > U8)
                ctx.fail(DATA_FILE_MONSTER, line.number, "value-range", strf("spell power %ld is outside 0-255", value));
        }
    }
    // Every value of the price table is one byte.
    for (const lint_line &line : ctx.data[DATA_FILE_COST_ADJ].lines) {
        if (line.text.compare(0, 2, "A:") != 0) continue;
        std::string text;
        // The number of values is not fixed here: the loop runs until field_text reports that the
        // line has no further field.
        for (int n = 0; field_text(line.text, 2, n, &text); n++) {
            long value = 0;
            if (whole_number(text, &value) && (value < 0 || value > U8))
                ctx.fail(DATA_FILE_COST_ADJ, line.number, "value-range",
                         strf("price adjustment %ld is outside 0-255", value));
        }
    }
}

} // namespace

// The four passes use none of each other's results; each reads the context and reports through it,
// so their order affects only the order of the reports.
void check_data_common(lint_context &ctx) {
    check_names(ctx);
    check_glyphs(ctx);
    check_placeholder_flags(ctx);
    check_field_ranges(ctx);
}
