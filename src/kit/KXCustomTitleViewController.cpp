/*
 * Shows a screen's title in a label set as the navigation item's title view, and reports page
 * views to the analytics service. viewDidLoad builds the label from the title held at that moment;
 * later setTitle calls reach it through titleLabel, and both paths end in markLongTitle. The
 * appear and disappear hooks bracket one logged view, so pageName must keep its value between
 * them.
 */
#include "kit/KXCustomTitleViewController.h"

#include "platform/gfx/TextLayout.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Label.h"

void KXCustomTitleViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    automaticallyAdjustsScrollViewInsets = false;
    edgesForExtendedLayout = ui::RectEdge::None;
    if (needCustomTitle) {
        auto label = ui::Label::create(gfx::Rect{0, 0, 160, 30});
        label->setTextColor(gfx::Color::white());
        label->setFont(gfx::Font::system(19));
        label->setBackgroundColor(gfx::Color::clear());
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setText(title());
        markLongTitle(*label);
        navigationItem()->setTitleView(label);
    }
}

void KXCustomTitleViewController::setTitle(const std::string& t) {
    ui::ViewController::setTitle(t);
    // Without a label, as before viewDidLoad, only the base class stores the title, and
    // viewDidLoad reads it from there.
    if (auto label = titleLabel()) {
        label->setText(t);
        markLongTitle(*label);
    }
}

void KXCustomTitleViewController::markLongTitle(ui::Label& label) {
    // The 160 repeats the label width given in viewDidLoad, so the two must change together; a
    // text exactly 160 wide counts as fitting.
    label.truncatesOnPurpose = gfx::measureText(label.text(), label.font()).width > 160;
}

std::shared_ptr<ui::Label> KXCustomTitleViewController::titleLabel() const {
    auto item = const_cast<KXCustomTitleViewController*>(this)->navigationItem();
    return std::dynamic_pointer_cast<ui::Label>(item->titleView());
}

void KXCustomTitleViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (!pageName.empty()) sdk::SocialService::shared().beginLogPageView(pageName);
}

void KXCustomTitleViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    if (!pageName.empty()) sdk::SocialService::shared().endLogPageView(pageName);
}
