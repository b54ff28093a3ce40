// The character's name, its file base name and the savefile path. The name is free text of up
// to 31 bytes (Shift-JIS allowed) kept in the options record; the base name, at most 8 bytes,
// is made from it so that it is safe in a file name: it names the savefile, the player's own
// pref file, the default character dump and the squelch file.
#pragma once

#include <cstddef>

constexpr std::size_t BASE_NAME_MAX_BYTES = 8;

// Builds the base name from the character name into the options record: letters and digits
// are kept, a valid double-byte character is kept whole, every other byte becomes '_', the
// result is cut to 8 bytes without splitting a character and an empty one becomes "PLAYER".
// A control byte in the name ends the program. With set_path the savefile path (savefile.h)
// becomes the base name (as a UTF-8 file name) inside the save directory.
void derive_base_name(bool set_path);

// The same rule on any text: writes the base name of name into out (size bytes, at least 9).
// Returns the offending byte (1-31 or 127) when the name holds a control byte, leaving out
// unspecified; 0 on success.
int make_base_name(const char *name, char *out, std::size_t size);

// The name step of character creation and of renaming from the character sheet: a random
// name, or the name typed by the player; ends with derive_base_name(false).
void prompt_character_name();
