// The town: a walled field with nine shop buildings and one down staircase, laid out the
// same way on every visit from the character's town seed, lit by day and dark by night.
#pragma once

constexpr int TOWN_HEIGHT = 22;
constexpr int TOWN_WIDTH = 66;
constexpr int TOWN_STORE_COUNT = 9;

// Builds the town level (level number 0).
void build_town_level();
// Lays out the shops and the staircase from the town seed and puts the player there.
void build_town_layout();
// Builds the shop of a store on the plot at (plot_row, plot_col).
void build_town_shop(int store, int plot_row, int plot_col);
