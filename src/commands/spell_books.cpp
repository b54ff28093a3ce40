// The books, names, failure chances, spell list and spell prompt of both realms.
#include "commands/spell_books.h"

#include <algorithm>
#include <cstring>

#include "commands/spell_effects.h"
#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "dungeon/grid.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "objects/object.h"
#include "objects/object_name.h"
#include "objects/object_value.h"
#include "player/options.h"
#include "player/player.h"
#include "player/race_class.h"
#include "support/format.h"
#include "support/sjis.h"
#include "terminal/term.h"

namespace {

// Turns a book number into spells, and spells into names, failure chances and list lines, for the
// realm of the player's class. The class record's spell_book picks the realm, book_spell_table
// gives the spell numbers, and those numbers index the class's spell records, the player's
// spell_state and the name tables alike. book_spells gathers a book's spells in slot order for the
// prompt, the browse list and the sub-window, which draw them through print_spell_list. A letter
// in the prompt is a position in that gathered array, so list and prompt must share it. The prompt
// and the browse list save the screen before drawing and restore it before they return.
constexpr uint8_t COLOR_WHITE = 1, COLOR_RED = 4, COLOR_L_DARK = 8, COLOR_YELLOW = 11, COLOR_L_GREEN = 13,
                  COLOR_L_BLUE = 14;
// The list starts on row 1 because the prompt or the browse line stands on row 0 while it is
// shown.
constexpr int LIST_ROW = 1, LIST_COLUMN = 20;
// The verb form that goes before "ますか" in the prompts, asked of conjugate_verb.
constexpr int CONTINUATIVE = 1;

// The spells of each book of each realm, by book sval; -1 is an empty slot.
const int8_t book_spell_table[2][BOOKS_IN_REALM][SPELLS_IN_BOOK] = {
    {
        {0, 1, 2, 3, 4, 5, 6, 7, 8},
        {9, 10, 11, 12, 13, 14, 15, 16, 17},
        {18, 19, 20, 21, 22, 23, 24, 25, 26},
        {27, 28, 29, 30, 31, 32, 64, -1, -1},
        {33, 34, 35, 36, 37, -1, -1, -1, -1},
        {38, 39, 40, 41, 42, 43, 44, -1, -1},
        {45, 46, 47, 48, 49, -1, -1, -1, -1},
        {50, 51, 52, 53, 54, 55, -1, -1, -1},
        {56, 57, 58, 59, 60, 61, 62, 63, -1},
    },
    {
        {0, 1, 2, 3, 4, 5, 6, 7, -1},
        {8, 9, 10, 11, 12, 13, 14, 15, -1},
        {16, 17, 18, 19, 20, 21, 22, 23, 24},
        {25, 26, 27, 28, 29, 30, -1, -1, -1},
        {52, 46, 53, 54, 55, 56, 57, -1, -1},
        {31, 32, 47, 33, 34, 35, 58, -1, -1},
        {36, 37, 38, 39, 40, -1, -1, -1, -1},
        {48, 49, 50, 51, -1, -1, -1, -1, -1},
        {41, 42, 43, 44, 45, -1, -1, -1, -1},
    },
};

// The failure adjustment and the least failure chance by the casting stat's index.
const int8_t spell_stat_fail_adjust[38] = {-5, -4, -3, -3, -2, -1, 0,  0,  0,  0,  0,  1,  2,
                                           3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 15, 18, 21,
                                           24, 27, 30, 33, 36, 39, 42, 45, 48, 51, 54, 57};
// Read with the same index as the table above. The 99 of indexes 0-4 lies above the final cap, so
// a caster that weak ends at 95 whatever the spell; the zeros at 35-37 count only for a class with
// CF_ZERO_FAIL.
const uint8_t spell_stat_min_fail[38] = {99, 99, 99, 99, 99, 50, 30, 20, 15, 12, 11, 10, 9, 8, 7, 6, 6, 5, 5,
                                         5,  4,  4,  4,  4,  3,  3,  2,  2,  2,  2,  1,  1, 1, 1, 1, 0, 0, 0};

// Names by language (0 English, 1 Japanese) and spell.
const char *const magic_names[2][PLAYER_SPELL_COUNT] = {
    {
        "Magic Missile",
        "Detect Monsters",
        "Phase Door",
        "Light Area",
        "Detect Treasure",
        "Cure Light Wounds",
        "Detect Objects",
        "Find Hidden Traps/Doors",
        "Stinking Cloud",
        "Confuse Monster",
        "Lightning Bolt",
        "Trap/Door Destruction",
        "Cure Poison",
        "Sleep Monster",
        "Teleport Self",
        "Spear of Light",
        "Frost Bolt",
        "Wonder",
        "Satisfy Hunger",
        "Lesser Recharging",
        "Turn Stone to Mud",
        "Fire Bolt",
        "Polymorph Other",
        "Identify",
        "Detect Invisible",
        "Acid Bolt",
        "Slow Monster",
        "Frost Ball",
        "Teleport Other",
        "Haste Self",
        "Mass Sleep",
        "Fire Ball",
        "Detect Enchantment",
        "Resist Cold",
        "Resist Fire",
        "Resist Poison",
        "Resistance",
        "Shield",
        "Shock Wave",
        "Explosion",
        "Cloudkill",
        "Acid Ball",
        "Ice Storm",
        "Meteor Swarm",
        "Rift",
        "Door Creation",
        "Stair Creation",
        "Teleport Level",
        "Word of Recall",
        "Rune of Protection",
        "Heroism",
        "Berserker",
        "Enchant Armor",
        "Enchant Weapon",
        "Greater Recharging",
        "Elemental Brand",
        "Earthquake",
        "Bedlam",
        "Rend Soul",
        "Banishment",
        "Word of Destruction",
        "Mass Banishment",
        "Chaos Strike",
        "Mana Storm",
        "Mass Identify",
    },
    {
        "マジック・ミサイル",
        "モンスター感知",
        "フェイズ・ドア",
        "ライト・エリア",
        "財宝感知",
        "軽傷の治癒",
        "アイテム感知",
        "トラップ/ドア感知",
        "悪臭雲",
        "パニック・モンスター",
        "サンダー・ボルト",
        "トラップ/ドア破壊",
        "解毒",
        "スリープ・モンスター",
        "テレポート",
        "ライト・スピア",
        "アイス・ボルト",
        "謎",
        "空腹充足",
        "魔力充填",
        "岩石溶解",
        "ファイア・ボルト",
        "チェンジ・モンスター",
        "鑑定",
        "透明物体感知",
        "アシッド・ボルト",
        "スロウ・モンスター",
        "アイス・ボール",
        "テレポート・アウェイ",
        "スピード",
        "周辺スリープ",
        "ファイア・ボール",
        "魔法アイテム感知",
        "耐冷",
        "耐火",
        "耐毒",
        "全耐性",
        "シールド",
        "衝撃波",
        "爆発",
        "死の雲",
        "アシッド・ボール",
        "アイス・ストーム",
        "流星群",
        "裂け目",
        "ドア創造",
        "階段創造",
        "レベル・テレポート",
        "帰還の呪文",
        "守護のルーン",
        "ヒーロー",
        "肉体野獣化",
        "防具強化",
        "武器強化",
        "*魔力充填*",
        "精霊の矢",
        "地震",
        "混乱",
        "精神破壊",
        "追放",
        "破壊の言葉",
        "周辺追放",
        "カオス・アタック",
        "マナ・ストーム",
        "大量鑑定",
    },
};
// Prayers 59-64 stand in no book of the table above, so their entries just fill the array. Names
// are not unique: 10 and 36 are both "Cure Serious Wounds" but heal 5d10 and 5d15, so a prayer
// must be told by its number, not its text.
const char *const prayer_names[2][PLAYER_SPELL_COUNT] = {
    {
        "Detect Evil",
        "Cure Light Wounds",
        "Bless",
        "Remove Fear",
        "Call Light",
        "Find Doors/Stairs/Traps",
        "Bolt of Draining",
        "Slow Poison",
        "Scare Monster",
        "Portal",
        "Cure Serious Wounds",
        "Chant",
        "Sanctuary",
        "Satisfy Hunger",
        "Remove Curse",
        "Resist Heat and Cold",
        "Neutralize Poison",
        "Orb of Draining",
        "Cure Critical Wounds",
        "Sense Invisible",
        "Protection from Evil",
        "Earthquake",
        "Sense Surroundings",
        "Cure Mortal Wounds",
        "Turn Undead",
        "Prayer",
        "Dispel Undead",
        "Heal",
        "Dispel Evil",
        "Glyph of Warding",
        "Holy Word",
        "Detect Monsters",
        "Detection",
        "Perception",
        "Probing",
        "Clairvoyance",
        "Cure Serious Wounds",
        "Cure Mortal Wounds",
        "Healing",
        "Restoration",
        "Remembrance",
        "Dispel Undead",
        "Dispel Evil",
        "Banish Evil",
        "Word of Destruction",
        "Annihilation",
        "Unbarring Ways",
        "Recharging",
        "Dispel Curse",
        "Enchant Weapon",
        "Enchant Armour",
        "Elemental Brand",
        "Blink",
        "Teleport Self",
        "Teleport Other",
        "Teleport Level",
        "Word of Recall",
        "Alter Reality",
        "Mass Identify",
        "(blank)",
        "(blank)",
        "(blank)",
        "(blank)",
        "(blank)",
        "",
    },
    {
        "邪悪存在感知",
        "軽傷の治癒",
        "祝福",
        "恐怖除去",
        "光の召喚",
        "ドア/階段/トラップ発見",
        "吸収の矢",
        "減毒",
        "モンスター恐慌",
        "入口",
        "重傷の治癒",
        "聖歌",
        "聖域",
        "空腹充足",
        "解呪",
        "耐熱耐寒",
        "毒消し",
        "吸収のオーブ",
        "致命傷の治癒",
        "透明物体感知",
        "対邪悪結界",
        "地震",
        "周辺感知",
        "瀕死傷の治癒",
        "パニック・アンデッド",
        "祈り",
        "アンデッド退散",
        "体力回復",
        "邪悪退散",
        "結界の紋章",
        "聖なる御言葉",
        "モンスター感知",
        "全感知",
        "鑑識",
        "調査",
        "千里眼",
        "重傷の治癒",
        "瀕死傷の治癒",
        "体力回復",
        "全復活",
        "回想",
        "アンデッド退散",
        "邪悪退散",
        "邪悪追放",
        "破壊の詔",
        "全滅",
        "開かれた道",
        "魔力充填",
        "呪い退散",
        "武器強化",
        "防具強化",
        "精霊の剣",
        "ショート・テレポート",
        "テレポート",
        "テレポート・アウェイ",
        "レベル・テレポート",
        "帰還の詔",
        "現実変容",
        "大量鑑定",
        "(空白)",
        "(空白)",
        "(空白)",
        "(空白)",
        "(空白)",
        "",
    },
};

// The class's spell_book serves both as the realm and as the tval of its books; 0 means the class
// has no realm.
int realm_tval() { return player_class_record().spell_book; }
bool magic_realm() { return realm_tval() == TVAL_MAGIC_BOOK; }
const char *noun() { return magic_realm() ? "呪文" : "祈り"; }

// Both clamps guard array reads: the inner keeps the class's spell_stat within the stats 0-5, the
// outer keeps the result within the 38 entries of the two tables.
int stat_index_for_casting() {
  return std::clamp<int>(player->stat_index[std::clamp<int>(player_class_record().spell_stat, 0, 5)], 0, 37);
}

// The non-empty slots of a book, in order; their number.
int book_spells(int book_sval, int *spells) {
  int count = 0;
  for (int slot = 0; slot < SPELLS_IN_BOOK; slot++) {
    const int spell = spell_in_book(book_sval, slot);
    // Skipping the empty slots closes the gaps, so the results are numbered from 0 without holes.
    // The array must have room for SPELLS_IN_BOOK entries, as a full book fills it.
    if (spell >= 0) spells[count++] = spell;
  }
  return count;
}

// The state note and color of a listed spell.
void spell_note(int spell, const char **note, uint8_t *color) {
  const uint8_t state = player->spell_state[spell];
  const bool learned = state & SPELL_LEARNED;
  // The forgotten bit is tested first, so a spell that is both learned and forgotten is noted as
  // forgotten. The level is looked at last and matters only for spells not learned.
  if (state & SPELL_FORGOTTEN) {
    *note = " 忘却";
    *color = COLOR_YELLOW;
  } else if (learned && !(state & SPELL_CAST)) {
    *note = " 未経験";
    *color = COLOR_L_GREEN;
  } else if (learned) {
    *note = build_spell_info(spell, realm_tval());
    *color = COLOR_WHITE;
  } else if (player_class_record().spells[spell].level > player->char_level) {
    *note = " 困難";
    *color = COLOR_RED;
  } else {
    *note = " 未知";
    *color = COLOR_L_BLUE;
  }
}

}  // namespace

int spell_in_book(int book_sval, int slot) {
  // The bounds come before the table read, so a caller may pass an odd sval or slot and get -1
  // instead of reading outside the array.
  if (slot < 0 || slot >= SPELLS_IN_BOOK || book_sval < 0 || book_sval >= BOOKS_IN_REALM) return -1;
  const int tval = realm_tval();
  if (tval != TVAL_MAGIC_BOOK && tval != TVAL_PRAYER_BOOK) return -1;
  // For example, a prayer class asking for book 4, slot 1 gets 46, while a magic class gets 34
  // from the same place.
  return book_spell_table[tval == TVAL_MAGIC_BOOK ? 0 : 1][book_sval][slot];
}

const char *spell_name_text(int realm, int spell) {
  if (spell < 0 || spell >= PLAYER_SPELL_COUNT) return "";
  // The option is read on each call, so a change of language shows the next time a name is drawn.
  const int language = is_option_on(OPT_ENGLISH_OTHERS) ? 0 : 1;
  if (realm == TVAL_MAGIC_BOOK) return magic_names[language][spell];
  if (realm == TVAL_PRAYER_BOOK) return prayer_names[language][spell];
  return "";
}

// Works in a fixed order: base chance, compression, missing mana, bad equipment, the floor, stun,
// the cap. For example, base fail 70, spell level 20, character level 25 and stat index 15 give 70
// - 15 - 5 = 50, compressed to 30. A spell of 12 mana cast with 9 left adds 15, making 45; a stun
// of 30 adds 15 more, making 60.
int spell_failure_chance(int spell) {
  const p_class_record &c = player_class_record();
  if (!c.spell_book || spell < 0 || spell >= PLAYER_SPELL_COUNT) return 100;
  const class_spell &s = c.spells[spell];
  const int i = stat_index_for_casting();
  // Each level the character has above the spell takes off 3 points, and each level below adds 3.
  // The adjustment is negative for indexes 0-5, so a poor stat raises the chance.
  int chance = s.fail + 3 * (s.level - player->char_level) - spell_stat_fail_adjust[i];
  // Only the part above 10 is halved: 50 becomes 30, 11 stays 10 after integer division, and 10 or
  // less is left alone.
  if (chance > 10) chance = (chance - 10) / 2 + 10;
  if (s.mana > player->mana) chance += 5 * (s.mana - player->mana);
  int minimum = spell_stat_min_fail[i];
  // Without CF_ZERO_FAIL the floor is at least 5, however good the stat.
  if (!(c.flags & CF_ZERO_FAIL) && minimum < 5) minimum = 5;
  // Added before the floor is applied, so the penalty can be hidden by it: a chance of -30 becomes
  // -5 and is then raised to the floor.
  if (player->weapon_unsuitable || player->launcher_unsuitable) chance += 25;
  chance = std::max(chance, minimum);
  // Stun comes after the floor, so it counts in full even for the easiest spell: a floor of 5
  // becomes 20, or 30 when the stun level is above 50.
  if (player->stun_level > 50) {
    chance += 25;
  } else if (player->stun_level) {
    chance += 15;
  }
  // The cap leaves a caster with a realm 5 chances in 100, since casting compares this number with
  // a roll of 0-99.
  return std::min(chance, 95);
}

bool spell_is_usable(int spell, bool known) {
  // An empty slot's -1 is refused here, which lets cmd_study pass spell_in_book's result on
  // without a check of its own.
  if (spell < 0 || spell >= PLAYER_SPELL_COUNT) return false;
  if (player_class_record().spells[spell].level > player->char_level) return false;
  const uint8_t state = player->spell_state[spell];
  if (state & SPELL_FORGOTTEN) return false;
  // The bit test is turned into a bool before the comparison, because the raw mask value need not
  // be 1.
  return ((state & SPELL_LEARNED) != 0) == known;
}

// Takes count + 2 rows: the headings on row, one spell per row below, and a blank line at the end
// that sets the list off from what lies under it.
void print_spell_list(const int *spells, int count, int row, int col) {
  print_line("", row, col);
  put_text("名前", row, col + 5);
  put_text("Lv   MP 失率 効果", row, col + 35);
  char line[160];
  for (int k = 0; k < count; k++) {
    const int spell = spells[k];
    const class_spell &s = player_class_record().spells[spell];
    const char letter = static_cast<char>('a' + k);
    // An unreadable spell still takes its row and letter; leaving it out would shift the later
    // letters away from their positions in the array.
    if (s.level >= SPELL_NEVER_LEARNED) {
      format_bounded(line, sizeof line, "  %c) %-30s", letter, "(判読不能)");
      print_colored_line(COLOR_L_DARK, line, row + 1 + k, col);
      continue;
    }
    const char *note = "";
    uint8_t color = COLOR_WHITE;
    // The note may point into build_spell_info's static buffer, so it must be formatted into the
    // line before the next spell is looked up.
    spell_note(spell, &note, &color);
    format_bounded(line, sizeof line, "  %c) %-30s%2d %4d %3d%%%s", letter, spell_name_text(realm_tval(), spell),
                   s.level, s.mana, spell_failure_chance(spell), note);
    print_colored_line(color, line, row + 1 + k, col);
  }
  print_line("", row + 1 + count, col);
}

int choose_spell_from_book(int book_sval, const char *verb, bool known) {
  int spells[SPELLS_IN_BOOK];
  const int count = book_spells(book_sval, spells);

  int repeated = 0;
  // The repeat buffer holds the spell number pushed at the end of this function, not a letter. One
  // that can no longer be used is rewound and the player is asked instead.
  if (pull_repeat_key(&repeated)) {
    if (spell_is_usable(repeated, known)) return repeated;
    rewind_repeat_buffer();
  }

  bool any_usable = false;
  for (int k = 0; k < count; k++)
    if (spell_is_usable(spells[k], known)) any_usable = true;
  // Leaving here also covers an empty book: with a count of 0 the prompt's last letter, 'a' +
  // count - 1, would come before 'a'.
  if (!any_usable) return -2;

  char stem[64];
  conjugate_verb(verb, stem, sizeof stem, CONTINUATIVE);
  char prompt[200];
  format_bounded(prompt, sizeof prompt, "(%^s %c-%c, '*'で一覧, ESCで中断) どの%sを%^sますか? ", noun(), 'a',
                 'a' + count - 1, noun(), stem);

  // Tells whether a saved screen is waiting to be restored. The two lambdas keep saves and
  // restores in pairs, so the map comes back whichever way the loop ends.
  bool shown = false;
  auto show_list = [&] {
    save_screen();
    print_spell_list(spells, count, LIST_ROW, LIST_COLUMN);
    shown = true;
  };
  auto hide_list = [&] {
    restore_screen();
    shown = false;
  };
  if (is_option_on(OPT_ALWAYS_SHOW_LIST)) show_list();

  int chosen = -1;
  for (;;) {
    int key = 0;
    if (!prompt_for_key(prompt, &key)) break;
    if (key == ' ' || key == '*' || key == '?') {
      if (shown) {
        hide_list();
      } else {
        show_list();
      }
      continue;
    }
    // A capital letter asks for confirmation: 'C' is folded to 'c', giving position 2, and the
    // question then shows that spell's mana and failure chance.
    const bool confirm = key >= 'A' && key <= 'Z';
    if (confirm) key = key - 'A' + 'a';
    const int k = key - 'a';
    if (k < 0 || k >= count) {
      ring_bell_and_flush("無効なキーです！");
      continue;
    }
    const int spell = spells[k];
    // The list shows the whole book, including spells of too high a level or in the wrong state,
    // so the pick is tested again and a refusal asks once more.
    if (!spell_is_usable(spell, known)) {
      print_message_format("その%sを%sことはできません。", noun(), verb);
      ring_bell_and_flush(nullptr);
      continue;
    }
    if (confirm) {
      char question[200];
      const class_spell &s = player_class_record().spells[spell];
      format_bounded(question, sizeof question, "%s(MP%d, 失敗率%d%%)を%sますか? ",
                     spell_name_text(realm_tval(), spell), s.mana, spell_failure_chance(spell), stem);
      // Answering no goes back to the prompt, not out of the command.
      if (!ask_yes_no(question)) continue;
    }
    chosen = spell;
    break;
  }
  // Both the escape and the choice come through here, so the list is taken down before the
  // function returns.
  if (shown) hide_list();
  if (chosen < 0) return -1;
  // Pushed only once a spell is settled, so an escaped prompt leaves no spell in the repeat
  // buffer.
  push_repeat_key(chosen);
  return chosen;
}

void browse_book_spells(int book_sval) {
  const int kind = find_kind_by_tval_sval(realm_tval(), book_sval);
  if (kind) track_object_kind_recall(kind);
  // The pending updates run before the screen is saved, so that they are not drawn over the list.
  process_pending_updates();
  int spells[SPELLS_IN_BOOK];
  const int count = book_spells(book_sval, spells);
  save_screen();
  print_spell_list(spells, count, LIST_ROW, LIST_COLUMN);
  print_line("(読書) コマンド: ", 0, 0);
  const int key = read_key();
  // The key is handed on as the next command, so the player can act straight from the list; escape
  // becomes 0, which queues none.
  player->queued_command_key = static_cast<int16_t>(key == KEY_ESCAPE ? 0 : key);
  restore_screen();
}

void show_kind_in_subwindow(int kind) {
  int width = 0, height = 0;
  get_term_size(&width, &height);
  // The window is wiped before the kind is checked, so no tracked kind, or a kind table not yet
  // loaded, leaves it blank instead of showing the last object.
  for (int row = 0; row < height; row++) erase_term_span(0, row, width);
  if (kind <= 0 || !object_kind_array) return;
  object_record object{};
  init_object_from_kind(&object, kind);
  char name[OBJECT_NAME_SIZE];
  build_object_name_fully_known(name, sizeof name, &object, true, OBJECT_NAME_FULL);
  put_text(name, 0, 0);
  // The tval must match because print_spell_list reads the player's own class record; a book of
  // the other realm shows its name alone.
  if (object.tval != realm_tval()) return;
  int spells[SPELLS_IN_BOOK];
  const int count = book_spells(object.sval, spells);
  print_spell_list(spells, count, 2, 0);
}
