/*
 * Collects the holder's personal data for a card and sends it to activate that card, with or
 * without the gift insurance. The rows read the shared form fields and activeInfo, which has to be
 * set before the table asks for its cells. A send goes through form(), which fills the request,
 * and the reply ends up in updateBuyCardResult. That method hands the member record to
 * SessionStart and leaves the screen if the session outcome is the gift page; otherwise an alert
 * appears and the form stays.
 */
#include "account/membership/KXActivateV2InfoViewController.h"

#include "HttpKit/Member/KXActivateInfo.h"
#include "HttpKit/Member/KXCardActiveFourFiveRequest.h"
#include "HttpKit/Member/KXCardType.h"
#include "account/KXLoginV2InputCell.h"
#include "account/KXLoginV2RadioCell.h"
#include "account/KXLoginV2SelectCell.h"
#include "account/MembershipForm.h"
#include "account/SessionExit.h"
#include "account/SessionStart.h"
#include "account/membership/MemberAlert.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

KXActivateV2InfoViewController::KXActivateV2InfoViewController() = default;

// The callbacks given to sendBusy in send() use a plain this, so a pending request is cancelled
// before the members go.
KXActivateV2InfoViewController::~KXActivateV2InfoViewController() {
    if (fourRequest) fourRequest->cancel();
}

void KXActivateV2InfoViewController::loadView() {
    // The footer returned here must be stored before reLayoutFooter runs, because that method
    // works on footer_ alone.
    footer_ = loadInsuredForm({.confirmTitle = "同意激活"}, true);
    reLayoutFooter();
}

void KXActivateV2InfoViewController::reLayoutFooter() { footer_.layout(MainScreen::factor()); }

void KXActivateV2InfoViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("激活会员卡");
}

void KXActivateV2InfoViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // The bar belongs to the navigation controller that the screens share, so it is shown on each
    // appearance, whatever the previous screen left behind.
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, animated);
}

std::shared_ptr<ui::TableViewCell> KXActivateV2InfoViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& ip) {
    auto weak = weakSelf<KXActivateV2InfoViewController>();
    // The count depends on the card type: 5 rows for a resident identity card, 6 otherwise, the
    // sixth being the date of birth.
    int rows = numberOfRowsInSection(table, 0);
    std::shared_ptr<KXBaseLineCell> out;
    switch (ip.row) {
        case 0:
        case 1:
        case 4: {
            // The three text rows come from the same helper, so each branch sets the enabled
            // state, tag, placeholder and text itself and relies on nothing a cell may hold from
            // another row.
            auto cell = MembershipFormKit::inputRow(table, weak);
            auto& field = cell->textField;
            if (ip.row == 0) {
                cell->textLabel()->setText(activeInfo ? activeInfo->insuranceTypeName.value_or("") : "");
                field->setEnabled(false);
                // Tag 0 keeps this display row apart from the name field (101) and the document
                // number field (102).
                field->tag = 0;
                field->setPlaceholder("");
                field->setText("");
            } else if (ip.row == 1) {
                cell->textLabel()->setText("真实姓名");
                field->setEnabled(true);
                field->tag = 101;
                field->keyboardType = ui::KeyboardType::Default;
                field->setPlaceholder("请输入真实姓名");
                field->setText(userName);
            } else {
                cell->textLabel()->setText("证件号码");
                field->setEnabled(true);
                field->tag = 102;
                field->keyboardType = ui::KeyboardType::ASCIICapable;
                field->setPlaceholder("请输入证件号码");
                field->setText(idNum);
            }
            out = cell;
            break;
        }
        case 2:
            out = sexRow(table);
            break;
        default:
            out = ip.row == 3 ? MembershipFormKit::selectRow(table, "证件类型", cardInfo.certifacateName.value_or(""))
                              : MembershipFormKit::selectRow(table, "出生日期", birthday);
            break;
    }
    // The last row's line runs from the left edge, the others start at 15. With 5 rows, row 4 gets
    // 0 because 4 + 1 == 5; with 6 rows it gets 15 and row 5 gets 0.
    out->setSeparatorLeftInset(ip.row + 1 == rows ? 0 : 15);
    return out;
}

void KXActivateV2InfoViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    view()->endEditing(true);
    // Rows 3 and 5 open a chooser; a tap on another row just ends editing. Row 5 exists only while
    // the card type is not the resident identity card, so the row numbers before it stay the same
    // for both layouts.
    if (ip.row == 3) {
        MembershipFormKit::pushCardTypeList(*this, cardInfo, weakSelf<KXActivateV2InfoViewController>());
    } else if (ip.row == 5) {
        updatebirthday();
    }
}

void KXActivateV2InfoViewController::didSelectCardtype(const KXCardType& type) {
    // The base class has to take the new type first, since the number of rows above the footer
    // follows cardInfo.
    InsuredFormViewController::didSelectCardtype(type);
    reLayoutFooter();
}

void KXActivateV2InfoViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // The base version is not called, so a field with another tag leaves the scroll position as it
    // is.
    if (field.tag == 101) tableView->setContentOffsetAnimated({0, 50}, true);
}

void KXActivateV2InfoViewController::agreeAction() {
    // Opening the terms counts as agreeing: the button is ticked and the flag set before the terms
    // are pushed. Without activeInfo the terms page gets an empty string.
    agreeTranscationBtn->setSelected(true);
    agreeInsurance = true;
    MembershipFormKit::pushInsuranceTerms(*this, activeInfo ? activeInfo->insuranceProvision.value_or("") : "");
}

std::optional<std::string> KXActivateV2InfoViewController::insuredCheck() const {
    // No message means nothing blocks the send, so without the agreement the activation check is
    // skipped altogether.
    if (!agreeInsurance) return std::nullopt;
    return form().activationCheck();
}

void KXActivateV2InfoViewController::send(bool insured) {
    // A new request replaces the previous one, which is cancelled first so that its reply cannot
    // arrive beside the new one.
    if (fourRequest) fourRequest->cancel();
    fourRequest = KXCardActiveFourFiveRequest::create();
    // Without activeInfo a default-constructed record is used, so fillActivation has a record to
    // read in either case.
    form().fillActivation(*fourRequest, activeInfo.value_or(KXActivateInfo{}), insured);
    sendBusy(
        fourRequest, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            updateBuyCardResult(result.as<KXCardActiveFourFiveResponse>(), error);
        });
}

void KXActivateV2InfoViewController::updateBuyCardResult(const std::shared_ptr<KXCardActiveFourFiveResponse>& reply,
                                                         const std::optional<fnd::Error>& error) {
    isLoading = false;
    // An error ends here with its domain as the alert text, before any session work. A missing
    // reply is passed to SessionStart as a null member record, and the outcome then decides.
    if (error) {
        MemberAlert::show(error->domain);
        return;
    }
    // Success is shown only once a member record was stored.
    auto outcome = SessionStart::start(reply ? reply->userinfo : nullptr, true, SessionStart::kActivationGiftAmount);
    if (outcome.exit != SessionStart::Exit::GiftPage) {
        MemberAlert::show(kActivationFailedMessage);
        return;
    }
    ui::Hud::showToast("会员卡激活成功", 2.0);
    SessionExit::leave(outcome, navigationController());
}
