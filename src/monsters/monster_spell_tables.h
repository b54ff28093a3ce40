// The fixed tables of monster spells, numbered 96-223 (bit b of spell word w, 4-7, is spell
// 96 + 32 (w - 4) + b): what each costs and how its damage is rolled, and how the spell choice
// rates it.
#pragma once

#include <cstdint>

constexpr int MONSTER_SPELL_FIRST = 96;
constexpr int MONSTER_SPELL_LAST = 223;
constexpr int MONSTER_SPELL_COUNT = 128;

// Spell numbers the code names.
enum monster_spell_number : int {
  MS_SHRIEK = 96, MS_LASH = 97, MS_BOULDER = 98, MS_SHOT = 99, MS_ARROW = 100, MS_BOLT = 101,
  MS_MISSL = 102, MS_PMISSL = 103,
  MS_BRTH_ACID = 104, MS_BRTH_FIRE = 106, MS_BRTH_MANA = 124,
  MS_BALL_ACID = 128, MS_BALL_ELEC = 129, MS_BALL_FIRE = 130, MS_BALL_COLD = 131, MS_BALL_POIS = 132,
  MS_BALL_LITE = 133, MS_BALL_DARK = 134, MS_BALL_CONFU = 135, MS_BALL_SOUND = 136, MS_BALL_SHARD = 137,
  MS_BALL_STORM = 139, MS_BALL_NETHR = 140, MS_BALL_CHAOS = 141, MS_BALL_MANA = 142, MS_BALL_WATER = 143,
  MS_BOLT_ACID = 144, MS_BOLT_ELEC = 145, MS_BOLT_FIRE = 146, MS_BOLT_COLD = 147, MS_BOLT_POIS = 148,
  MS_BOLT_PLAS = 149, MS_BOLT_ICE = 150, MS_BOLT_WATER = 151, MS_BOLT_NETHR = 152, MS_BOLT_MANA = 153,
  MS_BEAM_ELEC = 155, MS_BEAM_ICE = 156, MS_BEAM_NETHR = 157, MS_HOLY_ORB = 159,
  MS_HASTE = 160, MS_ADD_MANA = 161, MS_HEAL = 162, MS_CURE = 163, MS_BLINK = 164, MS_TPORT = 165,
  MS_TELE_SELF_TO = 167, MS_TELE_TO = 168, MS_TELE_AWAY = 169, MS_TELE_LEVEL = 170,
  MS_DARKNESS = 172, MS_TRAPS = 173, MS_FORGET = 174, MS_DRAIN_MANA = 175,
  MS_MIND_BLAST = 178, MS_BRAIN_SMASH = 179, MS_WOUND = 180, MS_HUNGER = 185,
  MS_SCARE = 187, MS_BLIND = 188, MS_CONF = 189, MS_SLOW = 190, MS_HOLD = 191,
  MS_S_KIN = 192, MS_S_MONSTER = 195, MS_S_MONSTERS = 196, MS_S_ANT = 200, MS_S_SPIDER = 201,
  MS_S_HOUND = 202, MS_S_ANIMAL = 203, MS_S_HYDRA = 204, MS_S_THIEF = 206, MS_S_TROLL_TRIO = 207,
  MS_S_AINU = 209, MS_S_DRAGON = 212, MS_S_HI_DRAGON = 213, MS_S_DEMON = 216, MS_S_HI_DEMON = 217,
  MS_S_UNIQUE = 219, MS_S_HI_UNIQUE = 220, MS_S_UNDEAD = 221, MS_S_HI_UNDEAD = 222, MS_S_WRAITH = 223,
};

// How the spell choice rates a spell: a base value, weights for the free room, the hurt, the
// lack of mana, the need to escape and the closeness, the defence kind that discounts it and
// the percentage kept per grid beyond a range (not applied).
struct monster_spell_weight_row {
  uint8_t base, room, hurt, mana, escape, close, defence, kept;
};
extern const monster_spell_weight_row monster_spell_weights[MONSTER_SPELL_COUNT];

// What a spell costs and how its damage is rolled (the fifth byte repeats the spread).
struct monster_spell_info_row {
  uint8_t mana, multiplier, divisor, spread, spread_copy;
};
extern const monster_spell_info_row monster_spell_info[MONSTER_SPELL_COUNT];

// The rows of a spell (96-223).
inline const monster_spell_weight_row &spell_weights(int spell) {
  return monster_spell_weights[spell - MONSTER_SPELL_FIRST];
}
inline const monster_spell_info_row &spell_info(int spell) { return monster_spell_info[spell - MONSTER_SPELL_FIRST]; }
