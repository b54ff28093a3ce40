// Making monsters: the one creation routine every new monster goes through, groups and
// escorts around a leader, random placement for populating a level, summoning by kind and
// breeding; and the small state changes other code applies to monsters: haste and slow
// timers, fear, pain messages and what a monster learns of the player's defences.
#pragma once

#include <cstdint>

// Summon kinds (the number summoning spells and traps pass).
enum summon_kind : int {
  SUMMON_ANY = 0,
  SUMMON_ANT = 11,
  SUMMON_SPIDER = 12,
  SUMMON_HOUND = 13,
  SUMMON_HYDRA = 14,
  SUMMON_ANGEL = 15,
  SUMMON_DEMON = 16,
  SUMMON_UNDEAD = 17,
  SUMMON_DRAGON = 18,
  SUMMON_HI_DEMON = 26,
  SUMMON_HI_UNDEAD = 27,
  SUMMON_HI_DRAGON = 28,
  SUMMON_WRAITH = 31,
  SUMMON_UNIQUE = 32,
  SUMMON_HI_UNIQUE = 33,
  SUMMON_KIN = 34,
  SUMMON_ANIMAL = 50,
  SUMMON_BROTHERS = 51,
  SUMMON_THIEF = 53,
};

// The kind of the summon in progress, and the summoner's data-file symbol for SUMMON_KIN.
extern int summon_type;
extern uint8_t summon_kin_symbol;

// Learned-defence bits (monster_record::learned_defences).
constexpr uint32_t DEFENCE_TEMP_ACID = 0x1;
constexpr uint32_t DEFENCE_TEMP_ELEC = 0x2;
constexpr uint32_t DEFENCE_TEMP_FIRE = 0x4;
constexpr uint32_t DEFENCE_TEMP_COLD = 0x8;
constexpr uint32_t DEFENCE_TEMP_POIS = 0x10;
constexpr uint32_t DEFENCE_SAVE_75 = 0x80;
constexpr uint32_t DEFENCE_SAVE_100 = 0x100;
constexpr uint32_t DEFENCE_FREE_ACTION = 0x200;
constexpr uint32_t DEFENCE_NO_MANA = 0x400;
constexpr uint32_t DEFENCE_IMMUNE_ACID = 0x800;
constexpr uint32_t DEFENCE_IMMUNE_ELEC = 0x1000;
constexpr uint32_t DEFENCE_IMMUNE_FIRE = 0x2000;
constexpr uint32_t DEFENCE_IMMUNE_COLD = 0x4000;
constexpr uint32_t DEFENCE_IMMUNE_POIS = 0x8000;
constexpr uint32_t DEFENCE_RESIST_ACID = 0x10000;
constexpr uint32_t DEFENCE_RESIST_ELEC = 0x20000;
constexpr uint32_t DEFENCE_RESIST_FIRE = 0x40000;
constexpr uint32_t DEFENCE_RESIST_COLD = 0x80000;
constexpr uint32_t DEFENCE_RESIST_POIS = 0x100000;
constexpr uint32_t DEFENCE_RESIST_FEAR = 0x200000;
constexpr uint32_t DEFENCE_RESIST_LIGHT = 0x400000;
constexpr uint32_t DEFENCE_RESIST_DARK = 0x800000;
constexpr uint32_t DEFENCE_RESIST_BLIND = 0x1000000;
constexpr uint32_t DEFENCE_RESIST_CONFUSION = 0x2000000;
constexpr uint32_t DEFENCE_RESIST_SOUND = 0x4000000;
constexpr uint32_t DEFENCE_RESIST_SHARDS = 0x8000000;
constexpr uint32_t DEFENCE_RESIST_NEXUS = 0x10000000;
constexpr uint32_t DEFENCE_RESIST_NETHER = 0x20000000;
constexpr uint32_t DEFENCE_RESIST_CHAOS = 0x40000000;
constexpr uint32_t DEFENCE_RESIST_DISENCHANT = 0x80000000;

// A new monster of the race on the grid, with every rule of where it may stand and which
// races may appear; false when refused.
bool create_monster_on_grid(int y, int x, int race, bool asleep);
// More of the race around a leader's grid (the leader counts as one of size); members add
// nothing to the level rating.
void place_race_group_around(int size, int y, int x, int race, bool asleep);
// Escorts of the leader's symbol around its grid.
void place_escorts(int leader_race, int y, int x, bool asleep);
// The monster, and with company its group or escorts.
bool place_monster_with_company(int y, int x, int race, bool asleep, bool with_company);
// A random race for the monster generation level on the grid.
bool place_random_monster_at(int y, int x, bool asleep, bool with_company);
// A random monster with company on empty floor farther than distance from the player.
bool place_random_monster_away_from_player(int distance, bool asleep);
// A monster of the summon kind drawn for level, awake with company, next to the grid.
bool summon_monster_near(int y, int x, int level, int kind);
// The monster's race on a random open neighbour of its grid, awake.
bool breed_monster(int m);
// Whether a race answers a summon of the kind (never a player ghost).
bool race_answers_summon(int race, int kind);

// Timers with their messages; the speed follows when hasted or slowed starts or stops.
void set_monster_haste_turns(int m, int turns, bool notify);
void set_monster_slow_turns(int m, int turns, bool notify);
// Fear (none for a NO_FEAR race); run_far makes a frightened monster keep far away.
void set_monster_fear_turns(int m, int turns, bool run_far);
// The message of how a monster takes a wound of damage points (hp already lowered).
void report_monster_pain(int m, int damage);
// The monster on the grid stops mimicking an object ("ミミックだ！" when announced).
void reveal_mimic(int y, int x, bool announce);
// What a monster learns of the player's defence against a kind of attack.
void monster_learn_player_resistance(int m, int defence_kind);
