// The knowledge menu and its two-pane browser over artifacts, monster races and object kinds.
// The kill counts, the home's contents and the example objects are in knowledge_lists.cpp.
#include "commands/knowledge.h"

#include <cstring>
#include <string>

#include "commands/character_sheet.h"
#include "commands/directions.h"
#include "commands/notes.h"
#include "commands/scores.h"
#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_name.h"
#include "monsters/monster_recall.h"
#include "objects/apply_magic.h"
#include "objects/object.h"
#include "objects/object_info.h"
#include "objects/object_name.h"
#include "objects/object_value.h"
#include "player/options.h"
#include "player/player.h"
#include "support/format.h"
#include "support/memory.h"
#include "terminal/term.h"
#include "town/store.h"

namespace {

// A numbered menu opens the knowledge screens, and three of them share one browser with groups on
// the left and members on the right. Each of these fills a browser_screen with callbacks, and
// run_browser asks them for the members, has them draw the rows and tells them where the cursor
// is. The collecting functions decide what the player may know from lore, awareness and the
// objects now in play, and the cheat option loosens the tests for artifacts and monsters. Members
// are plain indexes into the artifact, race or kind array.
constexpr uint8_t COLOR_WHITE = 1, COLOR_SLATE = 2, COLOR_L_BLUE = 14;

constexpr int BROWSER_ROWS = 16;  // screen rows 6-21
constexpr int FIRST_ROW = 6;

bool cheat_know() { return is_option_on(OPT_CHEAT_KNOW); }

void put(uint8_t color, const char *text, int row, int col) { put_colored_text(color, text, row, col); }

// One screen of the browser: its groups, their members, how a member is drawn, what happens
// when the cursor comes to one, and what 'r' shows.
struct browser_screen {
  // The callbacks for footer, headings and always_listed may be null and are tested before use;
  // the others are called without a test and have to be given.
  const char *title;
  int group_count;
  const char *(*group_name)(int group);
  // The members of a group; an empty group is left out unless always_listed says otherwise.
  int (*collect)(int group, std::vector<int> &out);
  // Asked only about groups that came out empty, to keep them in the list all the same.
  bool (*always_listed)(int group);
  // The headings beside "名前" (w is the name column) and a member row.
  void (*draw_headings)(int name_col);
  void (*draw_member)(int member, int row, int col, bool selected);
  // Row 22 under the lists (may be null).
  void (*draw_footer)(int group);
  // The cursor came to a member (changed tells whether it is another one than before).
  void (*select)(int member, bool changed);
  void (*show)(int member);
};

// The cursor is an index into the whole list, not a screen row; top is the index of the entry
// drawn on the first row.
struct pane {
  int cursor = 0;
  int top = 0;
};

// Moves a cursor by delta within count entries and keeps it visible; true when it moved.
bool move_cursor_within(pane &p, int delta, int count) {
  const int old = p.cursor;
  p.cursor += delta;
  // The upper limit is applied first, so an empty list gives -1 here and the next line brings it
  // back to 0.
  if (p.cursor >= count) p.cursor = count - 1;
  if (p.cursor < 0) p.cursor = 0;
  return p.cursor != old;
}

void keep_visible(pane &p) {
  if (p.cursor < p.top) p.top = p.cursor;
  // Scrolls just far enough to put the cursor on the last row: with 16 rows and the cursor at 20,
  // top becomes 5 and entries 5 to 20 show.
  if (p.cursor >= p.top + BROWSER_ROWS) p.top = p.cursor - BROWSER_ROWS + 1;
  if (p.top < 0) p.top = 0;
}

void run_browser(const browser_screen &screen) {
  // The groups listed, and the width of the longest name among them.
  std::vector<int> groups;
  int width = 0;
  // The list of groups and the width of its column are settled once on entry; only the members are
  // collected again while browsing.
  for (int g = 0; g < screen.group_count; g++) {
    std::vector<int> members;
    if (screen.collect(g, members) == 0 && !(screen.always_listed && screen.always_listed(g))) continue;
    groups.push_back(g);
    const int length = static_cast<int>(std::strlen(screen.group_name(g)));
    if (length > width) width = length;
  }

  int active = 0;
  pane group_pane, member_pane;
  // No member has this number, so the first one under the cursor counts as changed.
  int last_member = -1;
  for (;;) {
    std::vector<int> members;
    // Collected on every pass, so the list follows changes made while a member was shown. Without
    // any group it stays empty and the browser still runs.
    if (!groups.empty()) screen.collect(groups[group_pane.cursor], members);
    const int count = static_cast<int>(members.size());
    // The new list may be shorter than the old one, so the cursor is pulled back to its last
    // entry, or to 0 when there is none.
    if (member_pane.cursor >= count) member_pane.cursor = count > 0 ? count - 1 : 0;
    keep_visible(group_pane);
    keep_visible(member_pane);

    clear_term();
    put(COLOR_WHITE, screen.title, 2, 0);
    put(COLOR_WHITE, "グループ", 4, 0);
    put(COLOR_WHITE, "名前", 4, width + 3);
    if (screen.draw_headings) screen.draw_headings(width + 3);
    for (int col = 0; col < 78; col++) put_term_char(col, 5, COLOR_WHITE, '=');
    for (int row = FIRST_ROW; row < FIRST_ROW + BROWSER_ROWS; row++) put_term_char(width + 1, row, COLOR_WHITE, '|');
    // Drawing stops at the end of the list or of the screen, whichever comes first.
    for (int i = 0; i < BROWSER_ROWS && group_pane.top + i < static_cast<int>(groups.size()); i++) {
      const int index = group_pane.top + i;
      put(index == group_pane.cursor ? COLOR_L_BLUE : COLOR_WHITE, screen.group_name(groups[index]), FIRST_ROW + i, 0);
    }
    for (int i = 0; i < BROWSER_ROWS && member_pane.top + i < count; i++) {
      const int index = member_pane.top + i;
      screen.draw_member(members[index], FIRST_ROW + i, width + 3, index == member_pane.cursor);
    }
    if (screen.draw_footer && !groups.empty()) screen.draw_footer(groups[group_pane.cursor]);
    put(COLOR_WHITE, "<方向>, 'r'で思い出を見る, ESC", 23, 0);

    if (count > 0) {
      const int member = members[member_pane.cursor];
      // Called on every pass and not only after a move; the flag lets a screen skip work when the
      // same member is still selected.
      screen.select(member, member != last_member);
      last_member = member;
    }
    // The terminal cursor marks the active pane. It is placed after select, whose updates may draw
    // elsewhere.
    if (active == 0) move_term_cursor(0, FIRST_ROW + group_pane.cursor - group_pane.top);
    else move_term_cursor(width + 3, FIRST_ROW + member_pane.cursor - member_pane.top);

    const int key = read_key();
    if (key == 27) break;
    if (key == 'r' || key == 'R') {
      if (count > 0) screen.show(members[member_pane.cursor]);
      // The next pass clears and redraws everything, so whatever show left on the screen does not
      // matter.
      continue;
    }
    // Bound before the switch, so it still names the pane that moved when it is compared below.
    pane &moving = active == 0 ? group_pane : member_pane;
    const int limit = active == 0 ? static_cast<int>(groups.size()) : count;
    bool moved = false;
    switch (key_to_direction(key)) {
      // The diagonals are not used as diagonals: both left ones act like plain left, while 3 and 9
      // move down and up by a page of 16 entries.
      case 4: case 1: case 7: active = 0; break;
      case 6: active = 1; break;
      case 2: moved = move_cursor_within(moving, 1, limit); break;
      case 8: moved = move_cursor_within(moving, -1, limit); break;
      case 3: moved = move_cursor_within(moving, BROWSER_ROWS, limit); break;
      case 9: moved = move_cursor_within(moving, -BROWSER_ROWS, limit); break;
      default: break;
    }
    // A new group starts at its first member. At the end of the list the group cursor does not
    // move, and the place among the members is kept.
    if (moved && &moving == &group_pane) member_pane = pane{};
  }
}

// --- Artifacts -------------------------------------------------------------------------------

// Calls visit on every object of the level, the inventory and the stores' stock (the home
// included) until it returns true.
template <typename visitor>
bool visit_objects_in_play(visitor visit, bool level, bool stores_too) {
  if (level && object_list) {
    // Index 0 is not visited. Both the high-water mark and the size bound the loop, and entries
    // without a kind are free and skipped.
    for (int i = 1; i < object_list_high_water && i < object_list_size; i++)
      if (object_list[i].kind && visit(object_list[i])) return true;
  }
  for (const object_record &slot : inventory_slots)
    if (slot.kind && visit(slot)) return true;
  // The store array may not exist yet, in which case only the level and the inventory are
  // searched.
  if (store_array) {
    for (int s = 0; s <= STORE_HOME; s++) {
      // Without stores_too the shops are passed over but the home is still searched, since what
      // lies there belongs to the player.
      if (!stores_too && s != STORE_HOME) continue;
      const store_record &store = store_array[s];
      for (int i = 0; i < store.stock_count; i++)
        if (visit(store.stock[i])) return true;
    }
  }
  return false;
}

// Whether an object of the artifact that the player has not identified is about.
bool unknown_copy_in_play(int artifact) {
  // Shop stock is left out of this search: an artifact is held back only by an unidentified copy
  // on the level, in the inventory or at home.
  return visit_objects_in_play(
      [artifact](const object_record &o) { return o.artifact == artifact && !object_is_known(&o); }, true, false);
}

const char *object_group_name(int group) { return object_knowledge_groups[group].name; }

int collect_artifacts(int group, std::vector<int> &out) { return collect_artifacts_of_group(group, out); }

void draw_artifact_headings(int) {
  if (!cheat_know()) return;
  put(COLOR_WHITE, "Idx", 4, 68);
  put(COLOR_WHITE, "Dep", 4, 72);
  put(COLOR_WHITE, "Rar", 4, 76);
}

void draw_artifact_member(int artifact, int row, int col, bool selected) {
  object_record object;
  char name[OBJECT_NAME_SIZE] = "";
  // If no object can be made for the artifact, the name stays empty and the row is drawn blank.
  if (make_known_artifact_object(artifact, &object)) build_object_name(name, sizeof name, &object, true, OBJECT_NAME_BASE);
  const uint8_t color = selected ? COLOR_L_BLUE : COLOR_WHITE;
  put(color, name, row, col);
  if (cheat_know()) {
    const artifact_record &a = artifact_array[artifact];
    char text[16];
    format_bounded(text, sizeof text, "%3d", artifact);
    put(color, text, row, 68);
    format_bounded(text, sizeof text, "%3d", a.level);
    put(color, text, row, 72);
    format_bounded(text, sizeof text, "%3d", a.rarity);
    put(color, text, row, 76);
  }
}

void select_artifact(int, bool changed) {
  // There is no recall window to fill for an artifact, so a change only lets pending updates run.
  if (changed) process_pending_updates();
}

void show_artifact(int artifact) {
  object_record object;
  if (!make_known_artifact_object(artifact, &object)) return;
  show_object_examine_screen(&object);
}

// --- Monsters --------------------------------------------------------------------------------

int race_count() { return monster_race_array && game_limits ? game_limits->monster_race_count : 0; }

bool race_is_known(int race) {
  const monster_race &r = monster_race_array[race];
  // An entry with neither name is an unused slot of the array.
  if (!r.name_en && !r.name_jp) return false;
  // The ghost race counts only while a ghost is alive, even with the cheat option on.
  if ((r.flags[1] & RF2_PLAYER_GHOST) && r.alive_count == 0) return false;
  const monster_lore *lore = lore_of_race(race);
  return cheat_know() || (lore && lore->sightings > 0);
}

const char *monster_group_name(int group) { return monster_knowledge_groups[group].name; }

int collect_monsters(int group, std::vector<int> &out) { return collect_monsters_of_group(group, out, false); }

// A null symbol string marks the group of uniques, which is listed even before any unique is
// known.
bool unique_group_always_listed(int group) { return monster_knowledge_groups[group].symbols == nullptr; }

void draw_monster_headings(int) {
  if (cheat_know()) put(COLOR_WHITE, "Idx", 4, 60);
  put(COLOR_WHITE, "文字 殺した数", 4, 67);
}

void draw_monster_member(int race, int row, int col, bool selected) {
  const monster_race &r = monster_race_array[race];
  char name[160];
  copy_race_name(name, sizeof name, race);
  if (r.flags[1] & RF2_PLAYER_GHOST) {
    char full[200];
    // The ghost's own name is added in a second buffer, because the text being formatted is read
    // from the buffer it ends up in.
    format_bounded(full, sizeof full, "%s『%s』", name, ghost_name);
    copy_text_bounded(name, full, sizeof name);
  }
  const uint8_t color = selected ? COLOR_L_BLUE : COLOR_WHITE;
  put(color, name, row, col);
  char text[16];
  if (cheat_know()) {
    format_bounded(text, sizeof text, "%d", race);
    put(color, text, row, 60);
  }
  put_term_char(68, row, r.display_attr, static_cast<char>(r.display_char));
  if (r.flags[0] & RF1_UNIQUE) {
    // For a unique, max_alive drops to 0 at its death, so the column shows alive or dead instead
    // of a count.
    put(color, r.max_alive ? "生存" : "死亡", row, 73);
  } else {
    const monster_lore *lore = lore_of_race(race);
    format_bounded(text, sizeof text, "%5d", lore ? lore->kills_this_character : 0);
    put(color, text, row, 73);
  }
}

void draw_monster_footer(int group) {
  char text[128];
  if (monster_knowledge_groups[group].symbols == nullptr) {
    int seen = 0, dead = 0;
    for (int race = 1; race < race_count() - 1; race++) {
      const monster_race &r = monster_race_array[race];
      // Only uniques the player knows are counted, so the footer does not give away how many there
      // are.
      if (!(r.flags[0] & RF1_UNIQUE) || !race_is_known(race)) continue;
      seen++;
      if (!r.max_alive) dead++;
    }
    format_bounded(text, sizeof text, "既知のユニークモンスター: %3d, すでに倒したユニークモンスター: %3d.", seen, dead);
  } else {
    int32_t kills = 0;
    for (int race = 1; race < race_count() - 1; race++) {
      const monster_race &r = monster_race_array[race];
      // This total covers all races, whatever group is selected. A dead unique that is known
      // counts as one, and other races add their kills by this character: 2 dead uniques and 30
      // orcs give 32.
      if (r.flags[0] & RF1_UNIQUE) {
        if (!r.max_alive && race_is_known(race)) kills++;
      } else if (const monster_lore *lore = lore_of_race(race)) {
        kills += lore->kills_this_character;
      }
    }
    format_bounded(text, sizeof text, "倒したモンスターの数: %8ld.", kills);
  }
  put(COLOR_L_BLUE, text, 22, 0);
}

void select_monster(int race, bool) {
  // Set on every pass, changed or not, so the recall window is requested again even when the
  // cursor stays on the same race.
  player->recall_race = static_cast<int16_t>(race);
  player->pending_window_flags |= window_monster_recall;
  process_pending_updates();
}

void show_monster(int race) {
  save_screen();
  clear_term();
  show_monster_recall_screen(race);
  // Waits for a key so that the recall stays readable before the browser's screen comes back.
  read_key();
  restore_screen();
}

// --- Object kinds ----------------------------------------------------------------------------

int collect_kinds(int group, std::vector<int> &out) { return collect_kinds_of_group(group, out); }

void draw_kind_headings(int) {
  if (cheat_know()) put(COLOR_WHITE, "Idx", 4, 70);
  put(COLOR_WHITE, "文字", 4, 75);
}

void draw_kind_member(int kind, int row, int col, bool selected) {
  char name[PLAIN_KIND_NAME_SIZE];
  copy_plain_kind_name(name, kind);
  const uint8_t color = selected ? COLOR_L_BLUE : COLOR_WHITE;
  put(color, name, row, col);
  if (cheat_know()) {
    char text[16];
    format_bounded(text, sizeof text, "%d", kind);
    put(color, text, row, 70);
  }
  const object_kind &k = object_kind_array[kind];
  uint8_t attr = k.display_attr;
  char character = static_cast<char>(k.display_char);
  // A flavored kind is drawn with the glyph of its flavor. Flavor 0 means none, and a number
  // outside the flavor array falls back to the kind's own glyph.
  if (k.flavor > 0 && flavor_array && k.flavor < game_limits->flavor_count) {
    attr = flavor_array[k.flavor].display_attr;
    character = static_cast<char>(flavor_array[k.flavor].display_char);
  }
  put_term_char(76, row, attr, character);
}

void select_kind(int kind, bool changed) {
  // Unlike the monster screen, this one requests the recall window only when the cursor has come
  // to another kind.
  if (!changed) return;
  player->recall_kind = static_cast<int16_t>(kind);
  player->pending_window_flags |= window_object_recall;
  process_pending_updates();
}

void show_kind(int kind) {
  object_record object;
  // The object exists only for this display. It has to be set up from the kind before the example
  // values are filled in, and it is marked known last so the screen describes it as identified.
  init_object_from_kind(&object, kind);
  prepare_kind_example_object(&object);
  mark_object_known(&object);
  show_object_examine_screen(&object);
}

// --- The menu --------------------------------------------------------------------------------

bool notes_enabled() { return is_option_on(OPT_ADULT_TAKE_NOTES); }

void draw_knowledge_menu() {
  clear_term();
  put(COLOR_WHITE, "現在の知識を確認する", 2, 0);
  put(COLOR_WHITE, "(1) 既知の アーティファクト     の一覧", 4, 5);
  put(COLOR_WHITE, "(2) 既知の モンスター           の一覧", 5, 5);
  put(COLOR_WHITE, "(3) 既知の アイテム             の一覧", 6, 5);
  put(COLOR_WHITE, "(4) 勇者の殿堂                  の一覧", 7, 5);
  put(COLOR_WHITE, "(5) 倒したモンスター            の一覧", 8, 5);
  // Entries 6 and 7 turn gray under the same conditions that make cmd_knowledge_menu refuse their
  // keys; the two places have to be changed together.
  put(notes_enabled() ? COLOR_WHITE : COLOR_SLATE, "(6) メモファイル                の表示", 9, 5);
  put(home_has_objects() ? COLOR_WHITE : COLOR_SLATE, "(7) 我が家のアイテム            の一覧", 10, 5);
  put(COLOR_WHITE, "コマンド: ", 12, 0);
}

}  // namespace

// The artifact and object screens share this table, and its order is the order on the screen. The
// number is the tval a member must have, so each group covers exactly one tval.
const object_knowledge_group object_knowledge_groups[OBJECT_KNOWLEDGE_GROUP_COUNT] = {
    {"キノコ", 80},         {"薬", 75},           {"巻物", 70},           {"指輪", 45},
    {"アミュレット", 40},   {"光源", 39},         {"魔法棒", 65},         {"杖", 55},
    {"ロッド", 66},         {"刀剣類", 23},       {"鈍器", 21},           {"長柄武器", 22},
    {"採掘道具", 20},       {"飛び道具", 19},     {"ソフト・アーマー", 36}, {"ハード・アーマー", 37},
    {"ドラゴンアーマー", 38}, {"ドラゴンシールド", 41}, {"盾", 34},         {"クローク", 35},
    {"籠手", 31},           {"ヘルメット", 32},   {"冠", 33},             {"ブーツ", 30},
    {"呪文書", 90},         {"祈祷書", 91},       {"弾", 16},             {"矢", 17},
    {"クロスボウの矢", 18}, {"箱", 7},
};

// Each character of the second string is a monster symbol that belongs to the group, so the last
// entry gathers several. The first has no string and takes uniques by their flag, which means a
// unique is listed there and again under its own symbol.
const monster_knowledge_group monster_knowledge_groups[MONSTER_KNOWLEDGE_GROUP_COUNT] = {
    {"ユニーク", nullptr},
    {"アリ", "a"},
    {"アイヌア/マイアール", "A"},
    {"コウモリ", "b"},
    {"鳥", "B"},
    {"ムカデ", "c"},
    {"イヌ科の動物", "C"},
    {"ドラゴン", "d"},
    {"古代ドラゴン/ワイアーム", "D"},
    {"フローティング・アイ", "e"},
    {"エレメンタル", "E"},
    {"ネコ科の動物", "f"},
    {"ドラゴンフライ", "F"},
    {"ゴーレム", "g"},
    {"ゴースト", "G"},
    {"ホビット/エルフ/ドワーフ", "h"},
    {"雑種", "H"},
    {"ベトベト", "i"},
    {"虫", "I"},
    {"ゼリー", "j"},
    {"ヘビ", "J"},
    {"コボルド", "k"},
    {"キラービートル", "K"},
    {"シラミ", "l"},
    {"リッチ", "L"},
    {"モルド", "m"},
    {"多頭爬虫類", "M"},
    {"ナーガ", "n"},
    {"オーク", "o"},
    {"オーガ", "O"},
    {"人間", "p"},
    {"ジャイアント", "P"},
    {"四足獣", "q"},
    {"クイルスルグ", "Q"},
    {"ネズミ", "r"},
    {"爬虫類/両生類", "R"},
    {"スケルトン", "s"},
    {"蜘蛛/サソリ/ダニ", "S"},
    {"町の人", "t"},
    {"トロル", "T"},
    {"下級デーモン", "u"},
    {"上級デーモン", "U"},
    {"ボルテックス", "v"},
    {"バンパイア", "V"},
    {"イモムシ", "w"},
    {"ワイト/レイス等", "W"},
    {"ゾーン/ザレン等", "X"},
    {"イーク", "y"},
    {"イエティ", "Y"},
    {"ゾンビ/ミイラ", "z"},
    {"ハウンド", "Z"},
    {"おばけキノコ", ","},
    {"ミミック", "$!?=._-"},
};

int collect_artifacts_of_group(int group, std::vector<int> &out) {
  out.clear();
  if (!artifact_array || !game_limits) return 0;
  const uint8_t tval = object_knowledge_groups[group].tval;
  for (int a = 1; a < game_limits->artifact_count; a++) {
    const artifact_record &artifact = artifact_array[a];
    // An artifact whose base kind cannot be found is left out, since no object could be built to
    // name it.
    if (artifact.tval != tval || !find_kind_quietly(artifact.tval, artifact.sval)) continue;
    // Without the cheat option an artifact has to have been created and must not be lying about
    // unidentified, or the list would reveal what that object is.
    if (!cheat_know() && (!artifact.created || unknown_copy_in_play(a))) continue;
    out.push_back(a);
  }
  return static_cast<int>(out.size());
}

int collect_monsters_of_group(int group, std::vector<int> &out, bool stop_after_first) {
  out.clear();
  const monster_knowledge_group &g = monster_knowledge_groups[group];
  // The last race is a placeholder that never appears.
  for (int race = 1; race < race_count() - 1; race++) {
    const monster_race &r = monster_race_array[race];
    if (!race_is_known(race)) continue;
    // The default symbol is used rather than the displayed one, so changed graphics do not move a
    // race to another group. The test for zero is needed because strchr finds the terminating null
    // of a string, and a race without a symbol would then match every group.
    const bool member = g.symbols ? (r.default_char && std::strchr(g.symbols, r.default_char) != nullptr)
                                  : (r.flags[0] & RF1_UNIQUE) != 0;
    if (!member) continue;
    out.push_back(race);
    // Enough for a caller that only wants to know whether the group has a member; the result is
    // then 0 or 1.
    if (stop_after_first) break;
  }
  return static_cast<int>(out.size());
}

int collect_kinds_of_group(int group, std::vector<int> &out) {
  out.clear();
  if (!object_kind_array || !game_limits) return 0;
  const uint8_t tval = object_knowledge_groups[group].tval;
  for (int k = 1; k < game_limits->object_kind_count; k++) {
    const object_kind &kind = object_kind_array[k];
    // Nameless entries are unused slots of the kind array.
    if (kind.tval != tval || (!kind.name_en && !kind.name_jp)) continue;
    int chance = 0;
    for (uint8_t c : kind.alloc_chance) chance += c;
    // A kind whose allocation chances add up to 0 is left out even if the player is aware of it.
    // The others have to be both aware and seen, and the cheat option does not change that.
    if (!chance || !kind.aware || !kind.seen) continue;
    out.push_back(k);
  }
  return static_cast<int>(out.size());
}

bool make_known_artifact_object(int artifact, object_record *object) {
  // On failure the object is not marked any further, and callers must not use it.
  if (!make_artifact_as_recorded(artifact, object)) return false;
  mark_object_known(object);
  object->state |= OBJECT_STATE_STORE_KNOWN;
  // The record does not hold how much the player has learned, so that is taken from the real copy
  // if one can be found.
  if (artifact_is_fully_known(artifact)) object->state |= OBJECT_STATE_FULLY_KNOWN;
  // The curse is set from the artifact's flags, as this object is built for display and was never
  // found in the dungeon.
  if (artifact_array[artifact].flags[2] & TR3_LIGHT_CURSE) object->state |= OBJECT_STATE_CURSED;
  return true;
}

bool artifact_is_fully_known(int artifact) {
  // Stays true when no copy is found, so an artifact that is no longer about is described in full.
  bool fully = true;
  visit_objects_in_play(
      [&](const object_record &o) {
        // The first copy found settles the answer and ends the search; returning false moves on to
        // the next object. Shops are searched here too, unlike in unknown_copy_in_play.
        if (o.artifact != artifact) return false;
        fully = (o.state & OBJECT_STATE_FULLY_KNOWN) != 0;
        return true;
      },
      true, true);
  return fully;
}

void show_artifact_knowledge() {
  // The values are matched to the members of browser_screen by position, so a new member there
  // means changing all three of these lists. The null entries stand for always_listed and
  // draw_footer.
  const browser_screen screen = {"知識 - アーティファクト", OBJECT_KNOWLEDGE_GROUP_COUNT, object_group_name,
                                 collect_artifacts, nullptr, draw_artifact_headings, draw_artifact_member,
                                 nullptr, select_artifact, show_artifact};
  run_browser(screen);
}

void show_monster_knowledge() {
  // The only one of the three screens that fills every callback: it keeps an empty unique group
  // and draws a footer with the kill totals.
  const browser_screen screen = {"知識 - モンスター", MONSTER_KNOWLEDGE_GROUP_COUNT, monster_group_name,
                                 collect_monsters, unique_group_always_listed, draw_monster_headings,
                                 draw_monster_member, draw_monster_footer, select_monster, show_monster};
  run_browser(screen);
}

void show_object_knowledge() {
  const browser_screen screen = {"知識 - アイテム", OBJECT_KNOWLEDGE_GROUP_COUNT, object_group_name, collect_kinds,
                                 nullptr, draw_kind_headings, draw_kind_member, nullptr, select_kind, show_kind};
  run_browser(screen);
}

void cmd_knowledge_menu() {
  // Saved once for the whole menu. The screens opened from it may draw over everything, because
  // the menu is drawn anew on each pass.
  save_screen();
  for (;;) {
    draw_knowledge_menu();
    const int key = read_key();
    if (key == 27) break;
    switch (key) {
      case '1': show_artifact_knowledge(); break;
      case '2': show_monster_knowledge(); break;
      case '3': show_object_knowledge(); break;
      case '4': cmd_show_scores(); break;
      case '5': show_kill_counts(); break;
      case '6':
        // A gray entry can still be typed, so the condition is tested again here and the key
        // refused with a bell.
        if (notes_enabled()) cmd_show_notes();
        else ring_bell_and_flush("無効なキーです！");
        break;
      case '7':
        if (home_has_objects()) show_home_contents();
        else ring_bell_and_flush("無効なキーです！");
        break;
      default: ring_bell_and_flush("無効なキーです！"); break;
    }
    // Lets a message from the chosen entry be seen before the next pass clears the screen.
    flush_pending_message();
  }
  restore_screen();
}
