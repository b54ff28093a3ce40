// The squelch menus: the main menu of object groups, the quality, ego and kind menus, the
// auto-inscription prompt, and the squelch and auto-inscription files.
#include "town/squelch_menus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "commands/pref_dump.h"
#include "data/flag_names.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/pref_file.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "objects/object.h"
#include "objects/object_name.h"
#include "player/options.h"
#include "player/pending_work.h"
#include "player/player.h"
#include "support/files.h"
#include "support/format.h"
#include "support/memory.h"
#include "terminal/term.h"
#include "town/autoinscription.h"
#include "town/squelch.h"

namespace {

// Runs the text menus in which the player edits the squelch settings and auto-inscriptions, and
// writes both to pref files. run_squelch_menus repeats the main menu until a pass returns false,
// then sorts the floor piles to match the new settings. Each submenu is a loop that redraws the
// screen, reads one key and changes the global tables at once, so Escape leaves a menu but undoes
// nothing. The menus share those tables with the squelch code and keep only cursor and scroll
// positions of their own.
const char invalid_key_text[] = "無効なキーです！";

// The file names and inscriptions the menus edit: at most 79 bytes (the savefile keeps an
// inscription in 80 with its end).
constexpr int MENU_TEXT_SIZE = 80;

constexpr int KEY_RETURN = 13, KEY_LINE_FEED = 10;
// Keeps the low five bits of a letter, which is its control code in ASCII: 'N' is 78, and 78 & 31
// is 14.
constexpr int control(int letter) { return letter & 0x1F; }

// The object groups of the main menu, in the order of their letters a-t.
struct squelch_group {
  // The code squelch_tval_group returns, which is not always the position in the table.
  int number;
  const char *name;
};
// A menu letter picks a row by position: 'k' is row 10, the amulets, whose group number is 17.
// Rows may be reordered as long as each number stays with its name.
constexpr squelch_group squelch_group_names[] = {
    {1, "Missiles"},  {2, "Missile Launchers"}, {3, "Weapons (Swords)"}, {4, "Weapons (Non Swords)"},
    {5, "Body Armor"}, {6, "Cloaks"},           {7, "Shields"},          {8, "Helmets"},
    {9, "Gloves"},    {10, "Boots"},            {17, "Amulets"},         {11, "Rings"},
    {12, "Staves"},   {13, "Wands"},            {14, "Rods"},            {15, "Scrolls"},
    {16, "Potions"},  {18, "Magic Books"},      {19, "Food Items"},      {20, "Miscellaneous"},
};
constexpr int SQUELCH_GROUP_COUNT = sizeof squelch_group_names / sizeof squelch_group_names[0];

// The group of a tval (0 for none).
int squelch_tval_group(int tval) {
  // A tval that is not listed gets 0, which no menu row carries, so its kinds appear in no kind
  // menu.
  switch (tval) {
    case TVAL_SHOT: case TVAL_ARROW: case TVAL_BOLT: return 1;
    case TVAL_BOW: return 2;
    case TVAL_SWORD: return 3;
    case TVAL_DIGGER: case TVAL_HAFTED: case TVAL_POLEARM: return 4;
    case TVAL_SOFT_ARMOR: case TVAL_HARD_ARMOR: case TVAL_DRAGON_ARMOR: return 5;
    case TVAL_CLOAK: return 6;
    case TVAL_SHIELD: case TVAL_DRAGON_SHIELD: return 7;
    case TVAL_HELM: case TVAL_CROWN: return 8;
    case TVAL_GLOVES: return 9;
    case TVAL_BOOTS: return 10;
    case TVAL_RING: return 11;
    case TVAL_STAFF: return 12;
    case TVAL_WAND: return 13;
    case TVAL_ROD: return 14;
    case TVAL_SCROLL: return 15;
    case TVAL_POTION: return 16;
    case TVAL_AMULET: return 17;
    case TVAL_MAGIC_BOOK: case TVAL_PRAYER_BOOK: return 18;
    case TVAL_FOOD: return 19;
    case TVAL_SKELETON: case TVAL_BOTTLE: case TVAL_JUNK: case TVAL_SPIKE: case TVAL_CHEST: case TVAL_LIGHT:
    case TVAL_FLASK:
      return 20;
    default: return 0;
  }
}

// The names of the tvals an ego may appear on.
struct ego_tval_name {
  uint8_t tval;
  const char *name;
};
constexpr ego_tval_name ego_tval_names[] = {
    {1, "Skeletons"},  {2, "Bottles"},    {3, "Junk"},         {5, "Spikes"},       {7, "Chests"},
    {16, "Shots"},     {17, "Arrows"},    {18, "Bolts"},       {19, "Launchers"},   {20, "Diggers"},
    {21, "Maces"},     {22, "Polearms"},  {23, "Swords"},      {30, "Boots"},       {31, "Gloves"},
    {32, "Helmets"},   {33, "Crowns"},    {34, "Shields"},     {35, "Cloaks"},      {36, "Soft Armor"},
    {37, "Hard Armor"}, {38, "DSMails"},  {39, "Lites"},       {40, "Amulets"},     {41, "DSShields"},
    {45, "Rings"},     {55, "Staves"},    {65, "Wands"},       {66, "Rods"},        {70, "Scrolls"},
    {75, "Potions"},   {77, "Flaskes"},   {80, "Food"},        {90, "Magic Books"}, {91, "Prayer Books"},
};

const char *ego_tval_text(int tval) {
  for (const ego_tval_name &row : ego_tval_names)
    if (row.tval == tval) return row.name;
  // Reached for a tval missing from the table, so the ego line still has text to show.
  return "????";
}

// --- Files ----------------------------------------------------------------------------

// The default file name of the squelch file, and of the auto-inscription file.
void default_squelch_file_name(char *name, std::size_t size) { format_bounded(name, size, "%s.squ", options->base_name); }
// Unlike the squelch file this name gets no suffix, and write_autoinscription_file replaces the
// content of the file it names.
void default_autoinscription_file_name(char *name, std::size_t size) { format_bounded(name, size, "%s", options->base_name); }

// "File: " on the row, the name edited in place after it; false for Escape.
bool ask_file_name(int row, char *name, std::size_t size) {
  print_line("File: ", row, 0);
  // Column 6 is just past the six characters of "File: ", where the editing starts.
  move_cursor(row, 6);
  return edit_text_line(name, size);
}

// A key after a result line.
void show_result(const char *text, int row) {
  print_line(text, row, 0);
  read_key();
}

// --- The quality menu -------------------------------------------------------------------

const char quality_letters[] = "NCVGWAO";

// The position of a letter in quality_letters is its squelch_quality value, so 'V' at 2 is
// SQUELCH_AVERAGE. The quality menu searches the string the other way, from key to level, so the
// order must follow the enum. A level outside 0 to 6 is shown as N.
char quality_letter(int level) { return quality_letters[level >= 0 && level <= 6 ? level : 0]; }

bool limited_to_cursed_or_all(int category) { return category == QUALITY_RINGS || category == QUALITY_AMULETS; }

void draw_quality_menu(int cursor) {
  clear_term();
  put_text("Secondary Squelching Menu", 0, 0);
  static const struct {
    int row;
    const char *text;
  } legend[] = {
      {2, "Legend:"},
      {4, "N  : Squelch Nothing"},
      {5, "C  : Squelch Cursed Items"},
      {6, "V  : Squelch Average and Below"},
      {7, "G  : Squelch Good (Strong Pseudo_ID and Identify)"},
      {8, "W  : Squelch Good (Weak Pseudo-ID)"},
      {9, "A  : Squelch All but Artifacts"},
      {10, "O  : Squelch Chests After Opening"},
      {12, "Commands:"},
      {14, "Arrows: Move and adjust settings"},
      {15, "ncvgao : Change a single setting"},
      {16, "NCVGWAO : Change all allowable settings"},
      {17, "ESC   : Exit Secondary Menu"},
      {19, "Rings:   N, C or A only"},
      {20, "Amulets: N, C or A only"},
      {21, "Opened Chests: N or O only"},
  };
  for (const auto &line : legend) put_text(line.text, line.row, 30);
  // The 22 categories take rows 2 to 23, one each, beside the legend at column 30.
  for (int i = 0; i < QUALITY_CATEGORY_COUNT; i++)
    put_text(format_to_static("(%c): %s", quality_letter(squelch_level[i]), quality_categories[i].name), 2 + i, 0);
  // Column 1 is the letter inside the brackets, so the terminal cursor marks the setting that keys
  // will change.
  move_cursor(2 + cursor, 1);
}

// One step down ('4') or up ('6') of a category's level.
void step_quality(int category, bool up) {
  uint8_t &level = squelch_level[category];
  // Rings and amulets know only N, C and A: up goes N, C, A and stays there, down goes back the
  // same way. Adding or subtracting 1 would pass through levels they may not take.
  if (limited_to_cursed_or_all(category)) {
    if (up) level = level == SQUELCH_NOTHING ? SQUELCH_CURSED : SQUELCH_ALL_BUT_ARTIFACTS;
    else level = level == SQUELCH_ALL_BUT_ARTIFACTS ? SQUELCH_CURSED : SQUELCH_NOTHING;
  } else if (category == QUALITY_OPEN_CHESTS) {
    // Chests have just two settings, so the direction alone decides.
    level = up ? SQUELCH_OPENED_CHESTS : SQUELCH_NOTHING;
  } else if (up) {
    // Stops at 5, because level 6 belongs to the chest category alone.
    if (level < SQUELCH_ALL_BUT_ARTIFACTS) level++;
  } else if (level == SQUELCH_OPENED_CHESTS) {
    // Outside the chest category, level 6 steps down to 4 and not to 5.
    level = SQUELCH_GOOD_WEAK;
  } else if (level > 0) {
    level--;
  }
}

// Whether a category may take a level set by a letter key.
bool category_takes(int category, int level) {
  if (category == QUALITY_OPEN_CHESTS) return level == SQUELCH_NOTHING || level == SQUELCH_OPENED_CHESTS;
  if (limited_to_cursed_or_all(category))
    return level == SQUELCH_NOTHING || level == SQUELCH_CURSED || level == SQUELCH_ALL_BUT_ARTIFACTS;
  return level != SQUELCH_OPENED_CHESTS;
}

// --- The ego menu -----------------------------------------------------------------------

const char *ego_english_name(int ego) { return ego_item_names + ego_item_array[ego].name_en; }

// The length of the leading "of the " or "of " of an ego's name.
std::size_t ego_name_prefix_length(const char *name) {
  // The longer prefix must be tested first, since a name that starts with "of the " also starts
  // with "of " and would otherwise keep its "the ".
  if (std::strncmp(name, "of the ", 7) == 0) return 7;
  if (std::strncmp(name, "of ", 3) == 0) return 3;
  return 0;
}

// Orders by the name after its prefix, so "of the Magi" sorts under M. The first-letter search of
// the ego menu skips the same prefix and relies on this order.
bool compare_ego_names(int a, int b) {
  const char *x = ego_english_name(a), *y = ego_english_name(b);
  return std::strcmp(x + ego_name_prefix_length(x), y + ego_name_prefix_length(y)) < 0;
}

// The list fills rows 3 to 21, which leaves rows 2 and 22 for the marks that more lines follow.
constexpr int EGO_LINES = 19;

void draw_ego_squelch_line(int ego, int row, bool cursor) {
  const ego_item_record &record = ego_item_array[ego];
  const uint8_t frame = cursor ? 11 : 1;
  char tvals[160] = "";
  // An ego record may name a tval more than once or leave slots at 0; each one is listed once, in
  // rising order.
  std::vector<int> seen;
  for (int t : record.tval)
    if (t && std::find(seen.begin(), seen.end(), t) == seen.end()) seen.push_back(t);
  std::sort(seen.begin(), seen.end());
  for (std::size_t i = 0; i < seen.size(); i++) {
    // The last name is joined with "and", the earlier ones with commas: tvals 21, 22, 23 give
    // "Maces, Polearms and Swords".
    if (i > 0) append_text_bounded(tvals, i + 1 == seen.size() ? " and " : ", ", sizeof tvals);
    append_text_bounded(tvals, ego_tval_text(seen[i]), sizeof tvals);
  }
  const char *name = ego_english_name(ego);
  std::size_t prefix = ego_name_prefix_length(name);
  char leading[160];
  // The precision prints only the prefix of the name here, in the frame color. The rest follows in
  // the color of its state, at the column where this text ends.
  format_bounded(leading, sizeof leading, "[ ] %s %.*s", tvals, static_cast<int>(prefix), name);
  put_colored_text(frame, leading, row, 0);
  // Overwrites the blank between the brackets, so it has to come after the leading text.
  if (record.squelch) put_colored_text(12, "*", row, 1);
  put_colored_text(record.squelch ? 12 : 14, name + prefix, row, static_cast<int>(std::strlen(leading)));
}

void draw_ego_menu(const std::vector<int> &egos, int top, int cursor) {
  clear_term();
  put_colored_text(1, "[ ]:", 1, 0);
  put_colored_text(12, "*", 1, 1);
  put_colored_text(12, "Squelch", 1, 5);
  put_colored_text(1, "[ ]:", 1, 15);
  put_colored_text(14, "No squelch", 1, 20);
  if (egos.empty()) put_colored_text(4, "You have not seen any ego-items yet.", 3, 0);
  for (int i = top; i < static_cast<int>(egos.size()) && i < top + EGO_LINES; i++)
    draw_ego_squelch_line(egos[i], 3 + i - top, i == cursor);
  if (top > 0) put_text("-続く-", 2, 4);
  if (top + EGO_LINES < static_cast<int>(egos.size())) put_text("-続く-", 22, 4);
  put_text("Navigation: 2, 8, 3, 9, 1, 7 or movement keys - Shorcut: First letter", 23, 0);
}

// --- The kind menus ---------------------------------------------------------------------

constexpr int KIND_MENU_LIMIT = 63;
// Lines per column of the kind menu, and so also the distance the '4' and '6' keys move.
constexpr int KIND_MENU_ROWS = 19;

// Runs through a-z, A-Z and then the digits: 0 is 'a', 26 is 'A' and 52 is '0'. Index 62, the last
// that KIND_MENU_LIMIT admits, gets ':', the character after '9'.
char kind_menu_letter(int i) {
  if (i < 26) return static_cast<char>('a' + i);
  if (i < 52) return static_cast<char>('A' + i - 26);
  return static_cast<char>('0' + i - 52);
}

// The kinds a group lists: named, seen, not artifact-only and not gold, by tval, then cost.
std::vector<int> kinds_of_group(int group) {
  std::vector<int> kinds;
  for (int k = 1; k < game_limits->object_kind_count; k++) {
    const object_kind &kind = object_kind_array[k];
    if (!kind.name_en || !kind.seen || (kind.flags[2] & TR3_INSTA_ART) || kind.tval == TVAL_GOLD) continue;
    if (squelch_tval_group(kind.tval) != group) continue;
    kinds.push_back(k);
  }
  // Kinds of equal tval and cost keep their index order, so a kind holds the same letter between
  // visits while the list is unchanged.
  std::stable_sort(kinds.begin(), kinds.end(), [](int a, int b) {
    const object_kind &x = object_kind_array[a], &y = object_kind_array[b];
    if (x.tval != y.tval) return x.tval < y.tval;
    return x.cost < y.cost;
  });
  // Cut after sorting, so what drops out is the end of the list: the highest tvals, and the
  // dearest kinds within a tval.
  if (kinds.size() > KIND_MENU_LIMIT) kinds.resize(KIND_MENU_LIMIT);
  return kinds;
}

// The state letter of a pickup state, and its color.
char pickup_state_letter(int state) { return state == KIND_SQUELCH ? 'S' : state == KIND_PICKUP_NEVER ? 'L' : state == KIND_PICKUP_ALWAYS ? 'A' : 'N'; }
// The same colors as the command legend at the top of the kind menu, so the two must change
// together.
uint8_t pickup_state_color(int state) { return state == KIND_SQUELCH ? 12 : state == KIND_PICKUP_NEVER ? 13 : state == KIND_PICKUP_ALWAYS ? 15 : 14; }

void draw_kind_menu(const std::vector<int> &kinds, int cursor) {
  clear_term();
  put_colored_text(14, "CTRL-N: No Squelch - defer to Never_pickup option", 1, 0);
  put_colored_text(1, "Esc   : Return", 1, 55);
  put_colored_text(13, "CTRL-L: Never Pickup", 2, 0);
  put_colored_text(15, "CTRL-A: Always Pickup", 2, 22);
  put_colored_text(1, "+/-     Toggle Selection", 2, 55);
  put_colored_text(12, "CTRL-S: Squelch", 3, 0);
  put_colored_text(1, "Use direction keys to Navigate list; or enter a letter", 3, 22);
  put_colored_text(1, "Enter: New autoinscription", 4, 10);
  // An empty list has no kind under the cursor, so drawing must end before kinds[cursor] is read.
  if (kinds.empty()) {
    put_colored_text(4, "No known objects of this type.", 5, 0);
    return;
  }
  const char *current = autoinscription_text(kinds[cursor]);
  put_text(format_to_static("Current Autoinscription: %-40s", current ? current : "[None]"), 4, 39);
  for (std::size_t i = 0; i < kinds.size(); i++) {
    const object_kind &kind = object_kind_array[kinds[i]];
    // Fills a column from top to bottom before starting the next: entry 20 has remainder 1 and
    // quotient 1, so it stands at row 6, column 30.
    int row = 5 + static_cast<int>(i % KIND_MENU_ROWS), col = 30 * static_cast<int>(i / KIND_MENU_ROWS);
    bool on_cursor = static_cast<int>(i) == cursor;
    put_colored_text(on_cursor ? 11 : 1,
                     format_to_static("%c)'%c'", kind_menu_letter(static_cast<int>(i)), pickup_state_letter(kind.pickup_state)),
                     row, col);
    char name[PLAIN_KIND_NAME_SIZE];
    copy_plain_kind_name(name, kinds[i]);
    // The letter and state take five characters, and column 6 leaves one blank before the name.
    put_colored_text(pickup_state_color(kind.pickup_state), name, row, col + 6);
  }
}

void run_kind_squelch_menu(const squelch_group &group) {
  // Built once on entry, since no key in this menu changes which kinds belong to the group.
  std::vector<int> kinds = kinds_of_group(group.number);
  const int count = static_cast<int>(kinds.size());
  int cursor = 0;
  for (;;) {
    draw_kind_menu(kinds, cursor);
    print_line(format_to_static("%s : Command? ", group.name), 0, 0);
    int key = read_key();
    if (key == KEY_ESCAPE) return;
    // With no kinds only Escape has an effect. The steps below would index an empty list or take a
    // remainder by zero.
    if (count == 0) continue;
    // Bound again on each pass, because the cursor may have moved. Writes go straight to the kind
    // table.
    uint8_t &state = object_kind_array[kinds[cursor]].pickup_state;
    // '+' and '-' cycle through four states numbered 0 to 3. Adding 3 is one step back without
    // going negative: 0 becomes 3, and 2 becomes 1.
    if (key == control('N')) state = KIND_PICKUP_NONE;
    else if (key == control('L')) state = KIND_PICKUP_NEVER;
    else if (key == control('A')) state = KIND_PICKUP_ALWAYS;
    else if (key == control('S')) state = KIND_SQUELCH;
    else if (key == '+') state = static_cast<uint8_t>((state + 1) % 4);
    else if (key == '-') state = static_cast<uint8_t>((state + 3) % 4);
    else if (key == KEY_RETURN || key == KEY_LINE_FEED) prompt_for_autoinscription(kinds[cursor]);
    else if (key == '2') cursor = (cursor + 1) % count;
    else if (key == '8') cursor = (cursor + count - 1) % count;
    else if (key == '4' || key == '6') {
      // A sideways step keeps the row: from entry 5, '6' goes to 24. If the list has no such entry
      // the cursor stays and the bell rings, whereas '2' and '8' wrap around.
      int target = cursor + (key == '6' ? KIND_MENU_ROWS : -KIND_MENU_ROWS);
      if (target < 0 || target >= count) ring_bell_and_flush(invalid_key_text);
      else cursor = target;
    } else {
      // Letters are unique within the limit, so at most one entry matches; a key that matches none
      // only causes a redraw.
      for (int i = 0; i < count; i++)
        if (kind_menu_letter(i) == key) cursor = i;
    }
  }
}

// One pass of the main menu; false when the menus end.
bool run_squelch_main_menu() {
  // Screen and commands are drawn afresh on each pass, because a submenu leaves its own text
  // behind. Opening a kind menu or using the auto-inscription files returns true and brings this
  // menu back; the other choices, Escape included, return false.
  clear_term();
  for (int i = 0; i < SQUELCH_GROUP_COUNT; i++)
    put_text(format_to_static("[%c] %s", 'a' + i, squelch_group_names[i].name), 3 + i, 0);
  static const struct {
    int row;
    const char *text;
  } commands[] = {
      {3, "Commands:"},
      {5, "[a-t]: Go to item squelching and autoinscribing sub-menu."},
      {6, "Q    : Go to quality squelching sub-menu*."},
      {7, "E    : Go to ego-item squelching sub_menu."},
      {8, "S    : Save squelch values to pref file."},
      {9, "L    : Load squelch values from pref file."},
      {10, "B    : Save autoinscriptions to pref file."},
      {11, "G    : Load autoinscriptions from pref file."},
      {12, "ESC  : Back to options menu."},
      {14, "     :*includes squelching opened chests."},
  };
  for (const auto &line : commands) put_text(line.text, line.row, 30);
  print_line("Item Squelching and Autoinscription Main Menu: ", 0, 0);
  const int key = read_key();
  char name[MENU_TEXT_SIZE + 1];
  switch (key) {
    case 'Q':
      run_quality_squelch_menu();
      return false;
    case 'E':
      run_ego_squelch_menu();
      return false;
    case 'S':
      print_line("Command: Dump Squelch Info", 17, 0);
      default_squelch_file_name(name, sizeof name);
      // Escape at the name skips the writing, since the second test is then not reached. The
      // message appears only when the file was written.
      if (ask_file_name(18, name, sizeof name) && write_squelch_file(name) == 0)
        show_result("Squelch file saved successfully.  (Hit a key.)", 18);
      return false;
    case 'L':
      print_line("Command: Load squelch info from file", 16, 0);
      default_squelch_file_name(name, sizeof name);
      // A load reports success and failure alike; only Escape at the name passes without a
      // message.
      if (ask_file_name(17, name, sizeof name))
        show_result(load_pref_file(name) == 0 ? "Squelch data loaded!  (Hit a key.)" : "Failed to load squelch file!  (Hit a key.)", 17);
      return false;
    case 'B':
      print_line("Command: Dump Autoinscribe Info", 16, 0);
      default_autoinscription_file_name(name, sizeof name);
      if (ask_file_name(17, name, sizeof name) && write_autoinscription_file(name) == 0)
        show_result("Autoinscribe file saved successfully.  (Hit a key.)", 16);
      return true;
    case 'G':
      print_line("Command: Load Autoinscribe info from file", 16, 0);
      default_autoinscription_file_name(name, sizeof name);
      if (ask_file_name(17, name, sizeof name))
        show_result(load_pref_file(name) == 0 ? "Autoinscribe data loaded!  (Hit a key.)"
                                              : "Failed to load autoinscribe file!  (Hit a key.)",
                    16);
      return true;
    default:
      // The bound follows the size of the table, so 20 groups accept 'a' to 't', and the letter's
      // distance from 'a' is the row.
      if (key >= 'a' && key < 'a' + SQUELCH_GROUP_COUNT) {
        run_kind_squelch_menu(squelch_group_names[key - 'a']);
        return true;
      }
      return false;
  }
}

}  // namespace

void run_quality_squelch_menu() {
  int cursor = 0;
  for (;;) {
    draw_quality_menu(cursor);
    const int key = read_key();
    switch (key) {
      case KEY_ESCAPE:
        return;
      case KEY_RETURN: case KEY_LINE_FEED: case ' ': case '2':
        // Wraps at both ends. Moving back adds 22 - 1 so that the value stays positive: from 0 it
        // gives 21.
        cursor = (cursor + 1) % QUALITY_CATEGORY_COUNT;
        break;
      case '-': case '8':
        cursor = (cursor + QUALITY_CATEGORY_COUNT - 1) % QUALITY_CATEGORY_COUNT;
        break;
      case '4': case '6':
        step_quality(cursor, key == '6');
        break;
      case 'n': case 'c': case 'a': case 'v': case 'g': case 'w': {
        // Turns the key into a capital and takes its position as the level: 'c' becomes 'C', at
        // position 1. The case labels admit only letters in the string, so strchr finds one.
        int level = static_cast<int>(std::strchr(quality_letters, key - 'a' + 'A') - quality_letters);
        // 'n' fits each category, and 'c' and 'a' fit all but chests. The others depend on
        // category_takes, so 'v' on rings is dropped without a bell.
        bool allowed = key == 'n' || ((key == 'c' || key == 'a') ? cursor != QUALITY_OPEN_CHESTS : category_takes(cursor, level));
        if (allowed) squelch_level[cursor] = static_cast<uint8_t>(level);
        break;
      }
      case 'o': case 'O':
        // Level 6 is valid for chests alone, so the key sets that category wherever the cursor
        // stands.
        squelch_level[QUALITY_OPEN_CHESTS] = SQUELCH_OPENED_CHESTS;
        break;
      case 'N': case 'C': case 'A': case 'V': case 'G': case 'W': {
        int level = static_cast<int>(std::strchr(quality_letters, key) - quality_letters);
        // Categories that may not take the level keep their old one: 'V' changes neither rings,
        // amulets nor opened chests.
        for (int i = 0; i < QUALITY_CATEGORY_COUNT; i++) {
          if (key == 'N' || ((key == 'C' || key == 'A') ? i != QUALITY_OPEN_CHESTS : category_takes(i, level)))
            squelch_level[i] = static_cast<uint8_t>(level);
        }
        break;
      }
      default:
        ring_bell_and_flush(invalid_key_text);
        break;
    }
  }
}

void run_ego_squelch_menu() {
  // Holds ego indexes, not list positions, so toggling must go through egos[cursor]. Only named
  // egos the player has seen are listed.
  std::vector<int> egos;
  for (int e = 1; e < game_limits->ego_item_count; e++)
    if (ego_item_array[e].name_en && ego_item_array[e].seen) egos.push_back(e);
  std::stable_sort(egos.begin(), egos.end(), compare_ego_names);
  const int count = static_cast<int>(egos.size());
  int cursor = 0, top = 0;
  for (;;) {
    if (cursor < top) top = cursor;
    if (cursor >= top + EGO_LINES) top = cursor - EGO_LINES + 1;
    draw_ego_menu(egos, top, cursor);
    print_line("Command? (SPACE, RET: Toggle selection - ESC: Return) ", 0, 0);
    const int key = read_key();
    if (key == KEY_ESCAPE) return;
    // An empty list has no line to toggle or move to, and count - 1 would put the cursor at -1.
    if (count == 0) continue;
    switch (key) {
      case ' ': case KEY_RETURN: case KEY_LINE_FEED: {
        uint8_t &flag = ego_item_array[egos[cursor]].squelch;
        flag = flag ? 0 : 1;
        break;
      }
      // Movement stops at the ends of the list here, where the quality menu wraps.
      case '2': cursor = std::min(cursor + 1, count - 1); break;
      case '8': cursor = std::max(cursor - 1, 0); break;
      case '3': cursor = std::min(cursor + EGO_LINES, count - 1); break;
      case '9': cursor = std::max(cursor - EGO_LINES, 0); break;
      case '1': cursor = count - 1; break;
      case '7': cursor = 0; break;
      default:
        // The movement digits have their own cases above, so only the remaining printable keys
        // search by first letter.
        if (key > ' ' && key < 127) {
          int wanted = key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
          // Takes the first match, so pressing the same letter again stays on the first ego of
          // that letter.
          for (int i = 0; i < count; i++) {
            const char *name = ego_english_name(egos[i]);
            int first = static_cast<unsigned char>(name[ego_name_prefix_length(name)]);
            if (first >= 'A' && first <= 'Z') first = first - 'A' + 'a';
            if (first == wanted) {
              cursor = i;
              break;
            }
          }
        }
        break;
    }
  }
}

void prompt_for_autoinscription(int kind) {
  char text[MENU_TEXT_SIZE];
  const char *current = autoinscription_text(kind);
  // Editing works on a copy, with an empty text for a kind that has no inscription. Escape
  // therefore leaves the stored one as it was.
  copy_text_bounded(text, current ? current : "", sizeof text);
  if (!prompt_for_text("Autoinscription: ", text, sizeof text)) return;
  set_autoinscription(kind, text);
  // Inscribing the objects and redrawing the pack and equipment windows are only requested here,
  // through the pending flags.
  player->pending_notice_flags |= notice_autoinscribe;
  player->pending_window_flags |= window_pack | window_equipment;
}

void run_squelch_menus() {
  save_screen();
  while (run_squelch_main_menu()) {
  }
  // Done once after the last menu, since states changed in the menus or by a loaded file can alter
  // which objects belong at the end of a pile.
  sort_every_floor_pile_for_squelch();
  restore_screen();
}

int write_squelch_file(const char *name) {
  char path[max_path_length + 1];
  if (!user_pref_file_path(name, path, sizeof path)) return -1;
  file_access_noop();
  // Opened for appending, so what the file already holds is kept and each save adds another block.
  std::FILE *file = open_file_stream(path, "a");
  file_access_noop();
  if (!file) return -1;
  std::fprintf(file, "\n\n# Squelch bits\n\n");
  for (int k = 1; k < game_limits->object_kind_count; k++) {
    const object_kind &kind = object_kind_array[k];
    // Skips unused kind entries, whose tval and sval are both 0.
    if (kind.tval == 0 && kind.sval == 0) continue;
    // Kind 40 of tval 23 and sval 4 in state 1 is written as Q:40:23:4:1. The level lines below
    // have only two numbers, which sets the two forms apart.
    std::fprintf(file, "Q:%d:%d:%d:%d\n", k, kind.tval, kind.sval, kind.pickup_state);
  }
  std::fprintf(file, "\n\n# squelch_level array\n\n");
  // Writes all 24 levels, including the two that no category uses.
  for (int i = 0; i < SQUELCH_LEVEL_COUNT; i++) std::fprintf(file, "Q:%d:%d\n", i, squelch_level[i]);
  std::fprintf(file, "\n\n\n\n");
  // Must be read while the stream is still open. The close comes first in the return expression,
  // so the file is closed even after a failed write, and an error while closing also gives -1.
  bool failed = std::ferror(file) != 0;
  return close_file_stream(file) == 0 && !failed ? 0 : -1;
}

int write_autoinscription_file(const char *name) {
  char path[max_path_length + 1];
  if (!user_pref_file_path(name, path, sizeof path)) return -1;
  file_access_noop();
  // Opened for writing, so the table replaces whatever the file held before.
  std::FILE *file = open_file_stream(path, "w");
  file_access_noop();
  if (!file) return -1;
  std::fprintf(file, "# Format: B:[Item Kind]:[Inscription]\n\n");
  for (int i = 0; i < autoinscription_count; i++) {
    const autoinscription_entry &entry = autoinscription_table[i];
    // A null string is written as an empty inscription, as a null pointer must not reach %s.
    const char *text = interned_string(entry.inscription);
    // A comment line with the kind's English name, for readers; the B: line below identifies the
    // kind by number alone.
    std::fprintf(file, "# Autoinscription for %s\n", object_kind_names + object_kind_array[entry.kind].name_en);
    std::fprintf(file, "B:%d:%s\n\n", entry.kind, text ? text : "");
  }
  bool failed = std::ferror(file) != 0;
  return close_file_stream(file) == 0 && !failed ? 0 : -1;
}
