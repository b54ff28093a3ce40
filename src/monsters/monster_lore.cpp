// The lore table and the small ways it grows.
#include "monsters/monster_lore.h"

#include <cstdlib>
#include <cstring>

#include "data/flag_names.h"
#include "data/monster_race.h"
#include "data/startup_steps.h"
#include "data/world_records.h"

// Keeps a zeroed table of what is known of each race and raises its counters and flag bits one
// event at a time. Updates to a single race go through lore_of_race, so a race outside the table,
// or a table not yet allocated, makes them do nothing. Counters stop at their maximum instead of
// wrapping. The table must be allocated before events are counted, and allocating again discards
// what was learnt.
monster_lore *monster_lore_table = nullptr;
int monster_lore_count = 0;

// The count is set only if the allocation succeeds; after a failure table and count stay empty and
// lookups return null.
void allocate_monster_lore(int race_count) {
  release_monster_lore();
  if (race_count <= 0) return;
  monster_lore_table = static_cast<monster_lore *>(std::calloc(static_cast<std::size_t>(race_count), sizeof(monster_lore)));
  if (monster_lore_table) monster_lore_count = race_count;
}

void release_monster_lore() {
  std::free(monster_lore_table);
  monster_lore_table = nullptr;
  monster_lore_count = 0;
}

monster_lore *lore_of_race(int race) {
  if (!monster_lore_table || race < 0 || race >= monster_lore_count) return nullptr;
  return &monster_lore_table[race];
}

bool lore_is_full(const monster_lore &lore) {
  return lore.sightings == LORE_COUNT_MAX || lore.spells_seen == LORE_BYTE_MAX;
}

namespace {

// Stopping at the maximum keeps a much-seen race from wrapping to a negative count.
void count_up(int16_t &counter) {
  if (counter < LORE_COUNT_MAX) counter++;
}

void count_up(uint8_t &counter) {
  if (counter < LORE_BYTE_MAX) counter++;
}

// The race's own bits of a known flag word.
uint32_t race_word(int race, int word) {
  // Words 0 to 2 index flags directly and later ones are shifted by three, so word 5 reads
  // spell_flags[2]. Callers check the range first.
  const monster_race &r = monster_race_array[race];
  return word < 3 ? r.flags[word] : r.spell_flags[word - 3];
}

}  // namespace

void lore_count_sighting(int race) {
  if (monster_lore *lore = lore_of_race(race)) count_up(lore->sightings);
}

void lore_learn_flags(int race, int word, uint32_t bits) {
  monster_lore *lore = lore_of_race(race);
  if (!lore || word < 0 || word >= LORE_FLAG_WORDS || !monster_race_array) return;
  // Masking with the race's own bits lets callers pass a whole group of flags without teaching the
  // player something untrue.
  lore->known_flags[word] |= bits & race_word(race, word);
}

void lore_count_wake(int race) {
  if (monster_lore *lore = lore_of_race(race)) count_up(lore->wakes_seen);
}

void lore_count_ignore(int race) {
  if (monster_lore *lore = lore_of_race(race)) count_up(lore->ignores_seen);
}

// A slot outside 0 to 3 is ignored, which protects the four-entry array.
void lore_count_blow(int race, int slot) {
  monster_lore *lore = lore_of_race(race);
  if (lore && slot >= 0 && slot < 4) count_up(lore->blows_seen[slot]);
}

void lore_count_spell(int race) {
  if (monster_lore *lore = lore_of_race(race)) count_up(lore->spells_seen);
}

void lore_count_death(int race) {
  if (monster_lore *lore = lore_of_race(race)) count_up(lore->deaths_caused);
}

void lore_count_kill(int race) {
  monster_lore *lore = lore_of_race(race);
  if (!lore) return;
  count_up(lore->kills_this_character);
  count_up(lore->kills_all_characters);
}

void lore_reset_ghost(int race) {
  monster_lore *lore = lore_of_race(race);
  if (!lore) return;
  lore->sightings = 0;
  lore->kills_this_character = 1;
  lore->kills_all_characters = 0;
}

void lore_forget_character_kills() {
  for (int race = 0; race < monster_lore_count; race++) monster_lore_table[race].kills_this_character = 0;
}

// Adds up the best roll of each flag present: DROP_90 with DROP_2D2 gives 1 + 4 = 5. The race
// number is not checked, so it must be valid.
int race_max_drop_count(int race) {
  const uint32_t flags = monster_race_array[race].flags[0];
  int n = 0;
  if (flags & RF1_DROP_60) n += 1;
  if (flags & RF1_DROP_90) n += 1;
  if (flags & RF1_DROP_1D2) n += 2;
  if (flags & RF1_DROP_2D2) n += 4;
  if (flags & RF1_DROP_3D2) n += 6;
  if (flags & RF1_DROP_4D2) n += 8;
  return n;
}

// Start-up and shutdown steps: one record per race of the limits.
void init_monster_lore() { allocate_monster_lore(game_limits ? game_limits->monster_race_count : 0); }
void free_monster_lore() { release_monster_lore(); }
