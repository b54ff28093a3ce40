// The player's side and the town: player races, player classes, background history rows,
// shop owners, the price adjustment table and the fixed quests; their line parsers and the
// global arrays they are loaded into.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/data_file.h"

constexpr int STAT_COUNT = 6;
constexpr int SKILL_COUNT = 8;

// A player race.
struct p_race_record {
    std::uint32_t name_en;
    std::uint32_t name_jp;              // the English one until J:
    std::uint32_t reserved_text;        // always 0
    std::int16_t stat_adj[STAT_COUNT];  // in the stat order of the player record
    std::int16_t skill_adj[SKILL_COUNT];// in the skill order of the player record
    std::uint8_t hit_die;
    std::uint8_t reserved_a;
    std::int16_t exp_factor;            // percent
    std::uint8_t base_age;
    std::uint8_t age_range;
    std::uint8_t male_height;
    std::uint8_t male_height_range;
    std::uint8_t male_weight;
    std::uint8_t male_weight_range;
    std::uint8_t female_height;
    std::uint8_t female_height_range;
    std::uint8_t female_weight;
    std::uint8_t female_weight_range;
    std::uint8_t infravision;
    std::uint8_t allowed_classes;       // bit c: class c may be chosen
    std::int16_t history_chart;         // first history chart
    std::uint8_t reserved_b[2];
    std::uint32_t flags[3];             // object flag words 1-3
};
static_assert(sizeof(p_race_record) == 72);
static_assert(offsetof(p_race_record, hit_die) == 40 && offsetof(p_race_record, history_chart) == 56);

constexpr int CLASS_TITLE_COUNT = 10;
constexpr int CLASS_START_ITEM_COUNT = 4;
constexpr int CLASS_SPELL_COUNT = 65;

// An item of a class's starting kit.
struct class_start_item {
    std::uint8_t tval;
    std::uint8_t sval;
    std::uint8_t min_count;
    std::uint8_t max_count;
};

// One spell of a class.
struct class_spell {
    std::uint8_t level;
    std::uint8_t mana;
    std::uint8_t fail;
    std::uint8_t exp;             // experience for the first cast
};

// A player class.
struct p_class_record {
    std::uint32_t name_en;
    std::uint32_t name_jp;                     // the English one until J:
    std::uint32_t titles[CLASS_TITLE_COUNT];   // text offsets, one per band of levels
    std::int16_t stat_adj[STAT_COUNT];
    std::int16_t skill_base[SKILL_COUNT];
    std::int16_t skill_growth[SKILL_COUNT];    // per character level
    std::int16_t hit_die;
    std::int16_t exp_factor;                   // percent
    std::uint32_t flags;                       // the class flag word (CF_)
    std::int16_t max_blows;
    std::int16_t min_weight;                   // weapon weight per blow
    std::int16_t blow_multiplier;
    std::uint8_t spell_book;                   // tval of its books (0 = no spells)
    std::uint8_t reserved_a;
    std::int16_t spell_stat;                   // index into the six stats
    std::int16_t first_spell_level;
    std::int16_t max_armor_weight;             // before spell penalties
    std::uint8_t reserved_b[2];
    std::int32_t sense_base;                   // object sensing
    std::int16_t sense_divisor;
    class_start_item start_items[CLASS_START_ITEM_COUNT];
    class_spell spells[CLASS_SPELL_COUNT];
    std::uint8_t reserved_c[2];
};
static_assert(sizeof(p_class_record) == 400);
static_assert(offsetof(p_class_record, stat_adj) == 48 && offsetof(p_class_record, flags) == 96);
static_assert(offsetof(p_class_record, sense_base) == 116 && offsetof(p_class_record, start_items) == 122);
static_assert(offsetof(p_class_record, spells) == 138);

// One line of a character's background story.
struct p_hist_record {
    std::uint32_t text;       // text offset
    std::uint8_t roll;        // taken when a roll of 1-100 is at most this
    std::uint8_t chart;       // chart this row belongs to
    std::uint8_t next;        // next chart (0 ends the story)
    std::uint8_t bonus;       // social class bonus
};
static_assert(sizeof(p_hist_record) == 8);

// Stores and their owners: the owner o of store s is record s * B + o.
constexpr int STORE_COUNT = 9;
struct shop_own_record {
    std::uint32_t name_en;
    std::uint32_t name_jp;    // the English one until J:
    std::int16_t purse;       // most the owner pays for one object
    std::uint8_t max_greed;
    std::uint8_t min_greed;
    std::uint8_t haggle_step;
    std::uint8_t insults;     // tolerated before the store closes
    std::uint8_t owner_race;  // row of the price table
    std::uint8_t reserved;
};
static_assert(sizeof(shop_own_record) == 16);

// Quest types.
enum quest_type_number : std::uint8_t {
    QUEST_TYPE_NONE = 0,
    QUEST_TYPE_KILL_RACE = 1,
    QUEST_TYPE_KILL_UNIQUE = 2,
    QUEST_TYPE_HUNT_3 = 3,
    QUEST_TYPE_HUNT_4 = 4,
    QUEST_TYPE_VAULT_ITEM = 5,
    QUEST_TYPE_CLEAR_NEST = 6,
    QUEST_TYPE_CLEAR_ROOM = 7,
    QUEST_TYPE_CLEAR_STRONGHOLD = 8,
};

// A quest (entry 0 is the guild quest slot at run time).
struct quest_record {
    std::uint32_t name;           // name offset
    std::uint8_t type;            // quest_type_number
    std::uint8_t reward;          // reward grade (guild quests)
    std::uint8_t sub_type;        // monster or room theme of types 6-8
    std::uint8_t active_level;    // level number it waits on; 0 once done or over
    std::uint8_t level;           // the quest's level number
    std::uint8_t reserved_a;
    std::int16_t race;            // race to kill (0 = none)
    std::int16_t killed;
    std::int16_t to_kill;
    std::uint8_t started;
    std::uint8_t reserved_b[3];
};
static_assert(sizeof(quest_record) == 20);
static_assert(offsetof(quest_record, race) == 10 && offsetof(quest_record, started) == 16);

extern p_race_record *p_race_array;
extern char *p_race_names;
extern char *p_race_text;
extern p_class_record *p_class_array;
extern char *p_class_names;
extern char *p_class_text;
extern p_hist_record *p_hist_array;
extern char *p_hist_text;
extern shop_own_record *shop_own_array;
extern char *shop_own_names;
// Byte r * P + q: the price adjustment an owner of race r applies to a player of race q.
extern std::uint8_t *cost_adj_array;
extern quest_record *quest_array;
extern char *quest_names;

int parse_p_race_line(char *line, data_file_header *head);
int parse_p_class_line(char *line, data_file_header *head);
int parse_p_hist_line(char *line, data_file_header *head);
int parse_shop_own_line(char *line, data_file_header *head);
int parse_cost_adj_line(char *line, data_file_header *head);
int parse_quest_line(char *line, data_file_header *head);
