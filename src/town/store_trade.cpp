// Trade in a store: selling and dropping into the home, purchasing and taking from it and
// examining stock; and the stores' life: new owners, stock turnover and the fresh start of a
// new character.
#include "town/store_trade.h"

#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "game/game_links.h"
#include "game/game_state.h"
#include "interface/prompts.h"
#include "objects/inventory_list.h"
#include "objects/item_prompt.h"
#include "objects/make_object.h"
#include "objects/object_info.h"
#include "objects/object_name.h"
#include "objects/object_value.h"
#include "objects/pack.h"
#include "objects/random_artifacts.h"
#include "player/player.h"
#include "support/random.h"
#include "town/store.h"
#include "town/squelch.h"
#include "town/store_visit.h"

namespace {

// In percent, put on goods a former owner leaves behind, unless they carry a discount already.
constexpr int REPLACED_OWNER_DISCOUNT = 40;
// Bounds for the number of stock entries, not items, that a turnover aims at.
constexpr int TURNOVER_LOW = 6, TURNOVER_HIGH = 18;
// Also used to refill a store that the player has bought empty.
constexpr int NEW_CHARACTER_TURNOVERS = 10;

bool in_home() { return current_store_index == STORE_HOME; }
// The turn named in closed_until still counts as closed; a value of 0 opens the store once the
// game turn is above 0.
bool store_is_closed() { return current_store->closed_until >= game_turn; }

// For these types pval belongs to the whole stack, so it has to be divided when part of the stack
// changes hands.
bool is_device(int tval) { return tval == TVAL_STAFF || tval == TVAL_WAND || tval == TVAL_ROD; }

// A copy of amount items of the source with their share of the charges; the source keeps its own.
object_record share_of(const object_record *source, int amount) {
  object_record copy = *source;
  copy.number = static_cast<uint8_t>(amount);
  // Rounded down: 3 out of a stack of 4 with 10 charges take 10 * 3 / 4 = 7. The test for a number
  // above 0 prevents a division by zero.
  if (is_device(source->tval) && source->number)
    copy.pval = static_cast<int16_t>(source->pval * amount / source->number);
  return copy;
}

char item_letter(int item) { return item >= 0 ? inventory_index_to_letter(item) : '-'; }

// Shows the page after stock left an entry: the line alone when the entries stayed, the first
// page when one page holds them all.
void redraw_after_taking(int entry, int count_before) {
  // An unchanged count means the entry lost some of its number but is still there, so no other
  // line moved.
  if (current_store->stock_count == count_before) {
    draw_store_entry(entry);
    return;
  }
  if (current_store->stock_count <= STORE_PAGE_LINES) store_first_shown_entry = 0;
  // When the last entry of the last page is gone, the page start lies beyond the stock, and the
  // view steps back one page.
  if (store_first_shown_entry >= current_store->stock_count && store_first_shown_entry >= STORE_PAGE_LINES)
    store_first_shown_entry -= STORE_PAGE_LINES;
  draw_store_page();
}

}  // namespace

// --- Selling and dropping ------------------------------------------------------------------------

void sell_or_drop_into_store() {
  const bool home = in_home();
  int item = 0;
  // The home takes anything, so the filter is set for the real stores alone.
  if (!home) item_filter_hook = store_will_buy_current;
  if (!prompt_for_item(&item, home ? "どのアイテムを置きますか? " : "どのアイテムを売りますか? ",
                       home ? "置けるアイテムを持っていません。" : "欲しい物がないですねえ。",
                       ITEM_PROMPT_EQUIPMENT | ITEM_PROMPT_PACK | ITEM_PROMPT_FLOOR))
    return;
  object_record *o = object_for_item(item);
  if (!o) return;
  // Slots from SLOT_WEAPON up are worn, and a cursed item can't be taken off, not even to leave it
  // at home. The same item in the pack passes.
  if (item >= SLOT_WEAPON && (o->state & OBJECT_STATE_CURSED)) {
    print_message("ふーむ、どうやらそれは呪われているようだね。");
    return;
  }
  const int amount = prompt_for_quantity(nullptr, o->number);
  if (amount <= 0) return;
  // A trial copy, used to test for room and to haggle over, while the player's own item stays
  // untouched until the deal is made.
  object_record copy = share_of(o, amount);
  if (!store_has_room_for(&copy)) {
    print_message(home ? "我が家にはもう置く場所がない。" : "すいませんが、店にはもう置く場所がありません。");
    return;
  }
  char name[OBJECT_NAME_SIZE];

  if (home) {
    // The charges are divided while the original still has its full number; the reduction that
    // follows may remove it altogether.
    split_device_charges(o, &copy, amount);
    build_object_name(name, sizeof name, &copy, true, OBJECT_NAME_FULL);
    print_message_format("%sを置いた。(%c)", name, item_letter(item));
    reduce_item_quantity(item, amount);
    process_pending_updates();
    const int entry = add_to_home(&copy);
    if (entry >= 0) draw_store_page();
    return;
  }

  build_object_name(name, sizeof name, &copy, true, OBJECT_NAME_FULL);
  print_message_format("%s(%c)を売却する。", name, item_letter(item));
  flush_pending_message();
  int32_t price = 0;
  const bool cancelled = haggle_sale(&copy, &price);
  // Haggling can end with the store closed to the player, so that is checked as well as a plain
  // refusal. Up to here no gold or item has moved.
  if (store_is_closed() || cancelled) return;

  say_deal_accepted();
  forgive_one_insult();
  player->gold += price;
  draw_player_gold();
  // The value as the player knew it, taken before the kind becomes known below, since that
  // knowledge could change it. say_sale_reaction compares it with the true value.
  const int32_t known_before = object_value_as_known(&copy);
  copy.inscription = 0;
  // The discount field also carries pseudo-identification marks from PSEUDO_ID_FIRST up. The item
  // is now identified, so the mark is dropped, while a real discount stays.
  if (o->discount >= PSEUDO_ID_FIRST) o->discount = 0;
  mark_kind_aware(o);
  mark_object_known(o);
  int verdict = 0;
  // Selling identifies what stays behind as well, so the rest of the stack may now be something
  // the player wants destroyed. With nothing left over the verdict stays 0.
  if (o->number > amount) verdict = squelch_verdict(o, 0, true);
  player->pending_notice_flags |= notice_combine | notice_reorder;
  player->pending_window_flags |= window_pack | window_equipment | window_character | window_character_flags;
  player->pending_redraw_flags |= redraw_resists | redraw_equipment_symbols;

  // Copied afresh from the item now that it is identified. The earlier copy still holds the state
  // from before the sale and would put an unknown item on the shelf.
  object_record sold = *o;
  sold.number = static_cast<uint8_t>(amount);
  sold.inscription = 0;
  sold.state |= OBJECT_STATE_STORE_KNOWN;
  split_device_charges(o, &sold, amount);
  const int32_t value = object_value_as_known(&sold);
  build_object_name(name, sizeof name, &sold, true, OBJECT_NAME_FULL);
  print_message_format("%s(%c)を $%ld で売った。", name, item_letter(item), static_cast<long>(price));
  say_sale_reaction(value * amount, known_before * amount, price);

  if (verdict == 1) {
    char rest[OBJECT_NAME_SIZE];
    object_record remaining = *o;
    remaining.number = static_cast<uint8_t>(o->number - amount);
    build_object_name(rest, sizeof rest, &remaining, true, OBJECT_NAME_FULL);
    print_message_format("ザック中: %s(%c)。 %s", rest, item_letter(item), squelch_verdict_label(verdict));
    // When the leftover is destroyed, the whole stack goes with it and no reduction is needed. If
    // it is not, the sold part still has to come off.
    if (!destroy_squelched_item(verdict, item, o)) reduce_item_quantity(item, amount);
  } else {
    reduce_item_quantity(item, amount);
  }
  process_pending_updates();
  // sold is a copy of its own, so it can be shelved after the player's item is gone. A negative
  // answer means there is no new line to show.
  if (add_to_store(&sold) >= 0) draw_store_page();
}

// --- Purchasing and taking --------------------------------------------------------------------------

void purchase_or_take_from_store() {
  const bool home = in_home();
  store_record &s = *current_store;
  if (!s.stock_count) {
    print_message(home ? "我が家には何も置いてありません。" : "現在商品の在庫を切らしています。");
    return;
  }
  int entry = 0;
  const char *question = home ? "どのアイテムを取りますか? "
                              : current_store_index == STORE_BLACK_MARKET ? "どれ? " : "どの品物が欲しいんだい? ";
  if (!choose_store_entry(&entry, question)) return;
  object_record *stock = &s.stock[entry];
  const int amount = prompt_for_quantity(nullptr, stock->number);
  if (amount <= 0) return;
  object_record copy = share_of(stock, amount);
  // Room is tested before haggling, so the player doesn't agree on a price for something that
  // can't be carried.
  if (!pack_has_room_for(&copy)) {
    print_message("ザックにそのアイテムを入れる隙間がない。");
    return;
  }
  // Remembered because redraw_after_taking tells by the count whether the entry survived.
  const int count_before = s.stock_count;
  char name[OBJECT_NAME_SIZE];

  if (home) {
    split_device_charges(stock, &copy, amount);
    const int slot = carry_into_pack(&copy);
    if (slot >= 0) {
      build_object_name(name, sizeof name, &inventory_slots[slot], true, OBJECT_NAME_FULL);
      print_message_format("%s(%c)を取った。", name, inventory_index_to_letter(slot));
    }
    process_pending_updates();
    change_store_entry_quantity(entry, -amount);
    remove_empty_store_entry(entry);
    redraw_after_taking(entry, count_before);
    return;
  }

  const char letter = static_cast<char>('a' + entry % STORE_PAGE_LINES);
  build_object_name(name, sizeof name, &copy, true, OBJECT_NAME_FULL);
  print_message_format("%s(%c)を購入する。", name, letter);
  int32_t price = 0;
  // The order matters. A closed store ends the visit first; a price that became fixed is then
  // copied to the stock even when the player declined, so the next haggle starts from it; only
  // after that does a refusal return.
  const bool cancelled = haggle_purchase(&copy, &price);
  if (store_is_closed()) return;
  if (copy.state & OBJECT_STATE_PRICE_FIXED) stock->state |= OBJECT_STATE_PRICE_FIXED;
  if (cancelled) return;
  if (player->gold < price) {
    print_message("お金が足りません。");
    return;
  }

  say_deal_accepted();
  forgive_one_insult();
  player->gold -= price;
  draw_player_gold();
  mark_kind_aware(&copy);
  player->pending_notice_flags |= notice_combine | notice_reorder;
  // These marks have meaning on a store's shelf alone and must not follow the item into the pack.
  copy.state &= ~(OBJECT_STATE_PRICE_FIXED | OBJECT_STATE_STORE_KNOWN);
  build_object_name(name, sizeof name, &copy, true, OBJECT_NAME_FULL);
  print_message_format("%s(%c)を $%ld で買った。", name, letter, static_cast<long>(price));
  copy.inscription = 0;
  if (stock->discount >= PSEUDO_ID_FIRST) stock->discount = 0;
  const int slot = carry_into_pack(&copy);
  if (slot >= 0) {
    build_object_name(name, sizeof name, &inventory_slots[slot], true, OBJECT_NAME_FULL);
    print_message_format("%s(%c)を持っている。", name, inventory_index_to_letter(slot));
  }
  // The copy took its share of the charges in share_of, so the shelf gives up that much: 10 less 7
  // leaves 3. This has to come before the entry is reduced and perhaps removed, as stock points
  // into it.
  if (is_device(stock->tval)) stock->pval = static_cast<int16_t>(stock->pval - copy.pval);
  change_store_entry_quantity(entry, -amount);
  remove_empty_store_entry(entry);

  if (!s.stock_count) {
    // One time in 25 the empty store also changes hands. That is done before the refill, so the
    // discount for old goods finds none to mark.
    if (random_below(25) == 0) {
      print_message("店主は引退した。");
      replace_store_owner(current_store_index);
    } else {
      print_message("店主は新たな在庫を取り出した。");
    }
    // The index is kept aside because the turnovers select a store themselves; afterwards the same
    // one is selected again and shown from its first page.
    const int store = current_store_index;
    for (int k = 0; k < NEW_CHARACTER_TURNOVERS; k++) turn_over_store_stock(store);
    select_store(store);
    store_first_shown_entry = 0;
    draw_store_frame();
    return;
  }
  redraw_after_taking(entry, count_before);
}

// --- Examining ------------------------------------------------------------------------------------

void examine_store_entry() {
  if (!current_store->stock_count) {
    print_message(in_home() ? "我が家には何も置いてありません。" : "現在商品の在庫を切らしています。");
    return;
  }
  int entry = 0;
  if (!choose_store_entry(&entry, "どのアイテムを調べますか? ")) return;
  show_object_examine_screen(&current_store->stock[entry]);
}

// --- Owners and stock turnover -----------------------------------------------------------------

void replace_store_owner(int store) {
  // The home and the guild keep their owner, and without the store array there is nothing to
  // change.
  if (store == STORE_HOME || store == STORE_GUILD || !store_array) return;
  select_store(store);
  store_record &s = *current_store;
  const int owners = game_limits ? game_limits->owners_per_store : 1;
  if (owners > 1) {
    const int old = s.owner;
    int drawn = random_below(owners);
    // Drawn again until the owner differs from the old one. If 1000 tries fail, the next in the
    // ring is taken, so owner 3 of 4 gives way to owner 0.
    for (int tries = 0; drawn == old && tries < 1000; tries++) drawn = random_below(owners);
    if (drawn == old) drawn = (old + 1) % owners;
    s.owner = static_cast<uint8_t>(drawn);
  }
  s.insults = 0;
  s.closed_until = 0;
  s.good_bargains = 0;
  s.bad_bargains = 0;
  for (int k = 0; k < s.stock_count; k++) {
    object_record &o = s.stock[k];
    // Staples keep their normal price. Other goods get the discount if they have none, and a price
    // fixed by haggling with the old owner no longer holds.
    if (is_store_staple(&o, store)) continue;
    if (!o.discount) o.discount = REPLACED_OWNER_DISCOUNT;
    o.state &= ~OBJECT_STATE_PRICE_FIXED;
  }
  // Selected again now that s.owner has changed, so that the selection follows the new owner.
  select_store(store);
}

void turn_over_store_stock(int store) {
  if (store == STORE_HOME || store == STORE_GUILD || !store_array) return;
  // Making items for the stock may raise the rating of the current level, so it is put back at the
  // end.
  const int16_t saved_rating = level_rating;
  select_store(store);
  store_record &s = *current_store;
  s.insults = 0;

  if (store == STORE_BLACK_MARKET) {
    // Goods that ordinary shops sell don't belong here. The walk goes from the end down because
    // removing an entry moves the later ones; an artifact's record is released before its item is
    // removed.
    for (int k = s.stock_count - 1; k >= 0; k--) {
      object_record &o = s.stock[k];
      if (!kind_sold_in_shops(&o)) continue;
      if (o.artifact) clear_runtime_artifact(o.artifact, false);
      o.number = 0;
      remove_empty_store_entry(k);
    }
  }

  // From 20 entries this gives 8 to 19, held to at most 18. From 3 entries it is raised to 6,
  // above the stock, so nothing is deleted. Staples are never meant to go, so their number is a
  // lower limit that overrides the upper bound.
  int target = s.stock_count - 1 - random_below(12);
  if (target < TURNOVER_LOW) target = TURNOVER_LOW;
  if (target > TURNOVER_HIGH) target = TURNOVER_HIGH;
  int staples = 0;
  for (int k = 0; k < s.stock_count; k++)
    if (is_store_staple(&s.stock[k], store)) staples++;
  if (target < staples) target = staples;
  // Every deletion of a non-staple shrinks or removes an entry, so this ends; the bound only
  // guards against stock that no deletion can touch.
  for (int calls = 0; s.stock_count > target && calls < 1000 * STORE_STOCK_CAPACITY; calls++)
    delete_random_store_item(store);

  // Growth starts from what the deletions left: 10 entries aim at 11 to 22, held to 18, and at
  // least one place of the capacity stays free.
  target = s.stock_count + 1 + random_below(12);
  if (target < TURNOVER_LOW) target = TURNOVER_LOW;
  if (target > TURNOVER_HIGH) target = TURNOVER_HIGH;
  if (target >= s.stock_capacity) target = s.stock_capacity - 1;
  select_store_stock_filter(store);
  // Merges and failed tries do not add an entry, so the making is bounded.
  for (int calls = 0; s.stock_count < target && calls < 10 * target; calls++) create_random_store_item();
  // The filter and the generation context are global, so they are set back before other code makes
  // objects for the dungeon.
  clear_kind_filter();
  object_generation_context = GENERATION_FOR_LEVEL;
  level_rating = saved_rating;
}

// Unlike replace_store_owner, this takes the home and the guild too, may draw the same owner again
// and throws out the stock. All places up to the capacity are cleared, not just those in use.
void reset_store_with_new_owner(int store) {
  if (!store_array) return;
  store_record &s = store_array[store];
  const int owners = game_limits ? game_limits->owners_per_store : 1;
  s.owner = static_cast<uint8_t>(random_below(owners));
  s.insults = 0;
  s.good_bargains = 0;
  s.bad_bargains = 0;
  s.closed_until = 0;
  s.stock_count = 0;
  for (int k = 0; k < s.stock_capacity; k++) clear_object_record(&s.stock[k]);
  select_store(store);
}

// The home and the guild are reset but start empty. For the others the first turnover finds no
// stock, deletes nothing and aims at 6 to 12 entries; the later ones swap and add goods, so the
// shelves look as if trade had gone on for a while.
void set_up_stores_for_new_character() {
  for (int store = 0; store < STORE_COUNT; store++) {
    reset_store_with_new_owner(store);
    if (store == STORE_HOME || store == STORE_GUILD) continue;
    for (int k = 0; k < NEW_CHARACTER_TURNOVERS; k++) turn_over_store_stock(store);
  }
}
