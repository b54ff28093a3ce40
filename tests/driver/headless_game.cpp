// The headless game and its key script.
//
// Script format (UTF-8 text, one directive per line; blank lines and lines starting with '#'
// are skipped; a directive is a word, a blank and its argument):
//
//   Set-up, before the game starts (only before the first directive of play):
//     seed N            seeds the random generator (default 1), so a script always plays the
//                       same game
//     character R C     the race and class numbers of the test character (default 0 0)
//     new-character     no test character: the script's keys go through the creation
//                       screens
//     stats N           every base stat of the test character (default 10, low enough that
//                       no race and class gains speed from its DEX)
//     speed-item P      the test character wears a Ring of Speed of pval P
//     savefile PATH     the game starts from the savefile PATH (a missing file starts a new
//                       character), and its saves go there; without it the savefile is in the
//                       run's private save directory
//     digest, save      (in the set-up, after savefile) print "digest HEX" of the game as the
//                       savefile gives it, and run the save command ("saved PATH"), before play
//                       resumes (the start of the level adds its messages, a level feeling
//                       for one); in that order whatever order they are written in
//
//   Play, each run when the game next waits for a key and every key typed so far has been
//   read (so that a mark sees the game between two commands):
//     keys TEXT         types the keys of TEXT (converted to code page 932); escapes: \e
//                       Escape, \r Return, \n newline, \t Tab, \s blank, \\ backslash,
//                       \^ caret, \xHH the byte HH (not 00: no key is 0), ^C the control
//                       key of C (^X is 24)
//     wait MS           the keys of the next "keys" arrive MS milliseconds later on the
//                       memory terminal's fake clock (which moves only while the game waits)
//     option NAME on|off  sets an option (also allowed in the set-up)
//     set FIELD N       sets a field of the game (timed effects go through their setters,
//                       experience through the game's level check); fields: see field_table
//                       below
//     screen [TITLE]    prints the main screen: a heading line, then the 24 rows
//     state [TITLE]     prints one line: turn, energy, speed, hit points, level, resting,
//                       experience and maximum experience
//     mark LABEL        calls the mark hook of run_headless_script with the label
//     expect FIELD N    records a failure unless the field holds N
//     expect-row R TEXT records a failure unless row R of the screen contains TEXT
//     expect-file NAME TEXT
//                       records a failure unless the file NAME of the user directory (code
//                       page 932, compared as UTF-8) holds TEXT; \n in TEXT is a newline
//     walk-to WHAT      walks (one ';' step per wait, along a shortest known path that keeps
//                       off walls, doors and shop entrances) to the nearest grid of WHAT:
//                       down-stairs, up-stairs or a terrain number; fails after 400 steps
//                       and before the first level exists
//     map ROW           one row of a hand-made level (the characters of map_characters);
//                       map-install then puts it in place of the current level, the player
//                       on its '@', every grid remembered
//     place-monster RACE DY DX [asleep]
//                       makes a monster of race number RACE on the grid DY rows and DX
//                       columns from the player, through the game's own creation routine;
//                       awake unless "asleep" is given (then it sleeps as its race does); a
//                       failure when the grid cannot hold it or the race may not appear
//     give-object KIND [QUANTITY]
//                       makes an object of kind number KIND as the game makes objects for
//                       the current level (magic applied at the generation level), QUANTITY
//                       of it (default 1), and carries it into the pack; a failure when the
//                       kind does not exist or the pack has no room
//     count terrain CODE | count race RACE | count kind KIND
//                       prints one line "count terrain CODE: N" (race, kind alike): the
//                       grids of that terrain code, the live monsters of that race, or the
//                       objects (stacks, on the floor or carried by monsters) of that kind
//                       the current level holds
//     save              runs the save command and prints "saved PATH" (a failed save is a
//                       failure of the script)
//     digest            prints "digest HEX": a hash over every value the savefile of the game
//                       as it stands would hold, except the save time and the save count
//
// When the script is used up, Escape and ^X (save and quit) are typed, and the waits of the
// closing game (the key after its save, the death sequence's menu and its question) are
// answered with Escape and 'y' in turn, eight at most; a game that still waits after that is
// ended as a failure ("the script ran dry").
//
// The test character: unless the script asks for new-character, make_test_character, a
// test-only routine, starts the new game as creation does (the wipe) and makes a level 1
// character of the chosen race and class with fixed stats and nothing but the speed ring, so
// that a script can look at the game turns without playing through the creation screens; the
// notes file (when notes are taken) and the stores are then made as at the end of creation.
#include "headless_game.h"

#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "commands/notes.h"
#include "data/data_init.h"
#include "data/flag_names.h"
#include "data/library_paths.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/player_records.h"
#include "data/world_records.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/level_links.h"
#include "commands/game_closing.h"
#include "commands/notes.h"
#include "game/game.h"
#include "game/game_links.h"
#include "game/game_state.h"
#include "game/module_wiring.h"
#include "interface/pref_file.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "monsters/place_monster.h"
#include "objects/apply_magic.h"
#include "objects/object.h"
#include "objects/object_value.h"
#include "objects/pack.h"
#include "player/birth.h"
#include "player/options.h"
#include "player/player.h"
#include "player/timed_effects.h"
#include "savefile/save_stream.h"
#include "savefile/savefile.h"
#include "support/random.h"
#include "terminal/memory_term.h"
#include "testing/support_hooks.h"
#include "town/store.h"
#include "town/store_trade.h"

namespace fs = std::filesystem;

namespace {

constexpr int SCREEN_WIDTH = 80;
constexpr int SCREEN_HEIGHT = 24;
constexpr int KEY_QUEUE_SIZE = 1024;
constexpr int RING_OF_SPEED = 31;  // the sval of the Ring of Speed
constexpr int STARVE_LIMIT = 20;

// --- Text conversion ------------------------------------------------------------------------

std::string convert(const std::string &text, const char *to, const char *from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return text;
  std::string out;
  char *in = const_cast<char *>(text.data());
  size_t in_left = text.size();
  char buffer[256];
  while (in_left > 0) {
    char *dst = buffer;
    size_t dst_left = sizeof buffer;
    size_t done = iconv(cd, &in, &in_left, &dst, &dst_left);
    out.append(buffer, dst - buffer);
    if (done == static_cast<size_t>(-1) && errno != E2BIG) {
      out += '?';  // a byte that does not convert
      in++;
      in_left--;
    }
  }
  iconv_close(cd);
  return out;
}

// --- Directives -----------------------------------------------------------------------------

struct directive {
  int line;
  std::string word;
  std::string argument;
};

// A field the script may set or expect.
struct field_entry {
  const char *name;
  int (*get)();
  void (*set)(int value);
};

template <class T>
void store(T &field, int value) {
  field = static_cast<T>(value);
}

// The staircases and shafts of the level the player has not yet seen or been shown.
int unknown_stair_count() {
  int count = 0;
  for (int y = 0; y < player->level_height; y++)
    for (int x = 0; x < player->level_width; x++)
      if (grid_terrain[y][x] >= TERRAIN_UP_STAIRCASE && grid_terrain[y][x] <= TERRAIN_DOWN_SHAFT &&
          !(grid_info[y][x] & GRID_REMEMBERED))
        count++;
  return count;
}

int pack_slots_used() {
  int used = 0;
  for (int slot = 0; slot < INVENTORY_PACK_SLOTS; slot++) used += inventory_slots[slot].kind != 0;
  return used;
}

const field_entry field_table[] = {
    {"turn", [] { return static_cast<int>(game_turn); }, [](int v) { game_turn = v; }},
    {"energy", [] { return static_cast<int>(player->energy); }, [](int v) { store(player->energy, v); }},
    {"speed", [] { return static_cast<int>(player->speed); }, nullptr},
    {"resting", [] { return static_cast<int>(player->resting); }, [](int v) { store(player->resting, v); }},
    {"repeat", [] { return static_cast<int>(player->command_repeat); },
     [](int v) { store(player->command_repeat, v); }},
    {"food", [] { return static_cast<int>(player->food); }, [](int v) { set_food_level(v); }},
    {"hp", [] { return static_cast<int>(player->hp); }, [](int v) { store(player->hp, v); }},
    {"max_hp", [] { return static_cast<int>(player->max_hp); }, nullptr},
    {"hp_short", [] { return static_cast<int>(player->max_hp - player->hp); }, nullptr},
    {"mana", [] { return static_cast<int>(player->mana); }, [](int v) { store(player->mana, v); }},
    {"level", [] { return static_cast<int>(player->level_number); },
     [](int v) { store(player->level_number, v); }},
    {"max_level", [] { return static_cast<int>(player->max_level_number); }, nullptr},
    {"char_level", [] { return static_cast<int>(player->char_level); }, nullptr},
    {"exp", [] { return static_cast<int>(player->exp); },
     [](int v) {
       player->exp = v;
       check_experience_level();
     }},
    {"max_exp", [] { return static_cast<int>(player->max_exp); },
     [](int v) {
       player->max_exp = v;
       check_experience_level();
     }},
    {"leaving", [] { return static_cast<int>(player->leaving); }, [](int v) { store(player->leaving, v); }},
    {"playing", [] { return static_cast<int>(player->playing); }, [](int v) { store(player->playing, v); }},
    {"dead", [] { return static_cast<int>(player->is_dead); }, [](int v) { store(player->is_dead, v); }},
    {"wizard", [] { return static_cast<int>(player->wizard); }, [](int v) { store(player->wizard, v); }},
    {"noscore", [] { return static_cast<int>(player->noscore_bits); }, nullptr},
    {"noise", [] { return static_cast<int>(noise_level); }, [](int v) { store(noise_level, v); }},
    {"base_noise", [] { return static_cast<int>(player->base_noise); }, nullptr},
    {"monsters", [] { return static_cast<int>(live_monster_count); }, nullptr},
    {"objects", [] { return static_cast<int>(live_object_count); }, nullptr},
    {"feeling_known", [] { return static_cast<int>(level_feeling_known); },
     [](int v) { store(level_feeling_known, v); }},
    {"stock_bonus", [] { return static_cast<int>(store_stock_bonus_counter); },
     [](int v) { store(store_stock_bonus_counter, v); }},
    {"recall", [] { return static_cast<int>(player->recall_turns); },
     [](int v) { store(player->recall_turns, v); }},
    {"haste", [] { return static_cast<int>(player->haste_turns); }, [](int v) { set_haste_turns(v); }},
    {"slow", [] { return static_cast<int>(player->slow_turns); }, [](int v) { set_slow_turns(v); }},
    {"blind", [] { return static_cast<int>(player->blind_turns); }, [](int v) { set_blind_turns(v); }},
    {"paralyzed", [] { return static_cast<int>(player->paralyzed_turns); },
     [](int v) { set_paralyzed_turns(v); }},
    {"poisoned", [] { return static_cast<int>(player->poisoned_turns); },
     [](int v) { set_poisoned_turns(v); }},
    {"stun", [] { return static_cast<int>(player->stun_level); }, [](int v) { set_stun_level(v); }},
    {"cut", [] { return static_cast<int>(player->cut_level); }, [](int v) { set_cut_level(v); }},
    {"row", [] { return static_cast<int>(player->row); }, nullptr},
    {"col", [] { return static_cast<int>(player->col); }, nullptr},
    {"sex", [] { return static_cast<int>(player->sex); }, nullptr},
    {"race", [] { return static_cast<int>(player->race); }, nullptr},
    {"class", [] { return static_cast<int>(player->player_class); }, nullptr},
    {"gold", [] { return static_cast<int>(player->gold); }, [](int v) { store(player->gold, v); }},
    {"running", [] { return static_cast<int>(player->running); }, nullptr},
    {"terrain_here", [] { return static_cast<int>(grid_terrain[player->row][player->col]); }, nullptr},
    {"target", [] { return static_cast<int>(player->target_state); }, nullptr},
    {"target_row", [] { return static_cast<int>(player->target_row); }, nullptr},
    {"target_col", [] { return static_cast<int>(player->target_col); }, nullptr},
    {"target_monster", [] { return static_cast<int>(player->target_monster); }, nullptr},
    {"pack_slots", [] { return pack_slots_used(); }, nullptr},
    {"weapon_tval", [] { return static_cast<int>(inventory_slots[SLOT_WEAPON].tval); }, nullptr},
    {"home_entries", [] { return store_array ? static_cast<int>(store_array[STORE_HOME].stock_count) : 0; }, nullptr},
    {"unknown_stairs", [] { return unknown_stair_count(); }, nullptr},
};

const field_entry *find_field(const std::string &name) {
  for (const field_entry &entry : field_table) {
    if (name == entry.name) return &entry;
  }
  return nullptr;
}

// --- The run ----------------------------------------------------------------------------------

struct headless_run {
  std::vector<directive> directives;
  size_t next = 0;
  headless_result result;
  headless_mark_hook on_mark;
  memory_term term;
  uint32_t seed = 1;
  int race = 0, player_class = 0;
  int speed_pval = 0;
  int stat = 10;
  int next_delay = 0;
  bool game_running = false;  // the script starts once run_game does
  bool script_done = false;
  int closing_keys = 0;        // keys typed to the closing game after the script
  std::string savefile;        // savefile PATH
  bool digest_at_load = false;  // digest in the set-up
  bool save_at_load = false;    // save in the set-up
  bool real_creation = false;  // new-character
  // walk-to in progress: the terrain codes sought (none: no walk), the steps taken.
  std::vector<int> walk_goal;
  int walk_steps = 0;
  directive walk_directive{};
  std::vector<std::string> map_rows;  // map rows gathered for map-install
};



headless_run *current_run = nullptr;

void fail(const directive &d, const std::string &what) {
  current_run->result.failures.push_back("line " + std::to_string(d.line) + ": " + what);
}

bool parse_number(const std::string &text, int *value) {
  char *end = nullptr;
  errno = 0;
  long parsed = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end || errno) return false;
  *value = static_cast<int>(parsed);
  return true;
}

// Keys of a "keys" argument, with their escapes: literal text is converted to code page 932,
// escaped keys are taken as they are.
bool decode_keys(const std::string &text, std::string *keys) {
  std::string out, literal;
  auto key = [&](char c) {
    out += utf8_to_cp932(literal);
    literal.clear();
    out += c;
  };
  for (size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    if (c == '^' && i + 1 < text.size()) {
      key(static_cast<char>(text[++i] & 0x1F));
    } else if (c == '\\' && i + 1 < text.size()) {
      char e = text[++i];
      switch (e) {
        case 'e': key('\x1b'); break;
        case 'r': key('\r'); break;
        case 'n': key('\n'); break;
        case 't': key('\t'); break;
        case 's': key(' '); break;
        case '\\': key('\\'); break;
        case '^': key('^'); break;
        case 'x':
          if (i + 2 >= text.size()) return false;
          key(static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16)));
          i += 2;
          break;
        default: return false;
      }
    } else {
      literal += c;
    }
  }
  out += utf8_to_cp932(literal);
  *keys = out;
  return true;
}

std::string screen_text(const std::string &title) {
  std::string text = "--- screen";
  if (!title.empty()) text += ": " + title;
  text += " (turn " + std::to_string(game_turn) + ") ---\n";
  for (const std::string &row : headless_screen_rows()) text += row + "\n";
  return text;
}

std::string state_text(const std::string &title) {
  char line[256];
  std::snprintf(line, sizeof line,
                "%s%sturn %d energy %d speed %d hp %d/%d level %d resting %d exp %d max_exp %d\n",
                title.c_str(), title.empty() ? "" : ": ", static_cast<int>(game_turn), player->energy,
                player->speed, player->hp, player->max_hp, player->level_number, player->resting,
                static_cast<int>(player->exp), static_cast<int>(player->max_exp));
  return line;
}

bool set_option_by_name(const std::string &argument) {
  std::istringstream words(argument);
  std::string name, value;
  words >> name >> value;
  if (value != "on" && value != "off") return false;
  for (int number = 0; number < OPTION_COUNT; number++) {
    if (option_names[number] && name == option_names[number]) {
      set_option(number, value == "on");
      return true;
    }
  }
  return false;
}

// --- Walking and hand-made levels -------------------------------------------------------------

// The terrain codes a walk-to argument names; empty for an unknown name.
std::vector<int> walk_goal_codes(const std::string &what) {
  if (what == "down-stairs") return {TERRAIN_DOWN_STAIRCASE, TERRAIN_DOWN_SHAFT};
  if (what == "up-stairs") return {TERRAIN_UP_STAIRCASE, TERRAIN_UP_SHAFT};
  int code = 0;
  if (parse_number(what, &code) && code > 0 && code < 256) return {code};
  return {};
}

bool is_goal(const std::vector<int> &goal, int y, int x) {
  for (int code : goal)
    if (grid_terrain[y][x] == code) return true;
  return false;
}

// The keypad direction of the first step of a shortest path from the player to a goal grid
// (through grids without walls, doors, shop entrances or monsters); 0 when there is none.
int first_step_toward(const std::vector<int> &goal) {
  const int height = player->level_height, width = player->level_width;
  static const int dy[10] = {0, 1, 1, 1, 0, 0, 0, -1, -1, -1};
  static const int dx[10] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};
  std::vector<int> first(height * width, -1);
  std::vector<int> queue;
  first[player->row * width + player->col] = 0;
  queue.push_back(player->row * width + player->col);
  for (size_t head = 0; head < queue.size(); head++) {
    const int y = queue[head] / width, x = queue[head] % width;
    if (head && is_goal(goal, y, x)) return first[queue[head]];
    for (int d = 1; d <= 9; d++) {
      if (d == 5) continue;
      const int ny = y + dy[d], nx = x + dx[d];
      if (ny < 0 || nx < 0 || ny >= height || nx >= width || first[ny * width + nx] >= 0) continue;
      const int code = grid_terrain[ny][nx];
      const bool goal_grid = is_goal(goal, ny, nx);
      if (!goal_grid && ((grid_info[ny][nx] & GRID_WALL) || (code >= TERRAIN_SHOP_FIRST && code <= TERRAIN_SHOP_LAST)))
        continue;
      if (grid_monster[ny][nx] > 0) continue;
      first[ny * width + nx] = head ? first[queue[head]] : d;
      queue.push_back(ny * width + nx);
    }
  }
  return 0;
}

// One step of a walk-to, or its end; true when a step was typed.
bool continue_walk() {
  headless_run &run = *current_run;
  if (run.walk_goal.empty()) return false;
  if (!level_ready) {
    fail(run.walk_directive, "walk-to before a level exists");
    run.walk_goal.clear();
    return false;
  }
  if (is_goal(run.walk_goal, player->row, player->col)) {
    run.walk_goal.clear();
    return false;
  }
  const int direction = run.walk_steps < 400 ? first_step_toward(run.walk_goal) : 0;
  if (!direction) {
    fail(run.walk_directive, "no way to " + run.walk_directive.argument);
    run.walk_goal.clear();
    return false;
  }
  run.walk_steps++;
  const char keys[2] = {';', static_cast<char>('0' + direction)};
  memory_term_type(&run.term, keys, 2);
  return true;
}

// Puts the gathered map rows in place of the current level: '#' granite, 'X' permanent wall,
// '.' floor, '+' closed door, 'L' a locked door (the weakest lock), 'J' a jammed door (the
// weakest jam), '\'' open door, ':' rubble, '%' a magma vein, '*' a magma vein with treasure,
// '<' and '>' staircases, '0'-'8' the entrances of stores 0-8, '@' the player on floor; every
// grid lit and remembered, no monsters and no objects.
bool install_map(const directive &d) {
  headless_run &run = *current_run;
  if (run.map_rows.empty()) {
    fail(d, "map-install without map rows");
    return false;
  }
  clear_all_monsters();
  clear_all_objects();
  clear_level_grids();
  const int height = static_cast<int>(run.map_rows.size());
  int width = 0;
  for (const std::string &row : run.map_rows) width = std::max(width, static_cast<int>(row.size()));
  player->level_height = static_cast<uint8_t>(height);
  player->level_width = static_cast<uint8_t>(width);
  bool placed = false;
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      const char c = x < static_cast<int>(run.map_rows[y].size()) ? run.map_rows[y][x] : 'X';
      int code = TERRAIN_FLOOR;
      switch (c) {
        case '#': code = TERRAIN_GRANITE; break;
        case 'X': code = TERRAIN_PERMANENT_EDGE; break;
        case '+': code = TERRAIN_CLOSED_DOOR; break;
        case '\'': code = TERRAIN_OPEN_DOOR; break;
        case '<': code = TERRAIN_UP_STAIRCASE; break;
        case '>': code = TERRAIN_DOWN_STAIRCASE; break;
        case ':': code = TERRAIN_RUBBLE; break;
        case '%': code = TERRAIN_MAGMA; break;
        case '*': code = TERRAIN_MAGMA_TREASURE; break;
        case 'L': code = TERRAIN_LOCKED_DOOR_FIRST; break;
        case 'J': code = TERRAIN_STUCK_DOOR_FIRST; break;
        case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8':
          code = TERRAIN_SHOP_FIRST + (c - '0');
          break;
        case '.': break;
        case '@':
          player->row = static_cast<int16_t>(y);
          player->col = static_cast<int16_t>(x);
          grid_monster[y][x] = -1;
          placed = true;
          break;
        default: fail(d, std::string("bad map character '") + c + "'"); return false;
      }
      set_grid_terrain(y, x, code);
      grid_info[y][x] |= GRID_REMEMBERED | GRID_GLOW;
    }
  }
  run.map_rows.clear();
  if (!placed) fail(d, "the map has no '@'");
  player->panel_row = MAX_LEVEL_HEIGHT;
  player->panel_col = MAX_LEVEL_WIDTH;
  // The old level may have been larger: the whole screen is drawn anew.
  clear_term();
  player->pending_update_flags |= update_panel | update_forget_view | update_view | update_light;
  player->pending_redraw_flags |= redraw_map | redraw_sidebar | redraw_status_row;
  process_pending_updates();
  return false;
}

// --- Monsters, objects and counts ----------------------------------------------------------

// place-monster RACE DY DX [asleep]: a monster made by the game's creation routine.
void place_monster_directive(const directive &d) {
  std::istringstream words(d.argument);
  std::string race_text, dy_text, dx_text, sleep_text, extra;
  words >> race_text >> dy_text >> dx_text >> sleep_text >> extra;
  int race = 0, dy = 0, dx = 0;
  if (!parse_number(race_text, &race) || !parse_number(dy_text, &dy) || !parse_number(dx_text, &dx) ||
      !(sleep_text.empty() || sleep_text == "asleep") || !extra.empty()) {
    fail(d, "bad place-monster \"" + d.argument + "\"");
    return;
  }
  if (!game_limits || race <= 0 || race >= game_limits->monster_race_count) {
    fail(d, "no race " + race_text);
    return;
  }
  const int y = player->row + dy, x = player->col + dx;
  if (!level_ready || y < 0 || x < 0 || y >= player->level_height || x >= player->level_width ||
      !create_monster_on_grid(y, x, race, sleep_text == "asleep")) {
    fail(d, "the grid " + dy_text + " " + dx_text + " from the player cannot hold race " + race_text);
  }
}

// give-object KIND [QUANTITY]: an object made for the current level, carried into the pack.
void give_object_directive(const directive &d) {
  std::istringstream words(d.argument);
  std::string kind_text, quantity_text, extra;
  words >> kind_text >> quantity_text >> extra;
  int kind = 0, quantity = 1;
  if (!parse_number(kind_text, &kind) || (!quantity_text.empty() && !parse_number(quantity_text, &quantity)) ||
      quantity < 1 || quantity > 99 || !extra.empty()) {
    fail(d, "bad give-object \"" + d.argument + "\"");
    return;
  }
  if (!game_limits || kind <= 0 || kind >= game_limits->object_kind_count || !object_kind_array[kind].tval) {
    fail(d, "no object kind " + kind_text);
    return;
  }
  object_record object{};
  init_object_from_kind(&object, kind);
  give_object_magic(&object, object_generation_level, true, false, false);
  object.number = static_cast<uint8_t>(quantity);
  // A rod stack's pval is the recharge time of all its rods, as the game's own stacks keep it.
  if (object.tval == TVAL_ROD) object.pval = static_cast<int16_t>(quantity * object_kind_array[kind].pval);
  if (!pack_has_room_for(&object) || carry_into_pack(&object) < 0) {
    fail(d, "the pack has no room for kind " + kind_text);
    return;
  }
  process_pending_updates();
}

// count terrain CODE, count race RACE, count kind KIND: how many the current level holds.
void count_directive(const directive &d) {
  std::istringstream words(d.argument);
  std::string what, number_text, extra;
  words >> what >> number_text >> extra;
  int number = 0;
  if (!parse_number(number_text, &number) || !extra.empty() ||
      (what != "terrain" && what != "race" && what != "kind")) {
    fail(d, "bad count \"" + d.argument + "\"");
    return;
  }
  int count = 0;
  if (what == "terrain") {
    for (int y = 0; y < player->level_height; y++)
      for (int x = 0; x < player->level_width; x++) count += grid_terrain[y][x] == number;
  } else if (what == "race") {
    for (int m = 1; m < monster_list_high_water; m++) count += monster_list[m].race == number;
  } else {
    for (int i = 1; i < object_list_high_water; i++) count += object_list[i].kind == number;
  }
  current_run->result.output += "count " + what + " " + number_text + ": " + std::to_string(count) + "\n";
}

// expect-file NAME TEXT: the file of the user directory holds the text.
void expect_file_directive(const directive &d) {
  const size_t blank = d.argument.find(' ');
  if (blank == std::string::npos || blank == 0) {
    fail(d, "bad expect-file");
    return;
  }
  const std::string name = d.argument.substr(0, blank);
  std::string wanted = d.argument.substr(blank + 1);
  for (size_t at = 0; (at = wanted.find("\\n", at)) != std::string::npos;) wanted.replace(at, 2, "\n");
  std::FILE *file = std::fopen((fs::path(user_dir) / name).c_str(), "rb");
  if (!file) {
    fail(d, "no file " + name);
    return;
  }
  std::string bytes;
  char buffer[4096];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
  std::fclose(file);
  if (cp932_to_utf8(bytes).find(wanted) == std::string::npos)
    fail(d, name + " does not hold \"" + d.argument.substr(blank + 1) + "\"");
}

// Runs one directive of play; true when it typed keys (the game then goes on).
bool run_play_directive(const directive &d) {
  headless_run &run = *current_run;
  if (d.word == "keys") {
    std::string keys;
    if (!decode_keys(d.argument, &keys)) {
      fail(d, "bad key escape in \"" + d.argument + "\"");
      return false;
    }
    // The key queue takes no key 0: the game would wait for it for ever.
    if (keys.find('\0') != std::string::npos) {
      fail(d, "a NUL key in \"" + d.argument + "\"");
      return false;
    }
    if (keys.empty()) return false;
    if (run.next_delay) {
      memory_term_type_after(&run.term, run.next_delay, keys.data(), static_cast<int>(keys.size()));
      run.next_delay = 0;
    } else {
      memory_term_type(&run.term, keys.data(), static_cast<int>(keys.size()));
    }
    return true;
  }
  if (d.word == "wait") {
    if (!parse_number(d.argument, &run.next_delay) || run.next_delay < 0) fail(d, "bad wait");
  } else if (d.word == "option") {
    if (!set_option_by_name(d.argument)) fail(d, "bad option \"" + d.argument + "\"");
  } else if (d.word == "screen") {
    run.result.output += screen_text(d.argument);
  } else if (d.word == "state") {
    run.result.output += state_text(d.argument);
  } else if (d.word == "mark") {
    if (run.on_mark) run.on_mark(d.argument);
  } else if (d.word == "set" || d.word == "expect") {
    std::istringstream words(d.argument);
    std::string name, number;
    words >> name >> number;
    const field_entry *field = find_field(name);
    int value = 0;
    if (!field || !parse_number(number, &value)) {
      fail(d, "bad " + d.word + " \"" + d.argument + "\"");
    } else if (d.word == "expect") {
      if (field->get() != value) {
        fail(d, name + " is " + std::to_string(field->get()) + ", expected " + number);
      }
    } else if (field->set) {
      field->set(value);
    } else {
      fail(d, name + " cannot be set");
    }
  } else if (d.word == "walk-to") {
    run.walk_goal = walk_goal_codes(d.argument);
    run.walk_steps = 0;
    run.walk_directive = d;
    if (run.walk_goal.empty()) fail(d, "bad walk-to \"" + d.argument + "\"");
    return continue_walk();
  } else if (d.word == "save") {
    if (cmd_save_game()) {
      run.result.output += std::string("saved ") + savefile_path + "\n";
    } else {
      fail(d, "the save failed");
    }
  } else if (d.word == "digest") {
    run.result.output += "digest " + savefile_digest() + "\n";
  } else if (d.word == "map") {
    run.map_rows.push_back(d.argument);
  } else if (d.word == "map-install") {
    return install_map(d);
  } else if (d.word == "place-monster") {
    place_monster_directive(d);
  } else if (d.word == "give-object") {
    give_object_directive(d);
  } else if (d.word == "count") {
    count_directive(d);
  } else if (d.word == "expect-row") {
    size_t blank = d.argument.find(' ');
    int row = -1;
    if (blank == std::string::npos || !parse_number(d.argument.substr(0, blank), &row) || row < 0 ||
        row >= SCREEN_HEIGHT) {
      fail(d, "bad expect-row");
    } else {
      std::string wanted = d.argument.substr(blank + 1);
      std::string shown = headless_screen_rows()[row];
      if (shown.find(wanted) == std::string::npos) {
        fail(d, "row " + std::to_string(row) + " is \"" + shown + "\", expected \"" + wanted + "\"");
      }
    }
  } else if (d.word == "expect-file") {
    expect_file_directive(d);
  } else {
    fail(d, "unknown directive \"" + d.word + "\"");
  }
  return false;
}

// The starved hook: the game waits and every key has been read, so the next directives run
// until one of them types keys.
void pump_script(memory_term *memory) {
  headless_run &run = *current_run;
  if (!run.game_running) return;  // start-up waits are answered with Escape
  // A wait that the script answers is no starved wait: only waits in a row that get no keys
  // from the script count toward the starve limit.
  if (continue_walk()) {
    memory->starved_waits = 0;
    return;
  }
  while (run.next < run.directives.size()) {
    if (run_play_directive(run.directives[run.next++])) {
      memory->starved_waits = 0;
      return;
    }
  }
  if (!run.script_done) {
    run.script_done = true;
    memory_term_type(memory, "\x1b\x18", 2);  // Escape, then save and quit
    memory->starved_waits = 0;
  } else if (run.closing_keys < 8) {
    memory_term_type(memory, run.closing_keys++ % 2 ? "y" : "\x1b", 1);
    memory->starved_waits = 0;
  }
}

// --- The test character ------------------------------------------------------------------

// The test character: a level 1 character of the chosen race and class.
void make_test_character() {
  headless_run &run = *current_run;
  player->sex = 1;
  player->race = static_cast<uint8_t>(run.race);
  player->player_class = static_cast<uint8_t>(run.player_class);
  wipe_player_for_new_character();  // the world of a new game, as creation begins it
  const p_race_record &race = p_race_array[run.race];
  const p_class_record &cls = p_class_array[run.player_class];
  player->hit_die = static_cast<uint8_t>(race.hit_die + cls.hit_die);
  player->exp_factor = static_cast<int16_t>(race.exp_factor + cls.exp_factor);
  for (int stat = 0; stat < PLAYER_STAT_COUNT; stat++) {
    player->stat_max[stat] = static_cast<int16_t>(run.stat);
    player->stat_cur[stat] = static_cast<int16_t>(run.stat);
  }
  player->char_level = player->max_char_level = 1;
  player->hp_per_level[0] = player->hit_die;
  player->age = 20;
  player->gold = 100;
  std::strcpy(player->died_from, "(元気に生きている)");
  std::strcpy(options->character_name, "Tester");
  for (int number = 0; number < OPTION_CHEAT_FIRST - OPTION_BIRTH_FIRST; number++) {
    options->option_flags[OPTION_ADULT_FIRST + number] = options->option_flags[OPTION_BIRTH_FIRST + number];
    options->option_flags[OPTION_SCORE_FIRST + number] = options->option_flags[OPTION_CHEAT_FIRST + number];
  }
  if (run.speed_pval) {
    object_record &ring = inventory_slots[SLOT_LEFT_RING];
    init_object_from_kind(&ring, find_kind_by_tval_sval(TVAL_RING, RING_OF_SPEED));
    ring.pval = static_cast<int16_t>(run.speed_pval);
    mark_object_known(&ring);
    player->equipment_count = 1;
  }
  player->pending_update_flags |= update_bonuses | update_hit_points | update_mana | update_spells;
  // As creation ends: the notes file when notes are taken, the stores.
  if (is_option_on(OPT_ADULT_TAKE_NOTES) && !create_notes_file()) quit_program("メモファイルが作成できません");
  set_up_stores_for_new_character();
}

// --- Set-up and teardown ----------------------------------------------------------------------

std::string library_source() {
  const char *lib = std::getenv("TESSARINE_LIB");
  return lib ? lib : TESSARINE_BUILD_LIB;
}

// The library copy of the run under way, removed however the run ends: at its end, or when
// the process exits in the middle of it.
std::string library_copy_in_use;

void remove_library_copy() {
  if (library_copy_in_use.empty()) return;
  std::error_code ignored;
  fs::remove_all(library_copy_in_use, ignored);
  library_copy_in_use.clear();
}

// A private copy of the library tree (without the tiles and sounds, and without the data
// caches: a copied cache can come out newer than its copied text and pass for fresh), so that
// caches and files the game writes stay with this run; it becomes the copy in use.
std::string make_library_copy() {
  static const bool removed_at_exit = std::atexit(remove_library_copy) == 0;
  (void)removed_at_exit;
  std::string pattern = (fs::temp_directory_path() / "tessarine-headless-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
  library_copy_in_use = pattern;
  fs::path source = library_source();
  for (const auto &entry : fs::directory_iterator(source)) {
    if (entry.path().filename() == "xtra" || entry.path().filename() == "data") continue;
    fs::copy(entry.path(), fs::path(pattern) / entry.path().filename(), fs::copy_options::recursive);
  }
  fs::create_directories(fs::path(pattern) / "xtra");
  fs::create_directories(fs::path(pattern) / "data" / "jp");
  return pattern + "/";
}

// Splits the script into directives; set-up directives are applied to the run at once.
void parse_script(const std::string &script, headless_run &run) {
  std::istringstream lines(script);
  std::string text;
  bool playing = false;
  for (int number = 1; std::getline(lines, text); number++) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos || text[start] == '#') continue;
    text = text.substr(start);
    size_t blank = text.find(' ');
    directive d{number, text.substr(0, blank), blank == std::string::npos ? "" : text.substr(blank + 1)};
    int a = 0, b = 0;
    if (d.word == "new-character") {
      if (playing) run.result.failures.push_back("line " + std::to_string(number) + ": new-character must come before the play");
      run.real_creation = true;
      continue;
    }
    if ((d.word == "digest" || d.word == "save") && !playing) {
      (d.word == "digest" ? run.digest_at_load : run.save_at_load) = true;
      continue;
    }
    if (d.word == "savefile") {
      if (playing || d.argument.empty()) {
        run.result.failures.push_back("line " + std::to_string(number) + ": bad savefile");
      } else {
        run.savefile = d.argument;
      }
      continue;
    }
    if (d.word == "seed" || d.word == "character" || d.word == "speed-item" || d.word == "stats") {
      std::istringstream words(d.argument);
      std::string first, second;
      words >> first >> second;
      if (playing) {
        run.result.failures.push_back("line " + std::to_string(number) + ": " + d.word +
                                      " must come before the play");
      } else if (d.word == "seed" && parse_number(first, &a)) {
        run.seed = static_cast<uint32_t>(a);
      } else if (d.word == "stats" && parse_number(first, &a) && a >= 3 && a <= 18) {
        run.stat = a;
      } else if (d.word == "speed-item" && parse_number(first, &a)) {
        run.speed_pval = a;
      } else if (d.word == "character" && parse_number(first, &a) && parse_number(second, &b)) {
        run.race = a;
        run.player_class = b;
      } else {
        run.result.failures.push_back("line " + std::to_string(number) + ": bad " + d.word);
      }
      continue;
    }
    if (d.word != "option") playing = true;
    run.directives.push_back(d);
  }
}

}  // namespace

std::string cp932_to_utf8(const std::string &text) { return convert(text, "UTF-8", "CP932"); }
std::string utf8_to_cp932(const std::string &text) { return convert(text, "CP932", "UTF-8"); }

std::vector<std::string> headless_screen_rows(int column, int count) {
  std::vector<std::string> rows;
  if (!current_run) return rows;
  for (int row = 0; row < current_run->term.display_height; row++) {
    std::string bytes = memory_term_display_row(&current_run->term, row);
    bytes = column < static_cast<int>(bytes.size()) ? bytes.substr(column, count) : "";
    for (char &c : bytes) {
      if (c == '\0') c = ' ';  // a glyph without a character
    }
    std::string text = cp932_to_utf8(bytes);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    rows.push_back(text);
  }
  return rows;
}

headless_result run_headless_script(const std::string &script, headless_mark_hook on_mark) {
  headless_run run;
  run.on_mark = std::move(on_mark);
  parse_script(script, run);
  if (!run.result.failures.empty()) return run.result;

  report_capture capture;
  std::string root;
  try {
    root = make_library_copy();
  } catch (const std::exception &error) {
    remove_library_copy();
    run.result.failures.push_back(std::string("no library copy: ") + error.what());
    return run.result;
  }
  term_record *saved_main = term_list[0];
  term_record *saved_current = current_term;
  current_run = &run;

  memory_term_init(&run.term, SCREEN_WIDTH, SCREEN_HEIGHT, KEY_QUEUE_SIZE);
  memory_term_use_front_end_flags(&run.term);
  run.term.recording = false;
  run.term.starved_hook = pump_script;
  run.term.starve_limit = STARVE_LIMIT;
  term_list[0] = &run.term.term;
  activate_term(&run.term.term);

  pref_system_name = "win";
  link_game_modules();
  set_library_paths(root.c_str());
  try {
    init_game_data();
    for (const directive &d : run.directives) {
      if (d.word != "option") break;
      run_play_directive(d);
      run.next++;
    }
    if (!run.real_creation) game_links.start_new_character = make_test_character;
    // Each run is a game of its own process: a fresh player record and top line, and no
    // savefile read or written but its own.
    *player = player_record{};
    message_pending = false;
    message_column = 0;
    std::snprintf(savefile_path, sizeof savefile_path, "%s", run.savefile.c_str());
    character_loaded = 0;
    character_saved = 0;
    savefile_time = 0;
    savefile_lives = 0;
    savefile_save_count = 0;
    load_progress_row = 2;
    random_index = 0;
    random_quick_value = 0;
    seed_random(run.seed);
    random_quick_mode = false;
    run.game_running = true;
    if (run.digest_at_load || run.save_at_load) {
      // The game is loaded for these once, then again by the game's own start.
      if (run.savefile.empty() || !load_game()) throw reported_quit{"the savefile did not load", false, false};
      if (run.digest_at_load) run.result.output += "digest " + savefile_digest() + "\n";
      if (run.save_at_load) {
        if (!cmd_save_game()) throw reported_quit{"the save failed", false, false};
        run.result.output += std::string("saved ") + savefile_path + "\n";
      }
      close_and_delete_notes_file();
    }
    // The game of a savefile is loaded; any other is new, as from File > New.
    run_game(run.savefile.empty());
    run.result.finished = true;
  } catch (const reported_quit &quit) {
    run.result.failures.push_back(run.script_done && quit.from_core
                                      ? std::string("the script ran dry")
                                      : "the game quit: " + convert(quit.text, "UTF-8", "CP932"));
  } catch (const std::exception &error) {
    // A mark hook or the driver itself gave up: the run ends here, cleaned up as any other.
    run.result.failures.push_back(std::string("the run stopped: ") + error.what());
  }

  // Leave nothing of this run behind for the next.
  if (game_links.start_new_character == make_test_character) game_links.start_new_character = nullptr;
  close_and_delete_notes_file();
  free_game_data();
  game_started = 0;
  level_ready = 0;
  // A run that ended inside a screen (creation, a menu) leaves it covered or saved.
  screen_cover_count = 0;
  screen_save_depth = 0;
  message_pending = false;
  message_column = 0;
  savefile_path[0] = 0;
  character_loaded = 0;
  term_list[0] = saved_main;
  current_term = saved_current;
  memory_term_nuke(&run.term);
  current_run = nullptr;
  remove_library_copy();
  return run.result;
}
