/*
 * Evaluates a curve through or near a list of control points and measures it by world length.
 * Setters that change its shape end in Rebuild, which only marks the cache stale; the next length,
 * travel or projection query samples the curve again through EnsureSamples. Evaluate works
 * straight from the control points and does not read the cache, which is what lets EnsureSamples
 * call it. Length queries interpolate a table of summed chord lengths, while Project uses the
 * cached positions only to choose where to search the exact curve.
 */
#include "engine/spline/SplineComputer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/TypeRegistry.h"

namespace engine {

namespace {

// Applied in EnsureSamples, not in the setter; at this rate 4 segments already give 4001 samples.
constexpr int kMaxSampleRate = 1000;
// Each step keeps two thirds of the interval, so 24 steps leave about 0.00006 of it, at two curve
// evaluations per step.
constexpr int kRefineSteps = 24;

// The limit is on the squared length, so a vector shorter than about 1e-7 yields the fallback
// instead of a division by almost zero. A NaN component fails the comparison and ends there too.
// The fallback is returned as given, not normalized.
Vec3 Safe(const Vec3& v, const Vec3& fallback) {
    return glm::dot(v, v) > 1e-14F ? glm::normalize(v) : fallback;
}

}  // namespace

void SplineTrigger::Describe(TypeBuilder& t) {
    t.Field("position", &SplineTrigger::position)
        .Field("type", &SplineTrigger::type)
        .Field("name", &SplineTrigger::name);
}

// The cached samples and lengths are left out because EnsureSamples derives them from these
// fields.
void SplineComputer::Describe(TypeBuilder& t) {
    t.Field("_points", &SplineComputer::_points)
        .Field("_type", &SplineComputer::_type)
        .Field("_space", &SplineComputer::_space)
        .Field("_closed", &SplineComputer::_closed)
        .Field("_sampleRate", &SplineComputer::_sampleRate)
        .Field("_triggers", &SplineComputer::_triggers);
}

// ---- settings and points --------------------------------------------------------------------

void SplineComputer::SetType(SplineType type) {
    _type = type;
    Rebuild();
}

void SplineComputer::SetSpace(SplineSpace space) {
    _space = space;
    Rebuild();
}

void SplineComputer::SetClosed(bool closed) {
    _closed = closed;
    Rebuild();
}

// The value is stored as given and sampleRate() returns it unchanged; EnsureSamples limits it to
// 1..1000 when it builds the cache.
void SplineComputer::SetSampleRate(int samplesPerSegment) {
    _sampleRate = samplesPerSegment;
    Rebuild();
}

void SplineComputer::Rebuild() {
    // Set before the event goes out, so a listener that queries the spline from its handler
    // already gets the new curve.
    _dirty = true;
    onRebuild.Raise();
}

// World points give the identity, so moving the object leaves this matrix equal to the built one
// and costs no resampling.
Mat4 SplineComputer::SpaceMatrix() const {
    return _space == SplineSpace::Local ? transform().localToWorldMatrix() : Mat4(1.0F);
}

Vec3 SplineComputer::ToOwnSpace(const Vec3& world) const {
    return _space == SplineSpace::Local ? transform().InverseTransformPoint(world) : world;
}

Vec3 SplineComputer::ToOwnSpaceDirection(const Vec3& world) const {
    return _space == SplineSpace::Local ? transform().InverseTransformDirection(world) : world;
}

SplinePoint SplineComputer::GetPoint(int index, SplineSpace space) const {
    if (index < 0 || index >= pointCount()) {
        throw std::out_of_range("spline point " + std::to_string(index) + " of " +
                                std::to_string(pointCount()));
    }
    SplinePoint p = _points[static_cast<size_t>(index)];
    // This is the one combination that converts. A world-space computer hands back its numbers
    // unchanged even when Local is asked for.
    if (space == SplineSpace::World && _space == SplineSpace::Local) {
        p.position = transform().TransformPoint(p.position);
        p.normal = Safe(transform().TransformDirection(p.normal), kUp);
    }
    return p;
}

std::vector<SplinePoint> SplineComputer::GetPoints(SplineSpace space) const {
    std::vector<SplinePoint> out;
    out.reserve(_points.size());
    for (int i = 0; i < pointCount(); ++i) {
        out.push_back(GetPoint(i, space));
    }
    return out;
}

// Mirrors GetPoint, converting world input into the stored space. The index is checked first, so a
// throw leaves the spline untouched and raises no event.
void SplineComputer::SetPoint(int index, const SplinePoint& point, SplineSpace space) {
    if (index < 0 || index >= pointCount()) {
        throw std::out_of_range("spline point " + std::to_string(index) + " of " +
                                std::to_string(pointCount()));
    }
    SplinePoint p = point;
    if (space == SplineSpace::World && _space == SplineSpace::Local) {
        p.position = ToOwnSpace(point.position);
        p.normal = Safe(ToOwnSpaceDirection(point.normal), kUp);
    }
    _points[static_cast<size_t>(index)] = p;
    Rebuild();
}

// Reads and writes in the same space, so size and color carry over while the normal goes through
// both conversions. A bad index throws in GetPoint before anything changes.
void SplineComputer::SetPointPosition(int index, const Vec3& position, SplineSpace space) {
    SplinePoint p = GetPoint(index, space);
    p.position = position;
    SetPoint(index, p, space);
}

// Converts each point as SetPoint does but calls Rebuild once, so listeners get one event for the
// whole set. An empty span leaves a spline without points.
void SplineComputer::SetPoints(std::span<const SplinePoint> points, SplineSpace space) {
    _points.resize(points.size());
    const bool convert = space == SplineSpace::World && _space == SplineSpace::Local;
    for (size_t i = 0; i < points.size(); ++i) {
        SplinePoint p = points[i];
        if (convert) {
            p.position = ToOwnSpace(p.position);
            p.normal = Safe(ToOwnSpaceDirection(p.normal), kUp);
        }
        _points[i] = p;
    }
    Rebuild();
}

// Triggers do not shape the curve, so there is no Rebuild and no event. They stay in the order
// added, not sorted by position.
void SplineComputer::AddTrigger(SplineTrigger trigger) {
    trigger.position = std::clamp(trigger.position, 0.0, 1.0);
    _triggers.push_back(std::move(trigger));
}

// ---- the curve ------------------------------------------------------------------------------

int SplineComputer::SegmentCount() const {
    const int n = pointCount();
    if (n < 2) {
        return 0;
    }
    // Closing adds the segment from the last point back to the first: 5 points make 4 segments
    // open and 5 closed.
    return _closed ? n : n - 1;
}

double SplineComputer::GetPointPercent(int index) const {
    const int segments = SegmentCount();
    if (segments == 0) {
        return 0.0;
    }
    // With 5 points, index 2 lies at 2/4 = 0.5 when open and 2/5 = 0.4 when closed. An index out
    // of range is clamped to an end here rather than throwing.
    return std::clamp(static_cast<double>(index) / segments, 0.0, 1.0);
}

// Needs at least two points; EvaluateLocal handles zero and one before calling. With 5 open
// points, percent 0.6 gives s = 2.4, so segment 2 with t = 0.4.
SplineComputer::Controls SplineComputer::ControlsAt(double percent) const {
    const int n = pointCount();
    const int segments = SegmentCount();
    const double s = std::clamp(percent, 0.0, 1.0) * segments;
    // Percent 1 gives s equal to the segment count, which is one past the last segment; the limit
    // keeps that segment and lets t become 1.
    const int seg = std::min(static_cast<int>(s), segments - 1);
    Controls c{};
    c.t = static_cast<float>(s - seg);
    auto at = [&](int i) -> Vec3 {
        if (_closed) {
            // The remainder of a negative number is negative in C++, so n is added before the
            // second one: with n = 5, index -1 becomes 4.
            return _points[static_cast<size_t>(((i % n) + n) % n)].position;
        }
        // Past an open end, the reflection of the neighbour: the curve ends exactly on the
        // end points and leaves them along the end segments.
        if (i < 0) {
            return 2.0F * _points[0].position - _points[1].position;
        }
        if (i >= n) {
            return 2.0F * _points[static_cast<size_t>(n - 1)].position -
                   _points[static_cast<size_t>(n - 2)].position;
        }
        return _points[static_cast<size_t>(i)].position;
    };
    c.p0 = at(seg - 1);
    c.p1 = at(seg);
    c.p2 = at(seg + 1);
    c.p3 = at(seg + 2);
    c.i1 = seg;
    // The wrap matters only for the closing segment, where the point after n - 1 is 0.
    c.i2 = (seg + 1) % n;
    return c;
}

void SplineComputer::EvaluateLocal(double percent, SplineSample& out) const {
    // The caller may reuse out, so stale fields are cleared; without points the sample keeps its
    // defaults, and with one point its forward does.
    out = SplineSample{};
    out.percent = std::clamp(percent, 0.0, 1.0);
    const int n = pointCount();
    if (n == 0) {
        return;
    }
    if (n == 1) {
        out.position = _points[0].position;
        out.up = _points[0].normal;
        out.size = _points[0].size;
        out.color = _points[0].color;
        return;
    }
    const Controls c = ControlsAt(out.percent);
    const float t = c.t;
    const float t2 = t * t;
    const float t3 = t2 * t;
    Vec3 tangent{0.0F};
    switch (_type) {
        // t = 0 gives p1 and t = 1 gives p2. The tangent is the derivative by t, and at t = 0 it
        // is half of p2 - p0, so neighbouring segments join without a kink.
        case SplineType::CatmullRom:
            out.position = 0.5F * (2.0F * c.p1 + (c.p2 - c.p0) * t +
                                   (2.0F * c.p0 - 5.0F * c.p1 + 4.0F * c.p2 - c.p3) * t2 +
                                   (-c.p0 + 3.0F * c.p1 - 3.0F * c.p2 + c.p3) * t3);
            tangent = 0.5F *
                      ((c.p2 - c.p0) + 2.0F * (2.0F * c.p0 - 5.0F * c.p1 + 4.0F * c.p2 - c.p3) * t +
                       3.0F * (-c.p0 + 3.0F * c.p1 - 3.0F * c.p2 + c.p3) * t2);
            break;
        // At t = 0 the weights are 1, 4, 1 and 0 over 6. On an open end p0 is 2 * p1 - p2, so the
        // sum is 6 * p1 / 6 and the curve starts exactly on the end point.
        case SplineType::BSpline: {
            const float u = 1.0F - t;
            out.position = (u * u * u * c.p0 + (3.0F * t3 - 6.0F * t2 + 4.0F) * c.p1 +
                            (-3.0F * t3 + 3.0F * t2 + 3.0F * t + 1.0F) * c.p2 + t3 * c.p3) /
                           6.0F;
            tangent = (-3.0F * u * u * c.p0 + (9.0F * t2 - 12.0F * t) * c.p1 +
                       (-9.0F * t2 + 6.0F * t + 3.0F) * c.p2 + 3.0F * t2 * c.p3) /
                      6.0F;
            break;
        }
        case SplineType::Linear:
            out.position = glm::mix(c.p1, c.p2, t);
            tangent = c.p2 - c.p1;
            break;
    }
    const SplinePoint& a = _points[static_cast<size_t>(c.i1)];
    const SplinePoint& b = _points[static_cast<size_t>(c.i2)];
    // The derivative can vanish, for example where control points coincide; the chord then gives
    // the direction, and kForward does if the chord is zero as well.
    out.forward = Safe(tangent, Safe(c.p2 - c.p1, kForward));
    // Opposite normals cancel halfway between the points, which is where kUp steps in.
    out.up = Safe(glm::mix(a.normal, b.normal, t), kUp);
    out.size = a.size + (b.size - a.size) * t;
    out.color = glm::mix(a.color, b.color, t);
}

// Takes a sample in the stored space and leaves it in world space. The final squaring of up runs
// for world splines too, since blended normals need not be perpendicular to the curve.
void SplineComputer::ToWorld(SplineSample& sample) const {
    if (_space == SplineSpace::Local) {
        const Transform& tr = transform();
        sample.position = tr.TransformPoint(sample.position);
        const Mat4 m = tr.localToWorldMatrix();
        // Forward is a tangent, so it takes the full linear part including scale, without the
        // translation.
        const glm::mat3 linear(m);
        sample.forward = Safe(linear * sample.forward, kForward);
        sample.up = Safe(tr.TransformDirection(sample.up), kUp);
    }
    // Up across forward, so forward, up and right are a frame.
    const Vec3 u = sample.up - sample.forward * glm::dot(sample.up, sample.forward);
    // If up runs along forward nothing is left of u, and a perpendicular is made from kRight; if
    // forward lies along kRight too, that product is zero and kUp remains.
    sample.up = Safe(u, Safe(glm::cross(sample.forward, kRight), kUp));
}

void SplineComputer::Evaluate(double percent, SplineSample& out) const {
    // std::clamp lets NaN through, and converting it to a segment index would be undefined, so it
    // counts as the start.
    if (std::isnan(percent)) {
        percent = 0.0;
    }
    EvaluateLocal(percent, out);
    ToWorld(out);
}

SplineSample SplineComputer::Evaluate(double percent) const {
    SplineSample s;
    Evaluate(percent, s);
    return s;
}

Vec3 SplineComputer::EvaluatePosition(double percent) const {
    return Evaluate(percent).position;
}

// ---- samples, lengths, projection -----------------------------------------------------------

void SplineComputer::EnsureSamples() const {
    // Fills the mutable cache from const queries, so even read-only calls can write to this
    // object. The matrix is compared on each call because a moved or scaled object changes world
    // positions and lengths without any setter being called.
    const Mat4 matrix = SpaceMatrix();
    if (!_dirty && matrix == _builtMatrix) {
        return;
    }
    _builtMatrix = matrix;
    _dirty = false;
    const int rate = std::clamp(_sampleRate, 1, kMaxSampleRate);
    // The extra one is the end sample: 4 segments at rate 10 give 41. With fewer than two points
    // there is a single sample of length 0.
    const int count = SegmentCount() * rate + 1;
    _samples.resize(static_cast<size_t>(count));
    _lengths.resize(static_cast<size_t>(count));
    double length = 0.0;
    for (int i = 0; i < count; ++i) {
        const double p = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        Evaluate(p, _samples[static_cast<size_t>(i)]);
        if (i > 0) {
            length += glm::distance(_samples[static_cast<size_t>(i - 1)].position,
                                    _samples[static_cast<size_t>(i)].position);
        }
        _lengths[static_cast<size_t>(i)] = length;
    }
}

// The reference points into the cache, so its contents change when a later query rebuilds after an
// edit or a move.
const std::vector<SplineSample>& SplineComputer::samples() const {
    EnsureSamples();
    return _samples;
}

double SplineComputer::LengthAt(double percent) const {
    EnsureSamples();
    const size_t count = _lengths.size();
    if (count < 2) {
        return 0.0;
    }
    const double x = std::clamp(percent, 0.0, 1.0) * static_cast<double>(count - 1);
    // Stopping at count - 2 keeps i + 1 valid for percent 1. With 11 samples, percent 0.25 gives x
    // = 2.5, halfway between entries 2 and 3.
    const size_t i = std::min(static_cast<size_t>(x), count - 2);
    const double f = x - static_cast<double>(i);
    return _lengths[i] + (_lengths[i + 1] - _lengths[i]) * f;
}

// The inverse of LengthAt. It does not refresh the cache, so the caller must have run
// EnsureSamples, as Travel does.
double SplineComputer::PercentAtLength(double length) const {
    const size_t count = _lengths.size();
    if (count < 2 || _lengths.back() <= 0.0) {
        return 0.0;
    }
    length = std::clamp(length, 0.0, _lengths.back());
    // Lengths never decrease, so a binary search works. For lengths 0, 2, 6 and a target of 3 it
    // finds index 2, f = 1/4, and the result is 1.25 / 2 = 0.625.
    const auto it = std::lower_bound(_lengths.begin(), _lengths.end(), length);
    size_t i = static_cast<size_t>(it - _lengths.begin());
    if (i == 0) {
        return 0.0;
    }
    const double span = _lengths[i] - _lengths[i - 1];
    const double f = span > 0.0 ? (length - _lengths[i - 1]) / span : 0.0;
    return (static_cast<double>(i - 1) + f) / static_cast<double>(count - 1);
}

double SplineComputer::CalculateLength(double from, double to) const {
    return std::abs(LengthAt(to) - LengthAt(from));
}

double SplineComputer::Travel(double start, float distance, SplineDirection direction) const {
    float moved = 0.0F;
    return Travel(start, distance, direction, moved);
}

double SplineComputer::Travel(double start, float distance, SplineDirection direction,
                              float& moved) const {
    EnsureSamples();
    start = std::isnan(start) ? 0.0 : std::clamp(start, 0.0, 1.0);
    // Backward movement is asked for through direction, so a zero, negative or non-finite distance
    // stays at start.
    if (!std::isfinite(distance) || distance <= 0.0F || _lengths.size() < 2) {
        moved = 0.0F;
        return start;
    }
    const double from = LengthAt(start);
    const double sign = direction == SplineDirection::Forward ? 1.0 : -1.0;
    const double to = std::clamp(from + sign * distance, 0.0, _lengths.back());
    // moved is the distance really covered, which tells the caller what is left over: from 8 on a
    // length of 10, a distance of 5 moves 2.
    moved = static_cast<float>(std::abs(to - from));
    // Returned as exact values so that callers can test for an end without a tolerance, as
    // SplineFollower does.
    if (to >= _lengths.back()) {
        return 1.0;
    }
    if (to <= 0.0) {
        return 0.0;
    }
    return PercentAtLength(to);
}

void SplineComputer::Project(const Vec3& point, SplineSample& out, double from, double to) const {
    EnsureSamples();
    if (std::isnan(from) || std::isnan(to)) {
        from = 0.0;
        to = 1.0;
    }
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    // A reversed range is searched as the same interval, so a closed spline is not searched across
    // its seam.
    if (from > to) {
        std::swap(from, to);
    }
    const size_t count = _samples.size();
    if (count < 2) {
        Evaluate(from, out);
        return;
    }
    // Nearest chord of the sample polyline, then a fine search on the curve around it.
    const double step = 1.0 / static_cast<double>(count - 1);
    double best = from;
    float bestDistance = std::numeric_limits<float>::max();
    // Rounds outward so that chords only partly inside the range are considered; best may then lie
    // slightly outside, and the final clamp brings it back.
    const size_t first = static_cast<size_t>(std::floor(from / step));
    const size_t last = std::min(static_cast<size_t>(std::ceil(to / step)), count - 1);
    for (size_t i = first; i < last; ++i) {
        const Vec3 a = _samples[i].position;
        const Vec3 b = _samples[i + 1].position;
        const Vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // A chord of no length, from coinciding samples, is measured from its start.
        const float u = len2 > 0.0F ? std::clamp(glm::dot(point - a, ab) / len2, 0.0F, 1.0F) : 0.0F;
        const float d = glm::distance(point, a + ab * u);
        if (d < bestDistance) {
            bestDistance = d;
            best = (static_cast<double>(i) + u) * step;
        }
    }
    double lo = std::max(from, best - step);
    double hi = std::min(to, best + step);
    // In double: far from the curve the squared distance is too flat for a float to tell apart.
    auto distanceAt = [&](double p) {
        const glm::dvec3 d = glm::dvec3(EvaluatePosition(p)) - glm::dvec3(point);
        return glm::dot(d, d);
    };
    // A ternary search: the third next to the farther probe is dropped each time. It relies on the
    // distance having a single minimum in the window.
    for (int i = 0; i < kRefineSteps; ++i) {
        const double m1 = lo + (hi - lo) / 3.0;
        const double m2 = hi - (hi - lo) / 3.0;
        if (distanceAt(m1) < distanceAt(m2)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    double p = (lo + hi) / 2.0;
    // If the window holds more than one minimum the search can settle on the worse one, so the
    // chord estimate wins when it is nearer.
    if (distanceAt(best) < distanceAt(p)) {
        p = best;
    }
    Evaluate(std::clamp(p, from, to), out);
}

SplineSample SplineComputer::Project(const Vec3& point, double from, double to) const {
    SplineSample s;
    Project(point, s, from, to);
    return s;
}

}  // namespace engine
