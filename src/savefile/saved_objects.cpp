// The saved object and monster records, and the failure line shared by the block readers.
#include <algorithm>
#include <cstring>

#include "data/object_records.h"
#include "data/world_records.h"
#include "interface/message_log.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "savefile/save_blocks.h"
#include "savefile/save_stream.h"
#include "support/format.h"

// Turns one object or monster record into its savefile bytes and back, and holds the load-time
// state that several block readers share. The writers put fields out in a fixed order with zero
// filler, and the readers must take them in exactly that order, since nothing in the stream names
// a field. Reading an object is more than a copy: the kind, artifact and ego tables supply much of
// the result, so changed game data reaches old saves. The readers return 1 on failure and leave
// placement on the grid, in the inventory or with a carrier to their callers.
uint16_t saved_artifact_end = 0;
// Added to a saved artifact index that is at or above saved_artifact_end. With both at 0 every
// index passes that test and gains nothing, so artifacts load unchanged.
uint8_t artifact_index_shift = 0;
// Collects what cannot be finished while its block is being read: the ghost's bones, filled by
// read_saved_player and used when the ghost monster is placed, and the note lines kept by
// read_saved_notes.
deferred_load_work deferred_load;

namespace {

constexpr int INSCRIPTION_SIZE = 128;
// These two are positions in ego_item_array, so they have to follow any renumbering of the ego
// data.
constexpr int CURSE_EGO_WEAPON = 143;
constexpr int CURSE_EGO_ARMOR = 144;
// The pval-carrying flags: bits 0-15 of object flag word 1.
constexpr uint32_t PVAL_FLAG_BITS = 0xFFFF;

// The tvals whose objects keep their own bonuses (weapons, armor and rings); every other
// object takes its kind's values on loading.
bool keeps_saved_bonuses(int tval) {
  // Both ranges include their ends and lean on the numeric order of the tval constants; a new tval
  // numbered between two ends joins the group without any change here.
  return (tval >= TVAL_SHOT && tval <= TVAL_SWORD) || (tval >= TVAL_BOOTS && tval <= TVAL_DRAGON_SHIELD) ||
         tval == TVAL_RING;
}

}  // namespace

// Takes a format with a single value. Messages with two numbers, such as the level size in
// read_saved_dungeon, build their own line.
void show_load_failure(const char *format, long value) {
  char line[160];
  format_bounded(line, sizeof line, format, value);
  show_load_progress_line(line);
}

// --- Objects --------------------------------------------------------------------------------

void write_saved_object(const object_record *object) {
  // Any change to this sequence needs the same change in read_saved_object. Tval, sval and weight
  // are written although the reader discards them; they hold their place in the layout.
  write_savefile_i16(object->kind);
  write_savefile_u8(object->row);
  write_savefile_u8(object->col);
  write_savefile_u8(object->tval);
  write_savefile_u8(object->sval);
  write_savefile_i16(object->pval);
  write_savefile_u8(object->discount);
  write_savefile_u8(object->number);
  write_savefile_i16(object->weight);
  write_savefile_u8(object->artifact);
  write_savefile_u8(object->ego);
  write_savefile_i16(object->timeout);
  write_savefile_i16(object->to_hit);
  write_savefile_i16(object->to_dam);
  write_savefile_i16(object->to_ac);
  write_savefile_i16(object->armor);
  write_savefile_u8(object->dice_count);
  write_savefile_u8(object->dice_sides);
  write_savefile_u32(object->state);
  write_savefile_u8(object->marked);
  write_savefile_zeros(12);
  // Only the carrier's number is saved, not the pile link: the level reader rebuilds the piles
  // once objects and monsters are both back.
  write_savefile_i16(object->carrier);
  write_savefile_u8(object->extra_type);
  write_savefile_u32(object->extra_powers);
  const char *inscription = object->inscription ? interned_string(object->inscription) : nullptr;
  // An object without an inscription still writes an empty string, because the reader expects a
  // string at the end of each record.
  write_savefile_string(inscription ? inscription : "");
}

// Returns 1 when the stream ran out or when the kind, artifact or ego lies outside the data. Kind
// 0 passes here, and the callers refuse it. The object may be partly filled on failure, so callers
// read into a local record first.
int read_saved_object(object_record *object) {
  clear_object_record(object);
  object->kind = read_savefile_i16();
  object->row = read_savefile_u8();
  object->col = read_savefile_u8();
  read_savefile_u8();  // tval and sval come from the kind
  read_savefile_u8();
  object->pval = read_savefile_i16();
  object->discount = read_savefile_u8();
  object->number = read_savefile_u8();
  read_savefile_i16();  // the weight comes from the kind, the artifact or the ego
  object->artifact = read_savefile_u8();
  object->ego = read_savefile_u8();
  object->timeout = read_savefile_i16();
  object->to_hit = read_savefile_i16();
  object->to_dam = read_savefile_i16();
  object->to_ac = read_savefile_i16();
  object->armor = read_savefile_i16();
  // Held aside because the dice in the record are taken from the data tables below; the saved
  // values come back in only at the very end.
  const uint8_t saved_dice_count = read_savefile_u8();
  const uint8_t saved_dice_sides = read_savefile_u8();
  object->state = read_savefile_u32();
  object->marked = read_savefile_u8();
  skip_savefile_bytes(12);
  object->carrier = read_savefile_i16();
  object->extra_type = read_savefile_u8();
  object->extra_powers = read_savefile_u32();
  char inscription[INSCRIPTION_SIZE];
  read_savefile_string(inscription, sizeof inscription);
  // One check covers the reads above, and it has to come before the kind is used as an index or
  // the inscription is interned.
  if (savefile_read_failed) return 1;

  if (object->kind < 0 || !game_limits || object->kind >= game_limits->object_kind_count) return 1;
  if (inscription[0]) object->inscription = static_cast<int16_t>(intern_string(inscription));

  const object_kind &kind = object_kind_array[object->kind];
  object->tval = kind.tval;
  object->sval = kind.sval;
  if (kind.cost <= 0) object->state |= OBJECT_STATE_BROKEN;

  // A rod stack's pval is its kinds' recharge times; a saved one that differs was its timeout.
  if (object->tval == TVAL_ROD && object->pval != object->number * kind.pval) {
    // For example, 3 rods of a kind with pval 50 should hold 150. A saved pval of 20 differs, so
    // 20 becomes the timeout and the pval is set to 150.
    object->timeout = object->pval;
    object->pval = static_cast<int16_t>(object->number * kind.pval);
  }

  if (!keeps_saved_bonuses(object->tval)) {
    object->to_hit = kind.to_h;
    object->to_dam = kind.to_d;
    object->to_ac = kind.to_a;
    object->armor = kind.ac;
    object->dice_count = kind.dice_count;
    object->dice_sides = kind.dice_sides;
    object->weight = kind.weight;
    object->artifact = 0;
    // Books go on to their ego; everything else is done.
    if (object->tval != TVAL_MAGIC_BOOK && object->tval != TVAL_PRAYER_BOOK) {
      // Returning here skips the artifact and ego steps, and also the final merge with the saved
      // dice, so these objects have exactly their kind's dice.
      object->ego = 0;
      return 0;
    }
  }

  if (object->artifact) {
    // The shift must come before the limit check and the table lookup, which expect an index into
    // the present artifact table. With an end of 100 and a shift of 20, index 99 stays and 105
    // becomes 125.
    if (object->artifact >= saved_artifact_end)
      object->artifact = static_cast<uint8_t>(object->artifact + artifact_index_shift);
    if (object->artifact >= game_limits->artifact_count) return 1;
    const artifact_record &artifact = artifact_array[object->artifact];
    // A blank artifact entry does not fail the load; the object carries on as an ordinary one of
    // its kind.
    if (artifact.tval == 0 && artifact.sval == 0) object->artifact = 0;
  }
  if (object->ego) {
    if (object->ego >= game_limits->ego_item_count) return 1;
    // An ego without a name is treated the same way: the object stays and loses its ego.
    if (ego_item_array[object->ego].name_en == 0) object->ego = 0;
  }

  // Base values start from the kind, then the artifact and after it the ego may replace them. The
  // saved hit, damage and armor bonuses are left alone.
  object->armor = kind.ac;
  object->dice_count = kind.dice_count;
  object->dice_sides = kind.dice_sides;
  object->weight = kind.weight;
  if (object->pval < 0) object->state |= OBJECT_STATE_BROKEN;

  if (object->artifact) {
    const artifact_record &artifact = artifact_array[object->artifact];
    object->pval = artifact.pval;
    object->armor = artifact.ac;
    object->dice_count = artifact.dice_count;
    object->dice_sides = artifact.dice_sides;
    object->weight = artifact.weight;
    if (artifact.cost == 0) object->state |= OBJECT_STATE_BROKEN;
  }
  if (object->ego) {
    const ego_item_record &ego = ego_item_array[object->ego];
    if (ego.cost == 0) object->state |= OBJECT_STATE_BROKEN;
    // An ego whose flags depend on pval would have no effect at 0, so it gets at least 1.
    if ((ego.flags[0] & PVAL_FLAG_BITS) && object->pval == 0) object->pval = 1;
    if (object->ego == CURSE_EGO_WEAPON || object->ego == CURSE_EGO_ARMOR) {
      object->armor = 0;
      object->dice_count = 0;
      object->dice_sides = 0;
    }
  }
  // The larger of saved and table dice wins, each number by itself: a 2d5 kind saved as 3d4 loads
  // as 3d5. For the two curse egos the table side is 0, so the saved dice decide.
  object->dice_count = std::max(object->dice_count, saved_dice_count);
  object->dice_sides = std::max(object->dice_sides, saved_dice_sides);
  return 0;
}

// --- Monsters -------------------------------------------------------------------------------

void write_saved_monster(const monster_record *monster) {
  // The link to carried objects is not written; attach_carried_objects makes it again from the
  // carrier numbers in the object records.
  write_savefile_i16(monster->race);
  write_savefile_u8(monster->row);
  write_savefile_u8(monster->col);
  write_savefile_i16(monster->hp);
  write_savefile_i16(monster->max_hp);
  write_savefile_i16(monster->sleep);
  write_savefile_u8(monster->speed);
  write_savefile_u8(monster->energy);
  write_savefile_u8(monster->stun);
  write_savefile_u8(monster->confusion);
  write_savefile_u8(monster->fear);
  write_savefile_i16(monster->haste_turns);
  write_savefile_i16(monster->slow_turns);
  write_savefile_u32(monster->state & MONSTER_SAVED_STATE_MASK);
  write_savefile_u32(monster->learned_defences);
  write_savefile_u8(monster->target_row);
  write_savefile_u8(monster->target_col);
  write_savefile_u8(monster->mana);
  write_savefile_i16(monster->mimic_kind);
  write_savefile_zeros(1);
}

// Checks only that the stream held out. Race, mimic kind and position are raw values until
// read_level_monsters has tested their ranges. Starting from a fresh record keeps leftovers out of
// the fields that the block does not hold.
int read_saved_monster(monster_record *monster) {
  *monster = monster_record{};
  monster->race = read_savefile_i16();
  monster->row = read_savefile_u8();
  monster->col = read_savefile_u8();
  monster->hp = read_savefile_i16();
  monster->max_hp = read_savefile_i16();
  monster->sleep = read_savefile_i16();
  monster->speed = read_savefile_u8();
  monster->energy = read_savefile_u8();
  monster->stun = read_savefile_u8();
  monster->confusion = read_savefile_u8();
  monster->fear = read_savefile_u8();
  monster->haste_turns = read_savefile_i16();
  monster->slow_turns = read_savefile_i16();
  // Masked on reading as well as on writing, so state bits outside the mask cannot come in from a
  // file that has them set.
  monster->state = read_savefile_u32() & MONSTER_SAVED_STATE_MASK;
  monster->learned_defences = read_savefile_u32();
  monster->target_row = read_savefile_u8();
  monster->target_col = read_savefile_u8();
  monster->mana = read_savefile_u8();
  monster->mimic_kind = read_savefile_i16();
  skip_savefile_bytes(1);
  return savefile_read_failed ? 1 : 0;
}
