// The one player record, the sex table and the recalculation flags.
#include "player/player.h"

namespace {
// Static storage starts as all zeros, so until something fills the record the timers, pending
// words and flags read as clear.
player_record player_instance;
}

player_record *player = &player_instance;

// Both start at zero, which lets change messages through and leaves gains in maximum hit points
// and mana unannounced.
int16_t quiet_recalc_count;
bool level_up_flag;

// Indexed by the record's sex field, so the row order must stay 0 female, 1 male.
const player_sex_entry player_sex_table[2] = {
    {"Female", "女性", "女王"},
    {"Male", "男性", "王"},
};

namespace {

// The ability flags in record order.
uint8_t player_record::*const ability_flags[PLAYER_ABILITY_COUNT] = {
    &player_record::immune_acid,        &player_record::immune_electricity,
    &player_record::immune_fire,        &player_record::immune_cold,
    &player_record::immune_poison,      &player_record::resist_acid,
    &player_record::resist_electricity, &player_record::resist_fire,
    &player_record::resist_cold,        &player_record::resist_poison,
    &player_record::resist_fear,        &player_record::resist_light,
    &player_record::resist_dark,        &player_record::resist_blindness,
    &player_record::resist_confusion,   &player_record::resist_sound,
    &player_record::resist_shards,      &player_record::resist_nexus,
    &player_record::resist_nether,      &player_record::resist_chaos,
    &player_record::resist_disenchantment, &player_record::sustain_str,
    &player_record::sustain_int,        &player_record::sustain_wis,
    &player_record::sustain_dex,        &player_record::sustain_con,
    &player_record::sustain_chr,        &player_record::slow_digestion,
    &player_record::feather_fall,       &player_record::glowing,
    &player_record::regeneration,       &player_record::telepathy,
    &player_record::see_invisible,      &player_record::free_action,
    &player_record::hold_life,          &player_record::impact,
    &player_record::aggravation,        &player_record::random_teleportation,
    &player_record::experience_drain,   &player_record::blessed_weapon,
};

}  // namespace

// Returns a reference into the live record, so callers can both read and set the flag. The
// position is not checked and must be 0 to 39. The bonus calculation relies on the table order:
// 0-4 immunities, 5-20 resistances, 21-26 sustains.
uint8_t &player_ability_flag(int n) { return player->*ability_flags[n]; }
