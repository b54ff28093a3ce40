// The power rating of an artifact record and the bow multipliers it uses.
#include <cstdlib>
#include <initializer_list>

#include "data/flag_names.h"
#include "data/object_records.h"
#include "interface/prompts.h"
#include "objects/artifact_engine.h"
#include "objects/object.h"

namespace {

int sign(int x) { return (x > 0) - (x < 0); }

// Extra weight of the stat sum of a pval (index 0-24).
constexpr int stat_sum_bonus[25] = {0, 0, 0, 0, 0, 1, 2, 3, 4, 6, 8, 10, 12, 15, 18, 21, 24, 28, 32, 37, 42, 48, 55, 65, 75};

// The word index must match the flag's prefix: 0 holds the TR1 flags, 1 the TR2 flags and 2 the
// TR3 flags. A mismatched pair compiles and tests an unrelated bit.
bool has(const artifact_record *a, int word, uint32_t bits) { return (a->flags[word] & bits) != 0; }

// The average damage of one blow with the slays and brands, times the blows.
int melee_estimate(const artifact_record *a) {
  // The product is formed before the halving, so only the final half is lost: 3d6 gives 3 * 7 / 2
  // = 10.
  int average = a->dice_count * (a->dice_sides + 1) / 2;
  uint32_t f = a->flags[0];
  int t = 0;
  for (uint32_t slay : {TR1_SLAY_ANIMAL, TR1_SLAY_UNDEAD, TR1_SLAY_DEMON, TR1_SLAY_ORC, TR1_SLAY_TROLL, TR1_SLAY_GIANT,
                        TR1_SLAY_DRAGON})
    if (f & slay) t += 2;
  if (f & TR1_SLAY_EVIL) t += 3;
  for (uint32_t kill : {TR1_KILL_DRAGON, TR1_KILL_DEMON, TR1_KILL_UNDEAD, TR1_BRAND_ACID, TR1_BRAND_ELEC, TR1_BRAND_FIRE,
                        TR1_BRAND_COLD})
    if (f & kill) t += 4;
  if (f & TR1_BRAND_POIS) t += 3;
  // t counts tenths of the average. With an average of 10, slay evil (3) and a fire brand (4) give
  // 10 + 10 * 7 / 10 = 17.
  int estimate = average + average * t / 10;
  if (f & TR1_BLOWS) estimate *= a->pval;
  return estimate;
}

// The to-damage and to-hit terms shared by launchers and weapons.
int bonus_terms(const artifact_record *a) {
  int D = a->to_d, H = a->to_h;
  // Damage below 9, penalties included, still counts as 9. Each point from 16 to 25 is worth three
  // and each one above 25 is worth five, so 20 gives 30 and 30 gives 70.
  int r = D >= 9 ? D : 9;
  if (D > 15) r += 2 * D - 30;
  if (D > 25) r += 2 * D - 50;
  r += sign(H) * (std::abs(H) / 3);
  if (H > 15) r += 2 * H - 30;
  if (H > 25) r += 2 * H - 50;
  return r;
}

// Reads the shared working tables, so the record's base kind must be current before it is rated; a
// kind of 0 or less turns the comparison off.
bool lighter_than_base_kind(const artifact_record *a) {
  int kind = artifact_tables.base_kind;
  return kind > 0 && a->weight < object_kind_array[kind].weight;
}

// Step 1 of the rating: the part that depends on what the item is. Sets forbidden when a
// combination is refused.
int rate_by_tval(const artifact_record *a, bool *forbidden) {
  int P = a->pval, H = a->to_h, D = a->to_d;
  int r = 0;
  switch (a->tval) {
    // The bonuses are scaled by the multiplier and the shots, then quartered. For sval 12 with
    // to-damage 10 and to-hit 9: 10 + 3 + 12 = 25, doubled to 50, plus 3 is 53, and a quarter of
    // that is 13.
    case TVAL_BOW: {
      r = bonus_terms(a);
      if (a->sval == 2) r += 11;
      else if (a->sval == 12 || a->sval == 13 || a->sval == 23 || a->sval == 24) r += 12;
      int m = bow_multiplier(a->sval);
      if (has(a, 0, TR1_MIGHT)) {
        // Extra might is accepted only with a pval of 0 to 3. The caller discards no partial sum
        // but adds the forbidden rating to it.
        if (P > 3 || P < 0) {
          *forbidden = true;
          return r;
        }
        m += P;
      }
      r = m * r;
      if (has(a, 0, TR1_SHOTS)) {
        if (P > 3 || P < 0) {
          *forbidden = true;
          return r;
        }
        if (P > 0) r *= P + 1;
      }
      // To-hit enters a second time here, after the scaling, so neither multiplier nor shots
      // enlarge this share.
      r += sign(H) * (std::abs(H) / 3);
      r = sign(r) * (std::abs(r) / 4);
      if (lighter_than_base_kind(a)) r += 1;
      return r;
    }
    case TVAL_DIGGER: case TVAL_HAFTED: case TVAL_POLEARM: case TVAL_SWORD:
      r = melee_estimate(a) + bonus_terms(a);
      if (has(a, 2, TR3_THROWING)) {
        int dice = (a->dice_sides + 1) * a->dice_count;
        // Throwing adds about half the average dice damage, or all of it with perfect balance: 3d6
        // makes 21, giving 5 or 10.
        r += has(a, 2, TR3_PERFECT_BALANCE) ? dice / 2 : dice / 4;
      }
      if (lighter_than_base_kind(a)) r += 1;
      return r;
    case TVAL_BOOTS: case TVAL_GLOVES: case TVAL_HELM: case TVAL_CROWN: case TVAL_SHIELD: case TVAL_CLOAK:
    case TVAL_SOFT_ARMOR: case TVAL_HARD_ARMOR: case TVAL_DRAGON_ARMOR: case TVAL_DRAGON_SHIELD:
      r = sign(a->ac) * (2 * std::abs(a->ac) / 3) + 3 * D + sign(H) * (2 * std::abs(H) / 3);
      if (lighter_than_base_kind(a)) r += 1;
      return r;
    case TVAL_LIGHT:
      return sign(H) * (2 * std::abs(H) / 3) + 5 + 3 * D;
    case TVAL_AMULET: case TVAL_RING:
      return sign(H) * (2 * std::abs(H) / 3) + 3 * D;
    default:
      // Other tvals earn nothing for their type, but the later steps still rate their flags and
      // armor bonus.
      return 0;
  }
}

// Steps 3 and 4: the pval flags. Sets forbidden when the stats add up too far.
int rate_pval_flags(const artifact_record *a, bool *forbidden) {
  int P = a->pval;
  uint32_t f = a->flags[0];
  int r = 0;
  if (P > 0) {
    if (f & TR1_TUNNEL) r += 1;
    if (f & TR1_STR) r += 3 * P;
    if (f & TR1_INT) r += 2 * P;
    if (f & TR1_WIS) r += 2 * P;
    if (f & TR1_DEX) r += 3 * P;
    if (f & TR1_CON) r += 4 * P;
    if (f & TR1_STEALTH) r += P;
    if (f & TR1_SEARCH) r += P / 6;
    // Raising several stats together earns a surcharge through this weighted sum. STR, DEX and CON
    // at pval 4 make 12, which adds 12 to the 40 points already given.
    int index = 0;
    if (f & TR1_STR) index += P;
    if (f & TR1_INT) index += 3 * P / 4;
    if (f & TR1_WIS) index += 3 * P / 4;
    if (f & TR1_DEX) index += P;
    if (f & TR1_CON) index += P;
    if (f & TR1_STEALTH) index += 3 * P / 4;
    if (a->tval == TVAL_BOW) {
      if (f & TR1_MIGHT) index += 5 * P / 2;
      if (f & TR1_SHOTS) index += 3 * P;
    }
    // Must come before the lookup, since the table ends at 24.
    if (index > 24) {
      *forbidden = true;
      return r;
    }
    r += stat_sum_bonus[index];
  } else if (P < 0) {
    if (f & TR1_STR) r += 4 * P;
    if (f & TR1_INT) r += 2 * P;
    if (f & TR1_WIS) r += 2 * P;
    if (f & TR1_DEX) r += 3 * P;
    if (f & TR1_CON) r += 4 * P;
    if (f & TR1_STEALTH) r += P;
  }
  if (f & TR1_CHR) r += P;
  if (f & TR1_INFRA) r += P;
  // Speed grows quadratically above 5: pval 10 gives 100 + 25 = 125. A penalty costs just one
  // point per step.
  if (f & TR1_SPEED) {
    if (P > 0) r += 10 * P;
    if (P > 5) r += (P - 5) * (P - 5);
    if (P < 0) r += P;
  }
  return r;
}

int rate_sustains(uint32_t f2) {
  static const struct { uint32_t bit; int value; } sustains[] = {
      {TR2_SUST_STR, 5}, {TR2_SUST_INT, 2}, {TR2_SUST_WIS, 2}, {TR2_SUST_DEX, 4}, {TR2_SUST_CON, 3}, {TR2_SUST_CHR, 1}};
  int r = 0, n = 0;
  for (const auto &s : sustains)
    if (f2 & s.bit) {
      r += s.value;
      n++;
    }
  // Five sustains earn 2 extra and all six earn 4, so a full set is worth 17 + 4 = 21.
  if (n > 4) r += 2;
  if (n == 6) r += 2;
  return r;
}

// Immunities; a fifth one is forbidden.
int rate_immunities(uint32_t f2, bool *forbidden) {
  static const struct { uint32_t bit; int value; } immunities[] = {
      {TR2_IM_ACID, 17}, {TR2_IM_ELEC, 14}, {TR2_IM_FIRE, 22}, {TR2_IM_COLD, 17}, {TR2_IM_POIS, 12}};
  int r = 0, n = 0;
  for (const auto &i : immunities)
    if (f2 & i.bit) {
      r += i.value;
      // The second, third and fourth immunity each add 15 on top of their own value: acid and fire
      // give 17 + 22 + 15 = 54.
      if (++n > 1 && n <= 4) r += 15;
    }
  if (n == 5) *forbidden = true;
  return r;
}

int rate_abilities(uint32_t f3) {
  static const int values[ARTIFACT_ABILITY_COUNT] = {1, 1, 3, 4, 15, 5, 7, 6};  // SLOW_DIGEST .. HOLD_LIFE
  int r = 0, n = 0;
  for (int i = 0; i < ARTIFACT_ABILITY_COUNT; i++)
    if (f3 & (UINT32_C(1) << i)) {
      r += values[i];
      // The sixth, seventh and eighth ability each bring 5 more.
      if (++n >= 6) r += 5;
    }
  if (f3 & TR3_BLESSED) r += 1;
  // The loop has already given slow digestion one point, so it is worth two in all.
  if (f3 & TR3_SLOW_DIGEST) r += 1;
  return r;
}

int rate_resistances(uint32_t f2) {
  int r = 0;
  if (f2 & TR2_RES_ACID) r += 2;
  if (f2 & TR2_RES_ELEC) r += 3;
  if (f2 & TR2_RES_FIRE) r += 3;
  if (f2 & TR2_RES_COLD) r += 3;
  if ((f2 & TR2_RESISTANCE) == TR2_RESISTANCE) r += 10;

  // Poison is masked out of this test, so its 14 points count only when another bit of the upper
  // half is set too.
  if (!(f2 & 0xFFFF0000u & ~TR2_RES_POIS)) return r;
  static const struct { uint32_t bit; int value; } high[] = {
      {TR2_RES_POIS, 14},  {TR2_RES_LITE, 8},   {TR2_RES_DARK, 8},   {TR2_RES_BLIND, 8},
      {TR2_RES_CONFU, 12}, {TR2_RES_SOUND, 3},  {TR2_RES_SHARD, 4},  {TR2_RES_NEXUS, 7},
      {TR2_RES_NETHR, 10}, {TR2_RES_CHAOS, 10}, {TR2_RES_DISEN, 10}, {TR2_RES_LITE, 8},  // light counts twice
  };
  int count = 0;
  for (const auto &h : high)
    if (f2 & h.bit) {
      r += h.value;
      count++;
    }
  // Each entry beyond the eighth adds 3, so ten entries give 6. Light fills two entries and
  // therefore also counts twice here.
  for (int over : {8, 9, 10, 11})
    if (count > over) r += 3;
  return r;
}

}  // namespace

int bow_multiplier(int sval) {
  switch (sval) {
    case 2: case 12: return 2;
    case 13: case 23: return 3;
    case 24: return 4;
    // A multiplier of 0 cancels the scaled part of a bow's rating unless extra might adds to it.
    default:
      print_message_format("不正な弓のsval(%d)です。", sval);
      return 0;
  }
}

int rate_artifact_power(const artifact_record *a) {
  bool forbidden = false;
  int r = rate_by_tval(a, &forbidden);
  // Stops at once, as the sum is incomplete and the offset alone marks the refusal.
  if (forbidden) return r + ARTIFACT_FORBIDDEN_RATING;

  int A = a->to_a;
  r += sign(A) * (std::abs(A) / 2);
  // Points above 15 count one and a half and those above 25 two and a half: 30 gives 15 + 15 + 5 =
  // 35.
  if (A > 15) r += A - 15;
  if (A > 25) r += A - 25;

  r += rate_pval_flags(a, &forbidden);
  if (forbidden) return r + ARTIFACT_FORBIDDEN_RATING;

  uint32_t f2 = a->flags[1];
  r += rate_sustains(f2);
  r += rate_immunities(f2, &forbidden);
  if (forbidden) return r + ARTIFACT_FORBIDDEN_RATING;
  r += rate_abilities(a->flags[2]);
  r += rate_resistances(f2);
  return r;
}
