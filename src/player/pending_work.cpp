// The processors of the four pending-work words.
#include "player/pending_work.h"

#include "commands/map_panel.h"
#include "dungeon/flow.h"
#include "dungeon/level_links.h"
#include "dungeon/map_display.h"
#include "dungeon/view.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "player/options.h"
#include "player/player.h"
#include "player/player_calcs.h"
#include "monsters/monster.h"
#include "objects/pack.h"
#include "player/sidebar.h"
#include "player/sub_windows.h"
#include "terminal/term.h"
#include "town/autoinscription.h"

namespace {

// Takes a bit out of a word; true when it was set.
bool take_bit(uint32_t &word, uint32_t bit) {
  // A clear bit returns false and leaves the word alone, so callers can test every bit in turn and
  // a handler runs only for work that was requested.
  if (!(word & bit)) return false;
  word &= ~bit;
  return true;
}

// Map and screen work waits until the game has started and no full-screen view covers the map.
bool screen_work_allowed() { return *interface_links.game_started && screen_cover_count == 0; }

}  // namespace

void process_notice_flags() {
  // The reference keeps the tests below looking at the live record. A bit that a handler raises
  // for a later line is served in this same call, while one raised for an earlier line waits for
  // the next call. The pack is merged before it is sorted, and inscribed last.
  uint32_t &word = player->pending_notice_flags;
  if (!word) return;
  if (take_bit(word, notice_combine)) merge_pack_stacks();
  if (take_bit(word, notice_reorder)) sort_pack();
  if (take_bit(word, notice_autoinscribe)) auto_inscribe_pack_and_floor();
}

void process_update_flags() {
  uint32_t &word = player->pending_update_flags;
  if (!word) return;
  // The order follows the data. The bonus calculation adds the light radius to infravision, so the
  // light comes first. It also writes the stat indexes that the hit point, mana and spell
  // calculations read, and raises their bits when an index they depend on changes, so those three
  // follow it and see the new values in the same pass.
  if (take_bit(word, update_light)) calc_light_radius();
  if (take_bit(word, update_bonuses)) calc_bonuses();
  if (take_bit(word, update_hit_points)) calc_max_hit_points();
  if (take_bit(word, update_mana)) calc_max_mana();
  if (take_bit(word, update_spells)) calc_spells_learnable();

  // Bits not yet taken stay in the word here, so view, flow, monster and panel work requested
  // behind a full-screen view is done by the first call after it closes.
  if (!screen_work_allowed()) return;
  if (take_bit(word, update_forget_view)) clear_player_view();
  if (take_bit(word, update_view)) recompute_player_view();
  if (take_bit(word, update_flow_0)) update_flow_map(true, 0);
  if (take_bit(word, update_flow_1)) update_flow_map(true, 1);
  if (take_bit(word, update_monsters_full)) {
    // The full refresh stands in for the plain one, so the plain bit is dropped before the call.
    // Dropping it afterwards would lose a request made by the refresh itself.
    word &= ~update_monsters;
    refresh_all_monsters_visibility(true);
  }
  if (take_bit(word, update_monsters)) refresh_all_monsters_visibility(false);
  if (take_bit(word, update_panel)) verify_map_panel();
}

void process_redraw_flags() {
  uint32_t &word = player->pending_redraw_flags;
  // Nothing has been taken yet at this point, so a refused call keeps the whole word for later.
  if (!word || !screen_work_allowed()) return;

  if (take_bit(word, redraw_map)) redraw_map_panel();
  if (take_bit(word, redraw_sidebar)) {
    // The single parts are dropped so that the lines below do not draw them a second time. The
    // equipment symbols bit, 0x400, is not among these parts and is still served by its own line.
    word &= ~redraw_sidebar_parts;
    draw_whole_sidebar();
  }
  if (take_bit(word, redraw_race_class)) draw_sidebar_race_and_class();
  if (take_bit(word, redraw_title)) draw_sidebar_title();
  if (take_bit(word, redraw_level)) draw_sidebar_character_level();
  if (take_bit(word, redraw_exp)) draw_sidebar_experience();
  if (take_bit(word, redraw_stats))
    for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) draw_sidebar_stat(stat);
  if (take_bit(word, redraw_resists)) draw_sidebar_temporary_resists();
  if (take_bit(word, redraw_armor)) draw_sidebar_armor();
  if (take_bit(word, redraw_hit_points)) {
    draw_sidebar_hit_points();
    // The player's own glyph may take its color from the hit points.
    if (is_option_on(OPT_HP_CHANGES_COLOR) && *dungeon_links.graphics_mode == 0)
      redraw_grid(player->row, player->col);
  }
  if (take_bit(word, redraw_mana)) draw_sidebar_mana();
  if (take_bit(word, redraw_gold)) draw_sidebar_gold();
  if (take_bit(word, redraw_equipment_symbols)) draw_sidebar_equipment_symbols();
  if (take_bit(word, redraw_level_number)) draw_status_level_number();
  if (take_bit(word, redraw_monster_health)) draw_sidebar_monster_health();
  if (take_bit(word, redraw_monster_mana)) draw_sidebar_monster_mana();

  if (take_bit(word, redraw_status_row)) {
    // Same scheme as for the sidebar. The cut and stun bits belong to this group, although their
    // drawing functions are named after the sidebar.
    word &= ~redraw_status_row_parts;
    draw_whole_status_row();
  }
  if (take_bit(word, redraw_cut_severity)) draw_sidebar_cut_severity();
  if (take_bit(word, redraw_stun_severity)) draw_sidebar_stun_severity();
  if (take_bit(word, redraw_hunger)) draw_status_hunger();
  if (take_bit(word, redraw_blind)) draw_status_blind();
  if (take_bit(word, redraw_confused)) draw_status_confused();
  if (take_bit(word, redraw_afraid)) draw_status_afraid();
  if (take_bit(word, redraw_poisoned)) draw_status_poisoned();
  if (take_bit(word, redraw_activity)) draw_status_activity();
  if (take_bit(word, redraw_speed)) draw_status_speed();
  if (take_bit(word, redraw_study)) draw_status_study_count();
}

void process_window_flags() {
  uint32_t &word = player->pending_window_flags;
  if (!word) return;
  // Requests for contents that no open terminal shows are dropped.
  uint32_t wanted = 0;
  // The same index selects a terminal and its content flags, so TERM_LIST_SIZE must not exceed the
  // eight entries of window_flags.
  for (int t = 0; t < TERM_LIST_SIZE; t++)
    if (term_list[t]) wanted |= options->window_flags[t];
  // A dropped request is not remembered. With only messages (0x40) shown, a word of 0x41 becomes
  // 0x40, and a terminal that starts showing the pack later needs a new request.
  word &= wanted;
  if (!word) return;

  if (take_bit(word, window_pack)) refresh_pack_windows();
  if (take_bit(word, window_monster_list)) refresh_monster_list_windows();
  if (take_bit(word, window_equipment)) refresh_equipment_windows();
  if (take_bit(word, window_character)) refresh_character_windows();
  if (take_bit(word, window_character_flags)) refresh_character_flag_windows();
  if (take_bit(word, window_messages)) refresh_message_windows();
  if (take_bit(word, window_level_map)) refresh_level_map_windows();
  if (take_bit(word, window_monster_recall)) refresh_monster_recall_windows();
  if (take_bit(word, window_object_recall)) refresh_object_recall_windows();
}

void process_pending_updates() {
  // Updates come first because the calculations raise redraw and window bits: a changed speed, for
  // instance, sets redraw_speed, which the next line then serves. Each word is read afresh for its
  // test. An update bit raised while drawing waits for the next call.
  if (player->pending_update_flags) process_update_flags();
  if (player->pending_redraw_flags) process_redraw_flags();
  if (player->pending_window_flags) process_window_flags();
}
