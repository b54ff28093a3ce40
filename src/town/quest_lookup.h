// Which quest waits on a level: the one lookup that level generation, traps, stairs, monster
// placement and the game loop share. A quest waits on a level while its active level number
// is that level's number (it falls to 0 once the quest is done or over); the town never holds
// one. Fixed quests (the data file's, types 1 and 2) wait from the start; the guild quest
// (entry 0) once it is chosen.
#pragma once

// The index of the first quest record waiting on a level number, or -1 when none does (and
// for level 0).
int quest_waiting_at_level(int level_number);
// That quest's type, 0 when none waits on the level.
int quest_type_at_level(int level_number);

// The first pack slot (0-22) whose object is the guild quest's item, or -1.
int pack_slot_of_quest_item();
// Whether the pack holds the guild quest's item.
bool player_carries_quest_item();
