// What the spell casting shares between its files: the cast in progress and its messages.
#pragma once

struct monster_record;
struct monster_race;

// One spell being cast.
struct monster_spell_cast {
  int m = 0;
  int spell = 0;
  monster_record *monster = nullptr;
  const monster_race *race = nullptr;
  int race_index = 0;
  int power = 1;  // the race's spell power, at least 1
  int level = 1;  // the race's level, at least 1
  int target_y = 0, target_x = 0;
  bool blind = false;  // the player is blind
  bool seen = false;   // not blind and the monster visible: the lore learns the spell
  char name[80] = {};  // the caster's name for messages
};

// Prints the seen text, or when the player is blind the blind text (the seen text when there
// is none); each holds one "%^s" for the caster's name, or none.
void say(const monster_spell_cast &c, const char *seen_text, const char *blind_text);

// Spells 160-223: self-help, teleports, curses and summons.
void cast_monster_self_spell(monster_spell_cast &c);
