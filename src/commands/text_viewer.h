// The text file viewer and the help command. One viewer shows every text file of the game:
// the help files and their menus, the spoiler files, the option help anchors and the
// temporary files other screens write. It pages, searches and highlights, jumps to a line,
// follows menu entries to other files and opens a file by name. Viewers opened from viewers
// nest 16 deep at most; from the deepest, a further file takes the place of the one shown.
//
// File conventions: a line beginning with "***** " is a control line, never shown and not
// counted. "***** [x] name" (x a lower-case letter or a digit) makes the file a menu whose
// key x opens that file; "***** <tag>" marks an anchor, where the view starts when the file
// is opened as "name#tag".
#pragma once

// Shows a file; false when the player left with '?', true otherwise (also when the file
// cannot be opened). With a caption the name is a path opened as it is; without one, or
// when that fails, it is a file name looked for in the help directory, then in the info
// directory. The name may end in "#tag" to start at an anchor; otherwise the view starts at
// first_line. mode is handed on to the files opened from this one and is otherwise unused.
bool show_text_file(const char *name, const char *caption, int first_line, int mode);

// The help command ('?'): two warnings on the top line, then the help menu "help.hlp" over a
// saved screen.
void cmd_help();
