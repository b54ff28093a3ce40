// For tests: the game's random generator started on a known sequence. seed_random keeps the
// generator's index, so the same seed gives a different sequence after other draws; a test
// that counts on a seeded sequence starts it here instead.
#pragma once

#include <cstdint>

// Main mode, index 0, the quick generator's value 0, then seed_random(seed).
void start_random_sequence(std::uint32_t seed);
