/*
 * Maps a share of the maximum score to a level index by searching a sorted list of lower bounds.
 * The constructor enforces the order that FindCohort's binary search relies on, and the codec
 * builds lists from templates through that same constructor.
 */
#include "game/race/CharacterLevelsCohorts.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace game {

CharacterLevelsCohorts::CharacterLevelsCohorts() : _cohorts{0.0F, 0.2F, 0.4F, 0.6F, 0.8F, 1.0F} {}

CharacterLevelsCohorts::CharacterLevelsCohorts(std::vector<float> bounds)
    : _cohorts(std::move(bounds)) {
    if (_cohorts.empty()) {
        throw std::invalid_argument("score levels need at least one bound");
    }
    if (_cohorts.front() != 0.0F) {
        throw std::invalid_argument("the first score level bound must be 0");
    }
    for (size_t i = 1; i < _cohorts.size(); ++i) {
        // The negated comparison catches equal bounds as well as falling ones; the finite check
        // also stops an infinite last bound, which would otherwise count as ascending.
        if (!std::isfinite(_cohorts[i]) || !(_cohorts[i] > _cohorts[i - 1])) {
            throw std::invalid_argument("score level bounds must ascend strictly");
        }
    }
}

int CharacterLevelsCohorts::FindCohort(float progress) const {
    // NaN compares false with every bound, so the search would run to the end and give the top
    // level.
    if (std::isnan(progress)) {
        return 0;
    }
    // upper_bound finds the first bound above progress: the one before it is equal or below.
    const auto above = std::upper_bound(_cohorts.begin(), _cohorts.end(), progress);
    // With the default bounds, 0.5 finds 0.6 at index 3 and gives 2; 1.0 finds nothing above it
    // and gives 6 - 1 = 5.
    const auto index = static_cast<int>(above - _cohorts.begin()) - 1;
    return std::max(index, 0);
}

}  // namespace game

void engine::FieldCodec<game::CharacterLevelsCohorts>::Read(const nlohmann::json& j,
                                                            game::CharacterLevelsCohorts& out,
                                                            BindContext& ctx) {
    std::vector<float> bounds;
    FieldCodec<std::vector<float>>::Read(j, bounds, ctx);
    // A list that breaks the rules is reported as a binding error, and out keeps its old value
    // because the constructor throws before the assignment.
    try {
        out = game::CharacterLevelsCohorts(std::move(bounds));
    } catch (const std::invalid_argument& e) {
        throw BindError(e.what());
    }
}
