/*
 * Runs the upgrade form: fills the rows, sends the order and passes a successful reply to the
 * cashier. Whether the user is real-name registered shapes the whole page, because it prefills the
 * shared form members, locks the name and document rows, and blocks the document list. Taps on
 * rows open pickers or pages, and the chosen document returns through didSelectCardtype(), which
 * reloads the table. send() builds the request from form() and leads to
 * updateWithUpgradeResponse(), where only status 200 goes on to payment. How the page closes
 * depends on whether it is the first in its navigation stack.
 */
#include "account/membership/KXUpdateToOfficialUserViewController.h"

#include "HttpKit/Insurance/KXGetPolicyListRequest.h"
#include "HttpKit/Member/KXUserUpgradeRequest.h"
#include "account/CashierHandOver.h"
#include "account/KXLoginV2InputCell.h"
#include "account/KXLoginV2RadioCell.h"
#include "account/KXLoginV2SelectCell.h"
#include "account/MembershipForm.h"
#include "account/membership/MemberAlert.h"
#include "account/membership/MembershipFormKit.h"
#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kOfficialPageName = "PageKXUpdateToOfficialUserViewController";
}  // namespace

// The user record is fetched once, so the page keeps working with this object for its whole life.
KXUpdateToOfficialUserViewController::KXUpdateToOfficialUserViewController() : userInfo(KXUserInfo::getUserInfo()) {}

KXUpdateToOfficialUserViewController::~KXUpdateToOfficialUserViewController() {
    // Leaving the page drops an order request that is still running, so no reply is handled for a
    // form that is gone.
    if (upgradeRequest) upgradeRequest->cancel();
}

bool KXUpdateToOfficialUserViewController::realNameRegistered() const {
    // A missing user, a missing flag and every value other than "1" all count as not registered,
    // which leaves the rows editable.
    return userInfo && userInfo->idAuthentication.value_or("") == "1";
}

void KXUpdateToOfficialUserViewController::loadView() {
    loadInsuredForm({.confirmTitle = "升级", .fee = "会员服务费￥100/年（促销期间终身制）", .consentEnabled = false},
                    true);
}

void KXUpdateToOfficialUserViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kOfficialPageName;
    setTitle("升级");
    pickerView = GWPickerView::create();
    pickerView->delegate = weakSelf<KXUpdateToOfficialUserViewController>();
    // The registered values go into the same members that hold typed input, since the locked
    // fields can never be edited to fill them. Only the document code is copied into cardInfo; its
    // display name is read from userInfo when the row is built.
    if (realNameRegistered()) {
        userName = userInfo->realName.value_or("");
        cardInfo.certifacateCode = userInfo->certificateCode;
        idNum = userInfo->certificateNumber.value_or("");
    }
    auto nav = navigationController();
    // As the first page of the stack there is nothing below to go back to, so a cancel button is
    // added that dismisses the whole navigation controller. When pushed on top of another page,
    // this block is skipped.
    if (nav && !nav->viewControllers().empty() && nav->viewControllers().front().get() == this) {
        auto weak = weakSelf<KXUpdateToOfficialUserViewController>();
        auto cancel = ui::Button::createWithType(ui::ButtonType::Custom);
        cancel->setFrame({0, 0, 68, 32});
        cancel->titleLabel()->setFont(gfx::Font::system(13));
        cancel->setTitleForState(std::string("取消"), ui::ControlStateBit::Normal);
        cancel->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
        // The page holds cancelItem, which holds the button and this action. A strong capture
        // would close that ring and keep the page alive.
        cancel->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto self = weak.lock()) self->cancelUpgrad();
        });
        cancelItem = ui::BarButtonItem::createWithCustomView(cancel);
        // Through the single-item setter, so the process's right space goes before it.
        navigationItem()->setRightBarButtonItem(cancelItem);
    }
}

// Uses the same first-in-stack test as viewDidLoad(): popping to the root would do nothing if this
// page is the root, so it is dismissed instead.
void KXUpdateToOfficialUserViewController::backToRootViewController() {
    auto nav = navigationController();
    if (!nav) return;
    if (!nav->viewControllers().empty() && nav->viewControllers().front().get() == this)
        nav->dismissViewController(true);
    else
        nav->popToRootViewController(true);
}

void KXUpdateToOfficialUserViewController::cancelUpgrad() {
    if (auto nav = navigationController()) nav->dismissViewController(true);
}

std::shared_ptr<ui::TableViewCell> KXUpdateToOfficialUserViewController::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& ip) {
    auto weak = weakSelf<KXUpdateToOfficialUserViewController>();
    // Needed only to find the last row for the separator below.
    int rows = numberOfRowsInSection(table, 0);
    bool locked = realNameRegistered();
    std::shared_ptr<KXBaseLineCell> out;
    // Rows 0, 1 and 4 are text inputs, row 2 is the sex choice, and rows 3 and 5 are select rows.
    // didSelectRowAtIndexPath() relies on the same numbers, so both must change together.
    if (ip.row == 0 || ip.row == 1 || ip.row == 4) {
        auto cell = MembershipFormKit::inputRow(table, weak);
        auto& field = cell->textField;
        if (ip.row == 0) {
            cell->textLabel()->setText("保险类型");
            // Display only: the text comes from insuranceTypeName, and a tap on the row loads the
            // types to choose from.
            field->setEnabled(false);
            field->tag = 0;
            field->setPlaceholder("请选择保险类型");
            field->setText(insuranceTypeName);
        } else if (ip.row == 1) {
            cell->textLabel()->setText("真实姓名");
            field->setEnabled(!locked);
            field->tag = 101;
            field->keyboardType = ui::KeyboardType::Default;
            field->setPlaceholder("请输入真实姓名");
            field->setText(locked ? userInfo->realName.value_or("") : userName);
        } else {
            cell->textLabel()->setText("证件号码");
            field->setEnabled(!locked);
            field->tag = 102;
            field->keyboardType = ui::KeyboardType::ASCIICapable;
            field->setPlaceholder("请输入证件号码");
            field->setText(locked ? userInfo->certificateNumber.value_or("") : idNum);
        }
        out = cell;
    } else if (ip.row == 2) {
        out = sexRow(table);
    } else {
        // The document type of a real-name member is read-only.
        bool fixed = ip.row == 3 && locked;
        // Row 3 shows the document name, from the user record when locked and from cardInfo
        // otherwise; the remaining case, row 5, shows the birthday.
        auto cell = ip.row == 3 ? MembershipFormKit::selectRow(table, "证件类型",
                                                               locked ? userInfo->certificateName.value_or("")
                                                                      : cardInfo.certifacateName.value_or(""))
                                : MembershipFormKit::selectRow(table, "出生日期", birthday);
        cell->userInteractionEnabled = !fixed;
        cell->rightArrow->setHidden(fixed);
        out = cell;
    }
    // The last row's separator runs from the left edge and the others start at 15. With 5 rows,
    // row 4 gives 4 + 1 == 5 and so an inset of 0.
    out->setSeparatorLeftInset(ip.row + 1 == rows ? 0 : 15);
    return out;
}

void KXUpdateToOfficialUserViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // Ends text editing first, so the keyboard does not stay up over the picker or page that opens
    // next.
    view()->endEditing(true);
    if (ip.row == 0) {
        loadInsuranceTypes(ip);
    } else if (ip.row == 3 && !realNameRegistered()) {
        MembershipFormKit::pushCardTypeList(*this, cardInfo, weakSelf<KXUpdateToOfficialUserViewController>());
    } else if (ip.row == 5) {
        updatebirthday();
    }
}

void KXUpdateToOfficialUserViewController::loadInsuranceTypes(const ui::IndexPath& ip) {
    MembershipFormKit::loadInsuranceTypes(getPolicyTypeRequest, "2", self(), pickerView, ip);
}

void KXUpdateToOfficialUserViewController::didSelectCardtype(const KXCardType& type) {
    cardInfo = type;
    // Code "01" empties the birthday, so a date picked earlier for another document is not carried
    // over. This and the assignment above come before the reload, because the cells read both
    // members.
    if (cardInfo.certifacateCode.value_or("") == "01") birthday.clear();
    tableView->reloadData();
}

void KXUpdateToOfficialUserViewController::agreeAction() {
    // Sets the mark instead of toggling it, so a second tap leaves it selected and opens the terms
    // again.
    agreeTranscationBtn->setSelected(true);
    MembershipFormKit::pushInsuranceTerms(*this, insuranceProvision);
}

std::optional<std::string> KXUpdateToOfficialUserViewController::insuredCheck() const { return form().upgradeCheck(); }

void KXUpdateToOfficialUserViewController::send(bool insured) {
    // The member is about to be replaced, after which the earlier request could no longer be
    // cancelled from here. Cancelling now leaves one order in progress at a time.
    if (upgradeRequest) upgradeRequest->cancel();
    upgradeRequest = KXUserUpgradeRequest::create();
    // The phone comes from the user record, not from the form, and is empty when either the user
    // or the number is missing.
    std::string phone = userInfo ? userInfo->mobilePhone.value_or("") : std::string();
    form().fillUpgrade(*upgradeRequest, phone, insured);
    // The callbacks capture a plain this, so they depend on the self() passed beside them.
    sendBusy(
        upgradeRequest, self(), [this](bool busy) { isLoading = busy; },
        [this, insured](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXUserUpgradeResponse>();
            if (!insured && !(reply && reply->status == 200)) {
                MemberAlert::show(error ? error->domain : std::string());
                return;
            }
            updateWithUpgradeResponse(reply, error);
        });
}

void KXUpdateToOfficialUserViewController::updateWithUpgradeResponse(
    const std::shared_ptr<KXUserUpgradeResponse>& reply, const std::optional<fnd::Error>&) {
    // The status is decisive and the error argument is not read. A reply with another status shows
    // the server's own suggestMsg.
    if (!reply || reply->status != 200) {
        MemberAlert::show(reply ? reply->suggestMsg.value_or("") : std::string());
        return;
    }
    // Reached only with a non-null reply of status 200, which the dereference needs.
    MembershipFormKit::handToCashier(*this, CashierHandOver::memberUpgrade(*reply), true);
}
