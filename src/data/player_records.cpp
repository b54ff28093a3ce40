// Line parsers of the player race, class, history, shop owner, price and quest files.
#include "data/player_records.h"

#include <cstdlib>
#include <cstring>

#include "data/monster_race.h"
#include "data/world_records.h"
#include "support/memory.h"

// Turns the lines of the player and town data files into records, one line per call. An N: line
// opens a record, and the lines after it fill the fields of the record that current_data_record
// returns, so they fail with DATA_ERROR_MISSING_RECORD_HEADER while none is open. The price table
// has no such records and is filled byte by byte instead. Counters that must last from one line to
// the next live in head->scratch. Success is 0 and a failure is a nonzero code. The owner, price
// and quest parsers also need game_limits, so the limits must be loaded before those files.
p_race_record *p_race_array = nullptr;
char *p_race_names = nullptr;
char *p_race_text = nullptr;
p_class_record *p_class_array = nullptr;
char *p_class_names = nullptr;
char *p_class_text = nullptr;
p_hist_record *p_hist_array = nullptr;
char *p_hist_text = nullptr;
shop_own_record *shop_own_array = nullptr;
char *shop_own_names = nullptr;
std::uint8_t *cost_adj_array = nullptr;
quest_record *quest_array = nullptr;
char *quest_names = nullptr;

// Reads count numbers, each the text after the next colon (from the colon at line[1]).
// Fields beyond count are ignored; 1 when one is missing.
static int read_colon_fields(const char *line, int count, int *values) {
    // Starting on the first colon lets one test serve each field. For S:1:-2:0 the first pass
    // reads 1 and then moves s to ":-2:0".
    const char *s = line + 1;
    for (int i = 0; i < count; i++) {
        // strchr gives null after the last field, so a line one number short fails here on the
        // next pass.
        if (!s || *s != ':') return DATA_ERROR_SYNTAX;
        s++;
        // atoi stops at the next colon. An empty field reads as 0 and still counts as present.
        values[i] = std::atoi(s);
        s = std::strchr(s, ':');
    }
    return 0;
}

// S:a:b:c:d:e:f.
static int parse_stat_line(const char *line, std::int16_t *stats) {
    // The numbers go to a local array first, so a line that is too short leaves the record's stats
    // as they were.
    int values[STAT_COUNT];
    if (read_colon_fields(line, STAT_COUNT, values)) return DATA_ERROR_SYNTAX;
    for (int i = 0; i < STAT_COUNT; i++) stats[i] = static_cast<std::int16_t>(values[i]);
    return 0;
}

// Eight skill values "%d:%d:%d:%d:%d:%d:%d:%d".
static int parse_skill_line(const char *line, std::int16_t *skills) {
    int v[SKILL_COUNT];
    // Unlike the stat line, an empty field is an error here, because %d needs a digit. Nothing is
    // copied to the record unless all eight numbers were read.
    if (std::sscanf(line + 2, "%d:%d:%d:%d:%d:%d:%d:%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                    &v[6], &v[7]) != SKILL_COUNT)
        return DATA_ERROR_SYNTAX;
    for (int i = 0; i < SKILL_COUNT; i++) skills[i] = static_cast<std::int16_t>(v[i]);
    return 0;
}

// N:index:name of the files whose records have an English and a Japanese name.
template <class R> static int begin_named_record(char *line, data_file_header *head, R **record) {
    char *name = nullptr;
    // On failure *record stays unset, so the caller may look at it only after a 0 result.
    if (int result = begin_numbered_record(line, head, DATA_ERROR_TOO_MANY_ENTRIES, &name)) return result;
    *record = static_cast<R *>(current_data_record(head));
    (*record)->name_en = store_record_name(name, head);
    // Offset 0 stands for a failed store, so it cannot also be the offset of a stored name. The
    // Japanese name then shares this offset until a J: line replaces it.
    if (!(*record)->name_en) return DATA_ERROR_OUT_OF_MEMORY;
    (*record)->name_jp = (*record)->name_en;
    return 0;
}

// C: class numbers; each number n sets bit n of the allowed-classes byte (8-31 set nothing).
static int parse_allowed_classes(char *line, p_race_record *race) {
    // Bits are gathered in 32 bits and cut to the low byte at the end. Numbers 0 and 2 give 1 + 4
    // = 5.
    std::uint32_t mask = 0;
    int result = for_each_list_word(line + 2, [&](const char *word) {
        int n = std::atoi(word);
        // A negative number would leave a negative remainder below, and shifting by that is
        // undefined.
        if (n < 0) return static_cast<int>(DATA_ERROR_SYNTAX);
        // The remainder keeps the shift below the width of the mask.
        mask |= UINT32_C(1) << (n % 32);
        return 0;
    });
    // The bits are added to those already set, so a race may have several C: lines. This happens
    // even when result reports a bad word.
    race->allowed_classes |= static_cast<std::uint8_t>(mask & 0xFF);
    return result;
}

// Adds one line to the race opened by the last N: line. Repeating a J:, S:, R:, X:, I:, H: or W:
// line replaces the earlier values, while the bits of C: lines add up.
int parse_p_race_line(char *line, data_file_header *head) {
    if (line[0] == 'N') {
        p_race_record *race = nullptr;
        return begin_named_record(line, head, &race);
    }
    auto *race = static_cast<p_race_record *>(current_data_record(head));
    if (!race) return DATA_ERROR_MISSING_RECORD_HEADER;
    switch (line[0]) {
    case 'J':
        race->name_jp = store_record_name(line + 2, head);
        return race->name_jp ? 0 : DATA_ERROR_OUT_OF_MEMORY;
    case 'S': return parse_stat_line(line, race->stat_adj);
    case 'R': return parse_skill_line(line, race->skill_adj);
    case 'X': {
        // The numbers are read as int and narrowed only after all three were found. A byte field
        // keeps the low eight bits, so the data should stay within 0 to 255.
        int hit_die = 0, exp = 0, infra = 0;
        if (std::sscanf(line + 2, "%d:%d:%d", &hit_die, &exp, &infra) != 3) return DATA_ERROR_SYNTAX;
        race->hit_die = static_cast<std::uint8_t>(hit_die);
        race->exp_factor = static_cast<std::int16_t>(exp);
        race->infravision = static_cast<std::uint8_t>(infra);
        return 0;
    }
    case 'I': {
        int chart = 0, age = 0, range = 0;
        if (std::sscanf(line + 2, "%d:%d:%d", &chart, &age, &range) != 3) return DATA_ERROR_SYNTAX;
        race->history_chart = static_cast<std::int16_t>(chart);
        race->base_age = static_cast<std::uint8_t>(age);
        race->age_range = static_cast<std::uint8_t>(range);
        return 0;
    }
    case 'H':
    // Height and weight lines have the same shape: male base, male range, female base, female
    // range. The letter is tested again after reading to choose the target fields.
    case 'W': {
        int mb = 0, mr = 0, fb = 0, fr = 0;
        if (std::sscanf(line + 2, "%d:%d:%d:%d", &mb, &mr, &fb, &fr) != 4) return DATA_ERROR_SYNTAX;
        if (line[0] == 'H') {
            race->male_height = static_cast<std::uint8_t>(mb);
            race->male_height_range = static_cast<std::uint8_t>(mr);
            race->female_height = static_cast<std::uint8_t>(fb);
            race->female_height_range = static_cast<std::uint8_t>(fr);
        } else {
            race->male_weight = static_cast<std::uint8_t>(mb);
            race->male_weight_range = static_cast<std::uint8_t>(mr);
            race->female_weight = static_cast<std::uint8_t>(fb);
            race->female_weight_range = static_cast<std::uint8_t>(fr);
        }
        return 0;
    }
    case 'F': {
        // Only the three object flag words get a destination, and the other slots stay null. The
        // loop relies on their FLAG_WORD numbers being consecutive.
        std::uint32_t *allowed[FLAG_WORD_COUNT] = {};
        for (int w = 0; w < 3; w++) allowed[FLAG_WORD_OBJECT_1 + w] = &race->flags[w];
        return parse_flag_list(line + 2, allowed, DATA_KIND_WORD_PLAYER);
    }
    case 'C': return parse_allowed_classes(line, race);
    default: return DATA_ERROR_UNDEFINED_DIRECTIVE;
    }
}

// Adds one line to the class opened by the last N: line. T: and E: lines fill their slots in file
// order, while a B: line names its slot itself.
int parse_p_class_line(char *line, data_file_header *head) {
    if (line[0] == 'N') {
        p_class_record *pclass = nullptr;
        // Both counters start again for each class: repeat_count for titles, second_count for
        // starting items. Otherwise the next class would go on at the slot where the previous one
        // stopped.
        head->scratch.repeat_count = 0;
        head->scratch.second_count = 0;
        return begin_named_record(line, head, &pclass);
    }
    auto *pclass = static_cast<p_class_record *>(current_data_record(head));
    if (!pclass) return DATA_ERROR_MISSING_RECORD_HEADER;
    switch (line[0]) {
    case 'J':
        pclass->name_jp = store_record_name(line + 2, head);
        return pclass->name_jp ? 0 : DATA_ERROR_OUT_OF_MEMORY;
    case 'S': return parse_stat_line(line, pclass->stat_adj);
    // C: and X: hold skills here. In the race file the same letters mean the allowed classes and
    // the hit die line.
    case 'C': return parse_skill_line(line, pclass->skill_base);
    case 'X': return parse_skill_line(line, pclass->skill_growth);
    case 'I': {
        int hit_die = 0, exp = 0, divisor = 0;
        // A long, to match %ld in the format; the record keeps 32 bits of it.
        long base = 0;
        if (std::sscanf(line + 2, "%d:%d:%ld:%d", &hit_die, &exp, &base, &divisor) != 4)
            return DATA_ERROR_SYNTAX;
        pclass->hit_die = static_cast<std::int16_t>(hit_die);
        pclass->exp_factor = static_cast<std::int16_t>(exp);
        pclass->sense_base = static_cast<std::int32_t>(base);
        pclass->sense_divisor = static_cast<std::int16_t>(divisor);
        return 0;
    }
    case 'A': {
        int blows = 0, weight = 0, multiplier = 0;
        if (std::sscanf(line + 2, "%d:%d:%d", &blows, &weight, &multiplier) != 3) return DATA_ERROR_SYNTAX;
        pclass->max_blows = static_cast<std::int16_t>(blows);
        pclass->min_weight = static_cast<std::int16_t>(weight);
        pclass->blow_multiplier = static_cast<std::int16_t>(multiplier);
        return 0;
    }
    case 'M': {
        int book = 0, stat = 0, level = 0, armor = 0;
        if (std::sscanf(line + 2, "%d:%d:%d:%d", &book, &stat, &level, &armor) != 4) return DATA_ERROR_SYNTAX;
        // The stat is an index, so it must be 0 to 5. It is tested before any field is written,
        // and p_class_check applies the same range to cached classes.
        if (stat < 0 || stat >= STAT_COUNT) return DATA_ERROR_SYNTAX;
        pclass->spell_book = static_cast<std::uint8_t>(book);
        pclass->spell_stat = static_cast<std::int16_t>(stat);
        pclass->first_spell_level = static_cast<std::int16_t>(level);
        pclass->max_armor_weight = static_cast<std::int16_t>(armor);
        return 0;
    }
    case 'B': {
        int spell = 0, level = 0, mana = 0, fail = 0, exp = 0;
        if (std::sscanf(line + 2, "%d:%d:%d:%d:%d", &spell, &level, &mana, &fail, &exp) != 5)
            return DATA_ERROR_SYNTAX;
        // The spell number is the index into spells, 0 to 64, so B: lines may come in any order
        // and a spell without a line is left alone.
        if (spell < 0 || spell >= CLASS_SPELL_COUNT) return DATA_ERROR_VALUE_OUT_OF_RANGE;
        class_spell &s = pclass->spells[spell];
        s.level = static_cast<std::uint8_t>(level);
        s.mana = static_cast<std::uint8_t>(mana);
        s.fail = static_cast<std::uint8_t>(fail);
        s.exp = static_cast<std::uint8_t>(exp);
        return 0;
    }
    case 'E': {
        // A reference, so the increment below lasts until the next N: line. With four slots, a
        // fifth E: line is refused before its numbers are read.
        int &count = head->scratch.second_count;
        if (count >= CLASS_START_ITEM_COUNT) return DATA_ERROR_SYNTAX;
        int tval = 0, sval = 0, min = 0, max = 0;
        if (std::sscanf(line + 2, "%d:%d:%d:%d", &tval, &sval, &min, &max) != 4) return DATA_ERROR_SYNTAX;
        // Both ends are inclusive: 0 and 99 pass, 100 does not.
        if (min < 0 || min > 99 || max < 0 || max > 99) return DATA_ERROR_INVALID_ITEM_COUNT;
        // The counter moves only after the checks, so a refused line uses up no slot.
        class_start_item &item = pclass->start_items[count++];
        item.tval = static_cast<std::uint8_t>(tval);
        item.sval = static_cast<std::uint8_t>(sval);
        item.min_count = static_cast<std::uint8_t>(min);
        item.max_count = static_cast<std::uint8_t>(max);
        return 0;
    }
    case 'T': {
        // Each T: line takes a title slot of its own; the eleventh is refused.
        int &count = head->scratch.repeat_count;
        if (count >= CLASS_TITLE_COUNT) return DATA_ERROR_TOO_MANY_ARGUMENTS;
        if (!append_record_text(line + 2, head, &pclass->titles[count])) return DATA_ERROR_OUT_OF_MEMORY;
        // Counted only once the text is stored, so the counter equals the number of filled titles.
        count++;
        return 0;
    }
    case 'F': {
        // A class may set only its own flag word here; the slots for the object flag words stay
        // null.
        std::uint32_t *allowed[FLAG_WORD_COUNT] = {};
        allowed[FLAG_WORD_CLASS] = &pclass->flags;
        return parse_flag_list(line + 2, allowed, DATA_KIND_WORD_PLAYER);
    }
    default: return DATA_ERROR_UNDEFINED_DIRECTIVE;
    }
}

// History rows carry no index in the file. Each N: line takes the next record, so the order of the
// lines decides the numbering.
int parse_p_hist_line(char *line, data_file_header *head) {
    if (line[0] == 'N') {
        int chart = 0, next = 0, roll = 0, bonus = 0;
        // The line gives chart, next, roll, bonus, which is not the order of the fields in
        // p_hist_record.
        if (std::sscanf(line, "N:%d:%d:%d:%d", &chart, &next, &roll, &bonus) != 4) return DATA_ERROR_SYNTAX;
        // Tested before the index moves, so a refused line leaves the current row in place. With 3
        // records and index 2, 2 + 1 >= 3 refuses a fourth row.
        if (data_record_index + 1 >= head->record_count) return DATA_ERROR_TOO_MANY_ENTRIES;
        data_record_index++;
        auto *row = static_cast<p_hist_record *>(current_data_record(head));
        row->chart = static_cast<std::uint8_t>(chart);
        row->next = static_cast<std::uint8_t>(next);
        row->roll = static_cast<std::uint8_t>(roll);
        row->bonus = static_cast<std::uint8_t>(bonus);
        return 0;
    }
    auto *row = static_cast<p_hist_record *>(current_data_record(head));
    if (!row) return DATA_ERROR_MISSING_RECORD_HEADER;
    // D: lines of one row all pass the same text offset, unlike T: lines of a class.
    if (line[0] == 'D') return append_record_text(line + 2, head, &row->text) ? 0 : DATA_ERROR_OUT_OF_MEMORY;
    return DATA_ERROR_UNDEFINED_DIRECTIVE;
}

// N:store:owner:name.
static int begin_owner_record(char *line, data_file_header *head, shop_own_record **owner) {
    // Without limits this is 0, and then no owner number from 0 up is accepted.
    int owners_per_store = game_limits ? game_limits->owners_per_store : 0;
    char *s = line + 2;
    // The line is cut in place: each colon found is overwritten by a terminator, leaving the
    // store, the owner number and the name as three strings.
    char *t = find_char_mb(s, ':');
    if (!t) return DATA_ERROR_SYNTAX;
    *t++ = '\0';
    char *u = find_char_mb(t, ':');
    if (!u) return DATA_ERROR_SYNTAX;
    *u++ = '\0';
    // An owner must have a name, because shop_own_check treats a record without one as unused.
    if (!*u) return DATA_ERROR_SYNTAX;
    long store = std::strtol(s, nullptr, 10);
    long number = std::strtol(t, nullptr, 10);
    // Without this test an owner number could run into the next store. With 4 owners per store,
    // store 0 owner 4 would become record 4, which is store 1 owner 0.
    if (number >= owners_per_store) return DATA_ERROR_TOO_MANY_ENTRIES;
    // Numbers far outside the table give record numbers outside it, without overflow.
    if (store > STORE_COUNT) store = STORE_COUNT;
    if (store < -1) store = -1;
    if (number < -owners_per_store) number = -owners_per_store;
    // With 4 owners per store, store 2 owner 3 is record 2 * 4 + 3 = 11.
    long index = store * owners_per_store + number;
    // Record numbers must rise, so a repeated owner is refused, but gaps are allowed and the
    // records in them get no name.
    if (index <= data_record_index) return DATA_ERROR_NON_SEQUENTIAL_RECORDS;
    if (index >= head->record_count) return DATA_ERROR_TOO_MANY_ENTRIES;
    // Must be set before current_data_record is called, which finds the record through this index.
    data_record_index = static_cast<int>(index);
    *owner = static_cast<shop_own_record *>(current_data_record(head));
    (*owner)->name_en = store_record_name(u, head);
    if (!(*owner)->name_en) return DATA_ERROR_OUT_OF_MEMORY;
    (*owner)->name_jp = (*owner)->name_en;
    return 0;
}

// Adds one line to the owner opened by the last N: line. The race on the I: line must exist,
// because it later selects a row of the price table.
int parse_shop_own_line(char *line, data_file_header *head) {
    if (line[0] == 'N') {
        shop_own_record *owner = nullptr;
        return begin_owner_record(line, head, &owner);
    }
    auto *owner = static_cast<shop_own_record *>(current_data_record(head));
    if (!owner) return DATA_ERROR_MISSING_RECORD_HEADER;
    switch (line[0]) {
    case 'J':
        owner->name_jp = store_record_name(line + 2, head);
        return owner->name_jp ? 0 : DATA_ERROR_OUT_OF_MEMORY;
    case 'I': {
        int race = 0, purse = 0, max_greed = 0, min_greed = 0, haggle = 0, insults = 0;
        if (std::sscanf(line + 2, "%d:%d:%d:%d:%d:%d", &race, &purse, &max_greed, &min_greed, &haggle,
                        &insults) != 6)
            return DATA_ERROR_SYNTAX;
        // With no limits loaded this is 0 and every I: line is refused.
        int races = game_limits ? game_limits->player_race_count : 0;
        if (race < 0 || race >= races) return DATA_ERROR_SYNTAX;
        owner->owner_race = static_cast<std::uint8_t>(race);
        owner->purse = static_cast<std::int16_t>(purse);
        owner->max_greed = static_cast<std::uint8_t>(max_greed);
        owner->min_greed = static_cast<std::uint8_t>(min_greed);
        owner->haggle_step = static_cast<std::uint8_t>(haggle);
        owner->insults = static_cast<std::uint8_t>(insults);
        return 0;
    }
    default: return DATA_ERROR_UNDEFINED_DIRECTIVE;
    }
}

// Each A: line holds one row of the table, with one value per player race. Rows are not numbered:
// values go in where the last line stopped, so with 3 races the second line fills bytes 3 to 5.
int parse_cost_adj_line(char *line, data_file_header *head) {
    if (line[0] != 'A') return DATA_ERROR_UNDEFINED_DIRECTIVE;
    int side = game_limits ? game_limits->player_race_count : 0;
    auto *table = static_cast<std::uint8_t *>(head->record_array);
    // A reference, so the position carries over to the next A: line.
    long &position = head->scratch.fill_position;
    const char *s = line + 1;
    for (int i = 0; i < side; i++) {
        // A row that is too short fails here, after its earlier values were stored and the
        // position moved.
        if (!s || *s != ':') return DATA_ERROR_SYNTAX;
        s++;
        // record_count is the size of the table in bytes. Testing it for each value stops a
        // surplus row before it writes past the end.
        if (position >= head->record_count) return DATA_ERROR_TOO_MANY_ENTRIES;
        table[position++] = static_cast<std::uint8_t>(std::atoi(s));
        s = std::strchr(s, ':');
    }
    return 0;
}

// A quest is an N: line with its name and a W: line with its level and target. The monster races
// must be loaded first, since a target's flags decide the quest type.
int parse_quest_line(char *line, data_file_header *head) {
    if (line[0] == 'N') {
        char *name = nullptr;
        if (int result = begin_numbered_record(line, head, DATA_ERROR_OBSOLETE_FILE, &name)) return result;
        auto *quest = static_cast<quest_record *>(current_data_record(head));
        quest->name = store_record_name(name, head);
        return quest->name ? 0 : DATA_ERROR_OUT_OF_MEMORY;
    }
    auto *quest = static_cast<quest_record *>(current_data_record(head));
    if (!quest) return DATA_ERROR_MISSING_RECORD_HEADER;
    if (line[0] != 'W') return DATA_ERROR_UNDEFINED_DIRECTIVE;
    // The third number must be there for the fourth to be read, but its value is not used.
    int level = 0, race = 0, unused = 0, count = 0;
    if (std::sscanf(line + 2, "%d:%d:%d:%d", &level, &race, &unused, &count) != 4) return DATA_ERROR_SYNTAX;
    int &last_level = head->scratch.last_level;
    // Levels must rise strictly: after 99, another 99 is refused and 100 passes. Record 0 is
    // exempt, and a negative last_level means that there is nothing to compare with yet.
    if (data_record_index > 0 && last_level >= 0 && level <= last_level)
        return DATA_ERROR_NON_SEQUENTIAL_QUEST_LEVEL;
    last_level = level;
    if (race != 0) {
        // Race 0 means no target and skips these tests. Any other race is looked up below, so it
        // needs both a valid index and a loaded array.
        int races = game_limits ? game_limits->monster_race_count : 0;
        if (race < 0 || race >= races || !monster_race_array) return DATA_ERROR_SYNTAX;
    }
    quest->level = static_cast<std::uint8_t>(level);
    // The quest starts out waiting on its own level.
    quest->active_level = static_cast<std::uint8_t>(level);
    quest->race = static_cast<std::int16_t>(race);
    // Without a target, type and to_kill keep their earlier values and the count is ignored.
    if (race != 0) {
        quest->type = (monster_race_array[race].flags[0] & RF1_UNIQUE) ? QUEST_TYPE_KILL_UNIQUE
                                                                      : QUEST_TYPE_KILL_RACE;
        quest->to_kill = static_cast<std::int16_t>(count);
    }
    return 0;
}
