#include "member/KXCopyrightNoticeViewController.h"

#include "kit/MainScreen.h"
#include "platform/services/LaunchServices.h"

void KXCopyrightNoticeViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height()});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXCopyrightNoticeViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("版权声明");
    loader = WebLinkLoader::create();
    loader->start(self<KXCopyrightNoticeViewController>(), 3);
}

void KXCopyrightNoticeViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    sdk::SocialService::shared().beginLogPageView("PageKXCopyrightNoticeViewController");
}

void KXCopyrightNoticeViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    sdk::SocialService::shared().endLogPageView("PageKXCopyrightNoticeViewController");
}
