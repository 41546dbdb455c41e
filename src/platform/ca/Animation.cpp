/*
 * Turns a local time into values written to a presentation layer. progressAt applies repeats,
 * reversal, fill and the timing curve, and returns nullopt when the animation has no effect, in
 * which case every apply leaves the layer untouched. Basic and keyframe animations map that
 * progress to a value, while a group converts its own clock into a local time for each child. The
 * model layer is only read.
 */
#include "platform/ca/Animation.h"

#include <cmath>

#include "platform/ca/Layer.h"

namespace ca {

double TimingFunction::evaluate(double x) const {
    x = std::clamp(x, 0.0, 1.0);
    // With both control points on the diagonal, x and y follow the same polynomial, so the curve
    // is the identity and needs no solving.
    if (c1x == c1y && c2x == c2y) return x;
    auto bez = [](double a, double b, double s) {
        double u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    // Solve bezX(s) = x by bisection (monotone for control x in 0..1).
    double lo = 0, hi = 1, s = x;
    // For easeIn at x = 0.5, the first midpoint s = 0.5 gives 0.6575, too large, so the upper
    // bound drops to 0.5.
    for (int i = 0; i < 60; ++i) {
        s = (lo + hi) / 2;
        double v = bez(c1x, c2x, s);
        if (std::abs(v - x) < 1e-9) break;
        if (v < x)
            lo = s;
        else
            hi = s;
    }
    return bez(c1y, c2y, s);
}

// repeatDuration overrides repeatCount, and a count of zero or less means one cycle. A duration of
// 0.3 with autoreverses and a count of 2 lasts 1.2.
double Animation::activeDuration() const {
    if (repeatDuration > 0) return repeatDuration;
    double cycle = effectiveDuration() * (autoreverses ? 2 : 1);
    double count = repeatCount > 0 ? repeatCount : 1;
    if (std::isinf(count)) return std::numeric_limits<double>::infinity();
    return cycle * count;
}

std::optional<double> Animation::progressAt(double t) const {
    double d = effectiveDuration();
    double active = activeDuration();
    auto curve = [&](double x) { return timingFunction ? timingFunction->evaluate(x) : x; };
    if (t < 0) {
        if (fillMode == FillMode::Backwards || fillMode == FillMode::Both) return curve(0);
        return std::nullopt;
    }
    double local;
    if (t >= active) {
        if (fillMode != FillMode::Forwards && fillMode != FillMode::Both) return std::nullopt;
        double cycle = d * (autoreverses ? 2 : 1);
        // The held value depends on where the last cycle stopped: duration 1 repeated 1.5 times
        // holds at 0.5. A remainder of nearly zero means whole cycles, which end at d, or back at
        // 0 when reversing.
        double rem = std::fmod(active, cycle);
        local = rem < 1e-12 ? (autoreverses ? 0 : d) : rem;
        if (autoreverses && local > d) local = 2 * d - local;
        return curve(local / d);
    }
    double cycle = d * (autoreverses ? 2 : 1);
    local = std::fmod(t, cycle);
    // The return leg mirrors time: with d = 1, t = 1.3 becomes 0.7.
    if (autoreverses && local > d) local = 2 * d - local;
    return curve(local / d);
}

bool Animation::isFinishedAt(double t) const { return t >= activeDuration(); }

AnimValue BasicAnimation::valueAt(double p, const AnimValue& model) const {
    // The order of these tests sets priority: byValue counts only when toValue is unset. Model 10
    // with byValue 4 alone gives 12 at p = 0.5.
    if (fromValue && toValue) return interpolate(*fromValue, *toValue, p);
    if (fromValue && byValue) return interpolate(*fromValue, add(*fromValue, *byValue), p);
    if (fromValue) return interpolate(*fromValue, model, p);
    if (toValue) return interpolate(model, *toValue, p);
    if (byValue) return interpolate(model, add(model, *byValue), p);
    return model;
}

void BasicAnimation::apply(Layer& presentation, const Layer& model, double t) const {
    auto p = progressAt(t);
    if (!p) return;
    // Reading the presentation first lets this animation build on values that earlier ones wrote
    // there.
    auto current = presentation.valueForKeyPath(keyPath);
    if (!current) current = model.valueForKeyPath(keyPath);
    if (!current) return;
    presentation.setValueForKeyPath(keyPath, valueAt(*p, *current));
}

std::optional<AnimValue> KeyframeAnimation::valueAt(double p) const {
    if (path && !path->isEmpty()) {
        // Position along the path's length.
        gfx::Path part = path->trimmed(0, std::clamp(p, 0.0, 1.0));
        if (auto pt = part.currentPoint()) return *pt;
        return path->elements().front().pts[0];
    }
    size_t n = values.size();
    if (n == 0) return std::nullopt;
    // A single value must return here, since the even spacing below divides by n - 1.
    if (n == 1) return values[0];
    auto timeAt = [&](size_t i) { return i < keyTimes.size() ? keyTimes[i] : i / double(n - 1); };
    if (p <= timeAt(0)) return values[0];
    for (size_t i = 0; i + 1 < n; ++i) {
        double t0 = timeAt(i), t1 = timeAt(i + 1);
        // The last segment also takes any p at or past its end. With key times 0, 0.2 and 1, p =
        // 0.6 falls in the second segment with f = 0.5.
        if (p < t1 || i + 2 == n) {
            if (calculationMode == CalculationMode::Discrete) return p >= t1 ? values[i + 1] : values[i];
            // A segment of zero length counts as complete, which avoids dividing by zero.
            double f = t1 > t0 ? std::clamp((p - t0) / (t1 - t0), 0.0, 1.0) : 1.0;
            if (i < timingFunctions.size()) f = timingFunctions[i].evaluate(f);
            return interpolate(values[i], values[i + 1], f);
        }
    }
    return values.back();
}

void KeyframeAnimation::apply(Layer& presentation, const Layer& model, double t) const {
    auto p = progressAt(t);
    if (!p) return;
    if (auto v = valueAt(*p)) presentation.setValueForKeyPath(keyPath, *v);
}

std::shared_ptr<Animation> AnimationGroup::clone() const {
    auto g = std::make_shared<AnimationGroup>(*this);
    // The copy constructor copies only the pointers, so each child is cloned to keep the groups
    // independent.
    for (auto& a : g->animations) a = a->clone();
    return g;
}

void AnimationGroup::apply(Layer& presentation, const Layer& model, double t) const {
    auto p = progressAt(t);
    if (!p) return;
    // The group's own clock within the current cycle.
    double d = effectiveDuration();
    double cycle = d * (autoreverses ? 2 : 1);
    // Past the end, held progress is turned back into seconds; a negative t, let through by
    // backwards fill, is pinned to 0.
    double local = t >= activeDuration() ? *p * d : std::fmod(std::max(0.0, t), cycle);
    if (autoreverses && local > d) local = 2 * d - local;
    // At local 1, a child with beginTime 0.4 and speed 2 runs at 1.2. Children apply in list
    // order, so later ones see earlier results.
    for (auto& a : animations) a->apply(presentation, model, (local - a->beginTime) * a->speed + a->timeOffset);
}

std::vector<std::string> AnimationGroup::keyPaths() const {
    std::vector<std::string> out;
    for (auto& a : animations) {
        auto k = a->keyPaths();
        out.insert(out.end(), k.begin(), k.end());
    }
    return out;
}

}  // namespace ca
