/*
 * Shows a notice whose text comes from the server, with one button that leads on to the feature it
 * introduces. The value of type drives everything: 6 asks for the group-buying text and opens a
 * web page, 3 asks for the flower text and opens the flower shop's screen. Except for type 3 the
 * member must be signed in, so the button first serves as a sign-in button. The sign-in state is
 * read afresh whenever the title is set or the button pressed.
 */
#include "shops/KXGroupProtocolViewController.h"

#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "kit/AppShell.h"
#include "kit/KXActiveWebViewController.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/ScreenRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"

namespace {
// The flower shop's home, opened by its registered name (its feature sits beside this one).
constexpr const char* kFlowerMainScreen = "KXFlowerMainViewController";
}  // namespace

KXGroupProtocolViewController::~KXGroupProtocolViewController() {
    // The request may never have been made, as it is created only once the view has loaded.
    if (getProtocolReq) getProtocolReq->cancel();
}

// Builds a redirect address that carries the member's id and the site to land on. The landing
// address is itself a query value, so it is escaped whole; otherwise its own punctuation could be
// read as part of the outer address. An empty id leaves "&sid=" with nothing after it.
std::string KXGroupProtocolViewController::groupBuyAddress(const std::string& userId) {
    auto& settings = fnd::Settings::shared();
    return "http://" + settings.text("groupBuyAffiliateHost") +
           "/url/visit/?a=1&key=" + settings.text("groupBuyAffiliateKey") +
           "&sid=" + fnd::url::escapeComponent(userId) +
           "&url=" + fnd::url::escapeComponent("http://" + settings.text("groupBuyMobileSiteHost"));
}

void KXGroupProtocolViewController::loadView() {
    auto screen = MainScreen::bounds();
    double W = screen.width(), H = screen.height();
    auto v = ui::View::create(gfx::Rect{0, 0, W, H - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    contentView = ui::TextView::create(gfx::Rect{10, 20, v->bounds().width() - 20, v->bounds().height() - 60});
    contentView->editable = false;
    // Scales with the screen width: 15 points at 320, about 17.6 at 375. The button's height
    // follows the same rule from 35.
    contentView->font = gfx::Font::system(W / 320 * 15);
    contentView->textColor = gfx::Color::whiteLevel(0.1);
    v->addSubview(contentView);
    doneBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    doneBtn->setFrame({30, H - 115, W - 60, W / 320 * 35});
    doneBtn->setBackgroundImageForState(kitImage("meituan_btn").stretchable(20, 20), ui::ControlStateBit::Normal);
    doneBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    doneBtn->setFont(gfx::Font::boldSystem(18));
    doneBtn->testId = "group-notice-button";
    // The controller owns the button and the button owns this handler, so a strong reference here
    // would keep all of them alive for good.
    auto weak = weakSelf<KXGroupProtocolViewController>();
    doneBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->done();
    });
    v->addSubview(doneBtn);
}

void KXGroupProtocolViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("温馨提示");
    pageName = "PageKXGroupProtocolViewController";
    updateButtonTitle();
    // A sign-in presented from this page ends over it: the button follows at once.
    auto weak = weakSelf<KXGroupProtocolViewController>();
    fnd::NotificationCenter::defaultCenter().addObserver(self(), kLoginSuccNotification,
                                                         [weak](const fnd::Notification&) {
                                                             if (auto self = weak.lock()) self->updateButtonTitle();
                                                         });
    getProtocolDetail();
}

void KXGroupProtocolViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // Covers a sign-in state that changed while another screen was in front, before the button is
    // seen again.
    updateButtonTitle();
}

void KXGroupProtocolViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    if (getProtocolReq) getProtocolReq->cancel();
}

// Type 3 is open to everyone; any other type depends on the stored sign-in flag.
bool KXGroupProtocolViewController::needsSignIn() const {
    return type != 3 && !fnd::UserDefaults::standard().boolean(kIsLogin);
}

void KXGroupProtocolViewController::updateButtonTitle() {
    // The button exists only after loadView, so a call before that does nothing.
    if (doneBtn) doneBtn->setTitleForState(needsSignIn() ? "登录" : "同意", ui::ControlStateBit::Normal);
}

void KXGroupProtocolViewController::getProtocolDetail() {
    getProtocolReq = KXGetProtocolReq::create();
    // The key sent here and the reply field read below form a pair for each type; a new type needs
    // both. With any other type no key is set and the text stays absent.
    if (type == 6) getProtocolReq->copywriting_key = "meituan_tips";
    if (type == 3) getProtocolReq->copywriting_key = "flower_tips";
    auto weak = weakSelf<KXGroupProtocolViewController>();
    getProtocolReq->sendReuqest([weak](const RequestResult& result, const std::optional<fnd::Error>& error) {
        auto self = weak.lock();
        // The reply may come after the page is gone, in which case it is dropped.
        if (!self) return;
        std::optional<std::string> text;
        if (auto reply = result.as<KXGetProtocolResp>()) {
            if (self->type == 6) text = reply->meituan_tips;
            if (self->type == 3) text = reply->flower_tips;
        }
        self->updateviewWithContent(text, error);
    });
}

void KXGroupProtocolViewController::updateviewWithContent(const std::optional<std::string>& content,
                                                          const std::optional<fnd::Error>& error) {
    // On failure the text view keeps what it had. A reply without the expected text is not an
    // error and empties it.
    if (error) return;
    contentView->setText(content.value_or(""));
}

void KXGroupProtocolViewController::done() {
    // Refreshes the title first, so the button matches the state that the next check acts on.
    updateButtonTitle();
    if (needsSignIn()) {
        AppShell::shared().loadLoginView();
        // The press ends here. After signing in, the member must press again, now under the title
        // "同意", to go on.
        return;
    }
    auto nav = navigationController();
    if (type == 6) {
        auto user = KXUserInfo::getUserInfo();
        auto web = KXActiveWebViewController::create();
        web->setTitle("团购");
        // With no stored user or no id the page still opens, with an empty id in its address.
        web->linkUrl = groupBuyAddress(user && user->userId ? *user->userId : std::string());
        if (nav) nav->pushViewController(web, true);
    } else if (type == 3) {
        // Created by name, so this code needs no header of the flower feature. The result is
        // tested before the push, and nothing opens if no screen was made.
        auto flowers = ScreenRegistry::shared().make(kFlowerMainScreen);
        if (flowers && nav) nav->pushViewController(flowers, true);
    }
}
