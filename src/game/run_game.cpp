// Game start and the level loop: loading or making the character, the set-up of a game
// (base name, wizard mode, flavors, pref files, the key set), then one level after another
// until the character stops playing, with the quest checks and the cheat-death question
// between levels, and the close of the game.
#include <cstring>
#include <ctime>

#include "data/player_records.h"
#include "commands/character_name.h"
#include "commands/game_closing.h"
#include "commands/message_commands.h"
#include "commands/notes.h"
#include "commands/target.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "dungeon/view.h"
#include "game/command_dispatch.h"
#include "game/game.h"
#include "game/game_links.h"
#include "game/game_state.h"
#include "game/world.h"
#include "interface/pref_file.h"
#include "monsters/monster.h"
#include "objects/flavors.h"
#include "objects/make_object.h"
#include "objects/object.h"
#include "objects/random_artifacts.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "player/options.h"
#include "player/player.h"
#include "savefile/savefile.h"
#include "support/format.h"
#include "support/memory.h"
#include "support/random.h"
#include "terminal/term.h"
#include "town/guild.h"
#include "town/quest_lookup.h"

namespace {

constexpr int MIN_MAIN_WIDTH = 80;
constexpr int MIN_MAIN_HEIGHT = 24;
constexpr int32_t SEED_BOUND = 1 << 28;
constexpr int16_t CHEATED_DEATH_FOOD = 14999;

// Quest types, as the quest records hold them.
constexpr int QUEST_HUNT_RACE = 3;
constexpr int QUEST_HUNT_UNIQUE = 4;
constexpr int QUEST_FETCH_ITEM = 5;
constexpr int QUEST_CLEAR_NEST = 6;
constexpr int QUEST_CLEAR_STRONGHOLD = 8;

// The main terminal is made current and checked; the cursor is hidden.
void prepare_main_terminal() {
  term_record *main_term = term_list[0];
  if (!main_term) quit_program("メイン・ウィンドウが存在しません");
  activate_term(main_term);
  if (main_term->height < MIN_MAIN_HEIGHT || main_term->width < MIN_MAIN_WIDTH) {
    quit_program("メイン・ウィンドウが小さすぎます");
  }
  set_term_cursor_visible(false);
}

// Leaves a note of the level's notable room when the player never went in.
void note_unvisited_room() {
  if (!notable_room_name[0]) return;
  if (is_option_on(OPT_ADULT_TAKE_NOTES)) {
    char note[160];
    format_bounded(note, sizeof note, "%sに入ることなく階を去った。", notable_room_name);
    write_note(note, player->level_number);
  }
  notable_room_name[0] = '\0';
}

}  // namespace

void forget_target_and_tracked_monster() {
  clear_target();
  track_monster_health(0);
}

void process_all_pending_work() {
  if (player->pending_notice_flags) process_notice_flags();
  if (player->pending_update_flags) process_update_flags();
  if (player->pending_redraw_flags) process_redraw_flags();
  if (player->pending_window_flags) process_window_flags();
}

void read_user_pref_files() {
  load_pref_file("user.prf");
  load_pref_file("user.scb");
  load_pref_file("classes.prf");
  load_pref_file("races.prf");
  char own_file[64];
  format_bounded(own_file, sizeof own_file, "%s.prf", options->base_name);
  load_pref_file(own_file);
  load_command_menu_file("menu.prf");
}

void start_new_game() {
  level_ready = 0;
  player->level_number = 0;
  flavor_seed = static_cast<uint32_t>(random_below(SEED_BOUND));
  town_seed = static_cast<uint32_t>(random_below(SEED_BOUND));
  random_artifact_seed = static_cast<uint32_t>(random_below(SEED_BOUND));
  if (game_links.start_new_character) game_links.start_new_character();
  randomize_standard_artifacts(random_artifact_seed, is_option_on(OPT_ADULT_RAND_ARTIFACTS));
  game_turn = 1;
}

void check_quest_failure_on_leaving() {
  if (!player->quest_level) return;
  int index = quest_waiting_at_level(player->quest_level);
  if (index < 0) return;
  const quest_record &quest = quest_array[index];
  bool fails = false;
  switch (quest.type) {
    case QUEST_HUNT_RACE:
    case QUEST_HUNT_UNIQUE:
      fails = player->quest_level != player->level_number && quest.started &&
              quest.active_level && random_below(10) == 0;
      break;
    case QUEST_FETCH_ITEM:
      fails = quest.started && !player_carries_quest_item();
      break;
    default:
      fails = quest.type >= QUEST_CLEAR_NEST && quest.type <= QUEST_CLEAR_STRONGHOLD &&
              quest.started && quest.active_level;
      break;
  }
  if (fails) fail_active_quest();
}

bool offer_to_cheat_death() {
  if (!player->wizard && !is_option_on(OPT_CHEAT_LIVE)) return false;
  if (ask_yes_no("死にますか? ")) return false;
  if (player->social_class) {
    player->age = 0;
    player->social_class = 0;
  }
  player->age++;
  player->noscore_bits |= NOSCORE_DEATH_CHEATED;
  print_message("ウィザードモードに念を送り、死を欺いた。");
  flush_pending_message();
  player->is_dead = 0;
  restore_health_and_cure_ailments();
  set_food_level(CHEATED_DEATH_FOOD);
  if (player->recall_turns) {
    print_message("張りつめた大気が流れ去った...");
    flush_pending_message();
    player->recall_turns = 0;
  }
  copy_text_bounded(player->died_from, "死の欺き", sizeof player->died_from);
  player->level_number = 0;
  player->leaving = 1;
  return true;
}

void run_game(bool new_game) {
  screen_cover_count++;
  prepare_main_terminal();

  if (!load_game()) quit_program("セーブファイルが壊れています");
  if (!character_loaded) {
    new_game = true;
    level_ready = 0;
  }
  if (!options->base_name[0]) copy_text_bounded(options->base_name, "PLAYER", sizeof options->base_name);

  if (random_quick_mode) {
    seed_random(static_cast<uint32_t>(std::time(nullptr)));
    random_quick_mode = false;
  }
  if (new_game) start_new_game();

  derive_base_name(!savefile_path[0]);
  print_line("お待ち下さい...", 0, 0);
  refresh_term();

  if (*game_links.wizard_setting && confirm_wizard_mode()) player->wizard = 1;

  // The display settings take effect before the symbols are reset and the pref files read,
  // so that the user's symbol lines are not undone by a later graphics switch.
  call_term_extra_hook(TERM_EXTRA_REACT, 0);
  init_flavors_and_scroll_titles();
  restore_default_symbols();
  player->pending_window_flags |= window_pack | window_equipment | window_character |
                                  window_character_flags | window_messages |
                                  window_monster_recall;
  process_window_flags();
  read_user_pref_files();

  if (*game_links.force_original_setting) set_option(OPT_ROGUE_LIKE_COMMANDS, false);
  if (*game_links.force_roguelike_setting) set_option(OPT_ROGUE_LIKE_COMMANDS, true);
  call_term_extra_hook(TERM_EXTRA_REACT, 0);

  if (!is_option_on(OPT_ADULT_IRONMAN) && !is_option_on(OPT_ADULT_NO_STORES)) {
    forbid_ironman_only_kinds();
    forbid_ironman_only_egos();
  }

  if (!level_ready) generate_new_level();
  screen_cover_count--;
  game_started = 1;
  object_generation_context = GENERATION_FOR_LEVEL;
  player->playing = 1;
  if (player->hp < 0) player->is_dead = 1;

  for (;;) {
    run_level();
    process_all_pending_work();
    forget_target_and_tracked_monster();
    clear_player_view();

    if (!player->playing && !player->is_dead) break;

    note_unvisited_room();
    clear_all_objects();
    clear_all_monsters();
    check_quest_failure_on_leaving();
    flush_pending_message();

    // Asked once: a character who accepts death, or may not decline it, stays dead.
    if (player->playing && player->is_dead) offer_to_cheat_death();
    if (player->is_dead) break;
    generate_new_level();
  }

  close_game();
  // The notes live in the savefile; their temporary file goes with the game.
  close_and_delete_notes_file();
}
