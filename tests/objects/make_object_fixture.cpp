// The shipped object data and the small replacement worlds of the object-making tests.
#include "make_object_fixture.h"

#include <algorithm>
#include <cstring>

#include "data/data_init.h"
#include "data/monster_race.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "game/game_state.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "objects/apply_magic.h"
#include "objects/flavors.h"
#include "objects/make_object.h"
#include "objects/object_value.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "testing/world/shipped_data.h"
#include "testing/random_sequence.h"

namespace {

// The published arrays as loaded, put back before every test (other fixtures of this program
// replace and clear some of them).
struct published_arrays {
  limits_record *limits;
  terrain_record *terrain;
  object_kind *kinds;
  char *kind_names, *kind_text;
  artifact_record *artifacts;
  char *artifact_text;
  ego_item_record *egos;
  char *ego_names, *ego_text;
  monster_race *races;
  flavor_record *flavors;
  char *flavor_names;
  // Each table belongs with its row count below; they have to be saved and restored as pairs.
  alloc_entry *kind_table, *ego_table;
  uint16_t kind_rows, ego_rows;
} loaded;
// Copies by value, so they keep the loaded contents even when a test changes the live arrays in
// place.
std::vector<object_kind> loaded_kinds;
std::vector<ego_item_record> loaded_egos;
std::vector<artifact_record> loaded_artifacts;

// The values are matched to the fields by position. Several neighbours share the type char *, so a
// swapped pair would compile without complaint; a new field needs its value at the same place here
// and a line in republish_arrays().
void remember_arrays() {
  loaded = {game_limits,     terrain_array,      object_kind_array, object_kind_names, object_kind_text,
            artifact_array,  artifact_text,      ego_item_array,    ego_item_names,    ego_item_text,
            monster_race_array, flavor_array,    flavor_names,      object_alloc_table, ego_alloc_table,
            object_alloc_count, ego_alloc_count};
}

// Puts back pointers and row counts only. Entries changed in place keep their changes, which is
// why SetUp copies the artifacts separately.
void republish_arrays() {
  game_limits = loaded.limits;
  terrain_array = loaded.terrain;
  object_kind_array = loaded.kinds;
  object_kind_names = loaded.kind_names;
  object_kind_text = loaded.kind_text;
  artifact_array = loaded.artifacts;
  artifact_text = loaded.artifact_text;
  ego_item_array = loaded.egos;
  ego_item_names = loaded.ego_names;
  ego_item_text = loaded.ego_text;
  monster_race_array = loaded.races;
  flavor_array = loaded.flavors;
  flavor_names = loaded.flavor_names;
  object_alloc_table = loaded.kind_table;
  ego_alloc_table = loaded.ego_table;
  object_alloc_count = loaded.kind_rows;
  ego_alloc_count = loaded.ego_rows;
}

// The shipped data text files, loaded from a private library root kept for the tests' own files.
shipped_data_set shipped_files("objmake",
                               {DATA_FILE_LIMITS, DATA_FILE_TERRAIN, DATA_FILE_OBJECT, DATA_FILE_ARTIFACT,
                                DATA_FILE_EGO_ITEM, DATA_FILE_MONSTER, DATA_FILE_P_CLASS, DATA_FILE_FLAVOR,
                                DATA_FILE_NAMES},
                               SHIPPED_ALLOCATION_TABLES | SHIPPED_KEEP_ROOT);

// Loads the files on first use and remembers the arrays as loaded.
bool load_shipped_data() {
  // The static is initialised once for the program. A failed load is remembered as well, so later
  // calls return false without trying again.
  static const bool ready = [] {
    if (!shipped_files.load()) return false;
    remember_arrays();
    loaded_kinds.assign(object_kind_array, object_kind_array + game_limits->object_kind_count);
    loaded_egos.assign(ego_item_array, ego_item_array + game_limits->ego_item_count);
    loaded_artifacts.assign(artifact_array, artifact_array + game_limits->artifact_count);
    return true;
  }();
  return ready;
}

// Lays rows out by level, keeping the order of one level.
void sort_rows(std::vector<alloc_entry> &rows) {
  // A plain sort could reorder rows of equal level, and with them the result that a given random
  // draw selects.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const alloc_entry &a, const alloc_entry &b) { return a.level < b.level; });
}

// The generator as it stood before the test.
bool saved_random_mode;
// These go with the mode flag above; the quick value and the full state are both kept, so either
// kind of generator continues where it was.
uint32_t saved_random_value;
uint32_t saved_random_words[random_state_words];
uint16_t saved_random_index;

}  // namespace

void ObjectMaking::SetUp() {
  ASSERT_TRUE(load_shipped_data()) << "the shipped data files could not be loaded";
  // Comes before the steps that go through the global arrays, such as the artifact copy below,
  // because another fixture may have left them replaced or cleared.
  republish_arrays();
  init_options();
  *player = player_record{};
  object_generation_level = 0;
  object_generation_context = GENERATION_FOR_LEVEL;
  level_rating = 0;
  special_level_flag = 0;
  store_stock_bonus_counter = 0;
  reset_flavor_links();
  clear_kind_filter();
  // Objects made during a test may become artifacts of the run-time range.
  std::copy(loaded_artifacts.begin(), loaded_artifacts.end(), artifact_array);
  // The generator is saved before the test's mode and sequence are set; saved later, TearDown
  // would give back the test's own state.
  saved_random_mode = random_quick_mode;
  saved_random_value = random_quick_value;
  std::copy(random_state, random_state + random_state_words, saved_random_words);
  saved_random_index = random_index;
  random_quick_mode = false;
  start_random_sequence(12345);
  *interface_links.game_started = 1;
  init_message_log();
}

void ObjectMaking::TearDown() {
  free_message_log();
  *interface_links.game_started = 0;
  clear_kind_filter();
  // Undoes changes to artifacts, such as created marks, in the array that other tests share.
  std::copy(loaded_artifacts.begin(), loaded_artifacts.end(), artifact_array);
  object_generation_context = GENERATION_FOR_LEVEL;
  object_generation_level = 0;
  store_stock_bonus_counter = 0;
  random_quick_mode = saved_random_mode;
  random_quick_value = saved_random_value;
  std::copy(saved_random_words, saved_random_words + random_state_words, random_state);
  random_index = saved_random_index;
}

// For callers that need the shipped arrays without this fixture. It neither resets the options and
// the player nor refreshes entries changed in place, and on false the arrays are left unpublished.
bool publish_shipped_object_data() {
  if (!load_shipped_data()) return false;
  republish_arrays();
  return true;
}

// This and the ego list are empty until the data has been loaded, so a successful load must come
// first.
const std::vector<object_kind> &shipped_kinds_as_loaded() { return loaded_kinds; }
const std::vector<ego_item_record> &shipped_egos_as_loaded() { return loaded_egos; }

const std::string &ObjectMaking::library_root() { return shipped_files.root(); }

// Entry 0 is skipped, which leaves 0 free to mean that no kind matches. If several kinds share the
// pair, the lowest index wins.
int ObjectMaking::kind_of(int tval, int sval) {
  for (int k = 1; k < game_limits->object_kind_count; k++)
    if (object_kind_array[k].tval == tval && object_kind_array[k].sval == sval) return k;
  return 0;
}

object_record ObjectMaking::fresh(int kind) {
  object_record object{};
  init_object_from_kind(&object, kind);
  return object;
}

// Indexes come in ascending order; the list is empty when no kind has the tval.
std::vector<int> ObjectMaking::kinds_of_tval(int tval) {
  std::vector<int> out;
  for (int k = 1; k < game_limits->object_kind_count; k++)
    if (object_kind_array[k].tval == tval) out.push_back(k);
  return out;
}

std::vector<std::string> ObjectMaking::messages() {
  std::vector<std::string> texts;
  for (int age = message_count() - 1; age >= 0; age--) texts.push_back(message_text(age));
  return texts;
}

small_world::small_world()
    : saved_kinds(object_kind_array),
      saved_egos(ego_item_array),
      saved_kind_table(object_alloc_table),
      saved_ego_table(ego_alloc_table),
      saved_kind_rows(object_alloc_count),
      saved_ego_rows(ego_alloc_count),
      saved_kind_count(game_limits->object_kind_count),
      saved_ego_count(game_limits->ego_item_count) {
  // A blank entry 0 keeps real indexes starting at 1, so the first add_kind() returns 1.
  kinds.assign(1, object_kind{});
  egos.assign(1, ego_item_record{});
  // Publishes the nearly empty world at once, so from here on the globals point into this object's
  // vectors.
  build();
}

// The body runs before the member vectors are destroyed, so the globals stop pointing into them in
// time. The counts return along with the arrays, as loops over the kinds rely on both agreeing.
small_world::~small_world() {
  kind_filter_hook = nullptr;
  object_kind_array = saved_kinds;
  ego_item_array = saved_egos;
  object_alloc_table = saved_kind_table;
  ego_alloc_table = saved_ego_table;
  object_alloc_count = saved_kind_rows;
  ego_alloc_count = saved_ego_rows;
  game_limits->object_kind_count = saved_kind_count;
  game_limits->ego_item_count = saved_ego_count;
}

// Takes effect only with the next build(). Growing the vector may move its storage and leave
// object_kind_array pointing at the old place, so build() must run before the kinds are used
// again.
int small_world::add_kind(int tval, int sval, int level, int chance, int cost) {
  object_kind k{};
  k.tval = static_cast<uint8_t>(tval);
  k.sval = static_cast<uint8_t>(sval);
  k.level = static_cast<uint8_t>(level);
  k.cost = cost;
  k.weight = 10;
  k.name_en = 1;
  // A chance of 0 still creates the kind, but build() gives it no row in the allocation table.
  // Otherwise the first of the four allocation slots is used and the rest stay zero.
  if (chance) {
    k.alloc_level[0] = static_cast<uint8_t>(level);
    k.alloc_chance[0] = static_cast<uint8_t>(chance);
  }
  kinds.push_back(k);
  return static_cast<int>(kinds.size()) - 1;
}

// As with add_kind(), call build() afterwards. Only the first tval range is filled, and a rarity
// of 0 keeps the ego item out of the allocation table.
int small_world::add_ego(int tval, int min_sval, int max_sval, int level, int rarity) {
  ego_item_record e{};
  e.tval[0] = static_cast<uint8_t>(tval);
  e.min_sval[0] = static_cast<uint8_t>(min_sval);
  e.max_sval[0] = static_cast<uint8_t>(max_sval);
  e.level = static_cast<uint8_t>(level);
  e.rarity = static_cast<uint8_t>(rarity);
  e.cost = 100;
  egos.push_back(e);
  return static_cast<int>(egos.size()) - 1;
}

// Derives both allocation tables from the current kinds and egos, then points the globals at them.
// It may be called again after more entries are added.
void small_world::build() {
  // Without clearing, a second call would add each row twice.
  kind_rows.clear();
  for (size_t k = 1; k < kinds.size(); k++)
    for (int slot = 0; slot < 4; slot++)
      if (kinds[k].alloc_chance[slot]) {
        // The chance works as a rarity: 1 gives weight 100, 3 gives 33 and 100 gives 1, while
        // anything above 100 rounds down to 0. The test for a nonzero chance also prevents a
        // division by zero.
        uint8_t weight = static_cast<uint8_t>(100 / kinds[k].alloc_chance[slot]);
        kind_rows.push_back({static_cast<int16_t>(k), kinds[k].alloc_level[slot], weight, weight, weight});
      }
  ego_rows.clear();
  for (size_t e = 1; e < egos.size(); e++)
    if (egos[e].rarity) {
      uint8_t weight = static_cast<uint8_t>(100 / egos[e].rarity);
      ego_rows.push_back({static_cast<int16_t>(e), egos[e].level, weight, weight, weight});
    }
  sort_rows(kind_rows);
  sort_rows(ego_rows);
  // The pointers are taken once the vectors are complete, since adding entries can move their
  // storage.
  object_kind_array = kinds.data();
  ego_item_array = egos.data();
  object_alloc_table = kind_rows.data();
  object_alloc_count = static_cast<uint16_t>(kind_rows.size());
  ego_alloc_table = ego_rows.data();
  ego_alloc_count = static_cast<uint16_t>(ego_rows.size());
  // The counts include the blank entry 0, so valid indexes run from 1 to count - 1.
  game_limits->object_kind_count = static_cast<uint16_t>(kinds.size());
  game_limits->ego_item_count = static_cast<uint16_t>(egos.size());
}
