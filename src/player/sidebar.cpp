// The sidebar, the status row and the stat-value routines.
#include "player/sidebar.h"

#include <cstdint>
#include <cstring>

#include "dungeon/generate.h"
#include "dungeon/level_links.h"
#include "data/monster_race.h"
#include "interface/screen_text.h"
#include "monsters/monster.h"
#include "player/options.h"
#include "player/player.h"
#include "player/equipment_view.h"
#include "player/race_class.h"
#include "support/format.h"
#include "terminal/term.h"

namespace {

// Draws the player's state as fixed-width fields: the sidebar at the left edge and the status
// fields on the terminal's bottom row. Each draw function reads the current player record and
// paints one field, mostly through put or put_status, and keeps no state of its own. Fields are
// padded with blanks or erased first, because a shorter new text would otherwise leave the end of
// the old one on screen. The two functions at the end repaint everything, and both are needed for
// a full redraw. The stat-value routines only compute or format and draw nothing.
enum base_color : uint8_t {
  COLOR_DARK = 0, COLOR_WHITE, COLOR_SLATE, COLOR_ORANGE, COLOR_RED, COLOR_GREEN, COLOR_BLUE,
  COLOR_UMBER, COLOR_L_DARK, COLOR_L_SLATE, COLOR_VIOLET, COLOR_YELLOW, COLOR_L_RED,
  COLOR_L_GREEN, COLOR_L_BLUE, COLOR_L_UMBER,
};

// Sidebar rows.
constexpr int ROW_RACE = 1, ROW_CLASS = 2, ROW_TITLE = 3, ROW_LEVEL = 4, ROW_EXP = 5,
              ROW_GOLD = 6, ROW_EQUIPMENT = 7, ROW_STAT = 8, ROW_RESISTS = 14, ROW_ARMOR = 15,
              ROW_HIT_POINTS = 16, ROW_MANA = 17, ROW_MONSTER_HEALTH = 18,
              ROW_MONSTER_MANA = 19, ROW_CUT = 20, ROW_STUN = 21;

// Status-row columns.
constexpr int COL_HUNGER = 0, COL_BLIND = 7, COL_CONFUSED = 13, COL_AFRAID = 22,
              COL_POISONED = 29, COL_ACTIVITY = 38, COL_SPEED = 49, COL_STUDY = 60,
              COL_LEVEL_NUMBER = 71;

const char SIDEBAR_BLANK[] = "             ";  // 13 blanks

void put(uint8_t color, const char *text, int row, int col) { put_colored_text(color, text, row, col); }

// The size is asked for on each call, so the row follows a resized terminal.
int status_row() {
  int width = 0, height = 0;
  get_term_size(&width, &height);
  return height - 1;
}

void put_status(uint8_t color, const char *text, int col) { put(color, text, status_row(), col); }

// A name in L.Blue after 13 white blanks, cut to the sidebar's width.
void put_sidebar_name(const char *name, int row) {
  // The blanks go down first to clear the tail of a longer earlier name; 13 characters and the
  // terminator fit the buffer.
  put(COLOR_WHITE, SIDEBAR_BLANK, row, 0);
  char text[16];
  format_bounded(text, sizeof text, "%.13s", name);
  put(COLOR_L_BLUE, text, row, 0);
}

// "current/maximum" ending at column 12, the current value colored by the warning level.
void put_points(const char *label, int current, int maximum, int row) {
  put(COLOR_WHITE, label, row, 0);
  char text[32];
  const int length = static_cast<int>(format_bounded(text, sizeof text, "%d/%d", current, maximum));
  // Right-aligns in columns 0 to 12: "50/200" has 6 characters and starts at column 7. A text
  // longer than 13 starts at column 0 and runs past the edge.
  const int col = length > 13 ? 0 : 13 - length;
  // The whole text is drawn in green first. Below the maximum, the current value is then drawn
  // again over its own digits in the warning color, which works because it is the beginning of the
  // same text.
  put(COLOR_L_GREEN, text, row, col);
  if (current >= maximum) return;
  // The warning level counts tenths of the maximum: level 5 with a maximum of 200 gives 100, so
  // 101 is yellow and 100 is red. Multiplying before dividing keeps the fraction from being lost.
  const long warn = static_cast<long>(options->hitpoint_warning_level) * maximum / 10;
  char number[16];
  format_bounded(number, sizeof number, "%d", current);
  put(current > warn ? COLOR_YELLOW : COLOR_RED, number, row, col);
}

// What the bars show of the tracked monster; false when the health bar tracks none.
struct tracked_monster_view {
  bool visible;
  int32_t hp, max_hp;
  int32_t mana, max_mana;  // max_mana is the race's (0 = the race has no mana)
  bool afraid, confused, stunned, asleep;
};

// The view is cleared before anything can fail, so after a false return it holds zeros and may
// still be passed to put_monster_bar. An index of 0 or below is not looked up at all.
bool tracked_monster(tracked_monster_view *view) {
  *view = tracked_monster_view{};
  const monster_record *monster = player->health_monster > 0 ? live_monster(player->health_monster) : nullptr;
  if (!monster) return false;
  view->visible = monster->visible != 0;
  view->hp = monster->hp;
  view->max_hp = monster->max_hp;
  view->mana = monster->mana;
  view->max_mana = monster_race_array[monster->race].max_mana;
  view->afraid = monster->fear != 0;
  view->confused = monster->confusion != 0;
  view->stunned = monster->stun != 0;
  view->asleep = monster->sleep != 0;
  return true;
}

// A monster bar: "[----------]", and when the monster is seen, length letters in the color
// of its percentage.
void put_monster_bar(int row, const tracked_monster_view &m, bool seen, long value, long maximum,
                     const char *letters) {
  put(COLOR_WHITE, "[----------]", row, 0);
  if (!seen) return;
  // Keeps the division below from dividing by zero, as with the cleared view or a race without
  // mana.
  if (maximum < 1) maximum = 1;
  const long percent = value * 100 / maximum;
  // Fear overrides the percentage color, in the mana bar as well as the health bar.
  uint8_t color = m.afraid ? COLOR_VIOLET
                  : percent >= 100 ? COLOR_L_GREEN
                  : percent >= 60  ? COLOR_YELLOW
                  : percent >= 25  ? COLOR_ORANGE
                  : percent >= 10  ? COLOR_L_RED
                                   : COLOR_RED;
  // One letter per started tenth, roughly: 45% gives 4 + 1 = 5 letters and 10% gives 2. From 90%
  // the bar is full, and below 10% one letter stays, even at 0. Column 1 skips the opening
  // bracket.
  const int length = percent >= 90 ? 10 : percent >= 10 ? static_cast<int>(percent / 10 + 1) : 1;
  put_term_text(1, row, length, color, letters);
}

}  // namespace

// Values above 18 hold the part after "18/" as value - 18: 68 reads " 18/50" and 118 reads
// "18/100". From 1018 on the number no longer fits and stars replace it. Each form is six columns
// wide, so a new value covers the old one.
void format_stat_value(int value, char *text, std::size_t size) {
  if (value <= 18) format_bounded(text, size, "    %2d", value);
  else if (value - 18 < 100) format_bounded(text, size, " 18/%02d", value - 18);
  else if (value - 18 < 1000) format_bounded(text, size, "18/%03d", value - 18);
  else format_bounded(text, size, "18/%3s", "***");
}

// Moves a stat by whole steps: 1 point up to 18, 10 points above it. Raising 17 by two steps gives
// 18, then 28. At most one of the two loops runs, and 0 steps changes nothing.
int adjust_stat_value(int value, int steps) {
  for (; steps > 0; steps--) value += value < 18 ? 1 : 10;
  for (; steps < 0; steps++) {
    // Values from 19 to 27 drop to exactly 18, and lowering stops at 3. Down and up are therefore
    // not exact opposites: 20 goes down to 18, and back up to 28.
    if (value >= 28) value -= 10;
    else if (value > 18) value = 18;
    else if (value > 3) value--;
  }
  return value;
}

void draw_sidebar_race_and_class() {
  put_sidebar_name(player_race_name(), ROW_RACE);
  put_sidebar_name(player_class_name(), ROW_CLASS);
}

void draw_sidebar_title() {
  const bool english = is_option_on(OPT_ENGLISH_OTHERS);
  const char *title;
  // The wizard title wins over the winner title, which wins over the class title. Class titles
  // change every five levels: levels 1 to 5 give band 0 and level 46 gives band 9.
  // player_class_title clamps bands outside its table.
  if (player->wizard) title = english ? "[=-WIZARD-=]" : "[ウィザード]";
  else if (player->winner || player->char_level > PLAYER_MAX_LEVEL)
    title = english ? "***WINNER***" : "***勝利者***";
  else title = player_class_title((player->char_level - 1) / 5);
  put_sidebar_name(title, ROW_TITLE);
}

void draw_sidebar_character_level() {
  const bool drained = player->char_level < player->max_char_level;
  put(COLOR_WHITE, drained ? "レベルx" : "レベル ", ROW_LEVEL, 0);
  char text[16];
  format_bounded(text, sizeof text, "%5d", player->char_level);
  put(drained ? COLOR_YELLOW : COLOR_L_GREEN, text, ROW_LEVEL, 7);
}

void draw_sidebar_experience() {
  char text[16];
  // Up to level 49 the option shows the experience still missing for the next level; from level 50
  // on the total is shown regardless.
  if (is_option_on(OPT_TOGGLE_XP) && player->char_level <= 49) {
    put(COLOR_WHITE, "次    ", ROW_EXP, 0);
    format_bounded(text, sizeof text, "%7ld",
                   static_cast<long>(experience_for_level(player->char_level + 1)) - player->exp);
  } else {
    put(COLOR_WHITE, "経験 ", ROW_EXP, 0);
    format_bounded(text, sizeof text, "%7ld", static_cast<long>(player->exp));
  }
  // Yellow marks drained experience in both modes. The number starts at column 5 and covers the
  // last blank of the "next" label.
  put(player->exp < player->max_exp ? COLOR_YELLOW : COLOR_L_GREEN, text, ROW_EXP, 5);
}

void draw_sidebar_gold() {
  put(COLOR_WHITE, "＄ ", ROW_GOLD, 0);
  char text[16];
  format_bounded(text, sizeof text, "%9ld", static_cast<long>(player->gold));
  put(COLOR_L_GREEN, text, ROW_GOLD, 3);
}

void draw_sidebar_equipment_symbols() {
  // In bigtile mode the row is left untouched, neither drawn nor cleared.
  if (*dungeon_links.bigtile_mode) return;
  for (int slot = SLOT_WEAPON; slot < INVENTORY_SLOT_COUNT; slot++) {
    equipment_slot_view o{};
    // An empty slot gets a blank, so the symbol of an object taken off disappears. Each slot keeps
    // its own column, counted from the weapon slot.
    const bool worn = view_worn_object(slot, &o) && o.kind != 0;
    if (worn) put_term_char(slot - SLOT_WEAPON, ROW_EQUIPMENT, o.symbol_attr, o.symbol_char);
    else put_term_char(slot - SLOT_WEAPON, ROW_EQUIPMENT, COLOR_WHITE, ' ');
  }
}

void draw_sidebar_stat(int stat) {
  static const char *const labels[PLAYER_STAT_COUNT] = {"腕力 :", "知能 :", "賢さ :",
                                                        "器用 :", "耐久 :", "魅力 :"};
  static const char *const drained_labels[PLAYER_STAT_COUNT] = {"腕力x:", "知能x:", "賢さx:",
                                                                "器用x:", "耐久x:", "魅力x:"};
  if (stat < 0 || stat >= PLAYER_STAT_COUNT) return;
  // Draining is judged by the current value against the maximum, while the number printed is
  // stat_shown, so the color does not depend on how the two differ.
  const bool drained = player->stat_cur[stat] < player->stat_max[stat];
  const int row = ROW_STAT + stat;
  put(COLOR_WHITE, drained ? drained_labels[stat] : labels[stat], row, 0);
  char text[16];
  format_stat_value(player->stat_shown[stat], text, sizeof text);
  put(drained ? COLOR_YELLOW : COLOR_L_GREEN, text, row, 6);
  // A maximum of exactly 118 (18/100) puts "!" over the label's colon. It must come after the
  // label, which would otherwise overwrite it.
  if (player->stat_max[stat] == 18 + 100) put(COLOR_WHITE, "!", row, 5);
}

void draw_sidebar_temporary_resists() {
  const player_record &p = *player;
  // The row is cleared first because the letters are packed to the left: with only fire and poison
  // active, F is in column 0 and P in column 1. A resistance hidden by immunity takes no column.
  put(COLOR_WHITE, "           ", ROW_RESISTS, 0);
  struct {
    bool shown;
    uint8_t color;
    const char *letter;
  } letters[] = {
      {p.acid_resist_turns && !p.immune_acid, COLOR_SLATE, "A"},
      {p.electricity_resist_turns && !p.immune_electricity, COLOR_L_BLUE, "E"},
      {p.fire_resist_turns && !p.immune_fire, COLOR_RED, "F"},
      {p.cold_resist_turns && !p.immune_cold, COLOR_WHITE, "C"},
      {p.poison_resist_turns && !p.immune_poison, COLOR_GREEN, "P"},
  };
  int col = 0;
  for (const auto &l : letters)
    if (l.shown) put(l.color, l.letter, ROW_RESISTS, col++);
}

void draw_sidebar_armor() {
  // The label is padded to the number's column, so nothing old stays between them.
  put(COLOR_WHITE, "AC     ", ROW_ARMOR, 0);
  char text[16];
  format_bounded(text, sizeof text, "%5d", player->shown_ac + player->shown_to_ac);
  put(COLOR_L_GREEN, text, ROW_ARMOR, 7);
}

void draw_sidebar_hit_points() { put_points("HP          ", player->hp, player->max_hp, ROW_HIT_POINTS); }

void draw_sidebar_mana() {
  // For a class without spells the row is not touched, so whatever is there stays.
  if (!player_class_casts_spells()) return;
  put_points("MP          ", player->mana, player->max_mana, ROW_MANA);
}

void draw_sidebar_monster_health() {
  tracked_monster_view m;
  // With no tracked monster the bar's 12 columns are erased. A positive index with no live monster
  // behind it still draws the empty frame, since tracked_monster then returns false.
  if (player->health_monster <= 0) {
    erase_term_span(0, ROW_MONSTER_HEALTH, 12);
    return;
  }
  const bool exists = tracked_monster(&m);
  // A hallucinating player sees only the empty frame, the same as for an unseen monster.
  const bool seen = exists && m.visible && !player->hallucination_turns;
  // One condition is shown at a time, in this order: a monster both confused and asleep shows "c".
  const char *letters = m.confused  ? "cccccccccc"
                        : m.stunned ? "ssssssssss"
                        : m.asleep  ? "zzzzzzzzzz"
                                    : "**********";
  put_monster_bar(ROW_MONSTER_HEALTH, m, seen, m.hp, m.max_hp, letters);
}

void draw_sidebar_monster_mana() {
  tracked_monster_view m;
  if (player->health_monster <= 0) {
    erase_term_span(0, ROW_MONSTER_MANA, 12);
    return;
  }
  const bool exists = tracked_monster(&m);
  // A live monster whose race has no mana gets no bar at all, which differs from the empty frame
  // of an unseen one.
  if (exists && m.max_mana <= 0) {
    erase_term_span(0, ROW_MONSTER_MANA, 12);
    return;
  }
  const bool seen = exists && m.visible && !player->hallucination_turns;
  put_monster_bar(ROW_MONSTER_MANA, m, seen, m.mana, m.max_mana, "**********");
}

void draw_sidebar_cut_severity() {
  const int cut = player->cut_level;
  // Tested from the worst down, so each branch needs only its lower bound: 25 is still a light
  // wound and 26 the next grade. The last branch blanks the row once the cut has healed.
  if (cut > 1000) put(COLOR_L_RED, "致命傷      ", ROW_CUT, 0);
  else if (cut > 200) put(COLOR_RED, "ひどい深手  ", ROW_CUT, 0);
  else if (cut > 100) put(COLOR_RED, "重傷        ", ROW_CUT, 0);
  else if (cut > 50) put(COLOR_ORANGE, "大変な傷    ", ROW_CUT, 0);
  else if (cut >= 26) put(COLOR_ORANGE, "ひどい傷    ", ROW_CUT, 0);
  else if (cut > 10) put(COLOR_YELLOW, "軽傷        ", ROW_CUT, 0);
  else if (cut > 0) put(COLOR_YELLOW, "かすり傷    ", ROW_CUT, 0);
  else put(COLOR_WHITE, "            ", ROW_CUT, 0);
}

void draw_sidebar_stun_severity() {
  const int stun = player->stun_level;
  // The bounds are exclusive: 50 is still the mildest grade, 51 the middle one and 101 the worst.
  if (stun > 100) put(COLOR_RED, "意識不明瞭  ", ROW_STUN, 0);
  else if (stun > 50) put(COLOR_ORANGE, "ひどく朦朧  ", ROW_STUN, 0);
  else if (stun > 0) put(COLOR_ORANGE, "朦朧        ", ROW_STUN, 0);
  else put(COLOR_WHITE, "            ", ROW_STUN, 0);
}

void draw_status_hunger() {
  const int food = player->food;
  // Below 500 and below 1000 the word is the same and only the color tells them apart. From 2000
  // to 9999 the field is blank.
  if (food < 500) put_status(COLOR_RED, "衰弱  ", COL_HUNGER);
  else if (food < 1000) put_status(COLOR_ORANGE, "衰弱  ", COL_HUNGER);
  else if (food < 2000) put_status(COLOR_YELLOW, "空腹  ", COL_HUNGER);
  else if (food < 10000) put_status(COLOR_WHITE, "      ", COL_HUNGER);
  else if (food < 15000) put_status(COLOR_L_GREEN, "満腹  ", COL_HUNGER);
  else put_status(COLOR_GREEN, "食過ぎ", COL_HUNGER);
}

void draw_status_blind() {
  if (player->blind_turns) put_status(COLOR_ORANGE, "盲目 ", COL_BLIND);
  else put_status(COLOR_WHITE, "     ", COL_BLIND);
}

void draw_status_confused() {
  if (player->confused_turns) put_status(COLOR_ORANGE, "混乱状態", COL_CONFUSED);
  else put_status(COLOR_WHITE, "        ", COL_CONFUSED);
}

void draw_status_afraid() {
  if (player->afraid_turns) put_status(COLOR_ORANGE, "恐怖  ", COL_AFRAID);
  else put_status(COLOR_WHITE, "      ", COL_AFRAID);
}

void draw_status_poisoned() {
  if (player->poisoned_turns) put_status(COLOR_ORANGE, "毒      ", COL_POISONED);
  else put_status(COLOR_WHITE, "        ", COL_POISONED);
}

void draw_status_activity() {
  const player_record &p = *player;
  char text[16];
  uint8_t color = COLOR_WHITE;
  // Only one activity fits the field, so the order is a priority: paralysis, resting, a repeated
  // command, then searching. Nothing active writes blanks over the old text.
  if (p.paralyzed_turns) {
    color = COLOR_RED;
    format_bounded(text, sizeof text, "麻痺状態！");
  } else if (p.resting) {
    // The values -1 and -2 are modes without a turn count and show marks. Counts from 1000 are cut
    // to whole hundreds to fit: 1234 / 100 = 12 prints as 1200.
    if (p.resting == -1) format_bounded(text, sizeof text, "休息 *****");
    else if (p.resting == -2) format_bounded(text, sizeof text, "休息 &&&&&");
    else if (p.resting >= 1000) format_bounded(text, sizeof text, "休息%4d00", p.resting / 100);
    else if (p.resting > 0) format_bounded(text, sizeof text, "休息%6d", p.resting);
    else format_bounded(text, sizeof text, "休息      ");
  } else if (p.command_repeat) {
    // Shortened in the same way from 1000 on, so 1234 repeats also read 1200.
    if (p.command_repeat >= 1000) format_bounded(text, sizeof text, "回数 %3d00", p.command_repeat / 100);
    else format_bounded(text, sizeof text, "回数   %3d", p.command_repeat);
  } else if (p.search_mode) {
    format_bounded(text, sizeof text, "探索中    ");
  } else {
    format_bounded(text, sizeof text, "          ");
  }
  put_status(color, text, COL_ACTIVITY);
}

void draw_status_speed() {
  const player_record &p = *player;
  // 110 is normal speed and leaves the text empty. A searching player with speed 100 is counted as
  // 110 and shows nothing, while 120 without searching shows +10.
  int speed = p.speed;
  if (p.search_mode) speed += 10;  // the search-mode slowness does not show
  char text[16] = "";
  uint8_t color = COLOR_WHITE;
  if (speed > 110) {
    format_bounded(text, sizeof text, "加速 (+%d)", speed - 110);
    color = COLOR_L_GREEN;
  } else if (speed < 110) {
    format_bounded(text, sizeof text, "減速 (-%d)", 110 - speed);
    color = COLOR_L_UMBER;
  }
  // A timed effect replaces the color chosen from the number, and slowness wins when both timers
  // run. The text still gives the net speed.
  if (p.slow_turns) color = COLOR_ORANGE;
  else if (p.haste_turns) color = COLOR_VIOLET;
  char field[16];
  format_bounded(field, sizeof field, "%-10s", text);
  put_status(color, field, COL_SPEED);
}

void draw_status_study_count() {
  char text[16] = "";
  // With nothing to learn the text stays empty and the padded field below clears the old count.
  if (player->spells_to_learn) format_bounded(text, sizeof text, "学習 (%d)", player->spells_to_learn);
  char field[16];
  format_bounded(field, sizeof field, "%-10s", text);
  put_status(COLOR_WHITE, field, COL_STUDY);
}

void draw_status_level_number() {
  const int level = player->level_number;
  char depth[16];
  // Level 0 is the town. Otherwise the depth is given in feet at 50 per level, so level 3 reads
  // "150 ft", or as the plain level number.
  if (level == 0) format_bounded(depth, sizeof depth, "町");
  else if (is_option_on(OPT_DEPTH_IN_FEET)) format_bounded(depth, sizeof depth, "%d ft", level * 50);
  else format_bounded(depth, sizeof depth, "%d 階", level);
  char text[16];
  format_bounded(text, sizeof text, "%7s", depth);

  uint8_t color = COLOR_WHITE;
  // The color carries the level feeling once it is known. Values without a branch, such as 8 and
  // 9, stay white like an unknown feeling.
  if (level_feeling_known) {
    const int feeling = level_feeling;
    if (feeling == 1) color = COLOR_VIOLET;
    else if (feeling == 2) color = COLOR_RED;
    else if (feeling == 3) color = COLOR_L_RED;
    else if (feeling == 4 || feeling == 5) color = COLOR_ORANGE;
    else if (feeling == 6 || feeling == 7) color = COLOR_YELLOW;
    else if (feeling == 10) color = COLOR_L_SLATE;
    else if (feeling >= 11) color = COLOR_BLUE;
  }
  put_status(color, text, COL_LEVEL_NUMBER);
}

// Also draws the level number, although that field is on the status row; draw_whole_status_row
// does not draw it.
void draw_whole_sidebar() {
  draw_sidebar_race_and_class();
  draw_sidebar_title();
  draw_sidebar_character_level();
  draw_sidebar_experience();
  for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) draw_sidebar_stat(stat);
  draw_sidebar_temporary_resists();
  draw_sidebar_armor();
  draw_sidebar_hit_points();
  draw_sidebar_mana();
  draw_sidebar_gold();
  draw_sidebar_equipment_symbols();
  draw_status_level_number();
  draw_sidebar_monster_health();
  draw_sidebar_monster_mana();
}

// Also draws the cut and stun rows, which lie in the sidebar but are not drawn by
// draw_whole_sidebar.
void draw_whole_status_row() {
  draw_sidebar_cut_severity();
  draw_sidebar_stun_severity();
  draw_status_hunger();
  draw_status_blind();
  draw_status_confused();
  draw_status_afraid();
  draw_status_poisoned();
  draw_status_activity();
  draw_status_speed();
  draw_status_study_count();
}
