/*
 * Builds a scrolling notice with two ways on: an upgrade form and a sharing screen. loadView()
 * stacks the views from top to bottom, each placed from the measured bottom of the one before, so
 * their order in the code matters. The buttons and the link call back through a weak reference.
 * Upgrading replaces this screen in the navigation stack, while sharing leaves it there to come
 * back to.
 */
#include "account/membership/KXExperienceLeakViewController.h"

#include "account/membership/KXUpdateToOfficialUserViewController.h"
#include "account/membership/MemberHandOff.h"
#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"

void KXExperienceLeakViewController::loadView() {
    auto screen = MainScreen::bounds();
    double sw = screen.width(), sh = screen.height();
    // Takes the full screen height because the navigation bar is hidden while this screen shows.
    auto v = ui::View::create(gfx::Rect{0, 0, sw, sh});
    v->setBackgroundColor(gfx::Color::rgb255(248, 247, 251));
    setView(v);
    auto scroll = ui::ScrollView::create(v->bounds());
    v->addSubview(scroll);
    auto weak = weakSelf<KXExperienceLeakViewController>();
    auto target = std::weak_ptr<void>(weak.lock());

    auto image = ui::ImageView::create(gfx::imageNamed("vipUpgrade_img"));
    // Sized before it is centred, since the centre uses the height: an image 120 high gets its
    // centre at 100 and so its top at 40.
    image->sizeToFit();
    image->setCenter({sw / 2, 40 + image->frame().height() / 2});
    scroll->addSubview(image);

    auto title = ui::Label::create();
    title->setText("亲, 您的现金券不足");
    title->setFont(gfx::Font::system(22));
    title->sizeToFit();
    title->setCenter({sw / 2, image->frame().maxY() + 10 + title->frame().height() / 2});
    scroll->addSubview(title);

    // Height 0 is a placeholder; the real one is measured below, once the font and text that
    // decide it are set.
    auto html = ui::LinkLabel::create(gfx::Rect{20, title->frame().maxY() + 25, sw - 40, 0});
    html->setFont(gfx::Font::system(15));
    html->setTextColor(gfx::Color::whiteLevel(0.63));
    html->setNumberOfLines(0);
    html->linkColor = gfx::Color::rgb255(255, 0, 0);
    html->setHTML(
        "您现在还是体验会员，：<br>★ 升级成付费会员即可获得<font color=\"#FF0000\">1000</font>现金劵。<br>"
        "★ 分享赚现金券，邀请一个小伙伴成功注册后即可 获得100现金劵，分享多多，赚的多多。"
        "<a href=\"share\">立即分享</a>");
    html->onLinkTap = [weak](const std::string& url) {
        if (auto self = weak.lock()) self->didSelectLinkWithURL(url);
    };
    // 10000 stands for unlimited height, so the text wraps at the given width and reports the
    // height it needs.
    auto fit = html->sizeThatFits({sw - 40, 10000});
    html->setFrame({20, html->frame().y(), sw - 40, fit.height});
    scroll->addSubview(html);

    auto plain = ui::Label::create(gfx::Rect{20, html->frame().maxY() + 20, sw - 40, 0});
    plain->setFont(gfx::Font::system(15));
    plain->setTextColor(gfx::Color::whiteLevel(0.63));
    plain->setNumberOfLines(0);
    plain->setText(
        "成为付费会员您还能：\n1、购买送现金券，购买机票、酒店、鲜花、团购、保险即可获得等额现金券，买多少送多少。\n"
        "2、商品点赞送现金券，点一个赞送1现金券。\n");
    auto pfit = plain->sizeThatFits({sw - 40, 10000});
    plain->setFrame({20, plain->frame().y(), sw - 40, pfit.height});
    scroll->addSubview(plain);

    auto waveImage = gfx::imageNamed("vipUpgrade_img_wave");
    double waveH = waveImage.size().height;
    double y = plain->frame().maxY() + 20;
    // The space left under the text once the wave and the 150-high panel are placed. With a screen
    // of 568, y 350 and a wave of 20, room is 48: the wave moves to 398 and the panel ends at 568.
    // With y 450 room is -52, so nothing moves and the content, 620 high, scrolls.
    double room = sh - y - (waveH + 150);
    if (room > 0) y += room;
    auto wave = ui::ImageView::create(waveImage.resizable({0, 0, 0, 0}));
    wave->setFrame({0, y, sw, waveH});
    scroll->addSubview(wave);

    auto panel = ui::View::create(gfx::Rect{0, wave->frame().maxY(), sw, 150});
    panel->setBackgroundColor(gfx::Color::white());
    // Centres at a quarter and three quarters leave equal margins: on a width of 320 the buttons
    // are 130 wide and span 15 to 145 and 175 to 305.
    double bw = (sw - 60) / 2;
    auto cancel = ui::Button::create(gfx::Rect{0, 50, bw, 50});
    cancel->setCenter({sw / 4, 75});
    cancel->setTitleForState(std::string("取消"), ui::ControlStateBit::Normal);
    cancel->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    cancel->setBackgroundImageForState(gfx::imageNamed("vipUpgrade_img_btn1").resizable({6, 6, 6, 6}),
                                       ui::ControlStateBit::Normal);
    cancel->addTarget(
        target,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->cancelAction();
        },
        ui::ControlEvent::TouchUpInside);
    panel->addSubview(cancel);
    auto go = ui::Button::create(gfx::Rect{0, 50, bw, 50});
    go->setCenter({sw * 3 / 4, 75});
    go->setTitleForState(std::string("立即升级"), ui::ControlStateBit::Normal);
    go->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    go->setBackgroundImageForState(gfx::imageNamed("vipUpgrade_img_btn2").resizable({6, 6, 6, 6}),
                                   ui::ControlStateBit::Normal);
    go->addTarget(
        target,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->goAction();
        },
        ui::ControlEvent::TouchUpInside);
    panel->addSubview(go);
    scroll->addSubview(panel);
    // Set last, as the content height is the bottom of the panel.
    scroll->setContentSize({sw, panel->frame().maxY()});
}

void KXExperienceLeakViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, animated);
}

// Runs for a push as well as a pop, so the next screen gets its navigation bar back either way.
void KXExperienceLeakViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, animated);
}

void KXExperienceLeakViewController::cancelAction() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

void KXExperienceLeakViewController::goAction() {
    auto form = KXUpdateToOfficialUserViewController::create();
    form->setTitle("升级");
    // The form takes this screen's place, so going back from it leads to whatever was below the
    // notice.
    pushViewControllerThenRemoveSelf(form);
}

void KXExperienceLeakViewController::pushViewControllerThenRemoveSelf(const std::shared_ptr<ui::ViewController>& vc) {
    auto nav = navigationController();
    if (!nav) return;
    // Keeps this screen alive until the completion has run and gives it the pointer to look for in
    // the stack.
    auto keep = self<KXExperienceLeakViewController>();
    // Weak, so that the completion, handed to the navigation controller, does not hold that same
    // controller.
    std::weak_ptr<ui::NavigationController> weakNav = nav;
    // The stack is changed only after the push has ended: [A, notice, form] becomes [A, form]. The
    // top screen stays the same, so the change needs no animation.
    nav->pushViewController(vc, true, [weakNav, keep] {
        // Going back from the pushed screen skips the notice.
        if (auto n = weakNav.lock()) {
            std::vector<std::shared_ptr<ui::ViewController>> rest;
            for (const auto& c : n->viewControllers())
                if (c != keep) rest.push_back(c);
            n->setViewControllers(rest, false);
        }
    });
}

void KXExperienceLeakViewController::didSelectLinkWithURL(const std::string& url) {
    // Links other than the one in the notice's own text are ignored.
    if (url != "share") return;
    if (auto nav = navigationController()) MemberHandOff::openShareToEarn(*nav);
}
