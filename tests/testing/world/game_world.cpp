// A whole game for tests of the game's behaviour, loaded by the real start-up.
#include "testing/world/game_world.h"

#include <iconv.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "data/data_init.h"
#include "data/library_paths.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "commands/character_name.h"
#include "commands/message_commands.h"
#include "commands/options_menu.h"
#include "commands/visual_editor.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "game/command_dispatch.h"
#include "game/game_links.h"
#include "game/game_state.h"
#include "game/module_wiring.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/pref_file.h"
#include "interface/prompts.h"
#include "interface/screen_text.h"
#include "monsters/monster.h"
#include "objects/floor_pile.h"
#include "objects/flavors.h"
#include "objects/inventory_list.h"
#include "objects/object_name.h"
#include "objects/apply_magic.h"
#include "objects/make_object.h"
#include "objects/object_value.h"
#include "objects/place_objects.h"
#include "objects/pack.h"
#include "player/birth.h"
#include "player/options.h"
#include "player/player.h"
#include "support/memory.h"
#include "support/random.h"
#include "terminal/term.h"
#include "testing/key_reader_state.h"
#include "testing/world/link_census.h"

namespace fs = std::filesystem;

memory_term *game_world::memory = nullptr;

namespace {

// Root of the private library tree, ending in a slash. SetUpTestSuite fills it before anything is
// loaded, and TearDownTestSuite removes the directory once the game data are freed.
std::string library_root;

// Every link record, the command table and the colors as they were before the suite wired
// the game and read the pref files, so
// that the tests of other suites find them as they left them.
struct saved_state {
  // Taken as the object is constructed, so a saved_state has to exist before link_game_modules
  // runs, or it would keep the wired links instead of the earlier ones.
  saved_link_records links;  // put back when the saved state goes
  const char *system_name = pref_system_name;
  uint8_t colors[256][4];  // the pref files the start-up reads set colors

  saved_state() { std::memcpy(colors, color_table, sizeof colors); }

  // Puts back only the system name and the colors. The links return through the destructor of the
  // links member, so a full restore is this call followed by deleting the object.
  void restore() const {
    pref_system_name = system_name;
    std::memcpy(color_table, colors, sizeof colors);
  }
};
saved_state *state_before = nullptr;
// The fixture whose keys answer_wait hands out. The hook receives only the terminal, so it finds
// the fixture here; null makes the hook do nothing.
game_world *answering_world = nullptr;

// Keeps the screen first and only then looks for an answer, so a wait with no answer left is still
// recorded. With "ab" pending, the first wait types a, the second types b, and a third adds its
// screen but types nothing.
void answer_wait(memory_term *memory) {
  game_world *world = answering_world;
  if (!world) return;
  world->record_wait();
  if (world->pending_answers.empty()) return;
  const char key = world->pending_answers[0];
  world->pending_answers.erase(0, 1);
  memory_term_type(memory, &key, 1);
}
term_record *saved_main = nullptr;
term_record *saved_current = nullptr;

// Carries the quit text out as an exception. A null text becomes an empty one, because
// std::runtime_error must not be built from a null pointer.
struct world_quit : std::runtime_error {
  explicit world_quit(const char *text) : std::runtime_error(text ? text : "") {}
};
void throwing_quit(const char *text) { throw world_quit(text); }

// Converts between encodings, replacing each byte that cannot be converted with a question mark
// and going on after it. When iconv does not know the pair of encodings, the text comes back
// unchanged.
std::string convert(const std::string &text, const char *to, const char *from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return text;
  // Three times the size covers the worst growth from code page 932 to UTF-8, where a one-byte
  // half-width katakana takes three bytes. A text of 10 bytes gets a buffer of 46.
  std::string out(text.size() * 3 + 16, '\0');
  char *in = const_cast<char *>(text.data());
  size_t in_left = text.size();
  char *dst = out.data();
  size_t dst_left = out.size();
  while (in_left > 0) {
    if (iconv(cd, &in, &in_left, &dst, &dst_left) == static_cast<size_t>(-1)) {
      if (dst_left == 0) break;
      *dst++ = '?';
      dst_left--;
      in++;
      in_left--;
    }
  }
  iconv_close(cd);
  // dst_left is the unused tail of the buffer, so what remains is exactly the bytes written.
  out.resize(out.size() - dst_left);
  return out;
}

// A private copy of the built library tree (without tiles and sounds).
std::string copy_library() {
  std::string pattern = (fs::temp_directory_path() / "tessarine-world-XXXXXX").string();
  // mkdtemp replaces the trailing X characters in place, so from here on pattern holds the name of
  // the directory it created.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
  // The environment variable takes precedence over the path compiled in as TESSARINE_BUILD_LIB.
  const char *lib = std::getenv("TESSARINE_LIB");
  const fs::path source = lib ? lib : TESSARINE_BUILD_LIB;
  for (const auto &entry : fs::directory_iterator(source)) {
    if (entry.path().filename() == "xtra") continue;
    fs::copy(entry.path(), fs::path(pattern) / entry.path().filename(), fs::copy_options::recursive);
  }
  // The skipped xtra directory is made again with empty graf and sound directories, so those paths
  // exist in the copy.
  fs::create_directories(fs::path(pattern) / "xtra" / "graf");
  fs::create_directories(fs::path(pattern) / "xtra" / "sound");
  return pattern + "/";
}

}  // namespace

std::string world_utf8(const std::string &cp932) { return convert(cp932, "UTF-8", "CP932"); }
std::string world_cp932(const std::string &utf8) { return convert(utf8, "CP932", "UTF-8"); }

// Prepares what the whole suite shares. The order matters: the old terminals are noted before they
// are replaced, the state is saved before the modules are wired, and the library paths point at
// the private copy before the data are read from it.
void game_world::SetUpTestSuite() {
  library_root = copy_library();
  saved_main = term_list[0];
  saved_current = current_term;
  memory = new memory_term;
  memory_term_init(memory, 80, 24, 1024);
  memory->recording = false;
  term_list[0] = &memory->term;
  activate_term(&memory->term);
  // In place before the data are loaded, so that a quit during start-up leaves as a world_quit
  // exception.
  quit_hook = throwing_quit;
  state_before = new saved_state;
  pref_system_name = "win";
  link_game_modules();
  set_library_paths(library_root.c_str());
  init_game_data();
}

// Undoes SetUpTestSuite. Inventory records are cleared while the game data still exist, and the
// terminal pointers are put back before the memory terminal they referred to is destroyed.
void game_world::TearDownTestSuite() {
  for (object_record &slot : inventory_slots) clear_object_record(&slot);
  free_game_data();
  game_started = 0;
  level_ready = 0;
  quit_hook = nullptr;
  state_before->restore();
  // Deleting the saved state is the step that puts the link records back.
  delete state_before;
  state_before = nullptr;
  term_list[0] = saved_main;
  current_term = saved_current;
  memory_term_nuke(memory);
  delete memory;
  memory = nullptr;
  // With an error code, remove_all reports a failure instead of throwing, so a leftover file does
  // not break the teardown.
  std::error_code ignored;
  fs::remove_all(library_root, ignored);
}

// Returns shared state to a known start before each test, since the terminal, the game data and
// the globals live on from one test to the next. The links are wired again too, in case an earlier
// test replaced one.
void game_world::SetUp() {
  link_game_modules();
  term_list[0] = &memory->term;
  activate_term(&memory->term);
  memory->script.clear();
  memory->starved_hook = nullptr;
  answering_world = nullptr;
  flush_term_keys();
  init_options();
  // Has to follow init_options, which would otherwise set the option back to its default.
  set_option(OPT_AUTO_MORE, true);
  free_message_log();
  init_message_log();
  reset_key_reader_state();
  repeat_buffer.count = repeat_buffer.position = 0;
  // Index, quick mode and seed are all fixed, so each test starts from the same point of the same
  // random sequence.
  random_index = 0;
  random_quick_mode = false;
  seed_random(7);
  game_turn = 1;
  level_feeling = 0;
  level_feeling_known = 0;
  noise_level = 0;
  extra_noise_next_turn = 0;
  // The default level is 5 rows by 9 columns with the player at row 2, column 4. It is drawn
  // before the character is made because make_character carries the place on the level over to the
  // new character.
  draw_level({"XXXXXXXXX", "X.......X", "X...@...X", "X.......X", "XXXXXXXXX"});
  make_character(0, 0);
  game_started = 1;
}

// Starts a fresh recording: earlier screens are dropped and keys still pending from a former call
// are replaced. The hook stays installed until TearDown or the next SetUp removes it.
void game_world::answer_waits(const std::string &keys) {
  answering_world = this;
  screens_at_waits.clear();
  pending_answers = keys;
  memory->starved_hook = answer_wait;
}

void game_world::record_wait() { screens_at_waits.push_back(screen_rows()); }

// Reads the display as it stands, without the refresh that screen_row does first, so a recorded
// wait shows what had really been drawn by then.
std::vector<std::string> game_world::screen_rows() {
  std::vector<std::string> rows;
  for (int row = 0; row < memory->display_height; row++) {
    std::string bytes = memory_term_display_row(memory, row);
    for (char &c : bytes)
      if (c == '\0') c = ' ';
    std::string text = bytes;
    // For a blank row find_last_not_of gives npos, and adding one wraps to 0, so the whole row is
    // erased and an empty string is kept.
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  return rows;
}

// The answering hook is detached first, because answering_world points at this fixture, which is
// destroyed after the test.
void game_world::TearDown() {
  reset_key_reader_state();
  answering_world = nullptr;
  memory->starved_hook = nullptr;
  for (object_record &slot : inventory_slots) clear_object_record(&slot);
  clear_all_objects();
  clear_all_monsters();
  clear_term();
}

// Builds the character in dependent steps: wipe the old one, set the base values, let the pending
// updates derive the rest, then fill hit points and mana. The race and class numbers index the
// data tables directly, so both must exist there.
void game_world::make_character(int race, int player_class, int stat) {
  // The character keeps its place on the level.
  const int16_t row = player->row, col = player->col, panel_row = player->panel_row, panel_col = player->panel_col;
  const uint8_t height = player->level_height, width = player->level_width;
  player->sex = 1;
  player->race = static_cast<uint8_t>(race);
  player->player_class = static_cast<uint8_t>(player_class);
  wipe_player_for_new_character();
  // The wipe would lose the position, panel and level size that draw_level stored in the player
  // record, so they are written back before any update uses them.
  player->row = row;
  player->col = col;
  player->panel_row = panel_row;
  player->panel_col = panel_col;
  player->level_height = height;
  player->level_width = width;
  init_flavors_and_scroll_titles();
  const p_race_record &r = p_race_array[race];
  const p_class_record &c = p_class_array[player_class];
  // Race and class each contribute a part: a race die of 10 and a class die of 9 give a hit die of
  // 19.
  player->hit_die = static_cast<uint8_t>(r.hit_die + c.hit_die);
  player->exp_factor = static_cast<int16_t>(r.exp_factor + c.exp_factor);
  for (int s = 0; s < PLAYER_STAT_COUNT; s++) player->stat_max[s] = player->stat_cur[s] = static_cast<int16_t>(stat);
  player->char_level = player->max_char_level = 1;
  // The first level gets the full hit die rather than a roll, which keeps hit points the same from
  // test to test.
  player->hp_per_level[0] = player->hit_die;
  player->age = 20;
  player->playing = 1;
  player->food = 5000;
  std::strcpy(player->died_from, "(元気に生きている)");
  player->pending_update_flags |= update_bonuses | update_hit_points | update_mana | update_light;
  process_pending_updates();
  // The maximums are known only after the updates above, so the current values are filled last.
  player->hp = player->max_hp;
  player->mana = player->max_mana;
}

// Replaces the level and places the player on the '@'. A map without one leaves the player's old
// coordinates in force.
void game_world::draw_level(const std::vector<std::string> &rows) {
  clear_all_monsters();
  clear_all_objects();
  clear_level_grids();
  const int height = static_cast<int>(rows.size());
  int width = 0;
  // The longest row sets the width. Shorter rows are filled up with permanent wall: under a row of
  // 5, the row "X.X" gets walls in columns 3 and 4.
  for (const std::string &row : rows) width = std::max(width, static_cast<int>(row.size()));
  player->level_height = static_cast<uint8_t>(height);
  player->level_width = static_cast<uint8_t>(width);
  level_ready = 1;
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      const char c = x < static_cast<int>(rows[y].size()) ? rows[y][x] : 'X';
      // Floor is the starting value, so '.', '@' and characters the switch does not list all
      // become floor.
      int code = TERRAIN_FLOOR;
      switch (c) {
        case '#': code = TERRAIN_GRANITE; break;
        case 'X': code = TERRAIN_PERMANENT_EDGE; break;
        case '+': code = TERRAIN_CLOSED_DOOR; break;
        case '\'': code = TERRAIN_OPEN_DOOR; break;
        case ':': code = TERRAIN_RUBBLE; break;
        case '%': code = TERRAIN_MAGMA; break;
        case '*': code = TERRAIN_MAGMA_TREASURE; break;
        case 's': code = TERRAIN_SECRET_DOOR; break;
        case '^': code = TERRAIN_TRAP_DOOR; break;
        case '@':
          player->row = static_cast<int16_t>(y);
          player->col = static_cast<int16_t>(x);
          // A grid holding the player is marked with -1, apart from the positive indexes of
          // monsters.
          grid_monster[y][x] = -1;
          break;
        default: break;
      }
      set_grid_terrain(y, x, code);
      grid_info[y][x] |= GRID_REMEMBERED | GRID_GLOW;
    }
  }
  // These corners lie beyond the grids of a level, so the panel left from the previous level is
  // not taken over and update_panel settles a new one.
  player->panel_row = MAX_LEVEL_HEIGHT;
  player->panel_col = MAX_LEVEL_WIDTH;
  player->pending_update_flags |= update_panel | update_forget_view | update_view | update_light;
  settle();
}

void game_world::settle() { process_pending_updates(); }

int game_world::kind_of(int tval, int sval) {
  // Starts at 1 because 0 is the answer for no match; the first matching kind wins.
  for (int k = 1; k < game_limits->object_kind_count; k++)
    if (object_kind_array[k].tval == tval && object_kind_array[k].sval == sval) return k;
  ADD_FAILURE() << "no kind " << tval << "," << sval;
  return 0;
}

object_record game_world::make_object(int tval, int sval, int number) {
  object_record object{};
  const int kind = kind_of(tval, sval);
  // kind_of has already reported the failure, so the caller simply gets a zeroed object.
  if (!kind) return object;
  init_object_from_kind(&object, kind);
  object.number = static_cast<uint8_t>(number);
  return object;
}

int game_world::carry(const object_record &object) { return carry_into_pack(&object); }

// Puts a copy straight into the equipment slot without running the wield command. An object whose
// slot is below SLOT_WEAPON is not equipment and gives -1. The slot should be empty beforehand, as
// the count and weight are only added to.
int game_world::wear(const object_record &object) {
  const int slot = equipment_slot_for_object(&object);
  if (slot < SLOT_WEAPON) return -1;
  copy_object_record(&inventory_slots[slot], &object);
  player->equipment_count++;
  // The weight is per piece: 2 objects of weight 15 add 30.
  player->total_weight += object.weight * object.number;
  player->pending_update_flags |= update_bonuses | update_light | update_mana;
  settle();
  return slot;
}

int game_world::drop_at(int row, int col, const object_record &object) {
  // The mark goes on a copy, so the caller's object stays as it was.
  object_record copy = object;
  copy.marked = 1;
  return add_to_floor_pile(row, col, &copy);
}

void game_world::run_command(int key) {
  player->command_key = static_cast<int16_t>(key);
  player->command_direction = 0;
  player->command_argument = 0;
  // Cleared before the dispatch, so that afterwards it tells what this command alone has spent.
  player->energy_used = 0;
  dispatch_command();
}

void game_world::type(const std::string &keys) {
  // The length is passed explicitly, so a zero byte among the keys does not end them early.
  memory_term_type(memory, keys.data(), static_cast<int>(keys.size()));
}

std::vector<std::string> game_world::messages(int count) {
  std::vector<std::string> texts;
  const int n = message_count();
  // Age 0 is the newest message, so counting down gives the oldest first. Asking for 3 when the
  // log holds 2 reads ages 1 and 0.
  for (int age = (count < n ? count : n) - 1; age >= 0; age--) texts.push_back(message_text(age));
  return texts;
}

// Compares whole entries, so one that carries a repeat count does not match; message_was_logged
// accepts those.
bool game_world::message_logged(const std::string &text) {
  for (int age = 0; age < message_count(); age++)
    if (text == message_text(age)) return true;
  return false;
}

std::string game_world::screen_row(int row) {
  refresh_term();
  std::string text = memory_term_display_row(memory, row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string game_world::name_of(const object_record &object, int mode) {
  char name[OBJECT_NAME_SIZE];
  build_object_name(name, sizeof name, &object, true, mode);
  return name;
}
