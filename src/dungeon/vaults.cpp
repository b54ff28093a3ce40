// Vaults: rooms stamped from the templates of the vault file, with their guardians and
// treasure, and the sealed interior of a greater vault.
#include <cstring>

#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/rooms.h"
#include "game/game_state.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "monsters/place_monster.h"
#include "objects/place_objects.h"
#include "objects/place_terrain.h"
#include "player/options.h"
#include "player/player.h"
#include "support/format.h"
#include "support/memory.h"
#include "support/random.h"

namespace {

// Picks a random template of the wanted type, stamps it on the level in two passes, terrain first
// and then monsters and treasure, and afterwards raises the level's rating. A template that does
// not fit is refused before any grid changes, so a failed build leaves the level as it was.
// Greater vaults get a further step that flags the enclosed grids and records the vault's name.
// Placement works by changing the global generation levels for one call and putting them back.
constexpr int NOTABLE_ROOM_NAME_SIZE = 81;

inline int current_depth() { return level_number_to_depth(player->level_number); }

// The format must take exactly one string argument, the vault's name.
void show_room_message(const char *format, const char *name) {
  if (is_option_on(OPT_CHEAT_ROOM)) print_message_format(format, name);
}

// A random template of the type; -1 when the vault file has none. The pick is uniform over
// the templates of the type, as drawing records until one of the type comes up would be.
int pick_vault_of_type(int type) {
  if (!vault_array || !game_limits) return -1;
  int count = 0;
  // Templates with no height or width are passed over. The loop below must apply the same test, or
  // the count and the pick would disagree.
  for (int v = 0; v < game_limits->vault_count; v++)
    if (vault_array[v].type == type && vault_array[v].height && vault_array[v].width) count++;
  if (!count) return -1;
  int chosen = random_below(count);
  for (int v = 0; v < game_limits->vault_count; v++) {
    if (vault_array[v].type != type || !vault_array[v].height || !vault_array[v].width) continue;
    // Counts down over the matching templates: with chosen at 1, the first match lowers it to 0
    // and the second is returned.
    if (chosen-- == 0) return v;
  }
  return -1;
}

const char *vault_name(const vault_record &vault) {
  return vault_names ? vault_names + vault.name : "";
}

// The bonus is added to the depth of the level, not to the generation level in force, which is put
// back so later placements are unaffected.
void place_vault_monster(int y, int x, int bonus) {
  int16_t saved = monster_generation_level;
  monster_generation_level = (int16_t)(current_depth() + bonus);
  place_random_monster_at(y, x, true, true);
  monster_generation_level = saved;
}

// Unlike the monster version, the bonus is added to the object generation level already in force.
void place_vault_object(int y, int x, int bonus, bool good, bool great, int theme) {
  int16_t saved = object_generation_level;
  object_generation_level = (int16_t)(saved + bonus);
  place_random_object(y, x, good, great, theme);
  object_generation_level = saved;
}

void place_trap_at(int y, int x) { place_hidden_trap(y, x); }

// Whether every straight walk from a grid over sealed floor ends at an inner wall or a
// permanent wall rather than at the vault's outer wall.
bool grid_sealed_by_walls(int y, int x) {
  for (int dy = -1; dy <= 1; dy++) {
    for (int dx = -1; dx <= 1; dx++) {
      if (!dy && !dx) continue;
      int ty = y + dy, tx = x + dx;
      // The walk stops at the first grid that is not sealed floor. A floor grid that has already
      // lost its flag therefore ends it and fails the test below.
      while (grid_in_bounds(ty, tx) && (grid_info[ty][tx] & GRID_SEALED) &&
             grid_terrain[ty][tx] == TERRAIN_FLOOR) {
        ty += dy;
        tx += dx;
      }
      if (!grid_in_bounds(ty, tx)) return false;
      // Other terrain, such as an inner wall or a secret door, counts as closing the direction.
      int code = grid_terrain[ty][tx];
      if (code == TERRAIN_FLOOR || code == TERRAIN_OUTER_WALL) return false;
    }
  }
  return true;
}

// Does nothing unless the rectangle has an interior and its whole border is outer wall; then
// neither the flags nor the room name change.
void mark_sealed_vault_interior(int y1, int x1, int y2, int x2, const vault_record &vault) {
  if (y2 - y1 < 2 || x2 - x1 < 2) return;
  for (int y = y1; y <= y2; y++) {
    if (grid_terrain[y][x1] != TERRAIN_OUTER_WALL || grid_terrain[y][x2] != TERRAIN_OUTER_WALL)
      return;
  }
  for (int x = x1; x <= x2; x++) {
    if (grid_terrain[y1][x] != TERRAIN_OUTER_WALL || grid_terrain[y2][x] != TERRAIN_OUTER_WALL)
      return;
  }
  // The flag goes on the whole interior first, because the walks in grid_sealed_by_walls cross
  // only flagged floor.
  for (int y = y1 + 1; y < y2; y++)
    for (int x = x1 + 1; x < x2; x++) grid_info[y][x] |= GRID_SEALED;
  // Flags are removed while the scan runs, so a grid cleared early can make a later one fail too.
  // Permanent vault walls keep theirs untested.
  for (int y = y1 + 1; y < y2; y++) {
    for (int x = x1 + 1; x < x2; x++) {
      if (grid_terrain[y][x] == TERRAIN_PERMANENT_VAULT) continue;
      if (!grid_sealed_by_walls(y, x)) grid_info[y][x] &= (uint16_t)~GRID_SEALED;
    }
  }
  copy_text_bounded(notable_room_name, vault_name(vault), NOTABLE_ROOM_NAME_SIZE);
}

// Stamps a template centred on (y, x); false when it would leave the level's interior.
bool stamp_vault(const vault_record &vault, int y, int x, int *top, int *left) {
  int h = vault.height, w = vault.width;
  // A height of 5 centred on row 10 covers rows 8 to 12; a height of 4 covers 8 to 11. Checking
  // two opposite corners is enough for a rectangle.
  int y0 = y - h / 2, x0 = x - w / 2;
  if (!grid_in_interior(y0, x0) || !grid_in_interior(y0 + h - 1, x0 + w - 1)) return false;
  if (!vault_text) return false;
  const char *text = vault_text + vault.grid_text;
  // The flips are drawn once and used by both passes through place_of, so guardians and treasure
  // land on the grids their symbols shaped. With 5 rows from row 8, a row flip sends template row
  // 0 to row 12.
  bool flip_rows = random_below(2), flip_cols = random_below(2);
  auto at = [&](int i, int j) { return text[i * w + j]; };
  auto place_of = [&](int i, int j, int *gy, int *gx) {
    *gy = y0 + (flip_rows ? h - 1 - i : i);
    *gx = x0 + (flip_cols ? w - 1 - j : j);
  };

  // Terrain.
  int quest_grids = 0;
  for (int i = 0; i < h; i++) {
    for (int j = 0; j < w; j++) {
      char c = at(i, j);
      // A space leaves the level's own terrain and flags alone, which allows vaults that are not
      // rectangular.
      if (c == ' ') continue;
      int gy, gx;
      place_of(i, j, &gy, &gx);
      // Floor is the base for the symbols; those without a case here, such as the monster marks,
      // stay floor until the second pass.
      set_grid_terrain(gy, gx, TERRAIN_FLOOR);
      grid_info[gy][gx] |= GRID_VAULT | GRID_ROOM;
      switch (c) {
        case '#': set_grid_terrain(gy, gx, TERRAIN_INNER_WALL); break;
        case '%': set_grid_terrain(gy, gx, TERRAIN_OUTER_WALL); break;
        case 'X': set_grid_terrain(gy, gx, TERRAIN_PERMANENT_VAULT); break;
        case '+': set_grid_terrain(gy, gx, TERRAIN_SECRET_DOOR); break;
        case '^': place_trap_at(gy, gx); break;
        case '*':
          if (random_below(100) < 75) place_vault_object(gy, gx, 0, false, false, 0);
          else place_trap_at(gy, gx);
          break;
        // The total is needed before the second pass can choose one of these grids fairly.
        case 'Q': quest_grids++; break;
        default: break;
      }
    }
  }

  // Monsters and treasure.
  int remaining = quest_grids;
  // Runs after the terrain is finished, so placements meet the final walls and not a half-stamped
  // vault.
  for (int i = 0; i < h; i++) {
    for (int j = 0; j < w; j++) {
      char c = at(i, j);
      int gy, gx;
      place_of(i, j, &gy, &gx);
      switch (c) {
        case '&': place_vault_monster(gy, gx, 4); break;
        case ',':
          // Two separate draws: a quarter of these grids get both attempts and a quarter get
          // neither.
          if (random_below(2)) place_vault_monster(gy, gx, 3);
          if (random_below(2)) place_vault_object(gy, gx, 5, false, false, 0);
          break;
        case '@': place_vault_monster(gy, gx, 8); break;
        case '9':
          place_vault_monster(gy, gx, 7);
          place_vault_object(gy, gx, 7, true, false, 0);
          break;
        case '8':
          place_vault_monster(gy, gx, 20);
          place_vault_object(gy, gx, 15, true, true, 0);
          break;
        case '~':
          place_vault_monster(gy, gx, 20);
          place_vault_object(gy, gx, 15, false, false, 16);
          break;
        case 'Q':
          place_vault_monster(gy, gx, 10);
          // Gives each quest grid the same chance. With three, the first has 1/3, the second 2/3 x
          // 1/2 and the third 2/3 x 1/2 x 1. Zeroing the counter afterwards prevents a second
          // artifact.
          if (remaining > 0 && random_below(remaining) == 0) {
            place_quest_artifact(gy, gx);
            remaining = 0;
          } else {
            if (remaining > 0) remaining--;
            place_vault_object(gy, gx, 7, true, false, 0);
          }
          break;
        default:
          continue;
      }
      // Tests the grid itself, since a placement may have put nothing there.
      if (grid_monster[gy][gx] > 0 && grid_object[gy][gx]) monster_takes_floor_object(gy, gx);
    }
  }
  *top = y0;
  *left = x0;
  return true;
}

bool build_vault_of_type(int type, int y, int x) {
  int index = pick_vault_of_type(type);
  if (index < 0) return false;
  const vault_record &vault = vault_array[index];
  int top, left;
  // The message and rating come with the build, so a template that does not fit leaves no
  // trace.
  int16_t saved_rating = level_rating;
  if (!stamp_vault(vault, y, x, &top, &left)) {
    level_rating = saved_rating;
    return false;
  }
  int depth = current_depth();
  if (type == VAULT_LESSER) show_room_message("小さな地下室(%s)", vault_name(vault));
  else show_room_message("巨大な地下室(%s)", vault_name(vault));
  level_rating = (int16_t)(level_rating + vault.rating);
  if (type != VAULT_QUEST) {
    // Certain down to depth 50, then rarer: depth 60 gives 399 chances in 401, depth 80 gives 399
    // in 1601.
    if (depth <= 50 || random_below((depth - 40) * (depth - 40) + 1) < 399) special_level_flag = 1;
  }
  if (type == VAULT_GREATER)
    mark_sealed_vault_interior(top, left, top + vault.height - 1, left + vault.width - 1, vault);
  return true;
}

}  // namespace

// Here and in the two builders below, (y, x) is the vault's centre, and false means no template of
// the type exists or the chosen one does not fit.
bool build_lesser_vault(int y, int x) { return build_vault_of_type(VAULT_LESSER, y, x); }
bool build_greater_vault(int y, int x) { return build_vault_of_type(VAULT_GREATER, y, x); }
bool build_quest_vault(int y, int x) { return build_vault_of_type(VAULT_QUEST, y, x); }
