/*
 * Tells the type registry the text names of the render enumerations, the Material struct and the
 * three render components. It keeps no state of its own: everything goes into the registry passed
 * in.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
    // Each string is paired with its enumerator by hand, so reordering an enumeration changes
    // nothing here, while changing a string changes the name that is registered.
    registry.RegisterEnum<CameraProjection>({{"Perspective", CameraProjection::Perspective},
                                             {"Orthographic", CameraProjection::Orthographic}});
    // The list is not derived from MeshShape: a shape added there has no registered name until it
    // gets a pair here, and the compiler does not point it out.
    registry.RegisterEnum<MeshShape>({{"None", MeshShape::None},
                                      {"Box", MeshShape::Box},
                                      {"RoundedBox", MeshShape::RoundedBox},
                                      {"Sphere", MeshShape::Sphere},
                                      {"Capsule", MeshShape::Capsule},
                                      {"Cylinder", MeshShape::Cylinder},
                                      {"Plane", MeshShape::Plane},
                                      {"Ramp", MeshShape::Ramp},
                                      {"HumanPart", MeshShape::HumanPart},
                                      {"File", MeshShape::File}});
    // HumanPart is both a value of MeshShape above and this enumeration of its own; the two are
    // registered separately, by type.
    registry.RegisterEnum<HumanPart>({{"Hips", HumanPart::Hips},
                                      {"Torso", HumanPart::Torso},
                                      {"Head", HumanPart::Head},
                                      {"UpperArm", HumanPart::UpperArm},
                                      {"LowerArm", HumanPart::LowerArm},
                                      {"UpperLeg", HumanPart::UpperLeg},
                                      {"LowerLeg", HumanPart::LowerLeg},
                                      {"Foot", HumanPart::Foot}});
    registry.RegisterStruct<Material>("Material");
    registry.Register<Camera>("Camera");
    registry.Register<MeshFilter>("MeshFilter");
    registry.Register<MeshRenderer>("MeshRenderer");
}

}  // namespace engine
