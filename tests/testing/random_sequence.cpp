// The known start of the random generator for tests.
#include "testing/random_sequence.h"

#include "support/random.h"

void start_random_sequence(std::uint32_t seed) {
  random_quick_mode = false;
  random_quick_value = 0;
  random_index = 0;
  seed_random(seed);
}
