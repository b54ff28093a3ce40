// Reading and writing "tessarine.INI".
#include "frontend/settings.h"

#include <QWidget>

#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/private_profile.h"
#include "frontend/term_window.h"
#include "support/files.h"
#include "support/memory.h"

// Moves options between the INI file and two places in memory: the globals here and the
// term_windows entries. load_settings and save_settings handle the shared section and loop over
// the windows, while load_window_settings and save_window_settings handle one window; both pairs
// go through read_window_keys and write_window_keys. Each of the four opens the profile from
// settings_file_path and closes it again, so that path must be set first, and load_settings also
// needs graf_dir. Saving asks live windows for their geometry, so it has to run before they are
// destroyed.
uint8_t graphics_mode_wanted = GRAPHICS_ORVEN;
// Loading and saving leave this alone; only the wanted mode goes to and from the file.
uint8_t graphics_mode_in_effect = GRAPHICS_NONE;
uint8_t bigtile_mode = 0;
uint8_t sound_requested = 0;
uint8_t sound_enabled = 0;
bool fiddle_setting = false;
bool wizard_setting = false;
bool force_roguelike_setting = false;
bool force_original_setting = false;
int gamma_setting = 0;
bool show_backslash = true;
bool background_enabled = false;
char background_bitmap_path[1024];

// Heap strings: init_file_paths replaces them and shutdown_quit_hook frees them, after the
// settings are saved.
char *settings_file_path = nullptr;
char *graf_dir = nullptr;
char *sound_dir = nullptr;
char *xtra_help_dir = nullptr;

static const char kelvane[] = "Kelvane";
// "ＭＳ ゴシック", the face the windows ask for unless the settings name another.
static const char default_font[] = "ＭＳ ゴシック";

// The caller owns the returned copy. A null path gives "tessarine.INI" with no directory.
char *settings_path_for_program(const char *program_path) {
  std::string path = program_path ? program_path : "tessarine";
  std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  // The dot counts as an extension only inside the last path component and not as its first
  // character. "/opt/v1.2/tessarine" has its last dot at 7 and its last slash at 9, so nothing is
  // cut and ".INI" is appended; "/opt/.tess" likewise becomes "/opt/.tess.INI".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
    path.erase(dot);
  path += ".INI";
  return duplicate_string(path.c_str());
}

static int clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// Missing keys fall back in two ways: Visible, Bizarre and the position keep what the window
// already holds, while the other keys take fixed defaults.
static void read_window_keys(const private_profile *profile, term_window *w, const char *section) {
  // The main window is known by its address, not by the section name, and it is visible whatever
  // the file says.
  bool main_window = w == &term_windows[0];
  w->visible = main_window || profile_get_int(profile, section, "Visible", w->visible ? 1 : 0) != 0;
  w->maximized = profile_get_int(profile, section, "Maximized", 0) != 0;

  char face[FONT_NAME_BYTES];
  profile_get_string(profile, section, "Font", default_font, face, sizeof face);
  // The window owns its font name, so the old copy is released before the new one replaces it. The
  // descriptor holds a second, bounded copy of the same face.
  free_string(w->font_name);
  w->font_name = duplicate_string(face);
  copy_text_bounded(w->font_desc.face, face, sizeof w->font_desc.face);

  w->bizarre = profile_get_int(profile, section, "Bizarre", w->bizarre ? 1 : 0) != 0;
  w->font_desc.width = profile_get_int(profile, section, "FontWid", 0);
  w->font_desc.height = profile_get_int(profile, section, "FontHgt", 15);
  w->font_desc.weight = profile_get_int(profile, section, "FontWgt", 0);
  // A cell below one pixel could not be drawn (sizes are divided by it).
  w->tile_width = clamp(profile_get_int(profile, section, "TileWid", 8), 1, 1024);
  w->tile_height = clamp(profile_get_int(profile, section, "TileHgt", 15), 1, 1024);
  // A count of 300 becomes 255 and 0 becomes 1, so later code can rely on 1 to 255.
  w->cols_wanted = clamp(profile_get_int(profile, section, "NumCols", 80), 1, 255);
  w->rows_wanted = clamp(profile_get_int(profile, section, "NumRows", 24), 1, 255);
  // The chosen size starts out equal to the wanted one; it is the one written back on saving.
  w->chosen_cols = w->cols_wanted;
  w->chosen_rows = w->rows_wanted;
  w->position_x = profile_get_int(profile, section, "PositionX", w->position_x);
  w->position_y = profile_get_int(profile, section, "PositionY", w->position_y);
}

static void write_window_keys(private_profile *profile, term_window *w, const char *section) {
  bool main_window = w == &term_windows[0];
  profile_set_int(profile, section, "Visible", main_window || w->visible ? 1 : 0);
  // A live window knows its present state. Without one, the value loaded earlier is written back
  // unchanged.
  bool maximized = w->window ? w->window->isMaximized() : w->maximized;
  profile_set_int(profile, section, "Maximized", maximized ? 1 : 0);
  profile_set_string(profile, section, "Font", w->font_name ? w->font_name : default_font);
  profile_set_int(profile, section, "Bizarre", w->bizarre ? 1 : 0);
  profile_set_int(profile, section, "FontWid", w->font_desc.width);
  profile_set_int(profile, section, "FontHgt", w->font_desc.height);
  profile_set_int(profile, section, "FontWgt", w->font_desc.weight);
  profile_set_int(profile, section, "TileWid", w->tile_width);
  profile_set_int(profile, section, "TileHgt", w->tile_height);
  // The size the player chose, not a maximized one.
  profile_set_int(profile, section, "NumCols", w->chosen_cols);
  profile_set_int(profile, section, "NumRows", w->chosen_rows);
  // The normal (restored) position of the client area: the one the next start places the
  // window by, so that a window does not creep by its frame from one start to the next.
  int x = w->position_x, y = w->position_y;
  if (w->window) {
    QRect normal = w->window->normalGeometry();
    // While maximized, geometry() would give the maximized rectangle, so the normal one is used if
    // Qt has a valid one. In all other cases the current geometry is the position to keep.
    QRect shown = w->window->isMaximized() && normal.isValid() ? normal : w->window->geometry();
    x = shown.x();
    y = shown.y();
  }
  profile_set_int(profile, section, "PositionX", x);
  profile_set_int(profile, section, "PositionY", y);
}

// The callers' 16 bytes just hold the largest index: 5 characters of "Term-", 10 digits and the
// terminator.
static void window_section(int index, char *section, std::size_t size) {
  std::snprintf(section, size, "Term-%d", index);
}

// Opens the profile anew for a single window. The minimum of 80 x 24 is not applied here, only in
// load_settings.
void load_window_settings(term_window *window, const char *section) {
  private_profile *profile = open_private_profile(settings_file_path);
  read_window_keys(profile, window, section);
  close_private_profile(profile, false);
}

void save_window_settings(term_window *window, const char *section) {
  private_profile *profile = open_private_profile(settings_file_path);
  write_window_keys(profile, window, section);
  close_private_profile(profile, true);
}

// Runs after init_file_paths, which makes the settings path and the directory used for the default
// wallpaper.
void load_settings() {
  private_profile *profile = open_private_profile(settings_file_path);
  int graphics = profile_get_int(profile, kelvane, "Graphics", GRAPHICS_ORVEN);
  // A mode outside 0-3 loads the 8x8 tiles, as the tile loader reads it.
  graphics_mode_wanted = (uint8_t)(graphics >= GRAPHICS_NONE && graphics <= GRAPHICS_ZANTH ? graphics : GRAPHICS_OLD);
  bigtile_mode = profile_get_int(profile, kelvane, "Bigtile", 0) != 0;
  // Only the wish is read here; sound_enabled, which play_sound_sample tests, is not touched.
  sound_requested = profile_get_int(profile, kelvane, "Sound", 0) != 0;
  fiddle_setting = profile_get_int(profile, kelvane, "Fiddle", 0) != 0;
  wizard_setting = profile_get_int(profile, kelvane, "Wizard", 0) != 0;
  force_roguelike_setting = profile_get_int(profile, kelvane, "force_roguelike", 0) != 0;
  force_original_setting = profile_get_int(profile, kelvane, "force_original", 0) != 0;
  gamma_setting = profile_get_int(profile, kelvane, "Gamma", 0);
  show_backslash = profile_get_int(profile, kelvane, "show_backslash", 1) != 0;
  background_enabled = profile_get_int(profile, kelvane, "BackGround", 0) != 0;
  char default_wallpaper[1024];
  // If the joined path does not fit, the default is an empty string rather than a cut-off path.
  if (join_path(default_wallpaper, sizeof default_wallpaper, graf_dir, "backgrnd.bmp") != 0)
    default_wallpaper[0] = '\0';
  profile_get_string(profile, kelvane, "BackGroundBitmap", default_wallpaper,
                     background_bitmap_path, sizeof background_bitmap_path);

  for (int i = 0; i < TERM_LIST_SIZE; i++) {
    char section[16];
    window_section(i, section, sizeof section);
    read_window_keys(profile, &term_windows[i], section);
  }
  close_private_profile(profile, false);

  term_window *main_window = &term_windows[0];
  // The shared reader accepts sizes down to 1 x 1, so the main window is raised afterwards. A
  // stored 60 x 30 becomes 80 x 30, and the chosen size follows so that the next save writes the
  // raised values.
  if (main_window->cols_wanted < 80) main_window->cols_wanted = 80;
  if (main_window->rows_wanted < 24) main_window->rows_wanted = 24;
  main_window->chosen_cols = main_window->cols_wanted;
  main_window->chosen_rows = main_window->rows_wanted;
}

// The result is that of the final close, so a failed write shows up only there.
bool save_settings() {
  private_profile *profile = open_private_profile(settings_file_path);
  profile_set_int(profile, kelvane, "Graphics", graphics_mode_wanted);
  profile_set_int(profile, kelvane, "Bigtile", bigtile_mode ? 1 : 0);
  profile_set_int(profile, kelvane, "Sound", sound_requested ? 1 : 0);
  profile_set_int(profile, kelvane, "show_backslash", show_backslash ? 1 : 0);
  profile_set_int(profile, kelvane, "BackGround", background_enabled ? 1 : 0);
  profile_set_string(profile, kelvane, "BackGroundBitmap",
                     background_bitmap_path[0] ? background_bitmap_path : "backgrnd.bmp");
  for (int i = 0; i < TERM_LIST_SIZE; i++) {
    // An entry without a window is skipped, so this save sets nothing in its section.
    if (!term_windows[i].window) continue;
    char section[16];
    window_section(i, section, sizeof section);
    write_window_keys(profile, &term_windows[i], section);
  }
  return close_private_profile(profile, true);
}
