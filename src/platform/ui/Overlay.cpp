#include "platform/ui/Overlay.h"

#include <map>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

struct Shown {
    std::weak_ptr<View> view;
    std::function<void()> close;
    std::vector<std::weak_ptr<View>> with;

    void takeAway() const {
        if (auto v = view.lock()) {
            // A controller's view laid over the window takes its controller out of its parent too.
            auto owner = v->viewController();
            v->removeFromSuperview();
            if (owner) owner->removeFromParentViewController();
        }
        for (const auto& w : with)
            if (auto v = w.lock()) v->removeFromSuperview();
    }
};

// By screen; a screen's entry goes with it (its destructor takes its overlays away). Never freed, as
// screens may still go at the program's end.
std::map<const ViewController*, std::vector<Shown>>& shownBy() {
    static auto* m = new std::map<const ViewController*, std::vector<Shown>>;
    return *m;
}

}  // namespace

void addOverlay(const ViewController& screen, const std::shared_ptr<View>& overlay, std::function<void()> close,
                std::vector<std::shared_ptr<View>> with) {
    if (!overlay) return;
    auto& list = shownBy()[&screen];
    std::erase_if(list, [&](const Shown& s) { return s.view.expired() || s.view.lock() == overlay; });
    list.push_back({overlay, std::move(close), {with.begin(), with.end()}});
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
            top.takeAway();
        return true;
    }
    shownBy().erase(it);
    return false;
}

void removeOverlays(const ViewController& screen) {
    if (auto it = shownBy().find(&screen); it != shownBy().end()) {
        auto list = std::move(it->second);
        shownBy().erase(it);
        for (auto& s : list) s.takeAway();
    }
    for (const auto& child : screen.childViewControllers()) removeOverlays(*child);
}

std::shared_ptr<ViewController> shownScreen(const Window& window) {
    auto vc = window.topViewController();
    while (vc) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) {
            auto top = nav->topViewController();
            if (!top) break;
            vc = top;
            continue;
        }
        // A tab container shows one navigation stack of several.
        std::shared_ptr<ViewController> inner;
        for (const auto& child : vc->childViewControllers())
            if (std::dynamic_pointer_cast<NavigationController>(child) && child->isViewLoaded() &&
                child->view()->window() && !child->view()->isHidden())
                inner = child;
        if (!inner) break;
        vc = inner;
    }
    return vc;
}

std::shared_ptr<ViewController> screenOf(const View& view) {
    auto vc = view.enclosingViewController();
    // A controller inside a screen (a page of its tabs) is the screen's.
    while (vc) {
        auto parent = vc->parentViewController();
        if (!parent || std::dynamic_pointer_cast<NavigationController>(parent)) break;
        vc = parent;
    }
    return vc;
}

void addOverlayToShownScreen(const std::shared_ptr<View>& overlay, std::function<void()> close,
                             std::vector<std::shared_ptr<View>> with) {
    if (!overlay) return;
    auto window = overlay->window();
    if (!window) return;
    if (auto screen = shownScreen(*window)) addOverlay(*screen, overlay, std::move(close), std::move(with));
}

}  // namespace ui
