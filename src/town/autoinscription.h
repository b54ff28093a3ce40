// Auto-inscription: an inscription chosen for every object of a kind, given to each object of
// that kind as soon as the player meets it (carrying it, identifying it). The table is kept
// packed: its first autoinscription_count entries are in use.
#pragma once

#include <cstdint>

struct object_record;

// One kind's inscription: the kind and the string_table index of the text.
struct autoinscription_entry {
  int16_t kind;
  uint16_t inscription;
};

constexpr int AUTOINSCRIPTION_MAX = 216;
extern autoinscription_entry autoinscription_table[AUTOINSCRIPTION_MAX];
extern uint16_t autoinscription_count;

// The entry of the kind, or -1.
int find_autoinscription(int kind);
// Gives the kind the text (interned); an empty or missing text removes the kind's entry.
// False for kind 0, and with "銘(%s)が追加できません。配列に空きがありません！" when no
// entry or no string is left for it.
bool set_autoinscription(int kind, const char *text);
// Deletes the kind's entry, closing the gap; false when it had none.
bool remove_autoinscription(int kind);
// Inscribes an object of an aware kind with its kind's text, with "%sに自動的に銘を刻んだ。";
// false when nothing changed.
bool auto_inscribe_object(object_record *object);
// The text of a kind's entry, or null.
const char *autoinscription_text(int kind);
// The pile under the player, and every filled inventory slot from the overflow slot down.
void auto_inscribe_floor_pile();
void auto_inscribe_pack();
// The notice work: the pack, then the pile under the player.
void auto_inscribe_pack_and_floor();
