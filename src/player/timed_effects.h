// Timed effects, food and experience. Every change of a timed counter goes through its
// setter, which clamps the value (0..10000, food 0..20000), prints the message of a change of
// state, interrupts the player when `disturb_state` is on and requests the recalculations and
// redraws that depend on it. Experience changes go through gain_experience and
// lose_experience, which keep the character level in step.
#pragma once

#include <cstdint>

constexpr int TIMED_EFFECT_MAX = 10000;
constexpr int FOOD_MAX = 20000;
constexpr int32_t EXPERIENCE_MAX = 99999999;

// Each setter takes the new value and returns true when the state changed in a way that was
// noticed.
bool set_blind_turns(int32_t value);
bool set_confused_turns(int32_t value);
bool set_poisoned_turns(int32_t value);
bool set_afraid_turns(int32_t value);
bool set_paralyzed_turns(int32_t value);
bool set_hallucination_turns(int32_t value);
bool set_haste_turns(int32_t value);
bool set_slow_turns(int32_t value);
bool set_shield_turns(int32_t value);
bool set_blessed_turns(int32_t value);
bool set_hero_turns(int32_t value);
bool set_berserk_turns(int32_t value);
bool set_protection_from_evil_turns(int32_t value);
bool set_invulnerable_turns(int32_t value);
bool set_see_invisible_turns(int32_t value);
bool set_infravision_turns(int32_t value);
bool set_acid_resist_turns(int32_t value);
bool set_electricity_resist_turns(int32_t value);
bool set_fire_resist_turns(int32_t value);
bool set_cold_resist_turns(int32_t value);
bool set_poison_resist_turns(int32_t value);
bool set_stun_level(int32_t value);
bool set_cut_level(int32_t value);
bool set_food_level(int32_t value);

// Grades of the graded counters.
int stun_grade(int stun);  // 0 none, 1 for 1..50, 2 for 51..100, 3 above 100
int cut_grade(int cut);    // 0 none .. 7 above 1000
int food_grade(int food);  // 0 fainting, 1 weak, 2 hungry, 3 normal, 4 full, 5 gorged

// True when the player resists neither confusion nor chaos.
bool player_can_be_confused();

// Full hit points and mana, and an end to blindness, confusion, poison, fear, paralysis,
// hallucination, stun and cuts (the debug cure and a cheated death).
void restore_health_and_cure_ailments();

// --- Experience ----------------------------------------------------------------------------

// The experience needed for character level (2..50) with the player's experience factor.
int32_t experience_for_level(int level);
// Clamps the experience and adjusts the character level (and its maximum) to it.
void check_experience_level();
// Adds experience; a drained character's maximum also grows by a tenth of the amount.
void gain_experience(int32_t amount);
// Removes experience (never below 0).
void lose_experience(int32_t amount);
