// The adventurers' guild and its quests: one guild quest at a time in entry 0 of the quest
// records, with the player's quest_level naming its level and fame the guild's regard. The
// guild chooses a quest (a monster hunt, a nest or monster room, a stronghold or a vault
// item), describes it, lets it fail, and on completion raises fame and pays a reward of gold
// or of an object. Which quest waits on a level is town/quest_lookup.h.
#pragma once

#include <cstddef>

struct object_record;

// The guild's 'g' command in its stock view: offers the quest kinds open to the player.
void choose_guild_quest();
// Completes a finished quest (fame and reward), then draws the guild screen.
void show_guild_screen();

// Text of a quest by level number (entry 0 for level 0 or when none waits there). Mode 1 the
// target, 2 the place, 3 a sentence, 4 a sentence with the place; "なし" without a quest.
void describe_quest(char *out, std::size_t size, int level_number, int mode);
// How the guild addresses the player, by fame.
void guild_form_of_address(char *out, std::size_t size);

// Entry 0 emptied and quest_level 0.
void clear_active_quest();
// The guild quest fails: fame falls by the quest's kind, a note, the quest's item released.
void fail_active_quest();

// Fill entry 0 with a quest for a level; false when none could be found.
bool pick_monster_hunt_quest(int level);
bool pick_nest_or_room_quest(int level);
bool pick_stronghold_quest(int level);
bool pick_vault_item_quest(int level);

// The rewards: gold by fame, or an object of a grade (2-5).
void grant_gold_reward();
void grant_item_reward(int grade);
// A drop theme for a reward object (5-14).
int random_reward_theme();
// The equipment group a reward candidate is compared within (12: none).
int equipment_group_of_tval(const object_record *object);
