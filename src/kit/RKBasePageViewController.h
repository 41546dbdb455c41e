/*
 * Declares a base screen that keeps a row of content controllers in step with a pager. Subclasses
 * set the frame and the row through the setters and override the hooks they need, which do nothing
 * by default.
 */
#pragma once
#include <memory>
#include <vector>

#include "kit/KXMallViewBaseController.h"
#include "kit/RKPageContentViewController.h"
#include "platform/ui/PageViewController.h"

// A screen showing a row of content screens one at a time, swiped horizontally; subclasses hear of
// the content screens' life-cycle moments and of completed swipes through the hooks.
class RKBasePageViewController : public KXMallViewBaseController,
                                 public ui::PageViewControllerDataSource,
                                 public ui::PageViewControllerDelegate {
    FND_CREATE(RKBasePageViewController)
public:
    using KXMallViewBaseController::KXMallViewBaseController;

    const std::shared_ptr<ui::PageViewController>& pageController();
    // Assigning this directly does not move the pager; setPageContent does both.
    gfx::Rect pageContent;
    void setPageContent(const gfx::Rect& rect);
    // Change the row through setContentControllers, which also connects the callbacks and shows
    // the first page.
    std::vector<std::shared_ptr<RKPageContentViewController>> contentControllers;
    void setContentControllers(const std::vector<std::shared_ptr<RKPageContentViewController>>& controllers);
    // Written by setCurrentIdx and by completed swipes; a direct write turns no page.
    int currentIdx = 0;
    void setCurrentIdx(int idx);

    virtual void contentControllerAtIndexDidLoad(int index) {}
    virtual void contentControllerAtIndexWillAppear(int index) {}
    virtual void contentControllerAtIndexWillDisappear(int index) {}
    // Called from didFinishAnimating once currentIdx is updated; setCurrentIdx does not call it
    // itself.
    virtual void didShowControllerAtIndex(int index) {}

    std::shared_ptr<ui::ViewController> viewControllerBeforeViewController(ui::PageViewController&,
                                                                           ui::ViewController& vc) override;
    std::shared_ptr<ui::ViewController> viewControllerAfterViewController(ui::PageViewController&,
                                                                          ui::ViewController& vc) override;
    void didFinishAnimating(ui::PageViewController&, bool finished,
                            const std::vector<std::shared_ptr<ui::ViewController>>& previous, bool completed) override;

private:
    int indexOf(const ui::ViewController& vc) const;
    // Null until pageController() is first called, so use that method instead of the field.
    std::shared_ptr<ui::PageViewController> pager_;
    bool installed_ = false;
};
