// Hands the settings screens to the modules that call them: the options menu and the notes
// file to character creation, the note writer to the player code, the color table to the
// pref-file reader.
#pragma once

// Fills those links; run at start-up after the other modules have reset theirs.
void link_settings_screens();
