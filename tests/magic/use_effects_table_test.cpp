// Every object kind of the shipped data that can be used (eaten, quaffed, read, used, aimed,
// zapped or activated) has a row here with its effect in one line, checked by using one
// through its command in a whole game. A kind without a row fails the test.
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "dungeon/grid.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "monsters/monster.h"
#include "monsters/place_monster.h"
#include "objects/floor_pile.h"
#include "objects/object.h"
#include "objects/object_flags.h"
#include "objects/object_value.h"
#include "objects/pack.h"
#include "player/player.h"
#include "support/random.h"
#include "terminal/term.h"
#include "testing/key_reader_state.h"
#include "testing/world/game_world.h"

namespace {

// The grids of the scene: the player at (3, 4), east of it the grid (3, 5) that walls, doors
// and traps take, the monster at (3, 8).
constexpr int PY = 3, PX = 4, EY = 3, EX = 5, MY = 3, MX = 8;

// What was there before the use.
struct scene {
  // Index into object_kind_array of the kind under test; learned() uses it to find the awareness
  // flag that prepare() cleared.
  int kind = 0;
  // Taken after the row's scene is set and settled, so a check that compares with these sees only
  // what the use itself changed.
  int hp = 0, exp = 0, max_exp = 0, food = 0, level = 0, mana = 0;
  // Current and maximum values are kept apart: draining shows as a fall in either array, raising
  // only as a higher maximum.
  int stat_cur[PLAYER_STAT_COUNT] = {}, stat_max[PLAYER_STAT_COUNT] = {};
  int monster = 0, monster_hp = 0, monsters = 0, floor_objects = 0;
};

// The checks in the table are plain function pointers and cannot capture anything, so the baseline
// they compare with lives here. prepare() overwrites it before each attempt, which means a check
// is only meaningful between that call and the next.
scene before;

// --- Setting the scene -----------------------------------------------------------------------

monster_record *target() { return live_monster(grid_monster[MY][MX]); }

// Returns the lowest race index that passes the common filter and the caller's test. Index 0 is
// never tried, so it can stand for "none found", and monster_of() then places nothing.
int race_where(bool (*test)(const monster_race &)) {
  for (int r = 1; r < game_limits->monster_race_count - 1; r++) {
    const monster_race &race = monster_race_array[r];
    // Low-level races that are neither unique, invisible nor evasive keep the outcome of a use
    // down to the item instead of the monster's own tricks.
    if ((race.flags[0] & RF1_UNIQUE) || (race.flags[1] & (RF2_INVISIBLE | RF2_EVASIVE)) || race.level > 5) continue;
    // A race immune to sleep, confusion, fear, stunning or an element would make the rows for
    // those effects fail although the item worked.
    if (race.flags[2] & (RF3_NO_CONF | RF3_NO_SLEEP | RF3_NO_FEAR | RF3_NO_STUN | RF3_IM_ALL)) continue;
    if (test(race)) return r;
  }
  // Callers must accept 0 as "no such race" and not look it up in monster_race_array.
  return 0;
}

// Puts the target at (3, 8), in line with the player and four grids to the east, so that a wand
// aimed with '6' reaches it. Race 0 or a failed placement leaves the grid as it was.
void monster_of(int race) {
  if (!race || !create_monster_on_grid(MY, MX, race, false)) return;
  monster_record *m = target();
  m->visible = 1;
  // The monster starts awake, so a sleep counter above zero after the use can only come from the
  // use.
  m->sleep = 0;
  // Half of the maximum leaves room both ways: monster_hurt() looks for less than 500 and
  // monster_healed() for more. Changing this number means changing both checks.
  m->hp = 500;
  m->max_hp = 1000;
}

// Neither undead, demon nor evil, so that an effect working only on the living, such as the life
// drain, has a valid target. Most of the monster rows use it.
void living_monster() {
  monster_of(race_where([](const monster_race &r) { return !(r.flags[2] & (RF3_UNDEAD | RF3_DEMON | RF3_EVIL)); }));
}
// Evil but not undead, for the rows that detect or dispel evil.
void evil_monster() {
  monster_of(race_where([](const monster_race &r) { return (r.flags[2] & RF3_EVIL) && !(r.flags[2] & RF3_UNDEAD); }));
}
void undead_monster() { monster_of(race_where([](const monster_race &r) { return (r.flags[2] & RF3_UNDEAD) != 0; })); }

// Leaves 50 of 1000 hit points. healed() tests against that same 50, and the rows for the strong
// cures expect totals such as 375, 550 or 1000, which need the high maximum. It has to run after
// prepare() has filled the hit points, or they would be overwritten.
void hurt() {
  player->max_hp = 1000;
  player->hp = 50;
}
// Adds every ailment that the curing rows look at, so one scene serves all of them and each row
// checks only the ones its item should end.
void hurt_and_ailing() {
  hurt();
  set_blind_turns(20);
  set_confused_turns(20);
  set_poisoned_turns(20);
  set_stun_level(20);
  set_cut_level(20);
}
// Lowers the current value of each stat by 3 and leaves the maximum alone: a maximum of 15 gives a
// current 12. stat_back() then holds only once the two are equal again.
void drained() {
  for (int s = 0; s < PLAYER_STAT_COUNT; s++) player->stat_cur[s] = static_cast<int16_t>(player->stat_max[s] - 3);
}
// Current experience falls below the maximum, which is the gap that experience_back() wants
// closed.
void lost_experience() {
  player->max_exp = 1000;
  player->exp = 100;
}
// Empty mana with room for 30, so any restored point shows as mana above zero.
void low_mana() {
  player->max_mana = 30;
  player->mana = 0;
}
// Changes the grid right next to the player, which is the first one that anything aimed east
// meets. It is marked remembered and lit, as if the player already knew what stands there.
void east(int code) {
  set_grid_terrain(EY, EX, code);
  grid_info[EY][EX] |= GRID_REMEMBERED | GRID_GLOW;
}
void wall_east() { east(TERRAIN_GRANITE); }
void door_east() { east(TERRAIN_CLOSED_DOOR); }
// A trap from inside the range of visible traps, not a hidden one; the disarming rows expect it to
// turn into plain floor.
void trap_east() { east(TERRAIN_TRAP_FIRST + 3); }
// Puts an object of the given kind in the pack as a second item for the used one to work on. The
// first kind with a matching tval and sval is taken, and nothing happens if there is none. It runs
// before the tested object is carried, so the letter 'b' in the rows relies on the pack sorting
// the tested object first.
void object_of(int tval, int sval, void (*change)(object_record &) = nullptr) {
  for (int k = 1; k < game_limits->object_kind_count; k++) {
    if (object_kind_array[k].tval != tval || object_kind_array[k].sval != sval) continue;
    object_record o{};
    init_object_from_kind(&o, k);
    // The change comes after the record is set up from its kind, because setting it up would undo
    // an earlier change, and before carrying, because the pack gets the record as it is then.
    if (change) change(o);
    carry_into_pack(&o);
    return;
  }
}
// Unlike the worn objects, this sword is not marked known, so sword_known() is false until
// something identifies it.
void unknown_sword() { object_of(TVAL_SWORD, 4, [](object_record &o) { o.to_hit = 3; }); }
// A wand without charges; wand_charged() passes once its pval is above zero.
void empty_wand() { object_of(TVAL_WAND, 15, [](object_record &o) { o.pval = 0; }); }
// Writes an object straight into its equipment slot, without going through the wear command or the
// pack. The equipment count therefore has to be raised by hand here.
void wear_made(int tval, int sval, void (*change)(object_record &)) {
  for (int k = 1; k < game_limits->object_kind_count; k++) {
    if (object_kind_array[k].tval != tval || object_kind_array[k].sval != sval) continue;
    object_record o{};
    init_object_from_kind(&o, k);
    // Marked known from the start, unlike the object that object_of() carries.
    o.state |= OBJECT_STATE_KNOWN;
    if (change) change(o);
    // Soft armor goes on the body and everything else into the weapon slot. A row that needs
    // another kind of armor worn has to extend this choice first, or the armor would end up as a
    // weapon.
    const int slot = tval == TVAL_SOFT_ARMOR ? SLOT_BODY : SLOT_WEAPON;
    inventory_slots[slot] = o;
    // Keeps the count in step with the slot filled above.
    player->equipment_count++;
    return;
  }
}
void weapon_worn() { wear_made(TVAL_SWORD, 4, nullptr); }
void armor_worn() { wear_made(TVAL_SOFT_ARMOR, 2, nullptr); }
// Carries both the curse flag and a penalty, but the rows that lift curses look only at the flag.
void cursed_worn() {
  wear_made(TVAL_SWORD, 4, [](object_record &o) {
    o.state |= OBJECT_STATE_CURSED;
    o.to_hit = -3;
  });
}
// One scene for all the detection rows, with a different thing in each of four places: a hidden
// trap at (1, 1), a secret door at (1, 13), hidden treasure at (5, 1) and stairs at (5, 13). Each
// row checks the one place its item should reveal, and the mapping rows check whether the stairs
// are remembered.
void hidden_things() {
  set_grid_terrain(1, 1, TERRAIN_HIDDEN_TRAP);
  set_grid_terrain(1, 13, TERRAIN_SECRET_DOOR);
  set_grid_terrain(5, 1, TERRAIN_MAGMA_HIDDEN_TREASURE);
  set_grid_terrain(5, 13, TERRAIN_DOWN_STAIRCASE);
  // The four grids must start unremembered, or the mapping rows would pass without any mapping.
  // The cast brings the complement, which is computed as an int, back to the width of the grid
  // flags.
  for (int y : {1, 5})
    for (int x : {1, 13}) grid_info[y][x] &= static_cast<uint16_t>(~GRID_REMEMBERED);
}
// An object on the floor that the player has not noticed.
void unseen_object() {
  // Which object it is does not matter, only that it has a real kind: kind 1 if that has a tval,
  // otherwise kind 2.
  object_record o{};
  init_object_from_kind(&o, object_kind_array[1].tval ? 1 : 2);
  // Cleared explicitly because this flag is the thing the detection rows wait for.
  o.marked = 0;
  // The grid must be the same one that unseen_object_marked() reads.
  add_to_floor_pile(5, 13, &o);
}
// Looks at the first object of the pile only; index 0 in grid_object means that the grid is empty,
// hence the test before the lookup.
bool unseen_object_marked() { return grid_object[5][13] && object_list[grid_object[5][13]].marked; }

// Stands apart from the usual target at (1, 12), so target() does not see it. The rows using it
// check that the item became known, not the state of the monster.
void invisible_monster() {
  // The lambda is called on the spot, so the search can return from inside its loop. It has no
  // level limit, unlike race_where(), which would refuse every invisible race anyway.
  const int race = [] {
    for (int r = 1; r < game_limits->monster_race_count - 1; r++) {
      const monster_race &race = monster_race_array[r];
      if ((race.flags[1] & RF2_INVISIBLE) && !(race.flags[0] & RF1_UNIQUE)) return r;
    }
    return 0;
  }();
  if (race) create_monster_on_grid(1, 12, race, true);
}

// --- What the use did --------------------------------------------------------------------

bool learned() { return object_kind_array[before.kind].aware != 0; }
// Compares with the 50 hit points that hurt() leaves, not with the baseline, so it says something
// only in rows whose scene calls hurt() or hurt_and_ailing().
bool healed() { return player->hp > 50; }
// Death counts as being hurt, whatever the hit points read afterwards.
bool hurt_now() { return player->hp < before.hp || player->is_dead; }
bool fed() { return player->food > before.food; }
// True if any stat fell, in its current or maximum value. It does not say which one, so a row for
// a single stat is not checked for having drained the right stat.
bool stat_lowered() {
  for (int s = 0; s < PLAYER_STAT_COUNT; s++)
    if (player->stat_cur[s] < before.stat_cur[s] || player->stat_max[s] < before.stat_max[s]) return true;
  return false;
}
// Compares with the maximum as it is now, not with the baseline; the row must start from drained()
// for this to prove anything.
bool stat_back(int s) { return player->stat_cur[s] == player->stat_max[s]; }
bool all_stats_back() {
  for (int s = 0; s < PLAYER_STAT_COUNT; s++)
    if (!stat_back(s)) return false;
  return true;
}
// Only the maximum counts here, since restoring a drained stat raises the current value alone.
bool stat_raised(int s) { return player->stat_max[s] > before.stat_max[s]; }
// Holds for an undrained character too, so it needs lost_experience() in the scene.
bool experience_back() { return player->exp == player->max_exp; }
bool left_the_level() { return player->leaving != 0; }
bool moved() { return player->row != PY || player->col != PX; }
// A monster killed by the use is no longer on the grid and counts as hurt, so a strong attack does
// not fail its row.
bool monster_hurt() { return !target() || target()->hp < 500; }
// The monster must still be there: here an empty grid is a failure, not a success.
bool monster_healed() { return target() && target()->hp > 500; }
// An empty grid is enough, so teleporting away and banishing share this check.
bool monster_gone() { return grid_monster[MY][MX] == 0; }
// Compares totals for the whole level, so it does not matter where a new monster was placed. The
// scene's own monster is already in the baseline.
bool more_monsters() { return live_monster_count > before.monsters; }
bool east_is_floor() { return grid_terrain[EY][EX] == TERRAIN_FLOOR; }
// Judges the first sword in the pack and is false when there is none, so losing the sword does not
// pass as identifying it.
bool sword_known() {
  for (int slot = 0; slot < INVENTORY_PACK_SLOTS; slot++)
    if (inventory_slots[slot].tval == TVAL_SWORD) return object_is_known(&inventory_slots[slot]);
  return false;
}
// Judges the first wand found in the pack. A wand destroyed by a failed recharge gives false, and
// the next attempt starts with a new one.
bool wand_charged() {
  for (int slot = 0; slot < INVENTORY_PACK_SLOTS; slot++)
    if (inventory_slots[slot].tval == TVAL_WAND) return inventory_slots[slot].pval > 0;
  return false;
}
// Walks every pile of the level in the same way as prepare() does for the baseline; the two counts
// must be made alike to be comparable.
bool more_floor_objects() {
  int count = 0;
  for (int y = 0; y < player->level_height; y++)
    for (int x = 0; x < player->level_width; x++)
      for (object_record *o = first_object_at_grid(y, x); o; o = next_object_in_pile(o)) count++;
  return count > before.floor_objects;
}
bool recall_started() { return player->recall_turns > 0; }
// Searches the nine grids centered on the player, the player's own included. Hidden and visible
// traps both count, since a newly made trap may be either.
bool traps_around() {
  for (int y = PY - 1; y <= PY + 1; y++)
    for (int x = PX - 1; x <= PX + 1; x++)
      if (grid_terrain[y][x] == TERRAIN_HIDDEN_TRAP || (grid_terrain[y][x] >= TERRAIN_TRAP_FIRST && grid_terrain[y][x] <= TERRAIN_TRAP_LAST))
        return true;
  return false;
}

// --- The rows --------------------------------------------------------------------------------

struct use_row {
  // Together these two identify the object kind and form the key that row_for() searches by.
  int tval, sval;
  // Printed only when the check fails, to say what should have been seen.
  const char *effect;
  // Runs after the character is ready and before the tested object is made; null when the plain
  // level and character are enough.
  void (*set_scene)();
  const char *keys;  // after the command key and the item letter
  // Called once after each use, while the level and the player are still as the use left them.
  bool (*done)();
};

// For effects that leave nothing simple to measure: the row passes once the kind has become known.
// That works because prepare() clears the awareness before each use. The macro ends with the
// table.
#define LEARNED [] { return learned(); }

// In the key strings, '6' is the direction east, towards (3, 5) and (3, 8). A plain letter picks a
// pack item, 'b' being the second one that the scene supplied. "/" turns to the worn objects,
// whose letters count from the weapon slot: 'a' is the weapon and 'g' the body armor. "\x1b" is
// escape and leaves a screen or prompt. For rods the direction comes before the item, as in "6b".
const use_row rows[] = {
    // Food.
    {80, 0, "poisons", nullptr, "", [] { return player->poisoned_turns > 0; }},
    {80, 1, "blinds", nullptr, "", [] { return player->blind_turns > 0; }},
    {80, 2, "frightens", nullptr, "", [] { return player->afraid_turns > 0; }},
    {80, 3, "confuses", nullptr, "", [] { return player->confused_turns > 0; }},
    {80, 4, "makes the player hallucinate", nullptr, "", [] { return player->hallucination_turns > 0; }},
    {80, 5, "paralyzes", nullptr, "", [] { return player->paralyzed_turns > 0; }},
    {80, 6, "hurts and drains strength", nullptr, "", [] { return hurt_now() && stat_lowered(); }},
    {80, 7, "hurts and drains constitution", nullptr, "", [] { return hurt_now() && stat_lowered(); }},
    {80, 8, "hurts and drains intelligence", nullptr, "", [] { return hurt_now() && stat_lowered(); }},
    {80, 9, "hurts and drains wisdom", nullptr, "", [] { return hurt_now() && stat_lowered(); }},
    {80, 10, "hurts and drains constitution", nullptr, "", [] { return hurt_now() && stat_lowered(); }},
    {80, 11, "hurts and drains strength", nullptr, "", [] { return hurt_now() && stat_lowered(); }},
    {80, 12, "cures poison", [] { set_poisoned_turns(20); }, "", [] { return player->poisoned_turns == 0; }},
    {80, 13, "cures blindness", [] { set_blind_turns(20); }, "", [] { return player->blind_turns == 0; }},
    {80, 14, "cures fear", [] { set_afraid_turns(20); }, "", [] { return player->afraid_turns == 0; }},
    {80, 15, "cures confusion", [] { set_confused_turns(20); }, "", [] { return player->confused_turns == 0; }},
    {80, 16, "heals", hurt, "", healed},
    {80, 17, "restores strength", drained, "", [] { return stat_back(STAT_STR); }},
    {80, 18, "restores constitution", drained, "", [] { return stat_back(STAT_CON); }},
    {80, 19, "restores every stat", drained, "", all_stats_back},
    {80, 32, "nourishes", nullptr, "", fed},
    {80, 33, "nourishes", nullptr, "", fed},
    {80, 34, "nourishes", nullptr, "", fed},
    {80, 35, "nourishes", nullptr, "", fed},
    {80, 36, "nourishes", nullptr, "", fed},
    {80, 37, "nourishes and heals", hurt, "", [] { return fed() && healed(); }},
    {80, 38, "nourishes", nullptr, "", fed},
    {80, 39, "nourishes", nullptr, "", fed},

    // Potions.
    {75, 0, "quenches thirst (identified)", nullptr, "", LEARNED},
    {75, 1, "quenches thirst (identified)", nullptr, "", LEARNED},
    {75, 2, "quenches thirst (identified)", nullptr, "", LEARNED},
    {75, 4, "slows", nullptr, "", [] { return player->slow_turns > 0; }},
    {75, 5, "makes the player vomit", nullptr, "", [] { return player->food == 99 && player->paralyzed_turns > 0; }},
    {75, 6, "poisons", nullptr, "", [] { return player->poisoned_turns > 0; }},
    {75, 7, "blinds", nullptr, "", [] { return player->blind_turns > 0; }},
    {75, 9, "confuses", nullptr, "", [] { return player->confused_turns > 0; }},
    {75, 11, "puts the player to sleep", nullptr, "", [] { return player->paralyzed_turns > 0; }},
    {75, 13, "takes experience", [] { player->exp = player->max_exp = 1000; }, "", [] { return player->exp < 1000; }},
    {75, 14, "halves the mana", [] { player->max_mana = player->mana = 30; }, "", [] { return player->mana == 15; }},
    {75, 15, "hurts and lowers every stat", [] { hurt(); player->hp = 900; }, "", [] { return hurt_now() && stat_lowered(); }},
    {75, 16, "drains strength", nullptr, "", stat_lowered},
    {75, 17, "drains intelligence", nullptr, "", stat_lowered},
    {75, 18, "drains wisdom", nullptr, "", stat_lowered},
    {75, 19, "drains dexterity", nullptr, "", stat_lowered},
    {75, 20, "drains constitution", nullptr, "", stat_lowered},
    {75, 21, "drains charisma", nullptr, "", stat_lowered},
    {75, 22, "explodes within", [] { hurt(); player->hp = 1000; }, "", [] { return hurt_now() && player->cut_level > 0; }},
    {75, 23, "kills", nullptr, "", [] { return player->is_dead != 0; }},
    {75, 24, "gives infravision", nullptr, "", [] { return player->infravision_turns > 0; }},
    {75, 25, "shows the invisible", nullptr, "", [] { return player->see_invisible_turns > 0; }},
    {75, 26, "halves the poison", [] { set_poisoned_turns(20); }, "", [] { return player->poisoned_turns == 10; }},
    {75, 27, "cures poison", [] { set_poisoned_turns(20); }, "", [] { return player->poisoned_turns == 0; }},
    {75, 28, "cures fear", [] { set_afraid_turns(20); }, "", [] { return player->afraid_turns == 0; }},
    {75, 29, "hastes", nullptr, "", [] { return player->haste_turns > 0; }},
    {75, 30, "resists fire", nullptr, "", [] { return player->fire_resist_turns > 0; }},
    {75, 31, "resists cold", nullptr, "", [] { return player->cold_resist_turns > 0; }},
    {75, 32, "heals and gives heroism", hurt, "", [] { return healed() && player->hero_turns > 0; }},
    {75, 33, "heals and gives berserk strength", hurt, "", [] { return healed() && player->berserk_turns > 0; }},
    {75, 34, "heals and cures blindness", [] { hurt(); set_blind_turns(20); }, "", [] { return healed() && !player->blind_turns; }},
    {75, 35, "heals, cures blindness and confusion", hurt_and_ailing, "",
     [] { return healed() && !player->blind_turns && !player->confused_turns; }},
    {75, 36, "heals and cures the body", hurt_and_ailing, "", [] { return healed() && !player->poisoned_turns && !player->cut_level; }},
    {75, 37, "heals much and cures the body", hurt_and_ailing, "", [] { return player->hp >= 375 && !player->stun_level; }},
    {75, 38, "heals very much and cures the body", hurt_and_ailing, "", [] { return player->hp >= 1000 && !player->stun_level; }},
    {75, 39, "restores life and heals", [] { hurt_and_ailing(); drained(); lost_experience(); }, "",
     [] { return player->hp == player->max_hp && all_stats_back() && experience_back(); }},
    {75, 40, "restores the mana", low_mana, "", [] { return player->mana > 0; }},
    {75, 41, "restores experience", lost_experience, "", experience_back},
    {75, 42, "restores strength", drained, "", [] { return stat_back(STAT_STR); }},
    {75, 43, "restores intelligence", drained, "", [] { return stat_back(STAT_INT); }},
    {75, 44, "restores wisdom", drained, "", [] { return stat_back(STAT_WIS); }},
    {75, 45, "restores dexterity", drained, "", [] { return stat_back(STAT_DEX); }},
    {75, 46, "restores constitution", drained, "", [] { return stat_back(STAT_CON); }},
    {75, 47, "restores charisma", drained, "", [] { return stat_back(STAT_CHR); }},
    {75, 48, "raises strength", nullptr, "", [] { return stat_raised(STAT_STR); }},
    {75, 49, "raises intelligence", nullptr, "", [] { return stat_raised(STAT_INT); }},
    {75, 50, "raises wisdom", nullptr, "", [] { return stat_raised(STAT_WIS); }},
    {75, 51, "raises dexterity", nullptr, "", [] { return stat_raised(STAT_DEX); }},
    {75, 52, "raises constitution", nullptr, "", [] { return stat_raised(STAT_CON); }},
    {75, 53, "raises charisma", nullptr, "", [] { return stat_raised(STAT_CHR); }},
    {75, 55, "raises every stat", nullptr, "", [] {
       // One stat that stayed as it was is enough to fail, unlike stat_lowered(), where one
       // changed stat is enough to pass.
       for (int s = 0; s < PLAYER_STAT_COUNT; s++)
         if (!stat_raised(s)) return false;
       return true;
     }},
    {75, 56, "lights and maps the level", hidden_things, "", [] { return (grid_info[5][13] & GRID_REMEMBERED) != 0; }},
    {75, 57, "enlightens and raises intelligence and wisdom", hidden_things, "\x1b\x1b\x1b\x1b",
     [] { return stat_raised(STAT_INT) && stat_raised(STAT_WIS); }},
    {75, 58, "tells the player of themselves (identified)", nullptr, "\x1b\x1b\x1b\x1b", LEARNED},
    {75, 59, "gives experience", nullptr, "", [] { return player->exp > before.exp; }},
    {75, 60, "resists acid", nullptr, "", [] { return player->acid_resist_turns > 0; }},
    {75, 61, "resists lightning", nullptr, "", [] { return player->electricity_resist_turns > 0; }},
    {75, 62, "resists poison", nullptr, "", [] { return player->poison_resist_turns > 0; }},
    {75, 63, "resists the five elements", nullptr, "",
     [] { return player->acid_resist_turns && player->fire_resist_turns && player->poison_resist_turns; }},

    // Scrolls.
    {70, 0, "blinds and darkens", nullptr, "", [] { return player->blind_turns > 0; }},
    {70, 1, "aggravates (identified)", living_monster, "", LEARNED},
    {70, 2, "curses the body armor", armor_worn, "", [] { return inventory_slots[SLOT_BODY].ego == 144; }},
    {70, 3, "curses the weapon", weapon_worn, "", [] { return inventory_slots[SLOT_WEAPON].ego == 143; }},
    {70, 4, "summons monsters", nullptr, "", more_monsters},
    {70, 5, "summons undead", [] { player->level_number = 10; }, "", more_monsters},
    {70, 6, "summons a nemesis", nullptr, "", more_monsters},
    {70, 7, "creates traps", nullptr, "", traps_around},
    {70, 8, "teleports a short way", nullptr, "", moved},
    {70, 9, "teleports", nullptr, "", moved},
    {70, 10, "teleports to another level", nullptr, "", left_the_level},
    {70, 11, "starts the recall", nullptr, "", recall_started},
    {70, 12, "identifies an item", unknown_sword, "b", sword_known},
    {70, 13, "identifies an item fully", unknown_sword, "b\x1b", sword_known},
    {70, 14, "lifts a curse", cursed_worn, "", [] { return !(inventory_slots[SLOT_WEAPON].state & OBJECT_STATE_CURSED); }},
    {70, 15, "lifts curses", cursed_worn, "", [] { return !(inventory_slots[SLOT_WEAPON].state & OBJECT_STATE_CURSED); }},
    {70, 16, "enchants armor", armor_worn, "/g", [] { return inventory_slots[SLOT_BODY].to_ac > 0; }},
    {70, 17, "enchants a weapon to hit", weapon_worn, "/a", [] { return inventory_slots[SLOT_WEAPON].to_hit > 0; }},
    {70, 18, "enchants a weapon to damage", weapon_worn, "/a", [] { return inventory_slots[SLOT_WEAPON].to_dam > 0; }},
    {70, 20, "enchants armor more", armor_worn, "/g", [] { return inventory_slots[SLOT_BODY].to_ac > 0; }},
    {70, 21, "enchants a weapon more", weapon_worn, "/a",
     [] { return inventory_slots[SLOT_WEAPON].to_hit > 0 || inventory_slots[SLOT_WEAPON].to_dam > 0; }},
    {70, 22, "recharges a device", empty_wand, "b", wand_charged},
    {70, 23, "recharges a device surely", empty_wand, "b", wand_charged},
    {70, 24, "lights the room", nullptr, "", LEARNED},
    {70, 25, "maps the area", hidden_things, "", [] { return (grid_info[5][13] & GRID_REMEMBERED) != 0; }},
    {70, 26, "detects treasure", [] { hidden_things(); }, "", [] { return grid_terrain[5][1] == TERRAIN_MAGMA_TREASURE; }},
    {70, 27, "detects objects", unseen_object, "", unseen_object_marked},
    {70, 28, "detects traps", hidden_things, "", [] { return grid_terrain[1][1] != TERRAIN_HIDDEN_TRAP; }},
    {70, 29, "detects doors and stairs", hidden_things, "", [] { return grid_terrain[1][13] >= TERRAIN_CLOSED_DOOR && grid_terrain[1][13] <= TERRAIN_STUCK_DOOR_LAST; }},
    {70, 30, "detects invisible monsters", invisible_monster, "", LEARNED},
    {70, 32, "satisfies hunger", [] { set_food_level(2000); }, "", [] { return player->food == 14999; }},
    {70, 33, "blesses", nullptr, "", [] { return player->blessed_turns > 0; }},
    {70, 34, "blesses", nullptr, "", [] { return player->blessed_turns > 0; }},
    {70, 35, "blesses", nullptr, "", [] { return player->blessed_turns > 0; }},
    {70, 36, "makes the hands confuse", nullptr, "", [] { return player->confusing_hands != 0; }},
    {70, 37, "protects from evil", nullptr, "", [] { return player->protection_from_evil_turns > 0; }},
    {70, 38, "writes a rune of protection", nullptr, "", [] { return grid_terrain[PY][PX] == TERRAIN_GLYPH; }},
    {70, 39, "destroys doors and traps", trap_east, "", east_is_floor},
    {70, 40, "sets a monster trap", nullptr, "6", [] { return grid_terrain[EY][EX] == TERRAIN_MONSTER_TRAP_FIRST; }},
    {70, 41, "destroys the area", nullptr, "", LEARNED},
    {70, 42, "dispels undead", undead_monster, "", monster_hurt},
    {70, 43, "makes an artifact or fails (identified)", nullptr, "n\x1b", LEARNED},
    {70, 44, "banishes a kind of monster", living_monster, "", LEARNED},
    {70, 45, "banishes the monsters nearby", living_monster, "", monster_gone},
    {70, 46, "acquires an object", nullptr, "", more_floor_objects},
    {70, 47, "acquires objects", nullptr, "", more_floor_objects},

    // Staffs.
    {55, 0, "blinds and darkens", nullptr, "", [] { return player->blind_turns > 0 || learned(); }},
    {55, 1, "slows", nullptr, "", [] { return player->slow_turns > 0; }},
    {55, 2, "hastes the monsters in view", living_monster, "", [] { return target() && target()->haste_turns > 0; }},
    {55, 3, "summons monsters", nullptr, "", more_monsters},
    {55, 4, "teleports", nullptr, "", moved},
    {55, 5, "identifies an item", unknown_sword, "b", sword_known},
    {55, 7, "casts starlight (identified)", nullptr, "", LEARNED},
    {55, 8, "lights the room", nullptr, "", LEARNED},
    {55, 9, "maps the area", hidden_things, "", [] { return (grid_info[5][13] & GRID_REMEMBERED) != 0; }},
    {55, 10, "locates treasure", hidden_things, "", [] { return grid_terrain[5][1] == TERRAIN_MAGMA_TREASURE; }},
    {55, 11, "locates objects", unseen_object, "", unseen_object_marked},
    {55, 12, "locates traps", hidden_things, "", [] { return grid_terrain[1][1] != TERRAIN_HIDDEN_TRAP; }},
    {55, 13, "locates doors and stairs", hidden_things, "", [] { return grid_terrain[1][13] >= TERRAIN_CLOSED_DOOR && grid_terrain[1][13] <= TERRAIN_STUCK_DOOR_LAST; }},
    {55, 14, "detects invisible monsters", invisible_monster, "", LEARNED},
    {55, 15, "detects evil monsters", evil_monster, "", LEARNED},
    {55, 16, "heals a little", hurt, "", healed},
    {55, 17, "cures the body", hurt_and_ailing, "", [] { return !player->blind_turns && !player->poisoned_turns; }},
    {55, 18, "heals", hurt_and_ailing, "", [] { return player->hp >= 375 && !player->cut_level; }},
    {55, 19, "restores intelligence and mana", [] { drained(); low_mana(); }, "", [] { return stat_back(STAT_INT) && player->mana > 0; }},
    {55, 20, "puts monsters to sleep", living_monster, "", [] { return target() && target()->sleep > 0; }},
    {55, 21, "slows monsters", living_monster, "", [] { return target() && target()->slow_turns > 0; }},
    {55, 22, "hastes the player", nullptr, "", [] { return player->haste_turns > 0; }},
    {55, 23, "probes (identified)", living_monster, "\x1b\x1b", LEARNED},
    {55, 24, "dispels evil", evil_monster, "", monster_hurt},
    {55, 25, "dispels every monster", living_monster, "", monster_hurt},
    {55, 26, "dispels evil and heals", [] { hurt(); evil_monster(); }, "", [] { return healed() && monster_hurt(); }},
    {55, 27, "banishes a kind of monster", living_monster, "", LEARNED},
    {55, 28, "shakes the earth (identified)", nullptr, "", LEARNED},
    {55, 29, "destroys the area (identified)", nullptr, "", LEARNED},
    {55, 30, "identifies what is carried", unknown_sword, "", sword_known},

    // Wands, aimed east at the monster (or the grid before it).
    {65, 0, "heals the monster", living_monster, "6", monster_healed},
    {65, 1, "hastes the monster", living_monster, "6", [] { return target() && target()->haste_turns > 0; }},
    {65, 2, "clones the monster", living_monster, "6", more_monsters},
    {65, 3, "teleports the monster away", living_monster, "6", monster_gone},
    {65, 4, "disarms traps", trap_east, "6", east_is_floor},
    {65, 5, "destroys doors", door_east, "6", east_is_floor},
    {65, 6, "turns stone to mud", wall_east, "6", east_is_floor},
    {65, 7, "lights a beam (identified)", nullptr, "6", LEARNED},
    {65, 8, "puts the monster to sleep", living_monster, "6", [] { return target() && target()->sleep > 0; }},
    {65, 9, "slows the monster", living_monster, "6", [] { return target() && target()->slow_turns > 0; }},
    {65, 10, "confuses the monster", living_monster, "6", [] { return target() && target()->confusion > 0; }},
    {65, 11, "scares the monster", living_monster, "6", [] { return target() && target()->fear > 0; }},
    {65, 12, "drains the monster's life", living_monster, "6", monster_hurt},
    {65, 13, "polymorphs the monster (identified)", living_monster, "6", LEARNED},
    {65, 14, "gasses the monster", living_monster, "6", monster_hurt},
    {65, 15, "shoots a magic missile", living_monster, "6", monster_hurt},
    {65, 16, "shoots acid", living_monster, "6", monster_hurt},
    {65, 17, "shoots lightning", living_monster, "6", monster_hurt},
    {65, 18, "shoots fire", living_monster, "6", monster_hurt},
    {65, 19, "shoots frost", living_monster, "6", monster_hurt},
    {65, 20, "bursts acid", living_monster, "6", monster_hurt},
    {65, 21, "bursts lightning", living_monster, "6", monster_hurt},
    {65, 22, "bursts fire", living_monster, "6", monster_hurt},
    {65, 23, "bursts cold", living_monster, "6", monster_hurt},
    {65, 24, "does something random (a charge used)", living_monster, "6", [] {
       // The outcome is random, so the check is on the charge: prepare() gives the wand 5, and one
       // successful use leaves 4. The sval is compared as well, so that no other wand can answer
       // for it.
       for (int slot = 0; slot < INVENTORY_PACK_SLOTS; slot++)
         if (inventory_slots[slot].tval == TVAL_WAND && inventory_slots[slot].sval == 24) return inventory_slots[slot].pval == 4;
       return false;
     }},
    {65, 25, "annihilates", living_monster, "6", monster_hurt},
    {65, 26, "breathes flame", living_monster, "6", monster_hurt},
    {65, 27, "breathes frost", living_monster, "6", monster_hurt},
    {65, 28, "breathes an element", living_monster, "6", monster_hurt},

    // Rods.
    {66, 0, "locates traps", hidden_things, "6", [] { return grid_terrain[1][1] != TERRAIN_HIDDEN_TRAP; }},
    {66, 1, "locates doors and stairs", hidden_things, "6", [] { return grid_terrain[1][13] >= TERRAIN_CLOSED_DOOR && grid_terrain[1][13] <= TERRAIN_STUCK_DOOR_LAST; }},
    {66, 2, "identifies an item", unknown_sword, "6b", sword_known},
    {66, 3, "starts the recall", nullptr, "6", recall_started},
    {66, 4, "lights the room (identified)", nullptr, "6", LEARNED},
    {66, 5, "maps the area", hidden_things, "6", [] { return (grid_info[5][13] & GRID_REMEMBERED) != 0; }},
    {66, 6, "detects everything", hidden_things, "6", [] { return grid_terrain[1][1] != TERRAIN_HIDDEN_TRAP; }},
    {66, 7, "probes (identified)", living_monster, "6\x1b\x1b", LEARNED},
    {66, 8, "cures the body", hurt_and_ailing, "6", [] { return !player->blind_turns && !player->poisoned_turns; }},
    {66, 9, "heals much", hurt_and_ailing, "6", [] { return player->hp >= 550 && !player->cut_level; }},
    {66, 10, "restores experience and stats", [] { drained(); lost_experience(); }, "6",
     [] { return all_stats_back() && experience_back(); }},
    {66, 11, "hastes the player", nullptr, "6", [] { return player->haste_turns > 0; }},
    {66, 12, "turns stone to mud", wall_east, "6", east_is_floor},
    {66, 13, "teleports the monster away", living_monster, "6", monster_gone},
    {66, 14, "disarms traps", trap_east, "6", east_is_floor},
    {66, 15, "lights a beam (identified)", nullptr, "6", LEARNED},
    {66, 16, "puts the monster to sleep", living_monster, "6", [] { return target() && target()->sleep > 0; }},
    {66, 17, "slows the monster", living_monster, "6", [] { return target() && target()->slow_turns > 0; }},
    {66, 18, "drains the monster's life", living_monster, "6", monster_hurt},
    {66, 19, "polymorphs the monster (identified)", living_monster, "6", LEARNED},
    {66, 20, "shoots acid", living_monster, "6", monster_hurt},
    {66, 21, "shoots lightning", living_monster, "6", monster_hurt},
    {66, 22, "shoots fire", living_monster, "6", monster_hurt},
    {66, 23, "shoots frost", living_monster, "6", monster_hurt},
    {66, 24, "bursts acid", living_monster, "6", monster_hurt},
    {66, 25, "bursts lightning", living_monster, "6", monster_hurt},
    {66, 26, "bursts fire", living_monster, "6", monster_hurt},
    {66, 27, "bursts cold", living_monster, "6", monster_hurt},
    {66, 28, "identifies an item fully", unknown_sword, "6b\x1b", sword_known},
    {66, 29, "identifies what is carried", unknown_sword, "6", sword_known},

    // Activations of worn objects.
    {45, 17, "casts an acid ball and resists acid", living_monster, "6", [] { return monster_hurt() && player->acid_resist_turns > 0; }},
    {45, 18, "casts a fire ball and resists fire", living_monster, "6", [] { return monster_hurt() && player->fire_resist_turns > 0; }},
    {45, 19, "casts a cold ball and resists cold", living_monster, "6", [] { return monster_hurt() && player->cold_resist_turns > 0; }},
    {45, 38, "casts a lightning ball and resists lightning", living_monster, "6",
     [] { return monster_hurt() && player->electricity_resist_turns > 0; }},
    {38, 1, "breathes cold and resists cold", living_monster, "6", [] { return monster_hurt() && player->cold_resist_turns > 0; }},
    {38, 2, "breathes cold and resists cold", living_monster, "6", [] { return monster_hurt() && player->cold_resist_turns > 0; }},
    {38, 3, "breathes cold and resists cold", living_monster, "6", [] { return monster_hurt() && player->cold_resist_turns > 0; }},
    {41, 1, "breathes cold and resists cold", living_monster, "6", [] { return monster_hurt() && player->cold_resist_turns > 0; }},
    {41, 2, "breathes cold and resists cold", living_monster, "6", [] { return monster_hurt() && player->cold_resist_turns > 0; }},
};

#undef LEARNED

// The first match wins, so a second row for the same kind would never run. A null result is how
// the test learns that a kind has no row.
const use_row *row_for(int tval, int sval) {
  for (const use_row &row : rows)
    if (row.tval == tval && row.sval == sval) return &row;
  return nullptr;
}

// Chooses the command and, through it, how the object is held: prepare() wears whatever gets 'A'
// and carries the rest. A new carried type needs its own case here and in kind_has_use(), or it
// would be worn and activated.
int command_key_for(int tval) {
  switch (tval) {
    case TVAL_FOOD: return 'E';
    case TVAL_POTION: return 'q';
    case TVAL_SCROLL: return 'r';
    case TVAL_STAFF: return 'u';
    case TVAL_WAND: return 'a';
    case TVAL_ROD: return 'z';
    default: return 'A';
  }
}

// Decides which kinds must have a row. The six consumable and device types always count, and
// anything else only if its kind carries the activation flag. An activation that comes only from
// an object's ego or from an artifact is therefore not asked for.
bool kind_has_use(int kind) {
  const object_kind &k = object_kind_array[kind];
  switch (k.tval) {
    case TVAL_FOOD: case TVAL_POTION: case TVAL_SCROLL: case TVAL_STAFF: case TVAL_WAND: case TVAL_ROD: return true;
    default: return (k.flags[2] & TR3_ACTIVATE) != 0;
  }
}

// Adds to the game world the steps that every row shares. prepare() builds a fresh level and
// character, hands over the object and takes the baseline, leaving the object's letter in
// item_letter for the test to type.
class use_effects_table : public game_world {
 protected:
  // The scene of one row: a mage of level 30 on level 1, the kind not yet known.
  void prepare(int kind, const use_row &row) {
    // The '@' is in row 3, column 4, and must agree with PY and PX. The open floor has to cover
    // the grids that the scenes use, up to column 13 and down to row 5.
    draw_level({"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
                "X......................................X",
                "X......................................X",
                "X...@..................................X",
                "X......................................X",
                "X......................................X",
                "X......................................X",
                "X......................................X",
                "X......................................X",
                "X......................................X",
                "X......................................X",
                "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"});
    make_character(0, 1, 16);
    player->level_number = 1;
    player->char_level = player->max_char_level = 30;
    // The experience is set to match the level written directly above, so that the two agree when
    // the game next compares them.
    player->exp = player->max_exp = experience_for_level(30);
    // Writing the level directly recomputes nothing, so the updates are requested here and carried
    // out by the settling that follows.
    player->pending_update_flags |= update_bonuses | update_hit_points | update_mana;
    settle();
    // Only after settling does the maximum fit level 30. Scenes that need a wounded player lower
    // the hit points later.
    player->hp = player->max_hp;
    // The kind table outlives a single attempt, so what an earlier use taught the player has to be
    // forgotten here, or learned() would pass at once.
    object_kind_array[kind].aware = 0;
    object_kind_array[kind].tried = 0;
    // The scene goes after the resets above, which it may override, and before the baseline below,
    // which has to include its changes.
    if (row.set_scene) row.set_scene();

    object_record object{};
    init_object_from_kind(&object, kind);
    const object_kind &k = object_kind_array[kind];
    // A fixed number of charges replaces whatever the new object came with; the row of the random
    // wand counts on starting from 5.
    if (k.tval == TVAL_WAND || k.tval == TVAL_STAFF) object.pval = 5;
    // A rod takes its pval from the kind instead of the fixed charges given to wands and staffs.
    if (k.tval == TVAL_ROD) object.pval = k.pval;
    item_letter = 'a';
    // Everything without a command of its own is activated, and for that it has to be worn.
    if (command_key_for(k.tval) == 'A') {
      object.state |= OBJECT_STATE_KNOWN | OBJECT_STATE_FULLY_KNOWN;
      // The ego settles which breath these objects have, and their rows expect cold damage and
      // resistance to cold. With another ego the rows would no longer fit.
      if (k.tval == TVAL_DRAGON_ARMOR || k.tval == TVAL_DRAGON_SHIELD) object.ego = 27;  // frost breath
      const int slot = wear(object);
      // Worn objects are lettered from the weapon slot: that slot gives 'a', the next one 'b', and
      // so on.
      item_letter = static_cast<char>('a' + slot - SLOT_WEAPON);
    } else {
      carry(object);
      // The pack may already hold the scene's object and keeps its own order, so the slot is
      // looked up after carrying instead of being assumed.
      for (int slot = 0; slot < INVENTORY_PACK_SLOTS; slot++)
        if (inventory_slots[slot].kind == kind) item_letter = static_cast<char>('a' + slot);
    }

    // Lets the game work through what the scene and the new object changed before anything is
    // recorded, so those changes are not taken for effects of the use.
    settle();
    // Written after settling, because a recalculation of the bonuses could replace it.
    player->skill_device = 1000;  // no device roll fails

    // Starts from zeros so that nothing from the previous kind or attempt remains.
    before = scene{};
    before.kind = kind;
    before.hp = player->hp;
    before.exp = player->exp;
    before.max_exp = player->max_exp;
    before.food = player->food;
    before.level = player->level_number;
    before.monsters = live_monster_count;
    for (int s = 0; s < PLAYER_STAT_COUNT; s++) {
      before.stat_cur[s] = player->stat_cur[s];
      before.stat_max[s] = player->stat_max[s];
    }
    // Objects that the scene put on the floor are counted too, so only those added by the use make
    // more_floor_objects() true.
    int floor = 0;
    for (int y = 0; y < player->level_height; y++)
      for (int x = 0; x < player->level_width; x++)
        for (object_record *o = first_object_at_grid(y, x); o; o = next_object_in_pile(o)) floor++;
    before.floor_objects = floor;
  }
  // Set by prepare() and read right after it, as the first key typed at the command's prompt.
  char item_letter = 'a';
};

// Goes through the whole kind table, looks up each usable kind's row, and for each attempt
// prepares the scene, queues the keys, runs the real command and asks the row's check. Problems
// are gathered in two lists, so one run reports every kind at fault and does not stop at the
// first.
TEST_F(use_effects_table, EveryUsableKindHasItsEffect) {
  std::vector<std::string> missing, failed;
  for (int kind = 1; kind < game_limits->object_kind_count; kind++) {
    const object_kind &k = object_kind_array[kind];
    // A kind without a name entry is an empty place in the table, and one without a use needs no
    // row.
    if (!k.name_en || !kind_has_use(kind)) continue;
    const use_row *row = row_for(k.tval, k.sval);
    // Starts with tval and sval, the same pair that begins a row, so a reported "75:23" leads
    // straight to its line in the table.
    const std::string label = std::to_string(k.tval) + ":" + std::to_string(k.sval) + " " + (object_kind_names + k.name_en);
    if (!row) {
      // Without a row there is no scene and no check, so the kind is noted and not tried.
      missing.push_back(label);
      continue;
    }
    // A monster may save, a device roll may fail: the effect must show within three uses.
    bool seen = false;
    // Stops at the first success. Each attempt starts from a newly prepared scene, so effects do
    // not add up over the three.
    for (int attempt = 0; attempt < 3 && !seen; attempt++) {
      // Each kind and attempt gets its own repeatable seed: kind 10 uses 70, 71 and 72, and kind
      // 11 starts at 77. Attempts must stay below 7 for the ranges of neighboring kinds not to
      // overlap.
      seed_random(static_cast<uint32_t>(kind) * 7 + static_cast<uint32_t>(attempt));
      // Each attempt gets an empty message log; the old one is released before the new one is set
      // up.
      free_message_log();
      init_message_log();
      reset_key_reader_state();
      // Has to come before the typing below, which needs the item_letter it finds.
      prepare(kind, *row);
      // The keys are queued before the command runs, because the command reads them while it
      // works. A wand row gives "a6", and a rod that identifies gives "a6b".
      type(std::string(1, item_letter) + row->keys);
      answer_waits(std::string(8, '\x1b'));
      run_command(command_key_for(k.tval));
      // Lets pending updates finish, so that the check sees their results as well.
      settle();
      seen = row->done();
      // Keys that the command did not ask for would otherwise be read by the next use.
      flush_term_keys();
      // Reset only after the check, since the rows for death and for leaving the level read these
      // flags. Left set, they would carry over into the next attempt.
      player->is_dead = 0;
      player->leaving = 0;
    }
    if (!seen) failed.push_back(label + ": " + row->effect);
  }
  // Both expectations let the test go on, so missing rows and failed effects are reported in the
  // same run.
  EXPECT_TRUE(missing.empty()) << "kinds without a row: " << ::testing::PrintToString(missing);
  EXPECT_TRUE(failed.empty()) << "effects not seen: " << ::testing::PrintToString(failed);
}

}  // namespace
