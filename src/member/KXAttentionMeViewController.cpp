#include "member/KXAttentionMeViewController.h"

#include "kit/MainScreen.h"
#include "platform/services/LaunchServices.h"

void KXAttentionMeViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXAttentionMeViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("关注我们");
    loader = WebLinkLoader::create();
    loader->start(self<KXAttentionMeViewController>(), 4);
}

void KXAttentionMeViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    sdk::SocialService::shared().beginLogPageView("PageKXAttentionMeViewController");
}

void KXAttentionMeViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    sdk::SocialService::shared().endLogPageView("PageKXAttentionMeViewController");
}
