// The allocation tables from which object kinds, monster races and ego items are drawn by
// level: one row per allocation entry, sorted by level, rows of one level in record order.
#pragma once

#include <cstdint>

struct alloc_entry {
    std::int16_t index;            // record index
    std::uint8_t level;
    std::uint8_t base_weight;      // 100 / chance (or 100 / rarity)
    std::uint8_t filtered_weight;  // rewritten by the choosers
    std::uint8_t working_weight;
};

extern alloc_entry *object_alloc_table;
extern std::uint16_t object_alloc_count;
extern alloc_entry *monster_alloc_table;
extern std::uint16_t monster_alloc_count;
extern alloc_entry *ego_alloc_table;
extern std::uint16_t ego_alloc_count;

// Builds the three tables from the loaded kinds, races and egos (kinds, races, egos); quits
// when no kind or no race can appear at level 0. Returns 0.
int init_allocation_tables();
// Frees the ego, race and kind tables.
void free_allocation_tables();
