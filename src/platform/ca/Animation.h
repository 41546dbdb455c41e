#pragma once
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ca/AnimValue.h"
#include "platform/gfx/Path.h"

namespace ca {

// Cubic Bezier from (0,0) to (1,1) with two control points.
struct TimingFunction {
    double c1x = 0, c1y = 0, c2x = 1, c2y = 1;
    static TimingFunction linear() { return {0, 0, 1, 1}; }
    static TimingFunction easeIn() { return {0.42, 0, 1, 1}; }
    static TimingFunction easeOut() { return {0, 0, 0.58, 1}; }
    static TimingFunction easeInEaseOut() { return {0.42, 0, 0.58, 1}; }
    static TimingFunction defaultTiming() { return {0.25, 0.1, 0.25, 1}; }
    // Progress for elapsed fraction x in 0..1.
    double evaluate(double x) const;
    friend bool operator==(const TimingFunction&, const TimingFunction&) = default;
};

enum class FillMode { Removed, Forwards, Backwards, Both };

constexpr double kRepeatForever = std::numeric_limits<double>::infinity();

class Layer;

// Timing shared by all animations. Times are in the layer's local time;
// beginTime 0 means "when added".
class Animation {
public:
    virtual ~Animation() = default;
    virtual std::shared_ptr<Animation> clone() const = 0;

    double beginTime = 0;
    double duration = 0;  // 0: the transaction's duration (0.25 by default)
    double speed = 1;
    double timeOffset = 0;
    double repeatCount = 0;  // kRepeatForever for endless
    double repeatDuration = 0;
    bool autoreverses = false;
    FillMode fillMode = FillMode::Removed;
    bool removedOnCompletion = true;
    std::optional<TimingFunction> timingFunction;  // linear when unset
    // finished: ran to its end (false when removed or replaced first).
    std::function<void(bool finished)> completion;
    // Values an owner keeps on the animation under keys of its own (a name to tell it by).
    std::map<std::string, std::string> values;
    void setValueForKey(const std::string& value, const std::string& key) { values[key] = value; }
    std::optional<std::string> valueForKey(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }

    // One cycle's length after defaults apply.
    double effectiveDuration() const { return duration > 0 ? duration : 0.25; }
    // Active length of all cycles (infinite for endless).
    double activeDuration() const;
    // Progress 0..1 within the current cycle at local time t (since
    // beginTime); nullopt when not in effect (before start without
    // backwards fill, or after the end without forwards fill).
    std::optional<double> progressAt(double t) const;
    bool isFinishedAt(double t) const;

    // Applies the animated values at local time t to the presentation copy.
    virtual void apply(Layer& presentation, const Layer& model, double t) const = 0;
    // Key paths this animation drives.
    virtual std::vector<std::string> keyPaths() const = 0;
};

// Interpolates one key path between from/to/by. Key paths: position,
// position.x, position.y, bounds, bounds.size, bounds.origin, frame (as
// bounds+position), opacity, transform, transform.rotation(.z),
// transform.scale(.x/.y), transform.translation(.x/.y), backgroundColor,
// borderColor, borderWidth, cornerRadius, shadowOpacity, shadowRadius,
// shadowOffset, and on shape layers strokeStart, strokeEnd, lineWidth,
// fillColor, strokeColor. Gradient colours do not animate.
class BasicAnimation : public Animation {
public:
    static std::shared_ptr<BasicAnimation> create(std::string keyPath) {
        auto a = std::make_shared<BasicAnimation>();
        a->keyPath = std::move(keyPath);
        return a;
    }
    std::shared_ptr<Animation> clone() const override { return std::make_shared<BasicAnimation>(*this); }

    std::string keyPath;
    std::optional<AnimValue> fromValue;
    std::optional<AnimValue> toValue;
    std::optional<AnimValue> byValue;

    void apply(Layer& presentation, const Layer& model, double t) const override;
    std::vector<std::string> keyPaths() const override { return {keyPath}; }
    // The value at progress p (0..1) given the model value.
    AnimValue valueAt(double p, const AnimValue& modelValue) const;
};

// Moves through values at keyTimes (0..1, evenly spaced when empty), or
// along a path for position.
class KeyframeAnimation : public Animation {
public:
    enum class CalculationMode { Linear, Discrete, Paced };
    static std::shared_ptr<KeyframeAnimation> create(std::string keyPath) {
        auto a = std::make_shared<KeyframeAnimation>();
        a->keyPath = std::move(keyPath);
        return a;
    }
    std::shared_ptr<Animation> clone() const override { return std::make_shared<KeyframeAnimation>(*this); }

    std::string keyPath;
    std::vector<AnimValue> values;
    std::vector<double> keyTimes;
    // One per segment; the segment is linear when missing.
    std::vector<TimingFunction> timingFunctions;
    CalculationMode calculationMode = CalculationMode::Linear;
    std::optional<gfx::Path> path;

    void apply(Layer& presentation, const Layer& model, double t) const override;
    std::vector<std::string> keyPaths() const override { return {keyPath}; }
    std::optional<AnimValue> valueAt(double p) const;
};

// Runs child animations on the group's clock; children past the group's
// duration are cut off.
class AnimationGroup : public Animation {
public:
    static std::shared_ptr<AnimationGroup> create() { return std::make_shared<AnimationGroup>(); }
    std::shared_ptr<Animation> clone() const override;

    std::vector<std::shared_ptr<Animation>> animations;

    void apply(Layer& presentation, const Layer& model, double t) const override;
    std::vector<std::string> keyPaths() const override;
};

}  // namespace ca
