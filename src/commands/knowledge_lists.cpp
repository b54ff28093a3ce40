// The knowledge menu's lists shown in the text viewer (the kill counts and the home's
// contents, each written to a temporary file first) and the example object of a kind.
#include <algorithm>
#include <vector>

#include "commands/knowledge.h"
#include "commands/text_viewer.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/world_records.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_name.h"
#include "objects/object.h"
#include "objects/object_info.h"
#include "objects/object_name.h"
#include "support/files.h"
#include "town/store.h"

namespace {

// Index modulo this size gives both the page breaks and the item letters in show_home_contents.
constexpr int HOME_PAGE_SIZE = 12;

// A race without a lore entry counts as zero kills, so the filter and the sort can call this for
// an index without testing for null themselves.
int16_t kills_of(int race, bool all) {
  const monster_lore *lore = lore_of_race(race);
  if (!lore) return 0;
  return all ? lore->kills_all_characters : lore->kills_this_character;
}

// The symbol query's order by kills: this character's kills, everyone's, then level,
// experience and index, lowest first.
bool fewer_kills(int a, int b) {
  const monster_race &x = monster_race_array[a], &y = monster_race_array[b];
  // A race with 5 kills by this character sorts after one with 3, whatever the totals of all
  // characters are. The totals matter only when both have, say, 5.
  if (kills_of(a, false) != kills_of(b, false)) return kills_of(a, false) < kills_of(b, false);
  if (kills_of(a, true) != kills_of(b, true)) return kills_of(a, true) < kills_of(b, true);
  if (x.level != y.level) return x.level < y.level;
  if (x.experience != y.experience) return x.experience < y.experience;
  // Indexes are unique in the list, so no two entries compare equal. std::sort is not stable, and
  // this last test is what keeps the order the same from one showing to the next.
  return a < b;
}

// Shows a temporary file in the viewer under a title and removes it.
void view_and_delete(char *path, const char *title) {
  // The viewer gets the path and not an open stream, so the file must already be closed and has to
  // stay on disk until the viewer returns.
  show_text_file(path, title, 0, 0);
  delete_file(path);
}

}  // namespace

// Collects the non-unique races this character has killed at least once, sorts them ascending, and
// writes them backwards so that the most killed race heads the list.
void show_kill_counts() {
  char path[1024];
  std::FILE *file = open_temp_file(path, sizeof path);
  if (!file) {
    print_message("倒したモンスターを表示するための一時ファイルのオープンに失敗しました。");
    return;
  }
  std::vector<int> races;
  // With no race table or limits loaded the count is 0, the loop below does not run, and the
  // viewer opens on an empty list.
  const int count = monster_race_array && game_limits ? game_limits->monster_race_count : 0;
  // The last race is a placeholder that never appears.
  for (int race = 1; race < count - 1; race++)
    if (!(monster_race_array[race].flags[0] & RF1_UNIQUE) && kills_of(race, false) > 0) races.push_back(race);
  std::sort(races.begin(), races.end(), fewer_kills);
  // Walking in reverse also turns the tie-breaks around: of two races with equal kills the higher
  // level comes first, and with everything equal the higher index.
  for (auto it = races.rbegin(); it != races.rend(); ++it) {
    char name[160];
    copy_race_name(name, sizeof name, *it);
    std::fprintf(file, "     %-40s  %5d\n", name, kills_of(*it, false));
  }
  // Closing flushes the buffered lines; the viewer, which opens the file by its path, could
  // otherwise miss the end of the list.
  close_file_stream(file);
  view_and_delete(path, "倒したモンスター");
}

// Names are written straight to the file, but the powers of an item go through the global text
// output hook, which is pointed at the file for the loop and put back afterwards.
void show_home_contents() {
  char path[1024];
  std::FILE *file = open_temp_file(path, sizeof path);
  if (!file) {
    print_message("我が家のアイテムを表示するための一時ファイルのオープンに失敗しました。");
    return;
  }
  // All three globals are saved, the indent too although it is not set here, so that a change made
  // while the items are dumped does not reach later text output.
  const text_out_function hook = text_out_hook;
  std::FILE *const hook_file = text_out_file;
  const int indent = text_out_indent;
  text_out_hook = text_out_to_file;
  text_out_file = file;

  // A store table that is not loaded is treated like an empty home.
  const store_record *home = store_array ? &store_array[STORE_HOME] : nullptr;
  if (!home || home->stock_count == 0) {
    std::fprintf(file, "[我が家には何も置いてありません]\n\n");
  } else {
    // Letters run a-l on each page of twelve, so that they stay letters.
    for (int i = 0; i < home->stock_count; i++) {
      // Index 0 prints page 1 with no blank line before it. Index 12 gives 12 % 12 == 0, so a
      // blank line and page 2 follow, and that item is lettered a again.
      if (i % HOME_PAGE_SIZE == 0) std::fprintf(file, "%s( %d ページ )\n", i ? "\n" : "", i / HOME_PAGE_SIZE + 1);
      char name[121];
      build_object_name(name, sizeof name, &home->stock[i], true, OBJECT_NAME_FULL);
      std::fprintf(file, "%c) %s\n", 'a' + i % HOME_PAGE_SIZE, name);
      dump_object_powers(&home->stock[i]);
    }
  }

  // The hook is restored before the stream is closed, so the global never refers to a closed file.
  text_out_hook = hook;
  text_out_file = hook_file;
  text_out_indent = indent;
  close_file_stream(file);
  view_and_delete(path, "我が家のアイテム");
}

// Changes the caller's object in place, choosing by tval and then sval. Kinds not listed keep
// their values. The numbers are just 1 or -1, enough to give a bonus or penalty a sign: a ring of
// sval 28 gets to_hit 1, one of sval 2 gets pval -1.
void prepare_kind_example_object(object_record *object) {
  const int sval = object->sval;
  // The bits are added with OR, so other state bits the caller has set survive.
  const auto cursed_and_broken = [object] { object->state |= OBJECT_STATE_CURSED | OBJECT_STATE_BROKEN; };
  switch (object->tval) {
    case TVAL_LIGHT:
      if (sval == 0 || sval == 1) object->timeout = 1;
      break;
    case TVAL_AMULET:
      if (sval == 0) {
        cursed_and_broken();
        object->pval = -1;
        object->to_ac = -1;
      } else if ((sval >= 5 && sval <= 7) || sval == 13 || sval == 18 || sval == 20 || sval == 21) {
        object->pval = 1;
      } else if (sval == 8) {
        object->pval = 1;
        object->to_ac = 1;
      } else if (sval == 19) {
        object->to_hit = 1;
        object->to_dam = 1;
        object->pval = 1;
      }
      break;
    case TVAL_DIGGER:
    case TVAL_STAFF:
    case TVAL_WAND:
      object->pval = 1;
      break;
    case TVAL_RING:
      if (sval == 0) {
        cursed_and_broken();
        object->to_ac = -1;
        object->pval = -1;
      } else if (sval == 1) {
        // Unlike svals 0, 2 and 3, this ring gets neither the broken bit nor a negative value.
        object->state |= OBJECT_STATE_CURSED;
      } else if (sval == 2 || sval == 3) {
        cursed_and_broken();
        object->pval = -1;
      } else if ((sval >= 16 && sval <= 19) || sval == 38) {
        object->to_ac = 1;
      } else if ((sval >= 23 && sval <= 27) || sval == 31) {
        object->pval = 1;
      } else if (sval == 28) {
        object->to_hit = 1;
      } else if (sval == 29) {
        object->to_dam = 1;
      } else if (sval == 30) {
        object->to_hit = 1;
        object->to_dam = 1;
      }
      break;
    default:
      break;
  }
}
