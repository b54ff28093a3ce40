// The copy of the game's records a savefile read may change: the player and options records,
// the random generator, the message log and the string table, the run-time state the data
// arrays carry (kinds, artifacts, egos, races, quests), the monster lore, the inventory, the
// stores and their stock, the level's grids and its object and monster lists, and the clocks,
// seeds and counters of the game.
#include "savefile/load_guard.h"

#include <cstring>
#include <string>
#include <vector>

#include "commands/theft_and_traps.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "game/game_links.h"
#include "game/game_state.h"
#include "interface/message_log.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "savefile/save_blocks.h"
#include "savefile/savefile.h"
#include "support/memory.h"
#include "support/random.h"
#include "town/autoinscription.h"
#include "town/squelch.h"
#include "town/store.h"

namespace {

// A region of memory and where its bytes are kept.
struct saved_region {
  void *address;
  std::size_t size, offset;
};

// Buffers of finished copies, used again by the next: a game may be loaded many times over.
std::vector<std::vector<unsigned char>> spare_buffers;

}  // namespace

struct game_state_copy {
  std::vector<saved_region> regions;
  std::vector<unsigned char> bytes;
  int16_t string_count = 0;

  game_state_copy() {
    if (!spare_buffers.empty()) {
      bytes = std::move(spare_buffers.back());
      spare_buffers.pop_back();
      bytes.clear();
    }
  }
  ~game_state_copy() { spare_buffers.push_back(std::move(bytes)); }

  // Keeps the bytes of a region (nothing for a null one).
  void keep(void *address, std::size_t size) {
    if (!address || !size) return;
    const unsigned char *start = static_cast<const unsigned char *>(address);
    regions.push_back({address, size, bytes.size()});
    bytes.insert(bytes.end(), start, start + size);
  }
  template <class T>
  void keep_value(T &value) {
    keep(&value, sizeof value);
  }
  template <class T>
  void keep_array(T *array, int count) {
    if (array && count > 0) keep(array, sizeof(T) * static_cast<std::size_t>(count));
  }
};

load_guard::load_guard() : copy(std::make_unique<game_state_copy>()) {
  game_state_copy &c = *copy;
  c.keep_value(*player);
  c.keep_value(*options);

  c.keep_value(random_state);
  c.keep_value(random_index);
  c.keep_value(random_quick_mode);
  c.keep_value(random_quick_value);

  c.keep_value(message_log.next);
  c.keep_value(message_log.oldest);
  c.keep_value(message_log.head);
  c.keep_value(message_log.reclaim_mark);
  c.keep_array(message_log.text_offsets, MESSAGE_LOG_ENTRIES);
  c.keep_array(message_log.types, MESSAGE_LOG_ENTRIES);
  c.keep_array(message_log.counts, MESSAGE_LOG_ENTRIES);
  c.keep_array(message_log.text, MESSAGE_LOG_TEXT_SIZE);
  c.string_count = string_table.count;

  if (game_limits) {
    c.keep_array(object_kind_array, game_limits->object_kind_count);
    c.keep_array(artifact_array, game_limits->artifact_count);
    c.keep_array(ego_item_array, game_limits->ego_item_count);
    c.keep_array(monster_race_array, game_limits->monster_race_count);
    c.keep_array(quest_array, game_limits->quest_count);
  }
  c.keep_value(inventory_slots);
  c.keep_array(monster_lore_table, monster_lore_count);
  c.keep_value(autoinscription_table);
  c.keep_value(autoinscription_count);
  c.keep_value(squelch_level);
  if (store_array) {
    for (int s = 0; s < STORE_COUNT; s++) {
      c.keep_value(store_array[s]);
      c.keep_array(store_array[s].stock, store_array[s].stock_capacity);
    }
  }

  c.keep_array(object_list, object_list_size);
  c.keep_value(object_list_high_water);
  c.keep_value(live_object_count);
  c.keep_array(monster_list, monster_list_size);
  c.keep_value(monster_list_high_water);
  c.keep_value(live_monster_count);
  c.keep_value(breeder_count);
  c.keep_value(multi_hued_monster_present);
  c.keep_value(ghost_bones_number);

  c.keep_value(grid_info);
  c.keep_value(grid_terrain);
  c.keep_value(grid_object);
  c.keep_value(grid_monster);
  c.keep_value(grid_scent);
  c.keep_value(grid_flow);
  c.keep_value(level_ready);
  c.keep_value(level_feeling);
  c.keep_value(level_feeling_known);

  c.keep_value(game_turn);
  c.keep_value(noise_level);
  c.keep_value(notable_room_name);
  c.keep_value(flavor_seed);
  c.keep_value(town_seed);
  c.keep_value(random_artifact_seed);
  c.keep(&theft_alert_level, sizeof theft_alert_level);
  c.keep(&player_monster_trap_count, sizeof player_monster_trap_count);

  c.keep_value(savefile_time);
  c.keep_value(savefile_lives);
  c.keep_value(savefile_save_count);
  c.keep_value(character_loaded);
  c.keep_value(saved_artifact_end);
  c.keep_value(artifact_index_shift);
}

load_guard::~load_guard() = default;

void load_guard::restore() {
  for (const saved_region &region : copy->regions)
    std::memcpy(region.address, copy->bytes.data() + region.offset, region.size);
  // The string table only grows: the strings added since the copy go.
  if (string_table.entries) {
    for (int i = copy->string_count; i < string_table.count; i++) {
      free_string(string_table.entries[i]);
      string_table.entries[i] = nullptr;
    }
    string_table.count = copy->string_count;
  }
  deferred_load = deferred_load_work{};
}
