// Line parser of the monster race file.
#include "data/monster_race.h"

#include <cstdlib>
#include <cstring>

#include "support/memory.h"

// Fills monster race records from the race file, one line per call. An N line opens a record and
// stores its name; the lines after it fill whichever record the header holds as current, so N must
// come first. Blow and spell lines go to their own helpers, and the rest are read in the main
// switch. A result of 0 means the line was taken, and any other value is an error code for the
// caller.
monster_race *monster_race_array = nullptr;
char *monster_race_names = nullptr;
char *monster_race_text = nullptr;

// Cuts the field at the next ':' and gives what follows it, or null at the last field.
static char *split_field(char *field) {
    // Works in place by writing a terminator over the colon, so the line is altered.
    // "HIT:HURT:1d6" yields "HIT", then "HURT", then "1d6".
    char *colon = find_char_mb(field, ':');
    if (!colon) return nullptr;
    *colon = '\0';
    return colon + 1;
}

// B:method:effect:XdY into the first free blow.
static int parse_blow_line(char *line, monster_race *race) {
    // Method 0 marks a free slot, so blows fill in file order and a fifth named blow finds none
    // and is a syntax error.
    monster_blow *blow = nullptr;
    for (monster_blow &b : race->blows) {
        if (b.method == 0) {
            blow = &b;
            break;
        }
    }
    if (!blow) return DATA_ERROR_SYNTAX;
    char *method = line + 2;
    char *effect = split_field(method);
    char *dice = effect ? split_field(effect) : nullptr;
    int method_number = find_name_position(blow_method_names, BLOW_METHOD_NAME_COUNT, method);
    // A missing effect is looked up as the empty name, which is effect 0, so "B:BEG" is a valid
    // line.
    int effect_number = find_name_position(blow_effect_names, BLOW_EFFECT_NAME_COUNT, effect ? effect : "");
    if (method_number < 0 || effect_number < 0) return DATA_ERROR_SYNTAX;
    int count = 0, sides = 0;
    // Dice may be left out and then stay 0d0. When given they need a 'd': "3d8" is cut there into
    // count 3 and sides 8.
    if (dice && *dice) {
        char *d = std::strchr(dice, 'd');
        if (!d) return DATA_ERROR_SYNTAX;
        *d = '\0';
        count = std::atoi(dice);
        sides = std::atoi(d + 1);
    }
    // Stored only after every check has passed, so a rejected line leaves the blow slot as it was.
    blow->method = static_cast<std::uint8_t>(method_number);
    blow->effect = static_cast<std::uint8_t>(effect_number);
    blow->dice_count = static_cast<std::uint8_t>(count);
    blow->dice_sides = static_cast<std::uint8_t>(sides);
    return 0;
}

// S: words: SPELL_PCT_n and POW_n once each, then spell names.
static int parse_spell_line(char *line, monster_race *race) {
    std::uint32_t *allowed[FLAG_WORD_COUNT] = {};
    // Spell words 4 to 7 sit at indexes 6 to 9 of the allowed list; the other entries stay null.
    for (int w = 0; w < 4; w++) allowed[FLAG_WORD_SPELL_4 + w] = &race->spell_flags[w];
    return for_each_list_word(line + 2, [&](const char *word) {
        int value = 0;
        // Zero means not yet read. As the accepted range starts at 1, one SPELL_PCT word closes
        // this branch for the record, and a second one falls through to the flag lookup.
        if (race->spell_chance == 0 && std::sscanf(word, "SPELL_PCT_%d", &value) == 1) {
            // The cast matches the plain 0 returned elsewhere, since a lambda with a deduced
            // return type needs the same type at each return.
            if (value < 1 || value > 100) return static_cast<int>(DATA_ERROR_INVALID_SPELL_FREQUENCY);
            race->spell_chance = static_cast<std::uint8_t>(value);
            return 0;
        }
        if (race->spell_power == 0 && std::sscanf(word, "POW_%d", &value) == 1) {
            race->spell_power = static_cast<std::uint8_t>(value);
            return 0;
        }
        if (set_named_flag_bit(allowed, DATA_KIND_WORD_MONSTER, word))
            return static_cast<int>(DATA_ERROR_INVALID_FLAG);
        return 0;
    });
}

int parse_monster_race_line(char *line, data_file_header *head) {
    if (line[0] == 'N') {
        char *name = nullptr;
        if (int result = begin_numbered_record(line, head, DATA_ERROR_TOO_MANY_ENTRIES, &name))
            return result;
        auto *race = static_cast<monster_race *>(current_data_record(head));
        race->name_en = store_record_name(name, head);
        // Offset 0 is how a failed store is reported, so no stored name may have it.
        if (!race->name_en) return DATA_ERROR_OUT_OF_MEMORY;
        race->name_jp = race->name_en;
        return 0;
    }
    auto *race = static_cast<monster_race *>(current_data_record(head));
    if (!race) return DATA_ERROR_MISSING_RECORD_HEADER;
    switch (line[0]) {
    case 'J':
        // With "J:N:" or "J:D:" matched, the text starts at line + 4.
        if (line[2] == 'N' && line[3] == ':') {
            race->name_jp = store_record_name(line + 4, head);
            return race->name_jp ? 0 : DATA_ERROR_OUT_OF_MEMORY;
        }
        if (line[2] == 'D' && line[3] == ':')
            return append_record_text(line + 4, head, &race->text) ? 0 : DATA_ERROR_OUT_OF_MEMORY;
        return DATA_ERROR_UNDEFINED_DIRECTIVE;
    // Accepted but not stored; the description text comes from J:D: lines.
    case 'D': return 0;
    case 'G': return parse_glyph_line(line, &race->default_attr, &race->default_char);
    case 'I': {
        int speed = 0, hd = 0, hs = 0, vision = 0, ac = 0, alertness = 0;
        // Six numbers from five fields, because the hit dice hold two: "I:110:5d8:20:30:10" gives
        // speed 110, dice 5d8, vision 20, ac 30 and alertness 10.
        if (std::sscanf(line + 2, "%d:%dd%d:%d:%d:%d", &speed, &hd, &hs, &vision, &ac, &alertness) != 6)
            return DATA_ERROR_SYNTAX;
        race->speed = static_cast<std::uint8_t>(speed);
        race->hit_dice = static_cast<std::uint8_t>(hd);
        race->hit_sides = static_cast<std::uint8_t>(hs);
        race->vision = static_cast<std::uint8_t>(vision);
        race->ac = static_cast<std::int16_t>(ac);
        race->alertness = static_cast<std::int16_t>(alertness);
        return 0;
    }
    case 'W': {
        int level = 0, rarity = 0, mana = 0;
        // Read as long to match %ld, then narrowed to the 32-bit field.
        long experience = 0;
        if (std::sscanf(line + 2, "%d:%d:%d:%ld", &level, &rarity, &mana, &experience) != 4)
            return DATA_ERROR_SYNTAX;
        race->level = static_cast<std::uint8_t>(level);
        race->rarity = static_cast<std::uint8_t>(rarity);
        race->max_mana = static_cast<std::uint8_t>(mana);
        race->experience = static_cast<std::int32_t>(experience);
        return 0;
    }
    case 'B': return parse_blow_line(line, race);
    case 'F': {
        std::uint32_t *allowed[FLAG_WORD_COUNT] = {};
        // Monster flag words 1 to 3 are indexes 3 to 5 of the allowed list, so they map to
        // flags[0] to flags[2].
        for (int w = 0; w < 3; w++) allowed[FLAG_WORD_MONSTER_1 + w] = &race->flags[w];
        return parse_flag_list(line + 2, allowed, DATA_KIND_WORD_MONSTER);
    }
    case 'S': return parse_spell_line(line, race);
    default: return DATA_ERROR_UNDEFINED_DIRECTIVE;
    }
}
