// Inventory lists: the item filter that commands set before asking for an item, the
// inventory letters and equipment slot labels, the floor pile under a grid, the confirmations
// and numeric tags that inscriptions ask for, the pack and equipment sub-windows, the lists
// laid over the map while an item is asked for, and the swap of the two sub-windows.
//
// An item is an inventory slot (0-22 pack, 23 overflow, 24-35 equipment) or a floor object
// given as the negative of its object-list index.
#pragma once

#include <cstdint>

#include "objects/object.h"

// The item filter. A command sets it before prompt_for_item, which clears the tval and the
// hook when it ends; show-all accepts everything (the inventory and equipment listings).
extern uint8_t item_filter_tval;                          // 0 = any tval
extern bool (*item_filter_hook)(const object_record *object);  // null = no test
extern uint8_t item_filter_show_all;

// Values of the player's item_list_mode: the list the item prompt shows.
constexpr int16_t ITEM_LIST_EQUIPMENT = 1;
constexpr int16_t ITEM_LIST_PACK = 2;
constexpr int16_t ITEM_LIST_FLOOR = 4;

// The most floor objects a list collects.
constexpr int FLOOR_LIST_MAX = 23;

// 'a' + slot for the pack, 'a' + (slot - 24) for the equipment.
char inventory_index_to_letter(int slot);
// For 'a'..'l' the equipment slot when it holds an object; else -1.
int equipment_letter_to_slot(int key);
// The slot the object is worn in; -1 when it cannot be worn or is the quest item. A ring
// takes the right hand unless that is taken.
int equipment_slot_for_object(const object_record *object);
// The label of an equipment slot in lists ("打撃用" ...; "運搬中" for a weapon or bow too
// heavy to wield; "ザック" for pack slots), and as a phrase in descriptions.
const char *equipment_slot_short_name(int slot);
const char *equipment_slot_phrase(int slot);
// Up to max object indexes of the pile at a grid inside the level; mode 0x1 keeps only the
// objects that pass the item filter, 0x2 only those the player has noticed. The count.
int collect_floor_pile_indexes(int16_t *list, int max, int row, int col, int mode);
// Whether an item may be chosen under the filter: never an empty slot or gold.
bool item_passes_filter(int item);
// Asks "%s%sですか? " with the prefix and the item's full name.
bool confirm_item_with_prefix(int item, const char *prefix);
// Asks "本当に…ですか? " for every "!" of the item's inscription followed by the current
// command key or '*'; false on the first "no". True without an inscription.
bool confirm_item_by_inscription(int item);
// The first inventory slot whose inscription holds "@" and the tag, or "@", the current
// command key and the tag; false when none does.
bool find_item_by_tag(int tag, int *slot);

// The sub-windows, drawn into the current terminal.
void show_pack_subwindow();
void show_equipment_subwindow();
// The lists laid over the main screen from row 1 while an item is asked for.
void overlay_pack_list();
void overlay_equipment_list();
void overlay_floor_list(const int16_t *list, int count);
// Every terminal showing the pack shows the equipment instead, and the reverse.
void swap_pack_equipment_windows();
