// Pref files: the user-editable text files that set keymaps, macros, keyboard triggers,
// colors, display symbols, message colors, options, sub-window contents, squelch settings and
// auto-inscriptions. Each line is one directive: a capital letter, a colon and fields
// separated by ':' or '/'. "?:" lines switch the following lines off and on by a condition
// over a few variables, and "%:" includes another file (at most 16 deep). The command-menu
// file "menu.prf" has its own directives in the same framing.
#pragma once

#include <cstdint>

// The library directories that pref files are looked for in. Owned and set by the data
// layer's library paths; null joins as the empty directory.
extern char *pref_dir;
extern char *user_dir;

// The values of $SYS and $GRAF in conditions: "win" (set by the front end) and the keyword
// of the graphics mode in effect ("old" at first).
extern const char *pref_system_name;
extern const char *pref_graphics_name;

// Colors of item names by tval, and the glyphs of projection effects (256 entries each, read
// when bolts and balls are drawn). All three are set by pref lines.
extern uint8_t tval_colors[128];
extern uint8_t effect_glyph_attrs[256];
extern uint8_t effect_glyph_chars[256];

// Gives the display color and symbol bytes of the record at an index, or false when there is
// no record with that index.
typedef bool (*pref_glyph_lookup)(long index, uint8_t **attr, uint8_t **chr);

// What pref lines reach in records owned by later modules. Each owner fills its part when its
// records exist; a null pointer or hook means the records do not exist, and a line that needs
// them is an error (or, for option and window names, changes nothing).
struct pref_targets_record {
  // Options record: names of the options (256, null entries unnamed), the 8 window-flag
  // words and the 32 window-flag names (null entries unnamed).
  const char *const *option_names;
  uint32_t *window_flags;
  const char *const *window_flag_names;
  // Condition variables: the first names of the player's race and class, the character's
  // file base name and character level.
  const char *(*race_name)();
  const char *(*class_name)();
  const char *base_name;
  const int16_t *char_level;
  // Display glyphs of terrain, object kinds, flavors and monster races.
  pref_glyph_lookup terrain_glyph;
  pref_glyph_lookup object_kind_glyph;
  pref_glyph_lookup flavor_glyph;
  pref_glyph_lookup monster_race_glyph;
  // The 256 colors (16-color display index, red, green, blue).
  uint8_t (*color_table)[4];
  // Squelch: the 24 quality levels; the tval, sval and pickup state of the object kind at an
  // index (false when there is no kind 0..K-1 of that index); the auto-inscription of a
  // kind (an empty text removes it).
  uint8_t *squelch_level;
  bool (*object_kind_squelch)(long index, int *tval, int *sval, uint8_t **state);
  bool (*set_autoinscription)(int kind, const char *text);
};

extern pref_targets_record pref_targets;

// Processes the file in the pref directory and then (unless that one had an error) the one in
// the user directory. 0 when a copy was processed without error, -1 when neither exists (or
// the name may not be joined to a directory), else the error code.
int load_pref_file(const char *name);
// Processes one file: 0, -1 when it cannot be opened, or the error code of the line that
// stopped it (after showing which line it was).
int parse_pref_file_at(const char *path);
// Applies one directive (the line is modified in place): 0 for success, 1 for an error.
int apply_pref_line(char *line);
// Evaluates one condition expression at *position, moving it on; gives the character that
// ended the expression. The value is "0" for false, anything else for true.
const char *eval_pref_condition(char **position, char *terminator);
// Splits text in place at ':' and '/' into at most maximum fields (the last keeps the rest).
int split_pref_tokens(char *text, int maximum, char **fields);
// Removes backslash escapes in place (the byte after a backslash is kept).
void strip_backslashes(char *text);
// Reads the command menus from the user directory's copy of the file, else the pref
// directory's. -1 when neither exists, else 0.
int load_command_menu_file(const char *name);
