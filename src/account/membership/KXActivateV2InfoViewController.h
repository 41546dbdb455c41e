#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Member/KXActivateInfo.h"
#include "HttpKit/Member/KXCardType.h"
#include "account/membership/KXCardTypeListViewController.h"
#include "account/membership/KXMembershipFormKit.h"
#include "insurance/KXCheckInsuranceViewController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "shell/KXMallViewBaseController.h"
#include "shell/widgets/KXDatePickerView.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
class KXCardActiveFourFiveRequest;
class KXCardActiveFourFiveResponse;
struct KXMembershipForm;

// Card activation, last screen: personal data and the gift insurance; the
// reply's member record signs the member in.
class KXActivateV2InfoViewController : public KXMallViewBaseController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ui::TextFieldDelegate,
                                       public KXCardTypeListViewControllerDelegate,
                                       public KXDatePickerViewDelegate,
                                       public KXCheckInsuranceDelegate {
    FND_CREATE(KXActivateV2InfoViewController)
public:
    KXActivateV2InfoViewController();
    ~KXActivateV2InfoViewController() override;

    std::optional<KXActivateInfo> activeInfo;
    KXCardType cardInfo = KXCardType::residentIdCard();
    std::string userName, idNum;
    int sex = 0;  // 1 男, 0 女
    std::string birthday;
    bool agreeInsurance = true;
    bool isLoading = false;
    std::shared_ptr<KXCardActiveFourFiveRequest> fourRequest;
    std::shared_ptr<KXDatePickerView> datePicker;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> agreeTranscationBtn, agreeActivationBtn, noInsuranceBtn;
    std::shared_ptr<ui::Label> userNeedToKnow1, userNeedToKnow2;

    void setActiveInfo(std::optional<KXActivateInfo> info) { activeInfo = std::move(info); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void agreeAction();
    void agreeActivating();
    void dontNeedInsurance();
    void updatebirthday();
    void reLayoutFooter();
    void updateBuyCardResult(const std::shared_ptr<KXCardActiveFourFiveResponse>& reply,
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

    static constexpr const char* kActivationFailedMessage = "会员卡激活失败，请稍后再试";

private:
    KXMembershipForm form() const;
    void submit(bool insured);
    KXMembershipFormKit::InsuredFooter footer_;
};
