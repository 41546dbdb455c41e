/*
 * Builds the two-field form that registers a member's real name and ID number, and submits it.
 * Typed text reaches realname and idNum when a field ends editing, and toConfirm reads those
 * members, not the fields, so editing has to end before the check. A valid pair goes out through
 * confirmReq, with isLoading holding back a second tap. On success a toast is shown, then the
 * screen pops and the delegate is asked to refresh the user info; other outcomes leave the form in
 * place with its values.
 */
#include "account/KXRealnameConfirmViewController.h"

#include "HttpKit/User/KXRealNameConfirmReq.h"
#include "account/KXLoginV2InputCell.h"
#include "account/KXRealnameProtocolViewController.h"
#include "account/MembershipForm.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

// The tags tell textFieldDidEndEditing which member a field belongs to, since the delegate
// receives only the field itself.
constexpr int kRealNameTag = 101, kIdNumberTag = 102;

}  // namespace

KXRealnameConfirmViewController::~KXRealnameConfirmViewController() {
    if (confirmReq) confirmReq->cancel();
}

void KXRealnameConfirmViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("实名登记");
    auto root = view();
    root->setBackgroundColor(gfx::Color{0.96, 0.96, 0.96, 1});
    // Sizes multiplied by s are laid out for a 320-wide screen: at width 375, s is 1.171875, so a
    // 48-high row becomes 56.25 and the two-row table 112.5.
    double w = MainScreen::bounds().width(), s = w / 320;
    auto weak = weakSelf<KXRealnameConfirmViewController>();

    tableview = ui::TableView::create(gfx::Rect{0, 10, w, s * 96}, ui::TableViewStyle::Plain);
    tableview->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableview->sectionHeaderHeight = 10;
    tableview->sectionFooterHeight = 10;
    tableview->rowHeight = s * 48;
    tableview->registerCell("input", [] { return KXLoginV2InputCell::create("input"); });
    tableview->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self<KXRealnameConfirmViewController>()));
    tableview->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self<KXRealnameConfirmViewController>()));
    root->addSubview(tableview);

    checkbox = ui::Button::createWithType(ui::ButtonType::Custom);
    checkbox->setFrame({5, s * 110, 200, 30});
    checkbox->setImageForState(gfx::imageNamed("infoofmine_checkBox2"), ui::ControlStateBit::Normal);
    gfx::AttributedString agreement("我已阅读并同意用户协议");
    gfx::TextAttributes link;
    link.color = gfx::Color::rgb255(255, 0, 0);
    link.underline = true;
    // The range counts characters, not bytes: seven precede the link, so start 7 with length 4
    // covers indexes 7 to 10, the end of the sentence. A change to the wording has to move these
    // numbers too.
    agreement.addAttributes(7, 4, link);  // "用户协议"
    checkbox->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    checkbox->setAttributedTitleForState(agreement, ui::ControlStateBit::Normal);
    checkbox->setFont(gfx::Font::system(s * 13));
    checkbox->titleEdgeInsets = gfx::EdgeInsets{0, 15, 0, 0};
    checkbox->setSelected(true);
    checkbox->testId = "realname-agreement";
    checkbox->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->jumpToProtocol();
    });
    root->addSubview(checkbox);

    confirmBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    confirmBtn->setFrame({s * 20, checkbox->frame().maxY() + s * 10, s * 280, 40});
    confirmBtn->setBackgroundImageForState(gfx::imageNamed("myinfo_saveBtn").stretchable(5, 10),
                                           ui::ControlStateBit::Normal);
    confirmBtn->setTitleForState(std::string("确   定"), ui::ControlStateBit::Normal);
    confirmBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    confirmBtn->setFont(gfx::Font::system(s * 14));
    confirmBtn->testId = "realname-confirm";
    confirmBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->toConfirm();
    });
    root->addSubview(confirmBtn);
}

std::shared_ptr<ui::TableViewCell> KXRealnameConfirmViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXLoginV2InputCell>(table.dequeueReusableCell("input"));
    cell->textLabel()->setText(ip.row == 0 ? "真实姓名" : "身份证号码");
    // Cells are reused, so tag, test id, text and delegate are all set anew on each call; the text
    // comes from the stored members, which lets a redrawn row show what was entered before.
    cell->textField->tag = ip.row == 0 ? kRealNameTag : kIdNumberTag;
    cell->textField->testId = ip.row == 0 ? "realname-name" : "realname-id";
    cell->textField->setText(ip.row == 0 ? realname : idNum);
    cell->textField->delegate = std::weak_ptr<ui::TextFieldDelegate>(self<KXRealnameConfirmViewController>());
    return cell;
}

void KXRealnameConfirmViewController::jumpToProtocol() {
    // The box stays selected: it does not gate the registration.
    checkbox->setSelected(true);
    // This screen does not listen to the agreement: the box is selected already.
    auto terms = KXRealnameProtocolViewController::create();
    // Replaces the title "保险条款" that the protocol screen's constructor sets.
    terms->setTitle("用户协议");
    if (auto nav = navigationController()) nav->pushViewController(terms, true);
}

void KXRealnameConfirmViewController::didAgreeInsurance() {
    agreeInsurance = true;
    checkbox->setSelected(true);
}

void KXRealnameConfirmViewController::toConfirm() {
    // Ending the edit makes the focused field report through textFieldDidEndEditing, which stores
    // its text. Without this, a value still being typed would be missing from the check and the
    // request.
    view()->endEditing(true);
    if (isLoading) return;
    if (auto message = AccountFormChecks::realName(realname, idNum)) {
        ui::AlertView::createWith("提示", *message, {}, std::string("确定"))->show();
        return;
    }
    // One request object serves every attempt, so both values are written again before each send.
    if (!confirmReq) confirmReq = KXRealNameConfirmReq::create();
    confirmReq->realName = realname;
    confirmReq->certificateNumber = idNum;
    sendBusy(
        confirmReq, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& r, const std::optional<fnd::Error>&) {
            // No response at all counts as a network failure; with one, 200 is success and other
            // statuses show the server's suggestMsg, or empty text if it is absent.
            if (!r.response) {
                ui::Hud::showToast("网络出现问题,请稍后再试");
            } else if (r.response->status == 200) {
                // The screen may be gone when the toast's callback runs, hence the weak capture.
                ui::Hud::showToast("实名登记成功", 2.0, [weak = weakSelf<KXRealnameConfirmViewController>()] {
                    auto screen = weak.lock();
                    if (!screen) return;
                    auto listener = screen->delegate.lock();
                    if (auto nav = screen->navigationController()) nav->popViewController(true);
                    if (listener) listener->updateUserInfo();
                });
            } else {
                ui::Hud::showToast(r.response->suggestMsg.value_or(""));
            }
        });
}

void KXRealnameConfirmViewController::textFieldDidBeginEditing(ui::TextField& field) {
    field.returnKeyType = ui::ReturnKeyType::Done;
}

void KXRealnameConfirmViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (field.tag == kRealNameTag) realname = field.text();
    if (field.tag == kIdNumberTag) idNum = field.text();
}

bool KXRealnameConfirmViewController::textFieldShouldReturn(ui::TextField& field) {
    // Giving up focus ends editing, so the Done key also stores the field's text.
    field.resignFirstResponder();
    return true;
}
