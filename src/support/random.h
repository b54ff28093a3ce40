// The game's one random generator and what stands on it: a value below a bound, dice, a
// normal distribution by table, and a division rounded at random.
//
// Two modes share the draws. The main mode is a 63-word additive (lagged Fibonacci)
// generator whose whole state is saved with the character. Quick mode is a 32-bit linear
// congruential generator whose single word can be set to a stored seed to repeat a sequence
// exactly (town layout, flavors, random artifacts). All arithmetic is unsigned 32-bit with
// wrap-around, so a state gives the same sequence on every build.
//
// To draw a repeatable sequence: save random_quick_mode and random_quick_value, set quick
// mode and the seed, draw, then restore both.
#pragma once

#include <cstdint>

constexpr int random_state_words = 63;

// State of the additive generator; saved and restored with the character.
extern std::uint32_t random_state[random_state_words];
// The word the next additive step starts from (0-62); saved with the state.
extern std::uint16_t random_index;
// True while draws come from the quick generator; true when the program starts.
extern bool random_quick_mode;
// The quick generator's state (0 at program start).
extern std::uint32_t random_quick_value;
// The front end's private generator for sound choices, seeded from the clock on first use.
extern bool clock_random_seeded;
extern std::uint32_t clock_random_value;
// Cumulative probabilities of the normal distribution in 64ths of a standard deviation,
// scaled to 32768, ascending.
extern const std::int16_t normal_distribution_table[256];

// Fills the additive state from a seed and runs it 630 steps from the current index.
void seed_random(std::uint32_t seed);
// A value in 0..m-1 from the current mode; 0 without drawing when m is below 2.
// m must not pass 2^28.
std::int32_t random_below(std::int32_t m);
// The sum of count dice of the given sides (0 when either is not positive).
int roll_dice(int count, int sides);
// A normally distributed value around mean; the mean itself when deviation is below 1.
int random_normal(int mean, int deviation);
// a / b, moved one step away from zero with chance (|a| mod |b|) / |b|; a when b is 0.
int divide_randomly_rounded(int a, int b);
// A value in 0..m-1 from the front end's private generator; the game's sequence, mode and
// quick value are left exactly as they were.
std::int32_t random_below_by_clock(std::int32_t m);
