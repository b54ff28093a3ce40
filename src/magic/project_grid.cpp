// What projections do to a grid's terrain and to the objects of its pile.
#include "data/flag_names.h"
#include "dungeon/grid.h"
#include "dungeon/map_display.h"
#include "interface/prompts.h"
#include "magic/elemental_harm.h"
#include "magic/identify.h"
#include "magic/projection.h"
#include "magic/projection_effects.h"
#include "objects/object.h"
#include "objects/object_flags.h"
#include "objects/object_name.h"
#include "objects/object_value.h"
#include "objects/place_objects.h"
#include "objects/place_terrain.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Applies a projection type to one grid, its terrain through project_effect_on_grid and its object
// pile through project_effect_on_objects. Both reject grids out of bounds and return whether the
// player noticed something, which is separate from whether anything changed. Terrain changes edit
// grid_info and grid_terrain at once and queue view, flow and monster updates on the player for
// later. Objects are opened, identified or destroyed according to the type, and identification
// goes through identify_single_object.
constexpr uint32_t view_and_monsters = update_forget_view | update_view | update_monsters;

bool in_view(int y, int x) { return (grid_info[y][x] & GRID_IN_VIEW) != 0; }
bool remembered(int y, int x) { return (grid_info[y][x] & GRID_REMEMBERED) != 0; }
void forget(int y, int x) { grid_info[y][x] &= static_cast<uint16_t>(~GRID_REMEMBERED); }

bool flash_if_in_view(int y, int x) {
  if (!in_view(y, x)) return false;
  print_message("まばゆい閃光が走った！");
  return true;
}

// Stone to mud on a wall that is not permanent.
bool melt_wall(int y, int x) {
  // The old code and both flags are read first, because the next steps forget the grid and turn it
  // into floor. The messages below depend on what was there before. The tests run from the highest
  // code down, so each needs only a lower bound.
  const int code = grid_terrain[y][x];
  const bool was_remembered = remembered(y, x);
  const bool seen = (grid_info[y][x] & GRID_SEEN) != 0;
  forget(y, x);
  set_grid_terrain(y, x, TERRAIN_FLOOR);
  player->pending_update_flags |= update_view | update_flow_0 | update_flow_1 | update_monsters;
  // The grid is floor before anything is put on it: gold and objects only land on floor.
  if (code >= TERRAIN_GRANITE) {
    if (was_remembered) print_message("壁が溶けて泥になった！");
  } else if (code >= TERRAIN_MAGMA_HIDDEN_TREASURE) {
    place_random_gold(y, x);
    if (was_remembered) {
      print_message("鉱脈が溶けて泥になった！");
      print_message("何かを見つけた！");
    }
  } else if (code >= TERRAIN_MAGMA) {
    if (was_remembered) print_message("鉱脈が溶けて泥になった！");
  } else if (code == TERRAIN_RUBBLE) {
    // Ten rolls in 100 leave an object under the rubble. It is placed even when the player knows
    // nothing of the grid, but its message needs the grid to be both remembered and seen.
    bool found = random_below(100) < 10;
    if (found) place_random_object(y, x, false, false, 0);
    if (was_remembered) {
      print_message("岩石が溶けて泥になった！");
      if (found && seen) print_message("岩石の下に何か隠されていた！");
    }
  } else {
    if (was_remembered) print_message("ドアが溶けて泥になった！");
  }
  return was_remembered;
}

bool object_is_bottle(const object_record *object) {
  return object->tval == TVAL_BOTTLE || object->tval == TVAL_POTION || object->tval == TVAL_FLASK;
}

bool object_is_device_or_ring(const object_record *object) {
  return object->tval == TVAL_RING || object->tval == TVAL_WAND || object->tval == TVAL_ROD;
}

// How an elemental type harms one object: whether it is struck, the word, and the flag that
// protects it (0: none).
struct object_harm {
  // The defaults mean unharmed. The word is to be read only when struck is true, as types that do
  // not touch the object leave it null.
  bool struck = false;
  const char *word = nullptr;
  uint32_t protection = 0;
};

object_harm harm_for_type(int type, const object_record *object, int damage) {
  object_harm h;
  // Records the outcome of a roll already made by the caller. A roll of random_below(40) < damage
  // strikes 10 times in 40 at damage 10 and is certain from 40 up; damage 0 fails it.
  auto strike = [&](bool chance, const char *word, uint32_t protection) {
    h.struck = chance;
    h.word = word;
    h.protection = protection;
  };
  switch (type) {
    case proj_mana: strike(true, "壊れた！", 0); break;
    case proj_holy_orb:
      if (object->state & OBJECT_STATE_CURSED) strike(true, "壊れた！", 0);
      break;
    case proj_plasma:
      // The kinds are tried in order, so an object hurt by fire that survives its roll is not
      // tried again as a device or ring.
      if (object_hurt_by_fire(object)) strike(random_below(40) < damage, "燃え上がった！", TR3_IGNORE_FIRE);
      else if (object_is_device_or_ring(object)) strike(true, "壊れた！", TR3_IGNORE_ELEC);
      break;
    case proj_meteor:
      if (object_hurt_by_fire(object)) strike(random_below(80) < damage, "燃え上がった！", TR3_IGNORE_FIRE);
      else if (object_is_bottle(object)) strike(true, "砕け散った！", TR3_IGNORE_COLD);
      break;
    case proj_ice: case proj_force: case proj_sound: case proj_shards:
      // Protection is 0 here, so no ignore flag helps a bottle that is struck; only artifacts are
      // spared.
      if (object_is_bottle(object)) strike(random_below(40) < damage, "砕け散った！", 0);
      break;
    case proj_acid:
      if (object_hurt_by_acid(object)) strike(random_below(50) < damage, "溶けた！", TR3_IGNORE_ACID);
      break;
    case proj_electricity:
      if (object_is_device_or_ring(object)) strike(random_below(40) < damage, "壊れた！", TR3_IGNORE_ELEC);
      break;
    case proj_fire:
      if (object_hurt_by_fire(object)) strike(random_below(40) < damage, "燃え上がった！", TR3_IGNORE_FIRE);
      break;
    case proj_cold:
      if (object_is_bottle(object)) strike(random_below(40) < damage, "砕け散った！", TR3_IGNORE_COLD);
      break;
    default: break;
  }
  return h;
}

// Types 34 and 35 open a locked or trapped chest; true when the player saw it.
bool unlock_chest(object_record *object) {
  if (object->tval != TVAL_CHEST || object->pval <= 0) return false;
  // A positive pval means locked or trapped, and the negated value means opened, so a second
  // projection finds nothing to do. The chest is opened and known even when unmarked; only the
  // message and the result need the mark.
  object->pval = static_cast<int16_t>(-object->pval);
  mark_object_known(object);
  if (!object->marked) return false;
  print_message("カチッと音がした！");
  return true;
}

// Type 60 identifies a seen object; true only when squelching then took it away.
bool identify_floor_object(int index) {
  object_record *object = &object_list[index];
  if (!object->marked || object->tval == TVAL_GOLD || object_is_known(object)) return false;
  const int y = object->row, x = object->col;
  // The negative index marks a floor object, which selects the floor wording and allows a squelch
  // verdict.
  int verdict = identify_single_object(-index, object);
  redraw_grid(y, x);
  if (verdict != SQUELCH_VERDICT_DESTROY) return false;
  // Deleted only after the redraw and the verdict; the pile loop has already saved the next index,
  // so it can go on.
  delete_object_by_index(index);
  return true;
}

}  // namespace

bool project_effect_on_grid(int type, int y, int x) {
  if (!grid_in_bounds(y, x)) return false;
  const int code = grid_terrain[y][x];
  switch (type) {
    case proj_weak_light: case proj_light:
      grid_info[y][x] |= GRID_GLOW;
      if (!in_view(y, x)) return false;
      player->pending_update_flags |= view_and_monsters;
      // The grid is lit and the update queued for a blind player too, but the change does not
      // count as noticed.
      return player->blind_turns == 0;
    case proj_weak_dark: case proj_dark:
      grid_info[y][x] &= static_cast<uint16_t>(~GRID_GLOW);
      // Only codes up to TERRAIN_HIDDEN_TRAP are forgotten; higher ones stay on the player's map
      // in the dark.
      if (code <= TERRAIN_HIDDEN_TRAP) forget(y, x);
      if (!in_view(y, x)) return false;
      player->pending_update_flags |= view_and_monsters;
      return true;
    case proj_stone_to_mud:
      // Needs the wall flag as well as a code below the permanent ones, so melt_wall can treat
      // what it gets as meltable.
      if (!(grid_info[y][x] & GRID_WALL) || code >= TERRAIN_PERMANENT_BUILDING) return false;
      return melt_wall(y, x);
    case proj_destroy_doors_traps: {
      const bool door = code >= TERRAIN_CLOSED_DOOR && code <= TERRAIN_STUCK_DOOR_LAST;
      if (!(code == TERRAIN_HIDDEN_TRAP || code == TERRAIN_OPEN_DOOR || code == TERRAIN_BROKEN_DOOR ||
            (code >= TERRAIN_TRAP_FIRST && code <= TERRAIN_STUCK_DOOR_LAST)))
        return false;
      bool noticed = flash_if_in_view(y, x);
      // This depends on the old code, since the grid becomes floor just below. Removing a door in
      // view can open up sight, so view and monsters are refreshed as well; the flow update is
      // queued in each case.
      if (noticed && door) player->pending_update_flags |= update_view | update_flow_1 | update_monsters;
      forget(y, x);
      set_grid_terrain(y, x, TERRAIN_FLOOR);
      player->pending_update_flags |= update_flow_1;
      return noticed;
    }
    case proj_disarm_unlock:
      // Three separate outcomes: a secret door becomes an ordinary closed one, a trap becomes
      // floor, and a locked door stays in place but loses its lock. Stuck doors are not changed.
      if (code == TERRAIN_SECRET_DOOR) {
        place_closed_door(y, x);
        return in_view(y, x);
      }
      if (code == TERRAIN_HIDDEN_TRAP || (code >= TERRAIN_TRAP_FIRST && code <= TERRAIN_TRAP_LAST)) {
        bool noticed = flash_if_in_view(y, x);
        forget(y, x);
        set_grid_terrain(y, x, TERRAIN_FLOOR);
        return noticed;
      }
      if (code >= TERRAIN_LOCKED_DOOR_FIRST && code <= TERRAIN_LOCKED_DOOR_LAST) {
        set_grid_terrain(y, x, TERRAIN_CLOSED_DOOR);
        if (!in_view(y, x)) return false;
        print_message("カチッと音がした！");
        return true;
      }
      return false;
    case proj_make_doors:
      // Floor holding an object or a monster is left alone, so a new door does not close over
      // either.
      if (code != TERRAIN_FLOOR || grid_object[y][x] || grid_monster[y][x]) return false;
      set_grid_terrain(y, x, TERRAIN_CLOSED_DOOR);
      player->pending_update_flags |= update_view | update_flow_1 | update_monsters;
      return remembered(y, x);
    case proj_make_traps:
      if (code != TERRAIN_FLOOR || grid_object[y][x] || grid_monster[y][x]) return false;
      place_hidden_trap(y, x);
      // The new trap is hidden, so nothing is reported.
      return false;
    default:
      return false;
  }
}

bool project_effect_on_objects(int y, int x, int damage, int type) {
  if (!grid_in_bounds(y, x)) return false;
  bool noticed = false;
  for (int16_t index = grid_object[y][x]; index > 0;) {
    object_record *object = &object_list[index];
    // Saved before the object is handled, because identification or harm may delete it and its
    // link with it.
    const int16_t next = object->next;
    if (type == proj_destroy_doors_traps || type == proj_disarm_unlock) {
      if (unlock_chest(object)) noticed = true;
    } else if (type == proj_identify) {
      if (identify_floor_object(index)) noticed = true;
    } else {
      object_harm h = harm_for_type(type, object, damage);
      if (h.struck) {
        uint32_t flags[3];
        gather_all_object_flags(object, flags);
        char name[OBJECT_NAME_SIZE];
        build_object_name(name, sizeof name, object, false, OBJECT_NAME_BASE);
        // Artifacts resist every type. Other objects survive only if the third flag word holds the
        // protection named by harm_for_type: a struck scroll with TR3_IGNORE_FIRE outlasts fire.
        if (object->artifact || (h.protection && (flags[2] & h.protection))) {
          if (object->marked) {
            print_message_format("しかし床上の%sには影響がなかった！", name);
            noticed = true;
          }
        } else {
          if (object->marked) {
            print_message_format("床上の%sが%s", name, h.word);
            noticed = true;
          }
          // Unmarked objects are destroyed as well, just without a message. The name was built
          // earlier, while the object still existed.
          delete_object_by_index(index);
          redraw_grid(y, x);
        }
      }
    }
    index = next;
  }
  return noticed;
}
