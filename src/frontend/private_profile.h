// Private-profile files: the "key=value under [section]" text files that hold the front end's
// settings ("tessarine.INI") and the sound configuration ("sound.cfg"), read and written with
// the semantics the settings have always had:
//
// - section and key names are compared without regard to case;
// - a missing key (or an empty value) gives the caller's default;
// - a number is its optional sign and leading decimal digits ("12px" is 12, "abc" is 0);
// - a text value is trimmed and loses one pair of surrounding quotes, and is cut to the
//   caller's buffer without splitting a double-byte character;
// - writing a key changes that one line in place and keeps every other line, comment and
//   section as it was; values are raw bytes (code page 932), never re-encoded.
//
// A file is opened once, read and changed in memory, and written back in one step (through
// a private temporary file renamed over the old one, so a failed write never leaves half a
// file). The one-call forms below open, act and close for a single key.
#pragma once

#include <cstddef>

struct private_profile;

// Reads the file at path; a missing or unreadable file gives an empty profile (writing it
// later creates the file). Never null.
private_profile *open_private_profile(const char *path);
// Writes the profile back when asked and it changed, then frees it. False when the write
// failed (the old file is then left as it was).
bool close_private_profile(private_profile *profile, bool write_back);

int profile_get_int(const private_profile *profile, const char *section, const char *key,
                    int default_value);
// Copies the value (or the default) into buffer and gives the number of bytes copied.
std::size_t profile_get_string(const private_profile *profile, const char *section,
                               const char *key, const char *default_value, char *buffer,
                               std::size_t size);
// Sets a key (creating the section and key as needed); a null value removes the key and a
// null key removes the whole section.
void profile_set_string(private_profile *profile, const char *section, const char *key,
                        const char *value);
void profile_set_int(private_profile *profile, const char *section, const char *key, int value);

// One key at a time.
int get_private_profile_int(const char *section, const char *key, int default_value,
                            const char *path);
std::size_t get_private_profile_string(const char *section, const char *key,
                                       const char *default_value, char *buffer,
                                       std::size_t size, const char *path);
bool write_private_profile_string(const char *section, const char *key, const char *value,
                                  const char *path);
