#include "tools/levelgen/LevelLayout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace levelgen {

namespace {

using Json = nlohmann::ordered_json;

// The racer template's forward speed and the slopes its probe accepts; a course is laid out
// for them.
constexpr float kSpeed = 10.0F;
constexpr float kGlideSlope = 0.2F;
constexpr float kRampSlope = 0.35F;  // below the 0.5 at which a runner sees a step

constexpr float kHalfWidth = 4.0F;
constexpr float kGroundThickness = 2.0F;
constexpr float kSurfaceBelowShore = 0.5F;
constexpr float kWaterDepth = 4.0F;
// How far below the near side the floor under a fan lies: deep enough that a runner's probe
// sees an edge, shallow enough that the fan's column reaches it.
constexpr float kFanFloorDepth = 3.0F;
// A gentle updraft over the last stretch before every edge: it lifts a glider standing there
// off the ground, so a runner who stopped at the edge leaves it by gliding. Racers that
// glide through it anyway rise by kEdgeLiftGain.
constexpr float kEdgeLiftLength = 2.0F;
constexpr float kEdgeLiftPower = 3.0F;
constexpr float kEdgeLiftGain = kEdgeLiftPower * kEdgeLiftLength / 10.0F;
// Room on a fan's floor, before its ramp, for a diver to come down.
constexpr float kFanLandingRoom = 4.0F;
constexpr float kLaneWidth = 2.0F;

// A runner needs about five units to reach full speed, then room to switch before an edge.
constexpr float kShortestRun = 14.0F;
constexpr float kShortestFinish = 16.0F;
// The gliding racer must clear the far side with this much to spare.
constexpr float kGapClearance = 1.5F;
// Where the bot's fly switch happens before an edge: it then coasts off still moving.
constexpr float kFlySwitchBeforeEdge = 2.5F;
constexpr float kFlyZoneDelay = 0.1F;
constexpr float kRacerRadius = 0.4F;

// The look of the course: colours as "#RRGGBB" or "#RRGGBBAA".
constexpr const char* kGrass = "#7CC45A";
constexpr const char* kSand = "#D8C48E";
constexpr const char* kPitFloor = "#6B5844";
constexpr const char* kWaterDeep = "#1E6FA8B0";
constexpr const char* kWaterSurface = "#2E80BCCC";
constexpr const char* kFanAir = "#E8F4FF22";
constexpr const char* kFanBase = "#55595F";
constexpr const char* kFinishWhite = "#F4F4F4";
constexpr const char* kFinishBanner = "#E53935";
constexpr const char* kBotColour = "#F0642D";

double Tidy(float v) {
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

Json Vec(float x, float y, float z) {
    return Json::array({Tidy(x), Tidy(y), Tidy(z)});
}

[[noreturn]] void Fail(uint32_t id, size_t section, const std::string& problem) {
    throw std::invalid_argument("level " + std::to_string(id) + ", section " +
                                std::to_string(section + 1) + ": " + problem);
}

float Number(const Json& j, const char* key, float fallback, uint32_t id, size_t section) {
    auto it = j.find(key);
    if (it == j.end()) {
        return fallback;
    }
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        Fail(id, section, std::string("\"") + key + "\" must be a number");
    }
    return it->get<float>();
}

CourseSection ParseSection(const Json& j, uint32_t id, size_t index) {
    if (!j.is_object()) {
        Fail(id, index, "a section must be an object");
    }
    CourseSection s;
    int kinds = 0;
    for (const auto& [key, kind] :
         {std::pair{"run", CourseSection::Kind::Run},
          std::pair{"water", CourseSection::Kind::Water},
          std::pair{"gap", CourseSection::Kind::Gap}, std::pair{"fan", CourseSection::Kind::Fan}}) {
        if (j.contains(key)) {
            s.kind = kind;
            s.length = Number(j, key, 0.0F, id, index);
            ++kinds;
        }
    }
    if (kinds != 1) {
        Fail(id, index, "a section is exactly one of run, water, gap and fan");
    }
    for (const auto& [key, value] : j.items()) {
        if (key != "run" && key != "water" && key != "gap" && key != "fan" && key != "drop" &&
            key != "rise" && key != "items" && key != "arcs") {
            Fail(id, index, "unknown key \"" + key + "\"");
        }
    }
    s.drop = Number(j, "drop", 0.0F, id, index);
    s.rise = Number(j, "rise", 0.0F, id, index);
    s.items = static_cast<int>(Number(j, "items", 0.0F, id, index));
    s.arcs = static_cast<int>(Number(j, "arcs", 0.0F, id, index));
    if (s.length < 0.0F || s.drop < 0.0F || s.rise < 0.0F || s.items < 0 || s.arcs < 0 ||
        s.items > 20 || s.arcs > 5) {
        Fail(id, index, "lengths, heights and counts must be small and not negative");
    }
    if (s.kind != CourseSection::Kind::Run && (s.items > 0 || s.arcs > 0)) {
        Fail(id, index, "score items sit on run sections only");
    }
    return s;
}

float FanRampLength(float rise) {
    return rise / kRampSlope;
}

// How far past the far edge a glider touches down, given its height above the far side there.
float TouchDownDistance(float heightAbove) {
    return heightAbove / kGlideSlope;
}

void CheckCourse(const CourseDescription& c) {
    const auto& s = c.sections;
    if (s.empty() || s.front().kind != CourseSection::Kind::Run) {
        Fail(c.id, 0, "a course starts with a run");
    }
    if (s.back().kind != CourseSection::Kind::Run || s.back().length < kShortestFinish) {
        Fail(c.id, s.size() - 1, "a course ends with a run of at least 16 units");
    }
    for (size_t i = 0; i < s.size(); ++i) {
        const CourseSection& cur = s[i];
        const bool obstacle = cur.kind != CourseSection::Kind::Run;
        if (obstacle && (i == 0 || s[i - 1].kind != CourseSection::Kind::Run)) {
            Fail(c.id, i, "every water, gap and fan comes after a run");
        }
        if (cur.kind == CourseSection::Kind::Run && cur.length < kShortestRun) {
            Fail(c.id, i, "a run must be at least 14 units long");
        }
        if (cur.kind == CourseSection::Kind::Water && cur.length < 6.0F) {
            Fail(c.id, i, "open water must be at least 6 units long");
        }
        if (cur.kind == CourseSection::Kind::Gap) {
            if (cur.drop < kGlideSlope * cur.length + kGapClearance) {
                Fail(c.id, i, "the far side must be lower than a glide across reaches");
            }
            const float landing =
                TouchDownDistance(cur.drop + kEdgeLiftGain - kGlideSlope * cur.length);
            if (s[i + 1].length < landing + kShortestRun) {
                Fail(c.id, i + 1, "the run after a gap must leave room to land and speed up");
            }
        }
        if (cur.kind == CourseSection::Kind::Fan) {
            if (cur.length < 10.0F) {
                Fail(c.id, i, "a fan's gap must be at least 10 units long");
            }
            if (cur.length < FanRampLength(kFanFloorDepth + cur.rise) + kFanLandingRoom) {
                Fail(c.id, i, "a fan's gap must hold the ramp out of its floor");
            }
            if (s[i + 1].length < 24.0F) {
                Fail(c.id, i + 1, "the run after a fan must be at least 24 units long");
            }
        }
    }
}

// A mesh for a piece of the course: what it draws and how. Drawing changes nothing in a race.
Json MeshFilter(const char* shape, const Json& size) {
    Json filter = {{"type", "MeshFilter"}, {"shape", shape}};
    if (!size.is_null()) {
        filter["size"] = size;
    }
    return filter;
}

Json MeshRenderer(const char* colour, bool transparent = false, bool water = false,
                  bool lit = true) {
    Json material = {{"color", colour}};
    if (transparent) {
        material["transparent"] = true;
    }
    if (water) {
        material["water"] = true;
    }
    if (!lit) {
        material["lit"] = false;
    }
    return Json{{"type", "MeshRenderer"}, {"material", material}};
}

void AddLook(Json& object, Json filter, Json renderer) {
    object["components"].push_back(std::move(filter));
    object["components"].push_back(std::move(renderer));
}

// An object that is nothing but a mesh, placed in its parent's space.
Json Decoration(const std::string& name, const Json& position, Json filter, Json renderer) {
    return Json{{"name", name},
                {"transform", {{"position", position}}},
                {"components", Json::array({std::move(filter), std::move(renderer)})}};
}

// Builds the level's objects while walking the course from its start.
class Builder {
public:
    explicit Builder(const CourseDescription& course) : _course(course) {}

    Json Build() {
        for (size_t i = 0; i < _course.sections.size(); ++i) {
            const CourseSection& s = _course.sections[i];
            switch (s.kind) {
                case CourseSection::Kind::Run:
                    Run(s, i);
                    break;
                case CourseSection::Kind::Water:
                    Water(s, i);
                    break;
                case CourseSection::Kind::Gap:
                    Gap(s, i);
                    break;
                case CourseSection::Kind::Fan:
                    FanGap(s, i);
                    break;
            }
        }
        Finish();
        return Root();
    }

private:
    static Json Box(const std::string& name, const char* layer, float cx, float cy, float cz,
                    float sx, float sy, float sz, bool trigger) {
        Json collider = {{"type", "BoxCollider"}, {"size", Vec(sx, sy, sz)}};
        if (trigger) {
            collider["isTrigger"] = true;
        }
        return Json{{"name", name},
                    {"layer", layer},
                    {"transform", {{"position", Vec(cx, cy, cz)}}},
                    {"components", Json::array({collider})}};
    }

    // Whether a ground piece shows the sun's shadows: not under water, whose surface shows them.
    enum class Shadows { Shown, OnTheWaterAbove };

    void Ground(const std::string& name, float z0, float z1, float top, const char* colour,
                Shadows shadows = Shadows::Shown) {
        Json ground = Box(name, "Ground", 0.0F, top - kGroundThickness / 2.0F, (z0 + z1) / 2.0F,
                          2.0F * kHalfWidth, kGroundThickness, z1 - z0, false);
        Json renderer = MeshRenderer(colour);
        if (shadows == Shadows::OnTheWaterAbove) {
            renderer["receiveShadows"] = false;
        }
        AddLook(ground, MeshFilter("Box", Vec(2.0F * kHalfWidth, kGroundThickness, z1 - z0)),
                std::move(renderer));
        _ground.push_back(std::move(ground));
    }

    // A slope up from bottom at z0 to top, as steep as a runner climbs.
    void Ramp(const std::string& name, float z0, float bottom, float top, const char* colour) {
        const float rise = top - bottom;
        const float rampLength = rise / kRampSlope;
        const float angle = std::atan(kRampSlope);
        const float slopeLength = std::sqrt(rampLength * rampLength + rise * rise);
        const float thickness = 1.0F;
        Json ramp =
            Box(name, "Ground", 0.0F, (top + bottom) / 2.0F - thickness / 2.0F * std::cos(angle),
                z0 + rampLength / 2.0F + thickness / 2.0F * std::sin(angle), 2.0F * kHalfWidth,
                thickness, slopeLength, false);
        ramp["transform"]["rotation"] = Vec(-angle * 180.0F / 3.14159265F, 0.0F, 0.0F);
        AddLook(ramp, MeshFilter("Box", Vec(2.0F * kHalfWidth, thickness, slopeLength)),
                MeshRenderer(colour));
        _ground.push_back(std::move(ramp));
    }

    void Zone(const std::string& name, const char* action, float z0, float z1, float y0, float y1,
              float delay) {
        Json zone = Box(name, "Trigger", kBotLane, (y0 + y1) / 2.0F, (z0 + z1) / 2.0F, kLaneWidth,
                        y1 - y0, z1 - z0, true);
        zone["components"].push_back(Json{{"type", "CharacterAutoSwitch"},
                                          {"_switchAction", action},
                                          {"_switchDelay", Tidy(delay)}});
        _zones.push_back(std::move(zone));
    }

    void Run(const CourseSection& s, size_t i) {
        const std::string n = std::to_string(i + 1);
        Ground("Run" + n, _z, _z + s.length, _h, kGrass);
        for (int k = 0; k < s.items; ++k) {
            const float z =
                _z + s.length * static_cast<float>(k + 1) / static_cast<float>(s.items + 1);
            Item(n + "-" + std::to_string(k + 1), z);
        }
        for (int k = 0; k < s.arcs; ++k) {
            // Between the items, so that arcs and items never overlap.
            const float z =
                _z + s.length * (static_cast<float>(k) + 0.5F) / static_cast<float>(s.arcs) * 0.9F +
                1.0F;
            Arcs(n + "-" + std::to_string(k + 1), z);
        }
        _z += s.length;
    }

    // The same item in both lanes, so that score stays a fair race of its own.
    void Item(const std::string& n, float z) {
        struct Kind {
            const char* what;
            float percentage;
            int score;
            const char* colour;
        };
        static constexpr Kind kKinds[] = {{"Coin", 0.0F, 10, "#FFC83D"},
                                          {"Boost", 0.1F, 0, "#3DDC84"},
                                          {"Thorn", -0.2F, 0, "#B71C1C"},
                                          {"Mixed", 0.05F, -5, "#B06AE8"}};
        const Kind& kind = kKinds[_itemCount++ % 4];
        for (const auto& [lane, side] : {std::pair{kPlayerLane, "P"}, std::pair{kBotLane, "B"}}) {
            Json item = Box(std::string(kind.what) + n + side, "Pickup", lane, _h + 0.9F, z, 1.0F,
                            1.8F, 1.0F, true);
            Json c = {{"type", "ScoreItem"}};
            if (kind.percentage != 0.0F) {
                c["_scorePercentage"] = Tidy(kind.percentage);
            }
            if (kind.score != 0) {
                c["_score"] = kind.score;
            }
            item["components"].push_back(std::move(c));
            Json sphere = MeshFilter("Sphere", nullptr);
            sphere["radius"] = 0.35;
            AddLook(item, std::move(sphere), MeshRenderer(kind.colour));
            _items.push_back(std::move(item));
        }
    }

    // Three arcs side by side in each lane; the racer brushes all three and takes one.
    void Arcs(const std::string& n, float z) {
        static constexpr int kScores[] = {5, 15, 25};
        static constexpr const char* kColours[] = {"#9FD3FFA0", "#FFD54FA0", "#FF8A65C0"};
        for (const auto& [lane, side] : {std::pair{kPlayerLane, "P"}, std::pair{kBotLane, "B"}}) {
            const std::string group = "Arcs" + n + side;
            Json children = Json::array();
            for (int a = 0; a < 3; ++a) {
                Json arc =
                    Box("Arc" + std::to_string(a + 1), "Pickup", static_cast<float>(a - 1) * 0.7F,
                        0.0F, 0.0F, 0.8F, 2.2F, 0.4F, true);
                Json neighbours = Json::array();
                for (int b = 0; b < 3; ++b) {
                    if (b != a) {
                        neighbours.push_back("Items/" + group + "/Arc" + std::to_string(b + 1));
                    }
                }
                arc["components"].push_back(Json{{"type", "ScoreArc"},
                                                 {"_score", kScores[(a + _arcCount) % 3]},
                                                 {"_adjacentArcs", neighbours}});
                AddLook(arc, MeshFilter("Box", Vec(0.6F, 2.0F, 0.15F)),
                        MeshRenderer(kColours[(a + _arcCount) % 3], true));
                children.push_back(std::move(arc));
            }
            ++_arcCount;
            _items.push_back(Json{{"name", group},
                                  {"transform", {{"position", Vec(lane, _h + 1.1F, z)}}},
                                  {"children", children}});
        }
    }

    // What reads as water from the track, in the water's own space: the moving surface and
    // the two long sides, all facing out of the water. Water is drawn from the front only, so
    // wherever the camera stands one face of it lies on each pixel: the surface from above, a
    // side from beyond it. The floor and the shore hide the rest of the volume; a face on the
    // floor would only fight it for depth.
    static Json WaterLook(float length) {
        // The surface is its own fine grid so that its waves have vertices to move.
        Json surfaceMesh = MeshFilter("Plane", Vec(2.0F * kHalfWidth, 0.0F, length));
        surfaceMesh["segments"] = static_cast<int>(std::ceil(length / 1.5F));
        Json look = Json::array(
            {Decoration("Surface", Vec(0.0F, kWaterDepth / 2.0F, 0.0F), std::move(surfaceMesh),
                        MeshRenderer(kWaterSurface, false, true))});
        for (const auto& [name, side] : {std::pair{"SideL", -1.0F}, std::pair{"SideR", 1.0F}}) {
            // A plane faces +y; a quarter turn about z by -90 degrees turns it to +x.
            Json sideMesh = MeshFilter("Plane", Vec(kWaterDepth, 0.0F, length));
            sideMesh["segments"] = 1;
            Json wall = Decoration(name, Vec(side * kHalfWidth, 0.0F, 0.0F), std::move(sideMesh),
                                   MeshRenderer(kWaterDeep, false, true));
            wall["transform"]["rotation"] = Vec(0.0F, 0.0F, -side * 90.0F);
            look.push_back(std::move(wall));
        }
        return look;
    }

    void Water(const CourseSection& s, size_t i) {
        const std::string n = std::to_string(i + 1);
        const float surface = _h - kSurfaceBelowShore;
        const float floor = surface - kWaterDepth;
        const float rise = _h - floor;
        const float rampLength = rise / kRampSlope;
        const float rampStart = _z + s.length;
        const float rampEnd = rampStart + rampLength;
        Ground("PoolFloor" + n, _z, rampEnd, floor, kSand, Shadows::OnTheWaterAbove);

        Ramp("Ramp" + n, rampStart, floor, _h, kSand);

        // The water reaches up the ramp until the ramp rises out of it.
        const float waterEnd = rampStart + kWaterDepth / kRampSlope + 0.5F;
        const float waterLength = waterEnd - _z;
        Json water = Box("Water" + n, "Water", 0.0F, (surface + floor) / 2.0F,
                         (_z + waterEnd) / 2.0F, 2.0F * kHalfWidth, kWaterDepth, waterLength, true);
        water["children"] = WaterLook(waterLength);
        _water.push_back(std::move(water));

        Zone("Swim" + n, "Swimming", _z - 4.0F, _z - 3.0F, _h - 2.0F, _h + 4.0F, _course.botDelay);
        Zone("Exit" + n, "Running", waterEnd - 0.5F, rampEnd + 2.0F, _h - 3.0F, _h + 3.0F,
             _course.botDelay);
        _z = rampEnd;
    }

    // The floor of a gap, at the far side's height: a racer who dives or falls in lands on it
    // and runs on to the far side.
    void GapFloor(const std::string& n, float length, float farTop) {
        if (length >= 1.0F) {
            Ground("Pit" + n, _z, _z + length, farTop, kPitFloor);
        }
    }

    // Under a fan: a floor below the near side and a ramp up to the far side, which a racer
    // who dives or falls in runs up; gliders pass high above both.
    void FanFloor(const std::string& n, float length, float farTop) {
        const float bottom = _h - kFanFloorDepth;
        const float rampStart = _z + length - FanRampLength(kFanFloorDepth + (farTop - _h));
        Ground("Pit" + n, _z, rampStart, bottom, kPitFloor);
        Ramp("PitRamp" + n, rampStart, bottom, farTop, kPitFloor);
    }

    void EdgeLift(const std::string& n) {
        Json lift = Box("EdgeLift" + n, "Fan", 0.0F, _h + 1.0F, _z - kEdgeLiftLength / 2.0F,
                        2.0F * kHalfWidth, 4.0F, kEdgeLiftLength, true);
        lift["components"].push_back(Json{{"type", "Fan"}, {"_fanPower", Tidy(kEdgeLiftPower)}});
        AddLook(lift, MeshFilter("Box", Vec(2.0F * kHalfWidth, 4.0F, kEdgeLiftLength)),
                MeshRenderer(kFanAir, true, false, false));
        // Its vent, flush with the ground it blows out of.
        lift["children"] = Json::array({Decoration(
            "Base", Vec(0.0F, -0.97F, 0.0F),
            MeshFilter("Box", Vec(2.0F * kHalfWidth - 0.4F, 0.06F, kEdgeLiftLength - 0.2F)),
            MeshRenderer(kFanBase))});
        _fans.push_back(std::move(lift));
    }

    void FlyZone(const std::string& n) {
        EdgeLift(n);
        const float start = _z - kFlySwitchBeforeEdge + kRacerRadius - kSpeed * kFlyZoneDelay;
        Zone("Fly" + n, "Flying", start, start + 1.0F, _h - 2.0F, _h + 4.0F, kFlyZoneDelay);
    }

    // Low over the far side, so that the bot meets it only as it comes down to land.
    void LandZone(const std::string& n, float farEdge, float farTop) {
        Zone("Land" + n, "Running", farEdge, farEdge + 20.0F, farTop - 1.0F, farTop + 1.0F,
             _course.botDelay);
    }

    void Gap(const CourseSection& s, size_t i) {
        const std::string n = std::to_string(i + 1);
        FlyZone(n);
        GapFloor(n, s.length, _h - s.drop);
        _z += s.length;
        _h -= s.drop;
        LandZone(n, _z, _h);
    }

    void FanGap(const CourseSection& s, size_t i) {
        const std::string n = std::to_string(i + 1);
        FlyZone(n);
        FanFloor(n, s.length, _h + s.rise);
        const float fanStart = _z + 0.25F * s.length;
        const float fanLength = 0.5F * s.length;
        // Enough lift to be well above the far side two units before its edge, where the
        // glider's forward probe would otherwise meet the far wall.
        const float needed = s.rise + kGapClearance + kGlideSlope * (s.length - 2.0F);
        const float power = std::ceil(needed * kSpeed / fanLength) + 1.0F;
        Json fan =
            Box("Fan" + n, "Fan", 0.0F, _h + (s.rise + 6.0F) / 2.0F - 3.0F,
                fanStart + fanLength / 2.0F, 2.0F * kHalfWidth, s.rise + 12.0F, fanLength, true);
        fan["components"].push_back(Json{{"type", "Fan"}, {"_fanPower", Tidy(power)}});
        // The air it lifts, faintly, over the fan itself at the bottom of the column.
        AddLook(fan, MeshFilter("Box", Vec(2.0F * kHalfWidth, s.rise + 12.0F, fanLength)),
                MeshRenderer(kFanAir, true, false, false));
        Json base = MeshFilter("Cylinder", nullptr);
        base["radius"] = Tidy(std::min(kHalfWidth, fanLength / 2.0F) - 0.2F);
        base["height"] = 0.6;
        fan["children"] =
            Json::array({Decoration("Base", Vec(0.0F, -(s.rise + 12.0F) / 2.0F + 0.3F, 0.0F),
                                    std::move(base), MeshRenderer(kFanBase))});
        _fans.push_back(std::move(fan));
        _z += s.length;
        _h += s.rise;
        LandZone(n, _z, _h);
    }

    void Finish() {
        _finish = Box("Finish", "Trigger", 0.0F, _h + 2.0F, _z - 6.0F, 2.0F * kHalfWidth, 8.0F,
                      1.0F, true);
        _finish["components"].push_back(Json{{"type", "FinishTrigger"}});
        // A line on the ground (2 below the trigger's centre), two posts and a banner.
        Json post = MeshFilter("Cylinder", nullptr);
        post["radius"] = 0.25;
        post["height"] = 6.0;
        _finish["children"] =
            Json::array({Decoration("Line", Vec(0.0F, -1.97F, 0.0F),
                                    MeshFilter("Box", Vec(2.0F * kHalfWidth, 0.06F, 1.0F)),
                                    MeshRenderer(kFinishWhite)),
                         Decoration("PostL", Vec(-kHalfWidth - 0.3F, 1.0F, 0.0F), post,
                                    MeshRenderer(kFinishWhite)),
                         Decoration("PostR", Vec(kHalfWidth + 0.3F, 1.0F, 0.0F), post,
                                    MeshRenderer(kFinishWhite)),
                         Decoration("Banner", Vec(0.0F, 4.0F, 0.0F),
                                    MeshFilter("Box", Vec(2.0F * kHalfWidth + 1.1F, 1.0F, 0.3F)),
                                    MeshRenderer(kFinishBanner))});
    }

    Json Racer(const char* name, const char* layer, float lane) const {
        return Json{{"instance", "Race/Racer"},
                    {"name", name},
                    {"layer", layer},
                    {"tag", name},
                    {"transform", {{"position", Vec(lane, _startHeight + 0.02F, kStartZ)}}}};
    }

    // The racer template wears the player's colour; the bot's shirt is repainted in each of
    // its three outfits.
    static Json BotColours() {
        Json overrides = Json::object();
        for (const char* outfit : {"Runner", "Swimmer", "Flyer"}) {
            const std::string look = std::string("View/") + outfit + "/Look/Hips";
            for (const std::string& part :
                 {look, look + "/Torso", look + "/Torso/UpperArm.L", look + "/Torso/UpperArm.R"}) {
                overrides[part] = Json{{"components", Json::array({MeshRenderer(kBotColour)})}};
            }
        }
        return overrides;
    }

    static Json Group(const char* name, Json children) {
        return Json{{"name", name}, {"children", std::move(children)}};
    }

    Json Root() const {
        Json children = Json::array();
        children.push_back(Racer("Player", "Player", kPlayerLane));
        Json bot = Racer("Bot", "Bot", kBotLane);
        bot["overrides"] = BotColours();
        children.push_back(std::move(bot));
        children.push_back(
            Group("Track", Json::array({Group("Ground", _ground), Group("Water", _water)})));
        children.push_back(Group("Fans", _fans));
        children.push_back(Group("SwitchZones", _zones));
        children.push_back(Group("Items", _items));
        children.push_back(_finish);
        return Json{{"name", "Level" + std::to_string(_course.id)},
                    {"components",
                     Json::array({Json{{"type", "Level"}, {"Player", "Player"}, {"Bot", "Bot"}}})},
                    {"children", children}};
    }

    const CourseDescription& _course;
    float _z = 0.0F;
    float _h = 0.0F;
    float _startHeight = 0.0F;
    int _itemCount = 0;
    int _arcCount = 0;
    Json _ground = Json::array();
    Json _water = Json::array();
    Json _fans = Json::array();
    Json _zones = Json::array();
    Json _items = Json::array();
    Json _finish;
};

}  // namespace

std::vector<CourseDescription> ParseCourses(const nlohmann::json& document) {
    const Json doc = Json::parse(document.dump());
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) {
        throw std::invalid_argument("a course file is an object with a list \"levels\"");
    }
    std::vector<CourseDescription> out;
    for (const Json& level : doc["levels"]) {
        if (!level.is_object() || !level.contains("id") || !level["id"].is_number_unsigned()) {
            throw std::invalid_argument("every level needs a positive whole \"id\"");
        }
        CourseDescription c;
        c.id = level["id"].get<uint32_t>();
        for (const CourseDescription& seen : out) {
            if (seen.id == c.id) {
                throw std::invalid_argument("level " + std::to_string(c.id) + " is listed twice");
            }
        }
        c.type = level.value("type", "");
        c.botDelay = Number(level, "botDelay", c.botDelay, c.id, 0);
        if (c.botDelay < 0.0F || c.botDelay > 4.0F) {
            throw std::invalid_argument("level " + std::to_string(c.id) +
                                        ": botDelay must be within 0 to 4 seconds");
        }
        if (!level.contains("course") || !level["course"].is_array()) {
            throw std::invalid_argument("level " + std::to_string(c.id) + " needs a \"course\"");
        }
        for (size_t i = 0; i < level["course"].size(); ++i) {
            c.sections.push_back(ParseSection(level["course"][i], c.id, i));
        }
        CheckCourse(c);
        out.push_back(std::move(c));
    }
    return out;
}

std::map<std::string, std::string> ParseRecoveryNotes(const nlohmann::json& document) {
    static constexpr const char* kKinds[] = {"run", "water", "gap", "fan"};
    if (!document.is_object() || !document.contains("recovery") ||
        !document["recovery"].is_object()) {
        throw std::invalid_argument("a course file needs an object \"recovery\"");
    }
    std::map<std::string, std::string> notes;
    for (const auto& [kind, note] : document["recovery"].items()) {
        if (std::find(std::begin(kKinds), std::end(kKinds), kind) == std::end(kKinds)) {
            throw std::invalid_argument("recovery: unknown kind of piece \"" + kind + "\"");
        }
        if (!note.is_string() || note.get<std::string>().empty()) {
            throw std::invalid_argument("recovery: \"" + kind + "\" needs a text");
        }
        notes[kind] = note.get<std::string>();
    }
    for (const char* kind : kKinds) {
        if (notes.count(kind) == 0) {
            throw std::invalid_argument(std::string("recovery: nothing says how a late player gets "
                                                    "through a ") +
                                        kind);
        }
    }
    return notes;
}

nlohmann::ordered_json BuildLevelTemplate(const CourseDescription& course) {
    CheckCourse(course);
    return Builder(course).Build();
}

}  // namespace levelgen
