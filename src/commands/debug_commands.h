// The debug commands (^A after its confirmation): creating objects and artifacts, changing
// objects and the character, moving the player, summoning and removing monsters, revealing
// the level, and the scent, noise-flow and grid-flag maps. Their texts are English. Many take
// the command's repeat count as their argument.
#pragma once

// Asks "Debug Command: " and runs the command of the key.
void cmd_debug_command();

// The commands that the key table names, for the tests and for each other. The argument is
// the repeat count (0 when none was typed).
void debug_cure_everything();
void debug_edit_character();
void debug_jump_to_level(int argument);
void debug_learn_kinds(int level);
void debug_summon_race(int race);
void debug_create_artifact(int artifact);
void debug_create_object();
void debug_play_with_object();
void debug_reveal_monsters(int distance);
void debug_delete_monsters(int distance);
void debug_query_grid_flags();
void debug_show_scent_and_noise();

// Asks for a number, offering the current value; false on Escape. Text that is no number reads
// as 0, and the value is kept within the range of an int.
bool debug_ask_number(const char *prompt, long current, long *answer);

// The kind chosen from the tval menu and the kind list; 0 for none.
int debug_choose_object_kind();
