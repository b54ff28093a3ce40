// What objects can be: object kinds, artifacts and ego items; their line parsers and the
// global arrays they are loaded into.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/data_file.h"

// Pickup and squelch state of an object kind.
constexpr std::uint8_t KIND_PICKUP_NONE = 0;
constexpr std::uint8_t KIND_PICKUP_NEVER = 1;
constexpr std::uint8_t KIND_PICKUP_ALWAYS = 2;
constexpr std::uint8_t KIND_SQUELCH = 3;

// One kind of object (0 to K-1; kind 0 is never made).
struct object_kind {
    std::uint32_t name_en;         // name offset
    std::uint32_t name_jp;         // name offset; the English one until J:N:
    std::uint32_t text;            // description (text offset; 0 when none)
    std::uint8_t tval;             // object class
    std::uint8_t sval;             // kind within the class
    std::int16_t pval;             // default magic value
    std::int16_t to_h;
    std::int16_t to_d;
    std::int16_t to_a;
    std::int16_t ac;               // base armor class
    std::uint8_t dice_count;
    std::uint8_t dice_sides;
    std::int16_t weight;           // tenths of a pound
    std::int32_t cost;
    std::uint32_t flags[3];        // object flag words 1-3
    std::uint8_t alloc_level[4];
    std::uint8_t alloc_chance[4];  // 1 in n; 0 = slot unused
    std::uint8_t level;            // native level
    std::uint8_t extra;            // kind-specific value
    std::uint8_t default_attr;
    std::uint8_t default_char;
    // Run-time state.
    std::uint8_t display_attr;
    std::uint8_t display_char;
    std::int16_t flavor;           // 0 = no flavor (always known)
    std::uint8_t aware;
    std::uint8_t tried;
    std::uint8_t pickup_state;     // KIND_PICKUP_* or KIND_SQUELCH
    std::uint8_t seen;
};
static_assert(sizeof(object_kind) == 64);
static_assert(offsetof(object_kind, cost) == 28 && offsetof(object_kind, alloc_level) == 44);
static_assert(offsetof(object_kind, flavor) == 58);

constexpr int ARTIFACT_NAME_SIZE = 30;

// A unique object (0 to A-1; entry 0 unused).
struct artifact_record {
    char name_en[ARTIFACT_NAME_SIZE];  // at most 29 bytes, terminated
    char name_jp[ARTIFACT_NAME_SIZE];  // the English one until J:N:
    std::uint32_t text;                // description (text offset)
    std::uint8_t tval;
    std::uint8_t sval;
    std::int16_t pval;
    std::int16_t to_h;
    std::int16_t to_d;
    std::int16_t to_a;
    std::int16_t ac;
    std::uint8_t dice_count;
    std::uint8_t dice_sides;
    std::int16_t weight;
    std::int32_t cost;
    std::uint32_t flags[3];            // object flag words 1-3
    std::uint8_t level;
    std::uint8_t rarity;
    std::uint8_t created;              // number made so far (0 or 1)
    std::uint8_t found;                // run time: set with created when a run-time artifact is made
    std::uint8_t activation;           // position in activation_names
    std::uint8_t reserved_b;
    std::int16_t recharge_base;
    std::int16_t recharge_random;
    std::uint8_t reserved_c[2];
};
static_assert(sizeof(artifact_record) == 108);
static_assert(offsetof(artifact_record, text) == 60 && offsetof(artifact_record, flags) == 84);
static_assert(offsetof(artifact_record, activation) == 100);

// A special quality of a weapon or armor (0 to E-1; entry 0 unused).
struct ego_item_record {
    std::uint32_t name_en;
    std::uint32_t name_jp;
    std::uint32_t text;               // description (text offset)
    std::int32_t cost;                // added to the kind's cost
    std::uint32_t flags[3];           // object flag words 1-3
    std::uint8_t level;
    std::uint8_t rarity;              // 1 in n; 0 = never allocated
    std::uint8_t extra_power_type;    // X: second field
    std::uint8_t tval[3];             // tvals it may appear on (T: lines)
    std::uint8_t min_sval[3];
    std::uint8_t max_sval[3];
    std::uint8_t max_to_h;            // largest extra bonuses (C:)
    std::uint8_t max_to_d;
    std::uint8_t max_to_a;
    std::uint8_t max_pval;
    std::uint8_t rating;              // level rating added when made (X: first field)
    std::uint8_t seen;                // run time
    std::uint8_t squelch;             // run time
    std::uint8_t reserved;
};
static_assert(sizeof(ego_item_record) == 48);
static_assert(offsetof(ego_item_record, extra_power_type) == 30 && offsetof(ego_item_record, rating) == 44);

// The loaded arrays (null until loaded).
extern object_kind *object_kind_array;
extern char *object_kind_names;
extern char *object_kind_text;
extern artifact_record *artifact_array;
extern char *artifact_text;
extern ego_item_record *ego_item_array;
extern char *ego_item_names;
extern char *ego_item_text;

int parse_object_kind_line(char *line, data_file_header *head);
int parse_artifact_line(char *line, data_file_header *head);
int parse_ego_item_line(char *line, data_file_header *head);

// Sets the artifact's activation from its name: 0, or 1 (with a message) for an unknown name.
int parse_activation_name(const char *name, artifact_record *artifact);
