// Monster damage, fear, death, drops, quests and experience.
#include "monsters/monster_damage.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "commands/message_commands.h"
#include "commands/notes.h"
#include "data/flag_names.h"
#include "data/library_paths.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/monster_themes.h"
#include "dungeon/projection_path.h"
#include "game/game_state.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "monsters/monster_lore.h"
#include "monsters/monster_name.h"
#include "monsters/place_monster.h"
#include "objects/apply_magic.h"
#include "objects/floor_pile.h"
#include "objects/make_object.h"
#include "objects/object.h"
#include "objects/object_value.h"
#include "objects/place_objects.h"
#include "player/options.h"
#include "player/player.h"
#include "support/files.h"
#include "support/format.h"
#include "support/random.h"

namespace {

// Turns a wound into lost hit points and, when these fall below zero, into everything a death
// brings. damage_monster wakes the monster, works out its fear and, on a kill, gives experience
// before calling handle_monster_death, which drops objects, counts quests and then places stairs
// or declares the win. The monster's record stays live through all of this, because the steps read
// its race and position from it; it is deleted last. Quest progress is shared through quest_array,
// where an active_level of 0 marks a finished quest.
constexpr int KILL_NOISE = 300;
constexpr int KILL_NOISE_CEILING = 8000;
constexpr int DROP_THEME_CHEST = 16;
constexpr int CHOSEN_WEAPON_ARTIFACT = 139, CHOSEN_WEAPON_TVAL = 21, CHOSEN_SVAL = 50;
constexpr int CHOSEN_ARMOR_ARTIFACT = 138, CHOSEN_ARMOR_TVAL = 33;
constexpr int GHOST_TEMPLATE_FIRST_BONES = 128;
constexpr int FAME_UNIQUE = 1, FAME_MAGIC_STAIRS = 10, FAME_WIN = 50;
constexpr int MAGIC_STAIRS_DRAWS = 1000;
const char NOTES_RULE[] = "============================================================\n";

// Gives a read-only view of the race; damage_monster indexes monster_race_array itself where it
// has to change max_alive.
const monster_race &race_of(const monster_record &monster) { return monster_race_array[monster.race]; }

// The races whose death is "倒した" rather than "葬り去った" or "殺した": demons, the undead
// and the symbols of things that were never alive.
bool dies_as_thing(const monster_race &race) {
  if (race.flags[2] & (RF3_DEMON | RF3_UNDEAD)) return true;
  // strchr also matches the terminating zero of the string, so without the first test a race whose
  // default_char is 0 would count as a thing.
  return race.default_char && std::strchr("Evg$+~-_", race.default_char) != nullptr;
}

// These are the quests that lead to stairs or the win; the other types end with a visit to the
// guild for the reward.
bool fixed_quest_type(int type) { return type == QUEST_TYPE_KILL_RACE || type == QUEST_TYPE_KILL_UNIQUE; }

// A note at the current level, when notes are taken.
void note(const char *text) {
  if (is_option_on(OPT_ADULT_TAKE_NOTES)) write_note(text, player->level_number);
}

// The name of a race's theme place word for quests of types 6-8.
const char *place_word(int type) {
  switch (type) {
    case QUEST_TYPE_CLEAR_STRONGHOLD: return "の要塞";
    case QUEST_TYPE_CLEAR_NEST: return "の巣";
    default: return "の部屋";
  }
}

const char *theme_name(int theme) {
  const char *name = monster_theme_name(theme, is_option_on(OPT_ENGLISH_MONSTER));
  // An unknown theme becomes an empty string, as the result goes straight into "%s" formats.
  return name ? name : "";
}

// The objects a monster carries fall near its grid.
void drop_carried_objects(monster_record &monster) {
  // The objects are first copied out and deleted, and fall only once the whole chain is gone, so
  // that dropping them cannot disturb the links being walked.
  std::vector<object_record> fallen;
  int index = monster.first_carried;
  // The step limit ends the walk even if the links form a loop, since a chain cannot be longer
  // than the object list.
  for (int steps = 0; index > 0 && index < object_list_size && steps < object_list_size; steps++) {
    object_record copy;
    copy_object_record(&copy, &object_list[index]);
    // The link must be read before the delete below gives up this entry.
    int next = object_list[index].next;
    copy.state &= ~OBJECT_STATE_VAULT_GUARDIAN;
    // The copy must not point back to the dead monster or into its old chain when it lands on the
    // floor.
    copy.carrier = 0;
    copy.next = 0;
    fallen.push_back(copy);
    object_list[index].carrier = 0;
    delete_object_by_index(index);
    index = next;
  }
  monster.first_carried = 0;
  for (const object_record &object : fallen) drop_object_nearby(&object, 0, monster.row, monster.col);
}

// The two fixed artifacts a DROP_CHOSEN race carries.
void drop_chosen_artifacts(const monster_record &monster) {
  const int chosen[2][2] = {{CHOSEN_WEAPON_ARTIFACT, CHOSEN_WEAPON_TVAL}, {CHOSEN_ARMOR_ARTIFACT, CHOSEN_ARMOR_TVAL}};
  for (const auto &pick : chosen) {
    int kind = find_kind_by_tval_sval(pick[1], CHOSEN_SVAL);
    // An artifact is skipped without a word when its object kind is missing or its number lies
    // outside the loaded artifact table.
    if (kind <= 0 || !game_limits || pick[0] >= game_limits->artifact_count) continue;
    object_record object{};
    init_object_from_kind(&object, kind);
    // The artifact number is set before the magic is applied, so give_object_magic receives an
    // object already marked as that artifact.
    object.artifact = static_cast<uint8_t>(pick[0]);
    give_object_magic(&object, object_generation_level, true, true, true);
    drop_object_nearby(&object, 0, monster.row, monster.col);
  }
}

// The number of drops a race makes at one death.
int roll_drop_count(const monster_race &race) {
  // The flags add up instead of excluding each other: a race with DROP_90 and DROP_2D2 makes 2 to
  // 4 drops, with a fifth impossible, and one without any of these flags makes none.
  const uint32_t f = race.flags[0];
  int n = 0;
  if ((f & RF1_DROP_60) && random_below(100) < 60) n++;
  if ((f & RF1_DROP_90) && random_below(100) < 90) n++;
  if (f & RF1_DROP_1D2) n += roll_dice(1, 2);
  if (f & RF1_DROP_2D2) n += roll_dice(2, 2);
  if (f & RF1_DROP_3D2) n += roll_dice(3, 2);
  if (f & RF1_DROP_4D2) n += roll_dice(4, 2);
  return n;
}

// Makes and drops the race's treasure; counts the items and the gold.
void make_drops(const monster_record &monster, int *items, int *gold) {
  const monster_race &race = race_of(monster);
  const uint32_t f = race.flags[0];
  const bool good = (f & RF1_DROP_GOOD) != 0, great = (f & RF1_DROP_GREAT) != 0;
  const int depth = level_number_to_depth(player->level_number);
  const int scale = object_level_scale_tenths();
  int n = roll_drop_count(race);
  forced_coin_type = static_cast<int16_t>(coin_kind_for_monster(monster.race));
  // The mean of the level's depth and the race's level, scaled in tenths: depth 10, race level 20
  // and scale 10 give 30 * 10 / 20 = 15. Dividing by 20 does the halving and the tenths at once.
  object_generation_level = static_cast<int16_t>((depth + race.level) * scale / 20);
  for (int i = 0; i < n; i++) {
    object_record object{};
    bool made_gold = false, made = false;
    // ONLY_ITEM is tested first and so wins over ONLY_GOLD; DROP_CHEST wins over ONLY_GOLD as
    // well. A race with none of the three makes gold half of the time.
    if (f & RF1_ONLY_ITEM) {
      made = make_random_object(&object, good, great, (f & RF1_DROP_CHEST) ? DROP_THEME_CHEST : 0);
    } else if (f & RF1_DROP_CHEST) {
      made = make_random_object(&object, good, great, DROP_THEME_CHEST);
    } else if ((f & RF1_ONLY_GOLD) || random_below(2) == 0) {
      made = made_gold = make_random_gold(&object);
    } else {
      made = make_random_object(&object, good, great, 0);
    }
    // A failed attempt uses up its turn in the loop but is not counted, so the lore learns only of
    // what was really made.
    if (!made) continue;
    drop_object_nearby(&object, 0, monster.row, monster.col);
    (made_gold ? *gold : *items) += 1;
  }
  // Both globals go back to the level's own values, or later objects and gold on this level would
  // still be made for this monster. Depth 10 with scale 10 gives 10 again.
  object_generation_level = static_cast<int16_t>(depth * scale / 10);
  forced_coin_type = 0;
}

// The end of the game: the last fixed quest is done.
void win_the_game() {
  // Winning sets a flag and leaves the game running; the player decides when to retire.
  player->winner = 1;
  player->pending_redraw_flags |= redraw_title;
  player->fame = static_cast<uint16_t>(player->fame + FAME_WIN);
  print_message("*** おめでとう ***");
  print_message("あなたはゲームをコンプリートしました。");
  print_message("準備が整ったら引退(自殺コマンド)しても結構です。");
  // The win itself is complete at this point, and the rest only writes the notes.
  if (!is_option_on(OPT_ADULT_TAKE_NOTES) || !notes_file) return;
  // The final boss: the race of the last fixed quest.
  int boss = 0;
  for (int i = 0; quest_array && game_limits && i < game_limits->quest_count; i++) {
    // Each match overwrites the one before, so the last fixed quest in the array names the boss. A
    // finished quest is still found here because finishing clears its active_level and leaves type
    // and race alone.
    if (fixed_quest_type(quest_array[i].type)) boss = quest_array[i].race;
  }
  char when[48] = "";
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // If the time cannot be converted, the text stays empty and the note is written without a date.
  if (localtime_r(&now, &local)) std::strftime(when, sizeof when, "%Y/%m/%d %H:%M %p", &local);
  std::fputs(NOTES_RULE, notes_file);
  std::fprintf(notes_file, "%s、%sは%sを倒した。\n", when, options->character_name, boss > 0 ? race_name_text(boss) : "");
  std::fprintf(notes_file, "%sに栄光あれ！\n", options->character_name);
  std::fprintf(notes_file, "偉大なる%sに栄光あれ！\n", options->character_name);
  std::fputs(NOTES_RULE, notes_file);
  std::fflush(notes_file);
}

// What the kill means for the quests of this level. Returns whether any was completed, and
// whether a fixed one was (with the fixed ones still to do).
struct quest_outcome {
  bool any_completed = false;
  bool fixed_completed = false;
  int fixed_remaining = 0;
  bool quest_note_written = false;
};

// Every quest active on this level is checked, so one kill can advance or finish several. A quest
// that wants this very race is matched by race first; only otherwise can the monster count as a
// member of a themed place.
quest_outcome count_kill_for_quests(const monster_record &monster) {
  quest_outcome outcome;
  if (!quest_array || !game_limits) return outcome;
  const int level = player->level_number;
  char name[80];
  copy_race_name(name, sizeof name, monster.race);
  for (int i = 0; i < game_limits->quest_count; i++) {
    quest_record &quest = quest_array[i];
    // Finished quests have active_level 0. The caller counts only on levels above 0, so they
    // cannot match again.
    if (quest.active_level != level) continue;
    if (quest.race == monster.race) {
      quest.killed++;
      if (quest.killed >= quest.to_kill) {
        quest.active_level = 0;
        outcome.any_completed = true;
        // A fixed quest leaves quest_note_written false on purpose of the flow:
        // handle_monster_death then still writes the ordinary note for a unique.
        if (fixed_quest_type(quest.type)) {
          outcome.fixed_completed = true;
        } else if (is_option_on(OPT_ADULT_TAKE_NOTES)) {
          if (race_of(monster).flags[0] & RF1_UNIQUE) {
            note(format_to_static("クエスト: %sを倒した。", name));
          } else {
            note(format_to_static("クエスト: %d体の%sを倒した。", quest.to_kill, name));
          }
          outcome.quest_note_written = true;
        }
      } else if (quest.type == QUEST_TYPE_HUNT_3) {
        print_message_format("クエストを達成するにはあと%d体の%sが残っている。", quest.to_kill - quest.killed, name);
      }
    } else if ((monster.state & MONSTER_STATE_QUEST) &&
               (quest.type == QUEST_TYPE_CLEAR_NEST || quest.type == QUEST_TYPE_CLEAR_ROOM ||
                quest.type == QUEST_TYPE_CLEAR_STRONGHOLD)) {
      quest.killed++;
      const char *place = place_word(quest.type);
      if (quest.killed >= quest.to_kill) {
        quest.active_level = 0;
        outcome.any_completed = true;
        if (is_option_on(OPT_ADULT_TAKE_NOTES)) {
          note(format_to_static("クエスト: %s%sを掃蕩した。", theme_name(quest.sub_type), place));
          outcome.quest_note_written = true;
        }
      } else {
        // With to_kill 12 and killed now 9, the message says that 3 are left.
        print_message_format("%d 体のモンスターが%s%sに残っている。", quest.to_kill - quest.killed,
                             theme_name(quest.sub_type), place);
      }
    }
  }
  // The count waits until the loop above is over, so a fixed quest finished by this same kill
  // already has active_level 0 and is not counted as still to do.
  if (outcome.fixed_completed) {
    // Only the fixed quests count: the guild's quest can never end the game.
    for (int i = 0; i < game_limits->quest_count; i++) {
      if (quest_array[i].active_level != 0 && fixed_quest_type(quest_array[i].type)) outcome.fixed_remaining++;
    }
  }
  return outcome;
}

// The note of a unique's death.
void note_unique_death(const monster_record &monster) {
  const monster_race &race = race_of(monster);
  char name[80];
  copy_race_name(name, sizeof name, monster.race);
  // The ghost test comes first, because a ghost's note also carries ghost_name and a ghost race
  // could pass the dies_as_thing test too.
  if (race.flags[1] & RF2_PLAYER_GHOST) {
    note(format_to_static("%s『%s』を倒した。", name, ghost_name));
  } else if (dies_as_thing(race)) {
    note(format_to_static("%sを倒した。", name));
  } else {
    note(format_to_static("%sを殺した。", name));
  }
}

}  // namespace

int coin_kind_for_monster(int race) {
  const monster_race &r = monster_race_array[race];
  // Any other symbol gives 0, which make_drops stores as "no forced coin".
  if (r.default_char != '$' && r.default_char != 'g') return 0;
  const char *name = monster_race_names ? monster_race_names + r.name_en : "";
  // The search is case sensitive, so each word is listed in both spellings. The spaces around most
  // metals demand a whole word inside the name: " gold " matches neither "golden" nor a name that
  // ends in "gold".
  static const struct {
    const char *word;
    int sval;
  } coins[] = {{" copper ", 3},  {" silver ", 6},   {" gold ", 11}, {" mithril ", 17}, {" opal", 12},
               {" sapphire", 13}, {" ruby", 14},    {" diamond", 15}, {" adamantite ", 18},
               {" Copper ", 3},  {" Silver ", 6},   {" Gold ", 11}, {" Mithril ", 17}, {" Opal", 12},
               {" Sapphire", 13}, {" Ruby", 14},    {" Diamond", 15}, {" Adamantite ", 18}};
  for (const auto &coin : coins) {
    if (std::strstr(name, coin.word)) return coin.sval;
  }
  return 0;
}

// The base value is race level times race experience divided by the character's level. A level 5
// race worth 7 gives a level 10 character 35 / 10 = 3; damage_monster keeps the lost remainder as
// a fraction.
int experience_for_kill(int race) {
  const monster_race &r = monster_race_array[race];
  const player_record &p = *player;
  const int level = p.char_level > 0 ? p.char_level : 1;
  int64_t x = static_cast<int64_t>(r.level) * r.experience / level;
  if (x < 1) return 0;
  // The shrinking starts from the highest level ever reached, so a character who has lost levels
  // regains them at the full rate.
  int m = p.max_char_level;
  while (m < PLAYER_MAX_LEVEL) {
    int64_t threshold = experience_for_level(m + 1);
    if (p.exp + x <= threshold || x < 1) break;
    int64_t c = p.exp + x - threshold;
    m++;
    // Only the part c beyond the threshold shrinks, to (m - 1) / m with the new m. If 100 points
    // pass the threshold of level 2 by 40, the result is 100 - 40 + 1 * 40 / 2 = 80. The loop then
    // tests the smaller sum against the next level.
    x = x - c + (m - 1) * c / m;
  }
  return static_cast<int>(x > INT32_MAX ? INT32_MAX : x);
}

void place_magic_stairs(int y, int x) {
  int draws = 0;
  while (!grid_is_alterable(y, x) && draws < MAGIC_STAIRS_DRAWS) {
    // Each draw starts from the grid picked last, so the search can wander further than 5 grids
    // from the death.
    pick_nearby_grid_in_los(&y, &x, y, x, 5);
    draws++;
  }
  if (!grid_is_alterable(y, x)) {
    // No grid near: the first floor grid of the level that may be altered.
    bool found = false;
    for (int ty = 1; ty < player->level_height - 1 && !found; ty++) {
      for (int tx = 1; tx < player->level_width - 1 && !found; tx++) {
        if (grid_terrain[ty][tx] == TERRAIN_FLOOR && grid_is_alterable(ty, tx)) {
          y = ty;
          x = tx;
          found = true;
        }
      }
    }
    // With no grid that can be altered, the level simply gets no stairs.
    if (!found) return;
  }
  // The objects there are moved off, not destroyed: they may be the boss's drops.
  std::vector<object_record> pile;
  // The copies have to be made before delete_grid_pile, which removes the objects this loop reads.
  for (object_record *object = first_object_at_grid(y, x); object; object = next_object_in_pile(object)) {
    object_record copy;
    copy_object_record(&copy, object);
    copy.next = 0;
    pile.push_back(copy);
  }
  delete_grid_pile(y, x);
  print_message("魔法の階段が現れた...");
  set_grid_terrain(y, x, TERRAIN_DOWN_STAIRCASE);
  // The pile is dropped again only after the terrain has changed, so the objects find their places
  // around the finished staircase.
  for (const object_record &object : pile) drop_object_nearby(&object, -1, y, x);
  player->pending_update_flags |= update_view | update_monsters;
}

void handle_monster_death(int m, int source) {
  // The monster must still be live: a caller that deleted it first would get no drops and no quest
  // progress.
  monster_record *monster = live_monster(m);
  if (!monster) return;
  const monster_race &race = race_of(*monster);
  // A unique counts as seen even when it dies out of sight, so its drops still enter the lore.
  const bool seen = monster->visible || (race.flags[0] & RF1_UNIQUE);
  const int y = monster->row, x = monster->col;

  // Everything falls before the quests are looked at. When stairs then appear on the same grid,
  // place_magic_stairs finds these drops and moves them aside.
  drop_carried_objects(*monster);
  if (race.flags[0] & RF1_DROP_CHOSEN) drop_chosen_artifacts(*monster);
  int items = 0, gold = 0;
  make_drops(*monster, &items, &gold);
  // Only the treasure of make_drops is counted; carried objects and chosen artifacts are not
  // reported.
  if (seen && (items || gold)) learn_monster_drops(m, items, gold);
  player->pending_window_flags |= window_monster_list;

  quest_outcome outcome;
  // A kill by any other source, or one on level 0, leaves the outcome empty and advances no quest.
  if (source == DAMAGE_SOURCE_PLAYER && player->level_number > 0) outcome = count_kill_for_quests(*monster);
  // This runs whatever the source was, but not when a quest note has just been written, which
  // would report the same death twice.
  if ((race.flags[0] & RF1_UNIQUE) && !outcome.quest_note_written) note_unique_death(*monster);

  if (player->level_number == 0 || !outcome.any_completed) return;
  // There are three endings: a guild quest only prints a message, a fixed quest with others to do
  // makes stairs, and the last fixed quest wins the game.
  if (!outcome.fixed_completed) {
    print_message("クエストを達成した！  ギルドに行って報酬を受け取ろう！");
  } else if (outcome.fixed_remaining > 0) {
    place_magic_stairs(y, x);
    player->fame = static_cast<uint16_t>(player->fame + FAME_MAGIC_STAIRS);
  } else {
    win_the_game();
  }
}

bool damage_monster(int m, int damage, bool *fear, const char *death_text, int source) {
  bool dummy_fear = false;
  // Callers who don't care about fear may pass null; the dummy saves a test at each assignment
  // below.
  if (!fear) fear = &dummy_fear;
  monster_record *monster = live_monster(m);
  if (!monster) return false;
  const monster_race &race = race_of(*monster);

  if (player->health_monster == m) player->pending_redraw_flags |= redraw_monster_health;
  // Printed before the subtraction, so it shows the hit points the monster had before the wound.
  if (player->wizard && damage > 0) print_message_format("%d/%d のダメージを与えた。", damage, monster->hp);

  int hp = monster->hp - damage;
  // The sum is made in int and clamped to the 16 bits of the field; a huge wound would otherwise
  // wrap round to positive hit points.
  monster->hp = static_cast<int16_t>(hp < -32768 ? -32768 : hp > 32767 ? 32767 : hp);
  monster->sleep = 0;

  // A monster at exactly 0 hit points is still alive; it dies below zero.
  if (monster->hp >= 0) {
    if (monster->fear && damage > 0) {
      // A wound also wears fear down. With fear 15 and damage 20 the roll is 1 to 20: an 8 leaves
      // fear 7, while 15 or more ends it.
      int r = random_below(damage) + 1;
      if (r < monster->fear) {
        monster->fear = static_cast<uint8_t>(monster->fear - r);
      } else {
        monster->fear = 0;
        // choose_monster_destination also flees on a large min_range, so clearing the fear alone
        // could leave the monster running.
        monster->min_range = 0;
        *fear = false;
      }
    } else if (!monster->fear && !(race.flags[2] & RF3_NO_FEAR) && damage > 0) {
      int max_hp = monster->max_hp > 0 ? monster->max_hp : 1;
      int percent = monster->hp * 100 / max_hp;
      // Two ways to take fright: at 5% health a roll of 1 to 10 succeeds in 6 cases of 10, and
      // above 10% it cannot. A wound at least as large as the hit points left frightens in 4 cases
      // of 5.
      if (random_below(10) + 1 >= percent || (damage >= monster->hp && random_below(5) != 0)) {
        *fear = true;
        // The fear lasts 20 to 30 turns.
        set_monster_fear_turns(m, random_below(11) + MONSTER_PANIC_TURNS, false);
        monster->state &= ~MONSTER_STATE_WARY;
      }
    }
    monster->state |= MONSTER_STATE_ACTIVE;
    if (damage > 0) monster->min_range = 0;
    return false;
  }

  // Dead.
  if (extra_noise_next_turn <= KILL_NOISE_CEILING) add_extra_noise(KILL_NOISE);
  char name[80];
  // The name is built here because it needs the monster's record, which is gone at the end.
  build_monster_name(name, sizeof name, m, 0);
  if (!death_text) {
    if (!monster->visible) {
      print_message_format_with_sound(MSG_KILL, "%sを殺した。", name);
    } else if (dies_as_thing(race)) {
      print_message_format_with_sound(MSG_KILL, "%sを倒した。", name);
    } else {
      print_message_format_with_sound(MSG_KILL, "%sを葬り去った。", name);
    }
  } else if (std::strlen(death_text) > 1) {
    print_message_format_with_sound(MSG_KILL, "%^s%s", name, death_text);
  }

  // Experience, with the fraction of a point the division leaves.
  const int level = player->char_level > 0 ? player->char_level : 1;
  int gain = experience_for_kill(monster->race);
  int64_t remainder = static_cast<int64_t>(race.level) * race.experience % level;
  // The fraction is counted in 65536ths of a point. At level 10 a product of 35 leaves remainder
  // 5, or 32768; a second such kill reaches 65536 and gives one point more.
  int64_t fraction = player->exp_frac + remainder * 65536 / level;
  if (fraction >= 65536) gain++;
  player->exp_frac = static_cast<uint16_t>(fraction & 0xffff);
  gain_experience(gain);

  // This comes after the experience and before the delete, since handle_monster_death looks the
  // monster up again by its index.
  handle_monster_death(m, source);

  monster_race &kind = monster_race_array[monster->race];
  if (kind.flags[0] & RF1_UNIQUE) {
    kind.max_alive = 0;
    // The level compared is the one after gain_experience, so a kill that lifts the character to
    // the unique's level earns no fame.
    if (kind.level > player->char_level) player->fame = static_cast<uint16_t>(player->fame + FAME_UNIQUE);
  }
  if (kind.flags[1] & RF2_PLAYER_GHOST) {
    player->fame = static_cast<uint16_t>(player->fame + FAME_UNIQUE);
    // Only bones files numbered 1 to 127 are deleted; from GHOST_TEMPLATE_FIRST_BONES on they are
    // kept.
    if (ghost_bones_number > 0 && ghost_bones_number < GHOST_TEMPLATE_FIRST_BONES && bone_dir) {
      char path[1024];
      if (join_path(path, sizeof path, bone_dir, format_to_static("bone.%03d", ghost_bones_number)) >= 0) delete_file(path);
    }
  }
  if (monster->visible || (kind.flags[0] & RF1_UNIQUE)) {
    lore_count_kill(monster->race);
    track_monster_race_recall(monster->race);
  }
  // Nothing may read the monster after this; the lore and fame steps above still needed its race
  // and visibility.
  delete_monster_by_index(m);
  *fear = false;
  return true;
}
