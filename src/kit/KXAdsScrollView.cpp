#include "kit/KXAdsScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Timer.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/WindowTimer.h"

KXAdsScrollView::KXAdsScrollView(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<KXAdsScrollView> KXAdsScrollView::create(const gfx::Rect& frame, bool linePageControl) {
    auto v = std::make_shared<KXAdsScrollView>(frame);
    auto b = v->bounds();
    v->scorllView = ui::ScrollView::create(b);
    v->scorllView->pagingEnabled = true;
    v->scorllView->scrollsToTop = false;
    v->scorllView->bounces = true;
    v->scorllView->showsHorizontalScrollIndicator = false;
    v->scorllView->setContentSize({b.width() * 3, b.height()});
    v->scorllView->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(v));
    v->addSubview(v->scorllView);
    std::weak_ptr<KXAdsScrollView> weak = v;
    if (linePageControl) {
        v->linePageControl = KXLineStylePageControl::create(gfx::Rect{0, b.height() - 4, b.width(), 4});
        v->addSubview(v->linePageControl);
    } else {
        v->pageControl = ui::PageControl::create(gfx::Rect{(b.width() - 160) / 2, b.height() - 16, 160, 10});
        v->pageControl->addAction(ui::ControlEvent::ValueChanged, [weak](ui::Control&) {
            if (auto s = weak.lock()) s->didChangPageValue();
        });
        v->addSubview(v->pageControl);
    }
    auto tap = ui::TapGestureRecognizer::create();
    tap->addAction([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->didTapView();
    });
    v->addGestureRecognizer(tap);
    return v;
}

KXAdsScrollView::~KXAdsScrollView() { cleanTimer(); }

void KXAdsScrollView::setDataSource(const std::shared_ptr<KXAdsScrollViewDataSource>& ds) {
    if (ds == dataSource_.lock()) return;
    dataSource_ = ds;
    reloadData();
}

void KXAdsScrollView::reloadData() {
    auto ds = dataSource_.lock();
    adsContents = ds ? ds->adsContents() : std::vector<std::string>{};
    totalPages = static_cast<int64_t>(adsContents.size());
    if (pageControl) {
        pageControl->setNumberOfPages(static_cast<int>(totalPages));
        pageControl->setHidden(totalPages < 2);
    } else {
        linePageControl->setPage(totalPages);
        linePageControl->setHidden(totalPages < 2);
    }
    // Fewer pictures than before: start again at the first rather than show nothing.
    if (curPage >= totalPages) curPage = 0;
    if (totalPages >= 1) {
        loadData();
    } else {
        for (auto& v : curViews) v->removeFromSuperview();
        curViews.clear();
    }
}

int64_t KXAdsScrollView::validPageValue(int64_t i) const {
    if (i == -1) return totalPages - 1;
    if (i == totalPages) return 0;
    return i;
}

std::string KXAdsScrollView::addressOf(const ui::ImageView& v) { return v.testId; }

std::shared_ptr<ui::ImageView> KXAdsScrollView::loadControllerAtIndex(int64_t i) {
    if (i < 0 || i >= totalPages) return nullptr;
    auto v = ui::ImageView::create(gfx::Rect{0, 0, bounds().width(), bounds().height()});
    v->setContentMode(ui::ContentMode::ScaleAspectFill);
    v->setClipsToBounds(true);
    v->testId = adsContents[static_cast<size_t>(i)];
    return v;
}

// The current page's picture loads at once; its neighbours' only once the banner starts to move
// (a drag, a tick, the dots), so a page that is never turned decodes one picture, not three.
void KXAdsScrollView::loadPictures(bool neighbours) {
    for (size_t k = 0; k < curViews.size(); ++k) {
        bool middle = curViews.size() < 2 || k == 1;
        if (middle || neighbours) {
            auto& v = curViews[k];
            if (!v->image()) ui::ImageLoader::shared().setImage(v, addressOf(*v));
        }
    }
    if (neighbours) neighboursLoaded_ = true;
}

void KXAdsScrollView::loadData() {
    loading_ = true;  // the re-centring below must not page again
    auto old = scorllView->subviews();
    for (auto& v : old) v->removeFromSuperview();
    curViews.clear();
    std::vector<int64_t> indexes =
        totalPages < 2 ? std::vector<int64_t>{curPage}
                       : std::vector<int64_t>{validPageValue(curPage - 1), curPage, validPageValue(curPage + 1)};
    for (int64_t i : indexes)
        if (auto v = loadControllerAtIndex(i)) curViews.push_back(v);
    neighboursLoaded_ = false;
    loadPictures(false);
    double w = bounds().width();
    for (size_t k = 0; k < curViews.size(); ++k) {
        auto f = curViews[k]->frame();
        curViews[k]->setFrame({static_cast<double>(k) * w, 0, f.width(), f.height()});
        scorllView->addSubview(curViews[k]);
    }
    if (totalPages < 2) {
        scorllView->setContentSize({w, bounds().height()});
        scorllView->setContentOffset({0, 0});
    } else {
        scorllView->setContentSize({3 * w, bounds().height()});
        scorllView->setContentOffset({w, 0});
    }
    loading_ = false;
}

void KXAdsScrollView::scrollViewDidScroll(ui::ScrollView& sv) {
    if (totalPages < 2 || loading_) return;
    double w = bounds().width();
    double x = std::trunc(sv.contentOffset().x);
    if (!neighboursLoaded_ && x != std::trunc(w)) loadPictures(true);
    if (x >= 2 * w) {
        curPage = validPageValue(curPage + 1);
        loadData();
    } else if (x <= 0) {
        curPage = validPageValue(curPage - 1);
        loadData();
    }
    showPage(curPage);
}

void KXAdsScrollView::showPage(int64_t page) {
    if (pageControl)
        pageControl->setCurrentPage(static_cast<int>(page));
    else
        linePageControl->setCurrentPage(page);
}

int64_t KXAdsScrollView::shownPage() const {
    return pageControl ? pageControl->currentPage() : linePageControl->currentPage;
}

void KXAdsScrollView::scrollViewWillBeginDragging(ui::ScrollView&) {
    if (!neighboursLoaded_) loadPictures(true);
}

void KXAdsScrollView::scrollViewDidEndDragging(ui::ScrollView&, bool) { restartTimer(); }

void KXAdsScrollView::touchesBegan(const ui::Touches& touches, const ui::Event& event) {
    fingers_ += static_cast<int>(touches.size());
    ui::View::touchesBegan(touches, event);
}

void KXAdsScrollView::touchesEnded(const ui::Touches& touches, const ui::Event& event) {
    fingers_ = std::max(0, fingers_ - static_cast<int>(touches.size()));
    restartTimer();
    ui::View::touchesEnded(touches, event);
}

void KXAdsScrollView::touchesCancelled(const ui::Touches& touches, const ui::Event& event) {
    fingers_ = std::max(0, fingers_ - static_cast<int>(touches.size()));
    restartTimer();
    ui::View::touchesCancelled(touches, event);
}

void KXAdsScrollView::restartTimer() {
    if (!autoScroll()) return;
    cleanTimer();
    setAutoScroll(true);
}

void KXAdsScrollView::didChangPageValue() {
    if (totalPages < 2) return;
    if (!neighboursLoaded_) loadPictures(true);
    // Only three pages are in the scroll view, the current one in the middle: scroll one page
    // toward the chosen one (the scroll handler then re-centres on it).
    int64_t delta = shownPage() - curPage;
    if (delta > 1) delta = -1;  // from the first back round to the last
    if (delta < -1) delta = 1;
    scorllView->setContentOffsetAnimated({static_cast<double>(1 + delta) * bounds().width(), 0}, true);
}

void KXAdsScrollView::setScrollOffsetY(double y) {
    if (y == scrollOffsetY) return;
    scrollOffsetY = y;
    auto f = scorllView->frame();
    scorllView->setFrame({f.x(), y, f.width(), -y});
}

void KXAdsScrollView::setFrame(const gfx::Rect& frame) {
    const double oldWidth = bounds().width();
    ui::View::setFrame(frame);
    if (!scorllView) return;  // while being made
    scorllView->setFrame(bounds());
    const double w = bounds().width();
    if (pageControl) {
        auto p = pageControl->frame();
        pageControl->setFrame({(w - p.width()) / 2, scorllView->frame().height() - 16, p.width(), p.height()});
    } else {
        auto p = linePageControl->frame();
        linePageControl->setFrame({0, p.y(), w, p.height()});
    }
    if (curViews.empty()) return;
    if (w != oldWidth) {
        // Pages laid out for the width the banner was made with would sit off their place and
        // stop short of the next page: lay them out again for the new width, on the current page.
        loading_ = true;
        for (size_t k = 0; k < curViews.size(); ++k) {
            auto f = curViews[k]->frame();
            curViews[k]->setFrame({static_cast<double>(k) * w, f.y(), w, f.height()});
        }
        scorllView->setContentSize({static_cast<double>(curViews.size()) * w, scorllView->contentSize().height});
        scorllView->setContentOffset({curViews.size() >= 2 ? w : 0, 0});
        loading_ = false;
    }
    // The current picture stays at the top of the scroll view. (Placing it at the frame's bottom
    // edge only does that for a header above its table's content, whose y is minus its height; a
    // banner at y 0 would show its picture below its own bounds, that is nothing.)
    auto& middle = curViews.size() >= 2 ? curViews[1] : curViews.back();
    auto m = middle->frame();
    middle->setFrame({m.x(), 0, m.width(), frame.height()});
}

void KXAdsScrollView::setAutoScroll(bool on) {
    if (on == autoScroll()) return;
    if (!on) {
        cleanTimer();
        return;
    }
    auto weak = weakSelf<KXAdsScrollView>();
    timer_ = fnd::Timer::scheduled(kAutoScrollInterval, true, [weak](fnd::Timer&) {
        if (auto s = weak.lock()) s->autoPlayAds();
    });
    ui::runWhileInWindow(*this, timer_.get());
}

void KXAdsScrollView::didMoveToWindow() { ui::runWhileInWindow(*this, timer_.get()); }

void KXAdsScrollView::cleanTimer() {
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
}

void KXAdsScrollView::autoPlayAds() {
    auto ds = dataSource_.lock();
    if (!ds || ds->adsContents().size() < 2 || fingers_ > 0 || scorllView->isTracking() || scorllView->isDragging() ||
        scorllView->isDecelerating())
        return;
    if (!neighboursLoaded_) loadPictures(true);
    double w = scorllView->bounds().width();
    double t = scorllView->contentOffset().x + w;
    auto wi = static_cast<long long>(w);
    if (wi > 0 && static_cast<long long>(t) % wi != 0) t = static_cast<double>(shownPage() + 1) * w;
    scorllView->setContentOffsetAnimated({t, scorllView->contentOffset().y}, true);
}

int64_t KXAdsScrollView::pageUnderView() const {
    const double w = scorllView->bounds().width();
    if (totalPages < 2 || w <= 0) return shownPage();
    const auto k = std::lround(scorllView->contentOffset().x / w);
    return k <= 0 ? validPageValue(curPage - 1) : k >= 2 ? validPageValue(curPage + 1) : curPage;
}

void KXAdsScrollView::didTapView() {
    // The picture the member sees, even while a swipe or a turn is still settling.
    if (auto d = delegate.lock()) d->didClickAdsIndex(pageUnderView());
}
