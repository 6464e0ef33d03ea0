#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/spline/SplinePoint.h"
#include "engine/spline/SplineSample.h"

namespace engine {

class TypeBuilder;

// CatmullRom passes through every point; BSpline is smoother and passes only through the two
// ends of an open spline; Linear joins the points with straight lines.
enum class SplineType : uint8_t { CatmullRom, BSpline, Linear };
// Where the control points live: in the world, or relative to the computer's transform (the
// spline moves, turns and scales with its object).
enum class SplineSpace : uint8_t { World, Local };
enum class SplineDirection : int8_t { Forward = 1, Backward = -1 };
enum class SplineTriggerType : uint8_t { Forward, Backward, Double };

// A named mark on the spline that followers report when they pass it in its direction.
struct SplineTrigger {
    double position = 0.0;
    SplineTriggerType type = SplineTriggerType::Double;
    std::string name;

    static void Describe(TypeBuilder& t);
};

// A curve through control points. Percent runs 0..1 over the curve's parameter (each segment
// between two points takes an equal share), so distances go through CalculateLength and
// Travel. Results are in world space whatever the point space. Samples (sampleRate per
// segment) are cached and rebuilt when the points, settings or the object's placement change.
class SplineComputer : public Component {
public:
    static void Describe(TypeBuilder& t);

    SplineType type() const { return _type; }
    void SetType(SplineType type);
    SplineSpace space() const { return _space; }
    // The points keep their numbers; the curve moves if the transform is not the identity.
    void SetSpace(SplineSpace space);
    bool isClosed() const { return _closed; }
    void SetClosed(bool closed);
    int sampleRate() const { return _sampleRate; }
    void SetSampleRate(int samplesPerSegment);

    int pointCount() const { return static_cast<int>(_points.size()); }
    // Points in the given space; an index out of range throws std::out_of_range.
    SplinePoint GetPoint(int index, SplineSpace space = SplineSpace::World) const;
    std::vector<SplinePoint> GetPoints(SplineSpace space = SplineSpace::World) const;
    void SetPoint(int index, const SplinePoint& point, SplineSpace space = SplineSpace::World);
    void SetPointPosition(int index, const Vec3& position, SplineSpace space = SplineSpace::World);
    // Replaces all points. Reuses the storage when the count stays the same.
    void SetPoints(std::span<const SplinePoint> points, SplineSpace space = SplineSpace::World);
    // The percent at which the curve passes point index (its start for a B-spline).
    double GetPointPercent(int index) const;

    SplineSample Evaluate(double percent) const;
    void Evaluate(double percent, SplineSample& out) const;
    Vec3 EvaluatePosition(double percent) const;
    SplineSample EvaluatePoint(int index) const { return Evaluate(GetPointPercent(index)); }
    // The point of the curve nearest to point, searched between from and to.
    SplineSample Project(const Vec3& point, double from = 0.0, double to = 1.0) const;
    void Project(const Vec3& point, SplineSample& out, double from = 0.0, double to = 1.0) const;
    // World length of the curve between two percents (from the samples).
    double CalculateLength(double from = 0.0, double to = 1.0) const;
    // The percent reached by moving distance along the curve from start; stops at the ends.
    double Travel(double start, float distance,
                  SplineDirection direction = SplineDirection::Forward) const;
    double Travel(double start, float distance, SplineDirection direction, float& moved) const;

    // The cached samples, evenly spaced in percent.
    const std::vector<SplineSample>& samples() const;
    const std::vector<SplineTrigger>& triggers() const { return _triggers; }
    void AddTrigger(SplineTrigger trigger);
    // Drops the cache; the next query rebuilds it.
    void Rebuild();

    Event<> onRebuild;

private:
    struct Controls {
        Vec3 p0, p1, p2, p3;
        int i1, i2;  // the points the segment runs between
        float t;
    };

    int SegmentCount() const;
    Controls ControlsAt(double percent) const;
    void EvaluateLocal(double percent, SplineSample& out) const;
    void ToWorld(SplineSample& sample) const;
    Mat4 SpaceMatrix() const;
    void EnsureSamples() const;
    double LengthAt(double percent) const;
    double PercentAtLength(double length) const;
    Vec3 ToOwnSpace(const Vec3& world) const;
    Vec3 ToOwnSpaceDirection(const Vec3& world) const;

    std::vector<SplinePoint> _points;
    SplineType _type = SplineType::CatmullRom;
    SplineSpace _space = SplineSpace::World;
    bool _closed = false;
    int _sampleRate = 10;
    std::vector<SplineTrigger> _triggers;

    mutable std::vector<SplineSample> _samples;
    mutable std::vector<double> _lengths;  // world length from the start to each sample
    mutable bool _dirty = true;
    mutable Mat4 _builtMatrix{1.0F};
};

}  // namespace engine
