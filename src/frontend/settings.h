// The front end's settings: the file "tessarine.INI" beside the program, its section
// "Kelvane" (graphics, sound, the wallpaper and a few game switches) and one section "Term-n"
// per window (visibility, font, cell size, size in cells and position). The settings are read
// once at start-up and written at exit; Fiddle, Wizard, force_roguelike, force_original and
// Gamma are only ever read.
#pragma once

#include <cstdint>

struct term_window;

// Graphics modes.
enum graphics_mode {
  GRAPHICS_NONE = 0,      // text
  GRAPHICS_OLD = 1,       // 8x8 tiles
  GRAPHICS_ORVEN = 2,     // 16x16 tiles with a mask
  GRAPHICS_ZANTH = 3,     // 32x32 tiles with a mask
};

// --- Section "Kelvane" ---------------------------------------------------------------------
// (Bytes, so that the game's modules can be pointed at them.)
extern uint8_t graphics_mode_wanted;     // Graphics: the mode the player asked for
extern uint8_t graphics_mode_in_effect;  // the mode whose tiles are loaded (0 until a game starts)
extern uint8_t bigtile_mode;             // Bigtile: a map grid takes two terminal columns
extern uint8_t sound_requested;      // Sound: sound wanted
extern uint8_t sound_enabled;        // sound in effect (set from the wanted value by react)
extern bool fiddle_setting;          // Fiddle
extern bool wizard_setting;          // Wizard
extern bool force_roguelike_setting; // force_roguelike
extern bool force_original_setting;  // force_original
extern int gamma_setting;            // Gamma: above 0 the colors are gamma corrected
extern bool show_backslash;          // show_backslash
extern bool background_enabled;      // BackGround: the wallpaper behind text
extern char background_bitmap_path[1024];  // BackGroundBitmap

// --- Paths made at start-up ----------------------------------------------------------------
extern char *settings_file_path;  // the program's path with ".INI"
extern char *graf_dir;            // xtra/graf: tiles and the wallpaper
extern char *sound_dir;           // xtra/sound: "sound.cfg" and its samples
extern char *xtra_help_dir;       // xtra/help: the help pages

// The settings file's name for a program path: the extension replaced by ".INI", or ".INI"
// added when the name has none. Heap copy.
char *settings_path_for_program(const char *program_path);

// Reads the "Kelvane" keys and every window's "Term-n" keys; the main window is then raised
// to at least 80 x 24 cells.
void load_settings();
void load_window_settings(term_window *window, const char *section);
// Writes the keys back: "Kelvane" and the section of every window that exists. False when
// the file could not be written.
bool save_settings();
void save_window_settings(term_window *window, const char *section);
