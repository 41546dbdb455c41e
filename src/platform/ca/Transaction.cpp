/*
 * Keeps a stack of open transactions and, apart from it, a record per id that counts running
 * animations and holds the completion. begin makes both; commit drops the stack entry, while the
 * record stays until its animations have ended. Every animationAdded therefore needs one
 * animationEnded with the same id, or the completion never runs.
 */
#include "platform/ca/Transaction.h"

#include <map>

#include "platform/foundation/RunLoop.h"

namespace ca {
namespace {
// An empty optional means "not set here", and the getters then look to the enclosing transaction.
struct Frame {
    int id = 0;
    std::optional<double> duration;
    std::optional<TimingFunction> timing;
    std::optional<bool> disable;
};
struct Pending {
    int count = 0;
    bool committed = false;
    std::function<void()> completion;
};
struct TransactionState {
    std::vector<Frame> frames;
    std::map<int, Pending> pending;
    // Starts at 1 because currentId returns 0 for no open transaction.
    int nextId = 1;
};
TransactionState& tstate() {
    static TransactionState s;
    return s;
}

// Does nothing unless the transaction is committed and its count is down to zero. The completion
// is moved out and its record erased before the call, so it runs once and may itself begin or
// commit transactions.
void finishIfDone(int id) {
    auto& s = tstate();
    auto it = s.pending.find(id);
    if (it == s.pending.end() || !it->second.committed || it->second.count > 0) return;
    auto fn = std::move(it->second.completion);
    s.pending.erase(it);
    if (fn) fn();
}
}  // namespace

void Transaction::begin() {
    auto& s = tstate();
    Frame f;
    f.id = s.nextId++;
    s.frames.push_back(f);
    s.pending[f.id];
}

void Transaction::commit() {
    auto& s = tstate();
    // A commit without a matching begin is ignored.
    if (s.frames.empty()) return;
    int id = s.frames.back().id;
    s.frames.pop_back();
    auto& p = s.pending[id];
    p.committed = true;
    // With animations still running, the last animationEnded finishes the job instead.
    if (p.count == 0) {
        if (!p.completion) {
            s.pending.erase(id);
            return;
        }
        // Nothing animates: complete from the loop, like a finished animation.
        fnd::RunLoop::main().post([id] { finishIfDone(id); });
    }
}

void Transaction::flush() {
    while (isOpen()) commit();
}

bool Transaction::isOpen() { return !tstate().frames.empty(); }

void Transaction::setAnimationDuration(double seconds) {
    if (isOpen()) tstate().frames.back().duration = seconds;
}

// The innermost value set wins: with 0.5 outside and nothing set inside, the inner transaction
// gets 0.5; with none set at all, 0.25.
double Transaction::animationDuration() {
    auto& f = tstate().frames;
    for (auto it = f.rbegin(); it != f.rend(); ++it)
        if (it->duration) return *it->duration;
    return 0.25;
}

void Transaction::setAnimationTimingFunction(const TimingFunction& fn) {
    if (isOpen()) tstate().frames.back().timing = fn;
}

TimingFunction Transaction::animationTimingFunction() {
    auto& f = tstate().frames;
    for (auto it = f.rbegin(); it != f.rend(); ++it)
        if (it->timing) return *it->timing;
    return TimingFunction::defaultTiming();
}

void Transaction::setDisableActions(bool disabled) {
    if (isOpen()) tstate().frames.back().disable = disabled;
}

bool Transaction::disableActions() {
    auto& f = tstate().frames;
    for (auto it = f.rbegin(); it != f.rend(); ++it)
        if (it->disable) return *it->disable;
    return false;
}

// A second call in the same transaction replaces the first block; outside a transaction the block
// is dropped.
void Transaction::setCompletionBlock(std::function<void()> fn) {
    if (!isOpen()) return;
    tstate().pending[tstate().frames.back().id].completion = std::move(fn);
}

// Returns the innermost id whether or not that transaction has a completion.
int Transaction::currentId() { return isOpen() ? tstate().frames.back().id : 0; }

std::vector<int> Transaction::openIds() {
    std::vector<int> ids;
    for (auto& f : tstate().frames) ids.push_back(f.id);
    return ids;
}

void Transaction::animationAdded(int id) {
    auto it = tstate().pending.find(id);
    if (it != tstate().pending.end()) ++it->second.count;
}

// Reaching zero while the transaction is still open completes nothing; commit looks at the count
// again.
void Transaction::animationEnded(int id) {
    auto it = tstate().pending.find(id);
    if (it == tstate().pending.end()) return;
    --it->second.count;
    finishIfDone(id);
}

}  // namespace ca
