// The quest lookup by level.
#include "town/quest_lookup.h"

#include "data/player_records.h"
#include "data/world_records.h"
#include "objects/object.h"
#include "player/player.h"

// Scans the quest records and the pack in order, stopping at the first match. Levels of 0 or below
// are refused up front, since records whose active_level is 0 would otherwise match.
int quest_waiting_at_level(int level_number) {
  if (!quest_array || !game_limits || level_number <= 0) return -1;
  for (int i = 0; i < game_limits->quest_count; i++) {
    if (quest_array[i].active_level == level_number) return i;
  }
  return -1;
}

int quest_type_at_level(int level_number) {
  const int index = quest_waiting_at_level(level_number);
  return index < 0 ? 0 : quest_array[index].type;
}

int pack_slot_of_quest_item() {
  for (int slot = 0; slot < INVENTORY_PACK_SLOTS; slot++) {
    const object_record &object = inventory_slots[slot];
    // Kind 0 marks an empty slot, whose state bits are not consulted.
    if (object.kind && (object.state & OBJECT_STATE_QUEST_ITEM)) return slot;
  }
  return -1;
}

bool player_carries_quest_item() { return pack_slot_of_quest_item() >= 0; }
