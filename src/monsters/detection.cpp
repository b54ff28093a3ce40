// Detection over the map panel.
#include "monsters/detection.h"

#include <algorithm>
#include <cstring>

#include "commands/map_panel.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/map_display.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "objects/object.h"
#include "objects/place_terrain.h"
#include "player/player.h"

namespace {

// Finds terrain, objects and monsters on the part of the level that the map panel shows. Each
// public detection passes a test to one of three scanners, which walk the clipped panel, reveal
// whatever the test accepts and return whether there was anything. The result then goes through
// report, which prints the message only on a find. Terrain tests may also change the grid, turning
// hidden features into visible ones, and object detections run a second scan for monsters posing
// as objects.
struct panel_area {
  int top, left, bottom, right;  // inclusive
};

// The grids the map panel shows; terrain detections keep to the level's interior.
panel_area panel(bool interior) {
  // Bounds are inclusive, hence the -1. On a level 66 rows high the last row is 65, or 64 when
  // only the interior counts. The clipping matters because the scanners index the grid arrays
  // without further checks.
  panel_area a{player->panel_row, player->panel_col, player->panel_row + map_panel_height() - 1,
               player->panel_col + map_panel_width() - 1};
  const int low = interior ? 1 : 0;
  a.top = std::max(a.top, low);
  a.left = std::max(a.left, low);
  a.bottom = std::min(a.bottom, player->level_height - 1 - low);
  a.right = std::min(a.right, player->level_width - 1 - low);
  return a;
}

void remember_and_redraw(int y, int x) {
  // Remembered first, so that the redraw already sees the grid as known.
  grid_info[y][x] |= GRID_REMEMBERED;
  redraw_grid(y, x);
}

bool report(bool found, const char *text) {
  if (found) print_message(text);
  return found;
}

// Every interior grid of the panel whose terrain the test takes; the test may change it.
template <typename Test>
bool detect_terrain(Test test) {
  const panel_area a = panel(true);
  bool found = false;
  for (int y = a.top; y <= a.bottom; y++) {
    for (int x = a.left; x <= a.right; x++) {
      // The test runs before the redraw, so a feature it has just uncovered is drawn in its new
      // form.
      if (!test(y, x)) continue;
      remember_and_redraw(y, x);
      found = true;
    }
  }
  return found;
}

// Every floor object of the panel that the test takes is marked and redrawn.
template <typename Test>
bool detect_objects(Test test) {
  const panel_area a = panel(false);
  bool found = false;
  for (int y = a.top; y <= a.bottom; y++) {
    for (int x = a.left; x <= a.right; x++) {
      // Follows the pile by object index until it reaches 0, so objects lying under others are
      // found as well.
      for (int16_t i = grid_object[y][x]; i > 0; i = object_list[i].next) {
        object_record &object = object_list[i];
        if (!test(object)) continue;
        object.marked = 1;
        redraw_grid(y, x);
        found = true;
      }
    }
  }
  return found;
}

// A monster found: shown until the player's turns hide it again.
void show_detected_monster(int m, bool mimic, bool recall) {
  monster_record &monster = monster_list[m];
  // The state flags are set before refresh_monster_visibility is called, so the refresh can take
  // the detection into account.
  monster.state |= MONSTER_STATE_DETECTED | MONSTER_STATE_DETECTED_NOW;
  if (mimic) monster.state |= MONSTER_STATE_MIMIC_REVEALED;
  detected_monsters_shown = true;
  detection_this_turn = true;
  refresh_monster_visibility(m, false);
  // The recall window is refreshed only if the lore has just learned something and the window
  // shows this race.
  if (recall && player->recall_race == monster.race) player->pending_window_flags |= window_monster_recall;
}

// Every monster of the panel the test takes (mimic tells whether it is a found mimic); the
// lore learns the flag of its race word when learned is non-zero.
template <typename Test>
bool detect_monsters(Test test, int learn_word, uint32_t learned) {
  const panel_area a = panel(false);
  bool found = false;
  // Scans the monster list instead of the grids; dead entries come back null and are skipped.
  for (int m = 1; m < monster_list_high_water; m++) {
    const monster_record *monster = live_monster(m);
    if (!monster || monster->row < a.top || monster->row > a.bottom || monster->col < a.left ||
        monster->col > a.right)
      continue;
    // Starts false for each monster, so a test needs to set it only when it finds a mimic.
    bool mimic = false;
    if (!test(*monster, monster_race_array[monster->race], &mimic)) continue;
    if (learned) lore_learn_flags(monster->race, learn_word, learned);
    // A non-zero learned doubles as the recall argument; the lore is updated first, so the
    // refreshed window can show the new flag.
    show_detected_monster(m, mimic, learned != 0);
    found = true;
  }
  return found;
}

// A mimic of one of the symbols is found by an object detection.
bool mimic_of(const monster_record &monster, const monster_race &race, const char *symbols, bool *mimic) {
  // The test for a zero symbol is needed because strchr also finds the terminating null, so a race
  // without a symbol would otherwise match any list.
  if (!monster.mimic_kind || !race.default_char || !std::strchr(symbols, race.default_char)) return false;
  *mimic = true;
  return true;
}

bool is_magic_object(const object_record &o) {
  if (o.artifact || o.ego) return true;
  switch (o.tval) {
    case TVAL_AMULET: case TVAL_RING: case TVAL_STAFF: case TVAL_WAND: case TVAL_ROD: case TVAL_SCROLL:
    case TVAL_POTION: case TVAL_MAGIC_BOOK: case TVAL_PRAYER_BOOK:
      return true;
    default:
      // Other kinds count by their bonuses, with hit and damage summed: +5 and -3 give 2 and are
      // magic, while +3 and -3 give 0 and are not.
      return o.to_ac > 0 || o.to_hit + o.to_dam > 0;
  }
}

}  // namespace

bool detect_traps_in_panel() {
  bool found = detect_terrain([](int y, int x) {
    int code = grid_terrain[y][x];
    if (code == TERRAIN_HIDDEN_TRAP) {
      // Revealing changes the terrain while code keeps the old value, so the test returns at once
      // instead of going on to the ranges below.
      reveal_hidden_trap(y, x);
      return true;
    }
    return (code >= TERRAIN_TRAP_FIRST && code <= TERRAIN_TRAP_LAST) ||
           (code >= TERRAIN_MONSTER_TRAP_FIRST && code <= TERRAIN_MONSTER_TRAP_LAST);
  });
  return report(found, "トラップの存在を感じとった！");
}

bool detect_doors_in_panel() {
  bool found = detect_terrain([](int y, int x) {
    int code = grid_terrain[y][x];
    if (code == TERRAIN_SECRET_DOOR) {
      // The secret door becomes an ordinary closed door, which detect_terrain then remembers and
      // draws.
      place_closed_door(y, x);
      return true;
    }
    return (code >= TERRAIN_CLOSED_DOOR && code <= TERRAIN_STUCK_DOOR_LAST) || code == TERRAIN_OPEN_DOOR ||
           code == TERRAIN_BROKEN_DOOR;
  });
  return report(found, "ドアの存在を感じとった！");
}

bool detect_stairs_in_panel() {
  bool found = detect_terrain([](int y, int x) {
    int code = grid_terrain[y][x];
    // Takes the whole range of codes between the two constants, so anything numbered between them
    // counts as stairs.
    return code >= TERRAIN_UP_STAIRCASE && code <= TERRAIN_DOWN_SHAFT;
  });
  return report(found, "階段の存在を感じとった！");
}

bool detect_buried_gold_in_panel() {
  bool found = detect_terrain([](int y, int x) {
    int code = grid_terrain[y][x];
    if (code == TERRAIN_MAGMA_HIDDEN_TREASURE || code == TERRAIN_QUARTZ_HIDDEN_TREASURE) {
      // The step of 2 depends on the terrain numbering: each visible treasure code must stay two
      // above its hidden counterpart.
      set_grid_terrain(y, x, code + 2);
      return true;
    }
    return code == TERRAIN_MAGMA_TREASURE || code == TERRAIN_QUARTZ_TREASURE;
  });
  return report(found, "埋蔵された財宝の存在を感じとった！");
}

bool detect_gold_in_panel() {
  bool found = detect_objects([](const object_record &o) { return o.tval == TVAL_GOLD; });
  // Kept as a separate statement so that mimics are revealed even if real gold was found; inside
  // the || below the scan would be skipped. The zeros mean no lore is learned.
  bool mimics = detect_monsters([](const monster_record &m, const monster_race &r, bool *mimic) {
    return mimic_of(m, r, "$", mimic);
  }, 0, 0);
  return report(found || mimics, "財宝の存在を感じとった！");
}

// Takes every object except gold, which leaves gold to its own detection; the mimic symbols are
// split in the same way.
bool detect_objects_in_panel() {
  bool found = detect_objects([](const object_record &o) { return o.tval != TVAL_GOLD; });
  bool mimics = detect_monsters([](const monster_record &m, const monster_race &r, bool *mimic) {
    return mimic_of(m, r, "!?-_=~", mimic);
  }, 0, 0);
  return report(found || mimics, "アイテムの存在を感じとった！");
}

bool detect_magic_objects_in_panel() {
  // Here the named function serves as the test. The symbols below leave out the ~ that the general
  // object detection accepts.
  bool found = detect_objects(is_magic_object);
  bool mimics = detect_monsters([](const monster_record &m, const monster_race &r, bool *mimic) {
    return mimic_of(m, r, "!?-_=", mimic);
  }, 0, 0);
  return report(found || mimics, "魔法のアイテムの存在を感じとった！");
}

bool detect_monsters_in_panel() {
  bool found = detect_monsters([](const monster_record &m, const monster_race &r, bool *) {
    // Monsters posing as objects are left out, so this detection does not expose them; the object
    // detections do that.
    return !(r.flags[1] & RF2_INVISIBLE) && !m.mimic_kind;
  }, 0, 0);
  return report(found, "モンスターの存在を感じとった！");
}

bool detect_invisible_monsters_in_panel() {
  bool found = detect_monsters([](const monster_record &m, const monster_race &r, bool *) {
    return (r.flags[1] & RF2_INVISIBLE) && !m.mimic_kind;
  }, 1, RF2_INVISIBLE);
  // Each monster found teaches its race's invisible flag; the 1 above names the same flag word
  // that the test reads.
  return report(found, "透明な生物の存在を感じとった！");
}

bool detect_evil_monsters_in_panel() {
  bool found = detect_monsters([](const monster_record &m, const monster_race &r, bool *) {
    // Invisibility is not tested, so evil monsters that are invisible are revealed too.
    return (r.flags[2] & RF3_EVIL) && !m.mimic_kind;
  }, 2, RF3_EVIL);
  return report(found, "邪悪なる生物の存在を感じとった！");
}

// Each detection is a statement of its own, so all of them run and report whatever the earlier
// ones found. The two monster scans at the end complement each other: one takes the invisible, the
// other the rest, both without mimics.
bool detect_everything_in_panel() {
  bool found = false;
  if (detect_traps_in_panel()) found = true;
  if (detect_doors_in_panel()) found = true;
  if (detect_stairs_in_panel()) found = true;
  if (detect_buried_gold_in_panel()) found = true;
  if (detect_gold_in_panel()) found = true;
  if (detect_objects_in_panel()) found = true;
  if (detect_invisible_monsters_in_panel()) found = true;
  if (detect_monsters_in_panel()) found = true;
  return found;
}

void create_stairs_under_player() {
  const int y = player->row, x = player->col;
  // Checked before anything is deleted, so a refusal leaves the grid and its objects untouched.
  if (!grid_is_alterable(y, x)) {
    print_message("床上のアイテムが呪文を跳ね返した。");
    return;
  }
  // The whole pile is destroyed to clear the grid before the staircase takes its place.
  delete_grid_pile(y, x);
  place_random_staircase(y, x);
}
