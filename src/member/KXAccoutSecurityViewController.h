/*
 * Declares a two-section table screen that also acts as a delegate for other account pages, and
 * keeps the two requests, the fetched record and the flags that its rows and taps depend on.
 */
#pragma once
#include <memory>
#include <vector>

#include "account/GetUserInfoDelegate.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/TabContainer.h"
#include "member/KXPersonViewControllerDelegate.h"
#include "platform/ui/TableView.h"

class KXSignoutRequest;
class KXGetPersonRequest;
class KXUserInfo;

// "账户安全": personal data, the business card or the employees, password, travellers, addresses,
// real-name registration, and sign-out.
class KXAccoutSecurityViewController : public KXMallViewBaseController,
                                       public GetUserInfoDelegate,
                                       public KXPersonViewControllerDelegate,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
    FND_CREATE(KXAccoutSecurityViewController)
public:
    KXAccoutSecurityViewController();
    ~KXAccoutSecurityViewController() override;

    std::shared_ptr<KXSignoutRequest> signoutRequest;
    // Made at the first update and reused by later ones.
    std::shared_ptr<KXGetPersonRequest> getUserInfoReq;
    // Read from the user defaults in viewDidLoad; while false, no record is fetched and a tap on a
    // row opens the login view.
    bool isLogin = false;
    std::weak_ptr<ui::ViewController> mineVC;
    std::shared_ptr<ui::TableView> tableview;
    std::weak_ptr<TabContainer> baseViewController;
    // Null until a person reply with status 200 has arrived; items() copes with that.
    std::shared_ptr<KXUserInfo> userInfo;

    void loadView() override;
    void viewDidLoad() override;

    void updateUserInfo() override;
    void Signout();
    // The first section's items (0 个人资料 ... 5 实名登记), in order.
    std::vector<int> items() const;

    // Section 0 holds the entries of items(), section 1 the single sign-out row.
    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 5; }
    double heightForFooterInSection(ui::TableView&, int) override { return 5; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    void finishSignout();
    void openItem(int item);
    // True while the sign-out request is under way, set and cleared by its busy callback.
    bool busy_ = false;
};
