#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationItem.h"
#include "platform/ui/Responder.h"

namespace ui {

class View;
class NavigationController;
class TabBarController;

namespace RectEdge {
inline constexpr int None = 0, Top = 1, Left = 2, Bottom = 4, Right = 8, All = 15;
}

// Duration of push, pop, present and dismiss transitions.
inline constexpr double kTransitionDuration = 0.3;

// Owns one screen's view (made on first use by loadView) and hears when it
// comes and goes: viewWillAppear/DidAppear/WillDisappear/DidDisappear are
// called in that order by containers and by present/dismiss.
class ViewController : public Responder {
    FND_CREATE(ViewController)
public:
    ViewController();
    ~ViewController() override;

    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> v);
    // Makes the view: a full-screen white view unless overridden.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    // Drops the view when it is not in a window (it is made again on use).
    virtual void didReceiveMemoryWarning();
    virtual void viewDidUnload() {}
    // This controller, its children and what it presents.
    void receiveMemoryWarning();

    const std::string& title() const { return title_; }
    virtual void setTitle(const std::string& t);
    const std::shared_ptr<NavigationItem>& navigationItem();
    bool hidesBottomBarWhenPushed = false;
    int edgesForExtendedLayout = RectEdge::All;
    bool automaticallyAdjustsScrollViewInsets = true;
    // Opaque value a container may attach (a tab item, a theme).
    int tag = 0;

    // Containment.
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent) {}
    virtual void didMoveToParentViewController(ViewController* parent) {}
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    // Modal presentation over the whole window.
    void presentViewController(const std::shared_ptr<ViewController>& vc, bool animated,
                               std::function<void()> completion = nullptr);
    void dismissViewController(bool animated, std::function<void()> completion = nullptr);
    std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
    std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }

    // Appearance calls, for containers; nested children whose views are
    // inside this view follow unless the container forwards them itself.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    bool isViewVisible() const { return appearance_ == Appearance::Appeared; }

    std::shared_ptr<Responder> nextResponder() const override;

protected:
    // The children that appear and disappear with this controller: by
    // default those whose views are inside this view.
    virtual std::vector<std::shared_ptr<ViewController>> appearanceChildren();

private:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    std::shared_ptr<View> view_;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
};

}  // namespace ui
