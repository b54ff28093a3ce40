// The record blocks of the savefile, each written to and read from the open stream of
// save_stream.h: the saved object and monster records that other blocks embed, the random
// generator, the options, the message log, the monster lore, the object kinds, the quests,
// the artifacts, the player with its hit-point table and spells, the run-time artifacts, the
// notes, the inventory, the stores and the current level.
//
// Every reader returns 0 for success and a non-zero code for failure, after showing what went
// wrong as a load progress line. A failed read leaves the game's records partly filled; the
// loader (savefile.h) puts them back as they were.
//
// Readers never index anything with a value from the file before checking it, and every loop
// also stops when the stream has run out (savefile_read_failed), so a damaged file ends in a
// failure, never in a wild write or an endless loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct object_record;
struct monster_record;

// The run-time artifact ranges of the file being read: where its fixed ranges ended, and how
// far artifact numbers from there on move to reach the same artifacts now.
extern uint16_t saved_artifact_end;
extern uint8_t artifact_index_shift;

// What the reader keeps aside until the whole file has proved sound: the notes lines (the
// notes file is made only then), and the ghost record from which the bones file of the
// level's ghost is written again.
struct deferred_load_work {
  bool keep_notes = false;
  std::vector<std::string> notes_lines;
  bool rewrite_bones = false;
  int bones_number = 0;
  std::string ghost_name;
  int ghost_sex = 0, ghost_race = 0, ghost_class = 0;
};
extern deferred_load_work deferred_load;

// --- Embedded records ---------------------------------------------------------------------

// 50 bytes and the inscription text.
void write_saved_object(const object_record *object);
// Reads into a cleared record and rebuilds what the data files own (tval, sval, the base
// values and the bonuses of kinds that keep none, broken marks); fails on a kind, artifact or
// ego number out of range.
int read_saved_object(object_record *object);
// 33 bytes.
void write_saved_monster(const monster_record *monster);
// Reads into a cleared record; range checks are the level reader's.
int read_saved_monster(monster_record *monster);

// --- Blocks ---------------------------------------------------------------------------------

void write_saved_random_state();
int read_saved_random_state();
void write_saved_options();
int read_saved_options();
void write_saved_messages();
int read_saved_messages();
// The lore of every race (count first).
void write_saved_lore();
int read_saved_lore();
void write_saved_kinds();
int read_saved_kinds();
void write_saved_quests();
int read_saved_quests();
void write_saved_artifacts();
int read_saved_artifacts();
// The player block, then the hit-point block and the spell block.
void write_saved_player();
int read_saved_player();
int read_saved_spells();
void write_saved_random_artifacts();
int read_saved_random_artifacts();
void write_saved_notes();
int read_saved_notes();
void write_saved_inventory();
int read_saved_inventory();
// The store block: the count, then each store.
void write_saved_stores();
int read_saved_stores();
// The current level: its grids as runs, then its objects and monsters (after closing the
// gaps of both lists).
void write_saved_dungeon();
int read_saved_dungeon();

// Shows a load progress line made from a format and one number.
void show_load_failure(const char *format, long value);
