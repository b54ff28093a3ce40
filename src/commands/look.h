// Looking and targeting: the description of one grid on the top line, the interactive look
// and target mode that steps through the interesting grids or moves a free cursor, and the
// look ('l') and target ('*') commands built on it.
#pragma once

// Describes a grid with the key help of the mode; returns the key that ended it.
int describe_grid_interactively(int row, int col, int mode, const char *key_help);
// Look (LOOK_MODE_LOOK) or target (LOOK_MODE_TARGET); true when a target is set at the end.
bool look_or_target_interactively(int mode);

void cmd_look();
void cmd_target();
