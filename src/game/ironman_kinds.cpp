// Kinds and egos kept for ironman games: with the stores open they are never allocated, and
// the spells of such books can never be learned.
#include "commands/spell_books.h"
#include "data/allocation.h"
#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "game/game_links.h"
#include "game/world.h"
#include "player/player.h"

namespace {

constexpr int UNLEARNABLE_SPELL_LEVEL = 70;

void forbid_entry(alloc_entry &entry) {
  entry.base_weight = 0;
  entry.filtered_weight = 0;
  entry.working_weight = 0;
}

// The spells of a book of the class's realm can never be learned.
void forbid_book_spells(int book_sval) {
  if (!p_class_array) return;
  p_class_record &cls = p_class_array[player->player_class];
  for (int slot = 0; slot < SPELLS_IN_BOOK; slot++) {
    int spell = spell_in_book(book_sval, slot);
    if (spell >= 0 && spell < CLASS_SPELL_COUNT) cls.spells[spell].level = UNLEARNABLE_SPELL_LEVEL;
  }
}

}  // namespace

void forbid_ironman_only_kinds() {
  if (!object_alloc_table || !object_kind_array) return;
  int book_tval = p_class_array ? p_class_array[player->player_class].spell_book : 0;
  for (int i = 0; i < object_alloc_count; i++) {
    alloc_entry &entry = object_alloc_table[i];
    const object_kind &kind = object_kind_array[entry.index];
    if (!(kind.flags[2] & TR3_IRONMAN_ONLY)) continue;
    forbid_entry(entry);
    if (book_tval && kind.tval == book_tval) forbid_book_spells(kind.sval);
  }
}

void forbid_ironman_only_egos() {
  if (!ego_alloc_table || !ego_item_array) return;
  for (int i = 0; i < ego_alloc_count; i++) {
    alloc_entry &entry = ego_alloc_table[i];
    if (ego_item_array[entry.index].flags[2] & TR3_IRONMAN_ONLY) forbid_entry(entry);
  }
}
