// Object names in English and Japanese word order, kind names, counter words and artifact
// titles in katakana.
#include "objects/object_name.h"

#include <cstdarg>
#include <cstring>

#include "commands/chests.h"
#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "interface/message_log.h"
#include "interface/screen_text.h"
#include "objects/flavors.h"
#include "objects/object_flags.h"
#include "player/options.h"
#include "support/format.h"
#include "support/memory.h"
#include "support/sjis.h"

namespace {

// The words of pseudo-identification marks 101-111.
const char *const pseudo_id_words_english[11] = {
    "terrible", "worthless", "cursed",  "broken",   "average",        "good",
    "good",     "excellent", "special", "uncursed", "indestructible",
};
// Both tables share one index, the mark minus PSEUDO_ID_TERRIBLE in pseudo_id_mark_text, so a word
// added or moved here has to be added or moved in the English table too.
const char *const pseudo_id_words_japanese[11] = {
    "恐ろしい", "無価値", "呪われている", "壊れている",     "並",          "上質",
    "上質",     "高級品", "特別製",       "呪われていない", "破壊不可能",
};

// Text built into a fixed buffer: whole characters are added while they fit.
struct name_writer {
  // Borrowed from the caller; the buffer must outlive the writer.
  char *text;
  std::size_t capacity;  // bytes, the terminator included
  // Bytes written so far, without the terminator. text[length] is kept at '\0', so the buffer is a
  // complete string after every call.
  std::size_t length = 0;

  // The terminator is stored at once, so the buffer must hold at least one byte.
  name_writer(char *buffer, std::size_t size) : text(buffer), capacity(size) { text[0] = '\0'; }

  // Adds one character (one or two bytes); false when it does not fit under the limit.
  bool put_character(const char *c, std::size_t limit) {
    // A lead byte right before the terminator counts as a single byte, which keeps the callers
    // from stepping past the end of the string.
    std::size_t n = (is_sjis_lead_byte(c[0]) && c[1]) ? 2 : 1;
    // The limit applies to the whole text, not to the piece being added. The second test keeps one
    // byte for the terminator: with capacity 10 and length 8, a one-byte character fits and a
    // two-byte one is refused.
    if (length + n > limit || length + n >= capacity) return false;
    std::memcpy(text + length, c, n);
    length += n;
    text[length] = '\0';
    return true;
  }
  // Adds the text, character by character, stopping before a character that would pass the
  // limit (by default the buffer's own).
  void put(const char *s, std::size_t limit = static_cast<std::size_t>(-1)) {
    if (!s) return;
    while (*s) {
      std::size_t n = (is_sjis_lead_byte(s[0]) && s[1]) ? 2 : 1;
      // Stopping at the first character that does not fit means the text is cut at its end; a
      // shorter character further on is not squeezed in.
      if (!put_character(s, limit)) return;
      s += n;
    }
  }
  // The piece is built in 64 bytes before it is added, which suits numbers and short labels. Kind
  // names, titles and inscriptions go through put instead.
  void format(const char *fmt, ...) {
    char piece[64];
    va_list arguments;
    va_start(arguments, fmt);
    vstrnfmt(piece, sizeof piece, fmt, arguments);
    va_end(arguments);
    put(piece);
  }
  // This is the last byte, not the last character, so it suits the English plural test but not
  // Japanese text.
  char last() const { return length ? text[length - 1] : '\0'; }
};

// Offset 0 stands for "no name". The empty string returned then lets callers write or compare the
// result without a null check.
const char *name_at(const char *names, uint32_t offset) {
  return (names && offset) ? names + offset : "";
}

bool english_names() { return is_option_on(OPT_ENGLISH_OBJECT); }

const char *kind_name_text(const object_kind &k, bool english) {
  return name_at(object_kind_names, english ? k.name_en : k.name_jp);
}

// The flavor text of a kind: a scroll's title, else its flavor record's text.
const char *flavor_text_of(const object_kind &k, bool english) {
  // Scroll titles are indexed by sval, not through the flavor record, so an sval past the title
  // table has to be caught here and gives an empty text.
  if (k.tval == TVAL_SCROLL) {
    if (k.sval >= SCROLL_TITLE_COUNT) return "";
    return english ? scroll_titles_english[k.sval] : scroll_titles_japanese[k.sval];
  }
  if (!k.flavor || !flavor_array) return "";
  const flavor_record &f = flavor_array[k.flavor];
  return name_at(flavor_names, english ? f.name_en : f.name_jp);
}

// What a name is made from: the template and the texts that fill it.
struct name_template {
  const char *base = "";        // with '&', '#', '%' and '~' marks
  const char *kind_name = "";   // the text of '%' (Japanese) and of English " of "
  const char *flavor = "";      // the text of '#'
  const char *joiner = "の";    // follows the kind name of '%'
  bool names_kind_after = false;  // English adds " of " and the kind name when aware
  bool gold = false;              // the kind's name alone
};

// Chooses the template of a kind. An aware artifact amulet or ring keeps its kind's own name.
name_template choose_template(const object_kind &k, bool aware, bool show_flavor, bool artifact,
                              bool english) {
  name_template t;
  t.kind_name = kind_name_text(k, english);
  t.flavor = flavor_text_of(k, english);
  // Picks one of four templates by language and by whether the flavor shows. names_kind_after is
  // set for Japanese as well, but build_name reads it for English names alone, since the Japanese
  // templates place the kind name with '%'.
  auto flavored = [&](const char *plain_en, const char *flavor_en, const char *plain_jp,
                      const char *flavor_jp) {
    t.base = english ? (show_flavor ? flavor_en : plain_en) : (show_flavor ? flavor_jp : plain_jp);
    t.names_kind_after = true;
  };
  switch (k.tval) {
    case TVAL_SKELETON: case TVAL_BOTTLE: case TVAL_JUNK: case TVAL_SPIKE: case TVAL_CHEST:
    case TVAL_SHOT: case TVAL_ARROW: case TVAL_BOLT: case TVAL_BOW: case TVAL_DIGGER:
    case TVAL_HAFTED: case TVAL_POLEARM: case TVAL_SWORD: case TVAL_BOOTS: case TVAL_GLOVES:
    case TVAL_HELM: case TVAL_CROWN: case TVAL_SHIELD: case TVAL_CLOAK: case TVAL_SOFT_ARMOR:
    case TVAL_HARD_ARMOR: case TVAL_DRAGON_ARMOR: case TVAL_LIGHT: case TVAL_DRAGON_SHIELD:
    case TVAL_FLASK:
      // The kind's own name serves as the template, so '&' and '~' marks inside it are interpreted
      // by write_template. names_kind_after stays false, otherwise English would name the kind
      // twice.
      t.base = t.kind_name;
      break;
    case TVAL_AMULET:
      // Awareness is enough here; the artifact need not be identified. An unaware one falls
      // through to the ordinary flavored name.
      if (artifact && aware) t.base = t.kind_name;
      else flavored("& Amulet~", "& # Amulet~", "& %アミュレット", "& %#アミュレット");
      break;
    case TVAL_RING:
      if (artifact && aware) t.base = t.kind_name;
      else flavored("& Ring~", "& # Ring~", "& %指輪", "& %#指輪");
      break;
    case TVAL_STAFF:
      flavored("& Staff~", "& # Staff~", "& %杖", "& %#杖");
      break;
    case TVAL_WAND:
      flavored("& Wand~", "& # Wand~", "& %魔法棒", "& %#魔法棒");
      break;
    case TVAL_ROD:
      flavored("& Rod~", "& # Rod~", "& %ロッド", "& %#ロッド");
      break;
    case TVAL_SCROLL:
      flavored("& Scroll~", "& Scroll~ titled \"#\"", "& %巻物", "& \"#\"と書かれた%巻物");
      break;
    case TVAL_POTION:
      flavored("& Potion~", "& # Potion~", "& %薬", "& #%薬");
      break;
    case TVAL_FOOD:
      if (k.sval >= 32) t.base = t.kind_name;
      else flavored("& Mushroom~", "& # Mushroom~", "& %キノコ", "& #%キノコ");
      break;
    case TVAL_MAGIC_BOOK:
      t.base = english ? "& Book~ of Magic Spells #" : "& 呪文書#";
      // The book's title goes into the '#' slot because write_template fills '#' whether or not
      // the kind is aware, while '%' is left out for an unaware kind.
      t.flavor = t.kind_name;
      break;
    case TVAL_PRAYER_BOOK:
      t.base = english ? "& Holy Book~ of Prayers #" : "& 祈祷書#";
      t.flavor = t.kind_name;
      break;
    case TVAL_GOLD:
      t.base = t.kind_name;
      // build_name copies this base straight to the caller and returns, so a gold name gets no
      // number, article or inscription, and marks in it are not interpreted.
      t.gold = true;
      break;
    default:
      t.base = english ? "(nothing)" : "(なし)";
      break;
  }
  // Japanese potions and mushrooms whose names read differently before a noun.
  if (!english && (k.tval == TVAL_POTION || (k.tval == TVAL_FOOD && k.sval < 32))) {
    const char *jp = t.kind_name;
    // Without the joiner the poison potion reads 毒薬 instead of 毒の薬, and the mushroom 毒キノコ.
    if (texts_equal(jp, "毒")) t.joiner = "";
    if (k.tval == TVAL_POTION) {
      if (texts_equal(jp, "水") || texts_equal(jp, "塩水") || texts_equal(jp, "酒")) {
        // The joiner stays "の" here, so an aware kind named 水 reads 水の入ったビン. These cases match on
        // the kind's name text, so renaming such a kind in the data returns it to the ordinary
        // potion template.
        t.base = show_flavor ? "& #%入ったビン" : "& %入ったビン";
      } else if (texts_equal(jp, "リンゴジュース") || texts_equal(jp, "スライムモルドジュース")) {
        // The juice names already stand as full nouns, so both the word for potion and the joiner
        // are dropped.
        t.base = show_flavor ? "& #%" : "& %";
        t.joiner = "";
      }
    }
  }
  return t;
}

// Writes the template: '#' the flavor text, '%' the kind name and its joining word when aware,
// '~' the English plural ending unless plural is false. A leading "& " is skipped.
void write_template(name_writer &w, const name_template &t, bool aware, bool plural) {
  const char *p = t.base;
  // The article mark is not written here; build_name has already put the number or article in
  // front.
  if (p[0] == '&') p += (p[1] == ' ') ? 2 : 1;
  for (; *p; p++) {
    // Two-byte characters are copied whole before the marks are tested, because in Shift JIS the
    // second byte can have the value of '~' and would otherwise be taken for the plural mark.
    if (is_sjis_lead_byte(p[0]) && p[1]) {
      w.put_character(p, w.capacity);
      p++;
    } else if (*p == '~') {
      if (plural) {
        char last = w.last();
        // The ending depends on the last byte written so far: "Scroll" gives "Scrolls", while a
        // word ending in 's' or 'h' takes "es". When plural is false the mark simply disappears.
        w.put((last == 's' || last == 'h') ? "es" : "s");
      }
    } else if (*p == '#') {
      // Inserted texts go through put, so mark characters inside a flavor or kind name are written
      // as they are and not expanded again.
      w.put(t.flavor);
    } else if (*p == '%') {
      // For an unaware kind the joiner is left out along with the name, so "& %#杖" becomes just
      // the flavor and 杖, with no stray の.
      if (aware) {
        w.put(t.kind_name);
        w.put(t.joiner);
      }
    } else {
      w.put_character(p, w.capacity);
    }
  }
}

// The English article of a countable template: "an " before a vowel, else "a ".
const char *english_article(const name_template &t) {
  // The template must begin with '&', which build_name checks before the call. When '#' comes
  // next, the flavor's first letter decides: "& Amulet~" gives "an ", but "& # Amulet~" with a
  // flavor starting with 'S' gives "a ".
  const char *p = t.base;
  p += (p[1] == ' ') ? 2 : 1;
  char next = (*p == '#') ? t.flavor[0] : *p;
  return is_vowel(static_cast<unsigned char>(next)) ? "an " : "a ";
}

bool is_bracketed_title(const char *title) {
  std::size_t n = std::strlen(title);
  if (n >= std::strlen("『") + std::strlen("』") && has_prefix(title, "『") && has_suffix(title, "』"))
    return true;
  return n >= 2 && title[0] == '(' && title[n - 1] == ')';
}

// The English or Japanese name of the object's artifact or ego (empty when none).
const char *special_name(const object_record *o, bool english) {
  // An artifact number takes precedence over an ego number. Artifact names are read from the
  // record itself, ego names through an offset into ego_item_names.
  if (o->artifact) {
    const artifact_record &a = artifact_array[o->artifact];
    return english ? a.name_en : a.name_jp;
  }
  if (o->ego) {
    const ego_item_record &e = ego_item_array[o->ego];
    return name_at(ego_item_names, english ? e.name_en : e.name_jp);
  }
  return "";
}

// The chest's state in mode 1 and above.
const char *chest_state_text(int pval, bool english) {
  if (pval == 0) return english ? " (empty)" : "(空)";
  int row = chest_trap_bits(pval);
  // The sign of pval carries the chest's state and the trap bits its kind. A negative value means
  // the chest is open to the player: with trap bits it reads as disarmed, without them as
  // unlocked.
  if (pval < 0) {
    if (row) return english ? " (disarmed)" : "(解除済)";
    return english ? " (unlocked)" : "(非施錠)";
  }
  // The value is a set of bits, so the cases match single traps. Two bits together, such as 1 and
  // 2 making 3, match none of them and read as multiple traps, even though each alone is a poison
  // needle.
  switch (row) {
    case 0: return english ? " (Locked)" : "(施錠)";
    case 1: case 2: return english ? " (Poison Needle)" : "(毒針)";
    case 4: case 8: return english ? " (Gas Trap)" : "(ガス・トラップ)";
    case 16: return english ? " (Explosion Device)" : "(爆発装置)";
    case 32: return english ? " (Summoning Runes)" : "(召喚のルーン)";
    default: return english ? " (Multiple Traps)" : "(マルチ・トラップ)";
  }
}

// This and is_armor_tval are range tests, so they depend on the numeric order of the TVAL
// constants. object_can_be_sensed repeats the same ranges and has to change along with them.
bool is_weapon_tval(int tval) { return tval >= TVAL_SHOT && tval <= TVAL_SWORD; }
bool is_armor_tval(int tval) {
  return (tval >= TVAL_BOOTS && tval <= TVAL_DRAGON_ARMOR) || tval == TVAL_DRAGON_SHIELD;
}

// Dice, the bow multiplier and the bonuses (mode 1 and above).
void write_combat_values(name_writer &w, const object_record *o, const uint32_t flags[3],
                         bool known, bool english) {
  // English separates each value with a space; Japanese runs them together.
  const char *gap = english ? " " : "";
  switch (o->tval) {
    case TVAL_SHOT: case TVAL_ARROW: case TVAL_BOLT: case TVAL_DIGGER: case TVAL_HAFTED:
    case TVAL_POLEARM: case TVAL_SWORD:
      w.format("%s(%dd%d)", gap, o->dice_count, o->dice_sides);
      break;
    case TVAL_BOW:
      // The last decimal digit of sval is the multiplier: sval 12 shows as x2.
      w.format("%s(x%d)", gap, o->sval % 10);
      break;
    default:
      break;
  }
  // Other objects get the paired form when a flag asks for it or when both bonuses are nonzero.
  // With to_hit 0 and to_dam 5, a weapon shows (+0,+5) and an object without the flag shows (+5).
  bool show_weapon = is_weapon_tval(o->tval) || (flags[2] & TR3_SHOW_MODS) || (o->to_hit && o->to_dam);
  bool show_armor = is_armor_tval(o->tval) || o->armor;
  if (known) {
    if (show_weapon) w.format("%s(%+d,%+d)", gap, o->to_hit, o->to_dam);
    else if (o->to_hit) w.format("%s(%+d)", gap, o->to_hit);
    else if (o->to_dam) w.format("%s(%+d)", gap, o->to_dam);
    // The base armor value shows even on an unidentified object, while the bonus needs a known
    // one: base 5 with bonus 3 reads [5,+3] when known and [5] before.
    if (show_armor) w.format("%s[%d,%+d]", gap, o->armor, o->to_ac);
    else if (o->to_ac) w.format("%s[%+d]", gap, o->to_ac);
  } else if (show_armor) {
    w.format("%s[%d]", gap, o->armor);
  }
}

// Charges, charging, light and the pval (mode 2 and above).
void write_charges(name_writer &w, const object_record *o, const object_kind &k,
                   const uint32_t flags[3], bool known, bool english) {
  const char *gap = english ? " " : "";
  if (known && (o->tval == TVAL_STAFF || o->tval == TVAL_WAND)) {
    if (english) w.format(" (%d charge%s)", o->pval, o->pval == 1 ? "" : "s");
    else w.format("(%d回分)", o->pval);
  }
  if (known && o->tval == TVAL_ROD && o->timeout > 0) {
    if (o->number >= 2) {
      // A stack of rods shares one timeout, so the number charging is that total divided by one
      // rod's recharge time, rounded up. With a kind pval of 10, timeout 25 and five rods, (25 +
      // 9) / 10 gives 3. The fallback to 1 prevents division by zero, and the result is capped at
      // the number of rods.
      int per_rod = k.pval > 0 ? k.pval : 1;
      int charging = (o->timeout + per_rod - 1) / per_rod;
      if (charging > o->number) charging = o->number;
      if (english) w.format(" (%d charging)", charging);
      else w.format("(%d本 充填中)", charging);
    } else {
      w.put(english ? " (charging)" : "(充填中)");
    }
  }
  // For these lights timeout is the remaining fuel, shown whether or not the object is known. The
  // same test at the end of the function keeps that fuel from being reported as charging.
  bool plain_light = o->tval == TVAL_LIGHT && !o->artifact;
  if (plain_light) {
    if (english) w.format(" (with %d turns of light)", o->timeout);
    else w.format("(%dターンの寿命)", o->timeout);
  }
  if (known && (flags[0] & 0xFFFF)) {
    // The first matching flag supplies the label, so an object with both stealth and speed is
    // labelled for stealth. With TR3_HIDE_TYPE, or when none of the five flags is set, the number
    // stands without a label.
    const char *label = "";
    bool blows = false;
    if (!(flags[2] & TR3_HIDE_TYPE)) {
      if (flags[0] & TR1_STEALTH) label = english ? " to stealth" : "隠密";
      else if (flags[0] & TR1_SEARCH) label = english ? " to searching" : "探索";
      else if (flags[0] & TR1_INFRA) label = english ? " to infravision" : "赤外線視力";
      else if (flags[0] & TR1_SPEED) label = english ? " to speed" : "加速";
      else if (flags[0] & TR1_BLOWS) label = english ? " attack" : "攻撃", blows = true;
    }
    if (english) {
      // Just the blows label takes a plural: +1 and -1 read "attack", and other values, 0
      // included, read "attacks".
      const char *plural = (blows && o->pval != 1 && o->pval != -1) ? "s" : "";
      w.format(" (%+d%s%s)", o->pval, label, plural);
    } else {
      w.format(" (%s%+d)", label, o->pval);
    }
  }
  if (known && o->timeout && o->tval != TVAL_ROD && !plain_light) {
    w.format("%s%s", gap, english ? "(charging)" : "(充填中)");
  }
}

// The mark shown after the inscription, and whether it takes the delimiters '<' and '>'.
const char *mark_text(const object_record *o, const object_kind &k, bool aware, bool known,
                      bool english, char *scratch, std::size_t scratch_size, bool *angled) {
  *angled = false;
  // The discount field holds either a percentage or a pseudo-identification mark, so marks must be
  // tested first or they would print as a price cut further down. The tests run in order of
  // priority and the first match is the one mark shown.
  if (o->discount >= PSEUDO_ID_FIRST) return pseudo_id_mark_text(o->discount);
  if (known && (o->state & OBJECT_STATE_CURSED)) return english ? "cursed" : "呪われている";
  if (!known && (o->state & OBJECT_STATE_EMPTY)) return english ? "empty" : "空";
  if (!aware && k.tried) return english ? "tried" : "未判明";
  if (o->discount > 0) {
    // The text goes into the caller's scratch buffer, because it must still be valid when
    // build_name writes it after this function returns.
    format_bounded(scratch, scratch_size, english ? "%d%% off" : "%d%%引き", o->discount);
    return scratch;
  }
  if (!known && object_can_be_sensed(o)) {
    *angled = true;
    return "未知";
  }
  return nullptr;
}

// The whole name; kind_only names a bare kind (no seen marks are set).
void build_name(char *buffer, std::size_t size, const object_record *o, bool count, int mode,
                bool kind_only) {
  if (size == 0) return;
  const object_kind &k = object_kind_array[o->kind];
  const bool english = english_names();
  uint32_t flags[3] = {0, 0, 0};
  // A bare kind's record is mostly zeros, so its flags stay empty and it counts as unidentified.
  if (!kind_only) gather_all_object_flags(o, flags);
  bool aware = k.aware != 0;
  bool known = !kind_only && object_is_known(o);
  bool show_flavor = k.flavor && (!aware || is_option_on(OPT_SHOW_FLAVORS));
  // This must come before the seen mark and the template choice, since both depend on aware and
  // show_flavor.
  if (o->state & OBJECT_STATE_STORE_KNOWN) {
    show_flavor = false;
    aware = known = true;
  }
  // Naming an object changes game data: an aware kind is marked as seen here, and an identified
  // ego type further down. Names built from a bare kind skip this, so listing kinds does not mark
  // them.
  if (aware && !kind_only) object_kind_array[o->kind].seen = 1;

  // The name is built in a buffer of its own and cut to the caller's size at the end, so a small
  // caller buffer does not disturb the steps in between.
  char work[OBJECT_NAME_SIZE + INSCRIPTION_EXPANSION_SIZE + 64];
  name_writer w(work, sizeof work);
  const bool known_artifact = known && o->artifact;
  name_template t = choose_template(k, aware, show_flavor, o->artifact != 0, english);
  if (t.gold) {
    copy_text_bounded(buffer, t.base, size);
    return;
  }

  // The number, the article or the artifact mark.
  if (count && o->number) {
    if (o->number >= 2) {
      w.format("%d", o->number);
      if (!english && !is_option_on(OPT_OLD_WAY_OF_DOV)) {
        // Five arrows begin with "5本の " here; with OPT_OLD_WAY_OF_DOV on, just "5 ".
        w.put(counter_word_for_object(o));
        w.put("の");
      }
      w.put(" ");
    } else if (known_artifact) {
      w.put(english ? "The " : "★");
    } else if (english && t.base[0] == '&') {
      w.put(english_article(t));
    }
  }
  if (known && (o->state & OBJECT_STATE_WELL_BALANCED)) {
    w.put(english ? "Well-balanced " : "完璧なバランスの");
  }

  // Titles of known artifacts and ego items: Japanese ones go first unless bracketed.
  const bool titled = known && (o->artifact || o->ego);
  char title[ARTIFACT_NAME_SIZE * 2 + 16] = "";
  if (titled && !english) {
    // The converted title is kept in a local buffer because its brackets decide the position: an
    // unbracketed title is written now, a bracketed one after the template.
    copy_text_bounded(title, english_title_to_japanese(special_name(o, false)), sizeof title);
    if (!is_bracketed_title(title)) w.put(title);
  }
  write_template(w, t, aware, o->number != 1 && !known_artifact);
  if (english && aware && t.names_kind_after) {
    w.put(" of ");
    w.put(kind_name_text(k, true));
  }
  if (titled) {
    if (english) {
      w.put(" ");
      w.put(special_name(o, true));
    } else if (is_bracketed_title(title)) {
      w.put(title);
    }
    if (!o->artifact && o->ego) ego_item_array[o->ego].seen = 1;
  }

  // The modes build on each other: each level adds to the ones below it, so the OBJECT_NAME
  // constants must stay in ascending order.
  if (mode >= OBJECT_NAME_COMBAT) {
    if (o->tval == TVAL_CHEST && known) w.put(chest_state_text(o->pval, english));
    write_combat_values(w, o, flags, known, english);
  }
  if (mode >= OBJECT_NAME_CHARGES) write_charges(w, o, k, flags, known, english);
  if (mode >= OBJECT_NAME_FULL) {
    char inscription[INSCRIPTION_EXPANSION_SIZE];
    inscription[0] = '\0';
    if (o->inscription) expand_inscription_abbreviations(o, inscription, sizeof inscription);
    char scratch[32];
    bool angled = false;
    const char *mark = mark_text(o, k, aware, known, english, scratch, sizeof scratch, &angled);
    // An empty mark is treated as none, so it leaves no empty braces and no trailing comma.
    if (mark && !*mark) mark = nullptr;
    if (inscription[0] || mark) {
      // The inscription and mark stop short of the caller's size so the closing brace shows.
      std::size_t limit = size > 5 ? size - 5 : 0;
      if (english) w.put(" ");
      w.put(angled ? "<" : "{");
      // With a caller size of 80 the limit is 75: inscription and mark stop once the whole name
      // reaches 75 bytes, and the closing brace, written without the limit, still survives the
      // final cut.
      w.put(inscription, limit);
      if (inscription[0] && mark) w.put(english ? ", " : ",", limit);
      if (mark) w.put(mark, limit);
      w.put(angled ? ">" : "}");
    }
  }
  copy_text_bounded(buffer, work, size);
}

// The base name of a kind as number objects of it (with the count prefix when count is set).
void build_kind_name_of(char *buffer, std::size_t size, int kind, int number, bool count) {
  // The record starts zeroed, so it has no artifact, ego, inscription or state, and the name
  // depends on the kind alone. Whether the kind or its flavor is named still follows what the
  // player is aware of.
  object_record o{};
  o.kind = static_cast<int16_t>(kind);
  o.tval = object_kind_array[kind].tval;
  o.sval = object_kind_array[kind].sval;
  o.number = static_cast<uint8_t>(number);
  build_name(buffer, size, &o, count, OBJECT_NAME_BASE, true);
}

}  // namespace

const char *pseudo_id_mark_text(int mark) {
  // Values outside the mark range give null, which build_name treats as no mark.
  if (mark < PSEUDO_ID_TERRIBLE || mark > PSEUDO_ID_INDESTRUCTIBLE) return nullptr;
  int i = mark - PSEUDO_ID_TERRIBLE;
  return english_names() ? pseudo_id_words_english[i] : pseudo_id_words_japanese[i];
}

bool object_can_be_sensed(const object_record *object) {
  int tval = object->tval;
  if (tval >= TVAL_SHOT && tval <= TVAL_SWORD) return true;
  if (tval >= TVAL_BOOTS && tval <= TVAL_DRAGON_ARMOR) return true;
  if (tval == TVAL_DRAGON_SHIELD) return true;
  return tval == TVAL_LIGHT && object->sval == 1;
}

void build_object_name(char *buffer, std::size_t size, const object_record *object, bool count,
                       int mode) {
  // Although the object is const, the call can set the seen marks of its kind and ego type.
  build_name(buffer, size, object, count, mode, false);
}

void build_object_name_fully_known(char *buffer, std::size_t size, const object_record *object,
                                   bool count, int mode) {
  // The flag is set on a copy, so the caller's object stays unidentified. The seen marks are still
  // set, because they belong to the kind and ego arrays and not to the object.
  object_record copy = *object;
  copy.state |= OBJECT_STATE_STORE_KNOWN;
  build_name(buffer, size, &copy, count, mode, false);
}

void build_kind_name(char *buffer, std::size_t size, int kind) { build_kind_name_of(buffer, size, kind, 1, true); }

void build_plural_kind_name(char *buffer, std::size_t size, int kind) {
  // The number 2 selects the plural, while leaving out the count keeps the "2" itself from being
  // written.
  build_kind_name_of(buffer, size, kind, 2, false);
}

void copy_plain_kind_name(char *buffer, int kind) {
  const char *name = kind_name_text(object_kind_array[kind], english_names());
  while (*name == ' ' || *name == '&') name++;
  // The size is not passed in, so the caller's buffer must hold at least PLAIN_KIND_NAME_SIZE
  // bytes. A longer name is cut at a whole character.
  name_writer w(buffer, PLAIN_KIND_NAME_SIZE);
  for (const char *p = name; *p; p++) {
    // As in write_template, the pair is tested first so that a second byte equal to '~' is not
    // dropped.
    if (is_sjis_lead_byte(p[0]) && p[1]) {
      if (!w.put_character(p, w.capacity)) break;
      p++;
    } else if (*p != '~') {
      if (!w.put_character(p, w.capacity)) break;
    }
  }
}

const char *counter_word_for_object(const object_record *object) {
  switch (object->tval) {
    case TVAL_ARROW: case TVAL_BOLT: case TVAL_DIGGER: case TVAL_POLEARM: case TVAL_STAFF:
    case TVAL_WAND: case TVAL_ROD:
      return "本";
    case TVAL_BOW: case TVAL_HAFTED: case TVAL_SWORD:
      return "振";
    case TVAL_BOOTS:
      return "足";
    case TVAL_GLOVES:
      return "組";
    case TVAL_CLOAK: case TVAL_SOFT_ARMOR: case TVAL_HARD_ARMOR: case TVAL_DRAGON_ARMOR:
      return "着";
    case TVAL_SCROLL:
      return "巻";
    case TVAL_POTION:
      return "服";
    case TVAL_MAGIC_BOOK: case TVAL_PRAYER_BOOK:
      return "冊";
    default:
      // The general counter changes at ten: nine objects take つ, ten take 個.
      return object->number < 10 ? "つ" : "個";
  }
}

const char *katakana_artifact_name(const char *title) {
  // Each call overwrites this buffer, so a caller that needs the name later must copy it.
  static char result[32];
  constexpr std::size_t kept = ARTIFACT_NAME_SIZE - 1;  // the result fits an artifact's name
  std::size_t length = std::strlen(title);
  const char *open = "", *close = "";
  char inner[256];
  if (has_prefix(title, "of ")) {
    copy_text_bounded(inner, title + 3, sizeof inner);
    // Of the two converted forms, "of X" becomes the katakana of X followed by の, and a title in
    // single quotes is enclosed in 『』. Other titles are copied unconverted.
    close = "の";
  } else if (length >= 2 && title[0] == '\'' && title[length - 1] == '\'') {
    std::size_t n = length - 2 < sizeof inner - 1 ? length - 2 : sizeof inner - 1;
    std::memcpy(inner, title + 1, n);
    inner[n] = '\0';
    open = "『";
    close = "』";
  } else {
    copy_text_bounded(result, title, kept + 1);
    return result;
  }
  // The converted text is cut so that both brackets still fit.
  const char *kana = romaji_to_katakana(inner);
  std::size_t room = kept - std::strlen(open) - std::strlen(close);
  std::size_t n = std::strlen(kana);
  // The cut falls on a character boundary, so no half of a two-byte character is left before the
  // closing text.
  if (n > room) n = sjis_safe_cut_length(kana, room);
  copy_text_bounded(result, open, sizeof result);
  std::size_t at = std::strlen(result);
  // The opening text, the kana and the closing text together take at most kept bytes, so this copy
  // stays inside result as long as ARTIFACT_NAME_SIZE does not exceed the 32 bytes declared above.
  std::memcpy(result + at, kana, n);
  result[at + n] = '\0';
  append_text_bounded(result, close, sizeof result);
  return result;
}
