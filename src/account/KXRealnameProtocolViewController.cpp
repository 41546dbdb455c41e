/*
 * Fetches the user agreement text, shows it in a read-only text view, and asks for consent before
 * the back action leaves. loadView creates contentView, then viewDidLoad starts the request whose
 * reply fills it, so the view is there whenever an answer comes. While isAgree is false, back only
 * raises an alert; its answer sets the flag, informs the delegate and pops the screen.
 */
#include "account/KXRealnameProtocolViewController.h"

#include "HttpKit/User/KXGetProtocolReq.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "platform/ui/Hud.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"

KXRealnameProtocolViewController::KXRealnameProtocolViewController() { setTitle("保险条款"); }

KXRealnameProtocolViewController::~KXRealnameProtocolViewController() {
    // Cancelling also takes the loading indicator down.
    if (linkRequest) linkRequest->cancel();
}

void KXRealnameProtocolViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    contentView = ui::TextView::create(v->bounds());
    contentView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    contentView->editable = false;
    contentView->font = gfx::Font::system(screen.width() / 320 * 15);
    contentView->textColor = gfx::Color::whiteLevel(0.1);
    contentView->testId = "realname.agreement";
    v->addSubview(contentView);
}

void KXRealnameProtocolViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    getHomeList();
}

void KXRealnameProtocolViewController::getHomeList() {
    linkRequest = KXGetProtocolReq::create();
    linkRequest->copywriting_key = "user_agreement";
    sendBusy(linkRequest, self(), nullptr, [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
        auto reply = result.as<KXGetProtocolResp>();
        // A reply that cannot be read as KXGetProtocolResp is treated like a transport error.
        if (!reply || error) {
            ui::Hud::showToast("网络出现问题,请稍后再试");
        } else if (reply->status == 200) {
            reloadContent(reply->user_agreement.value_or(""));
        } else {
            ui::AlertView::createWith("提示", reply->rspDesc.value_or(""), {}, std::string("确定"))->show();
        }
    });
}

void KXRealnameProtocolViewController::reloadContent(const std::string& text) {
    // Font and base colour are read back from the view, so the parsed text keeps the look loadView
    // set.
    contentView->setAttributedText(
        ui::LinkLabel::parse(text, contentView->font, contentView->textColor, gfx::Color::rgb255(0, 122, 255), true));
}

void KXRealnameProtocolViewController::backToRootViewController() {
    if (isAgree) {
        KXMallViewBaseController::backToRootViewController();
        return;
    }
    ui::AlertView::createWith("提示", "您已阅读并同意保险条款",
                              std::weak_ptr<ui::AlertViewDelegate>(self<KXRealnameProtocolViewController>()),
                              std::string("确定"))
        ->show();
}

// The button index is ignored: the alert offers one button, and its click counts as agreement.
void KXRealnameProtocolViewController::alertViewClickedButtonAtIndex(ui::AlertView&, int) {
    // The pop may drop the last outside reference to this screen, so keep holds it until the
    // method returns.
    auto keep = self<KXRealnameProtocolViewController>();
    isAgree = true;
    // Empty when the opener set no listener, as in
    // KXRealnameConfirmViewController::jumpToProtocol; the screen then just pops.
    if (auto d = delegate.lock()) d->didAgreeInsurance();
    if (auto nav = navigationController()) nav->popViewController(true);
}
