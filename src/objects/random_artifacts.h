// Random artifacts: rebuilding every fixed artifact from the character's artifact seed (when
// adult_rand_artifacts is on), making a new artifact out of an object during play, the guild
// quest's artifact, and the run-time artifact records.
//
// Artifact indexes fall in three ranges of the limits record: special artifacts that need no
// base object (below a1), standard artifacts (a1 .. a1+a2-1) and the run-time range above,
// whose first slot is the guild quest's artifact. A run-time record is empty while its tval
// and sval are both 0.
#pragma once

#include <cstdint>

struct object_record;

constexpr int ARTIFACT_THEME_COUNT = 12;

// The theme weights of the artifact themes (swords, polearms, hafted, diggers, missile
// weapons, body armor, dragon armor, cloaks, shields, helms, gloves, boots). A rebuild starts
// them from their first weights; the quest artifact goes on from what they are.
extern int artifact_theme_weights[ARTIFACT_THEME_COUNT];

// Start-up, after the data files: keeps the artifact records as the data files made them,
// rates the monster races and sets the theme weights.
void init_random_artifacts();
void free_random_artifacts();

// A new game: every artifact record goes back to what the data files made it and, when
// enabled, the special and standard artifacts are rebuilt from the seed. The result depends
// on the seed and the data files alone.
void randomize_standard_artifacts(uint32_t seed, bool enabled);

// What the last rebuild did to one artifact: whether it was rebuilt, the rating it was
// aimed at, the rating it had before its first ability draw and the rating it ended with.
struct artifact_rebuild_figures {
  bool rebuilt;
  bool cursed;
  int target;
  int rating_before_draws;
  int final_rating;
};
const artifact_rebuild_figures &artifact_rebuild_result(int index);

// Turns the object (which has a kind) into a new run-time artifact of about the target power;
// named asks the player for a name. False when no record is free or the object cannot become
// an artifact.
bool make_random_artifact(object_record *object, int target, bool named);

// The guild quest's artifact: its record, made for a quest level (false when no kind fits),
// and an object of it (left empty while the record is).
int quest_artifact_index();
bool make_quest_artifact_record(int level);
void make_quest_artifact_object(object_record *object);

// Wipes a run-time record; the quest slot only when forced, fixed records never.
void clear_runtime_artifact(int index, bool force);

// Bows, weapons and armor may become random artifacts.
bool can_become_artifact(const object_record *object);
