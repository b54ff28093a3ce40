// The clocks and counters of a game that the rest of the program reads: the game-turn
// counter, the energy table, the noise the player makes, the stock bonus of the stores, the
// name of the level's notable room, the seeds of the things made in quick mode, and whether
// play has begun.
#pragma once

#include <cstdint>

// The game-turn counter: 1 at a new character, one more at the end of every game turn.
extern int32_t game_turn;

// Energy gained per game turn by speed (normal speed 110 gains 10).
constexpr int ENERGY_TABLE_SIZE = 200;
extern const uint8_t energy_per_speed[ENERGY_TABLE_SIZE];
// The table entry for a speed, the speed kept within the table first (a hasted monster or a
// much-boosted player may pass it).
inline int energy_for_speed(int speed) {
  if (speed < 0) speed = 0;
  if (speed >= ENERGY_TABLE_SIZE) speed = ENERGY_TABLE_SIZE - 1;
  return energy_per_speed[speed];
}

// A turn's energy cost and the energy at which the player or a monster acts.
constexpr int ENERGY_FULL_TURN = 100;

// The noise that wakes monsters (0..10000), and the extra noise of this player turn (attacks,
// shots, digging, spells, kills), folded into noise_level when the turn ends.
constexpr int NOISE_MAX = 10000;
extern int16_t noise_level;
extern int16_t extra_noise_next_turn;
// Adds to extra_noise_next_turn, saturating at NOISE_MAX.
void add_extra_noise(int amount);

// Raised by 15 (to 100 at most) when a player turn ends on a grid marked at level generation,
// lowered by 1 every tenth game turn; while nonzero the stores stock more kinds.
constexpr int STOCK_BONUS_MAX = 100;
constexpr int STOCK_BONUS_STEP = 15;
extern uint8_t store_stock_bonus_counter;

// The name of the level's named room while the player has not entered it ("" when none).
constexpr int NOTABLE_ROOM_NAME_SIZE = 81;
extern char notable_room_name[NOTABLE_ROOM_NAME_SIZE];

// Seeds drawn for a new character and saved with it: flavors, the town layout and the random
// artifacts are made from them in quick mode, the same on every load.
extern uint32_t flavor_seed;
extern uint32_t town_seed;
extern uint32_t random_artifact_seed;

// Set once the first level of the game is ready; stays set for the rest of the process.
extern uint8_t game_started;
