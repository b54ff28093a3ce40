// The self-knowledge list: the player's states, abilities, resistances, sustains and what the
// worn objects do, shown page by page on a saved screen.
#include <vector>

#include "data/flag_names.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "magic/self_effects.h"
#include "objects/object.h"
#include "objects/object_flags.h"
#include "player/player.h"

namespace {

// The list text starts at this column; the closing line and the erasing start two columns further
// left.
constexpr int LIST_COLUMN = 15;
// Rows 2 to 21 give 20 lines a page. The row after the last is kept for the prompt, so raising
// LAST_ROW also moves the prompt and the erased area down.
constexpr int FIRST_ROW = 2;
constexpr int LAST_ROW = 21;

// One bit of a flag word and its line. The entry does not say which of the three words the bit
// belongs to; the loop that reads the table decides that.
struct flag_line {
  uint32_t bit;
  const char *text;
};

// Only the pointer is stored, so the text must outlive the list; string literals do. Callers may
// pass counters or masked flags, since any nonzero value becomes true.
void add_if(std::vector<const char *> &lines, bool condition, const char *text) {
  if (condition) lines.push_back(text);
}

// The five base elements: immunity, double resistance, or resistance.
void add_element_lines(std::vector<const char *> &lines) {
  struct element_row {
    uint8_t immune, resist;
    int16_t timed;
    const char *immunity, *strong, *plain;
  };
  // Built anew on each call because it copies the player's current values, unlike the static flag
  // tables further down, which hold only constants.
  const element_row rows[5] = {
      {player->immune_acid, player->resist_acid, player->acid_resist_turns, "あなたは酸に対する完全なる免疫を持っている。",
       "あなたは酸への強力な耐性を持っている。", "あなたは酸への耐性を持っている。"},
      {player->immune_electricity, player->resist_electricity, player->electricity_resist_turns,
       "あなたは電撃に対する完全なる免疫を持っている。", "あなたは電撃への強力な耐性を持っている。",
       "あなたは電撃への耐性を持っている。"},
      {player->immune_fire, player->resist_fire, player->fire_resist_turns, "あなたは火に対する完全なる免疫を持っている。",
       "あなた火への強力な耐性を持っている。", "あなたは火への耐性を持っている。"},
      {player->immune_cold, player->resist_cold, player->cold_resist_turns,
       "あなたは冷気に対する完全なる免疫を持っている。", "あなたは冷気への強力な耐性を持っている。",
       "あなたは冷気への耐性を持っている。"},
      {player->immune_poison, player->resist_poison, player->poison_resist_turns,
       "あなたは毒に対する完全なる免疫を持っている。", "あなたは毒への強力な耐性を持っている。",
       "あなたは毒への耐性を持っている。"},
  };
  // Each element yields one line at most, the strongest that applies. Immunity hides the rest; a
  // lasting and a timed resistance together give the strong line; either one alone gives the plain
  // line. The order of the tests matters, because the last condition is also true for the strong
  // case.
  for (const element_row &row : rows) {
    if (row.immune) {
      lines.push_back(row.immunity);
    } else if (row.resist && row.timed) {
      lines.push_back(row.strong);
    } else if (row.resist || row.timed) {
      lines.push_back(row.plain);
    }
  }
}

// What the worn objects do, from their flag words together.
void add_equipment_lines(std::vector<const char *> &lines) {
  uint32_t flags[3] = {0, 0, 0};
  for (int slot = SLOT_WEAPON; slot < INVENTORY_SLOT_COUNT; slot++) {
    const object_record &object = inventory_slots[slot];
    if (!object.kind) continue;
    uint32_t f[3];
    gather_all_object_flags(&object, f);
    // Merging the words with OR means a property shared by several worn objects is listed once,
    // and the list does not tell which object gives it.
    for (int w = 0; w < 3; w++) flags[w] |= f[w];
  }
  static const flag_line modifiers[] = {
      {TR1_STR, "あなたの腕力は装備によって影響を受けている。"},
      {TR1_INT, "あなたの知能は装備によって影響を受けている。"},
      {TR1_WIS, "あなたの賢さは装備によって影響を受けている。"},
      {TR1_DEX, "あなたの器用さは装備によって影響を受けている。"},
      {TR1_CON, "あなたの耐久力は装備によって影響を受けている。"},
      {TR1_CHR, "あなたの魅力は装備によって影響を受けている。"},
      {TR1_STEALTH, "あなたの隠密行動能力は装備によって影響を受けている。"},
      {TR1_SEARCH, "あなたの探索能力は装備によって影響を受けている。"},
      {TR1_INFRA, "あなたの赤外線視力は装備によって影響を受けている。"},
      {TR1_TUNNEL, "あなたの採掘能力は装備によって影響を受けている。"},
      {TR1_SPEED, "あなたのスピードは装備によって影響を受けている。"},
      {TR1_BLOWS, "あなたの攻撃速度は装備によって影響を受けている。"},
      {TR1_SHOTS, "あなたの射撃速度は装備によって影響を受けている。"},
      {TR1_MIGHT, "あなたの射撃力は装備によって影響を受けている。"},
  };
  // Only the presence of a modifier is tested, so the line says that the equipment affects the
  // value, not by how much or in which direction.
  for (const flag_line &line : modifiers) add_if(lines, flags[0] & line.bit, line.text);
  // Without a wielded weapon the lines about it make no sense, so the routine ends here. Anything
  // that should be listed regardless of a weapon has to be added above this line.
  if (!inventory_slots[SLOT_WEAPON].kind) return;
  static const flag_line weapon[] = {
      {TR1_BRAND_ACID, "あなたの武器は敵を溶かす。"},
      {TR1_BRAND_ELEC, "あなたの武器は敵を感電させる。"},
      {TR1_BRAND_FIRE, "あなたの武器は敵を燃やす。"},
      {TR1_BRAND_COLD, "あなたの武器は敵を凍らせる。"},
      {TR1_BRAND_POIS, "あなたの武器は敵を毒におかす。"},
      {TR1_SLAY_ANIMAL, "あなたの武器は動物に対して強い力を発揮する。"},
      {TR1_SLAY_EVIL, "あなたの武器は邪悪なる存在に対して強い力を発揮する。"},
      {TR1_SLAY_UNDEAD, "あなたの武器はアンデッドに対して神聖なる力を発揮する。"},
      {TR1_SLAY_DEMON, "あなたの武器はデーモンに対して神聖なる力を発揮する。"},
      {TR1_SLAY_ORC, "あなたの武器はオークに対して特に強い力を発揮する。"},
      {TR1_SLAY_TROLL, "あなたの武器はトロルに対して特に強い力を発揮する。"},
      {TR1_SLAY_GIANT, "あなたの武器はジャイアントに対して特に強い力を発揮する。"},
      {TR1_SLAY_DRAGON, "あなたの武器はドラゴンに対して特に強い力を発揮する。"},
      {TR1_KILL_DRAGON, "あなたの武器はドラゴンの天敵である。"},
      {TR1_KILL_DEMON, "あなたの武器はデーモンの天敵である。"},
      {TR1_KILL_UNDEAD, "あなたの武器はアンデッドの天敵である。"},
  };
  for (const flag_line &line : weapon) add_if(lines, flags[0] & line.bit, line.text);
  // These two flags live in the third word. TR1 bits must be tested against flags[0] and TR3 bits
  // against flags[2], since the same bit value can stand for different properties in different
  // words.
  add_if(lines, flags[2] & TR3_BLESSED, "あなたの武器は神の祝福を受けている。");
  add_if(lines, flags[2] & TR3_IMPACT, "あなたの武器は地震を引き起こし得る。");
}

// The order of the calls is the order on screen: passing states, abilities, the base elements, the
// other resistances, sustains, then the equipment. The returned pointers stay valid because they
// point to string literals, not to the local tables.
std::vector<const char *> collect_status_lines() {
  std::vector<const char *> lines;
  const player_record &p = *player;
  add_if(lines, p.blind_turns, "あなたは目が見えない。");
  add_if(lines, p.confused_turns, "あなたは混乱している。");
  add_if(lines, p.afraid_turns, "あなたは恐怖に侵されている。");
  add_if(lines, p.cut_level, "あなたは出血している。");
  add_if(lines, p.stun_level, "あなたはもうろうとしている。");
  add_if(lines, p.poisoned_turns, "あなたは毒に冒されている。");
  add_if(lines, p.hallucination_turns, "あなたは幻覚を見ている。");
  add_if(lines, p.aggravation, "あなたはモンスターを怒らせている。");
  add_if(lines, p.random_teleportation, "あなたの位置はひじょうに不安定だ。");
  add_if(lines, p.blessed_turns, "あなたは公正さを感じている。");
  add_if(lines, p.hero_turns, "あなたはヒーロー気分だ。");
  add_if(lines, p.berserk_turns, "あなたは戦闘狂だ。");
  add_if(lines, p.protection_from_evil_turns, "あなたは邪悪なる存在から守られている。");
  add_if(lines, p.shield_turns, "あなたは神秘のシールドで守られている。");
  add_if(lines, p.invulnerable_turns, "あなたは現在傷つかない。");
  add_if(lines, p.confusing_hands, "あなたの手は赤く輝いている。");
  add_if(lines, p.search_mode, "あなたはひじょうに注意深く周囲を見渡している。");
  // The comparison with zero matters: a negative count would otherwise convert to true and print
  // the line.
  add_if(lines, p.spells_to_learn > 0, "あなたは呪文や祈りを学ぶことができる。");
  add_if(lines, p.recall_turns, "あなたはすぐに帰還するだろう。");
  add_if(lines, p.infravision_turns, "あなたの瞳は赤外線に敏感である。");

  add_if(lines, p.slow_digestion, "あなたは食欲が少ない。");
  add_if(lines, p.feather_fall, "あなたは柔らかに着地する。");
  add_if(lines, p.glowing, "あなたは明かりで輝いている。");
  add_if(lines, p.regeneration, "あなたは素早く体力を回復する。");
  add_if(lines, p.telepathy, "あなたはテレパシーを持っている。");
  add_if(lines, p.see_invisible, "あなたは透明なモンスターを見ることができる。");
  add_if(lines, p.free_action, "あなたは麻痺知らずの効果を持っている。");
  add_if(lines, p.hold_life, "あなたは自己の生命力をしっかりと維持する。");

  add_element_lines(lines);

  add_if(lines, p.resist_fear, "あなたは全く恐怖を感じない。");
  add_if(lines, p.resist_light, "あなたは閃光への耐性を持っている。");
  add_if(lines, p.resist_dark, "あなたは暗黒への耐性を持っている。");
  add_if(lines, p.resist_blindness, "あなたの目は盲目への耐性を持っている。");
  add_if(lines, p.resist_confusion, "あなたは混乱の攻撃への耐性を持っている。");
  add_if(lines, p.resist_sound, "あなたは音波の衝撃への耐性を持っている。");
  add_if(lines, p.resist_shards, "あなたは破片の攻撃への耐性を持っている。");
  add_if(lines, p.resist_nexus, "あなたは因果混乱の攻撃への耐性を持っている。");
  add_if(lines, p.resist_nether, "あなたは地獄の力への耐性を持っている。");
  add_if(lines, p.resist_chaos, "あなたはカオスの力への耐性を持っている。");
  // Both fields are reduced to yes or no before they are compared, so differing nonzero values
  // count as equal. The line appears when exactly one of the two resistances is present.
  add_if(lines, (p.resist_confusion != 0) != (p.resist_chaos != 0), "あなたは混乱への耐性を持っている。");
  add_if(lines, p.resist_disenchantment, "あなたは劣化への耐性を持っている。");

  add_if(lines, p.sustain_str, "あなたの腕力は維持されている。");
  add_if(lines, p.sustain_int, "あなたの知能は維持されている。");
  add_if(lines, p.sustain_wis, "あなたの賢さは維持されている。");
  add_if(lines, p.sustain_con, "あなたの耐久力は維持されている。");
  add_if(lines, p.sustain_dex, "あなたの器用さは維持されている。");
  add_if(lines, p.sustain_chr, "あなたの魅力は維持されている。");

  add_equipment_lines(lines);
  return lines;
}

void erase_list_rows() {
  // Runs one row past the last list row, so the continuation prompt goes together with the page it
  // belongs to.
  for (int row = FIRST_ROW; row <= LAST_ROW + 1; row++) print_line("", row, LIST_COLUMN - 2);
}

}  // namespace

void show_player_status_list() {
  const std::vector<const char *> lines = collect_status_lines();
  // Must stay paired with the restore at the end; a return added between them would leave the list
  // on the screen.
  save_screen();
  // Clears rows 1 to 23 over their full width and leaves row 0 alone.
  for (int row = 1; row < 24; row++) print_line("", row, 0);
  print_line("      あなたの状態:", 1, LIST_COLUMN);
  int row = FIRST_ROW;
  for (std::size_t i = 0; i < lines.size(); i++) {
    print_line(lines[i], row++, LIST_COLUMN);
    // The row has already moved on, so this is true once row 21 is filled, but only if lines
    // remain. With 20 lines no prompt appears and the closing line lands on row 22. With 21, the
    // prompt takes row 22, and after a key the last line stands on row 2 with the closing line on
    // row 3.
    if (row > LAST_ROW && i + 1 < lines.size()) {
      print_line("-- 続く --", row, LIST_COLUMN);
      read_key();
      erase_list_rows();
      row = FIRST_ROW;
    }
  }
  // Goes directly below the last line, wherever that is; an empty list would put it on the first
  // row.
  print_line("[何かキーを押すとゲームに戻ります]", row, LIST_COLUMN - 2);
  // Waits so that the last page can be read before the saved screen replaces it.
  read_key();
  restore_screen();
}
