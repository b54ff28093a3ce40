// The new-character sequence: the wipe, the sex, race and class menus, the confirmation, and
// what follows an accepted character.
#include <cstring>
#include <ctime>

#include "commands/character_name.h"
#include "commands/character_sheet.h"
#include "commands/notes.h"
#include "commands/options_menu.h"
#include "commands/text_viewer.h"
#include "commands/theft_and_traps.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/level_links.h"
#include "game/game_state.h"
#include "interface/keys.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "objects/inventory_list.h"
#include "objects/object.h"
#include "objects/object_name.h"
#include "objects/pack.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "player/birth.h"
#include "player/options.h"
#include "support/format.h"
#include "support/memory.h"
#include "support/random.h"
#include "terminal/term.h"
#include "town/squelch.h"
#include "town/store_trade.h"

namespace {
// Takes a new game from the wiped player record to an accepted character with kit and stores.
// start_new_character repeats the wipe and the questions until create_character_interactively
// returns true; a refusal in a menu, on the stat screen or at the last prompt returns false up to
// that loop. The sex, race and class menus share run_birth_choice_menu and store each answer in
// the player at once, and the class menu reads the race, so their order matters. The wipe keeps
// those three answers, so that a restart opens each menu on the previous choice.
enum : uint8_t {
  COLOR_WHITE = 1,
  COLOR_SLATE = 2,
  COLOR_BLUE = 6,
  COLOR_YELLOW = 11,
  COLOR_L_GREEN = 13,
  COLOR_L_BLUE = 14,
};

constexpr int KEY_CTRL_X = 0x18;
constexpr int MENU_TOP_ROW = 10;

const char *const stat_labels[PLAYER_STAT_COUNT] = {"腕力 :", "知能 :", "賢さ :",
                                                     "器用 :", "耐久 :", "魅力 :"};

// Zero unless both the table and the limits are loaded, which sends each lookup in race_at to its
// blank record.
int race_count() { return p_race_array && game_limits ? game_limits->player_race_count : 0; }
int class_count() { return p_class_array && game_limits ? game_limits->player_class_count : 0; }

// An index out of range gives a zeroed static record, so callers can read fields without a check
// and the reference stays valid.
const p_race_record &race_at(int race) {
  static const p_race_record none{};
  return race >= 0 && race < race_count() ? p_race_array[race] : none;
}
const p_class_record &class_at(int index) {
  static const p_class_record none{};
  return index >= 0 && index < class_count() ? p_class_array[index] : none;
}

// Names lie in one text block and records hold offsets into it; without a block the name is empty.
const char *name_in(const char *names, uint32_t offset) { return names ? names + offset : ""; }

// The last row of the main screen.
int bottom_row() {
  // The size starts at 80 by 24; a terminal of 24 rows gives 23, as rows count from 0.
  int width = 80, height = 24;
  get_term_size(&width, &height);
  return height - 1;
}

// The letter of menu entry i: 'a'.. 'z', then 'A' onward.
char entry_letter(int i) { return static_cast<char>(i <= 25 ? 'a' + i : 'A' + (i - 26)); }
// The entry of a letter key, or -1 for a key that is no letter.
int letter_entry(int key) {
  // The inverse of entry_letter: 'c' gives 2 and 'C' gives 28. Case matters, since capitals are
  // entries 26 onward.
  if (key >= 'a' && key <= 'z') return key - 'a';
  if (key >= 'A' && key <= 'Z') return key - 'A' + 26;
  return -1;
}

// A random entry that is not grayed, or -1 when every entry is.
int random_selectable_entry(const birth_menu_entry *entries, int count) {
  // Counts the open entries, draws among them, then walks to the drawn one, so each is equally
  // likely. With four entries and entry 1 grayed, a draw of 1 passes entry 0, skips 1 and returns
  // 2.
  int selectable = 0;
  for (int i = 0; i < count; i++)
    if (!entries[i].grayed) selectable++;
  if (!selectable) return -1;
  int pick = random_below(selectable);
  for (int i = 0; i < count; i++) {
    if (entries[i].grayed) continue;
    if (pick-- == 0) return i;
  }
  return -1;
}

const char *entry_name(const birth_menu_entry &entry) {
  return is_option_on(OPT_ENGLISH_OTHERS) ? entry.name_en : entry.name_jp;
}

// --- Info hooks ------------------------------------------------------------------------------

void show_race_info(int entry) {
  // Called by the menu for the highlighted entry before each key is read, so the figures follow
  // the cursor.
  const p_race_record &race = race_at(entry);
  for (int i = 0; i < PLAYER_STAT_COUNT; i++)
    print_line(format_to_static("%s %+d", stat_labels[i], race.stat_adj[i]), 10 + i, 29);
  print_line(format_to_static("体力サイ: %d ", race.hit_die), 16, 29);
  print_line(format_to_static("経験値: %d%% ", race.exp_factor), 17, 29);
  print_line(format_to_static("赤外線視力: %d ft ", race.infravision * 10), 18, 29);
}

// Shows the class figures alone at column 43 and added to the race's at column 60. It relies on
// choose_player_race having stored the race already.
void show_class_info(int entry) {
  const p_race_record &race = race_at(player->race);
  const p_class_record &cls = class_at(entry);
  put_colored_text(COLOR_L_BLUE, "職業修正:", 9, 43);
  put_colored_text(COLOR_L_BLUE, "種族＋職業修正:", 9, 60);
  // Each value has its own span, erased first so that a shorter number leaves nothing behind.
  auto show = [](const char *text, int row, int col) {
    // The left span is 17 columns wide and stops where the right one begins; the right one is 20
    // wide and reaches column 79.
    erase_term_span(col, row, col == 43 ? 60 - 43 : 80 - 60);
    put_text(text, row, col);
  };
  for (int i = 0; i < PLAYER_STAT_COUNT; i++) {
    show(format_to_static("%s %+d", stat_labels[i], cls.stat_adj[i]), 10 + i, 43);
    show(format_to_static("%s %+d", stat_labels[i], cls.stat_adj[i] + race.stat_adj[i]), 10 + i, 60);
  }
  show(format_to_static("体力サイ: %d ", cls.hit_die), 16, 43);
  show(format_to_static("体力サイ: %d ", cls.hit_die + race.hit_die), 16, 60);
  show(format_to_static("経験値: %d%% ", cls.exp_factor), 17, 43);
  show(format_to_static("経験値: %d%% ", cls.exp_factor + race.exp_factor), 17, 60);
  // Infravision comes from the race alone, so it has no figure in the class column.
  show(format_to_static("赤外線視力: %d ft ", race.infravision * 10), 18, 60);
}

// Writes the five lines that open the first log of a new character.
void log_separator_messages() {
  const char *const lines[] = {" ", "  ", "====================", "  ", " "};
  for (const char *line : lines) add_message(line, MSG_GENERIC);
}

// The notes file's header.
void write_notes_header(std::FILE *notes) {
  const bool english = is_option_on(OPT_ENGLISH_OTHERS);
  const p_race_record &race = race_at(player->race);
  const p_class_record &cls = class_at(player->player_class);
  std::fprintf(notes, "%sの%s、%s\n",
               name_in(p_race_names, english ? race.name_en : race.name_jp),
               name_in(p_class_names, english ? cls.name_en : cls.name_jp), options->character_name);
  char when[32] = "";
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // If the conversion fails, the time stays an empty string and the header is still written.
  if (localtime_r(&now, &local)) std::strftime(when, sizeof when, "%Y/%m/%d %H:%M", &local);
  std::fprintf(notes, "%s、クエストを開始した。\n", when);
  const char *rule = "============================================================\n";
  std::fputs(rule, notes);
  std::fputs("                   CHAR.  \n", notes);
  std::fputs("|   TURN  | DEPTH |LEVEL| EVENT\n", notes);
  std::fputs(rule, notes);
  std::fflush(notes);
}
}  // namespace

// --- The sequence ----------------------------------------------------------------------------

void start_new_character() {
  // The wipe belongs inside the loop: a character given up halfway may have left stats, gold or
  // history in the player record.
  do {
    wipe_player_for_new_character();
  } while (!create_character_interactively());

  // Read only after the menus, because run_birth_menus copies the birth options over the adult
  // ones.
  if (is_option_on(OPT_ADULT_TAKE_NOTES)) {
    std::FILE *notes = create_notes_file();
    if (!notes) quit_program("メモファイルが作成できません");
    write_notes_header(notes);
  }
  // The separator goes in before the kit, so that the messages about worn items come after it in
  // the log.
  log_separator_messages();
  give_starting_equipment();
  give_starting_food_and_torches();
  set_up_stores_for_new_character();
}

void wipe_player_for_new_character() {
  // The three answers are saved across the memset because the menus use them as their starting
  // entries.
  const uint8_t sex = player->sex, race = player->race, player_class = player->player_class;
  std::memset(player, 0, sizeof *player);
  player->sex = sex;
  player->race = race;
  player->player_class = player_class;

  // Empty slots matter later: the starting kit wears an item only where the slot holds no kind.
  for (object_record &slot : inventory_slots) clear_object_record(&slot);
  if (artifact_array && game_limits)
    for (int i = 0; i < game_limits->artifact_count; i++) artifact_array[i].created = 0;
  if (quest_array && game_limits && game_limits->quest_count > 0) {
    // Entry 0 is the guild quest; the fixed quests wait on their levels again.
    std::memset(&quest_array[0], 0, sizeof quest_array[0]);
    // Only the two kill quest types are set up again; entries of other types keep their state.
    for (int i = 1; i < game_limits->quest_count; i++) {
      quest_record &quest = quest_array[i];
      if (quest.type == QUEST_TYPE_KILL_RACE || quest.type == QUEST_TYPE_KILL_UNIQUE) {
        quest.active_level = quest.level;
        quest.killed = 0;
      }
    }
  }
  object_generation_level = 0;
  if (object_kind_array && game_limits)
    for (int i = 0; i < game_limits->object_kind_count; i++) {
      object_kind_array[i].aware = 0;
      object_kind_array[i].tried = 0;
    }
  if (monster_race_array && game_limits && game_limits->monster_race_count > 1) {
    const int races = game_limits->monster_race_count;
    for (int i = 1; i < races; i++) {
      monster_race &race_entry = monster_race_array[i];
      race_entry.alive_count = 0;
      // A unique may exist once, other races up to 100 times at a time.
      race_entry.max_alive = (race_entry.flags[0] & RF1_UNIQUE) ? 1 : 100;
    }
    // The last race is a placeholder that never appears.
    monster_race_array[races - 1].max_alive = 0;
  }
  lore_forget_character_kills();
  ghost_bones_number = 0;
  theft_alert_level = 0;
  store_stock_bonus_counter = 0;
  // This and the spell order below must follow the memset, which would otherwise put zeros in
  // their place.
  player->food = 9999;
  for (uint8_t &spell : player->spell_order) spell = SPELL_ORDER_EMPTY;
}

bool create_character_interactively() {
  if (!run_birth_menus()) return false;
  // Both ways of setting stats return true to go on, hence the negations. The option is tested
  // after the menus so that a change made there counts for this character.
  if (is_option_on(OPT_ADULT_POINT_BASED) ? !buy_stats_with_points()
                                          : !roll_character_with_optional_auto_roller())
    return false;
  prompt_character_name();
  show_character_sheet(0);

  const char *prompt = "[ 'Q' で中断, 'S' で初めから, その他のキーでゲーム開始 ]";
  int width = 80, height = 24;
  get_term_size(&width, &height);
  // Centred on the bottom row: half the width less half the prompt's length in bytes, so a 60-byte
  // prompt on 80 columns starts at column 10.
  put_text(prompt, height - 1, width / 2 - static_cast<int>(std::strlen(prompt)) / 2);
  const int key = read_key();
  if (key == 'Q' || key == 'q') quit_program(nullptr);
  // Only S starts over; other keys, Escape included, accept the character.
  return !(key == 'S' || key == 's');
}

// --- Menus -----------------------------------------------------------------------------------

bool run_birth_menus() {
  clear_term();
  put_colored_text(COLOR_L_BLUE, "以下の選択肢からキャラクターを選択してください:", 1, 2);
  put_text("移動キーでメニューをスクロール。リターンキーで現在の選択肢を選択。", 3, 2);
  put_text("'*'で選択肢の中からランダムに選択。'ESC'でキャラクターの生成をやり直す。", 4, 2);
  put_text("'='で初期オプション。'?'でヘルプ。'Ctrl-X'で終了。", 5, 2);
  // The key names are drawn again in green over the text above, so the columns must match the
  // wording: the star sits at column 3, after the quote at column 2. Changing a sentence means
  // moving its highlights.
  put_colored_text(COLOR_L_GREEN, "移動キー", 3, 2);
  put_colored_text(COLOR_L_GREEN, "リターンキー", 3, 34);
  put_colored_text(COLOR_L_GREEN, "*", 4, 3);
  put_colored_text(COLOR_L_GREEN, "ESC", 4, 38);
  put_colored_text(COLOR_L_GREEN, "=", 5, 3);
  put_colored_text(COLOR_L_GREEN, "?", 5, 24);
  put_colored_text(COLOR_L_GREEN, "Ctrl-X", 5, 37);

  if (!choose_player_sex()) return false;
  // The hint rows are erased between menus because the hints differ in length and number of rows.
  clear_birth_menu_rows();
  if (!choose_player_race()) return false;
  clear_birth_menu_rows();
  if (!choose_player_class()) return false;

  // Copied only once all three menus are answered, since '=' opens the options from inside any of
  // them. 32 flags go from the birth block to the adult block, and 32 from the cheat block to the
  // score block.
  std::memcpy(&options->option_flags[OPTION_ADULT_FIRST], &options->option_flags[OPTION_BIRTH_FIRST], 32);
  std::memcpy(&options->option_flags[OPTION_SCORE_FIRST], &options->option_flags[OPTION_CHEAT_FIRST], 32);
  // Tests the adult flag, so it has to come after the copy to see the current choice.
  if (!is_option_on(OPT_ADULT_RETAIN_SQUELCH)) reset_squelch_settings();
  clear_term();
  return true;
}

void clear_birth_menu_rows() {
  for (int row = 7; row <= 9; row++) erase_term_span(0, row, 255);
}

int run_birth_choice_menu(const birth_menu_entry *entries, int count, int column, int width,
                          const char *help_file, birth_menu_info_hook info_hook, int start) {
  // An empty list answers like Escape, so the caller reports a start over.
  if (count <= 0) return BIRTH_MENU_ESCAPE;
  // Capped at 255 entries, the highest index is 254: it fits the player's byte fields and cannot
  // be taken for the escape value 255.
  if (count > BIRTH_MENU_MAX_ENTRIES) count = BIRTH_MENU_MAX_ENTRIES;
  const int bottom = bottom_row();
  // A 24-row terminal has its bottom at row 23 and shows 14 entries; a very short one still counts
  // as showing one.
  const int visible = bottom - MENU_TOP_ROW + 1 > 0 ? bottom - MENU_TOP_ROW + 1 : 1;
  for (int row = MENU_TOP_ROW; row <= bottom; row++) erase_term_span(column, row, width);

  // A stored choice beyond the present list falls back to the first entry.
  int current = start >= 0 && start < count ? start : 0;
  int top = 0;
  // Set by a letter or '*', which move the highlight: the loop goes round once more to draw the
  // new entry before returning it. Enter returns at once because its entry is already highlighted.
  bool chosen = false;
  for (;;) {
    // An entry outside the window becomes its top line: starting on entry 20 with 14 rows visible
    // sets top to 20.
    if (current < top || current >= top + visible) top = current;
    for (int i = top; i < count && i < top + visible; i++) {
      uint8_t attr;
      // Graying changes only the colour here and what '*' may pick; Enter and letters accept a
      // grayed entry.
      if (i == current) attr = entries[i].grayed ? COLOR_BLUE : COLOR_L_BLUE;
      else attr = entries[i].grayed ? COLOR_SLATE : COLOR_WHITE;
      const int row = MENU_TOP_ROW + i - top;
      erase_term_span(column, row, width);
      put_colored_text(attr, format_to_static("%c) %s", entry_letter(i), entry_name(entries[i])), row, column);
    }
    // A single entry is drawn and returned without waiting for a key.
    if (count == 1 || chosen) return current;

    if (info_hook) info_hook(current);
    // Placed after the info hook, whose printing would otherwise leave the cursor elsewhere.
    move_cursor(MENU_TOP_ROW + current - top, column);

    const int key = read_key();
    const int letter = letter_entry(key);
    if (key == '\r' || key == '\n') return current;
    if (key == KEY_CTRL_X) quit_program(nullptr);
    if (key == KEY_ESCAPE) return BIRTH_MENU_ESCAPE;
    if (key == '*') {
      // When every entry is grayed there is nothing '*' may pick.
      const int pick = random_selectable_entry(entries, count);
      if (pick < 0) {
        ring_bell_and_flush("無効なキーです！");
      } else {
        current = pick;
        chosen = true;
      }
    } else if (letter >= 0) {
      // Letters are all taken as entries, which is why the menu's commands use other keys. A
      // letter past the end rings the bell and changes nothing.
      if (letter < count) {
        current = letter;
        chosen = true;
      } else {
        ring_bell_and_flush("無効なキーです！");
      }
    } else if (key >= '0' && key <= '9') {
      // 8 moves up and 2 moves down; the other digits, and moves past either end, do nothing and
      // ring no bell.
      const int dir = key - '0';
      if (dir == 8 && current > 0) {
        current--;
        // Keeps four entries in view above the highlight while more remain: with top 5, moving
        // from 9 to 8 leaves three, so top becomes 4.
        if (top > 0 && current - top < 4) top--;
      } else if (dir == 2 && current < count - 1) {
        current++;
        // The same margin below: with 14 rows, 20 entries and top 0, moving from 9 to 10 leaves
        // three beneath, so top becomes 1. It stops once the last entry is in view.
        if (top + visible < count && top + visible - 1 - current < 4) top++;
      }
    } else if (key == '?') {
      save_screen();
      char anchor[256];
      // The help anchor uses the English name whatever language the menu shows.
      format_bounded(anchor, sizeof anchor, "%s#%s", help_file, entries[current].name_en);
      show_text_file(anchor, nullptr, 0, 0);
      restore_screen();
    } else if (key == '=') {
      // Names are looked up again at each redraw, so a language option changed here shows at once.
      cmd_options_menu();
    } else {
      ring_bell_and_flush("無効なキーです！");
    }
  }
}

bool choose_player_sex() {
  put_colored_text(COLOR_YELLOW, "《性別》の違いはゲーム上特に影響を及ぼしません。", 7, 2);
  birth_menu_entry entries[2];
  // Neither entry is grayed, so '*' picks between them evenly.
  for (int i = 0; i < 2; i++) entries[i] = {0, player_sex_table[i].title_en, player_sex_table[i].title_jp};
  const int choice = run_birth_choice_menu(entries, 2, 2, 15, "birth.txt", nullptr, player->sex);
  if (choice == BIRTH_MENU_ESCAPE) return false;
  player->sex = static_cast<uint8_t>(choice);
  return true;
}

bool choose_player_race() {
  put_colored_text(COLOR_YELLOW, "《種族》によってキャラクターの先天的な資質やボーナスが変化します。", 7, 2);
  // The cap keeps the filling loop inside the local array and agrees with the menu's own limit.
  const int count = race_count() < BIRTH_MENU_MAX_ENTRIES ? race_count() : BIRTH_MENU_MAX_ENTRIES;
  birth_menu_entry entries[BIRTH_MENU_MAX_ENTRIES];
  for (int i = 0; i < count; i++)
    entries[i] = {0, name_in(p_race_names, p_race_array[i].name_en), name_in(p_race_names, p_race_array[i].name_jp)};
  const int choice = run_birth_choice_menu(entries, count, 14, 15, "raceclas.txt", show_race_info, player->race);
  // Escape leaves the stored race as it was, so the next round opens on it again.
  if (choice == BIRTH_MENU_ESCAPE) return false;
  player->race = static_cast<uint8_t>(choice);
  return true;
}

bool choose_player_class() {
  put_colored_text(COLOR_YELLOW, "《職業》によってキャラクターの先天的な能力やボーナスが変化します。", 7, 2);
  put_colored_text(COLOR_YELLOW, "灰色で表示された選択肢は上級者向きの職業です。", 8, 2);
  const int count = class_count() < BIRTH_MENU_MAX_ENTRIES ? class_count() : BIRTH_MENU_MAX_ENTRIES;
  // A bit mask taken from the race chosen in the menu before, bit i standing for class i.
  const unsigned allowed = race_at(player->race).allowed_classes;
  birth_menu_entry entries[BIRTH_MENU_MAX_ENTRIES];
  for (int i = 0; i < count; i++) {
    // Only classes 0 to 7 have a bit that is tested; later ones are grayed for every race. A mask
    // of 5 leaves classes 0 and 2 ungrayed.
    const bool permitted = i < 8 && (allowed & (1u << i));
    entries[i] = {static_cast<uint8_t>(permitted ? 0 : 1), name_in(p_class_names, p_class_array[i].name_en),
                  name_in(p_class_names, p_class_array[i].name_jp)};
  }
  const int choice =
      run_birth_choice_menu(entries, count, 29, 20, "raceclas.txt", show_class_info, player->player_class);
  if (choice == BIRTH_MENU_ESCAPE) return false;
  // A grayed class is stored like any other, with no further test against the race's mask.
  player->player_class = static_cast<uint8_t>(choice);
  return true;
}
