// The links of the movement, look and target commands.
#include "commands/command_links.h"

#include "commands/map_panel.h"
#include "player/player_links.h"

command_links_record command_links;

void reset_command_links() { command_links = {}; }

void link_walk_commands() {
  player_links.verify_map_panel = verify_map_panel;
}
