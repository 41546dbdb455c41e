#include "platform/ui/Overlay.h"

#include <map>
#include <vector>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace ui {

namespace {

struct Shown {
    std::weak_ptr<View> view;
    std::function<void()> close;
};

// By screen; a screen's entry goes with it (its destructor takes its overlays away). Never freed, as
// screens may still go at the program's end.
std::map<const ViewController*, std::vector<Shown>>& shownBy() {
    static auto* m = new std::map<const ViewController*, std::vector<Shown>>;
    return *m;
}

}  // namespace

void addOverlay(const ViewController& screen, const std::shared_ptr<View>& overlay, std::function<void()> close) {
    if (!overlay) return;
    auto& list = shownBy()[&screen];
    std::erase_if(list, [&](const Shown& s) { return s.view.expired() || s.view.lock() == overlay; });
    list.push_back({overlay, std::move(close)});
}

bool closeOverlay(const ViewController& screen) {
    auto it = shownBy().find(&screen);
    if (it == shownBy().end()) return false;
    while (!it->second.empty()) {
        Shown top = std::move(it->second.back());
        it->second.pop_back();
        auto v = top.view.lock();
        // One its own tap put away is no longer up.
        if (!v || !v->superview()) continue;
        if (it->second.empty()) shownBy().erase(it);
        if (top.close)
            top.close();
        else
            v->removeFromSuperview();
        return true;
    }
    shownBy().erase(it);
    return false;
}

void removeOverlays(const ViewController& screen) {
    if (auto it = shownBy().find(&screen); it != shownBy().end()) {
        auto list = std::move(it->second);
        shownBy().erase(it);
        for (auto& s : list)
            if (auto v = s.view.lock()) v->removeFromSuperview();
    }
    for (const auto& child : screen.childViewControllers()) removeOverlays(*child);
}

}  // namespace ui
