/*
 * Runs the sign-in form from typed phone number to started session. Field text reaches
 * mobilePhone, validateCode and inviteCode when editing ends, so the actions end editing before
 * they read them. validateAction looks the phone up and requests a code; the lookup's answer sets
 * registered, which decides whether the invitation row is shown. startAction checks the input and
 * signs in, while QQ and WeChat come back through the delegate method with a token. Successful
 * sign-ins of both kinds meet in updateLoginWithUserInfo.
 */
#include "account/KXLoginV2ViewController.h"

#include <algorithm>

#include "account/KXAccountLoginViewController.h"
#include "account/KXHomeLoginV2Cell.h"
#include "account/KXLoginV2CodeCell.h"
#include "account/KXLoginV2TextCell.h"
#include "account/KXThirdpartyRegisterViewController.h"
#include "account/KXUserService.h"
#include "account/LoginV2Widgets.h"
#include "account/MembershipForm.h"
#include "account/SessionExit.h"
#include "core/KXUserInfo.h"
#include "core/StringValidation.h"
#include "kit/MainScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/widgets/UITextFieldEx.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

// Returns a reference to a function-local static, so assigning to the result replaces the check
// for every instance. makeFooter reads it while building, so a replacement shows only once a
// footer is built again.
std::function<bool()>& KXLoginV2ViewController::weixinInstalled() {
    static std::function<bool()> check = [] { return true; };
    return check;
}

KXLoginV2ViewController::KXLoginV2ViewController() {
    leftItemType = 0;
    loginController = KXThirdPartyLoginController::create();
    userService = KXUserService::create();
    userService->showsLoading = true;
}

// The service's work is cancelled with the screen. Its callbacks also hold weak references, so one
// that arrives late does nothing.
KXLoginV2ViewController::~KXLoginV2ViewController() {
    if (userService) userService->cancel();
}

void KXLoginV2ViewController::loadView() {
    gfx::Rect screen = MainScreen::bounds();
    auto root = ui::View::create(screen);
    root->setBackgroundColor(gfx::Color::whiteLevel(0.94));
    setView(root);
    tableView = ui::TableView::create(screen, ui::TableViewStyle::Plain);
    tableView->rowHeight = 60;
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->testId = "login-form";
    root->addSubview(tableView);
}

void KXLoginV2ViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    // Busy while a code request or a sign-in runs, however it ends.
    userService->busyChanged = [weak = weakSelf<KXLoginV2ViewController>()](bool busy) {
        if (auto self = weak.lock()) self->setLoading(busy);
    };
    loginController->setDelegate(std::weak_ptr<KXThirdPartyLoginControllerDelegate>(self<KXLoginV2ViewController>()));
    double w = view()->bounds().width();
    // The header has to be in place before fitFooter, which subtracts its height. fitFooter asks
    // this object for the row count directly, so it works before the data source is attached.
    tableView->setTableHeaderView(makeHeader(w));
    fitFooter();
    tableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self<KXLoginV2ViewController>()));
    tableView->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self<KXLoginV2ViewController>()));
}

void KXLoginV2ViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, animated);
}

std::shared_ptr<ui::View> KXLoginV2ViewController::makeHeader(double w) {
    // Sizes are given for a 320-wide screen and scaled by s. At width 375 s is about 1.17, which
    // makes the header about 193 high instead of 165; the close button keeps its fixed 44 by 44.
    double s = w / 320;
    auto header = ui::View::create(gfx::Rect{0, 0, w, s * 165});
    header->setBackgroundColor(gfx::Color::clear());
    auto logo = ui::ImageView::create(gfx::Rect{0, 0, s * 102, s * 36});
    logo->setImage(gfx::imageNamed("login_logo"));
    logo->setCenter({w / 2, s * 118});
    header->addSubview(logo);
    auto close = ui::Button::createWithType(ui::ButtonType::Custom);
    close->setFrame({10, 10, 44, 44});
    close->setImageForState(gfx::imageNamed("icon_close"), ui::ControlStateBit::Normal);
    close->testId = "login-close";
    close->addAction(ui::ControlEvent::TouchUpInside, [weak = weakSelf<KXLoginV2ViewController>()](ui::Control&) {
        if (auto self = weak.lock()) self->dismissView();
    });
    header->addSubview(close);
    return header;
}

void KXLoginV2ViewController::fitFooter() {
    // The footer takes what the rows leave of the screen, so the invitation row of a new phone does not push
    // the QQ/WeChat/more buttons below it; never so short that they reach up to "开始".
    int rows = numberOfRowsInSection(*tableView, 0);
    double header = tableView->tableHeaderView() ? tableView->tableHeaderView()->bounds().height() : 0;
    // 60 repeats the table's rowHeight, so change both together. On a 320 by 568 view with its 165
    // header, two rows leave 283 and three leave 223. At height 480 three rows would leave 135, so
    // the minimum of 174 applies: 30 above the start button, 44 for it, and 100 for the entries
    // placed from the bottom.
    double h = std::max(view()->bounds().height() - 60.0 * rows - header, 30.0 + 44 + 100);
    auto now = tableView->tableFooterView();
    // An unchanged height keeps the present footer and its buttons. Otherwise a whole new footer
    // is built, which also asks again whether QQ and WeChat are there.
    if (now && now->bounds().height() == h) return;
    tableView->setTableFooterView(makeFooter(view()->bounds().width(), h));
}

std::shared_ptr<ui::View> KXLoginV2ViewController::makeFooter(double w, double h) {
    auto footer = ui::View::create(gfx::Rect{0, 0, w, h});
    footer->setBackgroundColor(gfx::Color::clear());
    auto start = LoginV2Button("开始", {24, 30, w - 48, 44});
    start->testId = "login-start";
    auto weak = weakSelf<KXLoginV2ViewController>();
    start->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->startAction();
    });
    footer->addSubview(start);

    // One entry button: its title, image name, test id and the member function a tap runs.
    struct Entry {
        const char *title, *image, *id;
        void (KXLoginV2ViewController::*action)();
    };
    std::vector<Entry> entries;
    if (sdk::QQService::shared().isQQInstalled())
        entries.push_back({"QQ登录", "icon_qq_login", "login-qq", &KXLoginV2ViewController::qqLoginAction});
    if (weixinInstalled()())
        entries.push_back({"微信登录", "icon_weixin_login", "login-weixin", &KXLoginV2ViewController::wxLoginAction});
    entries.push_back({"更多", "icon_more_login", "login-more", &KXLoginV2ViewController::moreAction});
    // Centres the entries as a group, 68 each. At width 320 three entries start at 58, 126 and
    // 194, while a lone \"更多\" starts at 126.
    double x = (w - 68.0 * static_cast<double>(entries.size())) / 2;
    for (const auto& e : entries) {
        // Image above title, gap 13.
        auto button = ui::Button::createWithType(ui::ButtonType::Custom);
        button->setFrame({x, h - 100, 68, 90});
        button->testId = e.id;
        gfx::Image image = gfx::imageNamed(e.image);
        // A missing image still reserves 44 by 44, so the title keeps its place: the icon then
        // sits at x 12 and the title at y 67, ending at 83 within the 90-high button.
        gfx::Size is = image.isNull() ? gfx::Size{44, 44} : image.size();
        auto icon = ui::ImageView::create(gfx::Rect{(68 - is.width) / 2, 10, is.width, is.height});
        icon->setImage(image);
        // The icon and the title below take no touches themselves, so a tap on either reaches the
        // button.
        icon->userInteractionEnabled = false;
        button->addSubview(icon);
        auto label = ui::Label::create(gfx::Rect{0, 10 + is.height + 13, 68, 16});
        label->setText(e.title);
        label->setFont(gfx::Font::system(13));
        label->setTextColor(gfx::Color::whiteLevel(0.63));
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->userInteractionEnabled = false;
        button->addSubview(label);
        // Copied out because entries is gone once this method returns, while the button's action
        // lives on.
        auto action = e.action;
        button->addAction(ui::ControlEvent::TouchUpInside, [weak, action](ui::Control&) {
            if (auto self = weak.lock()) ((*self).*action)();
        });
        footer->addSubview(button);
        x += 68;
    }
    return footer;
}

// Closes only a navigation controller that was itself presented; anywhere else the close button
// does nothing.
void KXLoginV2ViewController::dismissView() {
    auto nav = navigationController();
    if (nav && nav->presentingViewController()) nav->dismissViewController(true);
}

void KXLoginV2ViewController::setLoading(bool loading) { isLoading = loading; }

void KXLoginV2ViewController::alertMessage(const std::string& text) { ui::Hud::showToast(text); }

// Can be null, either before loadView or when the table gives back no such cell for the first row.
// startTimming then starts no timer.
std::shared_ptr<KXLoginV2CodeCell> KXLoginV2ViewController::codeCell() const {
    if (!tableView) return nullptr;
    return std::dynamic_pointer_cast<KXLoginV2CodeCell>(tableView->cellForRowAtIndexPath(ui::IndexPath::make(0, 0)));
}

void KXLoginV2ViewController::startTimming() {
    if (auto cell = codeCell()) cell->startTiming();
}

void KXLoginV2ViewController::validateAction() {
    // Ending editing makes textFieldDidEndEditing store the phone being typed. Without it the
    // check below would read the number as it was before this edit.
    view()->endEditing(true);
    if (isLoading) return;
    if (!checkPhoneNumberValid(mobilePhone)) {
        auto alert = ui::AlertView::createWith("提示", "请输入正确的手机号码", {}, std::string("确定"));
        alert->show();
        return;
    }
    auto weak = weakSelf<KXLoginV2ViewController>();
    // The lookup and the code request below are both issued here, and neither waits for the
    // other's result. A code is therefore requested whether the phone turns out to be registered
    // or new.
    userService->checkUserIsRegisterdCallback(mobilePhone,
                                              [weak](bool isRegistered, const std::optional<std::string>& message) {
                                                  auto self = weak.lock();
                                                  if (!self) return;
                                                  // A failed check decides nothing: registered stays as it was.
                                                  if (message) {
                                                      self->alertMessage(*message);
                                                      return;
                                                  }
                                                  self->registered = isRegistered ? 1 : 0;
                                                  // registered must be set first, since both the
                                                  // reload and fitFooter take the row count from it.
                                                  // The reload refills the fields from the stored
                                                  // strings, so what was entered stays; the footer
                                                  // then shrinks or grows by the 60 of the invitation
                                                  // row.
                                                  self->tableView->reloadData();
                                                  self->fitFooter();
                                              });
    didSendCode = true;
    userService->getExuserCodeWithPhoneCallback(mobilePhone,
                                                [weak](bool sent, const std::optional<std::string>& message) {
                                                    auto self = weak.lock();
                                                    if (!self) return;
                                                    if (sent)
                                                        self->startTimming();
                                                    else if (fnd::hasLength(message))
                                                        self->alertMessage(*message);
                                                });
}

void KXLoginV2ViewController::startAction() {
    // As in validateAction, this stores the field still being edited before anything is read.
    view()->endEditing(true);
    if (isLoading) return;
    // The check of this phone decides; a check of another phone (edited since) counts as none.
    int64_t flag = userService->registeredStateForPhone(mobilePhone);
    // A returned message stops the sign-in and is shown; no message means the input may be sent.
    // The check sees a missing invitation code as an empty string.
    if (auto message =
            AccountFormChecks::quickSignIn(mobilePhone, didSendCode, validateCode, flag, inviteCode.value_or("")))
        return alertMessage(*message);
    auto weak = weakSelf<KXLoginV2ViewController>();
    // Here inviteCode goes out as the optional itself, so a code that was never entered stays
    // distinct from an empty one. Once the invitation field has been edited and left, even blank,
    // it is an empty string.
    userService->exuserLoginWithPhoneCheckCodeInvitationCodeLoginFlagCallback(
        mobilePhone, validateCode, inviteCode, flag,
        [weak](const std::shared_ptr<KXUserInfo>& member, const std::optional<std::string>& message) {
            auto self = weak.lock();
            if (!self) return;
            // A member object is what marks success. Without one the service's message is shown,
            // or the general refusal text if there is none.
            if (member)
                self->updateLoginWithUserInfo(member, self->userService->isNewMember(*member));
            else
                self->alertMessage(message.value_or(SessionStart::kRefusedMessage));
        });
}

// Turns the member into a session first, then hands the outcome and the navigation controller to
// SessionExit, which needs that outcome. A null member is passed on with no points instead of
// being dereferenced.
void KXLoginV2ViewController::updateLoginWithUserInfo(const std::shared_ptr<KXUserInfo>& member, bool newMember) {
    auto outcome = SessionStart::start(member, newMember, member ? member->points : std::nullopt);
    SessionExit::leave(outcome, navigationController());
}

void KXLoginV2ViewController::qqLoginAction() { loginController->loginWithTencent(); }

void KXLoginV2ViewController::wxLoginAction() { loginController->loginWithWeixin(); }

// The three titles match cases 0, 1 and 2 of actionSheetClickedButtonAtIndex by position, so
// reordering or inserting one means changing the switch too.
void KXLoginV2ViewController::moreAction() {
    auto sheet = ui::ActionSheet::createWith(
        "", std::weak_ptr<ui::ActionSheetDelegate>(self<KXLoginV2ViewController>()), std::string("取消"), std::nullopt,
        {"帐号登录", "已有会员卡激活", "没有会员卡购买"});
    sheet->showInView(view());
}

void KXLoginV2ViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    // Checked before the switch because the sheet itself decides which index its cancel button
    // has.
    if (index == sheet.cancelButtonIndex) return;
    auto nav = navigationController();
    if (!nav) return;
    std::shared_ptr<ui::ViewController> next;
    switch (index) {
        case 0:
            next = KXAccountLoginViewController::create();
            break;
        case 1:
            next = ScreenRegistry::shared().make(screens::kActivateV2);
            break;
        case 2:
            next = ScreenRegistry::shared().make(screens::kOnlineBuyCardFirstStep);
            break;
        default:
            return;
    }
    // Nothing is pushed if no screen was made, so the sign-in form simply stays.
    if (next) nav->pushViewController(next, true);
}

void KXLoginV2ViewController::didGetThirdLoginTokenOpenIdLoginType(const std::string& accessToken,
                                                                   const std::string& openId,
                                                                   const std::string& loginType) {
    auto weak = weakSelf<KXLoginV2ViewController>();
    userService->thirdpartyLoginOpenidTypeCallback(
        accessToken, openId, loginType,
        [weak, accessToken, openId, loginType](int result, const std::shared_ptr<KXUserInfo>& member,
                                               const std::optional<std::string>& message) {
            auto self = weak.lock();
            if (!self) return;
            // -1 opens the binding screen with the token details, so the account can be tied to a
            // member there. 1 is a refusal with a message, and other results sign the member in.
            if (result == -1) {
                auto bind = KXThirdpartyRegisterViewController::create();
                bind->thirdpartyType = loginType;
                bind->thirdpartyOpenid = openId;
                bind->thirdpartyToken = accessToken;
                if (auto nav = self->navigationController()) nav->pushViewController(bind, true);
            } else if (result == 1) {
                self->alertMessage(message.value_or(SessionStart::kRefusedMessage));
            } else {
                // An account already bound to a member: no check of this sign-in says it is new.
                self->updateLoginWithUserInfo(member, false);
            }
        });
}

// Only 0, a phone known to be new, adds the invitation row; 1 and -1 both give two rows. fitFooter
// calls this as well, so the table and the footer agree on the count.
int KXLoginV2ViewController::numberOfRowsInSection(ui::TableView&, int) { return registered == 0 ? 3 : 2; }

// Rows are phone, code and invitation, each with its own reuse identifier because each dequeued
// cell is cast to its own class. Text, delegate and tag are set on every call, so a reused cell
// matches the stored values; placeholders are set once at creation.
std::shared_ptr<ui::TableViewCell> KXLoginV2ViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& ip) {
    auto listener = std::weak_ptr<ui::TextFieldDelegate>(self<KXLoginV2ViewController>());
    if (ip.row == 0) {
        auto cell = std::dynamic_pointer_cast<KXLoginV2CodeCell>(table.dequeueReusableCell("codeCell"));
        if (!cell) {
            cell = KXLoginV2CodeCell::create("codeCell");
            cell->textField->setPlaceholder("请输入手机号码");
            cell->codeBtn->setTitleForState(std::string("验证"), ui::ControlStateBit::Normal);
            cell->codeBtn->testId = "login-validate";
            // Added only when the cell is created. Adding it on each reuse would stack up actions,
            // and one tap would run validateAction several times.
            cell->codeBtn->addAction(ui::ControlEvent::TouchUpInside,
                                     [weak = weakSelf<KXLoginV2ViewController>()](ui::Control&) {
                                         if (auto self = weak.lock()) self->validateAction();
                                     });
        }
        cell->textField->keyboardType = ui::KeyboardType::NumberPad;
        cell->textField->setText(mobilePhone);
        cell->textField->delegate = listener;
        // The tag is how the editing callbacks tell the three fields apart, and so which string
        // receives the text.
        cell->textField->tag = kPhoneTag;
        return cell;
    }
    if (ip.row == 1) {
        // Despite its identifier, this row holds the SMS code; the phone number is in the
        // \"codeCell\" row above.
        auto cell = std::dynamic_pointer_cast<KXLoginV2TextCell>(table.dequeueReusableCell("phoneCell"));
        if (!cell) {
            cell = KXLoginV2TextCell::create("phoneCell");
            cell->textField->setPlaceholder("请输入验证码");
            cell->textField->keyboardType = ui::KeyboardType::NumberPad;
        }
        cell->textField->setText(validateCode);
        cell->textField->delegate = listener;
        cell->textField->tag = kCodeTag;
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXHomeLoginV2Cell>(table.dequeueReusableCell("KXHomeLoginV2Cell"));
    if (!cell) {
        cell = KXHomeLoginV2Cell::create("KXHomeLoginV2Cell");
        cell->textField->setPlaceholder("请输入邀请码");
        cell->textField->keyboardType = ui::KeyboardType::NumberPad;
    }
    cell->textField->setText(inviteCode.value_or(""));
    cell->textField->delegate = listener;
    cell->textField->tag = kInviteTag;
    return cell;
}

// Dragging the form closes the keyboard, and ending the edit also stores the text typed so far.
void KXLoginV2ViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

void KXLoginV2ViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // The active look exists only on UITextFieldEx; a field of another type skips this step and
    // still gets the scrolling below.
    if (auto ex = dynamic_cast<UITextFieldEx*>(&field)) ex->setIsActive(true);
    // On screens up to 568 high the lower two fields are scrolled up. With the 165 header, the
    // code row moves from y 225 to 125 and the invitation row from 285 to 155. The phone field
    // causes no scrolling.
    if (MainScreen::bounds().height() <= 568) {
        if (field.tag == kInviteTag) tableView->setContentOffsetAnimated({0, 130}, true);
        if (field.tag == kCodeTag) tableView->setContentOffsetAnimated({0, 100}, true);
    }
}

// This class writes the three strings nowhere else. Text still being typed is therefore invisible
// to validateAction and startAction until they end editing.
void KXLoginV2ViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (auto ex = dynamic_cast<UITextFieldEx*>(&field)) ex->setIsActive(false);
    switch (field.tag) {
        case kPhoneTag:
            mobilePhone = field.text();
            break;
        case kCodeTag:
            validateCode = field.text();
            break;
        case kInviteTag:
            inviteCode = field.text();
            break;
        default:
            break;
    }
}
