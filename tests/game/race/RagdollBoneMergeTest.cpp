/*
 * Checks how separate bodies turn into a ragdoll and how one skeleton takes over the bones of
 * another. The ragdoll tests build a hierarchy of rigidbodies with colliders, add the Ragdoll to
 * its root, simulate while the bones are held, then throw them with EnableRagdoll and measure
 * where they go. The merge test runs no simulation: it builds skeletons from lists of bone names,
 * merges one into the other and calls Skin by hand. Each test has its own world, so no state
 * passes between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RaceTestSupport.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/BoneMerge.h"
#include "game/race/Ragdoll.h"

namespace {

TEST(RagdollTest, BonesLieStillUntilTheRagdollTakesOverAndThrowsThem) {
    race_test::RaceWorld race{race_test::ResourcesRoot()};
    engine::World& world = race.world();
    engine::GameObject& root = world.CreateGameObject("Body");
    std::vector<engine::GameObject*> parts;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& bone = world.CreateGameObject("Bone" + std::to_string(i));
        bone.transform().SetParent(&root.transform());
        bone.transform().SetPosition({0.0F, 5.0F + static_cast<float>(i), 0.0F});
        // Without gravity, any later movement comes from the throw and not from a fall.
        bone.AddComponent<engine::Rigidbody>().useGravity = false;
        bone.AddComponent<engine::BoxCollider>();
        parts.push_back(&bone);
    }
    // The bones have to exist before this line: their count is checked right after it, with no
    // step in between.
    auto& ragdoll = root.AddComponent<game::Ragdoll>();
    ASSERT_EQ(ragdoll.bones().size(), 2U);
    race_test::Simulate(world, 0.2F);
    for (const auto& bone : ragdoll.bones()) {
        EXPECT_TRUE(bone.rigidbody->isKinematic);
        EXPECT_FALSE(bone.collider->enabled());
    }
    EXPECT_FLOAT_EQ(parts[0]->transform().position().y, 5.0F);

    // Direction times strength is 2 * 3 = 6 along z. Taken as a speed, that covers 3 units in the
    // half second below and clears the bound of 2; a direction cut to unit length would give 3 and
    // reach only 1.5.
    ragdoll.EnableRagdoll({0.0F, 0.0F, 2.0F}, 3.0F);
    race_test::Simulate(world, 0.5F);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(ragdoll.bones()[i].rigidbody->isKinematic);
        EXPECT_TRUE(ragdoll.bones()[i].collider->enabled());
        EXPECT_GT(parts[i]->transform().position().z, 2.0F) << "pushed by direction * strength";
    }
    // The throw has to set a bone spinning as well as moving.
    EXPECT_GT(glm::length(ragdoll.bones()[0].rigidbody->angularVelocity()), 1.0F);
}

// A pelvis, a leg below it and an arm beside it (no bone above it), each a small box.
TEST(RagdollTest, ThrownBonesHangTogetherFromTheBoneAboveThemWhenOneIsPushedAway) {
    race_test::RaceWorld race{race_test::ResourcesRoot()};
    engine::World& world = race.world();
    engine::GameObject& root = world.CreateGameObject("Body");
    // The position is in world space even for a bone under another bone. Neighbours have centres
    // 0.5 apart and boxes 0.3 wide, which leaves 0.2 between their faces, so they do not touch at
    // rest.
    auto bone = [&](const char* name, engine::GameObject& parent, const engine::Vec3& at) {
        engine::GameObject& o = world.CreateGameObject(name);
        o.transform().SetParent(&parent.transform());
        o.transform().SetPosition(at);
        o.AddComponent<engine::Rigidbody>().useGravity = false;
        o.AddComponent<engine::BoxCollider>().SetSize({0.3F, 0.3F, 0.3F});
        return &o;
    };
    engine::GameObject* pelvis = bone("Pelvis", root, {0.0F, 5.0F, 0.0F});
    engine::GameObject* leg = bone("Leg", *pelvis, {0.0F, 4.5F, 0.0F});
    // Arm sits directly under the root, so no bone is found above it, while Leg has Pelvis as its
    // parent.
    engine::GameObject* arm = bone("Arm", root, {0.5F, 5.0F, 0.0F});
    engine::GameObject* hand = bone("Hand", root, {0.5F, 5.5F, 0.0F});
    // A joint of its own: the ragdoll leaves it as it is.
    auto& own = hand->AddComponent<engine::Joint>();
    own.connectedBody = arm->GetComponent<engine::Rigidbody>();
    // Relative to the hand at y = 5.5 this is y = 5.25, halfway down to the arm at 5.0.
    own.anchor = {0.0F, -0.25F, 0.0F};

    // The hand's own joint must already be there, because the ragdoll has made its joints by the
    // time this call returns.
    auto& ragdoll = root.AddComponent<game::Ragdoll>();
    ASSERT_EQ(ragdoll.bones().size(), 4U);
    // Returns all joints on the object, so the size checks below would also notice a second one
    // added to the hand.
    auto jointOf = [](engine::GameObject* o) {
        std::vector<engine::Joint*> joints;
        o->GetComponents(joints);
        return joints;
    };
    EXPECT_TRUE(jointOf(pelvis).empty()) << "the first bone hangs from nothing";
    ASSERT_EQ(jointOf(leg).size(), 1U);
    EXPECT_EQ(jointOf(leg)[0]->connectedBody.get(), pelvis->GetComponent<engine::Rigidbody>());
    ASSERT_EQ(jointOf(arm).size(), 1U);
    EXPECT_EQ(jointOf(arm)[0]->connectedBody.get(), pelvis->GetComponent<engine::Rigidbody>())
        << "a bone with none above it hangs from the first";
    ASSERT_EQ(jointOf(hand).size(), 1U);
    EXPECT_EQ(jointOf(hand)[0], &own);

    race_test::Simulate(world, 0.1F);
    ragdoll.EnableRagdoll({0.0F, 0.0F, 2.0F}, 3.0F);
    race_test::Simulate(world, 0.05F);
    // A velocity change ignores mass: the leg gains 20 units per second downwards and the hand 20
    // sideways, enough to part them from the body at once if no joint held.
    leg->GetComponent<engine::Rigidbody>()->AddForce({0.0F, -20.0F, 0.0F},
                                                     engine::ForceMode::VelocityChange);
    hand->GetComponent<engine::Rigidbody>()->AddForce({20.0F, 0.0F, 0.0F},
                                                      engine::ForceMode::VelocityChange);
    auto gap = [](engine::GameObject* x, engine::GameObject* y) {
        return glm::length(x->transform().position() - y->transform().position());
    };
    // Sampled after every frame for one second, so a joint that stretches and springs back is
    // caught as well as one that stays stretched.
    float widest = 0.0F;
    for (int i = 0; i < 60; ++i) {
        race_test::Simulate(world, 1.0F / 60.0F);
        widest = std::max({widest, gap(leg, pelvis), gap(arm, pelvis), gap(hand, arm)});
    }
    // Half a metre apart at rest; unjointed, the pushed bones would be metres off by now.
    EXPECT_LT(widest, 0.8F) << "the pushed bones should stay on the body";
    EXPECT_LT(gap(leg, pelvis), 0.6F);
    EXPECT_LT(gap(hand, arm), 0.6F);
    // Both pushes are across z, so progress along z can only be left over from the throw.
    EXPECT_GT(pelvis->transform().position().z, 1.0F) << "and the body still flies off";
}

TEST(BoneMergeTest, TheOutfitsPartsFollowTheTargetsBonesOfTheSameName) {
    race_test::RaceWorld race{race_test::ResourcesRoot()};
    engine::World& world = race.world();
    // Makes a flat skeleton whose bones are all children of its object, in the order of the names.
    // The first bone becomes the root, so the list must not be empty.
    auto makeSkeleton = [&](const char* name, std::vector<const char*> boneNames) {
        engine::GameObject& o = world.CreateGameObject(name);
        auto& skeleton = o.AddComponent<engine::Skeleton>();
        std::vector<engine::Ref<engine::GameObject>> bones;
        for (const char* b : boneNames) {
            engine::GameObject& bone = world.CreateGameObject(b);
            bone.transform().SetParent(&o.transform());
            bones.emplace_back(&bone);
        }
        skeleton.SetBones(bones);
        skeleton.SetRootBone(bones.front().get());
        return &skeleton;
    };
    engine::Skeleton* target = makeSkeleton("Body", {"Hips", "Head"});
    engine::Skeleton* outfit = makeSkeleton("Hat", {"Hips", "Feather"});
    engine::GameObject* feather = outfit->bones()[1].get();
    engine::GameObject& part = world.CreateGameObject("HatMesh");
    // The part is tied to bone index 0, not to a bone object. Once Merge replaces the entry at
    // that index, the part follows the target's Hips.
    outfit->AddPart(&part, 0);
    auto& merge = outfit->gameObject().AddComponent<game::BoneMerge>();
    ASSERT_EQ(merge.source(), outfit);
    merge.SetTarget(target);
    merge.Merge();
    EXPECT_EQ(outfit->rootBone(), target->rootBone());
    EXPECT_EQ(outfit->bones()[0].get(), target->bones()[0].get());
    // The target's second bone is Head, so a match by index instead of by name would have replaced
    // Feather here.
    EXPECT_EQ(outfit->bones()[1].get(), feather) << "a bone without a namesake stays";
    // Moved only after the merge, so the outfit must refer to the target's live bone and not to a
    // pose copied from it.
    target->bones()[0]->transform().SetPosition({1.0F, 2.0F, 3.0F});
    outfit->Skin();
    EXPECT_LT(glm::length(part.transform().position() - engine::Vec3{1.0F, 2.0F, 3.0F}), 1e-5F);

    // Two target bones named Hips leave no single match for the outfit's Hips, and Merge throws
    // instead of picking one.
    engine::Skeleton* twins = makeSkeleton("Twins", {"Hips", "Hips"});
    merge.SetTarget(twins);
    EXPECT_THROW(merge.Merge(), std::invalid_argument);
}

}  // namespace
