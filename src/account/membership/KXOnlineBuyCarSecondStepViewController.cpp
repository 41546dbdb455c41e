/*
 * Collects the buyer's personal data and places the card order, with or without insurance. The
 * inherited form holds the entered values and the table; this class fills the rows, sends each tap
 * to the matching picker or list, and overrides send. The answer passes through
 * updateBuyCardResult, except that a failed order without insurance ends in an alert inside send.
 */
#include "account/membership/KXOnlineBuyCarSecondStepViewController.h"

#include "HttpKit/Insurance/KXGetPolicyListRequest.h"
#include "HttpKit/Member/KXOnlineBuycardReq.h"
#include "account/CashierHandOver.h"
#include "account/KXLoginV2InputCell.h"
#include "account/KXLoginV2RadioCell.h"
#include "account/KXLoginV2SelectCell.h"
#include "account/MembershipForm.h"
#include "account/membership/MemberAlert.h"
#include "account/membership/MembershipFormKit.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

// The answer handler holds a bare this, so an order still under way is cancelled with the screen.
KXOnlineBuyCarSecondStepViewController::~KXOnlineBuyCarSecondStepViewController() {
    if (buyCardReq) buyCardReq->cancel();
}

void KXOnlineBuyCarSecondStepViewController::loadView() {
    // This form's table keeps its size when the view is resized.
    loadInsuredForm({.confirmTitle = "同意购买", .consentEnabled = false}, false);
}

void KXOnlineBuyCarSecondStepViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("个人信息");
    // The first step hides the bar, so it has to be shown again here.
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
    pickerView = GWPickerView::create();
    pickerView->delegate = weakSelf<KXOnlineBuyCarSecondStepViewController>();
}

std::shared_ptr<ui::TableViewCell> KXOnlineBuyCarSecondStepViewController::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& ip) {
    auto weak = weakSelf<KXOnlineBuyCarSecondStepViewController>();
    int rows = numberOfRowsInSection(table, 0);
    std::shared_ptr<KXBaseLineCell> out;
    if (ip.row == 0 || ip.row == 1 || ip.row == 4) {
        auto cell = MembershipFormKit::inputRow(table, weak);
        auto& field = cell->textField;
        // Indexed by row; the empty strings stand for rows 2 and 3, which are built in the other
        // branches.
        const char* titles[] = {"保险类型", "真实姓名", "", "", "证件号码"};
        const char* placeholders[] = {"请选择保险类型", "请输入真实姓名", "", "", "请输入证件号码"};
        cell->textLabel()->setText(titles[ip.row]);
        field->setPlaceholder(placeholders[ip.row]);
        // Row 0 is not typed into: its text comes from the picker that didSelectRowAtIndexPath
        // opens.
        field->setEnabled(ip.row != 0);
        field->tag = ip.row == 0 ? 0 : ip.row == 1 ? 101 : 102;
        field->setText(ip.row == 0 ? insuranceTypeName : ip.row == 1 ? userName : idNum);
        out = cell;
    } else if (ip.row == 2) {
        out = sexRow(table);
    } else {
        out = MembershipFormKit::selectRow(table, ip.row == 3 ? "证件类型" : "出生日期",
                                           ip.row == 3 ? cardInfo.certifacateName.value_or("") : birthday);
    }
    // The last row gets a full-width separator, the others one inset by 15.
    out->setSeparatorLeftInset(ip.row + 1 == rows ? 0 : 15);
    return out;
}

void KXOnlineBuyCarSecondStepViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // Ends typing before a picker or another page opens.
    view()->endEditing(true);
    if (ip.row == 0) {
        MembershipFormKit::loadInsuranceTypes(getPolicyTypeRequest, "3", self(), pickerView, ip);
    } else if (ip.row == 3) {
        MembershipFormKit::pushCardTypeList(*this, cardInfo, weakSelf<KXOnlineBuyCarSecondStepViewController>());
    } else if (ip.row == 5) {
        updatebirthday();
    }
}

// Tapping the consent button can only give consent, not withdraw it, and it opens the terms as
// well.
void KXOnlineBuyCarSecondStepViewController::agreeAction() {
    agreeTranscationBtn->setSelected(true);
    agreeInsurance = true;
    MembershipFormKit::pushInsuranceTerms(*this, insuranceProvision);
}

void KXOnlineBuyCarSecondStepViewController::checkProtocol() {
    MembershipFormKit::pushTermsForConsent(*this, weakSelf<KXOnlineBuyCarSecondStepViewController>(), agreeInsurance);
}

void KXOnlineBuyCarSecondStepViewController::didAgreeInsurance() {
    agreeInsurance = true;
    // The button is tested because the flag can be set without a loaded view.
    if (agreeTranscationBtn) agreeTranscationBtn->setSelected(true);
}

std::optional<std::string> KXOnlineBuyCarSecondStepViewController::insuredCheck() const {
    return form().cardPurchaseCheck();
}

// Sends the form's current values as an order. An insured order refills the request kept in
// buyCardReq if there is one; otherwise any earlier request is cancelled and replaced.
void KXOnlineBuyCarSecondStepViewController::send(bool insured) {
    // The insured purchase reuses its request; the uninsured one starts a new one.
    if (!buyCardReq || !insured) {
        if (buyCardReq) buyCardReq->cancel();
        buyCardReq = KXOnlineBuycardReq::create();
    }
    form().fillCardPurchase(*buyCardReq, cellphoneNum, inviteCode, insured);
    sendBusy(
        buyCardReq, self(), [this](bool busy) { isLoading = busy; },
        [this, insured](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXOnlineBuyCardResp>();
            // Without insurance only status 200 goes on to the cashier; status 0 is no order.
            if (!insured && !(reply && reply->status == 200)) {
                // The error text comes first, then the server's description, then the fixed
                // message. A status 0 without an error therefore shows rspDesc.
                if (error)
                    MemberAlert::show(error->domain);
                else if (reply)
                    MemberAlert::show(reply->rspDesc.value_or(""));
                else
                    MemberAlert::show(MembershipFormKit::kCardPurchaseFailedMessage);
                return;
            }
            updateBuyCardResult(reply, error);
        });
}

void KXOnlineBuyCarSecondStepViewController::updateBuyCardResult(const std::shared_ptr<KXOnlineBuyCardResp>& reply,
                                                                 const std::optional<fnd::Error>& error) {
    // Frees the form before the answer is handled, also when this method is called directly.
    isLoading = false;
    MembershipFormKit::answerCardPurchase(*this, reply, error, /*singlePageForm=*/false);
}
