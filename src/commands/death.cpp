// Retirement, the death sequence, the tombstone, the winner's screen and bones files.
#include "commands/death.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "commands/character_sheet.h"
#include "commands/message_commands.h"
#include "commands/notes.h"
#include "commands/scores.h"
#include "data/library_paths.h"
#include "data/player_records.h"
#include "interface/keys.h"
#include "interface/pref_file.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "monsters/player_ghost.h"
#include "objects/inventory_list.h"
#include "objects/item_prompt.h"
#include "objects/object.h"
#include "objects/object_info.h"
#include "objects/object_name.h"
#include "objects/object_value.h"
#include "player/options.h"
#include "player/player.h"
#include "savefile/savefile.h"
#include "support/files.h"
#include "support/format.h"
#include "support/memory.h"
#include "support/random.h"
#include "terminal/term.h"
#include "town/store.h"

namespace {

constexpr uint8_t WHITE = 1;
// This text and the next are also markers: they are written into died_from and later compared by
// show_tombstone, so writer and reader must share the same constants.
constexpr const char *given_up = "途中終了";
constexpr const char *ripe_old_age = "Ripe Old Age";
constexpr int BONES_TRIES = 10;
constexpr int TOMBSTONE_COLUMN = 11;
constexpr int HOME_PAGE_SIZE = 12;
constexpr int WINNER_GOLD = 10000000;
constexpr int NAME_MODE_FULL = 3;

bool cause_is(const char *text) { return std::strcmp(player->died_from, text) == 0; }

// The text centred in a field of 31 columns at the tombstone's column (lengths in bytes; a
// text too long for the field gets no blanks around it).
void put_centred(const char *text, int row) {
  const int length = static_cast<int>(std::strlen(text));
  // The blanks make up 31 columns and also wipe the picture beneath. Length 10 gets 10 before and
  // 11 after; length 11 gets 10 on each side.
  const int before = std::max(0, 15 - length / 2);
  const int after = std::max(0, 16 - length + length / 2);
  const std::string line = std::string(before, ' ') + text + std::string(after, ' ');
  put_text(line.c_str(), row, TOMBSTONE_COLUMN);
}

// The title of the character's class for its level (or of any winner or character past 50).
const char *class_title() {
  if (player->winner || player->char_level > PLAYER_MAX_LEVEL)
    return is_option_on(OPT_ENGLISH_OTHERS) ? "Magnificent" : "偉大";
  // Each title covers five levels: levels 1 to 5 give band 0, 6 to 10 band 1, and the clamp keeps
  // any other value inside the title table.
  const int band = std::clamp((player->char_level - 1) / 5, 0, CLASS_TITLE_COUNT - 1);
  return p_class_text + p_class_array[player->player_class].titles[band];
}

const char *class_name() {
  const p_class_record &cls = p_class_array[player->player_class];
  // The record holds offsets into one shared block of names, not pointers, so the base has to be
  // added.
  return p_class_names + (is_option_on(OPT_ENGLISH_OTHERS) ? cls.name_en : cls.name_jp);
}

// Shows a page, then waits for a key; false when it was Escape.
bool page_ends_with_key(const char *text) {
  put_text(text, 0, 0);
  return read_key() != KEY_ESCAPE;
}

// The equipment or the pack laid over a cleared screen, every item shown.
bool show_list_page(int16_t list_mode, void (*overlay)(), const char *title) {
  clear_term();
  player->item_list_mode = list_mode;
  // The flag is global, so it is raised only around the overlay; left set, it would make later
  // item lists show everything too.
  item_filter_show_all = 1;
  overlay();
  item_filter_show_all = 0;
  return page_ends_with_key(title);
}

// The home's stock in pages of twelve; false when the player stopped with Escape.
bool show_home_pages() {
  // store_array must exist here; show_death_info calls this only after home_has_objects has
  // answered yes.
  const store_record &home = store_array[STORE_HOME];
  // A stock of 25 makes pages of 12, 12 and 1. Letters start again from a on every page, and an
  // empty stock shows no page and returns true.
  for (int first = 0, page = 1; first < home.stock_count; first += HOME_PAGE_SIZE, page++) {
    clear_term();
    for (int k = 0; k < HOME_PAGE_SIZE && first + k < home.stock_count; k++) {
      const object_record &object = home.stock[first + k];
      char label[8], name[256];
      format_bounded(label, sizeof label, "%c) ", 'a' + k);
      put_text(label, k + 2, 4);
      build_object_name(name, sizeof name, &object, true, NAME_MODE_FULL);
      // The mask keeps the color index within 0 to 127.
      put_colored_text(tval_colors[object.tval & 0x7F], name, k + 2, 7);
    }
    char title[96];
    format_bounded(title, sizeof title, "我が家に置いてあったアイテム ( %d ページ): -続く-", page);
    if (!page_ends_with_key(title)) return false;
  }
  return true;
}

// The character dump of the death menu, to a name the player types.
void dump_character_from_menu() {
  char name[81];
  format_bounded(name, sizeof name, "%s.txt", options->base_name);
  if (!prompt_for_text("ファイルネーム: ", name, sizeof name)) return;
  // An empty name or one starting with a blank is dropped without a message.
  if (!name[0] || name[0] == ' ') return;
  save_screen();
  const bool written = write_character_dump(name) == 0;
  // The screen comes back before the result is reported, so the message appears over the menu.
  restore_screen();
  print_message(written ? "キャラクタ情報のファイルへの書き出しに成功しました。"
                        : "キャラクタ情報のファイルへの書き出しに失敗しました！");
  flush_pending_message();
}

// Runs a view of the menu on a screen of its own.
void on_saved_screen(void (*view)()) {
  save_screen();
  view();
  restore_screen();
}

}  // namespace

// Only marks the character as dead and the game as leaving; the death sequence itself is run by
// close_dead_game. Refusing any question returns before anything has changed.
void cmd_end_character() {
  request_key_flush();
  if (player->winner) {
    if (!ask_yes_no("引退しますか? ")) return;
  } else {
    if (!ask_yes_no("本当に自殺するのですか? ")) return;
    print_line("自殺の確認のため '@' を押して下さい: ", 0, 0);
    // Keys typed ahead are thrown away so that a buffered '@' cannot confirm the suicide.
    request_key_flush();
    const int key = read_key();
    print_line("", 0, 0);
    if (key != '@') return;
  }
  player->is_dead = 1;
  player->playing = 0;
  player->leaving = 1;
  copy_text_bounded(player->died_from, given_up, sizeof player->died_from);
}

void write_bones_file() {
  // No bones are left in town (level 0) or when any of the low eight noscore bits is set.
  if ((player->noscore_bits & 0xFF) || player->level_number == 0) return;
  bones_record bones{};
  copy_text_bounded(bones.name, options->character_name[0] ? options->character_name : "Anonymous",
                    sizeof bones.name);
  bones.sex = player->sex;
  bones.race = player->race;
  bones.player_class = player->player_class;
  // A number whose file exists is taken; a file that cannot be made is skipped silently.
  for (int attempt = 0; attempt < BONES_TRIES; attempt++) {
    int number = player->level_number;
    // The first try uses the death level itself. Later ones shift it by 5 minus 2d4, which is -3
    // to +3: level 10 tries 7 to 13.
    if (attempt > 0) number = player->level_number + 5 - roll_dice(2, 4);
    // Near the surface the shift can reach 0 or below, as level 1 with a roll of 8 gives -2; such
    // numbers are replaced by 1 to 4.
    if (number <= 0) number = 1 + random_below(4);
    if (create_bones_file(number, bones)) break;
  }
  clear_term();
}

void show_tombstone() {
  clear_term();
  char path[1024];
  // The picture is optional: without the directory or the file, the text lines below are still
  // drawn on the blank screen.
  if (file_dir && join_path(path, sizeof path, file_dir, "dead.txt") == 0) {
    if (std::FILE *picture = open_file_stream(path, "r")) {
      char line[1024];
      for (int row = 0; read_text_line(picture, line, sizeof line) == 0; row++) put_term_text(0, row, -1, WHITE, line);
      close_file_stream(picture);
    }
  }
  char text[160];
  put_centred(options->character_name, 6);
  put_centred(class_title(), 8);
  put_centred(class_name(), 10);
  format_bounded(text, sizeof text, "レベル: %d", player->char_level);
  put_centred(text, 11);
  format_bounded(text, sizeof text, "経験値: %d", static_cast<int>(player->exp));
  put_centred(text, 12);
  format_bounded(text, sizeof text, "所持金: %d", static_cast<int>(player->gold));
  put_centred(text, 13);
  const bool gave_up = cause_is(given_up), retired = cause_is(ripe_old_age);
  // For an ordinary death this row names the killer and the next row continues the sentence, which
  // is why those texts begin with a particle. Suicide uses a complete phrase there instead.
  put_centred(gave_up ? "自殺>" : retired ? "引退後に天寿を全う" : player->died_from, 14);
  // A retired winner has no place of death, so row 15 is left as the picture has it.
  if (!retired) {
    if (player->level_number > 0) {
      format_bounded(text, sizeof text, gave_up ? "地下 %d 階で死んだ" : "に地下 %d 階で殺された", player->level_number);
    } else {
      copy_text_bounded(text, gave_up ? "町で死んだ" : "に町で殺された", sizeof text);
    }
    put_centred(text, 15);
  }
  // The standard date text, made the same in every locale.
  std::tm local{};
  // death_time has to be set before this function is called; close_dead_game does so just
  // beforehand.
  const std::time_t when = death_time;
  localtime_r(&when, &local);
  char date[64];
  asctime_r(&local, date);
  // asctime_r writes 24 characters, a newline and a null; cutting at 24 drops the newline, which
  // would otherwise count in the centring.
  date[24] = 0;
  put_centred(date, 17);
}

// Reveals the worn and carried items and the home's stock, so that the menu's lists, sheet and
// dump show them in full.
void identify_all_on_death() {
  auto reveal = [](object_record &object) {
    // Empty inventory slots have kind 0 and must be skipped.
    if (!object.kind) return;
    mark_kind_aware(&object);
    mark_object_known(&object);
    object.state |= OBJECT_STATE_FULLY_KNOWN;
  };
  for (object_record &object : inventory_slots) reveal(object);
  if (store_array) {
    store_record &home = store_array[STORE_HOME];
    for (int i = 0; i < home.stock_count; i++) reveal(home.stock[i]);
  }
  // Bonuses are worked out again because they may depend on what is known of the equipment.
  player->pending_update_flags |= update_bonuses;
  process_pending_updates();
}

void show_death_info() {
  clear_rows_from(0);
  draw_sheet_stat_block(3, 33);
  draw_sheet_name_block();
  draw_sheet_basic_page();
  put_text("何かキーを押すとさらに情報が続きます (ESCで中断): ", 23, 0);
  // Escape on any page ends the whole tour; empty equipment, pack or home is skipped without a
  // page.
  if (read_key() == KEY_ESCAPE) return;
  if (player->equipment_count &&
      !show_list_page(ITEM_LIST_EQUIPMENT, overlay_equipment_list, "装備していたアイテム: -続く-"))
    return;
  if (player->pack_count && !show_list_page(ITEM_LIST_PACK, overlay_pack_list, "持っていたアイテム: -続く-")) return;
  if (home_has_objects()) show_home_pages();
}

void examine_items_after_death() {
  player->item_list_shown = 1;
  for (;;) {
    int item = 0;
    // The prompt comes back after each item until the player cancels it, which is the normal way
    // out.
    if (!prompt_for_item(&item, "どのアイテムを調べますか? ", "調べられるアイテムがない。",
                         ITEM_PROMPT_PACK | ITEM_PROMPT_EQUIPMENT))
      return;
    object_record *object = object_for_item(item);
    if (!object) return;
    object->state |= OBJECT_STATE_FULLY_KNOWN;
    show_object_examine_screen(object);
  }
}

void show_winner_screen() {
  // Runs after the bones file and before the save: the bones still see the real death level, while
  // the savefile, tombstone and score get the changed values.
  player->level_number = 0;
  copy_text_bounded(player->died_from, ripe_old_age, sizeof player->died_from);
  // Undoes any drained experience and levels, so the winner is recorded at the highest values
  // reached.
  player->exp = player->max_exp;
  player->char_level = player->max_char_level;
  player->gold += WINNER_GOLD;

  clear_term();
  struct {
    int row, col;
    const char *text;
  } const picture[] = {
      {1, 34, "#"},
      {2, 32, "#####"},
      {3, 34, "#"},
      {4, 28, ",,,  $$$  ,,,"},
      {5, 24, ",,=$   \"$$$$$\"   $=,,"},
      {6, 22, ",$$        $$$        $$,"},
      {7, 22, "*>         <*>         <*"},
      {8, 22, "$$         $$$         $$"},
      {9, 22, "\"$$        $$$        $$\""},
      {10, 23, "\"$$       $$$       $$\""},
      {11, 24, "*#########*#########*"},
      {12, 24, "*#########*#########*"},
      {15, 26, "Veni, Vidi, Vici!"},
      {16, 25, "来た、見た、勝った！"},
  };
  for (const auto &line : picture) put_text(line.text, line.row, line.col);
  char cheer[64];
  format_bounded(cheer, sizeof cheer, "偉大なる%s万歳！", player_sex_table[player->sex & 1].winner);
  // The mask limits the index to the first two rows of the sex table.
  put_text(cheer, 17, 22);
  request_key_flush();
  // These sizes stand if the terminal does not report its own; the wait line goes on the bottom
  // row.
  int width = 80, height = 24;
  get_term_size(&width, &height);
  wait_for_key_line(height - 1);
}

// Runs the end of a dead character in a fixed order: bones, winner's screen, save, tombstone,
// identification, score, then the menu until the player confirms leaving.
void close_dead_game() {
  write_bones_file();
  if (player->winner) show_winner_screen();
  // A failed save is reported but does not stop the sequence, so the tombstone and score still
  // follow.
  if (!save_game()) {
    print_message("セーブ失敗！");
    flush_pending_message();
  }
  death_time = std::time(nullptr);
  show_tombstone();
  // Comes after the save, so the knowledge granted here is not part of the savefile just written.
  identify_all_on_death();
  enter_score();
  // Discards keys pressed during the fatal moments, which would otherwise pick menu entries or
  // answer the exit question.
  request_key_flush();
  flush_pending_message();

  for (;;) {
    // The menu lines are drawn again on every pass, since prompts and messages may have covered
    // them.
    if (is_option_on(OPT_ADULT_TAKE_NOTES)) put_colored_text(WHITE, "['a'メモファイルにコメントを追加]", 22, 1);
    put_colored_text(WHITE, "['i'情報, 'm'メッセージ, 'f'ファイル, 'v'スコア, 'x' アイテム, or ESC]", 23, 1);
    const int key = read_key();
    switch (key) {
      case KEY_ESCAPE:
        // The only way out of the loop; answering no goes back to the menu.
        if (ask_yes_no("終了しますか？ ")) return;
        break;
      case 'a':
      case 'A':
        if (is_option_on(OPT_ADULT_TAKE_NOTES)) write_note("", player->level_number);
        break;
      case 'f':
      case 'F':
        dump_character_from_menu();
        break;
      case 'i':
      case 'I':
        on_saved_screen(show_death_info);
        break;
      case 'm':
      case 'M':
        on_saved_screen(cmd_browse_message_history);
        break;
      case 'v':
      case 'V':
        on_saved_screen(show_scores_after_death);
        break;
      case 'x':
      case 'X':
        // The lambda captures nothing, so it converts to the plain function pointer that
        // on_saved_screen takes. The clear is needed because the examine loop does not clear the
        // screen itself.
        on_saved_screen([] {
          clear_term();
          examine_items_after_death();
        });
        break;
      default:
        break;
    }
  }
}
