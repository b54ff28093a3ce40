// Sensing (pseudo-identification) of the inventory, its marks and feeling texts, and the
// notice of a recharged object.
#include <cstdint>
#include <cstring>

#include "data/flag_names.h"
#include "data/player_records.h"
#include "dungeon/grid.h"
#include "game/game_links.h"
#include "game/world.h"
#include "interface/prompts.h"
#include "player/options.h"
#include "player/player.h"
#include "player/player_links.h"
#include "support/random.h"

namespace {

constexpr int MARK_FIRST = 101;
constexpr int MARK_TERRIBLE = 101;
constexpr int MARK_WORTHLESS = 102;
constexpr int MARK_CURSED = 103;
constexpr int MARK_BROKEN = 104;
constexpr int MARK_AVERAGE = 105;
constexpr int MARK_GOOD = 106;
constexpr int MARK_GOOD_LIGHT = 107;
constexpr int MARK_EXCELLENT = 108;
constexpr int MARK_SPECIAL = 109;
constexpr int MARK_INDESTRUCTIBLE = 111;
constexpr int MARK_LAST = 111;

constexpr int TVAL_LIGHT = 39;
constexpr int NAME_SIZE = 80;
constexpr int RECHARGED_NAME_SIZE = 120;
constexpr int32_t RANDOM_BOUND_MAX = 1 << 28;

const char *const feeling_texts_jp[MARK_LAST - MARK_FIRST + 1] = {
    "恐ろしい", "無価値", "呪われている", "壊れている", "並", "上質",
    "上質", "高級品", "特別製", "呪われていない", "破壊不可能",
};
const char *const feeling_texts_en[MARK_LAST - MARK_FIRST + 1] = {
    "terrible", "worthless", "cursed", "broken", "average", "good",
    "good", "excellent", "special", "uncursed", "indestructible",
};

bool cursed(const game_object_view &object) { return *object.state & OBJECT_CURSED; }
bool broken(const game_object_view &object) { return *object.state & OBJECT_BROKEN; }

void minor_interrupt() {
  if (is_option_on(OPT_DISTURB_MINOR)) interrupt_player_activity(false);
}

char slot_letter(int slot) {
  if (game_links.inventory_slot_letter) return game_links.inventory_slot_letter(slot);
  return static_cast<char>('a' + (slot >= SLOT_WEAPON ? slot - SLOT_WEAPON : slot));
}

void object_name(int slot, int mode, char *buffer, std::size_t size) {
  buffer[0] = '\0';
  if (game_links.inventory_object_name) game_links.inventory_object_name(slot, mode, buffer, size);
}

// Whether this pass senses anything: the class's chance, lower at higher character levels.
bool sensing_happens_now() {
  if (!p_class_array) return false;
  const p_class_record &cls = p_class_array[player->player_class];
  int64_t level = player->char_level;
  int64_t term = (cls.flags & CF_PSEUDO_ID_IMPROV) ? level * level : level;
  int64_t divisor = cls.sense_divisor + term;
  if (divisor < 1) divisor = 1;
  int64_t bound = static_cast<int64_t>(static_cast<uint32_t>(cls.sense_base)) * 3 / (10 * divisor);
  if (bound > RANDOM_BOUND_MAX) bound = RANDOM_BOUND_MAX;
  return random_below(static_cast<int32_t>(bound)) == 0;
}

}  // namespace

int heavy_pseudo_id_mark(const game_object_view &object) {
  if (object.artifact) return cursed(object) || broken(object) ? MARK_TERRIBLE : MARK_SPECIAL;
  if (object.ego) return cursed(object) || broken(object) ? MARK_WORTHLESS : MARK_EXCELLENT;
  if (cursed(object)) return MARK_CURSED;
  if (broken(object)) return MARK_BROKEN;
  if (object.to_a > 0) return MARK_GOOD;
  if (object.to_h + object.to_d > 0) return MARK_GOOD;
  return MARK_AVERAGE;
}

int light_pseudo_id_mark(const game_object_view &object) {
  if (cursed(object)) return MARK_CURSED;
  if (broken(object)) return MARK_BROKEN;
  if (object.artifact || object.ego || object.to_a > 0) return MARK_GOOD_LIGHT;
  if (object.to_h + object.to_d > 0) return MARK_GOOD_LIGHT;
  return MARK_AVERAGE;
}

bool is_sensable_item(const game_object_view &object) {
  int tval = object.tval;
  if (tval >= 16 && tval <= 23) return true;  // missiles, launchers, diggers, melee weapons
  if (tval >= 30 && tval <= 38) return true;  // boots .. dragon scale mail
  if (tval == 41) return true;                // dragon scale shields
  return tval == TVAL_LIGHT && object.sval == 1;
}

const char *pseudo_id_feeling_text(int mark) {
  if (mark < MARK_FIRST || mark > MARK_LAST) return nullptr;
  const char *const *texts = is_option_on(OPT_ENGLISH_OBJECT) ? feeling_texts_en : feeling_texts_jp;
  return texts[mark - MARK_FIRST];
}

void report_recharged(int slot) {
  game_object_view object{};
  if (!game_links.view_inventory_object || !game_links.view_inventory_object(slot, &object)) return;
  if (!object.inscription || !std::strstr(object.inscription, "!!")) return;
  char name[RECHARGED_NAME_SIZE];
  object_name(slot, 0, name, sizeof name);
  minor_interrupt();
  print_message_format(object.number > 1 ? "%sは全て再充填された。" : "%sは再充填された。", name);
}

void sense_inventory() {
  if (player->confused_turns) return;
  if (!sensing_happens_now()) return;
  if (!game_links.view_inventory_object) return;
  bool heavy = p_class_array[player->player_class].flags & CF_PSEUDO_ID_HEAVY;

  for (int slot = 0; slot < INVENTORY_SLOT_COUNT; slot++) {
    game_object_view object{};
    if (!game_links.view_inventory_object(slot, &object) || !object.discount || !object.state) {
      continue;
    }
    if (!is_sensable_item(object)) continue;
    if (*object.discount != 0 && *object.discount != MARK_INDESTRUCTIBLE) continue;
    if (*object.state & (OBJECT_SENSED | OBJECT_KNOWN)) continue;
    if (object.easy_know_aware) continue;
    bool in_pack = slot < SLOT_WEAPON;
    if (in_pack && random_below(5) != 0) continue;

    int mark;
    if (*object.discount == MARK_INDESTRUCTIBLE) {
      mark = heavy_pseudo_id_mark(object);
      heavy = true;
    } else {
      mark = heavy ? heavy_pseudo_id_mark(object) : light_pseudo_id_mark(object);
    }

    int verdict = 0;
    if (in_pack && game_links.squelch_verdict) verdict = game_links.squelch_verdict(slot, mark);
    minor_interrupt();
    char name[NAME_SIZE];
    object_name(slot, 0, name, sizeof name);
    const char *feeling = pseudo_id_feeling_text(mark);
    if (in_pack) {
      const char *label =
          game_links.squelch_verdict_label ? game_links.squelch_verdict_label(verdict) : "";
      print_message_format("ザックの中の%s(%c)は%sという感じがする...  %s", name,
                           slot_letter(slot), feeling, label ? label : "");
    } else {
      const char *phrase =
          game_links.equipment_slot_phrase ? game_links.equipment_slot_phrase(slot) : "";
      print_message_format("%s%s(%c)は%sという感じがする...", phrase ? phrase : "", name,
                           slot_letter(slot), feeling);
    }

    *object.discount = static_cast<uint8_t>(mark);
    *object.state |= OBJECT_SENSED;
    player->pending_notice_flags |= notice_combine | notice_reorder;
    player->pending_window_flags |= window_pack | window_equipment;
    // A destroyed pack object closes up the pack: its slot holds the next one now.
    if (in_pack && game_links.destroy_squelched_object &&
        game_links.destroy_squelched_object(slot, verdict)) {
      slot--;
    }
  }
}
