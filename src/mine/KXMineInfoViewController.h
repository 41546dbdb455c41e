/*
 * Declares a table-driven page that acts as its own data source and delegate, and as the delegate
 * of its header cell, wallet cell, service cell, action sheet, person page and upgrade page. The
 * records it shows and the requests that fetch them are held side by side as shared pointers, so
 * they last at least as long as the page holds them. The cells call back through the delegate
 * overrides, while the update methods take in new data. The table has a fixed number of sections,
 * and the per-section methods must agree on what each index means.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "account/membership/KXVipUpdateViewController.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/TabContainer.h"
#include "kit/widgets/KXMineInfoServiceCell.h"
#include "member/KXPersonViewControllerDelegate.h"
#include "mine/KXMineInfoHeadCell.h"
#include "mine/KXMineInfoWalletCell.h"
#include "platform/foundation/Error.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/TableView.h"

// Forward declarations are enough because the class holds these types only through shared_ptr. A
// source file that reads or calls into one of them must include its full header.
class KXUserInfo;
class KXUserCashAccountInfo;
class KXUserVirutalAccountInfo;
class KXMallCartService;
class KXGetPersonRequest;
class KXUserPortraitRequest;
class KXUserVirtualAccountInfoRequest;
class KXUserCashAccountInfoRequest;
class KXGetRedpacketCountReq;
class KXSignoutRequest;
namespace ui {
class BarButtonItem;
class ImageView;
}  // namespace ui

// "我的", the fourth tab: the member header with its menu, the wallet, share-to-earn, the order hub
// of eight kinds, the cart, the member's pages and customer service. It refreshes the member record
// and the balances whenever it comes into view and asks for sign-in where a page needs a member.
class KXMineInfoViewController : public KXMallViewBaseController,
                                 public ui::ActionSheetDelegate,
                                 public KXPersonViewControllerDelegate,
                                 public KXMineInfoHeadCellDelegate,
                                 public KXMineInfoWalletCellDelegate,
                                 public KXMineINfoServiceCellDelegate,
                                 public KXVipUpdateViewControllerDelegate,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
    FND_CREATE(KXMineInfoViewController)
public:
    KXMineInfoViewController();
    ~KXMineInfoViewController() override;

    // The three flags start false and the record pointers below start null, so code that draws the
    // table must cope with a page that has no member, balances or cart yet.
    bool isLogin = false;
    bool showOrderCells = false;
    bool hasNewRedPacket = false;
    std::shared_ptr<ui::TableView> tableView;
    // Weak, so the page does not keep the tab container alive. Lock it before each use and accept
    // that the result may be null.
    std::weak_ptr<TabContainer> baseViewController;
    std::shared_ptr<KXUserInfo> userInfo;
    std::shared_ptr<KXUserCashAccountInfo> cashAccount;
    std::shared_ptr<KXUserVirutalAccountInfo> virtualAccount;
    std::shared_ptr<KXMallCartService> cartService;
    int64_t cartCount = 0;
    std::shared_ptr<ui::ImageView> guide;
    // Each request has its own member, so one can be in progress without replacing another. All of
    // them are null until first assigned.
    std::shared_ptr<KXGetPersonRequest> getUserInfoReq;
    std::shared_ptr<KXUserPortraitRequest> portraitRequest;
    std::shared_ptr<KXUserVirtualAccountInfoRequest> virtualAccountRequest;
    std::shared_ptr<KXUserCashAccountInfoRequest> cashAccountRequest;
    std::shared_ptr<KXGetRedpacketCountReq> getRedpacketReq;
    std::shared_ptr<KXSignoutRequest> logoutRequest;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void updateWithLoginChange();
    void loginEvent();
    void setting();
    // Returns a reference to a shared pointer. Copy the pointer if the item has to be kept
    // independently of this page.
    const std::shared_ptr<ui::BarButtonItem>& settingItem();
    void dismissGuideImage();

    void updateUserInfo();
    // The record may be null and the error may be empty, so the two have to be checked separately.
    void updateViewWithDataError(const std::shared_ptr<KXUserInfo>& info, const std::optional<fnd::Error>& error);
    void updateUserAccount();
    void getRedpacketCount();
    void updateViewWithRedpacketCount(int64_t count);
    void updatetabbarItem();
    bool shouldShowRedTag() const;

    void switchOrderListWithIndex(int64_t index);
    void getImage();
    void uploadImage(const gfx::Image& image);
    // The hotline in three groups ("400-882-6688").
    static std::string hotlineText();

    void headCellDidClickLogin() override;
    void headCellDidClickPhoto() override;
    void headCellDidClickUserName() override;
    void headCellDidClickWithMenuType(int64_t tag) override;
    void didClickBalanceButton() override;
    void didClickPointsButton() override;
    void didClickPhone() override;
    void didClickQQ() override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void didSelectUpgrad() override;

    // The count is fixed, so section indexes run from 0 to 6. Adding or moving a section means
    // changing this number together with the row, cell, height, header and selection methods that
    // switch on the index.
    int numberOfSectionsInTableView(ui::TableView&) override { return 7; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int section) override;
    // Footers take no height here, so spacing between sections has to come from the headers or the
    // rows.
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    void push(const std::shared_ptr<ui::ViewController>& page);
    void openMemberRow(int row);
    std::shared_ptr<ui::BarButtonItem> settingItem_;
    // The type-erased pointer owns whatever is stored in it: when the last copy goes, the deleter
    // of the original object still runs.
    std::shared_ptr<void> loginObserver_;
};
