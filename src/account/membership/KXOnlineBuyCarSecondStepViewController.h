#pragma once
#include <memory>
#include <optional>
#include <string>

#include "account/membership/InsuredFormViewController.h"
#include "account/membership/MembershipFormKit.h"

class KXOnlineBuycardReq;
class KXOnlineBuyCardResp;

// Online card purchase, second screen: personal data, the gift insurance and
// the card order, handed to the cashier (type 5). The buyer is never signed in.
class KXOnlineBuyCarSecondStepViewController : public InsuredFormViewController {
    FND_CREATE(KXOnlineBuyCarSecondStepViewController)
public:
    KXOnlineBuyCarSecondStepViewController() = default;
    ~KXOnlineBuyCarSecondStepViewController() override;

    std::string cellphoneNum, authCode, inviteCode;
    bool agreeInsurance = false;
    std::shared_ptr<KXOnlineBuycardReq> buyCardReq;

    void loadView() override;
    void viewDidLoad() override;

    void agreeAction() override;
    // Opens the terms with this form as the listener of their reading.
    void checkProtocol();
    void updateBuyCardResult(const std::shared_ptr<KXOnlineBuyCardResp>& reply, const std::optional<fnd::Error>& error);

    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didAgreeInsurance() override;

    static constexpr const char* kPurchaseFailedMessage = MembershipFormKit::kCardPurchaseFailedMessage;

private:
    std::optional<std::string> insuredCheck() const override;
    void send(bool insured) override;
};
