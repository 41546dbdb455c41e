/*
 * Runs the renewal page from stored member data to a paid order. viewDidLoad copies the member
 * record into the page's own strings, rows, forms and pickers change those copies, and reloads
 * show them. Ticking the agreement enables the renew button, whose tap goes through xubao for the
 * checks, getInsuranceData for the order request and updateViewWithData for the cashier. The
 * cashier reports to paymentResult, and the copies go back into the record when the success box is
 * confirmed. Until then an edit stays on this page.
 */
#include "insurance/KXInsuranceViewController.h"

#include "HttpKit/Payment/KXAlipayOrder.h"
#include "account/KXChildLoginV2TextCell.h"
#include "account/KXChindLoginV2RadioCell.h"
#include "core/DVDateFormatrer.h"
#include "core/StringValidation.h"
#include "insurance/KXInsuranceFillingInfoController.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXNullView.h"
#include "kit/widgets/KXUiunderlinedbutton.h"
#include "member/KXPersonCell.h"
#include "payment/KXPaymentViewController.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

namespace {
const gfx::Color kRenewalBlue = gfx::Color::rgb255(18, 146, 203);
constexpr int kRenewalCashierType = 7;

// Cuts spaces and tabs from both ends and leaves inner ones alone. For " Li " b is 1 and e is 2,
// so two characters are kept from index 1. A text of blanks alone gives npos for b and must return
// early, before the length is calculated.
std::string trimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}
}  // namespace

KXInsuranceViewController::KXInsuranceViewController() {
    pageName = "PageKXInsuranceViewController";
    setTitle("会员续费");
}

// Each pointer is tested because the requests are created on demand and the picker in viewDidLoad,
// so a page destroyed early may have none of them.
KXInsuranceViewController::~KXInsuranceViewController() {
    if (upgradeRequest) upgradeRequest->cancel();
    if (queryRequest) queryRequest->cancel();
    if (cardTypeRequest) cardTypeRequest->cancel();
    if (policyTypeRequest) policyTypeRequest->cancel();
    if (pickerView) pickerView->dismissWithAnimation(true);
}

void KXInsuranceViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::whiteLevel(0.97));
    setView(v);
}

// Decides the layout and the checks together: code 1 gives five person rows and a check of the
// card number, while other codes add the sex and birth date rows and make the birth date
// mandatory.
bool KXInsuranceViewController::residentCard() const { return fnd::intValue(idCardCode) == 1; }

void KXInsuranceViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    auto v = view();
    double W = v->bounds().width();
    auto weak = weakSelf<KXInsuranceViewController>();
    // The page edits copies, not the record, so an abandoned renewal leaves the person's stored
    // data as it was. Absent optionals become empty strings, which the later checks treat as not
    // filled in.
    userInfo = KXUserInfo::getUserInfo();
    if (userInfo) {
        realName = userInfo->realName.value_or("");
        idCardNum = userInfo->certificateNumber.value_or("");
        idCardCode = userInfo->certificateCode.value_or("");
        certificateName = userInfo->certificateName.value_or("");
        if (userInfo->insurancePolicy) {
            insuranceTypeName = userInfo->insurancePolicy->insuranceTypeName.value_or("");
            insuranceTypeCode = userInfo->insurancePolicy->insuranceTypeCode.value_or("");
        }
        idAuth = userInfo->idAuthentication.value_or("");
        birthday = userInfo->birthday.value_or("");
        sex = fnd::intValue(userInfo->gender.value_or(""));
    }

    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->testId = "renewal.table";
    auto footer = ui::View::create(gfx::Rect{0, 0, W, 90});
    renewBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    renewBtn->setFrame({20, 0, W - 40, 44});
    renewBtn->setBackgroundImageForState(gfx::imageNamed("ci_btn_on").stretchable(5, 10), ui::ControlStateBit::Normal);
    renewBtn->setBackgroundImageForState(gfx::imageNamed("ci_btn_off").stretchable(5, 10),
                                         ui::ControlStateBit::Disabled);
    renewBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    renewBtn->setTitleForState(std::string("立即续费"), ui::ControlStateBit::Normal);
    // Starts disabled and follows the agreement: checkBoxClick and didAgreeInsurance are the
    // places that enable it.
    renewBtn->setEnabled(false);
    renewBtn->testId = "renewal.renew";
    renewBtn->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->xubao();
        },
        ui::ControlEvent::TouchDown);
    footer->addSubview(renewBtn);
    tableView->setTableFooterView(footer);
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    v->addSubview(tableView);

    // The agreement row's two buttons live with the page: they follow the type and the terms.
    checkBox = ui::Button::createWithType(ui::ButtonType::Custom);
    checkBox->setImageForState(gfx::imageNamed("icon_check"), ui::ControlStateBit::Normal);
    checkBox->setImageForState(gfx::imageNamed("icon_check_on"), ui::ControlStateBit::Selected);
    checkBox->setTitleForState(std::string("同意"), ui::ControlStateBit::Normal);
    checkBox->setTitleColorForState(kRenewalBlue, ui::ControlStateBit::Normal);
    checkBox->titleLabel()->setFont(gfx::Font::system(15));
    checkBox->titleEdgeInsets = gfx::EdgeInsets{0, 15, 0, 0};
    checkBox->setFrame({20, 10, 80, 30});
    checkBox->testId = "renewal.agree";
    checkBox->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->checkBoxClick();
        },
        ui::ControlEvent::TouchDown);
    termsBtn = KXUiunderlinedbutton::create();
    termsBtn->setFrame({110, 10, 60, 30});
    termsBtn->titleLabel()->setFont(gfx::Font::system(15));
    termsBtn->setTitleColorForState(kRenewalBlue, ui::ControlStateBit::Normal);
    termsBtn->setTitleColorForState(kRenewalBlue, ui::ControlStateBit::Highlighted);
    termsBtn->setTitleForState(std::string("保险条款"), ui::ControlStateBit::Normal);
    termsBtn->testId = "renewal.terms";
    termsBtn->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->checkProtocol();
        },
        ui::ControlEvent::TouchUpInside);
    // Needs both buttons to exist, since it uses them without a null test.
    refreshAgreement();

    pickerView = GWPickerView::create();
    pickerView->delegate = weak;
    // Comes last because it works on the finished table: the signed-out path hides it, and the
    // answer reloads it.
    getInsuranceResult();
}

// Closes open pickers when the page goes out of sight, which includes another page being pushed
// over it. datePicker is null until the birth date row has been used.
void KXInsuranceViewController::viewDidDisappear(bool animated) {
    KXMallViewBaseController::viewDidDisappear(animated);
    if (pickerView) pickerView->dismissWithAnimation(true);
    if (datePicker) datePicker->dismissWithAnimation(true);
}

// Consent and terms belong to a chosen type, so both buttons stay disabled while its name is
// empty. Call this after any change of insuranceTypeName, as selectCompleteForIndexPath does.
void KXInsuranceViewController::refreshAgreement() {
    bool typed = !insuranceTypeName.empty();
    checkBox->setEnabled(typed);
    termsBtn->setEnabled(typed);
}

void KXInsuranceViewController::alert(const std::string& message) {
    ui::AlertView::createWith("提示", message, {}, std::string("确定"))->show();
}

// Without a login no request is sent and a notice takes the table's place. With one, the member's
// current policy is fetched. The error is not looked at here: a missing reply is passed on as a
// null policy, which leaves the page showing what it already had.
void KXInsuranceViewController::getInsuranceResult() {
    if (!fnd::UserDefaults::standard().boolean("isLogin")) {
        tableView->setHidden(true);
        nullView = KXNullView::create(view()->bounds());
        nullView->setDescInfo("登录后才可获取个人信息");
        view()->addSubview(nullView);
        return;
    }
    if (!queryRequest) queryRequest = KXQueryMemberInsuranceRequest::create();
    queryRequest->userId = userInfo ? userInfo->userId.value_or("") : std::string();
    sendBusy(queryRequest, self<KXInsuranceViewController>(), nullptr,
             [this](const RequestResult& result, const std::optional<fnd::Error>&) {
                 auto reply = result.as<KXQueryMemberInsuranceResponse>();
                 updateViewWithInsuraceResult(reply ? reply->insuranceResualt : nullptr);
             });
}

// Stores the fetched policy in the member record and saves it. The amount row reads its fee and
// points from there, so the table has to be reloaded afterwards.
void KXInsuranceViewController::updateViewWithInsuraceResult(const std::shared_ptr<KXPolicy>& policy) {
    if (!policy) return;
    if (nullView) nullView->setHidden(true);
    tableView->setHidden(false);
    if (!userInfo) userInfo = KXUserInfo::getUserInfo();
    if (userInfo) {
        userInfo->insurancePolicy = policy;
        userInfo->saveData();
    }
    tableView->reloadData();
}

// The row numbers must agree with cellForRowAtIndexPath, rowIsOpen and didSelectRowAtIndexPath.
// With five rows, sex (5) and birth date (6) drop off the end and the others keep their numbers.
// As the count depends on idCardCode, changing that code requires a reload.
int KXInsuranceViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section == 1) return 3;
    return residentCard() ? 5 : 7;
}

// Card number and mobile number (rows 1 and 2) are closed in every case; the remaining person rows
// are open while idAuth reads as 0. The type row is open for an empty code or one outside 0 to 2,
// so "3" can be changed and "1" cannot.
bool KXInsuranceViewController::rowIsOpen(const ui::IndexPath& ip) const {
    if (ip.section == 0) {
        if (ip.row == 1 || ip.row == 2) return false;
        return fnd::intValue(idAuth) == 0;
    }
    if (ip.section == 1 && ip.row == 0) {
        if (insuranceTypeCode.empty()) return true;
        int code = fnd::intValue(insuranceTypeCode);
        return code != 0 && code != 1 && code != 2;
    }
    return false;
}

std::shared_ptr<ui::View> KXInsuranceViewController::viewForHeaderInSection(ui::TableView&, int section) {
    // The person section has no header, matching the zero height given by
    // heightForHeaderInSection.
    if (section != 1) return nullptr;
    double W = view()->bounds().width();
    auto header = ui::View::create(gfx::Rect{0, 0, W, 30});
    header->setBackgroundColor(gfx::Color::whiteLevel(0.91));
    auto label = ui::Label::create(gfx::Rect{15, 0, W - 30, 30});
    label->setFont(gfx::Font::system(13));
    label->setTextColor(gfx::Color::black());
    label->setText("购买保险信息");
    header->addSubview(label);
    return header;
}

std::shared_ptr<ui::TableViewCell> KXInsuranceViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& ip) {
    // Builds the plain caption and value rows. They share one reuse identifier, so a dequeued cell
    // may come from another row and each property has to be set again, even to an empty
    // placeholder.
    auto personRow = [&](const std::string& title, const std::string& value, const std::string& placeholder) {
        auto cell = std::dynamic_pointer_cast<KXPersonCell>(table.dequeueReusableCell("InsuranceCell"));
        if (!cell) cell = KXPersonCell::create("InsuranceCell");
        cell->NameLab->setText(title);
        cell->VauleLab->setText(value);
        cell->VauleLab->setPlaceholder(placeholder);
        // The field serves for display here; editing goes through the row tap and
        // didSelectRowAtIndexPath.
        cell->VauleLab->setEnabled(false);
        cell->selectionStyle =
            rowIsOpen(ip) ? ui::TableViewCellSelectionStyle::Default : ui::TableViewCellSelectionStyle::None;
        // Section and row form the id, so the certificate type row becomes "renewal.0.3".
        cell->testId = "renewal." + std::to_string(ip.section) + "." + std::to_string(ip.row);
        return cell;
    };
    if (ip.section == 0) {
        switch (ip.row) {
            case 0:
                return personRow("真实姓名", realName, "请输入真实姓名");
            case 1:
                return personRow("会员卡号", userInfo ? userInfo->number.value_or("") : "", "");
            case 2:
                return personRow("手机号码", userInfo ? userInfo->mobilePhone.value_or("") : "", "");
            case 3:
                return personRow("证件类型", certificateName, "选择证件类型");
            case 4:
                return personRow("证件号码", idCardNum, "输入证件号码");
            case 5: {
                auto cell = std::dynamic_pointer_cast<KXChindLoginV2RadioCell>(table.dequeueReusableCell("radio"));
                if (!cell) cell = KXChindLoginV2RadioCell::create("radio");
                cell->textLabel()->setText("性别");
                cell->setSex(sex);
                auto weak = weakSelf<KXInsuranceViewController>();
                // The choice goes straight into sex, and the next order request takes it from
                // there. The weak pointer keeps the cell, which the page's table holds, from
                // owning the page in turn.
                cell->onChoice = [weak](int64_t chosen) {
                    if (auto self = weak.lock()) self->sex = static_cast<int>(chosen);
                };
                // This row is edited in place and has no branch in didSelectRowAtIndexPath, so
                // rowIsOpen is applied to the cell's touches instead.
                cell->userInteractionEnabled = rowIsOpen(ip);
                return cell;
            }
            default: {
                auto cell = std::dynamic_pointer_cast<KXChildLoginV2TextCell>(table.dequeueReusableCell("select"));
                if (!cell) cell = KXChildLoginV2TextCell::create("select");
                cell->textLabel()->setText("出生日期");
                cell->detailTextLabel()->setText(birthday);
                return cell;
            }
        }
    }
    if (ip.row == 0) return personRow("保险类型", insuranceTypeName, "请选择保险类型");
    if (ip.row == 1) {
        // A new cell each time is enough, because the tick and the enabled states live in the two
        // buttons the page owns and so survive a reload.
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "agreement");
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        cell->contentView()->addSubview(checkBox);
        cell->contentView()->addSubview(termsBtn);
        return cell;
    }
    auto policy = userInfo ? userInfo->insurancePolicy : nullptr;
    // Cleared first, so a policy lacking the fee or the points shows an empty amount and not an
    // earlier one. A fee of "100" with points "20" reads "100元+20现金券". This text is for display;
    // the cashier's amount comes from the order reply.
    gold.clear();
    if (policy && policy->renewalFee && policy->points)
        gold = fnd::format("%s元+%s现金券", policy->renewalFee->c_str(), policy->points->c_str());
    return personRow("应付金额", gold, "");
}

// The form gets its title and callback before the push, since its placeholder is taken from the
// title. The callback runs on a save with text, so going back without saving keeps the old value.
void KXInsuranceViewController::openForm(const std::string& title, std::function<void(const std::string&)> done) {
    auto form = KXInsuranceFillingInfoController::create();
    form->setTitle(title);
    form->handler = std::move(done);
    if (auto nav = navigationController()) nav->pushViewController(form, true);
}

void KXInsuranceViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // Closed rows can still be tapped, so this test, and not the selection style, is what blocks
    // editing.
    if (!rowIsOpen(ip)) return;
    auto weak = weakSelf<KXInsuranceViewController>();
    // Turns a handler into a request callback that does nothing once the page is gone. The index
    // path is captured by value because the answer arrives after this method has returned and its
    // reference parameter may no longer be valid.
    auto sheetAnswer = [weak, ip](auto&& handle) {
        return [weak, ip, handle](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto self = weak.lock();
            if (self) handle(*self, result, error, ip);
        };
    };
    if (ip.section == 0 && ip.row == 0) {
        openForm("真实姓名", [weak](const std::string& text) {
            if (auto self = weak.lock()) {
                self->realName = text;
                self->tableView->reloadData();
            }
        });
    } else if (ip.section == 0 && ip.row == 4) {
        openForm("证件号码", [weak](const std::string& text) {
            if (auto self = weak.lock()) {
                self->idCardNum = text;
                self->tableView->reloadData();
            }
        });
    } else if (ip.section == 0 && ip.row == 3) {
        // Every tap uses a fresh request, and the earlier one is cancelled so that two taps don't
        // leave two answers competing for the picker.
        if (cardTypeRequest) cardTypeRequest->cancel();
        cardTypeRequest = KXCardTypeRequest::create();
        cardTypeRequest->applicationType = std::string("2");
        sendBusy(cardTypeRequest, self<KXInsuranceViewController>(), nullptr,
                 sheetAnswer([](KXInsuranceViewController& self, const RequestResult& result,
                                const std::optional<fnd::Error>& error, const ui::IndexPath& at) {
                     auto reply = result.as<KXCardTypeResponse>();
                     // Without a usable card list the picker stays closed and the current
                     // certificate type remains.
                     if (error || !reply || !reply->cardList) return;
                     self.pickerView->setIdList(*reply->cardList);
                     // Both lists share one picker, and this path is how
                     // selectCompleteForIndexPath later knows which row the choice belongs to.
                     self.pickerView->setIndexPath(at);
                     self.pickerView->showWithAnimation(true);
                 }));
    } else if (ip.section == 0 && ip.row == 6) {
        updatebirthday();
    } else if (ip.section == 1 && ip.row == 0) {
        if (!policyTypeRequest) policyTypeRequest = KXGetPolicyListRequest::create();
        // Here one request object is kept and reused, so a run still in progress is cancelled
        // before it is sent again.
        policyTypeRequest->cancel();
        policyTypeRequest->setType("4");
        sendBusy(policyTypeRequest, self<KXInsuranceViewController>(), nullptr,
                 sheetAnswer([](KXInsuranceViewController& self, const RequestResult& result,
                                const std::optional<fnd::Error>&, const ui::IndexPath& at) {
                     auto reply = result.as<KXGetPolicyListResponse>();
                     // A missing reply becomes an empty list, which also replaces entries from an
                     // earlier showing.
                     self.pickerView->setInsuranceList(reply ? reply->dataList : std::vector<KXPolicyType>{});
                     self.pickerView->setIndexPath(at);
                     self.pickerView->showWithAnimation(true);
                 }));
    }
}

// The index path set when the sheet was opened selects the target; without one nothing changes. An
// absent pick is stored as an empty string, which counts as not chosen.
void KXInsuranceViewController::selectCompleteForIndexPath(GWPickerView& sheet,
                                                           const std::optional<ui::IndexPath>& ip) {
    if (!ip) return;
    if (ip->section == 1) {
        // Name, code and provision describe the same type and must change together: the name
        // drives the agreement row, the code goes into the order and the provision is passed to
        // the terms page.
        insuranceTypeName = sheet.pickResult.value_or("");
        insuranceTypeCode = sheet.pickInsuranceCode.value_or("");
        insuranceProvision = sheet.pickinsuranceProvision.value_or("");
        refreshAgreement();
        tableView->reloadData();
    } else if (ip->section == 0 && ip->row == 3) {
        certificateName = sheet.pickResult.value_or("");
        idCardCode = sheet.pickIdCode.value_or("");
        // Reloads the whole table because the new code can switch between five and seven person
        // rows.
        tableView->reloadData();
    }
}

// The renew button mirrors the tick, so removing the tick disables it again. isAgree is left
// alone, as it records consent given on the terms page.
void KXInsuranceViewController::checkBoxClick() {
    checkBox->setSelected(!checkBox->isSelected());
    renewBtn->setEnabled(checkBox->isSelected());
}

void KXInsuranceViewController::checkProtocol() {
    view()->endEditing(true);
    auto terms = KXCheckInsuranceViewController::create();
    terms->insuranceProvision = insuranceProvision;
    terms->delegate = weakSelf<KXInsuranceViewController>();
    terms->isAgree = isAgree;
    if (auto nav = navigationController()) nav->pushViewController(terms, true);
}

// Called back from the terms page. It sets the tick instead of toggling it, so a repeated call or
// a box already ticked still ends with the button enabled.
void KXInsuranceViewController::didAgreeInsurance() {
    isAgree = true;
    checkBox->setSelected(true);
    renewBtn->setEnabled(true);
}

void KXInsuranceViewController::updatebirthday() {
    if (!datePicker) {
        datePicker = KXDatePickerView::create();
        datePicker->delegate = weakSelf<KXInsuranceViewController>();
    }
    // The picker opens at the current birth date, or at 1980-01-01 when there is none. If the text
    // can't be parsed, the picker keeps the date it had.
    auto date = dateFromString(birthday.empty() ? std::string("1980-01-01") : birthday);
    if (date) datePicker->setDate(*date);
    datePicker->showWithAnimation(true);
}

void KXInsuranceViewController::didSelectDate(fnd::Date date) {
    // The formatted text is what the row shows, what the order sends and what updatebirthday
    // parses the next time, so the format has to stay readable for dateFromString.
    birthday = timeDescription(date);
    tableView->reloadData();
}

void KXInsuranceViewController::xubao() {
    // Drops further taps while an order request is running; the busy callback in getInsuranceData
    // sets and clears the flag.
    if (ordering) return;
    // Trimmed in place, so the order and the later write to the record use the same name. A name
    // made of blanks becomes empty and is refused by the next check.
    realName = trimBlanks(realName);
    if (realName.empty()) return alert("请输入姓名");
    if (certificateName.empty()) return alert("请选择证件类型");
    if (idCardNum.empty()) return alert("请输入证件号码");
    // Each failed check shows one message and stops. The birth date is demanded in the other
    // branch alone, because this layout has no row to enter it.
    if (residentCard()) {
        if (!validateIDCardNumber(idCardNum)) return alert("请输入合法的身份证号");
    } else {
        if (birthday.empty()) return alert("请输入生日");
        if (insuranceTypeName.empty()) return alert("请选择保险类型");
    }
    getInsuranceData();
}

// Sends the page's current values without checking them again, so it relies on xubao having run
// first. An earlier order request is cancelled and replaced.
void KXInsuranceViewController::getInsuranceData() {
    if (upgradeRequest) upgradeRequest->cancel();
    upgradeRequest = KXUserUpgradeRequest::create();
    upgradeRequest->orderType = std::string("5");
    upgradeRequest->policyType = insuranceTypeCode;
    upgradeRequest->isBuypolicy = std::string("1");
    upgradeRequest->certificateCode = idCardCode;
    upgradeRequest->certificateNumber = idCardNum;
    upgradeRequest->realName = realName;
    upgradeRequest->sex = sex;
    upgradeRequest->birthday = birthday;
    if (userInfo) upgradeRequest->mobilephone = userInfo->mobilePhone;
    sendBusy(
        upgradeRequest, self<KXInsuranceViewController>(), [this](bool busy) { ordering = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXUserUpgradeResponse>();
            // A failure without a reply (no answer, not JSON) is told as well, not passed over.
            if (!reply && !error) return;
            updateViewWithData(reply, error);
        });
}

void KXInsuranceViewController::updateViewWithData(const std::shared_ptr<KXUserUpgradeResponse>& reply,
                                                   const std::optional<fnd::Error>& error) {
    // Chooses the message by what arrived: the error's domain, else the reply's description for a
    // status other than 200, else an empty text.
    if (error || !reply || reply->status != 200)
        return alert(error ? error->domain : reply ? reply->rspDesc.value_or("") : std::string());
    // Money goes to the cashier only as an amount it can charge exactly.
    if (!reply->orderAmountMoney) return alert("订单金额有误，请稍后再试");
    // The order number serves as trade number and product name, ends the description and is the
    // cashier's order code; it is empty if the reply has none.
    std::string number = reply->orderNumber.value_or("");
    auto order = KXAlipayOrder::withMerchant();
    order->tradeNO = number;
    order->productName = number;
    order->productDescription = fnd::format("【锦葵坊】会员续费: %s", number.c_str());
    order->amount = reply->orderAmount;
    auto cashier = KXPaymentViewController::create();
    cashier->navbarTheme = navbarTheme;
    cashier->setAlipayOrder(order);
    cashier->setAmountMoney(*reply->orderAmountMoney);
    cashier->setOrderID(reply->orderId.value_or(""));
    cashier->setOrderCode(number);
    cashier->setType(kRenewalCashierType);
    auto weak = weakSelf<KXInsuranceViewController>();
    // The cashier may outlive this page, hence the weak pointer. No message is passed, so a failed
    // payment shows no box from here.
    cashier->payCallback = [weak](bool success) {
        if (auto self = weak.lock()) self->paymentResult(success, std::nullopt);
    };
    if (auto nav = navigationController()) nav->pushViewController(cashier, true);
}

void KXInsuranceViewController::paymentResult(bool success, const std::optional<std::string>& message) {
    // Set before a box is shown, since the alert handler uses it to tell success from failure:
    // both boxes carry the same tag.
    isPaySucc = success;
    if (success) {
        auto box = ui::AlertView::createWith("提示", "恭喜续保成功！", weakSelf<KXInsuranceViewController>(),
                                             std::string("确定"));
        box->tag = kRenewedAlertTag;
        box->show();
    } else if (fnd::hasLength(message)) {
        auto box =
            ui::AlertView::createWith("提示", *message, weakSelf<KXInsuranceViewController>(), std::string("确定"));
        box->tag = kRenewedAlertTag;
        box->show();
    }
}

void KXInsuranceViewController::alertViewClickedButtonAtIndex(ui::AlertView& box, int) {
    // Confirming a failure box ends here, leaving the member record unchanged and the page open
    // for another try.
    if (box.tag != kRenewedAlertTag || !isPaySucc) return;
    if (!userInfo) userInfo = KXUserInfo::getUserInfo();
    if (userInfo) {
        userInfo->realName = realName;
        // A member without a policy gets an empty one to hold the type; an existing policy keeps
        // its other fields, such as the fee.
        if (!userInfo->insurancePolicy) userInfo->insurancePolicy = std::make_shared<KXPolicy>();
        userInfo->insurancePolicy->insuranceTypeName = insuranceTypeName;
        userInfo->insurancePolicy->insuranceTypeCode = insuranceTypeCode;
        userInfo->certificateCode = idCardCode;
        userInfo->certificateName = certificateName;
        userInfo->certificateNumber = idCardNum;
        userInfo->saveData();
    }
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}
