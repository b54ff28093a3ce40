// Fuzzes the data-file line parsers: the first byte chooses one of the fifteen files, the
// rest is that file's text.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/data_cache.h"
#include "data/data_init.h"
#include "data/monster_race.h"
#include "data/world_records.h"
#include "interface/keys.h"
#include "support/memory.h"
#include "terminal/memory_term.h"

namespace {

limits_record fuzz_limits;
monster_race fuzz_races[8];
memory_term fuzz_terminal;
std::uint8_t fuzz_options[256];

void set_up() {
    // Unknown flag and activation names are shown on the top line of the main terminal.
    memory_term_init(&fuzz_terminal, 80, 24, 1024);
    fuzz_terminal.recording = false;
    term_list[0] = &fuzz_terminal.term;
    activate_term(&fuzz_terminal.term);
    fuzz_options[OPTION_AUTO_MORE] = 1;
    interface_links.option_flags = fuzz_options;
    fuzz_limits.text_capacity = 2000;
    fuzz_limits.name_capacity = 1000;
    fuzz_limits.terrain_count = 8;
    fuzz_limits.object_kind_count = 8;
    fuzz_limits.artifact_count = 8;
    fuzz_limits.ego_item_count = 8;
    fuzz_limits.monster_race_count = 8;
    fuzz_limits.vault_count = 8;
    fuzz_limits.player_race_count = 3;
    fuzz_limits.history_count = 8;
    fuzz_limits.owners_per_store = 2;
    fuzz_limits.player_class_count = 4;
    fuzz_limits.quest_count = 8;
    fuzz_limits.flavor_count = 8;
    fuzz_races[3].flags[0] = 1;
    // The globals point at objects of static storage, so they stay valid for each later input, not
    // just the one that ran the setup.
    game_limits = &fuzz_limits;
    monster_race_array = fuzz_races;
}

// Zero-filled memory from alloc_memory (null for 0).
void *zeroed(std::size_t size) {
    void *memory = alloc_memory(size);
    // The null check keeps memset from being handed a null pointer when the size is 0.
    if (memory) std::memset(memory, 0, size);
    return memory;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // The comma expression runs set_up once, on the first input, and yields true; later inputs
    // reuse the same terminal, limits and races.
    static bool ready = (set_up(), true);
    (void)ready;
    if (size < 1) return 0;
    // The remainder keeps any byte in range: with fifteen files, 17 chooses file 2.
    auto id = static_cast<data_file_id>(data[0] % DATA_FILE_COUNT);
    std::string text(reinterpret_cast<const char *>(data + 1), size - 1);

    data_file_header head{};
    prepare_data_file_header(id, &head);
    head.record_array = zeroed(head.info_size);
    // The limits file gets no name or text buffer here. For the others the capacities come from
    // fuzz_limits, 1000 bytes of names and 2000 of text, and match the allocations below.
    if (id != DATA_FILE_LIMITS) {
        head.name_capacity = fuzz_limits.name_capacity;
        head.text_capacity = fuzz_limits.text_capacity;
        head.name_buffer = static_cast<char *>(zeroed(head.name_capacity));
        head.text_buffer = static_cast<char *>(zeroed(head.text_capacity));
    }
    // fmemopen may refuse a size of 0, so a one-byte input reads /dev/null and the parser still
    // sees an empty file.
    std::FILE *file = text.empty() ? std::fopen("/dev/null", "r") : fmemopen(text.data(), text.size(), "r");
    if (file) {
        char line[DATA_LINE_BUFFER_SIZE];
        // The result is ignored because malformed text may be rejected.
        parse_data_text_file(file, line, &head);
        std::fclose(file);
    }
    free_data_buffers(&head);
    return 0;
}
