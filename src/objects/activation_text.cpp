// The activation text of an object: what its activation does, with its power, and how long
// it takes to recharge.
#include <cstring>

#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "objects/object_flags.h"
#include "objects/object_info.h"
#include "support/format.h"
#include "support/memory.h"

namespace {

// By activation number (the order of activation_names).
const char *const activation_display_texts[ACTIVATION_NAME_COUNT] = {
    "イルミネーション",
    "魔法の地図",
    "千里眼",
    "対邪悪結界",
    "邪悪退散 (x5)",
    "体力回復 (500)",
    "体力回復 (1000)",
    "傷の治癒 (4d7)",
    "スピード (20+d20ターン)",
    "スピード (75+d75ターン)",
    "ファイア・ボルト (9d8)",
    "ファイア・ボール (72)",
    "巨大ファイア・ボール (120)",
    "アイス・ボルト (6d8)",
    "アイス・ボール (48)",
    "アイス・ボール (100)",
    "アイス・ボルト (12d8)",
    "巨大アイス・ボール (200)",
    "アシッド・ボルト (5d8)",
    "魔力充填(I)",
    "スリープ(II)",
    "サンダー・ボルト (4d8)",
    "巨大サンダー・ボール (250)",
    "追放",
    "周辺追放",
    "*鑑定*",
    "生命力吸収 (90)",
    "生命力吸収 (120)",
    "信じ難いこと",
    "スター・ボール (150)",
    "野獣化/祝福/全耐性",
    "フェイズ・ドア",
    "ドア/トラップ粉砕",
    "全感知",
    "全耐性 (20+d20 turns)",
    "テレポート",
    "生命力復活",
    "マジック・ミサイル (2d6)",
    "魔法の矢 (150)",
    "恐怖除去/毒消し",
    "悪臭雲 (12)",
    "岩石溶解",
    "テレポート・アウェイ",
    "帰還の詔",
    "パニック・モンスター",
    "調査",
    "刃先のファイア・ボルト",
    "スターライト (10d8)",
    "魔力の矢 (12d8)",
    "野獣化 (50+d50ターン)",
    "耐酸 (20+d20ターン)",
    "耐電 (20+d20ターン)",
    "耐火 (20+d20ターン)",
    "耐冷 (20+d20ターン)",
    "耐毒 (20+d20ターン)",
    "レベル・テレポート",
};

// The breath of a dragon armor or shield ego: its text, and the damage and recharge per
// point of power (the recharge in quarters of the damage for the multi-hued breath).
struct breath_entry {
  int ego;
  // Must hold exactly three %d, filled in this order: damage, fixed recharge, random recharge.
  const char *format;
  int damage_per_power;
};

// Each ego has one row, so the loop in describe_activation, which runs on after a match, still
// adds at most one text.
const breath_entry breath_entries[] = {
    {18, "エレメントのブレス (%d) : %d+d%d ターン毎", 100},
    {19, "全耐性 (20+d20ターン), 万色のブレス (%d) : %d+d%d ターン毎", 75},
    {20, "バランスのブレス (%d) : %d+d%d ターン毎", 75},
    {21, "轟音/破片のブレス (%d) : %d+d%d ターン毎", 60},
    {22, "カオス/劣化のブレス (%d) : %d+d%d ターン毎", 60},
    {23, "耐毒 (10+d10ターン), 毒ガスのブレス (%d) : %d+d%d ターン毎", 50},
    {24, "閃光/暗黒のブレス (%d) : %d+d%d ターン毎", 65},
    {25, "耐酸 (10+d10ターン), 酸のブレス (%d) : %d+d%d ターン毎", 50},
    {26, "耐電 (10+d10ターン), 稲妻のブレス (%d) : %d+d%d ターン毎", 50},
    {27, "耐冷 (10+d10ターン), 冷気のブレス (%d) : %d+d%d ターン毎", 50},
    {28, "耐火 (10+d10ターン), 火炎のブレス (%d) : %d+d%d ターン毎", 50},
    {29, "混乱のブレス (%d) : %d+d%d ターン毎", 50},
    {30, "轟音のブレス (%d) : %d+d%d ターン毎", 50},
};

// Must equal the ego of the multi-hued row above, as the shorter recharge is chosen by this number
// alone.
constexpr int EGO_MULTI_HUED_BREATH = 19;

void append(char *buffer, std::size_t size, const char *text) { append_text_bounded(buffer, text, size); }

}  // namespace

// Adds to what the buffer already holds and leaves it as it is when the object has no activation
// flag or no case below fits. The cases are tried in order: standard artifact, dragon ego, ring.
void describe_activation(char *buffer, std::size_t size, const object_record *object) {
  uint32_t flags[3];
  gather_all_object_flags(object, flags);
  if (!(flags[2] & TR3_ACTIVATE)) return;
  char text[160];

  // A standard artifact acts by its activation number.
  if (object->artifact && object->artifact < game_limits->artifact_range_end[1]) {
    const artifact_record &artifact = artifact_array[object->artifact];
    // An activation number past the table has no text. Dragon armor and shields then go on to the
    // breath of their ego; other artifacts stop at the return below.
    if (artifact.activation < ACTIVATION_NAME_COUNT) {
      append(buffer, size, activation_display_texts[artifact.activation]);
      const int base = artifact.recharge_base, random = artifact.recharge_random;
      // Only the parts that are not 0 are shown: base 50 and random 20 give 50+d20, random 20
      // alone gives d20. With both 0 the text is emptied, so the append that follows adds nothing.
      if (base && random) format_bounded(text, sizeof text, " : %d+d%d ターン毎", base, random);
      else if (base) format_bounded(text, sizeof text, " : %d ターン毎", base);
      else if (random) format_bounded(text, sizeof text, " : d%d ターン毎", random);
      else text[0] = '\0';
      append(buffer, size, text);
      return;
    }
    if (object->tval != TVAL_DRAGON_ARMOR && object->tval != TVAL_DRAGON_SHIELD) return;
  }

  // Dragon armor and shields breathe by their ego.
  if (object->tval == TVAL_DRAGON_ARMOR || object->tval == TVAL_DRAGON_SHIELD) {
    // Armor breathes twice as hard as a shield of the same sval: with ego 18 and sval 2, armor has
    // power 4 and damage 400, a shield power 2 and damage 200.
    const int power = object->tval == TVAL_DRAGON_ARMOR ? 2 * object->sval : object->sval;
    for (const breath_entry &entry : breath_entries) {
      if (entry.ego != object->ego) continue;
      const int damage = entry.damage_per_power * power;
      // Multiplying before dividing keeps the loss to one rounding: ego 19 at power 2 does 150
      // damage and recharges in 450 / 4 = 112.
      const int recharge = entry.ego == EGO_MULTI_HUED_BREATH ? damage * 3 / 4 : damage;
      format_bounded(text, sizeof text, entry.format, damage, recharge, recharge);
      append(buffer, size, text);
    }
    return;
  }

  // Rings of the four elements cast balls.
  if (object->tval == TVAL_RING) {
    // The same four svals get an armor bonus in enchant_new_jewelry; a ring of another sval gets
    // no text here.
    switch (object->sval) {
      case 17: append(buffer, size, "耐酸 (20+d20ターン), アシッド・ボール (70) : 50+d50 ターン毎"); break;
      case 18: append(buffer, size, "耐火 (20+d20ターン), ファイア・ボール (80) : 50+d50 ターン毎"); break;
      case 19: append(buffer, size, "耐冷 (20+d20ターン),  アイス・ボール (75) : 50+d50 ターン毎"); break;
      case 38: append(buffer, size, "耐電 (20+d20ターン),  サンダー・ボール (85) : 50+d50 ターン毎"); break;
      default: break;
    }
  }
}
