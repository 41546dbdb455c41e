#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/KXLineStylePageControl.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"

namespace fnd {
class Timer;
}
namespace ui {
class ImageView;
}

class KXAdsScrollViewDataSource {
public:
    virtual ~KXAdsScrollViewDataSource() = default;
    virtual std::vector<std::string> adsContents() = 0;
};

class KXAdsScrollViewDelegate {
public:
    virtual ~KXAdsScrollViewDelegate() = default;
    virtual void didClickAdsIndex(int64_t index) {}
};

// A banner of pictures from addresses that pages sideways without end. Only
// three pages (previous, current, next) are in the scroll view; it re-centres
// after every page change. Optionally turns the page every 6.5 s.
class KXAdsScrollView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr double kAutoScrollInterval = 6.5;
    explicit KXAdsScrollView(const gfx::Rect& frame);
    ~KXAdsScrollView() override;
    // With linePageControl a thin bar along the bottom shows the page instead of the dots.
    static std::shared_ptr<KXAdsScrollView> create(const gfx::Rect& frame, bool linePageControl = false);

    int64_t totalPages = 0;
    int64_t curPage = 0;
    std::vector<std::shared_ptr<ui::ImageView>> curViews;
    std::shared_ptr<ui::ScrollView> scorllView;
    std::shared_ptr<ui::PageControl> pageControl;  // nothing when the line is used
    std::shared_ptr<KXLineStylePageControl> linePageControl;
    double scrollOffsetY = 0;
    std::vector<std::string> adsContents;
    // Stored for owners; the banner does not use them.
    std::optional<std::string> cacheTitle;
    std::vector<std::shared_ptr<fnd::Object>> resultItems, results;
    uint64_t currentPage = 0;
    std::weak_ptr<KXAdsScrollViewDelegate> delegate;
    bool autoScroll() const { return timer_ != nullptr; }

    void setDataSource(const std::shared_ptr<KXAdsScrollViewDataSource>& ds);
    void reloadData();
    void setAutoScroll(bool on);
    void cleanTimer();
    void autoPlayAds();
    void didTapView();
    // The dots were tapped: scroll to their page.
    void didChangPageValue();
    // The pull of an owner's header: the scroll view starts y above the banner and is -y high.
    void setScrollOffsetY(double y);
    // The current picture stays at the top of the scroll view and grows with the frame (a header
    // above its table's content is given a frame whose y is minus its height).
    void setFrame(const gfx::Rect& frame) override;
    // The page shown by the page control.
    int64_t shownPage() const;
    int64_t validPageValue(int64_t i) const;
    // The address shown by a page view (its accessibility text, for tests).
    static std::string addressOf(const ui::ImageView& v);

    void scrollViewDidScroll(ui::ScrollView& sv) override;
    void scrollViewWillBeginDragging(ui::ScrollView& sv) override;
    void scrollViewDidEndDragging(ui::ScrollView& sv, bool willDecelerate) override;
    void didMoveToWindow() override;
    // A finger on the banner holds its timer; the next turn comes a whole interval after it lifts.
    void touchesBegan(const ui::Touches& touches, const ui::Event& event) override;
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::Touches& touches, const ui::Event& event) override;

private:
    void showPage(int64_t page);
    void loadData();
    std::shared_ptr<ui::ImageView> loadControllerAtIndex(int64_t i);
    void loadPictures(bool neighbours);
    // The page whose picture covers most of the banner now (mid-slide too).
    int64_t pageUnderView() const;
    void restartTimer();
    int fingers_ = 0;
    std::weak_ptr<KXAdsScrollViewDataSource> dataSource_;
    std::shared_ptr<fnd::Timer> timer_;
    bool loading_ = false;
    bool neighboursLoaded_ = false;
};
