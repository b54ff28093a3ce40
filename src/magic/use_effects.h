// Item use effects: what eating, drinking, reading, using a staff, aiming a wand, zapping a
// rod and activating an object does, by the object's tval and sval (an artifact by its
// activation number). The item-use commands choose the object, call apply_use_effect and then
// use up the food, potion or scroll, spend a charge or leave the object by its result; wands
// and rods also ask their direction, make the device check and take their time here.
//
// The result: food and potions always true (used up); scrolls true when used up, false when
// an item choice was cancelled; staffs true when a charge is used; wands and rods true when
// the effect happened (false when the aim was cancelled, the device check failed or nothing
// was left); activations always false (the object stays; its recharge time is set here).
// noticed is set where the player noticed the effect (activations leave it untouched).
#pragma once

struct object_record;

bool apply_use_effect(object_record *object, bool *noticed);
bool apply_food_effect(object_record *object, bool *noticed);
bool apply_potion_effect(object_record *object, bool *noticed);
bool apply_scroll_effect(object_record *object, bool *noticed);
bool apply_staff_effect(object_record *object, bool *noticed);
bool apply_wand_effect(object_record *object, bool *noticed);
bool apply_rod_effect(object_record *object, bool *noticed);
bool apply_activation(object_record *object);

// The device roll of staffs, wands, rods and activations: the device skill (halved while
// confused) against the object's level (its artifact's for an artifact, at most 50). True when
// the player manages to use it.
bool device_roll_succeeds(const object_record *object);
// The device check of wands and rods once aimed: the turn is taken, and a failure flushes the
// input (with flush_failure) and shows the failure text. True on success (with the zap sound).
bool device_skill_check(const object_record *object, const char *failure_text);
