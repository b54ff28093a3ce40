// Links of the settings screens.
#include "commands/options_links.h"

#include "commands/notes.h"
#include "commands/options_menu.h"
#include "commands/visual_editor.h"
#include "player/birth.h"
#include "player/player_links.h"

void link_settings_screens() {
  birth_links.open_options_menu = cmd_options_menu;
  birth_links.create_notes_file = create_notes_file;
  player_links.write_note = write_note;
  link_color_table();
}
