// Line parsers of the limits, terrain, vault, flavor and names files.
#include "data/world_records.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

// Turns the text lines of five data files into binary records in head->record_array, one line per
// call, with the first letter choosing the directive. In the terrain, vault and flavor files an N
// line opens a record and the lines after it fill that record, so line order matters, and
// data_record_index holds the shared position. The limits file fills one record and the names file
// adds into one table, so neither has a current record. A parser returns 0 or a DATA_ERROR code;
// the two finish functions check what is settled only once the last line is read.
limits_record *game_limits = nullptr;
terrain_record *terrain_array = nullptr;
char *terrain_names = nullptr;
char *terrain_text = nullptr;
vault_record *vault_array = nullptr;
char *vault_names = nullptr;
char *vault_text = nullptr;
flavor_record *flavor_array = nullptr;
char *flavor_names = nullptr;
char *flavor_text = nullptr;
names_table *name_trigram_counts = nullptr;

namespace {

// The largest text or name buffer a data file may ask for: far beyond what any of the game's
// files needs, and small enough that a typing slip cannot take the machine's memory.
constexpr long LIMITS_CAPACITY_MAX = 16L * 1024 * 1024;
constexpr long LIMITS_COUNT_MAX = 0xFFFF;

}  // namespace

// A takes three numbers and is handled first; the other letters share one path that picks a
// destination, checks the range and stores.
int parse_limits_line(char *line, data_file_header *head) {
    auto *limits = static_cast<limits_record *>(head->record_array);
    if (line[0] != 'M' || !line[2] || line[3] != ':') return DATA_ERROR_UNDEFINED_DIRECTIVE;
    const char *value = line + 4;
    if (line[2] == 'A') {
        long a1 = 0, a2 = 0, a3 = 0;
        if (std::sscanf(value, "%ld:%ld:%ld", &a1, &a2, &a3) != 3) return DATA_ERROR_SYNTAX;
        // Every range and the count (one more than their sum) fit their 16-bit fields.
        for (long a : {a1, a2, a3})
            if (a < 0 || a > LIMITS_COUNT_MAX) return DATA_ERROR_VALUE_OUT_OF_RANGE;
        // Each range alone may be as large as 65535, so the total needs its own test; the largest
        // sum accepted is 65534.
        if (a1 + a2 + a3 + 1 > LIMITS_COUNT_MAX) return DATA_ERROR_VALUE_OUT_OF_RANGE;
        // For M:A:10:20:30 the count is 61 and the range ends are 10, 30 and 60. The last end is
        // thus one below the count, entry 0 making up the difference.
        limits->artifact_count = static_cast<std::uint16_t>(a1 + a2 + a3 + 1);
        limits->artifact_range_end[0] = static_cast<std::uint16_t>(a1);
        limits->artifact_range_end[1] = static_cast<std::uint16_t>(a1 + a2);
        limits->artifact_range_end[2] = static_cast<std::uint16_t>(a1 + a2 + a3);
        return 0;
    }
    // Stays null for T and N, whose capacities are 32 bits wide and cannot be reached through a
    // 16-bit pointer.
    std::uint16_t *field = nullptr;
    switch (line[2]) {
    case 'T':
    case 'N': break;
    case 'F': field = &limits->terrain_count; break;
    case 'K': field = &limits->object_kind_count; break;
    case 'E': field = &limits->ego_item_count; break;
    case 'R': field = &limits->monster_race_count; break;
    case 'V': field = &limits->vault_count; break;
    case 'P': field = &limits->player_race_count; break;
    case 'H': field = &limits->history_count; break;
    case 'B': field = &limits->owners_per_store; break;
    case 'C': field = &limits->player_class_count; break;
    case 'Q': field = &limits->quest_count; break;
    case 'L': field = &limits->flavor_count; break;
    case 'O': field = &limits->object_list_size; break;
    case 'M': field = &limits->monster_list_size; break;
    case 'G': field = &limits->ghost_template_count; break;
    default: return DATA_ERROR_UNDEFINED_DIRECTIVE;
    }
    long number = 0;
    if (std::sscanf(value, "%ld", &number) != 1) return DATA_ERROR_SYNTAX;
    // A value its field cannot hold is refused rather than cut. The object and monster lists
    // never use their entry 0, so a list needs at least that one.
    bool capacity = line[2] == 'T' || line[2] == 'N';
    bool list = line[2] == 'O' || line[2] == 'M';
    // The upper bound follows the width of the field: 70000 is accepted for T but refused for R.
    if (number < (list ? 1 : 0) || number > (capacity ? LIMITS_CAPACITY_MAX : LIMITS_COUNT_MAX))
        return DATA_ERROR_VALUE_OUT_OF_RANGE;
    if (line[2] == 'T') limits->text_capacity = static_cast<std::uint32_t>(number);
    else if (line[2] == 'N') limits->name_capacity = static_cast<std::uint32_t>(number);
    else *field = static_cast<std::uint16_t>(number);
    return 0;
}

int parse_terrain_line(char *line, data_file_header *head) {
    if (line[0] == 'N') {
        char *name = nullptr;
        if (int result = begin_numbered_record(line, head, DATA_ERROR_TOO_MANY_ENTRIES, &name))
            return result;
        auto *terrain = static_cast<terrain_record *>(current_data_record(head));
        terrain->name_en = store_record_name(name, head);
        if (!terrain->name_en) return DATA_ERROR_OUT_OF_MEMORY;
        terrain->name_jp = terrain->name_en;
        // A terrain stands for itself until an M line names another: record 5 starts with mimic 5.
        terrain->mimic = static_cast<std::uint8_t>(data_record_index);
        return 0;
    }
    auto *terrain = static_cast<terrain_record *>(current_data_record(head));
    // There is no current record until the first N line, so a detail line ahead of it is refused.
    if (!terrain) return DATA_ERROR_MISSING_RECORD_HEADER;
    switch (line[0]) {
    case 'J':
        terrain->name_jp = store_record_name(line + 2, head);
        return terrain->name_jp ? 0 : DATA_ERROR_OUT_OF_MEMORY;
    case 'M': {
        int mimic = 0;
        if (std::sscanf(line + 2, "%d", &mimic) != 1) return DATA_ERROR_SYNTAX;
        // Tested as an int before the cast, since 256 would become 0 in the byte. Whether the code
        // names an entry of the table is left to finish_terrain_file.
        if (mimic < 0 || mimic > 255) return DATA_ERROR_SYNTAX;
        terrain->mimic = static_cast<std::uint8_t>(mimic);
        return 0;
    }
    case 'G': return parse_glyph_line(line, &terrain->default_attr, &terrain->default_char);
    default: return DATA_ERROR_UNDEFINED_DIRECTIVE;
    }
}

int finish_terrain_file(data_file_header *head) {
    auto *terrains = static_cast<terrain_record *>(head->record_array);
    for (int i = 0; i < head->record_count; i++) {
        if (terrains[i].mimic >= head->record_count) {
            // Parsing left the index at the last record read, so it is moved to the offending one
            // before the error goes back.
            data_record_index = i;
            return DATA_ERROR_SYNTAX;
        }
    }
    return 0;
}

// Whether the rows of a vault fill exactly its height times its width.
static bool vault_rows_fit(const vault_record *vault, const data_file_header *head) {
    // Offset 0 means no D line has come yet and counts as length 0, which fits only a vault whose
    // height or width is 0. An 11 by 33 vault needs 363 characters.
    std::size_t length = vault->grid_text ? std::strlen(head->text_buffer + vault->grid_text) : 0;
    return length == static_cast<std::size_t>(vault->height) * vault->width;
}

int parse_vault_line(char *line, data_file_header *head) {
    if (line[0] == 'N') {
        // The vault being closed is checked before begin_numbered_record moves on to the new one.
        // Waiting until then lets X and D lines come in either order.
        auto *previous = static_cast<vault_record *>(current_data_record(head));
        if (previous && !vault_rows_fit(previous, head)) return DATA_ERROR_SYNTAX;
        char *name = nullptr;
        if (int result = begin_numbered_record(line, head, DATA_ERROR_TOO_MANY_ENTRIES, &name))
            return result;
        auto *vault = static_cast<vault_record *>(current_data_record(head));
        vault->name = store_record_name(name, head);
        return vault->name ? 0 : DATA_ERROR_OUT_OF_MEMORY;
    }
    auto *vault = static_cast<vault_record *>(current_data_record(head));
    if (!vault) return DATA_ERROR_MISSING_RECORD_HEADER;
    switch (line[0]) {
    case 'D':
        return append_record_text(line + 2, head, &vault->grid_text) ? 0 : DATA_ERROR_OUT_OF_MEMORY;
    case 'X': {
        int type = 0, rating = 0, height = 0, width = 0;
        if (std::sscanf(line + 2, "%d:%d:%d:%d", &type, &rating, &height, &width) != 4)
            return DATA_ERROR_SYNTAX;
        // Both limits are inclusive: a lesser vault 33 wide and 22 high passes, one 34 wide does
        // not.
        if (type == VAULT_LESSER && (width > 33 || height > 22)) return DATA_ERROR_VAULT_TOO_BIG;
        if (type == VAULT_GREATER && (width > 66 || height > 44)) return DATA_ERROR_VAULT_TOO_BIG;
        vault->type = static_cast<std::uint8_t>(type);
        vault->rating = static_cast<std::uint8_t>(rating);
        vault->height = static_cast<std::uint8_t>(height);
        vault->width = static_cast<std::uint8_t>(width);
        return 0;
    }
    default: return DATA_ERROR_UNDEFINED_DIRECTIVE;
    }
}

int finish_vault_file(data_file_header *head) {
    // No N line follows the last vault, so its rows are checked here. A file without vaults has no
    // current record and passes.
    auto *vault = static_cast<vault_record *>(current_data_record(head));
    if (vault && !vault_rows_fit(vault, head)) return DATA_ERROR_SYNTAX;
    return 0;
}

int parse_flavor_line(char *line, data_file_header *head) {
    if (line[0] == 'N') {
        int index = 0, tval = 0, sval = 0;
        // The third number is optional, so two matches are enough; without it the flavor gets
        // FLAVOR_ANY_SVAL.
        int found = std::sscanf(line, "N:%d:%d:%d", &index, &tval, &sval);
        if (found < 2) return DATA_ERROR_SYNTAX;
        // Numbers must rise but may leave gaps: after 5, a second 5 is refused while 8 is
        // accepted.
        if (index <= data_record_index) return DATA_ERROR_NON_SEQUENTIAL_RECORDS;
        if (index >= head->record_count) return DATA_ERROR_TOO_MANY_ENTRIES;
        // Must be set before current_data_record is called, which then yields the new flavor.
        data_record_index = index;
        auto *flavor = static_cast<flavor_record *>(current_data_record(head));
        flavor->tval = static_cast<std::uint8_t>(tval);
        flavor->sval = found == 3 ? static_cast<std::uint8_t>(sval) : FLAVOR_ANY_SVAL;
        return 0;
    }
    auto *flavor = static_cast<flavor_record *>(current_data_record(head));
    if (!flavor) return DATA_ERROR_MISSING_RECORD_HEADER;
    switch (line[0]) {
    case 'D': {
        const char *text = line + 2;
        if (!*text) return DATA_ERROR_SYNTAX;
        flavor->name_en = store_record_name(text, head);
        if (!flavor->name_en) return DATA_ERROR_OUT_OF_MEMORY;
        // Overwrites the other name too, so a J line has to follow the D line to keep its effect.
        flavor->name_jp = flavor->name_en;
        return append_record_text(text, head, &flavor->text) ? 0 : DATA_ERROR_OUT_OF_MEMORY;
    }
    case 'J':
        if (!line[2]) return DATA_ERROR_SYNTAX;
        flavor->name_jp = store_record_name(line + 2, head);
        return flavor->name_jp ? 0 : DATA_ERROR_OUT_OF_MEMORY;
    case 'G': return parse_glyph_line(line, &flavor->default_attr, &flavor->default_char);
    default: return DATA_ERROR_UNDEFINED_DIRECTIVE;
    }
}

// The letter number of an ASCII letter, or -1.
static int name_letter(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return c - 'A';
    return -1;
}

// Slides a two-letter window over the word, starting from two boundaries and ending with one.
// "Bob" (1, 14, 1) raises counts[26][26][1], [26][1][14], [1][14][1] and [14][1][26].
int count_name_trigrams(const char *word, names_table *table) {
    const unsigned char *s = reinterpret_cast<const unsigned char *>(word);
    while (*s && name_letter(*s) < 0) s++;
    // Checked before the table is touched, so a word without letters leaves no counts behind.
    if (!*s) return DATA_ERROR_SYNTAX;
    int prev2 = NAME_WORD_BOUNDARY, prev1 = NAME_WORD_BOUNDARY;
    for (; *s; s++) {
        int z = name_letter(*s);
        // Other characters are passed over without resetting the window: "O'Ba" counts exactly
        // like "OBa".
        if (z < 0) continue;
        table->counts[prev2][prev1][z]++;
        table->totals[prev2][prev1]++;
        prev2 = prev1;
        prev1 = z;
    }
    table->counts[prev2][prev1][NAME_WORD_BOUNDARY]++;
    // Raised beside each count, which keeps the total of a pair equal to the sum over its third
    // letters.
    table->totals[prev2][prev1]++;
    return 0;
}

int parse_names_line(char *line, data_file_header *head) {
    if (line[0] != 'N') return DATA_ERROR_UNDEFINED_DIRECTIVE;
    // Every line adds to the same table, so the order of the words makes no difference.
    return count_name_trigrams(line + 2, static_cast<names_table *>(head->record_array));
}
