// The small records of the world: the limits that size every other array, terrain kinds,
// vault templates, object flavors and the letter statistics of random names; their line
// parsers and the global arrays they are loaded into.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/data_file.h"

// Counts and capacities, read first from the limits file (one record of 44 bytes).
struct limits_record {
    std::uint32_t text_capacity;          // T: text buffer bytes of every other file
    std::uint32_t name_capacity;          // N: name buffer bytes of every other file
    std::uint16_t terrain_count;          // F
    std::uint16_t object_kind_count;      // K
    std::uint16_t artifact_count;         // A: a1 + a2 + a3 + 1
    std::uint16_t ego_item_count;         // E
    std::uint16_t monster_race_count;     // R
    std::uint16_t vault_count;            // V
    std::uint16_t player_race_count;      // P (also the side of the price table)
    std::uint16_t history_count;          // H
    std::uint16_t owners_per_store;       // B
    std::uint16_t player_class_count;     // C
    std::uint16_t quest_count;            // Q
    std::uint16_t flavor_count;           // L
    std::uint16_t object_list_size;       // O
    std::uint16_t monster_list_size;      // M
    std::uint16_t ghost_template_count;   // G (bones numbers from 128 up)
    std::uint16_t artifact_range_end[3];  // A: a1, a1 + a2, a1 + a2 + a3
};
static_assert(sizeof(limits_record) == 44);
static_assert(offsetof(limits_record, artifact_range_end) == 38);

// One kind of grid (terrain code 0 to F-1).
struct terrain_record {
    std::uint32_t name_en;       // name offset
    std::uint32_t name_jp;       // name offset; the English one until a J: line
    std::uint32_t reserved_text; // always 0
    std::uint8_t mimic;          // the terrain code shown in its place
    std::uint8_t reserved[3];
    std::uint8_t default_attr;
    std::uint8_t default_char;
    std::uint8_t display_attr;   // set by the visual reset or by pref files
    std::uint8_t display_char;
};
static_assert(sizeof(terrain_record) == 20);
static_assert(offsetof(terrain_record, default_attr) == 16);

// Vault types.
constexpr std::uint8_t VAULT_LESSER = 7;
constexpr std::uint8_t VAULT_GREATER = 8;
constexpr std::uint8_t VAULT_QUEST = 9;

// A vault template.
struct vault_record {
    std::uint32_t name;       // name offset
    std::uint32_t grid_text;  // text offset: height rows of width bytes, joined
    std::uint8_t type;        // VAULT_LESSER, VAULT_GREATER or VAULT_QUEST
    std::uint8_t rating;      // added to the level rating when built
    std::uint8_t height;
    std::uint8_t width;
};
static_assert(sizeof(vault_record) == 12);

// The sval of a flavor that any kind of its tval may take.
constexpr std::uint8_t FLAVOR_ANY_SVAL = 255;

// An unidentified appearance of object kinds.
struct flavor_record {
    std::uint32_t name_en;   // name offset
    std::uint32_t name_jp;   // name offset; the English one until a J: line
    std::uint32_t text;      // the English text again, as a text offset
    std::uint8_t tval;
    std::uint8_t sval;       // FLAVOR_ANY_SVAL unless one kind always takes it
    std::uint8_t default_attr;
    std::uint8_t default_char;
    std::uint8_t display_attr;
    std::uint8_t display_char;
    std::uint8_t reserved[2];
};
static_assert(sizeof(flavor_record) == 20);
static_assert(offsetof(flavor_record, tval) == 12);

// Letter statistics of random names: letters a-z are 0-25 and 26 marks a word boundary.
// counts[x][y][z] is how often z followed the pair x, y; totals[x][y] the sum over z.
constexpr int NAME_LETTER_COUNT = 27;
constexpr int NAME_WORD_BOUNDARY = 26;
struct names_table {
    std::uint16_t counts[NAME_LETTER_COUNT][NAME_LETTER_COUNT][NAME_LETTER_COUNT];
    std::uint16_t totals[NAME_LETTER_COUNT][NAME_LETTER_COUNT];
};
static_assert(sizeof(names_table) == 40824);

// The loaded arrays (null until loaded).
extern limits_record *game_limits;
extern terrain_record *terrain_array;
extern char *terrain_names;
extern char *terrain_text;
extern vault_record *vault_array;
extern char *vault_names;
extern char *vault_text;
extern flavor_record *flavor_array;
extern char *flavor_names;
extern char *flavor_text;
extern names_table *name_trigram_counts;

// Line parsers of the five files.
int parse_limits_line(char *line, data_file_header *head);
int parse_terrain_line(char *line, data_file_header *head);
int parse_vault_line(char *line, data_file_header *head);
int parse_flavor_line(char *line, data_file_header *head);
int parse_names_line(char *line, data_file_header *head);
// Whole-file checks: every terrain mimic names a terrain; every vault's rows fill exactly
// height times width bytes.
int finish_terrain_file(data_file_header *head);
int finish_vault_file(data_file_header *head);

// Counts the letters of one word into the table; 1 when the word has no letter.
int count_name_trigrams(const char *word, names_table *table);
