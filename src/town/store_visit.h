// A visit to a store: the store screen (stock pages, the purse, headers, the service list),
// choosing a stock entry, insults, the two haggles through which every purchase and sale is
// priced, and the command loop that runs from entering a store until the player leaves.
#pragma once

#include <cstdint>

#include "objects/object.h"

// The first stock entry of the page shown (a multiple of 12).
extern int32_t store_first_shown_entry;
// The screen shows the service list instead of the stock; the store offers services.
extern uint8_t store_service_view;
extern uint8_t store_has_services;
// Ends the store loop.
extern uint8_t store_leave_requested;
// Whether a haggle answer may be "+n" or "-n", and the last increment typed.
extern uint8_t haggle_increment_allowed;
extern int32_t haggle_last_increment;

constexpr int STORE_PAGE_LINES = 12;

// The '_' command and what walking onto an entrance does: enters the store on the player's
// grid and runs its loop until the player leaves.
void visit_store();
// One command of the store loop (its own key table).
void do_store_command(bool in_guild);

// The screen.
void redraw_store_screen();
void draw_store_frame();
void draw_store_page();
void draw_store_entry(int entry);
void draw_player_gold();
void draw_store_service_list();

// Asks for an entry of the shown page with the question; false for Escape or a "no" to the
// confirmation an upper-case letter asks for.
bool choose_store_entry(int *entry, const char *prompt);

// Counts an insult; true when it closed the store (the player is thrown out).
bool count_store_insult();
// Forgives one insult (after each completed deal).
void forgive_one_insult();

// Reads an offer for the question: false for Escape. offer is the price typed or made from
// the answer; asking is the price on the table and final whether it is the last.
bool read_haggle_offer(const char *prompt, int32_t *offer, int32_t asking, bool final);
// Reads offers until one moves the right way from the last offer (+1 up, -1 down); true when
// the haggle was cancelled (Escape, or the owner threw the player out).
bool await_acceptable_offer(int32_t *offer, bool final, const char *prompt, int32_t last_offer,
                            int direction, int32_t price);

// The two haggles over a copy whose number is the amount dealt; true when cancelled, else the
// agreed price (for the whole amount) is in price.
bool haggle_purchase(object_record *copy, int32_t *price);
bool haggle_sale(object_record *copy, int32_t *price);
