// What acid, electricity, fire, cold, disease, disenchantment and nexus do to the player and
// to what the player carries (the stat changes they share are in player_stats.h). Every
// elemental wound of the player goes through these routines, which
// apply the immunities and resistances themselves.
#pragma once

struct object_record;

// Object classes that acid or fire can destroy (floor and pack alike).
bool object_hurt_by_acid(const object_record *object);
bool object_hurt_by_fire(const object_record *object);

// The pack filters: the class test and the object's own protection (its IGNORE flag).
bool pack_item_hurt_by_acid(const object_record *object);
bool pack_item_hurt_by_electricity(const object_record *object);
bool pack_item_hurt_by_fire(const object_record *object);
bool pack_item_hurt_by_cold(const object_record *object);

// Each item of each non-artifact pack stack that passes the filter is destroyed with chance
// percent in 125 (208 for rods; more rarely when doubly resisted); the number destroyed.
int destroy_pack_items(bool (*filter)(const object_record *), int percent, bool doubly_resisted);
// Every non-artifact cursed pack stack goes whole with chance percent in 100.
void destroy_cursed_pack_items(int percent);
// Acid eats at a random worn armor piece; true when one took the hit (protected or not).
bool damage_armor_by_acid();

// Elemental wounds: nothing with immunity or below 1 damage; each resistance divides by 3;
// then the damage is dealt and the pack is hit.
void acid_damage_player(int damage, const char *killer);
void electricity_damage_player(int damage, const char *killer);
void fire_damage_player(int damage, const char *killer);
void cold_damage_player(int damage, const char *killer);

// A disease of the severity, adjusted by the player's constitution (the adjusted severity is
// returned): poison and random stat drains.
int infect_player(int damage);
// A random worn weapon or armor piece loses its bonuses; true when a piece was hit.
bool disenchant_equipment();
// Nexus: a teleport (away, next to the attacker, through the floor) or rerolled hit points.
// attacker is the monster's index (0 none).
void apply_nexus_to_player(int attacker, bool own_level_teleport);
// The player's charisma bonus against the saving throw of the monster on a grid.
int charisma_bonus_against_monster(int y, int x);
