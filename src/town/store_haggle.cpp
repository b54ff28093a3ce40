// Haggling: reading the player's offers and the two haggles, the purchase (the owner's ask
// comes down toward the final price) and the sale (the owner's offer goes up toward it).
//
// Offers are read as plain digits, checked for overflow and kept within 0..2^31-1, and all
// price arithmetic is 64-bit. The owner's opening position always leaves room to haggle: the
// player's last offer starts below the first ask (purchase) and the player's last asking
// price above the first offer (sale), so that some answer other than Escape always ends the
// haggle.
#include <cstdint>
#include <cstring>

#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "objects/object_value.h"
#include "player/options.h"
#include "player/player.h"
#include "support/format.h"
#include "support/random.h"
#include "town/store.h"
#include "town/store_visit.h"

// Settles the price of one lot, bought from or sold to the owner of the current store. Each haggle
// works out an opening and a final price, then loops: the player's number is read and screened,
// its progress is judged, and the owner's price moves in answer. Both return true when the haggle
// broke off and fill the price only when they return false. The two variables here carry a signed
// step from one prompt to the next, and current_store_owner must be set beforehand.
uint8_t haggle_increment_allowed = 0;
// Signed amount of the last "+n" or "-n" answer, offered again in the prompt; zero means there is
// nothing to repeat.
int32_t haggle_last_increment = 0;

namespace {

constexpr int64_t OFFER_MAX = 2147483647;
constexpr int ROW_HAGGLE = 1;
constexpr int ANSWER_SIZE = 81;  // 80 characters and the terminator

int64_t clamp_offer(int64_t value) {
  if (value < 0) return 0;
  return value > OFFER_MAX ? OFFER_MAX : value;
}

// Digits only (trailing blanks allowed), overflow-checked; false for anything else.
bool parse_amount(const char *text, int64_t *value) {
  int64_t n = 0;
  const char *p = text;
  if (*p < '0' || *p > '9') return false;
  for (; *p >= '0' && *p <= '9'; p++) {
    n = n * 10 + (*p - '0');
    // Sticks one above the maximum: the next digit then gives at most 21474836489, so no length of
    // input can overflow 64 bits, and 99999999999 is read as 2147483647 instead of being refused.
    if (n > OFFER_MAX) n = OFFER_MAX + 1;
  }
  while (*p == ' ') p++;
  if (*p) return false;
  if (n > OFFER_MAX) n = OFFER_MAX;
  *value = n;
  return true;
}

void show_haggle_line(const char *label, int64_t price) {
  char text[80];
  format_bounded(text, sizeof text, "%s :  %ld", label, static_cast<long>(price));
  put_text(text, ROW_HAGGLE, 0);
}

void show_last_offer(const char *format, int64_t amount) {
  char text[80];
  format_bounded(text, sizeof text, format, static_cast<long>(amount));
  print_line("", ROW_HAGGLE, 0);
  put_text(text, ROW_HAGGLE, 39);
}

// How far an offer moved toward the owner's price, in percent, with the owner's reaction:
// too little is an insult (true when it closed the store) or a bad-offer remark; too much is
// damped.
bool judge_progress(int64_t *x) {
  // With a step of 5 the accepted band is 5 to 15: 4 draws a complaint and stays 4, 16 becomes 12
  // and is lifted back to 15, and 40 becomes 30.
  const int64_t low = current_store_owner->haggle_step, high = 3 * low;
  bool closed = false;
  if (*x < low) {
    if (count_store_insult()) closed = true;
    else say_bad_offer();
  } else if (*x > high) {
    *x = *x * 3 / 4;
    if (*x < high) *x = high;
  }
  return closed;
}

}  // namespace

// Returns false only when the prompt is cancelled, with the offer untouched. A signed answer is
// added to the offer, so the caller must pass the previous one in. An empty answer takes the
// asking price in the final round and otherwise repeats the last step, if there is one.
bool read_haggle_offer(const char *prompt, int32_t *offer, int32_t asking, bool final) {
  // Drops a step left from an earlier haggle, so that neither the hint nor an empty answer can use
  // it.
  if (!haggle_increment_allowed) haggle_last_increment = 0;
  char question[160];
  if (final) {
    format_bounded(question, sizeof question, "%s [承諾] ", prompt);
  } else if (haggle_last_increment < 0) {
    format_bounded(question, sizeof question, "%s [-$%ld] ", prompt, static_cast<long>(-static_cast<int64_t>(haggle_last_increment)));
  } else if (haggle_last_increment > 0) {
    format_bounded(question, sizeof question, "%s [+$%ld] ", prompt, static_cast<long>(haggle_last_increment));
  } else {
    format_bounded(question, sizeof question, "%s ", prompt);
  }

  for (;;) {
    flush_pending_message();
    char answer[ANSWER_SIZE] = "";
    if (!prompt_for_text(question, answer, sizeof answer)) return false;
    const char *p = answer;
    while (*p == ' ') p++;
    int64_t amount = 0;
    if (!*p) {
      if (final) {
        *offer = asking;
        haggle_last_increment = 0;
        return true;
      }
      if (haggle_increment_allowed && haggle_last_increment) {
        *offer = static_cast<int32_t>(clamp_offer(static_cast<int64_t>(*offer) + haggle_last_increment));
        return true;
      }
    } else if (*p != '+' && *p != '-') {
      if (parse_amount(p, &amount)) {
        *offer = static_cast<int32_t>(amount);
        haggle_last_increment = 0;
        return true;
      }
    } else if (haggle_increment_allowed && parse_amount(p + 1, &amount)) {
      // The step is kept as entered even when the offer hits a limit: from an offer of 20, "-50"
      // gives 0, and the next empty answer still repeats -50.
      haggle_last_increment = static_cast<int32_t>(*p == '-' ? -amount : amount);
      *offer = static_cast<int32_t>(clamp_offer(static_cast<int64_t>(*offer) + haggle_last_increment));
      return true;
    }
    print_message("値がおかしいです。");
  }
}

// Returns true when the haggle is over, by a cancelled prompt or an insult that shut the store,
// and false with a usable offer. With a positive direction an offer may not fall below the last
// one, otherwise it may not rise above it; repeating the last offer is accepted.
bool await_acceptable_offer(int32_t *offer, bool final, const char *prompt, int32_t last_offer,
                            int direction, int32_t price) {
  for (;;) {
    if (!read_haggle_offer(prompt, offer, price, final)) return true;
    if (direction > 0 ? *offer >= last_offer : *offer <= last_offer) return false;
    if (count_store_insult()) return true;
    say_bad_offer();
    *offer = last_offer;
  }
}

bool haggle_purchase(object_record *copy, int32_t *out_price) {
  const shop_own_record &owner = *current_store_owner;
  const char *label = "提示価格";
  int annoyed = 0;
  bool final = false, no_bargain = false, cancelled = false;
  int64_t ask = store_price_of_object(copy, owner.max_greed, false);
  int64_t final_price = store_price_of_object(copy, owner.min_greed, false);

  const bool fixed = copy->state & OBJECT_STATE_PRICE_FIXED;
  const bool unneeded = bargaining_unneeded(static_cast<int32_t>(final_price));
  // A fixed price wins over unneeded bargaining, which wins over the option. Only the option costs
  // 10 percent more, so 200 becomes 220, and leaves no bargain on record.
  if (is_option_on(OPT_AUTO_HAGGLE) || unneeded || fixed) {
    if (fixed) {
      print_message("即座にこの金額にまとまった。");
    } else if (unneeded) {
      print_message("結局この金額にまとまった。");
    } else {
      print_message("すんなりとこの金額にまとまった。");
      final_price += final_price / 10;
      no_bargain = true;
    }
    flush_pending_message();
    ask = final_price;
    label = "最終提示価格";
    final = true;
  }

  const int number = copy->number;
  ask = clamp_offer(ask * number);
  final_price = clamp_offer(final_price * number);
  // Opening offer: a value of 100 and a greed of 150 give 50. The floor of 1 is applied last, so
  // that a greed of 200 or more cannot start it at zero or below.
  int64_t last = (200 - owner.max_greed) * static_cast<int64_t>(object_value_as_known(copy)) * number / 100;
  if (last > ask - 1) last = ask - 1;
  if (last < 1) last = 1;

  haggle_increment_allowed = 0;
  int32_t offer = 0;
  int64_t price = 0;
  for (;;) {
    show_haggle_line(label, ask);
    // Set back on every pass, since a misheard offer must not become the base for a signed answer.
    offer = static_cast<int32_t>(last);
    if (await_acceptable_offer(&offer, final, "提示する金額? ", static_cast<int32_t>(last), 1,
                               static_cast<int32_t>(ask))) {
      cancelled = true;
      break;
    }
    if (offer > ask) {
      say_misheard_offer();
      continue;
    }
    if (offer == ask) {
      price = offer;
      break;
    }
    // Percent of the gap this offer closes: from 50 to 70 against an ask of 150 is 20. The divisor
    // is above zero because last <= offer < ask holds here.
    int64_t x = (offer - last) * 100 / (ask - last);
    const bool closed = judge_progress(&x);
    // The random part shifts the percentage by -2 to +2: an ask of 150, an offer of 70 and 15
    // percent lower the ask by 11 to 14. A negative drop is ignored.
    int64_t drop = (ask - offer) * (x - 2 + random_below(5)) / 100 + 1;
    if (drop > 0) ask -= drop;
    bool accepted = false;
    if (ask < final_price) {
      annoyed++;
      ask = final_price;
      label = "最終提示価格";
      final = true;
      if (annoyed > 3) {
        count_store_insult();
        cancelled = true;
        break;
      }
    } else if (offer >= ask) {
      accepted = true;
    }
    // Tested before acceptance, so an insult that shut the store in this round cancels even a
    // matching offer.
    if (closed) {
      cancelled = true;
      break;
    }
    if (accepted) {
      price = offer;
      break;
    }
    haggle_increment_allowed = 1;
    show_last_offer("前回の提示金額: $%ld", offer);
    say_asking_price_remark(static_cast<int32_t>(ask), annoyed);
    last = offer;
  }
  haggle_increment_allowed = 0;

  if (cancelled) return true;
  // Reaching the final price marks the record, and a haggle over a marked record settles at once.
  // The option's raised price must not set the mark.
  if (!no_bargain && price == final_price) copy->state |= OBJECT_STATE_PRICE_FIXED;
  if (!no_bargain) record_bargain(static_cast<int32_t>(final_price), static_cast<int32_t>(price));
  *out_price = static_cast<int32_t>(price);
  return false;
}

bool haggle_sale(object_record *copy, int32_t *out_price) {
  const shop_own_record &owner = *current_store_owner;
  const char *label = "提示金額";
  int annoyed = 0;
  bool final = false, no_bargain = false, cancelled = false;
  int64_t offer = store_price_of_object(copy, owner.max_greed, true);
  int64_t final_price = store_price_of_object(copy, owner.min_greed, true);
  const int64_t purse = owner.purse;

  const bool unneeded = bargaining_unneeded(static_cast<int32_t>(final_price));
  const bool automatic = is_option_on(OPT_AUTO_HAGGLE);
  if (unneeded || automatic || final_price >= purse) {
    // The cut comes before the purse test: with a purse of 95, a price of 100 falls to 90 and
    // settles there instead of at 95.
    if (automatic && !unneeded) final_price -= final_price / 10;
    if (final_price >= purse) {
      print_message("即座にこの金額にまとまった。");
      final_price = purse;
      no_bargain = true;
    } else if (unneeded) {
      print_message("結局この金額にまとまった。");
    } else {
      print_message("すんなりとこの金額にまとまった。");
      no_bargain = true;
    }
    flush_pending_message();
    offer = final_price;
    label = "最終提示金額";
    final = true;
  }

  const int number = copy->number;
  offer = clamp_offer(offer * number);
  final_price = clamp_offer(final_price * number);
  // The mirror of the purchase: a value of 100 and a greed of 150 open the player's side at 150.
  int64_t last = static_cast<int64_t>(object_value_as_known(copy)) * owner.max_greed * number / 100;
  if (last < offer + 1) last = offer + 1;
  last = clamp_offer(last);

  haggle_increment_allowed = 0;
  int32_t ask = 0;
  int64_t price = 0;
  for (;;) {
    show_haggle_line(label, offer);
    ask = static_cast<int32_t>(last);
    if (await_acceptable_offer(&ask, final, "提示する価格? ", static_cast<int32_t>(last), -1,
                               static_cast<int32_t>(offer))) {
      cancelled = true;
      break;
    }
    if (ask < offer) {
      say_misheard_offer();
      continue;
    }
    if (ask == offer) {
      price = ask;
      break;
    }
    // Coming down from 150 to 130 against an offer of 50 closes 20 percent. Here offer < ask <=
    // last, which keeps the divisor positive.
    int64_t x = (last - ask) * 100 / (last - offer);
    const bool closed = judge_progress(&x);
    int64_t rise = (ask - offer) * (x - 2 + random_below(5)) / 100 + 1;
    if (rise > 0) offer += rise;
    bool accepted = false;
    if (offer > final_price) {
      annoyed++;
      offer = final_price;
      label = "最終提示金額";
      final = true;
      if (annoyed > 3) {
        count_store_insult();
        cancelled = true;
        break;
      }
    } else if (ask <= offer) {
      accepted = true;
    }
    if (closed) {
      cancelled = true;
      break;
    }
    if (accepted) {
      price = ask;
      break;
    }
    haggle_increment_allowed = 1;
    show_last_offer("前回の提示価格 $%ld", ask);
    say_offer_price_remark(static_cast<int32_t>(offer), annoyed);
    last = ask;
  }
  haggle_increment_allowed = 0;

  if (cancelled) return true;
  if (!no_bargain) record_bargain(static_cast<int32_t>(final_price), static_cast<int32_t>(price));
  *out_price = static_cast<int32_t>(price);
  return false;
}
