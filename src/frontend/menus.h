// The main window's menu bar: File (New, Open, Save, Exit), Window (visibility, font, bizarre
// drawing and cell size of each window), Options (graphics modes, big tiles, sound, low
// priority, the level map, the wallpaper) and Help. Each item has a fixed id; the items are
// enabled and checked from the game's state whenever a menu opens, and every command checks
// its own conditions again, logging its refusal text (which shows in the warning box).
#pragma once

class QMainWindow;

enum menu_id {
  MENU_FILE_NEW = 100,
  MENU_FILE_OPEN = 101,
  MENU_FILE_SAVE = 110,
  MENU_FILE_EXIT = 130,
  MENU_WINDOW_VISIBILITY = 200,      // 200-207
  MENU_WINDOW_FONT = 210,            // 210-217
  MENU_WINDOW_BIZARRE = 230,         // 230-237
  MENU_WINDOW_WIDTH_MORE = 240,      // 240-247
  MENU_WINDOW_WIDTH_LESS = 250,      // 250-257
  MENU_WINDOW_HEIGHT_MORE = 260,     // 260-267
  MENU_WINDOW_HEIGHT_LESS = 270,     // 270-277
  MENU_GRAPHICS_NONE = 400,
  MENU_GRAPHICS_OLD = 401,
  MENU_GRAPHICS_ORVEN = 402,
  MENU_GRAPHICS_ZANTH = 403,
  MENU_BIGTILE = 409,
  MENU_SOUND = 410,
  MENU_LOW_PRIORITY = 420,
  MENU_SCREENSAVER = 430,
  MENU_MAP = 440,
  MENU_BACKGROUND = 450,
  MENU_BACKGROUND_BITMAP = 451,
  MENU_HELP_CONTENTS = 901,
  MENU_HELP_SPOILERS = 902,  // no item
};

// Builds the menu bar of the main window.
void build_menu_bar(QMainWindow *window);
// Enables and checks every item from the present state.
void update_menu_states();
// Runs a menu command.
void handle_menu_command(int id);

// The state of an item as update_menu_states last set it (false for an id without an item).
bool menu_item_enabled(int id);
bool menu_item_checked(int id);
