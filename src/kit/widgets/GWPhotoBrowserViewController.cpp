/*
 * Lays the photos side by side in a paging scroll view and lets the user leave or delete the one
 * on show. Loading builds the scroll view and then the page dots; appearing adds the title and the
 * two bar buttons. Scrolling sets currentPage_, which feeds the dots and the title, while a
 * deletion takes its page from the dots. Once confirmed, it changes the shared list, tells the
 * delegate, then closes the browser or rebuilds both views from what is left.
 */
#include "kit/widgets/GWPhotoBrowserViewController.h"

#include <cmath>

#include "kit/MainScreen.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TapGestureRecognizer.h"

// Without a list from the presenter an empty one is made here, so count() and the page loop can
// dereference the result freely. The pages are built from the list at load, so it has to be set
// before then.
std::shared_ptr<std::vector<gfx::Image>> GWPhotoBrowserViewController::picData() {
    if (!picData_) picData_ = std::make_shared<std::vector<gfx::Image>>();
    return picData_;
}

void GWPhotoBrowserViewController::setTitleText(long page, long total) {
    // The first call comes from setupScrollView during loading, before viewWillAppear has made the
    // label, hence the null check.
    if (navTitle) navTitle->setText(std::to_string(page) + "/" + std::to_string(total));
}

void GWPhotoBrowserViewController::viewDidLoad() {
    setupScrollView();
    setupPageControl();
}

void GWPhotoBrowserViewController::viewWillAppear(bool) {
    auto weak = weakSelf<GWPhotoBrowserViewController>();
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, false);
    navTitle = ui::Label::create(gfx::Rect{0, 0, 40, 40});
    // White on the app's dark red bar, as the other photo browsers' items are.
    navTitle->setTextColor(gfx::Color::white());
    setTitleText(index, count());
    navigationItem()->setTitleView(navTitle);
    // Scales with the screen: 14 points at a width of 320, 16.4 at 375.
    double fontSize = MainScreen::bounds().width() / 320 * 14;
    auto barButton = [&](const std::string& title, std::function<void(GWPhotoBrowserViewController&)> action) {
        auto b = ui::Button::create(gfx::Rect{15, 0, 40, 40});
        b->setTitleForState(title, ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
        b->setFont(gfx::Font::system(fontSize));
        b->addTarget(
            weak,
            [weak, action](ui::Control&) {
                // The handler holds the controller weakly, because the controller's own navigation
                // item keeps the button; a strong capture would keep both alive for good.
                if (auto s = weak.lock()) action(*s);
            },
            ui::ControlEvent::TouchDown);
        return ui::BarButtonItem::createWithCustomView(b);
    };
    // Set as lists, the titles keep the bar's edge margin, as the other browsers' items do: the
    // space the app puts before a single item is for picture buttons padded within themselves, and
    // would leave "返回" 2 points from the screen's edge.
    navigationItem()->setLeftBarButtonItems({barButton("返回", [](GWPhotoBrowserViewController& s) { s.back(); })});
    navigationItem()->setRightBarButtonItems(
        {barButton("删除", [](GWPhotoBrowserViewController& s) { s.deletePhoto(); })});
}

void GWPhotoBrowserViewController::back() {
    if (auto nav = navigationController())
        nav->dismissViewController(true);
    else
        dismissViewController(true);
}

void GWPhotoBrowserViewController::setupScrollView() {
    scrollView = ui::ScrollView::create(view()->bounds());
    scrollView->setBackgroundColor(gfx::Color::black());
    scrollView->setDelegate(weakSelf<GWPhotoBrowserViewController>());
    view()->addSubview(scrollView);
    gfx::Rect screen = MainScreen::bounds();
    double W = screen.width(), H = screen.height();
    long n = count();
    for (long k = 0; k < n; ++k) {
        const gfx::Image& image = (*picData())[static_cast<size_t>(k)];
        gfx::Size s = image.size();
        // Fits the width and centres the height: on a 320 x 480 screen a 640 x 480 photo gets h =
        // 320 * 480 / 640 = 240 and y = 120, and page 2 starts at x = 640. An image without width
        // gets height 0 instead of a division by zero.
        double h = s.width > 0 ? W * s.height / s.width : 0;
        auto v = ui::ImageView::create(gfx::Rect{W * k, (H - h) / 2, W, h});
        v->setImage(image);
        v->userInteractionEnabled = true;
        scrollView->addSubview(v);
    }
    // Zero height leaves nothing to scroll vertically. Pages are a screen wide but paging goes by
    // the scroll view's own width, so the two must stay equal.
    scrollView->setContentSize({W * n, 0});
    scrollView->pagingEnabled = true;
    scrollView->bounces = false;
    scrollView->showsHorizontalScrollIndicator = false;
    // This method runs again after each deletion while the view stays, and a second recognizer
    // would toggle the bar twice per tap, undoing itself.
    if (view()->gestureRecognizers().empty()) {
        auto weak = weakSelf<GWPhotoBrowserViewController>();
        auto tap = ui::TapGestureRecognizer::create();
        tap->addTarget(weak, [weak](ui::GestureRecognizer& g) {
            if (g.state() != ui::GestureState::Ended) return;
            if (auto s = weak.lock()) s->showNav();
        });
        view()->addGestureRecognizer(tap);
    }
    currentPage_ = 0;
    setTitleText(1, n);
}

void GWPhotoBrowserViewController::setupPageControl() {
    pageControl = ui::PageControl::create();
    pageControl->setNumberOfPages(static_cast<int>(count()));
    pageControl->setBounds({0, 0, 100, 30});
    pageControl->setCenter({view()->bounds().width() / 2, view()->bounds().height() - 10});
    // Display only: a touch that moved the dots without scrolling would make deletePhoto take
    // another photo than the one shown.
    pageControl->userInteractionEnabled = false;
    pageControl->currentPageIndicatorTintColor = gfx::Color::rgb255(253, 98, 42);
    pageControl->pageIndicatorTintColor = gfx::Color::rgb255(189, 189, 189);
    view()->addSubview(pageControl);
}

void GWPhotoBrowserViewController::scrollViewDidScroll(ui::ScrollView& s) {
    double w = s.bounds().width();
    if (w <= 0) return;
    // Adding 0.5 before truncating picks the nearest page: at width 320, offset 150 gives 0.97 and
    // page 0, offset 170 gives 1.03 and page 1.
    currentPage_ = static_cast<long>(s.contentOffset().x / w + 0.5);
    if (pageControl) pageControl->setCurrentPage(static_cast<int>(currentPage_));
    setTitleText(currentPage_ + 1, count());
}

void GWPhotoBrowserViewController::showNav() {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(!nav->isNavigationBarHidden(), true);
    setTitleText(currentPage_ + 1, count());
}

void GWPhotoBrowserViewController::deletePhoto() {
    long p = pageControl ? pageControl->currentPage() : 0;
    // Also covers an empty list, where page 0 is already out of range.
    if (p >= count()) return;
    auto sheet = ui::ActionSheet::createWith("要删除这张照片吗？", {}, std::string("取消"), std::string("删除"));
    auto weak = weakSelf<GWPhotoBrowserViewController>();
    sheet->completion = [weak, p](ui::ActionSheet&, int buttonIndex) {
        auto self = weak.lock();
        // Only button 0 goes on to delete; any other answer leaves the list alone.
        if (!self || buttonIndex != 0) return;
        auto photos = self->picData();
        // The page was fixed when the sheet opened, and the list is shared with the presenter, so
        // it may have shrunk before the answer came.
        if (p >= static_cast<long>(photos->size())) return;
        photos->erase(photos->begin() + p);
        if (auto d = self->delegate.lock()) d->updatePicData(*photos);
        if (photos->empty()) {
            self->back();
            return;
        }
        // The setup methods overwrite these pointers, so the old views must leave the hierarchy
        // first or they would stay on screen with no member pointing at them. The rebuilt pager
        // starts at the first photo.
        self->pageControl->removeFromSuperview();
        self->scrollView->removeFromSuperview();
        self->setupPageControl();
        self->setupScrollView();
    };
    sheet->showInView(view());
}
