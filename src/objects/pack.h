// Pack management: the pack holds up to 23 stacks in a fixed order, plus the overflow slot 23
// that is emptied at the start of each player turn; the equipment one object per slot 24-35.
// Changes of quantity and the messages that report them, for the inventory and for floor
// objects; the carry test and the insertion of a new object at its place in the pack order;
// taking equipment off; combining and re-sorting the pack; device charges that follow part of
// a stack; and dropping.
#pragma once

#include "objects/object.h"

// "あと %d 回分の魔力が残っている。" or "もう魔力が残っていない。" for a known wand or staff.
void report_inventory_charges(int slot);
void report_floor_charges(int index);
// "まだ%s(%c)を持っている。" or "もう%sを持っていない。"; for the floor "床上には、まだ %sがある。"
// or "床上には、もう%sはない。".
void report_inventory_quantity(int slot);
void report_floor_quantity(int index);
// Changes the number of a stack within 0..255, keeping the carried weight and asking for the
// bonuses, mana, combining and the two lists to be brought up to date.
void change_inventory_quantity(int slot, int delta);
// The same for a floor object (nothing else follows).
void change_floor_quantity(int index, int delta);
// Takes out a slot whose number has fallen to 0: the pack closes up, an equipment slot
// empties.
void remove_empty_inventory_item(int slot);

// Lowers the number of an item (a slot, or a floor object as -index) by amount, reports what
// is left and removes it when none is.
void reduce_item_quantity(int item, int amount);

// Whether the object fits: a free pack slot, or a stack that absorbs it.
bool pack_has_room_for(const object_record *object);
// Whether the object goes before the stack in the pack order.
bool object_goes_before_in_pack(const object_record *object, const object_record *stack);
// Puts a copy of the object into the pack (into a stack it joins, or at its place in the
// order, or the overflow slot); the slot used, or -1.
int carry_into_pack(const object_record *object);
// Takes amount items off an equipment slot into the pack; the pack slot, or -1 (also when
// the pack had no room and the items were dropped at the player's feet).
int take_off_equipment(int slot, int amount);
// The notice handlers: merges stacks that can share a slot, and puts the pack in order, each
// with its message when something changed.
void merge_pack_stacks();
void sort_pack();

// The moved copy of part of a device stack takes its share of the charges (and of a rod's
// recharge time), which the source loses unless the whole stack moves.
void split_device_charges(object_record *source, object_record *copy, int amount);
// The charges of amount devices leaving the stack (used up, destroyed, stolen).
void deduct_removed_device_charges(object_record *object, int amount);

// Drops amount items of a slot (equipment is taken off first) near the player.
void drop_inventory_item(int slot, int amount);
