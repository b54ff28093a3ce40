// Links from the game loop to state and routines that other modules own: the savefile, the
// monster list, object names, pack housekeeping and squelch, the stores and quests, the
// player's damage and teleports, running, creation, closing, and the front end's settings.
// (What the level code already asks of the monster module, the game loop takes from
// dungeon_links too: the clearing of the list, its high-water mark and the placing of a
// wandering monster.)
//
// Each owner points the data links at its own fields and fills the hooks when it starts (or
// the start-up wiring does it for them). Until then every data link points at private storage
// of this module (all zero) and every hook is null. A null hook does nothing; one that answers
// a question answers "none" (no monster, no object, no quest, no level map), so the loop runs
// on its own: a game with no level contents, no monsters and no objects.
#pragma once

#include <cstddef>
#include <cstdint>

struct object_record;

// What the game loop needs of one monster slot, with pointers to the fields it changes.
struct game_monster_view {
  int16_t race;            // 0 for an empty slot
  uint8_t speed;
  uint8_t *energy;
  int16_t *hp;
  int16_t max_hp;
  uint8_t *mana;
  uint8_t race_max_mana;
  bool regenerates;        // its race has REGENERATE
  // Clears its mark of fleeing to recover (at full hit points or mana).
  void (*stop_recovering)(int index);
};

// The part of a race's lore that the monster recall sub-window shows.
struct race_lore_digest {
  uint8_t blows_seen[4];
  uint32_t known_flags[7];
  uint8_t spells_seen;
};

struct game_links_record {
  // --- Data owned elsewhere ---------------------------------------------------------------
  uint8_t *character_loaded;           // savefile: a living character was loaded
  uint8_t *object_generation_context;  // objects: 0 the level
  uint8_t *multi_hued_monster_present; // monsters
  uint8_t *detected_monsters_shown;
  uint8_t *detection_this_turn;
  uint8_t *theft_alert_level;          // theft commands
  uint8_t *wizard_setting;             // front end settings: Wizard, force_original and
  uint8_t *force_original_setting;     // force_roguelike
  uint8_t *force_roguelike_setting;

  // --- Game start and end -----------------------------------------------------------------
  bool (*load_game)();                 // false when the savefile cannot be read
  void (*start_new_character)();
  void (*randomize_standard_artifacts)(uint32_t seed, bool enabled);
  void (*init_flavors_and_scroll_titles)();
  void (*restore_default_symbols)();
  void (*close_game)();

  // --- Level messages -------------------------------------------------------------------
  void (*report_level_feeling)();
  void (*announce_player_ghost)();
  bool (*player_ghost_present)();      // a player ghost lives on this level

  // --- Monsters -----------------------------------------------------------------------------
  int (*live_monster_count)();
  void (*compact_monster_slots)(int count);
  bool (*view_monster)(int index, game_monster_view *out);
  // Every monster with at least the threshold of energy takes its turns.
  void (*run_monster_turns)(int energy_threshold);
  // The upkeep after a player's turn that used energy: redraw every live ATTR_MULTI monster
  // (true when there was one); keep or end the marks of detection (true when a monster
  // keeps its mark for one more turn); clear the marks of this turn's detections.
  bool (*redraw_multi_hued_monsters)();
  bool (*age_detected_monsters)();
  void (*clear_fresh_detection_marks)();
  bool (*race_lore)(int race, race_lore_digest *out);

  // --- Objects ------------------------------------------------------------------------------
  // An entry of the home's stock (0..239); null when there is none.
  object_record *(*home_stock_entry)(int entry);
  void (*build_object_name)(char *buffer, std::size_t size, const object_record *object, int mode);
  char (*inventory_index_to_letter)(int slot);
  const char *(*equipment_slot_phrase)(int slot);
  // Pack housekeeping: drop (a copy of) an object near a grid, change a slot's count, report
  // what the slot now holds, close the gap of an emptied slot.
  void (*drop_object_nearby)(object_record *object, int break_chance, int row, int col);
  void (*change_inventory_quantity)(int slot, int delta);
  void (*report_inventory_quantity)(int slot);
  void (*remove_empty_inventory_item)(int slot);
  // Squelch: the verdict on an object sensed with a mark, its label, and the destruction it
  // asks for (true when the object was destroyed).
  int (*squelch_verdict)(const object_record *object, int mark, bool use_object);
  const char *(*squelch_verdict_label)(int verdict);
  bool (*destroy_squelched_item)(int verdict, int item, object_record *object);

  // --- Quests and stores --------------------------------------------------------------------
  void (*fail_active_quest)();
  void (*turn_over_store_stock)(int store);
  void (*replace_store_owner)(int store);

  // --- The player -----------------------------------------------------------------------------
  void (*damage_player)(int amount, const char *cause);
  void (*teleport_player_away)(int distance);
  void (*run_one_step)(int direction);
  // The spell number in a slot (0..8) of a book of the player's realm; -1 for none.
  int (*spell_in_book)(int book_sval, int slot);
};

extern game_links_record game_links;

// Puts every data link back to this module's own storage and every hook to null.
void reset_game_links();
