// The sound-flow and scent maps by which monsters that cannot see the player find their
// way. Each of two movement classes (0: monsters that pass doors, 1: those that do not) has
// a flow map whose values grow by one per step away from the player; the scent map is
// stamped with the player's trail. Both are updated after every player turn; a terrain
// change that adds or removes a wall or door asks for both flow maps to be rebuilt.
#pragma once

#include <cstdint>

constexpr int FLOW_CLASS_COUNT = 2;
constexpr int FLOW_MAX_STEPS = 55;
constexpr int FLOW_FRONTIER_SIZE = 440;  // the largest ring of 55 steps
constexpr uint8_t FLOW_ERASED = 255;

// Per movement class: the budget left before a rebuild, the player's grid at the last
// rebuild (origin) and at the last update (centre).
extern int32_t flow_budget[FLOW_CLASS_COUNT];
extern uint8_t flow_origin_row[FLOW_CLASS_COUNT], flow_origin_col[FLOW_CLASS_COUNT];
extern uint8_t flow_centre_row[FLOW_CLASS_COUNT], flow_centre_col[FLOW_CLASS_COUNT];

// The stamp base of the scent map: one less per update (250 at start).
extern int32_t scent_clock;

// Brings the flow map of one class up to date around the player; force (a wall or door
// changed) rebuilds it.
void update_flow_map(bool force, int flow_class);
// Stamps the player's surroundings into the scent map.
void update_scent_map();
// Puts every flow budget back to 0 and the scent clock to its start.
void reset_flow_and_scent();
