/*
 * Ties a phone number to a third-party account. Three strings, mobilePhone, validateCode and
 * inviteCode, are the state of the form: the text fields write to them when editing ends, and the
 * cells are refilled from them. The 验证 button starts a code request and a registration check side
 * by side, and the check's answer decides whether the invite code row appears. The 开始 button tests
 * the strings, sends the binding and passes the member it gets to the session start. Service
 * callbacks hold the controller weakly, so an answer that comes after it is gone does nothing.
 */
#include "account/KXThirdpartyRegisterViewController.h"

#include "account/KXHomeLoginV2Cell.h"
#include "account/KXLoginV2CodeCell.h"
#include "account/KXLoginV2TextCell.h"
#include "account/KXUserService.h"
#include "account/LoginV2Widgets.h"
#include "account/MembershipForm.h"
#include "account/SessionExit.h"
#include "core/KXUserInfo.h"
#include "core/StringValidation.h"
#include "kit/MainScreen.h"
#include "kit/widgets/UITextFieldEx.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"

namespace {

void bindingAlert(const std::string& message) {
    ui::AlertView::createWith("提示", message, {}, std::string("确定"))->show();
}

}  // namespace

KXThirdpartyRegisterViewController::KXThirdpartyRegisterViewController() {
    userService = KXUserService::create();
    userService->showsLoading = true;
}

KXThirdpartyRegisterViewController::~KXThirdpartyRegisterViewController() {
    // Ends a code request or binding still in flight. KXUserService::cancel leaves the
    // registration check alone; that one is cancelled by the service's own destructor.
    if (userService) userService->cancel();
}

void KXThirdpartyRegisterViewController::loadView() {
    gfx::Rect screen = MainScreen::bounds();
    double w = screen.width();
    auto root = ui::View::create(gfx::Rect{0, 0, w, screen.height() - 64});
    root->setBackgroundColor(gfx::Color::whiteLevel(0.91));
    setView(root);
    tableView = LoginV2Table(root->bounds());
    tableView->setTableHeaderView(ui::View::create(gfx::Rect{0, 0, w, 10}));
    root->addSubview(tableView);
    auto footer = ui::View::create(gfx::Rect{0, 0, w, 65});
    // Equal side margins: at a width of 320 the button is 272 wide, from 24 to 296. Its lower edge
    // is at 15 + 44 = 59, inside the 65-point footer.
    auto start = LoginV2Button("开始", {24, 15, w - 48, 44});
    start->testId = "bind-start";
    footer->addSubview(start);
    tableView->setTableFooterView(footer);
}

void KXThirdpartyRegisterViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    // Busy while the code request or the binding runs, however it ends.
    userService->busyChanged = [weak = weakSelf<KXThirdpartyRegisterViewController>()](bool busy) {
        // isLoading is the gate that both button actions test. The controller owns the service and
        // the service holds this function, so a strong capture would be a cycle.
        if (auto self = weak.lock()) self->isLoading = busy;
    };
    setTitle("绑定手机号码");
    auto weak = weakSelf<KXThirdpartyRegisterViewController>();
    // loadView keeps no field for the button, so it is found by type; a second button put in the
    // footer would trigger nextAction too.
    for (auto& sub : tableView->tableFooterView()->subviews())
        if (auto button = std::dynamic_pointer_cast<ui::Button>(sub))
            button->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
                if (auto self = weak.lock()) self->nextAction();
            });
    tableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self<KXThirdpartyRegisterViewController>()));
    tableView->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self<KXThirdpartyRegisterViewController>()));
}

void KXThirdpartyRegisterViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, animated);
}

// Looks up row 0 through the table. The result is null before loadView or when the table returns
// no code cell, so callers must test it.
std::shared_ptr<KXLoginV2CodeCell> KXThirdpartyRegisterViewController::codeCell() const {
    if (!tableView) return nullptr;
    return std::dynamic_pointer_cast<KXLoginV2CodeCell>(tableView->cellForRowAtIndexPath(ui::IndexPath::make(0, 0)));
}

void KXThirdpartyRegisterViewController::startTimming() {
    if (auto cell = codeCell()) cell->startTiming();
}

void KXThirdpartyRegisterViewController::validateCodeAction() {
    // Has to come first: ending the edit makes the focused field store its text in mobilePhone,
    // which is tested below.
    view()->endEditing(true);
    if (isLoading) return;
    if (!checkPhoneNumberValid(mobilePhone)) return bindingAlert("请输入正确的手机号码");
    auto weak = weakSelf<KXThirdpartyRegisterViewController>();
    userService->getThirdpartyCheckCodeWithPhoneCallback(mobilePhone,
                                                         [weak](bool sent, const std::optional<std::string>&) {
                                                             auto self = weak.lock();
                                                             if (!self) return;
                                                             if (sent) {
                                                                 // nextAction refuses to bind until this is set.
                                                                 self->didSendCode = true;
                                                                 self->startTimming();
                                                             } else {
                                                                 bindingAlert("发送手机号码失败");
                                                             }
                                                         });
    // Sent without waiting for the code answer, so the two may finish in either order. The check
    // does not raise the busy flag.
    userService->checkUserIsRegisterdCallback(mobilePhone,
                                              [weak](bool isRegistered, const std::optional<std::string>& message) {
                                                  auto self = weak.lock();
                                                  if (!self) return;
                                                  // A failed check decides nothing about the phone.
                                                  if (message) {
                                                      ui::Hud::showToast(*message);
                                                      return;
                                                  }
                                                  // A 0 brings the invite code row in, a 1 takes it
                                                  // out; the reload makes the table ask for its row
                                                  // count again.
                                                  self->registered = isRegistered ? 1 : 0;
                                                  self->tableView->reloadData();
                                              });
}

void KXThirdpartyRegisterViewController::nextAction() {
    view()->endEditing(true);
    if (isLoading) return;
    // The registration state is asked of the service for the phone as it now stands, not read from
    // registered. If 0 was answered for one number and the field now holds another, the state is
    // -1 and no invite code is demanded.
    if (auto message = AccountFormChecks::binding(didSendCode, validateCode,
                                                  userService->registeredStateForPhone(mobilePhone), inviteCode))
        return bindingAlert(*message);
    auto weak = weakSelf<KXThirdpartyRegisterViewController>();
    userService->thirdPartyRegisterWithPhoneCheckCodeInviteCodeTokenOpenidTypeCallback(
        mobilePhone, validateCode, inviteCode, thirdpartyToken, thirdpartyOpenid, thirdpartyType,
        [weak](const std::shared_ptr<KXUserInfo>& member, const std::optional<std::string>& message) {
            if (auto self = weak.lock()) self->bindingAnswered(member, message);
        });
}

void KXThirdpartyRegisterViewController::bindingAnswered(const std::shared_ptr<KXUserInfo>& member,
                                                         const std::optional<std::string>& message) {
    // A failure can come without a message, as with a status other than 200 and no error, so a
    // default text fills in.
    if (!member) return bindingAlert(message.value_or(SessionStart::kRefusedMessage));
    SessionExit::leave(userService->startSession(member), navigationController());
}

// The row picks the cell class: 0 phone, 1 code, otherwise invite code. Placeholders and actions
// are set once, on creation; text, tag and delegate are set on each call, because the cell may be
// a reused one.
std::shared_ptr<ui::TableViewCell> KXThirdpartyRegisterViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                             const ui::IndexPath& ip) {
    auto listener = std::weak_ptr<ui::TextFieldDelegate>(self<KXThirdpartyRegisterViewController>());
    std::shared_ptr<ui::TableViewCell> out;
    ui::TextField* field = nullptr;
    if (ip.row == 0) {
        auto cell = std::dynamic_pointer_cast<KXLoginV2CodeCell>(table.dequeueReusableCell("codeCell"));
        if (!cell) {
            cell = KXLoginV2CodeCell::create("codeCell");
            cell->textField->setPlaceholder("请输入手机号码");
            cell->textField->keyboardType = ui::KeyboardType::NumberPad;
            cell->codeBtn->setTitleForState(std::string("验证"), ui::ControlStateBit::Normal);
            cell->codeBtn->testId = "bind-validate";
            // Added only to a new cell. Adding it on each pass would pile up actions, and one tap
            // would then run several.
            cell->codeBtn->addAction(ui::ControlEvent::TouchUpInside,
                                     [weak = weakSelf<KXThirdpartyRegisterViewController>()](ui::Control&) {
                                         if (auto self = weak.lock()) self->validateCodeAction();
                                     });
        }
        cell->textField->setText(mobilePhone);
        // The tag is how textFieldDidEndEditing tells the fields apart, so 200, 201 and 202 must
        // stay the same in both places.
        cell->textField->tag = 200;
        field = cell->textField.get();
        out = cell;
    } else if (ip.row == 1) {
        auto cell = std::dynamic_pointer_cast<KXLoginV2TextCell>(table.dequeueReusableCell("phoneCell"));
        if (!cell) {
            cell = KXLoginV2TextCell::create("phoneCell");
            cell->textField->setPlaceholder("请输入验证码");
        }
        cell->textField->setText(validateCode);
        cell->textField->tag = 201;
        field = cell->textField.get();
        out = cell;
    } else {
        auto cell = std::dynamic_pointer_cast<KXHomeLoginV2Cell>(table.dequeueReusableCell("KXHomeLoginV2Cell"));
        if (!cell) {
            cell = KXHomeLoginV2Cell::create("KXHomeLoginV2Cell");
            cell->textField->setPlaceholder("请输入邀请码");
        }
        cell->textField->setText(inviteCode);
        cell->textField->tag = 202;
        field = cell->textField.get();
        out = cell;
    }
    field->delegate = listener;
    return out;
}

void KXThirdpartyRegisterViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

void KXThirdpartyRegisterViewController::textFieldDidBeginEditing(ui::TextField& field) {
    if (auto ex = dynamic_cast<UITextFieldEx*>(&field)) ex->setIsActive(true);
}

// Stores the finished text by tag. Text still being typed is not yet in the strings, which is why
// the button actions call endEditing before reading them.
void KXThirdpartyRegisterViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (auto ex = dynamic_cast<UITextFieldEx*>(&field)) ex->setIsActive(false);
    if (field.tag == 200) mobilePhone = field.text();
    if (field.tag == 201) validateCode = field.text();
    if (field.tag == 202) inviteCode = field.text();
}
