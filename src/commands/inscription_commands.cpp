// Examining an item, and writing or erasing its inscription (and its kind's
// auto-inscription).
#include <cstring>
#include <string>

#include "commands/inventory_commands.h"
#include "data/flag_names.h"
#include "data/object_records.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "objects/item_prompt.h"
#include "objects/object.h"
#include "objects/object_info.h"
#include "objects/object_name.h"
#include "player/player.h"
#include "support/format.h"
#include "support/memory.h"
#include "town/autoinscription.h"

namespace {

// Each command asks for one item among the equipment, the pack and the floor, turns the number it
// gets back into an object, and then shows or changes that object. An inscription is held in the
// object as an index into the string table, with 0 for none. After changing the one object, the
// writing and erasing commands may offer to change the rule for its whole kind as well. They
// finish by setting flags, so combining the pack and redrawing the windows happen later.
constexpr int ALL_PLACES = ITEM_PROMPT_EQUIPMENT | ITEM_PROMPT_PACK | ITEM_PROMPT_FLOOR;
constexpr std::size_t INSCRIPTION_TEXT_SIZE = 81;  // 80 characters

// The kind's name as for several of its objects.
std::string plural_kind_name(int kind) {
  char name[OBJECT_NAME_SIZE];
  build_plural_kind_name(name, sizeof name, kind);
  return name;
}

// Whether the kind may carry an auto-inscription: aware and not an artifact's own base.
bool kind_takes_autoinscription(int kind) {
  const object_kind &k = object_kind_array[kind];
  return k.aware && !(k.flags[2] & TR3_INSTA_ART);
}

void note_inscription_change() {
  player->pending_notice_flags |= notice_combine;
  player->pending_window_flags |= window_pack | window_equipment;
}

}  // namespace

void cmd_examine() {
  int item = 0;
  if (!prompt_for_item(&item, "どのアイテムを調べますか? ", "調べられるアイテムがない。", ALL_PLACES)) return;
  show_object_examine_screen(object_for_item(item));
}

void cmd_uninscribe() {
  int item = 0;
  if (!prompt_for_item(&item, "どのアイテムの銘を消しますか? ", "銘を消せるアイテムがない。", ALL_PLACES)) return;
  object_record *object = object_for_item(item);
  if (!object->inscription) {
    print_message("このアイテムには消すべき銘がない。");
    return;
  }
  // Cleared before the question below, so the answer decides only about the kind's rule and this
  // object loses its inscription either way.
  object->inscription = 0;
  // A rule's index may be 0, so only a negative result means that the kind has none.
  if (kind_takes_autoinscription(object->kind) && find_autoinscription(object->kind) >= 0) {
    char question[OBJECT_NAME_SIZE + 64];
    format_bounded(question, sizeof question, "%sに自動的に銘を刻むのを中止しますか?",
                   plural_kind_name(object->kind).c_str());
    if (ask_yes_no(question)) remove_autoinscription(object->kind);
  }
  print_message("銘を消した。");
  note_inscription_change();
}

void cmd_inscribe() {
  int item = 0;
  if (!prompt_for_item(&item, "どのアイテムに銘を刻みますか? ", "銘を刻めるアイテムがない。", ALL_PLACES)) return;
  object_record *object = object_for_item(item);
  char name[OBJECT_NAME_SIZE];
  build_object_name(name, sizeof name, object, true, OBJECT_NAME_FULL);
  print_message_format("%sに銘を刻む。", name);
  flush_pending_message();

  // The prompt starts from the present inscription, or from an empty text when the object has
  // none.
  char text[INSCRIPTION_TEXT_SIZE] = "";
  const char *current = interned_string(object->inscription);
  if (current) copy_text_bounded(text, current, sizeof text);
  if (!prompt_for_text("銘: ", text, sizeof text)) return;

  // A full string table cannot take the text: the old inscription stays.
  const int index = intern_string(text);
  if (!index) {
    print_message_format("銘(%s)が追加できません。配列に空きがありません！", text);
    return;
  }
  // The object keeps the index in 16 bits, so indexes have to stay at or below 32767.
  object->inscription = static_cast<int16_t>(index);
  // Asked after this object has its text, so declining still leaves it inscribed.
  if (kind_takes_autoinscription(object->kind)) {
    char question[OBJECT_NAME_SIZE + 128];
    format_bounded(question, sizeof question, "全ての%sに自動的に%sと銘を刻みますか?",
                   plural_kind_name(object->kind).c_str(), text);
    if (ask_yes_no(question)) set_autoinscription(object->kind, text);
  }
  note_inscription_change();
}
