// The squelch and auto-inscription menus of the options menu: the main menu of object groups,
// the quality menu, the ego menu, the kind menus with their auto-inscriptions, and the files
// they write and read back as pref files (all in the user directory).
#pragma once

// The menus, until the main menu is left; afterwards every pile of the level is re-sorted.
void run_squelch_menus();
void run_quality_squelch_menu();
void run_ego_squelch_menu();
// "Autoinscription: " for the kind; Escape changes nothing.
void prompt_for_autoinscription(int kind);

// Appends the squelch settings as Q: lines to a file of the user directory; 0, or -1 when the
// name may not be used or the file cannot be written.
int write_squelch_file(const char *name);
// Writes the auto-inscriptions as B: lines to a file of the user directory, replacing it; 0 or
// -1 as above.
int write_autoinscription_file(const char *name);
