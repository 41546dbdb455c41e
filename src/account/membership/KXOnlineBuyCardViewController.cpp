/*
 * Sells a member card from one scrolling form with consent to the insurance terms. Text fields and
 * value labels are built once in viewDidLoad, and cellForRowAtIndexPath puts them into reused
 * cells. Choices from sheets and the card type list arrive through callbacks that store the value
 * and reload the table. Buying runs through buycardOnline: consent, busy flag, field checks, then
 * the server's check of the SMS code and, after status 200, the order in purchase. Both exchanges
 * share isLoading, which blocks a second purchase meanwhile.
 */
#include "account/membership/KXOnlineBuyCardViewController.h"

#include "HttpKit/Member/KXBuyCardFirstRequest.h"
#include "HttpKit/Member/KXCardType.h"
#include "HttpKit/Member/KXOnlineBuycardReq.h"
#include "HttpKit/Member/KXSendCheckRequest.h"
#include "account/CashierHandOver.h"
#include "account/CodeCountdown.h"
#include "account/MembershipForm.h"
#include "account/membership/MemberAlert.h"
#include "account/membership/MembershipFormKit.h"
#include "core/DVDateFormatrer.h"
#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/widgets/KXGetCheckView.h"
#include "kit/widgets/KXUiunderlinedbutton.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

// Tags of the form's fields, in the order the return key walks them.
constexpr int kAuthcodeTag = 1;
constexpr int kNameTag = 2;
constexpr int kCardIdTag = 3;
// textFieldShouldReturn knows no field after this one, so its return key starts the purchase.
constexpr int kInviteTag = 4;

const gfx::Color kConsentBlue = gfx::Color::rgb255(18, 146, 203);

// Makes a borderless field for a table row. The tag matters beyond looks: the delegate methods use
// it to choose the scroll offset and the next field.
std::shared_ptr<ui::TextField> buyCardField(const char* placeholder, ui::KeyboardType keyboard,
                                            ui::ReturnKeyType returnKey, int tag) {
    auto field = ui::TextField::create();
    field->setBorderStyle(ui::TextBorderStyle::None);
    field->font = gfx::Font::system(16);
    field->setPlaceholder(placeholder);
    field->keyboardType = keyboard;
    field->returnKeyType = returnKey;
    field->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
    field->contentVerticalAlignment = ui::ContentVerticalAlignment::Center;
    field->tag = tag;
    return field;
}

// For the three rows whose value is chosen rather than typed: card type, sex and birthday.
std::shared_ptr<ui::Label> buyCardValueLabel() {
    auto label = ui::Label::create();
    label->setFont(gfx::Font::system(16));
    label->setTextColor(gfx::Color::rgb255(51, 51, 51));
    return label;
}

}  // namespace

// Ends whatever could still act after the screen is gone: the countdown, the sex sheet and the
// three requests. Each pointer is tested because a screen closed early may not have created it.
KXOnlineBuyCardViewController::~KXOnlineBuyCardViewController() {
    if (countdown) countdown->stop();
    if (sexPicker_) sexPicker_->dismissWithAnimation(false);
    if (sendCheckRequest) sendCheckRequest->cancel();
    if (checkCodeReq) checkCodeReq->cancel();
    if (buyCardReq) buyCardReq->cancel();
}

void KXOnlineBuyCardViewController::loadView() {
    auto screen = MainScreen::bounds();
    // The view is 64 points shorter than the screen, 504 on a 568-point one, and the table takes
    // its size from it.
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXOnlineBuyCardViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("获取会员卡");
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
    userInfo = KXUserInfo::getUserInfo();

    auto root = view();
    double w = root->bounds().width(), s = MainScreen::factor();
    // The screen owns the views, so handlers, delegates and data source refer back to it weakly;
    // strong references would form a cycle that is never released.
    auto weak = weakSelf<KXOnlineBuyCardViewController>();
    auto target = std::weak_ptr<void>(weak.lock());

    auto header = ui::View::create(gfx::Rect{0, 0, 320, 120});
    auto banner = ui::ImageView::create(gfx::Rect{5, 20, w - 10, 50});
    banner->contentMode = ui::ContentMode::ScaleAspectFit;
    banner->setImage(gfx::imageNamed("person_bank_PA"));
    header->addSubview(banner);
    getCheckView = KXGetCheckView::createWithFrameAuthcode(gfx::Rect{0, 70, w, 50}, true);
    getCheckView->nameLab->setFrame({12, 10, 80, 30});
    getCheckView->nameLab->setText("手机号码");
    getCheckView->nameLab->setFont(gfx::Font::system(16));
    getCheckView->textField->setFrame({100, 10, 100 * s, 30});
    getCheckView->textField->font = gfx::Font::system(16);
    getCheckView->textField->keyboardType = ui::KeyboardType::PhonePad;
    auto& sendButton = getCheckView->sendCheck;
    // At width 320 and a factor of 1 the phone field ends at 200 and this button covers 210 to
    // 310.
    sendButton->setFrame({w - 110, 14, 100, 30});
    sendButton->setFont(gfx::Font::boldSystem(16));
    sendButton->setTitleForState(std::string("获取验证码"), ui::ControlStateBit::Normal);
    sendButton->addTarget(
        target,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->getAuthCode();
        },
        ui::ControlEvent::TouchUpInside);
    header->addSubview(getCheckView);
    auto line = ui::ImageView::create(gfx::Rect{14, 119, w - 14, 1});
    line->setImage(gfx::imageNamed("line_cell_bottom").stretchable(2, 0));
    header->addSubview(line);

    auto footer = ui::View::create(gfx::Rect{0, 0, w, 100});
    // Centres the consent button and the terms link as a pair: 54 + 64 = 118. At width 320 the
    // button starts at 101 and the link at 155.
    double agreeX = (w - 118) / 2;
    agreeBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    agreeBtn->setFrame({agreeX, 0, 54, 40});
    agreeBtn->setImageForState(gfx::imageNamed("checkbox_unselected"), ui::ControlStateBit::Normal);
    agreeBtn->setImageForState(gfx::imageNamed("checkbox_selected"), ui::ControlStateBit::Selected);
    agreeBtn->setTitleForState(std::string("同意"), ui::ControlStateBit::Normal);
    agreeBtn->setFont(gfx::Font::system(16));
    agreeBtn->setTitleColorForState(kConsentBlue, ui::ControlStateBit::Normal);
    // Consent and terms are separate controls: this button toggles isAgree, while the link next to
    // it opens the text.
    agreeBtn->addTarget(
        target,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->agreeProtocol();
        },
        ui::ControlEvent::TouchUpInside);
    footer->addSubview(agreeBtn);
    protocolBtn = KXUiunderlinedbutton::underlinedButton();
    protocolBtn->setFrame({agreeX + 54, -1, 64, 40});
    protocolBtn->setTitleForState(std::string("保险条款"), ui::ControlStateBit::Normal);
    protocolBtn->setFont(gfx::Font::system(15));
    protocolBtn->setTitleColorForState(kConsentBlue, ui::ControlStateBit::Normal);
    protocolBtn->addTarget(
        target,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->checkProtocol();
        },
        ui::ControlEvent::TouchUpInside);
    footer->addSubview(protocolBtn);
    buyBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    buyBtn->setFrame({(w - 160) / 2, 44, 160, 40});
    buyBtn->setBackgroundImageForState(gfx::imageNamed("person_buttom_orange2_normal"), ui::ControlStateBit::Normal);
    buyBtn->setBackgroundImageForState(gfx::imageNamed("person_buttom_orange2_press"),
                                       ui::ControlStateBit::Highlighted);
    buyBtn->setTitleForState(std::string("立即购买"), ui::ControlStateBit::Normal);
    buyBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    buyBtn->setFont(gfx::Font::boldSystem(19));
    buyBtn->addTarget(
        target,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->onlineBuyCardEvent();
        },
        ui::ControlEvent::TouchUpInside);
    footer->addSubview(buyBtn);

    // The fields outlive the cells, so what was typed survives reloads.
    authcodeField =
        buyCardField("手机收到的验证码", ui::KeyboardType::NumberPad, ui::ReturnKeyType::Next, kAuthcodeTag);
    nameField = buyCardField("您的真实姓名", ui::KeyboardType::Default, ui::ReturnKeyType::Next, kNameTag);
    cardIdField =
        buyCardField("请使用有效证件购买平安保险", ui::KeyboardType::ASCIICapable, ui::ReturnKeyType::Next, kCardIdTag);
    inviteField = buyCardField("填写邀请码", ui::KeyboardType::ASCIICapable, ui::ReturnKeyType::Done, kInviteTag);
    // All four fields report to this screen, which needs it for scrolling and for the return key.
    for (auto* field : {&authcodeField, &nameField, &cardIdField, &inviteField}) (*field)->delegate = weak;
    cardTpyeLab = buyCardValueLabel();
    sexLab = buyCardValueLabel();
    birthdayLab = buyCardValueLabel();

    tableView = ui::TableView::create(root->bounds(), ui::TableViewStyle::Plain);
    tableView->rowHeight = 50;
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setTableHeaderView(header);
    tableView->setTableFooterView(footer);
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    root->addSubview(tableView);

    // The changed handler shows the countdown on the send button. timerStart uses the object
    // without a test, so it has to exist before a code can be requested.
    countdown = CodeCountdown::create(CodeCountdown::Style::PurchaseForm);
    countdown->changed = CodeCountdown::showingOn(sendButton);
}

std::shared_ptr<ui::TableViewCell> KXOnlineBuyCardViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    // Indexed by row. The order has to match the switch below, the rows in didSelectRowAtIndexPath
    // and row 6 in updatebirthday.
    static const char* const kTitles[] = {"真实姓名", "验证码", "证件类型", "证件号码", "邀请码", "性别", "出生日期"};
    // Rows 2, 3, 5 and 6 share one identifier, so a dequeued cell can still hold the label, arrow
    // or accessory of a different row.
    const char* id = ip.row == 0   ? "nameCellId"
                     : ip.row == 1 ? "authcodeCellId"
                     : ip.row == 4 ? "inviteCellId"
                                   : "cardIdCellId";
    auto cell = table.dequeueReusableCell(id);
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, id);
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    }
    // A reused row gives its parts back before it takes the new row's.
    auto parts = cell->contentView()->subviews();
    // Walks a copy of the subview list, so removing views does not disturb the loop.
    for (auto& part : parts) part->removeFromSuperview();
    // Rows 5 and 6 set an indicator; without this reset it would show up when their cell is reused
    // for row 2 or 3.
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);

    double w = table.bounds().width();
    auto title = ui::Label::create(gfx::Rect{12, 10, 80, 30});
    title->setFont(gfx::Font::system(16));
    title->setTextColor(gfx::Color::rgb255(51, 51, 51));
    title->setText(kTitles[ip.row]);
    cell->contentView()->addSubview(title);

    std::shared_ptr<ui::View> content;
    switch (ip.row) {
        case 0:
            content = nameField;
            break;
        case 1:
            content = authcodeField;
            break;
        case 3:
            content = cardIdField;
            break;
        case 4:
            content = inviteField;
            break;
        case 2: {
            // The label gets its text here, which is why didSelectCardtype only has to store the
            // type and reload. Sex and birthday work the same way.
            cardTpyeLab->setText(cardInfo.certifacateName.value_or(""));
            content = cardTpyeLab;
            auto arrow = ui::ImageView::create(gfx::Rect{w - 24, 18, 8, 14});
            arrow->setImage(gfx::imageNamed("ico_arrow_list"));
            cell->contentView()->addSubview(arrow);
            break;
        }
        case 5:
            sexLab->setText(sex);
            content = sexLab;
            cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
            break;
        // Row 6, the birthday.
        default:
            birthdayLab->setText(birthday);
            content = birthdayLab;
            cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
            break;
    }
    // Typed and chosen values get the same place: at width 320 they run from 100 to 290, clear of
    // the arrow at 296.
    content->setFrame({100, 10, w - 130, 30});
    cell->contentView()->addSubview(content);
    return cell;
}

// Only rows 2, 5 and 6 react, as their values are chosen. The other rows hold text fields that
// take their own touches.
void KXOnlineBuyCardViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.row == 2) {
        MembershipFormKit::pushCardTypeList(*this, cardInfo, weakSelf<KXOnlineBuyCardViewController>());
    } else if (ip.row == 5) {
        // Closes the keyboard before the sheet comes up.
        view()->endEditing(true);
        pickerView()->showWithAnimation(true);
    } else if (ip.row == 6) {
        view()->endEditing(true);
        updatebirthday();
    }
}

// Builds the sheet on first use and keeps it for later ones. The order "男", "女" fixes the indexes
// 0 and 1 that selectComplete reads.
std::shared_ptr<KXPickerToolView> KXOnlineBuyCardViewController::pickerView() {
    if (!sexPicker_) {
        sexPicker_ = KXPickerToolView::create();
        sexPicker_->setDataSouce({"男", "女"});
        sexPicker_->setTitle(std::string("选择性别"));
        sexPicker_->delegate = weakSelf<KXOnlineBuyCardViewController>();
    }
    return sexPicker_;
}

void KXOnlineBuyCardViewController::selectComplete(KXPickerToolView& sheet) {
    // Index 1 is "女"; any other index counts as "男".
    sex = sheet.currentIndex == 1 ? "女" : "男";
    tableView->reloadData();
}

// Section 0, row 6 is the birthday row of this form, so moving that row means changing the path
// here too.
void KXOnlineBuyCardViewController::updatebirthday() {
    MembershipFormKit::showBirthdaySheet(datePicker, birthday, weakSelf<KXOnlineBuyCardViewController>(), *tableView,
                                         ui::IndexPath{0, 6});
}

void KXOnlineBuyCardViewController::didSelectDate(fnd::Date date) {
    // Kept as text: the same string fills the label and goes into the order through form().
    birthday = timeDescription(date);
    tableView->reloadData();
}

void KXOnlineBuyCardViewController::didSelectCardtype(const KXCardType& type) {
    // Keeps a copy, which serves both the label in row 2 and the order.
    cardInfo = type;
    tableView->reloadData();
}

void KXOnlineBuyCardViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

void KXOnlineBuyCardViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // Offsets are whole rows of 50 points: none for the SMS code, one for the name, three for the
    // document number and the invitation code.
    double offset = field.tag == kAuthcodeTag ? 0 : field.tag == kNameTag ? 50 : 150;
    tableView->setContentOffsetAnimated({0, offset}, true);
}

// Walks the fields by tag: SMS code, name, document number, invitation code. After the last one it
// closes the keyboard and buys, with the same checks as the button.
bool KXOnlineBuyCardViewController::textFieldShouldReturn(ui::TextField& field) {
    std::shared_ptr<ui::TextField> next;
    if (field.tag == kAuthcodeTag)
        next = nameField;
    else if (field.tag == kNameTag)
        next = cardIdField;
    else if (field.tag == kCardIdTag)
        next = inviteField;
    if (next) {
        next->becomeFirstResponder();
    } else {
        view()->endEditing(true);
        buycardOnline();
    }
    return true;
}

void KXOnlineBuyCardViewController::getAuthCode() {
    std::string phone = getCheckView->textField->text();
    // An empty number sends nothing and shows no message.
    if (phone.empty()) return;
    // The countdown starts from the callback handed to sendSmsCode, not from the tap itself.
    MembershipFormKit::sendSmsCode(sendCheckRequest, phone, self(), [this] { timerStart(); });
}

void KXOnlineBuyCardViewController::timerStart() { countdown->start(); }

// Each tap flips the consent, and the flag and the tick change together.
void KXOnlineBuyCardViewController::agreeProtocol() {
    isAgree = !isAgree;
    agreeBtn->setSelected(isAgree);
}

// Opens the terms with this screen as listener, so that agreeing there ends in didAgreeInsurance.
void KXOnlineBuyCardViewController::checkProtocol() {
    MembershipFormKit::pushTermsForConsent(*this, weakSelf<KXOnlineBuyCardViewController>(), isAgree);
}

// Sets the consent instead of toggling it, so agreeing a second time does not remove the tick.
void KXOnlineBuyCardViewController::didAgreeInsurance() {
    isAgree = true;
    agreeBtn->setSelected(true);
}

void KXOnlineBuyCardViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) {
    // "阅读" opens the terms and "取消" does nothing. The tag keeps answers to other alerts from
    // opening them.
    if (alert.tag == kConsentAlertTag && index != alert.cancelButtonIndex) checkProtocol();
}

void KXOnlineBuyCardViewController::onlineBuyCardEvent() { buycardOnline(); }

// Takes a snapshot of the current entries. Sex becomes 1 for "男" and 0 for any other text.
MembershipForm KXOnlineBuyCardViewController::form() const {
    return MembershipFormKit::personalForm(nameField->text(), cardIdField->text(), birthday, cardInfo,
                                           sex == "男" ? 1 : 0);
}

// Runs the purchase up to the order. Consent is asked for before the fields are checked, so a user
// who has not agreed sees that alert first, even with an empty form.
void KXOnlineBuyCardViewController::buycardOnline() {
    view()->endEditing(true);
    if (!isAgree) {
        auto alert = ui::AlertView::createWith(
            "提示", kConsentMessage, std::weak_ptr<ui::AlertViewDelegate>(weakSelf<KXOnlineBuyCardViewController>()),
            std::string("取消"), {"阅读"});
        // alertViewClickedButtonAtIndex recognises the alert by this tag, so it is set before the
        // alert is shown.
        alert->tag = kConsentAlertTag;
        alert->show();
        return;
    }
    // A code check or an order is under way; a second press must not start another one.
    if (isLoading) return;
    std::string phone = getCheckView->textField->text();
    std::string invite = inviteField->text();
    // The callback below captures this form, the phone, the code and the invitation by value.
    // Edits made while the code is being checked therefore do not reach the order, which uses the
    // values that were validated.
    auto f = form();
    if (auto message = AccountFormChecks::singlePagePurchase(phone, authcodeField->text(), f, invite)) {
        MemberAlert::show(*message);
        return;
    }
    std::string code = authcodeField->text();
    // A pair the server has already accepted is not checked again. If the check passes but the
    // order fails, the next press goes straight to purchase; changing either the phone or the code
    // brings the check back.
    if (phone == checkedPhone_ && code == checkedCode_) {
        purchase(phone, invite, f);
        return;
    }
    // The server sells only to a phone whose code it has checked: the code is checked first
    // (as the two-step purchase does), and only then is the order placed.
    if (checkCodeReq) checkCodeReq->cancel();
    checkCodeReq = KXBuyCardFirstRequest::create();
    checkCodeReq->phone = phone;
    checkCodeReq->phone_code = code;
    checkCodeReq->invitationCode = invite;
    sendBusy(
        checkCodeReq, self(), [this](bool busy) { isLoading = busy; },
        [this, phone, code, invite, f](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXBuyCardFirstStepResponse>();
            // The order needs a reply, status 200 and no error together. If one is missing, the
            // error text or the fixed message is shown and no order is sent.
            if (!reply || reply->status != 200 || error) {
                MemberAlert::show(error ? error->domain : std::string("在线购卡失败"));
                return;
            }
            // Stored before the order goes out, so the accepted pair is remembered even when the
            // order itself fails.
            checkedPhone_ = phone;
            checkedCode_ = code;
            purchase(phone, invite, f);
        },
        BusyOptions{.showLoading = false});
}

// Places the order with a fresh request, cancelling an earlier one first. Callers must have had
// phone and code accepted by the server, as nothing is checked here.
void KXOnlineBuyCardViewController::purchase(const std::string& phone, const std::string& invite,
                                             const MembershipForm& f) {
    if (buyCardReq) buyCardReq->cancel();
    buyCardReq = KXOnlineBuycardReq::create();
    f.fillSinglePagePurchase(*buyCardReq, phone, invite);
    // No indicator for the order: the form is busy until the exchange ends, however it ends.
    sendBusy(
        buyCardReq, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            updateBuyCardResult(result.as<KXOnlineBuyCardResp>(), error);
        },
        BusyOptions{.showLoading = false});
}

void KXOnlineBuyCardViewController::updateBuyCardResult(const std::shared_ptr<KXOnlineBuyCardResp>& reply,
                                                        const std::optional<fnd::Error>& error) {
    // Cleared before the answer is handled, so the form is usable again whatever follows, also on
    // a direct call.
    isLoading = false;
    // The flag tells the shared handler that the answer belongs to this one-page form and not to
    // the two-step purchase, which passes false.
    MembershipFormKit::answerCardPurchase(*this, reply, error, /*singlePageForm=*/true);
}
