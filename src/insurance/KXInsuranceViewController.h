/*
 * Declares the renewal page, which is the delegate of its own table, pickers, terms page and
 * alerts. These all report back into the same set of strings and flags, and the order request is
 * filled from them. userInfo is the stored record; the strings beside it are working copies that
 * reach it after a paid renewal. Views are created on loading, so the methods that touch them need
 * viewDidLoad to have run.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Insurance/KXGetPolicyListRequest.h"
#include "HttpKit/Insurance/KXQueryMemberInsuranceRequest.h"
#include "HttpKit/Member/KXCardTypeRequest.h"
#include "HttpKit/Member/KXUserUpgradeRequest.h"
#include "account/KXCheckInsuranceViewController.h"
#include "account/membership/GWPickerView.h"
#include "core/KXUserInfo.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/KXDatePickerView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

class KXNullView;
namespace ui {
class Button;
}

// "会员续费": a paid member renews the membership with its gift insurance: the insured person's
// data, the insurance type and its terms, then the renewal order paid at the cashier; a paid
// renewal is written back into the member record.
class KXInsuranceViewController : public KXMallViewBaseController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public GWPickerViewDelegate,
                                  public KXDatePickerViewDelegate,
                                  public KXCheckInsuranceDelegate,
                                  public ui::AlertViewDelegate {
    FND_CREATE(KXInsuranceViewController)
public:
    // Marks the boxes shown by paymentResult, so the alert handler ignores any with another tag.
    static constexpr int kRenewedAlertTag = 100;

    KXInsuranceViewController();
    ~KXInsuranceViewController() override;

    std::shared_ptr<KXUserInfo> userInfo;
    // Working copies of the person's data; an empty string means not given. idCardCode also
    // decides how many person rows there are.
    std::string realName, idCardCode, certificateName, idCardNum, birthday;
    int sex = 0;  // 1 男, 0 女
    // The type's name, code and provision are replaced together by a pick. idAuth controls whether
    // the person rows can be edited, and gold is the amount text, rebuilt whenever its row is
    // drawn.
    std::string insuranceTypeName, insuranceTypeCode, insuranceProvision, idAuth, gold;
    // isAgree is consent given on the terms page, isPaySucc the last result from the cashier, and
    // ordering is true while the order request runs.
    bool isAgree = false, isPaySucc = false, ordering = false;
    std::shared_ptr<KXQueryMemberInsuranceRequest> queryRequest;
    std::shared_ptr<KXCardTypeRequest> cardTypeRequest;
    std::shared_ptr<KXGetPolicyListRequest> policyTypeRequest;
    std::shared_ptr<KXUserUpgradeRequest> upgradeRequest;
    // One sheet for certificate types and insurance types; its index path tells them apart.
    std::shared_ptr<GWPickerView> pickerView;
    // Created when the birth date row is first opened, so it may be null.
    std::shared_ptr<KXDatePickerView> datePicker;
    std::shared_ptr<ui::TableView> tableView;
    // The notice shown in place of the table without a login; null otherwise.
    std::shared_ptr<KXNullView> nullView;
    std::shared_ptr<ui::Button> checkBox, termsBtn, renewBtn;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void getInsuranceResult();
    void updateViewWithInsuraceResult(const std::shared_ptr<KXPolicy>& policy);
    void checkBoxClick();
    void checkProtocol();
    void didAgreeInsurance() override;
    void updatebirthday();
    void didSelectDate(fnd::Date date) override;
    void xubao();
    void getInsuranceData();
    void updateViewWithData(const std::shared_ptr<KXUserUpgradeResponse>& reply,
                            const std::optional<fnd::Error>& error);
    // On failure a box appears if message has text; success uses its own wording and ignores
    // message.
    void paymentResult(bool success, const std::optional<std::string>& message);
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
    void selectCompleteForIndexPath(GWPickerView& sheet, const std::optional<ui::IndexPath>& ip) override;

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    // Keep in step with viewForHeaderInSection, which builds a header of the same height for
    // section 1 and none for section 0.
    double heightForHeaderInSection(ui::TableView&, int section) override { return section == 1 ? 30 : 0; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    // Whether a row accepts touches: the person's rows only while the identity is not authenticated,
    // the type row only while the current type may be changed.
    bool rowIsOpen(const ui::IndexPath& ip) const;

private:
    void alert(const std::string& message);
    void openForm(const std::string& title, std::function<void(const std::string&)> done);
    void refreshAgreement();
    bool residentCard() const;
};
