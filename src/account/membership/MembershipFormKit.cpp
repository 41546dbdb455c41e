/*
 * Builds the rows, sheets, footers and follow-up screens that the membership forms have in common.
 * The functions keep no state of their own: a form passes its request, picker sheet and strings by
 * reference, and that is how a sheet or request survives from one call to the next. Callbacks
 * reach the form through weak pointers or through the owner given to sendBusy. Purchase answers
 * run from answerCardPurchase to handToCashier, which ends in an alert or a pushed cashier. Row
 * builders reuse table cells and therefore set the varying contents on each call.
 */
#include "account/membership/MembershipFormKit.h"

#include <algorithm>

#include "HttpKit/Insurance/KXGetPolicyListRequest.h"
#include "HttpKit/Insurance/KXPolicyType.h"
#include "HttpKit/Member/KXCardType.h"
#include "HttpKit/Member/KXOnlineBuycardReq.h"
#include "HttpKit/Member/KXSendCheckRequest.h"
#include "account/KXCheckInsuranceViewController.h"
#include "account/KXLoginV2InputCell.h"
#include "account/KXLoginV2RadioCell.h"
#include "account/KXLoginV2SelectCell.h"
#include "account/LoginV2Widgets.h"
#include "account/membership/GWPickerView.h"
#include "account/membership/KXCardTypeListViewController.h"
#include "account/membership/MemberAlert.h"
#include "core/DVDateFormatrer.h"
#include "kit/KXCustomNavItemViewController.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/widgets/KXDatePickerView.h"
#include "payment/KXPaymentViewController.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"

namespace MembershipFormKit {

namespace {
const gfx::Color kInsuredGrey{0.53, 0.52, 0.52, 1};

// A screen outside any navigation controller pushes nothing, and the page made for it is dropped.
void push(KXCustomNavItemViewController& screen, std::shared_ptr<ui::ViewController> next) {
    if (auto nav = screen.navigationController()) nav->pushViewController(std::move(next), true);
}

// The background is made stretchable because the same art fills buttons whose width and height
// grow with the form's scale.
std::shared_ptr<ui::Button> footerButton(const char* title, const char* image) {
    auto b = ui::Button::create();
    b->setTitleForState(std::string(title), ui::ControlStateBit::Normal);
    b->setBackgroundImageForState(gfx::imageNamed(image).stretchable(5, 10), ui::ControlStateBit::Normal);
    return b;
}

// Both notice labels come from here, so heading and text share one font and grey; insuredFooter
// reads them back for its attributed text.
std::shared_ptr<ui::Label> noticeLabel(double s) {
    auto label = ui::Label::create();
    label->setFont(gfx::Font::system(13 * s));
    label->setTextColor(gfx::Color::whiteLevel(0.4));
    return label;
}
}  // namespace

// The sheet is the caller's own pointer, filled on the first call and reused after that. The
// delegate is therefore taken only once: a different one passed later has no effect while the
// sheet exists.
void showBirthdaySheet(std::shared_ptr<KXDatePickerView>& sheet, const std::string& birthday,
                       std::weak_ptr<KXDatePickerViewDelegate> delegate, ui::TableView& form,
                       const ui::IndexPath& birthdayRow) {
    if (!sheet) {
        sheet = KXDatePickerView::create();
        sheet->setTitle(std::string("选择出生日期"));
        sheet->delegate = std::move(delegate);
    }
    (void)form;
    (void)birthdayRow;
    // Set on every opening, so the wheel follows the form's present value instead of its last
    // position. A birthday that dateFromString cannot read leaves the sheet's date as it was.
    if (auto date = dateFromString(birthday.empty() ? std::string("1980-01-01") : birthday)) sheet->setDate(*date);
    sheet->showWithAnimation(true);
}

// The list gets its theme, listener and current choice before it is pushed, so its first display
// already has them.
void pushCardTypeList(KXCustomNavItemViewController& screen, const KXCardType& current,
                      std::weak_ptr<KXCardTypeListViewControllerDelegate> delegate) {
    auto list = KXCardTypeListViewController::create();
    list->navbarTheme = screen.navbarTheme;
    list->setTitle("选择证件类型");
    list->delegate = std::move(delegate);
    list->type = 2;
    list->selectedCard = current;
    push(screen, list);
}

void loadInsuranceTypes(std::shared_ptr<KXGetPolicyListRequest>& request, const std::string& type,
                        const std::shared_ptr<const void>& owner, std::weak_ptr<GWPickerView> sheet,
                        const ui::IndexPath& ip) {
    // One request object serves all calls from the form; the kind is written anew each time
    // because the next call may ask for another.
    if (!request) request = KXGetPolicyListRequest::create();
    request->setType(type);
    // The answer is not examined: a failed load opens an empty wheel.
    sendBusy(request, owner, nullptr, [sheet, ip](const RequestResult& result, const std::optional<fnd::Error>&) {
        // The sheet is held weakly, so an answer that arrives after it is gone opens nothing.
        auto picker = sheet.lock();
        if (!picker) return;
        auto reply = result.as<KXGetPolicyListResponse>();
        // The list is replaced even when there is no reply, so types loaded earlier for another
        // kind cannot be offered under this one.
        picker->setInsuranceList(reply ? reply->dataList : std::vector<KXPolicyType>());
        picker->showWithAnimation(true);
        picker->setIndexPath(ip);
    });
}

void pushInsuranceTerms(KXCustomNavItemViewController& screen, const std::string& provision) {
    auto terms = KXCheckInsuranceViewController::create();
    terms->insuranceProvision = provision;
    push(screen, terms);
}

// Unlike pushInsuranceTerms, this passes no provision text but a listener and the present consent,
// so the terms page knows the form's current answer.
void pushTermsForConsent(KXCustomNavItemViewController& screen, std::weak_ptr<KXCheckInsuranceDelegate> delegate,
                         bool agreed) {
    auto terms = KXCheckInsuranceViewController::create();
    terms->delegate = std::move(delegate);
    terms->isAgree = agreed;
    push(screen, terms);
}

// A result carries either a hand-over or the message to show instead; the message is read only
// when the hand-over is empty.
void handToCashier(KXCustomNavItemViewController& screen, const CashierHandOver::Result& result, bool themed) {
    if (!result.handOver) {
        MemberAlert::show(result.message);
        return;
    }
    auto& h = *result.handOver;
    auto cashier = KXPaymentViewController::create();
    // Without themed the cashier keeps its own default bar theme.
    if (themed) cashier->navbarTheme = screen.navbarTheme;
    cashier->setAlipayOrder(h.alipayOrder);
    cashier->setAmountMoney(h.amountMoney);
    cashier->setOrderID(h.orderID);
    cashier->setOrderCode(h.orderCode);
    cashier->setType(h.type);
    push(screen, cashier);
}

// The error is tested first, then the missing reply, because cardPurchase needs a reply to
// dereference. singlePageForm works twice: it is passed on to cardPurchase and, negated, decides
// the theming.
void answerCardPurchase(KXCustomNavItemViewController& screen, const std::shared_ptr<KXOnlineBuyCardResp>& reply,
                        const std::optional<fnd::Error>& error, bool singlePageForm) {
    if (error) {
        MemberAlert::show(error->domain);
        return;
    }
    if (!reply) {
        MemberAlert::show(kCardPurchaseFailedMessage);
        return;
    }
    handToCashier(screen, CashierHandOver::cardPurchase(*reply, singlePageForm), !singlePageForm);
}

// The request pointer belongs to the caller: storing the new request there lets the next tap find
// and cancel it.
void sendSmsCode(std::shared_ptr<KXSendCheckRequest>& request, const std::string& phone,
                 const std::shared_ptr<const void>& owner, std::function<void()> sent) {
    // A new request for every tap; the earlier one ends (and takes its indicator down).
    if (request) request->cancel();
    request = KXSendCheckRequest::create();
    request->phone_mob = phone;
    sendBusy(request, owner, nullptr,
             [sent = std::move(sent)](const RequestResult& result, const std::optional<fnd::Error>& error) {
                 // Three outcomes: no reply of the expected type gives the network toast, status
                 // 200 runs sent, and any other status alerts the error's domain or, without an
                 // error, the server's description.
                 auto reply = result.as<KXSendCheckResponse>();
                 if (!reply) {
                     ui::Hud::showToast(MemberAlert::kNetworkMessage);
                 } else if (reply->status == 200) {
                     sent();
                 } else {
                     MemberAlert::show(error ? error->domain : reply->rspDesc.value_or(""));
                 }
             });
}

// Row and header heights scale with s: at s = 1 rows are 55 high and the header 30, at s = 2 they
// are 110 and 60. The header takes the full width of bounds.
std::shared_ptr<ui::TableView> insuredTable(const gfx::Rect& bounds, double s) {
    auto table = ui::TableView::create(bounds, ui::TableViewStyle::Plain);
    table->rowHeight = 55 * s;
    table->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    table->setBackgroundColor(std::nullopt);
    auto header = ui::Label::create(gfx::Rect{0, 0, bounds.width(), 30 * s});
    header->setBackgroundColor(gfx::Color::whiteLevel(0.91));
    header->setText("   会员升级将赠送您一年的保险");
    header->setFont(gfx::Font::system(13 * s));
    header->setTextColor(kInsuredGrey);
    table->setTableHeaderView(header);
    return table;
}

void endEditingOnTap(ui::View& view) {
    auto tap = ui::TapGestureRecognizer::create();
    tap->cancelsTouchesInView = false;
    // The view owns the recognizer and the recognizer owns the action below, so a strong pointer
    // there would keep the view alive for good.
    auto weak = view.weakSelf<ui::View>();
    tap->addAction([weak](ui::GestureRecognizer&) {
        if (auto v = weak.lock()) v->endEditing(true);
    });
    view.addGestureRecognizer(tap);
}

// Each frame starts from the one above it, so the order of these lines matters. With s = 1 and no
// fee, confirm runs from 38 to 68, decline from 76 to 106 and the notice heading from 121 to 131.
// A fee line ends at 53 instead of 30, which moves all that follows down by 23.
void InsuredFooter::layout(double s) const {
    consent->setFrame({5, 0, 140 * s, 30});
    if (fee) fee->setFrame({20 * s, 33, 280 * s, 20});
    double top = fee ? fee->frame().maxY() : 30;
    confirm->setFrame({30 * s, top + 8 * s, 260 * s, 30 * s});
    decline->setFrame({30 * s, confirm->frame().maxY() + 8 * s, 260 * s, 30 * s});
    notice->setFrame({10 * s, decline->frame().maxY() + 15 * s, 300 * s, 10 * s});
    noticeText->setFrame({10 * s, notice->frame().maxY() - 7, 300 * s, 60 * s});
}

// The view holds its parts as subviews; the struct's other pointers let the form reach them later,
// as when consent starts disabled and has to be enabled.
InsuredFooter insuredFooter(double w, double s, const InsuredFooterLook& look, std::weak_ptr<void> target,
                            std::function<void()> consent, std::function<void()> confirm,
                            std::function<void()> decline) {
    InsuredFooter f;
    f.view = ui::View::create(gfx::Rect{0, 0, w, 200 * s});
    f.view->setBackgroundColor(gfx::Color::whiteLevel(0.91));
    // target is captured by reference, which holds because wire is called only within this
    // function. Each action is moved into its button's handler.
    auto wire = [&target](ui::Button& b, std::function<void()> action) {
        b.addTarget(
            target, [action = std::move(action)](ui::Control&) { action(); }, ui::ControlEvent::TouchUpInside);
    };

    f.consent = ui::Button::create();
    f.consent->setTitleForState(std::string("我已同意保险条款"), ui::ControlStateBit::Normal);
    f.consent->setImageForState(gfx::imageNamed("infoofmine_checkBox2"), ui::ControlStateBit::Normal);
    f.consent->setFont(gfx::Font::system(13 * s));
    f.consent->setTitleColorForState(kInsuredGrey, ui::ControlStateBit::Normal);
    f.consent->titleEdgeInsets = gfx::EdgeInsets{0, 10, 0, 0};
    // Consent starts out selected, also when consentEnabled is false and the button cannot be
    // tapped yet.
    f.consent->setSelected(true);
    if (!look.consentEnabled) f.consent->setEnabled(false);
    wire(*f.consent, std::move(consent));
    f.view->addSubview(f.consent);

    // Without a fee text f.fee stays null, and layout tests for that to close the gap.
    if (look.fee) {
        f.fee = ui::Label::create();
        f.fee->setText(look.fee);
        f.fee->setTextColor(gfx::Color::rgb255(255, 0, 0));
        f.fee->setTextAlignment(gfx::TextAlignment::Center);
        f.fee->setFont(gfx::Font::system(14));
        f.view->addSubview(f.fee);
    }

    f.confirm = footerButton(look.confirmTitle, "myinfo_saveBtn");
    f.confirm->testId = "membership.confirm";
    wire(*f.confirm, std::move(confirm));
    f.view->addSubview(f.confirm);

    f.decline = footerButton("我不需要保险", "myinfo_disable");
    f.decline->setTitleColorForState(kInsuredGrey, ui::ControlStateBit::Normal);
    wire(*f.decline, std::move(decline));
    f.view->addSubview(f.decline);

    f.notice = noticeLabel(s);
    f.notice->setText("用户须知:");
    f.view->addSubview(f.notice);
    f.noticeText = noticeLabel(s);
    f.noticeText->setNumberOfLines(2);
    // The base font and colour are read from the label, so noticeLabel has to run first; only the
    // red range departs from them.
    gfx::AttributedString notice("亲爱的锦葵坊小伙伴，【我不需要保险】后不能得到我们锦葵坊送出的210万保险的大礼包哦。",
                                 f.noticeText->font(), f.noticeText->textColor());
    gfx::TextAttributes red;
    red.color = gfx::Color::rgb255(255, 0, 0);
    // The range counts characters, not bytes: 31 characters stand before the sum, at indexes 0 to
    // 30, and the four marked ones are 31 to 34. A change to the wording before the sum needs a
    // new start index.
    notice.addAttributes(31, 4, red);  // "210万"
    f.noticeText->setAttributedText(notice);
    f.view->addSubview(f.noticeText);
    // Apart from the fee, layout uses all the parts unconditionally, so it runs once they are
    // made.
    f.layout(s);
    return f;
}

std::shared_ptr<ui::View> logoHeader(double w, double height, double logoY, double s) {
    auto header = ui::View::create(gfx::Rect{0, 0, w, height});
    auto logo = ui::ImageView::create(gfx::imageNamed("login_logo"));
    logo->setFrame({0, 0, 102 * s, 36 * s});
    // The frame sets the size and the centre then moves it, so this order matters. With w = 320, s
    // = 1 and logoY = 60 the logo spans x 109 to 211 and y 42 to 78.
    logo->setCenter({w / 2, logoY});
    header->addSubview(logo);
    return header;
}

// The target is weak, so it does not keep the form alive; an action that captures the form
// strongly would.
std::shared_ptr<ui::Button> closeButton(std::string testId, std::weak_ptr<void> target, std::function<void()> action) {
    auto close = ui::Button::create(gfx::Rect{10, 10, 44, 44});
    close->testId = std::move(testId);
    close->setImageForState(gfx::imageNamed("icon_close"), ui::ControlStateBit::Normal);
    close->addTarget(
        target, [action = std::move(action)](ui::Control&) { action(); }, ui::ControlEvent::TouchUpInside);
    return close;
}

std::shared_ptr<ui::Button> nextButton(const gfx::Rect& frame, std::weak_ptr<void> target,
                                       std::function<void()> action) {
    auto next = LoginV2Button("下一步", frame);
    next->addTarget(
        target, [action = std::move(action)](ui::Control&) { action(); }, ui::ControlEvent::TouchUpInside);
    return next;
}

std::shared_ptr<KXLoginV2InputCell> inputRow(ui::TableView& table, std::weak_ptr<ui::TextFieldDelegate> delegate) {
    // The cast gives null both when no cell is waiting and when the waiting one is of another
    // class; either way a new cell is made.
    auto cell = std::dynamic_pointer_cast<KXLoginV2InputCell>(table.dequeueReusableCell("input"));
    if (!cell) {
        cell = KXLoginV2InputCell::create("input");
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    }
    // Set outside the creation branch because a recycled cell still carries the delegate of its
    // earlier use. The field's text and tag are not touched here, so the caller has to set them
    // each time.
    cell->textField->delegate = std::move(delegate);
    cell->textField->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
    return cell;
}

std::shared_ptr<KXLoginV2RadioCell> sexRow(ui::TableView& table, int sex, std::function<void(int)> onChoice) {
    auto cell = std::dynamic_pointer_cast<KXLoginV2RadioCell>(table.dequeueReusableCell("radio"));
    if (!cell) cell = KXLoginV2RadioCell::create("radio");
    cell->textLabel()->setText("性别");
    cell->setSex(sex);
    // Replacing onChoice on a recycled cell drops the earlier closure, so a choice reaches just
    // the latest callback. The cell reports an int64_t, which is narrowed to the int the callback
    // takes.
    cell->onChoice = [onChoice = std::move(onChoice)](int64_t value) { onChoice(static_cast<int>(value)); };
    return cell;
}

// Both labels are written on every call, so an empty detail clears the text a recycled cell had.
std::shared_ptr<KXLoginV2SelectCell> selectRow(ui::TableView& table, const std::string& title,
                                               const std::string& detail) {
    auto cell = std::dynamic_pointer_cast<KXLoginV2SelectCell>(table.dequeueReusableCell("select"));
    if (!cell) cell = KXLoginV2SelectCell::create("select");
    cell->textLabel()->setText(title);
    cell->detailTextLabel()->setText(detail);
    return cell;
}

// Fields of MembershipForm not set here keep their defaults; a form without insurance can leave
// out the last two arguments.
MembershipForm personalForm(const std::string& userName, const std::string& idNum, const std::string& birthday,
                            const KXCardType& cardInfo, int sex, const std::string& insuranceTypeCode,
                            const std::string& insuranceTypeName) {
    MembershipForm f;
    f.userName = userName;
    f.idNum = idNum;
    f.birthday = birthday;
    f.cardInfo = cardInfo;
    f.sex = sex;
    f.insuranceTypeCode = insuranceTypeCode;
    f.insuranceTypeName = insuranceTypeName;
    return f;
}

// Tags other than 101 and 102 change neither string, so a form may send its other fields through
// here too.
void keepTypedText(const ui::TextField& field, std::string& userName, std::string& idNum) {
    if (field.tag == 101) userName = field.text();
    if (field.tag == 102) idNum = field.text();
}

bool takeInsurancePick(GWPickerView& sheet, const std::optional<ui::IndexPath>& ip, ui::TableView& table,
                       std::string& name, std::string& code, std::string& provision) {
    // Three conditions come before any write: an index path is given, it is row 0, and the table
    // has a cell for it now. On false, name, code and provision keep their old values.
    if (!ip || ip->row != 0 || !table.cellForRowAtIndexPath(*ip)) return false;
    // A missing part of the pick becomes empty text, so the code or provision of a former pick
    // does not stay beside a new name.
    name = sheet.pickResult.value_or("");
    code = sheet.pickInsuranceCode.value_or("");
    provision = sheet.pickinsuranceProvision.value_or("");
    return true;
}

}  // namespace MembershipFormKit
