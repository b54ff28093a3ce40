// The notes file: a diary of the character's life, written while adult_take_notes is on. It is
// a private temporary file kept open for appending; the savefile carries its contents and the
// end of the game deletes it. Each entry starts with the game turn, the place and the
// character level; a long entry continues on further lines.
#pragma once

#include <cstddef>
#include <cstdio>

extern std::FILE *notes_file;      // null while no notes are taken
extern char notes_file_path[1024];

// Creates the notes file of a new character (a new private temporary file) and returns it open
// for writing; null when it cannot be made. A notes file still open is closed and deleted
// first; the new file is also deleted when the program exits.
std::FILE *create_notes_file();
// Closes the notes file and deletes it (the end of a game).
void close_and_delete_notes_file();

// The place field of an entry: " Town" on level 0, "Chest" for 130, "Quest" for 131, else the
// level number (in feet with depth_in_feet) as " %4d".
void format_note_place(char *buffer, std::size_t size, int level_number);

// Adds an entry at a level number. An empty text asks for one ("メモ: ", 70 characters); a text
// that is empty or begins with a blank is dropped. Without adult_take_notes the text is only
// shown as a message.
void write_note(const char *text, int level_number);
// The note command (':'): a note typed by the player at the current level.
void cmd_take_note();
// Writes the lines of one entry to a file: the prefix, then pieces of the text that keep each
// line within 76 bytes, every further piece after the continuation prefix.
void write_note_lines(std::FILE *file, const char *text, unsigned long turn, int level_number,
                      int char_level);

// Copies the notes written so far into another file, byte for byte (the notes file is
// closed meanwhile and opened again for appending).
void copy_notes_file_into(std::FILE *out);

// The notes viewer of the knowledge menu: the file in the text viewer under the title "メモ".
void cmd_show_notes();
