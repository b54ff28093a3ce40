// What changes hands in a store and the stores' life: selling and dropping into the home,
// purchasing and taking from it, examining stock, the paid services, replacing an owner,
// turning stock over and starting the stores for a new character.
#pragma once

#include <cstdint>

#include "objects/object.h"

constexpr int STORE_SERVICE_COUNT = 23;

// By service number: the store that offers it, its base price and its menu text.
extern const uint8_t store_service_store[STORE_SERVICE_COUNT];
extern const int32_t store_service_base_price[STORE_SERVICE_COUNT];
extern const char *const store_service_names[STORE_SERVICE_COUNT];

// Whether a store offers any service (services on, a service of that store exists).
bool store_offers_services(int store);
// The services of a store in table order; their count.
int list_store_services(int store, int *services);

// The price of a service for this player and the current owner.
int32_t store_service_price(int service);
// True, with "$%d 必要です。所持金が足りません。", when the player's gold is below the price.
bool player_cannot_afford(int32_t price);
void perform_store_service(int service);
void choose_and_perform_store_service();

void sell_or_drop_into_store();
void purchase_or_take_from_store();
void examine_store_entry();

// Maintenance: a new owner (never for the home or the guild), turning the stock over, and a
// fresh start with a random owner and no stock.
void replace_store_owner(int store);
void turn_over_store_stock(int store);
void reset_store_with_new_owner(int store);
// Every store starts afresh; the shops and the black market turn their stock over ten times.
void set_up_stores_for_new_character();

// Item testers of the services.
bool item_can_become_artifact(const object_record *object);
bool book_can_be_fireproofed(const object_record *object);
