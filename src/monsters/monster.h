// Monsters: the record of one live monster, the level's monster list and its slots (taking,
// installing, deleting, moving, compacting, wiping), exchanging the occupants of two grids,
// putting the player on a grid, whether the player sees or senses a monster, a monster's
// effective speed and handing it an object to carry.
//
// The monster list is a fixed array addressed by 16-bit indexes; slot 0 is never used and
// means "none". grid_monster points from a grid to the slot of the monster on it (-1 for the
// player), and every live record's row and column are that grid. Each monster_race counts
// its live monsters in alive_count.
#pragma once

#include <cstdint>

struct level_monster_view;
struct object_record;

// --- State bits (monster_record::state) ---------------------------------------------------
constexpr uint32_t MONSTER_STATE_IN_VIEW = 0x1;            // seen or sensed directly
constexpr uint32_t MONSTER_STATE_MIMIC_REVEALED = 0x4;     // an object detection showed it
constexpr uint32_t MONSTER_STATE_ACTIVE = 0x8;             // hunting the player
constexpr uint32_t MONSTER_STATE_TOWN_DWELLER = 0x20;      // harmless town dweller
constexpr uint32_t MONSTER_STATE_DETECTED_NOW = 0x40;      // shown by this turn's detection
constexpr uint32_t MONSTER_STATE_DETECTED = 0x80;          // shown by a detection
constexpr uint32_t MONSTER_STATE_WARY = 0x100;             // avoids monster traps; theft alert
constexpr uint32_t MONSTER_STATE_QUEST = 0x800;            // quest monster
constexpr uint32_t MONSTER_STATE_VARIABLE_SPEED_A = 0x1000;
constexpr uint32_t MONSTER_STATE_VARIABLE_SPEED_B = 0x2000;
constexpr uint32_t MONSTER_STATE_VARIABLE_SPEED = 0x3000;  // either bit
constexpr uint32_t MONSTER_STATE_SURE_SPELL = 0x4000;      // the next spell roll succeeds
constexpr uint32_t MONSTER_STATE_ALERTED = 0x8000;
constexpr uint32_t MONSTER_STATE_ALERTED_CASTER = 0x10000; // alerted, with a higher spell chance
constexpr uint32_t MONSTER_STATE_HURT = 0x20000;           // hurt by the player this turn
constexpr uint32_t MONSTER_STATE_SHOT_AT = 0x40000;        // attacked from a distance this turn
// The bits a savefile keeps.
constexpr uint32_t MONSTER_SAVED_STATE_MASK = 0x7f92c;

// The minimum range of a monster that flees.
constexpr uint8_t MONSTER_RANGE_FLEE = 25;

// One live monster.
struct monster_record {
  int16_t race;                  // monster_race index; 0 = empty slot
  uint8_t row, col;              // grid
  int16_t hp, max_hp;
  int16_t sleep;                 // sleep counter; 0 = awake
  uint8_t speed;                 // effective speed (110 normal), set by recompute_monster_speed
  uint8_t energy;                // acts at 100 or more
  uint8_t stun, confusion, fear;
  int16_t slow_turns, haste_turns;
  uint8_t distance;              // grid distance to the player, at most 255
  uint32_t state;                // MONSTER_STATE_* bits
  uint8_t visible;               // the player sees or senses it (drawn on the map)
  int16_t first_carried;         // first object of the pile it carries (0 = none)
  uint32_t learned_defences;     // what it learned of the player's defences
  uint8_t target_row, target_col;  // grid it is heading for (0 = none)
  uint8_t min_range, preferred_range;  // MONSTER_RANGE_FLEE = flee
  uint8_t mana;
  int16_t mimic_kind;            // object kind it imitates (0 = none)
};

// --- The monster list ---------------------------------------------------------------------

extern monster_record *monster_list;      // monster_list_size records, all zero when free
extern int monster_list_size;             // capacity (the M:M limit)
extern int16_t monster_list_high_water;   // one past the highest slot in use (1 when empty)
extern int16_t live_monster_count;
extern int16_t breeder_count;             // live MULTIPLY monsters
extern bool multi_hued_monster_present;   // an ATTR_MULTI monster was installed
// Detection marks: set by the monster detections together with the state bits 0x80 and
// 0x40; the player's turn clears them and the bits again.
extern bool detected_monsters_shown;
extern bool detection_this_turn;
// The bones file whose ghost is on the level (0 for none), and the ghost's name.
extern int16_t ghost_bones_number;
constexpr int GHOST_NAME_SIZE = 41;
extern char ghost_name[GHOST_NAME_SIZE];

// Whether the high-water mark has reached the list size: a level generated into a full list
// is generated again.
bool monster_list_is_full();

// Allocates a zeroed list of the given capacity (replacing any list); start-up uses M:M.
void allocate_monster_list(int capacity);
void release_monster_list();

// The live monster in a slot, or null for an empty or out-of-range slot.
monster_record *live_monster(int m);
// The first-carried index of a live monster (null when the index names none), and its grid
// (false when it names none): what the object list needs of a carrier.
int16_t *monster_first_carried(int m);
bool monster_grid(int m, int *row, int *col);

// A free slot (counted live), or 0 with "モンスターが多すぎる！" once the level is ready.
int16_t take_free_monster_slot();
// Copies a prepared record onto the grid; 0 when the grid is occupied or the list is full.
int16_t install_monster_record(int y, int x, const monster_record *record);
// Removes the monster with everything it carries, and keeps the target, the health bar and
// the race counts right.
void delete_monster_by_index(int m);
// The monster forgets the grid it was heading for (a slot naming none is let be).
void forget_monster_target(int m);
// Deletes whatever monster stands on an in-bounds grid.
void delete_monster_at_grid(int y, int x);
// Moves a record to another slot, keeping every link to it.
void move_monster_slot(int to, int from);
// Deletes up to n monsters of the lowest keep priority (quest monsters and those of this
// level's quest never), then closes the gaps; 0 only closes gaps.
void compact_monster_slots(int n);
// Empties the whole list when a level is left and at a new game.
void clear_all_monsters();

// Exchanges the occupants (monster, player or nobody) of two grids.
void swap_grid_occupants(int y1, int x1, int y2, int x2);
// Puts the player on an unoccupied grid; false when the grid is occupied.
bool put_player_at_grid(int y, int x);

// Whether the player sees or senses a monster, with its redraws, lore and disturbance; with
// full the distance to the player is measured first.
void refresh_monster_visibility(int m, bool full);
void refresh_all_monsters_visibility(bool full);

// Sets the speed of the monster on a grid from its race, its variable speed and its timers.
void recompute_monster_speed(int y, int x);

// Puts a copy of the object at the head of the monster's pile (or merges it into a like
// stack); the object slot used, or 0 when the object list is full.
int16_t give_object_to_monster(int m, const object_record *object);

// Whether a race may stand on a grid: never outside the level or on a glyph of warding, nor
// on an occupied grid unless allow_occupied; any grid that is not a wall; a wall that is not
// permanent only for a PASS_WALL race, or a KILL_WALL race when it may dig.
bool grid_open_for_monster(int race, int y, int x, bool allow_occupied, bool may_dig);

// One monster as the map and the view need it; false for a slot naming none.
bool view_level_monster(int16_t index, level_monster_view *out);

// A vault monster standing on a floor object that is not gold takes it into its pile.
void monster_takes_floor_object(int y, int x);

// The name of a monster for messages (build_monster_name in its plain mode).
void monster_name_for_message(char *out, int size, int m);
