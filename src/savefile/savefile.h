// Saving and loading the whole game. A save writes every block of the savefile in its fixed
// order (the current level only for a living character) to a new file beside the savefile,
// makes it reach the disk, and renames it over the savefile, so that at every moment of the
// sequence the savefile on disk is either the old save or the new one. A load reads the file
// into the game's records and keeps it only when all of it proved sound; a file refused in
// part leaves the game exactly as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

constexpr std::size_t SAVEFILE_PATH_SIZE = 1024;
// The longest savefile path: ".new" and ".old" must still fit beside it.
constexpr std::size_t SAVEFILE_PATH_MAX = SAVEFILE_PATH_SIZE - 5;

// The savefile of the character (empty when none is named yet).
extern char savefile_path[SAVEFILE_PATH_SIZE];

// Set when a living character was loaded or saved.
extern uint8_t character_loaded;
// Set when the game has been written to a savefile.
extern uint8_t character_saved;

// The header of the file last read or written: when it was saved (seconds since 1970), the
// lives its character's savefile has seen, and how often it has been saved.
extern uint32_t savefile_time;
extern uint16_t savefile_lives;
extern uint16_t savefile_save_count;

// Writes the whole game to savefile_path; false (and the previous savefile untouched) when it
// could not be written, renamed into place and flushed to the disk.
bool save_game();
// Writes the game to a new file of that name (it must not exist yet), flushed to the disk;
// the file is removed again on failure.
bool write_savefile(const char *path);
// Writes the version bytes, every block and the sums to the stream, counting the save and
// stamping its time; true when the stream took all of it.
bool write_savefile_blocks(std::FILE *stream);

// Reads the savefile named by savefile_path before play: true when play can go on, with the
// loaded character or (no file, or a dead character in it) with a new one to be made; false,
// with the reason on the top line, when the file cannot be read. A refused file changes
// nothing of the game.
bool load_game();
// Reads every block from the stream (its version bytes first): 0, or non-zero on failure.
int read_savefile_blocks(std::FILE *stream);

// A digest of every value the savefile of the game as it stands would hold, except the save
// time and the save count, as 16 hexadecimal digits. Taking it closes the gaps of the object
// and monster lists, as a save does.
std::string savefile_digest();
