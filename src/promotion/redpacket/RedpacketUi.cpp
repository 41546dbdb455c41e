/*
 * Holds the shared pieces of the red-packet pages: builders for labels, buttons, fields and scroll
 * pages, the stored balance, the discard question, the way back to the home page and picture
 * sharing. The builders return views that the caller still has to add to its page, while the two
 * page builders also install the owner's root view and return the scroll view to fill. Sizes
 * passed through scaled follow the screen factor; the builders themselves use frames as given.
 */
#include "promotion/redpacket/RedpacketUi.h"

#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "platform/ca/Layer.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "promotion/KXRedpacketsHomeViewController.h"
#include "promotion/redpacket/KXPlaceholderTextView.h"

namespace redpacket {

void alert(const std::string& message) { ui::AlertView::createWith("提示", message, {}, std::string("确定"))->show(); }

void setBackgrounds(ui::Button& button, const std::string& normal, const std::string& highlighted, double cap) {
    // The cap is the width kept unstretched at the sides, so rounded ends keep their shape at any
    // button width; the zero sets no vertical cap.
    button.setBackgroundImageForState(gfx::imageNamed(normal).stretchable(cap, 0), ui::ControlStateBit::Normal);
    // An empty name leaves the highlighted state untouched.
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
    // The plain integer is cast without a check, so callers must pass a value that the alignment
    // enum defines.
    l->setTextAlignment(static_cast<gfx::TextAlignment>(alignment));
    return l;
}

int64_t storedBalance() {
    auto user = KXUserInfo::getUserInfo();
    // Gives 0 both without a stored user and for a user without points, so 0 does not tell these
    // cases apart from an empty balance.
    return user && user->points ? fnd::longLongValue(*user->points) : 0;
}

std::string balanceLine(int64_t balance) { return "帐户可用现金券:" + std::to_string(balance); }

// Searches from the top of the stack down, so the nearest home page wins. It returns false and
// pops nothing when there is none, which lets the caller choose another way back.
bool popToHome(ui::NavigationController* nav) {
    if (!nav) return false;
    const auto& stack = nav->viewControllers();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (dynamic_cast<KXRedpacketsHomeViewController*>(it->get())) {
            // The function returns right after the pop, because the pop may change the list being
            // walked.
            nav->popToViewController(it->get(), true);
            return true;
        }
    }
    return false;
}

// With a factor of 1.25, {20, 150, 280, 24} becomes {25, 187.5, 350, 30}.
gfx::Rect scaled(const gfx::Rect& r) {
    double f = MainScreen::factor();
    return {r.x() * f, r.y() * f, r.width() * f, r.height() * f};
}

double fitHeight(ui::Label& label) {
    auto f = label.frame();
    // The width stays fixed and the height is practically unbounded, so the label wraps as far as
    // its text needs. The new height is returned so that callers can place what follows below it.
    auto size = label.sizeThatFits({f.width(), 10000});
    label.setFrame({f.x(), f.y(), f.width(), size.height});
    return size.height;
}

namespace {
const gfx::Color kCream = gfx::Color::rgb255(255, 253, 244);

gfx::Rect pageFrame() {
    auto screen = MainScreen::bounds();
    return {0, 0, screen.width(), screen.height() - 64};
}
}  // namespace

// Leaves the content size to the caller, unlike formScrollPage, which sets one.
std::shared_ptr<ui::ScrollView> creamScrollPage(ui::ViewController& owner) {
    const auto frame = pageFrame();
    auto v = ui::View::create(frame);
    v->setBackgroundColor(kCream);
    owner.setView(v);
    auto scroll = ui::ScrollView::create(frame);
    v->addSubview(scroll);
    return scroll;
}

std::shared_ptr<ui::ScrollView> formScrollPage(ui::ViewController& owner) {
    const auto frame = pageFrame();
    auto v = ui::View::create(frame);
    owner.setView(v);
    auto scroll = ui::ScrollView::create(frame);
    scroll->setBackgroundColor(kCream);
    // One point more than the visible height keeps the form scrollable even when its content fits:
    // a frame of 504 gets a content height of 505.
    scroll->setContentSize({frame.width(), frame.height() + 1});
    v->addSubview(scroll);
    return scroll;
}

std::shared_ptr<ui::TextField> amountField(const gfx::Rect& frame, const std::string& placeholder) {
    auto f = ui::TextField::create(frame);
    f->setPlaceholder(placeholder);
    f->keyboardType = ui::KeyboardType::NumberPad;
    f->textAlignment = gfx::TextAlignment::Right;
    f->layer()->setCornerRadius(4);
    f->setClipsToBounds(true);
    // The empty side views act as 10-point margins, and the Always modes below keep them in place
    // during editing too.
    f->leftView = ui::View::create(gfx::Rect{0, 0, 10, 10});
    f->rightView = ui::View::create(gfx::Rect{0, 0, 10, 10});
    f->leftViewMode = ui::TextFieldViewMode::Always;
    f->rightViewMode = ui::TextFieldViewMode::Always;
    return f;
}

std::shared_ptr<KXPlaceholderTextView> greetingView(const gfx::Rect& frame, const std::string& placeholder) {
    auto g = KXPlaceholderTextView::create(frame);
    g->font = gfx::Font::system(15);
    g->setBackgroundColor(gfx::Color::white());
    g->layer()->setCornerRadius(4);
    g->setClipsToBounds(true);
    g->setPlaceholder(placeholder);
    return g;
}

void confirmDiscard(ui::ViewController& form) {
    auto ask = ui::AlertView::createWith("提示", "是否放弃正在编辑的红包?", {}, std::string("取消"), {"确定"});
    auto weak = std::weak_ptr<ui::ViewController>(form.self<ui::ViewController>());
    ask->showWithCompletion([weak](ui::AlertView&, int index) {
        // The question can outlive the form, hence the weak pointer. Index 0 is the cancel button
        // and 1 the confirm button, so only a confirmed answer pops the page.
        auto self = weak.lock();
        if (!self || index != 1) return;
        if (auto nav = self->navigationController()) nav->popViewController(true);
    });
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
    // An output stream does not create missing folders, so the folder must exist before the file
    // is opened.
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the bytes are written
    // out before the sheet receives the path.
    if (auto png = picture.encodePNG()) std::ofstream(file, std::ios::binary) << *png;
    auto& share = sdk::SocialService::shared();
    share.setShareContent("wxMessageType", "2");
    share.setShareContent("title", "");
    share.setShareContent("wechatSessionUrl", "");
    share.setShareContent("wechatTimelineUrl", "");
    share.setShareContent("qqMessageType", "1");
    share.setShareContent("qzoneTitle", "我发现了一款超赞的应用《锦葵坊》");
    share.setShareContent("qzoneUrl", fnd::Settings::shared().text("appDownloadUrl"));
    // Presented after the content values above are set. The delegate goes over as a weak pointer,
    // so sharing does not keep its owner alive.
    share.presentShareSheet(kAnalyticsAppKey(), "", file.string(), {"qq", "wxsession", "wxtimeline", "sina"},
                            std::move(delegate));
}

}  // namespace redpacket
