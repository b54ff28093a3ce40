// Hands the settings screens to the modules that call them: the options menu to character
// creation and the color table to the pref-file reader. (The notes file's links, its
// creation at birth, the note writer of the player code and its deletion at the end of the
// game, go with the game's start and end.)
#pragma once

// Fills those links; run at start-up after the other modules have reset theirs.
void link_settings_screens();
