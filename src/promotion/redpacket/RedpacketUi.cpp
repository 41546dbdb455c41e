#include "promotion/redpacket/RedpacketUi.h"

#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "promotion/KXRedpacketsHomeViewController.h"

namespace redpacket {

void alert(const std::string& message) { ui::AlertView::createWith("提示", message, {}, std::string("确定"))->show(); }

void setBackgrounds(ui::Button& button, const std::string& normal, const std::string& highlighted, double cap) {
    button.setBackgroundImageForState(gfx::imageNamed(normal).stretchable(cap, 0), ui::ControlStateBit::Normal);
    if (!highlighted.empty())
        button.setBackgroundImageForState(gfx::imageNamed(highlighted).stretchable(cap, 0),
                                          ui::ControlStateBit::Highlighted);
}

std::shared_ptr<ui::Button> imageButton(const gfx::Rect& frame, const std::string& title, const std::string& normal,
                                        const std::string& highlighted, double cap) {
    auto b = ui::Button::createWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setTitleForState(title, ui::ControlStateBit::Normal);
    b->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    b->setFont(gfx::Font::boldSystem(18));
    setBackgrounds(*b, normal, highlighted, cap);
    return b;
}

std::shared_ptr<ui::Label> label(const gfx::Rect& frame, const std::string& text, double size, const gfx::Color& color,
                                 int alignment) {
    auto l = ui::Label::create(frame);
    l->setText(text);
    l->setFont(gfx::Font::system(size));
    l->setTextColor(color);
    l->setTextAlignment(static_cast<gfx::TextAlignment>(alignment));
    return l;
}

int64_t storedBalance() {
    auto user = KXUserInfo::getUserInfo();
    return user && user->points ? fnd::longLongValue(*user->points) : 0;
}

std::string balanceLine(int64_t balance) { return "帐户可用现金券:" + std::to_string(balance); }

bool popToHome(ui::NavigationController* nav) {
    if (!nav) return false;
    const auto& stack = nav->viewControllers();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (dynamic_cast<KXRedpacketsHomeViewController*>(it->get())) {
            nav->popToViewController(it->get(), true);
            return true;
        }
    }
    return false;
}

gfx::Rect scaled(const gfx::Rect& r) {
    double f = MainScreen::factor();
    return {r.x() * f, r.y() * f, r.width() * f, r.height() * f};
}

double fitHeight(ui::Label& label) {
    auto f = label.frame();
    auto size = label.sizeThatFits({f.width(), 10000});
    label.setFrame({f.x(), f.y(), f.width(), size.height});
    return size.height;
}

}  // namespace redpacket

#include "core/Constants.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Settings.h"
#include "platform/services/LaunchServices.h"

#include <fstream>

namespace redpacket {

void sharePicture(const gfx::Image& picture, std::weak_ptr<sdk::ShareServiceDelegate> delegate) {
    // The sheet takes the picture as a file.
    auto file = fnd::AppFolders::caches() / "redpacket-share.png";
    std::filesystem::create_directories(file.parent_path());
    if (auto png = picture.encodePNG()) std::ofstream(file, std::ios::binary) << *png;
    auto& share = sdk::SocialService::shared();
    share.setShareContent("wxMessageType", "2");
    share.setShareContent("title", "");
    share.setShareContent("wechatSessionUrl", "");
    share.setShareContent("wechatTimelineUrl", "");
    share.setShareContent("qqMessageType", "1");
    share.setShareContent("qzoneTitle", "我发现了一款超赞的应用《锦葵坊》");
    share.setShareContent("qzoneUrl", fnd::Settings::shared().text("appDownloadUrl"));
    share.presentShareSheet(kAnalyticsAppKey(), "", file.string(), {"qq", "wxsession", "wxtimeline", "sina"},
                            std::move(delegate));
}

}  // namespace redpacket
