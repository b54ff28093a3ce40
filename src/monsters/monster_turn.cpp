// Monster turns and recovery.
#include "monsters/monster_turn.h"

#include <cstring>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "dungeon/flow.h"
#include "dungeon/grid.h"
#include "game/game_state.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "monsters/monster_destination.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_name.h"
#include "monsters/monster_spells.h"
#include "monsters/monster_step.h"
#include "monsters/place_monster.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Gives monsters their turns and the recovery that precedes them. run_monster_turns picks those
// with enough energy, has recover_monster wear down sleep, stun, confusion, fear and timed speed
// changes, and then lets the ones awake act through take_monster_turn. A turn settles whether the
// monster is active and alerted, then tries breeding, a spell and finally a step, stopping at the
// first that uses up the turn. The ranges and scent helpers feed those decisions from the
// monster's record and the shared scent grid. Since recovery can kill its monster, liveness is
// tested again before acting.
constexpr int FLEE_RANGE = MONSTER_RANGE_FLEE;
// Beyond this distance, and beyond its own vision, an active monster with neither target nor
// usable scent goes inactive.
constexpr int INACTIVE_DISTANCE = 24;
// List slots that breeding leaves free, so breeders cannot fill the whole monster list.
constexpr int BREEDING_ROOM = 50;

const monster_race &race_of(const monster_record &monster) { return monster_race_array[monster.race]; }
bool has(const monster_race &race, int word, uint32_t bits) { return (race.flags[word] & bits) != 0; }
bool seen_directly(const monster_record &monster) { return monster.visible && (monster.state & MONSTER_STATE_IN_VIEW); }
// Row 0, column 0 stands for no target, which is why clearing both coordinates drops one.
bool has_target(const monster_record &monster) { return monster.target_row || monster.target_col; }

// A message about a visible monster, naming it.
void say(int m, const char *format) {
  char name[80];
  build_monster_name(name, sizeof name, m, 0);
  print_message_format(format, name);
}

void redraw_if_tracked(int m) {
  if (player->health_monster == m) player->pending_redraw_flags |= redraw_monster_health;
}

// A monster hurt or shot at by the player from out of its sight grows alert: casters are
// sure of their next spell and its speed starts to vary.
void alert_monster(int m) {
  monster_record &monster = monster_list[m];
  const monster_race &race = race_of(monster);
  if (race.spell_chance) monster.state |= MONSTER_STATE_SURE_SPELL;
  monster.state &= ~MONSTER_STATE_VARIABLE_SPEED;
  // The three outcomes are equally likely: one third A, half of the remaining two thirds B, and
  // the last third neither.
  if (random_below(3) == 0) {
    monster.state |= MONSTER_STATE_VARIABLE_SPEED_A;
  } else if (random_below(2) == 0) {
    monster.state |= MONSTER_STATE_VARIABLE_SPEED_B;
  }
  // The speed has to be worked out again after the state bits change, or the new variation would
  // not show in it.
  recompute_monster_speed(monster.row, monster.col);
}

// Group races pass only the caster bit on to their fellows in line of sight. The full alert, with
// its speed change, stays with this monster.
void raise_alert(int m) {
  monster_record &monster = monster_list[m];
  monster.state |= MONSTER_STATE_ALERTED | MONSTER_STATE_ALERTED_CASTER;
  if (has(race_of(monster), 0, RF1_FRIEND | RF1_FRIENDS | RF1_ESCORT | RF1_ESCORTS))
    alert_same_symbol_monsters(monster.row, monster.col, MONSTER_STATE_ALERTED_CASTER);
  alert_monster(m);
}

// Breeding: true when a child was born (the turn ends).
bool try_to_breed(int m) {
  monster_record &monster = monster_list[m];
  const monster_race &race = race_of(monster);
  if (!has(race, 1, RF2_MULTIPLY) || monster.confusion || monster.fear) return false;
  if (live_monster_count >= monster_list_size - BREEDING_ROOM) return false;
  // The monster's own grid is counted too, so the count starts at one. Alone it breeds one time in
  // 8, with two neighbours one time in 24, and with three or more not at all.
  int count = 0;
  for (int y = monster.row - 1; y <= monster.row + 1; y++) {
    for (int x = monster.col - 1; x <= monster.col + 1; x++) {
      if (grid_in_bounds(y, x) && grid_monster[y][x] > 0) count++;
    }
  }
  if (count > 3 || random_below(8 * count) != 0) return false;
  if (!breed_monster(m)) return false;
  if (seen_directly(monster)) lore_learn_flags(monster.race, 1, RF2_MULTIPLY);
  return true;
}

// The spell roll: true when a spell was cast.
bool try_to_cast(int m) {
  monster_record &monster = monster_list[m];
  int chance = race_of(monster).spell_chance;
  if (!chance) return false;
  // With a base chance of 20, aggravation adds a tenth of the remaining 80 to make 28, and the
  // alert adds 7 to make 35. Stun then halves that to 17. Each bonus is a share of what is left,
  // so the chance cannot pass 100.
  if (monster.state & MONSTER_STATE_SURE_SPELL) chance = 100;
  if (player->aggravation) chance += (100 - chance) / 10;
  if (monster.state & MONSTER_STATE_ALERTED_CASTER) chance += (100 - chance) / 10;
  if (monster.confusion) return false;
  if (monster.stun) chance /= 2;
  if (random_below(100) >= chance) return false;
  // A spell roll that succeeds may still return false here, and the monster then goes on to move.
  return monster_cast_spell(m);
}

// The first of the eight neighbours, from a random start, that the monster can enter.
bool random_neighbour(int m, int *ty, int *tx) {
  const monster_record &monster = monster_list[m];
  // Starting at a random place and wrapping round tries each neighbour once. When none can be
  // entered, ty and tx keep their old values.
  int start = random_below(8);
  for (int i = 0; i < 8; i++) {
    const int *d = neighbour_order_a[(start + i) % 8];
    int y = monster.row + d[0], x = monster.col + d[1];
    if (monster_move_ease(y, x, m, nullptr) == 0) continue;
    *ty = y;
    *tx = x;
    return true;
  }
  return false;
}

}  // namespace

void run_monster_turns(int energy_threshold) {
  if (!monster_list) return;
  // Going downwards from a mark read once means that a monster placed above the current slot
  // during the pass gets no turn in it.
  for (int m = monster_list_high_water - 1; m >= 1 && !player->leaving; m--) {
    monster_record &monster = monster_list[m];
    if (!monster.race) continue;
    // The second test holds even when the caller's threshold is lower, so the subtraction below
    // cannot wrap the unsigned energy.
    if (monster.energy < energy_threshold || monster.energy < ENERGY_FULL_TURN) continue;
    recover_monster(m);
    // An aura burst during recovery may have emptied this slot.
    if (!monster.race) continue;
    monster.energy = static_cast<uint8_t>(monster.energy - ENERGY_FULL_TURN);
    // A monster still asleep has already paid for the turn, while one woken by this recovery acts
    // at once.
    if (monster.sleep == 0) take_monster_turn(m);
  }
}

void recover_monster(int m) {
  monster_record *monster = live_monster(m);
  if (!monster) return;
  const monster_race &race = race_of(*monster);
  const int y = monster->row, x = monster->col;

  // Auras need an active monster. A 'W' bursts anywhere and a 'j' on a glowing grid, while
  // otherwise the player must be within 5 grids with a clear line.
  if (has(race, 1, RF2_CLOUD_SURROUND) && (monster->state & MONSTER_STATE_ACTIVE) &&
      (race.default_char == 'W' || (race.default_char == 'j' && (grid_info[y][x] & GRID_GLOW)) ||
       (monster->distance <= 5 && (grid_info[y][x] & GRID_CLEAR_LINE)))) {
    monster_aura aura = get_monster_aura(monster->race);
    if (monster->visible) lore_learn_flags(monster->race, 1, RF2_CLOUD_SURROUND);
    if (aura.type) monster_aura_burst(m, aura.type, aura.damage, aura.radius);
    if (!live_monster(m)) return;
  }

  if (monster->sleep && monster->distance <= race.vision) {
    // A disguised monster wakes without a message or a lore count, so its disguise is not given
    // away.
    const bool disguised = monster->mimic_kind != 0;
    const bool announce = monster->visible && !disguised && is_option_on(OPT_DISTURB_WAKEUP);
    if (player->aggravation) {
      monster->sleep = 0;
      if (announce) say(m, "%^sが目を覚ました。");
    } else {
      // Noise is divided by a figure that grows with distance and doubles out of view. At distance
      // 4 in view it is 550, so a noise of 1100 takes 2 off the sleep counter, and only 1 when out
      // of view.
      int d = (grid_info[y][x] & GRID_IN_VIEW) ? monster->distance * 100 + 150 : monster->distance * 200 + 300;
      int reduction = divide_randomly_rounded(noise_level + extra_noise_next_turn, d);
      if (reduction < monster->sleep) {
        monster->sleep = static_cast<int16_t>(monster->sleep - reduction);
        if (monster->visible) {
          lore_count_ignore(monster->race);
          if (extra_noise_next_turn > 999 && announce) say(m, "%^sが身動きした。");
        }
      } else {
        monster->sleep = 0;
        if (monster->visible && !disguised) {
          if (announce) say(m, "%^sが目を覚ました。");
          lore_count_wake(monster->race);
        }
      }
    }
  }

  if (monster->stun) {
    // A level 40 monster shakes off stun entirely on 50 rolls in 330. Otherwise the counter drops
    // by one.
    if (random_below(330) < race.level + 10 || has(race, 2, RF3_NO_STUN)) {
      monster->stun = 0;
    } else {
      monster->stun--;
    }
    if (!monster->stun && monster->visible) say(m, "%^sは朦朧状態から立ち直った。");
  }
  if (monster->confusion) {
    // At level 30 the division gives 3, so each recovery removes 1 to 4 turns of confusion.
    int r = random_below(divide_randomly_rounded(race.level, 10) + 1) + 1;
    if (r < monster->confusion) {
      monster->confusion = static_cast<uint8_t>(monster->confusion - r);
    } else {
      monster->confusion = 0;
      if (monster->visible) say(m, "%^sは混乱から立ち直った。");
    }
  }
  if (monster->fear) {
    int max_hp = monster->max_hp > 0 ? monster->max_hp : 1;
    // Healthier monsters recover courage faster: at 80 of 100 hit points, 1 to 80 comes off the
    // fear counter.
    int r = random_below(monster->hp * 100 / max_hp) + 1;
    if (r < monster->fear) {
      monster->fear = static_cast<uint8_t>(monster->fear - r);
    } else {
      // Fear must be cleared before the ranges are updated, as they depend on it. The message is
      // held back when the monster still wants to keep its distance for another reason.
      set_monster_fear_turns(m, 0, false);
      update_monster_ranges(m);
      if (monster->visible && monster->min_range < FLEE_RANGE) say(m, "%^sは勇気を取り戻した。");
    }
  }
  // Only the last turn goes through the setter, so ending the effect is left to it. Earlier turns
  // just count down, and slowness below works alike.
  if (monster->haste_turns == 1) {
    set_monster_haste_turns(m, 0, true);
  } else if (monster->haste_turns > 1) {
    monster->haste_turns--;
  }
  if (monster->slow_turns == 1) {
    set_monster_slow_turns(m, 0, true);
  } else if (monster->slow_turns > 1) {
    monster->slow_turns--;
  }
  redraw_if_tracked(m);
}

void take_monster_turn(int m) {
  monster_record *monster = live_monster(m);
  if (!monster) return;
  const monster_race &race = race_of(*monster);
  const int my = monster->row, mx = monster->col;

  // A minimum range of zero marks ranges not yet worked out, since update_monster_ranges stores at
  // least 1.
  if (monster->min_range == 0) update_monster_ranges(m);

  const bool scent_here = scent_age_at_grid(my, mx) >= 0;
  // Waking up and going idle use different distances: with a vision of 20 the monster becomes
  // active at 20 but goes inactive only past 24. This keeps it from flickering between the two at
  // the edge.
  if (!(monster->state & MONSTER_STATE_ACTIVE)) {
    if (monster->distance <= race.vision || has_target(*monster) || (scent_here && monster_can_track_scent(m)))
      monster->state |= MONSTER_STATE_ACTIVE;
  } else if (monster->distance > INACTIVE_DISTANCE && monster->distance > race.vision && !has_target(*monster) &&
             (!scent_here || !monster_can_track_scent(m))) {
    monster->state &= ~MONSTER_STATE_ACTIVE;
  }

  // The hurt and shot-at bits are used up here before the inactive return, so they do not linger
  // into a later turn. A hurt raises the alert only out of the player's view, a shot only from
  // beyond one grid.
  if (monster->state & MONSTER_STATE_HURT) {
    if (!(grid_info[my][mx] & GRID_IN_VIEW)) raise_alert(m);
    monster->state &= ~MONSTER_STATE_HURT;
  }
  if (monster->state & MONSTER_STATE_SHOT_AT) {
    if (monster->distance > 1) raise_alert(m);
    monster->state &= ~MONSTER_STATE_SHOT_AT;
  }

  if (!(monster->state & MONSTER_STATE_ACTIVE)) return;
  redraw_if_tracked(m);

  if (try_to_breed(m)) return;
  if (try_to_cast(m)) return;
  // A failed cast gives no promise that the monster is still there or that the level goes on.
  if (!live_monster(m) || player->leaving) return;

  bool random_move = false;
  const bool rand25 = has(race, 0, RF1_RAND_25), rand50 = has(race, 0, RF1_RAND_50);
  if ((rand25 || rand50) && monster->distance > 1) {
    // The two flags add up, giving 75 percent when both are set.
    int chance = rand25 && rand50 ? 75 : rand50 ? 50 : 25;
    random_move = random_below(100) < chance;
    if (seen_directly(*monster)) lore_learn_flags(monster->race, 0, race.flags[0] & (RF1_RAND_25 | RF1_RAND_50));
    const int terrain = grid_terrain[my][mx];
    // A town dweller chooses a new place to wander to when it has none, stands on a shop entrance
    // or has reached its target.
    if (random_move && (monster->state & MONSTER_STATE_TOWN_DWELLER) &&
        (!has_target(*monster) || (terrain >= TERRAIN_SHOP_FIRST && terrain <= TERRAIN_SHOP_LAST) ||
         (monster->target_row == my && monster->target_col == mx))) {
      pick_wander_target(m);
    }
  }
  // Dropping the target makes the monster turn from wandering to choosing its destination afresh,
  // once it stands in the player's view or is an alerted race without spells.
  if (!monster->fear && !random_move &&
      (((monster->state & MONSTER_STATE_ALERTED_CASTER) && !race.spell_chance) || (grid_info[my][mx] & GRID_IN_VIEW))) {
    monster->target_row = monster->target_col = 0;
  }

  const bool never_move = has(race, 0, RF1_NEVER_MOVE);
  int ty = my, tx = mx;
  bool fleeing = false;
  // A confused monster takes a random direction without checking that the grid can be entered,
  // unlike the random move below.
  if (monster->confusion && !never_move) {
    const int *d = neighbour_order_a[random_below(8)];
    ty = my + d[0];
    tx = mx + d[1];
  } else if (random_move) {
    if (!random_neighbour(m, &ty, &tx)) return;
    fleeing = !never_move && (monster->min_range > FLEE_RANGE - 1 || monster->fear);
    // An immobile race goes on only if the chosen grid's monster entry is negative, so neither an
    // empty grid nor one with another monster will do.
    if (never_move && grid_monster[ty][tx] >= 0) return;
  } else if (!choose_monster_destination(m, has_target(*monster), &ty, &tx, &fleeing)) {
    return;
  }
  bool bash = false;
  // ty and tx go in as the destination and come back as the neighbouring grid to step onto.
  if (choose_monster_step(m, &ty, &tx, fleeing, &bash)) move_monster_one_step(ty, tx, m, bash);
}

void alert_same_symbol_monsters(int y, int x, uint32_t state_bits) {
  if (!grid_in_bounds(y, x) || monster_list_high_water < 2) return;
  // The caller is found by its grid, so the monster must still stand at (y, x). It also matches
  // its own symbol in the loop and receives the bits as well.
  const monster_record *caller = live_monster(grid_monster[y][x]);
  if (!caller) return;
  const uint8_t symbol = race_of(*caller).default_char;
  for (int m = monster_list_high_water - 1; m >= 1; m--) {
    monster_record &monster = monster_list[m];
    if (!monster.race || race_of(monster).default_char != symbol) continue;
    if (!line_of_sight_clear(monster.row, monster.col, y, x)) continue;
    monster.sleep = 0;
    monster.state |= MONSTER_STATE_ACTIVE | state_bits;
  }
}

// A unique of level 60 starts with damage 15 and radius 2, raised to 30 and 3. The type comes from
// a breath that agrees with the race's colour, or failing that from its symbol, and stays 0 when
// neither fits, which callers take as no aura.
monster_aura get_monster_aura(int race) {
  const monster_race &r = monster_race_array[race];
  monster_aura aura{0, divide_randomly_rounded(r.level, 4), r.level / 60 + 1};
  if (has(r, 0, RF1_UNIQUE)) {
    aura.radius++;
    aura.damage *= 2;
  }
  const uint32_t breath = r.spell_flags[0];
  const int color = r.default_attr & 0x0f;
  if ((breath & RF4_BRTH_POIS) && color == 5) {
    aura.type = 20;
  } else if ((breath & RF4_BRTH_ELEC) && color == 6) {
    aura.type = 17;
  } else if ((breath & RF4_BRTH_ACID) && (color == 2 || color == 8)) {
    aura.type = 16;
  } else if ((breath & RF4_BRTH_FIRE) && (color == 4 || color == 12)) {
    aura.type = 18;
  } else if ((breath & RF4_BRTH_COLD) && (color == 1 || color == 9)) {
    aura.type = 19;
  } else if ((breath & RF4_BRTH_SOUND) && color == 11) {
    aura.type = 26;
  } else if ((breath & RF4_BRTH_CONFU) && color == 15) {
    aura.type = 25;
  } else if (has(r, 0, RF1_ATTR_MULTI) && (breath & RF4_BRTH_ELEM) == RF4_BRTH_ELEM) {
    // The type is drawn anew at each call, so a many-coloured breather can change its aura from
    // one recovery to the next.
    static const int elements[5] = {20, 17, 16, 19, 18};
    aura.type = elements[random_below(5)];
  }
  if (aura.type) return aura;
  if (r.default_char == 'm') {
    aura.type = 59;
    aura.damage *= 4;
  } else if (r.default_char == 'W') {
    // These fixed radii replace the level-based one, including the extra step for uniques.
    aura.type = 23;
    aura.radius = 4;
  } else if (r.default_char == 'j') {
    aura.type = 7;
    aura.radius = 3;
  }
  return aura;
}

void update_monster_ranges(int m) {
  monster_record *monster = live_monster(m);
  if (!monster) return;
  const monster_race &race = race_of(*monster);
  int range;
  // With a maximum of 60 mana, a race that runs when low on mana does so below 10.
  if (monster->fear || (has(race, 1, RF2_LOW_MANA_RUN) && monster->mana < race.max_mana / 6)) {
    range = FLEE_RANGE;
  } else {
    range = 1;
    // The last digit of the list index varies the courage within a race. At level 10, index 13
    // gives 3 + 10 + 25 = 38, so it keeps away from a player of level 35 or more.
    if (!(monster->state & MONSTER_STATE_TOWN_DWELLER) && !has(race, 1, RF2_STUPID | RF2_MULTIPLY) &&
        (m % 10) + race.level + 25 < player->char_level + 4)
      range = FLEE_RANGE;
  }
  if (range < FLEE_RANGE) {
    if (has(race, 0, RF1_NEVER_MOVE)) range += 3;
    if (has(race, 0, RF1_NEVER_BLOW)) range += 3;
    // An alerted monster without spells closes in whatever the two additions above gave, while a
    // caster stands off 3 grids further.
    if (monster->state & MONSTER_STATE_ALERTED) range = race.spell_chance ? range + 3 : 1;
  }
  if (range >= FLEE_RANGE) range = FLEE_RANGE;
  // Being slower than the player and within 2 grids overrides even fear, since such a monster
  // could not outrun the player.
  if (monster->distance < 3 && monster->speed < player->speed) range = 1;
  monster->min_range = static_cast<uint8_t>(range);
  int preferred = range;
  // Frequent casters like more room: a range of 1 becomes 4 while mana is above a fifth, and 6 for
  // a breather above half its hit points.
  if (race.spell_chance >= 25) {
    if (monster->mana > race.max_mana / 5) preferred += 3;
    if ((race.spell_flags[0] & RF4_BRTH_ALL) && preferred < 6 && monster->hp > monster->max_hp / 2) preferred = 6;
  }
  monster->preferred_range = static_cast<uint8_t>(preferred > 255 ? 255 : preferred);
}

// A stamp of 130 with the clock at 100 gives an age of 30. Callers take a negative result as no
// scent.
int scent_age_at_grid(int y, int x) {
  if (!grid_in_bounds(y, x) || grid_scent[y][x] == 0) return -1;
  return grid_scent[y][x] - scent_clock;
}

bool monster_can_track_scent(int m) {
  const monster_record *monster = live_monster(m);
  if (!monster) return false;
  int age = scent_age_at_grid(monster->row, monster->col);
  if (age < 0 || age > 50) return false;
  const monster_race &race = race_of(*monster);
  const char symbol = static_cast<char>(race.default_char);
  // These symbols, and unique 'W' monsters below, follow scent up to age 50. The other trackers
  // lose it after 40.
  if (symbol == 'C' || symbol == 'Z') return true;
  if (symbol == 'W' && has(race, 0, RF1_UNIQUE)) return true;
  // The zero test matters because strchr would find the string's terminator and count a race
  // without a symbol as a tracker.
  return age <= 40 && symbol && std::strchr("fkoqyHORTY", symbol) != nullptr;
}
