// Monster names in messages, the visible-monster list and the two ways lore grows outside
// combat (probing, and seeing what a dying monster dropped).
//
// Every message about a monster names it through build_monster_name, which knows whether the
// player sees it and which form the sentence needs.
#pragma once

#include <cstddef>

// Mode bits of build_monster_name.
constexpr int MONSTER_NAME_OBJECTIVE = 0x01;   // with POSSESSIVE: reflexive
constexpr int MONSTER_NAME_POSSESSIVE = 0x02;
constexpr int MONSTER_NAME_INDEFINITE = 0x04;  // the wording for an unseen monster
constexpr int MONSTER_NAME_PRONOUN_UNSEEN = 0x10;
constexpr int MONSTER_NAME_PRONOUN_SEEN = 0x20;
constexpr int MONSTER_NAME_AS_UNSEEN = 0x40;
constexpr int MONSTER_NAME_AS_SEEN = 0x80;
constexpr int MONSTER_NAME_REFLEXIVE = MONSTER_NAME_OBJECTIVE | MONSTER_NAME_POSSESSIVE;

// The name of monster m in a mode, at most size - 1 bytes.
void build_monster_name(char *buffer, std::size_t size, int m, int mode);
// The monster as the cause of a death: its race's name (a ghost with its own name), as if
// seen, wherever it stands.
void build_monster_killer_name(char *buffer, std::size_t size, int m);
// A race's name in the language english_monster chooses.
void copy_race_name(char *buffer, std::size_t size, int race);
// The name itself (not a copy): English with english_monster, else Japanese.
const char *race_name_text(int race);

// The sub-window list of the visible monsters by race, drawn into the current terminal.
void show_visible_monster_list();

// Probing: two flag words, one spell word and a share of the counts become known.
void add_random_lore_pieces(int race);
void probe_monster_lore(int m);
// A dying monster seen to drop items and gold: the lore's drop counts and qualities.
void learn_monster_drops(int m, int items, int gold);
