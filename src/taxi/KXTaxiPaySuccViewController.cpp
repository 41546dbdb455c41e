/*
 * Builds the screen shown after payment, placing most parts relative to the one above, and shares
 * the app through the button touched. loadView gives each of the four buttons a tag, and
 * shareAction uses that tag to choose the channel. It first fills in the link and title for
 * several targets and then posts to a single one.
 */
#include "taxi/KXTaxiPaySuccViewController.h"

#include "core/Constants.h"
#include "kit/MainScreen.h"
#include "kit/widgets/KXImageButton.h"
#include "platform/foundation/Settings.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
std::shared_ptr<ui::Label> centredLine(const gfx::Rect& frame, double size, const gfx::Color& color,
                                       const std::string& text) {
    auto label = ui::Label::create(frame);
    label->setFont(gfx::Font::system(size));
    label->setTextColor(color);
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setText(text);
    return label;
}
}  // namespace

KXTaxiPaySuccViewController::KXTaxiPaySuccViewController() { pageName = "PageKXTaxiPaySuccViewController"; }

void KXTaxiPaySuccViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    double w = v->bounds().width(), h = v->bounds().height();
    auto picture = ui::ImageView::create(gfx::imageNamed("taxi_success"));
    auto size = picture->image().size();
    // The picture keeps its own size and is centred. The two lines under it follow from its lower
    // edge, so a taller picture pushes them down.
    picture->setFrame({(w - size.width) / 2, 70, size.width, size.height});
    v->addSubview(picture);
    auto done =
        centredLine({20, picture->frame().maxY() + 20, w - 40, 30}, 24, gfx::Color::rgb255(255, 59, 84), "支付成功!");
    v->addSubview(done);
    v->addSubview(centredLine({20, done->frame().maxY() + 10, w - 40, 30}, 15, gfx::Color::whiteLevel(0.7),
                              "现金券将发至您的帐户中, 请笑纳~"));
    // Starts with no size because the text's width is not known yet; sizeToFit measures it, and
    // only then can the label be centred. The distance from the bottom stays 200.
    auto recommend = centredLine({0, h - 200, 0, 0}, 15, gfx::Color::whiteLevel(0.7), "推荐好友也来玩");
    recommend->sizeToFit();
    auto r = recommend->frame();
    recommend->setFrame({(w - r.width()) / 2, h - 200, r.width(), r.height()});
    v->addSubview(recommend);
    // One rule on each side of the text, 50 long with a gap of 10: the left one starts 60 before
    // the text, the right one 10 after it.
    for (double x : {recommend->frame().x() - 10 - 50, recommend->frame().maxX() + 10}) {
        auto line = ui::View::create(gfx::Rect{x, recommend->frame().midY(), 50, 1});
        line->setBackgroundColor(gfx::Color::whiteLevel(0.7));
        v->addSubview(line);
    }
    struct Channel {
        const char* image;
        const char* title;
    };
    const Channel channels[] = {{"icon_qq_login", "QQ"},
                                {"icon_weixin_login", "微信"},
                                {"icon_login_quan", "朋友圈"},
                                {"icon_login_weibo", "微博"}};
    // A quarter of the width each, less 20 (a title of three characters needs 42 pt), the pictures
    // at a size that leaves the title its line inside the 50-pt button.
    double bw = w / 4 - 20;
    // Each step of bw + 20 is a quarter of the width. At 320, bw is 60, the buttons start at 10,
    // 90, 170 and 250, and the last ends at 310, which leaves 10 free on both sides.
    for (int i = 0; i < 4; ++i) {
        auto button = KXImageButton::create(gfx::Rect{10 + i * (bw + 20), recommend->frame().maxY() + 20, bw, 50});
        button->setImageForState(gfx::imageNamed(channels[i].image).scaledTo({28, 28}), ui::ControlStateBit::Normal);
        button->setTitleForState(std::string(channels[i].title), ui::ControlStateBit::Normal);
        button->setTitleColorForState(gfx::Color::whiteLevel(0.7), ui::ControlStateBit::Normal);
        button->titleLabel()->setFont(gfx::Font::system(14));
        button->spaceInTestAndImage = 5;
        // The tag is the place in the channels table plus one. Reordering that table without
        // changing the switch in shareAction would send a share to the wrong channel.
        button->tag = i + 1;
        button->addTarget(self<KXTaxiPaySuccViewController>(), &KXTaxiPaySuccViewController::shareAction,
                          ui::ControlEvent::TouchUpInside);
        v->addSubview(button);
    }
}

void KXTaxiPaySuccViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("支付成功");
    // Keeps this page from being dragged back to the one before it.
    canDragBack = false;
}

void KXTaxiPaySuccViewController::shareAction(ui::Control& button) {
    auto& share = sdk::SocialService::shared();
    // The link is read from the settings at each touch, so a changed value is used without
    // rebuilding the screen.
    const std::string link = fnd::Settings::shared().text("appDownloadUrl");
    const std::string title = "我发现了一款超赞的应用《锦葵坊》";
    share.setShareContent("wechat.messageType", "web");
    // Title and link are stored per target and set before the post, for all four targets whichever
    // button was touched.
    for (const char* target : {"wechatSession", "wechatTimeline", "qq", "qzone"}) {
        share.setShareContent(std::string(target) + ".title", title);
        share.setShareContent(std::string(target) + ".url", link);
    }
    const std::string text = kShareText();
    // The cases follow the button tags: tag 2, the second button, posts to a chat session, and tag
    // 3 to the timeline. A control with another tag posts nothing.
    switch (button.tag) {
        case 4:
            share.postShare("sina", text, "share_icon", true);
            break;
        case 3:
            share.postShare("wxtimeline", text, "");
            break;
        case 2:
            share.postShare("wxsession", text, "share_icon");
            break;
        case 1:
            share.postShare("qq", text, "share_icon");
            break;
        default:
            break;
    }
}
