#pragma once
#include <memory>
#include <optional>
#include <string>

#include "account/KXSiRedPacketsViewController.h"
#include "account/membership/InsuredFormViewController.h"

namespace ui {
class BarButtonItem;
}
class KXUserInfo;
class KXUserUpgradeRequest;
class KXUserUpgradeResponse;

// The paid-member upgrade form: personal data for the gift insurance (or
// none), an upgrade order, and the hand-over to the cashier (type 6). Its
// sources are in account/membership.
class KXUpdateToOfficialUserViewController : public InsuredFormViewController, public GiftPageUpgradeMark {
    FND_CREATE(KXUpdateToOfficialUserViewController)
public:
    KXUpdateToOfficialUserViewController();
    ~KXUpdateToOfficialUserViewController() override;

    std::shared_ptr<KXUserInfo> userInfo;
    std::shared_ptr<KXUserUpgradeRequest> upgradeRequest;
    std::shared_ptr<ui::BarButtonItem> cancelItem;

    void loadView() override;
    void viewDidLoad() override;
    // The page view is reported while the form shows.
    void backToRootViewController() override;

    void agreeAction() override;
    void cancelUpgrad();
    void updateWithUpgradeResponse(const std::shared_ptr<KXUserUpgradeResponse>& reply,
                                   const std::optional<fnd::Error>& error);

    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // The resident ID card clears the birthday.
    void didSelectCardtype(const KXCardType& type) override;

private:
    bool realNameRegistered() const;
    void loadInsuranceTypes(const ui::IndexPath& ip);
    std::optional<std::string> insuredCheck() const override;
    void send(bool insured) override;
};
