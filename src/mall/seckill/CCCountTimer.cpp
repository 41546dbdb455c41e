#include "mall/seckill/CCCountTimer.h"

#include "platform/foundation/RunLoop.h"

std::shared_ptr<CCCountTimer> CCCountTimer::initWithCount(int64_t count) {
    auto t = create();
    t->increase = false;
    t->beginCount = count;
    return t;
}

std::shared_ptr<CCCountTimer> CCCountTimer::initWithCountIncrease(int64_t count) {
    auto t = create();
    t->increase = true;
    t->beginCount = count;
    return t;
}

CCCountTimer::~CCCountTimer() {
    if (timer) timer->invalidate();
}

void CCCountTimer::start() {
    // The old timer would go on ticking into the same callback.
    stop();
    count = beginCount;
    if (!increase && beginCount <= 0) {
        // Counting down from nothing would never reach zero.
        if (countCallback) countCallback(count, true);
        return;
    }
    std::weak_ptr<CCCountTimer> weak = std::static_pointer_cast<CCCountTimer>(shared_from_this());
    timer = fnd::Timer::scheduled(1.0, true, [weak](fnd::Timer&) {
        if (auto self = weak.lock()) self->timerAction();
    });
}

void CCCountTimer::stop() {
    if (timer) timer->invalidate();
    timer.reset();
}

void CCCountTimer::pause() {
    if (timer) timer->pause();
}

void CCCountTimer::resume() {
    if (!timer || !timer->isValid()) return;
    timer->resume();
    timer->setFireDate(fnd::RunLoop::main().now());
}

void CCCountTimer::timerAction() {
    bool finished = false;
    if (increase) {
        ++count;
    } else {
        --count;
        finished = count == 0;
    }
    // Keep the timer alive through the callback, which may stop or restart this counter.
    auto keep = timer;
    if (finished) stop();
    if (countCallback) countCallback(count, finished);
}
