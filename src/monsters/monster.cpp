// A monster on the level: exchanging grid occupants, putting the player down, what the
// player sees or senses of each monster, effective speed, carried objects, its name for
// messages, and what the level code sees of a monster and has a vault guardian do.
#include <cstring>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "dungeon/map_display.h"
#include "game/game_state.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_name.h"
#include "monsters/place_monster.h"
#include "objects/object.h"
#include "objects/object_value.h"
#include "player/options.h"
#include "player/player.h"
#include "support/format.h"
#include "support/random.h"

// The distance within which the player can see or sense a monster.
constexpr int MAX_SIGHT = 20;

// With several bits given, one match is enough.
static bool race_has(const monster_race &race, int word, uint32_t bits) { return (race.flags[word] & bits) != 0; }

// Lets callers pass a race's flags masked down to a few bits, which may leave nothing to learn.
static void learn_flags(int race, int word, uint32_t bits) {
  if (bits) lore_learn_flags(race, word, bits);
}

// Both grid entries are written first, then each occupant's own position is brought into line, so
// grid and record agree again. Either grid may be empty; if one is out of bounds nothing happens.
void swap_grid_occupants(int y1, int x1, int y2, int x2) {
  if (!grid_in_bounds(y1, x1) || !grid_in_bounds(y2, x2)) return;
  int16_t first = grid_monster[y1][x1];
  int16_t second = grid_monster[y2][x2];
  grid_monster[y1][x1] = second;
  grid_monster[y2][x2] = first;
  const int ys[2] = {y1, y2}, xs[2] = {x1, x2};
  for (int i = 0; i < 2; i++) {
    int16_t occupant = grid_monster[ys[i]][xs[i]];
    if (occupant > 0) {
      monster_record *monster = live_monster(occupant);
      if (!monster) continue;
      monster->row = static_cast<uint8_t>(ys[i]);
      monster->col = static_cast<uint8_t>(xs[i]);
      refresh_monster_visibility(occupant, true);
    } else if (occupant < 0) {
      player->row = static_cast<int16_t>(ys[i]);
      player->col = static_cast<int16_t>(xs[i]);
      // The player's move changes his distance to every monster, hence the full update rather than
      // the plain one.
      player->pending_update_flags |= update_panel | update_view | update_monsters_full;
      player->pending_window_flags |= window_level_map;
    }
  }
  redraw_grid(y1, x1);
  redraw_grid(y2, x2);
}

// Marks only the new grid and leaves the old one as it is, so this is for placing a player who
// stands nowhere yet; swap_grid_occupants moves one already on the level.
bool put_player_at_grid(int y, int x) {
  if (!grid_in_bounds(y, x) || grid_monster[y][x] != 0) return false;
  player->row = static_cast<int16_t>(y);
  player->col = static_cast<int16_t>(x);
  grid_monster[y][x] = -1;
  return true;
}

// --- Visibility ---------------------------------------------------------------------------

// A change the player may want to be interrupted for, unless a harmless town dweller comes
// or goes before a character of level 10 or more. A monster coming into or going out of
// sight also ends search mode.
static void disturb_for(const monster_record *monster, int option, bool cancel_search_mode) {
  if (!is_option_on(option)) return;
  if ((monster->state & MONSTER_STATE_TOWN_DWELLER) && player->char_level >= 10) return;
  interrupt_player_activity(cancel_search_mode);
}

// Works out two separate facts: visible, for any way of noticing the monster, and direct, for
// sight or infravision only. Each is compared with its stored value, and redraws, lore and
// interruptions follow only from a change.
void refresh_monster_visibility(int m, bool full) {
  monster_record *monster = live_monster(m);
  if (!monster) return;
  const monster_race &race = monster_race_array[monster->race];
  int y = monster->row, x = monster->col;
  if (full) {
    int d = grid_distance(player->row, player->col, y, x);
    // The field is one byte, so a larger distance would wrap round and seem near.
    monster->distance = static_cast<uint8_t>(d > 255 ? 255 : d);
  }
  // A detected or revealed monster starts out visible and stays so at any distance, but this alone
  // does not put it in view.
  bool visible = (monster->state & (MONSTER_STATE_DETECTED | MONSTER_STATE_MIMIC_REVEALED)) != 0;
  bool direct = false;
  // These are held back until the result is known: the player learns of cold blood or invisibility
  // only if he notices the monster some other way, for instance by telepathy.
  bool learn_cold_blood = false, learn_invisible = false;
  if (monster->distance <= MAX_SIGHT) {
    if (player->telepathy) {
      if (race_has(race, 1, RF2_EMPTY_MIND)) {
        learn_flags(monster->race, 1, RF2_EMPTY_MIND);
      } else if (race_has(race, 1, RF2_WEIRD_MIND)) {
        // A weird mind is sensed for one stretch of 10 game turns in every 100, chosen by slot:
        // monster 23 when game_turn ends in 30 to 39. Different slots thus flicker at different
        // times.
        if ((game_turn / 10) % 10 == m % 10) {
          visible = true;
          learn_flags(monster->race, 1, race.flags[1] & (RF2_WEIRD_MIND | RF2_SMART | RF2_STUPID));
        }
      } else {
        visible = true;
        learn_flags(monster->race, 1, race.flags[1] & (RF2_SMART | RF2_STUPID));
      }
    }
    uint16_t info = grid_info[y][x];
    if ((info & GRID_IN_VIEW) && player->blind_turns == 0) {
      // Infravision needs line of sight but no light on the grid, and fails on cold-blooded races.
      if (player->infravision >= monster->distance) {
        if (race_has(race, 1, RF2_COLD_BLOOD)) {
          learn_cold_blood = true;
        } else {
          visible = direct = true;
        }
      }
      if (info & GRID_SEEN) {
        if (race_has(race, 1, RF2_INVISIBLE)) {
          learn_invisible = true;
          if (player->see_invisible) visible = direct = true;
        } else {
          visible = direct = true;
        }
      }
      // A monster carrying light is seen in line of sight even when its grid is not marked seen,
      // but the light does not betray an invisible one.
      if (race_has(race, 1, RF2_HAS_LITE) && !race_has(race, 1, RF2_INVISIBLE)) visible = direct = true;
    }
  }
  if (visible) {
    if (learn_invisible) learn_flags(monster->race, 1, RF2_INVISIBLE);
    if (learn_cold_blood) learn_flags(monster->race, 1, RF2_COLD_BLOOD);
  }

  // Acting only on a change counts one sighting per appearance, not one per refresh.
  if (visible != (monster->visible != 0)) {
    monster->visible = visible ? 1 : 0;
    redraw_grid(y, x);
    if (player->health_monster == m) player->pending_redraw_flags |= redraw_monster_health | redraw_monster_mana;
    if (visible) {
      lore_count_sighting(monster->race);
      if (race_has(race, 1, RF2_HAS_LITE)) learn_flags(monster->race, 1, RF2_HAS_LITE);
    }
    disturb_for(monster, OPT_DISTURB_MOVE, true);
    player->pending_window_flags |= window_monster_list;
  }
  // Checked apart from visible: a monster known by telepathy that steps into sight changes only
  // this bit, yet may still interrupt the player.
  if (direct != ((monster->state & MONSTER_STATE_IN_VIEW) != 0)) {
    if (direct) {
      monster->state |= MONSTER_STATE_IN_VIEW;
    } else {
      monster->state &= ~MONSTER_STATE_IN_VIEW;
    }
    disturb_for(monster, OPT_DISTURB_NEAR, false);
  }
}

void refresh_all_monsters_visibility(bool full) {
  // Slot 0 means no monster, and deleted monsters can leave gaps below the high-water mark, so
  // empty records are skipped.
  for (int m = 1; m < monster_list_high_water; m++) {
    if (monster_list[m].race != 0) refresh_monster_visibility(m, full);
  }
}

bool grid_open_for_monster(int race, int y, int x, bool allow_occupied, bool may_dig) {
  if (!grid_in_bounds(y, x)) return false;
  if (!allow_occupied && grid_monster[y][x] != 0) return false;
  int terrain = grid_terrain[y][x];
  // Tested before the wall rules, so not even a wall-passing race gets past a glyph.
  if (terrain == TERRAIN_GLYPH) return false;
  if (!(grid_info[y][x] & GRID_WALL)) return true;
  // Permanent walls stop every race; may_dig and the race's flags matter only for the other walls.
  if (terrain >= TERRAIN_PERMANENT_BUILDING && terrain <= TERRAIN_PERMANENT_EDGE) return false;
  const monster_race &r = monster_race_array[race];
  return race_has(r, 1, RF2_PASS_WALL) || (may_dig && race_has(r, 1, RF2_KILL_WALL));
}

// --- Speed --------------------------------------------------------------------------------

void recompute_monster_speed(int y, int x) {
  if (!grid_in_bounds(y, x)) return;
  monster_record *monster = live_monster(grid_monster[y][x]);
  if (!monster) return;
  int race_speed = monster_race_array[monster->race].speed;
  int speed = race_speed;
  // Variable speed is rolled anew on each call, evenly within c of the race's speed. If the table
  // gave 10, c would be 1 and a race speed of 110 would become 109, 110 or 111. Haste and slowness
  // come on top and cancel out when both run.
  if (monster->state & MONSTER_STATE_VARIABLE_SPEED) {
    int index = race_speed > 199 ? 199 : race_speed;
    int c = energy_per_speed[index] / 10;
    speed = race_speed - c + random_below(2 * c + 1);
  }
  if (monster->haste_turns != 0) speed += 10;
  if (monster->slow_turns != 0) speed -= 10;
  // The result must fit the one-byte speed field; without these limits a negative speed would wrap
  // to a very high one.
  if (speed < 0) speed = 0;
  if (speed > 255) speed = 255;
  monster->speed = static_cast<uint8_t>(speed);
}

// --- Carried objects ----------------------------------------------------------------------

int16_t give_object_to_monster(int m, const object_record *object) {
  monster_record *monster = live_monster(m);
  if (!monster || !object_list) return 0;
  int index = monster->first_carried;
  // The step count ends the walk even if the links form a loop.
  for (int steps = 0; index > 0 && index < object_list_size && steps < object_list_size; steps++) {
    object_record *carried = &object_list[index];
    // A merge needs no new slot, so it works even when the object list is full. The return value
    // is then the existing stack's slot.
    if (carried->kind != 0 && objects_can_stack(carried, object)) {
      merge_stacks(carried, object);
      return static_cast<int16_t>(index);
    }
    index = carried->next;
  }
  int16_t slot = take_free_object_slot();
  if (slot == 0) return 0;
  object_record *copy = &object_list[slot];
  // The copy comes first, as it would overwrite the links set below. The new object is then tied
  // to its carrier instead of a grid, and it points to the old head before it becomes the head.
  copy_object_record(copy, object);
  copy->marked = 0;
  copy->row = copy->col = 0;
  copy->carrier = static_cast<int16_t>(m);
  copy->next = monster->first_carried;
  monster->first_carried = slot;
  return slot;
}

// --- Names --------------------------------------------------------------------------------

void monster_name_for_message(char *out, int size, int m) {
  // Must precede the cast, which would turn a negative size into a huge one.
  if (size <= 0) return;
  build_monster_name(out, static_cast<std::size_t>(size), m, 0);
}

// Gives the address, not the value, so that the caller can relink the head of the pile. It points
// into the monster's slot, so don't keep it while slots may move.
int16_t *monster_first_carried(int m) {
  monster_record *monster = live_monster(m);
  return monster ? &monster->first_carried : nullptr;
}

// On false, row and col are left unset.
bool monster_grid(int m, int *row, int *col) {
  monster_record *monster = live_monster(m);
  if (!monster) return false;
  *row = monster->row;
  *col = monster->col;
  return true;
}

// --- What the level code sees ------------------------------------------------------------

// The object stays on the floor when it cannot be copied.
void monster_takes_floor_object(int y, int x) {
  if (!grid_in_bounds(y, x)) return;
  int m = grid_monster[y][x];
  object_record *object = first_object_at_grid(y, x);
  // The player's -1 on the grid names no live monster, so he takes nothing here. Only the first
  // object of a pile is looked at: if that is gold, nothing below it is taken.
  if (!live_monster(m) || !object || object->tval == TVAL_GOLD) return;
  object_record copy;
  copy_object_record(&copy, object);
  // The copy must not carry the floor pile's link along, and it is marked as a guardian's before
  // it is handed over, since a merge compares and uses it as it stands.
  copy.next = 0;
  copy.state |= OBJECT_STATE_VAULT_GUARDIAN;
  if (give_object_to_monster(m, &copy) != 0) delete_object_by_index(grid_object[y][x]);
}

// On false, out is left untouched, so callers must test the result before reading it.
bool view_level_monster(int16_t index, level_monster_view *out) {
  const monster_record *monster = live_monster(index);
  if (!monster) return false;
  const monster_race &race = monster_race_array[monster->race];
  out->race = monster->race;
  out->row = monster->row;
  out->col = monster->col;
  out->visible = monster->visible != 0;
  out->has_light = race_has(race, 1, RF2_HAS_LITE);
  out->mimic_kind = monster->mimic_kind;
  return true;
}
