/*
 * Declares a table-driven form screen that acts as data source for its own table and as delegate
 * for its text fields, alerts, date picker, sex sheet and the pages it opens. What the user picks
 * there comes back through those callbacks, while cardInfo, sex, birthday and isAgree are members
 * open to the whole screen. form() returns a MembershipForm by value, and purchase() takes one
 * together with the phone and invitation code. The document held in cardInfo also decides how many
 * rows the table has.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Member/KXCardType.h"
#include "account/KXCheckInsuranceViewController.h"
#include "account/membership/KXCardTypeListViewController.h"
#include "account/membership/MembershipFormKit.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/KXDatePickerView.h"
#include "kit/widgets/KXPickerToolView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
// Forward declarations are enough here: shared_ptr members, and even form() returning
// MembershipForm by value, need the full type only where objects are created or the functions are
// defined or called. KXCardType is held by value, so its header has to be included.
class KXBuyCardFirstRequest;
class CodeCountdown;
class KXGetCheckView;
class KXOnlineBuycardReq;
class KXOnlineBuyCardResp;
class KXSendCheckRequest;
class KXUserInfo;
struct MembershipForm;

// "获取会员卡": the whole card purchase on one form (phone and SMS code,
// personal data, invitation code, consent to the insurance terms), handed to
// the cashier (type 5). The buyer is never signed in.
class KXOnlineBuyCardViewController : public KXMallViewBaseController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ui::TextFieldDelegate,
                                      public ui::AlertViewDelegate,
                                      public KXCardTypeListViewControllerDelegate,
                                      public KXDatePickerViewDelegate,
                                      public KXPickerToolViewDelegate,
                                      public KXCheckInsuranceDelegate {
    FND_CREATE(KXOnlineBuyCardViewController)
public:
    KXOnlineBuyCardViewController() = default;
    ~KXOnlineBuyCardViewController() override;

    // Starting with the resident ID card means the table first asks for 5 rows.
    KXCardType cardInfo = KXCardType::residentIdCard();
    std::string sex = "男";  // "男" or "女"
    // Text in year-month-day order. It starts with a real date, so a non-empty value does not
    // prove that the user picked one.
    std::string birthday = "1980-01-01";
    bool isLoading = false;
    bool isAgree = false;
    // The send button's resend countdown (120 s, kept between runs).
    std::shared_ptr<CodeCountdown> countdown;
    std::shared_ptr<KXGetCheckView> getCheckView;
    std::shared_ptr<ui::TextField> nameField, authcodeField, cardIdField, inviteField;
    std::shared_ptr<ui::Label> cardTpyeLab, sexLab, birthdayLab;
    std::shared_ptr<ui::Button> agreeBtn, protocolBtn, buyBtn;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXDatePickerView> datePicker;
    std::shared_ptr<KXSendCheckRequest> sendCheckRequest;
    std::shared_ptr<KXBuyCardFirstRequest> checkCodeReq;
    std::shared_ptr<KXOnlineBuycardReq> buyCardReq;
    std::shared_ptr<KXUserInfo> userInfo;

    void loadView() override;
    void viewDidLoad() override;

    void getAuthCode();
    void timerStart();
    void onlineBuyCardEvent();
    void buycardOnline();
    void agreeProtocol();
    void checkProtocol();
    // The sex sheet, made on first use.
    std::shared_ptr<KXPickerToolView> pickerView();
    void updatebirthday();
    void updateBuyCardResult(const std::shared_ptr<KXOnlineBuyCardResp>& reply, const std::optional<fnd::Error>& error);

    // The count is worked out from cardInfo on every call, so after cardInfo changes between the
    // two kinds the table must be reloaded or its rows no longer match. At 50 points a row, the
    // content is 250 points high for a resident ID card and 350 for other documents.
    int numberOfRowsInSection(ui::TableView&, int) override { return cardInfo.isResidentIdCard() ? 5 : 7; }
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void textFieldDidBeginEditing(ui::TextField&) override;
    bool textFieldShouldReturn(ui::TextField&) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
    void didSelectCardtype(const KXCardType& type) override;
    void didSelectDate(fnd::Date date) override;
    void selectComplete(KXPickerToolView& sheet) override;
    void didAgreeInsurance() override;

    static constexpr int kConsentAlertTag = 10;
    static constexpr const char* kConsentMessage = "您需要阅读并同意我们的保险条款";
    static constexpr const char* kPurchaseFailedMessage = MembershipFormKit::kCardPurchaseFailedMessage;

private:
    MembershipForm form() const;
    // Null until the sheet is first needed, so reach it through pickerView().
    std::shared_ptr<KXPickerToolView> sexPicker_;
    // The phone and code the server has checked; a purchase for another pair checks first.
    std::string checkedPhone_, checkedCode_;
    // The arguments are references, so a callback that outlives this call must hold copies.
    void purchase(const std::string& phone, const std::string& invite, const MembershipForm& form);
};
