/*
 * Turns property changes made inside an animation block into explicit layer animations that report
 * to one shared completion. run() keeps the block on a static stack while the changes execute,
 * current() hands out the innermost one, and each record() call that adds an animation raises the
 * pending count in the block's group.
 */
#include "platform/ui/ViewAnimation.h"

#include <vector>

#include "platform/ca/Animation.h"
#include "platform/ca/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

namespace ui {

// Held by shared_ptr because the animations' completions outlive the block, which is a local in
// run(). With two recorded animations pending goes 1, 2, 1, 0 and the last end reports; one
// unfinished animation turns the shared result to false.
struct ViewAnimation::Group {
    int pending = 0;
    bool finished = true;
    bool closed = false;
    std::function<void(bool)> completion;
    void maybeFinish() {
        if (!closed || pending > 0 || !completion) return;
        // Emptied before the call, so a re-entrant maybeFinish() finds nothing left to run.
        auto fn = std::move(completion);
        completion = nullptr;
        fn(finished);
    }
};

namespace {
std::vector<ViewAnimation*>& stack() {
    static std::vector<ViewAnimation*> s;
    return s;
}

ca::TimingFunction curveFor(int options) {
    // The mask keeps bits 16 and 17, where the curve lives. CurveEaseInOut is 0 and so takes the
    // default branch.
    switch (options & (3 << 16)) {
        case AnimationOption::CurveEaseIn:
            return ca::TimingFunction::easeIn();
        case AnimationOption::CurveEaseOut:
            return ca::TimingFunction::easeOut();
        case AnimationOption::CurveLinear:
            return ca::TimingFunction::linear();
        default:
            return ca::TimingFunction::easeInEaseOut();
    }
}
}  // namespace

bool& ViewAnimation::enabled() {
    static bool on = true;
    return on;
}

ViewAnimation* ViewAnimation::current() {
    if (!enabled() || stack().empty()) return nullptr;
    return stack().back();
}

void ViewAnimation::run(double duration, double delay, int options, const std::function<void()>& changes,
                        std::function<void(bool)> completion) {
    auto group = std::make_shared<Group>();
    group->completion = std::move(completion);
    ViewAnimation anim(duration, delay, options, group);
    stack().push_back(&anim);
    if (changes) changes();
    stack().pop_back();
    // Set after the changes have run, so an animation that ends during them can't report for the
    // whole block.
    group->closed = true;
    if (group->pending == 0 && group->completion) {
        // Nothing animated: report on the next loop turn, as finished.
        fnd::RunLoop::main().post([group] { group->maybeFinish(); });
    }
}

void ViewAnimation::record(ca::Layer& layer, const std::string& key, const ca::AnimValue& from,
                           const ca::AnimValue& to) {
    if (duration_ <= 0 && delay_ <= 0) return;
    auto a = ca::BasicAnimation::create(key);
    a->fromValue = from;
    // Starting from the value on screen avoids a jump: a move from 0 to 100 caught at 40 continues
    // from 40.
    if ((options_ & AnimationOption::BeginFromCurrentState) && layer.hasAnimations())
        if (auto v = layer.presentation()->valueForKeyPath(key)) a->fromValue = *v;
    a->toValue = to;
    a->duration = duration_ > 0 ? duration_ : 1e-6;
    a->timingFunction = curveFor(options_);
    if (delay_ > 0) {
        a->beginTime = layer.localTime() + delay_;
        // Shows fromValue during the delay; otherwise the layer's own value would be seen until
        // beginTime.
        a->fillMode = ca::FillMode::Backwards;
    }
    auto group = group_;
    // Counted before addAnimation, so a replaced animation that ends inside that call can't bring
    // the count to zero early.
    ++group->pending;
    a->completion = [group](bool finished) {
        if (!finished) group->finished = false;
        --group->pending;
        group->maybeFinish();
    };
    layer.addAnimation(a, key);
}

}  // namespace ui
