// The macro and keymap editor ('@') and the macro and keymap dumps it writes into the
// player's pref files. Key sequences are shown, edited and written as key text.
#pragma once

// Append a "Macro Dump" (every macro in table order) or a "Keymap Dump" (every key of the
// active key set that has an action) to the named file in the user directory, replacing the
// old block of that kind. 0 on success; -1 when the file cannot be opened or written.
int append_macro_dump(const char *name);
int append_keymap_dump(const char *name);

// Reads the keys of a macro trigger as they arrive (raw, no macro expansion, until no more are
// pending) into buffer (1024 bytes) and echoes them as key text at the cursor.
void read_macro_trigger_keys(char *buffer);
// Reads one ordinary key into buffer (at least 2 bytes) and echoes it as key text.
void read_keymap_key(char *buffer);

// The '@' command: loading a pref file, dumping, querying, creating and removing macros and
// keymaps, and editing the macro action buffer.
void cmd_macro_menu();
