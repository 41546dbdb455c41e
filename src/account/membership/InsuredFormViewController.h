#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Member/KXCardType.h"
#include "account/KXCheckInsuranceViewController.h"
#include "account/membership/GWPickerView.h"
#include "account/membership/KXCardTypeListViewController.h"
#include "account/membership/MembershipFormKit.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/KXDatePickerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
class KXGetPolicyListRequest;

// What the card activation, card purchase and upgrade forms share: the
// personal data, the gift insurance, the table and the footer's actions. The
// activation form leaves the insurance-type fields empty (its type comes with
// the card) and opens no type sheet.
class InsuredFormViewController : public KXMallViewBaseController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::TextFieldDelegate,
                                  public KXCardTypeListViewControllerDelegate,
                                  public KXDatePickerViewDelegate,
                                  public GWPickerViewDelegate,
                                  public KXCheckInsuranceDelegate {
public:
    ~InsuredFormViewController() override;

    KXCardType cardInfo = KXCardType::residentIdCard();
    std::string userName, idNum, birthday;
    int sex = 0;  // 1 男, 0 女
    std::string insuranceTypeCode, insuranceTypeName, insuranceProvision;
    bool isLoading = false;
    std::shared_ptr<KXGetPolicyListRequest> getPolicyTypeRequest;
    std::shared_ptr<GWPickerView> pickerView;
    std::shared_ptr<KXDatePickerView> datePicker;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> agreeTranscationBtn, agreeActivationBtn, noInsuranceBtn;
    std::shared_ptr<ui::Label> userNeedToKnow1, userNeedToKnow2;

    // The footer's three buttons.
    virtual void agreeAction() = 0;
    void agreeActivating();
    void dontNeedInsurance();
    void updatebirthday();

    int numberOfRowsInSection(ui::TableView&, int) override { return cardInfo.isResidentIdCard() ? 5 : 6; }
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void textFieldDidBeginEditing(ui::TextField&) override;
    void textFieldDidEndEditing(ui::TextField&) override;
    bool textFieldShouldReturn(ui::TextField&) override;
    void didSelectCardtype(const KXCardType& type) override;
    void didSelectDate(fnd::Date date) override;
    void selectCompleteForIndexPath(GWPickerView& sheet, const std::optional<ui::IndexPath>& ip) override;

protected:
    // Sets up the view: the table and the footer, both answered by this form;
    // a flexible table follows the view's size.
    MembershipFormKit::InsuredFooter loadInsuredForm(const MembershipFormKit::InsuredFooterLook& look,
                                                     bool flexibleTable);
    // The sex row, writing the choice back to `sex`.
    std::shared_ptr<KXLoginV2RadioCell> sexRow(ui::TableView& table);
    MembershipForm form() const;
    // Why the form cannot be sent with the insurance, if it cannot.
    virtual std::optional<std::string> insuredCheck() const = 0;
    virtual void send(bool insured) = 0;
};
