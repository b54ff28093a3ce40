// The player code's links into the interface layer and the pref-file targets.
#pragma once

// Points the interface layer's links (the options, the player's command fields, position,
// class and state, the pending window word and its processor) and the pref-file targets
// (option and window-flag names, window flags, race and class names, base name, character
// level) at the options and player records.
void link_player_and_options();
