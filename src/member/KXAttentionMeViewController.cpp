/*
 * Lays out a plain white view and, once that is loaded, starts a WebLinkLoader on the controller;
 * the member keeps the loader alive after viewDidLoad returns.
 */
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
    pageName = "PageKXAttentionMeViewController";
    setTitle("关注我们");
    loader = WebLinkLoader::create();
    loader->start(self<KXAttentionMeViewController>(), 4);
}
