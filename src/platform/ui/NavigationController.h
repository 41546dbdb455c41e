#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {

class NavigationBar;
class NavigationController;
class PanGestureRecognizer;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController&, ViewController&, bool animated) {}
    virtual void didShowViewController(NavigationController&, ViewController&, bool animated) {}
};

// A stack of screens with a bar on top. Push and pop slide over
// kTransitionDuration on the loop clock; the appearance calls go to the
// screens that come and go, and completions run once the slide is over.
class NavigationController : public ViewController {
    FND_CREATE(NavigationController)
public:
    using Completion = std::function<void()>;

    NavigationController();
    ~NavigationController() override;
    template <class T = NavigationController>
    static std::shared_ptr<T> createWithRoot(const std::shared_ptr<ViewController>& root) {
        auto nav = std::make_shared<T>();
        if (root) nav->setViewControllers({root}, false);
        return nav;
    }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    virtual void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& vcs, bool animated);
    std::shared_ptr<ViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    // The top screen or what it presents.
    std::shared_ptr<ViewController> visibleViewController() const;

    virtual void pushViewController(const std::shared_ptr<ViewController>& vc, bool animated,
                                    Completion completion = nullptr);
    virtual std::shared_ptr<ViewController> popViewController(bool animated, Completion completion = nullptr);
    virtual std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated,
                                                                                 Completion completion = nullptr);
    virtual std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* vc, bool animated,
                                                                             Completion completion = nullptr);
    // Takes a screen out of the stack (the top one is popped without animation).
    void removeViewController(const ViewController* vc);
    bool isTransitioning() const { return static_cast<bool>(finishTransition_); }

    const std::shared_ptr<NavigationBar>& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);
    std::weak_ptr<NavigationControllerDelegate> delegate;
    // Edge drag that pops the top screen; disable it to use another gesture.
    const std::shared_ptr<PanGestureRecognizer>& interactivePopGestureRecognizer();

    void loadView() override;
    void viewDidLayoutSubviews() override;

protected:
    std::vector<std::shared_ptr<ViewController>> appearanceChildren() override;
    // Where a screen's view goes in this view.
    gfx::Rect contentFrame(ViewController& vc) const;

private:
    void transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
                    bool forward, bool animated, std::vector<std::shared_ptr<ViewController>> removed,
                    Completion completion);
    void completePendingTransition();
    void updateBar();
    void handleEdgePan();
    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    std::shared_ptr<PanGestureRecognizer> edgePan_;
    bool barHidden_ = false;
    std::function<void()> finishTransition_;
};

}  // namespace ui
