// The nine stores of the town: their records, the price an owner asks or offers for an
// object, what each store buys, the order stock is kept in, merging and removing stock
// entries, staples, the making and deleting of stock, the owners' bargaining record and
// their remarks.
//
// Every routine works on the current store: a caller sets current_store_index,
// current_store and current_store_owner first (select_store does all three).
#pragma once

#include <cstdint>

#include "data/player_records.h"
#include "objects/object.h"

// Store indexes; the entrance terrain of store s is 6 + s.
enum store_number : int {
  STORE_GENERAL = 0,
  STORE_ARMORY = 1,
  STORE_WEAPONSMITH = 2,
  STORE_TEMPLE = 3,
  STORE_ALCHEMIST = 4,
  STORE_MAGIC = 5,
  STORE_BLACK_MARKET = 6,
  STORE_HOME = 7,
  STORE_GUILD = 8,
};

constexpr int STORE_STOCK_CAPACITY = 24;
constexpr int HOME_STOCK_CAPACITY = 240;
// The most entries the home holds without powerup_home (one tenth of its capacity).
constexpr int HOME_SMALL_CAPACITY = HOME_STOCK_CAPACITY / 10;
// Bargain counters never pass this.
constexpr int16_t BARGAIN_COUNT_MAX = 32767;

// One store.
struct store_record {
  uint8_t owner;           // within this store's row of owners (0 .. owners per store - 1)
  int16_t insults;         // counted since the last reset
  int16_t good_bargains;   // deals that ended at the final price
  int16_t bad_bargains;    // deals that ended elsewhere
  int32_t closed_until;    // game turn; closed while this is at least game_turn
  uint8_t stock_count;     // entries in use, packed from entry 0
  int16_t stock_capacity;  // 24, the home 240
  object_record *stock;    // stock_capacity entries, owned by the record
};

// STORE_COUNT records; null until start-up allocates them.
extern store_record *store_array;

// The store every routine here works on.
extern int32_t current_store_index;
extern store_record *current_store;
extern const shop_own_record *current_store_owner;

// Allocates the nine records with their stock arrays, all zero; frees them again.
void allocate_store_array();
void release_store_array();

// Points the three current-store globals at a store (0-8).
void select_store(int store);
// The owner record of a store's present owner.
const shop_own_record *store_owner_record(int store);

// The charisma price factor by the player's charisma index (0-37).
extern const uint8_t charisma_price_factor[38];

// The price of one item: at the greed given, when the player buys from the store or (selling)
// when the store buys from the player. 0 for an object the player knows to be worthless.
int32_t store_price_of_object(const object_record *object, int greed, bool selling);

// Whether a haggle over this final price is skipped (the owner has bargained enough).
bool bargaining_unneeded(int32_t final_price);
// Counts a finished deal as a good or a bad bargain (nothing under auto_haggle or below 10).
void record_bargain(int32_t final_price, int32_t agreed_price);

// Whether the store buys the object; the second is for the current store, the item prompt's
// tester.
bool store_will_buy(int store, const object_record *object);
bool store_will_buy_current(const object_record *object);

// The stacking test of store stock, and whether the current store has room for the object.
bool store_objects_can_stack(const object_record *a, const object_record *b);
bool store_has_room_for(const object_record *object);

// Puts the object into the current store's or the home's stock: the entry index, or -1 when
// it was refused (no room; a worthless object in a store).
int add_to_store(const object_record *object);
int add_to_home(const object_record *object);

// Changes an entry's number within 0..255; removes an entry whose number is 0.
void change_store_entry_quantity(int entry, int delta);
void remove_empty_store_entry(int entry);

// Whether the shops 0-5 stock the object's kind plainly (no ego, no positive bonus).
bool kind_sold_in_shops(const object_record *object);
// Whether the object is one the store always keeps some of.
bool is_store_staple(const object_record *object, int store);

// New stock: the stack size and discount of a made object; deleting part of a random entry;
// making one random item for the current store.
void pick_store_stack_size_and_discount(object_record *object);
void delete_random_store_item(int store);
void create_random_store_item();

// --- Owner remarks ----------------------------------------------------------------------------

void say_deal_accepted();
// The owner's counter-offer when the player buys (asking) or sells (offer); annoyed is the
// number of final offers made.
void say_asking_price_remark(int32_t price, int annoyed);
void say_offer_price_remark(int32_t price, int annoyed);
// The owner loses patience: an outburst and a send-off.
void say_kicked_out();
// After a haggle offer moved the wrong way or too little, and after an offer beyond the ask.
void say_bad_offer();
void say_misheard_offer();
// The owner's reaction to a sale: value what the object is worth once identified, known what
// the player took it for, both for the number sold, and the price paid.
void say_sale_reaction(int32_t value, int32_t known, int32_t price);
