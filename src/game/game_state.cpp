// The game's clocks and counters, and the energy table.
#include "game/game_state.h"

int32_t game_turn = 0;

// Index = speed. Normal speed (110) gains 10 a game turn; every ten points above it add
// ten more up to 135, then the gain levels off towards 49.
const uint8_t energy_per_speed[ENERGY_TABLE_SIZE] = {
    // 0-69
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    // 70-86
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
    // 87-94
    3, 3, 3, 3, 3, 3, 3, 3,
    // 95-99
    4, 4, 4, 4, 4,
    // 100-109
    5, 5, 5, 5, 6, 6, 7, 7, 8, 9,
    // 110-135
    10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
    30, 31, 32, 33, 34, 35,
    // 136-139
    36, 36, 37, 37,
    // 140-149
    38, 38, 39, 39, 40, 40, 40, 41, 41, 41,
    // 150-159
    42, 42, 42, 43, 43, 43, 44, 44, 44, 44,
    // 160-169
    45, 45, 45, 45, 45, 46, 46, 46, 46, 46,
    // 170-179
    47, 47, 47, 47, 47, 48, 48, 48, 48, 48,
    // 180-199
    49, 49, 49, 49, 49, 49, 49, 49, 49, 49, 49, 49, 49, 49, 49, 49, 49, 49, 49, 49,
};

int16_t noise_level = 0;
int16_t extra_noise_next_turn = 0;

void add_extra_noise(int amount) {
  int total = extra_noise_next_turn + amount;
  if (total > NOISE_MAX) total = NOISE_MAX;
  if (total < 0) total = 0;
  extra_noise_next_turn = static_cast<int16_t>(total);
}

uint8_t store_stock_bonus_counter = 0;
char notable_room_name[NOTABLE_ROOM_NAME_SIZE] = {};

uint32_t flavor_seed = 0;
uint32_t town_seed = 0;
uint32_t random_artifact_seed = 0;

uint8_t game_started = 0;
