// Chests: the trap table, the lock, the traps going off, the contents, disarming, and the
// chests around the player.
#include "commands/chests.h"

#include <algorithm>
#include <cstdlib>

#include "commands/directions.h"
#include "commands/grid_commands.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "interface/keys.h"
#include "interface/message_log.h"
#include "interface/prompts.h"
#include "magic/self_effects.h"
#include "monsters/place_monster.h"
#include "monsters/player_damage.h"
#include "objects/floor_pile.h"
#include "objects/make_object.h"
#include "objects/object.h"
#include "objects/object_value.h"
#include "objects/place_objects.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"
#include "town/squelch.h"

namespace {

// By chest pval 0..63.
constexpr uint8_t chest_trap_rows[64] = {
    0,  4,  1,  2,  1,  2,  0,  4,  4,  1,  2,  4,  3,  3,  3,  34, 0,  1,  2,  8,  3,  40,
    8,  1,  2,  16, 0,  5,  6,  3,  48, 8,  36, 32, 16, 48, 0,  48, 16, 48, 48, 12, 16, 48,
    48, 12, 0,  3,  3,  13, 14, 7,  7,  15, 12, 12, 25, 26, 27, 56, 56, 56, 56, 56,
};

constexpr int SVAL_LARGE_CHEST = 5, SVAL_RICH_CHEST = 8;
constexpr int DROP_KIND_GOLD = 1;
constexpr int MAKE_TRIES = 100;

// Turns an object list index into the negative item number that object_for_item expects for an
// object of the list, as opposed to the pack.
object_record *chest(int index) { return object_for_item(-index); }

bool chest_trap_known(const object_record *o) { return object_is_known(o); }

// One item of a chest's contents: gold, or an object of its drop theme with the quality its
// roll earns; gold when no object of the theme can be made.
bool make_chest_item(object_record *item, int drop_kind, int roll) {
  // Drop kind 1 skips the loop and goes straight to gold.
  if (drop_kind > DROP_KIND_GOLD) {
    // Rolls of 1 to 25 ask for neither quality, 26 to 50 for good, 51 to 80 for great alone, and
    // 81 upward for both.
    const bool good = (roll >= 26 && roll <= 50) || roll >= 81;
    const bool great = roll >= 51;
    for (int tries = 0; tries < MAKE_TRIES; tries++) {
      if (make_random_object(item, good, great, drop_kind)) return true;
    }
  }
  return make_random_gold(item);
}

}  // namespace

int chest_trap_bits(int pval) {
  // A disarmed chest reads the same row as before it was disarmed, so callers that care whether
  // the trap is armed must test the sign of pval themselves. A row of 0 means no trap even when
  // pval is positive.
  if (pval < 0) pval = -pval;
  return chest_trap_rows[pval < 64 ? pval : 63];
}

int find_chest_at_grid(int row, int col) {
  // Pointer distance from the start of object_list is the index that the other chest functions
  // take; 0 is free to mean none.
  for (object_record *o = first_object_at_grid(row, col); o; o = next_object_in_pile(o))
    if (o->tval == TVAL_CHEST) return static_cast<int>(o - object_list);
  return 0;
}

int count_adjacent_chests(bool known_traps, int *direction) {
  int count = 0;
  for (int d = 1; d <= 9; d++) {
    // Direction 5 is the middle of the keypad, the player's own grid, so a chest underfoot is not
    // counted.
    if (d == 5) continue;
    const int y = player->row + keypad_dy[d], x = player->col + keypad_dx[d];
    if (!grid_in_bounds(y, x)) continue;
    for (object_record *o = first_object_at_grid(y, x); o; o = next_object_in_pile(o)) {
      if (o->tval != TVAL_CHEST) continue;
      // Without known_traps a disarmed chest (negative pval) still counts, since it can be opened;
      // with it, the trap must be known, armed and have a nonzero row.
      if (known_traps ? (!chest_trap_known(o) || o->pval <= 0 || !chest_trap_bits(o->pval)) : o->pval == 0) continue;
      // Each match overwrites the direction, so it names a single chest only when the count is 1.
      // It is left untouched when nothing is found, and two chests in one pile count as 2.
      count++;
      *direction = d;
    }
  }
  return count;
}

bool open_chest(int index, int row, int col) {
  object_record *o = chest(index);
  if (o->pval > 0) {
    // j is the percent chance to pick the lock, never below 2. Skill 60 against pval 25 gives 35,
    // so draws 0 to 34 succeed and 35 to 99 fail.
    const int j = std::max(2, disarm_skill_with_handicaps() - o->pval);
    if (random_below(100) >= j) {
      if (is_option_on(OPT_FLUSH_FAILURE)) request_key_flush();
      print_message_with_sound(MSG_LOCKPICK_FAIL, "鍵をはずせなかった。");
      return true;
    }
    print_message("鍵をはずした。");
    gain_experience(1);
  }
  // The trap must go off before the contents drop: an explosion sets pval to 0, which makes
  // drop_chest_contents return at once, so the contents are lost. A disarmed chest passes through
  // here without effect.
  trigger_chest_trap(index, row, col);
  drop_chest_contents(index, row, col);
  // Opened chests are squelched: the emptied chest goes (when dropping its contents has not
  // moved it in the object list).
  const object_record *emptied = object_for_item(-index);
  if (squelch_level[QUALITY_OPEN_CHESTS] == SQUELCH_OPENED_CHESTS && emptied && emptied->tval == TVAL_CHEST &&
      emptied->row == row && emptied->col == col) {
    print_message("空になった箱を破壊した。");
    delete_object_by_index(index);
  }
  return false;
}

void trigger_chest_trap(int index, int row, int col) {
  object_record *o = chest(index);
  if (o->pval < 1) return;
  // The bits are tested one by one, so a single chest can set off several traps in the order
  // below.
  const int trap = chest_trap_bits(o->pval);
  if (trap & CHEST_TRAP_LOSE_STR) {
    print_message("仕掛けられていた小さな針に刺されてしまった！");
    damage_player(roll_dice(1, 4), "毒針");
    drain_player_stat(STAT_STR);
  }
  if (trap & CHEST_TRAP_LOSE_CON) {
    print_message("仕掛けられていた小さな針に刺されてしまった！");
    damage_player(roll_dice(1, 4), "毒針");
    drain_player_stat(STAT_CON);
  }
  if (trap & CHEST_TRAP_POISON) {
    print_message("突如吹き出した緑色のガスに包み込まれた！");
    // Any one of the three protections stops the poison. Otherwise 11 to 30 turns are added to
    // those already running.
    if (!player->resist_poison && !player->poison_resist_turns && !player->immune_poison)
      set_poisoned_turns(player->poisoned_turns + 11 + random_below(20));
  }
  if (trap & CHEST_TRAP_PARALYZE) {
    print_message("突如吹き出した黄色いガスに包み込まれた！");
    if (!player->free_action) set_paralyzed_turns(player->paralyzed_turns + 11 + random_below(20));
  }
  if (trap & CHEST_TRAP_SUMMON) {
    print_message("突如吹き出した煙に包み込まれた！");
    // Three to five summoning attempts, made around the chest's grid and not the player's.
    const int count = 3 + random_below(3);
    const int depth = level_number_to_depth(player->level_number);
    for (int i = 0; i < count; i++) summon_monster_near(row, col, depth, 0);
  }
  if (trap & CHEST_TRAP_EXPLODE) {
    print_message("突然、箱が爆発した！");
    print_message("箱の中の物はすべて粉々に砕け散った！");
    // Emptying the chest here is what destroys the contents, because a pval of 0 marks it as
    // having nothing to drop.
    o->pval = 0;
    o->extra_type = 0;
    damage_player(roll_dice(5, 8), "爆発する箱");
  }
}

void drop_chest_contents(int index, int row, int col) {
  object_record *o = chest(index);
  if (o->pval == 0) return;
  const bool large = o->sval >= SVAL_LARGE_CHEST;
  // Small chests give 3 to 5 items and large ones 5 to 7. The rich chest also counts as large, so
  // its extra 1 to 3 bring it to 6 to 10.
  int count = large ? 5 + random_below(3) : 3 + random_below(3);
  if (o->sval == SVAL_RICH_CHEST) count += 1 + random_below(3);

  // Level and context are globals read by object generation, so they are saved here and must be
  // put back after the loop; an early return in between would leave chest settings in force.
  const int16_t saved_level = object_generation_level;
  const uint8_t saved_context = object_generation_context;
  // The absolute value lets a disarmed chest, whose pval is negative, keep its full level.
  const int level = std::max(1, std::abs(static_cast<int>(o->pval)));
  object_generation_level = static_cast<int16_t>(level);
  object_generation_context = GENERATION_FOR_CHEST;
  const int bonus = large ? level / 4 : 0;
  // Caps the highest roll at 100. A large chest of level 40 has bonus 10 and range 40, so it rolls
  // 11 to 50; at level 90 the bonus is 22 and the range shrinks to 78, giving 23 to 100.
  const int range = level + bonus > 100 ? 100 - bonus : level;
  const int drop_kind = o->extra_type;
  // A drop kind below 1 yields no items, yet the chest is still marked empty afterwards.
  for (int i = 0; i < count && drop_kind >= DROP_KIND_GOLD; i++) {
    const int roll = bonus + 1 + random_below(range);
    object_record item{};
    if (make_chest_item(&item, drop_kind, roll)) drop_object_nearby(&item, -1, row, col);
  }
  object_generation_level = saved_level;
  object_generation_context = saved_context;

  // The chest is looked up again because dropping items can move it in the object list.
  o = chest(index);
  o->pval = 0;
  o->extra_type = 0;
  mark_object_known(o);
}

bool disarm_chest(int row, int col, int index) {
  object_record *o = chest(index);
  // This test comes first so that the replies below reveal nothing about a chest whose trap has
  // not been noticed.
  if (!chest_trap_known(o)) {
    print_message("トラップが見あたらない。");
    return false;
  }
  if (o->pval <= 0 || !chest_trap_bits(o->pval)) {
    print_message("箱にはトラップが仕掛けられていない。");
    return false;
  }
  const int skill = disarm_skill_with_handicaps();
  const int j = std::max(2, skill - o->pval);
  if (random_below(100) < j) {
    print_message("箱に仕掛けられていたトラップを解除した。");
    gain_experience(o->pval);
    // The sign flip disarms the chest and also unlocks it, while its size still sets the level of
    // the contents: 25 becomes -25. Experience is granted first, while pval is positive.
    o->pval = static_cast<int16_t>(-o->pval);
    return false;
  }
  // A failed attempt is harmless when a roll of 1 to skill exceeds 5. With skill 50, 45 failures
  // in 50 just allow another try and 5 set off the trap; with skill 5 or less every failure does.
  if (skill > 5 && 1 + random_below(skill) > 5) {
    if (is_option_on(OPT_FLUSH_FAILURE)) request_key_flush();
    print_message("箱のトラップ解除に失敗した。");
    return true;
  }
  print_message("トラップを作動させてしまった！");
  trigger_chest_trap(index, row, col);
  return false;
}

int discover_chest_traps(int row, int col) {
  int found = 0;
  for (object_record *o = first_object_at_grid(row, col); o; o = next_object_in_pile(o)) {
    // Disarmed, trapless and already known chests are passed over, so repeating the search on the
    // same grid does not count them again.
    if (o->tval != TVAL_CHEST || o->pval <= 0 || !chest_trap_bits(o->pval) || object_is_known(o)) continue;
    mark_object_known(o);
    found++;
  }
  return found;
}
