// Theft loot.
#include "objects/stolen_loot.h"

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "monsters/monster_damage.h"
#include "monsters/monster_name.h"
#include "objects/floor_pile.h"
#include "objects/inventory_list.h"
#include "objects/make_object.h"
#include "objects/object.h"
#include "objects/object_name.h"
#include "objects/pack.h"
#include "objects/place_objects.h"
#include "player/player.h"
#include "support/random.h"
#include "town/squelch.h"

namespace {

// Turns a theft into one reward, gold or an object. generate_stolen_loot picks the kind from the
// victim's race flags, builds an object in a local record and hands it to take_stolen_object,
// which destroys, drops or carries it. steal_gold serves the gold branch and also steps in when no
// object could be made. The making is steered by two globals, forced_coin_type and
// object_generation_level, set beforehand and reset afterwards.
constexpr int LOOT_TRIES = 100;
constexpr int DROP_THEME_CHEST = 16;

// A random object for the loot, tried a bounded number of times.
bool make_loot_object(object_record *object, bool good, bool great, int theme) {
  for (int i = 0; i < LOOT_TRIES; i++) {
    *object = object_record{};
    // The record is zeroed before each try, so nothing from a failed try leaks into the next.
    if (make_random_object(object, good, great, theme)) return true;
  }
  return false;
}

// Gold of the race's coin kind; true when some was made and taken.
bool steal_gold(int m, int race) {
  object_record gold{};
  // Must go back to 0 before the early return below, or later gold would keep this coin kind.
  forced_coin_type = static_cast<int16_t>(coin_kind_for_monster(race));
  bool made = false;
  for (int i = 0; i < LOOT_TRIES && !made; i++) made = make_random_gold(&gold);
  forced_coin_type = 0;
  if (!made) return false;
  char name[120];
  build_object_name(name, sizeof name, &gold, false, 0);
  print_message_format(" $%ld の価値がある%sを盗んだ。", static_cast<long>(gold.pval), name);
  player->gold += gold.pval;
  player->pending_redraw_flags |= redraw_gold;
  player->pending_window_flags |= window_character | window_character_flags;
  learn_monster_drops(m, 0, 1);
  return true;
}

}  // namespace

void take_stolen_object(object_record *loot, int row, int col) {
  char name[120];
  build_object_name(name, sizeof name, loot, true, 0);
  bool squelch_proof = false;
  if (object_kind_is_squelched(loot)) {
    if (!loot->artifact) {
      print_message_format("%sを盗んだ。{自動破壊}", name);
      return;
    }
    // The mark overwrites the discount field, so a discount held there is lost.
    loot->discount = PSEUDO_ID_INDESTRUCTIBLE;
    print_message_format("%sは自動破壊できない。", name);
    squelch_proof = true;
  }
  if (!pack_has_room_for(loot)) {
    print_message_format("ザックには%sを入れる隙間がない。", name);
    print_message_format("%sは床に落ちた。", name);
    add_to_floor_pile(row, col, loot);
    return;
  }
  // Ordinary loot is announced as stolen here and as held below; a squelch-proof artifact is
  // announced as stolen only once it has its slot letter.
  if (!squelch_proof) print_message_format("%sを盗んだ。", name);
  const int slot = carry_into_pack(loot);
  if (slot < 0) return;
  char held[120];
  build_object_name(held, sizeof held, object_for_item(slot), true, 3);
  print_message_format(squelch_proof ? "%s(%c)を盗んだ。" : "%s(%c)を持っている。", held,
                       inventory_index_to_letter(slot));
}

void generate_stolen_loot(int row, int col) {
  if (!grid_in_bounds(row, col)) return;
  const int m = grid_monster[row][col];
  const monster_record *monster = live_monster(m);
  if (!monster) return;
  const int race = monster->race;
  const uint32_t flags = monster_race_array[race].flags[0];
  const bool good = (flags & RF1_DROP_GOOD) != 0, great = (flags & RF1_DROP_GREAT) != 0;
  const int depth = level_number_to_depth(player->level_number);
  const int scale = object_level_scale_tenths();
  // The average of depth and race level, scaled in tenths: depth 10, level 20 and scale 10 give 30
  // * 10 / 20 = 15.
  object_generation_level = static_cast<int16_t>((depth + monster_race_array[race].level) * scale / 20);

  object_record loot{};
  bool made = false, gold = false;
  // A chest flag wins over both the item-only and gold-only flags; with none of the three, gold
  // and object have even odds.
  if ((flags & RF1_ONLY_ITEM) && !(flags & RF1_DROP_CHEST)) {
    made = make_loot_object(&loot, good, great, 0);
  } else if (flags & RF1_DROP_CHEST) {
    made = make_loot_object(&loot, good, great, DROP_THEME_CHEST);
  } else if ((flags & RF1_ONLY_GOLD) || random_below(100) < 50) {
    gold = true;
  } else {
    made = make_loot_object(&loot, good, great, 0);
  }
  // No object could be made: gold instead.
  if (gold || !made) {
    steal_gold(m, race);
  } else {
    learn_monster_drops(m, 1, 0);
    take_stolen_object(&loot, row, col);
  }
  // Back to the level for depth alone, without the race: 10 in the example above.
  object_generation_level = static_cast<int16_t>(depth * scale / 10);
  if (player->recall_race == race) player->pending_window_flags |= window_monster_recall;
}
