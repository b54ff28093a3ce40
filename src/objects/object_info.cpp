// The power sentences of the object information text and the examine screen.
#include "objects/object_info.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands/spell_books.h"
#include "data/flag_names.h"
#include "data/object_records.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "objects/object_flags.h"
#include "objects/object_name.h"
#include "player/options.h"
#include "player/player.h"
#include "player/player_tables.h"
#include "player/race_class.h"
#include "player/sidebar.h"
#include "support/format.h"
#include "support/memory.h"
#include "support/sjis.h"
#include "terminal/term.h"

// Turns an object's flag words into Japanese sentences and sends them through the text output
// hook. write_object_powers gathers the flags through the source set here, picks words from the
// tables below, joins them into sentences and reports whether it wrote any. The dump and the
// examine screen both wrap that call: they set the margins and the pending paragraph break it
// shares with write_text, and put the margins back afterwards. The examine screen also switches
// the hook to the screen, while the dump writes to whatever hook its caller has set. The blow
// count for a weapon is worked out at the end from the player's stats, class and worn equipment.
object_flag_gatherer object_info_flag_source = gather_known_object_flags;
bool object_info_paragraph_pending = false;

namespace {

constexpr uint8_t COLOR_WHITE = 1, COLOR_YELLOW = 11, COLOR_LIGHT_BLUE = 14;
// In bytes, not characters; the buffers are one larger for the terminating zero.
constexpr std::size_t ACTIVATION_SENTENCE_LIMIT = 120;

// A word of a flag list: the flag's word and bit, and its text.
struct flag_word_text {
  int word;
  uint32_t bit;
  const char *text;
};

// write_object_powers takes six words found as "all stats", so this list and sustain_words must
// keep exactly six entries for that test to hold.
const flag_word_text stat_words[] = {
    {0, TR1_STR, "腕力"}, {0, TR1_INT, "知能"},   {0, TR1_WIS, "賢さ"},
    {0, TR1_DEX, "器用さ"}, {0, TR1_CON, "耐久力"}, {0, TR1_CHR, "魅力"},
};
const flag_word_text pval_words[] = {
    {0, TR1_STEALTH, "隠密能力"}, {0, TR1_SEARCH, "探索能力"}, {0, TR1_INFRA, "赤外線視力"},
    {0, TR1_TUNNEL, "採掘能力"},  {0, TR1_SPEED, "速度"},      {0, TR1_BLOWS, "打撃速度"},
    {0, TR1_SHOTS, "射撃速度"},   {0, TR1_MIGHT, "射撃の威力"},
};
const flag_word_text brand_words[] = {
    {0, TR1_BRAND_ACID, "酸"}, {0, TR1_BRAND_ELEC, "電撃"}, {0, TR1_BRAND_FIRE, "火炎"},
    {0, TR1_BRAND_COLD, "冷気"}, {0, TR1_BRAND_POIS, "毒"},
};
const flag_word_text immunity_words[] = {
    {1, TR2_IM_ACID, "酸"}, {1, TR2_IM_ELEC, "電撃"}, {1, TR2_IM_FIRE, "火炎"},
    {1, TR2_IM_COLD, "冷気"}, {1, TR2_IM_POIS, "毒"},
};
// Hold life lives in word 2 among resistances of word 1, which is why each entry carries its own
// word number. The resistances to acid, electricity, fire, cold and poison are left out because
// they are dropped when the matching immunity is present.
const flag_word_text high_resistance_words[] = {
    {1, TR2_RES_FEAR, "恐怖"},   {1, TR2_RES_LITE, "閃光"},    {1, TR2_RES_DARK, "暗黒"},
    {1, TR2_RES_BLIND, "盲目"},  {1, TR2_RES_CONFU, "混乱"},   {1, TR2_RES_SOUND, "轟音"},
    {1, TR2_RES_SHARD, "破片"},  {1, TR2_RES_NEXUS, "因果混乱"}, {1, TR2_RES_NETHR, "地獄"},
    {1, TR2_RES_CHAOS, "カオス"}, {1, TR2_RES_DISEN, "劣化"},   {2, TR3_HOLD_LIFE, "生命力吸収"},
};
const flag_word_text sustain_words[] = {
    {1, TR2_SUST_STR, "腕力"}, {1, TR2_SUST_INT, "知能"},   {1, TR2_SUST_WIS, "賢さ"},
    {1, TR2_SUST_DEX, "器用さ"}, {1, TR2_SUST_CON, "耐久力"}, {1, TR2_SUST_CHR, "魅力"},
};
// Four words found are reported as immunity to all four elements, so the count of entries matters
// here too.
const flag_word_text ignore_words[] = {
    {2, TR3_IGNORE_ACID, "酸"}, {2, TR3_IGNORE_ELEC, "電撃"}, {2, TR3_IGNORE_FIRE, "火炎"},
    {2, TR3_IGNORE_COLD, "冷気"},
};
const flag_word_text gift_words[] = {
    {2, TR3_FREE_ACT, "麻痺に対する免疫"},
    {2, TR3_TELEPATHY, "テレパシーの能力"},
    {2, TR3_SEE_INVIS, "透明なものを見る能力"},
};

// The texts of the flags present, in list order.
template <std::size_t N>
std::vector<std::string> present_words(const flag_word_text (&list)[N], const uint32_t flags[3]) {
  std::vector<std::string> words;
  for (const flag_word_text &entry : list)
    if (flags[entry.word] & entry.bit) words.push_back(entry.text);
  return words;
}

// Nouns joined with "、".
std::string join_nouns(const std::vector<std::string> &words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); i++) {
    if (i) text += "、";
    text += words[i];
  }
  return text;
}

// Verb phrases joined: each but the last in its continuative form followed by "、".
std::string join_verbs(const std::vector<std::string> &phrases) {
  std::string text;
  for (std::size_t i = 0; i < phrases.size(); i++) {
    // Only the last phrase keeps its plain form and ends the sentence; a single phrase is
    // therefore passed through unchanged.
    if (i + 1 < phrases.size()) {
      char stem[256];
      conjugate_verb(phrases[i].c_str(), stem, sizeof stem, 1);
      text += stem;
      text += "、";
    } else {
      text += phrases[i];
    }
  }
  return text;
}

// One piece of text through the hook, after the pending paragraph break.
void write_text(const std::string &text) {
  // The flag is cleared before the break goes out, so one request gives one break, and none at all
  // when no text follows.
  if (object_info_paragraph_pending) {
    object_info_paragraph_pending = false;
    text_out_colored(COLOR_WHITE, "\n\n  ");
  }
  text_out_colored(COLOR_WHITE, text.c_str());
}

// "を %i 増加させる。" or "を %i 減少させる。" by the sign of the pval.
std::string pval_change(int pval) {
  // The verb carries the sign, so the number is printed without it: a pval of -3 gives "を 3
  // 減少させる。".
  char text[64];
  format_bounded(text, sizeof text, "を %d %s", std::abs(pval), pval >= 1 ? "増加させる。" : "減少させる。");
  return text;
}

// Relies on the digger, hafted, polearm and sword classes being the consecutive values 20 to 23.
bool is_melee_or_digger(int tval) { return tval >= TVAL_DIGGER && tval <= TVAL_SWORD; }

// A spell_book of 0 means the class reads no books, so no object matches.
bool is_book_of_player_realm(const object_record *object) {
  const int realm = player_class_record().spell_book;
  return realm != 0 && object->tval == realm;
}

// Offset 0 means the kind has no text; the caller gets null for that and also when the text block
// is absent.
const char *kind_text(int kind) {
  const uint32_t offset = object_kind_array[kind].text;
  return offset && object_kind_text ? object_kind_text + offset : nullptr;
}

// The slay and kill sentence.
std::string slay_sentence(const uint32_t flags[3]) {
  const uint32_t f1 = flags[0];
  std::vector<std::string> slays, kills;
  if (f1 & TR1_SLAY_ANIMAL) slays.push_back("動物");
  if (f1 & TR1_SLAY_ORC) slays.push_back("オーク");
  if (f1 & TR1_SLAY_TROLL) slays.push_back("トロル");
  if (f1 & TR1_SLAY_GIANT) slays.push_back("ジャイアント");
  const struct {
    uint32_t kill, slay;
    const char *text;
  } pairs[] = {{TR1_KILL_DRAGON, TR1_SLAY_DRAGON, "ドラゴン"},
               {TR1_KILL_DEMON, TR1_SLAY_DEMON, "デーモン"},
               {TR1_KILL_UNDEAD, TR1_SLAY_UNDEAD, "アンデッド"}};
  for (const auto &pair : pairs) {
    // A kill flag outranks the slay of the same race, so an object with both TR1_KILL_DRAGON and
    // TR1_SLAY_DRAGON names dragons once, in the kill part.
    if (f1 & pair.kill) kills.push_back(pair.text);
    else if (f1 & pair.slay) slays.push_back(pair.text);
  }
  if (f1 & TR1_SLAY_EVIL) slays.push_back("すべての邪悪な生物");
  // Ends the slay clause in a form that can run on into the kill clause; with no kills "る。" closes
  // it instead. No slays and no kills gives an empty string, which the caller's sentence step
  // skips.
  if (!slays.empty()) {
    std::string text = "それは" + join_nouns(slays) + "に大きなダメージを与え";
    if (!kills.empty()) return text + "、" + join_nouns(kills) + "に対して特に恐るべき力を発揮する。";
    return text + "る。";
  }
  if (!kills.empty()) return "それは" + join_nouns(kills) + "に対して特に恐るべき力を発揮する。";
  return "";
}

// The deeds, gifts and banes sentences.
void write_miscellany(const object_record *object, const uint32_t flags[3], bool *written) {
  const uint32_t f3 = flags[2];
  std::vector<std::string> deeds;
  if (f3 & TR3_THROWING)
    deeds.push_back((object->state & OBJECT_STATE_WELL_BALANCED) ? "力強く、素早く投げることができる"
                                                                  : "効果的に投げることができる");
  if (f3 & TR3_BLESSED) deeds.push_back("神に祝福されている");
  if (f3 & TR3_IMPACT) deeds.push_back("衝撃で地震を引き起こす");
  if (f3 & TR3_SLOW_DIGEST) deeds.push_back("新陳代謝を遅くする");
  if (f3 & TR3_FEATHER) deeds.push_back("あなたを羽のように落下させる");
  // An artifact light is said to light the dungeon even without TR3_LITE.
  if ((f3 & TR3_LITE) || (object->tval == TVAL_LIGHT && object->artifact))
    deeds.push_back("周囲のダンジョンを照らす");
  if (f3 & TR3_REGEN) deeds.push_back("再生速度を速める");
  if (!deeds.empty()) {
    write_text("それは" + join_verbs(deeds) + "。");
    *written = true;
  }

  const std::vector<std::string> gifts = present_words(gift_words, flags);
  std::vector<std::string> banes;
  if (f3 & TR3_AGGRAVATE) banes.push_back("周囲のモンスターを怒らせる");
  if (f3 & TR3_DRAIN_EXP) banes.push_back("経験値を吸収する");
  if (f3 & TR3_TELEPORT) banes.push_back("ランダムなテレポートを引き起こす");
  // Curse flags alone say nothing: the state bit must still be set. Then just the strongest curse
  // is named, and the plain one only once the object is known.
  if (object->state & OBJECT_STATE_CURSED) {
    if (f3 & TR3_PERMA_CURSE) banes.push_back("永遠の呪いがかけられている");
    else if (f3 & TR3_HEAVY_CURSE) banes.push_back("強力な呪いがかけられている");
    else if (object_is_known(object)) banes.push_back("呪われている");
  }
  // Gifts and banes share one sentence, joined by "が" as a contrast; banes stand alone only when
  // there are no gifts.
  if (!gifts.empty()) {
    std::string text = "それは" + join_nouns(gifts) + "を授ける";
    if (!banes.empty()) text += "が、" + join_verbs(banes);
    write_text(text + "。");
    *written = true;
  } else if (!banes.empty()) {
    write_text("それは" + join_verbs(banes) + "。");
    *written = true;
  }
}

// "それは発動可能だ: " with the activation text, within 120 bytes.
void write_activation(const object_record *object, bool *written) {
  char activation[ACTIVATION_SENTENCE_LIMIT + 1] = "";
  describe_activation(activation, sizeof activation, object);
  // With no activation text nothing is written and the written mark keeps its earlier value.
  if (!activation[0]) return;
  char sentence[ACTIVATION_SENTENCE_LIMIT + 1];
  copy_text_bounded(sentence, "それは発動可能だ: ", sizeof sentence);
  append_text_bounded(sentence, activation, sizeof sentence);
  append_text_bounded(sentence, "。", sizeof sentence);
  write_text(sentence);
  *written = true;
}

}  // namespace

// Sentences come out in the numbered order below, empty ones being skipped. Diggers and melee
// weapons always get the blows sentence, so the result is true for them even when no flag is
// known.
bool write_object_powers(const object_record *object) {
  uint32_t flags[3];
  (object_info_flag_source ? object_info_flag_source : gather_known_object_flags)(object, flags);
  bool written = false;
  auto sentence = [&](const std::string &text) {
    if (text.empty()) return;
    write_text(text);
    written = true;
  };

  // 1-2. The pval powers.
  std::vector<std::string> words = present_words(stat_words, flags);
  // With a pval of 0 there is no change to report, so the stat sentence is left out.
  if (object->pval != 0 && !words.empty()) {
    sentence((words.size() == 6 ? std::string("それはすべてのステータス") : "それは" + join_nouns(words)) +
             pval_change(object->pval));
  }
  words = present_words(pval_words, flags);
  if (!words.empty()) sentence("それは" + join_nouns(words) + pval_change(object->pval));

  // 3-4. Slays, kills and brands.
  sentence(slay_sentence(flags));
  words = present_words(brand_words, flags);
  if (!words.empty()) sentence("それは" + join_nouns(words) + "の属性が付与されている。");

  // 5-7. Immunities, resistances and sustains.
  words = present_words(immunity_words, flags);
  if (!words.empty()) sentence("それは" + join_nouns(words) + "に対する完全な免疫を授ける。");
  // The list still holds the immunities just written and must be emptied before the resistances
  // are collected.
  words.clear();
  const struct {
    uint32_t resist, immune;
    const char *text;
  } base_resistances[] = {{TR2_RES_ACID, TR2_IM_ACID, "酸"},
                          {TR2_RES_ELEC, TR2_IM_ELEC, "電撃"},
                          {TR2_RES_FIRE, TR2_IM_FIRE, "火炎"},
                          {TR2_RES_COLD, TR2_IM_COLD, "冷気"},
                          {TR2_RES_POIS, TR2_IM_POIS, "毒"}};
  // An immunity already covers the resistance: with both fire flags set, fire appears only in the
  // immunity sentence.
  for (const auto &r : base_resistances)
    if ((flags[1] & r.resist) && !(flags[1] & r.immune)) words.push_back(r.text);
  for (const std::string &word : present_words(high_resistance_words, flags)) words.push_back(word);
  if (!words.empty()) sentence("それは" + join_nouns(words) + "への耐性を授ける。");
  words = present_words(sustain_words, flags);
  if (words.size() == 6) sentence("それはすべてのステータスを維持する。");
  else if (!words.empty()) sentence("それは" + join_nouns(words) + "を維持する。");

  // 8-10. Abilities and curses, the activation, the ignores.
  write_miscellany(object, flags, &written);
  // Follows the gathered flags, so under the known-flags source an identified artifact shows no
  // activation until it is fully known.
  if (flags[2] & TR3_ACTIVATE) write_activation(object, &written);
  words = present_words(ignore_words, flags);
  if (words.size() == 4) sentence("それは四元素の攻撃では傷つかない。");
  else if (!words.empty()) sentence("それは" + join_nouns(words) + "では傷つかない。");

  // 11-12. Blows and warnings for weapons.
  if (is_melee_or_digger(object->tval)) {
    char text[64];
    format_bounded(text, sizeof text, "それは1ターンに%d回攻撃できる。", count_weapon_blows(object, flags));
    sentence(text);
  }
  const int str_index = player->stat_index[STAT_STR];
  // Weight is in tenths of a pound and the division drops the remainder: a weapon of 159 counts as
  // 15 and passes a limit of 15, while 160 does not. The too-heavy warning takes the place of the
  // one about the player's beliefs.
  if (is_melee_or_digger(object->tval) && object->weight / 10 > stat_wield_limit_by_str[str_index]) {
    sentence("この武器は重すぎて効果的に使えない。");
  } else if (player_class_record().flags & CF_BLESS_WEAPON) {
    const bool edged = (object->tval == TVAL_SWORD || object->tval == TVAL_POLEARM) && !(flags[2] & TR3_BLESSED);
    const int s = object->sval;
    const bool bow = object->tval == TVAL_BOW && (s == 12 || s == 13 || s == 23 || s == 24);
    if (edged || bow) sentence("この武器を使うことはあなたの信念に反している。");
  }

  // 13. Hidden powers.
  if (object_is_known(object) && !(object->state & OBJECT_STATE_FULLY_KNOWN) &&
      (object_has_hidden_powers(object) || object->artifact)) {
    // Asks for a break only on the screen and only when something precedes it; the sentence call
    // right after consumes it.
    if (written && text_out_hook == text_out_to_screen) object_info_paragraph_pending = true;
    sentence("それは隠された力を持っているかもしれない。");
  }
  return written;
}

// Forces the known flags and clears any pending break, so the dump neither reveals unknown powers
// nor starts with blank lines. The source and margins are saved first and put back before
// returning.
bool dump_object_powers(const object_record *object) {
  const object_flag_gatherer saved_source = object_info_flag_source;
  const int saved_indent = text_out_indent, saved_wrap = text_out_wrap;
  object_info_flag_source = gather_known_object_flags;
  object_info_paragraph_pending = false;
  text_out_indent = 3;
  text_out_wrap = 65;
  const bool written = write_object_powers(object);
  // Ends the last line only if there was one, so an object without sentences leaves no trace in
  // the dump.
  if (written) text_out_colored(COLOR_WHITE, "\n");
  text_out_indent = saved_indent;
  text_out_wrap = saved_wrap;
  object_info_flag_source = saved_source;
  return written;
}

void show_object_examine_screen(const object_record *object) {
  const text_out_function saved_hook = text_out_hook;
  const int saved_indent = text_out_indent, saved_wrap = text_out_wrap;
  text_out_hook = text_out_to_screen;
  text_out_indent = 0;
  text_out_wrap = 0;
  // The screen must be saved before it is cleared, or restore_screen would bring back the blank
  // one.
  save_screen();
  clear_term();
  move_term_cursor(0, 0);

  // The header: the name, then the descriptions the player may read.
  char name[OBJECT_NAME_SIZE], header[OBJECT_NAME_SIZE];
  build_object_name(name, sizeof name, object, true, OBJECT_NAME_FULL);
  format_bounded(header, sizeof header, "%^s", name);
  text_out_colored(COLOR_YELLOW, header);
  bool header_text = false;
  auto description = [&](const char *text) {
    if (!text || !*text) return;
    text_out_colored(COLOR_WHITE, "\n\n   ");
    text_out_colored(COLOR_WHITE, text);
    header_text = true;
  };
  const bool known = object_is_known(object);
  const uint32_t artifact_offset = object->artifact ? artifact_array[object->artifact].text : 0;
  // With random artifacts on, the artifact's own text is passed over and the branch below shows
  // the kind's text instead.
  if (!is_option_on(OPT_ADULT_RAND_ARTIFACTS) && known && object->artifact && artifact_offset && artifact_text) {
    description(artifact_text + artifact_offset);
  } else if (object_kind_array[object->kind].aware || known) {
    // An aware kind is enough for this text, but the ego text also needs the object itself to be
    // known.
    description(kind_text(object->kind));
    if (known && object->ego) {
      const uint32_t ego_offset = ego_item_array[object->ego].text;
      if (ego_offset && ego_item_text) description(ego_item_text + ego_offset);
    }
  }

  // The powers as far as they are known.
  object_info_flag_source = gather_known_object_flags;
  // Sets the first power sentence apart from the header. It is cleared again after the call
  // because it would stay set if nothing was written.
  object_info_paragraph_pending = true;
  const bool powers = write_object_powers(object);
  object_info_paragraph_pending = false;
  const bool realm_book = is_book_of_player_realm(object);
  if (!known) {
    text_out_colored(COLOR_WHITE, "\n\n   このアイテムはまだ鑑定されていない。");
  } else if (!header_text && !powers && !realm_book) {
    text_out_colored(COLOR_WHITE, "\n\n   このアイテムは特殊な能力を持っていないようだ。");
  }

  // For a readable book there is no key wait, since the spell list opens next.
  if (!realm_book) {
    text_out_colored(COLOR_LIGHT_BLUE, "\n\n[何かキーを押して下さい]\n");
    read_key();
  }
  restore_screen();
  text_out_hook = saved_hook;
  text_out_indent = saved_indent;
  text_out_wrap = saved_wrap;
  // Comes last so that the spell list starts from the restored screen, hook and margins.
  if (realm_book) browse_book_spells(object->sval);
}

// The weapon's flags come from the caller, so the count reflects only the powers the caller chose
// to reveal. The result is at least 1.
int count_weapon_blows(const object_record *object, const uint32_t flags[3]) {
  // The STR and DEX the player would have with this weapon in hand.
  int str_bonus = 0, dex_bonus = 0;
  for (int slot = SLOT_BOW; slot < INVENTORY_SLOT_COUNT; slot++) {
    const object_record &worn = inventory_slots[slot];
    if (!worn.kind) continue;
    uint32_t worn_flags[3];
    // Known flags only, so the count does not give away an unidentified worn item; a negative pval
    // lowers the stat.
    gather_known_object_flags(&worn, worn_flags);
    if (worn_flags[0] & TR1_STR) str_bonus += worn.pval;
    if (worn_flags[0] & TR1_DEX) dex_bonus += worn.pval;
  }
  if (flags[0] & TR1_STR) str_bonus += object->pval;
  if (flags[0] & TR1_DEX) dex_bonus += object->pval;
  const p_class_record &cls = player_class_record();
  // With this option on, the race and class adjustments are added to the equipment bonuses before
  // the stat is adjusted.
  if (is_option_on(OPT_ADULT_MAXIMIZE)) {
    const p_race_record &race = player_race_record();
    str_bonus += race.stat_adj[STAT_STR] + cls.stat_adj[STAT_STR];
    dex_bonus += race.stat_adj[STAT_DEX] + cls.stat_adj[STAT_DEX];
  }
  const long str_index = stat_value_to_index(adjust_stat_value(player->stat_cur[STAT_STR], str_bonus));
  const long dex_index = stat_value_to_index(adjust_stat_value(player->stat_cur[STAT_DEX], dex_bonus));

  // The product is divided last, in whole numbers. With multiplier 3, level 20, STR index 15 and
  // DEX index 10: 60 / 12 = 5, then 23 * (5 + 15 + 13) = 759, which gives 2 blows.
  const long p = (dex_index + 13) * (cls.blow_multiplier * player->char_level / 12 + str_index + 13);
  long blows = p < 750 ? 1 : p < 1000 ? 2 : p < 1350 ? 3 : p < 1800 ? 4 : 5;
  // A heavy weapon costs a blow. At weight 150 the bound is 75 + 70 = 145, so STR index 14 (140)
  // loses one and 15 (150) does not.
  if (str_index * 10 < object->weight / 2 + 70) blows--;
  // The class limit comes before the weapon's blow bonus, so that bonus can go past it.
  if (blows > cls.max_blows) blows = cls.max_blows;
  if (flags[0] & TR1_BLOWS) blows += object->pval;
  // The floor is applied before the level 26 bonus, so a class with CF_EXTRA_ATTACK gets at least
  // 2 blows from that level on, even when the weapon's pval is strongly negative.
  if (blows < 1) blows = 1;
  if (player->char_level >= 26 && (cls.flags & CF_EXTRA_ATTACK)) blows++;
  return static_cast<int>(blows);
}
