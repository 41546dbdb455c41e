#pragma once
#include <memory>
#include <vector>

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Decides between recognizers that see the same touches: the first to
// recognize wins unless both agree to run together; a recognizer waiting for
// another to fail recognizes when that one does.
class GestureArena {
public:
    static GestureArena& shared();
    void reset();

    void add(const std::shared_ptr<GestureRecognizer>& g);
    bool isActive(const GestureRecognizer* g) const;
    std::vector<std::shared_ptr<GestureRecognizer>> active() const;

    void transition(GestureRecognizer& g, GestureState to);
    // Fails recognizers whose touches are gone and resets finished ones.
    void sweep();
    // The event recognizers and cancelled views see (set by the window).
    void setCurrentEvent(const Event* e) { event_ = e; }

private:
    GestureArena() = default;
    void apply(GestureRecognizer& g, GestureState s);
    void resolvePending(const GestureRecognizer& failed);
    void cancelViewTouches(GestureRecognizer& g);
    static bool simultaneous(GestureRecognizer& a, GestureRecognizer& b);
    std::vector<std::weak_ptr<GestureRecognizer>> active_;
    const Event* event_ = nullptr;
};

}  // namespace ui
