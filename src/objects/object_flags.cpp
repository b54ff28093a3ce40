// Gathering an object's flag words from its kind, artifact, ego and extra powers.
#include "objects/object_flags.h"

#include "data/flag_names.h"
#include "data/object_records.h"

namespace {

// One list of extra powers: the flags given by each bit, in one or two words.
struct extra_power_list {
  // Bits at or past this count are ignored, so it must match the number of entries filled in
  // flags.
  int bits;
  int word;                 // word of the first flag set
  uint32_t flags[12];
  int second_word;          // -1 when a bit gives one flag only
  uint32_t second_flags[8];
};

// The extra type is the row index, and row 0 is an empty filler. Objects store bit positions
// rather than flags, so reordering a row changes the powers of objects already made. For example,
// type 8 with bits 0x5 takes entries 0 and 2: the acid and fire brands in word 0, and through the
// second list the acid and fire resistances in word 1.
const extra_power_list extra_power_lists[10] = {
    {0, 0, {}, -1, {}},
    {6, 1, {TR2_SUST_STR, TR2_SUST_INT, TR2_SUST_WIS, TR2_SUST_DEX, TR2_SUST_CON, TR2_SUST_CHR}, -1, {}},
    {12,
     1,
     {TR2_RES_POIS, TR2_RES_FEAR, TR2_RES_LITE, TR2_RES_DARK, TR2_RES_BLIND, TR2_RES_CONFU, TR2_RES_SOUND,
      TR2_RES_SHARD, TR2_RES_NEXUS, TR2_RES_NETHR, TR2_RES_CHAOS, TR2_RES_DISEN},
     -1,
     {}},
    {8,
     2,
     {TR3_SLOW_DIGEST, TR3_FEATHER, TR3_LITE, TR3_REGEN, TR3_TELEPATHY, TR3_SEE_INVIS, TR3_FREE_ACT, TR3_HOLD_LIFE},
     -1,
     {}},
    {5, 1, {TR2_IM_ACID, TR2_IM_ELEC, TR2_IM_FIRE, TR2_IM_COLD, TR2_IM_POIS}, -1, {}},
    {6,
     0,
     {TR1_STR, TR1_INT, TR1_WIS, TR1_DEX, TR1_CON, TR1_CHR},
     1,
     {TR2_SUST_STR, TR2_SUST_INT, TR2_SUST_WIS, TR2_SUST_DEX, TR2_SUST_CON, TR2_SUST_CHR}},
    {8,
     0,
     {TR1_SLAY_ANIMAL, TR1_SLAY_EVIL, TR1_SLAY_UNDEAD, TR1_SLAY_DEMON, TR1_SLAY_ORC, TR1_SLAY_TROLL, TR1_SLAY_GIANT,
      TR1_SLAY_DRAGON},
     -1,
     {}},
    {3, 0, {TR1_KILL_DRAGON, TR1_KILL_DEMON, TR1_KILL_UNDEAD}, -1, {}},
    {5,
     0,
     {TR1_BRAND_ACID, TR1_BRAND_ELEC, TR1_BRAND_FIRE, TR1_BRAND_COLD, TR1_BRAND_POIS},
     1,
     {TR2_RES_ACID, TR2_RES_ELEC, TR2_RES_FIRE, TR2_RES_COLD, TR2_RES_POIS}},
    {4, 1, {TR2_RES_ACID, TR2_RES_ELEC, TR2_RES_FIRE, TR2_RES_COLD}, -1, {}},
};

bool is_hidden_power_type(int type) { return type >= 1 && type <= 4; }

}  // namespace

// Only ORs bits in, so the caller must have set the three words first. A type outside 1-9 adds
// nothing, which also keeps the index inside the ten rows.
void add_extra_power_flags(int extra_type, uint32_t bits, uint32_t flags[3]) {
  if (extra_type < 1 || extra_type > 9) return;
  const extra_power_list &list = extra_power_lists[extra_type];
  for (int i = 0; i < list.bits; i++) {
    if (!(bits & (1u << i))) continue;
    flags[list.word] |= list.flags[i];
    if (list.second_word >= 0) flags[list.second_word] |= list.second_flags[i];
  }
}

bool object_has_extra_power_type(const object_record *object) {
  return object->ego != 0 && object->artifact == 0 && object->tval != TVAL_CHEST;
}

// Any mode other than OBJECT_FLAGS_KNOWN gathers in full. An empty record, or in known mode an
// object that is not known, yields three zero words.
void gather_object_flags_by_mode(const object_record *object, int mode, uint32_t flags[3]) {
  flags[0] = flags[1] = flags[2] = 0;
  const bool known_mode = mode == OBJECT_FLAGS_KNOWN;
  if (object->kind <= 0) return;
  if (known_mode && !object_is_known(object)) return;

  const object_kind &kind = object_kind_array[object->kind];
  const uint32_t *base = kind.flags;
  // In full mode an artifact's flags replace those of its kind. Known mode starts from the kind
  // and lets the artifact step below decide what to overwrite.
  if (!known_mode && object->artifact) base = artifact_array[object->artifact].flags;
  for (int w = 0; w < 3; w++) flags[w] = base[w];
  if (object->ego) {
    for (int w = 0; w < 3; w++) flags[w] |= ego_item_array[object->ego].flags[w];
  }

  const bool fully_known = (object->state & OBJECT_STATE_FULLY_KNOWN) != 0;
  if (known_mode && object->artifact) {
    const artifact_record &artifact = artifact_array[object->artifact];
    if (fully_known) {
      for (int w = 0; w < 3; w++) flags[w] = artifact.flags[w];
    } else {
      // Word 1 is not assigned here, so it keeps what the kind gave, and the artifact's own bits
      // of that word stay unseen until it is fully known.
      flags[0] = artifact.flags[0] & 0xFFFF;
      flags[2] = artifact.flags[2] & (TR3_IGNORE_ACID | TR3_IGNORE_ELEC | TR3_IGNORE_FIRE | TR3_IGNORE_COLD);
    }
  }

  if (object->tval == TVAL_CHEST) return;
  const bool has_powers = object_has_extra_power_type(object);
  // Leaves before the powers are added, so a hidden type shows only the kind and ego flags.
  if (known_mode && !fully_known && has_powers && is_hidden_power_type(object->extra_type)) return;
  if (has_powers) add_extra_power_flags(object->extra_type, object->extra_powers, flags);

  // Must follow the extra powers, since a rolled resistance counts too: type 9 with bit 0 gives
  // TR2_RES_ACID, and from it TR3_IGNORE_ACID.
  if (flags[1] & TR2_RES_ACID) flags[2] |= TR3_IGNORE_ACID;
  if (flags[1] & TR2_RES_ELEC) flags[2] |= TR3_IGNORE_ELEC;
  if (flags[1] & TR2_RES_FIRE) flags[2] |= TR3_IGNORE_FIRE;
  if (flags[1] & TR2_RES_COLD) flags[2] |= TR3_IGNORE_COLD;
}

void gather_all_object_flags(const object_record *object, uint32_t flags[3]) {
  gather_object_flags_by_mode(object, OBJECT_FLAGS_ALL, flags);
}

void gather_known_object_flags(const object_record *object, uint32_t flags[3]) {
  gather_object_flags_by_mode(object, OBJECT_FLAGS_KNOWN, flags);
}

// Does not test whether the object is identified; write_object_powers checks that itself before
// hinting at hidden powers.
bool object_has_hidden_powers(const object_record *object) {
  if (object->state & OBJECT_STATE_FULLY_KNOWN) return false;
  return object_has_extra_power_type(object) && is_hidden_power_type(object->extra_type);
}
