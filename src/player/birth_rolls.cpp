// The character's numbers: base stats with race and class adjustments, the hit-point table,
// history and social class, age, height and weight, starting gold; the point-based screen,
// the auto-roller and the roll screen.
#include <cstring>

#include "commands/character_sheet.h"
#include "commands/text_viewer.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "player/birth.h"
#include "player/options.h"
#include "player/sidebar.h"
#include "support/format.h"
#include "support/memory.h"
#include "support/random.h"
#include "terminal/term.h"

namespace {
enum : uint8_t {
  COLOR_WHITE = 1,
  COLOR_RED = 4,
  COLOR_YELLOW = 11,
  COLOR_L_GREEN = 13,
  COLOR_L_BLUE = 14,
};

const char *const stat_labels[PLAYER_STAT_COUNT] = {"腕力 :", "知能 :", "賢さ :",
                                                     "器用 :", "耐久 :", "魅力 :"};

// The maximal history length (the record keeps a terminator after it).
constexpr std::size_t HISTORY_MAX = sizeof(player_record::history) - 1;
// Charts a history may pass through before it is cut off (a guard against cycles in data).
constexpr int HISTORY_MAX_CHARTS = 20;

// Falls back to a zero-filled static record when the tables are not loaded or the race index is
// out of range, so callers can dereference the result without a null test. The zero record adds
// nothing to stats or hit dice, and its history chart of 0 gives an empty history.
const p_race_record *race_record() {
  static const p_race_record none{};
  if (!p_race_array || !game_limits || player->race >= game_limits->player_race_count) return &none;
  return &p_race_array[player->race];
}

// Same fallback as race_record: a bad class index or missing table yields zero adjustments instead
// of a read past the array.
const p_class_record *class_record() {
  static const p_class_record none{};
  if (!p_class_array || !game_limits || player->player_class >= game_limits->player_class_count)
    return &none;
  return &p_class_array[player->player_class];
}

int stat_adjustment(int stat) { return race_record()->stat_adj[stat] + class_record()->stat_adj[stat]; }

// The stat as the minimum screen writes it: "%2d" or "18/%02d".
void format_short_stat(int value, char *text, std::size_t size) {
  // Values above 18 encode the part after the slash: 18 prints as "18", 19 as "18/01" and 38 as
  // "18/20".
  if (value > 18) format_bounded(text, size, "18/%02d", value - 18);
  else format_bounded(text, size, "%2d", value);
}

void ring(const char *reason) { ring_bell_and_flush(reason); }

// Recomputes what the sheet shows and fills hit points and mana.
void prepare_sheet() {
  player->pending_update_flags |= update_bonuses | update_hit_points;
  process_update_flags();
  // Must follow process_update_flags: the maximums copied here are the ones the update has just
  // worked out from the new stats and level.
  player->hp = player->max_hp;
  player->mana = player->max_mana;
  show_character_sheet(0);
}

// The sum of the point costs of six point values.
int point_cost_total(const int points[PLAYER_STAT_COUNT]) {
  int cost = 0;
  // Each point value has to lie in 10..18, since the cost table has nine entries; 10 costs 0 and
  // 18 costs 30.
  for (int i = 0; i < PLAYER_STAT_COUNT; i++) cost += birth_point_costs[points[i] - 10];
  return cost;
}

// --- Auto-roller screens ---------------------------------------------------------------------

// The minimum screen: the base minimums the player sets (8..17 each). False never: the player
// leaves it only by accepting.
void ask_auto_roller_minimums(int16_t targets[PLAYER_STAT_COUNT]) {
  int base[PLAYER_STAT_COUNT];
  for (int &b : base) b = 8;
  clear_term();
  put_text("《オートローラー》を使用するとステータスが設定した最小値より", 6, 5);
  put_text("低いキャラクターを自動的に無視することができます。", 7, 5);
  put_text("ステータスは互いに関連しているので、全てのステータスを最大値", 8, 5);
  put_text("(あるいは非常に高い値)に設定することは不可能です。", 9, 5);
  put_text("2/8 で移動, 4/6 で変更, 'Q'で決定", 11, 5);
  put_text("基本ステータス値の設定可能範囲は 8 から 17 です", 13, 5);
  put_text("基本", 14, 7);
  put_text(" 種", 14, 13);
  put_text(" 職", 14, 16);
  put_text("合計", 14, 21);

  int current = 0;
  for (;;) {
    int sum = 0;
    // A base stat is three dice plus 5, so taking 5 off gives the dice total it needs. The
    // starting 8s need 6 * 3 = 18. roll_base_stats rejects dice totals above 53, so a larger sum
    // here could never be rolled.
    for (int i = 0; i < PLAYER_STAT_COUNT; i++) sum += base[i] - 5;
    if (sum > 53) put_colored_text(COLOR_RED, "このキャラクターを作成することは不可能です！", 15, 7);
    else erase_term_span(7, 15, 80 - 7);
    for (int i = 0; i < PLAYER_STAT_COUNT; i++) {
      const uint8_t attr = i == current ? COLOR_L_BLUE : COLOR_WHITE;
      const int row = 16 + i;
      char text[32];
      put_colored_text(attr, stat_labels[i], row, 2);
      format_bounded(text, sizeof text, "%3d", base[i]);
      put_colored_text(attr, text, row, 7);
      format_bounded(text, sizeof text, "%+3d", race_record()->stat_adj[i]);
      put_colored_text(attr, text, row, 13);
      format_bounded(text, sizeof text, "%+3d", class_record()->stat_adj[i]);
      put_colored_text(attr, text, row, 16);
      // The fixed steps make the total repeatable, so it does not flicker from one redraw to the
      // next. With maximize off a real roll uses random steps and may land elsewhere.
      format_short_stat(raise_stat_by_increments(stat_adjustment(i), base[i], true), text, sizeof text);
      erase_term_span(21, row, 10);
      put_colored_text(attr, text, row, 21);
    }
    move_cursor(16 + current, 10);
    const int key = read_key();
    // Both moves wrap around: adding PLAYER_STAT_COUNT - 1 takes row 0 to the last row without a
    // negative index.
    if (key == '2') current = (current + 1) % PLAYER_STAT_COUNT;
    else if (key == '8') current = (current + PLAYER_STAT_COUNT - 1) % PLAYER_STAT_COUNT;
    else if (key == '4') {
      if (base[current] > 8) base[current]--;
    } else if (key == '6') {
      if (base[current] < 17) base[current]++;
    } else if (key == 'Q' || key == 'q') {
      // The sum was taken at the top of this pass and no base has changed since, so the test
      // matches the totals on the screen.
      if (sum <= 53) break;
      ring("ステータスの合計が多すぎる！");
    } else {
      ring("無効なキーです！");
    }
  }
  // Converts the base minimums to the adjusted scale, because auto_roll_to_targets compares them
  // with birth_adjusted_stats, where race and class are already included.
  for (int i = 0; i < PLAYER_STAT_COUNT; i++)
    targets[i] = static_cast<int16_t>(raise_stat_by_increments(stat_adjustment(i), base[i], true));
}

// The rolling screen's fixed parts.
void draw_auto_roller_frame(const int16_t targets[PLAYER_STAT_COUNT]) {
  // Drawn once per round of rolling; draw_auto_roller_progress then overwrites just the rate,
  // current value and count fields, so the rows and columns of the two must agree.
  clear_term();
  put_text("最小値", 2, 47);
  put_text("成功率", 2, 55);
  put_text("現在値", 2, 66);
  for (int i = 0; i < PLAYER_STAT_COUNT; i++) {
    char text[16];
    put_text(stat_labels[i], 3 + i, 42);
    format_stat_value(targets[i], text, sizeof text);
    put_colored_text(COLOR_L_BLUE, text, 3 + i, 47);
  }
  put_text("回数 :", 10, 55);
  put_text("(ESCで停止)", 12, 55);
}

// The rolling screen's moving parts: the current roll, the success rates and the count.
void draw_auto_roller_progress() {
  for (int i = 0; i < PLAYER_STAT_COUNT; i++) {
    char text[16];
    format_stat_value(birth_adjusted_stats[i], text, sizeof text);
    put_colored_text(COLOR_L_GREEN, text, 3 + i, 66);
    const int32_t successes = auto_roll_successes[i];
    // Clears the old rate first, as the "none" text and a percentage differ in length.
    erase_term_span(55, 3 + i, 10);
    if (!successes) {
      put_colored_text(COLOR_RED, "(なし)", 3 + i, 55);
    } else {
      // The rate in tenths of a percent, multiplied in 64 bits so that a large count cannot
      // overflow. 37 successes in 400 rolls give 37000 / 400 = 92, shown as 9.2% and in yellow
      // because it is below 100 tenths. The fallback divisor of 1 avoids a division by zero.
      const int32_t tenths = static_cast<int32_t>(1000LL * successes / (auto_roll_count ? auto_roll_count : 1));
      format_bounded(text, sizeof text, "%3d.%d%%", tenths / 10, tenths % 10);
      put_colored_text(tenths < 100 ? COLOR_YELLOW : COLOR_L_GREEN, text, 3 + i, 55);
    }
  }
  char count[24];
  format_bounded(count, sizeof count, "%10ld", static_cast<long>(auto_roll_count));
  put_text(count, 10, 62);
  refresh_term();
}

// True when a key is waiting (it is taken).
bool key_is_pending() {
  // Set before the read so that read_key reports 0 when no key is waiting, instead of holding up
  // the rolling loop.
  key_scan_mode = true;
  return read_key() != 0;
}

// The roll screen's key line.
void draw_roll_choices() {
  int col = 9;
  // Moves the column on by the byte length of each piece, so the later pieces follow on whether or
  // not the 'p' part was drawn.
  auto add = [&col](const char *text) {
    put_text(text, 23, col);
    col += static_cast<int>(std::strlen(text));
  };
  erase_term_span(0, 23, 80);
  add("[");
  add("'r'で次の数値");
  if (previous_roll_exists) add(", 'p'で前の数値");
  add(", リターンキーでこの数値に決定");
  add("]");
}

// Everything but the base stats, for a fresh roll.
void roll_the_rest() {
  request_key_flush();
  roll_hit_point_table();
  roll_age_height_weight();
  roll_history_and_social_class();
  // Has to come after the history, which sets the social class, and after the base stats, since
  // the gold formula reads both.
  roll_starting_gold();
  player->fame = 0;
}
}  // namespace

// The current roll with race and class adjustments included. With maximize on it differs from the
// player's stored stats, which then hold the bare base values; the auto-roller and the starting
// gold read this array.
int16_t birth_adjusted_stats[PLAYER_STAT_COUNT];
// Meaningful only while previous_roll_exists is true.
birth_roll_snapshot previous_roll;
bool previous_roll_exists;
// Counts every automatic roll since the roll screen was entered, not just those of the current
// round, and serves as the divisor for the success rates.
int32_t auto_roll_count;
// For each stat, how many of the counted rolls reached its minimum, whatever the other stats did.
// Reset together with auto_roll_count, or the rates would be wrong.
int32_t auto_roll_successes[PLAYER_STAT_COUNT];

// Total cost of a stat, indexed by points - 10. The entries are not per step: going from 17 to 18
// costs 30 - 22 = 8 more.
const int birth_point_costs[9] = {0, 1, 2, 4, 7, 11, 16, 22, 30};

// --- Rolls -----------------------------------------------------------------------------------

void roll_base_stats() {
  int dice[18];
  for (;;) {
    int sum = 0;
    for (int i = 0; i < 18; i++) {
      // Each stat gets a die of 3, 4 and 5 sides, as i % 3 + 3 runs through 3, 4, 5. The three add
      // up to 3..12.
      dice[i] = 1 + random_below(i % 3 + 3);
      sum += dice[i];
    }
    // All 18 dice are thrown again until the total is 43..53, which keeps characters close in
    // overall strength. ask_auto_roller_minimums relies on the same upper limit of 53.
    if (sum >= 43 && sum <= 53) break;
  }
  const bool maximize = is_option_on(OPT_ADULT_MAXIMIZE);
  for (int s = 0; s < PLAYER_STAT_COUNT; s++) {
    // Dice of 2, 3 and 4 give 9 + 5 = 14; the range is 8..17, the same as the minimum screen
    // allows.
    const int base = dice[3 * s] + dice[3 * s + 1] + dice[3 * s + 2] + 5;
    const int adjustment = stat_adjustment(s);
    // With maximize on, the player record keeps the bare roll and the adjustment goes only into
    // birth_adjusted_stats. Otherwise the adjustment is built into the stored stat itself, with
    // random steps above 18.
    if (maximize) {
      player->stat_max[s] = player->stat_cur[s] = static_cast<int16_t>(base);
      birth_adjusted_stats[s] = static_cast<int16_t>(adjust_stat_value(base, adjustment));
    } else {
      const int value = raise_stat_by_increments(adjustment, base, false);
      player->stat_max[s] = player->stat_cur[s] = birth_adjusted_stats[s] = static_cast<int16_t>(value);
    }
  }
}

// Raises a stat one step at a time, with smaller gains as it climbs: 1 below 18, 20 below 88, 8
// below 108, then 1 up to 118, where it stops. Those are the fixed gains; the random ones are
// 6..20 and 3..8. Starting at 17, three fixed steps give 18, 38, 58, which is 18/40. Penalties and
// maximize mode go to adjust_stat_value instead.
int raise_stat_by_increments(int steps, int value, bool fixed) {
  if (steps < 0 || is_option_on(OPT_ADULT_MAXIMIZE)) return adjust_stat_value(value, steps);
  for (; steps > 0; steps--) {
    if (value < 18) value++;
    else if (value < 88) value += fixed ? 20 : 6 + random_below(15);
    else if (value < 108) value += fixed ? 8 : 3 + random_below(6);
    else if (value < 118) value++;
  }
  return value;
}

void roll_hit_point_table() {
  // Level 1 is set here because the table and the later recalculation start from a new character.
  player->char_level = player->max_char_level = 1;
  // Race and class factors add up; experience_for_level scales its table by this sum as a
  // percentage.
  player->exp_factor = static_cast<int16_t>(race_record()->exp_factor + class_record()->exp_factor);
  // A data set whose hit dice add up to nothing still gets a die of one side.
  int die = race_record()->hit_die + class_record()->hit_die;
  if (die < 1) die = 1;
  // hit_die is a single byte, so a larger sum would wrap around.
  if (die > 255) die = 255;
  player->hit_die = static_cast<uint8_t>(die);
  // Level 1 grants the full die; later entries are running totals, not gains per level.
  player->max_hp = player->hp_per_level[0] = static_cast<int16_t>(die);
  // Bounds for the hit points at the top level, so that luck cannot make a character far too weak
  // or too strong. A die of 10 gives 1350 / 8 + 50 = 218 up to 2250 / 8 + 50 = 331.
  const int lowest = (150 * die - 150) / 8 + 50;
  const int highest = (250 * die - 250) / 8 + 50;
  // Rolls the whole table again when the last total misses the bounds. Each level adds 1..die, so
  // the table always rises.
  for (;;) {
    for (int level = 1; level < PLAYER_MAX_LEVEL; level++)
      player->hp_per_level[level] = static_cast<int16_t>(player->hp_per_level[level - 1] + 1 + random_below(die));
    const int total = player->hp_per_level[PLAYER_MAX_LEVEL - 1];
    if (total >= lowest && total <= highest) break;
  }
}

void roll_history_and_social_class() {
  player->history[0] = 0;
  // Starts at 1..4; each history row then moves it up or down.
  int social = 1 + random_below(4);
  const int rows = (p_hist_array && game_limits) ? game_limits->history_count : 0;
  int chart = race_record()->history_chart;
  // Follows the chain of charts, each row naming the next one, until a chart of 0 or the guard
  // ends it.
  for (int charts = 0; chart && charts < HISTORY_MAX_CHARTS; charts++) {
    const int roll = random_below(100);
    const p_hist_record *row = nullptr;
    for (int i = 0; i < rows; i++) {
      // Takes the first row of this chart, in table order, whose limit is above the 0..99 roll.
      // With limits 20, 60 and 100, a roll of 45 picks the second. The limits within a chart must
      // therefore ascend, and the last must be 100 to cover every roll.
      if (p_hist_array[i].chart == chart && p_hist_array[i].roll > roll) {
        row = &p_hist_array[i];
        break;
      }
    }
    // A chart without a row for this roll ends the story.
    if (!row) break;
    // row->text is an offset into the shared text block. The append is limited to the history
    // buffer including its terminator.
    if (p_hist_text) append_text_bounded(player->history, p_hist_text + row->text, HISTORY_MAX + 1);
    // The bonus is stored with 50 as its neutral point: 65 adds 15 and 35 takes 15 away.
    social += row->bonus - 50;
    chart = row->next;
  }
  // Clamped to 1..100 only at the end, so a low stretch in mid-story can still be made up by later
  // rows.
  if (social < 1) social = 1;
  if (social > 100) social = 100;
  player->social_class = static_cast<int16_t>(social);
}

void roll_age_height_weight() {
  const p_race_record *race = race_record();
  // With base_age 14 and age_range 6 the age falls in 15..20.
  player->age = static_cast<int16_t>(race->base_age + 1 + random_below(race->age_range));
  // Any value other than 1 uses the female columns.
  if (player->sex == 1) {
    player->height = static_cast<int16_t>(random_normal(race->male_height, race->male_height_range));
    player->body_weight = static_cast<int16_t>(random_normal(race->male_weight, race->male_weight_range));
  } else {
    player->height = static_cast<int16_t>(random_normal(race->female_height, race->female_height_range));
    player->body_weight = static_cast<int16_t>(random_normal(race->female_weight, race->female_weight_range));
  }
}

void roll_starting_gold() {
  // Better stats are paid for with gold: 301..400 plus 6 per point of social class. With social
  // class 50 and six stats of 12 that is 601..700, less 6 * 40, leaving 361..460.
  int gold = random_below(100) + 6 * player->social_class + 301;
  for (int i = 0; i < PLAYER_STAT_COUNT; i++) {
    const int stat = birth_adjusted_stats[i];
    // Tested from the highest band down, as each test would also accept the stats of the bands
    // above it. 68 stands for 18/50 and 38 for 18/20. A stat below 8 makes the last formula
    // negative and so adds gold.
    if (stat >= 18 + 50) gold -= 300;
    else if (stat >= 18 + 20) gold -= 200;
    else if (stat > 18) gold -= 150;
    else gold -= (stat - 8) * 10;
  }
  player->gold = gold < 100 ? 100 : gold;
}

// --- Point-based stats -----------------------------------------------------------------------

bool buy_stats_with_points() {
  int points[PLAYER_STAT_COUNT];
  for (int &p : points) p = 10;
  // Rolled once, before the loop, so changing points does not alter hit points, age or history.
  roll_hit_point_table();
  roll_age_height_weight();
  roll_history_and_social_class();

  const bool maximize = is_option_on(OPT_ADULT_MAXIMIZE);
  int current = 0;
  for (;;) {
    for (int i = 0; i < PLAYER_STAT_COUNT; i++) {
      // Follows roll_base_stats: the bare value is stored when maximize is on, the adjusted one
      // otherwise.
      const int value = maximize ? points[i] : adjust_stat_value(points[i], stat_adjustment(i));
      player->stat_max[i] = player->stat_cur[i] = static_cast<int16_t>(value);
    }
    const int cost = point_cost_total(points);
    if (cost > BIRTH_POINT_BUDGET) {
      ring("ステータスの合計が多すぎる！");
      // Takes back the raise that broke the budget and recomputes from the top, so an unaffordable
      // set is never shown or accepted. Resetting all stats to 10, at cost 0, guarantees that the
      // loop gets out of this branch.
      if (points[current] > 10) points[current]--;
      else for (int &p : points) p = 10;
      continue;
    }
    // Unspent points become gold: a cost of 0 leaves 4900 and a cost of 48 leaves 100. This stands
    // in for roll_starting_gold.
    player->gold = 4900 - 100 * cost;
    // Redraws the sheet, so the cost column and the prompt have to be drawn after it.
    prepare_sheet();
    put_text("コスト", 2, 72);
    for (int i = 0; i < PLAYER_STAT_COUNT; i++) {
      char text[8];
      format_bounded(text, sizeof text, "%d", birth_point_costs[points[i] - 10]);
      print_line(text, 3 + i, 74);
    }
    print_line(format_to_static("総コスト %2d/48:  2/8 で移動, 4/6 で変更, リターンキーで決定.", cost), 0, 0);
    move_cursor(3 + current, 78);

    const int key = read_key();
    if (key == '\r' || key == '\n') return true;
    if (key == '2') current = (current + 1) % PLAYER_STAT_COUNT;
    else if (key == '8') current = (current + PLAYER_STAT_COUNT - 1) % PLAYER_STAT_COUNT;
    else if (key == '4') {
      if (points[current] > 10) points[current]--;
    } else if (key == '6') {
      // 18 is the last value the cost table covers.
      if (points[current] < 18) points[current]++;
    } else if (key == 'Q') {
      quit_program(nullptr);
    } else if (key == 'S') {
      return false;
    }
  }
}

// --- Rolling ---------------------------------------------------------------------------------

bool auto_roll_to_targets(const int16_t targets[PLAYER_STAT_COUNT], bool show) {
  // Remembered so that the display rule below starts afresh in each round, although the count
  // itself runs on.
  const int32_t round_start = auto_roll_count;
  for (;;) {
    roll_base_stats();
    auto_roll_count++;
    bool all = true;
    // Does not stop at the first failure, since every stat needs its own success count for the
    // rates.
    for (int i = 0; i < PLAYER_STAT_COUNT; i++) {
      if (birth_adjusted_stats[i] >= targets[i]) auto_roll_successes[i]++;
      else all = false;
    }
    if (all) return true;
    // The count runs over the whole creation, so once it is used up every later roll is taken.
    if (auto_roll_count >= AUTO_ROLL_LIMIT) return false;
    // Shows each of the first 100 rolls of a round, then only every 25th, as drawing is slow next
    // to rolling. Keys are looked for only on those rolls, and with show off not at all.
    if (show && (auto_roll_count % 25 == 0 || auto_roll_count - round_start <= 100)) {
      draw_auto_roller_progress();
      if (key_is_pending()) return false;
    }
  }
}

bool roll_character_with_optional_auto_roller() {
  const bool auto_roller = is_option_on(OPT_ADULT_AUTO_ROLLER);
  int16_t targets[PLAYER_STAT_COUNT] = {};
  // Reset here and not per round, so the rates and the roll limit cover all rerolls made on this
  // screen.
  auto_roll_count = 0;
  for (int32_t &s : auto_roll_successes) s = 0;
  previous_roll_exists = false;
  if (auto_roller) ask_auto_roller_minimums(targets);

  bool roll_again = true;
  for (;;) {
    if (roll_again) {
      if (auto_roller) {
        draw_auto_roller_frame(targets);
        // The result is not needed: whether the minimums were met, a key was pressed or the limit
        // was reached, the last roll stays in the player record and is offered on the sheet.
        auto_roll_to_targets(targets, true);
      } else {
        roll_base_stats();
      }
      roll_the_rest();
      roll_again = false;
    }

    // Runs on every pass, so the sheet is right again after a swap or the help screen, not only
    // after a new roll.
    prepare_sheet();
    draw_roll_choices();
    const int key = read_key();
    if (key == '\r' || key == '\n') {
      erase_term_span(0, 23, 80);
      return true;
    }
    if (key == ' ' || key == 'r') {
      // The snapshot must be taken before the next pass overwrites the player record.
      save_rolled_character_snapshot();
      roll_again = true;
    } else if (key == 'p' && previous_roll_exists) {
      swap_with_previous_roll();
    } else if (key == '?') {
      cmd_help();
    } else if (key == 'Q') {
      quit_program(nullptr);
    } else if (key == 'S') {
      return false;
    } else {
      ring("無効なキーです！");
    }
  }
}

void save_rolled_character_snapshot() {
  previous_roll.age = player->age;
  previous_roll.body_weight = player->body_weight;
  previous_roll.height = player->height;
  previous_roll.social_class = player->social_class;
  previous_roll.gold = player->gold;
  // stat_max alone is enough, because the rolls set stat_cur to the same value.
  for (int i = 0; i < PLAYER_STAT_COUNT; i++) previous_roll.stats[i] = player->stat_max[i];
  std::memcpy(previous_roll.history, player->history, sizeof previous_roll.history);
  previous_roll_exists = true;
}

void swap_with_previous_roll() {
  // The copy is needed because save_rolled_character_snapshot overwrites previous_roll with the
  // current character. After the swap, pressing 'p' again brings that one back.
  const birth_roll_snapshot stored = previous_roll;
  save_rolled_character_snapshot();
  player->age = stored.age;
  player->body_weight = stored.body_weight;
  player->height = stored.height;
  player->social_class = stored.social_class;
  player->gold = stored.gold;
  // Restores both arrays from the single saved value, keeping current and maximum equal.
  for (int i = 0; i < PLAYER_STAT_COUNT; i++) player->stat_max[i] = player->stat_cur[i] = stored.stats[i];
  std::memcpy(player->history, stored.history, sizeof player->history);
  player->history[sizeof player->history - 1] = 0;
}
