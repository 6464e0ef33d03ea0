// The seedable generator: reproducible sequences, saved state and the ranges' bounds.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

// Takes the generator by reference, so each call moves r on by n draws and a second call continues
// where the first stopped.
std::vector<uint32_t> Draw(Random& r, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(r.NextU32());
    }
    return out;
}

TEST(RandomTest, SameSeedGivesTheSameSequenceAndOtherSeedsDiffer) {
    Random a(1234), b(1234), c(1235), zero(0);
    const auto first = Draw(a, 64);
    EXPECT_EQ(first, Draw(b, 64));
    EXPECT_NE(first, Draw(c, 64));
    const auto zeros = Draw(zero, 64);
    EXPECT_NE(zeros, std::vector<uint32_t>(64, 0U)) << "a zero seed must not give a stuck state";

    a.InitState(1234);
    EXPECT_EQ(first, Draw(a, 64)) << "reseeding starts the sequence over";
}

TEST(RandomTest, SavedStateReplaysTheSameDraws) {
    Random r(99);
    // Ten draws move the generator off its freshly seeded state, so the saved state has to hold a
    // position in mid-sequence and not just the seed.
    Draw(r, 10);
    const Random::State saved = r.state();
    const auto expected = Draw(r, 32);
    r.SetState(saved);
    EXPECT_EQ(r.state(), saved);
    EXPECT_EQ(Draw(r, 32), expected);
}

// Half open: max itself is not drawn, so {0, 6} gives 0 to 5 and {100, 101} gives 100 alone.
struct IntRange {
    int min;
    int max;
};

class RandomIntRangeTest : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRangeTest, StaysInsideAndReachesBothEnds) {
    const auto [min, max] = GetParam();
    Random r(7);
    bool sawMin = false, sawLast = false;
    // The widest range here has ten values, so 20000 draws practically ensure that both ends turn
    // up, and the fixed seed keeps the outcome the same from run to run.
    for (int i = 0; i < 20000; ++i) {
        const int v = r.Range(min, max);
        ASSERT_GE(v, min);
        ASSERT_LT(v, max);
        sawMin |= v == min;
        sawLast |= v == max - 1;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawLast);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRangeTest,
                         ::testing::Values(IntRange{0, 2}, IntRange{-5, 5}, IntRange{0, 6},
                                           IntRange{100, 101}, IntRange{-1000, -990}),
                         [](const auto& info) {
                             // Test names may not contain a minus sign, so it is spelled out: {-5,
                             // 5} becomes FromMinus5To5.
                             const auto number = [](int v) {
                                 return v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v);
                             };
                             return "From" + number(info.param.min) + "To" + number(info.param.max);
                         });

TEST(RandomTest, EmptyOrInvertedIntRangeGivesTheMinimum) {
    Random r(7);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 3), 5);
}

TEST(RandomTest, FullIntRangeDoesNotOverflow) {
    Random r(7);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 4294967295, which does not fit a signed 32-bit int. Only the
        // upper bound is checked, because no int lies below INT32_MIN.
        const int v = r.Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(v, INT32_MAX);
    }
}

TEST(RandomTest, FloatsStayInsideTheClosedRange) {
    Random r(3);
    float lo = 1.0F, hi = 0.0F;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0F);
        ASSERT_LE(v, 1.0F);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        // Unlike the int overload, the float one may return its maximum, hence ASSERT_LE below.
        const float f = r.Range(-2.0F, 3.0F);
        ASSERT_GE(f, -2.0F);
        ASSERT_LE(f, 3.0F);
    }
    EXPECT_LT(lo, 0.01F);
    EXPECT_GT(hi, 0.99F);
}

}  // namespace
}  // namespace engine
