// The command key table and the dispatcher's own commands (wizard mode, save and quit, the
// terminal's user hook), with the confirmations of wizard mode and of debug commands.
#include "game/command_dispatch.h"

#include "data/player_records.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "player/options.h"
#include "player/player.h"
#include "terminal/term.h"

command_handler_table command_handlers;

const char *const unknown_command_hint = " '?' でヘルプが表示されます。";

namespace {

constexpr int KEY_TABLE_SIZE = 127;  // command keys 1..126
constexpr int TVAL_MAGIC_BOOK = 90;
constexpr int TVAL_PRAYER_BOOK = 91;

constexpr int ctrl(char letter) { return letter - '@'; }

// What a key of the table does.
enum key_action_kind : unsigned char {
  KEY_HINT,           // no command: the help hint
  KEY_SILENT,         // nothing at all
  KEY_HANDLER,        // the handler in a slot
  KEY_DEBUG,          // ^A: the debug command after its confirmation
  KEY_WIZARD,         // ^W: wizard mode on or off
  KEY_SAVE_AND_QUIT,  // ^X
  KEY_USER_HOOK,      // '!': the main terminal's user hook
  KEY_OPTIONS,        // '=': the options menu, then a full redraw
  KEY_CAST,           // 'm'
  KEY_PRAY,           // 'p'
};

struct key_action {
  key_action_kind kind = KEY_HINT;
  command_handler command_handler_table::*slot = nullptr;
};

using slot_pointer = command_handler command_handler_table::*;

struct key_table {
  key_action actions[KEY_TABLE_SIZE];

  constexpr void handler(int key, slot_pointer slot) { actions[key] = {KEY_HANDLER, slot}; }
  constexpr void special(int key, key_action_kind kind) { actions[key] = {kind, nullptr}; }

  constexpr key_table() {
    special(ctrl('A'), KEY_DEBUG);
    handler(ctrl('E'), &command_handler_table::swap_pack_equipment_windows);
    handler(ctrl('F'), &command_handler_table::report_level_feeling);
    special(ctrl('G'), KEY_SILENT);
    special(ctrl('J'), KEY_SILENT);
    special(ctrl('M'), KEY_SILENT);
    handler(ctrl('O'), &command_handler_table::show_last_message);
    handler(ctrl('P'), &command_handler_table::browse_message_history);
    handler(ctrl('Q'), &command_handler_table::report_quest);
    handler(ctrl('R'), &command_handler_table::redraw_everything);
    handler(ctrl('S'), &command_handler_table::save_game);
    special(ctrl('W'), KEY_WIZARD);
    special(ctrl('X'), KEY_SAVE_AND_QUIT);
    special(27, KEY_SILENT);
    special(' ', KEY_SILENT);

    special('!', KEY_USER_HOOK);
    handler('"', &command_handler_table::enter_pref_command);
    handler('%', &command_handler_table::visuals_menu);
    handler('&', &command_handler_table::color_menu);
    handler('(', &command_handler_table::load_screen_dump);
    handler(')', &command_handler_table::save_screen_html);
    handler('*', &command_handler_table::target);
    handler('+', &command_handler_table::alter_grid);
    handler(',', &command_handler_table::hold);
    handler('-', &command_handler_table::jump);
    handler('.', &command_handler_table::run);
    handler('/', &command_handler_table::query_symbol);
    handler(':', &command_handler_table::take_note);
    handler(';', &command_handler_table::walk);
    handler('<', &command_handler_table::go_up_stairs);
    special('=', KEY_OPTIONS);
    handler('>', &command_handler_table::go_down_stairs);
    handler('?', &command_handler_table::help);
    handler('@', &command_handler_table::macro_menu);

    handler('A', &command_handler_table::activate);
    handler('B', &command_handler_table::bash);
    handler('C', &command_handler_table::show_character_sheet);
    handler('D', &command_handler_table::disarm);
    handler('E', &command_handler_table::eat);
    handler('F', &command_handler_table::refuel_light);
    handler('G', &command_handler_table::study);
    handler('I', &command_handler_table::examine);
    handler('L', &command_handler_table::locate_map);
    handler('M', &command_handler_table::show_reduced_map);
    handler('O', &command_handler_table::set_monster_trap);
    handler('P', &command_handler_table::steal);
    handler('Q', &command_handler_table::end_character);
    handler('R', &command_handler_table::rest);
    handler('S', &command_handler_table::toggle_search_mode);
    handler('T', &command_handler_table::tunnel);
    handler('V', &command_handler_table::show_version);
    handler(']', &command_handler_table::pickup);
    handler('_', &command_handler_table::enter_store);

    handler('a', &command_handler_table::aim_wand);
    handler('b', &command_handler_table::browse_book);
    handler('c', &command_handler_table::close);
    handler('d', &command_handler_table::drop);
    handler('e', &command_handler_table::show_equipment);
    handler('f', &command_handler_table::fire);
    handler('g', &command_handler_table::stay);
    handler('i', &command_handler_table::show_pack);
    handler('j', &command_handler_table::spike);
    handler('k', &command_handler_table::destroy);
    handler('l', &command_handler_table::look);
    special('m', KEY_CAST);
    handler('o', &command_handler_table::open);
    special('p', KEY_PRAY);
    handler('q', &command_handler_table::quaff);
    handler('r', &command_handler_table::read_scroll);
    handler('s', &command_handler_table::search);
    handler('t', &command_handler_table::take_off);
    handler('u', &command_handler_table::use_staff);
    handler('v', &command_handler_table::throw_object);
    handler('w', &command_handler_table::wield);
    handler('z', &command_handler_table::zap_rod);
    handler('{', &command_handler_table::inscribe);
    handler('}', &command_handler_table::uninscribe);
    handler('|', &command_handler_table::knowledge_menu);
    handler('~', &command_handler_table::knowledge_menu);
  }
};

constexpr key_table command_keys;

// The help hint on the top line, in place of whatever stood there.
void show_unknown_command_hint() { print_line(unknown_command_hint, 0, 0); }

// Runs a handler slot, or shows the hint when its command is not in the program.
void run_slot(slot_pointer slot) {
  command_handler handler = command_handlers.*slot;
  if (handler) {
    handler();
  } else {
    show_unknown_command_hint();
  }
}

// The spell-book tval of the player's class (0 for a class without spells).
int class_book_tval() {
  if (!p_class_array) return 0;
  return p_class_array[player->player_class].spell_book;
}

// ^W: leaves wizard mode, or enters it after the confirmation. The title and the monsters'
// visibility are redrawn either way.
void toggle_wizard_mode() {
  if (player->wizard) {
    player->wizard = 0;
    print_message("ウィザードモード解除。");
  } else if (confirm_wizard_mode()) {
    player->wizard = 1;
    print_message("ウィザードモード突入。");
  }
  player->pending_update_flags |= update_monsters;
  player->pending_redraw_flags |= redraw_title;
}

}  // namespace

bool confirm_wizard_mode() {
  if (is_option_on(OPT_VERIFY_SPECIAL) && !(player->noscore_bits & NOSCORE_WIZARD) &&
      !player->is_dead) {
    print_message("あなたは今ウィザードモードに入ろうとしています！ウィザード");
    print_message("モードは一種のインチキであり、入るとスコアが記録されません！");
    flush_pending_message();
    if (!ask_yes_no("本当にウィザードモードに入りたいのですか? ")) return false;
  }
  player->noscore_bits |= NOSCORE_WIZARD;
  return true;
}

bool confirm_debug_commands() {
  if (is_option_on(OPT_VERIFY_SPECIAL) && !(player->noscore_bits & NOSCORE_DEBUG)) {
    print_message("あなたは今、危険かつサポート対象外のデバッグコマンドを使おうとし");
    print_message("ています。あなたのマシンやセーブファイルが破壊される可能性あり！");
    flush_pending_message();
    if (!ask_yes_no("本当にデバッグコマンドを使用したいのですか? ")) return false;
  }
  player->noscore_bits |= NOSCORE_DEBUG;
  return true;
}

void dispatch_command() {
  record_command_for_repeat();
  int key = player->command_key;
  if (key < 1 || key >= KEY_TABLE_SIZE) {
    show_unknown_command_hint();
    return;
  }
  const key_action &action = command_keys.actions[key];
  switch (action.kind) {
    case KEY_HINT:
      show_unknown_command_hint();
      break;
    case KEY_SILENT:
      break;
    case KEY_HANDLER:
      run_slot(action.slot);
      break;
    case KEY_DEBUG:
      // A program without the debug commands asks nothing and marks nothing.
      if (!command_handlers.debug_command) {
        show_unknown_command_hint();
      } else if (confirm_debug_commands()) {
        command_handlers.debug_command();
      }
      break;
    case KEY_WIZARD:
      toggle_wizard_mode();
      break;
    case KEY_SAVE_AND_QUIT:
      player->playing = 0;
      player->leaving = 1;
      break;
    case KEY_USER_HOOK:
      call_term_user_hook(0);
      break;
    case KEY_OPTIONS:
      if (!command_handlers.options_menu) {
        show_unknown_command_hint();
        break;
      }
      command_handlers.options_menu();
      if (command_handlers.redraw_everything) command_handlers.redraw_everything();
      break;
    case KEY_CAST:
      // A class of prayer books prays instead; the key is rewritten so that repeating and
      // keymaps see the command that ran.
      if (class_book_tval() == TVAL_PRAYER_BOOK) {
        player->command_key = 'p';
        run_slot(&command_handler_table::pray);
      } else {
        run_slot(&command_handler_table::cast_spell);
      }
      break;
    case KEY_PRAY:
      if (class_book_tval() == TVAL_MAGIC_BOOK) {
        player->command_key = 'm';
        run_slot(&command_handler_table::cast_spell);
      } else {
        run_slot(&command_handler_table::pray);
      }
      break;
  }
}
