// A player with a pack, a floor under them and an 80x24 memory terminal as the main terminal,
// over the shipped object kinds, for the inventory list and item prompt tests.
#pragma once

#include <string>
#include <vector>

#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "object_name_data.h"
#include "objects/inventory_list.h"
#include "player/player.h"
#include "player/player_links.h"
#include "terminal/memory_term.h"

// Runs the list and prompt code against a scripted screen held in memory. Tests fill inventory
// slots with carry() and the player's grid with drop_here(), queue keys before the call that reads
// them, then check screen_row() and messages(). The terminals, inventory, object list and filter
// are globals shared with other tests, so SetUp puts them in a known state and TearDown clears
// them or gives back the saved ones.
class InventoryScreen : public ShippedObjects {
 protected:
  void SetUp() override {
    ShippedObjects::SetUp();
    // A skipped base set-up leaves screen_ready false, which tells TearDown that there is nothing
    // of this class to release.
    if (IsSkipped()) return;
    saved_main = term_list[0];
    saved_current = current_term;
    memory_term_init(&memory, 80, 24, 1024);
    term_list[0] = &memory.term;
    current_term = nullptr;
    activate_term(&memory.term);
    *player = player_record{};
    link_player_and_options();
    set_option(OPT_AUTO_MORE, true);
    player->level_height = 20, player->level_width = 40;
    player->row = 10, player->col = 20;
    clear_level_grids();
    allocate_object_list(64);
    for (object_record &slot : inventory_slots) clear_object_record(&slot);
    item_filter_tval = 0, item_filter_hook = nullptr, item_filter_show_all = 0;
    repeat_buffer = repeat_buffer_record{};
    *interface_links.game_started = 1;
    init_message_log();
    dagger = shipped_object_data::kind_named("& Dagger~");
    arrow = shipped_object_data::kind_named("& Arrow~");
    torch = shipped_object_data::kind_named("& Wooden Torch~");
    // Set last, when everything that TearDown releases is in place.
    screen_ready = true;
  }
  void TearDown() override {
    if (!screen_ready) {
      ShippedObjects::TearDown();
      return;
    }
    free_message_log();
    *interface_links.game_started = 0;
    for (object_record &slot : inventory_slots) clear_object_record(&slot);
    release_object_list();
    clear_level_grids();
    // The saved terminals go back before the memory terminal is freed, so that neither global is
    // left pointing into it.
    term_list[0] = saved_main;
    current_term = saved_current;
    memory_term_nuke(&memory);
    item_filter_tval = 0, item_filter_hook = nullptr, item_filter_show_all = 0;
    ShippedObjects::TearDown();
  }

  // Puts an object of the kind in an inventory slot.
  object_record &carry(int slot, int kind, int number = 1) {
    // Replaces whatever the slot held. The returned reference is to the slot itself, so later
    // changes through it act on the inventory.
    inventory_slots[slot] = make(kind, number);
    return inventory_slots[slot];
  }
  // A noticed object of the kind under the player; its index.
  int drop_here(int kind) {
    int index = take_free_object_slot();
    object_record *o = &object_list[index];
    init_object_from_kind(o, kind);
    o->row = static_cast<uint8_t>(player->row), o->col = static_cast<uint8_t>(player->col);
    o->marked = 1;
    // The old head must be stored in next before the grid is overwritten, or the objects already
    // lying there drop out of the chain. The newest object becomes the head.
    o->next = grid_object[player->row][player->col];
    grid_object[player->row][player->col] = static_cast<int16_t>(index);
    return index;
  }
  void inscribe(object_record &o, const char *text) { o.inscription = static_cast<int16_t>(intern_string(text)); }

  void type(const std::string &keys) { memory_term_type(&memory, keys.data(), static_cast<int>(keys.size())); }
  // Keys that survive the input flush of a bell.
  void type_after_bell(const std::string &keys) {
    memory_term_type_after(&memory, 1, keys.data(), static_cast<int>(keys.size()));
  }
  std::string screen_row(int row) {
    // Brings pending output to the display before the row is read.
    refresh_term();
    std::string text = memory_term_display_row(&memory, row);
    // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole row is
    // erased and the result is an empty string.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    // Age 0 is the newest message. Counting down gives the oldest first, so back() is the latest.
    for (int age = message_count() - 1; age >= 0; age--) texts.push_back(message_text(age));
    return texts;
  }

  memory_term memory{};
  bool screen_ready = false;
  term_record *saved_main = nullptr;
  term_record *saved_current = nullptr;
  int dagger = 0, arrow = 0, torch = 0;
};
