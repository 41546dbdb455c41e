#include "shell/KXGuideViewController.h"
#include "kit/KitImages.h"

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
    std::string base = pictureBase();
    for (int n = 1; n <= kPages; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "%s_%d", base.c_str(), n);
        gfx::Image picture = kitImage(name);
        gfx::Size ps = picture.isNull() ? gfx::Size{} : picture.size();
        double h = ps.width > 0 ? w * ps.height / ps.width : 0;
        auto page = ui::ImageView::create(picture);
        page->setFrame({(n - 1) * w, 0, w, h});
        scrollView->addSubview(page);
        if (n == kPages) setupLastImageView(page);
    }
    scrollView->setContentSize({kPages * w, 0});
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->pagingEnabled = true;
    scrollView->bounces = false;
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
    last->userInteractionEnabled = true;
    double s = MainScreen::factor();
    auto button = ui::Button::createWithType(ui::ButtonType::Custom);
    button->setBackgroundImageForState(kitImage("guidanceNew_btn"), ui::ControlStateBit::Normal);
    button->setBounds({0, 0, 140 * s, 40 * s});
    button->setCenter({view()->bounds().width() / 2, last->bounds().height() * 0.9});
    button->testId = "guide-enter";
    auto weak = weakSelf<KXGuideViewController>();
    button->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->start();
    });
    last->addSubview(button);
}

void KXGuideViewController::scrollViewDidScroll(ui::ScrollView& sv) {
    double w = sv.bounds().width();
    if (w <= 0) return;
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
