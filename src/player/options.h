// The options record: the character's name and file base name, the 256 option switches
// (ordinary 0-127, birth 128-159, cheat 160-191, adult copies 192-223, score copies 224-255),
// the content flags of the eight terminals, the low hit point warning level and the
// animation delay factor; and the option table: the name, description, default and menu
// page of every option. Every part of the game reads an option by its number.
#pragma once

#include <array>
#include <cstdint>

constexpr int OPTION_COUNT = 256;
constexpr int OPTION_BIRTH_FIRST = 128;
constexpr int OPTION_CHEAT_FIRST = 160;
constexpr int OPTION_ADULT_FIRST = 192;
constexpr int OPTION_SCORE_FIRST = 224;
constexpr int OPTION_PAGE_COUNT = 8;
constexpr int OPTION_PAGE_SIZE = 20;
constexpr uint8_t OPTION_PAGE_EMPTY = 255;
constexpr int WINDOW_FLAG_COUNT = 32;
constexpr int OPTION_TERM_COUNT = 8;

struct options_record {
  char character_name[32];
  char base_name[32];                       // file-safe form of the name
  uint8_t option_flags[OPTION_COUNT];       // 0 or 1 per option number
  uint32_t window_flags[OPTION_TERM_COUNT]; // per terminal: bit n set = shows content n
  uint8_t hitpoint_warning_level;           // 0-9, tens of percent of the maximum
  uint8_t base_delay_factor;                // 0-9; an animation step sleeps its square (ms)
};

extern options_record *options;

// Option numbers; numbers not listed have no name and stay 0.
enum option_number : uint8_t {
  OPT_ROGUE_LIKE_COMMANDS = 0,
  OPT_QUICK_MESSAGES = 1,
  OPT_FLOOR_QUERY_FLAG = 2,
  OPT_CARRY_QUERY_FLAG = 3,
  OPT_USE_OLD_TARGET = 4,
  OPT_ALWAYS_PICKUP = 5,
  OPT_ALWAYS_REPEAT = 6,
  OPT_DEPTH_IN_FEET = 7,
  OPT_STACK_FORCE_NOTES = 8,
  OPT_STACK_FORCE_COSTS = 9,
  OPT_SHOW_LABELS = 10,
  OPT_SHOW_WEIGHTS = 11,
  OPT_SHOW_CHOICES = 12,
  OPT_SHOW_DETAILS = 13,
  OPT_RING_BELL = 14,
  OPT_SHOW_FLAVORS = 15,
  OPT_RUN_IGNORE_STAIRS = 16,
  OPT_RUN_IGNORE_DOORS = 17,
  OPT_RUN_CUT_CORNERS = 18,
  OPT_RUN_USE_CORNERS = 19,
  OPT_DISTURB_MOVE = 20,
  OPT_DISTURB_NEAR = 21,
  OPT_DISTURB_PANEL = 22,
  OPT_DISTURB_STATE = 23,
  OPT_DISTURB_MINOR = 24,
  OPT_DISTURB_WAKEUP = 25,
  OPT_VERIFY_DESTROY = 28,
  OPT_VERIFY_SPECIAL = 29,
  OPT_ALLOW_QUANTITY = 30,
  OPT_AUTO_HAGGLE = 32,
  OPT_AUTO_SCUM = 33,
  OPT_ALLOW_THEMED_LEVELS = 34,
  OPT_EXPAND_LOOK = 36,
  OPT_EXPAND_LIST = 37,
  OPT_VIEW_PERMA_GRIDS = 38,
  OPT_VIEW_TORCH_GRIDS = 39,
  OPT_DUNGEON_ALIGN = 40,
  OPT_DUNGEON_STAIR = 41,
  OPT_SMART_CHEAT = 47,
  OPT_VIEW_REDUCE_LITE = 48,
  OPT_HIDDEN_PLAYER = 49,
  OPT_AVOID_ABORT = 50,
  OPT_AVOID_OTHER = 51,
  OPT_FLUSH_FAILURE = 52,
  OPT_FLUSH_DISTURB = 53,
  OPT_FRESH_BEFORE = 55,
  OPT_FRESH_AFTER = 56,
  OPT_COMPRESS_SAVEFILE = 58,
  OPT_HILITE_PLAYER = 59,
  OPT_VIEW_YELLOW_LITE = 60,
  OPT_VIEW_BRIGHT_LITE = 61,
  OPT_VIEW_GRANITE_LITE = 62,
  OPT_VIEW_SPECIAL_LITE = 63,
  OPT_EASY_OPEN = 64,
  OPT_EASY_ALTER = 65,
  OPT_EASY_FLOOR = 66,
  OPT_SHOW_PILES = 67,
  OPT_CENTER_PLAYER = 68,
  OPT_RUN_AVOID_CENTER = 69,
  OPT_SCROLL_TARGET = 70,
  OPT_AUTO_MORE = 71,
  OPT_TOGGLE_XP = 72,
  OPT_ALWAYS_SHOW_LIST = 73,
  OPT_HP_CHANGES_COLOR = 74,
  OPT_VERIFY_LEAVE_QUESTS = 75,
  OPT_MARK_SQUELCH_ITEMS = 76,
  OPT_USE_COMMAND_MENU = 121,
  OPT_OLD_WAY_OF_DOV = 122,
  OPT_ENGLISH_OTHERS = 123,
  OPT_POWERUP_HOME = 124,
  OPT_ENGLISH_MONSTER = 125,
  OPT_ENGLISH_OBJECT = 126,
  OPT_BIRTH_POINT_BASED = 128,
  OPT_BIRTH_AUTO_ROLLER = 129,
  OPT_BIRTH_MAXIMIZE = 130,
  OPT_BIRTH_PRESERVE = 131,
  OPT_BIRTH_IRONMAN = 132,
  OPT_BIRTH_NO_STORES = 133,
  OPT_BIRTH_NO_ARTIFACTS = 134,
  OPT_BIRTH_RAND_ARTIFACTS = 135,
  OPT_BIRTH_NO_STACKING = 136,
  OPT_BIRTH_TAKE_NOTES = 137,
  OPT_BIRTH_FORCE_SMALL_LEV = 138,
  OPT_BIRTH_RETAIN_SQUELCH = 139,
  OPT_BIRTH_NO_QUESTS = 140,
  OPT_BIRTH_NO_PLAYER_GHOSTS = 141,
  OPT_BIRTH_NO_STORE_SERVICES = 142,
  OPT_BIRTH_NO_XTRA_ARTIFACTS = 143,
  OPT_CHEAT_PEEK = 160,
  OPT_CHEAT_HEAR = 161,
  OPT_CHEAT_ROOM = 162,
  OPT_CHEAT_XTRA = 163,
  OPT_CHEAT_KNOW = 164,
  OPT_CHEAT_LIVE = 165,
  OPT_ADULT_POINT_BASED = 192,
  OPT_ADULT_AUTO_ROLLER = 193,
  OPT_ADULT_MAXIMIZE = 194,
  OPT_ADULT_PRESERVE = 195,
  OPT_ADULT_IRONMAN = 196,
  OPT_ADULT_NO_STORES = 197,
  OPT_ADULT_NO_ARTIFACTS = 198,
  OPT_ADULT_RAND_ARTIFACTS = 199,
  OPT_ADULT_NO_STACKING = 200,
  OPT_ADULT_TAKE_NOTES = 201,
  OPT_ADULT_FORCE_SMALL_LEV = 202,
  OPT_ADULT_RETAIN_SQUELCH = 203,
  OPT_ADULT_NO_QUESTS = 204,
  OPT_ADULT_NO_PLAYER_GHOSTS = 205,
  OPT_ADULT_NO_STORE_SERVICES = 206,
  OPT_ADULT_NO_XTRA_ARTIFACTS = 207,
  OPT_SCORE_PEEK = 224,
  OPT_SCORE_HEAR = 225,
  OPT_SCORE_ROOM = 226,
  OPT_SCORE_XTRA = 227,
  OPT_SCORE_KNOW = 228,
  OPT_SCORE_LIVE = 229,
};

// One row of the option table.
struct option_table_row {
  uint8_t number;
  const char *name;         // identifier used by pref files and help anchors
  const char *description;  // shown in the menu and the options dump
  uint8_t default_value;
};

constexpr int OPTION_TABLE_ROWS = 116;
extern const option_table_row option_table[OPTION_TABLE_ROWS];

// By option number: null (and 0) for numbers without a name.
extern const std::array<const char *, OPTION_COUNT> option_names;
extern const std::array<const char *, OPTION_COUNT> option_descriptions;
extern const std::array<uint8_t, OPTION_COUNT> option_defaults;
// The option numbers of each menu page (keys 1-7 and J) in display order; 255 = empty.
extern const uint8_t option_pages[OPTION_PAGE_COUNT][OPTION_PAGE_SIZE];
// The names of the window flags (null = unnamed) and of the eight terminals.
extern const char *const window_flag_names[WINDOW_FLAG_COUNT];
extern const char term_names[OPTION_TERM_COUNT][16];

// Start-up state: every option at its default, every window flag clear, warning level and
// delay factor 0 (the names are left alone); and the interface layer's links and pref-file
// targets pointed at this record and the player record.
void init_options();

// Whether option n is on.
inline bool is_option_on(int number) { return options->option_flags[number & 0xFF] != 0; }
// Sets option n on or off.
inline void set_option(int number, bool on) { options->option_flags[number & 0xFF] = on ? 1 : 0; }
