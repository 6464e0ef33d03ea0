// What a frame draws, counted by the null back end: cameras in depth order, culling masks,
// the view's bounds, passes into render textures, the draw calls a GL frame would make,
// particle emitters, and mesh filters and renderers bound from templates.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderServer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderPlan.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine::test {
namespace {

// Sets up small scenes in a world with a null render server and checks what would be drawn,
// without any pixels. Tests that need counts call Frame, which steps the world and reads the
// server's last statistics; tests that need order, targets or the chosen mesh build a RenderPlan
// from the same world and look into its passes. The helpers place cameras at the origin facing +z,
// so a positive z is in front and a negative one behind. The template test at the end has its own
// world, because it needs a resource folder and a type registry.
class RenderPlanTest : public ::testing::Test {
protected:
    RenderPlanTest()
        : render(world.AddServer(std::make_unique<NullRenderServer>(WindowSize{400, 800}))) {
        world.CreateScene("test");
    }

    // A camera at the origin looking along +z.
    Camera& AddCamera(const std::string& name, float depth = 0.0F) {
        // The transform is left as created, which is what puts the camera at the origin. The
        // reference lets a test change further fields before the next frame.
        auto& camera = world.CreateGameObject(name).AddComponent<Camera>();
        camera.depth = depth;
        return camera;
    }

    // Returns the renderer, through which a test reaches the material and, by filter(), the shape.
    // The box sits on layer 0 unless told otherwise.
    MeshRenderer& AddBox(const std::string& name, const Vec3& at, int layer = 0) {
        GameObject& o = world.CreateGameObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(at);
        o.AddComponent<MeshFilter>().shape = MeshShape::Box;
        return o.AddComponent<MeshRenderer>();
    }

    // An emitter that holds count still particles at, and makes no more of its own.
    ParticleEmitter& AddEmitter(const std::string& name, const Vec3& at, int count, int layer = 0) {
        GameObject& o = world.CreateGameObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(at);
        auto& emitter = o.AddComponent<ParticleEmitter>();
        emitter.Stop();  // it started on being added
        emitter.playOnEnable = false;
        emitter.startSpeed = 0.0F;
        emitter.gravity = Vec3(0.0F);
        // With a lifetime this long the particles outlast the frames of a test, unless the test
        // shortens it before it emits.
        emitter.startLifetime = 1000.0F;
        // Emit works on a stopped emitter, so the count is exact and does not depend on a rate or
        // on time.
        emitter.Emit(count);
        return emitter;
    }

    // The result refers to the server's own record, so a test that compares two frames should take
    // the values it needs before it asks for the next one.
    const RenderStats& Frame() {
        world.Step(1.0F / 60);
        return render.lastFrame();
    }

    static std::vector<std::string> CameraNames(const RenderStats& stats) {
        std::vector<std::string> names;
        for (const CameraStats& c : stats.cameras) {
            names.push_back(c.name);
        }
        return names;
    }

    // Has to stay declared before render: members are initialised in this order, and the
    // constructor adds the server to this world to get the reference.
    World world;
    // The world owns the server; this is a reference to it, typed as the null back end so that
    // tests can read its statistics.
    NullRenderServer& render;
};

TEST_F(RenderPlanTest, WithoutACameraNothingIsDrawn) {
    AddBox("Box", {0, 0, 5});
    const RenderStats& stats = Frame();
    // Zero means that the sky and the shadow map are left out as well, since both are drawn on
    // behalf of a camera.
    EXPECT_EQ(stats.drawCalls, 0);
    EXPECT_TRUE(stats.cameras.empty());
}

TEST_F(RenderPlanTest, CamerasDrawInAscendingDepthAndDisabledOrInactiveOnesNot) {
    AddBox("Box", {0, 0, 5});
    AddCamera("Front", 2);
    AddCamera("Back", -1);
    AddCamera("Middle", 0);
    // Same depth as Middle but added later: ties keep the order in which the cameras were added.
    AddCamera("AlsoMiddle", 0);
    AddCamera("Off", -5).SetEnabled(false);
    AddCamera("Hidden", -6).gameObject().SetActive(false);
    const RenderStats& stats = Frame();
    EXPECT_EQ(CameraNames(stats),
              (std::vector<std::string>{"Back", "Middle", "AlsoMiddle", "Front"}));
    for (const CameraStats& c : stats.cameras) {
        EXPECT_EQ(c.objects, 1) << c.name;
        EXPECT_NE(c.camera.get(), nullptr);
    }
    // Cameras that come on later join in their place by depth; one that goes off leaves.
    world.Find("Off")->GetComponent<Camera>()->SetEnabled(true);
    // Off, at depth -5, now comes first, while Hidden stays out because its object is still
    // inactive.
    world.Find("Front")->SetActive(false);
    EXPECT_EQ(CameraNames(Frame()),
              (std::vector<std::string>{"Off", "Back", "Middle", "AlsoMiddle"}));
}

TEST_F(RenderPlanTest, ASteadyFrameAllocatesNothing) {
    AddBox("Box", {0, 0, 5});
    // The cameras are added against their depth order, so the measured frame covers ordering them
    // too.
    AddCamera("A", 1);
    AddCamera("B", 0);
    // The first frames may allocate, for meshes and for lists that grow to their size. After them
    // a frame has to make do with the memory it already holds.
    Frame();
    Frame();
    const long before = test_support::AllocationCount();
    Frame();
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
}

TEST_F(RenderPlanTest, ACullingMaskDrawsOnlyItsLayers) {
    AddBox("Ground", {0, 0, 5}, 0);
    AddBox("Water", {1, 0, 5}, Layers::kWater);
    AddBox("Hud", {-1, 0, 5}, Layers::kUI);
    Camera& world3d = AddCamera("World", 0);
    // A mask holds one bit per layer, so joining the two values lets this camera see both layers.
    world3d.cullingMask = LayerMask{LayerMask::Of(0).value | LayerMask::Of(Layers::kWater).value};
    Camera& hud = AddCamera("Hud", 1);
    hud.cullingMask = LayerMask::Of(Layers::kUI);
    Camera& none = AddCamera("Nothing", 2);
    // An empty mask hides the objects but not the camera, which still has its entry in the
    // statistics with a count of 0.
    none.cullingMask = LayerMask{0};
    const RenderStats& stats = Frame();
    ASSERT_EQ(stats.cameras.size(), 3U);
    EXPECT_EQ(stats.cameras[0].objects, 2);
    EXPECT_EQ(stats.cameras[1].objects, 1);
    EXPECT_EQ(stats.cameras[2].objects, 0);
}

TEST_F(RenderPlanTest, OnlyActiveEnabledRenderersWithAMeshInViewAreDrawn) {
    AddBox("InView", {0, 0, 10});
    AddBox("Behind", {0, 0, -10});
    // Sixty to the side at a distance of ten is about 80 degrees off the view axis, well outside
    // the view.
    AddBox("FarLeft", {-60, 0, 10});
    AddBox("BeyondFarPlane", {0, 0, 2000});
    MeshRenderer& off = AddBox("Off", {0, 1, 10});
    off.SetEnabled(false);
    MeshRenderer& inactive = AddBox("Inactive", {0, -1, 10});
    inactive.gameObject().SetActive(false);
    // A renderer can lack a mesh in two ways: its filter has no shape, or, as in the next line,
    // there is no filter at all. Both have to be passed over quietly.
    AddBox("NoShape", {1, 0, 10}).filter()->shape = MeshShape::None;
    world.CreateGameObject("NoFilter").AddComponent<MeshRenderer>();
    AddCamera("Main");
    EXPECT_EQ(Frame().cameras.at(0).objects, 1);

    off.SetEnabled(true);
    inactive.gameObject().SetActive(true);
    // InView, Off and Inactive are drawn now; the other five still fail for their own reasons.
    EXPECT_EQ(Frame().cameras.at(0).objects, 3);
    // Destroys take effect before the frame is drawn.
    world.Destroy(off.gameObject());
    EXPECT_EQ(Frame().cameras.at(0).objects, 2);
}

TEST_F(RenderPlanTest, DrawCallsAreTheShadowMapTheSkyAndEveryMesh) {
    AddBox("Lit", {0, 0, 10});
    MeshRenderer& glass = AddBox("Glass", {0, 1, 10});
    // Transparency alone takes the glass out of the shadow map, as its castShadows is left
    // untouched.
    glass.material.transparent = true;
    glass.material.color.a = 0.5F;
    MeshRenderer& flat = AddBox("NoShadow", {0, 2, 10});
    flat.castShadows = false;
    flat.filter()->size = {2, 1, 1};  // a mesh of its own: copies of one share a call
    Camera& camera = AddCamera("Main");
    // Sky, three meshes, one caster (glass and NoShadow cast none).
    RenderStats stats = Frame();
    // That is 5 calls in all. The shadow map gets a single one, for the caster Lit.
    EXPECT_EQ(stats.drawCalls, 1 + 3 + 1);
    EXPECT_EQ(stats.cameras.at(0).shadowCasters, 1);
    // A see-through background is cleared and kept: no gradient over it.
    camera.backgroundColor = {0.0F, 0.0F, 0.0F, 0.0F};
    EXPECT_EQ(Frame().drawCalls, 3 + 1);
    camera.backgroundColor.a = 1.0F;
    EXPECT_EQ(Frame().drawCalls, 1 + 3 + 1);
    camera.clearColor = false;  // draws over what was there: no sky
    EXPECT_EQ(Frame().drawCalls, 3 + 1);
    camera.viewport = {0.5F, 0.5F, 0.0F, 0.5F};  // no pixels at all
    // A camera without pixels is skipped whole: its shadow map is not drawn either.
    EXPECT_EQ(Frame().drawCalls, 0);
}

TEST_F(RenderPlanTest, BlendedMeshesAreDrawnFarthestFirstAfterTheOpaqueOnes) {
    for (const float z : {8.0F, 20.0F, 5.0F, 12.0F}) {
        // The depth goes into the name, so the expected order below can be read directly. The
        // boxes are added in neither ascending nor descending order, so creation order cannot pass
        // for sorting.
        AddBox("Water" + std::to_string(static_cast<int>(z)), {0, 0, z}).material.water = true;
    }
    AddBox("Solid", {0, 0, 30});
    AddCamera("Main");
    RenderPlan plan;
    // The statistics hold counts but no order, so the plan is built directly and its lists are
    // read.
    plan.Build(world, render);
    ASSERT_EQ(plan.passes().size(), 1U);
    const CameraPass& pass = plan.passes()[0];
    // Solid is the farthest of all and still stays out of the blended list, whose order by
    // distance concerns see-through meshes alone.
    ASSERT_EQ(pass.opaque.size(), 1U);
    std::vector<std::string> order;
    for (const DrawItem& item : pass.blended) {
        order.push_back(item.renderer->gameObject().name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Water20", "Water12", "Water8", "Water5"}));
}

TEST_F(RenderPlanTest, ACameraIntoARenderTextureUsesItsSizeAndAMissingOneIsReportedOnce) {
    AddBox("Box", {0, 0, 5});
    Camera& mirror = AddCamera("Mirror");
    mirror.targetTexture = "Mirror";
    AddCamera("Main", 1);
    LogCapture log;
    // A camera whose texture does not exist is left out of the frame, and the other cameras draw
    // as usual.
    EXPECT_EQ(CameraNames(Frame()), (std::vector<std::string>{"Main"}));
    // A second frame meets the same missing texture, which shows that the error is logged once and
    // not per frame.
    Frame();
    EXPECT_EQ(log.CountErrors(), 1U);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Mirror\", which no one has made"));

    render.SetRenderTexture("Mirror", {128, 64});
    RenderPlan plan;
    plan.Build(world, render);
    ASSERT_EQ(plan.passes().size(), 2U);
    // Mirror has depth 0 and Main depth 1, so the pass into the texture comes first and a later
    // pass can show its result.
    EXPECT_EQ(plan.passes()[0].target, render.FindRenderTexture("Mirror"));
    EXPECT_EQ(plan.passes()[0].targetSize, (WindowSize{128, 64}));
    // The default viewport covers the whole target, here the 128 by 64 texture and not the 400 by
    // 800 window.
    EXPECT_EQ(plan.passes()[0].pixelRect, Vec4(0, 0, 128, 64));
    // A null target stands for the window.
    EXPECT_EQ(plan.passes()[1].target, nullptr);
    EXPECT_EQ(mirror.TargetSize(), (WindowSize{128, 64}));
    EXPECT_EQ(render.FindRenderTexture("Mirror")->glTexture, 0U);  // the null back end has none

    // A side of zero and an empty name are both refused by an exception.
    EXPECT_THROW(render.SetRenderTexture("Mirror", {0, 64}), std::invalid_argument);
    EXPECT_THROW(render.SetRenderTexture("", {1, 1}), std::invalid_argument);
    render.RemoveRenderTexture("Mirror");
    EXPECT_EQ(render.FindRenderTexture("Mirror"), nullptr);
}

TEST_F(RenderPlanTest, EqualSourcesShareOneMeshAndAChangedFieldBuildsAnother) {
    MeshFilter& a = *AddBox("A", {0, 0, 5}).filter();
    MeshFilter& b = *AddBox("B", {0, 0, 5}).filter();
    ASSERT_NE(a.mesh(), nullptr);
    EXPECT_EQ(a.mesh(), b.mesh());
    const Mesh* before = a.mesh();
    // No call announces the change. The filter has to notice by itself, the next time its mesh is
    // asked for, that its fields no longer match the mesh it had.
    a.size = {4, 1, 1};
    ASSERT_NE(a.mesh(), before);
    EXPECT_FLOAT_EQ(a.mesh()->bounds.size().x, 4.0F);
    // The shared mesh must not be altered in place, or B would change shape along with A.
    EXPECT_EQ(b.mesh(), before);
    // One mesh is the box that B still uses, the other the widened box of A.
    EXPECT_EQ(render.meshes().size(), 2U);
}

// A solid so far off that its coarser form differs from it by less than a pixel is drawn as
// that form; near, or seen through (water's waves move its vertices), it is drawn as it is.
TEST_F(RenderPlanTest, AFarRoundSolidIsDrawnAsItsCoarserFormANearOneAsItIs) {
    Camera& camera = AddCamera("Camera");
    // Turns a box into a small sphere. All the balls have the same radius and segments, so they
    // share one mesh and differ in distance and material alone, which lets the checks below
    // compare pointers.
    const auto ball = [&](const std::string& name, float z, bool glass) {
        MeshRenderer& r = AddBox(name, {0.0F, 0.0F, z});
        auto* filter = r.GetComponent<MeshFilter>();
        filter->shape = MeshShape::Sphere;
        filter->radius = 0.1F;
        filter->segments = 12;
        r.material.transparent = glass;
        return filter;
    };
    MeshFilter* nearBall = ball("Near", 5.0F, false);
    ball("Far", 60.0F, false);
    ball("FarGlass", 61.0F, true);
    AddBox("FarBox", {0.0F, 0.0F, 62.0F});
    RenderPlan plan;
    // Steps the world and plans afresh on each call, so changes to the camera between calls take
    // effect. It returns the mesh chosen for the draw, which may differ from the one the filter
    // gives.
    const auto drawnAs = [&](const std::string& name) -> const Mesh* {
        world.Step(1.0F / 60);
        plan.Build(world, render);
        const CameraPass& pass = plan.passes()[0];
        // Glass is in the blended list and the solids are in the opaque one, so both are searched.
        for (const auto* list : {&pass.opaque, &pass.blended}) {
            for (const DrawItem& item : *list) {
                if (item.renderer->gameObject().name() == name) {
                    return item.mesh;
                }
            }
        }
        // Reports the failure without ending the test. The null it returns then fails the
        // comparison at the caller.
        ADD_FAILURE() << name << " is not drawn";
        return nullptr;
    };
    const Mesh* full = drawnAs("Near");
    ASSERT_NE(full, nullptr);
    ASSERT_NE(full->coarseForm, nullptr) << "a small ball has a coarser form";
    EXPECT_EQ(full, nearBall->mesh());
    EXPECT_EQ(drawnAs("Far"), full->coarseForm);
    EXPECT_EQ(drawnAs("FarGlass"), full) << "a transparent solid keeps every vertex";
    const Mesh* box = drawnAs("FarBox");
    ASSERT_NE(box, nullptr);
    // A box has no coarser form to change to, so it is drawn with its own mesh even at 62 units.
    EXPECT_EQ(box->coarseForm, nullptr);

    // Through a wide orthographic view a pixel spans more than the difference at any distance.
    camera.projection = CameraProjection::Orthographic;
    camera.orthographicSize = 20.0F;
    // The ball has not moved. Only the width of the view decides here: at size 20 a pixel covers
    // ten times the length it covers at size 2, where the full form returns.
    EXPECT_EQ(drawnAs("Near"), full->coarseForm);
    camera.orthographicSize = 2.0F;
    EXPECT_EQ(drawnAs("Near"), full);
}

TEST_F(RenderPlanTest, EachEmitterWithLiveParticlesOnADrawnLayerInViewIsOneDrawCall) {
    AddCamera("World", 0).cullingMask = LayerMask::Of(0);
    AddCamera("Everything", 1);
    // Taken as a number before any emitter exists, so what the cameras cost by themselves can be
    // subtracted below.
    const int withoutParticles = Frame().drawCalls;
    AddEmitter("Sparks", {0, 0, 10}, 5);
    AddEmitter("Splash", {1, 0, 10}, 3, Layers::kWater);
    AddEmitter("Spent", {0, 1, 10}, 0);
    AddEmitter("Off", {0, 2, 10}, 4).SetEnabled(false);
    AddEmitter("Inactive", {0, 3, 10}, 4).gameObject().SetActive(false);
    AddEmitter("Behind", {0, 0, -10}, 4);
    const RenderStats& stats = Frame();
    ASSERT_EQ(stats.cameras.size(), 2U);
    // World sees Sparks alone, as Splash is on the water layer.
    EXPECT_EQ(stats.cameras[0].particleEmitters, 1);
    EXPECT_EQ(stats.cameras[1].particleEmitters, 2);
    // One call for World and two for Everything, whatever the number of particles. Spent has none,
    // Off and Inactive are switched off, and Behind is out of view.
    EXPECT_EQ(stats.drawCalls, withoutParticles + 3);
    EXPECT_EQ(stats.cameras[1].objects, 0);  // particles are not meshes
}

TEST_F(RenderPlanTest, AnEmitterIsDrawnWhileItHasParticlesAndIsOnTheListWhileEnabled) {
    AddCamera("Main");
    ParticleEmitter& emitter = AddEmitter("Sparks", {0, 0, 10}, 0);
    // Set before the particles are emitted, so that they are born with the short lifetime.
    emitter.startLifetime = 0.5F;
    EXPECT_EQ(Frame().cameras.at(0).particleEmitters, 0);
    emitter.Emit(3);
    EXPECT_EQ(Frame().cameras.at(0).particleEmitters, 1);
    // Forty frames are 0.67 s, past the 0.5 s the particles have.
    for (int i = 0; i < 40; ++i) {  // past their lifetime
        world.Step(1.0F / 60);
    }
    EXPECT_EQ(emitter.particleCount(), 0U);
    EXPECT_EQ(Frame().cameras.at(0).particleEmitters, 0);

    emitter.Emit(2);
    emitter.SetEnabled(false);
    EXPECT_EQ(Frame().cameras.at(0).particleEmitters, 0);
    // The emitter is stopped and does not play on being enabled, so what is drawn again are the
    // two particles it kept while disabled.
    emitter.SetEnabled(true);
    EXPECT_EQ(Frame().cameras.at(0).particleEmitters, 1);
    world.Destroy(emitter.gameObject());
    EXPECT_EQ(Frame().cameras.at(0).particleEmitters, 0);
}

TEST_F(RenderPlanTest, EmittersAreCulledByTheSpreadOfTheirParticlesAndDrawnFarthestFirst) {
    AddCamera("Main");
    AddEmitter("Near", {0, 0, 5}, 1);
    AddEmitter("Far", {0, 0, 30}, 1);
    // Its own position is behind the camera, but a particle it sent off is in view.
    ParticleEmitter& thrown = AddEmitter("Thrown", {0, 0, -10}, 0);
    // The emitter is moved into view just for the birth and then back. Particles stay where they
    // were born in the world and do not follow it.
    thrown.transform().SetPosition({0, 0, 15});
    thrown.Emit(1);
    thrown.transform().SetPosition({0, 0, -10});
    RenderPlan plan;
    plan.Build(world, render);
    ASSERT_EQ(plan.passes().size(), 1U);
    std::vector<std::string> order;
    for (const ParticleItem& item : plan.passes()[0].particles) {
        order.push_back(item.emitter->gameObject().name());
    }
    // Sorted by where the particles are, at z 30, 15 and 5. By the emitters' own positions Thrown
    // would not be in view at all.
    EXPECT_EQ(order, (std::vector<std::string>{"Far", "Thrown", "Near"}));
}

TEST_F(RenderPlanTest, ASteadyFrameWithParticlesAllocatesNothing) {
    AddCamera("Main");
    AddEmitter("Sparks", {0, 0, 10}, 20);
    AddEmitter("Smoke", {1, 0, 10}, 20);
    // As with meshes, these frames let the lists reach their size before the count begins.
    Frame();
    Frame();
    const long before = test_support::AllocationCount();
    Frame();
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
}

TEST(MeshTemplateTest, FiltersAndRenderersBindFromTemplatesAndABadMeshFileIsReportedNotFatal) {
    test_support::TempDir dir;
    dir.Write("Props/Crate.json", R"({"name": "Crate", "layer": "Water", "components": [
        {"type": "MeshFilter", "shape": "RoundedBox", "size": [2, 1, 3], "radius": 0.2,
         "segments": 2},
        {"type": "MeshRenderer", "castShadows": false,
         "material": {"color": "#FF000080", "transparent": true, "lit": false}}],
      "children": [
        {"name": "Rock", "components": [{"type": "MeshFilter", "shape": "File",
                                         "path": "Meshes/Rock"}, {"type": "MeshRenderer"}]},
        {"name": "Broken", "components": [{"type": "MeshFilter", "shape": "File",
                                           "path": "Meshes/Broken"}, {"type": "MeshRenderer"}]},
        {"name": "Arm", "components": [{"type": "MeshFilter", "shape": "HumanPart",
                                        "part": "UpperArm"}, {"type": "MeshRenderer"}]}]})");
    // Four corners and nine indices, which make the three triangles checked below.
    dir.Write("Meshes/Rock.mesh",
              R"({"positions": [0,0,0, 1,0,0, 0,1,0, 0,0,1], "indices": [0,1,2, 0,2,3, 0,3,1]})");
    // There is a single vertex, so index 7 points past the end and the file has to be rejected.
    dir.Write("Meshes/Broken.mesh", R"({"positions": [0,0,0], "indices": [0,0,7]})");
    TypeRegistry registry;
    // Has to come before the template is instantiated, since the registry is what turns type names
    // such as MeshFilter into components.
    RegisterRenderTypes(registry);
    World world;
    world.CreateScene("test");
    auto& render = world.AddServer(std::make_unique<NullRenderServer>());
    auto& resources = world.AddServer(std::make_unique<Resources>(dir.path(), registry));
    GameObject& crate = resources.Instantiate(world, *resources.FindTemplate("Props/Crate"));
    // Moves the whole group in front of the camera; the children name no position of their own and
    // come along.
    crate.transform().SetPosition({0, 0, 6});
    world.CreateGameObject("Camera").AddComponent<Camera>();

    auto* filter = crate.GetComponent<MeshFilter>();
    auto* renderer = crate.GetComponent<MeshRenderer>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(filter->shape, MeshShape::RoundedBox);
    EXPECT_EQ(filter->size, Vec3(2, 1, 3));
    EXPECT_FALSE(renderer->castShadows);
    EXPECT_TRUE(renderer->material.transparent);
    EXPECT_FALSE(renderer->material.lit);
    // The last two hex digits of the colour are its alpha: 80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(renderer->material.color.a, 128.0F / 255.0F, 1e-3F);
    EXPECT_EQ(crate.layer(), Layers::kWater);

    LogCapture log;
    world.Step(1.0F / 60);
    world.Step(1.0F / 60);
    // Crate, rock and arm are drawn; the broken file draws nothing and is reported once.
    EXPECT_EQ(render.lastFrame().cameras.at(0).objects, 3);
    EXPECT_EQ(crate.transform()
                  .Find("Rock")
                  ->gameObject()
                  .GetComponent<MeshFilter>()
                  ->mesh()
                  ->triangleCount(),
              3U);
    EXPECT_EQ(log.CountErrors(), 1U);
    // Items are counted from 0, so item 2 is the third index, the 7. The message names the file,
    // the field and the value.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken.mesh: \"indices\" item 2 (7)"));

    // A copy draws as its original does.
    resources.Clone(crate);
    world.Step(1.0F / 60);
    // The copy adds three more drawn objects, and its own Broken child still draws nothing.
    EXPECT_EQ(render.lastFrame().cameras.at(0).objects, 6);

    // A missing file is reported by name too, when the frame that needs it is planned (the null
    // back end plans when asked).
    crate.transform().Find("Rock")->gameObject().GetComponent<MeshFilter>()->path = "Meshes/Gone";
    world.Step(1.0F / 60);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Meshes/Gone.mesh not found"));
    // The result is not needed: the call is made for the planning it sets off, which looks for the
    // file and logs the error.
    render.lastFrame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Meshes/Gone.mesh not found"));
}

}  // namespace
}  // namespace engine::test
