// The stat changes that many effects share: raising one stat, and bringing a drained stat
// back to its maximum. Stats run 3..17 plain and 18..117 for 18/00..18/99, 118 is 18/100.
#pragma once

// The stat's name ("腕力" ... "魅力"), as the stat-change messages use it.
extern const char *const player_stat_names[6];

// Raises the stat one step (several above 18) and its maximum with it, with the message;
// false when it is already above 18/100 - 1 (117).
bool raise_stat_value(int stat);
// The current value becomes the maximum; false when they were equal.
bool reset_stat_to_maximum(int stat);
