/*
 * Builds a white, screen-sized page titled "版权声明" and starts a WebLinkLoader on it with link type
 * 3, keeping the loader in a member so that it lives as long as the page.
 */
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
    pageName = "PageKXCopyrightNoticeViewController";
    setTitle("版权声明");
    loader = WebLinkLoader::create();
    loader->start(self<KXCopyrightNoticeViewController>(), 3);
}
