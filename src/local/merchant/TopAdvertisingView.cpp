/*
 * Shows a banner that can be paged endlessly in both directions using only three image views: the
 * previous, current and next picture. curPage counts from 1, and the scroll view normally rests on
 * the middle view. When a swipe reaches either outer view, scrollViewDidScroll moves curPage, and
 * refreshScrollView rebuilds the three views and jumps back to the middle. Build it through
 * create(), which connects the scroll delegate that drives all this.
 */
#include "local/merchant/TopAdvertisingView.h"

#include <cmath>
#include <cstdio>

#include "kit/MainScreen.h"
#include "local/common/AdaptiveFont.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
constexpr const char* kPlaceholderEntry = "login_logo";
bool isAddress(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }
}  // namespace

TopAdvertisingView::TopAdvertisingView(const gfx::Rect& frame) : ui::View(frame) {
    const double w = frame.width(), h = frame.height();
    scrollView = ui::ScrollView::create(gfx::Rect{0, 0, w, h});
    scrollView->pagingEnabled = true;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->showsVerticalScrollIndicator = false;
    scrollView->scrollsToTop = false;
    scrollView->setContentSize({3 * w, h});
    scrollView->testId = "merchant.banner";
    addSubview(scrollView);
    pictureHeight = adaptiveFontSize({180, 211, 233});
}

std::shared_ptr<TopAdvertisingView> TopAdvertisingView::create(const gfx::Rect& frame) {
    auto v = std::make_shared<TopAdvertisingView>(frame);
    // Kept out of the constructor because a weak pointer to the view needs a shared_ptr owner,
    // which does not exist until construction is done.
    v->wire();
    return v;
}

void TopAdvertisingView::wire() { scrollView->setDelegate(weakSelf<TopAdvertisingView>()); }

void TopAdvertisingView::setImagesArray(const std::vector<std::string>& list) {
    if (!list.empty())
        imagesArray = list;
    else
        // Stands where a picture would: it loads nothing, so its page shows the placeholder.
        imagesArray.push_back(kPlaceholderEntry);
    // Goes by the list passed in: with one picture or none there is nothing to page to.
    scrollView->setScrollEnabled(list.size() > 1);
    totalPage = imagesArray.size();
    refreshScrollView();
}

uint64_t TopAdvertisingView::validPageValue(int64_t value) const {
    // Wraps one step past either end: with 5 pages, 0 becomes 5 and 6 becomes 1. Other values pass
    // through unchecked, so refreshScrollView tests the range itself.
    if (value == 0) return totalPage;
    if (value == static_cast<int64_t>(totalPage) + 1) return 1;
    return static_cast<uint64_t>(value);
}

void TopAdvertisingView::refreshScrollView() {
    const auto pages = scrollView->subviews();
    for (const auto& sub : pages) sub->removeFromSuperview();
    curImages.clear();
    // A single picture fills all three places, and two pictures with curPage 1 give 2, 1, 2.
    for (int64_t p :
         {static_cast<int64_t>(curPage) - 1, static_cast<int64_t>(curPage), static_cast<int64_t>(curPage) + 1}) {
        uint64_t page = validPageValue(p);
        if (page >= 1 && page <= totalPage) curImages.push_back(imagesArray[page - 1]);
    }
    const double sw = scrollView->bounds().width(), sh = scrollView->bounds().height();
    const double screenW = MainScreen::bounds().width();
    for (size_t i = 0; i < curImages.size(); ++i) {
        auto iv = ui::ImageView::create(gfx::Rect{static_cast<double>(i) * sw, 0, screenW, sh});
        iv->userInteractionEnabled = true;
        iv->contentMode = ui::ContentMode::ScaleAspectFill;
        iv->setClipsToBounds(true);
        auto tap = ui::TapGestureRecognizer::create();
        std::weak_ptr<TopAdvertisingView> weak = weakSelf<TopAdvertisingView>();
        tap->addTarget(weak, [weak](ui::GestureRecognizer&) {
            // Reads curPage when the tap happens, as the middle view is the one showing it.
            if (auto me = weak.lock()) me->handleTap(me->curPage);
        });
        iv->addGestureRecognizer(tap);
        iv->testId = curImages[i];
        iv->setImage(gfx::imageNamed("loadingpic"));
        if (isAddress(curImages[i])) {
            char suffix[96];
            // Asks for twice the size in points: a screen 375 wide and a picture height of 211
            // give w/750/h/422.
            std::snprintf(suffix, sizeof suffix, "?imageView2/1/w/%.0f/h/%.0f", 2 * screenW, 2 * pictureHeight);
            ui::ImageLoader::shared().setImage(iv, curImages[i] + suffix, gfx::imageNamed("loadingpic"));
        }
        scrollView->addSubview(iv);
    }
    // If this offset is reported back to scrollViewDidScroll, it equals one page width and takes
    // neither branch, so the rebuild does not repeat itself.
    scrollView->setContentOffset({sw, 0});
}

void TopAdvertisingView::handleTap(uint64_t page) {
    if (auto d = delegate.lock()) d->topAdvertisingViewCallBackDidSelectImageView(*this, page);
}

void TopAdvertisingView::scrollViewDidScroll(ui::ScrollView& scroll) {
    const double x = std::trunc(scroll.contentOffset().x);
    const double w = scroll.bounds().width();
    // With pages 375 wide, an offset of 750 means the next picture fills the view and 0 the
    // previous one. After the rebuild that same picture is in the middle, so the jump does not
    // show. The delegate hears of every scroll, whether or not the page changed.
    if (x >= 2 * w) {
        curPage = validPageValue(static_cast<int64_t>(curPage) + 1);
        refreshScrollView();
    } else if (x <= 0) {
        curPage = validPageValue(static_cast<int64_t>(curPage) - 1);
        refreshScrollView();
    }
    if (auto d = delegate.lock()) d->topAdvertisingViewCallBackDidScrollImageView(*this, curPage);
}

void TopAdvertisingView::scrollViewDidEndDecelerating(ui::ScrollView& scroll) {
    // Settles on the middle view in case the movement stopped between pages.
    scroll.setContentOffsetAnimated({scroll.bounds().width(), 0}, true);
}
