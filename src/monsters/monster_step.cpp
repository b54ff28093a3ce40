// The monster step.
#include "monsters/monster_step.h"

#include <cstdlib>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "dungeon/grid.h"
#include "game/game_state.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "monsters/monster_destination.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_melee.h"
#include "monsters/monster_name.h"
#include "monsters/monster_turn.h"
#include "monsters/place_monster.h"
#include "objects/object.h"
#include "objects/object_flags.h"
#include "objects/object_name.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

// Picks the neighbouring grid a monster enters and carries out the move. choose_monster_step turns
// a wished-for grid into one adjacent step and a bash flag, rolling against the ease of entry;
// move_monster_one_step then takes both without rolling for ease again, so the choice has to come
// first. The move works on the shared grid arrays and monster list in a fixed order: terrain,
// glyph, occupant, swap, traps, pack, floor objects. Monster records are looked up again after
// calls that may remove them. Abilities displayed on the way are gathered and taught to the lore
// at the end.
const int keypad_offsets[10][2] = {{0, 0},  {1, -1}, {1, 0},   {1, 1},  {0, -1},
                                   {0, 0},  {0, 1},  {-1, -1}, {-1, 0}, {-1, 1}};

// Rows 5 and 15 (and 0 and 10) are no moves at all.
const int side_step_table[20][8] = {
    {5, 5, 5, 5, 5, 5, 5, 5}, {1, 4, 2, 7, 3, 8, 6, 9}, {2, 1, 3, 4, 6, 7, 9, 8}, {3, 2, 6, 1, 9, 4, 8, 7},
    {4, 7, 1, 8, 2, 9, 3, 6}, {5, 5, 5, 5, 5, 5, 5, 5}, {6, 3, 9, 2, 8, 1, 7, 4}, {7, 8, 4, 9, 1, 6, 2, 3},
    {8, 9, 7, 6, 4, 3, 1, 2}, {9, 6, 8, 3, 7, 2, 4, 1}, {5, 5, 5, 5, 5, 5, 5, 5}, {1, 2, 4, 3, 7, 6, 8, 9},
    {2, 3, 1, 6, 4, 9, 7, 8}, {3, 6, 2, 9, 1, 8, 4, 7}, {4, 1, 7, 2, 8, 3, 9, 6}, {5, 5, 5, 5, 5, 5, 5, 5},
    {6, 9, 3, 8, 2, 7, 1, 4}, {7, 4, 8, 1, 9, 2, 6, 3}, {8, 7, 9, 4, 6, 1, 3, 2}, {9, 8, 6, 7, 3, 4, 2, 1},
};

namespace {

const monster_race &race_of(const monster_record &monster) { return monster_race_array[monster.race]; }
// True when any one of the bits is set, so a mask of several flags asks for either, not for all.
bool has(const monster_race &race, int word, uint32_t bits) { return (race.flags[word] & bits) != 0; }
// Stricter than visible alone: the monster must also be in view. Lore is learned from a step only
// under this test.
bool seen_directly(const monster_record &monster) { return monster.visible && (monster.state & MONSTER_STATE_IN_VIEW); }
bool is_door(int terrain) { return terrain >= TERRAIN_CLOSED_DOOR && terrain <= TERRAIN_SECRET_DOOR; }

void say(int m, const char *format) {
  char name[80];
  build_monster_name(name, sizeof name, m, 0);
  print_message_format(format, name);
}

// The side-step row for a step of (dy, dx).
int side_step_row(int dy, int dx) {
  const int ay = std::abs(dy), ax = std::abs(dx);
  // The parity of the game turn settles exact ties, so a monster facing one does not favour the
  // same side every turn.
  const bool even = (game_turn & 1) == 0;
  // The target lies nearly straight up or down. Rows are the keypad digit of the main direction,
  // plus 10 for the mirrored order. A step of (-5, -1) gives row 18: up first, then up-left, the
  // side the target is on.
  if (2 * ax < ay) {
    if (dy < 0) return (dx < 0 || (dx == 0 && even)) ? 18 : 8;
    return (dx > 0 || (dx == 0 && even)) ? 12 : 2;
  }
  if (2 * ay < ax) {
    if (dx >= 0) return (dy < 0 || (dy == 0 && even)) ? 16 : 6;
    return (dy > 0 || (dy == 0 && even)) ? 14 : 4;
  }
  const bool toward_equal_even = ax == ay && even;
  // Diagonals remain. For (-5, 3) the vertical part is larger, so row 19 is used: up-right, then
  // up, then right. With the smaller vertical part row 9 would try right before up.
  if (dy < 0 && dx >= 0) return (ax < ay || toward_equal_even) ? 19 : 9;
  if (dy < 0) return (ay < ax || toward_equal_even) ? 17 : 7;
  if (dx >= 0) return (ay < ax || toward_equal_even) ? 13 : 3;
  return (ax < ay || toward_equal_even) ? 11 : 1;
}

// A confused monster with little chance of getting through may bump there instead; true
// when it does not step.
bool confused_bump(int m, int y, int x, int ease) {
  // Ease above 25 is left to the caller's ordinary roll. At 1 to 25 a bump may happen and the
  // monster still gets that roll; only ease 0 ends the step here.
  if (ease > 25) return false;
  if (random_below(5) == 0) confused_monster_bump(y, x, m);
  return ease == 0;
}

// What a step's grid holds of objects, for a monster that takes or breaks things.
uint32_t slay_kinds(const object_record *object) {
  // Translates an object's slays into race flags, so that the result can be masked directly with a
  // race's third flag word.
  uint32_t f[3];
  gather_all_object_flags(object, f);
  uint32_t kinds = 0;
  if (f[0] & TR1_SLAY_ORC) kinds |= RF3_ORC;
  if (f[0] & TR1_SLAY_TROLL) kinds |= RF3_TROLL;
  if (f[0] & TR1_SLAY_GIANT) kinds |= RF3_GIANT;
  if (f[0] & (TR1_SLAY_DRAGON | TR1_KILL_DRAGON)) kinds |= RF3_DRAGON;
  if (f[0] & TR1_SLAY_DEMON) kinds |= RF3_DEMON;
  if (f[0] & TR1_SLAY_UNDEAD) kinds |= RF3_UNDEAD;
  if (f[0] & TR1_SLAY_EVIL) kinds |= RF3_EVIL;
  if (f[0] & TR1_SLAY_ANIMAL) kinds |= RF3_ANIMAL;
  return kinds;
}

bool never_picked_up(const object_record *object) {
  uint32_t f[3];
  gather_all_object_flags(object, f);
  return (f[2] & TR3_NEVER_PICKUP) != 0;
}

// The objects on the monster's new grid: taken or destroyed by the races that do so.
// Returns the abilities shown.
uint32_t handle_floor_objects(int m) {
  monster_record &monster = monster_list[m];
  const monster_race &race = race_of(monster);
  const bool takes = has(race, 1, RF2_TAKE_ITEM), breaks = has(race, 1, RF2_KILL_ITEM);
  // Most of the work below is skipped for a race that neither takes nor breaks things.
  if (!takes && !breaks) return 0;
  const int y = monster.row, x = monster.col;
  const bool shown = monster.visible && (grid_info[y][x] & GRID_IN_VIEW);
  uint32_t shown_abilities = 0;
  int index = grid_object[y][x];
  // The step count bounds the walk by the size of the object list, so a chain that loops back on
  // itself cannot hang the game.
  for (int steps = 0; index > 0 && index < object_list_size && steps < object_list_size; steps++) {
    object_record *object = &object_list[index];
    // Read now, because the object may be deleted before the walk goes on.
    const int next = object->next;
    // Gold stays where it is, for takers and breakers alike.
    if (object->tval == TVAL_GOLD) {
      index = next;
      continue;
    }
    char name[120];
    build_object_name(name, sizeof name, object, true, 3);
    const uint32_t kinds_of_race = race.flags[2] & (RF3_ORC | RF3_TROLL | RF3_GIANT | RF3_DRAGON | RF3_DEMON |
                                                    RF3_UNDEAD | RF3_EVIL | RF3_ANIMAL);
    // An artifact, an object with a slay against one of this race's kinds, or one flagged against
    // pickup stays on the floor. A taker is seen to try and fail; a race that only breaks things
    // passes over it without a message.
    if (object->artifact || (slay_kinds(object) & kinds_of_race) || never_picked_up(object)) {
      if (takes) {
        shown_abilities |= RF2_TAKE_ITEM;
        if (shown) {
          char monster_name[80];
          build_monster_name(monster_name, sizeof monster_name, m, 0);
          print_message_format("%^sは%sを拾おうとしたが、だめだった。", monster_name, name);
        }
      }
    } else if (takes) {
      // The monster is given a copy with its link cut, because the original's next still belongs
      // to the floor pile. Only when the gift succeeds is the original deleted; otherwise it stays
      // on the floor.
      object_record copy;
      copy_object_record(&copy, object);
      copy.next = 0;
      if (give_object_to_monster(m, &copy) != 0) {
        shown_abilities |= RF2_TAKE_ITEM;
        if (shown) {
          char monster_name[80];
          build_monster_name(monster_name, sizeof monster_name, m, 0);
          print_message_format("%^sが%sを拾った。", monster_name, name);
        }
        delete_object_by_index(index);
      }
    } else {
      shown_abilities |= RF2_KILL_ITEM;
      // Wreckage is reported when the grid is in view, even if the monster itself is not visible;
      // the pickup messages need both.
      if (grid_info[y][x] & GRID_IN_VIEW) {
        char monster_name[80];
        build_monster_name(monster_name, sizeof monster_name, m, 0);
        print_message_format("%^sが%sを破壊した。", monster_name, name);
      }
      delete_object_by_index(index);
    }
    index = next;
  }
  return shown_abilities;
}

// The pack: the monster's kin that have lost the trail head for the grid it reached.
void call_the_pack(int m) {
  const monster_record &mover = monster_list[m];
  const uint8_t symbol = race_of(mover).default_char;
  for (int other = 1; other < monster_list_high_water; other++) {
    monster_record &kin = monster_list[other];
    // A race of 0 marks an unused slot. Kin means the same display symbol, not the same race.
    if (other == m || !kin.race || race_of(kin).default_char != symbol) continue;
    // Kin already heading somewhere keep their target, so repeated calls do not pull them about.
    if (kin.target_row || kin.target_col) continue;
    // Only kin whose own grid shows a scent age of 40 or more are called; lower values, negative
    // ones included, are passed over.
    if (scent_age_at_grid(kin.row, kin.col) <= 39) continue;
    if (!line_of_sight_clear(kin.row, kin.col, mover.row, mover.col)) continue;
    // Woken and pointed at the mover's new grid, which must be in their line of sight.
    kin.state |= MONSTER_STATE_ACTIVE;
    kin.sleep = 0;
    kin.target_row = mover.row;
    kin.target_col = mover.col;
  }
}

}  // namespace

// On entry ty and tx hold the grid the monster wants; on success they hold the adjacent grid to
// enter. False means that it does not step this turn, either for want of a way or because a roll
// failed.
bool choose_monster_step(int m, int *ty, int *tx, bool fleeing, bool *bash) {
  monster_record *monster = live_monster(m);
  *bash = false;
  if (!monster) return false;
  const int my = monster->row, mx = monster->col, py = player->row, px = player->col;
  const bool confused = monster->confusion != 0;

  if (!fleeing && std::abs(*ty - my) <= 1 && std::abs(*tx - mx) <= 1) {
    bool direct_bash = false;
    int e = monster_move_ease(*ty, *tx, m, &direct_bash);
    // A target next door is taken directly if entry is at least even odds, or whatever the odds
    // when confused. Anything harder goes on to the search for a way round.
    if (confused || e >= 50) {
      *bash = direct_bash;
      if (confused && confused_bump(m, *ty, *tx, e)) return false;
      if (e > 99) return true;
      // Ease is a percentage: at 70 the rolls 0 to 69 succeed and the monster otherwise loses its
      // step.
      return random_below(100) < e;
    }
  }

  const int row = side_step_row(*ty - my, *tx - mx);
  int ease[8] = {}, gy[8] = {}, gx[8] = {};
  bool bashes[8] = {};
  // The fallback when no direction is good enough to be chosen outright. It is the first direction
  // with any ease, not the best one.
  int first_usable = -1;
  bool direct_is_next_to_player = false;
  int chosen = -1;
  for (int k = 0; k < 8 && chosen < 0; k++) {
    const int *d = keypad_offsets[side_step_table[row][k]];
    const int y = my + d[0], x = mx + d[1];
    gy[k] = y;
    gx[k] = x;
    // Directions outside the map keep ease 0 and cannot become the fallback.
    if (!grid_in_bounds(y, x) || (y == my && x == mx)) continue;
    ease[k] = monster_move_ease(y, x, m, &bashes[k]);
    // Confusion ends the search at the first grid within bounds, even one with ease 0;
    // confused_bump below deals with that.
    if (confused) {
      chosen = k;
      break;
    }
    if (ease[k] == 0) continue;
    if (fleeing) {
      // The two best directions did not settle the flight and the refuge is more than one grid
      // off, so another route towards it is tried. Its ease is rolled at once, and a failed roll
      // costs the step.
      if ((monster->target_row || monster->target_col) && k > 1 &&
          grid_distance(my, mx, monster->target_row, monster->target_col) > 1) {
        int sy = 0, sx = 0;
        if (side_step_towards_target(m, &sy, &sx)) {
          bool side_bash = false;
          int side_ease = monster_move_ease(sy, sx, m, &side_bash);
          if (random_below(100) + 1 > side_ease) return false;
          *ty = sy;
          *tx = sx;
          *bash = side_bash;
          return true;
        }
        // Past the first three directions, with the monster visible on a clear line, flight counts
        // as hopeless: it turns to fight and does not step now.
        if (k > 2 && monster->visible && (grid_info[my][mx] & GRID_CLEAR_LINE)) {
          turn_monster_to_fight(m, "%^sは戦いを決意した！");
          return false;
        }
      }
      // The straight way to the refuge leads onto the player, so the refuge is given up.
      if (k == 0 && y == py && x == px) monster->target_row = monster->target_col = 0;
      const bool here_in_view = (grid_info[my][mx] & GRID_IN_VIEW) != 0;
      const bool there_in_view = (grid_info[y][x] & GRID_IN_VIEW) != 0;
      if (monster->visible) {
        // A visible monster slips out of view at the first grid with ease above 40, without
        // weighing the remaining directions.
        if (here_in_view && !there_in_view && ease[k] > 40) {
          chosen = k;
          break;
        }
        if (!here_in_view && there_in_view) {
          // Fleeing into view is refused. Skipping ahead also keeps the grid from becoming the
          // fallback.
          ease[k] = 0;
          continue;
        }
      } else if (!(grid_info[my][mx] & GRID_SEEN) && (grid_info[y][x] & GRID_SEEN)) {
        ease[k] = 0;
        continue;
      }
    }
    // One time in five a glyph is picked at once, ahead of the ordinary comparison; the ease roll
    // at the end still applies.
    if (grid_terrain[y][x] == TERRAIN_GLYPH && !fleeing && random_below(5) == 0) {
      chosen = k;
      break;
    }
    if (k == 0) {
      // A good direct way is taken without looking further, except when a fleeing monster within 2
      // of the player would end up beside the player. That case is remembered for the comparison
      // below.
      if (ease[0] >= 80 &&
          (!fleeing || monster->distance > 2 || grid_distance(y, x, py, px) > 1)) {
        chosen = 0;
        break;
      }
      if (ease[0] >= 80) direct_is_next_to_player = true;
    } else if (k <= 2 && ease[k] >= 50) {
      // The direct way wins ties: direct 60 beats a side step of 55, but a side step of 70 beats
      // it. A direct way rejected for lying next to the player wins only if the side step is the
      // player's own grid.
      if (ease[0] >= ease[k] && (!direct_is_next_to_player || (y == py && x == px))) {
        chosen = 0;
      } else {
        chosen = k;
      }
      break;
    } else if (k > 2 && first_usable < 0) {
      chosen = k;
      break;
    }
    if (first_usable < 0) first_usable = k;
  }
  if (chosen < 0) chosen = first_usable;
  if (chosen < 0) return false;

  *ty = gy[chosen];
  *tx = gx[chosen];
  *bash = bashes[chosen];
  const int e = ease[chosen];
  if (confused && confused_bump(m, *ty, *tx, e)) return false;
  // At ease 60 the rolls 61 to 100 fail, which is 40 in 100; at 100 no roll is made.
  if (e < 100 && e < random_below(100) + 1) return false;
  if (!fleeing) return true;
  // A fleeing monster left with the player's grid as its step fights instead. True is still
  // returned, so the move that follows becomes an attack.
  if (*ty == py && *tx == px) {
    turn_monster_to_fight(m, nullptr);
    if (monster->visible) say(m, "%^sがあなたに向き直った！");
  }
  return true;
}

void confused_monster_bump(int y, int x, int m) {
  monster_record *monster = live_monster(m);
  // Only grids flagged GRID_WALL can be bumped into, doors and rubble among them as the messages
  // show.
  if (!monster || !grid_in_interior(y, x) || !(grid_info[y][x] & GRID_WALL)) return;
  const int terrain = grid_terrain[y][x];
  if (monster->visible && monster->confusion && (grid_info[y][x] & GRID_SEEN)) {
    if (terrain >= TERRAIN_CLOSED_DOOR && terrain <= TERRAIN_STUCK_DOOR_LAST) {
      say(m, "%^sがドアにぶつかった。");
    } else if (terrain == TERRAIN_RUBBLE) {
      say(m, "%^sが岩石の方へよろけた。");
    } else {
      say(m, "%^sが壁に体当たりした。");
    }
  }
  // Independent of whether the player saw anything. The limit of 5 keeps repeated bumps from
  // building up: the highest result is 4 + 3 = 7.
  if (random_below(3) == 0 && monster->stun < 5 && !has(race_of(*monster), 2, RF3_NO_STUN)) {
    monster->stun = static_cast<uint8_t>(monster->stun + 3);
    if (player->health_monster == m) player->pending_redraw_flags |= redraw_monster_health;
  }
}

bool shove_monster_aside(int pushed, int pusher) {
  monster_record *a = live_monster(pushed);
  monster_record *b = live_monster(pusher);
  if (!a || !b) return false;
  // The direction from pusher to pushed, so the search below starts with driving the monster
  // straight onward.
  int dy = a->row - b->row, dx = a->col - b->col;
  int direction = 5;
  for (int d = 1; d <= 9; d++) {
    if (d != 5 && keypad_offsets[d][0] == dy && keypad_offsets[d][1] == dx) direction = d;
  }
  // The two are not neighbours, so there is no direction to shove in.
  if (direction == 5) return false;
  // Adding 10 selects the mirrored row, so either side is tried first equally often.
  const int row = direction + (random_below(2) ? 10 : 0);
  const monster_race &race = race_of(*a);
  // Stops at seven because the eighth entry of each row is the opposite direction, which is the
  // pusher's own grid.
  for (int k = 0; k < 7; k++) {
    const int *d = keypad_offsets[side_step_table[row][k]];
    int y = a->row + d[0], x = a->col + d[1];
    if (!grid_in_interior(y, x) || grid_monster[y][x] != 0 || grid_terrain[y][x] == TERRAIN_GLYPH) continue;
    if (grid_info[y][x] & GRID_WALL) {
      int terrain = grid_terrain[y][x];
      if (terrain >= TERRAIN_PERMANENT_BUILDING && terrain <= TERRAIN_PERMANENT_EDGE) continue;
      // Permanent terrain is refused above for everyone; other walls are open only to races that
      // pass or destroy them.
      if (!has(race, 1, RF2_PASS_WALL | RF2_KILL_WALL)) continue;
    }
    swap_grid_occupants(a->row, a->col, y, x);
    return true;
  }
  return false;
}

bool monster_carries_quest_item(int m) {
  const monster_record *monster = live_monster(m);
  if (!monster) return false;
  int index = monster->first_carried;
  // Bounded like the floor walk, so a looping chain ends. move_monster_one_step asks this to keep
  // such carriers from being trampled.
  for (int steps = 0; index > 0 && index < object_list_size && steps < object_list_size; steps++) {
    if (object_list[index].state & OBJECT_STATE_QUEST_ITEM) return true;
    index = object_list[index].next;
  }
  return false;
}

void move_monster_one_step(int y, int x, int m, bool bash) {
  monster_record *monster = live_monster(m);
  if (!monster || !grid_in_bounds(y, x)) return;
  const monster_race &race = race_of(*monster);
  const int old_y = monster->row, old_x = monster->col;
  uint32_t shown = 0;
  bool update_sight = false;
  // Each stage below may turn this off; the later stages run only while it is still on, so a
  // blocked step changes no glyph, occupant or position.
  bool moves = true;

  // The player's grid is attacked, not entered. A race that does not strike simply stays where it
  // is.
  if (y == player->row && x == player->col) {
    if (!has(race, 0, RF1_NEVER_BLOW)) monster_melee_attack(m);
    moves = false;
  } else {
    const int terrain = grid_terrain[y][x];
    if ((grid_info[y][x] & GRID_WALL) && terrain != TERRAIN_RUBBLE) {
      if (has(race, 1, RF2_PASS_WALL)) {
        shown |= RF2_PASS_WALL;
      } else if (has(race, 1, RF2_KILL_WALL)) {
        // The terrain is about to change, so the player's memory of the old wall is dropped first.
        grid_info[y][x] &= ~GRID_REMEMBERED;
        bool heard = false;
        if (grid_info[y][x] & GRID_SEEN) {
          update_sight = true;
          shown |= RF2_KILL_WALL;
        } else {
          // Stronger monsters are heard further off, measured against the player's level. With 200
          // hit points at level 25 the reach is 8, so the noise carries 11 grids; it goes no
          // further than that. A level of 0 is replaced by 1 to avoid dividing by zero.
          int reach = monster->hp / (player->char_level > 0 ? player->char_level : 1);
          if (reach > 8) reach = 8;
          heard = reach + 3 >= monster->distance;
        }
        if (is_door(terrain)) {
          if (heard) print_message("ドアを叩き壊す音がした。");
          set_grid_terrain(y, x, TERRAIN_BROKEN_DOOR);
        } else {
          if (heard) print_message("ギシギシいう音が聞こえる。");
          set_grid_terrain(y, x, TERRAIN_FLOOR);
        }
      } else if (is_door(terrain)) {
        if (bash) {
          if (monster->distance < 25) print_message("ドアを叩き開ける音がした！");
          shown |= RF2_BASH_DOOR;
          // Broken or open with equal chance; either way the monster goes through in the same
          // step.
          set_grid_terrain(y, x, random_below(2) == 0 ? TERRAIN_BROKEN_DOOR : TERRAIN_OPEN_DOOR);
          if (grid_info[y][x] & GRID_SEEN) {
            interrupt_player_activity(false);
            update_sight = true;
          } else if (is_option_on(OPT_DISTURB_MINOR)) {
            interrupt_player_activity(false);
          }
        } else {
          if (terrain == TERRAIN_CLOSED_DOOR) {
            set_grid_terrain(y, x, TERRAIN_OPEN_DOOR);
            shown |= RF2_OPEN_DOOR;
            // Opening a door usually uses up the step: only one time in five does the monster also
            // walk through.
            if (random_below(5) != 0) moves = false;
          } else {
            // Any other kind of door first becomes an ordinary closed one, so the monster needs at
            // least one more step to open it.
            set_grid_terrain(y, x, TERRAIN_CLOSED_DOOR);
            moves = false;
          }
          if (grid_info[y][x] & GRID_SEEN) update_sight = true;
        }
      } else {
        moves = false;
      }
    } else if (terrain == TERRAIN_RUBBLE) {
      // Rubble does not hold up a monster that got this far. A wall-destroying race clears it one
      // time in three; otherwise it is entered and left as it is.
      if (has(race, 1, RF2_KILL_WALL) && random_below(3) == 0) {
        grid_info[y][x] &= ~GRID_REMEMBERED;
        set_grid_terrain(y, x, TERRAIN_FLOOR);
        if (grid_info[y][x] & GRID_SEEN) {
          update_sight = true;
          shown |= RF2_KILL_WALL;
        }
      }
    }
  }

  // Broken only by a monster that is really stepping in. The message depends on the player's
  // memory of the grid, so it is printed before that memory is cleared.
  if (moves && grid_terrain[y][x] == TERRAIN_GLYPH) {
    if (grid_info[y][x] & GRID_REMEMBERED) print_message("守りのルーンが壊れた！");
    grid_info[y][x] &= ~GRID_REMEMBERED;
    set_grid_terrain(y, x, TERRAIN_FLOOR);
  }

  if (moves && grid_monster[y][x] > 0) {
    const int other = grid_monster[y][x];
    monster_record *victim = live_monster(other);
    if (victim) {
      const monster_race &victim_race = race_of(*victim);
      // Trampling spares uniques, quest monsters and carriers of quest items, and needs more than
      // twice the victim's experience value: 40 falls to 100, 50 does not.
      if (has(race, 1, RF2_KILL_BODY) && !has(victim_race, 0, RF1_UNIQUE) && !monster_carries_quest_item(other) &&
          !(victim->state & MONSTER_STATE_QUEST) && victim_race.experience * 2 < race.experience) {
        shown |= RF2_KILL_BODY;
        delete_monster_by_index(other);
      } else if (!grid_open_for_monster(victim->race, old_y, old_x, true, true) && !shove_monster_aside(other, m)) {
        moves = false;
      }
    }
  }

  if (moves) {
    // Taken before the swap and its traps; the pack call further down needs to know whether the
    // monster came from a grid without scent.
    const bool scent_at_old = scent_age_at_grid(old_y, old_x) >= 0;
    swap_grid_occupants(old_y, old_x, y, x);
    monster = live_monster(m);
    if (monster->target_row == y && monster->target_col == x) monster->target_row = monster->target_col = 0;
    const int here = grid_terrain[y][x];
    // The trap may remove the mover. The record is then gone, so the function ends at once,
    // without floor objects, lore or a view update.
    if (here >= TERRAIN_MONSTER_TRAP_FIRST && here <= TERRAIN_MONSTER_TRAP_LAST) {
      spring_monster_trap(m, y, x);
      monster = live_monster(m);
      if (!monster) return;
    }
    // If the swap exchanged two monsters, the displaced one now stands on the old grid and springs
    // any trap there. The mover is looked up once more afterwards.
    const int behind = grid_monster[old_y][old_x];
    const int old_terrain = grid_terrain[old_y][old_x];
    if (behind > 0 && old_terrain >= TERRAIN_MONSTER_TRAP_FIRST && old_terrain <= TERRAIN_MONSTER_TRAP_LAST)
      spring_monster_trap(behind, old_y, old_x);
    monster = live_monster(m);
    if (!monster) return;

    if (has(race, 1, RF2_HAS_LITE)) update_sight = true;
    // The pack is called only out of the player's view, by a group race that can follow scent, on
    // leaving a grid without scent and with no target of its own.
    if (!(grid_info[y][x] & GRID_IN_VIEW) && has(race, 0, RF1_FRIENDS) && monster_can_track_scent(m) &&
        !scent_at_old && !monster->target_row && !monster->target_col)
      call_the_pack(m);

    if (monster->visible) {
      if (monster->mimic_kind) reveal_mimic(y, x, false);
      if (monster->distance == 1) {
        interrupt_player_activity(false);
      } else if (!((monster->state & MONSTER_STATE_TOWN_DWELLER) && player->char_level >= 10) &&
                 (is_option_on(OPT_DISTURB_MOVE) ||
                  (is_option_on(OPT_DISTURB_NEAR) && (grid_info[y][x] & GRID_IN_VIEW)))) {
        interrupt_player_activity(false);
      }
    }
    // Works on the monster's present grid, so it has to follow the swap.
    shown |= handle_floor_objects(m);
  }

  // Sight is only flagged here, so several changes in one step lead to a single request.
  if (update_sight) player->pending_update_flags |= update_view | update_monsters;
  // What the monster did is taught to the lore only if it is seen directly at the end of the step.
  if (monster && seen_directly(*monster) && shown) lore_learn_flags(monster->race, 1, shown);
}
