// What the player knows of each monster race: one monster_lore record per race in
// monster_lore_table, kept with the character. It grows as monsters are seen, wake, cast,
// hit, drop things and die; a known flag bit is only ever set where the race has it.
//
// The recall text that turns one race's lore into sentences is in monster_recall.h.
#pragma once

#include <cstdint>

constexpr int16_t LORE_COUNT_MAX = 32767;
constexpr uint8_t LORE_BYTE_MAX = 255;
// Known flag words: 0-2 the race's flag words 1-3, 3-6 its spell words 4-7.
constexpr int LORE_FLAG_WORDS = 7;

struct monster_lore {
  int16_t sightings;             // times a monster of the race became visible
  int16_t deaths_caused;         // characters killed by the race
  int16_t kills_this_character;  // killed by the current character
  int16_t kills_all_characters;  // killed by every character
  uint8_t wakes_seen;            // a visible monster woke up
  uint8_t ignores_seen;          // a visible sleeping monster stayed asleep
  uint8_t reserved[2];           // kept and saved, never used
  uint8_t gold_drops_seen;       // the most treasures seen dropped at one death
  uint8_t item_drops_seen;       // the most items seen dropped at one death
  uint8_t spells_seen;           // spells and innate attacks seen cast
  uint8_t blows_seen[4];         // per blow slot, times the blow was noticed
  uint32_t known_flags[LORE_FLAG_WORDS];
};

// One record per race (the race count of the limits), all zero at start-up.
extern monster_lore *monster_lore_table;
extern int monster_lore_count;

// Allocates the zeroed table for the loaded races (start-up), and releases it.
void allocate_monster_lore(int race_count);
void release_monster_lore();

// The lore of a race, or null outside the table.
monster_lore *lore_of_race(int race);

// Full: the sightings or the spells seen have reached their maximum.
bool lore_is_full(const monster_lore &lore);

// A sighting, counted up to 32767.
void lore_count_sighting(int race);
// The bits of known flag word (0-6) the race has become known.
void lore_learn_flags(int race, int word, uint32_t bits);
// A visible monster of the race noticed: woke up (wakes_seen) or stayed asleep.
void lore_count_wake(int race);
void lore_count_ignore(int race);
// A blow of slot (0-3) noticed.
void lore_count_blow(int race, int slot);
// A spell or innate attack seen cast.
void lore_count_spell(int race);
// A character killed by the race.
void lore_count_death(int race);
// A kill of the race by the player: both kill counts up to 32767.
void lore_count_kill(int race);
// A ghost race whose ghost is gone: sightings 0, this character's kills 1, all-time kills 0.
void lore_reset_ghost(int race);
// A new character: every race's kills by this character back to 0.
void lore_forget_character_kills();

// The most drops a race can make at one death: 1 each for DROP_60 and DROP_90, 2, 4, 6 and 8
// for DROP_1D2 to DROP_4D2, summed.
int race_max_drop_count(int race);
