/*
 * Builds the paid-order header and the share buttons, and turns a tap into a post on one platform.
 * A button's tag names the platform: shareBtnClick remembers it and asks for a text and link for
 * the order, then shareContentWithType uses the same number to pick the options and post. The tags
 * given in shareFooter and the cases of that switch must therefore stay in step. Vertical
 * positions in the header are scaled from a width of 375.
 */
#include "local/merchant/CommentShareBase.h"

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "local/common/HexColor.h"
#include "local/common/ShareInfo.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"

namespace {

std::shared_ptr<ui::Label> centredLabel(const std::string& text, double size, const char* colour, double w, double y) {
    auto l = ui::Label::create(gfx::Rect{});
    l->setText(text);
    l->setFont(gfx::Font::system(size));
    l->setTextColor(colorFromHexText(colour));
    l->setTextAlignment(gfx::TextAlignment::Center);
    l->sizeToFit();
    // A long merchant name steps the font down (to 12 pt at least) rather than cutting the line.
    for (double f = size - 1; l->frame().width() > w - 20 && f >= 12; --f) {
        l->setFont(gfx::Font::system(f));
        l->sizeToFit();
    }
    // A text still too wide at 12 pt is held to w - 20, which leaves 10 on either side. Sizes of
    // 12 and below skip the loop, so the 11 pt captions keep their size.
    const double lw = std::min(l->frame().width(), w - 20);
    l->setFrame({(w - lw) / 2, y, lw, l->frame().height()});
    return l;
}

// A hairline across the view at y with a caption on white centred on it.
void captionedRule(ui::View& host, double y, const std::string& caption) {
    const double w = host.bounds().width();
    auto rule = ui::View::create(gfx::Rect{15, y, w - 30, 0.5});
    rule->setBackgroundColor(colorFromHexText("e5e5e5"));
    host.addSubview(rule);
    // The label gets y = 0 for now, as its height is needed to centre it on the rule. It is added
    // after the rule so that its white background covers the line behind the words.
    auto label = centredLabel(caption, 11, "606060", w, 0);
    label->setBackgroundColor(gfx::Color::white());
    label->setFrame(
        {label->frame().x(), y - label->frame().height() / 2, label->frame().width(), label->frame().height()});
    host.addSubview(label);
}

}  // namespace

CommentShareBase::~CommentShareBase() {
    if (shareInfoRequest) shareInfoRequest->cancel();
    shareInfoRequest.reset();
}

Money CommentShareBase::paidMoney(const std::string& text) {
    const auto m = Money::fromServer(text);
    return m && m->cents() > 0 ? *m : Money();
}

int64_t CommentShareBase::paidCoupons(const std::string& text) {
    const auto c = Money::fromServer(text);
    // Parsing as money gives hundredths, which shows a fraction as a remainder: 300 cents gives 3
    // coupons, while 250 leaves 50 and counts as 0.
    return c && c->cents() > 0 && c->cents() % 100 == 0 ? c->wholeUnits() : 0;
}

std::shared_ptr<ui::View> CommentShareBase::headerView(const std::string& amountText) const {
    const double w = MainScreen::bounds().width();
    auto head = ui::View::create(gfx::Rect{0, 0, w, w * 165 / 375});
    head->setBackgroundColor(gfx::Color::white());
    auto paid = centredLabel("您在" + MerName + "共支付了", 17, "343434", w, w * 25 / 375);
    head->addSubview(paid);
    auto amount = centredLabel(amountText, 20, "b80000", w, paid->frame().maxY() + w * 20 / 375);
    amount->testId = "comment.amount";
    head->addSubview(amount);
    auto date = centredLabel(orderDate, 15, "343434", w, amount->frame().maxY() + w * 20 / 375);
    // On a narrow screen the date keeps clear of the rule below it.
    const double ruleY = w * 155 / 375;
    // Positions shrink with the width but font heights do not. At a width of 320 the rule is at
    // about 132, so the date may end no lower than about 124.
    if (date->frame().maxY() > ruleY - 8)
        date->setFrame(
            {date->frame().x(), ruleY - 8 - date->frame().height(), date->frame().width(), date->frame().height()});
    head->addSubview(date);
    captionedRule(*head, ruleY, "    您的评价    ");
    return head;
}

std::shared_ptr<ui::View> CommentShareBase::shareFooter(double height) {
    const double w = MainScreen::bounds().width();
    auto foot = ui::View::create(gfx::Rect{0, 0, w, height});
    foot->setBackgroundColor(gfx::Color::white());
    captionedRule(*foot, 15, "    去分享 获优惠    ");
    // The caption is centred on the rule at 15, so half its height lies below. The font size here
    // has to match the one in captionedRule.
    const double captionBottom = 15 + gfx::measureText("去分享", gfx::Font::system(11)).height / 2;
    const bool qq = sdk::QQService::shared().isQQInstalled();
    const bool wechat = sdk::WeChatService::shared().isWXAppInstalled();
    struct Item {
        const char* image;
        int tag;
        gfx::Rect frame;
    };
    std::vector<Item> items;
    // Weibo is offered whatever is installed; the others need their app. Each branch divides the
    // width differently: with QQ alone at w = 320 the two buttons span 60 to 160 and 160 to 260,
    // and with neither app the single button is centred from 120 to 200.
    if (qq && wechat) {
        const char* images[] = {"wechatfriend", "qqzone", "weibo", "moments"};
        for (int i = 0; i < 4; ++i) items.push_back({images[i], i + 1, {i * w / 4, 15.5 + 20, w / 4, 55}});
    } else if (qq) {
        items.push_back({"qqzone", 2, {w / 4 - 20, captionBottom, w / 4 + 20, w / 4}});
        items.push_back({"weibo", 3, {w / 2, captionBottom, w / 4 + 20, w / 4}});
    } else if (wechat) {
        const char* images[] = {"wechatfriend", "weibo", "moments"};
        const int tags[] = {1, 3, 4};
        for (int i = 0; i < 3; ++i) items.push_back({images[i], tags[i], {i * w / 3, captionBottom, w / 3, w / 4}});
    } else {
        items.push_back({"weibo", 3, {(w - w / 4) / 2, captionBottom, w / 4, w / 4}});
    }
    for (const auto& it : items) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame(it.frame);
        b->setImageForState(gfx::imageNamed(it.image), ui::ControlStateBit::Normal);
        b->setFont(gfx::Font::system(14));
        b->tag = it.tag;
        b->testId = std::string("share.") + it.image;
        b->addTarget(self<CommentShareBase>(), &CommentShareBase::shareBtnClick, ui::ControlEvent::TouchUpInside);
        foot->addSubview(b);
    }
    return foot;
}

void CommentShareBase::shareBtnClick(ui::Button& button) {
    // The tag is copied now because the answer comes later, and the weak pointer lets that answer
    // be dropped if the page has gone.
    const int64_t tag = button.tag;
    std::weak_ptr<CommentShareBase> weak = weakSelf<CommentShareBase>();
    local::askShareInfo(shareInfoRequest, self(), MerId, coupon,
                        [weak, tag](const std::string& msg, const std::string& url) {
                            if (auto me = weak.lock()) me->shareContentWithType(tag, msg, url);
                        });
}

void CommentShareBase::shareContentWithType(int64_t type, const std::string& msg, const std::string& url) {
    auto& share = sdk::SocialService::shared();
    std::string platform, text;
    switch (type) {
        case 1:
            share.setShareContent("wechat.messageType", "web");
            share.setShareContent("wechat.title", "锦葵坊");
            share.setShareContent("wechat.url", url);
            platform = "wxsession";
            text = msg;
            break;
        case 2:
            share.setShareContent("qq.messageType", "0");
            share.setShareContent("qzone.title", "锦葵坊");
            share.setShareContent("qzone.url", url);
            platform = "qzone";
            text = msg;
            break;
        case 3:
            // No link option is set for this platform, so the link travels at the end of the text.
            platform = "sina";
            text = msg + url;
            break;
        case 4:
            share.setShareContent("wechat.messageType", "web");
            // Title and text change places compared with case 1: here the message becomes the
            // title. Both cases write wechat.title on the shared service, so each has to set it
            // before posting.
            share.setShareContent("wechat.title", msg);
            share.setShareContent("wechattimeline.url", url);
            platform = "wxtimeline";
            text = "锦葵坊";
            break;
        default:
            return;
    }
    std::weak_ptr<CommentShareBase> weak = weakSelf<CommentShareBase>();
    share.postShareReporting(platform, text, "share_icon", [weak](int code) {
        if (!weak.lock()) return;
        ui::Hud::showToast(code == 200 ? "分享成功" : "分享失败");
    });
}
