// The store records, prices, what each store buys, the order of stock, merging and removing
// stock entries, staples and the making and deleting of stock.
#include "town/store.h"

#include <cstring>

#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "game/game_state.h"
#include "objects/apply_magic.h"
#include "objects/make_object.h"
#include "objects/object_value.h"
#include "objects/random_artifacts.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

// Keeps the stock of the town's stores and the player's home: it prices objects, decides what a
// store takes, and adds, sorts, merges and deletes entries. Most routines act on the store that
// select_store last chose, through the three globals below, so the selection has to come first.
// New stock is rolled, identified, sized and discounted, then passed to add_to_store, which merges
// it or files it in sorted order. Deletion lowers an entry's number first and then closes the gap
// if the number reached 0. Entries stay packed from index 0, so any insertion or removal shifts
// the indexes behind it.
store_record *store_array = nullptr;
int32_t current_store_index = 0;
store_record *current_store = nullptr;
const shop_own_record *current_store_owner = nullptr;

// Falls as the charisma index rises, and a smaller factor favours the player in both directions:
// it lowers the asking price and raises the offer.
const uint8_t charisma_price_factor[38] = {
    191, 176, 166, 156, 147, 139, 130, 122, 114, 106, 98, 91, 84, 78, 72, 66, 60, 54, 48,
    48,  47,  47,  46,  46,  45,  45,  44,  44,  43,  43, 42, 42, 41, 41, 40, 40, 40, 40};

namespace {

constexpr int STACK_MAX = 99;
// The range of the uint8_t number field. Merging stops earlier, at STACK_MAX.
constexpr int QUANTITY_MAX = 255;
constexpr int32_t PRICE_MAX = 2147483647;
// A threshold for deletion, not a floor: a staple stack of 60 or less is left alone, but one of 61
// loses 30 and drops to 31.
constexpr int STORE_DELETION_STAPLE_KEEP = 60;
constexpr int STOCK_TRIES = 10;
constexpr int TORCH_FUEL = 2500;
constexpr int LANTERN_FUEL = 7500;
constexpr int BLACK_MARKET_MIN_VALUE = 9;

const object_kind &kind_of(const object_record *object) { return object_kind_array[object->kind]; }

bool known_or_easy(const object_record *object) {
  const object_kind &kind = kind_of(object);
  return (object->state & OBJECT_STATE_KNOWN) || (kind.aware && (kind.flags[2] & TR3_EASY_KNOW));
}

bool is_device(int tval) { return tval == TVAL_STAFF || tval == TVAL_WAND || tval == TVAL_ROD; }

// The tvals a store buys (0 ends a row); the temple's blessed swords and polearms apart.
const uint8_t store_tvals_bought[7][12] = {
    {TVAL_SPIKE, TVAL_SHOT, TVAL_ARROW, TVAL_BOLT, TVAL_DIGGER, TVAL_CLOAK, TVAL_LIGHT, TVAL_FLASK,
     TVAL_FOOD, 0},
    {TVAL_BOOTS, TVAL_GLOVES, TVAL_HELM, TVAL_CROWN, TVAL_SHIELD, TVAL_CLOAK, TVAL_SOFT_ARMOR,
     TVAL_HARD_ARMOR, TVAL_DRAGON_ARMOR, TVAL_DRAGON_SHIELD, 0},
    {TVAL_SHOT, TVAL_ARROW, TVAL_BOLT, TVAL_BOW, TVAL_DIGGER, TVAL_HAFTED, TVAL_POLEARM, TVAL_SWORD, 0},
    {TVAL_HAFTED, TVAL_SCROLL, TVAL_POTION, TVAL_PRAYER_BOOK, 0},
    {TVAL_SCROLL, TVAL_POTION, 0},
    {TVAL_AMULET, TVAL_RING, TVAL_STAFF, TVAL_WAND, TVAL_ROD, TVAL_SCROLL, TVAL_POTION, TVAL_MAGIC_BOOK, 0},
    {0},
};

// Relies on the 0 that ends each row; a row without it would be read past its end.
bool tval_in_row(const uint8_t *row, int tval) {
  for (; *row; row++)
    if (*row == tval) return true;
  return false;
}

// The owner record of an owner of a store.
const shop_own_record *owner_record(int store, int owner) {
  // The owners lie in one flat array, a row per store: with 4 owners per store, owner 3 of store 2
  // is at 2 * 4 + 3 = 11. Null until both tables are loaded.
  if (!shop_own_array || !game_limits) return nullptr;
  return &shop_own_array[store * game_limits->owners_per_store + owner];
}

// Moves stock entries [from, count) one place down (toward the end).
void open_gap(store_record *store, int at) {
  // Runs from the end so that each entry is copied before it is overwritten. It writes to
  // stock[stock_count], so the caller must have checked that a slot is free, and it leaves the
  // count to the caller.
  for (int k = store->stock_count; k > at; k--) store->stock[k] = store->stock[k - 1];
  clear_object_record(&store->stock[at]);
}

// Inserts a copy at the place given and counts it.
int insert_stock_entry(const object_record *object, int at) {
  // The gap is opened under the old count, so the count may only go up afterwards.
  open_gap(current_store, at);
  current_store->stock[at] = *object;
  current_store->stock_count++;
  return at;
}

// Rods keep their charge rule after a capped merge: pval = number x kind pval, timeout at most pval.
void mend_rod_stack(object_record *entry) {
  // Example: two stacks of 60 rods with a kind pval of 10 merge to 99 rods, and the summed pval of
  // 1200 is brought back to 990.
  if (entry->tval != TVAL_ROD) return;
  int32_t pval = static_cast<int32_t>(kind_of(entry).pval) * entry->number;
  if (pval > 32767) pval = 32767;
  entry->pval = static_cast<int16_t>(pval);
  if (entry->timeout > entry->pval) entry->timeout = entry->pval;
}

int16_t clamp16(int32_t value) {
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return static_cast<int16_t>(value);
}

}  // namespace

// --- The records ---------------------------------------------------------------------------

void allocate_store_array() {
  // Frees an earlier set first, so a repeated call does not leak it.
  release_store_array();
  store_array = new store_record[STORE_COUNT]();
  for (int s = 0; s < STORE_COUNT; s++) {
    // The home gets its full 240 entries whatever the options say; the smaller limit is applied
    // when objects are added.
    store_array[s].stock_capacity = static_cast<int16_t>(s == STORE_HOME ? HOME_STOCK_CAPACITY : STORE_STOCK_CAPACITY);
    store_array[s].stock = new object_record[store_array[s].stock_capacity]();
  }
  select_store(0);
}

// The current-store pointers are cleared too, since they would otherwise point into freed memory.
// Calling this with no array allocated does nothing.
void release_store_array() {
  if (!store_array) return;
  for (int s = 0; s < STORE_COUNT; s++) delete[] store_array[s].stock;
  delete[] store_array;
  store_array = nullptr;
  current_store = nullptr;
  current_store_owner = nullptr;
}

// The owner is looked up at this moment, so after a change of the store's owner field the store
// must be selected again. Without a store array both pointers become null.
void select_store(int store) {
  current_store_index = store;
  current_store = store_array ? &store_array[store] : nullptr;
  current_store_owner = current_store ? store_owner_record(store) : nullptr;
}

const shop_own_record *store_owner_record(int store) {
  if (!store_array) return nullptr;
  return owner_record(store, store_array[store].owner);
}

// --- Prices and bargains -----------------------------------------------------------------------

int32_t store_price_of_object(const object_record *object, int greed, bool selling) {
  // Held in 64 bits because the value is doubled and multiplied by the factor before the division.
  int64_t value = object_value_as_known(object);
  if (value <= 0) return 0;
  int adj = charisma_price_factor[player->stat_index[STAT_CHR]];
  if (cost_adj_array && game_limits && current_store_owner) {
    const int races = game_limits->player_race_count;
    // A table of rows by owner race and columns by player race, added to the charisma factor.
    adj += cost_adj_array[current_store_owner->owner_race * races + player->race];
  }
  const bool black_market = current_store_index == STORE_BLACK_MARKET;
  int64_t factor;
  // Example with adj 160, greed 200 and value 100: the store offers at factor 40, (4000 + 50) /
  // 120 = 33, and asks at factor 160, (16000 + 50) / 120 = 133. Both limits meet at factor 100, so
  // outside the black market an offer cannot exceed the asking price for the same value.
  if (selling) {
    factor = 400 - adj - greed;
    if (factor < 20) factor = 20;
    if (factor > 100) factor = 100;
    if (black_market) value /= 2;
  } else {
    factor = adj + greed - 200;
    if (factor < 100) factor = 100;
    if (black_market) value *= 2;
  }
  int64_t price = (value * factor + 50) / 120;
  // Small values can round to 0, as when the black market halves a value of 1; an object with any
  // worth still costs at least 1.
  if (price < 1) price = 1;
  return price > PRICE_MAX ? PRICE_MAX : static_cast<int32_t>(price);
}

// Example: with 2 bad bargains and a final price of 500 the threshold is 6 + 10 + 5 = 21, so the
// 22nd good bargain ends haggling at that price. A full counter also counts as enough, because it
// can't rise to meet a higher threshold.
bool bargaining_unneeded(int32_t final_price) {
  if (final_price < 10) return true;
  const store_record &s = *current_store;
  if (s.good_bargains == BARGAIN_COUNT_MAX) return true;
  return s.good_bargains > 3 * s.bad_bargains + final_price / 50 + 5;
}

void record_bargain(int32_t final_price, int32_t agreed_price) {
  if (is_option_on(OPT_AUTO_HAGGLE) || final_price < 10) return;
  // A reference, so the increment below lands in the chosen counter of the store; it stops at the
  // maximum instead of wrapping negative.
  int16_t &counter = agreed_price == final_price ? current_store->good_bargains : current_store->bad_bargains;
  if (counter < BARGAIN_COUNT_MAX) counter++;
}

// --- What stores buy ---------------------------------------------------------------------------

bool store_will_buy(int store, const object_record *object) {
  // The home is answered before the value test, so it accepts worthless objects as well.
  if (store == STORE_HOME) return true;
  const int tval = object->tval;
  bool wanted = false;
  if (store == STORE_BLACK_MARKET || store == STORE_GUILD) {
    wanted = true;
  } else if (store >= 0 && store < STORE_BLACK_MARKET) {
    wanted = tval_in_row(store_tvals_bought[store], tval);
    // Replaces the table's answer for these two tvals: the sword or polearm must be blessed and
    // also identified, or of an aware, easily known kind.
    if (store == STORE_TEMPLE && (tval == TVAL_POLEARM || tval == TVAL_SWORD))
      wanted = object_is_blessed(object) && known_or_easy(object);
  }
  return wanted && object_value_as_known(object) > 0;
}

bool store_will_buy_current(const object_record *object) { return store_will_buy(current_store_index, object); }

// --- Stacking and room ---------------------------------------------------------------------------

bool store_objects_can_stack(const object_record *a, const object_record *b) {
  // An entry is not stackable with itself. The remaining tests compare what a merged entry can
  // hold only once, such as bonuses, fuel and discount.
  if (a == b || a->kind != b->kind) return false;
  // Staffs, wands and rods may differ in pval because add_to_store sums it when they merge.
  if (a->pval != b->pval && !is_device(a->tval)) return false;
  if (a->to_hit != b->to_hit || a->to_dam != b->to_dam || a->to_ac != b->to_ac) return false;
  if (a->artifact != b->artifact || a->ego != b->ego) return false;
  if (a->extra_type || b->extra_type) return false;
  // Ordinary lights stack only with equal timeouts, so a partly burnt one stays separate from a
  // full one. For everything else any running timeout prevents stacking.
  if (a->tval == TVAL_LIGHT && !a->artifact) {
    if (a->timeout != b->timeout) return false;
  } else if (a->timeout || b->timeout) {
    return false;
  }
  if (a->armor != b->armor || a->dice_count != b->dice_count || a->dice_sides != b->dice_sides) return false;
  if (a->tval == TVAL_CHEST) return false;
  return a->discount == b->discount;
}

bool store_has_room_for(const object_record *object) {
  const store_record &s = *current_store;
  const bool home = current_store_index == STORE_HOME;
  int limit = s.stock_capacity;
  // The home may already hold more than this limit if the option was switched off later; it then
  // takes only objects that stack.
  if (home && !is_option_on(OPT_POWERUP_HOME)) limit = HOME_SMALL_CAPACITY;
  if (s.stock_count < limit) return true;
  for (int k = 0; k < s.stock_count; k++) {
    const object_record *entry = &s.stock[k];
    if (home ? objects_can_stack(entry, object) : store_objects_can_stack(entry, object)) return true;
  }
  return false;
}

// --- Adding and removing stock ----------------------------------------------------------------

int add_to_store(const object_record *given) {
  // Works on a copy, so the caller's object keeps its inscription and discount field.
  object_record object = *given;
  const int32_t value = object_value_as_known(&object);
  if (value <= 0) return -1;
  object.inscription = 0;
  // Values from PSEUDO_ID_FIRST up are not price reductions. Clearing them before the stacking
  // test lets the object join undiscounted stock.
  if (object.discount >= PSEUDO_ID_FIRST) object.discount = 0;
  store_record &s = *current_store;

  for (int k = 0; k < s.stock_count; k++) {
    object_record *entry = &s.stock[k];
    if (!store_objects_can_stack(entry, &object)) continue;
    const int total = entry->number + object.number;
    // Anything above 99 is lost: 60 + 50 leaves 99.
    entry->number = static_cast<uint8_t>(total < STACK_MAX ? total : STACK_MAX);
    if (entry->tval == TVAL_ROD) {
      entry->pval = clamp16(entry->pval + object.pval);
      entry->timeout = clamp16(entry->timeout + object.timeout);
      mend_rod_stack(entry);
    } else if (entry->tval == TVAL_WAND || entry->tval == TVAL_STAFF) {
      entry->pval = clamp16(entry->pval + object.pval);
    }
    return k;
  }
  // Tested after the merge loop, so a full store still accepts an object that stacks.
  if (s.stock_count >= s.stock_capacity) return -1;

  // Finds the place by tval descending, then sval ascending, then value descending. An object
  // equal in all three goes behind those already there.
  int at = 0;
  for (; at < s.stock_count; at++) {
    const object_record *entry = &s.stock[at];
    if (object.tval > entry->tval) break;
    if (object.tval < entry->tval) continue;
    if (object.sval < entry->sval) break;
    if (object.sval > entry->sval) continue;
    if (value > object_value_as_known(entry)) break;
  }
  return insert_stock_entry(&object, at);
}

int add_to_home(const object_record *object) {
  store_record &s = *current_store;
  // Uses the general stacking rules and merge_stacks, not the store's own test, and the object is
  // stored as given, inscription included.
  for (int k = 0; k < s.stock_count; k++) {
    if (objects_can_stack(&s.stock[k], object)) {
      merge_stacks(&s.stock[k], object);
      return k;
    }
  }
  const int limit = is_option_on(OPT_POWERUP_HOME) ? s.stock_capacity : HOME_SMALL_CAPACITY;
  if (s.stock_count >= limit) return -1;

  // Stays 0 when the class has no spell book tval, which turns off the books-first rule below.
  const int book_tval = p_class_array ? p_class_array[player->player_class].spell_book : 0;
  const bool object_book = book_tval && object->tval == book_tval;
  const bool object_known = known_or_easy(object);
  const int32_t value = object_value_as_known(object);
  // Sort order: books of the player's class, then tval descending, aware kinds before unaware
  // ones, sval ascending, identified before unidentified, and dearer before cheaper. Break means
  // the object belongs before this entry, continue means after it.
  int at = 0;
  for (; at < s.stock_count; at++) {
    const object_record *entry = &s.stock[at];
    const bool entry_book = book_tval && entry->tval == book_tval;
    if (object_book && !entry_book) break;
    if (entry_book && !object_book) continue;
    if (entry->tval < object->tval) break;
    if (entry->tval > object->tval) continue;
    if (!kind_of(object).aware) continue;
    if (!kind_of(entry).aware) break;
    if (object->sval < entry->sval) break;
    if (object->sval > entry->sval) continue;
    if (!object_known) continue;
    if (!known_or_easy(entry)) break;
    if (object_value_as_known(entry) < value) break;
  }
  return insert_stock_entry(object, at);
}

// An entry that reaches 0 stays in place, so its index remains valid until
// remove_empty_store_entry is called.
void change_store_entry_quantity(int entry, int delta) {
  object_record &o = current_store->stock[entry];
  int number = o.number + delta;
  if (number > QUANTITY_MAX) number = QUANTITY_MAX;
  if (number < 0) number = 0;
  o.number = static_cast<uint8_t>(number);
}

void remove_empty_store_entry(int entry) {
  store_record &s = *current_store;
  if (entry < 0 || entry >= s.stock_count) return;
  if (!s.stock[entry].kind || s.stock[entry].number) return;
  // Lowering the count first keeps stock[k + 1] within the old entries, even when the stock is
  // full. The slot left over at the end is then cleared.
  s.stock_count--;
  for (int k = entry; k < s.stock_count; k++) s.stock[k] = s.stock[k + 1];
  clear_object_record(&s.stock[s.stock_count]);
}

// --- Staples and the shops' kinds ---------------------------------------------------------------

bool kind_sold_in_shops(const object_record *object) {
  // An ego or positively enchanted object counts as not sold, even if its plain kind is on a
  // shelf. Otherwise the present stock decides, so the answer changes as the shops restock.
  if (object->ego || object->to_hit > 0 || object->to_dam > 0 || object->to_ac > 0) return false;
  if (!store_array) return false;
  for (int s = 0; s < STORE_BLACK_MARKET; s++) {
    const store_record &store = store_array[s];
    for (int k = 0; k < store.stock_count; k++)
      if (store.stock[k].kind == object->kind) return true;
  }
  return false;
}

bool is_store_staple(const object_record *object, int store) {
  // A discounted entry is no staple, so deletion may remove it entirely.
  if (object->discount || object->artifact || object->ego) return false;
  const object_kind &kind = kind_of(object);
  const int tval = kind.tval, sval = kind.sval;
  switch (tval) {
    case TVAL_SHOT:
    case TVAL_ARROW:
    case TVAL_BOLT:
      return sval == 1 && object->to_hit <= 0 && object->to_dam <= 0 &&
             (store == STORE_GENERAL || store == STORE_WEAPONSMITH);
    case TVAL_FLASK: return true;
    // The light must still have fuel; create_random_store_item fills new ones before they are
    // stocked.
    case TVAL_LIGHT: return sval == 0 && object->timeout > 0 && store == STORE_GENERAL;
    case TVAL_SCROLL:
      return store == STORE_ALCHEMIST && (sval == 8 || sval == 11 || sval == 12 || sval == 32 || sval == 34);
    case TVAL_POTION:
      if (store == STORE_TEMPLE) return sval == 32 || sval == 36 || sval == 41;
      if (store == STORE_ALCHEMIST) return sval >= 42 && sval <= 47;
      return false;
    case TVAL_FOOD: return store == STORE_GENERAL && sval == 35;
    case TVAL_MAGIC_BOOK:
    case TVAL_PRAYER_BOOK: return sval <= 3;
    default: return false;
  }
}

// --- Making and deleting stock -------------------------------------------------------------------

void pick_store_stack_size_and_discount(object_record *object) {
  const int32_t value = object_value_as_known(object);
  int size = 1;
  switch (object->tval) {
    case TVAL_SPIKE:
    case TVAL_SHOT:
    case TVAL_ARROW:
    case TVAL_BOLT:
      if (object->ego) size = roll_dice(3, 5) + 1;
      else if (object->to_hit > 0 || object->to_dam > 0) size = roll_dice(4, 6) + 1;
      else size = roll_dice(6, 7) + 1;
      break;
    case TVAL_BOW: case TVAL_DIGGER: case TVAL_HAFTED: case TVAL_POLEARM: case TVAL_SWORD:
    case TVAL_BOOTS: case TVAL_GLOVES: case TVAL_HELM: case TVAL_CROWN: case TVAL_SHIELD:
    case TVAL_CLOAK: case TVAL_SOFT_ARMOR: case TVAL_HARD_ARMOR:
      if (object->ego) break;
      // The two tests overlap: an object worth 8 gets both rolls, one worth 60 adds only the
      // second to the initial 1, and one worth 300 stays single. The groups below work the same
      // way with other limits.
      if (value <= 10) size = roll_dice(2, 2) + 1;
      if (value <= 100) size += roll_dice(2, 2);
      break;
    case TVAL_LIGHT:
    case TVAL_FLASK:
    case TVAL_FOOD:
      if (value <= 5) size = roll_dice(2, 5) + 1;
      if (value <= 20) size += roll_dice(2, 5);
      break;
    case TVAL_SCROLL:
    case TVAL_POTION:
      if (value <= 60) size = roll_dice(3, 5) + 1;
      if (value <= 240) size += roll_dice(1, 5);
      break;
    case TVAL_MAGIC_BOOK:
    case TVAL_PRAYER_BOOK:
      if (value <= 50) size = roll_dice(2, 3) + 1;
      if (value <= 500) size += roll_dice(1, 3);
      break;
    default: break;
  }

  int discount = 0;
  // Each test runs only if those before it failed, so a 25 percent discount comes up in 24/25 *
  // 1/50, about 1.9 percent of cases. Objects worth less than 5 are not discounted.
  if (value >= 5) {
    if (random_below(25) == 0) discount = 10;
    else if (random_below(50) == 0) discount = 25;
    else if (random_below(150) == 0) discount = 50;
    else if (random_below(300) == 0) discount = 75;
    else if (random_below(500) == 0) discount = 90;
  }
  object->discount = static_cast<uint8_t>(discount);
  // The stack shrinks by the same percentage: 20 pieces at 25 percent become 15.
  size -= size * discount / 100;
  if (size < 1) size = 1;
  if (size > QUANTITY_MAX) size = QUANTITY_MAX;
  object->number = static_cast<uint8_t>(size);
  // Must follow the final number, since a rod stack's pval is its number times the kind's pval.
  if (object->tval == TVAL_ROD) object->pval = clamp16(static_cast<int32_t>(object->number) * kind_of(object).pval);
}

void delete_random_store_item(int store) {
  // The store stays selected after the call.
  select_store(store);
  store_record &s = *current_store;
  if (!s.stock_count) return;
  const int entry = random_below(s.stock_count);
  object_record &o = s.stock[entry];
  int n = o.number;
  // Staples above the threshold lose half. For other entries, half the time half the stack goes,
  // rounded up (4 of 7), a quarter of the time one piece, and otherwise the whole stack.
  if (store != STORE_BLACK_MARKET && is_store_staple(&o, store)) {
    if (n <= STORE_DELETION_STAPLE_KEEP) return;
    n /= 2;
  } else if (random_below(2) == 0) {
    n = (n + 1) / 2;
  } else if (random_below(2) == 0) {
    n = 1;
  }
  // Takes the removed pieces' share of the charges while the old number is still there to divide
  // by: 5 wands with 30 charges that lose 3 keep 30 - 18 = 12.
  if (is_device(o.tval) && o.number) o.pval = static_cast<int16_t>(o.pval - o.pval * n / o.number);
  // Has to come before the removal, which overwrites the entry and its artifact index.
  if (o.artifact) clear_runtime_artifact(o.artifact, false);
  change_store_entry_quantity(entry, -n);
  remove_empty_store_entry(entry);
}

void create_random_store_item() {
  store_record &s = *current_store;
  if (s.stock_count >= s.stock_capacity) return;
  const bool black_market = current_store_index == STORE_BLACK_MARKET;
  // A try that yields no kind or an unsuitable object is dropped; if all ten fail, the stock stays
  // as it was.
  for (int tries = 0; tries < STOCK_TRIES; tries++) {
    const int half = player->char_level / 2;
    // At character level 30 this gives 30 to 44.
    const int level = random_below(half) + half + 15;
    object_generation_level = static_cast<int16_t>(black_market || store_stock_bonus_counter ? level : 100);
    const int kind = pick_random_kind_for_level(level);
    if (!kind) continue;
    object_record object;
    clear_object_record(&object);
    init_object_from_kind(&object, kind);
    give_object_magic(&object, level, false, false, false);
    if (object.tval == TVAL_LIGHT) {
      // Full fuel also matters for stacking, which needs equal timeouts.
      if (object.sval == 0) object.timeout = TORCH_FUEL;
      if (object.sval == 1) object.timeout = LANTERN_FUEL;
    }
    // Done before the valuation, so that the value and the price rest on the object's real
    // properties.
    mark_object_known(&object);
    object.state |= OBJECT_STATE_KNOWN | OBJECT_STATE_STORE_KNOWN;
    const int32_t value = object_value_as_known(&object);
    // The black market takes only objects worth at least 10 that the shops do not stock plainly;
    // elsewhere any positive value will do.
    const bool keep = black_market ? !kind_sold_in_shops(&object) && value > BLACK_MARKET_MIN_VALUE : value > 0;
    if (!keep) continue;
    pick_store_stack_size_and_discount(&object);
    add_to_store(&object);
    break;
  }
  // Sets the global back to the level of the player's surroundings, since the tries overwrote it.
  // The loop is left by break, not return, so that this line is reached.
  object_generation_level = static_cast<int16_t>(level_number_to_depth(player->level_number) *
                                                 object_level_scale_tenths() / 10);
}
