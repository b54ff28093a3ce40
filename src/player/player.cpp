// The one player record, the sex table and the recalculation flags.
#include "player/player.h"

#include <cstddef>

namespace {
player_record player_instance;
}

player_record *player = &player_instance;

int16_t quiet_recalc_count;
bool level_up_flag;

const player_sex_entry player_sex_table[2] = {
    {"Female", "女性", "女王"},
    {"Male", "男性", "王"},
};

static_assert(offsetof(player_record, blessed_weapon) - offsetof(player_record, immune_acid) ==
                  PLAYER_ABILITY_COUNT - 1,
              "the ability flags are 40 consecutive bytes");

uint8_t &player_ability_flag(int n) {
  return (&player->immune_acid)[n];
}
