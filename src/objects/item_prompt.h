// The item prompt: every command that acts on an object asks for it here, choosing from the
// pack, the equipment and the objects on the floor under the player that pass the command's
// item filter (objects/inventory_list.h), by letter, by numeric inscription tag or from a
// list laid over the map.
#pragma once

// Mode bits of prompt_for_item: the lists it may offer.
constexpr int ITEM_PROMPT_EQUIPMENT = 0x1;
constexpr int ITEM_PROMPT_PACK = 0x2;
constexpr int ITEM_PROMPT_FLOOR = 0x4;

// Asks for an item with the prompt text; true with the item (a slot, or the negative of a
// floor object's index) in out. When nothing can be chosen the none text (when given) is
// shown and false returned at once. The item filter is cleared in every case; a chosen item
// is kept for the command's repetition.
bool prompt_for_item(int *out, const char *prompt, const char *none_text, int mode);
