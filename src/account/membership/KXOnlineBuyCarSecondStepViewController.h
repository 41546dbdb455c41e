#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Member/KXCardType.h"
#include "account/membership/GWPickerView.h"
#include "account/membership/KXCardTypeListViewController.h"
#include "insurance/KXCheckInsuranceViewController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "shell/KXMallViewBaseController.h"
#include "shell/widgets/KXDatePickerView.h"

namespace ui {
class Button;
}
class KXOnlineBuycardReq;
class KXOnlineBuyCardResp;
class KXGetPolicyListRequest;
struct KXMembershipForm;

// Online card purchase, second screen: personal data, the gift insurance and
// the card order, handed to the cashier (type 5). The buyer is never signed in.
class KXOnlineBuyCarSecondStepViewController : public KXMallViewBaseController,
                                               public ui::TableViewDataSource,
                                               public ui::TableViewDelegate,
                                               public ui::TextFieldDelegate,
                                               public KXCardTypeListViewControllerDelegate,
                                               public KXDatePickerViewDelegate,
                                               public GWPickerViewDelegate,
                                               public KXCheckInsuranceDelegate {
    FND_CREATE(KXOnlineBuyCarSecondStepViewController)
public:
    KXOnlineBuyCarSecondStepViewController() = default;
    ~KXOnlineBuyCarSecondStepViewController() override;

    std::string cellphoneNum, authCode, inviteCode;
    std::string userName, idNum, birthday;
    KXCardType cardInfo = KXCardType::residentIdCard();
    int sex = 0;  // 1 男, 0 女
    std::string insuranceTypeCode, insuranceTypeName, insuranceProvision;
    bool agreeInsurance = false;
    bool isLoading = false;
    std::shared_ptr<KXOnlineBuycardReq> buyCardReq;
    std::shared_ptr<KXGetPolicyListRequest> getPolicyTypeRequest;
    std::shared_ptr<GWPickerView> pickerView;
    std::shared_ptr<KXDatePickerView> datePicker;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> agreeTranscationBtn, agreeActivationBtn, noInsuranceBtn;

    void loadView() override;
    void viewDidLoad() override;

    void agreeAction();
    // Opens the terms with this form as the listener of their reading.
    void checkProtocol();
    void agreeActivating();
    void dontNeedInsurance();
    void updatebirthday();
    void updateBuyCardResult(const std::shared_ptr<KXOnlineBuyCardResp>& reply, const std::optional<fnd::Error>& error);

    int numberOfRowsInSection(ui::TableView&, int) override { return cardInfo.isResidentIdCard() ? 5 : 6; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void textFieldDidBeginEditing(ui::TextField&) override;
    void textFieldDidEndEditing(ui::TextField&) override;
    bool textFieldShouldReturn(ui::TextField&) override;
    void didSelectCardtype(const KXCardType& type) override;
    void didSelectDate(fnd::Date date) override;
    void selectCompleteForIndexPath(GWPickerView& sheet, const std::optional<ui::IndexPath>& ip) override;
    void didAgreeInsurance() override;

    static constexpr const char* kPurchaseFailedMessage = "在线购卡失败";

private:
    KXMembershipForm form() const;
    void send(bool insured);
};
