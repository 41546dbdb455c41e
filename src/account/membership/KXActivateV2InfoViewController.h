#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Member/KXActivateInfo.h"
#include "account/membership/InsuredFormViewController.h"
#include "account/membership/MembershipFormKit.h"

class KXCardActiveFourFiveRequest;
class KXCardActiveFourFiveResponse;

// Card activation, last screen: personal data and the gift insurance; the
// reply's member record signs the member in.
class KXActivateV2InfoViewController : public InsuredFormViewController {
    FND_CREATE(KXActivateV2InfoViewController)
public:
    KXActivateV2InfoViewController();
    ~KXActivateV2InfoViewController() override;

    std::optional<KXActivateInfo> activeInfo;
    bool agreeInsurance = true;
    std::shared_ptr<KXCardActiveFourFiveRequest> fourRequest;

    void setActiveInfo(std::optional<KXActivateInfo> info) { activeInfo = std::move(info); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void agreeAction() override;
    void reLayoutFooter();
    void updateBuyCardResult(const std::shared_ptr<KXCardActiveFourFiveResponse>& reply,
                             const std::optional<fnd::Error>& error);

    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // Only the name field scrolls the table, and only to 50.
    void textFieldDidBeginEditing(ui::TextField&) override;
    // Lays the footer out again after the reload.
    void didSelectCardtype(const KXCardType& type) override;

    static constexpr const char* kActivationFailedMessage = "会员卡激活失败，请稍后再试";

private:
    // Checked only while the insurance is agreed to.
    std::optional<std::string> insuredCheck() const override;
    void send(bool insured) override;
    MembershipFormKit::InsuredFooter footer_;
};
