// Links from the look and target commands to what other modules own: the details of a
// monster and of an object that the look command describes and their names, and the squelch
// of the floor objects met on arrival.
//
// The basic facts of monsters and objects (race, grid, visibility, mimicry; pile links and
// the seen mark) come through the level code's links (dungeon/level_links.h). Each owner fills
// the hooks below when it starts; a null hook does nothing, and a null view hook means there
// is no such thing to see.
#pragma once

#include <cstddef>
#include <cstdint>

// What the look command tells of one monster.
struct command_monster_view {
  int16_t race;
  int32_t hp, max_hp;
  uint16_t state_bits;  // the low bits of the monster's state (monsters/monster.h)
  bool asleep, confused, afraid, stunned, slowed, hasted;
  int16_t first_object;  // the first object it carries (0 none)
};

// What the look command tells of one object.
struct command_object_view {
  int16_t kind;
  int16_t next;          // the next object of its pile (0 = last)
  int16_t number;
  uint16_t state_bits;   // the low bits of the object's state (objects/object.h)
  bool marked;
};

struct command_links_record {
  // --- Monsters ---------------------------------------------------------------------------
  bool (*view_monster)(int16_t index, command_monster_view *out);
  // The monster's name as messages use it (lower case), at most size - 1 bytes.
  void (*monster_name)(int16_t index, char *buffer, std::size_t size);

  // --- Objects ----------------------------------------------------------------------------
  bool (*view_object)(int16_t index, command_object_view *out);
  // An object's name in a naming mode (0 plain, 3 full).
  void (*object_name)(int16_t index, int mode, char *buffer, std::size_t size);
  // The name of an object kind (what a mimic shows).
  void (*kind_name)(int16_t kind, char *buffer, std::size_t size);
};

extern command_links_record command_links;

// Puts every hook back to null.
void reset_command_links();

// Points the look command's hooks at the monster and object lists and their names.
void link_walk_commands();
