// The command dispatcher: runs the handler of the command key that read_command stored in
// the player's command_key. One key table serves both key sets, since the roguelike keymaps
// turn their keys into these command keys before dispatch.
//
// Each command's handler sits in a named slot of command_handlers, filled by the module that
// owns the command. A slot left null answers as an unknown key does (the help hint), so a
// command whose module is not in the program yet uses no energy and says so.
#pragma once

typedef void (*command_handler)();

struct command_handler_table {
  // Control keys.
  command_handler debug_command;                // ^A, after confirm_debug_commands
  command_handler swap_pack_equipment_windows;  // ^E
  command_handler report_level_feeling;         // ^F
  command_handler show_last_message;            // ^O
  command_handler browse_message_history;       // ^P
  command_handler report_quest;                 // ^Q
  command_handler redraw_everything;            // ^R (and after '=')
  command_handler save_game;                    // ^S

  // Interface, information and files.
  command_handler enter_pref_command;  // "
  command_handler visuals_menu;        // %
  command_handler color_menu;          // &
  command_handler load_screen_dump;    // (
  command_handler save_screen_html;    // )
  command_handler take_note;           // : (write_note with an empty text)
  command_handler options_menu;        // =
  command_handler help;                // ?
  command_handler macro_menu;          // @
  command_handler show_character_sheet;  // C
  command_handler locate_map;          // L
  command_handler show_reduced_map;    // M
  command_handler show_version;        // V
  command_handler knowledge_menu;      // | and ~

  // Looking and targeting.
  command_handler target;        // *
  command_handler query_symbol;  // /
  command_handler look;          // l

  // Moving and staying.
  command_handler hold;            // ,
  command_handler jump;            // -
  command_handler run;             // .
  command_handler walk;            // ;
  command_handler go_up_stairs;    // <
  command_handler go_down_stairs;  // >
  command_handler rest;            // R
  command_handler toggle_search_mode;  // S
  command_handler stay;            // g
  command_handler search;          // s
  command_handler enter_store;     // _

  // Acting on the map.
  command_handler alter_grid;        // +
  command_handler bash;              // B
  command_handler disarm;            // D
  command_handler set_monster_trap;  // O
  command_handler steal;             // P
  command_handler tunnel;            // T
  command_handler close;             // c
  command_handler spike;             // j
  command_handler open;              // o
  command_handler fire;              // f
  command_handler throw_object;      // v

  // Objects.
  command_handler activate;        // A
  command_handler eat;             // E
  command_handler refuel_light;    // F
  command_handler examine;         // I
  command_handler pickup;          // ]
  command_handler aim_wand;        // a
  command_handler drop;            // d
  command_handler show_equipment;  // e
  command_handler show_pack;       // i
  command_handler destroy;         // k
  command_handler quaff;           // q
  command_handler read_scroll;     // r
  command_handler take_off;        // t
  command_handler use_staff;       // u
  command_handler wield;           // w
  command_handler zap_rod;         // z
  command_handler inscribe;        // {
  command_handler uninscribe;      // }

  // Magic.
  command_handler study;        // G
  command_handler browse_book;  // b
  command_handler cast_spell;   // m, or p for a class of magic books
  command_handler pray;         // p, or m for a class of prayer books

  // The end of the character.
  command_handler end_character;  // Q
};

extern command_handler_table command_handlers;

// The hint of a key without a command.
extern const char *const unknown_command_hint;

// Records the command for repetition (or replays it), then runs the handler of command_key.
void dispatch_command();

// Asks before wizard mode is first entered (with verify_special); on agreement marks the
// character as not scoring. True when wizard mode may be entered.
bool confirm_wizard_mode();
// Asks before debug commands are first used (with verify_special); on agreement marks the
// character as not scoring. True when they may be used.
bool confirm_debug_commands();
