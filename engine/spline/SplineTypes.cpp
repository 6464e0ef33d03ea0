/*
 * Gives the type registry the text names by which templates refer to the spline enumerations, the
 * trigger struct and the two spline components. One call to RegisterSplineTypes does all of it,
 * and the result lives in the registry passed in, as nothing is kept here. Each enumerator is
 * paired by hand with its spelling, so a new enumerator gets no name here until a pair is added to
 * its list.
 */
#include "engine/spline/SplineTypes.h"

#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"

namespace engine {

void RegisterSplineTypes(TypeRegistry& registry) {
    // The strings are independent of the C++ identifiers: renaming an enumerator leaves template
    // spellings as they are, while editing a string changes what templates must write.
    registry.RegisterEnum<SplineType>({{"CatmullRom", SplineType::CatmullRom},
                                       {"BSpline", SplineType::BSpline},
                                       {"Linear", SplineType::Linear}});
    registry.RegisterEnum<SplineSpace>(
        {{"World", SplineSpace::World}, {"Local", SplineSpace::Local}});
    registry.RegisterEnum<SplineDirection>(
        {{"Forward", SplineDirection::Forward}, {"Backward", SplineDirection::Backward}});
    registry.RegisterEnum<SplineTriggerType>({{"Forward", SplineTriggerType::Forward},
                                              {"Backward", SplineTriggerType::Backward},
                                              {"Double", SplineTriggerType::Double}});
    registry.RegisterEnum<FollowMode>(
        {{"Uniform", FollowMode::Uniform}, {"Time", FollowMode::Time}});
    registry.RegisterEnum<SplineWrapMode>({{"Default", SplineWrapMode::Default},
                                           {"Loop", SplineWrapMode::Loop},
                                           {"PingPong", SplineWrapMode::PingPong}});
    registry.RegisterEnum<SplineUpdateMethod>({{"Update", SplineUpdateMethod::Update},
                                               {"FixedUpdate", SplineUpdateMethod::FixedUpdate},
                                               {"LateUpdate", SplineUpdateMethod::LateUpdate}});
    registry.RegisterStruct<SplineTrigger>("SplineTrigger");
    registry.Register<SplineComputer>("SplineComputer");
    registry.Register<SplineFollower>("SplineFollower");
}

}  // namespace engine
