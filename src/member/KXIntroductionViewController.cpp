/*
 * Builds a white, screen-sized page titled "公司介绍" and starts a WebLinkLoader on it with link type
 * 2; the loader is held in a member and so lives as long as the page.
 */
#include "member/KXIntroductionViewController.h"

#include "kit/MainScreen.h"
#include "platform/services/LaunchServices.h"

void KXIntroductionViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height()});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXIntroductionViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = "PageKXIntroductionViewController";
    setTitle("公司介绍");
    loader = WebLinkLoader::create();
    loader->start(self<KXIntroductionViewController>(), 2);
}
