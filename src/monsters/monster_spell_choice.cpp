// The spell choice of a monster.
#include "monsters/monster_spell_choice.h"

#include <algorithm>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "dungeon/generate.h"
#include "dungeon/grid.h"
#include "dungeon/projection_path.h"
#include "interface/prompts.h"
#include "monsters/monster.h"
#include "monsters/monster_spell_tables.h"
#include "monsters/place_monster.h"
#include "player/options.h"
#include "player/player.h"
#include "support/random.h"

namespace {

// Picks the spell a monster casts at the player and the grid it is aimed at, with 0 standing for
// no spell. choose_monster_spell copies the race's spell words into a spell_set and strikes out
// what the level, the line of fire, the mana and the situation forbid. What is left is either
// drawn blindly or rated with the weights from spell_weights, lowered by
// estimate_player_resistance. That estimate reads the monster's learned_defences, so
// learn_all_player_defences has to run before the rating when the monster is to know everything.
constexpr int THEMED_LEVEL_FEELING = 11;
constexpr int CAST_RANGE = 20;

// Spell sets as the four words (spell words 4-7).
struct spell_set {
  // Same order as the race's spell_flags: RF4 bits in w[0], RF5 in w[1], RF6 in w[2] and RF7 in
  // w[3].
  uint32_t w[4];
};

constexpr spell_set balls = {{0, RF5_BALL_ACID | RF5_BALL_ELEC | RF5_BALL_FIRE | RF5_BALL_COLD | RF5_BALL_POIS |
                                     RF5_BALL_LITE | RF5_BALL_DARK | RF5_BALL_CONFU | RF5_BALL_SOUND | RF5_BALL_SHARD |
                                     RF5_BALL_STORM | RF5_BALL_NETHR | RF5_BALL_CHAOS | RF5_BALL_MANA | RF5_BALL_WATER |
                                     RF5_HOLY_ORB,
                              0, 0}};
// What survives when the player is out of reach or beyond CAST_RANGE; balls stay because they can
// be aimed at a grid beside the player.
constexpr spell_set far_spells = {{0, balls.w[1], RF6_ADD_MANA | RF6_HEAL | RF6_CURE | RF6_TELE_SELF_TO, 0}};
// Struck out when projection_reaches gives 1 rather than 2, while balls and breaths stay.
constexpr spell_set missiles_and_bolts = {
    {RF4_BOULDER | RF4_SHOT | RF4_ARROW | RF4_BOLT | RF4_MISSL | RF4_PMISSL,
     RF5_BOLT_ACID | RF5_BOLT_ELEC | RF5_BOLT_FIRE | RF5_BOLT_COLD | RF5_BOLT_POIS | RF5_BOLT_PLAS | RF5_BOLT_ICE |
         RF5_BOLT_WATER | RF5_BOLT_NETHR | RF5_BOLT_MANA,
     0, 0}};
// RF7 bits only, so this mask may be applied to w[3] and to no other word.
constexpr uint32_t summons = RF7_S_KIN | RF7_S_MONSTER | RF7_S_MONSTERS | RF7_S_ANT | RF7_S_SPIDER | RF7_S_HOUND |
                             RF7_S_ANIMAL | RF7_S_HYDRA | RF7_S_THIEF | RF7_S_TROLL_TRIO | RF7_S_AINU | RF7_S_DRAGON |
                             RF7_S_HI_DRAGON | RF7_S_DEMON | RF7_S_HI_DEMON | RF7_S_UNIQUE | RF7_S_HI_UNIQUE |
                             RF7_S_UNDEAD | RF7_S_HI_UNDEAD | RF7_S_WRAITH;

// Spell numbers run on through the four words, 32 to a word: MONSTER_SPELL_FIRST + 37 lies in word
// 1, bit 5.
int word_of(int spell) { return (spell - MONSTER_SPELL_FIRST) / 32; }
uint32_t bit_of(int spell) { return 1u << ((spell - MONSTER_SPELL_FIRST) % 32); }
bool has(const spell_set &s, int spell) { return (s.w[word_of(spell)] & bit_of(spell)) != 0; }
void remove(spell_set &s, int spell) { s.w[word_of(spell)] &= ~bit_of(spell); }
void keep_only(spell_set &s, const spell_set &kept) {
  for (int i = 0; i < 4; i++) s.w[i] &= kept.w[i];
}
void remove_all(spell_set &s, const spell_set &gone) {
  for (int i = 0; i < 4; i++) s.w[i] &= ~gone.w[i];
}
bool empty(const spell_set &s) { return !(s.w[0] | s.w[1] | s.w[2] | s.w[3]); }
bool any_ball(const spell_set &s) { return (s.w[1] & balls.w[1]) != 0; }
// A range test, so the breaths must keep consecutive numbers from MS_BRTH_ACID to MS_BRTH_MANA.
bool is_breath(int spell) { return spell >= MS_BRTH_ACID && spell <= MS_BRTH_MANA; }

// The player's neighbours in the order the ball aiming tries them: S, N, E, W, SE, SW, NE, NW.
constexpr int aim_dy[8] = {1, -1, 0, 0, 1, 1, -1, -1};
// Read in step with aim_dy; the order matters because the first grid with a reach of 2 wins.
constexpr int aim_dx[8] = {0, 0, 1, -1, 1, -1, 1, -1};

// A grid next to the player that a ball from the monster reaches; false when none.
bool find_ball_target_near_player(const monster_record &monster, int *ty, int *tx) {
  // A reach of 2 ends the search at once, even after a fallback was stored. A reach of 1 is a
  // fallback, and only if an ally of the caster stands on that grid. Each later fallback replaces
  // the earlier one half the time, so three of them end up with chances of 1/4, 1/4 and 1/2.
  bool found = false;
  for (int d = 0; d < 8; d++) {
    const int y = player->row + aim_dy[d], x = player->col + aim_dx[d];
    if (!grid_in_bounds(y, x)) continue;
    const int h = projection_reaches(monster.row, monster.col, y, x, pf_note_monsters);
    if (h == 2) {
      *ty = y;
      *tx = x;
      return true;
    }
    if (h == 1 && monsters_are_allies(monster.row, monster.col, y, x) && (!found || random_below(2) == 0)) {
      *ty = y;
      *tx = x;
      found = true;
    }
  }
  // found is tested first because the outputs are not written when no grid qualified.
  return found && *ty + *tx > 0;
}

int mana_cost(int spell) { return spell_info(spell).mana; }

// The state rule of the estimates: what the monster makes of a state it can see.
int state_rule(bool s100, bool s75, bool state_now) {
  // Full saving skill outranks the rest. A state already running adds 50 to the estimate: 0
  // becomes 50, and 30 becomes 80.
  if (s100) return 100;
  if (state_now) return s75 ? 80 : 50;
  return s75 ? 30 : 0;
}

// An element's estimate from immunity and the two resistances.
int element_estimate(uint32_t learned, uint32_t immune, uint32_t temporary, uint32_t permanent, int both, int one,
                     int immunity = 100) {
  // Immunity hides the resistances, so they are not added to it.
  if (learned & immune) return immunity;
  const bool t = learned & temporary, p = learned & permanent;
  if (t && p) return both;
  if (t || p) return one;
  return 0;
}

}  // namespace

int pick_random_monster_spell(const uint32_t words[4], bool pick) {
  // Collects the set spells and draws one with equal chances; an empty set, or pick being false,
  // gives 0. The array must hold every number from MONSTER_SPELL_FIRST to MONSTER_SPELL_LAST.
  int spells[MONSTER_SPELL_COUNT];
  int count = 0;
  for (int s = MONSTER_SPELL_FIRST; s <= MONSTER_SPELL_LAST; s++)
    if (words[word_of(s)] & bit_of(s)) spells[count++] = s;
  if (count == 0 || !pick) return 0;
  return spells[random_below(count)];
}

bool monsters_are_allies(int y1, int x1, int y2, int x2) {
  if (!grid_in_bounds(y1, x1) || !grid_in_bounds(y2, x2)) return false;
  const monster_record *a = live_monster(grid_monster[y1][x1]);
  const monster_record *b = live_monster(grid_monster[y2][x2]);
  if (!a || !b) return false;
  const monster_race &ra = monster_race_array[a->race], &rb = monster_race_array[b->race];
  // Sharing the display character is enough; otherwise both races must have the same one of the
  // three kinds below, so an evil demon and a dragon that is not evil are no allies.
  if (ra.default_char == rb.default_char) return true;
  for (uint32_t kind : {RF3_EVIL, RF3_DRAGON, RF3_DEMON})
    if ((ra.flags[2] & kind) && (rb.flags[2] & kind)) return true;
  return false;
}

int count_free_grids_near(int y, int x) {
  int count = 0;
  for (int ny = y - 2; ny <= y + 2; ny++) {
    for (int nx = x - 2; nx <= x + 2; nx++) {
      if (!grid_in_bounds(ny, nx) || grid_distance(y, x, ny, nx) > 2) continue;
      const int code = grid_terrain[ny][nx];
      // Grids holding a monster are skipped, so the caster's own grid does not count as free.
      if (code == TERRAIN_GLYPH || (grid_info[ny][nx] & GRID_WALL) || grid_monster[ny][nx] != 0) continue;
      if (code >= TERRAIN_MONSTER_TRAP_FIRST && code <= TERRAIN_MONSTER_TRAP_LAST) continue;
      if (!line_of_sight_clear(y, x, ny, nx)) continue;
      count++;
    }
  }
  return count;
}

// Copies the player's present defences into the monster's memory. Bits are only added here, so a
// temporary resistance that has run out is not forgotten by calling this again. A saving skill of
// 100 sets both save bits, which is why the estimates test DEFENCE_SAVE_100 first.
void learn_all_player_defences(int m) {
  monster_record *monster = live_monster(m);
  if (!monster) return;
  const player_record &p = *player;
  struct bit_source {
    uint32_t bit;
    bool has;
  } sources[] = {
      {DEFENCE_TEMP_ACID, p.acid_resist_turns != 0}, {DEFENCE_TEMP_ELEC, p.electricity_resist_turns != 0},
      {DEFENCE_TEMP_FIRE, p.fire_resist_turns != 0}, {DEFENCE_TEMP_COLD, p.cold_resist_turns != 0},
      {DEFENCE_TEMP_POIS, p.poison_resist_turns != 0}, {DEFENCE_SAVE_75, p.skill_save > 74},
      {DEFENCE_SAVE_100, p.skill_save >= 100}, {DEFENCE_FREE_ACTION, p.free_action != 0},
      {DEFENCE_NO_MANA, p.max_mana == 0}, {DEFENCE_IMMUNE_ACID, p.immune_acid != 0},
      {DEFENCE_IMMUNE_ELEC, p.immune_electricity != 0}, {DEFENCE_IMMUNE_FIRE, p.immune_fire != 0},
      {DEFENCE_IMMUNE_COLD, p.immune_cold != 0}, {DEFENCE_IMMUNE_POIS, p.immune_poison != 0},
      {DEFENCE_RESIST_ACID, p.resist_acid != 0}, {DEFENCE_RESIST_ELEC, p.resist_electricity != 0},
      {DEFENCE_RESIST_FIRE, p.resist_fire != 0}, {DEFENCE_RESIST_COLD, p.resist_cold != 0},
      {DEFENCE_RESIST_POIS, p.resist_poison != 0}, {DEFENCE_RESIST_FEAR, p.resist_fear != 0},
      {DEFENCE_RESIST_LIGHT, p.resist_light != 0}, {DEFENCE_RESIST_DARK, p.resist_dark != 0},
      {DEFENCE_RESIST_BLIND, p.resist_blindness != 0}, {DEFENCE_RESIST_CONFUSION, p.resist_confusion != 0},
      {DEFENCE_RESIST_SOUND, p.resist_sound != 0}, {DEFENCE_RESIST_SHARDS, p.resist_shards != 0},
      {DEFENCE_RESIST_NEXUS, p.resist_nexus != 0}, {DEFENCE_RESIST_NETHER, p.resist_nether != 0},
      {DEFENCE_RESIST_CHAOS, p.resist_chaos != 0}, {DEFENCE_RESIST_DISENCHANT, p.resist_disenchantment != 0},
  };
  for (const bit_source &s : sources)
    if (s.has) monster->learned_defences |= s.bit;
}

// The percentage by which the rating of a spell is cut: 0 leaves it whole, 100 reduces it to
// nothing. The kind is the defence column of the spell's weight row, and unlisted kinds give 0.
int estimate_player_resistance(int m, int kind) {
  const monster_record *monster = live_monster(m);
  // With nothing learned the answer is 0, even for states such as blindness that are read from the
  // player directly.
  if (!monster || !monster->learned_defences) return 0;
  const uint32_t l = monster->learned_defences;
  const bool s100 = l & DEFENCE_SAVE_100, s75 = l & DEFENCE_SAVE_75;
  // Given several bits, it is true as soon as one of them is learned.
  auto knows = [l](uint32_t bit) { return (l & bit) != 0; };
  switch (kind) {
    case 14:
      if (knows(DEFENCE_FREE_ACTION) || s100) return 100;
      if (player->paralyzed_turns) return 80;
      // Full saving skill was dealt with above, hence the false; a slowed player gives 80 with the
      // 75 save bit and 50 without.
      return state_rule(false, s75, player->slow_turns != 0);
    case 15: return knows(DEFENCE_NO_MANA) ? 100 : 0;
    case 16: return element_estimate(l, DEFENCE_IMMUNE_ACID, DEFENCE_TEMP_ACID, DEFENCE_RESIST_ACID, 70, 40);
    case 17: return element_estimate(l, DEFENCE_IMMUNE_ELEC, DEFENCE_TEMP_ELEC, DEFENCE_RESIST_ELEC, 70, 40);
    case 18: return element_estimate(l, DEFENCE_IMMUNE_FIRE, DEFENCE_TEMP_FIRE, DEFENCE_RESIST_FIRE, 70, 40);
    case 19: return element_estimate(l, DEFENCE_IMMUNE_COLD, DEFENCE_TEMP_COLD, DEFENCE_RESIST_COLD, 70, 40);
    case 20: return element_estimate(l, DEFENCE_IMMUNE_POIS, DEFENCE_TEMP_POIS, DEFENCE_RESIST_POIS, 80, 55);
    case 21: return knows(DEFENCE_RESIST_FEAR) ? 100 : state_rule(s100, s75, player->afraid_turns != 0);
    case 22: return knows(DEFENCE_RESIST_LIGHT) ? 30 : 0;
    case 23: return knows(DEFENCE_RESIST_DARK) ? 30 : 0;
    case 25: return knows(DEFENCE_RESIST_CONFUSION) ? 30 : 0;
    case 27: return knows(DEFENCE_RESIST_SHARDS) ? 30 : 0;
    case 28: return knows(DEFENCE_RESIST_NEXUS) ? 30 : 0;
    case 29: return knows(DEFENCE_RESIST_NETHER) ? 30 : 0;
    case 31: return knows(DEFENCE_RESIST_DISENCHANT) ? 30 : 0;
    case 26:
      // A good save makes confusion resistance irrelevant here and cuts the share of sound from 30
      // to 5; without one the two add up to 40 at most.
      if (!s100 && !s75)
        return (knows(DEFENCE_RESIST_CONFUSION) ? 10 : 0) + (knows(DEFENCE_RESIST_SOUND) ? 30 : 0);
      return knows(DEFENCE_RESIST_SOUND) ? 5 : 0;
    case 30:
      if (knows(DEFENCE_RESIST_CHAOS)) return 30;
      // Nether counts only while confusion resistance is unknown; once that is known,
      // disenchantment decides instead.
      if (!knows(DEFENCE_RESIST_CONFUSION)) return knows(DEFENCE_RESIST_NETHER) ? 10 : 0;
      return knows(DEFENCE_RESIST_DISENCHANT) ? 30 : 0;
    case 39: return s100 ? 100 : s75 ? 30 : 0;
    case 41: return knows(DEFENCE_TEMP_POIS | DEFENCE_RESIST_POIS) ? 10 : 0;
    case 42:
      // Immunity is 90 here rather than 100, so that with sound and shards the sum stops at
      // exactly 100 and the rating cannot change sign.
      return element_estimate(l, DEFENCE_IMMUNE_COLD, DEFENCE_TEMP_COLD, DEFENCE_RESIST_COLD, 60, 30, 90) +
             (knows(DEFENCE_RESIST_SOUND) ? 5 : 0) + (knows(DEFENCE_RESIST_SHARDS) ? 5 : 0);
    case 43: return knows(DEFENCE_RESIST_SHARDS) ? 15 : 0;
    case 44: return knows(DEFENCE_RESIST_SOUND) ? 5 : 0;
    case 45:
      return element_estimate(l, DEFENCE_IMMUNE_ELEC, DEFENCE_TEMP_ELEC, DEFENCE_RESIST_ELEC, 10, 5, 15) +
             (knows(DEFENCE_IMMUNE_COLD | DEFENCE_TEMP_COLD | DEFENCE_RESIST_COLD) ? 5 : 0) +
             (knows(DEFENCE_IMMUNE_ACID | DEFENCE_TEMP_ACID | DEFENCE_RESIST_ACID) ? 5 : 0) +
             (knows(DEFENCE_RESIST_CONFUSION) ? 10 : 0);
    case 46: return (knows(DEFENCE_RESIST_CONFUSION) ? 10 : 0) + (knows(DEFENCE_RESIST_SOUND) ? 5 : 0);
    case 47: return knows(DEFENCE_RESIST_NEXUS) ? 100 : s100 ? 100 : s75 ? 30 : 0;
    case 48: return knows(DEFENCE_RESIST_BLIND) ? 100 : state_rule(s100, s75, player->blind_turns != 0);
    case 49: return knows(DEFENCE_RESIST_CONFUSION) ? 100 : state_rule(s100, s75, player->confused_turns != 0);
    case 50: return (knows(DEFENCE_RESIST_DARK) ? 25 : 0) + (s100 ? 25 : s75 ? 15 : 0);
    default: return 0;
  }
}

// Returns the spell number, or 0 for none. The target starts as the player's grid and moves only
// when a ball is aimed beside the player; it may have moved even when 0 is returned, so it has
// meaning only together with a spell. If the monster is not live, ty and tx are left unwritten.
int choose_monster_spell(int m, int *ty, int *tx) {
  monster_record *monster = live_monster(m);
  if (!monster) return 0;
  const monster_race &race = monster_race_array[monster->race];
  const bool smart = (race.flags[1] & RF2_SMART) != 0;
  const bool stupid = (race.flags[1] & RF2_STUPID) != 0;
  // A working copy; striking spells out here leaves the race itself unchanged.
  spell_set spells{{race.spell_flags[0], race.spell_flags[1], race.spell_flags[2], race.spell_flags[3]}};
  *ty = player->row;
  *tx = player->col;

  // 1. No level teleport and no summons on a themed level.
  if (level_feeling >= THEMED_LEVEL_FEELING) {
    remove(spells, MS_TELE_LEVEL);
    spells.w[3] &= ~summons;
  }

  // 2. The line of fire.
  const int distance = monster->distance;
  const int reach = projection_reaches(monster->row, monster->col, player->row, player->col, pf_note_monsters);
  if (reach == 0) {
    // Smart races may always try to aim around a corner; others need the alerted state and must
    // not be stupid.
    const bool may_aim = distance <= CAST_RANGE && any_ball(spells) &&
                         (smart || ((monster->state & MONSTER_STATE_ALERTED_CASTER) && !stupid));
    int y = 0, x = 0;
    if (may_aim && find_ball_target_near_player(*monster, &y, &x)) {
      *ty = y;
      *tx = x;
    } else {
      // Without a grid to aim at, the target is still the unreachable player, so balls must go
      // before far_spells is applied, which would let them through.
      remove_all(spells, balls);
    }
    // Out of the line of fire, three turns in four pass without a spell.
    if (random_below(4) != 0) return 0;
    keep_only(spells, far_spells);
  } else if (distance > CAST_RANGE) {
    keep_only(spells, far_spells);
  } else if (reach == 1) {
    remove_all(spells, missiles_and_bolts);
  }
  if (empty(spells)) return 0;

  // 3. Mana.
  int mana = monster->mana;
  // One draw scales the mana by 4/6, 5/6 or 6/6 for all spells: 60 counts as 40, 50 or 60. Only
  // this local budget shrinks; the later steps compare the real mana.
  if (smart) mana = mana * (random_below(3) + 4) / 6;
  for (int s = MONSTER_SPELL_FIRST; s <= MONSTER_SPELL_LAST; s++)
    if (has(spells, s) && mana_cost(s) > mana) remove(spells, s);

  // 4. The lash reaches two or three grids.
  if (distance != 2 && distance != 3) remove(spells, MS_LASH);

  // 5. A stupid race casts anything it can.
  if (empty(spells)) return 0;
  // Leaves before the situation is weighed, so a stupid monster may well heal at full health. Lack
  // of mana has already been accounted for.
  if (stupid) return pick_random_monster_spell(spells.w, true);

  // 6. What the situation rules out.
  if (monster->mana >= race.max_mana) remove(spells, MS_ADD_MANA);
  if (monster->hp >= monster->max_hp) remove(spells, MS_HEAL);
  if (monster->haste_turns > 10) remove(spells, MS_HASTE);
  if (!monster->stun && !monster->fear && !monster->slow_turns) remove(spells, MS_CURE);
  // Kept only for a monster that is too far off or cannot reach the player, and not for one whose
  // min_range is above 5, which wants distance.
  if ((distance <= monster->preferred_range && reach > 0 && distance <= CAST_RANGE) || monster->min_range > 5)
    remove(spells, MS_TELE_SELF_TO);
  if (distance == 1 && random_below(3) != 0) remove(spells, MS_TELE_TO);
  if (empty(spells)) return 0;

  // 7. Now and then any spell at all.
  if (random_below(smart ? 10 : 5) == 0) return pick_random_monster_spell(spells.w, true);

  // 8. The factors of the rating.
  const int hp = monster->hp, max_hp = std::max<int>(monster->max_hp, 1);
  int hurt = 0;
  // Tested from the narrowest band outwards. With 200 maximum hit points: below 25 gives 5, below
  // 40 gives 3, below 50 gives 2 and below 100 gives 1.
  if (hp < max_hp / 8) {
    hurt = 5;
  } else if (hp < max_hp / 5) {
    hurt = 3;
  } else if (hp < max_hp / 4) {
    hurt = 2;
  } else if (hp < max_hp / 2) {
    hurt = 1;
  }
  int lack = 0;
  if (monster->mana < race.max_mana / 4) {
    lack = 2;
  } else if (monster->mana < race.max_mana / 2) {
    lack = 1;
  } else {
    // At half mana or more, restoring it is not considered at all.
    remove(spells, MS_ADD_MANA);
  }
  // A fleeing monster wants to escape even when unhurt; another counts one step less than its
  // wounds, so hurt 5 gives 4.
  const int escape = monster->min_range == MONSTER_RANGE_FLEE ? std::max(hurt, 1) : std::max(hurt - 1, 0);
  int close = 0;
  if (distance < monster->preferred_range) close = 1;
  // With min_range 8, preferred_range above 2 and distance 2, this adds 7 / 2 = 3 to the 1 from
  // above, and the cap brings 4 down to 3.
  if (distance < monster->min_range) close += (monster->min_range - distance + 1) / 2;
  close = std::min(close, 3);
  const int free = count_free_grids_near(monster->row, monster->col);
  const int room = free >= 11 ? 3 : free >= 4 ? 2 : free >= 1 ? 1 : 0;
  // Summoned monsters need a free grid near the caster.
  if (room == 0) spells.w[3] &= ~summons;
  if (empty(spells)) return 0;

  // 9. What a cheat or a ghost knows.
  if (is_option_on(OPT_SMART_CHEAT) || (race.flags[1] & RF2_PLAYER_GHOST)) learn_all_player_defences(m);

  // 10. The rating.
  int best = 0, best_score = 0;
  for (int s = MONSTER_SPELL_FIRST; s <= MONSTER_SPELL_LAST; s++) {
    if (!has(spells, s)) continue;
    const monster_spell_weight_row &w = spell_weights(s);
    int rating = w.base;
    // Breaths weaken with the caster's wounds: 5000 of 10000 hit points halve the base. Both sides
    // are raised to at least 2000, so a monster with a maximum of 2000 or less loses nothing. Only
    // the base is scaled, as the situation is added afterwards.
    if (is_breath(s)) rating = std::max(hp, 2000) * rating / std::max(max_hp, 2000);
    rating += w.room * room + w.hurt * hurt + w.mana * lack + w.escape * escape + w.close * close;
    // A rating of 40 against an estimate of 30 becomes 70 * 40 / 100 = 28.
    if (w.defence) rating = (100 - estimate_player_resistance(m, w.defence)) * rating / 100;
    // The factor is 16 to 115 for smart races and 12 to 61 for others, so a lower rating can still
    // win: 28 scores from 22 to 161 for a smart caster.
    const int n = smart ? random_below(100) + 16 : random_below(50) + 12;
    const int score = rating * n / 20;
    // A score must be above 0 to become the first best, so spells rated at nothing or below are
    // never chosen. A tie replaces the holder half the time.
    if (score > best_score || (score == best_score && best && random_below(2) == 0)) {
      best = s;
      best_score = score;
    }
  }

  // 11. The winner.
  if (player->wizard && best) print_message_format("呪文レート: %i.", best_score);
  return best_score > 0 ? best : 0;
}
