/*
 * Checks the list helpers on small lists whose results can be written out in full. The shuffle
 * tests compare the state of the world's random generator before and after a call: a seed of zero
 * or more fixes the permutation, a negative one draws from the current state, and both leave the
 * state as it was. The remaining tests pin down the order in which elements are visited and which
 * calls raise on an empty or null list.
 */
#include "game/util/ArrayExtensions.h"

#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace game {
namespace {

class ArrayExtensionsTest : public ::testing::Test {
protected:
    engine::Random& random() { return world.random(); }
    engine::World world;
};

std::vector<int> Iota(int n) {
    std::vector<int> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

// Whether following element positions from 0 visits all n positions before coming back.
bool IsSingleCycle(const std::vector<int>& permutation) {
    const size_t n = permutation.size();
    size_t at = 0;
    // For {1, 2, 0} the walk is back at 0 on step 3 of 3, which is true; {1, 0, 2} is back on step
    // 2, which is false. The bound ends the walk when 0 is not reached again.
    for (size_t steps = 1; steps <= n; ++steps) {
        at = static_cast<size_t>(permutation[at]);
        if (at == 0) {
            return steps == n;
        }
    }
    return false;
}

TEST_F(ArrayExtensionsTest, ShuffleOfShortListsChangesNothing) {
    for (int seed : {-1, 0, 5}) {
        std::vector<int> empty;
        std::vector<int> one{7};
        const auto before = random().state();
        ArrayExtensions::Shuffle(empty, seed);
        ArrayExtensions::Shuffle(one, seed);
        EXPECT_TRUE(empty.empty());
        EXPECT_EQ(one, std::vector<int>{7});
        EXPECT_EQ(random().state(), before);
    }
}

// One cycle through all positions means that no element keeps its place, which an ordinary shuffle
// does not promise. With two elements the swap is the only such result, whatever the seed.
TEST_F(ArrayExtensionsTest, ShuffleMovesEveryElementInOneCycle) {
    for (int n = 2; n <= 12; ++n) {
        for (int seed : {-1, 0, 1, 5, 12345}) {
            std::vector<int> list = Iota(n);
            ArrayExtensions::Shuffle(list, seed);
            EXPECT_TRUE(IsSingleCycle(list)) << "n=" << n << " seed=" << seed;
        }
    }
    std::vector<int> two{1, 2};
    ArrayExtensions::Shuffle(two, 3);
    EXPECT_EQ(two, (std::vector<int>{2, 1}));
}

TEST_F(ArrayExtensionsTest, SameSeedSamePermutationAndGeneratorRestored) {
    std::vector<int> a = Iota(20);
    std::vector<int> b = Iota(20);
    const auto before = random().state();
    ArrayExtensions::Shuffle(a, 5);
    EXPECT_EQ(random().state(), before);
    random().NextU32();  // a different current state must not matter for a seeded shuffle
    ArrayExtensions::Shuffle(b, 5);
    EXPECT_EQ(a, b);

    std::vector<int> c = Iota(20);
    ArrayExtensions::Shuffle(c, 6);
    EXPECT_NE(a, c);
}

TEST_F(ArrayExtensionsTest, NegativeSeedDrawsFromTheCurrentSequence) {
    std::vector<int> seeded = Iota(16);
    ArrayExtensions::Shuffle(seeded, 9);

    // Putting the generator where seed 9 would start it makes the negative seed draw the same
    // numbers. The state is put back even then, so an unseeded shuffle does not advance the
    // sequence.
    random().InitState(9);
    const auto before = random().state();
    std::vector<int> current = Iota(16);
    ArrayExtensions::Shuffle(current, -1);
    EXPECT_EQ(current, seeded);
    EXPECT_EQ(random().state(), before);
}

TEST_F(ArrayExtensionsTest, RandomValue) {
    const std::vector<std::string> one{"only"};
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(ArrayExtensions::RandomValue(one), "only");
    }
    const std::vector<int> five = Iota(5);
    std::set<int> seen;
    // With even chances, 500 draws miss a given one of the five values with probability 0.8^500,
    // below 1e-48.
    for (int i = 0; i < 500; ++i) {
        seen.insert(ArrayExtensions::RandomValue(five));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
    const std::vector<int> empty;
    EXPECT_THROW(ArrayExtensions::RandomValue(empty), std::out_of_range);
}

TEST_F(ArrayExtensionsTest, FirstLastAndIsEmpty) {
    std::vector<int> list{4, 5, 6};
    EXPECT_EQ(ArrayExtensions::First(list), 4);
    EXPECT_EQ(ArrayExtensions::Last(list), 6);
    ArrayExtensions::Last(list) = 9;  // the element itself, not a copy
    EXPECT_EQ(list.back(), 9);
    EXPECT_FALSE(ArrayExtensions::IsEmpty(list));

    std::vector<int> empty;
    EXPECT_TRUE(ArrayExtensions::IsEmpty(empty));
    EXPECT_THROW(ArrayExtensions::First(empty), std::out_of_range);
    EXPECT_THROW(ArrayExtensions::Last(empty), std::out_of_range);
}

TEST_F(ArrayExtensionsTest, ContainsTestsFromTheLastElement) {
    const std::vector<int> list{1, 2, 3, 4};
    std::vector<int> tested;
    // The recorded values prove both the direction and the early stop: 4 fails, 3 matches, and 2
    // and 1 are not tested.
    EXPECT_TRUE(ArrayExtensions::Contains(list, [&](int v) {
        tested.push_back(v);
        return v == 3;
    }));
    EXPECT_EQ(tested, (std::vector<int>{4, 3}));
    EXPECT_FALSE(ArrayExtensions::Contains(list, [](int v) { return v > 10; }));
    EXPECT_FALSE(ArrayExtensions::Contains(std::vector<int>{}, [](int) { return true; }));

    // A typed pointer selects the pointer form, where null raises instead of counting as an empty
    // list.
    const std::vector<int>* missing = nullptr;
    EXPECT_THROW(ArrayExtensions::Contains(missing, [](int) { return true; }),
                 std::invalid_argument);
    EXPECT_TRUE(ArrayExtensions::Contains(&list, [](int v) { return v == 1; }));
}

TEST_F(ArrayExtensionsTest, ContainsAnyOf) {
    struct Case {
        std::vector<int> list, other;
        bool expected;
    };
    const Case cases[] = {
        {{1, 2, 3}, {9, 3}, true},
        {{1, 2, 3}, {4, 5}, false},
        {{1, 2, 3}, {}, false},
        {{}, {1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArrayExtensions::ContainsAnyOf(c.list, c.other), c.expected);
    }
}

TEST_F(ArrayExtensionsTest, ForEachActionVisitsInOrderAndFunctionReplacesFromTheStart) {
    const std::vector<int> list{3, 1, 2};
    std::vector<int> visited;
    ArrayExtensions::ForEach(list, [&](int v) { visited.push_back(v); });
    EXPECT_EQ(visited, list);

    std::vector<int> replaced(4, -1);
    int calls = 0;
    // The callable without parameters is called once per element from index 0, giving 0, 10, 20,
    // 30; a leftover -1 would show a skipped element.
    ArrayExtensions::ForEach(replaced, [&] { return calls++ * 10; });
    EXPECT_EQ(replaced, (std::vector<int>{0, 10, 20, 30}));
}

}  // namespace
}  // namespace game
