#pragma once

#include <algorithm>
#include <climits>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/World.h"

namespace game {

// List helpers shared by the level catalogue, the buffs, the chests and the camera rig.
// Random draws use the running world's generator.
class ArrayExtensions {
public:
    // Calls action on each element in order.
    template <std::ranges::range Sequence, class Action>
    requires std::invocable<Action&, std::ranges::range_reference_t<Sequence>>
    static void ForEach(Sequence&& sequence, Action action) {
        for (auto&& element : sequence) {
            action(element);
        }
    }

    // Replaces every element, from index 0 up, with the result of a new call of function.
    template <std::ranges::range List, class Function>
    requires std::invocable<Function&> &&
        std::assignable_from<std::ranges::range_reference_t<List>, std::invoke_result_t<Function&>>
    static void ForEach(List&& list, Function function) {
        for (auto&& element : list) {
            element = function();
        }
    }

    // Permutes list in place into a single cycle through all positions: every element leaves
    // its place. A seed >= 0 reseeds the generator for a reproducible permutation; a negative
    // seed draws from the current sequence. Either way the generator's state is put back
    // afterwards, so shuffling does not disturb anybody else's draws.
    template <std::ranges::random_access_range List>
    static void Shuffle(List& list, int seed) {
        const auto count = std::ranges::size(list);
        if (count < 2) {
            return;  // nothing moves, and the generator is left as it was
        }
        CheckIntSize(count, "Shuffle");
        engine::Random& random = engine::World::Current().random();
        const engine::Random::State saved = random.state();
        if (seed >= 0) {
            random.InitState(static_cast<uint32_t>(seed));
        }
        auto first = std::ranges::begin(list);
        for (int i = static_cast<int>(count) - 1; i >= 1; --i) {
            const int j = random.Range(0, i);  // below i: nothing stays where it was
            std::iter_swap(first + i, first + j);
        }
        random.SetState(saved);
    }

    // The element at a uniformly drawn index; an empty list raises std::out_of_range.
    template <std::ranges::random_access_range List>
    static decltype(auto) RandomValue(List& list) {
        const auto count = std::ranges::size(list);
        if (count == 0) {
            throw std::out_of_range("RandomValue: the list is empty");
        }
        CheckIntSize(count, "RandomValue");
        const int index = engine::World::Current().random().Range(0, static_cast<int>(count));
        return *(std::ranges::begin(list) + index);
    }

    template <std::ranges::random_access_range List>
    static decltype(auto) First(List& list) {
        if (std::ranges::empty(list)) {
            throw std::out_of_range("First: the list is empty");
        }
        return *std::ranges::begin(list);
    }

    template <std::ranges::random_access_range List>
    static decltype(auto) Last(List& list) {
        if (std::ranges::empty(list)) {
            throw std::out_of_range("Last: the list is empty");
        }
        return *(std::ranges::begin(list) + (std::ranges::ssize(list) - 1));
    }

    template <std::ranges::sized_range List>
    static bool IsEmpty(const List& list) {
        return std::ranges::size(list) == 0;
    }

    // Whether predicate holds for some element, testing from the last element to the first.
    template <std::ranges::bidirectional_range List, class Predicate>
    static bool Contains(const List& list, Predicate predicate) {
        for (auto it = std::ranges::end(list); it != std::ranges::begin(list);) {
            --it;
            if (predicate(*it)) {
                return true;
            }
        }
        return false;
    }
    // The same for a list that may be missing, which raises std::invalid_argument naming it.
    template <std::ranges::bidirectional_range List, class Predicate>
    static bool Contains(const List* list, Predicate predicate) {
        if (list == nullptr) {
            throw std::invalid_argument("Contains: list is null");
        }
        return Contains(*list, std::move(predicate));
    }

    // Whether some element of other is also in list.
    template <std::ranges::range List, std::ranges::range Other>
    static bool ContainsAnyOf(const List& list, const Other& other) {
        for (const auto& wanted : other) {
            if (std::ranges::find(list, wanted) != std::ranges::end(list)) {
                return true;
            }
        }
        return false;
    }

private:
    static void CheckIntSize(size_t count, const char* what) {
        if (count > static_cast<size_t>(INT_MAX)) {
            throw std::length_error(std::string(what) + ": the list is too long");
        }
    }
};

}  // namespace game
