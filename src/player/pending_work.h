// Pending work: whatever changes something the player sees, or something a derived value
// depends on, ORs a bit into one of the four words of the player record instead of
// recomputing or redrawing at once. The processors below consume the bits at fixed points
// (every pass of the player's turn, after every phase of a game turn, after a store command,
// before the command reader waits), each bit cleared just before its handler runs so that a
// handler may request more work.
#pragma once

#include <cstdint>

// --- Notice bits (pack housekeeping; always processed) -----------------------------------
constexpr uint32_t notice_combine = 0x1;       // merge pack stacks
constexpr uint32_t notice_reorder = 0x2;       // sort the pack
constexpr uint32_t notice_autoinscribe = 0x4;  // inscribe the pack, then the floor pile

// --- Update bits ---------------------------------------------------------------------------
// The first five always run; the others only once the game has started and while no
// full-screen view covers the map (otherwise they stay pending).
constexpr uint32_t update_bonuses = 0x1;
constexpr uint32_t update_light = 0x2;
constexpr uint32_t update_hit_points = 0x10;
constexpr uint32_t update_mana = 0x20;
constexpr uint32_t update_spells = 0x40;
constexpr uint32_t update_forget_view = 0x10000;
constexpr uint32_t update_view = 0x20000;
constexpr uint32_t update_flow_0 = 0x40000;
constexpr uint32_t update_flow_1 = 0x80000;
constexpr uint32_t update_monsters = 0x10000000;
constexpr uint32_t update_monsters_full = 0x20000000;  // also clears update_monsters
constexpr uint32_t update_panel = 0x80000000;

// --- Redraw bits (the main screen; only once the game has started, while uncovered) -------
constexpr uint32_t redraw_race_class = 0x1;
constexpr uint32_t redraw_title = 0x2;
constexpr uint32_t redraw_level = 0x4;
constexpr uint32_t redraw_exp = 0x8;
constexpr uint32_t redraw_stats = 0x10;
constexpr uint32_t redraw_armor = 0x20;
constexpr uint32_t redraw_hit_points = 0x40;
constexpr uint32_t redraw_mana = 0x80;
constexpr uint32_t redraw_gold = 0x100;
constexpr uint32_t redraw_level_number = 0x200;
constexpr uint32_t redraw_equipment_symbols = 0x400;
constexpr uint32_t redraw_monster_health = 0x800;
constexpr uint32_t redraw_cut_severity = 0x1000;
constexpr uint32_t redraw_stun_severity = 0x2000;
constexpr uint32_t redraw_hunger = 0x4000;
constexpr uint32_t redraw_monster_mana = 0x8000;
constexpr uint32_t redraw_blind = 0x10000;
constexpr uint32_t redraw_confused = 0x20000;
constexpr uint32_t redraw_afraid = 0x40000;
constexpr uint32_t redraw_poisoned = 0x80000;
constexpr uint32_t redraw_activity = 0x100000;
constexpr uint32_t redraw_speed = 0x200000;
constexpr uint32_t redraw_study = 0x400000;
constexpr uint32_t redraw_resists = 0x800000;
constexpr uint32_t redraw_status_row = 0x1000000;  // the whole bottom row
constexpr uint32_t redraw_sidebar = 0x2000000;     // the whole sidebar
constexpr uint32_t redraw_map = 0x8000000;

// The bits that redraw_sidebar and redraw_status_row take over.
constexpr uint32_t redraw_sidebar_parts = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 |
                                          0x100 | 0x200 | 0x800 | 0x8000 | 0x800000;
constexpr uint32_t redraw_status_row_parts = 0x1000 | 0x2000 | 0x4000 | 0x10000 | 0x20000 |
                                             0x40000 | 0x80000 | 0x100000 | 0x200000 | 0x400000;

// --- Window bits (sub-window contents; bit n is window flag n of the options record) -------
constexpr uint32_t window_pack = 0x1;
constexpr uint32_t window_equipment = 0x2;
constexpr uint32_t window_character = 0x4;
constexpr uint32_t window_character_flags = 0x8;
constexpr uint32_t window_messages = 0x40;
constexpr uint32_t window_level_map = 0x80;
constexpr uint32_t window_monster_recall = 0x100;
constexpr uint32_t window_object_recall = 0x200;
constexpr uint32_t window_monster_list = 0x400;

// --- Processors ------------------------------------------------------------------------------

// Each consumes its own word in its fixed order.
void process_notice_flags();
void process_update_flags();
void process_redraw_flags();
void process_window_flags();
// Runs the update, redraw and window processors, in that order, each only when its word is
// nonzero (notice bits wait for the next full pass).
void process_pending_updates();
