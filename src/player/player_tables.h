// The stat tables: one value per stat index (0..37) for every effect a stat has, and the
// hit point, spell and mana tables of the recalculations. A shown stat maps to its index
// through stat_value_to_index.
#pragma once

#include <cstdint>

constexpr int STAT_INDEX_COUNT = 38;

// The index of a shown stat value: v - 3 up to 18, one step per 10 points of 18/xx, 37 from
// 18/220 (values below 3 count as 3).
int stat_value_to_index(int value);

extern const uint8_t stat_device_by_int[STAT_INDEX_COUNT];
extern const uint8_t stat_save_by_wis[STAT_INDEX_COUNT];
extern const uint8_t stat_disarm_by_dex[STAT_INDEX_COUNT];
extern const uint8_t stat_speed_by_dex[STAT_INDEX_COUNT];
extern const uint8_t stat_disarm_by_int[STAT_INDEX_COUNT];
extern const int8_t stat_ac_by_dex[STAT_INDEX_COUNT];
extern const int8_t stat_damage_by_str[STAT_INDEX_COUNT];
extern const int8_t stat_to_hit_by_dex[STAT_INDEX_COUNT];
extern const int8_t stat_to_hit_by_str[STAT_INDEX_COUNT];
extern const uint8_t stat_weight_limit_by_str[STAT_INDEX_COUNT];  // pounds / 10 per point
extern const uint8_t stat_wield_limit_by_str[STAT_INDEX_COUNT];   // pounds
extern const uint8_t stat_digging_by_str[STAT_INDEX_COUNT];
extern const uint8_t stat_blow_by_str[STAT_INDEX_COUNT];
extern const uint8_t stat_dex_percent[STAT_INDEX_COUNT];
extern const uint8_t stat_con_recovery[STAT_INDEX_COUNT];

// Hit points per character level by CON index, in hundredths.
extern const int32_t stat_hit_points_by_con[STAT_INDEX_COUNT];
// Spells per casting level by spell-stat index, in hundredths.
extern const int32_t stat_spells_per_level[STAT_INDEX_COUNT];
// Mana per casting level by spell-stat index.
extern const int32_t stat_mana_per_level[STAT_INDEX_COUNT];
