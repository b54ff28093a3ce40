// The library directories: the root "lib/" beside the program and the twelve directories
// under it, kept as heap copies for the whole run.
#pragma once

extern char *lib_dir;     // the root itself, ending in '/'
extern char *bone_dir;    // "bone"
extern char *data_dir;    // "data/jp": the data caches
extern char *edit_dir;    // "edit/jp": the data text files
extern char *file_dir;    // "file/jp"
extern char *help_dir;    // "help/jp"
extern char *info_dir;    // "info"
extern char *pref_dir;    // "pref"
extern char *user_dir;    // "user"
extern char *apex_dir;    // "apex": the high-score file
extern char *save_dir;    // "save"
extern char *xtra_dir;    // "xtra"
extern char *script_dir;  // "script/jp" (kept, never read)

// Sets every directory from the library root (which should end in '/'; one is added when it
// does not), freeing the previous copies first.
void set_library_paths(const char *library_root);
// Frees the thirteen paths.
void free_library_paths();
