// Effects that change objects: raising their to-hit, to-dam and to-AC, recharging devices,
// elemental brands on weapons and ammunition, the dark aura that ruins worn weapons and armor,
// and the random aura of a cursed activation. Spells, prayers, scrolls, activations and the
// store services call them.
#pragma once

struct object_record;

// Item testers (for prompt_for_item through item_filter_hook).
bool item_is_weapon(const object_record *object);
bool item_is_known_weapon(const object_record *object);
bool item_is_known_melee_weapon(const object_record *object);
bool item_is_armor(const object_record *object);
bool item_is_known_armor(const object_record *object);
bool item_is_ammo(const object_record *object);
bool item_is_known_ammo(const object_record *object);
bool item_is_rechargeable(const object_record *object);
bool item_is_unidentified(const object_record *object);
bool item_is_not_fully_known(const object_record *object);

// Bits of enchant_object's which.
constexpr int ENCHANT_TO_HIT = 1, ENCHANT_TO_DAM = 2, ENCHANT_TO_AC = 4;
// tries attempts to raise each chosen bonus by one; true when any rose.
bool enchant_object(object_record *object, int tries, int which);
// Asks for a weapon (an armor piece when to-AC tries are asked) and enchants it; true when an
// item was chosen (the turn is used).
bool choose_and_enchant_item(int to_hit_tries, int to_dam_tries, int to_ac_tries);

// Charges added to a staff or wand of the kind level by a recharging of the power.
void add_device_charges(object_record *object, int kind_level, int power);
// Asks for a staff, wand or rod and recharges it, maybe backfiring; true unless cancelled.
bool choose_and_recharge_item(int power, bool cannot_fail);

// Brand codes: weapon fire and cold; ammunition poison, fire and cold.
constexpr int BRAND_WEAPON_FIRE = 2, BRAND_WEAPON_COLD = 3, BRAND_AMMO_POISON = 97, BRAND_AMMO_FIRE = 99,
              BRAND_AMMO_COLD = 100;
// Gives the object an elemental brand (and with enchant_too a few bonus points); true when
// branded.
bool apply_elemental_brand(object_record *object, int code, bool enchant_too);
bool brand_weapon_fire_or_cold(bool enchant_too);
bool choose_and_brand_missiles(bool enchant_too);
bool choose_and_brand_bolts(bool enchant_too);

// The dark aura ruins the worn body armor or weapon; true when a piece is worn.
bool curse_body_armor();
bool curse_weapon();
// A random aura: drains, dispels, or a mana ball or bolt in the direction.
void unleash_random_aura(int direction);
