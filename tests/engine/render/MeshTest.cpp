// Meshes built on the CPU: primitives, the human figure's parts and our mesh file format.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/render/HumanFigure.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFile.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshSource.h"
#include "tests/support/TempDir.h"

namespace engine::test {
namespace {

namespace prim = engine::primitives;

// Builds meshes on the CPU and checks their geometry: sizes, unit normals, winding, closed
// surfaces and coarse shadow forms, then the reading and refusing of mesh file text. Tables of
// named cases feed the parameterized tests, while shared helpers measure what several of them
// need. The reference winding comes from a plane built by the same primitives, so the checks on
// solids compare against it and not against a fixed handedness. Closedness is judged by matching
// directed edges by position, and closeness of a coarse form by distances above triangle planes,
// which is meaningful for convex solids only.
struct PrimitiveCase {
    std::string name;
    // A function and not a finished mesh, so the building happens inside the running test.
    std::function<Mesh()> build;
    // Full extents along x, y and z, not half extents.
    Vec3 expectedSize;
    // Also serves as the expected value of the mesh's closed flag.
    bool convexAroundOrigin;  // every normal points away from the centre
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* out) {
    *out << c.name;
}

// The winding of a plane's triangles, seen from the side its normals face: the one a front
// face has (water is culled by it).
float FrontWinding() {
    const Mesh plane = prim::Plane({1, 0, 1}, 1);
    const Vec3& a = plane.positions[plane.indices[0]];
    const Vec3& b = plane.positions[plane.indices[1]];
    const Vec3& c = plane.positions[plane.indices[2]];
    // The cross product follows the right-hand rule: 1 means front faces run counter-clockwise
    // seen from the normal's side, -1 clockwise. Callers multiply by it to turn a cross product
    // outwards.
    return glm::dot(glm::cross(b - a, c - a), plane.normals[plane.indices[0]]) > 0 ? 1.0F : -1.0F;
}

// A mesh flagged closed must wind every triangle as a front face seen from outside, and every
// edge must meet its twin running the other way in a neighbour: else culling the faces turned
// away opens a hole or shows the inside.
void ExpectClosedAndWoundOutwards(const Mesh& mesh, const std::string& what) {
    const float front = FrontWinding();
    auto key = [](const Vec3& p) {
        // Rounds to a ten-thousandth of a unit, so vertices split for their normals, or differing
        // by float noise, meet as one corner: 0.3 and 0.30001 both give 3000. Going through
        // integers also makes -0 and 0 the same key.
        const glm::ivec3 q = glm::round(p * 1e4F);
        return std::to_string(q.x) + "," + std::to_string(q.y) + "," + std::to_string(q.z);
    };
    std::map<std::pair<std::string, std::string>, int> edges;  // directed, by position
    int wrong = 0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const uint32_t i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        const Vec3 area = glm::cross(mesh.positions[i[1]] - mesh.positions[i[0]],
                                     mesh.positions[i[2]] - mesh.positions[i[0]]);
        // The sum is left unnormalized because only the sign of its dot product with the area is
        // used.
        const Vec3 normal = mesh.normals[i[0]] + mesh.normals[i[1]] + mesh.normals[i[2]];
        // A triangle without area gives 0 and counts as wrong too.
        wrong += glm::dot(area, normal) * front > 0 ? 0 : 1;
        for (int k = 0; k < 3; ++k) {
            const std::string from = key(mesh.positions[i[k]]);
            const std::string to = key(mesh.positions[i[(k + 1) % 3]]);
            // An edge whose ends round to one corner bounds nothing.
            if (from != to) {
                ++edges[{from, to}];
            }
        }
    }
    EXPECT_EQ(wrong, 0) << what << ": triangles wound as back faces";
    int open = 0;
    for (const auto& [edge, count] : edges) {
        const auto twin = edges.find({edge.second, edge.first});
        // The counts must match, not just exist. Taking one triangle out of a closed mesh leaves
        // its three neighbours' edges without twins, so open becomes 3.
        open += twin != edges.end() && twin->second == count ? 0 : 1;
    }
    EXPECT_EQ(open, 0) << what << ": edges without a twin running the other way";
}

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, IsAClosedWellFormedMeshOfTheAskedSize) {
    const PrimitiveCase& c = GetParam();
    const Mesh mesh = c.build();
    ASSERT_FALSE(mesh.empty());
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.indices.size() % 3, 0U);
    // Asserted before the loops below use the indices to look up positions; a bad one ends the
    // test here and not in a read past the end.
    for (uint32_t index : mesh.indices) {
        ASSERT_LT(index, mesh.vertexCount());
    }
    const Vec3 centre = mesh.bounds.center();
    for (size_t i = 0; i < mesh.vertexCount(); ++i) {
        ASSERT_NEAR(glm::length(mesh.normals[i]), 1.0F, 1e-4F) << "vertex " << i;
        if (c.convexAroundOrigin) {
            // Measured from the centre of the bounds; for these convex shapes an outward normal
            // gives a positive product at each vertex.
            EXPECT_GT(glm::dot(mesh.normals[i], mesh.positions[i] - centre), 0.0F)
                << "vertex " << i << " faces inwards";
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(mesh.bounds.size()[axis], c.expectedSize[axis], 1e-4F) << "axis " << axis;
        EXPECT_NEAR(centre[axis], 0.0F, 1e-4F) << "axis " << axis;
    }
    // No degenerate triangle: each spans some area.
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vec3& a = mesh.positions[mesh.indices[t]];
        const Vec3& b = mesh.positions[mesh.indices[t + 1]];
        const Vec3& d = mesh.positions[mesh.indices[t + 2]];
        // The cross product's length is twice the triangle's area.
        ASSERT_GT(glm::length(glm::cross(b - a, d - a)), 1e-9F) << "triangle " << t / 3;
    }
}

// The box-like cases have three different sides so that swapped axes show. The ten-sided cylinder
// has corners every 36 degrees: they reach 1 and -1 along x, but along z only sin 108 = 0.951,
// hence a depth of about 1.902 and not 2.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveTest,
    ::testing::Values(
        PrimitiveCase{"Box",
                      [] {
                          return prim::Box({2, 3, 4});
                      },
                      {2, 3, 4},
                      true},
        PrimitiveCase{"RoundedBox",
                      [] {
                          return prim::RoundedBox({2, 1, 4}, 0.3F, 3);
                      },
                      {2, 1, 4},
                      true},
        PrimitiveCase{"RoundedBoxRadiusClampedToHalfTheThinnestSide",
                      [] {
                          // The thinnest side is 1, so a radius of 5 has to come down to 0.5 for
                          // the box to keep its size.
                          return prim::RoundedBox({2, 1, 4}, 5.0F, 2);
                      },
                      {2, 1, 4},
                      true},
        PrimitiveCase{"Sphere", [] { return prim::Sphere(1.5F, 16); }, {3, 3, 3}, true},
        PrimitiveCase{"Capsule", [] { return prim::Capsule(0.5F, 3.0F, 12); }, {1, 3, 1}, true},
        PrimitiveCase{"Cylinder",
                      [] { return prim::Cylinder(1.0F, 2.0F, 10); },
                      {2, 2, std::sin(2 * 3.14159265F * 3 / 10) * 2},
                      true},
        PrimitiveCase{"Plane",
                      [] {
                          return prim::Plane({6, 0, 8}, 4);
                      },
                      {6, 0, 8},
                      false},
        PrimitiveCase{"Ramp",
                      [] {
                          return prim::Ramp({2, 1, 3});
                      },
                      {2, 1, 3},
                      false}),
    [](const ::testing::TestParamInfo<PrimitiveCase>& info) { return info.param.name; });

TEST_P(PrimitiveTest, TheSolidOnesAreClosedAndWoundOutwardsAndTheOthersNotFlaggedSo) {
    const PrimitiveCase& c = GetParam();
    const Mesh mesh = c.build();
    // Checks both directions: the plane and the ramp must not claim to be closed, since culling
    // their back faces would show.
    EXPECT_EQ(mesh.closed, c.convexAroundOrigin);
    if (mesh.closed) {
        ExpectClosedAndWoundOutwards(mesh, c.name);
    }
}

TEST(HumanFigureTest, EveryPartIsClosedAndWoundOutwards) {
    for (const HumanBone& bone : HumanFigureBones()) {
        const Mesh part = BuildHumanPart(bone.part);
        EXPECT_TRUE(part.closed) << bone.name;
        ExpectClosedAndWoundOutwards(part, std::string(bone.name));
    }
}

TEST(PrimitiveCountTest, SegmentsSetTheDetailAndTooFewAreRaisedToAClosedShape) {
    // Four vertices for each of six faces: corners are not shared, because each face needs its own
    // flat normal. Two triangles a face make the 12.
    EXPECT_EQ(prim::Box({1, 1, 1}).vertexCount(), 24U);
    EXPECT_EQ(prim::Box({1, 1, 1}).triangleCount(), 12U);
    // A plane of n by n squares has (n + 1)^2 vertices and 2 n^2 triangles.
    EXPECT_EQ(prim::Plane({1, 0, 1}, 5).vertexCount(), 36U);
    EXPECT_EQ(prim::Plane({1, 0, 1}, 5).triangleCount(), 50U);
    EXPECT_GT(prim::Sphere(1, 24).triangleCount(), prim::Sphere(1, 8).triangleCount());
    // Zero and negative counts are raised to 3, the fewest sides that enclose anything.
    EXPECT_EQ(prim::Sphere(1, 0).triangleCount(), prim::Sphere(1, 3).triangleCount());
    EXPECT_EQ(prim::Cylinder(1, 1, -4).triangleCount(), prim::Cylinder(1, 1, 3).triangleCount());
    // The slope of a ramp faces up and back towards -z, where racers come from.
    const Mesh ramp = prim::Ramp({1, 1, 1});
    bool slopeFound = false;
    for (const Vec3& n : ramp.normals) {
        // Both parts must be large in the same normal: a slope as high as it is deep gives about
        // 0.707 up and 0.707 towards -z, while a flat bottom or an upright side fails one of them.
        slopeFound |= n.y > 0.5F && n.z < -0.5F;
    }
    EXPECT_TRUE(slopeFound);
}

TEST(HumanFigureTest, EveryBoneHasAPartMeshAndTheFigureStandsOneUnitTallOnItsOrigin) {
    const auto bones = HumanFigureBones();
    ASSERT_EQ(bones.size(), 13U);
    std::vector<Vec3> jointInFigure;
    float lowest = 1e9F, highest = -1e9F;
    for (size_t i = 0; i < bones.size(); ++i) {
        const HumanBone& bone = bones[i];
        // The next line reads the parent's summed joint, which exists only if the parent has been
        // visited. A negative parent marks a root.
        ASSERT_LT(bone.parent, static_cast<int>(i)) << bone.name << " comes before its parent";
        // Joints are stored relative to the parent, so adding the parent's sum gives the place in
        // the unposed figure.
        const Vec3 joint = bone.joint + (bone.parent >= 0 ? jointInFigure[bone.parent] : Vec3(0));
        jointInFigure.push_back(joint);
        const Mesh part = BuildHumanPart(bone.part);
        ASSERT_FALSE(part.empty()) << bone.name;
        for (const Vec3& n : part.normals) {
            ASSERT_NEAR(glm::length(n), 1.0F, 1e-4F) << bone.name;
        }
        // Part meshes have their origin at the joint, so its height is added to their bounds.
        lowest = std::min(lowest, joint.y + part.bounds.min.y);
        highest = std::max(highest, joint.y + part.bounds.max.y);
    }
    EXPECT_NEAR(lowest, 0.0F, 0.01F);
    EXPECT_NEAR(highest, 1.0F, 0.05F);
    // Limbs hang from their joints, so turning the joint swings the whole limb.
    for (HumanPart limb :
         {HumanPart::UpperArm, HumanPart::LowerArm, HumanPart::UpperLeg, HumanPart::LowerLeg}) {
        const Mesh m = BuildHumanPart(limb);
        // The origin is the pivot: nearly nothing may rise above it, and the limb must reach more
        // than 0.15 below.
        EXPECT_LE(m.bounds.max.y, 0.05F);
        EXPECT_LT(m.bounds.min.y, -0.15F);
    }
    // Left limbs on -x, right ones on +x.
    EXPECT_LT(bones[3].joint.x, 0.0F);
    EXPECT_EQ(bones[3].name, "UpperArm.L");
    EXPECT_GT(bones[5].joint.x, 0.0F);
}

// How far point lies outside the convex solid mesh bounds: the largest distance above the
// planes of its triangles (zero or less inside).
float OutsideConvex(const Mesh& mesh, const Vec3& point) {
    // Starts far below any real distance, so an inside point keeps its negative result and an
    // empty mesh returns this value.
    float outside = -1e9F;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vec3& a = mesh.positions[mesh.indices[t]];
        const Vec3 area = glm::cross(mesh.positions[mesh.indices[t + 1]] - a,
                                     mesh.positions[mesh.indices[t + 2]] - a);
        // A zero cross product has no direction to normalize.
        if (glm::length(area) < 1e-9F) {
            continue;  // a sliver at a pole
        }
        // The largest plane distance decides. For a unit box around the origin and the point (0.7,
        // 0, 0), the +x face gives 0.2 and the others are negative, so the result is 0.2. Beyond
        // an edge or corner this is less than the straight distance to the solid.
        outside = std::max(outside, glm::dot(point - a, glm::normalize(area)) * FrontWinding());
    }
    return outside;
}

// Height is the same 0.6 for all cases, which differ only in shape, radius, segments and size.
MeshSource SourceOf(MeshShape shape, float radius, int segments, Vec3 size = Vec3(1.0F)) {
    MeshSource s;
    s.shape = shape;
    s.radius = radius;
    s.segments = segments;
    s.size = size;
    s.height = 0.6F;
    return s;
}

struct CoarseFormCase {
    std::string name;
    // Both the full mesh and its coarse form are built from this one description.
    MeshSource source;
    bool coarser;  // whether the shadow has a form of its own
};

void PrintTo(const CoarseFormCase& c, std::ostream* out) {
    *out << c.name;
}

class CoarseFormTest : public ::testing::TestWithParam<CoarseFormCase> {};

// The shadow map sees a solid through texels of about six centimetres: a form whose faces
// stray less than the tolerance from the mesh casts the same shadow from fewer triangles.
TEST_P(CoarseFormTest, ACurvedSolidCastsFromFewerTrianglesThatStayWithinTheTolerance) {
    const CoarseFormCase& c = GetParam();
    const Mesh full = BuildPrimitive(c.source);
    const std::optional<Mesh> form = BuildCoarseForm(c.source);
    // Asserted both ways: a shape expected to have no form fails if it gets one.
    ASSERT_EQ(form.has_value(), c.coarser);
    if (!form) {
        return;
    }
    EXPECT_LT(form->triangleCount(), full.triangleCount());
    EXPECT_EQ(form->closed, full.closed);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(form->bounds.min[axis], full.bounds.min[axis], kCoarseFormTolerance);
        EXPECT_NEAR(form->bounds.max[axis], full.bounds.max[axis], kCoarseFormTolerance);
    }
    // The plane ends here: an open surface has no inside to measure from.
    if (!full.closed) {
        return;
    }
    ExpectClosedAndWoundOutwards(*form, c.name + " form");
    // Room for float rounding on top of the tolerance.
    constexpr float kSlack = 1e-4F;
    // Starting at 0 makes points inside count as no distance at all.
    float worst = 0.0F;
    // Testing the vertices is enough: a largest distance over planes is a convex function, so over
    // a convex solid it peaks at a corner.
    for (const Vec3& p : full.positions) {
        worst = std::max(worst, OutsideConvex(*form, p));
    }
    EXPECT_LE(worst, kCoarseFormTolerance + kSlack) << "the mesh stands out of its form";
    // The other direction is needed as well, since a form much too large would contain the whole
    // mesh and pass the first check.
    worst = 0.0F;
    for (const Vec3& p : form->positions) {
        worst = std::max(worst, OutsideConvex(full, p));
    }
    // Only by as much as the mesh's own faces cut inside the curve.
    EXPECT_LE(worst, kCoarseFormTolerance + kSlack) << "the form stands out of the mesh";
}

// Size matters as much as segment count: a circle of radius r cut into n chords strays from them
// by r * (1 - cos(180 / n)), in degrees. That is about 0.004 for radius 0.09 and 10 segments, but
// already 0.17 for radius 5 and 12 segments.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CoarseFormTest,
    ::testing::Values(
        CoarseFormCase{"SmallSphere", SourceOf(MeshShape::Sphere, 0.09F, 10), true},
        CoarseFormCase{"ThinCapsule", SourceOf(MeshShape::Capsule, 0.05F, 8), true},
        CoarseFormCase{"Cylinder", SourceOf(MeshShape::Cylinder, 0.2F, 24), true},
        CoarseFormCase{"RoundedBox", SourceOf(MeshShape::RoundedBox, 0.05F, 3, {0.3F, 0.2F, 0.2F}),
                       true},
        CoarseFormCase{"SlightlyRoundedBoxIsSharp",
                       SourceOf(MeshShape::RoundedBox, 0.015F, 1, {0.08F, 0.04F, 0.14F}), true},
        CoarseFormCase{"WavyPlane", SourceOf(MeshShape::Plane, 0.0F, 16, {4, 0, 6}), true},
        // Coarser would show: a big sphere's outline needs every segment it has.
        CoarseFormCase{"BigSphere", SourceOf(MeshShape::Sphere, 5.0F, 12), false},
        CoarseFormCase{"FewestSegmentsAlready", SourceOf(MeshShape::Capsule, 0.02F, 4), false},
        CoarseFormCase{"Box", SourceOf(MeshShape::Box, 0.0F, 12), false},
        CoarseFormCase{"Ramp", SourceOf(MeshShape::Ramp, 0.0F, 12), false}),
    [](const ::testing::TestParamInfo<CoarseFormCase>& info) { return info.param.name; });

TEST(HumanFigureTest, EveryPartCastsFromACoarserFormInItsOwnPlace) {
    for (const HumanBone& bone : HumanFigureBones()) {
        const Mesh part = BuildHumanPart(bone.part);
        const std::optional<Mesh> form = BuildHumanPartCoarseForm(bone.part);
        if (!form) {
            continue;  // already as coarse as its shadow may be
        }
        EXPECT_LT(form->triangleCount(), part.triangleCount()) << bone.name;
        // The form must carry the part's own name, not one marking it as a form.
        EXPECT_EQ(form->name, part.name);
        ExpectClosedAndWoundOutwards(*form, std::string(bone.name) + " form");
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(form->bounds.min[axis], part.bounds.min[axis], kCoarseFormTolerance)
                << bone.name;
            EXPECT_NEAR(form->bounds.max[axis], part.bounds.max[axis], kCoarseFormTolerance)
                << bone.name;
        }
    }
    // The loop above skips parts without a form and would pass if none were built; this one
    // demands a form for each bone's part.
    for (const HumanBone& bone : HumanFigureBones()) {
        EXPECT_TRUE(BuildHumanPartCoarseForm(bone.part).has_value())
            << bone.name << ": every part of the figure is curved and has a coarser form";
    }
}

TEST(MeshLibraryTest, AMeshKeepsItsOneCoarseFormAndAFlatBoxHasNone) {
    MeshLibrary library;
    // A reference into the library, still read after the next Get, so the mesh must stay in place.
    const Mesh& sphere = library.Get(SourceOf(MeshShape::Sphere, 0.09F, 10), nullptr);
    ASSERT_NE(sphere.coarseForm, nullptr);
    EXPECT_LT(sphere.coarseForm->triangleCount(), sphere.triangleCount());
    // Compares pointers, not contents: an equal description must lead to the very same form, not
    // to an equal copy.
    EXPECT_EQ(library.Get(SourceOf(MeshShape::Sphere, 0.09F, 10), nullptr).coarseForm,
              sphere.coarseForm)
        << "built once";
    EXPECT_EQ(library.Get(SourceOf(MeshShape::Box, 0.0F, 12), nullptr).coarseForm, nullptr);
}

TEST(MeshFileTest, ATriangleFileReadsWithGivenOrComputedUnitNormals) {
    const Mesh given = ParseMeshFile(R"({"positions": [0,0,0, 1,0,0, 0,0,1],
        "normals": [0,2,0, 0,1,0, 0,1,0], "indices": [0, 2, 1]})",
                                     "tri.mesh");
    EXPECT_EQ(given.vertexCount(), 3U);
    EXPECT_EQ(given.triangleCount(), 1U);
    // The file gives this normal as (0, 2, 0), so the exact match shows it was scaled to unit
    // length.
    EXPECT_EQ(given.normals[0], Vec3(0, 1, 0));
    // The file states no bounds; they come from the positions, largest x = 1 and largest z = 1.
    EXPECT_EQ(given.bounds.max, Vec3(1, 0, 1));

    // Without normals, (0,0,0) -> (0,0,1) -> (1,0,0) winds to face +y.
    const Mesh computed =
        ParseMeshFile(R"({"positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0, 2, 1]})", "tri.mesh");
    // The cross product of (0,0,1) and (1,0,0) is (0,1,0), so mesh files wind by the right-hand
    // rule.
    for (const Vec3& n : computed.normals) {
        EXPECT_NEAR(n.y, 1.0F, 1e-6F);
    }
}

struct BadFileCase {
    std::string name;
    std::string text;
    // A piece the message must contain, not the whole message.
    std::string problem;
};

class BadMeshFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadMeshFileTest, IsRefusedNamingTheFileAndTheProblem) {
    try {
        // The path only labels the error here; the content is the text passed in.
        ParseMeshFile(GetParam().text, "Props/Crate.mesh");
        // Reached only if parsing accepts the text. An exception of another type is not caught
        // below and fails the test too.
        FAIL() << "expected a MeshFileError";
    } catch (const MeshFileError& e) {
        const std::string message = e.what();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(message.rfind("Mesh file Props/Crate.mesh: ", 0), 0U) << message;
        EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    }
}

// Items are counted from 0 within their own array: in [0,1,3] the 3 is item 2, and three vertices
// allow only 0 to 2. The number in brackets is the offending value.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMeshFileTest,
    ::testing::Values(
        BadFileCase{"NotJson", "{positions", "not valid JSON"},
        BadFileCase{"NoIndices", R"({"positions": [0,0,0]})", "\"positions\" and \"indices\""},
        BadFileCase{"PositionsNotInThrees", R"({"positions": [0,0], "indices": []})",
                    "three per vertex"},
        BadFileCase{"PositionNotANumber",
                    R"({"positions": [0,"x",0, 1,0,0, 0,0,1], "indices": [0,1,2]})",
                    "item 1 is not a finite number"},
        BadFileCase{"IndexOutOfRange",
                    R"({"positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0,1,3]})",
                    "item 2 (3) names no vertex of the 3"},
        BadFileCase{"NegativeIndex", R"({"positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0,-1,2]})",
                    "item 1 (-1)"},
        BadFileCase{"IndicesNotInThrees",
                    R"({"positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0,1]})",
                    "three per triangle"},
        BadFileCase{"NormalsMiscounted",
                    R"({"positions": [0,0,0, 1,0,0, 0,0,1], "normals": [0,1,0],
                        "indices": [0,1,2]})",
                    "\"normals\" has 1 vectors for 3 positions"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

TEST(MeshFileTest, AFileThatCannotBeOpenedIsAMeshFileErrorNamingIt) {
    test_support::TempDir tmp;
    EXPECT_THROW(
        {
            try {
                LoadMeshFile(tmp / "missing.mesh");
            } catch (const MeshFileError& e) {
                EXPECT_NE(std::string(e.what()).find("missing.mesh"), std::string::npos);
                // Thrown on so that EXPECT_THROW sees it; swallowed here, the statement would
                // count as throwing nothing.
                throw;
            }
        },
        MeshFileError);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded. Loading it shows that the refusal above was due to the absent
    // file, not to the directory.
    std::ofstream(tmp / "ok.mesh") << R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2]})";
    EXPECT_EQ(LoadMeshFile(tmp / "ok.mesh").triangleCount(), 1U);
}

}  // namespace
}  // namespace engine::test
