// Drawing object kinds by level through the filter hook, the stock, theme, good and great
// filters, and making a random object.
#include "objects/make_object.h"

#include "data/allocation.h"
#include "data/object_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "game/game_state.h"
#include "objects/apply_magic.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

// Object kinds are drawn here by weighted chance and one of them is turned into a finished object.
// The kind filter hook does not act during a draw: apply_kind_filter_to_allocation runs it over
// the allocation table and leaves the outcome in the rows' filtered weights, which
// pick_random_kind_for_level then reads. The selectors set the state their filter depends on,
// install it and rebuild the weights, and the caller draws and clears afterwards.
// make_random_object goes through that whole cycle itself, then adds magic, stack size and the
// level rating. The hook, the generation context, the installed theme and the table weights are
// shared, so two users must not interleave.
uint8_t object_generation_context = GENERATION_FOR_LEVEL;
// Assigning this changes no draw by itself; the weights must be rebuilt with
// apply_kind_filter_to_allocation afterwards.
kind_filter_function kind_filter_hook = nullptr;

namespace {

// The theme whose filter select_drop_theme_filter or make_random_object installed.
int installed_theme = 0;

const object_kind &kind_at(int kind) { return object_kind_array[kind]; }

bool hit_and_dam_not_negative(const object_kind &k) { return k.to_h >= 0 && k.to_d >= 0; }
bool ac_not_negative(const object_kind &k) { return k.to_a >= 0; }
bool is_ammunition(int tval) { return tval >= TVAL_SHOT && tval <= TVAL_BOLT; }
// The range test relies on the numeric order of the TVAL constants, so a tval inserted between
// boots and dragon armor would count as armor too.
bool is_armor(int tval) { return (tval >= TVAL_BOOTS && tval <= TVAL_DRAGON_ARMOR) || tval == TVAL_DRAGON_SHIELD; }
// The good, great and theme 9 filters ask this, so guild rewards and random artifacts can still be
// bows there but not shots, arrows or bolts.
bool ammunition_allowed_here() {
  return object_generation_context != GENERATION_FOR_GUILD_REWARD &&
         object_generation_context != GENERATION_FOR_RANDOM_ARTIFACT;
}
bool xtra_artifacts_allowed() { return !is_option_on(OPT_ADULT_NO_XTRA_ARTIFACTS); }
// A kind whose native level plus slack still reaches the generation level.
bool shallow_enough(const object_kind &k, int slack) { return k.level + slack >= object_generation_level; }

bool sval_in(int sval, std::initializer_list<int> svals) {
  for (int s : svals)
    if (s == sval) return true;
  return false;
}

// --- Store stock ----------------------------------------------------------------------------

constexpr uint64_t ANY_SVAL = ~0ull;

// The svals of a row as a bit set (svals 0-63; ANY_SVAL admits every sval).
constexpr uint64_t svals_of(std::initializer_list<int> svals) {
  uint64_t mask = 0;
  for (int s : svals) mask |= 1ull << s;
  return mask;
}
// Both ends are included: sval_range(2, 3) sets bits 2 and 3, giving 12. The last sval must stay
// below 64, the width of the mask.
constexpr uint64_t sval_range(int first, int last) {
  uint64_t mask = 0;
  for (int s = first; s <= last; s++) mask |= 1ull << s;
  return mask;
}

// One line of goods for a store: a tval and the svals of it that are stocked. With the digger row
// {1, 4}, svals 1 and 4 pass at any time, and sval 2 passes only while store_stock_bonus_counter
// is nonzero.
struct stock_row {
  uint8_t store;
  uint8_t tval;
  uint64_t svals;
  bool all_with_bonus;  // every sval passes while the stock bonus counter runs
};

// Rows exist for stores 0-5 only, since store 6 is decided by fits_black_market. A tval with no
// row for a store is refused there even while the bonus counter runs, and the light row keeps its
// two svals in either case.
const stock_row stock_rows[] = {
    {0, TVAL_SPIKE, ANY_SVAL, true},
    {0, TVAL_FLASK, ANY_SVAL, true},
    {0, TVAL_SHOT, sval_range(0, 1), true},
    {0, TVAL_ARROW, sval_range(0, 1), true},
    {0, TVAL_BOLT, sval_range(0, 1), true},
    {0, TVAL_DIGGER, svals_of({1, 4}), true},
    {0, TVAL_CLOAK, svals_of({1}), true},
    {0, TVAL_LIGHT, sval_range(0, 1), false},
    {0, TVAL_FOOD, svals_of({35}), true},

    {1, TVAL_BOOTS, sval_range(2, 3), true},
    {1, TVAL_GLOVES, sval_range(1, 2), true},
    {1, TVAL_HELM, svals_of({2, 5}), true},
    {1, TVAL_SHIELD, sval_range(2, 3), true},
    {1, TVAL_SOFT_ARMOR, svals_of({2, 4, 6, 7, 11}), true},
    {1, TVAL_HARD_ARMOR, svals_of({3, 4, 6, 7, 9}), true},

    {2, TVAL_SHOT, sval_range(0, 1), true},
    {2, TVAL_ARROW, sval_range(0, 1), true},
    {2, TVAL_BOLT, sval_range(0, 1), true},
    {2, TVAL_BOW, svals_of({2, 12, 13, 23}), true},
    {2, TVAL_HAFTED, svals_of({2}), true},
    {2, TVAL_POLEARM, svals_of({2, 4, 5, 8, 10, 11, 22}), true},
    {2, TVAL_SWORD, svals_of({4, 5, 7, 8, 10, 11, 12, 16, 17, 18, 20, 21}), true},

    {3, TVAL_HAFTED, svals_of({2, 3, 5, 6, 8, 10, 12, 13, 15}), true},
    {3, TVAL_SCROLL, svals_of({12, 14, 33, 34}), true},
    {3, TVAL_POTION, svals_of({28, 32, 34, 35, 36, 41}), true},
    {3, TVAL_PRAYER_BOOK, sval_range(0, 3), true},

    {4, TVAL_SCROLL, sval_range(8, 13) | sval_range(16, 18) | svals_of({22, 24, 25}) | sval_range(27, 30) |
                         svals_of({32, 36}),
     true},
    {4, TVAL_POTION, svals_of({30, 31, 37}) | sval_range(42, 47) | sval_range(60, 62), true},

    {5, TVAL_AMULET, svals_of({3, 4, 6, 7}), true},
    {5, TVAL_RING, svals_of({7, 16, 23}), true},
    {5, TVAL_STAFF, svals_of({4, 5}) | sval_range(8, 15), true},
    {5, TVAL_WAND, svals_of({8, 9, 10, 14, 15, 24}), true},
    {5, TVAL_MAGIC_BOOK, sval_range(0, 3), true},
};

bool sval_in_mask(uint64_t mask, int sval) {
  // ANY_SVAL has to be tested first so that svals of 64 and above pass too; for other masks the
  // bound below keeps the shift within the 64 bits.
  if (mask == ANY_SVAL) return true;
  return sval < 64 && (mask >> sval) & 1;
}

// The black market: anything but chests that is not intrinsically bad, and no cheap goods.
bool fits_black_market(const object_kind &k) {
  if (k.tval == TVAL_CHEST) return false;
  // Weapons and ammunition return here and armor on the next line, so the price floor below does
  // not apply to them: a cheap sword without penalties is admitted.
  if (k.tval >= TVAL_SHOT && k.tval <= TVAL_SWORD) return hit_and_dam_not_negative(k);
  if (is_armor(k.tval)) return ac_not_negative(k);
  // For the remaining kinds a cost of 9 is refused and 10 is accepted.
  return k.cost > 9;
}

// The installed stock filter: the store is the context minus one.
bool store_stock_filter(int kind) { return kind_fits_store_stock(object_generation_context - 1, kind); }

// --- Drop themes, good and great ---------------------------------------------------------------

bool installed_theme_filter(int kind) { return kind_fits_drop_theme(installed_theme, kind); }
bool good_filter(int kind) { return kind_fits_good_filter(kind); }
bool great_filter(int kind) { return kind_fits_great_filter(kind); }

// Rows walked for one draw: the table's first rows up to the level, with working weights set.
int walk_rows_for_level(int level, int *sum) {
  int count = 0;
  *sum = 0;
  for (; count < object_alloc_count; count++) {
    alloc_entry &row = object_alloc_table[count];
    // The walk stops at the first deeper row, so the table must be sorted by ascending level; a
    // shallow row placed after a deep one would not be reached.
    if (row.level > level) break;
    // The working weight is a copy for this draw, so zeroing it below leaves the filtered weight
    // intact for later draws.
    row.working_weight = row.filtered_weight;
    // Keeps chests from being drawn as the contents of a chest, whatever filter is installed.
    if (object_generation_context == GENERATION_FOR_CHEST && kind_at(row.index).tval == TVAL_CHEST)
      row.working_weight = 0;
    *sum += row.working_weight;
  }
  return count;
}

// One weighted choice among the walked rows (sum > 0).
int draw_row(int count, int sum) {
  // Rows own consecutive slices of 0 to sum - 1. With weights 10, 0 and 30 the sum is 40; a value
  // of 10 fails the first row and becomes 0, fails the zero-weight row because 0 < 0 is false, and
  // lands on the third. Rows of weight 0 are therefore not chosen by the loop.
  int value = random_below(sum);
  for (int i = 0; i < count; i++) {
    if (value < object_alloc_table[i].working_weight) return i;
    value -= object_alloc_table[i].working_weight;
  }
  return count - 1;
}

}  // namespace


void apply_kind_filter_to_allocation() {
  for (int i = 0; i < object_alloc_count; i++) {
    alloc_entry &row = object_alloc_table[i];
    // The base weight is only read, so filters can be swapped any number of times without wearing
    // down the table. A refused kind gets 0 and drops out of the sum.
    row.filtered_weight = (!kind_filter_hook || kind_filter_hook(row.index)) ? row.base_weight : 0;
  }
}

// Resets the hook and the weights only. The generation context stays as it was, so a caller that
// came through select_store_stock_filter still has its store context set.
void clear_kind_filter() {
  kind_filter_hook = nullptr;
  apply_kind_filter_to_allocation();
}

int pick_random_kind_for_level(int level) {
  // One draw in twenty is made out of depth. From level 10, a roll of 127 gives 1 + 1280 / 128 =
  // 11, a roll of 63 gives 21 and a roll of 0 gives 1281, so large boosts are rare but not capped
  // here. Level 0 is not boosted.
  if (level > 0 && random_below(20) == 0) level = 1 + level * 128 / (random_below(128) + 1);
  int sum = 0;
  int count = walk_rows_for_level(level, &sum);
  // Happens when the filter refuses all kinds within reach. Returning here also keeps draw_row
  // from being called with a sum of 0; callers take kind 0 to mean that nothing was drawn.
  if (sum <= 0) return 0;
  int choice = draw_row(count, sum);
  // A single roll decides the number of draws: 60-99 keeps the first, 10-59 adds a second and 0-9
  // adds a third, since a value below 10 passes both tests. That is 40, 50 and 10 percent.
  int p = random_below(100);
  // The deeper of two draws (the new one on a tie), and one more for the deepest of three.
  if (p < 60) {
    int other = draw_row(count, sum);
    if (object_alloc_table[other].level >= object_alloc_table[choice].level) choice = other;
  }
  if (p < 10) {
    int other = draw_row(count, sum);
    if (object_alloc_table[other].level >= object_alloc_table[choice].level) choice = other;
  }
  return object_alloc_table[choice].index;
}

bool kind_fits_store_stock(int store, int kind) {
  const object_kind &k = kind_at(kind);
  // A negative cost bars a kind from all the stores, the black market included; a cost of 0 does
  // not bar it from stores 0-5.
  if (k.cost < 0) return false;
  if (store == 6) return fits_black_market(k);
  if (store < 0 || store > 5) return false;
  bool bonus = store_stock_bonus_counter != 0;
  for (const stock_row &row : stock_rows) {
    if (row.store != store || row.tval != k.tval) continue;
    if (bonus && row.all_with_bonus) return true;
    if (sval_in_mask(row.svals, k.sval)) return true;
  }
  return false;
}

bool select_store_stock_filter(int store) {
  if (store < 0 || store > 6) return false;
  // The context must be set before the rebuild, because store_stock_filter works out the store
  // from it while the weights are computed.
  object_generation_context = static_cast<uint8_t>(store + 1);
  kind_filter_hook = store_stock_filter;
  apply_kind_filter_to_allocation();
  return true;
}

// Several cases depend on object_generation_level through shallow_enough, so weights built for one
// level go stale when it changes. With slack 20, a kind of level 10 is admitted up to generation
// level 30 and refused from 31 on, which keeps weak goods out of deep drops.
bool kind_fits_drop_theme(int theme, int kind) {
  const object_kind &k = kind_at(kind);
  const int tval = k.tval, sval = k.sval;
  switch (theme) {
    case 2:  // potions and a mushroom
      if (tval == TVAL_POTION) {
        if (sval_in(sval, {29, 38, 39, 56, 59, 63})) return true;
        if (sval == 37) return shallow_enough(k, 20);
        if ((sval >= 48 && sval <= 53) || sval == 55) return shallow_enough(k, 10);
        return false;
      }
      return tval == TVAL_FOOD && sval == 19 && shallow_enough(k, 25);
    case 3:  // devices
      if (tval == TVAL_STAFF) {
        if (sval_in(sval, {19, 22, 24, 25, 26, 27, 30})) return true;
        return sval_in(sval, {4, 29}) && shallow_enough(k, 20);
      }
      if (tval == TVAL_WAND) {
        if (sval >= 25 && sval <= 28) return true;
        return sval_in(sval, {3, 6}) && shallow_enough(k, 20);
      }
      if (tval == TVAL_ROD) {
        if (sval_in(sval, {9, 10, 11, 28, 29})) return true;
        if (sval_in(sval, {2, 6, 13})) return shallow_enough(k, 20);
        return sval == 12 && shallow_enough(k, 10);
      }
      return false;
    case 4:  // scrolls and dungeon books
      if (tval == TVAL_SCROLL) {
        if (sval_in(sval, {13, 23, 38, 40, 44, 45, 46, 47})) return true;
        if (sval == 43) return xtra_artifacts_allowed();
        return sval_in(sval, {9, 22}) && shallow_enough(k, 15);
      }
      // Books are limited the opposite way from shallow_enough: they are held back until the level
      // is deep enough. A book of level 30 needs a generation level of at least 26, as 30 - 5 = 25
      // must be below it.
      if (tval == TVAL_MAGIC_BOOK || tval == TVAL_PRAYER_BOOK)
        return sval >= 4 && k.level - 5 < object_generation_level;
      return false;
    case 5:
      return (tval == TVAL_SHIELD || tval == TVAL_DRAGON_SHIELD) && ac_not_negative(k);
    case 6:
      return tval >= TVAL_HAFTED && tval <= TVAL_SWORD && hit_and_dam_not_negative(k);
    case 7:
      return tval >= TVAL_SOFT_ARMOR && tval <= TVAL_DRAGON_ARMOR && ac_not_negative(k);
    case 8:
      return tval == TVAL_BOOTS;
    case 9:
      return tval == TVAL_BOW || (is_ammunition(tval) && ammunition_allowed_here());
    case 10:
      return tval == TVAL_CLOAK && ac_not_negative(k);
    case 11:
      return tval == TVAL_GLOVES && ac_not_negative(k);
    case 12:
      return tval == TVAL_HAFTED && hit_and_dam_not_negative(k);
    case 13:
      return (tval == TVAL_HELM || tval == TVAL_CROWN) && ac_not_negative(k);
    case 14:  // crowns and the great jewelry
      if (tval == TVAL_CROWN) return ac_not_negative(k);
      if (tval == TVAL_AMULET) return sval_in(sval, {8, 18, 19, 20});
      return tval == TVAL_RING && sval == 31;
    case 15:
      return (tval == TVAL_DRAGON_ARMOR || tval == TVAL_DRAGON_SHIELD) && ac_not_negative(k);
    case 16:
      return tval == TVAL_CHEST;
    case 17:
      return tval == TVAL_MAGIC_BOOK && sval >= 4;
    case 18:
      return tval == TVAL_PRAYER_BOOK && sval >= 4;
    case 19:
      return tval == TVAL_SWORD && hit_and_dam_not_negative(k);
    case 20:
      return tval == TVAL_POLEARM && hit_and_dam_not_negative(k);
    case 21:
      return tval == TVAL_DIGGER && hit_and_dam_not_negative(k);
    default:
      return false;
  }
}

// Level tests here use object_generation_level, not the raised level make_random_object draws
// with. At generation level 80 a good draw is made for level 90, yet potions 38 and 39 are still
// refused because 80 is below 86.
bool kind_fits_good_filter(int kind) {
  const object_kind &k = kind_at(kind);
  const int tval = k.tval, sval = k.sval;
  if (tval == TVAL_CHEST) return true;
  if (is_ammunition(tval)) return ammunition_allowed_here();
  if (tval >= TVAL_BOW && tval <= TVAL_SWORD) return hit_and_dam_not_negative(k);
  if (is_armor(tval)) return ac_not_negative(k);
  if (tval == TVAL_AMULET) return sval_in(sval, {8, 18, 19, 20});
  if (tval == TVAL_RING) return sval == 31;
  if (tval == TVAL_SCROLL) return sval == 46 || sval == 47 || (sval == 43 && xtra_artifacts_allowed());
  if (tval == TVAL_POTION) return (sval == 38 || sval == 39) && object_generation_level >= 86;
  if (tval == TVAL_MAGIC_BOOK || tval == TVAL_PRAYER_BOOK)
    return sval >= 4 && k.level - 15 < object_generation_level;
  return false;
}

// Narrower than the good filter: amulets, potions, books and scroll 46 are refused. Bows are
// tested apart from the hafted-to-sword range, so a tval lying between the two is refused here
// though the good filter's unbroken range takes it.
bool kind_fits_great_filter(int kind) {
  const object_kind &k = kind_at(kind);
  const int tval = k.tval, sval = k.sval;
  if (tval == TVAL_CHEST) return true;
  if (is_ammunition(tval)) return ammunition_allowed_here();
  if (tval == TVAL_BOW || (tval >= TVAL_HAFTED && tval <= TVAL_SWORD)) return hit_and_dam_not_negative(k);
  if (is_armor(tval)) return ac_not_negative(k);
  if (tval == TVAL_RING) return sval == 31;
  if (tval == TVAL_SCROLL) return sval == 47 || (sval == 43 && xtra_artifacts_allowed());
  return false;
}

// On success the filter stays installed, so the caller must draw and then call clear_kind_filter.
// The theme is stored before the rebuild because installed_theme_filter reads it for each row.
bool select_drop_theme_filter(int theme) {
  bool equipment = (theme >= 5 && theme <= 13) || theme == 15 || (theme >= 19 && theme <= 21);
  if (!equipment) return false;
  installed_theme = theme;
  kind_filter_hook = installed_theme_filter;
  apply_kind_filter_to_allocation();
  return true;
}

// A theme of 2-21 takes precedence over the good and great filters; the flags then affect only the
// artifact chance, the draw level and the magic. When both flags are set without such a theme, the
// great filter is used.
bool make_random_object(object_record *object, bool good, bool great, int theme) {
  bool asked_good = good || great;
  int chance = asked_good ? 10 : 1000;
  if (theme == 14) chance = asked_good ? 5 : 500;
  int base_level = object_generation_level + (asked_good ? 10 : 0);

  // The artifact attempt is made only when the roll is 0: 1 in 1000 normally, 1 in 10 for good or
  // great, and twice as often for theme 14. When it succeeds the object is already filled, so no
  // kind is drawn.
  if (!(random_below(chance) == 0 && try_instant_artifact(object))) {
    // With theme 0 and neither flag set, the weights are neither rebuilt nor cleared, so a filter
    // the caller installed beforehand governs the draw and remains the caller's to clear.
    // Otherwise the hook is cleared afterwards, even one the caller had set.
    bool filtered = theme != 0 || asked_good;
    if (theme >= 2 && theme <= 21) {
      installed_theme = theme;
      kind_filter_hook = installed_theme_filter;
    } else if (great) {
      kind_filter_hook = great_filter;
    } else if (good) {
      kind_filter_hook = good_filter;
    }
    if (filtered) apply_kind_filter_to_allocation();
    int kind = pick_random_kind_for_level(base_level);
    if (filtered) clear_kind_filter();
    // The filter is cleared before this test, so a failed draw does not leave it behind for the
    // next one.
    if (kind == 0) return false;
    init_object_from_kind(object, kind);
  }

  // Magic is applied for the plain generation level; the extra 10 levels of a good or great object
  // affect only the choice of kind.
  give_object_magic(object, object_generation_level, true, good, great);

  // Pieces of a stack; an artifact stays a single object.
  if ((object->tval == TVAL_SPIKE || is_ammunition(object->tval)) && !object->artifact)
    object->number = static_cast<uint8_t>(roll_dice(6, 7));

  // The kind is read back from the object because an instant artifact never went through the draw
  // above.
  int depth = level_number_to_depth(player->level_number);
  const object_kind &k = kind_at(object->kind);
  if (!(object->state & (OBJECT_STATE_CURSED | OBJECT_STATE_BROKEN)) && k.level > depth) {
    // The rating grows by the number of levels the kind is out of depth: a level 30 kind at depth
    // 20 adds 10. Cursed or broken objects add nothing and are not reported.
    level_rating = static_cast<int16_t>(level_rating + (k.level - depth));
    report_created_object(object);
  }
  return true;
}
