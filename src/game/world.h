// World processing: once per game turn the noise fades; every tenth game turn the world's
// clocks run (quest expiry, store turnover, day and night in the town, wandering monsters,
// regeneration, digestion, poison and bleeding, every timed effect, light fuel, recharging,
// sensing, random teleportation, word of recall and the level feeling). Also the allocation
// changes made at a game start while the stores are open.
#pragma once

#include <cstdint>

struct object_record;

// Noise fades by this much a game turn, down to the player's own noise.
constexpr int NOISE_FADE_PER_TURN = 400;

// One call per game turn, after the monsters' turns.
void process_world();

// Raise hit points or mana by a rate (in 1/65536 of the maximum per step, plus a constant).
void regenerate_hit_points(int rate);
void regenerate_mana(int rate);
// Monster recovery of hit points and mana, every 100 game turns.
void regenerate_monsters();

// The food the player digests every 100 game turns.
int digestion_per_hundred_turns();

// One pass of sensing the inventory.
void sense_inventory();
// The pseudo-identification marks of heavy (101..109) and light (103..107) sensing.
int heavy_pseudo_id_mark(const object_record *object);
int light_pseudo_id_mark(const object_record *object);
// The "!!" notice of a recharged object.
void report_recharged(const object_record *object);

// At a game start with stores: kinds and egos marked IRONMAN_ONLY are never allocated, and
// the spells of such books can never be learned.
void forbid_ironman_only_kinds();
void forbid_ironman_only_egos();
