// Identifying one object, with its message and the note of a found artifact.
#include "magic/identify.h"

#include "commands/notes.h"
#include "game/game_links.h"
#include "interface/prompts.h"
#include "objects/inventory_list.h"
#include "objects/object.h"
#include "objects/object_name.h"
#include "objects/object_value.h"
#include "player/options.h"
#include "player/player.h"
#include "support/format.h"

namespace {

// The highest level number an artifact's extra type records (130 and up mark other places).
constexpr int LAST_NOTED_LEVEL = 127;

}  // namespace

int identify_single_object(int item, object_record *object) {
  mark_kind_aware(object);
  mark_object_known(object);
  player->pending_notice_flags |= notice_autoinscribe;

  int verdict = 0;
  if (item < SLOT_WEAPON && game_links.squelch_verdict) verdict = game_links.squelch_verdict(object, 0, true);
  player->pending_update_flags |= update_bonuses;
  player->pending_notice_flags |= notice_combine | notice_reorder;
  player->pending_window_flags |= window_pack | window_equipment | window_character | window_character_flags;

  char name[OBJECT_NAME_SIZE];
  build_object_name(name, sizeof name, object, true, OBJECT_NAME_FULL);
  const char *label = (game_links.squelch_verdict_label && item < SLOT_WEAPON) ? game_links.squelch_verdict_label(verdict) : "";
  if (!label) label = "";
  if (item >= SLOT_WEAPON) {
    print_message_format("%^s: %s(%c).", equipment_slot_phrase(item), name, inventory_index_to_letter(item));
  } else if (item < 0) {
    print_message_format("床上: %s。%s", name, label);
  } else {
    print_message_format("ザック中: %s(%c)。%s", name, inventory_index_to_letter(item), label);
  }

  if (is_option_on(OPT_ADULT_TAKE_NOTES) && object->artifact && object->extra_type &&
      object->extra_type <= LAST_NOTED_LEVEL) {
    char artifact_name[OBJECT_NAME_SIZE];
    build_object_name(artifact_name, sizeof artifact_name, object, false, OBJECT_NAME_BASE);
    char note[OBJECT_NAME_SIZE + 32];
    format_bounded(note, sizeof note, "%sを見つけた。", artifact_name);
    write_note(note, object->extra_type);
    object->extra_type = 0;
  }
  return verdict;
}
