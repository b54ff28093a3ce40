// The links of the movement, look and target commands.
#include "commands/command_links.h"

#include "commands/map_panel.h"
#include "objects/object.h"
#include "player/player_links.h"

command_links_record command_links;

namespace {
// What the look command tells of an object of the level's list.
bool view_listed_object(int16_t index, command_object_view *out) {
  if (!object_list || index <= 0 || index >= object_list_size || !object_list[index].kind) return false;
  const object_record &object = object_list[index];
  *out = {object.kind, object.next, object.number, static_cast<uint16_t>(object.state & 0xFFFF), object.marked != 0};
  return true;
}
}  // namespace

void reset_command_links() { command_links = {}; }

void link_walk_commands() {
  player_links.verify_map_panel = verify_map_panel;
  command_links.view_object = view_listed_object;
}
