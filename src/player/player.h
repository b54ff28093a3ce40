// The character's record: one static instance that the global `player` points at. It holds
// who the character is, where it stands, its stats, hit points and mana, every timed effect,
// the command being executed, the game-state flags, the four pending-work words and every
// value derived from race, class, equipment, stats and timed effects.
//
// Derived values change only through the pending-work processors (pending_work.h): code that
// changes something they depend on requests an update, redraw or window bit and never
// recomputes at the point of change. Timed counters change only through their setters
// (timed_effects.h).
//
// Including this header also gives the pending-work bits and processors, and the timed-effect
// setters and experience routines, which almost every user of the record needs.
#pragma once

#include <cstdint>

// The six stats, in the order of every stat array.
enum player_stat_number {
  STAT_STR = 0,
  STAT_INT = 1,
  STAT_WIS = 2,
  STAT_DEX = 3,
  STAT_CON = 4,
  STAT_CHR = 5,
};
constexpr int PLAYER_STAT_COUNT = 6;

constexpr int PLAYER_SPELL_COUNT = 65;
constexpr int PLAYER_MAX_LEVEL = 50;
constexpr uint8_t SPELL_ORDER_EMPTY = 99;

// Bits of a `spell_state` entry.
constexpr uint8_t SPELL_LEARNED = 0x1;
constexpr uint8_t SPELL_CAST = 0x2;
constexpr uint8_t SPELL_FORGOTTEN = 0x4;

// Values of `noscore_bits`.
constexpr uint16_t NOSCORE_DEATH_CHEATED = 0x1;
constexpr uint16_t NOSCORE_WIZARD = 0x2;
constexpr uint16_t NOSCORE_DEBUG = 0x8;
constexpr uint16_t NOSCORE_BORG = 0xf0;

// Inventory slots (0-22 pack, 23 overflow, 24-35 equipment).
constexpr int INVENTORY_PACK_SLOTS = 23;
constexpr int SLOT_OVERFLOW = 23;
constexpr int SLOT_WEAPON = 24;
constexpr int SLOT_BOW = 25;
constexpr int SLOT_LEFT_RING = 26;
constexpr int SLOT_RIGHT_RING = 27;
constexpr int SLOT_NECK = 28;
constexpr int SLOT_LIGHT = 29;
constexpr int SLOT_BODY = 30;
constexpr int SLOT_CLOAK = 31;
constexpr int SLOT_SHIELD = 32;
constexpr int SLOT_HEAD = 33;
constexpr int SLOT_HANDS = 34;
constexpr int SLOT_FEET = 35;
constexpr int INVENTORY_SLOT_COUNT = 36;

// The 40 ability flags, in record order (see the field list of player_record).
constexpr int PLAYER_ABILITY_COUNT = 40;

struct player_record {
  int16_t row, col;  // grid of the player
  uint8_t sex;       // 0 female, 1 male
  uint8_t race;      // player race index
  uint8_t player_class;
  uint8_t hit_die;      // race hit die + class hit die
  int16_t exp_factor;   // race + class experience percent
  int16_t age, height, body_weight, social_class;  // birth rolls (inches, pounds)
  uint16_t fame;        // guild fame
  int32_t gold;
  int16_t max_level_number;     // deepest level number reached
  int16_t level_number;         // current level number (0 = town)
  int16_t recall_level_number;  // where word of recall takes the player
  int16_t max_char_level, char_level;  // 1..50
  int32_t max_exp, exp;                // 0..99999999
  uint16_t exp_frac;                   // 1/65536
  int16_t max_hp, hp;
  uint16_t hp_frac;
  int16_t max_mana, mana;
  uint16_t mana_frac;
  int16_t stat_max[PLAYER_STAT_COUNT];  // undrained base stats, 3..18/220 (18/xx = 18 + xx)
  int16_t stat_cur[PLAYER_STAT_COUNT];  // current base stats (lower when drained)

  // Timed effects, in this order.
  int16_t haste_turns, slow_turns, blind_turns, paralyzed_turns, confused_turns, afraid_turns,
      hallucination_turns, poisoned_turns, cut_level, stun_level, protection_from_evil_turns,
      invulnerable_turns, hero_turns, berserk_turns, shield_turns, blessed_turns,
      see_invisible_turns, infravision_turns, acid_resist_turns, electricity_resist_turns,
      fire_resist_turns, cold_resist_turns, poison_resist_turns;

  int16_t recall_turns;  // word of recall countdown (0 = inactive)
  int16_t energy;
  int16_t food;          // 0..20000
  uint8_t confusing_hands;  // flag: the next melee hit confuses
  uint8_t search_mode;      // flag
  int16_t base_noise;       // noise the player makes per turn
  uint8_t spell_state[PLAYER_SPELL_COUNT];  // SPELL_LEARNED, SPELL_CAST, SPELL_FORGOTTEN
  uint8_t spell_order[PLAYER_SPELL_COUNT];  // spells in the order learned; 99 = empty
  int16_t hp_per_level[PLAYER_MAX_LEVEL];   // cumulative rolled hit points (entry L-1: level L)
  char died_from[80];
  char history[250];
  uint16_t winner;
  uint16_t reserved_word;  // kept in the savefile, never set
  uint16_t noscore_bits;   // NOSCORE_*
  uint8_t is_dead, wizard, playing, leaving;  // flags
  int16_t create_stair_terrain;  // connected stair to build on arrival (80-83, 0 none)
  int16_t panel_row, panel_col;  // top-left grid of the map panel
  uint8_t level_height, level_width;
  int32_t total_weight;          // inventory weight in tenth pounds
  int16_t pack_count, equipment_count;
  int16_t target_state, target_monster, target_row, target_col;
  int16_t health_monster;  // monster whose health bar is shown
  int16_t recall_race;     // monster race shown in the recall sub-window
  int16_t recall_kind;     // object kind shown in the object sub-window
  int16_t energy_used;     // energy the current command used
  int16_t resting;         // rest count (-1, -2 rest modes)
  int16_t running;         // nonzero while running
  int16_t run_direction, run_previous_direction;
  uint8_t run_open_area, run_break_right, run_break_left;  // flags
  int16_t command_key, command_argument, command_repeat, command_direction;
  int16_t item_list_shown, item_list_mode;
  int16_t queued_command_key;  // command key to run next (0 none)
  int16_t spells_to_learn;
  uint8_t armor_hampers_casting, gloves_hamper_casting, weapon_too_heavy, launcher_too_heavy,
      weapon_unsuitable, launcher_unsuitable;  // flags
  int16_t light_radius;
  uint32_t pending_notice_flags, pending_update_flags, pending_redraw_flags,
      pending_window_flags;
  int16_t stat_shown[PLAYER_STAT_COUNT];  // current stats with all bonuses
  int16_t stat_top[PLAYER_STAT_COUNT];    // maximal stats with all bonuses
  int16_t stat_bonus[PLAYER_STAT_COUNT];  // stat bonuses from equipment
  int16_t stat_index[PLAYER_STAT_COUNT];  // 0..37, index of stat_shown into the stat tables

  // The ability flags (40, in this order).
  uint8_t immune_acid, immune_electricity, immune_fire, immune_cold, immune_poison;
  uint8_t resist_acid, resist_electricity, resist_fire, resist_cold, resist_poison,
      resist_fear, resist_light, resist_dark, resist_blindness, resist_confusion,
      resist_sound, resist_shards, resist_nexus, resist_nether, resist_chaos,
      resist_disenchantment;
  uint8_t sustain_str, sustain_int, sustain_wis, sustain_dex, sustain_con, sustain_chr;
  uint8_t slow_digestion, feather_fall, glowing, regeneration, telepathy, see_invisible,
      free_action, hold_life, impact, aggravation, random_teleportation, experience_drain,
      blessed_weapon;

  int16_t shown_to_hit, shown_to_dam, shown_to_ac, shown_ac;  // as known to the player
  int16_t to_hit, to_dam, to_ac, base_ac;                     // true values
  int16_t infravision;
  int16_t skill_disarm, skill_device, skill_save, skill_stealth, skill_search,
      skill_perception, skill_melee, skill_missile, skill_throw, skill_digging;
  int16_t blows;  // melee blows per turn
  int16_t shots;  // missile shots per turn
  uint8_t ammo_multiplier;
  uint8_t ammo_tval;  // 16 shots, 17 arrows, 18 bolts, 0 none
  int16_t speed;      // 0..199, 110 normal
  uint8_t vulnerability;
  uint16_t quest_level;  // level number of the active guild quest
};

extern player_record *player;

// The ability flag at position n (0..39, in record order).
uint8_t &player_ability_flag(int n);

// The sex table: English title, Japanese title, winner's title.
struct player_sex_entry {
  const char *title_en;
  const char *title_jp;
  const char *winner;
};
extern const player_sex_entry player_sex_table[2];

// Raised by the level set-up around its full recalculation (defined with the record, since
// the recalculations read it): while nonzero the bonus and mana recalculations print no
// change messages and the spell recalculation does nothing.
extern int16_t quiet_recalc_count;

// Set by check_experience_level around the pending work it runs after a level gain: while
// set, increases of the maximum hit points and mana are announced.
extern bool level_up_flag;

#include "player/pending_work.h"
#include "player/timed_effects.h"
