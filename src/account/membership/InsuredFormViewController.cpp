/*
 * Shared base of the insured membership forms: it builds the table and footer, collects the
 * personal data and guards the two submit buttons. Text fields, pickers and the sex row write into
 * the controller's fields, and form gathers those into a MembershipForm. Both buttons end in send,
 * with true for an insured submission and false for a declined one; only the insured path runs
 * insuredCheck.
 */
#include "account/membership/InsuredFormViewController.h"

#include "HttpKit/Insurance/KXGetPolicyListRequest.h"
#include "account/KXLoginV2RadioCell.h"
#include "account/MembershipForm.h"
#include "account/membership/MemberAlert.h"
#include "core/DVDateFormatrer.h"
#include "kit/MainScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

// Takes down sheets still showing and cancels the policy list request, so none of them goes on
// after the screen they serve. Each pointer may be null if it was never used.
InsuredFormViewController::~InsuredFormViewController() {
    if (datePicker) datePicker->dismissWithAnimation(true);
    if (pickerView) pickerView->dismissWithAnimation(false);
    if (getPolicyTypeRequest) getPolicyTypeRequest->cancel();
}

MembershipFormKit::InsuredFooter InsuredFormViewController::loadInsuredForm(
    const MembershipFormKit::InsuredFooterLook& look, bool flexibleTable) {
    auto screen = MainScreen::bounds();
    // Scale against a 320 point wide layout: a width of 320 gives 1, 375 gives about 1.17.
    double w = screen.width(), s = w / 320.0;
    auto v = ui::View::create(gfx::Rect{0, 0, w, screen.height() - 64});
    v->setBackgroundColor(gfx::Color::whiteLevel(0.91));
    setView(v);

    tableView = MembershipFormKit::insuredTable(v->bounds(), s);
    if (flexibleTable) tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;

    // A weak reference to this object exists only once a shared pointer owns it, so this method
    // must not be called from a constructor.
    auto weak = weakSelf<InsuredFormViewController>();
    auto footer = MembershipFormKit::insuredFooter(weak, w, s, look);
    agreeTranscationBtn = footer.consent;
    agreeActivationBtn = footer.confirm;
    noInsuranceBtn = footer.decline;
    userNeedToKnow1 = footer.notice;
    userNeedToKnow2 = footer.noticeText;
    tableView->setTableFooterView(footer.view);

    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    v->addSubview(tableView);
    MembershipFormKit::endEditingOnTap(*v);
    return footer;
}

void InsuredFormViewController::selectCompleteForIndexPath(GWPickerView& sheet,
                                                           const std::optional<ui::IndexPath>& ip) {
    if (!MembershipFormKit::takeInsurancePick(sheet, ip, *tableView, insuranceTypeName, insuranceTypeCode,
                                              insuranceProvision))
        return;
    // The consent button works only while an insurance is chosen, so an empty pick disables it
    // again.
    agreeTranscationBtn->setEnabled(!insuranceTypeName.empty());
    tableView->reloadData();
}

void InsuredFormViewController::updatebirthday() {
    MembershipFormKit::showBirthdaySheet(datePicker, birthday, weakSelf<InsuredFormViewController>(), *tableView,
                                         ui::IndexPath{0, 5});
}

// Stores the date as text, the form MembershipForm carries, and reloads so that the table shows
// it.
void InsuredFormViewController::didSelectDate(fnd::Date date) {
    birthday = timeDescription(date);
    tableView->reloadData();
}

void InsuredFormViewController::didSelectCardtype(const KXCardType& type) {
    cardInfo = type;
    tableView->reloadData();
}

void InsuredFormViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

void InsuredFormViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // The field tagged 102 scrolls the table to offset 200, any other field to 50.
    tableView->setContentOffsetAnimated({0, field.tag == 102 ? 200.0 : 50.0}, true);
}

void InsuredFormViewController::textFieldDidEndEditing(ui::TextField& field) {
    MembershipFormKit::keepTypedText(field, userName, idNum);
}

bool InsuredFormViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

std::shared_ptr<KXLoginV2RadioCell> InsuredFormViewController::sexRow(ui::TableView& table) {
    auto weak = weakSelf<InsuredFormViewController>();
    // The row keeps this callback; a strong reference would tie the controller to a cell of its
    // own table and keep both alive.
    return MembershipFormKit::sexRow(table, sex, [weak](int value) {
        if (auto self = weak.lock()) self->sex = value;
    });
}

// Builds a fresh copy from the current fields on each call, so later edits do not change a form
// already taken.
MembershipForm InsuredFormViewController::form() const {
    return MembershipFormKit::personalForm(userName, idNum, birthday, cardInfo, sex, insuranceTypeCode,
                                           insuranceTypeName);
}

void InsuredFormViewController::agreeActivating() {
    // Ending the edit makes the focused field report through textFieldDidEndEditing, which stores
    // its text. Checking first would judge the name or ID number without the last typing.
    view()->endEditing(true);
    if (isLoading) return;
    // insuredCheck answers the first problem as a message; nothing is sent until it answers
    // nothing.
    if (auto message = insuredCheck()) {
        MemberAlert::show(*message);
        return;
    }
    send(true);
}

// Declining sends without insuredCheck, so the personal fields may still be empty when send(false)
// runs. The edit is ended first here too, so that typed text is stored.
void InsuredFormViewController::dontNeedInsurance() {
    view()->endEditing(true);
    if (isLoading) return;
    send(false);
}
