// The expansion of '%' in an inscription into short marks of the object's known powers, so
// that an inscription such as "@r1%" keeps showing what the object does.
#include <cstring>

#include "data/flag_names.h"
#include "interface/message_log.h"
#include "objects/object_flags.h"
#include "objects/object_name.h"
#include "support/memory.h"

namespace {

// One power: its mark, the flag word (0-2) and bits that give it, and a flag that hides it
// (a resistance under its immunity, a slay under its kill).
struct power_mark {
  const char *text;
  int word;
  uint32_t flag;
  int exclude_word;
  uint32_t exclude_flag;
};

// A group of powers written after its separator. A table ends with a null text.
struct power_group {
  const char *separator;
  const power_mark *marks;
};

const power_mark stat_marks[] = {
    {"攻", 0, TR1_BLOWS, 0, 0},   {"速", 0, TR1_SPEED, 0, 0},   {"腕", 0, TR1_STR, 0, 0},
    {"知", 0, TR1_INT, 0, 0},     {"賢", 0, TR1_WIS, 0, 0},     {"器", 0, TR1_DEX, 0, 0},
    {"耐", 0, TR1_CON, 0, 0},     {"魅", 0, TR1_CHR, 0, 0},     {"隠", 0, TR1_STEALTH, 0, 0},
    {"探", 0, TR1_SEARCH, 0, 0},  {"赤", 0, TR1_INFRA, 0, 0},   {"掘", 0, TR1_TUNNEL, 0, 0},
    {nullptr, 0, 0, 0, 0},
};
const power_mark immunity_marks[] = {
    {"酸", 1, TR2_IM_ACID, 0, 0}, {"電", 1, TR2_IM_ELEC, 0, 0}, {"火", 1, TR2_IM_FIRE, 0, 0},
    {"冷", 1, TR2_IM_COLD, 0, 0}, {nullptr, 0, 0, 0, 0},
};
const power_mark resistance_marks[] = {
    {"酸", 1, TR2_RES_ACID, 1, TR2_IM_ACID}, {"電", 1, TR2_RES_ELEC, 1, TR2_IM_ELEC},
    {"火", 1, TR2_RES_FIRE, 1, TR2_IM_FIRE}, {"冷", 1, TR2_RES_COLD, 1, TR2_IM_COLD},
    {"毒", 1, TR2_RES_POIS, 0, 0},           {"閃", 1, TR2_RES_LITE, 0, 0},
    {"暗", 1, TR2_RES_DARK, 0, 0},           {"破", 1, TR2_RES_SHARD, 0, 0},
    {"盲", 1, TR2_RES_BLIND, 0, 0},          {"乱", 1, TR2_RES_CONFU, 0, 0},
    {"轟", 1, TR2_RES_SOUND, 0, 0},          {"獄", 1, TR2_RES_NETHR, 0, 0},
    {"因", 1, TR2_RES_NEXUS, 0, 0},          {"沌", 1, TR2_RES_CHAOS, 0, 0},
    {"劣", 1, TR2_RES_DISEN, 0, 0},          {"恐", 1, TR2_RES_FEAR, 0, 0},
    {nullptr, 0, 0, 0, 0},
};
const power_mark ability_marks[] = {
    {"麻", 2, TR3_FREE_ACT, 0, 0},    {"視", 2, TR3_SEE_INVIS, 0, 0}, {"経", 2, TR3_HOLD_LIFE, 0, 0},
    {"遅", 2, TR3_SLOW_DIGEST, 0, 0}, {"活", 2, TR3_REGEN, 0, 0},     {"浮", 2, TR3_FEATHER, 0, 0},
    {"明", 2, TR3_LITE, 0, 0},        {"射", 0, TR1_SHOTS, 0, 0},     {"倍", 0, TR1_MIGHT, 0, 0},
    {"怒", 2, TR3_AGGRAVATE, 0, 0},   {"祝", 2, TR3_BLESSED, 0, 0},   {"移", 2, TR3_TELEPORT, 0, 0},
    {nullptr, 0, 0, 0, 0},
};
const power_mark brand_marks[] = {
    {"酸", 0, TR1_BRAND_ACID, 0, 0}, {"電", 0, TR1_BRAND_ELEC, 0, 0}, {"焼", 0, TR1_BRAND_FIRE, 0, 0},
    {"凍", 0, TR1_BRAND_COLD, 0, 0}, {"毒", 0, TR1_BRAND_POIS, 0, 0}, {"震", 2, TR3_IMPACT, 0, 0},
    {nullptr, 0, 0, 0, 0},
};
const power_mark kill_marks[] = {
    {"龍", 0, TR1_KILL_DRAGON, 0, 0}, {"デ", 0, TR1_KILL_DEMON, 0, 0}, {"死", 0, TR1_KILL_UNDEAD, 0, 0},
    {nullptr, 0, 0, 0, 0},
};
const power_mark slay_marks[] = {
    {"動", 0, TR1_SLAY_ANIMAL, 0, 0},
    {"邪", 0, TR1_SLAY_EVIL, 0, 0},
    {"死", 0, TR1_SLAY_UNDEAD, 0, TR1_KILL_UNDEAD},
    {"デ", 0, TR1_SLAY_DEMON, 0, TR1_KILL_DEMON},
    {"オ", 0, TR1_SLAY_ORC, 0, 0},
    {"ト", 0, TR1_SLAY_TROLL, 0, 0},
    {"巨", 0, TR1_SLAY_GIANT, 0, 0},
    {"竜", 0, TR1_SLAY_DRAGON, 0, TR1_KILL_DRAGON},
    {nullptr, 0, 0, 0, 0},
};
const power_mark telepathy_marks[] = {{"感", 2, TR3_TELEPATHY, 0, 0}, {nullptr, 0, 0, 0, 0}};
const power_mark sustain_marks[] = {
    {"腕", 1, TR2_SUST_STR, 0, 0}, {"知", 1, TR2_SUST_INT, 0, 0}, {"賢", 1, TR2_SUST_WIS, 0, 0},
    {"器", 1, TR2_SUST_DEX, 0, 0}, {"耐", 1, TR2_SUST_CON, 0, 0}, {"魅", 1, TR2_SUST_CHR, 0, 0},
    {nullptr, 0, 0, 0, 0},
};
const power_mark drain_marks[] = {{"経", 2, TR3_DRAIN_EXP, 0, 0}, {nullptr, 0, 0, 0, 0}};

constexpr int POWER_GROUP_COUNT = 10;
// The abilities' separator is written only after something else.
constexpr int ABILITY_GROUP = 3;
const power_group power_groups[POWER_GROUP_COUNT] = {
    {"+", stat_marks},       {"*", immunity_marks},  {"r", resistance_marks},
    {";", ability_marks},    {"|", brand_marks},     {"/X", kill_marks},
    {"/", slay_marks},       {"~", telepathy_marks}, {"(", sustain_marks},
    {"-", drain_marks},
};

bool mark_applies(const power_mark &m, const uint32_t flags[3]) {
  if (!(flags[m.word] & m.flag)) return false;
  return !(m.exclude_flag && (flags[m.exclude_word] & m.exclude_flag));
}

// Text that takes whole characters until the first one that does not fit.
struct bounded_text {
  char *text;
  std::size_t size;
  std::size_t length;
  bool full;

  void put(const char *s) {
    if (full) return;
    std::size_t n = std::strlen(s);
    if (length + n >= size) {
      n = sjis_safe_cut_length(s, size - 1 - length);
      full = true;
    }
    std::memcpy(text + length, s, n);
    length += n;
    text[length] = '\0';
  }
};

// The marks of every known power, each group after its separator; a single blank for none.
void write_power_marks(bounded_text &out, const uint32_t flags[3]) {
  bool wrote = false;
  for (int g = 0; g < POWER_GROUP_COUNT; g++) {
    bool group_started = false;
    for (const power_mark *m = power_groups[g].marks; m->text; m++) {
      if (!mark_applies(*m, flags)) continue;
      if (!group_started && (g != ABILITY_GROUP || wrote)) out.put(power_groups[g].separator);
      group_started = true;
      out.put(m->text);
      wrote = true;
    }
  }
  if (!wrote) out.put(" ");
}

}  // namespace

void expand_inscription_abbreviations(const object_record *object, char *buffer, std::size_t size) {
  if (size == 0) return;
  buffer[0] = '\0';
  object_record copy = *object;
  const char *text = interned_string(copy.inscription);
  if (!text) return;
  uint32_t flags[3];
  gather_known_object_flags(&copy, flags);
  bounded_text out{buffer, size, 0, false};
  for (const char *p = text; *p && !out.full;) {
    if (*p == '%') {
      write_power_marks(out, flags);
      p += has_prefix(p + 1, "all") ? 4 : 1;
      continue;
    }
    char piece[3] = {p[0], 0, 0};
    if (is_sjis_lead_byte(p[0]) && p[1]) piece[1] = p[1];
    out.put(piece);
    p += piece[1] ? 2 : 1;
  }
}
