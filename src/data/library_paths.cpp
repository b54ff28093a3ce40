// The library directory paths.
#include "data/library_paths.h"

#include <string>

#include "support/memory.h"

// Holds the library directory paths and builds them all from one root. A table ties each global
// pointer to its subdirectory name, so setting and freeing walk the same list; a new directory
// needs a row there to be handled by both.
char *lib_dir = nullptr;
char *bone_dir = nullptr;
char *data_dir = nullptr;
char *edit_dir = nullptr;
char *file_dir = nullptr;
char *help_dir = nullptr;
char *info_dir = nullptr;
char *pref_dir = nullptr;
char *user_dir = nullptr;
char *apex_dir = nullptr;
char *save_dir = nullptr;
char *xtra_dir = nullptr;
char *script_dir = nullptr;

namespace {
struct library_directory {
    char **path;
    const char *name;  // null for the root itself
};
const library_directory library_directories[] = {
    {&lib_dir, nullptr},     {&bone_dir, "bone"}, {&data_dir, "data/jp"}, {&edit_dir, "edit/jp"},
    {&file_dir, "file/jp"},  {&help_dir, "help/jp"}, {&info_dir, "info"}, {&pref_dir, "pref"},
    {&user_dir, "user"},     {&apex_dir, "apex"}, {&save_dir, "save"},    {&xtra_dir, "xtra"},
    {&script_dir, "script/jp"},
};
} // namespace

void free_library_paths() {
    for (const library_directory &d : library_directories) {
        // Clearing each pointer after the free lets set_library_paths, or a second call, run over
        // the table again.
        free_string(*d.path);
        *d.path = nullptr;
    }
}

void set_library_paths(const char *library_root) {
    free_library_paths();
    std::string root = library_root ? library_root : "";
    // The empty test must come first, as back() needs a character. "lib" becomes "lib/", giving
    // "lib/bone" for bone_dir.
    if (root.empty() || root.back() != '/') root += '/';
    for (const library_directory &d : library_directories)
        *d.path = duplicate_string((d.name ? root + d.name : root).c_str());
}
