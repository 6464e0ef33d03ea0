/*
 * Checks that physics components can be built by name from JSON and that wrongly typed values are
 * refused. RegisterPhysicsTypes fills a registry; Bind looks the type up there, creates the
 * component and lets each field's reader store its value, and the tests then read the result
 * through the concrete class. No world is involved, so the components belong to no game object.
 */
#include <nlohmann/json.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/resources/BindContext.h"
#include "engine/resources/TypeRegistry.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physics_test {
namespace {

// Builds a component by its template name and binds a JSON object's fields to it, the way
// the template loader does.
std::unique_ptr<engine::Component> Bind(const engine::TypeRegistry& registry,
                                        const nlohmann::json& j) {
    const engine::TypeInfo* info = registry.Find(j.at("type").get<std::string>());
    EXPECT_NE(info, nullptr);
    // The expectation above does not end the function, and the fatal kind cannot be used in one
    // that returns a value, so a null type is handled here.
    if (info == nullptr) {
        return nullptr;
    }
    auto component = info->create();
    engine::BindContext ctx(registry);
    for (const auto& [key, value] : j.items()) {
        // The type name chose the class and is not a field of it.
        if (key == "type") {
            continue;
        }
        const engine::FieldInfo* field = info->FindField(key);
        // An unknown key fails the test, but the remaining fields are still bound so that one run
        // reports all of them.
        if (field == nullptr) {
            ADD_FAILURE() << "no field " << key;
            continue;
        }
        field->read(component.get(), value, ctx);
    }
    return component;
}

TEST(PhysicsTypesTest, TemplatesSetColliderAndBodyFields) {
    engine::TypeRegistry registry;
    engine::RegisterPhysicsTypes(registry);

    auto box = Bind(registry, nlohmann::json::parse(
                                  R"({"type":"BoxCollider","isTrigger":true,"size":[1,2,3],
                                      "center":[0,1,0]})"));
    auto* b = dynamic_cast<BoxCollider*>(box.get());
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isTrigger());
    // Zero tolerance works because small whole numbers are exact in a float.
    ExpectNear(b->size(), {1, 2, 3}, 0);
    ExpectNear(b->center(), {0, 1, 0}, 0);

    auto capsule = Bind(registry, nlohmann::json::parse(
                                      R"({"type":"CapsuleCollider","radius":0.3,"height":1.8,
                                          "direction":2})"));
    auto* c = dynamic_cast<CapsuleCollider*>(capsule.get());
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->radius(), 0.3F);
    EXPECT_FLOAT_EQ(c->height(), 1.8F);
    EXPECT_EQ(c->direction(), CapsuleCollider::kAxisZ);

    auto sphere = Bind(registry, nlohmann::json::parse(R"({"type":"SphereCollider","radius":2})"));
    // A cast to a reference throws on the wrong type, so no null check is needed for that case.
    EXPECT_FLOAT_EQ(dynamic_cast<SphereCollider&>(*sphere).radius(), 2.0F);

    auto body = Bind(registry, nlohmann::json::parse(
                                   R"({"type":"Rigidbody","mass":3,"useGravity":false,
                                       "freezeRotation":true,"isKinematic":true,"drag":0.5,
                                       "constraints":"FreezePositionY"})"));
    auto* r = dynamic_cast<Rigidbody*>(body.get());
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->mass, 3.0F);
    EXPECT_FALSE(r->useGravity);
    EXPECT_TRUE(r->isKinematic);
    EXPECT_FLOAT_EQ(r->drag, 0.5F);
    // The named constraint and the separate freezeRotation flag must be merged into one set of
    // bits.
    EXPECT_EQ(r->effectiveConstraints(), engine::kFreezePositionY | engine::kFreezeRotation);

    auto combined =
        Bind(registry, nlohmann::json::parse(R"({"type":"Rigidbody","constraints":6})"));
    // Constraints may also be given as a number, taken as combined bits: 6 is the X and Y position
    // flags together.
    EXPECT_EQ(dynamic_cast<Rigidbody&>(*combined).effectiveConstraints(),
              engine::kFreezePositionX | engine::kFreezePositionY);
}

TEST(PhysicsTypesTest, MistypedFieldsAreRefused) {
    engine::TypeRegistry registry;
    engine::RegisterPhysicsTypes(registry);
    engine::BindContext ctx(registry);
    const engine::TypeInfo* info = registry.Find("BoxCollider");
    ASSERT_NE(info, nullptr);
    auto box = info->create();
    // Two numbers where a vector needs three must throw rather than leave one component unset.
    EXPECT_THROW(info->FindField("size")->read(box.get(), nlohmann::json::parse("[1,2]"), ctx),
                 engine::BindError);
    EXPECT_THROW(info->FindField("isTrigger")->read(box.get(), nlohmann::json("yes"), ctx),
                 engine::BindError);
    const engine::TypeInfo* rb = registry.Find("Rigidbody");
    auto body = rb->create();
    // The value has the right JSON type, a string, but names no known constraint.
    EXPECT_THROW(rb->FindField("constraints")->read(body.get(), nlohmann::json("Sideways"), ctx),
                 engine::BindError);
}

}  // namespace
}  // namespace physics_test
