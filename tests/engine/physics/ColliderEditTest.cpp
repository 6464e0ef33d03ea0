// The physics sync reads a collider again only when it was moved or changed: each way of
// changing one must still reach the simulation by the next fixed step.
#include <functional>
#include <string>

#include "engine/physics/PhysicsTypes.h"
#include "engine/resources/TypeRegistry.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physics_test {
namespace {

class ColliderEditTest : public PhysicsFixture {
protected:
    // How far down from y = 10 above the origin a ray meets a solid, after one fixed step.
    float DropToSolid() {
        Steps(1);
        engine::RaycastHit hit;
        if (!physics.Raycast({0, 10, 0}, {0, -1, 0}, 20.0F, engine::kDefaultRaycastLayers, hit,
                             engine::QueryTriggerInteraction::Ignore)) {
            return -1.0F;
        }
        return hit.distance;
    }
};

struct Edit {
    std::string name;
    std::function<void(BoxCollider&)> apply;
    float drop;  // where the ray meets the box afterwards; -1: it meets nothing
};

TEST_F(ColliderEditTest, EverySetterTakesEffectAtTheNextStep) {
    const Edit edits[] = {
        {"size",
         [](BoxCollider& b) {
             b.SetSize({2, 6, 2});
         },
         7.0F},
        {"center",
         [](BoxCollider& b) {
             b.SetCenter({0, 2, 0});
         },
         7.0F},
        {"trigger", [](BoxCollider& b) { b.SetTrigger(true); }, -1.0F},
        {"moved",
         [](BoxCollider& b) {
             b.transform().SetPosition({0, -3, 0});
         },
         12.0F},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        BoxCollider& box = Box("Box " + edit.name, {0, 0, 0}, {2, 2, 2});
        EXPECT_FLOAT_EQ(DropToSolid(), 9.0F);
        EXPECT_FLOAT_EQ(DropToSolid(), 9.0F) << "an untouched collider stays where it is";
        edit.apply(box);
        EXPECT_FLOAT_EQ(DropToSolid(), edit.drop);
        world.DestroyImmediate(box.gameObject());
    }
}

TEST_F(ColliderEditTest, AFieldWrittenByItsAddressTakesEffectOnceTheColliderIsTold) {
    engine::TypeRegistry registry;
    engine::RegisterPhysicsTypes(registry);
    const engine::FieldInfo* size = registry.Find("BoxCollider")->FindField("size");
    ASSERT_NE(size, nullptr);
    ASSERT_TRUE(size->address);

    BoxCollider& box = Box("Box", {0, 0, 0}, {2, 2, 2});
    EXPECT_FLOAT_EQ(DropToSolid(), 9.0F);
    // As the developer overlay's inspector writes a field: past the setter, then it tells.
    *static_cast<Vec3*>(size->address(&box)) = Vec3(2, 6, 2);
    box.OnFieldsEdited();
    EXPECT_FLOAT_EQ(DropToSolid(), 7.0F);
}

TEST_F(ColliderEditTest, AColliderChangedAndThenDestroyedBeforeTheStepLeavesNothingBehind) {
    BoxCollider& box = Box("Box", {0, 0, 0}, {2, 2, 2});
    BoxCollider& other = Box("Other", {0, -4, 0}, {2, 2, 2});
    Steps(1);
    box.SetSize({2, 4, 2});
    other.transform().SetPosition({0, -5, 0});
    world.DestroyImmediate(box.gameObject());
    EXPECT_FLOAT_EQ(DropToSolid(), 14.0F);
}

}  // namespace
}  // namespace physics_test
