#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace ui {

class PageViewController;

enum class PageViewControllerNavigationDirection { Forward, Reverse };

// Where the pages come from: the page before and after a given one (nullptr: none).
class PageViewControllerDataSource {
public:
    virtual ~PageViewControllerDataSource() = default;
    virtual std::shared_ptr<ViewController> viewControllerBeforeViewController(PageViewController&,
                                                                               ViewController&) = 0;
    virtual std::shared_ptr<ViewController> viewControllerAfterViewController(PageViewController&, ViewController&) = 0;
};

class PageViewControllerDelegate {
public:
    virtual ~PageViewControllerDelegate() = default;
    // After a swipe comes to rest: `completed` when it turned the page.
    virtual void didFinishAnimating(PageViewController&, bool finished,
                                    const std::vector<std::shared_ptr<ViewController>>& previousViewControllers,
                                    bool completed) {}
};

// Shows one page at a time and turns pages with a horizontal swipe (a paging scroll view holding the
// page before, the current one and the page after).
class PageViewController : public ViewController, public ScrollViewDelegate {
public:
    static std::shared_ptr<PageViewController> create() { return std::make_shared<PageViewController>(); }

    std::weak_ptr<PageViewControllerDataSource> dataSource;
    std::weak_ptr<PageViewControllerDelegate> delegate;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return visible_; }
    // Shows the first of `controllers`; animated slides it in from the side of `direction`.
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers,
                            PageViewControllerNavigationDirection direction, bool animated,
                            std::function<void(bool)> completion = nullptr);

    const std::shared_ptr<ScrollView>& scrollView() const { return scroll_; }

    void loadView() override;
    void viewDidLayoutSubviews() override;

    void scrollViewDidEndDecelerating(ScrollView&) override;
    void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) override;
    void scrollViewDidEndScrollingAnimation(ScrollView&) override;

protected:
    std::vector<std::shared_ptr<ViewController>> appearanceChildren() override;

private:
    void arrange();
    void settle(bool fromSwipe);
    void show(const std::shared_ptr<ViewController>& vc, int slot);
    void drop(const std::shared_ptr<ViewController>& vc);

    std::shared_ptr<ScrollView> scroll_;
    std::vector<std::shared_ptr<ViewController>> visible_;
    std::shared_ptr<ViewController> before_, after_;
    std::function<void(bool)> pendingCompletion_;
    bool animating_ = false;
};

}  // namespace ui
