// The guild's screen and its words: the form of address and the fame word, the text of a
// quest, the choice of a new quest, the failure of one and the completion that pays the
// reward.
#include "town/guild.h"

#include <cstring>

#include "commands/message_commands.h"
#include "commands/notes.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/monster_themes.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "monsters/monster_name.h"
#include "objects/object_value.h"
#include "objects/pack.h"
#include "objects/random_artifacts.h"
#include "player/options.h"
#include "player/player.h"
#include "player/race_class.h"
#include "support/format.h"
#include "support/random.h"
#include "terminal/term.h"
#include "town/quest_lookup.h"

namespace {

// Keeps one guild quest in quest_array[0] from offer to settlement and draws it as text.
// show_guild_screen settles first: complete_active_quest raises fame, the reward is paid by the
// record's grade, and clear_active_quest then empties the record, so the drawing that follows
// lists the kinds on offer. choose_guild_quest refuses while the record has a type, picks a level
// and kind, and redraws through show_guild_screen. fail_active_quest ends a quest with a loss of
// fame through the same clear_active_quest. A type of 0 means no quest throughout.
constexpr int QUEST_KIND_COUNT = 4;
const char *const quest_kind_names[QUEST_KIND_COUNT] = {"モンスターのクエスト", "巣・部屋のクエスト", "階のクエスト",
                                                        "地下室のクエスト"};
const uint8_t quest_kind_colors[QUEST_KIND_COUNT] = {6, 10, 3, 12};

quest_record &active_quest() { return quest_array[0]; }

bool is_hunt(int type) { return type == QUEST_TYPE_HUNT_3 || type == QUEST_TYPE_HUNT_4; }
bool is_clearing(int type) {
  return type == QUEST_TYPE_CLEAR_NEST || type == QUEST_TYPE_CLEAR_ROOM || type == QUEST_TYPE_CLEAR_STRONGHOLD;
}

// The quest entry a level's text is about: the one waiting there, else entry 0.
const quest_record &quest_for_level(int level_number) {
  // Level 0 skips the search, and a search that finds nothing also gives -1; both end at entry 0,
  // so the caller gets a record in either case, possibly an empty one.
  const int index = level_number ? quest_waiting_at_level(level_number) : -1;
  return quest_array[index < 0 ? 0 : index];
}

const char *theme_name(int theme) {
  const char *name = monster_theme_name(theme, is_option_on(OPT_ENGLISH_MONSTER));
  return name ? name : "";
}

const char *clearing_place(int type) {
  switch (type) {
    case QUEST_TYPE_CLEAR_STRONGHOLD: return "の要塞";
    case QUEST_TYPE_CLEAR_NEST: return "の巣";
    default: return "の部屋";
  }
}

// The guild quest's artifact by name, in the language english_object chooses.
const char *quest_artifact_name() {
  const int index = quest_artifact_index();
  if (!artifact_array || index <= 0) return "";
  const artifact_record &a = artifact_array[index];
  return is_option_on(OPT_ENGLISH_OBJECT) ? a.name_en : a.name_jp;
}

const char *fame_word(int fame, uint8_t *color) {
  // Bands are five points wide and pick both word and colour: fame 44 is band 8, colour 11 and
  // "大変良い"; fame 45 is band 9, colour 13 and "すばらしい".
  const int band = fame / 5;
  *color = band == 0 ? 4 : band <= 8 ? 11 : 13;
  if (band == 0) return "わずか";
  if (band <= 3) return "普通";
  if (band <= 6) return "よい";
  if (band <= 8) return "大変良い";
  if (band <= 10) return "すばらしい";
  if (band <= 13) return "非常にすばらしい";
  if (band <= 17) return "英雄的";
  return "伝説的";
}

// The quest kinds the guild offers now, in menu order; their count.
int offered_quest_kinds(int *kinds) {
  // The kinds stored are indexes into quest_kind_names, and a kind can be skipped: with deepest
  // level 3 and fame 13 the list is 0, 3, so the second letter means kind 3. Callers must go
  // through the array and not use the menu position as the kind.
  const int deepest = player->max_level_number;
  int count = 0;
  kinds[count++] = 0;
  if (deepest >= 5) kinds[count++] = 1;
  if (deepest >= 10) kinds[count++] = 2;
  // Comes and goes as fame moves: offered at 13, 18, 23 and so on, not at the values between.
  if (player->fame >= 10 && player->fame % 5 == 3) kinds[count++] = 3;
  return count;
}

// Completion of the active quest when it is done: the fame it brings; false when there is
// nothing to complete.
bool complete_active_quest() {
  quest_record &q = active_quest();
  // An active_level of 0 alone is not enough; the record must also carry a reward grade.
  const bool done = q.active_level == 0 && q.reward;
  switch (q.type) {
    case QUEST_TYPE_HUNT_3:
    case QUEST_TYPE_HUNT_4:
      if (!done) return false;
      player->fame = static_cast<uint16_t>(player->fame + 1 + random_below(2));
      return true;
    // Carrying the item is the whole test here; done is not consulted.
    case QUEST_TYPE_VAULT_ITEM: {
      const int slot = pack_slot_of_quest_item();
      if (slot < 0) return false;
      player->fame = static_cast<uint16_t>(player->fame + 3);
      // The note is written before the artifact is released, because quest_artifact_name reads the
      // artifact's record.
      if (is_option_on(OPT_ADULT_TAKE_NOTES))
        write_note(format_to_static("冒険者ギルドに%sを持ち帰った。", quest_artifact_name()), player->level_number);
      clear_runtime_artifact(quest_artifact_index(), true);
      // Takes the full count out of the slot, then removes the emptied slot.
      change_inventory_quantity(slot, -inventory_slots[slot].number);
      remove_empty_inventory_item(slot);
      return true;
    }
    case QUEST_TYPE_CLEAR_NEST:
    case QUEST_TYPE_CLEAR_ROOM:
    case QUEST_TYPE_CLEAR_STRONGHOLD:
      if (!done) return false;
      // Together with the next line a nest or room brings 2 or 3 fame, a stronghold 3 or 4.
      player->fame = static_cast<uint16_t>(player->fame + (q.type == QUEST_TYPE_CLEAR_STRONGHOLD ? 2 : 1));
      player->fame = static_cast<uint16_t>(player->fame + 1 + random_below(2));
      return true;
    default: return false;
  }
}

}  // namespace

// --- Words ------------------------------------------------------------------------------------

void guild_form_of_address(char *out, std::size_t size) {
  const int fame = player->fame;
  const bool male = player->sex == 1;
  const char *text;
  // The bounds are exclusive: fame 10 still gives the race name, 11 the character's name, or the
  // class name when that is empty.
  if (fame > 110) text = "栄光あるお方";
  else if (fame > 80) text = "偉大なお方";
  else if (fame > 50) text = male ? "マイロード" : "マイレディ";
  else if (fame > 25) text = male ? "サー" : "マダム";
  else if (fame > 10) text = options->character_name[0] ? options->character_name : player_class_name();
  else text = player_race_name();
  format_bounded(out, size, "%s", text);
}

// Writes a bounded text for each mode; a mode other than 1 to 3 gives the full sentence with the
// place. Vault items and clearings share one wording, while hunts and fixed quests are worded by
// race and number left.
void describe_quest(char *out, std::size_t size, int level_number, int mode) {
  if (!quest_array) {
    format_bounded(out, size, "なし");
    return;
  }
  const quest_record &q = quest_for_level(level_number);
  if (!q.type) {
    format_bounded(out, size, "なし");
    return;
  }
  char place[64];
  if (is_option_on(OPT_DEPTH_IN_FEET)) format_bounded(place, sizeof place, "地下 %d フィート", q.level * 50);
  else format_bounded(place, sizeof place, "地下 %d 階", q.level);

  char target[512];
  if (q.type == QUEST_TYPE_VAULT_ITEM || is_clearing(q.type)) {
    if (q.type == QUEST_TYPE_VAULT_ITEM) {
      format_bounded(target, sizeof target, "地下室から%sをギルドに持ち帰る", quest_artifact_name());
    } else {
      char remaining[64] = "";
      // The count of monsters left appears only once the quest has started; before that the text
      // names just the theme and place.
      if (q.started) format_bounded(remaining, sizeof remaining, "に残る %d 体のモンスター", q.to_kill - q.killed);
      format_bounded(target, sizeof target, "%s%s%sを掃蕩する", theme_name(q.sub_type), clearing_place(q.type), remaining);
    }
    switch (mode) {
      case 1: format_bounded(out, size, "%s", target); break;
      case 2: format_bounded(out, size, "%s", place); break;
      case 3: format_bounded(out, size, "%s。", target); break;
      default: format_bounded(out, size, "%sの%s。", place, target); break;
    }
    return;
  }

  char race[128] = "";
  if (monster_race_array && q.race > 0) copy_race_name(race, sizeof race, q.race);
  const int left = q.to_kill - q.killed;
  char object[192];
  // The number is dropped when a single monster is meant: with to_kill 5 and killed 4, left is 1
  // and only the race is named.
  if (q.type == QUEST_TYPE_KILL_UNIQUE || q.type == QUEST_TYPE_HUNT_4 || left == 1) {
    format_bounded(object, sizeof object, "%sを", race);
  } else {
    format_bounded(object, sizeof object, "%sを %d 体", race, left);
  }
  const char *verb = "倒さなければならない";
  const char *lead = q.type == QUEST_TYPE_KILL_RACE || q.type == QUEST_TYPE_KILL_UNIQUE ? "完全な勝利を手にするには"
                                                                                    : "任務を達成するには";
  switch (mode) {
    case 1: format_bounded(out, size, "%s %s %s", lead, object, verb); break;
    case 2: format_bounded(out, size, "%s", place); break;
    case 3: format_bounded(out, size, "%s%s%s。", lead, object, verb); break;
    default: format_bounded(out, size, "%s%sで%s%s。", lead, place, object, verb); break;
  }
}

// --- The quest's life -------------------------------------------------------------------------

void clear_active_quest() {
  // Zeroing the record sets its type to 0, which is what the screen, the menu and describe_quest
  // read as no quest.
  if (quest_array) std::memset(&quest_array[0], 0, sizeof quest_array[0]);
  player->quest_level = 0;
}

// Order matters: the type lookup and the note need quest_level, and the note and artifact release
// need entry 0, so clear_active_quest comes after them all.
void fail_active_quest() {
  print_message("クエストに失敗した！");
  const quest_record &q = active_quest();
  const int type = quest_type_at_level(player->quest_level);
  // Integer arithmetic rounds down: fame 25 falls to 12 for a vault item, 15 for a clearing and 10
  // for other types, including 0 when no quest waits on quest_level.
  if (type == QUEST_TYPE_VAULT_ITEM) player->fame = static_cast<uint16_t>(player->fame / 2);
  else if (is_clearing(type)) player->fame = static_cast<uint16_t>(player->fame * 6 / 10);
  else player->fame = static_cast<uint16_t>(player->fame * 4 / 10);

  if (is_option_on(OPT_ADULT_TAKE_NOTES)) {
    char race[128] = "";
    if (monster_race_array && q.race > 0) copy_race_name(race, sizeof race, q.race);
    char note[256];
    if (type == QUEST_TYPE_VAULT_ITEM) {
      format_bounded(note, sizeof note, "クエスト: %sをギルドに持ち帰れなかった。", quest_artifact_name());
    } else if (is_clearing(type)) {
      format_bounded(note, sizeof note, "クエスト: %s%sの掃蕩ができなかった。", theme_name(q.sub_type), clearing_place(type));
    } else if (q.type == QUEST_TYPE_HUNT_4) {
      format_bounded(note, sizeof note, "クエスト: %sを倒せなかった。", race);
    } else {
      format_bounded(note, sizeof note, "クエスト: %d体の%sを倒せなかった。", q.to_kill, race);
    }
    write_note(note, player->quest_level);
  }
  if (q.type == QUEST_TYPE_VAULT_ITEM) clear_runtime_artifact(quest_artifact_index(), true);
  clear_active_quest();
  if (is_option_on(OPT_DISTURB_MINOR)) interrupt_player_activity(false);
}

// --- The guild screen and the quest menu -------------------------------------------------------

void show_guild_screen() {
  if (quest_array && complete_active_quest()) {
    // Grade and level are read while the record is still filled. The quest's level becomes
    // object_generation_level for the reward, and is replaced afterwards by one worked out from
    // the player's own level.
    const int grade = active_quest().reward;
    object_generation_level = active_quest().level;
    if (grade == 1) grant_gold_reward();
    else grant_item_reward(grade);
    process_notice_flags();
    process_pending_updates();
    object_generation_level = static_cast<int16_t>(level_number_to_depth(player->level_number) *
                                                   object_level_scale_tenths() / 10);
    // Must follow the reward, since making a grade 5 artifact reads the level from quest_array[0].
    clear_active_quest();
    clear_term();
  }

  char text[256], address[128];
  put_text("     冒険者ギルド", 3, 30);
  guild_form_of_address(address, sizeof address);
  format_bounded(text, sizeof text, "冒険者ギルドへようこそ、%s。", address);
  put_text(text, 5, 3);
  put_text("現在のあなたの名声 : ", 6, 3);
  uint8_t color = 0;
  const char *word = fame_word(player->fame, &color);
  put_colored_text(color, word, 6, 24);

  if (quest_array && active_quest().type) {
    put_text("現在引き受けているクエスト:", 8, 3);
    describe_quest(text, sizeof text, player->quest_level, 2);
    put_text(text, 10, 3);
    describe_quest(text, sizeof text, player->quest_level, 1);
    put_text(text, 11, 3);
    const quest_record &q = active_quest();
    if (is_hunt(q.type) && q.race > 0 && monster_race_array) {
      const monster_race &race = monster_race_array[q.race];
      int column = 3 + static_cast<int>(std::strlen(text));
      put_text(" ('", 11, column);
      // A one-character string, as the drawing call takes text. It goes three columns on, past the
      // " ('" before it.
      const char glyph[2] = {static_cast<char>(race.display_char), 0};
      put_colored_text(race.display_attr, glyph, 11, column + 3);
      put_text("')", 11, column + 4);
    }
    return;
  }
  put_text("引き受けることの出来るクエスト:", 8, 3);
  int kinds[QUEST_KIND_COUNT];
  const int count = offered_quest_kinds(kinds);
  // Letters follow the position in kinds, matching the index that choose_guild_quest gets from its
  // prompt.
  for (int k = 0; k < count; k++) {
    format_bounded(text, sizeof text, "%c)", 'a' + k);
    put_text(text, 10 + k, 0);
    put_colored_text(quest_kind_colors[kinds[k]], quest_kind_names[kinds[k]], 10 + k, 4);
  }
}

void choose_guild_quest() {
  if (active_quest().type) {
    print_message("先に現在引き受けているクエストを終了してください！");
    return;
  }
  if (is_option_on(OPT_ADULT_NO_QUESTS)) {
    print_message("Nothing happens!");
    return;
  }
  const int deepest = player->max_level_number;
  // With deepest level 10 this gives 12 or 13; a player who has not yet gone down gets level 1.
  const int level = deepest == 0 ? 1 : deepest + 2 + random_below(2);
  // Quest levels past the deepest level could never be reached.
  if (level > DEEPEST_LEVEL_NUMBER) {
    print_message("あなたはすでにダンジョンを完全に征服しています！");
    return;
  }
  // Starts at 1 because entry 0 is the guild's own. A fixed quest on the drawn level blocks the
  // choice, but as the level is drawn anew on each call, another attempt may land elsewhere.
  for (int i = 1; i < game_limits->quest_count; i++) {
    const quest_record &q = quest_array[i];
    if ((q.type == QUEST_TYPE_KILL_RACE || q.type == QUEST_TYPE_KILL_UNIQUE) && q.level == level) {
      print_message("偉大な任務があなたを待ち受けています！");
      return;
    }
  }
  int kinds[QUEST_KIND_COUNT];
  const int count = offered_quest_kinds(kinds);
  // With one kind on offer there is no prompt and kind 0 is taken. Cancelling returns before the
  // record is touched.
  int kind = 0;
  if (count > 1) {
    const int chosen = ask_letter_choice(count, "クエストを選んでください(ESCでキャンセル):");
    if (chosen < 0) return;
    kind = kinds[chosen];
  }
  bool picked = false;
  switch (kind) {
    case 0: picked = pick_monster_hunt_quest(level); break;
    case 1: picked = pick_nest_or_room_quest(level); break;
    case 2: picked = pick_stronghold_quest(level); break;
    default: picked = pick_vault_item_quest(level); break;
  }
  // Whatever a failed pick left in entry 0 is wiped, so no half-filled quest counts as active.
  if (!picked) {
    clear_active_quest();
    return;
  }
  clear_term();
  show_guild_screen();
}
