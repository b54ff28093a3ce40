// The level generation entry: clearing the level, choosing what to build, the level feeling
// and the refusal of unfit levels.
#include "dungeon/generate.h"

#include "commands/theft_and_traps.h"
#include "dungeon/flow.h"
#include "dungeon/grid.h"
#include "dungeon/monster_rooms.h"
#include "dungeon/town.h"
#include "game/game_state.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "objects/object.h"
#include "player/options.h"
#include "player/player.h"
#include "support/format.h"
#include "support/random.h"
#include "town/quest_lookup.h"

// Runs the loop that makes a new level. Each attempt clears the level, sets the generation levels
// from the depth and builds a town, a themed level or a classic one; a failed build, a full
// monster or object list or a feeling too dull for auto-scum sends it round again. The builders
// share their results through the variables below, above all level_rating, from which the feeling
// is worked out.
int16_t monster_generation_level;
int16_t object_generation_level;
int16_t level_rating;
uint8_t special_level_flag;
uint8_t level_feeling;
uint8_t level_feeling_known;
// 0 while a level is being made and 1 once one has been accepted.
uint8_t level_ready;
uint8_t theme_allows_uniques;
// Points to the classic builder's record while build_classic_level runs and is null again when it
// returns.
level_generation_record *level_generation;

namespace {

// Attempts before generation gives up on the data: far more than any sound data set needs.
constexpr int GENERATION_ATTEMPT_LIMIT = 5000;
constexpr int AUTO_SCUM_LIMIT = 100;

bool any_cheat_option() {
  return is_option_on(OPT_CHEAT_PEEK) || is_option_on(OPT_CHEAT_HEAR) ||
         is_option_on(OPT_CHEAT_ROOM) || is_option_on(OPT_CHEAT_XTRA);
}

void show_retry(const char *reason) { print_message_format("生成やり直し(%s)", reason); }

// A lower feeling is a better level. The limits themselves belong to the duller side: a rating of
// 20 gives 8, 21 gives 7. The values 0 and 1 don't come from the rating.
int feeling_from_rating(int rating) {
  if (rating > 100) return 2;
  if (rating > 80) return 3;
  if (rating > 60) return 4;
  if (rating > 40) return 5;
  if (rating > 30) return 6;
  if (rating > 20) return 7;
  if (rating > 10) return 8;
  if (rating > 0) return 9;
  return 10;
}

}  // namespace

// The deeper the level, the better it must be: a feeling of 7 passes at depth 19 and is refused at
// depth 20. Feelings of 5 or less, and so the town's 0, are never refused.
bool level_feeling_refused_by_auto_scum(int feeling, int depth) {
  if (feeling >= 11) return false;
  if (feeling == 10) return true;
  if (feeling == 9 && depth >= 5) return true;
  if (feeling > 7 && depth >= 10) return true;
  if (feeling > 6 && depth >= 20) return true;
  if (feeling > 5 && depth >= 40) return true;
  return false;
}

namespace {

bool themed_level_wanted(int depth) {
  int quest_type = quest_type_at_level(player->level_number);
  if (quest_type == 8) return true;
  // The random roll comes after the depth and counter tests, so it is made only where a themed
  // level is possible at all.
  return depth > 9 && store_stock_bonus_counter && random_below(50) == 0 &&
         is_option_on(OPT_ALLOW_THEMED_LEVELS) && quest_type == 0;
}

}  // namespace

void generate_new_level() {
  level_ready = 0;
  level_feeling_known = 0;
  theme_allows_uniques = 1;
  int examined = 0;
  // Whether the last attempt was given up because the object or monster list was full: the
  // lists are sized by limits.txt, which is then the file to blame.
  bool lists_overflowed = false;
  for (int attempt = 0;; attempt++) {
    // Failed builds, full lists and refused feelings all count towards this limit, which is what
    // ends the otherwise endless loop.
    if (attempt >= GENERATION_ATTEMPT_LIMIT) {
      quit_formatted("%s%s", "ダンジョンを生成できません。データ・ファイルを確認してください。",
                     lists_overflowed ? "\n'limits.txt'ファイルにエラー。" : "");
    }
    lists_overflowed = false;

    // A rejected attempt leaves its monsters, objects and terrain behind, so everything is cleared
    // again on each pass.
    clear_all_objects();
    clear_all_monsters();
    level_feeling = 0;
    clear_level_grids();
    // 0, 0 tells the classic builder that the player has no place yet.
    player->row = player->col = 0;
    player->panel_row = MAX_LEVEL_HEIGHT;
    player->panel_col = MAX_LEVEL_WIDTH;

    int depth = level_number_to_depth(player->level_number);
    monster_generation_level = (int16_t)depth;
    // The scale is in tenths: 10 leaves the depth as it is, and 12 turns depth 25 into 30.
    object_generation_level = (int16_t)(depth * object_level_scale_tenths() / 10);
    special_level_flag = 0;
    // The builders add to the rating, so without this a retry would inherit the points of the
    // level thrown away.
    level_rating = 0;

    bool themed = false;
    if (player->level_number == 0) {
      build_town_level();
      player->create_stair_terrain = 0;
    } else if (themed_level_wanted(depth)) {
      if (!build_themed_level()) {
        if (any_cheat_option()) show_retry("欠陥のある階");
        continue;
      }
      themed = true;
      if (is_option_on(OPT_CHEAT_ROOM)) print_message("テーマのある階");
    } else if (!build_classic_level()) {
      if (any_cheat_option()) show_retry("欠陥のある階");
      continue;
    }

    if (!themed) {
      level_feeling = (uint8_t)feeling_from_rating(level_rating);
      // Overrides the feeling from the rating. The town test comes after it, so the town always
      // ends with 0.
      if (special_level_flag && !is_option_on(OPT_ADULT_PRESERVE)) level_feeling = 1;
      if (player->level_number == 0) level_feeling = 0;
    }

    const char *overflow = nullptr;
    // Checked before auto-scum so that the reason is known even if the level is refused as dull;
    // the first branch that applies names the full list.
    if (monster_list_is_full())
      overflow = "モンスターが多すぎる";
    else if (object_list_is_full())
      overflow = "アイテムが多すぎる";
    lists_overflowed = overflow != nullptr;

    // After 100 examined levels the feeling no longer matters, so a run of dull ones can't use up
    // the attempt limit.
    if (is_option_on(OPT_AUTO_SCUM) && examined < AUTO_SCUM_LIMIT) {
      examined++;
      if (level_feeling_refused_by_auto_scum(level_feeling, depth)) {
        if (any_cheat_option()) show_retry("退屈な階");
        else if (overflow) show_retry(overflow);
        continue;
      }
    }
    if (overflow) {
      // Shown without a cheat option, unlike the other retry reasons.
      show_retry(overflow);
      continue;
    }
    break;
  }

  level_ready = 1;
  // Done once the level is accepted, since the traps counted belonged to the level just left.
  player_monster_trap_count = 0;
  if (theft_alert_level > 30 && player->level_number != 0)
    print_message("近くのモンスターたちが泥棒を捜し回る音が聞こえる。");
}
