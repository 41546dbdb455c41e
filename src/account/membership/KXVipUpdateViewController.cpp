/*
 * Shows a page with a notice and two buttons, one to carry on and one to open the upgrade form.
 * loadView() builds the views and keeps weak references to them, which viewDidLoad() then uses for
 * fonts, images and the final button title. Carrying on informs the delegate and then takes this
 * page out of the navigation stack, while upgrading pushes the form above it. The tip status calls
 * at the end are passed on to VipTipFlags.
 */
#include "account/membership/KXVipUpdateViewController.h"

#include "account/VipTipFlags.h"
#include "account/membership/KXUpdateToOfficialUserViewController.h"
#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

KXVipUpdateViewController::KXVipUpdateViewController() : KXMallViewBaseController(NibInit{}) {}

void KXVipUpdateViewController::loadView() {
    auto screen = MainScreen::bounds();
    // Vertical positions scale with the width relative to 320, so a 320-wide screen gives s = 1
    // and a 480-wide one gives 1.5.
    double w = screen.width(), s = w / 320.0;
    auto v = ui::View::create(gfx::Rect{0, 0, w, screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(248, 247, 251));
    setView(v);
    auto weak = weakSelf<KXVipUpdateViewController>();
    auto target = std::weak_ptr<void>(weak.lock());

    auto tipsLabel = ui::Label::create(gfx::Rect{20, 40 * s, w - 40, 30 * s});
    tipsLabel->setText("您现在还是体验会员");
    tipsLabel->setTextAlignment(gfx::TextAlignment::Center);
    v->addSubview(tipsLabel);
    // Assigned after addSubview(), because the member is only a weak reference and the parent view
    // is what keeps the label alive.
    tips = tipsLabel;

    auto contentLabel = ui::Label::create(gfx::Rect{20, tipsLabel->frame().maxY() + 10, w - 40, 120 * s});
    contentLabel->setNumberOfLines(0);
    contentLabel->setText("升级成付费会员即可获得1000现金券，购买机票、酒店、鲜花、团购、保险即可获得等额现金券。");
    contentLabel->setTextColor(gfx::Color::whiteLevel(0.4));
    v->addSubview(contentLabel);
    content = contentLabel;

    // The 60 covers three gaps of 20: left, middle and right. At width 320 each button is 130
    // wide, the first spanning 20 to 150 and the second 170 to 300; both start at y = 230, as the
    // text above ends at 200.
    double bw = (w - 60) / 2, y = contentLabel->frame().maxY() + 30;
    auto cont = ui::Button::create(gfx::Rect{20, y, bw, 44});
    cont->setTitleForState(std::string("继续"), ui::ControlStateBit::Normal);
    cont->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    cont->addTarget(
        target,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->continueBuying();
        },
        ui::ControlEvent::TouchUpInside);
    v->addSubview(cont);
    continueBuyingBtn = cont;

    auto up = ui::Button::create(gfx::Rect{40 + bw, y, bw, 44});
    up->setTitleForState(std::string("立即升级"), ui::ControlStateBit::Normal);
    up->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    up->addTarget(
        target,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->upgrade();
        },
        ui::ControlEvent::TouchUpInside);
    v->addSubview(up);
    upgradeBtn = up;
}

void KXVipUpdateViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("体验会员");
    double s = MainScreen::factor();
    if (auto t = tips.lock()) t->setFont(gfx::Font::system(19 * s));
    if (auto c = content.lock()) c->setFont(gfx::Font::system(17 * s));
    if (auto b = continueBuyingBtn.lock()) {
        b->setBackgroundImageForState(gfx::imageNamed("vipUpgrade_img_btn1.png").stretchable(5, 10),
                                      ui::ControlStateBit::Normal);
        // canContinue is read here only, so it has to be set before the view loads. Just the title
        // changes; a tap still runs continueBuying().
        if (!canContinue) b->setTitleForState(std::string("取消"), ui::ControlStateBit::Normal);
    }
    if (auto b = upgradeBtn.lock())
        b->setBackgroundImageForState(gfx::imageNamed("vipUpgrade_img_btn2.png").stretchable(5, 10),
                                      ui::ControlStateBit::Normal);
}

void KXVipUpdateViewController::upgrade() {
    auto form = KXUpdateToOfficialUserViewController::create();
    form->setTitle("升级");
    // Pushed above this page, the form is not first in the stack, so it shows no cancel button of
    // its own.
    if (auto nav = navigationController()) nav->pushViewController(form, true);
}

void KXVipUpdateViewController::continueBuying() {
    // Removing the page from the stack below may release its last owner, so this reference keeps
    // it alive until the method returns.
    auto keep = self<KXVipUpdateViewController>();
    // The delegate runs before the stack is read, so pages it pushes are kept. If it turns [A,
    // this] into [A, this, B], the loop below leaves [A, B].
    if (auto d = delegate.lock()) d->didSelectContinue(*this);
    auto nav = navigationController();
    if (!nav) return;
    // The button reference is empty if the view was never built or is already gone; then the stack
    // goes back to its root.
    if (continueBuyingBtn.lock()) {
        // The screen below shows again without this page.
        std::vector<std::shared_ptr<ui::ViewController>> rest;
        for (const auto& vc : nav->viewControllers())
            if (vc.get() != this) rest.push_back(vc);
        nav->setViewControllers(rest, false);
    } else {
        nav->popToRootViewController(true);
    }
}

void KXVipUpdateViewController::updateTipsShowStatus() { VipTipFlags::updateTipsShowStatus(static_cast<int>(curType)); }

bool KXVipUpdateViewController::isShowWithBusnessType(int64_t type) {
    // The type is narrowed to int, so callers should pass values that fit.
    return VipTipFlags::isShowWithBusnessType(static_cast<int>(type));
}
