// Destruction and earthquakes around a point.
#include <cstring>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "dungeon/grid.h"
#include "game/game_state.h"
#include "interface/prompts.h"
#include "monsters/area_effects.h"
#include "monsters/monster.h"
#include "monsters/monster_name.h"
#include "monsters/player_damage.h"
#include "objects/object.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Offsets of -12 to 12 map to cells 4 to 28 of the 32-wide hit map, so every grid of a clamped
// earthquake has a cell.
constexpr int EARTHQUAKE_RADIUS_MAX = 12;
constexpr int HIT_MAP_SIZE = 32;
constexpr int HIT_MAP_CENTRE = 16;
constexpr int CRUSHING_DAMAGE = 300;
// Cleared from every grid in range, even one whose terrain then stays: the player forgets it, and
// it no longer counts as lit, room or vault.
constexpr uint16_t wrecked_bits = GRID_VAULT | GRID_ROOM | GRID_REMEMBERED | GRID_GLOW;

// A monster counts through its own quest state or its race's questor flag. The player's grid holds
// -1, which names no live monster, so it gives false.
bool holds_quest_monster(int y, int x) {
  const monster_record *monster = live_monster(grid_monster[y][x]);
  if (!monster) return false;
  return (monster->state & MONSTER_STATE_QUEST) || (monster_race_array[monster->race].flags[0] & RF1_QUESTOR);
}

// True means the shaking is already dealt with: both callers return at once and leave the town
// unchanged.
bool shaken_in_town() {
  if (player->level_number != 0) return false;
  print_message("地面が一瞬震えた。");
  return true;
}

void request_full_redraw() {
  player->pending_update_flags |= update_forget_view | update_view | update_monsters;
  player->pending_redraw_flags |= redraw_map;
  player->pending_window_flags |= window_level_map;
}

// The earthquake's grids, by offset from its centre.
struct hit_map {
  bool hit[HIT_MAP_SIZE][HIT_MAP_SIZE];
  int cy, cx;
  bool in_map(int y, int x) const {
    const int dy = y - cy + HIT_MAP_CENTRE, dx = x - cx + HIT_MAP_CENTRE;
    return dy >= 0 && dy < HIT_MAP_SIZE && dx >= 0 && dx < HIT_MAP_SIZE;
  }
  // No range check here: call it only for grids within the clamped radius or after in_map. is_hit
  // makes that check itself and gives false outside the map.
  bool &at(int y, int x) { return hit[y - cy + HIT_MAP_CENTRE][x - cx + HIT_MAP_CENTRE]; }
  bool is_hit(int y, int x) const {
    return in_map(y, x) && hit[y - cy + HIT_MAP_CENTRE][x - cx + HIT_MAP_CENTRE];
  }
};

// A random safe neighbour (open, unoccupied, no monster trap, not hit; for monsters no glyph
// either); false when there is none.
bool pick_safe_neighbour(const hit_map &map, int y, int x, bool for_monster, int *sy, int *sx) {
  // One pass picks evenly among the candidates: the n-th replaces the earlier choice with chance
  // 1/n. With three, the first survives with 1/2 * 2/3 = 1/3, the same as the others. sy and sx
  // are written only when there is a candidate.
  int count = 0;
  for (int ny = y - 1; ny <= y + 1; ny++) {
    for (int nx = x - 1; nx <= x + 1; nx++) {
      if ((ny == y && nx == x) || !grid_in_bounds(ny, nx)) continue;
      const int code = grid_terrain[ny][nx];
      if ((grid_info[ny][nx] & GRID_WALL) || grid_monster[ny][nx] != 0) continue;
      if (code >= TERRAIN_MONSTER_TRAP_FIRST && code <= TERRAIN_MONSTER_TRAP_LAST) continue;
      if (for_monster && code == TERRAIN_GLYPH) continue;
      // Hit grids are refused because they may turn to rock once everyone has been moved.
      if (map.is_hit(ny, nx)) continue;
      count++;
      if (random_below(count) == 0) {
        *sy = ny;
        *sx = nx;
      }
    }
  }
  return count > 0;
}

// Hurts the player and moves him off a hit grid. It must run before the terrain changes, while the
// neighbours still show their old state.
void player_caught(const hit_map &map) {
  int sy = 0, sx = 0;
  const bool safe = pick_safe_neighbour(map, player->row, player->col, false, &sy, &sx);
  switch (random_below(3)) {
    case 0: print_message("ダンジョンの壁が崩れた！"); break;
    case 1: print_message("ダンジョンの床が不自然にねじ曲がった！"); break;
    default:
      print_message("ダンジョンが揺れた！");
      print_message("崩れた岩が降ってきた！");
      break;
  }
  // With nowhere to go the player takes the full damage and stays; the caller then unmarks his
  // grid so that no rock is put on him.
  if (!safe) {
    print_message("あなたはひどい怪我を負った！");
    damage_player(CRUSHING_DAMAGE, "地震");
    return;
  }
  // One case in three costs nothing; the other two do 10d4 damage and add 1 to 50 to the stun. The
  // player changes grid in all three.
  switch (random_below(3)) {
    case 0:
      print_message("降り注ぐ岩をうまく避けた！");
      break;
    case 1:
      print_message("岩石があなたに直撃した!");
      damage_player(roll_dice(10, 4), "地震");
      set_stun_level(player->stun_level + random_below(50) + 1);
      break;
    default:
      print_message("あなたは床と壁との間に挟まれてしまった！");
      damage_player(roll_dice(10, 4), "地震");
      set_stun_level(player->stun_level + random_below(50) + 1);
      break;
  }
  swap_grid_occupants(player->row, player->col, sy, sx);
}

void monster_caught(const hit_map &map, int y, int x) {
  const int m = grid_monster[y][x];
  monster_record *monster = live_monster(m);
  if (!monster) return;
  const monster_race &race = monster_race_array[monster->race];
  // Races that pass or destroy walls are neither hurt nor moved, and stay on their grid even if it
  // becomes rock.
  if (race.flags[1] & (RF2_PASS_WALL | RF2_KILL_WALL)) return;
  int sy = 0, sx = 0;
  // A race that never moves has no escape, whatever its neighbours are, so it is always crushed
  // below.
  const bool safe = !(race.flags[0] & RF1_NEVER_MOVE) && pick_safe_neighbour(map, y, x, true, &sy, &sx);
  char name[80];
  build_monster_name(name, sizeof name, m, 0);
  print_message_format("%^sは苦痛で泣きわめいた！", name);
  // One point more than it has left guarantees death: 30 hit points take 31 damage and end at -1,
  // below the test for 0. A monster left with exactly 0 survives.
  const int damage = safe ? roll_dice(4, 8) : monster->hp + 1;
  monster->sleep = 0;
  monster->hp = static_cast<int16_t>(monster->hp - damage);
  if (player->health_monster == m) player->pending_redraw_flags |= redraw_monster_health;
  if (monster->hp < 0) {
    print_message_format("%^sは岩石に埋もれてしまった！", name);
    delete_monster_by_index(m);
    return;
  }
  // Reached only with a safe grid, since the other case always ends in the deletion above.
  swap_grid_occupants(y, x, sy, sx);
}

}  // namespace

// Rebuilds the terrain within distance r at random and removes the monsters there. The centre, the
// player's grid and grids with quest monsters keep their terrain and occupants, but lose the
// wrecked bits like the rest.
void wreck_area_around_point(int y, int x, int r) {
  if (shaken_in_town()) return;
  bool player_inside = false;
  for (int yy = y - r; yy <= y + r; yy++) {
    for (int xx = x - r; xx <= x + r; xx++) {
      if (!grid_in_interior(yy, xx) || grid_distance(y, x, yy, xx) > r) continue;
      grid_info[yy][xx] &= static_cast<uint16_t>(~wrecked_bits);
      if (yy == player->row && xx == player->col) {
        player_inside = true;
        continue;
      }
      if ((yy == y && xx == x) || holds_quest_monster(yy, xx)) continue;
      // Comes before the alterable test, so monsters vanish even from grids whose terrain and
      // objects must stay.
      delete_monster_at_grid(yy, xx);
      if (!grid_is_alterable(yy, xx)) continue;
      delete_grid_pile(yy, xx);
      // Of 200 rolls, 0-19 give granite (10%), 20-69 quartz (25%), 70-99 magma (15%) and the rest
      // floor (50%).
      const int roll = random_below(200);
      set_grid_terrain(yy, xx, roll < 20 ? TERRAIN_GRANITE : roll < 70 ? TERRAIN_QUARTZ
                                                           : roll < 100 ? TERRAIN_MAGMA : TERRAIN_FLOOR);
    }
  }
  if (player_inside) {
    print_message("燃えるような閃光が発生した！");
    // Either resistance is enough to prevent it; otherwise 11 to 20 turns are added to any
    // blindness already running.
    if (!player->resist_blindness && !player->resist_light)
      set_blind_turns(player->blind_turns + random_below(10) + 11);
  }
  extra_noise_next_turn = NOISE_MAX;
  request_full_redraw();
}

// Works in passes: mark the hit grids, move or hurt the player, then the monsters, and only then
// change terrain. Changing terrain earlier would wall in occupants still due to move and falsify
// the search for safe neighbours.
void earthquake_around_point(int y, int x, int r) {
  if (shaken_in_town()) return;
  if (r > EARTHQUAKE_RADIUS_MAX) r = EARTHQUAKE_RADIUS_MAX;
  hit_map map;
  std::memset(map.hit, 0, sizeof map.hit);
  map.cy = y;
  map.cx = x;
  for (int yy = y - r; yy <= y + r; yy++) {
    for (int xx = x - r; xx <= x + r; xx++) {
      if (!grid_in_interior(yy, xx) || grid_distance(y, x, yy, xx) > r) continue;
      grid_info[yy][xx] &= static_cast<uint16_t>(~wrecked_bits);
      if (yy == y && xx == x) continue;
      // About 15% of the grids are hit. A quest monster's grid never is, so the earthquake cannot
      // crush it.
      if (random_below(100) < 85 || holds_quest_monster(yy, xx)) continue;
      map.at(yy, xx) = true;
    }
  }

  // The player goes first, so the grid he lands on is already occupied when monsters look for
  // theirs.
  if (map.is_hit(player->row, player->col)) player_caught(map);

  // Survivors move only to grids that are not hit, so this scan does not catch the same monster
  // twice.
  for (int yy = y - r; yy <= y + r; yy++)
    for (int xx = x - r; xx <= x + r; xx++)
      if (map.is_hit(yy, xx) && grid_monster[yy][xx] > 0) monster_caught(map, yy, xx);

  // Matters when the player found no safe grid and still stands on a hit one. The range test is
  // needed because he may be far from the centre, outside the map.
  if (map.in_map(player->row, player->col)) map.at(player->row, player->col) = false;
  for (int yy = y - r; yy <= y + r; yy++) {
    for (int xx = x - r; xx <= x + r; xx++) {
      if (!map.is_hit(yy, xx) || !grid_is_alterable(yy, xx)) continue;
      delete_grid_pile(yy, xx);
      // Hit grids are inverted: walls open to floor, while open ground closes to granite (20%),
      // quartz (50%) or magma (30%).
      if (grid_info[yy][xx] & GRID_WALL) {
        set_grid_terrain(yy, xx, TERRAIN_FLOOR);
      } else {
        const int roll = random_below(100);
        set_grid_terrain(yy, xx, roll < 20 ? TERRAIN_GRANITE : roll < 70 ? TERRAIN_QUARTZ : TERRAIN_MAGMA);
      }
    }
  }

  // Raises the noise to at least 8000 and keeps a louder value already set.
  if (extra_noise_next_turn < 8000) extra_noise_next_turn = 8000;
  request_full_redraw();
  player->pending_redraw_flags |= redraw_monster_health | redraw_monster_mana;
}
