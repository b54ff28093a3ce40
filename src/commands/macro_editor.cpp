// The macro and keymap editor and the macro and keymap dumps.
#include "commands/macro_editor.h"

#include <cstdio>
#include <cstring>

#include "commands/message_commands.h"
#include "commands/pref_dump.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "support/memory.h"
#include "terminal/term.h"

namespace {

constexpr int ENCODED_SIZE = 4096;  // key text of a full action buffer

const char invalid_key_text[] = "無効なキーです！";

// The key set the keymap commands work on.
int active_keymap_set() { return option_on(OPTION_ROGUE_LIKE_COMMANDS) ? 1 : 0; }

// Writes keys as key text at the cursor.
void echo_key_text(const char *keys) {
  char text[ENCODED_SIZE];
  key_sequence_to_text(text, sizeof text, keys);
  add_term_text(-1, 1, text);
}

// The action buffer as key text on row 22.
void show_action_buffer() {
  char text[ENCODED_SIZE];
  key_sequence_to_text(text, sizeof text, macro_action_buffer);
  print_line(text, 22, 0);
}

// Edits the action buffer as key text on row 22; on Return it is decoded back into the buffer.
bool edit_action_buffer() {
  char text[ENCODED_SIZE];
  key_sequence_to_text(text, sizeof text, macro_action_buffer);
  move_cursor(22, 0);
  if (!edit_text_line(text, 80)) return false;
  text_to_key_sequence(macro_action_buffer, sizeof macro_action_buffer, text);
  return true;
}

// Asks for the dump file name under the command line and runs the dump.
void dump_to_file(const char *command, int (*dump)(const char *), const char *done) {
  print_line(command, 16, 0);
  char name[81];
  if (!ask_pref_dump_name(18, name, sizeof name)) return;
  print_message(dump(name) == 0 ? done : "失敗!");
}

// Shows the command line and the trigger prompt, and reads a trigger.
void ask_trigger(const char *command, char *trigger) {
  print_line(command, 16, 0);
  print_line("トリガーキー: ", 18, 0);
  read_macro_trigger_keys(trigger);
}

// Shows the command line and the key prompt, and reads one key.
int ask_keymap_key(const char *command) {
  print_line(command, 16, 0);
  print_line("押すキー: ", 18, 0);
  char key[2];
  read_keymap_key(key);
  return static_cast<uint8_t>(key[0]);
}

}  // namespace

int append_macro_dump(const char *name) {
  std::FILE *file = open_pref_dump(name, pref_dump_marks[DUMP_MACROS]);
  if (!file) return -1;
  write_pref_dump_header(file, pref_dump_marks[DUMP_MACROS]);
  std::fputs("\n\n# 自動マクロセーブ\n\n", file);
  char text[ENCODED_SIZE];
  for (int i = 0; i < macro_table.count; i++) {
    std::fprintf(file, "# マクロ '%d'\n\n", i);
    key_sequence_to_text(text, sizeof text, macro_table.actions[i]);
    std::fprintf(file, "A:%s\n", text);
    key_sequence_to_text(text, sizeof text, macro_table.patterns[i]);
    std::fprintf(file, "P:%s\n\n\n", text);
  }
  std::fputs("\n\n\n\n", file);
  write_pref_dump_footer(file, pref_dump_marks[DUMP_MACROS]);
  return close_pref_dump(file);
}

int append_keymap_dump(const char *name) {
  std::FILE *file = open_pref_dump(name, pref_dump_marks[DUMP_KEYMAPS]);
  if (!file) return -1;
  write_pref_dump_header(file, pref_dump_marks[DUMP_KEYMAPS]);
  std::fputs("\n\n# 自動キー配置セーブ\n\n", file);
  const int set = active_keymap_set();
  char text[ENCODED_SIZE];
  // Key 0 cannot be written as key text (nor typed), so it is never dumped.
  for (int key = 1; key < 256; key++) {
    const char *action = keymap_table.actions[set][key];
    if (!action || !action[0]) continue;
    key_sequence_to_text(text, sizeof text, action);
    std::fprintf(file, "A:%s\n", text);
    const char single[2] = {static_cast<char>(key), 0};
    key_sequence_to_text(text, sizeof text, single);
    std::fprintf(file, "C:%d:%s\n\n", set, text);
  }
  std::fputs("\n\n\n", file);
  write_pref_dump_footer(file, pref_dump_marks[DUMP_KEYMAPS]);
  return close_pref_dump(file);
}

void read_macro_trigger_keys(char *buffer) {
  request_key_flush();
  key_raw_mode = true;
  int key = read_key();
  int length = 0;
  // A trigger may be a whole special-key sequence: take keys until none is left.
  while (key != 0 && length < MACRO_ACTION_BUFFER_SIZE - 1) {
    buffer[length++] = static_cast<char>(key);
    key_raw_mode = true;
    key_scan_mode = true;
    key = read_key();
  }
  buffer[length] = 0;
  request_key_flush();
  echo_key_text(buffer);
}

void read_keymap_key(char *buffer) {
  request_key_flush();
  buffer[0] = static_cast<char>(read_key());
  buffer[1] = 0;
  echo_key_text(buffer);
  request_key_flush();
}

void cmd_macro_menu() {
  static const char *const items[] = {
      "(1) ユーザー設定ファイルのロード", "(2) ファイルにマクロを追加", "(3) マクロの確認",
      "(4) マクロの作成",                 "(5) マクロの削除",           "(6) ファイルにキー配置を追加",
      "(7) キー配置の確認",               "(8) キー配置の作成",         "(9) キー配置の削除",
      "(0) マクロ行動の入力",
  };
  save_screen();
  for (;;) {
    clear_term();
    put_text("[ マクロの設定 ]", 2, 0);
    for (int i = 0; i < 10; i++) put_text(items[i], 4 + i, 5);
    put_text("コマンド:", 16, 0);
    put_text("(あるなら)現在のマクロ行動が下に表示されています:", 20, 0);
    show_action_buffer();
    move_cursor(16, 10);

    const int key = read_key();
    if (key == KEY_ESCAPE) break;

    char trigger[MACRO_ACTION_BUFFER_SIZE];
    const int set = active_keymap_set();
    switch (key) {
      case '0':
        print_line("コマンド: マクロ行動の入力", 16, 0);
        edit_action_buffer();
        break;
      case '1':
        prompt_load_pref_file(16);
        break;
      case '2':
        dump_to_file("コマンド: マクロをファイルに追加する", append_macro_dump, "マクロを追加しました。");
        break;
      case '3': {
        ask_trigger("コマンド: マクロの確認", trigger);
        const int index = find_macro_exact(trigger);
        if (index < 0) {
          print_message("そのキーにはマクロは定義されていません。");
        } else {
          copy_text_bounded(macro_action_buffer, macro_table.actions[index], sizeof macro_action_buffer);
          show_action_buffer();
          print_message("マクロを確認しました。");
        }
        break;
      }
      case '4':
        ask_trigger("コマンド: マクロの作成", trigger);
        clear_rows_from(20);
        print_line("マクロ行動: ", 20, 0);
        if (edit_action_buffer())
          print_message(add_macro(trigger, macro_action_buffer) == 0 ? "マクロを追加しました。" : "失敗!");
        break;
      case '5':
        // A macro whose action is its own trigger does nothing: that is how one is removed.
        ask_trigger("コマンド: マクロの削除", trigger);
        print_message(add_macro(trigger, trigger) == 0 ? "マクロを削除しました。" : "失敗!");
        break;
      case '6':
        dump_to_file("コマンド: キー配置をファイルに追加する", append_keymap_dump, "キー配置を追加しました。");
        break;
      case '7': {
        const int k = ask_keymap_key("コマンド: キー配置の確認");
        const char *action = keymap_table.actions[set][k];
        if (!action) {
          print_message("キー配置は定義されていません。");
        } else {
          copy_text_bounded(macro_action_buffer, action, sizeof macro_action_buffer);
          show_action_buffer();
          print_message("キー配置を確認しました。");
        }
        break;
      }
      case '8': {
        const int k = ask_keymap_key("コマンド: キー配置の作成");
        clear_rows_from(20);
        print_line("行動: ", 20, 0);
        if (edit_action_buffer()) {
          set_keymap_action(set, k, macro_action_buffer);
          print_message("キー配置を追加しました。");
        }
        break;
      }
      case '9': {
        const int k = ask_keymap_key("コマンド: キー配置の削除");
        set_keymap_action(set, k, nullptr);
        print_message("キー配置を削除しました。");
        break;
      }
      default:
        ring_bell_and_flush(invalid_key_text);
        break;
    }
    flush_pending_message();
  }
  restore_screen();
}
