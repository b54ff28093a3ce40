// The spoiler files and their menu.
#include "commands/spoilers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/flag_names.h"
#include "data/library_paths.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "monsters/monster_name.h"
#include "monsters/monster_recall.h"
#include "objects/apply_magic.h"
#include "objects/object.h"
#include "objects/object_flags.h"
#include "objects/object_info.h"
#include "objects/object_name.h"
#include "objects/object_value.h"
#include "player/options.h"
#include "support/files.h"
#include "support/format.h"
#include "support/memory.h"
#include "terminal/term.h"

namespace {

// Writes four text files of game data, picked from a menu: items, artifacts, a monster table and
// full monster descriptions. Each writer hands a lambda to write_spoiler_file, which opens the
// file, runs the lambda and reports the result. The item list and monster table print straight to
// the stream, while the artifact and monster-description writers go through the global text-output
// hook, which spoiler_file redirects and finish() puts back. The lists are built from the global
// kind, artifact and race arrays, with index 0 skipped.
constexpr const char *PROGRAM_NAME = "Tessarine";
constexpr const char *SPOILER_VERSION = "1.0.5";

// A group of tvals under a title.
struct spoiler_group {
  const char *title;
  std::vector<uint8_t> tvals;
};

// The groups are printed in this order. The order of tvals inside a group has no effect, because
// rows are sorted by value and level afterwards. An item whose tval is in no group does not appear
// in the file.
const std::vector<spoiler_group> item_spoiler_groups = {
    {"弾", {16, 17, 18}},
    {"射撃武器", {19}},
    {"武器", {23, 22, 21, 20}},
    {"防具（体）", {36, 37, 38}},
    {"防具（その他）", {35, 34, 41, 32, 33, 31, 30}},
    {"アミュレット", {40}},
    {"指輪", {45}},
    {"巻物", {70}},
    {"薬", {75}},
    {"食料", {80}},
    {"ロッド", {66}},
    {"魔法棒", {65}},
    {"杖", {55}},
    {"魔法書 (メイジ）", {90}},
    {"魔法書 (プリースト）", {91}},
    {"箱", {7}},
    {"その他", {5, 39, 77, 3, 2, 1}},
};

// Same rule as for the items, except that artifacts within a group stay in index order, whatever
// the order of the tvals.
const std::vector<spoiler_group> artifact_spoiler_groups = {
    {"刃のついた武器", {23}}, {"竿状武器", {22}},        {"鈍器", {21}},        {"弓", {19}},
    {"採掘道具", {20}},       {"防具 (体)", {36, 37, 38}}, {"クローク", {35}},    {"シールド", {34}},
    {"帽子/冠", {32, 33}},    {"グローブ", {31}},        {"ブーツ", {30}},      {"光源", {39}},
    {"アミュレット", {40}},   {"指輪", {45}},
};

// A spoiler file of the user directory, with the text-output hook pointed at it while open.
class spoiler_file {
 public:
  // On failure the stream stays null and the text-output globals are left untouched, so callers
  // must test get() before writing. On success the old hook, file and indent are saved first, then
  // replaced. There is no destructor, so finish() is what restores them and closes the stream.
  explicit spoiler_file(const char *name) {
    char path[max_path_length + 1];
    if (join_path(path, sizeof path, user_dir, name) == 0 && path[0]) file = open_file_stream(path, "w");
    if (!file) {
      print_message("スポイラーファイルを作成できません。");
      return;
    }
    saved_hook = text_out_hook;
    saved_file = text_out_file;
    saved_indent = text_out_indent;
    text_out_hook = text_out_to_file;
    text_out_file = file;
    text_out_indent = 0;
  }
  spoiler_file(const spoiler_file &) = delete;
  spoiler_file &operator=(const spoiler_file &) = delete;

  std::FILE *get() const { return file; }

  // Closes the file and reports; true on success.
  bool finish() {
    // Also covers a second call, since the stream is set to null below; the saved hook is
    // therefore restored only once.
    if (!file) return false;
    // The globals are restored before the stream is closed, so that later text output cannot reach
    // a closed file.
    text_out_hook = saved_hook;
    text_out_file = saved_file;
    text_out_indent = saved_indent;
    // The error flag must be read while the stream is still open. It catches writes that failed
    // earlier, even when the close itself succeeds.
    const bool failed = std::ferror(file) != 0;
    const bool closed = close_file_stream(file) == 0;
    file = nullptr;
    if (failed || !closed) {
      print_message("スポイラーファイルをクローズできません。");
      return false;
    }
    print_message("スポイラーファイルの作成に成功しました。");
    return true;
  }

 private:
  std::FILE *file = nullptr;
  text_out_function saved_hook = nullptr;
  std::FILE *saved_file = nullptr;
  int saved_indent = 0;
};

// Gives 0 while the array or the limits are not loaded, so loops running from 1 up to the count
// simply do nothing. race_count works the same way.
int kind_count() { return object_kind_array && game_limits ? game_limits->object_kind_count : 0; }
int race_count() { return monster_race_array && game_limits ? game_limits->monster_race_count : 0; }

bool in_group(const spoiler_group &group, uint8_t tval) {
  return std::find(group.tvals.begin(), group.tvals.end(), tval) != group.tvals.end();
}

// Every race with a name, by level, then experience, then index (the last race included).
std::vector<int> races_by_level() {
  std::vector<int> races;
  for (int r = 1; r < race_count(); r++)
    if (monster_race_array[r].name_en || monster_race_array[r].name_jp) races.push_back(r);
  // Comparing the index last makes the order total: races of level 5 with experience 20, 10 and 10
  // come out as the two with 10, lower index first, then the one with 20.
  std::stable_sort(races.begin(), races.end(), [](int a, int b) {
    const monster_race &x = monster_race_array[a], &y = monster_race_array[b];
    if (x.level != y.level) return x.level < y.level;
    if (x.experience != y.experience) return x.experience < y.experience;
    return a < b;
  });
  return races;
}

// "[Q] " for a quest monster, "[U] " for a unique, else nothing.
const char *race_mark(const monster_race &race) {
  // The quest flag is tested first, so a race with both flags gets "[Q] ".
  if (race.flags[0] & RF1_QUESTOR) return "[Q] ";
  if (race.flags[0] & RF1_UNIQUE) return "[U] ";
  return "";
}

// Speed is shown relative to 110: 120 gives 10 through the plus format, 100 gives 10 through the
// minus format, and 110 itself counts as plus 0. Both arguments are used as format strings and
// must hold exactly one %d; the sign belongs in their text, as the number passed is not negative.
void format_speed(char *buffer, std::size_t size, const monster_race &race, const char *plus, const char *minus) {
  if (race.speed >= 110) format_bounded(buffer, size, plus, race.speed - 110);
  else format_bounded(buffer, size, minus, 110 - race.speed);
}

// True when hit points do not vary, so callers print dice times sides instead of the dice: 10d1 is
// shown as 10, and 10d10 with RF1_FORCE_MAXHP as 100.
bool fixed_hit_points(const monster_race &race) { return (race.flags[0] & RF1_FORCE_MAXHP) || race.hit_sides == 1; }

void write_monster_title(std::FILE *file) {
  std::fprintf(file, "Monster Spoilers for %s Version %s\n", PROGRAM_NAME, SPOILER_VERSION);
  std::fprintf(file, "------------------------------------------\n\n");
}

// Runs a writer over an open spoiler file and reports.
template <typename writer>
bool write_spoiler_file(const char *name, writer write) {
  // When the file cannot be opened the constructor has already told the player, so the writer is
  // skipped and false returned without a second message.
  spoiler_file spoiler(name);
  if (!spoiler.get()) return false;
  write(spoiler.get());
  return spoiler.finish();
}

}  // namespace

void write_spoiler_heading(const char *text, char underline) {
  text_out_plain(text);
  text_out_plain("\n");
  // The underline is as long as strlen of the text, which counts bytes, not characters.
  std::string line(std::strlen(text), underline);
  line += '\n';
  text_out_plain(line.c_str());
}

// Fills one row from a freshly made object of the kind. The kind must be a valid index of
// object_kind_array.
void describe_kind_for_spoiler(int kind, kind_spoiler_values *out) {
  object_record object;
  init_object_from_kind(&object, kind);
  // Random bonuses are cleared and the object marked known before the name and value are taken, so
  // both describe the plain item.
  object.pval = 0;
  object.to_hit = object.to_dam = object.to_ac = 0;
  mark_object_known(&object);
  build_object_name_fully_known(out->name, sizeof out->name, &object, false, OBJECT_NAME_BASE);
  // Stays empty for kinds that are neither weapons, ammunition nor armor, as neither branch below
  // writes to it.
  out->damage_or_armor[0] = 0;
  const int tval = object.tval;
  // Ammunition and the digger-to-sword range show damage dice such as 2d5; armor shows its base
  // armor value. Dragon shields are tested on their own besides the boots-to-dragon-armor range.
  // Both ranges rely on the numeric order of the TVAL constants.
  if ((tval >= TVAL_SHOT && tval <= TVAL_BOLT) || (tval >= TVAL_DIGGER && tval <= TVAL_SWORD))
    format_bounded(out->damage_or_armor, sizeof out->damage_or_armor, "%dd%d", object.dice_count, object.dice_sides);
  else if ((tval >= TVAL_BOOTS && tval <= TVAL_DRAGON_ARMOR) || tval == TVAL_DRAGON_SHIELD)
    format_bounded(out->damage_or_armor, sizeof out->damage_or_armor, "%d", object.armor);
  // One weight unit counts as 0.05 in the printed column: a weight of 125 becomes 625 hundredths
  // and is printed as "  6.25".
  const int hundredths = object.weight * 5;
  format_bounded(out->weight, sizeof out->weight, "%3d.%02d", hundredths / 100, hundredths % 100);
  out->level = object_kind_array[kind].level;
  out->value = object_value_as_known(&object);
}

// Returns false when the artifact cannot be made, and the caller then leaves it out. The cursed
// state is set here from the artifact record's TR3_LIGHT_CURSE flag.
bool make_artifact_object_for_spoiler(int artifact, object_record *object) {
  if (!make_artifact_as_recorded(artifact, object)) return false;
  if (artifact_array[artifact].flags[2] & TR3_LIGHT_CURSE) object->state |= OBJECT_STATE_CURSED;
  return true;
}

bool write_item_spoilers(const char *name) {
  return write_spoiler_file(name, [](std::FILE *file) {
    std::fprintf(file, "Spoiler File -- Basic Items (%s)\n\n\n", SPOILER_VERSION);
    std::fprintf(file, "%-51s  %7s%6s%4s%9s\n", "Description", "Dam/AC", "Wgt", "Lev", "Cost");
    std::fprintf(file, "%-51s  %7s%6s%4s%9s\n", "----------------------------------------", "------", "---", "---",
                 "----");
    for (const spoiler_group &group : item_spoiler_groups) {
      std::fprintf(file, "\n\n%s\n\n", group.title);
      std::vector<kind_spoiler_values> rows;
      for (int k = 1; k < kind_count(); k++) {
        const object_kind &kind = object_kind_array[k];
        // Kinds with TR3_INSTA_ART are left out even when their tval belongs to the group.
        if (!in_group(group, kind.tval) || (kind.flags[2] & TR3_INSTA_ART)) continue;
        kind_spoiler_values values;
        describe_kind_for_spoiler(k, &values);
        rows.push_back(values);
      }
      // Cheapest first; of equal value the shallower first.
      std::stable_sort(rows.begin(), rows.end(), [](const kind_spoiler_values &a, const kind_spoiler_values &b) {
        if (a.value != b.value) return a.value < b.value;
        return a.level < b.level;
      });
      for (const kind_spoiler_values &row : rows) {
        char line[256];
        // The two leading spaces match the two after "Description" in the heading, so the columns
        // line up: 2+51 here and 51+2 there. Longer names are not cut and push the rest to the
        // right.
        format_bounded(line, sizeof line, "  %-51s%7s%6s%4d%9ld", row.name, row.damage_or_armor, row.weight, row.level,
                       row.value);
        std::fprintf(file, "%s\n", line);
      }
    }
  });
}

bool write_artifact_spoilers(const char *name) {
  return write_spoiler_file(name, [](std::FILE *) {
    // The flag source is a global shared with other object descriptions. It is swapped for the
    // whole listing and put back at the end, so an early return added in between must restore it
    // too.
    const object_flag_gatherer saved_source = object_info_flag_source;
    object_info_flag_source = gather_all_object_flags;
    char text[160];
    format_bounded(text, sizeof text, "Artifact Spoilers for %s %s", PROGRAM_NAME, SPOILER_VERSION);
    write_spoiler_heading(text, '=');
    for (const spoiler_group &group : artifact_spoiler_groups) {
      text_out_plain("\n\n");
      write_spoiler_heading(group.title, '=');
      text_out_plain("\n");
      // The array is tested before game_limits is read, so without artifacts only the group
      // headings are written.
      for (int a = 1; artifact_array && a < game_limits->artifact_count; a++) {
        if (!in_group(group, artifact_array[a].tval)) continue;
        object_record object;
        if (!make_artifact_object_for_spoiler(a, &object)) continue;
        char object_name[OBJECT_NAME_SIZE];
        build_object_name_fully_known(object_name, sizeof object_name, &object, true, OBJECT_NAME_FULL);
        write_spoiler_heading(object_name, '-');
        write_object_powers(&object);
        const artifact_record &artifact = artifact_array[a];
        // Weight is held in tenths of a pound: 155 is printed as 15.5 lbs.
        format_bounded(text, sizeof text, "\nLevel %u, Rarity %u, %d.%d lbs, %ld AU\n", artifact.level, artifact.rarity,
                       artifact.weight / 10, artifact.weight % 10, artifact.cost);
        text_out_plain(text);
        text_out_plain("\n\n");
      }
    }
    object_info_flag_source = saved_source;
  });
}

bool write_monster_spoiler_table(const char *name) {
  return write_spoiler_file(name, [](std::FILE *file) {
    write_monster_title(file);
    std::fprintf(file, "%-40.40s%4s%4s%6s%8s%4s %12.12s\n", "Name", "Lev", "Rar", "Spd", "Hp", "Ac", "Visual Info");
    std::fprintf(file, "%-40.40s%4s%4s%6s%8s%4s %12.12s\n", "----", "---", "---", "---", "--", "--", "------------");
    const bool english = is_option_on(OPT_ENGLISH_MONSTER);
    for (int r : races_by_level()) {
      const monster_race &race = monster_race_array[r];
      char race_name[200];
      const char *mark = race_mark(race);
      if (*mark) format_bounded(race_name, sizeof race_name, "%s%s", mark, race_name_text(r));
      else format_bounded(race_name, sizeof race_name, english ? "The %s" : "    %s", race_name_text(r));
      char speed[16], hit_points[32], visual[64];
      format_speed(speed, sizeof speed, race, "+%d", "-%d");
      if (fixed_hit_points(race)) format_bounded(hit_points, sizeof hit_points, "%d", race.hit_dice * race.hit_sides);
      else format_bounded(hit_points, sizeof hit_points, "%dd%d", race.hit_dice, race.hit_sides);
      // The mask keeps the color index within 0-15, whatever higher bits the attribute carries.
      format_bounded(visual, sizeof visual, "%s '%c'", color_names_english[race.default_attr & 0x0F],
                     race.default_char);
      char line[256];
      // Name and visual are both padded and cut (%-40.40s, %12.12s), so a long name cannot shift
      // the number columns.
      format_bounded(line, sizeof line, "%-40.40s%4d%4d%6s%8s%4d %12.12s", race_name, race.level, race.rarity, speed,
                     hit_points, race.ac, visual);
      std::fprintf(file, "%s\n", line);
    }
  });
}

bool write_monster_spoiler_info(const char *name) {
  return write_spoiler_file(name, [](std::FILE *) {
    char text[512];
    format_bounded(text, sizeof text, "Monster Spoilers for %s Version %s\n", PROGRAM_NAME, SPOILER_VERSION);
    text_out_plain(text);
    text_out_plain("------------------------------------------\n\n");
    for (int r : races_by_level()) {
      const monster_race &race = monster_race_array[r];
      // Names are offsets into one shared text block, and offset 0 means no name in that language.
      // At least one of the two is present, as races_by_level drops races with neither.
      const char *japanese = race.name_jp ? monster_race_names + race.name_jp : "";
      const char *english = race.name_en ? monster_race_names + race.name_en : "";
      format_bounded(text, sizeof text, "%s%s/%s  (%s '%c')\n", race_mark(race), japanese, english,
                     color_names_english[race.default_attr & 0x0F], race.default_char);
      text_out_plain(text);
      char speed[32], hit_points[32];
      // These pieces carry their own trailing spaces, because the line below joins them with no
      // separator.
      format_speed(speed, sizeof speed, race, "スピード:+%d  ", "スピード:-%d  ");
      if (fixed_hit_points(race)) format_bounded(hit_points, sizeof hit_points, "HP:%d  ", race.hit_dice * race.hit_sides);
      else format_bounded(hit_points, sizeof hit_points, "HP:%dd%d  ", race.hit_dice, race.hit_sides);
      format_bounded(text, sizeof text, "=== 番号:%d  階:%d  稀少度:%d  %s%sAC:%d  経験値:%ld\n", r, race.level,
                     race.rarity, speed, hit_points, race.ac, race.experience);
      text_out_plain(text);
      write_monster_recall(r, true);
      text_out_plain("\n");
    }
  });
}

// Redraws the whole menu on each round until Escape (27) is pressed. The writers' results are
// ignored because they print their own success or failure messages.
void cmd_spoiler_menu() {
  save_screen();
  for (;;) {
    clear_term();
    put_text("スポイラーファイル作成", 2, 0);
    put_text("(1) 簡潔なアイテム情報 (obj-desc.spo)", 5, 5);
    put_text("(2) 簡潔なアーティファクト情報 (artifact.spo)", 6, 5);
    put_text("(3) 簡潔なモンスター情報 (mon-desc.spo)", 7, 5);
    put_text("(4) 完全なモンスター情報 (mon-info.spo)", 8, 5);
    put_text("コマンド:", 18, 0);
    const int key = read_key();
    if (key == 27) break;
    switch (key) {
      case '1': write_item_spoilers("obj-desc.spo"); break;
      case '2': write_artifact_spoilers("artifact.spo"); break;
      case '3': write_monster_spoiler_table("mon-desc.spo"); break;
      case '4': write_monster_spoiler_info("mon-info.spo"); break;
      default: ring_bell_and_flush("無効なコマンドです！"); break;
    }
    // The message has to be flushed here, before the next round clears the screen.
    flush_pending_message();
  }
  restore_screen();
}
