// Building the allocation tables by a counting sort on level.
#include "data/allocation.h"

#include <cstring>
#include <vector>

#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "support/memory.h"

// Turns the object, monster and ego records into allocation tables sorted by level, with a weight
// on each row. init_allocation_tables gathers the rows of one table at a time in a reused vector
// and build_table orders them, so game_limits and the record arrays must be loaded first.
// free_allocation_tables gives the tables back.
alloc_entry *object_alloc_table = nullptr;
std::uint16_t object_alloc_count = 0;
alloc_entry *monster_alloc_table = nullptr;
std::uint16_t monster_alloc_count = 0;
alloc_entry *ego_alloc_table = nullptr;
std::uint16_t ego_alloc_count = 0;

namespace {

struct alloc_source {
    int index;
    int level;
    int chance;
};

// Lays the rows out by level, keeping the given order within a level.
alloc_entry *build_table(const std::vector<alloc_source> &rows, std::uint16_t *count) {
    // A level's rows are counted one slot further on, so after the sums start[n] is the first
    // position of level n. Levels 2, 0, 2 give 0, 1, 1, 3: level 0 goes to position 0, the other
    // two to 1 and 2. Level 255 still fits, at slot 256.
    int start[257] = {};
    for (const alloc_source &row : rows) start[row.level + 1]++;
    for (int level = 1; level <= 256; level++) start[level] += start[level - 1];
    std::size_t size = rows.size() * sizeof(alloc_entry);
    auto *table = static_cast<alloc_entry *>(alloc_memory(size));
    if (table) std::memset(table, 0, size);
    for (const alloc_source &row : rows) {
        // Moving the level's position on is what keeps rows of one level in their given order.
        alloc_entry &entry = table[start[row.level]++];
        entry.index = static_cast<std::int16_t>(row.index);
        entry.level = static_cast<std::uint8_t>(row.level);
        // A larger chance value means rarer: 1 gives 100, 3 gives 33, and above 100 the weight is
        // 0. It must not be 0 itself; init_allocation_tables leaves such records out.
        entry.base_weight = entry.filtered_weight = entry.working_weight =
            static_cast<std::uint8_t>(100 / row.chance);
    }
    *count = static_cast<std::uint16_t>(rows.size());
    return table;
}

bool has_level_zero(const std::vector<alloc_source> &rows) {
    for (const alloc_source &row : rows)
        if (row.level == 0) return true;
    return false;
}

} // namespace

int init_allocation_tables() {
    std::vector<alloc_source> rows;
    for (int k = 1; k < game_limits->object_kind_count; k++) {
        const object_kind &kind = object_kind_array[k];
        // One object kind can give up to four rows, each with its own level.
        for (int slot = 0; slot < 4; slot++)
            if (kind.alloc_chance[slot]) rows.push_back({k, kind.alloc_level[slot], kind.alloc_chance[slot]});
    }
    if (!has_level_zero(rows)) quit_program("町のアイテムがない！");
    object_alloc_table = build_table(rows, &object_alloc_count);

    rows.clear();
    for (int r = 1; r < game_limits->monster_race_count; r++) {
        const monster_race &race = monster_race_array[r];
        if (race.rarity) rows.push_back({r, race.level, race.rarity});
    }
    if (!has_level_zero(rows)) quit_program("町のモンスターがない！");
    monster_alloc_table = build_table(rows, &monster_alloc_count);

    rows.clear();
    for (int e = 1; e < game_limits->ego_item_count; e++) {
        const ego_item_record &ego = ego_item_array[e];
        if (ego.rarity) rows.push_back({e, ego.level, ego.rarity});
    }
    ego_alloc_table = build_table(rows, &ego_alloc_count);
    return 0;
}

void free_allocation_tables() {
    ego_alloc_table = static_cast<alloc_entry *>(free_memory(ego_alloc_table));
    // The counts go to 0 with the tables, so a loop up to the count finds nothing to read.
    ego_alloc_count = 0;
    monster_alloc_table = static_cast<alloc_entry *>(free_memory(monster_alloc_table));
    monster_alloc_count = 0;
    object_alloc_table = static_cast<alloc_entry *>(free_memory(object_alloc_table));
    object_alloc_count = 0;
}
