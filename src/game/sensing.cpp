// Sensing (pseudo-identification) of the inventory and its marks, and the notice of a
// recharged object. (What can be sensed, and the words of the marks, are the object names'.)
#include <cstdint>
#include <cstring>

#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "dungeon/grid.h"
#include "game/game_links.h"
#include "game/world.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "objects/inventory_list.h"
#include "objects/object.h"
#include "objects/object_name.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "town/squelch.h"

namespace {

constexpr int NAME_SIZE = 80;
constexpr int RECHARGED_NAME_SIZE = 120;
// Caps the 64-bit bound so that it still fits the int32_t that random_below takes.
constexpr int32_t RANDOM_BOUND_MAX = 1 << 28;

bool cursed(const object_record *object) { return object->state & OBJECT_STATE_CURSED; }
bool broken(const object_record *object) { return object->state & OBJECT_STATE_BROKEN; }

void minor_interrupt() {
  if (is_option_on(OPT_DISTURB_MINOR)) interrupt_player_activity(false);
}

void object_name(const object_record *object, int mode, char *buffer, std::size_t size) {
  buffer[0] = '\0';
  build_object_name(buffer, size, object, true, mode);
}

// An object of an EASY_KNOW kind that is aware tells nothing more by sensing.
bool easy_know_and_aware(const object_record *object) {
  // Without the kind table nothing counts as easily known, so the object stays open to sensing.
  if (!object_kind_array) return false;
  const object_kind &kind = object_kind_array[object->kind];
  return (kind.flags[2] & TR3_EASY_KNOW) && kind.aware;
}

// Whether this pass senses anything: the class's chance, lower at higher character levels.
bool sensing_happens_now() {
  // Also guards sense_inventory, which indexes p_class_array without a test once this has returned
  // true.
  if (!p_class_array) return false;
  const p_class_record &cls = p_class_array[player->player_class];
  int64_t level = player->char_level;
  // A higher level raises the divisor and so lowers the bound, which makes a pass likelier to
  // sense. With base 9000, class divisor 40 and level 10 the bound is 27000 / 500 = 54, one pass
  // in 54; with CF_PSEUDO_ID_IMPROV the term is 100 and the bound 27000 / 1400 = 19.
  int64_t term = (cls.flags & CF_PSEUDO_ID_IMPROV) ? level * level : level;
  int64_t divisor = cls.sense_divisor + term;
  if (divisor < 1) divisor = 1;
  int64_t bound = static_cast<int64_t>(static_cast<uint32_t>(cls.sense_base)) * 3 / (10 * divisor);
  if (bound > RANDOM_BOUND_MAX) bound = RANDOM_BOUND_MAX;
  return random_below(static_cast<int32_t>(bound)) == 0;
}

}  // namespace

// Artifacts and egos are tested first, because a curse or breakage gives them marks of their own.
// To-hit and to-dam count as a sum: +5 and -3 give good, +3 and -3 give average.
int heavy_pseudo_id_mark(const object_record *object) {
  if (object->artifact) return cursed(object) || broken(object) ? PSEUDO_ID_TERRIBLE : PSEUDO_ID_SPECIAL;
  if (object->ego) return cursed(object) || broken(object) ? PSEUDO_ID_WORTHLESS : PSEUDO_ID_EXCELLENT;
  if (cursed(object)) return PSEUDO_ID_CURSED;
  if (broken(object)) return PSEUDO_ID_BROKEN;
  if (object->to_ac > 0) return PSEUDO_ID_GOOD;
  if (object->to_hit + object->to_dam > 0) return PSEUDO_ID_GOOD;
  return PSEUDO_ID_AVERAGE;
}

// Here the curse and the breakage come first, so a cursed artifact gets the same mark as a cursed
// plain object. Artifacts, egos and plain bonuses share one weak mark and cannot be told apart by
// it.
int light_pseudo_id_mark(const object_record *object) {
  if (cursed(object)) return PSEUDO_ID_CURSED;
  if (broken(object)) return PSEUDO_ID_BROKEN;
  if (object->artifact || object->ego || object->to_ac > 0) return PSEUDO_ID_GOOD_WEAK;
  if (object->to_hit + object->to_dam > 0) return PSEUDO_ID_GOOD_WEAK;
  return PSEUDO_ID_AVERAGE;
}

void report_recharged(const object_record *object) {
  const char *inscription = object->inscription ? interned_string(object->inscription) : nullptr;
  // Only an inscription containing "!!" asks for the notice; any other object recharges silently.
  if (!inscription || !std::strstr(inscription, "!!")) return;
  char name[RECHARGED_NAME_SIZE];
  object_name(object, 0, name, sizeof name);
  minor_interrupt();
  print_message_format(object->number > 1 ? "%sは全て再充填された。" : "%sは再充填された。", name);
}

// One roll decides for the whole pass, then each pack object needs a further one in five. Worn
// objects skip that second roll.
void sense_inventory() {
  if (player->confused_turns) return;
  if (!sensing_happens_now()) return;
  bool heavy = p_class_array[player->player_class].flags & CF_PSEUDO_ID_HEAVY;

  for (int slot = 0; slot < INVENTORY_SLOT_COUNT; slot++) {
    object_record *object = &inventory_slots[slot];
    if (!object->kind || !object_can_be_sensed(object)) continue;
    // The discount byte also stores the mark, so a non-zero value normally means there is no room
    // for one. PSEUDO_ID_INDESTRUCTIBLE is the exception: it is replaced by a heavy mark below.
    if (object->discount != 0 && object->discount != PSEUDO_ID_INDESTRUCTIBLE) continue;
    if (object->state & (OBJECT_STATE_SENSED | OBJECT_STATE_KNOWN)) continue;
    if (easy_know_and_aware(object)) continue;
    bool in_pack = slot < SLOT_WEAPON;
    if (in_pack && random_below(5) != 0) continue;

    int mark;
    if (object->discount == PSEUDO_ID_INDESTRUCTIBLE) {
      mark = heavy_pseudo_id_mark(object);
      heavy = true;
    } else {
      mark = heavy ? heavy_pseudo_id_mark(object) : light_pseudo_id_mark(object);
    }

    int verdict = 0;
    // Worn objects keep verdict 0 and are never offered for destruction.
    if (in_pack) verdict = squelch_verdict(object, mark, false);
    minor_interrupt();
    char name[NAME_SIZE];
    object_name(object, 0, name, sizeof name);
    const char *feeling = pseudo_id_mark_text(mark);
    if (in_pack) {
      const char *label = squelch_verdict_label(verdict);
      print_message_format("ザックの中の%s(%c)は%sという感じがする...  %s", name,
                           inventory_index_to_letter(slot), feeling, label);
    } else {
      print_message_format("%s%s(%c)は%sという感じがする...", equipment_slot_phrase(slot), name,
                           inventory_index_to_letter(slot), feeling);
    }

    // The mark must be stored before the destroy call below, since afterwards this slot may hold a
    // different object.
    object->discount = static_cast<uint8_t>(mark);
    // Keeps later passes from sensing the object again.
    object->state |= OBJECT_STATE_SENSED;
    player->pending_notice_flags |= notice_combine | notice_reorder;
    player->pending_window_flags |= window_pack | window_equipment;
    // A destroyed pack object closes up the pack: its slot holds the next one now.
    if (in_pack && destroy_squelched_item(verdict, slot, object)) {
      // The loop's own increment brings it back to the same slot. If slot 4 was destroyed, the
      // object that was in slot 5 is examined next as slot 4 instead of being skipped.
      slot--;
    }
  }
}
