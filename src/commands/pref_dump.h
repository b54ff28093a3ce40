// Dump blocks: the settings screens save the player's settings by appending generated lines
// to a pref file in the user directory. Each generated piece stands between a begin and an end
// marker line; before a new block is appended the old block of the same mark is cut out, so
// that the file keeps one current block of each kind plus whatever the player wrote by hand.
#pragma once

#include <cstddef>
#include <cstdio>

// The 39 characters "#=" x 19 + "#" that start every marker line.
extern const char pref_dump_separator[];

// The marks of the blocks the game writes.
enum pref_dump_mark_number {
  DUMP_OPTIONS, DUMP_MACROS, DUMP_KEYMAPS, DUMP_MONSTERS, DUMP_OBJECTS, DUMP_FEATURES,
  DUMP_FLAVORS, DUMP_COLORS, DUMP_MARK_COUNT
};
extern const char *const pref_dump_marks[DUMP_MARK_COUNT];

// Cuts every complete block of the mark out of the file at path. Nothing changes when the file
// cannot be read, holds no complete block, ends inside a block, or holds a different marker
// line inside the block. The file is rewritten through a temporary file in its own directory
// that is renamed over it; every byte outside the block is kept as it is.
void remove_pref_dump_block(const char *mark, const char *path);

// The begin marker and the two warning lines; the two closing warning lines and the end marker.
void write_pref_dump_header(std::FILE *file, const char *mark);
void write_pref_dump_footer(std::FILE *file, const char *mark);

// The path in the user directory of a file name typed by the player (a Shift-JIS name); false
// when the name may not be used (empty, a directory part, "." or "..", a leading '~') or the
// path does not fit.
bool user_pref_file_path(const char *name, char *path, std::size_t size);

// Prepares a dump: finds the file in the user directory, removes the old block of the mark,
// and opens the file for appending (first ending a last line that lacks its newline). Null
// when the name may not be used or the file cannot be opened.
std::FILE *open_pref_dump(const char *name, const char *mark);
// Closes a dump opened by open_pref_dump: 0, or -1 when any write failed.
int close_pref_dump(std::FILE *file);

// The shared "file name" step of the dump commands: "ファイル: " at column 0 of the row, the
// name edited from "%s.prf" of the base name (80 characters). False for Escape.
bool ask_pref_dump_name(int row, char *name, std::size_t size);
