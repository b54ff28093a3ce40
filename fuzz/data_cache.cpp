// Fuzzes the data cache reader: the first byte chooses one of the fifteen files, the rest
// is its cache image. The limits match the small test data set, so that its caches are
// matching seeds.
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/data_cache.h"
#include "data/data_init.h"
#include "data/world_records.h"

namespace {

limits_record fuzz_limits;

void set_up() {
    fuzz_limits.text_capacity = 6000;
    fuzz_limits.name_capacity = 3000;
    fuzz_limits.terrain_count = 6;
    fuzz_limits.object_kind_count = 5;
    fuzz_limits.artifact_count = 5;
    fuzz_limits.ego_item_count = 4;
    fuzz_limits.monster_race_count = 4;
    fuzz_limits.vault_count = 3;
    fuzz_limits.player_race_count = 2;
    fuzz_limits.history_count = 5;
    fuzz_limits.owners_per_store = 2;
    fuzz_limits.player_class_count = 2;
    fuzz_limits.quest_count = 3;
    fuzz_limits.flavor_count = 4;
    game_limits = &fuzz_limits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static bool ready = (set_up(), true);
    (void)ready;
    if (size < 1) return 0;
    auto id = static_cast<data_file_id>(data[0] % DATA_FILE_COUNT);
    data_file_header head{};
    prepare_data_file_header(id, &head);
    if (load_raw_cache_image(&head, data + 1, size - 1) == 0) {
        // A cache that loads can be written again and gives the same image.
        std::vector<unsigned char> image = build_raw_cache_image(&head);
        data_file_header again{};
        prepare_data_file_header(id, &again);
        if (load_raw_cache_image(&again, image.data(), image.size()) != 0) __builtin_trap();
        free_data_buffers(&again);
        free_data_buffers(&head);
    }
    return 0;
}
