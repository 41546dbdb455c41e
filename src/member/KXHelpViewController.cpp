/*
 * Shows the help page with a title label and a "关闭" button of its own in the navigation bar, then
 * starts a WebLinkLoader with link type 1. The back button is hidden, as the page is left through
 * close.
 */
#include "member/KXHelpViewController.h"

#include "kit/MainScreen.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

namespace {
constexpr const char* kHelpPage = "PageKXHelpViewController";
}

void KXHelpViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXHelpViewController::viewDidLoad() {
    KXCustomTitleViewController::viewDidLoad();
    pageName = kHelpPage;
    auto label = ui::Label::create(gfx::Rect{0, 0, 160, 30});
    label->setFont(gfx::Font::system(19));
    // White on the red bar, as every page's title.
    label->setTextColor(gfx::Color::white());
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setBackgroundColor(std::nullopt);
    // The title is read once here, so it has to be set by the time viewDidLoad gets this far.
    label->setText(title());
    navigationItem()->setTitleView(label);
    navigationItem()->setHidesBackButton(true);
    auto button = ui::Button::createWithType(ui::ButtonType::Custom);
    button->setFrame({0, 0, 48, 30});
    button->setTitleForState("关闭", ui::ControlStateBit::Normal);
    button->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    button->setFont(gfx::Font::system(16));
    button->titleEdgeInsets = gfx::EdgeInsets{0, 12, 0, 0};
    // The page holds the button through its navigation item and the button holds the closure; a
    // strong pointer would close that ring and keep the page alive after it is dismissed.
    auto weak = weakSelf<KXHelpViewController>();
    button->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->close();
    });
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(button));
    loader = WebLinkLoader::create();
    loader->start(self<KXHelpViewController>(), 1);
}

void KXHelpViewController::close() {
    // Dismisses the navigation controller this page was presented in.
    dismissViewController(true);
}
