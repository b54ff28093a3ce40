// The links of the movement, look and target commands.
#include "commands/command_links.h"

#include "monsters/monster.h"
#include "objects/object.h"
#include "objects/object_name.h"

// Supplies the table of function pointers through which the look and target commands reach
// monsters and objects. link_walk_commands points its hooks at the adapters below, which copy list
// entries into small view structs or write names into the caller's buffer. Being a global, the
// table starts with null hooks, and reset_command_links returns it to that state.
command_links_record command_links;

namespace {
// What the look command tells of an object of the level's list.
bool view_listed_object(int16_t index, command_object_view *out) {
  // Index 0 means no object, and an entry with kind 0 is an unused slot; both are refused without
  // touching out.
  if (!object_list || index <= 0 || index >= object_list_size || !object_list[index].kind) return false;
  const object_record &object = object_list[index];
  *out = {object.kind, object.next, object.number, static_cast<uint16_t>(object.state & 0xFFFF), object.marked != 0};
  return true;
}

// What the look command tells of a live monster.
bool view_live_monster(int16_t index, command_monster_view *out) {
  const monster_record *monster = live_monster(index);
  if (!monster) return false;
  *out = {};
  out->race = monster->race;
  out->hp = monster->hp;
  out->max_hp = monster->max_hp;
  out->state_bits = static_cast<uint16_t>(monster->state & 0xFFFF);
  out->asleep = monster->sleep > 0;
  out->confused = monster->confusion > 0;
  out->afraid = monster->fear > 0;
  out->stunned = monster->stun > 0;
  out->slowed = monster->slow_turns > 0;
  out->hasted = monster->haste_turns > 0;
  out->first_object = monster->first_carried;
  return true;
}

void live_monster_name(int16_t index, char *buffer, std::size_t size) {
  monster_name_for_message(buffer, static_cast<int>(size), index);
}

void listed_object_name(int16_t index, int mode, char *buffer, std::size_t size) {
  // The buffer is emptied first so that a bad index gives an empty name and not leftover text;
  // size must be at least 1.
  buffer[0] = 0;
  if (object_list && index > 0 && index < object_list_size)
    build_object_name(buffer, size, &object_list[index], true, mode);
}

void kind_name(int16_t kind, char *buffer, std::size_t size) { build_kind_name(buffer, size, kind); }
}  // namespace

void reset_command_links() { command_links = {}; }

void link_walk_commands() {
  command_links.view_object = view_listed_object;
  command_links.view_monster = view_live_monster;
  command_links.monster_name = live_monster_name;
  command_links.object_name = listed_object_name;
  command_links.kind_name = kind_name;
}
