// The monster race record, its line parser and the global race array.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/data_file.h"

// One melee blow of a race; method 0 is no blow.
struct monster_blow {
    std::uint8_t method;       // position in blow_method_names
    std::uint8_t effect;       // position in blow_effect_names
    std::uint8_t dice_count;
    std::uint8_t dice_sides;
};

constexpr int MONSTER_BLOW_COUNT = 4;

// One kind of monster (0 to R-1; race 0 is never placed).
struct monster_race {
    std::uint32_t name_en;
    std::uint32_t name_jp;            // the English one until J:N:
    std::uint32_t text;               // description (text offset)
    std::uint8_t hit_dice;
    std::uint8_t hit_sides;
    std::int16_t ac;
    std::int16_t alertness;           // the sleep value a new monster starts from
    std::uint8_t vision;              // distance at which it notices the player
    std::uint8_t speed;               // 110 is normal
    std::int32_t experience;          // at character level 1
    std::uint8_t reserved_a[2];
    std::uint8_t spell_chance;        // percent of turns it tries a spell (0 = none)
    std::uint8_t max_mana;
    std::uint8_t spell_power;         // as read; casting uses it with a floor of 1
    std::uint8_t reserved_b[3];
    std::int32_t power;               // computed at start-up
    std::uint32_t flags[3];           // monster flag words 1-3 (RF1_, RF2_, RF3_)
    std::uint32_t spell_flags[4];     // monster spell words 4-7 (RF4_ ... RF7_)
    monster_blow blows[MONSTER_BLOW_COUNT];
    std::uint8_t level;               // native level
    std::uint8_t rarity;              // 1 in n; 0 = never allocated
    std::uint8_t default_attr;
    std::uint8_t default_char;
    // Run-time state.
    std::uint8_t display_attr;
    std::uint8_t display_char;
    std::uint8_t max_alive;           // 100, 1 for a unique, 0 when it may not appear
    std::uint8_t alive_count;
};
static_assert(sizeof(monster_race) == 88);
static_assert(offsetof(monster_race, experience) == 20 && offsetof(monster_race, spell_chance) == 26);
static_assert(offsetof(monster_race, power) == 32 && offsetof(monster_race, blows) == 64);
static_assert(offsetof(monster_race, level) == 80);

extern monster_race *monster_race_array;
extern char *monster_race_names;
extern char *monster_race_text;

int parse_monster_race_line(char *line, data_file_header *head);
