// Objects and gold on empty floor, and gold by level.
#include "objects/place_objects.h"

#include <algorithm>

#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "objects/floor_pile.h"
#include "objects/make_object.h"
#include "objects/object_value.h"
#include "objects/random_artifacts.h"
#include "support/random.h"

int16_t forced_coin_type = 0;

namespace {

// Data that admit no kind would otherwise make a placement try for ever.
constexpr int OBJECT_TRIES = 100;

bool empty_floor(int y, int x) {
  return grid_in_bounds(y, x) && grid_terrain[y][x] == TERRAIN_FLOOR && grid_object[y][x] == 0;
}

// Puts the object on the grid; an artifact the pile refused can be found again.
void place_on_grid(int y, int x, const object_record *object) {
  if (add_to_floor_pile(y, x, object) != 0) return;
  if (object->artifact && artifact_array && (!game_limits || object->artifact < game_limits->artifact_count))
    artifact_array[object->artifact].created = 0;
}

}  // namespace

bool make_random_gold(object_record *object) {
  const int level = object_generation_level;
  int coin = (random_below(level + 2) + 3) / 2;
  if (random_below(20) == 0) coin += random_below(level + 1) + 1;
  if (forced_coin_type) coin = forced_coin_type;
  coin = std::clamp(coin, 1, COIN_TYPE_COUNT);
  const int kind = find_kind_by_tval_sval(TVAL_GOLD, coin);
  if (kind == 0) return false;
  clear_object_record(object);
  init_object_from_kind(object, kind);
  // The amount is worked out wide and kept within the 16-bit pval.
  const int64_t value = std::max<int32_t>(object_kind_array[kind].cost, 0);
  int64_t amount = value + 8 * static_cast<int64_t>(random_below(static_cast<int32_t>(std::min<int64_t>(value, 1 << 28)))) +
                   random_below(8) + 9;
  if (object_generation_context != GENERATION_FOR_LEVEL)
    amount += static_cast<int64_t>(random_below(4) + random_below(4) + level / 4 + 2) * 50;
  object->pval = static_cast<int16_t>(std::clamp<int64_t>(amount, 0, INT16_MAX));
  return true;
}

void place_random_object(int y, int x, bool good, bool great, int drop_theme) {
  if (!empty_floor(y, x)) return;
  object_record object{};
  for (int tries = 0; tries < OBJECT_TRIES; tries++) {
    if (make_random_object(&object, good, great, drop_theme)) {
      place_on_grid(y, x, &object);
      return;
    }
  }
}

void place_random_gold(int y, int x) {
  if (!empty_floor(y, x)) return;
  object_record gold{};
  if (make_random_gold(&gold)) place_on_grid(y, x, &gold);
}

void place_quest_artifact(int y, int x) {
  if (!empty_floor(y, x)) return;
  object_record artifact{};
  make_quest_artifact_object(&artifact);
  if (artifact.kind) place_on_grid(y, x, &artifact);
}
