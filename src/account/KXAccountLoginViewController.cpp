/*
 * Shows a two-row form for the account name and the password and signs the member in. Text reaches
 * phone and password when a field ends editing, so goLogin() ends editing before it checks and
 * sends them. The reply goes to finish(), which starts the session and leaves, offers activation,
 * or shows the reply's message. isLoading, set by the busy callback, keeps a second sign-in from
 * starting meanwhile.
 */
#include "account/KXAccountLoginViewController.h"

#include "HttpKit/Login/KXLoginRequest.h"
#include "account/KXForgetViewController.h"
#include "account/KXLoginV2TextCell.h"
#include "account/LoginV2Widgets.h"
#include "account/MembershipForm.h"
#include "account/SessionExit.h"
#include "account/SessionStart.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/BusyRequest.h"
#include "kit/widgets/UITextFieldEx.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

namespace {

void accountLoginAlert(const std::string& message) {
    ui::AlertView::createWith("提示", message, {}, std::string("确定"))->show();
}

}  // namespace

KXAccountLoginViewController::~KXAccountLoginViewController() {
    // The reply callbacks capture this, so a sign-in still running is cancelled together with the
    // screen.
    if (loginRequset) loginRequset->cancel();
}

void KXAccountLoginViewController::loadView() {
    gfx::Rect screen = MainScreen::bounds();
    auto root = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    root->setBackgroundColor(gfx::Color::whiteLevel(0.91));
    setView(root);
    tableView = LoginV2Table(root->bounds());
    tableView->setTableHeaderView(ui::View::create(gfx::Rect{0, 0, screen.width(), 10}));
    root->addSubview(tableView);

    double w = screen.width();
    auto footer = ui::View::create(gfx::Rect{0, 0, w, 110});
    auto login = LoginV2Button("登录", {24, 15, w - 48, 44});
    // viewDidLoad() tells the two footer buttons apart by this id alone; without it a tap here
    // would run forgetPassAction().
    login->testId = "account-login";
    auto forget = ui::Button::createWithType(ui::ButtonType::Custom);
    forget->setFrame({20, 65, 54, 44});
    forget->setTitleForState(std::string("忘记密码"), ui::ControlStateBit::Normal);
    forget->setTitleColorForState(gfx::Color::gray(), ui::ControlStateBit::Normal);
    forget->setFont(gfx::Font::system(12));
    footer->addSubview(login);
    footer->addSubview(forget);
    tableView->setTableFooterView(footer);
}

void KXAccountLoginViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("登录");
    // Prefills the name from the number kept in the user defaults, or leaves it empty when none is
    // stored.
    phone = fnd::UserDefaults::standard().string(kPhoneNumber).value_or("");
    isLoading = false;
    // The buttons belong to the view this controller holds, so a strong capture in their actions
    // would keep the controller alive in a cycle.
    auto weak = weakSelf<KXAccountLoginViewController>();
    auto footer = tableView->tableFooterView();
    for (auto& sub : footer->subviews()) {
        auto button = std::dynamic_pointer_cast<ui::Button>(sub);
        if (!button) continue;
        bool isLogin = button->testId == "account-login";
        button->addAction(ui::ControlEvent::TouchUpInside, [weak, isLogin](ui::Control&) {
            auto self = weak.lock();
            if (!self) return;
            if (isLogin)
                self->loginAction();
            else
                self->forgetPassAction();
        });
    }
    // Connected after phone is filled, so the rows built from here on already show it.
    tableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self<KXAccountLoginViewController>()));
    tableView->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self<KXAccountLoginViewController>()));
}

void KXAccountLoginViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // Repeated at each appearance, so the bar comes back even if another screen has hidden it.
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, animated);
}

void KXAccountLoginViewController::loginAction() { goLogin(); }

void KXAccountLoginViewController::forgetPassAction() {
    auto nav = navigationController();
    if (!nav) return;
    nav->pushViewController(KXForgetViewController::create(), true);
}

void KXAccountLoginViewController::goLogin() {
    // Ending editing makes textFieldDidEndEditing() copy the field still being typed in. Without
    // it, a password typed just before the tap would be checked and sent in its earlier form.
    view()->endEditing(true);
    if (isLoading) return;
    if (auto message = AccountFormChecks::passwordSignIn(phone, password)) return accountLoginAlert(*message);
    // One request object serves repeated attempts, so both values are written anew each time.
    if (!loginRequset) loginRequset = KXLoginRequest::create();
    loginRequset->loginName = phone;
    loginRequset->password = password;
    sendBusy(
        loginRequset, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& r, const std::optional<fnd::Error>&) {
            auto reply = r.as<KXLoginResponse>();
            // Status and message come from the general response, so they are available even when
            // the reply is no KXLoginResponse. Without a response the status is 0, which finish()
            // treats as neither success nor an inactive card.
            int64_t status = r.response ? r.response->status : 0;
            std::string message = r.response ? r.response->suggestMsg.value_or("") : "";
            finish(loginRequset, status, reply ? reply->userInfo : nullptr, message);
        });
}

void KXAccountLoginViewController::finish(const std::shared_ptr<KXLoginRequest>&, int64_t status,
                                          const std::shared_ptr<KXUserInfo>& member, const std::string& message) {
    if (status == 200) {
        // Password sign-in never opens the gift page.
        auto outcome = SessionStart::start(member, false, std::nullopt);
        SessionExit::leave(outcome, navigationController());
        return;
    }
    // This status means a card that is not yet activated, as the alert says. The alert offers
    // activation in place of the reply's own message.
    if (status == -90010) {
        auto alert = ui::AlertView::createWith(
            "提示", "该卡暂未激活,您可以立刻激活",
            std::weak_ptr<ui::AlertViewDelegate>(self<KXAccountLoginViewController>()), std::string("取消"), {"激活"});
        // The click handler acts only on this tag, so it has to be set before the alert is shown.
        alert->tag = kActivateAlertTag;
        alert->show();
        return;
    }
    accountLoginAlert(message);
}

void KXAccountLoginViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) {
    // The alert has one button besides cancel, so ruling out cancel is enough to know that
    // activation was chosen.
    if (alert.tag != kActivateAlertTag || index == alert.cancelButtonIndex) return;
    auto nav = navigationController();
    if (!nav) return;
    // When the registry yields no screen under this name, nothing is pushed and the form stays.
    if (auto activation = ScreenRegistry::shared().make(screens::kActivateV2))
        nav->pushViewController(activation, true);
}

std::shared_ptr<ui::TableViewCell> KXAccountLoginViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& ip) {
    // Both rows share one reuse id, so a cell can come back with the other row's settings. Each
    // branch below therefore sets all five properties, secureTextEntry included; leaving one out
    // could show a password in clear.
    auto cell = std::dynamic_pointer_cast<KXLoginV2TextCell>(table.dequeueReusableCell("phoneCell"));
    if (!cell) {
        cell = KXLoginV2TextCell::create("phoneCell");
        // Set once when the cell is made; a reused cell keeps its delegate.
        cell->textField->delegate = std::weak_ptr<ui::TextFieldDelegate>(self<KXAccountLoginViewController>());
    }
    auto& field = *cell->textField;
    if (ip.row == 0) {
        field.setPlaceholder("请输入手机号码或卡号");
        field.setText(phone);
        field.returnKeyType = ui::ReturnKeyType::Next;
        field.secureTextEntry = false;
        field.tag = kNameTag;
    } else {
        field.setPlaceholder("密码");
        field.setText(password);
        field.returnKeyType = ui::ReturnKeyType::Done;
        field.secureTextEntry = true;
        field.tag = kPasswordTag;
    }
    return cell;
}

void KXAccountLoginViewController::textFieldDidBeginEditing(ui::TextField& field) {
    if (auto ex = dynamic_cast<UITextFieldEx*>(&field)) ex->setIsActive(true);
}

void KXAccountLoginViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (auto ex = dynamic_cast<UITextFieldEx*>(&field)) ex->setIsActive(false);
    // The tag decides which value the text belongs to. The copies also let a row that is built
    // again show what was typed.
    if (field.tag == kNameTag) phone = field.text();
    if (field.tag == kPasswordTag) password = field.text();
}

bool KXAccountLoginViewController::textFieldShouldReturn(ui::TextField& field) {
    if (field.tag == kNameTag) {
        // The password field is found by its tag among the views present; if its row has no cell
        // at the moment, the focus simply does not move.
        if (auto next = std::dynamic_pointer_cast<ui::TextField>(view()->viewWithTag(kPasswordTag)))
            next->becomeFirstResponder();
    } else {
        // Done on the password row takes the same path as the login button, with the same checks.
        goLogin();
    }
    return true;
}
