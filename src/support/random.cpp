// The shared generator (additive and quick modes) and the draws built on it.
#include "support/random.h"

#include <cassert>
#include <cstdlib>
#include <ctime>

// Draws pseudo-random numbers from one of two generators and shapes them into ranges, dice sums,
// bell-curve values and randomly rounded quotients. The shaped draws all go through random_below,
// which takes raw words from next_output, where random_quick_mode chooses between a one-word
// linear generator and an additive one over random_state. The state is global, so the order of
// calls decides the results. seed_random fills the additive state alone, and random_below_by_clock
// borrows the quick generator and then puts its state back.
std::uint32_t random_state[random_state_words];
// The word written last; the next additive step adds it to the word after it.
std::uint16_t random_index = 0;
bool random_quick_mode = true;
std::uint32_t random_quick_value = 0;
bool clock_random_seeded = false;
std::uint32_t clock_random_value = 0;

// 32768 * erf((i + 0.5) / (64 * sqrt(2))), rounded; the first eight and the last four
// entries are the game's own values, which differ from the formula by a unit or two.
const std::int16_t normal_distribution_table[256] = {
      206,   613,  1022,  1430,  1838,  2245,  2652,  3058,
     3462,  3867,  4270,  4673,  5074,  5474,  5873,  6271,
     6667,  7061,  7454,  7845,  8234,  8621,  9006,  9389,
     9769, 10148, 10524, 10898, 11269, 11638, 12004, 12367,
    12728, 13085, 13440, 13792, 14141, 14486, 14829, 15168,
    15504, 15837, 16166, 16492, 16815, 17134, 17449, 17761,
    18069, 18374, 18675, 18973, 19266, 19556, 19842, 20125,
    20403, 20678, 20949, 21216, 21479, 21739, 21994, 22246,
    22494, 22738, 22978, 23214, 23446, 23675, 23899, 24120,
    24337, 24550, 24760, 24965, 25167, 25365, 25559, 25750,
    25937, 26121, 26300, 26477, 26649, 26818, 26984, 27146,
    27305, 27460, 27612, 27761, 27906, 28048, 28187, 28323,
    28456, 28585, 28712, 28835, 28956, 29073, 29188, 29300,
    29409, 29515, 29619, 29720, 29818, 29914, 30007, 30098,
    30187, 30273, 30356, 30437, 30516, 30593, 30668, 30740,
    30811, 30879, 30946, 31010, 31073, 31133, 31192, 31249,
    31304, 31358, 31410, 31460, 31509, 31556, 31602, 31646,
    31689, 31730, 31770, 31809, 31846, 31882, 31917, 31950,
    31983, 32014, 32045, 32074, 32102, 32129, 32155, 32181,
    32205, 32228, 32251, 32273, 32294, 32314, 32333, 32352,
    32370, 32387, 32404, 32420, 32435, 32450, 32464, 32477,
    32491, 32503, 32515, 32527, 32538, 32548, 32558, 32568,
    32577, 32586, 32595, 32603, 32611, 32618, 32625, 32632,
    32639, 32645, 32651, 32657, 32662, 32667, 32672, 32677,
    32682, 32686, 32690, 32694, 32698, 32702, 32705, 32708,
    32711, 32714, 32717, 32720, 32722, 32725, 32727, 32729,
    32731, 32733, 32735, 32737, 32739, 32740, 32742, 32743,
    32744, 32746, 32747, 32748, 32749, 32750, 32751, 32752,
    32753, 32754, 32755, 32756, 32756, 32757, 32758, 32758,
    32759, 32759, 32760, 32760, 32761, 32761, 32762, 32762,
    32762, 32763, 32763, 32763, 32764, 32764, 32764, 32764,
    32765, 32765, 32765, 32765, 32766, 32766, 32766, 32767,
};

namespace {

// The multiplier is one more than a multiple of 4 and the increment is odd, so the quick value
// runs through all 2^32 values before it repeats.
constexpr std::uint32_t quick_multiplier = 1103515245u;
constexpr std::uint32_t quick_increment = 12345u;
// The number of values left once a 32-bit output loses its four low bits; it must stay in step
// with the shift in random_below.
constexpr std::uint32_t below_range = 1u << 28;

// One step of the additive generator: the next word is increased by the current one.
std::uint32_t additive_step() {
    // An index past 62 (never saved by the game) is taken modulo the state size rather than
    // read outside it.
    std::uint16_t i = static_cast<std::uint16_t>(random_index % random_state_words);
    // The last word is followed by word 0, which makes the state a ring.
    std::uint16_t j = (i >= random_state_words - 1) ? 0 : static_cast<std::uint16_t>(i + 1);
    random_state[j] += random_state[i];
    random_index = j;
    return random_state[j];
}

// The next raw output of the current mode.
std::uint32_t next_output() {
    if (random_quick_mode) {
        random_quick_value = random_quick_value * quick_multiplier + quick_increment;
        return random_quick_value;
    }
    return additive_step();
}

}  // namespace

// Neither the quick value nor the mode is touched, so a seed shows its effect only in additive
// mode.
void seed_random(std::uint32_t seed) {
    random_state[0] = seed;
    for (int k = 1; k < random_state_words; k++) {
        random_state[k] = random_state[k - 1] * quick_multiplier + quick_increment;
    }
    // The words start as a plain linear chain from the seed, and these steps mix them. Ten whole
    // laps leave random_index where it was before.
    for (int step = 0; step < 10 * random_state_words; step++) additive_step();
}

std::int32_t random_below(std::int32_t m) {
    // Nothing is drawn here, so a bound of 1 or less leaves the generator's state unchanged.
    if (m < 2) return 0;
    assert(static_cast<std::uint32_t>(m) <= below_range);
    std::uint32_t bound = static_cast<std::uint32_t>(m);
    // The range is split into m equal blocks of n values. For m = 6, n is 44739242 and the blocks
    // cover 268435452 values; the 4 left over would give 6 and are drawn again, which keeps the
    // results equally likely.
    std::uint32_t n = below_range / bound;
    if (n == 0) n = 1;
    std::uint32_t result;
    do {
        // The low bits of the quick generator repeat after very few steps, the lowest one simply
        // alternating, so they are dropped.
        result = (next_output() >> 4) / n;
    } while (result >= bound);
    return static_cast<std::int32_t>(result);
}

int roll_dice(int count, int sides) {
    if (sides <= 0) return 0;
    int sum = 0;
    // Each die takes its own draw: 3 dice of 6 sides give 3 to 18. A count of 0 or less gives 0.
    for (int i = 0; i < count; i++) sum += random_below(sides) + 1;
    return sum;
}

int random_normal(int mean, int deviation) {
    if (deviation < 1) return mean;
    std::int32_t target = random_below(32768);
    int low = 0;
    int high = 256;
    // Finds the first entry not below target. The last entry is 32767, the highest target, so low
    // ends at 255 at most.
    while (low < high) {
        int middle = (low + high) / 2;
        if (normal_distribution_table[middle] < target) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    // An index step is 1/64 of a deviation, so the offset stays under 4 deviations. With deviation
    // 10, a target of 22000 stops at index 63 and gives 630 / 64 = 9. The product is taken in long
    // long because it can pass the range of int.
    long long offset = static_cast<long long>(deviation) * low / 64;
    // The table covers one half of the curve; a second draw picks the side.
    long long result = random_below(2) ? mean + offset : mean - offset;
    return static_cast<int>(result);
}

int divide_randomly_rounded(int a, int b) {
    if (b == 0) return a;
    long long wide_a = a;
    long long wide_b = b;
    long long quotient = wide_a / wide_b;
    long long magnitude_b = std::llabs(wide_b);
    long long remainder = std::llabs(wide_a) % magnitude_b;
    // random_below accepts no bound above this.
    if (magnitude_b > below_range) magnitude_b = below_range;
    long long draw = random_below(static_cast<std::int32_t>(magnitude_b));
    // The chance of rounding away from zero is remainder / |b|. For 7 / 3 the remainder is 1, so a
    // draw of 0 gives 3 and draws of 1 or 2 give 2, averaging 7 / 3. An exact division is never
    // changed.
    if (draw >= remainder) return static_cast<int>(quotient);
    // The quotient was cut towards zero, so the step away from zero follows the sign of the true
    // result: -7 / 3 gives -2 or -3.
    return static_cast<int>((a < 0) != (b < 0) ? quotient - 1 : quotient + 1);
}

std::int32_t random_below_by_clock(std::int32_t m) {
    bool saved_mode = random_quick_mode;
    std::uint32_t saved_value = random_quick_value;
    // The clock is read once; later calls go on from the stored value, so two calls within the
    // same second do not restart the sequence.
    if (!clock_random_seeded) {
        clock_random_value = static_cast<std::uint32_t>(std::time(nullptr));
        clock_random_seeded = true;
    }
    random_quick_mode = true;
    random_quick_value = clock_random_value;
    std::int32_t result = random_below(m);
    // The advanced value must be stored before the caller's own value is put back below.
    clock_random_value = random_quick_value;
    random_quick_mode = saved_mode;
    random_quick_value = saved_value;
    return result;
}
