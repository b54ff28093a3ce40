// The engine that builds random artifacts: the power rating of an artifact record, the weight
// tables that say which abilities suit which kind of item, the base kind a record is built
// on, the single steps that each add one ability, the weighted draw of a step, the rare super
// abilities, cursing and the removal of flags that others make pointless.
//
// The steps work on one record at a time through the working tables that
// load_ability_weights fills for it; a step whose choices are used up sets its category's
// weight to 0 so that later draws for the record pass it by.
#pragma once

#include <cstdint>

struct artifact_record;

constexpr int ARTIFACT_CATEGORY_COUNT = 17;
constexpr int ARTIFACT_STAT_COUNT = 6;
constexpr int ARTIFACT_ABILITY_COUNT = 8;

// A rating at or above this marks a forbidden combination of powers.
constexpr int ARTIFACT_FORBIDDEN_RATING = 20000;

// The working tables of the record being built, and the kind of its tval and sval.
struct artifact_working_tables {
  int category[ARTIFACT_CATEGORY_COUNT];
  int stat[ARTIFACT_STAT_COUNT];        // STR, INT, WIS, DEX, CON, CHR
  int ability[ARTIFACT_ABILITY_COUNT];  // SLOW_DIGEST ... HOLD_LIFE
  int base_kind;
};
extern artifact_working_tables artifact_tables;

// The item group (0-11) whose weights serve a tval; -1 for a tval without one.
int artifact_item_group(int tval);

// The launcher multiplier of a bow sval; 0 with "不正な弓のsval(%d)です。" for any other sval.
int bow_multiplier(int sval);

// The power rating of a record (ARTIFACT_FORBIDDEN_RATING or more for a forbidden one).
// Being lighter than the current base kind counts for a little.
int rate_artifact_power(const artifact_record *artifact);

// Copies the weights of the record's item group into the working tables (zeroes them for a
// tval without a group) and makes the kind of its tval and sval the current base kind.
void load_ability_weights(const artifact_record *artifact);

// Builds the record on the kind: its values and flags, the ignore flags, bonuses rolled for
// the record's level, and for dragon armor the flags of one fitting ego. The kind becomes
// the current base kind.
void set_artifact_base_kind(int kind, artifact_record *artifact);

// One weighted ability draw on the record, then the removal of redundant flags.
void add_one_ability(artifact_record *artifact);
// Perhaps a super ability (raised dice, extra shots or might, speed) and aggravation.
void add_super_ability(artifact_record *artifact, int target);
// Aggravation, experience drain, teleportation, negated bonuses and the curse flags.
void curse_artifact(artifact_record *artifact);
// Removes the flags that others make pointless.
void remove_redundant_artifact_flags(artifact_record *artifact);
// Moves the pval the way a new pval-flag wants it.
void adjust_artifact_pval(artifact_record *artifact);
