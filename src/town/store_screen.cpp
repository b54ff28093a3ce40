// The store screen: the header, the stock page with prices, the purse, the service list;
// choosing a stock entry on the page; and the owner's patience (insults).
#include <cstdio>
#include <cstring>

#include "data/world_records.h"
#include "game/game_state.h"
#include "interface/keys.h"
#include "interface/pref_file.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "objects/object_name.h"
#include "player/options.h"
#include "player/player.h"
#include "support/format.h"
#include "support/random.h"
#include "terminal/term.h"
#include "town/guild.h"
#include "town/store.h"
#include "town/store_trade.h"
#include "town/store_visit.h"

// Draws the store screen, lets the player pick an entry on it and keeps count of insults.
// redraw_store_screen chooses between the service list, the guild and the stock frame; the frame
// is built from header, purse and page, and the page from single entries. The drawing depends on
// the current store, its owner and the variables here, so a store must be selected first. Entry
// numbers passed around are positions in the whole stock, not on the page.
int32_t store_first_shown_entry = 0;
uint8_t store_service_view = 0;
uint8_t store_has_services = 0;
uint8_t store_leave_requested = 0;

namespace {

constexpr uint8_t COLOR_RED = 4;
constexpr int ROW_HEADER = 3;
constexpr int ROW_TITLES = 5;
constexpr int ROW_FIRST_LINE = 6;
constexpr int ROW_LAST_LINE = 18;
constexpr int ROW_PURSE = 19;
constexpr int ROW_SERVICES = 7;

bool in_home() { return current_store_index == STORE_HOME; }

const char *name_in(const char *names, uint32_t en, uint32_t jp) {
  if (!names) return "";
  return names + (is_option_on(OPT_ENGLISH_OTHERS) ? en : jp);
}

const char *store_name() {
  if (!terrain_array) return "";
  const terrain_record &t = terrain_array[6 + current_store_index];
  return name_in(terrain_names, t.name_en, t.name_jp);
}

// Row 3: the owner and race at column 10, the store and (with_purse) the purse at column 50.
void draw_store_header(bool with_purse) {
  const shop_own_record *owner = current_store_owner;
  if (!owner) return;
  char text[160];
  const char *race = "";
  // The race is looked up only within the loaded limits; otherwise the brackets stay empty.
  if (p_race_array && owner->owner_race < (game_limits ? game_limits->player_race_count : 0)) {
    const p_race_record &r = p_race_array[owner->owner_race];
    race = name_in(p_race_names, r.name_en, r.name_jp);
  }
  format_bounded(text, sizeof text, "%s (%s)", name_in(shop_own_names, owner->name_en, owner->name_jp), race);
  put_text(text, ROW_HEADER, 10);
  if (with_purse) {
    format_bounded(text, sizeof text, "%s (%ld)", store_name(), static_cast<long>(owner->purse));
  } else {
    format_bounded(text, sizeof text, "%s", store_name());
  }
  put_text(text, ROW_HEADER, 50);
}

}  // namespace

// --- The stock page -----------------------------------------------------------------------------

void draw_store_entry(int entry) {
  // Entries off the page are skipped, so a caller can redraw a changed entry without knowing which
  // page is shown.
  if (entry < store_first_shown_entry || entry >= store_first_shown_entry + STORE_PAGE_LINES) return;
  const object_record &o = current_store->stock[entry];
  // Works because pages start at multiples of the page length: with 12 lines, entry 14 is on row 8
  // with letter c.
  const int row = ROW_FIRST_LINE + entry % STORE_PAGE_LINES;
  char text[OBJECT_NAME_SIZE];
  format_bounded(text, sizeof text, "%c) ", 'a' + entry % STORE_PAGE_LINES);
  print_line(text, row, 0);

  const bool weights = is_option_on(OPT_SHOW_WEIGHTS);
  // The cut is the buffer size, terminator included, so a name ends before the next column.
  std::size_t cut = in_home() ? (weights ? 65 : 75) : (weights ? 58 : 65);
  // In a store with weights the cut of 58 leaves 57 characters in columns 3 to 59, just short of
  // the weight at 60.
  build_object_name(text, cut, &o, true, OBJECT_NAME_FULL);
  put_colored_text(tval_colors[o.tval & 0x7F], text, row, 3);

  // In hundredths of a kilogram: a weight of 25 becomes 125 and shows as 1.25.
  const int weight = o.weight * 5;
  if (in_home()) {
    if (weights) {
      format_bounded(text, sizeof text, "%3d.%02d kg", weight / 100, weight % 100);
      put_text(text, row, 67);
    }
    return;
  }
  if (weights) {
    format_bounded(text, sizeof text, "%3d.%02d", weight / 100, weight % 100);
    put_text(text, row, 60);
  }
  const shop_own_record &owner = *current_store_owner;
  if (o.state & OBJECT_STATE_PRICE_FIXED) {
    const int32_t price = store_price_of_object(&o, owner.min_greed, false);
    format_bounded(text, sizeof text, "%9ld固", static_cast<long>(price));
  } else if (is_option_on(OPT_AUTO_HAGGLE)) {
    // Has to follow the pricing in haggle_purchase, where the option adds 10 percent unless
    // bargaining is unneeded, or the page would show one price and the purchase settle at another.
    int32_t price = store_price_of_object(&o, owner.min_greed, false);
    if (!bargaining_unneeded(price)) price += price / 10;
    const bool average = (o.tval == TVAL_WAND || o.tval == TVAL_STAFF) && o.number > 1;
    format_bounded(text, sizeof text, average ? "%9ld avg" : "%9ld  ", static_cast<long>(price));
  } else {
    // Without the option the page shows the opening ask, which haggling can lower.
    const int32_t price = store_price_of_object(&o, owner.max_greed, false);
    format_bounded(text, sizeof text, "%9ld  ", static_cast<long>(price));
  }
  put_text(text, row, 67);
}

void draw_store_page() {
  const int count = current_store->stock_count;
  int row = ROW_FIRST_LINE;
  for (int k = store_first_shown_entry; k < count && k < store_first_shown_entry + STORE_PAGE_LINES; k++) {
    draw_store_entry(k);
    row++;
  }
  for (int r = row; r <= ROW_LAST_LINE; r++) print_line("", r, 0);
  // Blanks out an old page number, which a stock that has shrunk to one page would leave behind.
  put_text("        ", ROW_TITLES, 20);
  if (count > STORE_PAGE_LINES) {
    // row now stands just below the last entry drawn, and the marker must follow the clearing
    // above or be wiped.
    put_text("-続く-", row, 3);
    char text[32];
    format_bounded(text, sizeof text, "(%dページ)", store_first_shown_entry / STORE_PAGE_LINES + 1);
    put_text(text, ROW_TITLES, 20);
  }
}

void draw_player_gold() {
  put_text("手持ちのお金: ", ROW_PURSE, 53);
  char text[32];
  format_bounded(text, sizeof text, "%9ld", static_cast<long>(player->gold));
  print_line(text, ROW_PURSE, 68);
}

void draw_store_frame() {
  clear_term();
  const bool weights = is_option_on(OPT_SHOW_WEIGHTS);
  if (in_home()) {
    put_text("我が家", ROW_HEADER, 30);
    put_text("アイテムの一覧", ROW_TITLES, 3);
    if (weights) put_text("重さ", ROW_TITLES, 70);
  } else {
    draw_store_header(true);
    put_text("商品の一覧", ROW_TITLES, 7);
    if (weights) put_text("重さ", ROW_TITLES, 62);
    put_text("価格", ROW_TITLES, 72);
  }
  draw_player_gold();
  draw_store_page();
}

void draw_store_service_list() {
  clear_term();
  int services[STORE_SERVICE_COUNT];
  const int count = store_has_services ? list_store_services(current_store_index, services) : 0;
  if (current_store_index != STORE_GUILD) draw_store_header(false);
  if (!count) {
    put_colored_text(COLOR_RED, "この店ではサービスは利用できません。", ROW_TITLES, 3);
    draw_player_gold();
    return;
  }
  put_text("価格", ROW_TITLES, 72);
  put_text("サービス", ROW_TITLES, 3);
  draw_player_gold();
  bool varies = false;
  for (int k = 0; k < count; k++) {
    const char *name = store_service_names[services[k]];
    char text[128];
    format_bounded(text, sizeof text, "%c) %s", 'a' + k, name);
    put_text(text, ROW_SERVICES + k, 3);
    format_bounded(text, sizeof text, "%11ld ", static_cast<long>(store_service_price(services[k])));
    put_text(text, ROW_SERVICES + k, 65);
    const std::size_t length = std::strlen(name);
    // The length test comes first, so a name shorter than three characters is not read from before
    // its start.
    if (length >= 3 && std::strcmp(name + length - 3, "[v]") == 0) varies = true;
  }
  // The last service is on row count + 6, so this leaves one row blank below the list.
  if (varies) put_text("[v] - 価格は選択するアイテムなどによって変化します。", count + 8, 3);
}

void redraw_store_screen() {
  clear_term();
  // Checked before the guild, which can show services too; the home ignores the view flag.
  if (store_service_view && !in_home()) {
    draw_store_service_list();
  } else if (current_store_index == STORE_GUILD) {
    show_guild_screen();
  } else {
    draw_store_frame();
  }
}

// --- Choosing an entry ---------------------------------------------------------------------------

bool choose_store_entry(int *entry, const char *prompt) {
  const int first = store_first_shown_entry;
  int last = current_store->stock_count - 1;
  if (last > first + STORE_PAGE_LINES - 1) last = first + STORE_PAGE_LINES - 1;

  int replayed = 0;
  // The repeat buffer holds stock positions rather than letters; one that is not on the current
  // page is not used, and the player is asked instead.
  if (pull_repeat_key(&replayed)) {
    if (replayed >= first && replayed <= last) {
      *entry = replayed;
      return true;
    }
    rewind_repeat_buffer();
  }

  char question[256];
  format_bounded(question, sizeof question, "(%s:%c-%c, ESCで中断) %s", in_home() ? "アイテム" : "商品", 'a',
                 'a' + (last - first), prompt);
  for (;;) {
    int key = 0;
    if (!prompt_for_key(question, &key)) return false;
    bool confirm = false;
    if (key >= 'A' && key <= 'Z') {
      confirm = true;
      key = key - 'A' + 'a';
    }
    // -1 is below any page, so one range test rejects both foreign keys and letters past the last
    // entry.
    const int chosen = key >= 'a' && key <= 'z' ? first + (key - 'a') : -1;
    if (chosen < first || chosen > last) {
      ring_bell_and_flush("無効なコマンドです！");
      continue;
    }
    if (confirm) {
      char name[OBJECT_NAME_SIZE], ask[OBJECT_NAME_SIZE + 32];
      build_object_name(name, sizeof name, &current_store->stock[chosen], true, OBJECT_NAME_FULL);
      format_bounded(ask, sizeof ask, "本当に %s ですか？", name);
      // Answering no after a capital letter gives up the whole choice rather than asking for
      // another key.
      if (!ask_yes_no(ask)) return false;
    }
    push_repeat_key(chosen);
    *entry = chosen;
    return true;
  }
}

// --- Insults ------------------------------------------------------------------------------------

bool count_store_insult() {
  // Adds one insult, up to the counter's limit, and shuts the store once the count passes what the
  // owner bears: with a tolerance of 5 the sixth does it. True means the store was shut and the
  // caller has to stop dealing. Without an owner the insult is counted but shuts nothing.
  store_record &s = *current_store;
  if (s.insults < BARGAIN_COUNT_MAX) s.insults++;
  if (!current_store_owner || s.insults <= current_store_owner->insults) return false;
  say_kicked_out();
  s.insults = 0;
  s.good_bargains = 0;
  s.bad_bargains = 0;
  // Closed until 25001 to 50000 turns from now, which also ends the visit in progress.
  s.closed_until = game_turn + 25001 + random_below(25000);
  return true;
}

// Does nothing at zero, so the count cannot go negative.
void forgive_one_insult() {
  if (current_store->insults > 0) current_store->insults--;
}
