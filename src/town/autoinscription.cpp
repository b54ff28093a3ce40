// The auto-inscription table and the inscribing of one object.
#include "town/autoinscription.h"

#include <cstring>

#include "data/object_records.h"
#include "data/startup_steps.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "objects/object.h"
#include "objects/object_name.h"
#include "player/player.h"
#include "support/memory.h"

// Ties object kinds to inscription strings and applies them to objects. The first
// autoinscription_count slots of a fixed array are in use, each pairing a kind with the index
// intern_string gave for its text. Setting and removing edit this table, while the inscribing
// routines look up each object's kind in it and write the index into the object.
autoinscription_entry autoinscription_table[AUTOINSCRIPTION_MAX];
uint16_t autoinscription_count = 0;

void init_autoinscriptions() {
  std::memset(autoinscription_table, 0, sizeof autoinscription_table);
  autoinscription_count = 0;
}

void free_autoinscriptions() { init_autoinscriptions(); }

int find_autoinscription(int kind) {
  for (int i = 0; i < autoinscription_count; i++)
    if (autoinscription_table[i].kind == kind) return i;
  return -1;
}

// Later entries shift down so that the used slots stay contiguous, as the lookup requires. With
// three entries, removing entry 0 moves 1 and 2 to 0 and 1, then zeroes slot 2.
bool remove_autoinscription(int kind) {
  const int entry = find_autoinscription(kind);
  if (entry < 0) return false;
  for (int i = entry; i + 1 < autoinscription_count; i++) autoinscription_table[i] = autoinscription_table[i + 1];
  autoinscription_count--;
  autoinscription_table[autoinscription_count] = autoinscription_entry{};
  return true;
}

bool set_autoinscription(int kind, const char *text) {
  if (kind == 0) return false;
  // Null or empty text means removal, which succeeds even when the kind has no entry.
  if (!text || !*text) {
    remove_autoinscription(kind);
    return true;
  }
  int entry = find_autoinscription(kind);
  const int index = intern_string(text);
  // A full table turns away only a new kind; one already listed can still change its text.
  if ((entry < 0 && autoinscription_count >= AUTOINSCRIPTION_MAX) || index == 0) {
    print_message_format("銘(%s)が追加できません。配列に空きがありません！", text);
    return false;
  }
  if (entry < 0) entry = autoinscription_count++;
  autoinscription_table[entry].kind = static_cast<int16_t>(kind);
  autoinscription_table[entry].inscription = static_cast<uint16_t>(index);
  return true;
}

bool auto_inscribe_object(object_record *object) {
  const int entry = find_autoinscription(object->kind);
  if (entry < 0 || !object_kind_array[object->kind].aware) return false;
  const int inscription = autoinscription_table[entry].inscription;
  const char *text = interned_string(inscription);
  // An entry whose text is null or empty yields 0, replacing whatever index the object carries.
  const int wanted = text && *text ? inscription : 0;
  // Stopping on an equal index keeps repeated passes over the same objects from printing the
  // message again.
  if (object->inscription == wanted) return false;
  object->inscription = static_cast<int16_t>(wanted);
  char name[OBJECT_NAME_SIZE];
  build_object_name(name, sizeof name, object, true, OBJECT_NAME_FULL);
  print_message_format("%sに自動的に銘を刻んだ。", name);
  return true;
}

const char *autoinscription_text(int kind) {
  const int entry = find_autoinscription(kind);
  return entry < 0 ? nullptr : interned_string(autoinscription_table[entry].inscription);
}

void auto_inscribe_floor_pile() {
  if (!object_list) return;
  for (object_record *o = first_object_at_grid(player->row, player->col); o; o = next_object_in_pile(o))
    auto_inscribe_object(o);
}

void auto_inscribe_pack() {
  for (int slot = SLOT_OVERFLOW; slot >= 0; slot--)
    if (inventory_slots[slot].kind) auto_inscribe_object(&inventory_slots[slot]);
}

void auto_inscribe_pack_and_floor() {
  auto_inscribe_pack();
  auto_inscribe_floor_pile();
}
