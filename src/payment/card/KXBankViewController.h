#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "kit/KXCustomNavItemViewController.h"
#include "payment/card/KXCreditCardInfo.h"
#include "platform/ui/TableView.h"

class KXBankViewControllerDelegate {
public:
    virtual ~KXBankViewControllerDelegate() = default;
    virtual void didSelectBankInfo(const std::shared_ptr<KXCreditCardInfo>& info) {}
};

// The credit-card issuers the card services take, built in; a tap hands the issuer to the
// screen that pushed the list and returns to it.
class KXBankViewController : public KXCustomNavItemViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
    FND_CREATE(KXBankViewController)
public:
    KXBankViewController() = default;

    std::weak_ptr<KXBankViewControllerDelegate> delegate;
    std::shared_ptr<ui::TableView> tableView;
    // Filled once, when the view has loaded.
    std::optional<std::vector<std::shared_ptr<KXCreditCardInfo>>> bankList;

    // Every issuer: display name and code.
    static const std::vector<std::pair<const char*, const char*>>& issuers();

    void loadView() override;
    void viewDidLoad() override;
    void loadBankData();

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
};
