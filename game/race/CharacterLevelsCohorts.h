#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/resources/FieldCodec.h"

namespace game {

// The lower bounds of the score levels, as shares of the maximum score. Shared by every racer
// of a template; written in a template as a list of numbers ("_cohorts": [0, 0.2, 0.4]).
class CharacterLevelsCohorts {
public:
    // 0, 0.2, 0.4, 0.6, 0.8, 1.0: levels "D" to "SS", the top one only at a full score.
    CharacterLevelsCohorts();
    // Throws std::invalid_argument unless bounds is non-empty, starts at 0 and ascends strictly.
    explicit CharacterLevelsCohorts(std::vector<float> bounds);

    // The index of the bound equal to progress, else of the largest bound below it (0 for
    // anything below the first bound).
    int FindCohort(float progress) const;
    int Count() const { return static_cast<int>(_cohorts.size()); }
    const std::vector<float>& bounds() const { return _cohorts; }

private:
    std::vector<float> _cohorts;
};

}  // namespace game

template <>
struct engine::FieldCodec<game::CharacterLevelsCohorts> {
    static void Read(const nlohmann::json& j, game::CharacterLevelsCohorts& out, BindContext& ctx);
};
