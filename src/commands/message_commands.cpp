// Message commands, pref commands and small reports.
#include "commands/message_commands.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "commands/html_screen_dump.h"
#include "commands/pref_dump.h"
#include "data/player_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/monster_themes.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/pref_file.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "monsters/player_ghost.h"
#include "player/options.h"
#include "player/player.h"
#include "support/files.h"
#include "support/format.h"
#include "support/memory.h"
#include "support/random.h"
#include "support/sjis.h"
#include "terminal/term.h"
#include "town/guild.h"

// Carries out the player's message, pref file, redraw, report and screen dump commands, and holds
// the texts of the level feelings and ghost challenges. Most commands are independent: they read
// the global player and level state, prompt on the terminal and print a message. The history
// browser is a loop that redraws a whole page from its offsets after each key, with its page
// drawing and bottom-row editing split into helpers. Commands that take over the screen save it
// first and must restore it on the way out.
const char *const level_feeling_texts[11] = {
    "この階の雰囲気を感じとれなかった...",
    "この階には何か特別なものがあるような気がする。",
    "この階はこの上なく素晴らしい感じがする。",
    "素晴らしい感じがする...",
    "とても良い感じがする...",
    "良い感じがする...",
    "ちょっと幸運な感じがする...",
    "多少は運が向いてきたか...",
    "見た感じ悪くはない...",
    "全然駄目ということはないが...",
    "なんて退屈なところだ...",
};

// Each text completes a sentence begun with the ghost's race and name in announce_player_ghost,
// whose random pick must match the number of entries.
const char *const ghost_challenge_texts[14] = {
    "地獄の底から挑戦してきた！",
    "叫んだ！「実力で生き残ってきたことを示すか・・・無力を恥じて死ね！」",
    "あなたの勇気を試しにきた！",
    "あなたに試練を与えるために蘇った！",
    "吼えている！「戦え、さもなくば臆病者たることを知れ！」",
    "生者と死者の決闘のためあなたを呼び寄せた！",
    "太古の覇者と対峙している事を知らしめようとした！",
    "あなたの力を示す事を要求した！",
    "あなたの一族を恥さらしだと呼ばわった！",
    "血闘を挑んできた！",
    "再び中つ国に現れた！",
    "あなたの手腕を試すために挑戦してきた！",
    "あなたという存在の証明をすることを求めた！",
    "尋ねた！「汝の一族が出会ったなかで、最強の相手と対峙できるかね？」",
};

namespace {

constexpr uint8_t COLOR_WHITE = 1;
constexpr uint8_t COLOR_YELLOW = 11;
constexpr int EDIT_SIZE = 81;

// A letter's position is its color number, so 'w' is 1 and 'y' is 11, as in the constants above.
const char screen_color_letters[] = "dwsorgbuDWvyRGBU";

// The byte offset where the text shown from column x starts: the first character at or after
// that column (a double-byte character is never shown by halves).
std::size_t offset_of_column(const char *text, int x) {
  std::size_t position = 0;
  const std::size_t length = std::strlen(text);
  // Bytes stand for columns here. If column 1 falls inside a leading double-byte character, the
  // result is 2. A lead byte with nothing after it counts as one, so the scan cannot step over the
  // terminator.
  while (position < length && static_cast<int>(position) < x)
    position += (is_sjis_lead_byte(text[position]) && text[position + 1]) ? 2 : 1;
  return position;
}

// Draws the history page: messages from age first upward, the newest at the bottom.
void draw_history_page(int first, int count, int height, int x, const char *highlight) {
  clear_term();
  int shown = 0;
  // Four rows are kept free of messages. On 24 rows a page holds 20 messages, from row 21 up to
  // row 2.
  for (int j = 0; j < height - 4 && first + j < count; j++, shown++) {
    const int age = first + j;
    const std::string text = message_text(age);
    const int row = height - 3 - j;
    const std::size_t start = offset_of_column(text.c_str(), x);
    // A message scrolled wholly off to the left leaves its row blank but still counts towards the
    // range in the heading.
    if (start >= text.size()) continue;
    const char *visible = text.c_str() + start;
    put_colored_text(message_color(age), visible, row, 0);
    // An empty pattern has length 0, so the search loop below could not advance past a match.
    if (!highlight[0]) continue;
    const std::size_t pattern_length = std::strlen(highlight);
    for (const char *hit = sjis_find_substring(visible, highlight); hit;
         hit = sjis_find_substring(hit + pattern_length, highlight))
      put_colored_text(COLOR_YELLOW, highlight, row, static_cast<int>(hit - visible));
  }
  const int last = shown > 0 ? first + shown - 1 : first;
  print_line(format_to_static("以前のメッセージ %d-%d 全部で(%d) オフセット(%d)", first, last, count, x), 0, 0);
  print_line("[ 'p' で更に古いもの, 'n' で更に新しいもの, '/' で検索, ESC で中断 ]", height - 1, 0);
}

// Edits a text on the bottom row after a prompt; on Escape the old text is kept.
bool edit_on_bottom_row(const char *prompt, int height, char *text) {
  // Editing a copy is what keeps the old text on Escape. The caller's buffer must hold EDIT_SIZE
  // bytes, because the copy back assumes that size.
  char edited[EDIT_SIZE];
  copy_text_bounded(edited, text, sizeof edited);
  print_line(prompt, height - 1, 0);
  move_cursor(height - 1, static_cast<int>(std::strlen(prompt)));
  if (!edit_text_line(edited, sizeof edited)) return false;
  copy_text_bounded(text, edited, EDIT_SIZE);
  return true;
}

}  // namespace

void prompt_load_pref_file(int row) {
  print_line("コマンド: ユーザー設定ファイルをロードします", row, 0);
  char name[EDIT_SIZE];
  // The name is asked for two rows below the heading, and cancelling leaves without a message.
  if (!ask_pref_dump_name(row + 2, name, sizeof name)) return;
  if (load_pref_file(name) == 0)
    print_message_format("'%s'をロードしました", name);
  else
    print_message_format("'%s'のロードに失敗しました。", name);
}

void cmd_redraw_everything() {
  term_record *previous = current_term;
  if (term_list[0]) {
    // Pending keys are dropped on the main terminal, so it has to be the active one first.
    activate_term(term_list[0]);
    flush_term_keys();
  }
  request_key_flush();
  call_term_extra_hook(TERM_EXTRA_REACT, 0);

  // All the work flags are raised before the processing calls below, so one pass recomputes and
  // redraws everything.
  player->pending_notice_flags |= notice_combine | notice_reorder;
  player->pending_update_flags |= update_bonuses | update_light | update_hit_points | update_mana |
                                  update_spells | update_forget_view | update_view | update_monsters;
  player->pending_redraw_flags |= redraw_map | redraw_sidebar | redraw_status_row | redraw_resists |
                                  redraw_equipment_symbols;
  player->pending_window_flags |= window_pack | window_equipment | window_character |
                                  window_character_flags | window_messages | window_level_map |
                                  window_monster_recall | window_object_recall;
  clear_term();
  process_notice_flags();
  process_pending_updates();

  for (int i = 0; i < TERM_LIST_SIZE; i++) {
    if (!term_list[i]) continue;
    // Redrawing acts on the active terminal, so each one is activated in turn; the main terminal
    // is made active again after the loop.
    activate_term(term_list[i]);
    redraw_term();
    refresh_term();
  }
  if (term_list[0]) activate_term(term_list[0]);
  else if (previous) activate_term(previous);
}

void cmd_show_last_message() {
  print_colored_line(message_color(0), format_to_static("> %s", message_text(0)), 0, 0);
}

void cmd_browse_message_history() {
  int width = 80, height = 24;
  get_term_size(&width, &height);
  const int count = message_count();
  int first = 0, x = 0;
  char highlight[EDIT_SIZE] = "";

  save_screen();
  for (;;) {
    draw_history_page(first, count, height, x, highlight);
    move_cursor(height - 1, 0);
    const int key = read_key();
    if (key == KEY_ESCAPE) break;

    const int old_first = first;
    // Cases that end in continue skip the bell test after the switch, because scrolling sideways
    // or changing the highlight leaves the position alone.
    switch (key) {
      case '4':
        // Scrolls by half a screen and stops at column 0. There is no limit to the right, where
        // rows simply become blank.
        x = x > width / 2 ? x - width / 2 : 0;
        continue;
      case '6':
        x += width / 2;
        continue;
      case '=':
        edit_on_bottom_row("強調: ", height, highlight);
        continue;
      case '/': {
        char search[EDIT_SIZE];
        copy_text_bounded(search, highlight, sizeof search);
        if (!edit_on_bottom_row("検索: ", height, search)) continue;
        // The search text becomes the highlight even when nothing matches.
        copy_text_bounded(highlight, search, sizeof highlight);
        // The search runs towards older messages, starting after the one at the bottom. Without a
        // match the position stays put and the bell rings.
        for (int age = first + 1; age < count; age++) {
          if (sjis_find_substring(message_text(age), search)) {
            first = age;
            break;
          }
        }
        break;
      }
      case 'p': case 16: case ' ':
        // The step is skipped rather than shortened when it would pass the oldest message: with 50
        // messages the position goes 0, 20, 40 and then the bell rings.
        if (first + 20 < count) first += 20;
        break;
      case '+':
        if (first + 10 < count) first += 10;
        break;
      case '8': case '\r': case '\n':
        if (first + 1 < count) first += 1;
        break;
      case 'n': case 14:
        // Towards newer messages the step is shortened instead, so 15 goes to 0.
        first = first > 20 ? first - 20 : 0;
        break;
      case '-':
        first = first > 10 ? first - 10 : 0;
        break;
      case '2':
        first = first > 1 ? first - 1 : 0;
        break;
      default:
        break;
    }
    // Rings for an unknown key as well as for a move that reached its limit.
    if (first == old_first) ring_bell_and_flush(nullptr);
  }
  restore_screen();
}

void cmd_enter_pref_command() {
  char line[EDIT_SIZE] = "";
  if (!prompt_for_text("設定変更コマンド: ", line, sizeof line)) return;
  apply_pref_line(line);
}

void cmd_show_version() { print_message_format("%s %s", "日本語版Tessarine", "1.0.5-j0.2.0"); }

void report_level_feeling() {
  if (player->level_number == 0) {
    print_message("典型的な町のようだ。");
    return;
  }
  if (!level_feeling_known) {
    print_message("まだこの階について確信がもてない...");
    return;
  }
  // Comes before the feeling itself, so on a level with a low object scale the real feeling is not
  // told.
  if (object_level_scale_tenths() < 10) {
    print_message("この階は挑戦のし甲斐がなさそうだ...もう少し深い階を探索しよう。");
    return;
  }
  // Values 0 to 10 index the text table and higher ones name a monster theme: 13 is theme 2.
  if (level_feeling <= 10) {
    print_message(level_feeling_texts[level_feeling]);
    return;
  }
  const char *theme = monster_theme_name(level_feeling - 11, is_option_on(OPT_ENGLISH_MONSTER));
  print_message_format("%sの要塞に入った。", theme ? theme : "");
}

void announce_player_ghost() {
  const char *name = level_ghost_name();
  // A ghost without a name is cleared from the level instead of being announced.
  if (!name || !name[0]) {
    clear_level_ghost();
    return;
  }
  const char *race = level_ghost_race_name(is_option_on(OPT_ENGLISH_MONSTER));
  print_message_format("%^s『%^s』が%s", race ? race : "", name, ghost_challenge_texts[random_below(14)]);
  flush_pending_message();
}

void cmd_report_quest() {
  // Only the first quest record is consulted. A type of 0 means no quest, and a type with no
  // active level means the quest is done and the reward is waiting.
  const quest_record *quest = quest_array ? &quest_array[0] : nullptr;
  if (!quest || !quest->type) {
    print_message("現在、クエストを遂行していない。");
  } else if (!quest->active_level) {
    print_message("ギルドに行って報酬を受け取ろう！");
  } else {
    char description[1024];
    describe_quest(description, sizeof description, player->quest_level, 4);
    print_message(description);
  }
}

void cmd_load_screen_dump() {
  char path[max_path_length + 1];
  if (join_path(path, sizeof path, user_dir, "dump.txt") != 0) return;
  std::FILE *file = open_file_stream(path, "r");
  // Leaves before the screen is saved, so there is nothing to restore.
  if (!file) return;

  save_screen();
  clear_term();
  char line[1024];
  // The file holds up to 24 lines of text followed by up to 24 lines of color letters. If the text
  // ends early, this flag also skips the color pass.
  bool more = true;
  for (int row = 0; row < 24 && more; row++) {
    if (read_text_line(file, line, sizeof line) != 0) {
      more = false;
      break;
    }
    // Cuts to 79 columns without splitting a double-byte character.
    line[sjis_safe_cut_length(line, 79)] = 0;
    put_term_text(0, row, -1, COLOR_WHITE, line);
  }
  for (int row = 0; row < 24 && more; row++) {
    if (read_text_line(file, line, sizeof line) != 0) break;
    for (int col = 0; col < 79 && line[col]; col++) {
      const char *letter = std::strchr(screen_color_letters, line[col]);
      // A character that is not a color letter leaves the cell in the white of the first pass.
      if (!letter || !*letter) continue;
      uint8_t attribute = 0;
      char character[3] = {0, 0, 0};
      uint8_t pairs = 0;
      // The character is read back from the terminal, since the color line holds only colors.
      // Cells that cannot be read are skipped.
      if (get_term_cell_pairs(col, row, &attribute, &character[0], &pairs) != 0) continue;
      if (pairs & TERM_PAIR_SECOND) continue;  // recolored with its first half
      const uint8_t color = static_cast<uint8_t>(letter - screen_color_letters);
      // Both halves of a double-byte character are queued together in the color of the first; the
      // letter under the second half is ignored.
      if (pairs & TERM_PAIR_FIRST) {
        get_term_cell(col + 1, row, &attribute, &character[1]);
        queue_term_text(col, row, 2, color, character);
      } else if (character[0]) {
        queue_term_cell(col, row, color, character[0], 0, 0);
      }
    }
  }
  close_file_stream(file);
  print_message("ファイルに書き出された画面(記念撮影)をロードしました。");
  flush_pending_message();
  restore_screen();
}

void cmd_save_screen_html() {
  // The buffer's initial text is the name used if the player accepts the prompt unchanged.
  char name[256] = "dump.html";
  if (!prompt_for_text("ファイル: ", name, sizeof name)) return;
  if (!write_html_screen_dump(name)) {
    print_message("失敗!");
    return;
  }
  print_message("ファイルに保存しました、");
}
