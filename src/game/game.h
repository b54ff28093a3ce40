// The spine of the game: run_game starts a new or loaded game and loops over its levels,
// run_level prepares one level and runs game turns on it until the player leaves, and
// run_player_turn is one turn of the player, reading and dispatching commands until one of
// them uses energy.
//
// A game turn: the monsters with more energy than the player and then the player act while
// the player has a full turn of energy; the pending work is done; the monsters with a full
// turn act; the world's clocks run; the player and every monster gain energy by speed; the
// turn counter goes up. A level ends when something sets the player's leaving flag (stairs,
// trap doors, teleports, recall, death, save and quit, retirement).
#pragma once

// Plays a whole game; new_game is true when the File menu's New started it. Returns when the
// game has been closed.
void run_game(bool new_game);

// Prepares the current level and runs game turns on it until the player leaves it (or
// returns at once when the character is dead at set-up).
void run_level();

// The set-up of run_level: the connected stair, the full recalculation and redraw, the quest
// start, the feeling and the generation levels. False when the character is dead.
bool prepare_level();

// One game turn on the current level; false when the level ended during it.
bool run_game_turn();

// One turn of the player: passes until a command used energy or the player leaves.
void run_player_turn();

// The pref files of a game start: "user.prf", "user.scb", "classes.prf", "races.prf", the
// character's own "%s.prf", then the command-menu file "menu.prf".
void read_user_pref_files();

// Before each command is read: redraws the monster recall sub-window when the lore of the
// tracked race changed.
void refresh_tracked_race_recall();

// The new-game request: draws the three seeds, creates the character and its random
// artifacts, and starts the turn counter.
void start_new_game();

// The question offered to a dead character in wizard mode or under cheat_live; on "no" the
// character is revived in the town. True when it was revived.
bool offer_to_cheat_death();

// Quest failure when a level is left for another.
void check_quest_failure_on_leaving();

// The four pending-work words (notice, update, redraw, window), each processed when it holds
// work.
void process_all_pending_work();

// Clears the target and the monster whose health the sidebar shows.
void forget_target_and_tracked_monster();
