// Small commands around the message log and the player's files: redraw everything, the last
// message, the message history, one typed pref line, loading a pref file, the version, the
// level feeling, the player-ghost announcement, the quest report, loading a saved screen
// picture and the HTML screen dump's file name.
#pragma once

#include <cstddef>

extern const char *const level_feeling_texts[11];
extern const char *const ghost_challenge_texts[14];

// The load step shared by the option, macro, visual and color menus: the command line at the
// row, "ファイル: " two rows below with the name edited from "%s.prf" of the base name, then
// the load and its result message.
void prompt_load_pref_file(int row);

void cmd_redraw_everything();        // Ctrl-R
void cmd_show_last_message();        // Ctrl-O
void cmd_browse_message_history();   // Ctrl-P
void cmd_enter_pref_command();       // '"'
void cmd_show_version();             // 'V'
void report_level_feeling();         // Ctrl-F, and at the start of a level
void announce_player_ghost();        // at the start of a level
void cmd_report_quest();             // Ctrl-Q
void cmd_load_screen_dump();         // '('
void cmd_save_screen_html();         // ')'
