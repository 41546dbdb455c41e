/*
 * Carries the common part of a form for an insured person: table, footer, pickers and the values
 * entered. Text fields, sheets and the card-type list write into members, and form() gathers these
 * for sending. The two footer actions end in send(), with true after insuredCheck() has passed and
 * false when insurance is declined. loadInsuredForm() has to run first, because the handlers use
 * the table and the consent button it creates.
 */
#include "account/membership/KXInsuredFormViewController.h"

#include "account/KXLoginV2RadioCell.h"
#include "account/KXMembershipForm.h"
#include "account/membership/KXMemberAlert.h"
#include "core/DVDateFormatrer.h"
#include "insurance/KXGetPolicyListRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "shell/KXScreen.h"
#include "shell/loading/KXLoadHubView.h"

KXInsuredFormViewController::~KXInsuredFormViewController() {
    // dismiss() names no owner, so it is called only while this form is loading; otherwise it
    // could take down an indicator another screen has put up.
    if (isLoading) KXLoadHubView::dismiss();
    if (datePicker) datePicker->dismissWithAnimation(true);
    if (pickerView) pickerView->dismissWithAnimation(false);
    if (getPolicyTypeRequest) getPolicyTypeRequest->cancel();
}

// The caller chooses the footer's look and whether the table resizes with its view, and gets the
// footer back for further setup. Sizes scale from a 320-wide layout: a width of 400 gives s =
// 1.25.
KXMembershipFormKit::InsuredFooter KXInsuredFormViewController::loadInsuredForm(
    const KXMembershipFormKit::InsuredFooterLook& look, bool flexibleTable) {
    auto screen = KXScreen::bounds();
    double w = screen.width(), s = w / 320.0;
    auto v = ui::View::create(gfx::Rect{0, 0, w, screen.height() - 64});
    v->setBackgroundColor(gfx::Color::whiteLevel(0.91));
    setView(v);

    tableView = KXMembershipFormKit::insuredTable(v->bounds(), s);
    if (flexibleTable) tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;

    auto weak = weakSelf<KXInsuredFormViewController>();
    auto footer = KXMembershipFormKit::insuredFooter(weak, w, s, look);
    agreeTranscationBtn = footer.consent;
    agreeActivationBtn = footer.confirm;
    noInsuranceBtn = footer.decline;
    userNeedToKnow1 = footer.notice;
    userNeedToKnow2 = footer.noticeText;
    tableView->setTableFooterView(footer.view);

    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    v->addSubview(tableView);
    KXMembershipFormKit::endEditingOnTap(*v);
    return footer;
}

void KXInsuredFormViewController::selectCompleteForIndexPath(GWPickerView& sheet,
                                                             const std::optional<ui::IndexPath>& ip) {
    if (!KXMembershipFormKit::takeInsurancePick(sheet, ip, *tableView, insuranceTypeName, insuranceTypeCode,
                                                insuranceProvision))
        return;
    // Consent can be given only once an insurance type has a name. A pick that is not taken
    // returns above and leaves the button as it was.
    agreeTranscationBtn->setEnabled(!insuranceTypeName.empty());
    tableView->reloadData();
}

void KXInsuredFormViewController::updatebirthday() {
    KXMembershipFormKit::showBirthdaySheet(datePicker, birthday, weakSelf<KXInsuredFormViewController>());
}

void KXInsuredFormViewController::didSelectDate(fnd::Date date) {
    // Kept as text, the form in which the birthday sheet and form() receive it.
    birthday = timeDescription(date);
    tableView->reloadData();
}

void KXInsuredFormViewController::didSelectCardtype(const KXCardType& type) {
    cardInfo = type;
    tableView->reloadData();
}

void KXInsuredFormViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

void KXInsuredFormViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // The field tagged 102 brings the table to offset 200, other fields to 50.
    tableView->setContentOffsetAnimated({0, field.tag == 102 ? 200.0 : 50.0}, true);
}

void KXInsuredFormViewController::textFieldDidEndEditing(ui::TextField& field) {
    KXMembershipFormKit::keepTypedText(field, userName, idNum);
}

bool KXInsuredFormViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

std::shared_ptr<KXLoginV2RadioCell> KXInsuredFormViewController::sexRow(ui::TableView& table) {
    auto weak = weakSelf<KXInsuredFormViewController>();
    // The choice is stored without a reload. The capture is weak because the row belongs to a
    // table this controller owns.
    return KXMembershipFormKit::sexRow(table, sex, [weak](int value) {
        if (auto self = weak.lock()) self->sex = value;
    });
}

// Built afresh from the members at each call, so text still being typed is missing until its field
// ends editing.
KXMembershipForm KXInsuredFormViewController::form() const {
    return KXMembershipFormKit::personalForm(userName, idNum, birthday, cardInfo, sex, insuranceTypeCode,
                                             insuranceTypeName);
}

void KXInsuredFormViewController::agreeActivating() {
    // Comes first: ending the edit runs textFieldDidEndEditing(), which stores the last typed text
    // before it is checked and sent.
    view()->endEditing(true);
    if (isLoading) return;
    if (auto message = insuredCheck()) {
        KXMemberAlert::show(*message);
        return;
    }
    send(true);
}

// Skips insuredCheck(), so the form may be sent with fields still empty.
void KXInsuredFormViewController::dontNeedInsurance() {
    view()->endEditing(true);
    if (isLoading) return;
    send(false);
}
