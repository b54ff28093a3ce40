// What the player's theft from a monster yields: gold or an object made for the victim's
// race and level, carried into the pack (or dropped on the victim's grid when it is full).
#pragma once

// The theft reward of the monster on (row, col).
void generate_stolen_loot(int row, int col);
