#include "member/KXShareGetPointViewController.h"

#include <cmath>

#include "HttpKit/Share/KXShareInfoReq.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/ShareLink.h"
#include "kit/loading/BusyRequest.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

KXShareGetPointViewController::~KXShareGetPointViewController() {
    // Cancelling ends the exchange, which takes down the indicator it put up.
    if (shareRequest && shareRequest->inFlight()) shareRequest->cancel();
}

void KXShareGetPointViewController::buildDesign() {
    auto text = [&](double y, double h, const std::string& s, double size, gfx::Color color, bool centred) {
        auto l = ui::Label::create(gfx::Rect{20, y, 280, h});
        l->setText(s);
        l->setFont(gfx::Font::system(size));
        l->setTextColor(color);
        l->setNumberOfLines(0);
        if (centred) l->setTextAlignment(gfx::TextAlignment::Center);
        scrollView->addSubview(l);
        return l;
    };
    auto banner = ui::ImageView::create(kitImage("share_img1"));
    banner->setFrame({0, 20, 320, 71});
    scrollView->addSubview(banner);
    text(104, 30, "邀请好友，一起省钱", 20, gfx::Color::rgb255(216, 42, 46), true);
    text(140, 44, "每邀请一位好友成功注册锦葵坊会员，您即可获得100现金券，邀请越多，赚得越多。", 14,
         gfx::Color::whiteLevel(0.3), false);
    const char* steps[][2] = {{"1", "点击下方“立即分享”，把您的专属邀请链接发给好友"},
                              {"2", "好友打开链接，填写手机号完成注册"},
                              {"3", "注册成功后，100现金券自动存入您的账户"}};
    double y = 200;
    for (const auto& step : steps) {
        auto badge = ui::Label::create(gfx::Rect{20, y + 4, 22, 22});
        badge->setText(step[0]);
        badge->setFont(gfx::Font::boldSystem(13));
        badge->setTextColor(gfx::Color::white());
        badge->setTextAlignment(gfx::TextAlignment::Center);
        badge->setBackgroundColor(gfx::Color::rgb255(216, 42, 46));
        badge->setCornerRadius(11);
        badge->setClipsToBounds(true);
        scrollView->addSubview(badge);
        auto l = text(y, 40, step[1], 14, gfx::Color::whiteLevel(0.3), false);
        l->setFrame({52, y, 248, 40});
        stepLabels.push_back(l);
        y += 50;
    }
    text(356, 40, "现金券可在商城购物时抵扣现金使用，1现金券抵1元。", 13, gfx::Color::whiteLevel(0.55), false);
    shareBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    shareBtn->setFrame({20, 420, 280, 44});
    shareBtn->setTitleForState("立即分享", ui::ControlStateBit::Normal);
    shareBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    shareBtn->setFont(gfx::Font::system(18));
    shareBtn->testId = "shareGetPoint.share";
    scrollView->addSubview(shareBtn);
}

void KXShareGetPointViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kPageName;
    const gfx::Rect screen = MainScreen::bounds();
    const double k = screen.width() / 320;
    auto v = view();
    v->setBackgroundColor(gfx::Color::white());
    setTitle("分享赚现金券");
    v->setFrame({v->frame().x(), v->frame().y(), screen.width(), screen.height() - 64});
    scrollView = ui::ScrollView::create(v->bounds());
    scrollView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    v->addSubview(scrollView);
    buildDesign();
    shareBtn->setBackgroundImageForState(kitImage("btn_red1").resizable({0, 20, 0, 20}), ui::ControlStateBit::Normal);
    shareBtn->addAction(ui::ControlEvent::TouchUpInside,
                        [weak = weakSelf<KXShareGetPointViewController>()](ui::Control&) {
                            if (auto self = weak.lock()) self->shareAction();
                        });
    // Designed on a 320-point width: every piece scales with the screen.
    scrollView->setContentSize({v->bounds().width(), kDesignHeight * k});
    for (const auto& sub : scrollView->subviews()) {
        auto f = sub->frame();
        sub->setFrame({f.x() * k, f.y() * k, f.width() * k, f.height() * k});
        sub->setNeedsDisplay();
    }
    // A step's text takes what its lines need at this width; what lies below it moves down.
    double grown = 0;
    for (const auto& label : stepLabels) {
        const gfx::Rect f = label->frame();
        const double need = std::ceil(label->sizeThatFits({f.width(), 10000}).height);
        if (need <= f.height()) continue;
        const double delta = need - f.height();
        for (const auto& sub : scrollView->subviews()) {
            const gfx::Rect g = sub->frame();
            if (sub != label && g.y() >= f.maxY() - 0.5) sub->setFrame({g.x(), g.y() + delta, g.width(), g.height()});
        }
        label->setFrame({f.x(), f.y(), f.width(), need});
        grown += delta;
    }
    if (grown > 0) scrollView->setContentSize({v->bounds().width(), kDesignHeight * k + grown});
    isShare = false;
}

void KXShareGetPointViewController::shareAction() {
    if (isShare) return;
    if (!shareRequest) shareRequest = KXShareInfoReq::create();
    shareRequest->type = std::string("3");
    sendShareLinkRequest(shareRequest, self(), [this](bool sharing) { isShare = sharing; });
}
