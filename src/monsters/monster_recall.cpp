// Monster recall text.
#include "monsters/monster_recall.h"

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/player_records.h"
#include "dungeon/level_links.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_name.h"
#include "monsters/monster_turn.h"
#include "player/options.h"
#include "player/player.h"
#include "support/format.h"
#include "support/sjis.h"
#include "terminal/term.h"

namespace {

constexpr uint8_t WHITE = 1, SLATE = 2, ORANGE = 3, RED = 4, GREEN = 5, YELLOW = 11, LIGHT_RED = 12,
                  LIGHT_BLUE = 14;
// Bytes for a race's description, including the terminator; longer text is cut by the bounded
// formatting in write_monster_recall.
constexpr int DESCRIPTION_SIZE = 2048;
// The class spell book that knows_monster_spell_power compares against; such classes have their
// kills counted twice.
constexpr int MAGIC_REALM_BOOK = 90;

// Word indexes of the known flags: race words 1-3, spell words 4-7.
constexpr int W1 = 0, W2 = 1, W3 = 2, W4 = 3, W5 = 4, W6 = 5, W7 = 6;

void out(uint8_t attr, const char *text) { text_out_colored(attr, text); }

// Goes through vstrnfmt because the callers use the "%^s" conversion, which standard printf does
// not have. Each call is limited to the 1024-byte buffer.
void outf(uint8_t attr, const char *format, ...) {
  char buffer[1024];
  va_list arguments;
  va_start(arguments, format);
  vstrnfmt(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  out(attr, buffer);
}

// Form 1 lets a verb run on to the next one in a list; form 2 links a blow's method to its effect.
// The result is a string by value, so a caller's c_str() holds until the end of the statement that
// made the call.
std::string conjugated(const char *verb, int form) {
  char buffer[256];
  buffer[0] = 0;
  conjugate_verb(verb, buffer, sizeof buffer, form);
  return buffer;
}

// What the recall knows of one race: the race, a copy of its lore and its pronouns.
struct recall {
  int index;
  // A reference into the shared race table, which holds the true values; whether the player may
  // see one of them is decided by the lore copy.
  const monster_race &race;
  // A copy, so that write_monster_recall can add flags or fill it completely without teaching the
  // character anything.
  monster_lore lore;
  const char *pronoun;
  const char *possessive;

  // True if any one of the given bits is known, not all of them; the escort and group tests pass
  // two bits at once and rely on this.
  bool knows(int word, uint32_t bits) const { return (lore.known_flags[word] & bits) != 0; }
  bool full() const { return lore_is_full(lore); }
};

// A unique is described by whether it has killed ancestors and whether it can still appear; other
// races are described by kill counts, this character's own being preferred over those of all
// characters.
void describe_monster_kills(const recall &r) {
  const monster_lore &l = r.lore;
  if (r.knows(W1, RF1_UNIQUE)) {
    if (l.deaths_caused > 0) {
      outf(WHITE, "%^sはあなたの先祖を %d 人葬っている", r.pronoun, l.deaths_caused);
      // A max_alive of 0 on a unique means it is dead, so the deaths it caused count as avenged.
      out(WHITE, r.race.max_alive ? "のに、まだ仇討ちを果たしていない。" : "が、すでに仇討ちは果たしている！");
      out(WHITE, "\n");
    } else if (r.race.max_alive == 0) {
      out(WHITE, "あなたはこの仇敵をすでに葬り去っている。");
      out(WHITE, "\n");
    }
    // A living unique that has killed nobody gets no sentence, and uniques do not reach the counts
    // below.
    return;
  }
  if (l.deaths_caused > 0) {
    outf(WHITE, "このモンスターはあなたの先祖を %d 人葬っている", l.deaths_caused);
    if (l.kills_this_character > 0) {
      outf(WHITE, "が、あなたはこのモンスターを少なくとも %d 体は倒している。", l.kills_this_character);
    } else if (l.kills_all_characters > 0) {
      outf(WHITE, "が、%sはこのモンスターを少なくとも %d 体は倒している。", "あなたの先祖", l.kills_all_characters);
    } else {
      outf(RED, "が、まだ%sを倒したことはない。", r.pronoun);
    }
  } else if (l.kills_this_character > 0) {
    outf(WHITE, "あなたはこのモンスターを少なくとも %d 体は殺している。", l.kills_this_character);
  } else if (l.kills_all_characters > 0) {
    outf(WHITE, "あなたの先祖はこのモンスターを少なくとも %d 体は殺している。", l.kills_all_characters);
  } else {
    out(WHITE, "このモンスターを倒したことはない。");
  }
  out(WHITE, "\n");
}

// Builds one sentence from pieces: known adjectives, one noun for the kind, where it lives, how
// erratically it moves, and its speed. The speed comes straight from the race and needs no lore.
void describe_monster_movement(const recall &r) {
  out(WHITE, "この");
  if (r.knows(W3, RF3_ANIMAL)) out(LIGHT_BLUE, "自然界の");
  if (r.knows(W3, RF3_EVIL)) out(LIGHT_BLUE, "邪悪なる");
  if (r.knows(W3, RF3_UNDEAD)) out(LIGHT_BLUE, "アンデッドの");
  // The adjectives above may stack, but only one noun is written: the first match in this order,
  // with the plain "モンスター" if no kind is known.
  if (r.knows(W3, RF3_DRAGON)) {
    out(LIGHT_BLUE, "ドラゴン");
  } else if (r.knows(W3, RF3_DEMON)) {
    out(LIGHT_BLUE, "デーモン");
  } else if (r.knows(W3, RF3_GIANT)) {
    out(LIGHT_BLUE, "ジャイアント");
  } else if (r.knows(W3, RF3_TROLL)) {
    out(LIGHT_BLUE, "トロル");
  } else if (r.knows(W3, RF3_ORC)) {
    out(LIGHT_BLUE, "オーク");
  } else {
    out(WHITE, "モンスター");
  }
  out(WHITE, "は");

  // Town monsters are named as such at once, while a depth needs a kill by some character or full
  // lore. In feet the level is multiplied by 50, so level 10 shows as 500.
  if (r.race.level == 0) {
    out(SLATE, "町に住み");
    out(WHITE, "、");
  } else if (r.lore.kills_all_characters > 0 || r.full()) {
    out(SLATE, r.knows(W1, RF1_FORCE_DEPTH) ? "地下" : "通常地下");
    if (is_option_on(OPT_DEPTH_IN_FEET)) {
      outf(SLATE, " %d フィート", r.race.level * 50);
    } else {
      outf(SLATE, " %d 階", r.race.level);
    }
    out(SLATE, "で出現し");
    out(WHITE, "、");
  }

  const bool rand50 = r.knows(W1, RF1_RAND_50), rand25 = r.knows(W1, RF1_RAND_25);
  if (rand50 || rand25) {
    // The two random-movement flags add up, so both together get the strongest word, RAND_50 alone
    // the middle one and RAND_25 alone the weakest.
    out(WHITE, rand50 && rand25 ? "かなり" : rand50 ? "幾分" : "少々");
    out(WHITE, "不規則に");
    if (r.race.speed != 110) out(WHITE, "、かつ");
  }

  const int speed = r.race.speed;
  // 110 is normal speed. Speeds 120 to 124 match no branch on purpose of the wording and read
  // plainly "素早く", between "幾分" (111 to 119) and "かなり" (125 to 129).
  if (speed > 110) {
    if (speed >= 140) {
      out(GREEN, "信じ難いほど");
    } else if (speed >= 135) {
      out(GREEN, "極度に");
    } else if (speed >= 130) {
      out(GREEN, "非常に");
    } else if (speed >= 125) {
      out(GREEN, "かなり");
    } else if (speed < 120) {
      out(GREEN, "幾分");
    }
    out(GREEN, "素早く");
  } else if (speed == 110) {
    out(GREEN, "普通の速さで");
  } else {
    // The slow side mirrors this: below 90 and 90 to 99 get an adverb, while 100 to 109 read
    // plainly "ゆっくりと".
    if (speed < 90) {
      out(GREEN, "信じ難いほど");
    } else if (speed < 100) {
      out(GREEN, "非常に");
    }
    out(GREEN, "ゆっくりと");
  }
  out(WHITE, "動いている");
  if (r.knows(W1, RF1_NEVER_MOVE)) out(WHITE, "、しかし侵入者を追跡しない");
  out(WHITE, "。");
}

void describe_monster_experience(const recall &r) {
  // Without a kill by any character the value of a kill is not yet known, so nothing is written.
  if (r.lore.kills_all_characters <= 0) return;
  const long v = static_cast<long>(r.race.level) * r.race.experience;
  // The level is the divisor below, so a level of 0 is replaced by 1.
  const long c = player->char_level > 0 ? player->char_level : 1;
  out(WHITE, "このモンスター");
  out(WHITE, "を倒すことは");
  outf(WHITE, " %lu レベルのキャラクタにとって", static_cast<unsigned long>(c));
  // Integer arithmetic gives two rounded decimals: the remainder is scaled to thousandths, 5 is
  // added and the last digit dropped. A level 1 race worth 2 against a level 3 character has v =
  // 2, c = 3: 2 * 1000 / 3 = 666, (666 + 5) / 10 = 67, shown as 0.67.
  outf(WHITE, " %ld.%02ld ポイントの経験となる。", v / c, ((v % c) * 1000 / c + 5) / 10);
}

// A name chosen by the spell power from ranges: the first whose bound is above the power.
struct power_name {
  int below;  // this name while the power is below the bound (a large bound: the last)
  const char *name;
};

// Bounds must rise through the list and are exclusive. With {40, ball} and {ANY, storm}, power 39
// stops at the ball, while 40 goes on to the storm. If no bound is above the power the last name
// stays, and an empty list gives an empty string.
const char *by_power(int power, std::initializer_list<power_name> names) {
  const char *chosen = "";
  for (const power_name &n : names) {
    chosen = n.name;
    if (power < n.below) break;
  }
  return chosen;
}

// The bound for the last name of a by_power list, larger than any power expected there.
constexpr int ANY = 1 << 30;

// The spell names of words 5 and 6 that the copy knows, in the recall's order.
std::vector<const char *> known_spells(const recall &r) {
  // The true spell power picks the name, so the wording of a known spell hints at its strength
  // even before the number itself is shown.
  const int p = r.race.spell_power;
  std::vector<const char *> names;
  struct spell_row {
    int word;
    uint32_t bit;
    const char *name;
  };
  // Only bits known in the lore copy are listed. The names are string literals, so the stored
  // pointers stay valid after the function returns.
  auto add = [&](int word, uint32_t bit, const char *name) {
    if (r.knows(word, bit)) names.push_back(name);
  };
  add(W5, RF5_BALL_ACID, by_power(p, {{40, "アシッド・ボール"}, {ANY, "アシッド・ストーム"}}));
  add(W5, RF5_BALL_ELEC, by_power(p, {{40, "サンダー・ボール"}, {ANY, "サンダー・ストーム"}}));
  add(W5, RF5_BALL_FIRE, by_power(p, {{40, "ファイア・ボール"}, {ANY, "ファイア・ストーム"}}));
  add(W5, RF5_BALL_COLD, by_power(p, {{40, "アイス・ボール"}, {ANY, "アイス・ストーム"}}));
  add(W5, RF5_BALL_POIS, by_power(p, {{10, "悪臭雲"}, {40, "ポイズン・ボール"}, {ANY, "ポイズン・ストーム"}}));
  add(W5, RF5_BALL_LITE, by_power(p, {{10, "光の球"}, {40, "光の爆発"}, {ANY, "スターバースト"}}));
  add(W5, RF5_BALL_DARK, by_power(p, {{40, "暗黒球"}, {ANY, "ダーク・ストーム"}}));
  add(W5, RF5_BALL_CONFU, by_power(p, {{40, "混乱の球"}, {ANY, "混乱の嵐"}}));
  add(W5, RF5_BALL_SOUND, by_power(p, {{10, "轟音"}, {40, "雷音"}, {ANY, "轟音の嵐"}}));
  add(W5, RF5_BALL_SHARD, by_power(p, {{10, "破片の風"}, {50, "破片の旋風"}, {ANY, "刃の嵐"}}));
  add(W5, RF5_BALL_STORM, by_power(p, {{22, "小嵐"}, {40, "嵐"}, {ANY, "哮る嵐"}}));
  add(W5, RF5_BALL_NETHR, by_power(p, {{22, "地獄のオーブ"}, {40, "地獄球"}, {ANY, "地獄の嵐"}}));
  add(W5, RF5_BALL_CHAOS, by_power(p, {{13, "カオスの領域"}, {40, "カオスの爆発"}, {ANY, "カオスの渦"}}));
  add(W5, RF5_BALL_MANA, by_power(p, {{25, "マナ・ブラスト"}, {50, "マナ・ボール"}, {ANY, "マナ・ストーム"}}));
  add(W5, RF5_BALL_WATER, by_power(p, {{40, "ウォーター・ボール"}, {ANY, "ウォーター・ストーム"}}));
  add(W5, RF5_HOLY_ORB, by_power(p, {{25, "吸収のオーブ"}, {50, "強力な吸収のオーブ"}, {ANY, "聖なる力のオーブ"}}));
  add(W5, RF5_BOLT_ACID, "アシッド・ボルト");
  add(W5, RF5_BOLT_ELEC, "サンダー・ボルト");
  add(W5, RF5_BOLT_FIRE, "ファイア・ボルト");
  add(W5, RF5_BOLT_COLD, "アイス・ボルト");
  add(W5, RF5_BOLT_POIS, "ポイズン・ボルト");
  add(W5, RF5_BOLT_PLAS, "プラズマ・ボルト");
  add(W5, RF5_BOLT_ICE, "極寒の矢");
  add(W5, RF5_BOLT_WATER, "ウォーター・ボルト");
  add(W5, RF5_BOLT_NETHR, by_power(p, {{40, "地獄の矢"}, {ANY, "地獄の黒き矢"}}));
  add(W5, RF5_BOLT_MANA, by_power(p, {{5, "マジックミサイル"}, {ANY, "魔力の矢"}}));
  add(W5, RF5_BEAM_ELEC, "サンダー・スピア");
  add(W5, RF5_BEAM_ICE, "アイス・スピア");
  add(W5, RF5_BEAM_NETHR, by_power(p, {{25, "地獄のビーム"}, {50, "地獄のランス"}, {ANY, "死の光線"}}));
  add(W6, RF6_HASTE, "加速");
  add(W6, RF6_ADD_MANA, "魔力回復");
  add(W6, RF6_HEAL, "治癒");
  add(W6, RF6_CURE, "状態回復");
  add(W6, RF6_BLINK, "ショート・テレポート");
  add(W6, RF6_TPORT, "テレポート");
  add(W6, RF6_TELE_SELF_TO, "接近");
  add(W6, RF6_TELE_TO, "テレポート・バック");
  add(W6, RF6_TELE_AWAY, "テレポート・アウェイ");
  add(W6, RF6_TELE_LEVEL, "レベル・テレポート");
  add(W6, RF6_DARKNESS, "暗闇");
  add(W6, RF6_TRAPS, "トラップ創造");
  add(W6, RF6_FORGET, "記憶消去");
  add(W6, RF6_DRAIN_MANA, "魔力吸収");
  add(W6, RF6_MIND_BLAST, "精神攻撃");
  add(W6, RF6_BRAIN_SMASH, "脳攻撃");
  // The longest set of ranges: power 3 gives "軽傷", 4 to 9 "負傷", 10 to 19 "重傷", 20 to 34 "致命傷", and
  // 35 or more "瀕死傷".
  add(W6, RF6_WOUND, by_power(p, {{4, "軽傷"}, {10, "負傷"}, {20, "重傷"}, {35, "致命傷"}, {ANY, "瀕死傷"}}));
  add(W6, RF6_HUNGER, "空腹");
  add(W6, RF6_SCARE, "恐怖");
  add(W6, RF6_BLIND, "目くらまし");
  add(W6, RF6_CONF, "混乱");
  add(W6, RF6_SLOW, "減速");
  add(W6, RF6_HOLD, "麻痺");
  return names;
}

// Summons are kept apart from the spells of words 5 and 6 because describe_monster_spells gives
// them a different verb.
std::vector<const char *> known_summons(const recall &r) {
  std::vector<const char *> names;
  auto add = [&](uint32_t bit, const char *name) {
    if (r.knows(W7, bit)) names.push_back(name);
  };
  // The wording depends on the race: a unique calls its followers, any other race its own kind.
  add(RF7_S_KIN, (r.race.flags[0] & RF1_UNIQUE) ? "手下" : "仲間");
  add(RF7_S_MONSTER, "モンスター");
  add(RF7_S_MONSTERS, "複数モンスター");
  add(RF7_S_ANT, "アリ");
  add(RF7_S_SPIDER, "クモ");
  add(RF7_S_HOUND, "ハウンド");
  add(RF7_S_ANIMAL, "自然界の生物");
  add(RF7_S_HYDRA, "ヒドラ");
  add(RF7_S_THIEF, "盗賊");
  add(RF7_S_TROLL_TRIO, "友達");
  add(RF7_S_DRAGON, "ドラゴン");
  add(RF7_S_HI_DRAGON, "古代ドラゴン");
  add(RF7_S_AINU, "マイア");
  add(RF7_S_DEMON, "デーモン");
  add(RF7_S_HI_DEMON, "強力なデーモン");
  add(RF7_S_UNIQUE, "ユニーク・モンスター");
  add(RF7_S_HI_UNIQUE, "強力なユニーク・モンスター");
  add(RF7_S_UNDEAD, "アンデッド");
  add(RF7_S_HI_UNDEAD, "強力なアンデッド");
  add(RF7_S_WRAITH, "指輪の幽鬼");
  return names;
}

// "<pronoun>は" and verbs in one color, each but the last conjugated to run on with the joiner
// (white), then the tail.
void write_verb_list(const recall &r, const std::vector<const char *> &verbs, uint8_t color, const char *joiner,
                     const char *tail) {
  // Nothing is written for an empty list, not even the subject, so callers can pass a list without
  // checking it.
  if (verbs.empty()) return;
  outf(WHITE, "%^sは", r.pronoun);
  for (std::size_t i = 0; i < verbs.size(); i++) {
    // Every verb but the last is conjugated and followed by the joiner; the last stays in its
    // dictionary form, because the tail attaches to that.
    if (i + 1 < verbs.size()) {
      out(color, conjugated(verbs[i], 1).c_str());
      out(WHITE, joiner);
    } else {
      out(color, verbs[i]);
    }
  }
  out(WHITE, tail);
}

// The chance shown for a race's spells after s of them were seen.
int shown_spell_chance(int chance, int seen) {
  // From 75 seen spells on, the exact chance is shown.
  if (seen >= 75) return chance;
  // Before that an error is added that shrinks as more is seen: odd chances are shown too low,
  // even ones too high. After 31 spells the error is (100 - 31) / 10 = 6, so 11 shows as 5 and 10
  // as 16. The result is kept within 1 to 100.
  int shown = (chance % 2) ? chance - (100 - seen) / 10 : chance + (100 - seen) / 10;
  return shown < 1 ? 1 : shown > 100 ? 100 : shown;
}

// Innate attacks form a sentence of their own. Breaths, spells and summons share a second one,
// which is broken off in mid-verb after each part so that the next part, or the final "る", can
// complete it. The flags for breath and magic track which ending is needed.
void describe_monster_spells(const recall &r) {
  const int p = r.race.spell_power;
  // Innate attacks.
  std::vector<const char *> innate;
  auto add_innate = [&](uint32_t bit, const char *phrase) {
    if (r.knows(W4, bit)) innate.push_back(phrase);
  };
  add_innate(RF4_SHRIEK, "悲鳴で助けを求める");
  // One flag covers two attacks: an animal, or a race whose first blow has effect 14 (the acid
  // effect in blow_effect_word), spits; the others use a whip.
  add_innate(RF4_LASH, (r.knows(W3, RF3_ANIMAL) || r.race.blows[0].effect == 14) ? "離れた場所からつばを吐く"
                                                                                   : "近くにいればムチで打つ");
  add_innate(RF4_BOULDER, p > 7 ? "巨岩を投げる" : "岩を投げる");
  add_innate(RF4_SHOT, by_power(p, {{4, "小石をスリングで投げる"}, {10, "鉛玉をスリングで投げる"}, {ANY, "追尾の玉をスリングで投げる"}}));
  add_innate(RF4_ARROW, by_power(p, {{4, "小さな矢を射る"}, {10, "矢を射る"}, {ANY, "追尾の矢を射る"}}));
  add_innate(RF4_BOLT, by_power(p, {{4, "小さなクロスボウの矢を射る"}, {10, "クロスボウの矢を射る"}, {ANY, "追尾のクロスボウの矢を射る"}}));
  add_innate(RF4_MISSL, by_power(p, {{4, "小さな飛び道具を発射する"}, {10, "飛び道具を発射する"}, {ANY, "重い飛び道具を発射する"}}));
  add_innate(RF4_PMISSL, "毒のダーツを投げる");
  write_verb_list(r, innate, LIGHT_RED, "たり、", "ことがある。");

  // Breaths.
  static const struct {
    uint32_t bit;
    const char *word;
  } breaths[] = {{RF4_BRTH_ACID, "酸"},       {RF4_BRTH_ELEC, "稲妻"},       {RF4_BRTH_FIRE, "火炎"},
                 {RF4_BRTH_COLD, "冷気"},     {RF4_BRTH_POIS, "毒"},         {RF4_BRTH_PLAS, "プラズマ"},
                 {RF4_BRTH_LITE, "閃光"},     {RF4_BRTH_DARK, "暗黒"},       {RF4_BRTH_CONFU, "混乱"},
                 {RF4_BRTH_SOUND, "轟音"},    {RF4_BRTH_SHARD, "破片"},      {RF4_BRTH_INER, "遅鈍"},
                 {RF4_BRTH_GRAV, "重力"},     {RF4_BRTH_FORCE, "フォース"},  {RF4_BRTH_NEXUS, "因果混乱"},
                 {RF4_BRTH_NETHR, "地獄"},    {RF4_BRTH_CHAOS, "カオス"},    {RF4_BRTH_DISEN, "劣化"},
                 {RF4_BRTH_TIME, "時間逆転"}, {RF4_BRTH_MANA, "魔力"},       {RF4_RF4XXX1, "何か"},
                 {RF4_RF4XXX2, "何か"},       {RF4_RF4XXX3, "何か"}};
  bool breath = false;
  for (const auto &b : breaths) {
    if (!r.knows(W4, b.bit)) continue;
    // The first known breath opens the sentence and may add the word for powerful; later ones are
    // joined by "や".
    if (!breath) {
      outf(WHITE, "%^sは", r.pronoun);
      if (r.knows(W2, RF2_POWERFUL)) out(WHITE, "強力な");
    } else {
      out(WHITE, "や");
    }
    out(LIGHT_RED, b.word);
    breath = true;
  }
  // Stops before the verb's last syllable: "り" continues into the magic part, "る" ends the
  // sentence.
  if (breath) out(WHITE, "のブレスを吐くことがあ");

  // Spells and summons.
  const std::vector<const char *> spells = known_spells(r);
  const std::vector<const char *> summons = known_summons(r);
  const bool magic = !spells.empty() || !summons.empty();
  if (magic) {
    // After a breath the sentence goes on with the same subject; otherwise it has to be opened
    // here.
    if (breath) {
      out(WHITE, "り、なおかつ");
    } else {
      outf(WHITE, "%^sは", r.pronoun);
    }
    if (r.knows(W2, RF2_SMART)) out(ORANGE, "的確に");
    out(WHITE, "魔法を使うことができ、");
    for (std::size_t i = 0; i < spells.size(); i++) {
      if (i) out(WHITE, "、");
      out(LIGHT_RED, spells[i]);
    }
    // Both this and the summon phrase below end in a stem that "ることがあ" completes, so the line
    // after them fits with spells, summons or both.
    if (!spells.empty()) out(WHITE, "の呪文を唱え");
    for (std::size_t i = 0; i < summons.size(); i++) {
      // The first summon needs a comma only when spells were written before it.
      if (i || !spells.empty()) out(WHITE, "、");
      out(LIGHT_RED, summons[i]);
    }
    if (!summons.empty()) out(WHITE, "を召喚す");
    out(WHITE, "ることがあ");
  }
  // With neither part nothing was opened, so the closing syllable and full stop must be skipped.
  if (!breath && !magic) return;
  out(WHITE, "る");
  bool opened = false;
  // The chance appears once 31 spells have been seen, still blurred by shown_spell_chance until
  // 75.
  if (r.lore.spells_seen >= 31) {
    outf(WHITE, "(確率:%d%%", shown_spell_chance(r.race.spell_chance, r.lore.spells_seen));
    opened = true;
  }
  // Mana and power are learned through kills rather than seen spells, so either half of the
  // bracket can appear alone; opened decides between "(" and a comma, and whether a closing
  // bracket is due.
  if ((r.race.max_mana || r.race.spell_power) && knows_monster_spell_power(r.index)) {
    out(WHITE, opened ? ", " : "(");
    opened = true;
    if (r.race.max_mana) {
      outf(WHITE, " MP:%d", r.race.max_mana);
      if (r.race.spell_power) out(WHITE, ",");
    }
    if (r.race.spell_power) outf(WHITE, " パワー:%d", r.race.spell_power);
  }
  if (opened) out(WHITE, ")");
  out(WHITE, "。");
}

void describe_monster_armor(const recall &r) {
  // Armor and hit points are revealed together, by enough kills or by full lore.
  if (!knows_monster_armor(r.index, r.lore.kills_all_characters) && !r.full()) return;
  outf(WHITE, "%^sは AC%d の防御力と", r.pronoun, r.race.ac);
  // With FORCE_MAXHP the hit points are the full product instead of a roll: 10d10 is shown as 100.
  if (r.knows(W1, RF1_FORCE_MAXHP)) {
    outf(WHITE, " %d の体力がある。", r.race.hit_dice * r.race.hit_sides);
  } else {
    outf(WHITE, " %dd%d の体力がある。", r.race.hit_dice, r.race.hit_sides);
  }
}

// Words in one color joined by a joiner (white), framed by a lead and a tail.
void write_word_list(const recall &r, const char *lead, const std::vector<const char *> &words, uint8_t color,
                     const char *joiner, const char *tail) {
  // As in write_verb_list, an empty list writes nothing. The lead is used as a format string for
  // the pronoun, so it must hold exactly one string conversion.
  if (words.empty()) return;
  outf(WHITE, lead, r.pronoun);
  for (std::size_t i = 0; i < words.size(); i++) {
    if (i) out(WHITE, joiner);
    out(color, words[i]);
  }
  out(WHITE, tail);
}

void describe_monster_abilities(const recall &r) {
  std::vector<const char *> abilities;
  auto add = [&](int word, uint32_t bit, const char *phrase) {
    if (r.knows(word, bit)) abilities.push_back(phrase);
  };
  // The symbol decides whether the light is carried or given off. A zero symbol is ruled out
  // first, because strchr would find it at the string's terminator.
  const bool carries_light = r.race.default_char && std::strchr("hkoOTtPp", r.race.default_char);
  add(W2, RF2_HAS_LITE, carries_light ? "光源を持つ" : "光を放つ");
  add(W2, RF2_EVASIVE, "攻撃を回避する");
  add(W2, RF2_OPEN_DOOR, "ドアを開ける");
  add(W2, RF2_BASH_DOOR, "ドアを打ち破る");
  add(W2, RF2_PASS_WALL, "壁をすり抜ける");
  add(W2, RF2_KILL_WALL, "壁を掘り進む");
  add(W2, RF2_KILL_BODY, "弱いモンスターを倒す");
  add(W2, RF2_TAKE_ITEM, "アイテムを拾う");
  add(W2, RF2_KILL_ITEM, "アイテムを壊す");
  write_verb_list(r, abilities, WHITE, "、", "ことができる。");

  // Reads the race itself, not the lore copy, so this line does not depend on what the player has
  // learned.
  if ((r.race.flags[1] & RF2_PLAYER_GHOST) && r.race.alive_count == 0)
    outf(WHITE, "%^sはプレイヤー・ゴーストのテンプレートだ。  ", r.pronoun);
  static const struct {
    uint32_t bit;
    const char *sentence;
  } minds[] = {{RF2_INVISIBLE, "%^sは透明で目に見えない。"},      {RF2_COLD_BLOOD, "%^sは冷血動物である。"},
               {RF2_EMPTY_MIND, "%^sはテレパシーでは感知できない。"}, {RF2_WEIRD_MIND, "%^sはまれにテレパシーで感知できる。"},
               {RF2_MULTIPLY, "%^sは爆発的に増殖する。"},         {RF2_REGENERATE, "%^sは素早く体力を回復する。"}};
  for (const auto &mind : minds) {
    if (r.knows(W2, mind.bit)) outf(WHITE, mind.sentence, r.pronoun);
  }

  if (r.knows(W2, RF2_CLOUD_SURROUND)) {
    const uint32_t elements = RF4_BRTH_ACID | RF4_BRTH_ELEC | RF4_BRTH_FIRE | RF4_BRTH_COLD | RF4_BRTH_POIS;
    // All five elemental breaths are required, hence the comparison with the whole mask; a
    // multicoloured race with just some of them gets its single aura below.
    if ((r.race.flags[0] & RF1_ATTR_MULTI) && (r.race.spell_flags[0] & elements) == elements) {
      outf(WHITE, "%^sはさまざまに変化する元素の雲に包まれている。", r.pronoun);
    } else {
      monster_aura aura = get_monster_aura(r.index);
      // A type of 0 means no aura to describe, and the sentence is left out.
      if (aura.type) {
        const char *word;
        switch (aura.type) {
          case 7: case 23: word = "暗闇"; break;
          case 16: word = "酸の煙"; break;
          case 17: word = "稲妻"; break;
          case 18: word = "炎"; break;
          case 19: word = "冷気"; break;
          case 20: word = "有毒ガス"; break;
          case 26: word = "不快な騒音"; break;
          case 59: word = "胞子"; break;
          default: word = "強力なフォース"; break;
        }
        outf(WHITE, "%^sは", r.pronoun);
        out(WHITE, word);
        out(WHITE, "に包まれている。");
      }
    }
  }

  std::vector<const char *> words;
  // Refills the one shared list, so each call must be followed by its write_word_list before the
  // next call clears it.
  auto collect = [&](std::initializer_list<std::pair<uint32_t, const char *>> list) {
    words.clear();
    for (const auto &item : list) {
      if (r.knows(W3, item.first)) words.push_back(item.second);
    }
  };
  collect({{RF3_HURT_ROCK, "岩を除去するもの"}, {RF3_HURT_LITE, "明るい光"}, {RF3_HURT_FIRE, "火"}, {RF3_HURT_COLD, "冷気"}});
  write_word_list(r, "%^sには", words, YELLOW, "や", "でダメージを与えられる。");
  collect({{RF3_IM_ACID, "酸"}, {RF3_IM_ELEC, "電撃"}, {RF3_IM_FIRE, "火"}, {RF3_IM_COLD, "冷気"}, {RF3_IM_POIS, "毒"}});
  write_word_list(r, "%^sは", words, ORANGE, "と", "の耐性を持っている。");
  collect({{RF3_RES_CHAOS, "カオス"}, {RF3_RES_NETHR, "地獄"}, {RF3_RES_WATER, "水"}, {RF3_RES_PLAS, "プラズマ"},
           {RF3_RES_NEXUS, "因果混乱"}, {RF3_RES_DISEN, "劣化"}});
  write_word_list(r, "%^sは", words, ORANGE, "と", "の耐性を持っている。");
  collect({{RF3_NO_SLOW, "遅くされない"}, {RF3_NO_STUN, "朦朧としない"}, {RF3_NO_FEAR, "恐怖を感じない"},
           {RF3_NO_CONF, "混乱しない"}, {RF3_NO_SLEEP, "眠らされない"}});
  write_word_list(r, "%^sは", words, YELLOW, "し、", "。");

  const int a = r.race.alertness, w = r.lore.wakes_seen;
  // Alertness is known once the square of the wakes seen exceeds it: 50 needs 8 wakes, as 7 * 7 =
  // 49 falls short. A full ignore count also reveals it, and a race with alertness 0 is revealed
  // by ten kills even if no wake was seen.
  if (a < w * w || r.lore.ignores_seen == 255 || (a == 0 && r.lore.kills_all_characters > 9)) {
    // The scale runs backwards: a higher alertness value means a less attentive monster. The
    // bounds are exclusive, so exactly 200 falls into the second step.
    const char *word = a > 200   ? "を無視しがちであるが"
                       : a > 95  ? "に対してほとんど注意を払わないが"
                       : a > 75  ? "に対してあまり注意を払わないが"
                       : a > 45  ? "を見過ごしがちであるが"
                       : a > 25  ? "に気づくのがかなり遅いが"
                       : a > 10  ? "に気づくのが遅いが"
                       : a > 5   ? "に幾分注意を払っており"
                       : a > 3   ? "に注意を払っており"
                       : a > 1   ? "にかなり注意を払っており"
                       : a == 1  ? "を警戒しており"
                                 : "をかなり警戒しており";
    outf(WHITE, "%^sは侵入者%s、 %d フィート先から侵入者に気付くことがある。", r.pronoun, word, r.race.vision * 10);
  }
  // Either bit of a pair is enough. An escort takes precedence, so a race with both escorts and a
  // group gets only the escort sentence.
  if (r.knows(W1, RF1_ESCORT | RF1_ESCORTS)) {
    outf(WHITE, "%^sは通常護衛を伴って現れる。", r.pronoun);
  } else if (r.knows(W1, RF1_FRIEND | RF1_FRIENDS)) {
    outf(WHITE, "%^sは通常集団で現れる。", r.pronoun);
  }
}

void describe_monster_drops(const recall &r) {
  const int gold = r.lore.gold_drops_seen, items = r.lore.item_drops_seen;
  // The larger of the two counts stands for the whole drop; they are not added together. Seen
  // maxima of 3 items and 2 gold read as up to 3.
  const int n = gold > items ? gold : items;
  if (n == 0) return;
  outf(WHITE, "%^sは", r.pronoun);
  if (n == 1) {
    out(WHITE, "一つの");
  } else if (n == 2) {
    out(WHITE, "一つか二つの");
  } else {
    outf(WHITE, " %d 個までの", n);
  }
  const char *quality = "";
  // A chest drop suppresses the quality word; otherwise "great" outranks "good".
  if (!r.knows(W1, RF1_DROP_CHEST)) {
    if (r.knows(W1, RF1_DROP_GREAT)) {
      quality = "特別な";
    } else if (r.knows(W1, RF1_DROP_GOOD)) {
      quality = "上質な";
    }
  }
  bool wrote = false;
  if (items > 0) {
    out(WHITE, quality);
    out(WHITE, r.knows(W1, RF1_DROP_CHEST) ? "箱" : "アイテム");
    wrote = true;
  }
  if (gold > 0) {
    // The quality word is written once: before the items if there are any, else before the
    // treasure.
    out(WHITE, wrote ? "や" : quality);
    out(WHITE, "財宝");
  }
  out(WHITE, "を持っていることがある。");
}

// Numbers without a word, such as 9 and 20, give null, which describe_monster_blows replaces with
// a vague phrase.
const char *blow_method_word(int method) {
  switch (method) {
    case 1: return "殴る";
    case 2: return "触る";
    case 3: return "パンチする";
    case 4: return "蹴る";
    case 5: return "ひっかく";
    case 6: return "噛む";
    case 7: return "刺す";
    case 8: return "つっつく";
    case 10: return "角で突く";
    case 11: return "体当たりする";
    case 12: return "飲み込む";
    case 13: return "体の上を這い回る";
    case 14: return "よだれをたらす";
    case 15: return "つばを吐く";
    case 16: return "ねばねばする";
    case 17: return "にらむ";
    case 18: return "泣き叫ぶ";
    case 19: return "胞子を飛ばす";
    case 21: return "金をせがむ";
    case 22: return "侮辱する";
    default: return nullptr;
  }
}

const char *blow_effect_word(int effect) {
  // Indexed directly by effect number, so the order of the entries matters. Null entries at 0 and
  // 30, like numbers out of range, mean the blow is described by its method alone.
  static const char *const words[36] = {
      nullptr,          "攻撃する",       "傷つける",       "朦朧とさせる",   "砕く",
      "劣化させる",     "アイテムの魔力を吸い取る", "あなたの魔力を吸い取る", "金を盗む", "アイテムを盗む",
      "あなたの食料を食べる", "明かりを吸収する", "空腹にする", "毒をくらわす", "酸を飛ばす",
      "電撃をくらわす", "燃やす",         "凍らせる",       "盲目にする",     "混乱させる",
      "恐怖させる",     "麻痺させる",     "幻覚を引き起こす", "病気にする",   "腕力を減少させる",
      "知能を減少させる", "賢さを減少させる", "器用さを減少させる", "耐久力を減少させる", "魅力を減少させる",
      nullptr,          "全ステータスを減少させる", "経験値を減少(10d6+)させる", "経験値を減少(20d6+)させる",
      "経験値を減少(40d6+)させる", "経験値を減少(80d6+)させる"};
  return effect >= 0 && effect < 36 ? words[effect] : nullptr;
}

void describe_monster_blows(const recall &r) {
  std::vector<int> known;
  // The known slots are gathered first because the wording needs to know which blow is the last;
  // unseen slots are passed over without a gap in the sentence.
  for (int slot = 0; slot < MONSTER_BLOW_COUNT; slot++) {
    if (r.race.blows[slot].method && r.lore.blows_seen[slot]) known.push_back(slot);
  }
  if (known.empty()) {
    // Knowing that the race does not strike at all is different from knowing nothing about its
    // blows.
    if (r.knows(W1, RF1_NEVER_BLOW)) {
      outf(WHITE, "%^sは物理的な攻撃方法を持たない。", r.pronoun);
    } else {
      outf(WHITE, "%s攻撃については何も知らない。", r.possessive);
    }
    return;
  }
  const int level = r.race.level;
  for (std::size_t k = 0; k < known.size(); k++) {
    const monster_blow &blow = r.race.blows[known[k]];
    const int seen = r.lore.blows_seen[known[k]];
    const bool last = k + 1 == known.size();
    if (k == 0) outf(WHITE, "%^sは", r.pronoun);
    if (blow.dice_count && blow.dice_sides) {
      int d = blow.dice_count * blow.dice_sides;
      // Capping the damage at 100 keeps very strong blows learnable.
      if (d > 100) d = 100;
      const bool unique = (r.race.flags[0] & RF1_UNIQUE) != 0;
      // Dice become known after enough blows, sooner for weak blows, deep monsters and uniques.
      // For 2d6 at level 20, 12 * 80 = 960 must be below seen * 24, which takes 41 blows; a unique
      // counts double and needs 21.
      if (d * 80 < seen * (level + 4) || (unique && d * 80 < 2 * seen * (level + 4))) {
        outf(WHITE, " %dd%d ", blow.dice_count, blow.dice_sides);
        out(WHITE, "のダメージで");
      }
    }
    const char *method = blow_method_word(blow.method);
    if (!method) method = "何か奇妙なことをする";
    const char *effect = blow_effect_word(blow.effect);
    if (effect) {
      // With an effect, the method is only the means and takes the linking form, and the effect
      // carries the sentence; it runs on unless it belongs to the last blow.
      out(WHITE, conjugated(method, 2).c_str());
      out(LIGHT_RED, last ? effect : conjugated(effect, 1).c_str());
    } else {
      out(WHITE, last ? method : conjugated(method, 1).c_str());
    }
    if (!last) out(WHITE, "、");
  }
  out(WHITE, "。");
}

}  // namespace

bool knows_monster_armor(int race, int kills) {
  const monster_race &r = monster_race_array[race];
  const int level = r.level;
  // Deeper races take fewer kills: 304 / (0 + 4) = 76 means 77 kills at level 0, while 304 / 38 =
  // 8 means 9 kills at level 34.
  if (304 / (level + 4) < kills) return true;
  // Uniques have an easier second threshold: at level 34 it is 304 / (42 + 38) = 3, so 4 kills are
  // enough.
  return (r.flags[0] & RF1_UNIQUE) && 304 / (5 * level / 4 + 38) < kills;
}

bool knows_monster_spell_power(int race) {
  const monster_race &r = monster_race_array[race];
  // Ghosts are exempt from the kill count.
  if (r.flags[1] & RF2_PLAYER_GHOST) return true;
  const monster_lore *lore = lore_of_race(race);
  int kills = lore ? lore->kills_all_characters : 0;
  // Doubling makes the armor threshold easier to pass: at level 34, where more than 8 kills are
  // needed, 5 kills count as 10.
  if (p_class_array && p_class_array[player->player_class].spell_book == MAGIC_REALM_BOOK) kills *= 2;
  // Shares the armor rule, so a change to that threshold also moves the point where mana and power
  // appear.
  return knows_monster_armor(race, kills);
}

// Fills the given record from the race table, leaving the kill and death counts as they were. It
// writes through the pointer, so pass a copy unless the knowledge is meant to last.
void learn_all_monster_lore(int race, monster_lore *lore) {
  const monster_race &r = monster_race_array[race];
  lore->sightings = LORE_COUNT_MAX;
  lore->wakes_seen = lore->ignores_seen = LORE_BYTE_MAX;
  for (int slot = 0; slot < MONSTER_BLOW_COUNT; slot++) {
    if (r.blows[slot].method || r.blows[slot].effect) lore->blows_seen[slot] = LORE_BYTE_MAX;
  }
  const int drops = race_max_drop_count(race);
  lore->item_drops_seen = lore->gold_drops_seen = static_cast<uint8_t>(drops);
  // These corrections must follow the shared assignment above, which gave both counts the race's
  // maximum.
  if (r.flags[0] & RF1_ONLY_GOLD) lore->item_drops_seen = 0;
  if (r.flags[0] & RF1_ONLY_ITEM) lore->gold_drops_seen = 0;
  lore->spells_seen = LORE_BYTE_MAX;
  for (int word = 0; word < 3; word++) lore->known_flags[word] = r.flags[word];
  // The four spell words go behind the three race words, matching the W4 to W7 indexes.
  for (int word = 0; word < 4; word++) lore->known_flags[3 + word] = r.spell_flags[word];
}

// Copies the race's lore, adds what is granted without observation, and hands the copy to the
// describe functions, whose output forms one running text. The stored lore is not changed.
void write_monster_recall(int race, bool spoil) {
  // Race 0 is no real race, and the upper bound keeps both the race and lore lookups in range.
  if (!monster_race_array || race <= 0 || race >= monster_lore_count) return;
  const monster_race &r = monster_race_array[race];
  // The initializers follow the field order of recall, so the fields must not be reordered without
  // changing this line. The neuter pronouns stand unless the race is marked female or male.
  recall copy{race, r, *lore_of_race(race), "それ", "それの"};
  if (r.flags[0] & RF1_FEMALE) {
    copy.pronoun = "彼女";
    copy.possessive = "彼女の";
  } else if (r.flags[0] & RF1_MALE) {
    copy.pronoun = "彼";
    copy.possessive = "彼の";
  }
  // Uniqueness, sex, quest status and company are known from the start; masking with the race's
  // flags adds just those it really has.
  copy.lore.known_flags[W1] |= r.flags[0] & (RF1_UNIQUE | RF1_QUESTOR | RF1_MALE | RF1_FEMALE | RF1_FRIEND |
                                             RF1_FRIENDS | RF1_ESCORT | RF1_ESCORTS);
  // A single kill by any character reveals the monster's kind and the flags that affect its depth
  // and hit point wording.
  if (copy.lore.kills_all_characters > 0) {
    copy.lore.known_flags[W3] |= r.flags[2] & (RF3_ORC | RF3_TROLL | RF3_GIANT | RF3_DRAGON | RF3_DEMON |
                                               RF3_UNDEAD | RF3_EVIL | RF3_ANIMAL);
    copy.lore.known_flags[W1] |= r.flags[0] & (RF1_FORCE_DEPTH | RF1_FORCE_MAXHP);
  }
  // This leaves the kill counts in the copy untouched, so the experience sentence still needs a
  // real kill even when everything else is revealed.
  if (spoil || is_option_on(OPT_CHEAT_KNOW) || (r.flags[1] & RF2_PLAYER_GHOST)) learn_all_monster_lore(race, &copy.lore);

  const bool details = spoil || is_option_on(OPT_SHOW_DETAILS);
  if (details) {
    // Spoiler text leaves out whatever depends on this player's history: kills here, experience
    // and the armor sentence below.
    if (!spoil) describe_monster_kills(copy);
    char description[DESCRIPTION_SIZE];
    // The race holds an offset into the shared description text; without that text the description
    // is empty.
    format_bounded(description, sizeof description, "%s", monster_race_text ? monster_race_text + r.text : "");
    out(WHITE, description);
    out(WHITE, "\n");
  }
  describe_monster_movement(copy);
  if (!spoil) describe_monster_experience(copy);
  describe_monster_spells(copy);
  if (!spoil) describe_monster_armor(copy);
  describe_monster_abilities(copy);
  describe_monster_drops(copy);
  describe_monster_blows(copy);
  if (copy.knows(W1, RF1_QUESTOR)) out(WHITE, "あなたはこのモンスターを殺したいという強い欲望を感じている...");
  out(WHITE, "\n");
}

void print_monster_recall_title(int race) {
  if (!monster_race_array) return;
  const monster_race &r = monster_race_array[race];
  // Clears the top row before writing, as the recall text or an older, longer title may be there.
  erase_term_span(0, 0, 255);
  move_term_cursor(0, 0);
  const bool english = is_option_on(OPT_ENGLISH_MONSTER);
  // The article fits English names only, and uniques carry proper names.
  if (!(r.flags[0] & RF1_UNIQUE) && english) add_term_text(-1, WHITE, "The ");
  add_term_text(-1, WHITE, race_name_text(race));
  if (r.flags[1] & RF2_PLAYER_GHOST) {
    add_term_text(-1, WHITE, "『");
    add_term_text(-1, WHITE, ghost_name);
    add_term_text(-1, WHITE, "』");
  }
  add_term_text(-1, WHITE, " ('");
  add_term_char(r.default_attr, static_cast<char>(r.default_char));
  add_term_text(-1, WHITE, "')");
  add_term_text(-1, WHITE, "/('");
  if (dungeon_links.bigtile_mode && *dungeon_links.bigtile_mode) {
    add_map_cell(r.display_attr, static_cast<char>(r.display_char));
  } else {
    add_term_char(r.display_attr, static_cast<char>(r.display_char));
  }
  add_term_text(-1, WHITE, "'):");
}

void show_monster_recall_screen(int race) {
  // Pending messages are shown before the recall text takes over the top of the screen.
  flush_pending_message();
  erase_term_span(0, 1, 255);
  // The hook, wrap and indent are shared settings that other text output may have changed, so they
  // are set before any recall text is written.
  text_out_hook = text_out_to_screen;
  text_out_wrap = 0;
  text_out_indent = 0;
  write_monster_recall(race, false);
  // The title comes last because it moves the cursor to row 0; written first, it would leave the
  // cursor there for the text.
  print_monster_recall_title(race);
}

void show_monster_recall_whole_term(int race) {
  int width = 0, height = 0;
  get_term_size(&width, &height);
  // Unlike show_monster_recall_screen this owns the whole current terminal, so every row is
  // cleared, including those below a shorter text.
  for (int row = 0; row < height; row++) erase_term_span(0, row, 255);
  // The text starts on row 1, leaving row 0 for the title.
  move_term_cursor(0, 1);
  text_out_hook = text_out_to_screen;
  text_out_wrap = 0;
  text_out_indent = 0;
  write_monster_recall(race, false);
  print_monster_recall_title(race);
}
