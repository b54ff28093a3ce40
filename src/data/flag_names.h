// The keyword tables that the data-file line parsers look words up in: the flag-name table
// (flag names to bits of the eleven flag words), the artifact activation names and the
// monster blow method and effect names. The bit constants below (TR1_*, RF1_*, CF_* ...)
// come from the same rows, so code and data files name every bit alike.
#pragma once

#include <cstdint>

// The flag words a flag name can land in.
enum flag_word_number : std::uint8_t {
    FLAG_WORD_OBJECT_1 = 0,
    FLAG_WORD_OBJECT_2 = 1,
    FLAG_WORD_OBJECT_3 = 2,
    FLAG_WORD_MONSTER_1 = 3,
    FLAG_WORD_MONSTER_2 = 4,
    FLAG_WORD_MONSTER_3 = 5,
    FLAG_WORD_SPELL_4 = 6,
    FLAG_WORD_SPELL_5 = 7,
    FLAG_WORD_SPELL_6 = 8,
    FLAG_WORD_SPELL_7 = 9,
    FLAG_WORD_CLASS = 10,
    FLAG_WORD_COUNT = 11,
};

// One row of the flag-name table.
struct flag_name_row {
    const char *name;
    std::uint8_t flag_word;
    std::uint32_t bits;
};

constexpr int FLAG_NAME_ROW_COUNT = 369;
extern const flag_name_row flag_name_table[FLAG_NAME_ROW_COUNT];

constexpr int ACTIVATION_NAME_COUNT = 56;
constexpr int BLOW_METHOD_NAME_COUNT = 25;
constexpr int BLOW_EFFECT_NAME_COUNT = 36;
// Searched by exact text; the position of the match is the number stored. Method and effect
// 0 are the empty name; effect 30 has no name (null) and is never produced by a data file.
extern const char *const activation_names[ACTIVATION_NAME_COUNT];
extern const char *const blow_method_names[BLOW_METHOD_NAME_COUNT];
extern const char *const blow_effect_names[BLOW_EFFECT_NAME_COUNT];

// The position of name in a name list of count entries, or -1.
int find_name_position(const char *const *names, int count, const char *name);

// The number of the monster spell at bit b of spell word w (4-7): 96 + 32 * (w - 4) + b.
constexpr int monster_spell_number(int spell_word, int bit) { return 96 + 32 * (spell_word - 4) + bit; }

// Bit constants of every named row: object words TR1_/TR2_/TR3_, monster words RF1_-RF3_,
// spell words RF4_-RF7_, the class word CF_.
#define FLAG_PREFIX_0 TR1_
#define FLAG_PREFIX_1 TR2_
#define FLAG_PREFIX_2 TR3_
#define FLAG_PREFIX_3 RF1_
#define FLAG_PREFIX_4 RF2_
#define FLAG_PREFIX_5 RF3_
#define FLAG_PREFIX_6 RF4_
#define FLAG_PREFIX_7 RF5_
#define FLAG_PREFIX_8 RF6_
#define FLAG_PREFIX_9 RF7_
#define FLAG_PREFIX_10 CF_
#define FLAG_CONSTANT_CAT2(a, b) a##b
#define FLAG_CONSTANT_CAT(a, b) FLAG_CONSTANT_CAT2(a, b)
#define FLAG_ROW(word, name, bits) constexpr std::uint32_t FLAG_CONSTANT_CAT(FLAG_PREFIX_##word, name) = (bits);
#define DUP_ROW(word, name, bits)
#include "data/flag_list.h"
#undef FLAG_ROW
#undef DUP_ROW
