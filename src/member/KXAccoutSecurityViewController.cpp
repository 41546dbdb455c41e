/*
 * Lists the account's settings in one section and sign-out in a second one. items() decides which
 * settings the member gets, from the stored user type and the fetched userInfo; the table
 * callbacks turn a row into an item number through it, and openItem turns that number into a page
 * to push. updateUserInfo fetches the member's record and reloads the table, as the record can
 * change the set of rows. Signout sends its request and ends in finishSignout, which clears the
 * local session and returns to the root page.
 */
#include "member/KXAccoutSecurityViewController.h"

#include "HttpKit/Login/KXSignoutRequest.h"
#include "HttpKit/User/KXGetPersonRequest.h"
#include "account/KXModiyPsdViewController.h"
#include "account/KXRealnameConfirmViewController.h"
#include "account/membership/KXEmployeesListViewController.h"
#include "address/KXDeliveryAddressViewController.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "kit/AppShell.h"
#include "kit/MainScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "member/KXMineCardViewController.h"
#include "member/KXMineInfoCell.h"
#include "member/KXMyInformationViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kSecurityPage = "PageKXAccoutSecurityViewController";

// A missing record gives 0, so items() treats a member without one exactly like a stored type 0.
int32_t storedUserType() {
    auto stored = KXUserInfo::getUserInfo();
    return stored ? stored->userType : 0;
}
}  // namespace

KXAccoutSecurityViewController::KXAccoutSecurityViewController() { setTitle("账户安全"); }

KXAccoutSecurityViewController::~KXAccoutSecurityViewController() {
    // Both requests have callbacks that hold a raw this, so neither may outlive the controller.
    // Each pointer is null if its request was never needed.
    if (signoutRequest) signoutRequest->cancel();
    KXLoadHubView::dismiss();
    if (getUserInfoReq) getUserInfoReq->cancel();
}

void KXAccoutSecurityViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(screen);
    v->setBackgroundColor(gfx::Color::whiteLevel(0.91));
    setView(v);
    tableview = ui::TableView::create(screen, ui::TableViewStyle::Grouped);
    tableview->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableview->setBackgroundColor(std::nullopt);
    tableview->setBackgroundView(nullptr);
    tableview->setContentInset({0, 0, 0, 0});
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_bottom").stretchable(2, 0));
    line->setFrame({0, 0, 320, 1});
    tableview->setTableHeaderView(line);
    tableview->setDataSource(weakSelf<KXAccoutSecurityViewController>());
    tableview->setDelegate(weakSelf<KXAccoutSecurityViewController>());
    v->addSubview(tableview);
}

void KXAccoutSecurityViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kSecurityPage;
    // Must be read before updateUserInfo, which does nothing while the flag is false.
    isLogin = fnd::UserDefaults::standard().boolean(kIsLogin);
    updateUserInfo();
}

// Worked out afresh at each call, so the row count, the cells and the taps follow the same rule.
// Row numbers are not item numbers: for user type 1 the list is 0, 2, 3, 4, 5, so row 1 is item 2.
// Anything that handles a row has to go through this list.
std::vector<int> KXAccoutSecurityViewController::items() const {
    int32_t type = storedUserType();
    if (type == 0 || type == 2) {
        // Until a reply has filled userInfo the member counts as unverified, so item 5 shows at
        // first and goes once a record with "1" arrives.
        bool verified = userInfo && userInfo->idAuthentication.value_or("") == "1";
        if (verified) return {0, 1, 2, 3, 4};
        return {0, 1, 2, 3, 4, 5};
    }
    return {0, 2, 3, 4, 5};
}

void KXAccoutSecurityViewController::updateUserInfo() {
    if (!isLogin) return;
    if (!getUserInfoReq) getUserInfoReq = KXGetPersonRequest::create();
    // The request object is kept between calls, so the user id is set again each time in case the
    // stored member has changed.
    if (auto stored = KXUserInfo::getUserInfo()) getUserInfoReq->user_id = stored->userId;
    sendBusy(getUserInfoReq, self(), nullptr, [this](const RequestResult& r, const std::optional<fnd::Error>&) {
        auto reply = r.as<KXGetPersonResponse>();
        // A result that is not a person response changes nothing: the rows stay as they were and
        // no message appears.
        if (!reply) return;
        if (reply->status == 200) {
            userInfo = reply->userInfo;
            // The reload has to follow the assignment, since items() reads userInfo: for type 0 a
            // verified record takes the rows from six to five.
            tableview->reloadData();
        } else {
            ui::Hud::showToast(reply->suggestMsg.value_or(""));
        }
    });
}

int KXAccoutSecurityViewController::numberOfRowsInSection(ui::TableView&, int section) {
    return section == 0 ? static_cast<int>(items().size()) : 1;
}

std::shared_ptr<ui::TableViewCell> KXAccoutSecurityViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXMineInfoCell>(table.dequeueReusableCell("CellIdentifier"));
    if (!cell) cell = KXMineInfoCell::create(ui::TableViewCellStyle::Default, "CellIdentifier");
    // Cells are recycled between rows, so whatever one row sets has to be set for all of them.
    cell->setHasNew(false);
    std::string title, image;
    if (ip.section == 1) {
        title = "退出账号";
        image = "icon_signout";
    } else {
        // The row must come from the count given by numberOfRowsInSection, as the index is not
        // checked again here.
        int item = items()[static_cast<size_t>(ip.row)];
        bool enterprise = storedUserType() == 2;
        // The item numbers must mean the same here as in openItem; in both, the default branch is
        // item 5.
        switch (item) {
            case 0:
                title = "个人资料", image = "PersonInfo";
                break;
            case 1:
                title = enterprise ? "我的员工" : "我的名片";
                image = enterprise ? "my_yuangong" : "MyBusinessCard";
                break;
            case 2:
                title = "修改密码", image = "ModifyPsd";
                break;
            case 3:
                title = "添加旅客", image = "AddTourist";
                break;
            case 4:
                title = "管理地址", image = "AddAddress";
                break;
            default:
                title = "实名登记", image = "accountSecurity_authentication";
                break;
        }
    }
    cell->textLabel()->setText(title);
    cell->imageView()->setImage(gfx::imageNamed(image));
    cell->testId = "security-row-" + title;
    // The last row of a section gets no inset: of six rows, row 5 gives 5 + 1 == 6 and so 0, the
    // others 20. The single sign-out row gets 0 as well.
    cell->setSeparatorLeftInset(ip.row + 1 == table.numberOfRowsInSection(ip.section) ? 0 : 20);
    return cell;
}

void KXAccoutSecurityViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // Comes before the section test, so without a login the sign-out row leads to the login view
    // too.
    if (!isLogin) {
        AppShell::shared().loadLoginView();
        return;
    }
    if (ip.section == 1) return Signout();
    auto list = items();
    if (ip.row < 0 || ip.row >= static_cast<int>(list.size())) return;
    openItem(list[static_cast<size_t>(ip.row)]);
}

void KXAccoutSecurityViewController::openItem(int item) {
    auto nav = navigationController();
    if (!nav) return;
    auto stored = KXUserInfo::getUserInfo();
    int32_t type = stored ? stored->userType : 0;
    std::shared_ptr<ui::ViewController> page;
    switch (item) {
        case 0: {
            auto form =
                KXMyInformationViewController::initWithAuthType(stored ? stored->idAuthentication : std::nullopt);
            // The form gets the stored record, not the fetched userInfo; it is null when nothing
            // is stored.
            form->userInfo = stored;
            if (auto tabs = baseViewController.lock()) tabs->setTabbarShow(false);
            page = form;
            break;
        }
        case 1:
            if (type == 2) {
                page = KXEmployeesListViewController::create();
            } else {
                page = KXMineCardViewController::create();
                page->setTitle("我的名片");
            }
            break;
        case 2:
            page = KXModiyPsdViewController::create();
            page->setTitle("修改密码");
            break;
        case 3: {
            // This page is made by name through the registry, with its settings passed as key and
            // value pairs instead of through setters.
            page = ScreenRegistry::shared().make(screens::kPassengerList,
                                                 {{"type", 1}, {"navbarTheme", navbarTheme}, {"title", "添加旅客"}});
            break;
        }
        case 4: {
            auto addresses = KXDeliveryAddressViewController::create();
            addresses->navbarTheme = navbarTheme;
            addresses->type = 2;
            addresses->setTitle("管理地址");
            page = addresses;
            break;
        }
        default: {
            auto realName = KXRealnameConfirmViewController::create();
            realName->navbarTheme = navbarTheme;
            realName->delegate = weakSelf<KXAccoutSecurityViewController>();
            realName->setTitle("实名登记");
            page = realName;
            break;
        }
    }
    if (page) nav->pushViewController(page, true);
}

void KXAccoutSecurityViewController::Signout() {
    // One sign-out at a time: a second tap while the first is on its way does nothing.
    if (busy_) return;
    // The request is made once and kept, so a later sign-out sends the same object again.
    if (!signoutRequest) signoutRequest = KXSignoutRequest::create();
    sendBusy(
        signoutRequest, self(), [this](bool busy) { busy_ = busy; },
        [this](const RequestResult&, const std::optional<fnd::Error>&) { finishSignout(); });
    // A -1 or 918 reply is answered by the app and never reaches the block above; the member is
    // signed out locally all the same.
    whenEndedSilently(signoutRequest, self(), [this](SilentEnd why, int64_t) {
        // Only this silent end finishes the sign-out; for another one finishSignout is not called
        // from here.
        if (why == SilentEnd::CentrallyHandled) finishSignout();
    });
}

void KXAccoutSecurityViewController::finishSignout() {
    // Signed out locally whatever the server said.
    AppShell::shared().logoutFinished();
    // Looked up only after logoutFinished, so if the controller has left its stack by then there
    // is simply nothing to pop.
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}
