// The player's turn: the end of resting, interruption by a pending key, then passes of
// pending work, pack overflow and one action (losing the pass, resting, running, repeating or
// a new command) until an action used energy; then the turn's noise and the sound and scent
// maps.
#include <cstring>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "dungeon/flow.h"
#include "dungeon/grid.h"
#include "dungeon/map_display.h"
#include "commands/notes.h"
#include "commands/running.h"
#include "game/command_dispatch.h"
#include "game/game.h"
#include "game/game_links.h"
#include "game/game_state.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "objects/floor_pile.h"
#include "objects/inventory_list.h"
#include "objects/object.h"
#include "objects/object_name.h"
#include "objects/pack.h"
#include "player/options.h"
#include "player/player.h"
#include "support/format.h"
#include "terminal/term.h"

namespace {

constexpr int STUN_KNOCKED_OUT = 100;
constexpr int REST_AS_NEEDED = -1;  // until hit points and mana are full
constexpr int REST_FULLY = -2;      // ... and the listed ailments are gone
constexpr int INTERRUPT_PERIOD_WHILE_RESTING = 128;
constexpr int NAME_SIZE = 160;
constexpr int NOTE_SIZE = 120;

void interrupt_activity() { interrupt_player_activity(false); }

void move_cursor_to_player() {
  if (interface_links.move_cursor_to_grid) {
    interface_links.move_cursor_to_grid(player->row, player->col);
  }
}

// Resting stops by itself once there is nothing left to rest for.
void end_rest_when_done() {
  bool full = player->hp >= player->max_hp && player->mana >= player->max_mana;
  if (player->resting == REST_AS_NEEDED && full) {
    interrupt_activity();
  } else if (player->resting == REST_FULLY && full && !player->blind_turns &&
             !player->confused_turns && !player->afraid_turns && !player->stun_level &&
             !player->cut_level && !player->slow_turns && !player->paralyzed_turns &&
             !player->hallucination_turns && !player->poisoned_turns && !player->recall_turns) {
    interrupt_activity();
  }
}

// A key typed while running or repeating (or, on every 128th game turn, resting) stops it.
void interrupt_on_pending_key() {
  if (is_option_on(OPT_AVOID_ABORT)) return;
  bool watched = player->running || player->command_repeat ||
                 (player->resting && game_turn % INTERRUPT_PERIOD_WHILE_RESTING == 0);
  if (!watched) return;
  key_scan_mode = true;
  if (read_key()) {
    request_key_flush();
    interrupt_activity();
    print_message("中断しました。");
  }
}

// An object in the overflow slot falls to the floor.
void drop_overflowing_object() {
  object_record *object = &inventory_slots[SLOT_OVERFLOW];
  if (!object->kind) return;
  interrupt_activity();
  print_message("ザックからアイテムがあふれた！");
  char name[NAME_SIZE] = "";
  build_object_name(name, sizeof name, object, true, 3);
  print_message_format("%sが落ちた。(%c)", name, inventory_index_to_letter(SLOT_OVERFLOW));
  drop_object_nearby(object, 0, player->row, player->col);
  change_inventory_quantity(SLOT_OVERFLOW, -255);
  report_inventory_quantity(SLOT_OVERFLOW);
  remove_empty_inventory_item(SLOT_OVERFLOW);
  process_all_pending_work();
}

// The marks level generation left on the player's grid: the stock bonus of the stores, and
// the first step into the level's named room.
void notice_marks_of_grid() {
  uint16_t *info = &grid_info[player->row][player->col];
  if (*info & GRID_STOCK_MARK) {
    int bonus = store_stock_bonus_counter + STOCK_BONUS_STEP;
    store_stock_bonus_counter = static_cast<uint8_t>(bonus > STOCK_BONUS_MAX ? STOCK_BONUS_MAX : bonus);
    *info &= static_cast<uint16_t>(~GRID_STOCK_MARK);
  }
  if ((*info & GRID_SEALED) && notable_room_name[0]) {
    if (is_option_on(OPT_ADULT_TAKE_NOTES)) {
      char note[NOTE_SIZE];
      format_bounded(note, sizeof note, "%sに入った。", notable_room_name);
      write_note(note, player->level_number);
    }
    notable_room_name[0] = '\0';
  }
}

// After an action that used energy: the map flickers while hallucinating, multi-hued
// monsters change color, and the marks of detection fade after one more turn.
void upkeep_after_action() {
  if (player->hallucination_turns) player->pending_redraw_flags |= redraw_map;
  if (!monster_list) return;
  if (!is_option_on(OPT_AVOID_OTHER) && multi_hued_monster_present) {
    multi_hued_monster_present = false;
    for (int m = 1; m < monster_list_high_water; m++) {
      const monster_record &monster = monster_list[m];
      if (!monster.race || !(monster_race_array[monster.race].flags[0] & RF1_ATTR_MULTI)) continue;
      multi_hued_monster_present = true;
      redraw_grid(monster.row, monster.col);
    }
  }
  if (detected_monsters_shown) {
    detected_monsters_shown = false;
    for (int m = 1; m < monster_list_high_water; m++) {
      monster_record &monster = monster_list[m];
      if (!(monster.state & MONSTER_STATE_DETECTED)) continue;
      if (monster.state & MONSTER_STATE_DETECTED_NOW) {
        detected_monsters_shown = true;  // shown one more turn
      } else {
        monster.state &= ~MONSTER_STATE_DETECTED;
        refresh_monster_visibility(m, false);
      }
    }
  }
}

// The marks of this turn's detections become the marks of the last turn's.
void age_fresh_detections() {
  if (!detection_this_turn) return;
  detection_this_turn = false;
  if (!monster_list) return;
  for (int m = 1; m < monster_list_high_water; m++) monster_list[m].state &= ~MONSTER_STATE_DETECTED_NOW;
}

// One action of a pass: what the player does with it sets energy_used.
void take_action() {
  if (player->paralyzed_turns || player->stun_level >= STUN_KNOCKED_OUT) {
    player->energy_used = ENERGY_FULL_TURN;
  } else if (player->resting) {
    if (player->resting > 0) {
      player->resting--;
      player->pending_redraw_flags |= redraw_activity;
    }
    player->energy_used = ENERGY_FULL_TURN;
  } else if (player->running) {
    run_one_step(0);
  } else if (player->command_repeat) {
    message_pending = false;
    print_line("", 0, 0);
    dispatch_command();
    if (player->command_repeat) {
      player->command_repeat--;
      player->pending_redraw_flags |= redraw_activity;
    }
  } else {
    refresh_tracked_race_recall();
    move_cursor_to_player();
    read_command(false);
    dispatch_command();
  }
}

// The noise of the turn goes into the noise level, and the monsters' maps follow the player.
void make_noise_and_trails() {
  int base = player->base_noise;
  if (player->resting) base /= 2;
  int noise = noise_level + base + extra_noise_next_turn;
  extra_noise_next_turn = 0;
  if (noise > NOISE_MAX) noise = NOISE_MAX;
  if (noise < 0) noise = 0;
  noise_level = static_cast<int16_t>(noise);
  update_flow_map(false, 0);
  update_flow_map(false, 1);
  update_scent_map();
}

// The part of a race's lore that the monster recall sub-window shows.
struct race_lore_digest {
  uint8_t blows_seen[4];
  uint32_t known_flags[LORE_FLAG_WORDS];
  uint8_t spells_seen;
};

bool same_lore(const race_lore_digest &a, const race_lore_digest &b) {
  return std::memcmp(a.blows_seen, b.blows_seen, sizeof a.blows_seen) == 0 &&
         std::memcmp(a.known_flags, b.known_flags, sizeof a.known_flags) == 0 &&
         a.spells_seen == b.spells_seen;
}

}  // namespace

void run_player_turn() {
  end_rest_when_done();
  interrupt_on_pending_key();

  do {
    process_all_pending_work();
    move_cursor_to_player();
    if (is_option_on(OPT_FRESH_BEFORE)) refresh_term();

    drop_overflowing_object();

    if (!player->queued_command_key) player->item_list_shown = 0;
    player->energy_used = 0;
    take_action();
    notice_marks_of_grid();

    if (player->energy_used) {
      player->energy = static_cast<int16_t>(player->energy - player->energy_used);
      upkeep_after_action();
    }
    age_fresh_detections();
  } while (!player->energy_used && !player->leaving);

  make_noise_and_trails();
  if (!(player->vulnerability == 100 && player->hp < player->max_hp)) player->vulnerability = 0;
}

void refresh_tracked_race_recall() {
  static int cached_race = 0;
  static race_lore_digest cached{};
  int race = player->recall_race;
  const monster_lore *lore = lore_of_race(race);
  if (!race || !lore) return;
  race_lore_digest now{};
  std::memcpy(now.blows_seen, lore->blows_seen, sizeof now.blows_seen);
  std::memcpy(now.known_flags, lore->known_flags, sizeof now.known_flags);
  now.spells_seen = lore->spells_seen;
  if (race == cached_race && same_lore(now, cached)) return;
  cached_race = race;
  cached = now;
  player->pending_window_flags |= window_monster_recall;
  process_window_flags();
}
