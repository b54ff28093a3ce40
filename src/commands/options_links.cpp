// Links of the settings screens.
#include "commands/options_links.h"

#include "commands/options_menu.h"
#include "commands/visual_editor.h"
#include "player/birth.h"

void link_settings_screens() {
  birth_links.open_options_menu = cmd_options_menu;
  link_color_table();
}
