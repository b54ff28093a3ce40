// Small state changes of a monster: haste and slow timers, fear, pain messages and what it
// learns of the player's defences.
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "dungeon/grid.h"
#include "dungeon/map_display.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "monsters/place_monster.h"
#include "player/player.h"
#include "support/random.h"

// Prints a message about a monster: format holds one "%s", its name.
static void monster_message(int m, const char *format) {
  char name[160];
  monster_name_for_message(name, sizeof(name), m);
  print_message_format(format, name);
}

// Keeps a timer within its 16-bit field: negative counts become 0, which means off, and 40000
// becomes 32767.
static int16_t clamp_turns(int turns) {
  if (turns < 0) return 0;
  return static_cast<int16_t>(turns > 32767 ? 32767 : turns);
}

// One timer that changes the speed when it starts or stops.
static void set_speed_timer(int m, int16_t monster_record::*timer, int turns, bool notify, const char *starts,
                            const char *stops) {
  monster_record *monster = live_monster(m);
  if (!monster) return;
  // Only a change between off and on matters. Raising a running timer from 10 to 30 stores the new
  // count but prints nothing and leaves the speed alone.
  bool was_on = monster->*timer != 0;
  monster->*timer = clamp_turns(turns);
  bool now_on = monster->*timer != 0;
  if (was_on == now_on) return;
  if (notify) monster_message(m, now_on ? starts : stops);
  // Comes after the new timer value is stored, so that the speed is worked out from it. The
  // monster is named by its grid here, not by its index.
  recompute_monster_speed(monster->row, monster->col);
}

// The field is passed as a pointer to member, so haste and slowness follow identical rules. The
// count given replaces the old one; callers that want to extend it add the present turns
// themselves.
void set_monster_haste_turns(int m, int turns, bool notify) {
  set_speed_timer(m, &monster_record::haste_turns, turns, notify, "%^sの動きが速くなった。", "%^sはもう速くない。");
}

void set_monster_slow_turns(int m, int turns, bool notify) {
  set_speed_timer(m, &monster_record::slow_turns, turns, notify, "%^sの動きが遅くなった。", "%^sはもう遅くない。");
}

// Sets the fear outright and with it the distance the monster keeps. Passing 0 ends both.
void set_monster_fear_turns(int m, int turns, bool run_far) {
  monster_record *monster = live_monster(m);
  if (!monster) return;
  // A fearless race has its count forced to 0 rather than being skipped, so any fear already
  // stored is cleared too.
  if (monster_race_array[monster->race].flags[2] & RF3_NO_FEAR) turns = 0;
  // Fear is held in one byte: 300 turns become 255 and negative counts become 0.
  monster->fear = static_cast<uint8_t>(turns < 0 ? 0 : turns > 255 ? 255 : turns);
  // A frightened monster without run_far gets 0 as well, so an earlier wish to keep far away is
  // dropped.
  monster->min_range = (monster->fear && run_far) ? 100 : 0;
}

// --- Pain ---------------------------------------------------------------------------------

namespace {

struct pain_row {
  const char *symbols;  // data-file symbols of the row (null: any other)
  // Ordered from a scratch to near death; the band worked out in report_monster_pain is the index.
  const char *texts[7];
};

// Searched from the top, first match wins. The row with null symbols ends the search and is also
// the fallback, so it must stay last; new rows go before it.
const pain_row pain_rows[] = {
    {"ejmvQ",
     {"%^sはほとんど気にとめていない。", "%^sはしり込みした。", "%^sは縮こまった。", "%^sは痛みに震えた。",
      "%^sは身もだえした。", "%^sは苦痛で身もだえした。", "%^sはぐにゃぐにゃと痙攣した。"}},
    {"CZ",
     {"%^sは攻撃に肩をすくめた。", "%^sは痛みでうなった。", "%^sは痛みでキャンキャン吠えた。",
      "%^sは痛みで鳴きわめいた。", "%^sは苦痛のあまり鳴きわめいた。", "%^sは苦痛でもだえ苦しんだ。",
      "%^sは弱々しく吠えた。"}},
    {"cJR",
     {"%^sはほとんど気にとめていない。", "%^sはシューシューと音を出した。", "%^sは怒って尾を立てた。",
      "%^sは激しくシューシューと音を出した。", "%^sは身もだえした。", "%^sは苦痛でもだえ苦しんだ。",
      "%^sはぐにゃぐにゃと痙攣した。"}},
    {"f",
     {"%^sは攻撃に肩をすくめた。", "%^sは歯をむいた。", "%^sは怒ってうなり声をあげた。",
      "%^sは痛みでシャーと威嚇した。", "%^sは痛みでミーミー鳴いた。", "%^s苦痛のあまりシャーと声をあげた",
      "%^sは哀れにもミーミー鳴いた。"}},
    {"alFIKS",
     {"%^sは攻撃を気にとめていない。", "%^sは怒って低い音を発した。", "%^sは走り回った。",
      "%^sは痛みでひくひく動いた。", "%^sは痛みで痙攣した。", "%^s苦痛のあまり痙攣した。",
      "%^sは弱々しく痙攣した。"}},
    {"B",
     {"%^sは攻撃に肩をすくめた。", "%^sは怒って羽ばたいた。", "%^sは痛みに鳴き声をあげた。",
      "%^sは痛みでぎゃあぎゃあ鳴いた。", "%^sは苦痛のあまりさえずった。", "%^sはばたばたと飛び回った。",
      "%^sは弱々しくさえずった。"}},
    {"s",
     {"%^sは攻撃を気にとめていない。", "%^sはぴくぴく動いた。", "%^sはカタカタ音を立てた。",
      "%^sはカチャカチャ音を立てた。", "%^sはぐらついた。", "%^sはよろめいた。", "%^sは崩れた。"}},
    {"z",
     {"%^sは攻撃を気にとめていない。", "%^sは唸った。", "%^sはぴくぴく動いた。", "%^sはうめいた。",
      "%^sはうめき声をあげた。", "%^sは躊躇した。", "%^sはよろめいた。"}},
    {"XMbqrt",
     {"%^sは攻撃を気にとめていない。", "%^sは痛みでうなった。", "%^sは痛みで叫んだ。", "%^sは痛みで絶叫した。",
      "%^sは苦痛のあまり絶叫した。", "%^sは苦痛でもだえ苦しんだ。", "%^sは弱々しく叫んだ。"}},
    {nullptr,
     {"%^sは攻撃に肩をすくめた。", "%^sは痛みでうなった。", "%^sは痛みで叫んだ。", "%^sは痛みで絶叫した。",
      "%^sは苦痛のあまり絶叫した。", "%^sは苦痛でもだえ苦しんだ。", "%^sは弱々しく叫んだ。"}},
};
// Index of the \"cJR\" row above, used for races flagged RF1_CHAR_MIMIC. It has to change if rows
// are inserted or moved ahead of that one.
constexpr int MIMIC_PAIN_ROW = 2;

// Needs a real string; the search loop stops before the null row, so that one is not passed in.
bool symbol_in(const char *symbols, int symbol) {
  for (const char *s = symbols; *s; s++)
    if (*s == symbol) return true;
  return false;
}

}  // namespace

// Meant to be called after the damage was taken off: damage plus the remaining hit points rebuilds
// what the monster had before the blow.
void report_monster_pain(int m, int damage) {
  const monster_record *monster = live_monster(m);
  if (!monster) return;
  if (damage == 0) {
    monster_message(m, "%^sはダメージを受けていない。");
    return;
  }
  int divisor = damage + monster->hp;
  if (divisor <= 0) return;  // nothing left to describe
  // The share of hit points left. With 30 remaining after a blow of 70 it is 30 * 100 / 100 = 30,
  // which is band 4 below.
  long percent = static_cast<long>(monster->hp) * 100 / divisor;
  // The limits are exclusive, so exactly 95 is already band 1. Negative hit points give a negative
  // share and land in band 6.
  int band = percent > 95 ? 0 : percent > 75 ? 1 : percent > 50 ? 2 : percent > 35 ? 3 : percent > 20 ? 4 : percent > 10 ? 5 : 6;
  const monster_race &race = monster_race_array[monster->race];
  const pain_row *row = nullptr;
  for (int i = 0; pain_rows[i].symbols; i++) {
    // Symbols in the two rows ahead of the mimic row still win for a flagged race; any other
    // symbol stops at that row and the later ones are not looked at.
    if (symbol_in(pain_rows[i].symbols, race.default_char) ||
        (i == MIMIC_PAIN_ROW && (race.flags[0] & RF1_CHAR_MIMIC))) {
      row = &pain_rows[i];
      break;
    }
  }
  if (!row) row = &pain_rows[sizeof(pain_rows) / sizeof(pain_rows[0]) - 1];
  monster_message(m, row->texts[band]);
}

// --- Learning the player's defences -------------------------------------------------------

namespace {

// Sets the bit when the player has the defence and clears it when not.
void update_bit(monster_record *monster, uint32_t bit, bool has) {
  if (has) {
    monster->learned_defences |= bit;
  } else {
    monster->learned_defences &= ~bit;
  }
}

// Adds knowledge without taking any back: a bit learned earlier stays although the player no
// longer has the defence. It has the signature of update_bit so that update_saves can use either.
void set_only_bit(monster_record *monster, uint32_t bit, bool has) {
  if (has) monster->learned_defences |= bit;
}

// Two thresholds, two bits: a skill of 80 sets the first and not the second. With set_only, a
// second bit learned earlier is left standing; otherwise it is cleared.
void update_saves(monster_record *monster, bool set_only) {
  void (*apply)(monster_record *, uint32_t, bool) = set_only ? set_only_bit : update_bit;
  apply(monster, DEFENCE_SAVE_75, player->skill_save >= 75);
  apply(monster, DEFENCE_SAVE_100, player->skill_save >= 100);
}

// Immunity, the temporary timer and lasting resistance are recorded separately, so when the timer
// has run out the next lesson clears only its own bit.
void update_element(monster_record *monster, uint32_t immune_bit, uint8_t immune, uint32_t temp_bit, int16_t temp,
                    uint32_t resist_bit, uint8_t resist) {
  update_bit(monster, immune_bit, immune != 0);
  update_bit(monster, temp_bit, temp != 0);
  update_bit(monster, resist_bit, resist != 0);
}

}  // namespace

// Copies the player's present state for one kind of attack into the monster's memory. Kinds not
// listed in the switch teach nothing.
void monster_learn_player_resistance(int m, int defence_kind) {
  monster_record *monster = live_monster(m);
  if (!monster) return;
  const monster_race &race = monster_race_array[monster->race];
  if (race.flags[1] & RF2_STUPID) return;
  // A smart race learns at every call and skips the roll; the others, unless stupid, learn half
  // the time.
  if (!(race.flags[1] & RF2_SMART) && random_below(100) >= 50) return;
  const player_record &p = *player;
  switch (defence_kind) {
    case 14: update_bit(monster, DEFENCE_FREE_ACTION, p.free_action); break;
    // Looks at the maximum, so a player who has merely spent all mana is not marked as having
    // none.
    case 15: update_bit(monster, DEFENCE_NO_MANA, p.max_mana == 0); break;
    case 16:
      update_element(monster, DEFENCE_IMMUNE_ACID, p.immune_acid, DEFENCE_TEMP_ACID, p.acid_resist_turns,
                     DEFENCE_RESIST_ACID, p.resist_acid);
      break;
    case 17:
      update_element(monster, DEFENCE_IMMUNE_ELEC, p.immune_electricity, DEFENCE_TEMP_ELEC,
                     p.electricity_resist_turns, DEFENCE_RESIST_ELEC, p.resist_electricity);
      break;
    case 18:
      update_element(monster, DEFENCE_IMMUNE_FIRE, p.immune_fire, DEFENCE_TEMP_FIRE, p.fire_resist_turns,
                     DEFENCE_RESIST_FIRE, p.resist_fire);
      break;
    case 19:
      update_element(monster, DEFENCE_IMMUNE_COLD, p.immune_cold, DEFENCE_TEMP_COLD, p.cold_resist_turns,
                     DEFENCE_RESIST_COLD, p.resist_cold);
      break;
    case 20:
    case 41:
      update_element(monster, DEFENCE_IMMUNE_POIS, p.immune_poison, DEFENCE_TEMP_POIS, p.poison_resist_turns,
                     DEFENCE_RESIST_POIS, p.resist_poison);
      break;
    case 21:
      // Both saving-throw bits are brought up to date in either direction, unlike in kinds 45 to
      // 48, where they can only be added.
      update_saves(monster, false);
      update_bit(monster, DEFENCE_RESIST_FEAR, p.resist_fear);
      break;
    case 22:
      update_bit(monster, DEFENCE_RESIST_LIGHT, p.resist_light);
      update_bit(monster, DEFENCE_RESIST_BLIND, p.resist_blindness);
      break;
    case 23:
      update_bit(monster, DEFENCE_RESIST_DARK, p.resist_dark);
      update_bit(monster, DEFENCE_RESIST_BLIND, p.resist_blindness);
      break;
    case 24: update_bit(monster, DEFENCE_RESIST_BLIND, p.resist_blindness); break;
    case 25: update_bit(monster, DEFENCE_RESIST_CONFUSION, p.resist_confusion); break;
    case 26:
    case 43:
    case 44: update_bit(monster, DEFENCE_RESIST_SOUND, p.resist_sound); break;
    case 27: update_bit(monster, DEFENCE_RESIST_SHARDS, p.resist_shards); break;
    case 28: update_bit(monster, DEFENCE_RESIST_NEXUS, p.resist_nexus); break;
    case 29: update_bit(monster, DEFENCE_RESIST_NETHER, p.resist_nether); break;
    case 30:
      // One attack of this kind teaches about three separate resistances, and each may be set or
      // cleared.
      update_bit(monster, DEFENCE_RESIST_CHAOS, p.resist_chaos);
      update_bit(monster, DEFENCE_RESIST_NETHER, p.resist_nether);
      update_bit(monster, DEFENCE_RESIST_CONFUSION, p.resist_confusion);
      break;
    case 31: update_bit(monster, DEFENCE_RESIST_DISENCHANT, p.resist_disenchantment); break;
    case 39: update_saves(monster, false); break;
    case 42:
      update_element(monster, DEFENCE_IMMUNE_COLD, p.immune_cold, DEFENCE_TEMP_COLD, p.cold_resist_turns,
                     DEFENCE_RESIST_COLD, p.resist_cold);
      update_bit(monster, DEFENCE_RESIST_SOUND, p.resist_sound);
      // Cold and sound above follow the player's present state, while shards can only be added
      // here; a stale shards bit is removed only by kind 27.
      set_only_bit(monster, DEFENCE_RESIST_SHARDS, p.resist_shards);
      break;
    case 45:
    case 46:
      update_bit(monster, DEFENCE_RESIST_SOUND, p.resist_sound);
      update_bit(monster, DEFENCE_RESIST_CONFUSION, p.resist_confusion);
      update_saves(monster, true);
      set_only_bit(monster, DEFENCE_RESIST_NEXUS, p.resist_nexus);
      break;
    case 47:
      update_saves(monster, true);
      set_only_bit(monster, DEFENCE_RESIST_NEXUS, p.resist_nexus);
      break;
    case 48:
      update_saves(monster, true);
      set_only_bit(monster, DEFENCE_RESIST_BLIND, p.resist_blindness);
      break;
    case 49:
      update_saves(monster, false);
      update_bit(monster, DEFENCE_RESIST_CONFUSION, p.resist_confusion);
      break;
    default: break;
  }
}

// --- Mimics -------------------------------------------------------------------------------

void reveal_mimic(int y, int x, bool announce) {
  // Bounds are checked before the grid arrays are read, and a grid without a live monster is left
  // alone.
  if (!grid_in_bounds(y, x)) return;
  monster_record *monster = live_monster(grid_monster[y][x]);
  if (!monster) return;
  // Cleared before the redraw at the end, which would otherwise still find the disguise in place.
  monster->mimic_kind = 0;
  monster->state &= ~MONSTER_STATE_MIMIC_REVEALED;
  if (announce) print_message("ミミックだ！");
  redraw_grid(y, x);
}
