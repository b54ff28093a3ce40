// Line parsers of the object kind, artifact and ego item files.
#include "data/object_records.h"

#include <cstdlib>
#include <cstring>

#include "interface/prompts.h"
#include "support/memory.h"

// Reads the object kind, artifact and ego item files, one line per call, into the record that the
// latest N line opened. The three parsers share helpers for the line forms they have in common and
// differ in the rest; an A line, for instance, means allocation for a kind but activation for an
// artifact. Kinds and ego items keep names as offsets handed out through the header, while
// artifacts hold theirs inside the record. Each parser returns 0 or an error code, and a directive
// it does not know is an error.
object_kind *object_kind_array = nullptr;
char *object_kind_names = nullptr;
char *object_kind_text = nullptr;
artifact_record *artifact_array = nullptr;
char *artifact_text = nullptr;
ego_item_record *ego_item_array = nullptr;
char *ego_item_names = nullptr;
char *ego_item_text = nullptr;

// The words an object F: line may set.
static void object_flag_words(std::uint32_t *flags, std::uint32_t *allowed[FLAG_WORD_COUNT]) {
    // The caller's array is uninitialised, so each entry is cleared before the three object words
    // are pointed at the record's flags.
    for (int w = 0; w < FLAG_WORD_COUNT; w++) allowed[w] = nullptr;
    allowed[FLAG_WORD_OBJECT_1] = &flags[0];
    allowed[FLAG_WORD_OBJECT_2] = &flags[1];
    allowed[FLAG_WORD_OBJECT_3] = &flags[2];
}

// F: lines of kinds, artifacts and ego items.
static int parse_object_flags(char *line, std::uint32_t *flags) {
    std::uint32_t *allowed[FLAG_WORD_COUNT];
    object_flag_words(flags, allowed);
    return parse_flag_list(line + 2, allowed, DATA_KIND_WORD_OBJECT);
}

// "J:D:text" appends to the description; "J:N:name" is handled by the caller.
static int parse_japanese_description(char *line, data_file_header *head, std::uint32_t *text) {
    // The caller has already matched "J:D:", hence the offset of 4.
    return append_record_text(line + 4, head, text) ? 0 : DATA_ERROR_OUT_OF_MEMORY;
}

// I:tval:sval:pval.
static int parse_kind_numbers(const char *line, std::uint8_t *tval, std::uint8_t *sval, std::int16_t *pval) {
    int t = 0, s = 0, p = 0;
    // All three numbers must be present before anything is stored. The type numbers go into single
    // bytes, while pval is signed 16-bit and can be negative.
    if (std::sscanf(line + 2, "%d:%d:%d", &t, &s, &p) != 3) return DATA_ERROR_SYNTAX;
    *tval = static_cast<std::uint8_t>(t);
    *sval = static_cast<std::uint8_t>(s);
    *pval = static_cast<std::int16_t>(p);
    return 0;
}

// P:ac:XdY:to-hit:to-damage:armor.
template <class R> static int parse_combat_line(const char *line, R *r) {
    // A template because object_kind and artifact_record are separate types that use the same
    // member names for these values.
    int ac = 0, dd = 0, ds = 0, th = 0, td = 0, ta = 0;
    // "P:5:2d6:0:0:3" gives ac 5, dice 2d6, to_h 0, to_d 0 and to_a 3. The 'd' is matched
    // literally, so dice written without it fail the line.
    if (std::sscanf(line + 2, "%d:%dd%d:%d:%d:%d", &ac, &dd, &ds, &th, &td, &ta) != 6)
        return DATA_ERROR_SYNTAX;
    r->ac = static_cast<std::int16_t>(ac);
    r->dice_count = static_cast<std::uint8_t>(dd);
    r->dice_sides = static_cast<std::uint8_t>(ds);
    r->to_h = static_cast<std::int16_t>(th);
    r->to_d = static_cast<std::int16_t>(td);
    r->to_a = static_cast<std::int16_t>(ta);
    return 0;
}

// W:level:second:weight:cost, the second being the kind's extra or the artifact's rarity.
static int parse_weight_line(const char *line, std::uint8_t *level, std::uint8_t *second,
                             std::int16_t *weight, std::int32_t *cost) {
    int lev = 0, sec = 0, wgt = 0;
    long value = 0;
    // The outputs are written only when all four numbers were read, so a bad line changes none of
    // them.
    if (std::sscanf(line + 2, "%d:%d:%d:%ld", &lev, &sec, &wgt, &value) != 4) return DATA_ERROR_SYNTAX;
    *level = static_cast<std::uint8_t>(lev);
    *second = static_cast<std::uint8_t>(sec);
    *weight = static_cast<std::int16_t>(wgt);
    *cost = static_cast<std::int32_t>(value);
    return 0;
}

// A:level/chance:level/chance... with at most four entries.
static int parse_allocation_line(const char *line, object_kind *kind) {
    // Starts on the colon after 'A', so that each entry, the first included, begins at a colon.
    // For "A:5/1:20/3" the first pass stores level 5, chance 1 and the second level 20, chance 3.
    const char *s = line + 1;
    int i = 0;
    // The test of s[1] ends the loop at a trailing colon instead of reading an empty entry.
    while (s[0] == ':' && s[1]) {
        // The record has room for four pairs. The first four are already stored when a fifth is
        // refused.
        if (i >= 4) return DATA_ERROR_TOO_MANY_ALLOCATIONS;
        s++;
        const char *end = std::strchr(s, ':');
        if (!end) end = s + std::strlen(s);
        int level = std::atoi(s);
        int chance = 0;
        // The search stops at the end of this entry. In "A:5:20/3" a search of the whole rest
        // would give level 5 the chance that belongs to level 20.
        const char *slash = static_cast<const char *>(std::memchr(s, '/', static_cast<std::size_t>(end - s)));
        if (slash) chance = std::atoi(slash + 1);
        // A missing, zero or negative chance becomes 1, so each stored entry has a chance of at
        // least 1, and "A:10" means 10/1.
        if (chance <= 0) chance = 1;
        kind->alloc_level[i] = static_cast<std::uint8_t>(level);
        kind->alloc_chance[i] = static_cast<std::uint8_t>(chance);
        i++;
        // Leaves s on the next colon or on the terminator, which is what the loop condition tests.
        s = end;
    }
    return 0;
}

int parse_object_kind_line(char *line, data_file_header *head) {
    if (line[0] == 'N') {
        char *name = nullptr;
        if (int result = begin_numbered_record(line, head, DATA_ERROR_TOO_MANY_ENTRIES, &name))
            return result;
        auto *kind = static_cast<object_kind *>(current_data_record(head));
        kind->name_en = store_record_name(name, head);
        // As with the other stored names, offset 0 stands for a failed store.
        if (!kind->name_en) return DATA_ERROR_OUT_OF_MEMORY;
        // The Japanese name shares the English offset until a J:N: line replaces it, so a kind
        // without a translation still has a name.
        kind->name_jp = kind->name_en;
        return 0;
    }
    auto *kind = static_cast<object_kind *>(current_data_record(head));
    // No record is current before the first N line, so a data line placed there is refused.
    if (!kind) return DATA_ERROR_MISSING_RECORD_HEADER;
    switch (line[0]) {
    case 'J':
        if (line[2] == 'N' && line[3] == ':') {
            kind->name_jp = store_record_name(line + 4, head);
            return kind->name_jp ? 0 : DATA_ERROR_OUT_OF_MEMORY;
        }
        if (line[2] == 'D' && line[3] == ':') return parse_japanese_description(line, head, &kind->text);
        return DATA_ERROR_UNDEFINED_DIRECTIVE;
    case 'D': return 0;
    case 'G': return parse_glyph_line(line, &kind->default_attr, &kind->default_char);
    case 'I': return parse_kind_numbers(line, &kind->tval, &kind->sval, &kind->pval);
    case 'W': return parse_weight_line(line, &kind->level, &kind->extra, &kind->weight, &kind->cost);
    case 'P': return parse_combat_line(line, kind);
    case 'A': return parse_allocation_line(line, kind);
    case 'F': return parse_object_flags(line, kind->flags);
    default: return DATA_ERROR_UNDEFINED_DIRECTIVE;
    }
}

int parse_activation_name(const char *name, artifact_record *artifact) {
    int position = find_name_position(activation_names, ACTIVATION_NAME_COUNT, name);
    if (position < 0) {
        // Shows the unknown name to the user here, because the error code returned carries only a
        // general syntax error.
        print_message_format("未知のアーティファクト始動 '%s'。", name);
        return DATA_ERROR_SYNTAX;
    }
    artifact->activation = static_cast<std::uint8_t>(position);
    return 0;
}

// A:name:base:random.
static int parse_artifact_activation(char *line, artifact_record *artifact) {
    char *name = line + 2;
    // Cuts the line in two: "A:HEAL1:10:5" leaves "HEAL1" as the name, stored as activation 5, and
    // "10:5" as the recharge base and random part.
    char *numbers = find_char_mb(name, ':');
    if (!numbers) return DATA_ERROR_SYNTAX;
    *numbers++ = '\0';
    // The activation is stored before the recharge numbers are read, so a line failing on its
    // numbers has already changed that field.
    if (parse_activation_name(name, artifact)) return DATA_ERROR_SYNTAX;
    int base = 0, random = 0;
    if (std::sscanf(numbers, "%d:%d", &base, &random) != 2) return DATA_ERROR_SYNTAX;
    artifact->recharge_base = static_cast<std::int16_t>(base);
    artifact->recharge_random = static_cast<std::int16_t>(random);
    return 0;
}

int parse_artifact_line(char *line, data_file_header *head) {
    if (line[0] == 'N') {
        char *name = nullptr;
        if (int result = begin_numbered_record(line, head, DATA_ERROR_TOO_MANY_ENTRIES, &name))
            return result;
        auto *artifact = static_cast<artifact_record *>(current_data_record(head));
        // Both names are copied into fixed arrays of ARTIFACT_NAME_SIZE, so no offset is involved
        // and no out-of-memory check is needed.
        copy_text_bounded(artifact->name_en, name, ARTIFACT_NAME_SIZE);
        copy_text_bounded(artifact->name_jp, name, ARTIFACT_NAME_SIZE);
        // Set as the record opens, so an artifact has this flag even when none of its F lines
        // names it.
        artifact->flags[2] |= TR3_IGNORE_ALL;
        return 0;
    }
    auto *artifact = static_cast<artifact_record *>(current_data_record(head));
    if (!artifact) return DATA_ERROR_MISSING_RECORD_HEADER;
    switch (line[0]) {
    case 'J':
        if (line[2] == 'N' && line[3] == ':') {
            copy_text_bounded(artifact->name_jp, line + 4, ARTIFACT_NAME_SIZE);
            return 0;
        }
        if (line[2] == 'D' && line[3] == ':') return parse_japanese_description(line, head, &artifact->text);
        return DATA_ERROR_UNDEFINED_DIRECTIVE;
    case 'D': return 0;
    case 'I': return parse_kind_numbers(line, &artifact->tval, &artifact->sval, &artifact->pval);
    case 'W':
        // The second number is the rarity here; the kind parser passes its extra field in the same
        // place.
        return parse_weight_line(line, &artifact->level, &artifact->rarity, &artifact->weight, &artifact->cost);
    case 'P': return parse_combat_line(line, artifact);
    case 'F': return parse_object_flags(line, artifact->flags);
    case 'A': return parse_artifact_activation(line, artifact);
    default: return DATA_ERROR_UNDEFINED_DIRECTIVE;
    }
}

int parse_ego_item_line(char *line, data_file_header *head) {
    if (line[0] == 'N') {
        char *name = nullptr;
        if (int result = begin_numbered_record(line, head, DATA_ERROR_TOO_MANY_ENTRIES, &name))
            return result;
        auto *ego = static_cast<ego_item_record *>(current_data_record(head));
        ego->name_en = store_record_name(name, head);
        if (!ego->name_en) return DATA_ERROR_OUT_OF_MEMORY;
        ego->name_jp = ego->name_en;
        // The counter lives in the header because each line is a separate call. Without this
        // reset, an ego item would go on from the T line count of the one before it.
        head->scratch.repeat_count = 0;
        return 0;
    }
    auto *ego = static_cast<ego_item_record *>(current_data_record(head));
    if (!ego) return DATA_ERROR_MISSING_RECORD_HEADER;
    switch (line[0]) {
    case 'J':
        if (line[2] == 'N' && line[3] == ':') {
            ego->name_jp = store_record_name(line + 4, head);
            return ego->name_jp ? 0 : DATA_ERROR_OUT_OF_MEMORY;
        }
        if (line[2] == 'D' && line[3] == ':') return parse_japanese_description(line, head, &ego->text);
        return DATA_ERROR_UNDEFINED_DIRECTIVE;
    case 'D': return 0;
    case 'X': {
        int rating = 0, extra = 0;
        // Both numbers are required, the rating first and then the extra power type.
        if (std::sscanf(line + 2, "%d:%d", &rating, &extra) != 2) return DATA_ERROR_SYNTAX;
        ego->rating = static_cast<std::uint8_t>(rating);
        ego->extra_power_type = static_cast<std::uint8_t>(extra);
        return 0;
    }
    case 'W': {
        // The third number must be there for the count of four to hold, but it is not stored.
        int level = 0, rarity = 0, unused = 0;
        long cost = 0;
        if (std::sscanf(line + 2, "%d:%d:%d:%ld", &level, &rarity, &unused, &cost) != 4)
            return DATA_ERROR_SYNTAX;
        ego->level = static_cast<std::uint8_t>(level);
        ego->rarity = static_cast<std::uint8_t>(rarity);
        ego->cost = static_cast<std::int32_t>(cost);
        return 0;
    }
    case 'C': {
        int th = 0, td = 0, ta = 0, pv = 0;
        // These four are upper limits kept in unsigned bytes, so only 0 to 255 come through
        // unchanged.
        if (std::sscanf(line + 2, "%d:%d:%d:%d", &th, &td, &ta, &pv) != 4) return DATA_ERROR_SYNTAX;
        ego->max_to_h = static_cast<std::uint8_t>(th);
        ego->max_to_d = static_cast<std::uint8_t>(td);
        ego->max_to_a = static_cast<std::uint8_t>(ta);
        ego->max_pval = static_cast<std::uint8_t>(pv);
        return 0;
    }
    case 'T': {
        int tval = 0, min_sval = 0, max_sval = 0;
        // A reference, so the increment below reaches the header and lasts until the next line.
        int &count = head->scratch.repeat_count;
        // There is room for three tval ranges; a fourth T line is a syntax error.
        if (count >= 3) return DATA_ERROR_SYNTAX;
        if (std::sscanf(line + 2, "%d:%d:%d", &tval, &min_sval, &max_sval) != 3) return DATA_ERROR_SYNTAX;
        // The same index in the three arrays makes up one range. A second line "T:23:0:99" fills
        // index 1 with tval 23 and svals 0 to 99.
        ego->tval[count] = static_cast<std::uint8_t>(tval);
        ego->min_sval[count] = static_cast<std::uint8_t>(min_sval);
        ego->max_sval[count] = static_cast<std::uint8_t>(max_sval);
        // Advanced only after a good read, so a rejected line uses up no slot.
        count++;
        return 0;
    }
    case 'F': return parse_object_flags(line, ego->flags);
    default: return DATA_ERROR_UNDEFINED_DIRECTIVE;
    }
}
