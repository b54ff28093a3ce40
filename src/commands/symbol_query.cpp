// The symbol query: the races a symbol (or a name, or a class of races) stands for, sorted
// and browsed through their recall.
#include "commands/symbol_query.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/world_records.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_recall.h"
#include "player/options.h"
#include "player/player.h"
#include "support/format.h"
#include "support/memory.h"
#include "support/sjis.h"
#include "terminal/term.h"

namespace {

// Turns one typed key into a list of monster races and steps through their recall.
// cmd_query_symbol maps the key to a query mode and a heading, and race_is_candidate filters the
// race table into a vector of indexes in ascending order. The vector may then be sorted with
// compare_symbol_query_races before browse_races takes it. Browsing starts at the back of the
// vector, so the race that sorts highest is shown first.
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_CTRL_A = 1, KEY_CTRL_M = 13, KEY_CTRL_N = 14, KEY_CTRL_U = 21;
constexpr std::size_t NAME_SEARCH_SIZE = 71;  // 70 characters

// Which races a query lists.
enum query_mode { BY_SYMBOL, ALL_RACES, UNIQUES, NON_UNIQUES, BY_NAME };

// An offset of 0 means the race has no name in that language. The result is then an empty string,
// never null, so callers can search it directly. Otherwise it points into the shared name table
// and must not be written to.
const char *race_name(const monster_race &race, bool english) {
  const uint32_t offset = english ? race.name_en : race.name_jp;
  return offset && monster_race_names ? monster_race_names + offset : "";
}

bool race_is_candidate(int index, query_mode mode, int symbol, const char *text) {
  const monster_race &race = monster_race_array[index];
  const monster_lore *lore = lore_of_race(index);
  // With this option on, sightings do not matter and just the ghost races are left out. With it
  // off, a race needs a lore record with at least one sighting.
  if (is_option_on(OPT_CHEAT_KNOW)) {
    if (race.flags[1] & RF2_PLAYER_GHOST) return false;
  } else if (!lore || lore->sightings == 0) {
    return false;
  }
  const bool unique = (race.flags[0] & RF1_UNIQUE) != 0;
  switch (mode) {
    case ALL_RACES: return true;
    case UNIQUES: return unique;
    case NON_UNIQUES: return !unique;
    case BY_SYMBOL: return race.default_char == symbol;
    case BY_NAME: {
      // Lower-casing works in place, so it is done on a copy and not on the shared name table. The
      // caller has already lower-cased the search text; the Japanese name is compared as stored.
      char english[160];
      copy_text_bounded(english, race_name(race, true), sizeof english);
      sjis_to_lower(english);
      return sjis_find_substring(english, text) || sjis_find_substring(race_name(race, false), text);
    }
  }
  return false;
}

// Browses the list from its last entry; Escape ends.
void browse_races(const std::vector<int> &races) {
  // The list must not be empty, or the index would start at -1; cmd_query_symbol returns before
  // calling with no races.
  int i = static_cast<int>(races.size()) - 1;
  bool recall = false;
  while (true) {
    const int race = races[i];
    // The race is set before the pending updates run, so that the recall window redraws for this
    // race and not the previous one.
    player->recall_race = static_cast<int16_t>(race);
    player->pending_window_flags |= window_monster_recall;
    process_pending_updates();
    if (recall) {
      save_screen();
      show_monster_recall_screen(race);
    } else {
      print_monster_recall_title(race);
    }
    add_term_text(-1, 1, " ['r'思い出, ESC]");  // after the title
    const int key = read_key();
    // Undoes the save made above on each pass, before the key is acted on, so every way out of the
    // loop leaves saves and restores paired.
    if (recall) restore_screen();
    if (key == KEY_ESCAPE) return;
    if (key == 'r') {
      recall = !recall;
      continue;
    }
    const int last = static_cast<int>(races.size()) - 1;
    // '-' moves towards the end of the list, and any key other than 'r' and Escape moves towards
    // its front. With three races the index runs 2, 1, 0; the next step wraps to 2 under
    // OPT_EXPAND_LIST and otherwise ends the browsing.
    if (key == '-') {
      if (i < last) i++;
      else if (is_option_on(OPT_EXPAND_LIST)) i = 0;
      else return;
    } else {
      if (i > 0) i--;
      else if (is_option_on(OPT_EXPAND_LIST)) i = last;
      else return;
    }
  }
}

}  // namespace

// The symbol's byte is compared as unsigned, because a plain char above 127 may be negative and
// would not equal the key. The result points past the symbol and the colon, into the static table.
const char *describe_map_symbol(int symbol) {
  const int language = is_option_on(OPT_ENGLISH_MONSTER) ? 0 : 1;
  for (const char *text : monster_symbol_descriptions[language])
    if (static_cast<unsigned char>(text[0]) == symbol) return text + 2;
  return nullptr;
}

// A missing lore record counts as no kills. Any key but 4 goes straight to level order. The final
// comparison by index leaves no two different races equal, which makes the sorted order the same
// every time. With key 4, races killed 3 and 5 times give -1, so the one with 5 ends up later in
// the list and is browsed earlier.
int compare_symbol_query_races(int first, int second, int key) {
  const monster_race &a = monster_race_array[first], &b = monster_race_array[second];
  if (key == 4) {
    const monster_lore *la = lore_of_race(first), *lb = lore_of_race(second);
    const int ka = la ? la->kills_this_character : 0, kb = lb ? lb->kills_this_character : 0;
    if (ka != kb) return ka < kb ? -1 : 1;
    const int ta = la ? la->kills_all_characters : 0, tb = lb ? lb->kills_all_characters : 0;
    if (ta != tb) return ta < tb ? -1 : 1;
  }
  if (a.level != b.level) return a.level < b.level ? -1 : 1;
  if (a.experience != b.experience) return a.experience < b.experience ? -1 : 1;
  return first < second ? -1 : first > second ? 1 : 0;
}

void cmd_query_symbol() {
  int key = 0;
  if (!prompt_for_key("知りたい文字を入力して下さい(記号 or ^A全,^Uユ,^N非ユ,^M名前): ", &key)) return;

  query_mode mode = BY_SYMBOL;
  char text[NAME_SEARCH_SIZE] = "";
  char heading[160];
  switch (key) {
    case KEY_CTRL_A:
      mode = ALL_RACES;
      copy_text_bounded(heading, "全モンスターのリスト", sizeof heading);
      break;
    case KEY_CTRL_U:
      mode = UNIQUES;
      copy_text_bounded(heading, "ユニーク・モンスターのリスト", sizeof heading);
      break;
    case KEY_CTRL_N:
      mode = NON_UNIQUES;
      copy_text_bounded(heading, "ユニーク外モンスターのリスト", sizeof heading);
      break;
    case KEY_CTRL_M:
      mode = BY_NAME;
      if (!prompt_for_text("名前で検索(英語の場合小文字で可):", text, sizeof text)) return;
      // The heading is built before the text is lower-cased, so it shows what the player typed.
      format_bounded(heading, sizeof heading, "名前:%sにマッチ", text);
      sjis_to_lower(text);
      break;
    default: {
      const char *description = describe_map_symbol(key);
      // A symbol without a description is still searched for; just the heading calls it invalid.
      format_bounded(heading, sizeof heading, "%c - %s.", key, description ? description : "無効な文字");
      break;
    }
  }
  print_line(heading, 0, 0);

  std::vector<int> races;
  const int count = game_limits && monster_race_array ? game_limits->monster_race_count : 0;
  // Index 0 and the last index are left out: a count of 100 tests races 1 to 98. A missing table
  // gives a count of 0 and no passes.
  for (int index = 1; index < count - 1; index++)
    if (race_is_candidate(index, mode, key, text)) races.push_back(index);
  if (races.empty()) return;

  put_text("思い出を見ますか? (k:殺害順/p:階数順/y/n): ", 0, 32);
  const int answer = read_key();
  // 'y' leaves the key at 0, which skips the sort and keeps index order; the highest index is then
  // shown first.
  int sort_key = 0;
  if (answer == 'k') sort_key = 4;
  else if (answer == 'p') sort_key = 2;
  else if (answer != 'y') return;
  if (sort_key) {
    std::sort(races.begin(), races.end(),
              [sort_key](int a, int b) { return compare_symbol_query_races(a, b, sort_key) < 0; });
  }
  browse_races(races);
  print_line(heading, 0, 0);
}
