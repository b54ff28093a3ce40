// The options menu, the option pages, the window-flag editor and the options dump.
#include "commands/options_menu.h"

#include <cstdio>
#include <cstring>

#include "commands/directions.h"
#include "commands/message_commands.h"
#include "commands/pref_dump.h"
#include "commands/text_viewer.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "player/options.h"
#include "player/player.h"
#include "support/format.h"
#include "support/memory.h"
#include "terminal/term.h"
#include "town/squelch_menus.h"

namespace {

// Each screen here redraws itself, reads one key, applies the change to the live settings at once
// and loops until the player leaves, so there is no step that confirms or undoes a change.
// cmd_options_menu is the root: one key leads to an option page, the window-flag grid, a digit
// editor, a pref file prompt or the dump, and control then returns to its loop. The screens share
// their state through set_option, is_option_on and the options record. append_options_dump turns
// that same state into pref-file lines, using the block functions of the pref dump module.
constexpr uint8_t COLOR_WHITE = 1;
constexpr uint8_t COLOR_LIGHT_BLUE = 14;
const char invalid_key_text[] = "無効なキーです！";

// Reads a digit setting on rows 21-22 until Escape.
void edit_digit_setting(const char *command, const char *prompt, uint8_t *value, bool percent) {
  print_line(command, 20, 0);
  for (;;) {
    // The stored digit is scaled only for display: a warning level of 3 reads as 30%, and a delay
    // factor of 5 reads as 5 * 5 = 25 milliseconds.
    if (percent)
      print_line(format_to_static("現在の低ヒットポイント警告: %2d%%", *value * 10), 22, 0);
    else
      print_line(format_to_static("現在のウェイト: %d (%dミリ秒)", *value, *value * *value), 22, 0);
    print_line(prompt, 21, 0);
    move_cursor(21, static_cast<int>(std::strlen(prompt)));
    const int key = read_key();
    if (key == KEY_ESCAPE) break;
    if (key >= '0' && key <= '9')
      *value = static_cast<uint8_t>(key - '0');
    else
      ring_bell_and_flush(invalid_key_text);
  }
}

}  // namespace

// Score options are only set here, never cleared, so turning a cheat option off later leaves its
// mark in place. Calling this again is harmless.
void mark_score_for_cheat_options() {
  for (int n = OPTION_CHEAT_FIRST; n < OPTION_ADULT_FIRST; n++)
    if (is_option_on(n)) set_option(n + 64, true);
}

// The used slots of the page are first packed into entries, so the cursor counts only options that
// exist and may differ from the slot number in option_pages. The page number is used as an index
// without a check and must be valid.
void show_option_page(int page, const char *title) {
  int entries[OPTION_PAGE_SIZE];
  int count = 0;
  for (int i = 0; i < OPTION_PAGE_SIZE; i++)
    if (option_pages[page][i] != OPTION_PAGE_EMPTY) entries[count++] = option_pages[page][i];
  // An empty page must return here, because the cursor arithmetic below takes a remainder by count
  // and entries[cursor] needs at least one entry.
  if (count == 0) return;

  int cursor = 0;
  for (;;) {
    clear_term();
    print_line(format_to_static("%s (リターンで次へ, y/n でセット, ESC で決定, ? でヘルプ) ", title), 0, 0);
    // Page numbers start at 0, so this is the page behind menu key 7. Options are drawn from row 2
    // down, which leaves rows 2 to 10, nine entries, above the warning.
    if (page == 6) {
      put_text("                                 <<  注意  >>", 11, 0);
      put_text("      詐欺オプションを一度でも設定すると、スコア記録が残らなくなります！", 12, 0);
      put_text("      後に解除してもダメですので、勝利者を目指す方はここのオプションはい", 13, 0);
      put_text("      じらないようにして下さい。", 14, 0);
    }
    for (int j = 0; j < count; j++) {
      const int n = entries[j];
      put_colored_text(j == cursor ? COLOR_LIGHT_BLUE : COLOR_WHITE,
                       format_to_static("%-48s: %s  (%s)", option_descriptions[n],
                                        is_option_on(n) ? "Yes" : "No ", option_names[n]),
                       j + 2, 0);
    }
    move_cursor(cursor + 2, 50);

    int key = read_key();
    const int direction = key_to_direction(key);
    // The four straight directions become keypad digits, so one switch serves every movement key.
    // Diagonals keep their original key, which lets letters such as y and n reach their own cases.
    if (direction == 2 || direction == 4 || direction == 6 || direction == 8) key = '0' + direction;
    const int n = entries[cursor];
    switch (key) {
      case KEY_ESCAPE:
        // Escape is the sole way out of the loop, so marking the score here covers each visit to a
        // page that has options.
        mark_score_for_cheat_options();
        return;
      case '-': case '8':
        // Adding count keeps the remainder from going negative: with 5 entries, moving up from 0
        // gives (0 + 5 - 1) % 5 = 4.
        cursor = (cursor + count - 1) % count;
        break;
      case '4': case 'n':
        // Setting no or yes also moves on to the next entry, so a page can be answered in one run;
        // the toggle below stays where it is.
        set_option(n, false);
        cursor = (cursor + 1) % count;
        break;
      case '5': case 't':
        set_option(n, !is_option_on(n));
        break;
      case '6': case 'y':
        set_option(n, true);
        cursor = (cursor + 1) % count;
        break;
      case '\r': case '\n': case ' ': case '2':
        cursor = (cursor + 1) % count;
        break;
      case '?':
        show_text_file(format_to_static("options.txt#%s", option_names[n]), nullptr, 0, 0);
        break;
      default:
        ring_bell_and_flush(invalid_key_text);
        break;
    }
  }
}

// Column x is a terminal and row y a bit of that terminal's flag word. Changes go straight into
// options->window_flags; the copy taken on entry serves only to tell afterwards which terminals
// differ, so Escape and q both keep the changes.
void edit_window_flags() {
  uint32_t old_flags[OPTION_TERM_COUNT];
  std::memcpy(old_flags, options->window_flags, sizeof old_flags);
  int x = 0, y = 0;
  clear_term();
  for (;;) {
    print_line("ウィンドウ・フラグ (<方向>で移動, tでチェンジ, ESC)", 0, 0);
    for (int i = 0; i < OPTION_TERM_COUNT; i++) {
      // Centers the name on its column: a name of 8 bytes for terminal 2 starts at 35 + 10 - 4 =
      // 41. Odd terminals go one row lower, which gives neighbouring names ten columns instead of
      // five.
      const int col = 35 + 5 * i - static_cast<int>(std::strlen(term_names[i])) / 2;
      put_colored_text(i == x ? COLOR_LIGHT_BLUE : COLOR_WHITE, term_names[i], 2 + (i & 1), col);
    }
    for (int j = 0; j < 16; j++) {
      // A bit without a name still gets its row, so that row j always stands for bit j.
      const char *name = window_flag_names[j] ? window_flag_names[j] : "(未使用)";
      put_colored_text(j == y ? COLOR_LIGHT_BLUE : COLOR_WHITE, name, 5 + j, 0);
      for (int t = 0; t < OPTION_TERM_COUNT; t++) {
        const bool on = (options->window_flags[t] >> j) & 1;
        put_colored_text(t == x && j == y ? COLOR_LIGHT_BLUE : COLOR_WHITE, on ? "X" : ".", 5 + j, 35 + 5 * t);
      }
    }
    move_cursor(5 + y, 35 + 5 * x);

    const int key = read_key();
    if (key == KEY_ESCAPE || key == 'q') break;
    if (key == '5' || key == 't') {
      if (x == 0)
        ring_bell_and_flush("メイン・ウィンドウ・フラグはセットできません！");
      else
        options->window_flags[x] ^= 1u << y;
      // Skips the movement step, which would otherwise take the same key for a direction or an
      // invalid key.
      continue;
    }
    const int direction = key_to_direction(key);
    if (direction) {
      // Both axes wrap around. The added size keeps the operand from going negative: a step of -1
      // from row 0 gives (0 - 1 + 16) % 16 = 15.
      x = (x + keypad_dx[direction] + OPTION_TERM_COUNT) % OPTION_TERM_COUNT;
      y = (y + keypad_dy[direction] + 16) % 16;
    } else {
      ring_bell_and_flush(invalid_key_text);
    }
  }

  // The sub-windows whose contents changed start afresh.
  term_record *previous = current_term;
  for (int t = 0; t < OPTION_TERM_COUNT; t++) {
    // Flags can be edited for a terminal that does not exist, so the null check is needed.
    // Terminal 0 never differs, because its column refuses changes.
    if (!term_list[t] || options->window_flags[t] == old_flags[t]) continue;
    activate_term(term_list[t]);
    clear_term();
    refresh_term();
  }
  if (previous) activate_term(previous);
  // Every bit is raised, so the update that follows also covers the terminals just cleared.
  player->pending_window_flags |= 0xFFFFFFFFu;
  process_window_flags();
}

// open_pref_dump takes out an earlier complete block with this mark first, so a repeated dump
// replaces the old one. The writes are not checked one by one; close_pref_dump reports a failure
// of any of them.
int append_options_dump(const char *name) {
  std::FILE *file = open_pref_dump(name, pref_dump_marks[DUMP_OPTIONS]);
  if (!file) return -1;
  write_pref_dump_header(file, pref_dump_marks[DUMP_OPTIONS]);
  std::fputs("\n\n# 自動オプションセーブ\n\n", file);
  // Stopping at OPTION_CHEAT_FIRST keeps the cheat options and everything numbered after them out
  // of the file.
  for (int n = 0; n < OPTION_CHEAT_FIRST; n++) {
    if (!option_names[n]) continue;
    std::fprintf(file, "# オプション '%s'\n", option_descriptions[n]);
    std::fprintf(file, "%s:%s\n\n", is_option_on(n) ? "Y" : "X", option_names[n]);
  }
  for (int t = 1; t < OPTION_TERM_COUNT; t++) {
    if (!term_list[t]) continue;
    for (int flag = 0; flag < WINDOW_FLAG_COUNT; flag++) {
      if (!window_flag_names[flag]) continue;
      std::fprintf(file, "# ウィンドウ '%s', フラグ '%s'\n", term_names[t], window_flag_names[flag]);
      // Flags that are off are written too, so the block records the whole state: bit 2 set on
      // terminal 3 gives W:3:2:1, and cleared it gives W:3:2:0.
      std::fprintf(file, "W:%d:%d:%d\n\n", t, flag, (options->window_flags[t] >> flag) & 1 ? 1 : 0);
    }
  }
  write_pref_dump_footer(file, pref_dump_marks[DUMP_OPTIONS]);
  return close_pref_dump(file);
}

void cmd_options_menu() {
  // Both tables are indexed by page number, so their order must match that of option_pages.
  static const char *const page_titles[OPTION_PAGE_COUNT] = {
      "インターフェイス・オプション", "行動中止関係のオプション", "ゲームプレイ・オプション",
      "効率化オプション",             "表示オプション",           "初期オプション",
      "詐欺オプション",               "日本語版特別オプション",
  };
  static const char *const page_items[OPTION_PAGE_COUNT] = {
      "(1) インターフェイス オプション", "(2)   行動中止関係   オプション",
      "(3)   ゲームプレイ   オプション", "(4)      効率化      オプション",
      "(5)       表示       オプション", "(6)       初期       オプション",
      "(7)       詐欺       オプション", "(J)   日本語版特別   オプション",
  };
  save_screen();
  for (;;) {
    clear_term();
    put_text(format_to_static("[ %sオプションの設定 ]", "日本語版Tessarine"), 2, 0);
    for (int i = 0; i < OPTION_PAGE_COUNT; i++) put_text(page_items[i], 4 + i, 5);
    put_text("(W) ウインドウフラグ", 12, 5);
    put_text("(S) アイテム破壊・自動銘刻みメニュー", 13, 5);
    put_text("(L) ユーザー設定ファイルのロード", 14, 5);
    put_text("(A) オプションをファイルに追加する", 15, 5);
    put_text("(D) 基本ウェイト量", 17, 5);
    put_text("(H) 低ヒットポイント警告", 18, 5);
    print_line("コマンド: ", 20, 0);
    move_cursor(20, 10);

    const int key = read_key();
    if (key == KEY_ESCAPE) break;
    // The key is one ahead of the page index: 1 opens page 0 and 7 opens page 6. Page 7 has no
    // digit and is reached with J.
    if (key >= '1' && key <= '7') {
      show_option_page(key - '1', page_titles[key - '1']);
    } else {
      switch (key) {
        case 'J': case 'j':
          show_option_page(7, page_titles[7]);
          break;
        case 'W': case 'w':
          edit_window_flags();
          break;
        case 'S': case 's':
          run_squelch_menus();
          break;
        case 'L': case 'l':
          prompt_load_pref_file(20);
          break;
        case 'A': case 'a': {
          print_line("コマンド: オプションをファイルに追加する", 20, 0);
          char name[81];
          // This break leaves only the switch, so a cancelled name writes nothing and returns to
          // the menu.
          if (!ask_pref_dump_name(21, name, sizeof name)) break;
          print_message(append_options_dump(name) == 0 ? "完了。" : "失敗!");
          break;
        }
        case 'D': case 'd':
          edit_digit_setting("コマンド: 基本ウェイト量", "ウェイト (0-9) ESCで決定: ", &options->base_delay_factor, false);
          break;
        case 'H': case 'h':
          edit_digit_setting("コマンド: 低ヒットポイント警告", "低ヒットポイント警告 (0-9) ESCで決定: ",
                             &options->hitpoint_warning_level, true);
          break;
        default:
          ring_bell_and_flush(invalid_key_text);
          break;
      }
    }
    // Messages from the command just run must be flushed here, before the next pass clears the
    // terminal.
    flush_pending_message();
  }
  restore_screen();
}
