// Objects: the object record every object of the game is kept in (on the floor, carried by a
// monster, in the inventory or in a store), its three constructors, the level's object list
// with its floor and monster piles, and the 36 inventory slots.
//
// The object list is a fixed array addressed by 16-bit indexes; index 0 is never used and
// means "none" everywhere. Each grid keeps the index of the first object of its pile in
// grid_object, each monster the index of the first object it carries, and the objects of a
// pile chain through their next fields. Every nonempty entry belongs to exactly one chain, a
// floor object's row and column are its grid, and every entry past the high-water mark is
// empty.
//
// Items: commands name an object as an inventory slot (0-22 pack, 23 overflow, 24-35
// equipment) or as a floor object by the negative of its object-list index.
#pragma once

#include <cstdint>

#include "player/player.h"

struct level_object_view;

// --- Object classes (tval) the code relies on ---------------------------------------------
enum tval_number : uint8_t {
  TVAL_SKELETON = 1,
  TVAL_BOTTLE = 2,
  TVAL_JUNK = 3,
  TVAL_SPIKE = 5,
  TVAL_CHEST = 7,
  TVAL_SHOT = 16,
  TVAL_ARROW = 17,
  TVAL_BOLT = 18,
  TVAL_BOW = 19,
  TVAL_DIGGER = 20,
  TVAL_HAFTED = 21,
  TVAL_POLEARM = 22,
  TVAL_SWORD = 23,
  TVAL_BOOTS = 30,
  TVAL_GLOVES = 31,
  TVAL_HELM = 32,
  TVAL_CROWN = 33,
  TVAL_SHIELD = 34,
  TVAL_CLOAK = 35,
  TVAL_SOFT_ARMOR = 36,
  TVAL_HARD_ARMOR = 37,
  TVAL_DRAGON_ARMOR = 38,
  TVAL_LIGHT = 39,
  TVAL_AMULET = 40,
  TVAL_DRAGON_SHIELD = 41,
  TVAL_RING = 45,
  TVAL_STAFF = 55,
  TVAL_WAND = 65,
  TVAL_ROD = 66,
  TVAL_SCROLL = 70,
  TVAL_POTION = 75,
  TVAL_FLASK = 77,
  TVAL_FOOD = 80,
  TVAL_MAGIC_BOOK = 90,
  TVAL_PRAYER_BOOK = 91,
  TVAL_GOLD = 100,
};

// --- State bits (object_record::state) ----------------------------------------------------
constexpr uint32_t OBJECT_STATE_SENSED = 0x1;        // pseudo-identified (mark in discount) or curse felt
constexpr uint32_t OBJECT_STATE_PRICE_FIXED = 0x2;   // a store's price is fixed (no haggling)
constexpr uint32_t OBJECT_STATE_EMPTY = 0x4;         // known to have no charges left
constexpr uint32_t OBJECT_STATE_KNOWN = 0x8;         // identified
constexpr uint32_t OBJECT_STATE_STORE_KNOWN = 0x10;  // shown fully known with its kind aware
constexpr uint32_t OBJECT_STATE_FULLY_KNOWN = 0x20;  // every power known
constexpr uint32_t OBJECT_STATE_CURSED = 0x40;
constexpr uint32_t OBJECT_STATE_BROKEN = 0x80;       // worthless or broken
constexpr uint32_t OBJECT_STATE_QUEST_ITEM = 0x100;  // the guild quest's item; cannot be worn
constexpr uint32_t OBJECT_STATE_WELL_BALANCED = 0x200;
constexpr uint32_t OBJECT_STATE_VAULT_GUARDIAN = 0x400;  // given to the monster on its vault grid

// --- The discount field -------------------------------------------------------------------
// 0-99 is a percent discount; from 100 up it holds a pseudo-identification mark.
constexpr uint8_t PSEUDO_ID_FIRST = 100;  // no text of its own
constexpr uint8_t PSEUDO_ID_TERRIBLE = 101;
constexpr uint8_t PSEUDO_ID_WORTHLESS = 102;
constexpr uint8_t PSEUDO_ID_CURSED = 103;
constexpr uint8_t PSEUDO_ID_BROKEN = 104;
constexpr uint8_t PSEUDO_ID_AVERAGE = 105;
constexpr uint8_t PSEUDO_ID_GOOD = 106;
constexpr uint8_t PSEUDO_ID_GOOD_WEAK = 107;
constexpr uint8_t PSEUDO_ID_EXCELLENT = 108;
constexpr uint8_t PSEUDO_ID_SPECIAL = 109;
constexpr uint8_t PSEUDO_ID_UNCURSED = 110;
constexpr uint8_t PSEUDO_ID_INDESTRUCTIBLE = 111;

// Extra types with a fixed meaning for artifacts (otherwise the level number they were made on).
constexpr uint8_t ARTIFACT_MADE_IN_TOWN_CHEST = 130;
constexpr uint8_t ARTIFACT_MADE_AS_GUILD_REWARD = 131;

// One object.
struct object_record {
  int16_t kind;           // object_kind index; 0 marks an empty record
  uint8_t row, col;       // grid of a floor object
  uint8_t tval, sval;     // copied from the kind
  int16_t pval;           // pval-flag bonus; charges; rod: recharge time x number; chest
                          // level (negative once disarmed or opened); gold: the amount
  uint8_t discount;       // 0-99 percent discount, 100+ a PSEUDO_ID_* mark
  uint8_t number;         // items in this stack
  int16_t weight;         // one item, in tenths of a pound
  uint8_t artifact;       // artifact_record index; 0 = none
  uint8_t ego;            // ego_item_record index; 0 = none
  uint8_t extra_type;     // ego: extra-power type 1-9; chest: drop theme; artifact: level
                          // number made on, or ARTIFACT_MADE_*
  uint32_t extra_powers;  // bits chosen among the powers of the extra type
  int16_t to_hit, to_dam, to_ac;
  int16_t armor;          // base armor class
  uint8_t dice_count, dice_sides;
  int16_t timeout;        // recharge time left (rods: the stack's sum); light: turns of fuel
  uint32_t state;         // OBJECT_STATE_* bits
  uint8_t marked;         // nonzero once the player noticed it on the floor
  int16_t inscription;    // string_table index; 0 = none
  int16_t next;           // next object of the same pile; 0 = last
  int16_t carrier;        // monster carrying it; 0 = on the floor or outside the list
};

// --- Constructors -------------------------------------------------------------------------

// Every field zero.
void clear_object_record(object_record *object);
void copy_object_record(object_record *destination, const object_record *source);
// A fresh single object of the kind with the kind's values (broken when the kind costs
// nothing, cursed for LIGHT_CURSE, well balanced for PERFECT_BALANCE); returns the kind's cost.
int32_t init_object_from_kind(object_record *object, int kind);

// An object counts as known when its known bit is set, or when its kind is EASY_KNOW and aware.
bool object_is_known(const object_record *object);

// --- The object list ----------------------------------------------------------------------

extern object_record *object_list;      // object_list_size entries, all zero when free
extern int object_list_size;            // capacity (the M:O limit)
extern int16_t object_list_high_water;  // one past the highest slot handed out (1 when empty)
extern int16_t live_object_count;       // nonempty entries

// Whether the high-water mark has reached the list size: a level generated into a full list
// is generated again.
bool object_list_is_full();

// Allocates a zeroed list of the given capacity (replacing any list); start-up uses M:O.
void allocate_object_list(int capacity);
void release_object_list();

// A free index (counted live) or 0 with "アイテムが多すぎる！" while a level exists.
int16_t take_free_object_slot();
// Pile walking: the first object of a grid's pile, and the next object of a pile; null at
// the end.
object_record *first_object_at_grid(int row, int col);
object_record *next_object_in_pile(const object_record *object);
// Takes the entry out of the chain that holds it (its carrier's or its grid's), without
// wiping it; nothing when the chain does not hold it.
void unlink_object_from_pile(int index);
// Unlinks, redraws the grid of a floor object, wipes the entry and counts it gone.
void delete_object_by_index(int index);
// Deletes the whole pile of a grid inside the level; a grid outside is ignored.
void delete_grid_pile(int row, int col);
// One object of a floor pile as the map and the view need it; false for an index naming none.
bool view_level_object(int16_t index, level_object_view *out);
// Sets or clears the seen mark of a listed object (an index naming none is let be).
void mark_level_object(int16_t index, bool marked);
// Deletes the entry when it holds an object whose number has fallen to 0.
void remove_empty_floor_item(int index);
// Moves an entry to another slot, keeping every link to it.
void move_object_slot(int to, int from);
// Frees at least n entries (at most the live count), then closes the gaps; 0 only closes gaps.
void compact_object_slots(int n);
// Empties the whole list between levels and at a new game.
void clear_all_objects();

// The object an item names: an inventory slot (0-35) or a floor object (-index); null when
// the item names nothing.
object_record *object_for_item(int item);

// --- The inventory ------------------------------------------------------------------------
// Slots 0-22 the pack, 23 the overflow slot, 24-35 the equipment (SLOT_* in player/player.h).
// Their carrier and next fields stay 0.
extern object_record inventory_slots[INVENTORY_SLOT_COUNT];

// Fills the interface layer's look at a worn object's inscription.
void link_objects();
