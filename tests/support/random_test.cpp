// The shared generator: pinned sequences for both modes and the draws built on it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/random.h"

namespace {

// Saves and restores the whole generator so that tests never see each other's draws.
class Random : public ::testing::Test {
protected:
    // The state array, its index, the mode and the quick value together decide the next draw, so
    // the four are saved as a set.
    void SetUp() override {
        std::memcpy(saved_state, random_state, sizeof saved_state);
        saved_index = random_index;
        saved_mode = random_quick_mode;
        saved_value = random_quick_value;
    }
    void TearDown() override {
        std::memcpy(random_state, saved_state, sizeof saved_state);
        random_index = saved_index;
        random_quick_mode = saved_mode;
        random_quick_value = saved_value;
    }
    // Seeding does not touch the index, so it is set to 0 by hand; a pinned sequence would
    // otherwise start wherever the last test stopped.
    void use_main_mode(std::uint32_t seed) {
        random_quick_mode = false;
        random_index = 0;
        seed_random(seed);
    }
    void use_quick_mode(std::uint32_t seed) {
        random_quick_mode = true;
        random_quick_value = seed;
    }
    // Both are compared because a draw may change the state words, the index or both.
    bool state_is(const std::uint32_t *state, std::uint16_t index) {
        return std::memcmp(state, random_state, sizeof random_state) == 0 && index == random_index;
    }

    std::uint32_t saved_state[random_state_words];
    std::uint16_t saved_index;
    bool saved_mode;
    std::uint32_t saved_value;
};

// FNV-1a over the little-endian bytes of each value: one number pins a long sequence.
std::uint32_t digest(const std::vector<std::int32_t> &values) {
    // The start value and the multiplier are the standard 32-bit FNV-1a constants. Bytes are taken
    // by shifting, so the result is the same on any byte order, and the unsigned product wraps as
    // intended.
    std::uint32_t hash = 2166136261u;
    for (std::int32_t value : values) {
        for (int k = 0; k < 4; k++) {
            hash ^= (static_cast<std::uint32_t>(value) >> (8 * k)) & 0xFF;
            hash *= 16777619u;
        }
    }
    return hash;
}

// Small and large bounds, with powers of two among them, take turns in the pinned sequences.
// draw_sequence repeats them with a literal 9, so a change to this list needs that number and the
// pinned values changed too.
const std::int32_t bounds[] = {2, 3, 6, 10, 37, 100, 1000, 32768, 1 << 28};

std::vector<std::int32_t> draw_sequence(int count) {
    std::vector<std::int32_t> values;
    for (int k = 0; k < count; k++) values.push_back(random_below(bounds[k % 9]));
    return values;
}

// The expected values come from an independent model of the two generators.
TEST_F(Random, MainModeSequenceIsPinned) {
    use_main_mode(12345);
    EXPECT_EQ(random_state[0], 0x0798f301u);
    EXPECT_EQ(random_state[1], 0x79d27818u);
    EXPECT_EQ(random_state[2], 0x8e6d1e82u);
    EXPECT_EQ(random_state[62], 0x8a441298u);
    EXPECT_EQ(random_index, 0);
    std::vector<std::int32_t> values = draw_sequence(1000);
    // Eighteen values are two rounds through the nine bounds and show where a sequence goes wrong;
    // the digest covers the whole thousand.
    std::vector<std::int32_t> first(values.begin(), values.begin() + 18);
    EXPECT_EQ(first, (std::vector<std::int32_t>{1, 0, 0, 6, 27, 32, 34, 11349, 98091647, 1, 1, 4,
                                                 8, 31, 1, 614, 7453, 130798406}));
    EXPECT_EQ(digest(values), 0xb9c441f0u);
    EXPECT_EQ(random_index, 55);  // rejected draws move the index too
}

TEST_F(Random, QuickModeSequenceIsPinned) {
    use_quick_mode(42);
    std::vector<std::int32_t> values = draw_sequence(1000);
    std::vector<std::int32_t> first(values.begin(), values.begin() + 18);
    EXPECT_EQ(first, (std::vector<std::int32_t>{1, 2, 4, 8, 26, 51, 708, 29634, 82186841, 0, 1, 1,
                                                 7, 23, 45, 55, 27170, 178303790}));
    EXPECT_EQ(digest(values), 0x46fb21f6u);
    // The final value also pins how often the generator advanced, which the results alone would
    // not show.
    EXPECT_EQ(random_quick_value, 0xd1489f22u);
}

// Seeding twice must give the same words, so it may not build on the old state, and it leaves the
// index at 17.
TEST_F(Random, SeedingIsRepeatableFromAnyIndex) {
    random_quick_mode = false;
    random_index = 17;
    seed_random(99);
    EXPECT_EQ(random_index, 17);
    std::uint32_t first[random_state_words];
    std::memcpy(first, random_state, sizeof first);
    seed_random(99);
    EXPECT_TRUE(state_is(first, 17));
}

// A bound below 2 has the one possible result 0. Drawing for it anyway would shift the results
// that follow, so neither the state, the index nor the quick value may move.
TEST_F(Random, BoundsBelowTwoDrawNothing) {
    use_main_mode(5);
    std::uint32_t before[random_state_words];
    std::memcpy(before, random_state, sizeof before);
    std::uint16_t index = random_index;
    for (std::int32_t m : {0, 1, -4}) EXPECT_EQ(random_below(m), 0);
    EXPECT_TRUE(state_is(before, index));
    use_quick_mode(7);
    EXPECT_EQ(random_below(1), 0);
    EXPECT_EQ(random_quick_value, 7u);
}

// No dice or no sides give 0 without an error, and one-sided dice give their number. Two six-sided
// dice must stay within 2 to 12.
TEST_F(Random, Dice) {
    use_quick_mode(3);
    EXPECT_EQ(roll_dice(0, 6), 0);
    EXPECT_EQ(roll_dice(-2, 6), 0);
    EXPECT_EQ(roll_dice(3, 0), 0);
    EXPECT_EQ(roll_dice(3, 1), 3);
    for (int i = 0; i < 500; i++) {
        int roll = roll_dice(2, 6);
        ASSERT_GE(roll, 2);
        ASSERT_LE(roll, 12);
    }
}

TEST_F(Random, NormalDistribution) {
    use_quick_mode(11);
    EXPECT_EQ(random_normal(10, 0), 10);
    EXPECT_EQ(random_normal(10, -3), 10);
    // A deviation of 0 or less returns the mean and draws nothing, so the quick value is still the
    // seed.
    EXPECT_EQ(random_quick_value, 11u);

    use_main_mode(777);
    std::vector<int> values;
    for (int i = 0; i < 12; i++) values.push_back(random_normal(100, 20));
    EXPECT_EQ(values, (std::vector<int>{120, 55, 101, 140, 84, 112, 108, 76, 97, 89, 135, 82}));

    // With a deviation of 64 the offset is the table index: at most 255, spread like 64.
    double sum = 0, squares = 0;
    // With 20000 draws the mean is expected to stray by about 64 / 141, or 0.45, so a tolerance of
    // 2 is wide, and the fixed seed makes the outcome repeatable.
    const int draws = 20000;
    for (int i = 0; i < draws; i++) {
        int offset = random_normal(0, 64);
        ASSERT_LE(std::abs(offset), 255);
        sum += offset;
        squares += double(offset) * offset;
    }
    double mean = sum / draws;
    EXPECT_NEAR(mean, 0.0, 2.0);
    EXPECT_NEAR(std::sqrt(squares / draws - mean * mean), 64.0, 2.0);
}

TEST(RandomTable, NormalTableFollowsTheErrorFunction) {
    const std::int16_t start[] = {206, 613, 1022, 1430, 1838, 2245, 2652, 3058};
    const std::int16_t end[] = {32766, 32766, 32766, 32767};
    for (int i = 0; i < 8; i++) EXPECT_EQ(normal_distribution_table[i], start[i]);
    for (int i = 0; i < 4; i++) EXPECT_EQ(normal_distribution_table[252 + i], end[i]);
    for (int i = 0; i < 256; i++) {
        // Entry i is the chance, scaled to 32768, that a normal value with deviation 64 lies
        // within i + 0.5 of the mean. For i = 0 the formula gives about 204 and the table has 206,
        // within the tolerance of 2.
        double exact = 32768 * std::erf((i + 0.5) / (64 * std::sqrt(2.0)));
        EXPECT_NEAR(normal_distribution_table[i], exact, 2.0) << i;
        if (i > 0) {
            // Equal neighbours are allowed: near the end the steps are smaller than one unit, and
            // 32766 repeats.
            EXPECT_GE(normal_distribution_table[i], normal_distribution_table[i - 1]) << i;
        }
    }
}

// The result is one of the two whole numbers around the exact quotient, also for negative
// operands: -7 / 2 gives -4 or -3. An exact quotient has one result, and a divisor of 0 returns
// the dividend.
TEST_F(Random, DivideRandomlyRounded) {
    use_quick_mode(1234);
    struct Case {
        int a, b, low, high;
    } cases[] = {
        {7, 2, 3, 4}, {-7, 2, -4, -3}, {7, -2, -4, -3}, {-7, -2, 3, 4},
        {6, 3, 2, 2}, {0, 5, 0, 0}, {9, 0, 9, 9},
        {200001, 100000, 2, 3},  // a * b passes 2^31: the direction must still be up
        {-200001, 100000, -3, -2},
    };
    for (const Case &c : cases) {
        int low_count = 0;
        for (int i = 0; i < 4000; i++) {
            int q = divide_randomly_rounded(c.a, c.b);
            ASSERT_TRUE(q == c.low || q == c.high) << c.a << "/" << c.b << " gave " << q;
            low_count += (q == c.low);
        }
        // With a divisor of 2 the remainder is one half, so both neighbours should come up about
        // equally often: some 2000 of 4000. The other cases are checked for range only.
        if (c.a == 7 || c.a == -7) {
            EXPECT_NEAR(low_count, 2000, 200) << c.a << "/" << c.b;
        }
    }
    // An exact division still draws one value.
    random_quick_value = 50;
    divide_randomly_rounded(6, 3);
    // One step of the quick generator from 50 proves that exactly one value was drawn. Division by
    // 0 returns before drawing, so there the value stays at 50.
    EXPECT_EQ(random_quick_value, 50u * 1103515245u + 12345u);
    random_quick_value = 50;
    divide_randomly_rounded(9, 0);
    EXPECT_EQ(random_quick_value, 50u);
}

TEST_F(Random, ClockDrawLeavesTheGameSequenceAlone) {
    use_main_mode(31337);
    std::uint32_t before[random_state_words];
    std::memcpy(before, random_state, sizeof before);
    std::uint16_t index = random_index;
    // The quick value is marked although the main mode is on, so a clock draw that borrows it
    // without putting it back is caught below.
    random_quick_value = 555;
    clock_random_seeded = true;
    clock_random_value = 9;
    // The draw steps its own value once, drops the low 4 bits and divides the remaining 28-bit
    // range into 1000 parts of 268435. From 9 the step gives 1341714958, the shift 83857184 and
    // the division 312.
    EXPECT_EQ(random_below_by_clock(1000), static_cast<std::int32_t>(((9u * 1103515245u + 12345u) >> 4) / 268435));
    EXPECT_EQ(clock_random_value, 9u * 1103515245u + 12345u);
    EXPECT_TRUE(state_is(before, index));
    EXPECT_FALSE(random_quick_mode);
    EXPECT_EQ(random_quick_value, 555u);

    use_quick_mode(77);
    // Clearing the flag makes the next draw seed itself, so its result cannot be pinned; the
    // range, the flag and the untouched game generator are checked instead.
    clock_random_seeded = false;
    std::int32_t value = random_below_by_clock(6);
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 6);
    EXPECT_TRUE(clock_random_seeded);
    EXPECT_TRUE(random_quick_mode);
    EXPECT_EQ(random_quick_value, 77u);
}

}  // namespace
