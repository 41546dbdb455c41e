#pragma once
#include <memory>

#include "kit/KXMallViewBaseController.h"
#include "member/KXPersonViewControllerDelegate.h"
#include "platform/ui/TableView.h"

class KXGetUserInfoRequest;
class KXQueryMemberInsuranceRequest;
class KXUserInfo;
class KXNullView;

// The read-only profile ("个人资料"): card number, real name, phone and e-mail from the server, and for
// paid members the days left on the gift insurance with a renewal button.
class KXPersonViewController : public KXMallViewBaseController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
    FND_CREATE(KXPersonViewController)
public:
    ~KXPersonViewController() override;

    std::shared_ptr<KXGetUserInfoRequest> getUserInfoReq;
    std::shared_ptr<KXQueryMemberInsuranceRequest> queryMemberInsuranceRequest;
    std::weak_ptr<KXPersonViewControllerDelegate> delegate;
    std::shared_ptr<KXUserInfo> userInfo;
    std::shared_ptr<ui::TableView> tableview;
    std::shared_ptr<KXNullView> nullView;

    void loadView() override;
    void viewDidLoad() override;

    void getHomeList();
    void getInsuranceResult();
    void continueInsurance();
    void Signout();

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath& ip) override;

private:
    bool signedInOrSay();
};
