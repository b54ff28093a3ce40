// A monster's melee against the player: up to four blows, each with a method (the message,
// whether it cuts or stuns) and an effect (what it does besides damage), hit rolls against
// the player's armor, criticals, theft, and what the player learns of the blows.
#pragma once

// Every blow of monster m against the player.
void monster_melee_attack(int m);
// Damage after armor: damage - armor x damage / (|armor| + 120), rounded at random.
int reduce_damage_by_armor(int armor, int damage);
// The critical level (0 none .. 8) of a blow of dice x sides that did damage with an effect.
int roll_blow_critical_level(int dice, int effect, int damage, int sides);
// The hit power of a blow effect.
int blow_effect_power(int effect);
