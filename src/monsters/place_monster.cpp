// Creating monsters, groups, escorts, random placement, summons and breeding.
#include "monsters/place_monster.h"
#include "monsters/player_ghost.h"

#include <cstring>
#include <vector>

#include "commands/theft_and_traps.h"
#include "data/allocation.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "dungeon/projection_path.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "monsters/race_select.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

// Set by summon_monster_near just before it draws a race, because race_filter_hook takes a race
// number and nothing else; summon_race_filter reads the kind back from here. It keeps its last
// value after the summon.
int summon_type = 0;
// Read by race_answers_summon for SUMMON_KIN, so the caller has to store the summoner's symbol
// here before it asks for kin.
uint8_t summon_kin_symbol = 0;

// Keypad directions 1-4 and 6-9 as row and column offsets.
static const int neighbour_dy[8] = {1, 1, 1, 0, 0, -1, -1, -1};
static const int neighbour_dx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};

// The word index counts from 0 while the flag names count from 1: RF1 bits are in word 0, RF2 in
// word 1 and RF3 in word 2. A mismatched pair compiles and tests the wrong flag.
static bool race_has(const monster_race &race, int word, uint32_t bits) { return (race.flags[word] & bits) != 0; }

// With no limits loaded the count is 0, so each check of the form race >= race_count() refuses
// every race and the race array is not touched.
static int race_count() { return game_limits ? game_limits->monster_race_count : 0; }

static int current_depth() { return level_number_to_depth(player->level_number); }

static const char *race_name(int race) {
  return monster_race_names ? monster_race_names + monster_race_array[race].name_jp : "";
}

// Grids no monster is ever made on: walls, monster traps and glyphs of warding.
static bool grid_refuses_monsters(int y, int x) {
  // The grid arrays are indexed without a bounds check, so callers test grid_in_bounds first.
  if (grid_info[y][x] & GRID_WALL) return true;
  int terrain = grid_terrain[y][x];
  return terrain == TERRAIN_GLYPH || (terrain >= TERRAIN_MONSTER_TRAP_FIRST && terrain <= TERRAIN_MONSTER_TRAP_LAST);
}


static bool ghost_on_level() {
  // Slot 0 is skipped, and a slot whose race is 0 holds no monster.
  for (int m = 1; m < monster_list_high_water; m++) {
    const monster_record &monster = monster_list[m];
    if (monster.race != 0 && race_has(monster_race_array[monster.race], 1, RF2_PLAYER_GHOST)) return true;
  }
  return false;
}

// Runs every refusal first, then fills a local record and installs it in one step, so a refused
// monster leaves nothing on the grid. The groups, escorts, summons and breeding below all end here
// and rely on the false result to try another grid or give up.
bool create_monster_on_grid(int y, int x, int race, bool asleep) {
  if (!grid_in_bounds(y, x) || grid_monster[y][x] != 0 || grid_refuses_monsters(y, x)) return false;
  if (race <= 0 || race >= race_count()) return false;
  // Both conditions must hold: while level_ready is unset, monsters can still be placed under such
  // a feeling.
  if (level_feeling > 10 && level_ready) return false;  // a themed level takes no newcomers
  if (!grid_open_for_monster(race, y, x, false, false)) return false;
  monster_race &r = monster_race_array[race];
  if (r.alive_count >= r.max_alive) return false;
  bool unique = race_has(r, 0, RF1_UNIQUE);
  if (unique) {
    // A negative answer means no quest binds this unique; otherwise it may appear on the bound
    // level and nowhere else.
    int bound = quest_level_binding_unique(race);
    if (bound >= 0 && bound != player->level_number) return false;
  }
  if (race_has(r, 0, RF1_FORCE_DEPTH) && player->level_number < r.level) return false;
  // Last, since loading a bones file rewrites the ghost race.
  if (race_has(r, 1, RF2_PLAYER_GHOST)) {
    // Tested before loading, so a second ghost cannot reshape the race of one already on the
    // level. Since r is a reference, the hit dice, mana and level used further down are those of
    // the reshaped race.
    if (ghost_on_level()) return false;
    if (!load_player_ghost(race, false)) return false;
  }

  monster_record record{};
  record.race = static_cast<int16_t>(race);
  bool in_town = player->level_number == 0;
  if (in_town && r.level == 0 &&
      ((r.default_char == 't' && race_is_harmless(race)) || r.default_char == 'f' || r.default_char == 'C')) {
    record.state |= MONSTER_STATE_TOWN_DWELLER;
  }
  // Sleep falls between half the alertness, rounded up, and the full value: alertness 10 gives 5 +
  // random_below(6), so 5 to 10. An alertness of 0 means the monster starts awake even when asleep
  // was asked for.
  if (asleep && r.alertness > 0) {
    int s = r.alertness;
    record.sleep = static_cast<int16_t>((s + 1) / 2 + random_below(s - (s + 1) / 2 + 1));
  }
  int hp = race_has(r, 0, RF1_FORCE_MAXHP) ? r.hit_dice * r.hit_sides : roll_dice(r.hit_dice, r.hit_sides);
  // Hit points are stored in 16 signed bits, so a larger product or roll is cut to 32767 before
  // the cast.
  if (hp > 32767) hp = 32767;
  record.hp = record.max_hp = static_cast<int16_t>(hp);
  record.mana = r.max_mana;

  int alert = theft_alert_level;
  // The chance climbs from alert level 31 to 35: at 31 one roll in five passes, at 33 three in
  // five, and from 35 on every roll does. The town is exempt.
  if (!in_town && alert > 30 && random_below(5) + 31 <= alert) {
    record.state |= MONSTER_STATE_WARY;
    if (!unique) record.state |= MONSTER_STATE_VARIABLE_SPEED_B;
    // Overrides the sleep rolled above, so a wary monster is awake whatever the caller asked. At
    // alert level 40 the haste below lasts 400 to 409 turns.
    record.sleep = 0;
    int haste = random_below(10) + 10 * alert;
    record.haste_turns = static_cast<int16_t>(haste > 32767 ? 32767 : haste);
  } else if (!unique && random_below(4) != 0) {
    record.state |= random_below(2) ? MONSTER_STATE_VARIABLE_SPEED_A : MONSTER_STATE_VARIABLE_SPEED_B;
  }
  // Random starting energy keeps monsters made together from all acting on the same turn;
  // FORCE_SLEEP races start with 0 to 9 instead of 0 to 24.
  record.energy = static_cast<uint8_t>(race_has(r, 0, RF1_FORCE_SLEEP) ? random_below(10) : random_below(25));
  if (race_has(r, 0, RF1_CHAR_MIMIC)) record.mimic_kind = static_cast<int16_t>(pick_mimic_kind(race));

  if (install_monster_record(y, x, &record) == 0) return false;
  // Runs after the install because it finds the monster by its grid, and it has to see the haste
  // and variation bits set above.
  recompute_monster_speed(y, x);

  int depth = current_depth();
  // Out-of-depth monsters raise the level rating. A level 40 race at depth 30 adds 20 if unique
  // and 5 if not.
  if (r.level > depth) {
    if (unique) {
      level_rating = static_cast<int16_t>(level_rating + (r.level - depth) * 2);
      if (is_option_on(OPT_CHEAT_HEAR)) print_message_format("深層のユニーク・モンスター (%s)。", race_name(race));
    } else {
      level_rating = static_cast<int16_t>(level_rating + (r.level - depth) / 2);
      if (is_option_on(OPT_CHEAT_HEAR)) print_message_format("深層のモンスター (%s).", race_name(race));
    }
  } else if (unique && is_option_on(OPT_CHEAT_HEAR)) {
    print_message_format("ユニーク・モンスター (%s)。", race_name(race));
  }
  return true;
}

// --- Groups and escorts -------------------------------------------------------------------

void place_race_group_around(int size, int y, int x, int race, bool asleep) {
  if (race <= 0 || race >= race_count()) return;
  int depth = current_depth();
  int level = monster_race_array[race].level;
  int n = size;
  if (level > depth) n -= random_below((level - depth) / 2) + 1;
  // The size includes the leader, so at least one companion is attempted and at most 17 are
  // placed.
  if (n < 2) n = 2;
  if (n > 18) n = 18;
  // Each creation may raise the rating for an out-of-depth race. Putting the old value back at the
  // end stops a big group from counting once per member.
  int16_t saved_rating = level_rating;
  // The lists serve as a queue that starts with the leader's grid. Each grid filled is appended
  // and later searched in turn, so the group spreads outward; it stops at n grids or when no
  // listed grid has a usable neighbour left.
  std::vector<int> ys{y}, xs{x};
  for (size_t i = 0; i < ys.size() && static_cast<int>(ys.size()) < n; i++) {
    // A random starting direction keeps groups from always leaning toward the same side.
    int start = random_below(8);
    for (int k = 0; k < 8 && static_cast<int>(ys.size()) < n; k++) {
      int d = (start + k) % 8;
      int ny = ys[i] + neighbour_dy[d], nx = xs[i] + neighbour_dx[d];
      if (create_monster_on_grid(ny, nx, race, asleep)) {
        ys.push_back(ny);
        xs.push_back(nx);
      }
    }
  }
  level_rating = saved_rating;
}

// The leader the filter compares against, kept here because the hook's signature has no room for
// it.
static int escort_leader = 0;

// Same symbol as the leader, no deeper, not unique, not the leader's own race.
static bool escort_race_filter(int race) {
  const monster_race &leader = monster_race_array[escort_leader];
  const monster_race &r = monster_race_array[race];
  return race != escort_leader && r.default_char == leader.default_char && r.level <= leader.level &&
         !race_has(r, 0, RF1_UNIQUE);
}

void place_escorts(int leader_race, int y, int x, bool asleep) {
  if (leader_race <= 0 || leader_race >= race_count()) return;
  const monster_race &leader = monster_race_array[leader_race];
  // ESCORTS gives 12 to 18 escorts, plain ESCORT 4 to 6.
  int n = race_has(leader, 0, RF1_ESCORTS) ? random_below(7) + 12 : random_below(3) + 4;
  if (n > 18) n = 18;
  bool (*saved_hook)(int) = race_filter_hook;
  int saved_leader = escort_leader;
  escort_leader = leader_race;
  race_filter_hook = escort_race_filter;
  // Changing the hook alone does not alter the allocation table, so this call must follow every
  // change of it, including the restoration at the end.
  apply_race_filter_to_allocation();
  // The first escort race is drawn at the generation level and later ones at the leader's level. A
  // result of 0 means no race fits and ends both loops.
  int escort = pick_random_race_for_level(monster_generation_level);
  int placed = 0;
  std::vector<int> ys{y}, xs{x};
  for (size_t i = 0; i < ys.size() && placed < n && escort != 0; i++) {
    int start = random_below(8);
    for (int k = 0; k < 8 && placed < n && escort != 0; k++) {
      int d = (start + k) % 8;
      int ny = ys[i] + neighbour_dy[d], nx = xs[i] + neighbour_dx[d];
      // Checked before any group is placed, otherwise companions could gather around a wall or an
      // occupied grid.
      if (!grid_in_bounds(ny, nx) || grid_monster[ny][nx] != 0 || grid_refuses_monsters(ny, nx)) continue;
      const monster_race &r = monster_race_array[escort];
      // An escort race that comes in groups brings its own. Those members do not count toward
      // placed, so the total can exceed n.
      if (race_has(r, 0, RF1_FRIENDS)) {
        place_race_group_around(random_below(5) + 4, ny, nx, escort, asleep);
      } else if (race_has(r, 0, RF1_FRIEND)) {
        place_race_group_around(random_below(2) + 2, ny, nx, escort, asleep);
      }
      // Creation can still be refused, for instance when the race has reached its limit; the same
      // escort race is then tried on the next grid.
      if (!create_monster_on_grid(ny, nx, escort, asleep)) continue;
      ys.push_back(ny);
      xs.push_back(nx);
      placed++;
      escort = pick_random_race_for_level(leader.level);
    }
  }
  escort_leader = saved_leader;
  race_filter_hook = saved_hook;
  apply_race_filter_to_allocation();
}

// The result speaks for the leader alone: once it stands, true is returned however many companions
// found room. FRIENDS asks for a group of 6 to 10 and takes precedence over FRIEND, which asks for
// 2 or 3, leader included.
bool place_monster_with_company(int y, int x, int race, bool asleep, bool with_company) {
  if (!create_monster_on_grid(y, x, race, asleep)) return false;
  if (!with_company) return true;
  const monster_race &r = monster_race_array[race];
  if (race_has(r, 0, RF1_FRIENDS)) {
    place_race_group_around(random_below(5) + 6, y, x, race, asleep);
  } else if (race_has(r, 0, RF1_FRIEND)) {
    place_race_group_around(random_below(2) + 2, y, x, race, asleep);
  }
  if (race_has(r, 0, RF1_ESCORT | RF1_ESCORTS)) place_escorts(race, y, x, asleep);
  return true;
}

bool place_random_monster_at(int y, int x, bool asleep, bool with_company) {
  int race = pick_random_race_for_level(monster_generation_level);
  if (race == 0) return false;
  return place_monster_with_company(y, x, race, asleep, with_company);
}

bool place_random_monster_away_from_player(int distance, bool asleep) {
  int height = player->level_height, width = player->level_width;
  if (height <= 0 || width <= 0) return false;
  // Draws grids until one is plain floor, empty and far enough away. That first match settles the
  // result, so a refusal by the placement is returned and not retried. The cap ends the search on
  // levels with hardly any such floor.
  for (int tries = 0; tries < 10000; tries++) {
    int y = random_below(height), x = random_below(width);
    if (grid_terrain[y][x] != TERRAIN_FLOOR || grid_object[y][x] != 0 || grid_monster[y][x] != 0) continue;
    if (grid_distance(y, x, player->row, player->col) <= distance) continue;
    return place_random_monster_at(y, x, asleep, true);
  }
  if (is_option_on(OPT_CHEAT_XTRA) || is_option_on(OPT_CHEAT_HEAR)) {
    print_message("警告！新たなモンスターを配置できません。");
  }
  return false;
}

// --- Summons ------------------------------------------------------------------------------

// Whether a race has a blow that steals gold or items.
static bool race_steals(const monster_race &r) {
  // The effect numbers are looked up by name once, on the first call, and kept.
  static const int eat_gold = find_name_position(blow_effect_names, BLOW_EFFECT_NAME_COUNT, "EAT_GOLD");
  static const int eat_item = find_name_position(blow_effect_names, BLOW_EFFECT_NAME_COUNT, "EAT_ITEM");
  for (const monster_blow &blow : r.blows) {
    // A method of 0 marks an unused blow slot, whose effect is ignored.
    if (blow.method != 0 && (blow.effect == eat_gold || blow.effect == eat_item)) return true;
  }
  return false;
}

bool race_answers_summon(int race, int kind) {
  if (race <= 0 || race >= race_count()) return false;
  const monster_race &r = monster_race_array[race];
  // Comes before the switch so that not even SUMMON_ANY or SUMMON_UNIQUE can bring a ghost.
  if (race_has(r, 1, RF2_PLAYER_GHOST)) return false;
  bool unique = race_has(r, 0, RF1_UNIQUE);
  char symbol = static_cast<char>(r.default_char);
  const char *name = monster_race_names ? monster_race_names + r.name_en : "";
  switch (kind) {
    case SUMMON_ANY: return true;
    case SUMMON_ANT: return !unique && symbol == 'a';
    case SUMMON_SPIDER: return !unique && symbol == 'S';
    case SUMMON_HOUND: return !unique && (symbol == 'C' || symbol == 'Z');
    case SUMMON_HYDRA: return !unique && symbol == 'M';
    case SUMMON_ANGEL: return !unique && symbol == 'A';
    case SUMMON_DEMON: return !unique && race_has(r, 2, RF3_DEMON);
    case SUMMON_UNDEAD: return !unique && race_has(r, 2, RF3_UNDEAD);
    case SUMMON_DRAGON: return !unique && race_has(r, 2, RF3_DRAGON);
    // The three HI kinds here go by symbol alone, so uniques can answer them, unlike the plain
    // kinds above.
    case SUMMON_HI_DEMON: return symbol == 'U';
    case SUMMON_HI_UNDEAD: return symbol == 'L' || symbol == 'V' || symbol == 'W';
    case SUMMON_HI_DRAGON: return symbol == 'D';
    case SUMMON_WRAITH: return unique && symbol == 'W';
    case SUMMON_UNIQUE: return unique;
    case SUMMON_HI_UNIQUE: return unique && r.level >= 65;
    case SUMMON_KIN: return !unique && r.default_char == summon_kin_symbol;
    case SUMMON_ANIMAL: return !unique && race_has(r, 2, RF3_ANIMAL);
    case SUMMON_BROTHERS:
      return unique && symbol == 'T' &&
             (std::strstr(name, "Brak") || std::strstr(name, "Gorm") || std::strstr(name, "Thul"));
    case SUMMON_THIEF: return race_steals(r);
    default: return false;
  }
}

static bool summon_race_filter(int race) { return race_answers_summon(race, summon_type); }

// Finds a free grid first, then draws a race under the summon filter and places it awake with
// company. It fails when no grid turns up in 20 tries, no race of the kind fits the level, or the
// placement is refused.
bool summon_monster_near(int y, int x, int level, int kind) {
  if (level_feeling >= 11) return false;
  int ny = y, nx = x;
  bool found = false;
  for (int tries = 0; tries < 20 && !found; tries++) {
    // The first 15 tries stay within distance 1, the last five reach to 2.
    pick_nearby_grid_in_los(&ny, &nx, y, x, tries < 15 ? 1 : 2);
    found = grid_in_bounds(ny, nx) && grid_monster[ny][nx] == 0 && !grid_refuses_monsters(ny, nx);
  }
  if (!found) return false;
  summon_type = kind;
  race_filter_hook = summon_race_filter;
  apply_race_filter_to_allocation();
  int race = pick_random_race_for_level(level);
  // The filter is removed before placing, so the company is not limited to the summon kind. The
  // hook is cleared, not restored, so a filter set by the caller does not survive a summon.
  race_filter_hook = nullptr;
  apply_race_filter_to_allocation();
  if (race == 0) return false;
  if (!place_monster_with_company(ny, nx, race, false, true)) return false;
  monster_record *monster = live_monster(grid_monster[ny][nx]);
  // Creation may have given a mimic race an object to pose as; a summoned monster arrives
  // undisguised.
  if (monster) monster->mimic_kind = 0;
  return true;
}

bool breed_monster(int m) {
  const monster_record *monster = live_monster(m);
  if (!monster) return false;
  int ys[8], xs[8], count = 0;
  // Collects the open neighbours first and then picks one, so each is equally likely. The creation
  // routine repeats its own checks, so breeding can still fail, for instance at the race's limit.
  for (int d = 0; d < 8; d++) {
    int ny = monster->row + neighbour_dy[d], nx = monster->col + neighbour_dx[d];
    if (!grid_in_interior(ny, nx) || !grid_open_for_monster(monster->race, ny, nx, false, false)) continue;
    ys[count] = ny;
    xs[count] = nx;
    count++;
  }
  if (count == 0) return false;
  int pick = random_below(count);
  return create_monster_on_grid(ys[pick], xs[pick], monster->race, false);
}
