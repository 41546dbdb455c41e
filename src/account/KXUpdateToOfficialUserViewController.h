/*
 * Declares a form screen that gathers its input through several helpers and reports back to
 * itself. It is the delegate of its table, its text fields, the card type list, the date picker
 * and the picker sheet, so each choice returns through one of the overrides below. The personal
 * data and the chosen insurance sit in public fields, while the two request objects are kept as
 * members beside them.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Member/KXCardType.h"
#include "account/membership/GWPickerView.h"
#include "account/membership/KXCardTypeListViewController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "shell/KXMallViewBaseController.h"
#include "shell/widgets/KXDatePickerView.h"

namespace ui {
// Forward declarations are enough for the shared_ptr fields below; a source that creates or uses
// these widgets must include their headers.
class BarButtonItem;
class Button;
class Label;
}
class KXUserInfo;
class KXUserUpgradeRequest;
class KXUserUpgradeResponse;
class KXGetPolicyListRequest;
struct KXMembershipForm;

// The paid-member upgrade form: personal data for the gift insurance (or
// none), an upgrade order, and the hand-over to the cashier (type 6). Its
// sources are in account/membership.
class KXUpdateToOfficialUserViewController : public KXMallViewBaseController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate,
                                             public ui::TextFieldDelegate,
                                             public KXCardTypeListViewControllerDelegate,
                                             public KXDatePickerViewDelegate,
                                             public GWPickerViewDelegate {
    FND_CREATE(KXUpdateToOfficialUserViewController)
public:
    KXUpdateToOfficialUserViewController();
    ~KXUpdateToOfficialUserViewController() override;

    std::shared_ptr<KXUserInfo> userInfo;
    // Starts as the resident ID card and so is usable before the user has picked a type in the
    // card type list.
    KXCardType cardInfo = KXCardType::residentIdCard();
    std::string userName, idNum, birthday;
    // The default of 0 is itself one of the two valid values, so this field cannot show whether
    // the user has chosen yet.
    int sex = 0;  // 1 男, 0 女
    std::string insuranceTypeCode, insuranceTypeName, insuranceProvision;
    bool isLoading = false;
    // Null until assigned, like the other shared_ptr members; test before use.
    std::shared_ptr<KXUserUpgradeRequest> upgradeRequest;
    std::shared_ptr<KXGetPolicyListRequest> getPolicyTypeRequest;
    std::shared_ptr<GWPickerView> pickerView;
    std::shared_ptr<KXDatePickerView> datePicker;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> agreeTranscationBtn, agreeActivationBtn, noInsuranceBtn;
    std::shared_ptr<ui::Label> userNeedToKnow1, userNeedToKnow2;
    std::shared_ptr<ui::BarButtonItem> cancelItem;

    void loadView() override;
    void viewDidLoad() override;
    void backToRootViewController() override;

    void agreeAction();
    void agreeActivating();
    void dontNeedInsurance();
    void cancelUpgrad();
    void updatebirthday();
    // Both arguments can be empty: the reply is a pointer that may be null, and the error is
    // optional.
    void updateWithUpgradeResponse(const std::shared_ptr<KXUserUpgradeResponse>& reply,
                                   const std::optional<fnd::Error>& error);

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void textFieldDidBeginEditing(ui::TextField&) override;
    void textFieldDidEndEditing(ui::TextField&) override;
    bool textFieldShouldReturn(ui::TextField&) override;
    void didSelectCardtype(const KXCardType& type) override;
    void didSelectDate(fnd::Date date) override;
    // The index path is optional, so an override has to handle a sheet that completes without a
    // row.
    void selectCompleteForIndexPath(GWPickerView& sheet, const std::optional<ui::IndexPath>& ip) override;

private:
    bool realNameRegistered() const;
    // Returned by value, so changing the result does not alter the screen's fields. The type is
    // only declared above, and a caller needs its full definition.
    KXMembershipForm form() const;
    void loadInsuranceTypes(const ui::IndexPath& ip);
    void send(bool insured);
};
