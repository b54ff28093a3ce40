// The store loop: entering a store from its entrance, the commands read in store mode and
// run from the store's own key table (which reaches the inventory, information and interface
// commands directly), the overflowing pack, and leaving.
#include <cstring>

#include "commands/character_sheet.h"
#include "commands/inventory_commands.h"
#include "commands/message_commands.h"
#include "commands/notes.h"
#include "commands/options_menu.h"
#include "commands/text_viewer.h"
#include "commands/visual_editor.h"
#include "commands/macro_editor.h"
#include "dungeon/grid.h"
#include "dungeon/view.h"
#include "game/command_dispatch.h"
#include "game/game_state.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "objects/inventory_list.h"
#include "objects/object_name.h"
#include "objects/pack.h"
#include "player/options.h"
#include "player/player.h"
#include "support/format.h"
#include "terminal/term.h"
#include "town/guild.h"
#include "town/store.h"
#include "town/store_trade.h"
#include "town/store_visit.h"

namespace {

// Runs a visit to a store, from the door to the redrawn map. visit_store turns the terrain under
// the player into a store number, selects that store and loops over hints, one key, its command,
// the pending updates and the pack check. A command ends the visit by raising
// store_leave_requested, and a store shut during the visit ends it too. Page position and service
// view are shared variables, so they are reset before the first drawing.
constexpr int ROW_COMMAND = 21;
constexpr int ROW_HINTS = 22;
constexpr int KEY_CTRL_E = 5, KEY_CTRL_O = 15, KEY_CTRL_P = 16, KEY_CTRL_R = 18;

bool in_home() { return current_store_index == STORE_HOME; }

// A command another module owns, reached through the handler it put in the command table;
// the store answers as for a key it does not know while that module is not in the program.
bool run_owned_command(command_handler handler) {
  if (!handler) return false;
  handler();
  return true;
}

void refuse_key(bool in_guild) {
  print_message(in_guild ? "そのコマンドは冒険者ギルドの中では使えません。" : "そのコマンドは店の中では使えません。");
}

void draw_hints(bool in_guild) {
  // No row is cleared here, so the caller must wipe the command rows first or old hints stay
  // visible.
  put_text(" ESC) 建物から出る", ROW_HINTS, 0);
  if (!store_service_view && current_store->stock_count > STORE_PAGE_LINES)
    put_text(" スペース) 次ページ.", ROW_HINTS + 1, 0);
  if (in_guild) {
    if (!store_service_view) {
      put_text(" g) クエストを受ける(get)", ROW_HINTS, 29);
      if (store_has_services) put_text(" v) サービスを表示する", ROW_HINTS, 56);
    } else {
      put_text(" g) サービスを利用する", ROW_HINTS, 27);
      put_text(" v) クエストを確認する", ROW_HINTS, 56);
    }
    return;
  }
  if (store_service_view) {
    put_text(" g) サービスを利用する", ROW_HINTS, 27);
    put_text(" v) アイテムを表示する", ROW_HINTS, 56);
    return;
  }
  if (in_home()) {
    put_text(" g) アイテムを取る(get)", ROW_HINTS, 29);
    put_text(" d) アイテムを置く(drop)", ROW_HINTS + 1, 29);
  } else {
    put_text(" p) 買う(purchase)", ROW_HINTS, 29);
    put_text(" s) 売る(sell)", ROW_HINTS + 1, 29);
  }
  // Both hints use column 56, so a store with services hides the examine hint while its key still
  // works.
  if (store_has_services) {
    put_text(" v) サービスを表示する", ROW_HINTS, 56);
  } else {
    put_text(is_option_on(OPT_ROGUE_LIKE_COMMANDS) ? " x) アイテムを調べる" : " l) アイテムを調べる", ROW_HINTS, 56);
  }
}

// Space: the next page, wrapping to the first (the home without powerup_home has two).
void next_page() {
  const int count = current_store->stock_count;
  if (count <= STORE_PAGE_LINES) {
    print_message("これで全部です。");
    return;
  }
  store_first_shown_entry += STORE_PAGE_LINES;
  const bool two_pages = in_home() && !is_option_on(OPT_POWERUP_HOME);
  // If a page held 12 lines, 30 entries would start pages at 0, 12 and 24, and 36 would wrap to 0;
  // the limited home wraps at 24 however much is stored.
  if (store_first_shown_entry >= count || (two_pages && store_first_shown_entry >= 2 * STORE_PAGE_LINES))
    store_first_shown_entry = 0;
  draw_store_page();
}

// '-': the previous page, wrapping to the last.
void previous_page() {
  const int count = current_store->stock_count;
  if (count <= STORE_PAGE_LINES) {
    print_message("これで全部です。");
    return;
  }
  store_first_shown_entry -= STORE_PAGE_LINES;
  // Start of the last page that has entries: with 12 lines, 30 entries give 24, and exactly 24
  // give 12 rather than an empty page.
  if (store_first_shown_entry < 0) store_first_shown_entry = (count - 1) / STORE_PAGE_LINES * STORE_PAGE_LINES;
  // In the limited home the last reachable page is the second, to match next_page.
  if (in_home() && !is_option_on(OPT_POWERUP_HOME) && store_first_shown_entry > STORE_PAGE_LINES)
    store_first_shown_entry = STORE_PAGE_LINES;
  draw_store_page();
}

// The overflow slot during a visit: out of a store, into the home while it has room.
void handle_pack_overflow() {
  object_record &o = inventory_slots[SLOT_OVERFLOW];
  if (!o.kind) return;
  // Leaving is only requested here; the object stays in the overflow slot.
  if (!in_home()) {
    print_message("ザックからアイテムがあふれそうなので、あわてて店から出た...");
    store_leave_requested = 1;
    return;
  }
  if (!store_has_room_for(&o)) {
    print_message("ザックからアイテムがあふれそうなので、あわてて家から出た...");
    store_leave_requested = 1;
    return;
  }
  print_message("ザックからアイテムがあふれてしまった！");
  char name[OBJECT_NAME_SIZE];
  build_object_name(name, sizeof name, &o, true, OBJECT_NAME_FULL);
  print_message_format("%sが落ちた。(%c)", name, inventory_index_to_letter(SLOT_OVERFLOW));
  // The slot is emptied next and o refers to it, so the copy is what goes into the home.
  object_record dropped = o;
  change_inventory_quantity(SLOT_OVERFLOW, -dropped.number);
  remove_empty_inventory_item(SLOT_OVERFLOW);
  process_pending_updates();
  add_to_home(&dropped);
  draw_store_page();
}

}  // namespace

void visit_store() {
  const int code = grid_terrain[player->row][player->col];
  if (code < TERRAIN_SHOP_FIRST || code > TERRAIN_SHOP_LAST) {
    print_message("ここには店がありません。");
    return;
  }
  // Shop terrains are numbered in store order, so the offset from the first is the index into
  // store_array.
  const int store = code - TERRAIN_SHOP_FIRST;
  // The turn stored in closed_until still counts as closed.
  if (is_option_on(OPT_ADULT_NO_STORES) || store_array[store].closed_until >= game_turn || store == STORE_GUILD) {
    print_message("ドアに鍵がかかっている。");
    return;
  }

  clear_player_view();
  // Raised for the whole visit and lowered on leaving; a return added in between would leave it
  // unbalanced.
  screen_cover_count++;
  player->command_argument = 0;
  player->command_repeat = 0;
  player->queued_command_key = 0;
  // These settings must precede the first drawing, which reads the selected store, the page
  // position and the service view.
  store_has_services = store_offers_services(store);
  select_store(store);
  store_first_shown_entry = 0;
  store_service_view = 0;
  redraw_store_screen();
  store_leave_requested = 0;

  const bool in_guild = store == STORE_GUILD;
  for (;;) {
    print_line("", 1, 0);
    // Kept so that a command which changes the shown charisma, such as a change of equipment, is
    // followed by a full redraw.
    const int charisma = player->stat_shown[STAT_CHR];
    clear_rows_from(ROW_COMMAND);
    draw_hints(in_guild);
    put_text("コマンド: ", ROW_COMMAND, 0);
    read_command(true);
    do_store_command(in_guild);
    process_notice_flags();
    process_pending_updates();

    handle_pack_overflow();
    if (player->stat_shown[STAT_CHR] != charisma) redraw_store_screen();
    // An insult during a haggle can shut the store without a leave request, so both are tested.
    if (current_store->closed_until >= game_turn || store_leave_requested) break;
  }

  // The visit costs this once, however many commands were run.
  player->energy_used = 100;
  // A key still queued was meant for the store and must not run outside.
  player->queued_command_key = 0;
  player->item_list_shown = 0;
  // Flushed before the screen is cleared, or the last messages could be lost.
  flush_pending_message();
  screen_cover_count--;
  clear_term();
  player->pending_update_flags |= update_monsters | update_view;
  player->pending_redraw_flags |= redraw_status_row | redraw_sidebar | redraw_map;
  player->pending_window_flags |= window_level_map;
}

// Runs the key that read_command left in command_key. Keys with no use in the guild are refused
// with a message, while space, d and l pressed in the service view do nothing and say nothing.
void do_store_command(bool in_guild) {
  record_command_for_repeat();
  const int key = player->command_key;
  command_handler_table &h = command_handlers;
  bool known = true;
  switch (key) {
    case KEY_ESCAPE: store_leave_requested = 1; break;
    case '\r':
    case '\n': break;
    case ' ':
      if (in_guild) known = false;
      else if (!store_service_view) next_page();
      break;
    case '-':
      if (in_guild) known = false;
      else previous_page();
      break;
    case 'g':
      if (store_service_view) choose_and_perform_store_service();
      else if (in_guild) choose_guild_quest();
      else purchase_or_take_from_store();
      break;
    case 'd':
      if (in_guild) known = false;
      else if (!store_service_view) sell_or_drop_into_store();
      break;
    case 'l':
      if (in_guild) known = false;
      else if (!store_service_view) examine_store_entry();
      break;
    case 'v':
    case 'V':
      // Without services the flag copied is zero, so the key leaves the stock view in place.
      store_service_view = store_service_view ? 0 : store_has_services;
      cmd_redraw_everything();
      redraw_store_screen();
      break;
    case KEY_CTRL_R: redraw_store_screen(); break;
    case '=':
      cmd_options_menu();
      cmd_redraw_everything();
      redraw_store_screen();
      break;
    case 'i': cmd_show_pack(); break;
    case 'e': cmd_show_equipment(); break;
    case 'w': cmd_wield(); break;
    case 't': cmd_take_off(); break;
    case 'k': cmd_destroy(); break;
    case 'I': cmd_examine(); break;
    case '{': cmd_inscribe(); break;
    case '}': cmd_uninscribe(); break;
    case 'b': known = run_owned_command(h.browse_book); break;
    case 'C': cmd_show_character_sheet(); break;
    case '?': cmd_help(); break;
    case '/': known = run_owned_command(h.query_symbol); break;
    case ':': cmd_take_note(); break;
    case '"': cmd_enter_pref_command(); break;
    case '%': cmd_visuals_menu(); break;
    case '&': cmd_color_menu(); break;
    case '@': cmd_macro_menu(); break;
    case '(': cmd_load_screen_dump(); break;
    case ')': cmd_save_screen_html(); break;
    case '!': call_term_user_hook(0); break;
    case '|':
    case '~': known = run_owned_command(h.knowledge_menu); break;
    case KEY_CTRL_E: swap_pack_equipment_windows(); break;
    case KEY_CTRL_O: cmd_show_last_message(); break;
    case KEY_CTRL_P: cmd_browse_message_history(); break;
    default: known = false; break;
  }
  if (!known) refuse_key(in_guild);
}
