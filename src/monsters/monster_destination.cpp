// Monster movement destinations.
#include "monsters/monster_destination.h"

#include <algorithm>
#include <cstdlib>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "dungeon/flow.h"
#include "dungeon/grid.h"
#include "dungeon/projection_path.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_name.h"
#include "monsters/monster_turn.h"
#include "monsters/place_monster.h"
#include "player/player.h"
#include "support/random.h"

// Decides where a monster heads on its turn. choose_monster_destination picks between attacking,
// fleeing, surrounding the player and tracking, and hands the details to find_flee_or_hide_grid
// and follow_flow_or_scent. Nearly all of them ask monster_move_ease whether and how well a grid
// can be entered, with 0 meaning not at all. The monster's target_row and target_col carry a plan
// from one turn to the next, and 0, 0 means there is none.
const int neighbour_order_a[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
// The exact reverse of the first order, with diagonals first. Searches that let later ties win
// therefore end on a straight step.
const int neighbour_order_b[8][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};

namespace {

constexpr int FLEE_RANGE = MONSTER_RANGE_FLEE;
constexpr int FAR_AWAY = 24;
constexpr int WANDER_DRAWS = 10000;
constexpr int HIDE_RADIUS = 15;
constexpr int HIDE_SIDE = 2 * HIDE_RADIUS + 1;
// Marks grids the hiding search may not enter. Real costs are held at 99 or less so the two cannot
// be confused in one byte.
constexpr uint8_t HIDE_BLOCKED = 100;

const monster_race &race_of(const monster_record &monster) { return monster_race_array[monster.race]; }
// True when any one of the bits is set, unlike lore_knows, which wants all of them.
bool has(const monster_race &race, int word, uint32_t bits) { return (race.flags[word] & bits) != 0; }
bool in_view(int y, int x) { return (grid_info[y][x] & GRID_IN_VIEW) != 0; }
bool passes_walls(const monster_race &race) { return has(race, 1, RF2_PASS_WALL | RF2_KILL_WALL); }
// Relies on the permanent terrains having consecutive numbers.
bool permanent_wall(int terrain) { return terrain >= TERRAIN_PERMANENT_BUILDING && terrain <= TERRAIN_PERMANENT_EDGE; }

// Seen directly by the player, not only through detection.
bool seen_directly(const monster_record &monster) {
  return monster.visible && (monster.state & MONSTER_STATE_IN_VIEW);
}

// A flow value of a grid: 0 when the flow has not come there (an erased grid counts as none).
int flow_value(int flow_class, int y, int x) {
  int v = grid_flow[flow_class][y][x];
  return v == FLOW_ERASED ? 0 : v;
}

bool lore_knows(int race, int word, uint32_t bits) {
  const monster_lore *lore = lore_of_race(race);
  // A race without a lore record counts as unknown.
  return lore && (lore->known_flags[word] & bits) == bits;
}

void set_destination(int *ty, int *tx, int y, int x) {
  *ty = y;
  *tx = x;
}

}  // namespace

// The result runs from 0 to 100. An occupant or a glyph lowers it first, and that value then caps
// whatever a door allows. bash is set when breaking a door is at least as good as opening it.
int monster_move_ease(int y, int x, int m, bool *bash) {
  bool dummy = false;
  if (!bash) bash = &dummy;
  *bash = false;
  const monster_record *monster = live_monster(m);
  if (!monster || !grid_in_bounds(y, x)) return 0;
  const int terrain = grid_terrain[y][x];
  // Tested before anything else, so even monsters that pass or kill walls are stopped.
  if (permanent_wall(terrain)) return 0;
  const monster_race &race = race_of(*monster);
  int ease = 100;
  const int occupant = grid_monster[y][x];
  // A negative occupant is the player: a monster with no blows has no use for that grid.
  if (occupant < 0) {
    if (has(race, 0, RF1_NEVER_BLOW)) return 0;
  } else if (occupant > 0 && occupant != m) {
    const monster_record *other = live_monster(occupant);
    if (other) {
      const monster_race &other_race = race_of(*other);
      // A KILL_BODY monster ignores an occupant that is not unique and is worth less experience,
      // and keeps the full ease.
      bool crushes = has(race, 1, RF2_KILL_BODY) && !has(other_race, 0, RF1_UNIQUE) &&
                     other_race.experience < race.experience;
      if (!crushes) {
        // Otherwise rank goes by experience: a stronger occupant blocks the way, an equal one
        // gives 40 and a weaker one 80.
        if (race.experience < other_race.experience) return 0;
        ease = race.experience == other_race.experience ? 40 : 80;
      }
    }
  }
  // A level 40 monster gets at most 10 on a glyph, and one below level 4 gets 0. Passing through
  // walls does not help, as this stands before that test.
  if (terrain == TERRAIN_GLYPH) ease = std::min(ease, race.level / 4);
  if (passes_walls(race) || !(grid_info[y][x] & GRID_WALL)) return ease;

  if (terrain < TERRAIN_CLOSED_DOOR || terrain > TERRAIN_SECRET_DOOR) return 0;
  const bool opens = has(race, 1, RF2_OPEN_DOOR), bashes = has(race, 1, RF2_BASH_DOOR);
  // A plain or secret door needs no roll of strength, so it gives up to 50 and leaves bash false.
  if ((terrain == TERRAIN_CLOSED_DOOR || terrain == TERRAIN_SECRET_DOOR) && opens) return std::min(ease, 50);
  int open_ease = 0, bash_ease = 0;
  if (opens && terrain >= TERRAIN_LOCKED_DOOR_FIRST && terrain <= TERRAIN_LOCKED_DOOR_LAST) {
    int power = race.level + 10;
    if (has(race, 1, RF2_SMART)) power *= 2;
    if (race.default_char == 'p' || race.default_char == 'h') power = power * 3 / 2;
    // The lock's strength is its distance from the plain closed door. Level 20 gives power 30;
    // against a door 3 numbers further on that is 3000 / 105 = 28, and a SMART monster gets 6000 /
    // 105 = 57.
    open_ease = power * 100 / ((terrain - TERRAIN_CLOSED_DOOR) * 35);
    if (open_ease < 6) open_ease = 5;
  }
  if (bashes) {
    int power = monster->hp / 15 + race.level + 20;
    if (has(race, 2, RF3_TROLL | RF3_GIANT)) power = power * 3 / 2;
    // The low three bits of the terrain number measure how firmly the door holds. With 60 hit
    // points and level 20 the power is 4 + 20 + 20 = 44, which gives 4400 / 60 = 73 at 0 and 4400
    // / 240 = 18 at 3.
    bash_ease = power * 100 / ((terrain & 7) * 60 + 60);
    if (bash_ease < 2) bash_ease = 2;
  }
  if (!opens && !bashes) return 0;
  *bash = bash_ease >= open_ease;
  // The better of the two ways counts, but no door makes the grid easier than its occupant or
  // glyph allows.
  return std::min(std::max(open_ease, bash_ease), ease);
}

void pick_wander_target(int m) {
  monster_record *monster = live_monster(m);
  if (!monster) return;
  // Cleared first, so that when every draw fails the monster is left without a target instead of
  // with an old one.
  monster->target_row = monster->target_col = 0;
  const int height = player->level_height, width = player->level_width;
  const monster_race &race = race_of(*monster);
  // Two times in three a monster of any other symbol makes for a shop. If the level lacks the shop
  // drawn, the search falls through to the random grids below.
  if (race.default_char != 'f' && race.default_char != 'C' && random_below(3) != 0) {
    const int shop = TERRAIN_SHOP_FIRST + random_below(9);
    for (int y = 1; y <= height - 2; y++) {
      for (int x = 1; x <= width - 2; x++) {
        if (grid_terrain[y][x] == shop) {
          monster->target_row = static_cast<uint8_t>(y);
          monster->target_col = static_cast<uint8_t>(x);
          return;
        }
      }
    }
  }
  for (int draw = 0; draw < WANDER_DRAWS; draw++) {
    int y, x;
    // The first 100 draws keep to lines near the level's edges, and later ones take any grid, so a
    // level with closed edges still yields a target.
    if (draw < 100) {
      if (random_below(2) == 0) {
        x = 1 + random_below(width - 1);
        y = random_below(2) == 0 ? 2 : height - 2;
      } else {
        y = 1 + random_below(height - 1);
        x = random_below(2) == 0 ? 2 : width - 2;
      }
    } else {
      y = 1 + random_below(std::max(height - 2, 1));
      x = 1 + random_below(std::max(width - 2, 1));
    }
    // The target must be an open grid that nobody stands on.
    if (!grid_in_bounds(y, x) || (grid_info[y][x] & GRID_WALL) || grid_monster[y][x] != 0) continue;
    int terrain = grid_terrain[y][x];
    if (terrain >= TERRAIN_MONSTER_TRAP_FIRST && terrain <= TERRAIN_MONSTER_TRAP_LAST) continue;
    monster->target_row = static_cast<uint8_t>(y);
    monster->target_col = static_cast<uint8_t>(x);
    return;
  }
}

// The destination starts as the player's grid and is replaced by the first rule that applies: open
// surroundings, a stored target, the flow, then the scent.
void follow_flow_or_scent(int m, int *ty, int *tx) {
  const monster_record *monster = live_monster(m);
  set_destination(ty, tx, player->row, player->col);
  if (!monster) return;
  const monster_race &race = race_of(*monster);
  const int my = monster->row, mx = monster->col;

  // A wall passer with all eight neighbours enterable goes straight for the player. One closed
  // neighbour is enough to send it on to the rules below.
  if (passes_walls(race)) {
    bool all_open = true;
    for (const auto &d : neighbour_order_b) {
      if (monster_move_ease(my + d[0], mx + d[1], m, nullptr) == 0) {
        all_open = false;
        break;
      }
    }
    if (all_open) return;
  }
  if (monster->target_row || monster->target_col) {
    set_destination(ty, tx, monster->target_row, monster->target_col);
    return;
  }

  const int v0 = flow_value(0, my, mx), v1 = flow_value(1, my, mx);
  int flow_class = -1;
  // Monsters that can deal with doors use class 0 whenever it has reached them, without comparing.
  if (has(race, 1, RF2_OPEN_DOOR | RF2_BASH_DOOR) && v0) {
    flow_class = 0;
  } else if (v0 && v1) {
    // Class 0 is taken only when its distance is less than half that of class 1. Distances 7 and
    // 16 choose class 0, since 7 < 8, while 10 and 16 choose class 1.
    flow_class = (v0 - flow_budget[0]) >= (v1 - flow_budget[1]) / 2 ? 1 : 0;
  } else if (v0) {
    flow_class = 0;
  } else if (v1) {
    flow_class = 1;
  }
  bool by_scent = false;
  if (flow_class < 0) {
    // Without flow or scent the destination stays the player's grid, set at the start.
    if (!monster_can_track_scent(m)) return;
    by_scent = true;
  }
  int best = 250, best_y = my, best_x = mx;
  bool found = false;
  for (const auto &d : neighbour_order_b) {
    int y = my + d[0], x = mx + d[1];
    if (!grid_in_bounds(y, x)) continue;
    int value = by_scent ? scent_age_at_grid(y, x) : flow_value(flow_class, y, x);
    // The two sources mark "nothing here" differently: a negative age for scent, 0 for flow. A
    // scent age of 0 is valid.
    if (by_scent ? value < 0 : value == 0) continue;
    // Lower is nearer or fresher. Ties go to the later neighbour, and neighbour_order_b puts the
    // straight steps last. Values above 250 are ignored.
    if (value <= best) {
      best = value;
      best_y = y;
      best_x = x;
      found = true;
    }
  }
  if (found) {
    set_destination(ty, tx, best_y, best_x);
  } else {
    // The monster's own grid tells choose_monster_destination that there is no move to make.
    set_destination(ty, tx, my, mx);
  }
}

// Spreads movement costs outward from the monster over a 31 by 31 window and keeps the cheapest
// unseen grid. In the cost table 0 means not reached, 1 is the start and 100 blocked.
bool find_hiding_grid(int m, int *ty, int *tx) {
  monster_record *monster = live_monster(m);
  if (!monster) return false;
  const int my = monster->row, mx = monster->col, py = player->row, px = player->col;
  uint8_t cost[HIDE_SIDE][HIDE_SIDE] = {};
  // Does no range check, so a grid must pass in_window first.
  auto cell = [&](int y, int x) -> uint8_t & { return cost[y - my + HIDE_RADIUS][x - mx + HIDE_RADIUS]; };
  auto in_window = [&](int y, int x) { return std::abs(y - my) <= HIDE_RADIUS && std::abs(x - mx) <= HIDE_RADIUS; };
  cell(my, mx) = 1;
  // The player's own grid is closed in advance, so no path can run through it.
  if (in_window(py, px)) cell(py, px) = HIDE_BLOCKED;

  int best_score = 1000, best_y = 0, best_x = 0;
  for (int ring = 0; ring <= HIDE_RADIUS; ring++) {
    for (int y = my - ring; y <= my + ring; y++) {
      for (int x = mx - ring; x <= mx + ring; x++) {
        // Only the border of the square is handled; the inner grids had their turn in earlier
        // rings.
        if (std::max(std::abs(y - my), std::abs(x - mx)) != ring) continue;
        const int c = cell(y, x);
        if (c < 1 || c >= HIDE_BLOCKED) continue;
        for (const auto &d : neighbour_order_a) {
          int ny = y + d[0], nx = x + d[1];
          if (!in_window(ny, nx)) continue;
          uint8_t &next = cell(ny, nx);
          // The cheapest step costs 1, so a grid already at c + 1 or less cannot be improved, and
          // the ease need not be worked out again.
          if (next >= HIDE_BLOCKED || (next != 0 && next <= c + 1)) continue;
          int ease = monster_move_ease(ny, nx, m, nullptr);
          if (ease == 0) {
            next = HIDE_BLOCKED;
            continue;
          }
          // An easy grid costs 1, one of ease 50 costs 2 and one of ease 30 costs 3.
          int new_cost = c + 100 / ease;
          // Grids beside the player cost 3 more, which steers paths round the player.
          if (grid_distance(ny, nx, py, px) <= 1) new_cost += 3;
          if (new_cost >= HIDE_BLOCKED) new_cost = HIDE_BLOCKED - 1;
          if (next != 0 && new_cost >= next) continue;
          next = static_cast<uint8_t>(new_cost);
          // Seen grids keep their cost, so a path may cross them, but they are no place to hide.
          if (grid_info[ny][nx] & GRID_SEEN) continue;
          int score = new_cost;
          // The score doubles for each axis on which the grid lies nearer the player than the
          // monster does now. A cost of 12 can thus become 48, which still passes the limit of 50,
          // while 13 becomes 52 and fails.
          if (std::abs(ny - py) < std::abs(my - py)) score *= 2;
          if (std::abs(nx - px) < std::abs(mx - px)) score *= 2;
          if (score > best_score || (score == best_score && random_below(2) != 0)) continue;
          // A hiding place needs an unseen, enterable neighbour, so that the monster does not shut
          // itself in a dead end.
          bool has_way_on = false;
          for (const auto &e : neighbour_order_a) {
            int ey = ny + e[0], ex = nx + e[1];
            if (grid_in_bounds(ey, ex) && !(grid_info[ey][ex] & GRID_SEEN) && monster_move_ease(ey, ex, m, nullptr) != 0) {
              has_way_on = true;
              break;
            }
          }
          if (!has_way_on) continue;
          best_score = score;
          best_y = ny;
          best_x = nx;
        }
      }
    }
  }
  if (best_score >= 50) return false;
  // Storing the grid as the target lets find_flee_or_hide_grid keep heading there on later turns.
  monster->target_row = static_cast<uint8_t>(best_y);
  monster->target_col = static_cast<uint8_t>(best_x);
  set_destination(ty, tx, best_y, best_x);
  return true;
}

// message is a format with one place for the name; null turns the monster without a word, as does
// a monster the player can't see.
void turn_monster_to_fight(int m, const char *message) {
  monster_record *monster = live_monster(m);
  if (!monster) return;
  set_monster_fear_turns(m, 0, false);
  // The target may be a hiding place, which would otherwise still draw the monster away from the
  // fight.
  monster->target_row = monster->target_col = 0;
  monster->min_range = monster->preferred_range = 1;
  if (monster->visible && message) {
    char name[80];
    build_monster_name(name, sizeof name, m, 0);
    print_message_format(message, name);
  }
}

// Tries in turn the stored target, a step out of view, a hiding grid, and turning to fight, and
// falls back on running directly away. It returns false only for a missing monster or one beyond
// FAR_AWAY.
bool find_flee_or_hide_grid(int m, int *ty, int *tx) {
  monster_record *monster = live_monster(m);
  if (!monster || monster->distance > FAR_AWAY) return false;
  const monster_race &race = race_of(*monster);
  const int my = monster->row, mx = monster->col, py = player->row, px = player->col;

  if (monster->target_row || monster->target_col) {
    int ty0 = monster->target_row, tx0 = monster->target_col;
    // An old target is kept as long as the player cannot see it; once in view it is forgotten
    // below.
    if (grid_in_bounds(ty0, tx0) && !in_view(ty0, tx0)) {
      int ady = std::abs(ty0 - py), adx = std::abs(tx0 - px);
      // The target lies a knight's move from the player, almost within reach. An unseen neighbour
      // of the monster that is at least as easy to enter replaces it.
      if ((ady == 1 && adx == 2) || (ady == 2 && adx == 1)) {
        int target_ease = monster_move_ease(ty0, tx0, m, nullptr);
        for (const auto &d : neighbour_order_a) {
          int y = my + d[0], x = mx + d[1];
          if (!grid_in_bounds(y, x) || in_view(y, x) || (y == ty0 && x == tx0)) continue;
          int ease = monster_move_ease(y, x, m, nullptr);
          if (ease >= target_ease) {
            ty0 = y;
            tx0 = x;
            target_ease = ease;
          }
        }
        monster->target_row = static_cast<uint8_t>(ty0);
        monster->target_col = static_cast<uint8_t>(tx0);
      }
      set_destination(ty, tx, ty0, tx0);
      return true;
    }
    monster->target_row = monster->target_col = 0;
  }

  const int flow_class = has(race, 1, RF2_OPEN_DOOR | RF2_BASH_DOOR) ? 0 : 1;
  const int own_flow = flow_value(flow_class, my, mx);
  if (in_view(my, mx)) {
    // The random start keeps the monster from favouring one direction when several steps would do.
    int start = random_below(8);
    for (int i = 0; i < 8; i++) {
      const int *d = neighbour_order_a[(start + i) % 8];
      int y = my + d[0], x = mx + d[1];
      if (!grid_in_bounds(y, x) || in_view(y, x)) continue;
      // The step must be easy, 50 or more, and must not have a lower flow value than the monster's
      // own grid, as that would lead towards the player.
      if (monster_move_ease(y, x, m, nullptr) <= 49 || flow_value(flow_class, y, x) < own_flow) continue;
      set_destination(ty, tx, y, x);
      return true;
    }
    if (find_hiding_grid(m, ty, tx)) return true;
    // With nowhere to hide, a monster that is close or slower than the player cannot get away, so
    // it fights.
    if (monster->distance <= 2 || monster->speed < player->speed) {
      turn_monster_to_fight(m, "%^sは戦いを決意した！");
      set_destination(ty, tx, py, px);
      return true;
    }
  } else if (!passes_walls(race) && own_flow) {
    // Already out of view, it climbs the flow to a neighbour with a higher value, as long as that
    // grid is out of view too.
    for (const auto &d : neighbour_order_b) {
      int y = my + d[0], x = mx + d[1];
      if (!grid_in_bounds(y, x) || in_view(y, x) || flow_value(flow_class, y, x) <= own_flow) continue;
      set_destination(ty, tx, y, x);
      return true;
    }
  }
  // The player's grid mirrored through the monster's: from 10, 10 with the player at 8, 11 this
  // gives 12, 9. It serves as a direction and may lie past the level's edge.
  set_destination(ty, tx, 2 * my - py, 2 * mx - px);
  return true;
}

void compute_player_vulnerability() {
  player_record &p = *player;
  // The value is kept once worked out, and 0 means not yet done, so a fresh estimate needs the
  // field cleared first.
  if (p.vulnerability) return;
  // Several troubles at once still add just 10.
  int v = (p.blind_turns || p.hallucination_turns || p.confused_turns || p.afraid_turns || p.paralyzed_turns ||
           p.aggravation)
              ? 10
              : 0;
  if (grid_info[p.row][p.col] & GRID_ROOM) {
    v += 8;
  } else {
    // Outside a room, each open neighbour adds 1, so a corridor scores low and an open place as
    // much as a room.
    for (const auto &d : neighbour_order_a) {
      int y = p.row + d[0], x = p.col + d[1];
      if (grid_in_bounds(y, x) && !(grid_info[y][x] & GRID_WALL)) v++;
    }
  }
  // Adds how many times the present hit points go into the maximum, at least 1: 45 of 100 adds 2.
  // The inner max avoids dividing by zero.
  v += std::max(p.max_hp / std::max<int>(p.hp, 1), 1);
  // Below 40% of hit points or 8% of mana the player counts as fully vulnerable.
  if (p.hp * 10 >= p.max_hp * 4 && p.mana * 100 >= p.max_mana * 8) {
    // From 5 on there is a chance of 1 in 15 - v to jump to 100: v = 12 gives 1 in 3, and 14 or
    // more is certain.
    if (v >= 5 && random_below(std::max(15 - v, 1)) == 0) v = 100;
  } else {
    v = 100;
  }
  p.vulnerability = static_cast<uint8_t>(std::clamp(v, 1, 100));
}

// The rules run from the most binding to the least, and the first that applies decides. True means
// ty, tx is a grid to act on, false that the monster stays; fleeing tells the caller which kind of
// move it is.
bool choose_monster_destination(int m, bool has_target, int *ty, int *tx, bool *fleeing) {
  monster_record *monster = live_monster(m);
  *fleeing = false;
  if (!monster) return false;
  const monster_race &race = race_of(*monster);
  const int my = monster->row, mx = monster->col, py = player->row, px = player->col;
  set_destination(ty, tx, my, mx);
  auto attack = [&]() {
    set_destination(ty, tx, py, px);
    return true;
  };
  auto learn_never_blow = [&]() {
    // The player learns this one time in ten, and only from a monster seen directly.
    if (seen_directly(*monster) && !lore_knows(monster->race, 0, RF1_NEVER_BLOW) && random_below(10) == 0)
      lore_learn_flags(monster->race, 0, RF1_NEVER_BLOW);
  };
  // Sets fleeing even when no grid is found, so a caller that goes on to something else has to
  // clear it.
  auto flee = [&]() {
    *fleeing = true;
    return find_flee_or_hide_grid(m, ty, tx);
  };

  if (has(race, 0, RF1_NEVER_MOVE)) {
    if (seen_directly(*monster) && !lore_knows(monster->race, 0, RF1_NEVER_MOVE) && random_below(20) == 0)
      lore_learn_flags(monster->race, 0, RF1_NEVER_MOVE);
    if (monster->distance < 2 && !has(race, 0, RF1_NEVER_BLOW)) return attack();
    learn_never_blow();
    return false;
  }
  // A target given by the caller outranks fear and range.
  if (has_target) {
    set_destination(ty, tx, monster->target_row, monster->target_col);
    return true;
  }
  if (monster->min_range >= FLEE_RANGE || monster->fear) {
    // Fear, distance or speed settles it: such a monster keeps running. One that is unafraid,
    // within 2 grids and slower goes on to have its ranges worked out afresh, and may attack after
    // all.
    if (monster->fear || monster->distance > 2 || monster->speed >= player->speed) {
      if (monster->distance > FAR_AWAY) return false;
      return flee();
    }
    update_monster_ranges(m);
    if (monster->min_range < monster->distance) return attack();
    return flee();
  }
  if (monster->distance < 2) {
    if (!has(race, 0, RF1_NEVER_BLOW)) return attack();
    learn_never_blow();
    // Next to the player without any blows, it backs off.
    return flee();
  }
  const bool friends = has(race, 0, RF1_FRIEND | RF1_FRIENDS);
  // Pack animals hold back from a player who is hard to get at, luring them into the open, until
  // they are alerted or the vulnerability passes 4.
  if (friends && has(race, 2, RF3_ANIMAL) && !passes_walls(race) && monster->min_range == 1) {
    compute_player_vulnerability();
    if (player->vulnerability <= 4 && !(monster->state & MONSTER_STATE_ALERTED)) {
      if (grid_info[my][mx] & (GRID_CLEAR_LINE | GRID_SEEN)) {
        // For a live monster this fails only beyond FAR_AWAY; it then attacks, and fleeing has to
        // be taken back.
        if (flee()) return true;
        *fleeing = false;
        return attack();
      }
      follow_flow_or_scent(m, ty, tx);
      *fleeing = monster->distance > 1;
      return true;
    }
  }
  // Members of a group within 3 grids each aim at a free grid beside the player, so they spread
  // round instead of queuing. The random start gives them different sides.
  if (friends && monster->distance <= 3 && in_view(my, mx) &&
      projection_reaches(my, mx, py, px, pf_note_monsters) != 2) {
    int start = random_below(8);
    for (int i = 0; i < 8; i++) {
      const int *d = neighbour_order_a[(start + i) % 8];
      int y = py + d[0], x = px + d[1];
      if (!grid_in_bounds(y, x) || grid_monster[y][x] != 0 || grid_terrain[y][x] == TERRAIN_GLYPH) continue;
      // A wall grid will do only for a wall passer, and not if the wall is permanent.
      if ((grid_info[y][x] & GRID_WALL) && (permanent_wall(grid_terrain[y][x]) || !passes_walls(race))) continue;
      set_destination(ty, tx, y, x);
      return true;
    }
  }
  if (passes_walls(race)) return attack();
  if (in_view(my, mx)) {
    // Remembers where the player was seen. When sight is lost, follow_flow_or_scent heads for this
    // grid before it tries flow or scent.
    monster->target_row = static_cast<uint8_t>(py);
    monster->target_col = static_cast<uint8_t>(px);
    if (monster->distance > monster->preferred_range) return attack();
    // The monster is within its preferred range here. It holds its distance when inside min_range,
    // and otherwise half of the time, but closes in if it has no clear line.
    if (monster->distance <= monster->min_range || random_below(2) == 0) {
      if (!(grid_info[my][mx] & GRID_CLEAR_LINE)) return attack();
      if (has(race, 0, RF1_RAND_25 | RF1_RAND_50)) {
        const int *d = neighbour_order_a[random_below(8)];
        set_destination(ty, tx, my + d[0], mx + d[1]);
        return true;
      }
      return false;
    }
    return attack();
  }
  follow_flow_or_scent(m, ty, tx);
  // Ending on its own grid means that nothing was found to follow.
  return *ty != my || *tx != mx;
}

// Finds a step past an obstacle that still gains on the longer axis, or at least opens the way to
// gain next turn. y and x are written only on success.
bool side_step_towards_target(int m, int *y, int *x) {
  const monster_record *monster = live_monster(m);
  if (!monster || (!monster->target_row && !monster->target_col)) return false;
  const int my = monster->row, mx = monster->col, ty = monster->target_row, tx = monster->target_col;
  const int dy = std::abs(ty - my), dx = std::abs(tx - mx);
  // On an exact diagonal neither axis is the longer one, so there is no side to choose.
  if (dy == dx) return false;
  // With rows_first the monster must change rows: it may not step away from the target's
  // row; else the same with columns.
  const bool rows_first = dx < dy;
  // Picks the coordinate that matters, so one loop serves both rows and columns.
  auto axis = [&](int gy, int gx) { return rows_first ? gy : gx; };
  const int target_axis = axis(ty, tx), own_axis = axis(my, mx);
  bool remembered = false;
  int ry = 0, rx = 0;
  for (const auto &d : neighbour_order_a) {
    int ny = my + d[0], nx = mx + d[1];
    if (!grid_in_interior(ny, nx) || monster_move_ease(ny, nx, m, nullptr) == 0) continue;
    int n_axis = axis(ny, nx);
    if (std::abs(n_axis - target_axis) > std::abs(own_axis - target_axis)) continue;
    // Steps away from the target are already ruled out, so a change on this axis is a gain and is
    // taken at once. With the monster at 10, 10 and the target at 4, 12, rows matter and any open
    // grid in row 9 will do.
    if (n_axis != own_axis) {
      *y = ny;
      *x = nx;
      return true;
    }
    for (const auto &e : neighbour_order_a) {
      int fy = ny + e[0], fx = nx + e[1];
      // A step that stays level is worth taking only if it leads on to an enterable grid nearer
      // the target on the same axis.
      if (std::abs(axis(fy, fx) - target_axis) >= std::abs(n_axis - target_axis)) continue;
      if (monster_move_ease(fy, fx, m, nullptr) != 0) {
        remembered = true;
        ry = ny;
        rx = nx;
        // Leaves just the inner loop: the search goes on for a direct gain, and a later level step
        // replaces this one.
        break;
      }
    }
  }
  if (!remembered) return false;
  *y = ry;
  *x = rx;
  return true;
}
