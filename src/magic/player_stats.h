// The stat changes that many effects share: raising one stat, lowering it, and bringing a
// drained stat back to its maximum. Stats run 3..17 plain and 18..117 for 18/00..18/99, 118 is 18/100.
#pragma once

// The stat's name ("腕力" ... "魅力"), as the stat-change messages use it.
extern const char *const player_stat_names[6];

// Raises the stat one step (several above 18) and its maximum with it, with the message;
// false when it is already above 18/100 - 1 (117).
bool raise_stat_value(int stat);
// Lowers the stat by a loss of amount points (never below 3; a stat above 18 falls to 18/00,
// or 17 for a loss above 20), and with permanent its maximum too; false when nothing changed.
bool lose_stat_points(int stat, int amount, bool permanent);
// The current value becomes the maximum; false when they were equal.
bool reset_stat_to_maximum(int stat);
