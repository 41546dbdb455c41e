/*
 * Shows guide pictures side by side in a paging scroll view, with page dots and a button on the
 * last page that loads the app's content. viewDidLoad adds the scroll view first and the dots
 * after it, so the dots lie on top. Each scroll event then updates the pictures and the dots;
 * after it, at most two neighbouring pages still hold a picture.
 */
#include "shell/KXGuideViewController.h"
#include "kit/KitImages.h"

#include <cmath>
#include <cstdio>

#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "shell/KXAppDelegate.h"

std::string KXGuideViewController::pictureBase() {
    return MainScreen::bounds().height() > 480 ? "guidanceNew" : "guidanceNew_4s";
}

void KXGuideViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setupScrollView();
    setupPageControl();
}

void KXGuideViewController::setupScrollView() {
    scrollView = ui::ScrollView::create(view()->bounds());
    scrollView->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self<KXGuideViewController>()));
    scrollView->testId = "guide";
    view()->addSubview(scrollView);
    double w = scrollView->bounds().width();
    // The pages share one size; only the first picture is drawn before it shows.
    gfx::Image first = kitImageNotKept(pictureName(1));
    gfx::Size ps = first.isNull() ? gfx::Size{} : first.size();
    // Keeps the picture's proportions at full width: 100 x 150 on a 320-point page gives 480. If
    // the first picture is missing, the height of all pages is 0, and the check avoids a division
    // by zero.
    double h = ps.width > 0 ? w * ps.height / ps.width : 0;
    pages_.clear();
    for (int n = 1; n <= kPages; ++n) {
        auto page = ui::ImageView::create(n == 1 ? first : gfx::Image());
        // Page n starts at (n - 1) * w, the same rule showPicturesInView uses; at a width of 320,
        // page 3 starts at 640.
        page->setFrame({(n - 1) * w, 0, w, h});
        scrollView->addSubview(page);
        pages_.push_back(page);
        // Has to follow setFrame, because the button is placed by the page's height.
        if (n == kPages) setupLastImageView(page);
    }
    // The height of 0 leaves only the width, one view width per page, to scroll through.
    scrollView->setContentSize({kPages * w, 0});
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->pagingEnabled = true;
    scrollView->bounces = false;
}

std::string KXGuideViewController::pictureName(int page) { return pictureBase() + "_" + std::to_string(page); }

void KXGuideViewController::showPicturesInView() {
    double w = scrollView->bounds().width(), x = scrollView->contentOffset().x;
    // A full-screen picture is drawn as its page comes into view and let go once it has left.
    for (int n = 1; n <= static_cast<int>(pages_.size()); ++n) {
        auto& page = pages_[static_cast<size_t>(n - 1)];
        // Less than one width away means at least partly visible. At rest on page 2 the distances
        // of pages 1 to 3 are w, 0 and w, so only page 2 counts; halfway through a swipe two pages
        // do.
        bool inView = std::abs((n - 1) * w - x) < w;
        if (inView && page->image().isNull())
            page->setImage(kitImageNotKept(pictureName(n)));
        else if (!inView && !page->image().isNull())
            page->setImage(gfx::Image());
        // The button's picture has text of its own font: drawn at launch it held up the first frame.
        if (inView && n == kPages && enter_ && enter_->backgroundImageForState(ui::ControlStateBit::Normal).isNull())
            enter_->setBackgroundImageForState(kitImage("guidanceNew_btn"), ui::ControlStateBit::Normal);
    }
}

void KXGuideViewController::setupPageControl() {
    pageControl = PageDots::create(gfx::Rect{0, 0, 100, 30});
    pageControl->setNumberOfPages(kPages);
    auto b = view()->bounds();
    double fromBottom = MainScreen::bounds().height() <= 480 ? 35 : 60;
    pageControl->setCenter({b.width() / 2, b.height() - fromBottom});
    pageControl->currentPageIndicatorTintColor = gfx::Color::rgb255(253, 98, 42);
    pageControl->pageIndicatorTintColor = gfx::Color::rgb255(189, 189, 189);
    view()->addSubview(pageControl);
}

void KXGuideViewController::setupLastImageView(const std::shared_ptr<ui::ImageView>& last) {
    // The button is a child of this picture view, so the view has to let touches through.
    last->userInteractionEnabled = true;
    double s = MainScreen::factor();
    auto button = ui::Button::createWithType(ui::ButtonType::Custom);
    // Kept so that showPicturesInView can give the button its picture later.
    enter_ = button;
    button->setBounds({0, 0, 140 * s, 40 * s});
    button->setCenter({view()->bounds().width() / 2, last->bounds().height() * 0.9});
    button->testId = "guide-enter";
    // The controller holds the button, so the button's action refers back to it weakly.
    auto weak = weakSelf<KXGuideViewController>();
    button->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->start();
    });
    last->addSubview(button);
}

void KXGuideViewController::scrollViewDidScroll(ui::ScrollView& sv) {
    double w = sv.bounds().width();
    // A view without a width would make the page computation below divide by zero.
    if (w <= 0) return;
    showPicturesInView();
    // Rounds to the nearest page, counted from 0: an offset of 500 at width 320 gives 1.56 + 0.5,
    // cut to 2, the third page. The dots are hidden on index 4, the page with the button.
    int page = static_cast<int>(sv.contentOffset().x / w + 0.5);
    pageControl->setCurrentPage(page);
    pageControl->setHidden(page == kPages - 1);
}

void KXGuideViewController::start() {
    ui::Application::shared().statusBarHidden = false;
    auto self = this->self<KXGuideViewController>();  // replaced as the root below
    if (auto d = KXAppDelegate::shared()) {
        d->loadContentView(true);
        d->showStarAnimation();
    }
}
