/*
 * Runs the address list screen against a list, a delete and an update request. Each appearance
 * empties addressList and loads it again, which is how an address stored by the pushed form shows
 * up on return. The table has one section per address, so ip.section is the index into
 * addressList. Delete and default taps arrive from the cells, and the list changes only after the
 * server answers with status 200. When there is nothing to show, the null view takes the table's
 * place.
 */
#include "address/KXDeliveryAddressViewController.h"

#include "address/KXAddressEditViewController.h"
#include "core/KXUserInfo.h"
#include "kit/KXNavigationController.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kAddressBookPage = "PageKXDeliveryAddressViewController";
constexpr const char* kAddressCellId = "KXMallOrderAdressListCell";

// Gives nullopt both when there is no user and when the user has no userId. The list request turns
// that into an empty string, while the delete request takes the optional as it is.
std::optional<std::string> addressBookMember() {
    auto user = KXUserInfo::getUserInfo();
    return user ? user->userId : std::nullopt;
}
}  // namespace

KXDeliveryAddressViewController::KXDeliveryAddressViewController() { setTitle("管理地址"); }

KXDeliveryAddressViewController::~KXDeliveryAddressViewController() {
    // Cancelling takes each exchange's loading indicator down.
    if (listRequest) listRequest->cancel();
    if (deleteRequest) deleteRequest->cancel();
    if (updateRequest) updateRequest->cancel();
}

void KXDeliveryAddressViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::clear());
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Grouped);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color{0.94, 0.95, 0.96, 1});
    tableView->setBackgroundView(nullptr);
    // The controller owns the table, so it hands over weak references to itself; strong ones held
    // there would form a cycle that keeps both alive.
    tableView->setDataSource(weakSelf<KXDeliveryAddressViewController>());
    tableView->setDelegate(weakSelf<KXDeliveryAddressViewController>());
    v->addSubview(tableView);
}

void KXDeliveryAddressViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kAddressBookPage;
    addressList.clear();
}

void KXDeliveryAddressViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // Emptying the list before the load also settles what a failure does: with no rows left, a
    // failed load ends in showNull instead of leaving the rows of the last visit.
    addressList.clear();
    loadAddressList();
    tableView->reloadData();
    double s = MainScreen::bounds().width() / 320;
    auto add = ui::Button::createWithType(ui::ButtonType::Custom);
    // Sized from a 320-point layout: on a 375-point screen s is about 1.17, so the 30-point square
    // becomes about 35 points.
    add->setFrame({0, 0, 30 * s, 30 * s});
    add->setTitleForState("添加", ui::ControlStateBit::Normal);
    add->setTitleColorForState(gfx::Color::gray(), ui::ControlStateBit::Normal);
    add->titleLabel()->setFont(gfx::Font::system(14));
    add->testId = "address-add";
    add->addAction(ui::ControlEvent::TouchUpInside, [weak = weakSelf<KXDeliveryAddressViewController>()](ui::Control&) {
        if (auto self = weak.lock()) self->addAddress();
    });
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(add));
}

void KXDeliveryAddressViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    if (auto nav = std::dynamic_pointer_cast<KXNavigationController>(navigationController())) nav->setEnableSwip(true);
}

void KXDeliveryAddressViewController::loadAddressList() {
    // One request object serves each appearance, the retry tap and the reload after a delete;
    // userId is read afresh each time, so a change of member is picked up.
    if (!listRequest) listRequest = KXGetAdressListRequest::create();
    listRequest->userId = addressBookMember().value_or("");
    sendBusy(
        listRequest, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& r, const std::optional<fnd::Error>& error) {
            auto reply = r.as<KXGetAdressListResponse>();
            std::vector<std::shared_ptr<KXAddressInfo>> found;
            // found stays empty on an error, on a reply without a list and on a list with no
            // entries. Without an error, the last two both count as an empty book.
            if (!error && reply && reply->addressList) found = *reply->addressList;
            if (!found.empty()) {
                tableView->setHidden(false);
                if (nullView) nullView->setHidden(true);
                addressList = std::move(found);
                tableView->reloadData();
            } else if (!error) {
                // The server's answer is the truth: the last address deleted leaves an empty book.
                addressList.clear();
                tableView->reloadData();
                showNull(error);
            } else if (addressList.empty()) {
                // A failed load with no rows to fall back on. If rows are present, as when the
                // load after a delete fails, they stay and only the toast below reports the error.
                showNull(error);
            }
            if (error && !error->domain.empty()) ui::Hud::showToast(error->domain);
        });
}

void KXDeliveryAddressViewController::showNull(const std::optional<fnd::Error>& error) {
    tableView->setHidden(true);
    if (!nullView) {
        nullView = KXNullView::create(view()->bounds());
        nullView->addAction(ui::ControlEvent::TouchUpInside,
                            [weak = weakSelf<KXDeliveryAddressViewController>()](ui::Control&) {
                                auto self = weak.lock();
                                // The view is created once and reused for both cases, so the tap
                                // has to ask needTouch: it reloads after a transport error and
                                // does nothing for an empty book.
                                if (!self || !self->nullView->needTouch()) return;
                                self->nullView->setHidden(true);
                                self->loadAddressList();
                            });
        view()->addSubview(nullView);
    }
    nullView->setHidden(false);
    // The error's domain carries the message text, and this exact string is what turns the retry
    // tap on. If the wording changes where the error is made, it has to change here too, or the
    // message appears without a retry.
    bool transport = error && error->domain == "网络请求出现异常";
    nullView->setNeedTouch(transport);
    if (transport)
        nullView->setDescInfo("由于网络原因加载失败，请点击重新加载");
    else
        nullView->setDescInfo(error && !error->domain.empty()
                                  ? error->domain
                                  : std::string("您还没有添加常用收货地址哦，现在就去添加吧～"));
}

void KXDeliveryAddressViewController::addAddress() {
    auto form = KXAddressEditViewController::create();
    form->navbarTheme = navbarTheme;
    // The form keeps the blank addressInfo it creates for itself. Nothing is handed back from it;
    // viewWillAppear fetches the list again once it is popped.
    form->type = 0;
    if (auto nav = navigationController()) nav->pushViewController(form, true);
}

double KXDeliveryAddressViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // Gives 120 points at a width of 320 and about 140.6 at 375. The cell's buttons start at 75 *
    // s and are 45 high, so they end at 120 and about 132.9, within the row.
    return MainScreen::bounds().width() / 320 * 120;
}

std::shared_ptr<ui::View> KXDeliveryAddressViewController::viewForHeaderInSection(ui::TableView&, int) {
    auto header = ui::View::create(gfx::Rect{0, 0, 320, 10});
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_bottom").stretchable(2, 0));
    // Lies on the last point of the 10-point header, directly above the address row.
    line->setFrame({0, 9, MainScreen::bounds().width(), 1});
    header->addSubview(line);
    return header;
}

std::shared_ptr<ui::TableViewCell> KXDeliveryAddressViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXMallOrderAdressListCell>(table.dequeueReusableCell(kAddressCellId));
    if (!cell) cell = std::make_shared<KXMallOrderAdressListCell>(kAddressCellId);
    cell->delegate = weakSelf<KXDeliveryAddressViewController>();
    // The cell keeps this same pointer, and the delete and default handlers later use it to find
    // the entry in addressList.
    cell->setAddressInfo(addressList[static_cast<size_t>(ip.section)]);
    cell->testId = "address-" + addressList[static_cast<size_t>(ip.section)]->addr_id.value_or("");
    return cell;
}

void KXDeliveryAddressViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.section < 0 || ip.section >= static_cast<int>(addressList.size())) return;
    // The presence of a delegate, not the value of type, decides whether a tap chooses an address;
    // without one the row is merely deselected.
    auto d = delegate.lock();
    if (!d) return;
    d->getAdress(addressList[static_cast<size_t>(ip.section)]);
    if (auto nav = navigationController()) nav->popViewController(true);
}

void KXDeliveryAddressViewController::addressCellDidClickEdit(KXMallOrderAdressListCell& cell) {
    if (!cell.addressInfo) return;
    auto form = KXAddressEditViewController::create();
    form->navbarTheme = navbarTheme;
    form->type = 1;
    // The form gets a copy, so changes that are abandoned there do not reach the object the list
    // shows.
    form->addressInfo = cell.addressInfo->copy();
    if (auto nav = navigationController()) nav->pushViewController(form, true);
}

void KXDeliveryAddressViewController::addressCellDidClickDelete(KXMallOrderAdressListCell& cell) {
    // Held on its own because the cell may show another address by the time the answer arrives.
    auto info = cell.addressInfo;
    if (!info) return;
    if (info->isDefault) {
        ui::AlertView::createWith("提示", "默认地址不能删除，请先修改为非默认地址", {}, std::string("确定"))->show();
        return;
    }
    if (!deleteRequest) deleteRequest = KXDelAddressRequest::create();
    deleteRequest->user_id = addressBookMember();
    deleteRequest->addr_id = info->addr_id;
    sendBusy(
        deleteRequest, self(), [this](bool busy) { busy_ += busy ? 1 : -1; },
        [this, info](const RequestResult& r, const std::optional<fnd::Error>& error) {
            auto reply = r.as<KXDelAddressResponse>();
            if (!reply) return;
            if (reply->status == 200) {
                // The deleted address leaves the list at once; the server's list follows.
                std::erase(addressList, info);
                tableView->reloadData();
                // If that was the last address, the empty answer to this load brings up the null
                // view.
                loadAddressList();
                return;
            }
            ui::AlertView::createWith("提示", error ? error->domain : reply->rspDesc.value_or(""), {},
                                      std::string("确定"))
                ->show();
        });
}

void KXDeliveryAddressViewController::addressCellDidClickDefaultBtn(KXMallOrderAdressListCell& cell) {
    auto info = cell.addressInfo;
    if (!info || info->isDefault) return;
    // The flag goes on a copy because the list and the cell share info; set there, it would show
    // the new default before the server had stored it.
    auto copy = info->copy();
    copy->isDefault = true;
    updateRequest = KXUpdateAddressRequest::create();
    updateRequest->setAddressInfo(copy);
    sendBusy(
        updateRequest, self(), [this](bool busy) { busy_ += busy ? 1 : -1; },
        [this, info](const RequestResult& r, const std::optional<fnd::Error>& error) {
            auto reply = r.as<KXUpdateAdressResponse>();
            // Only a stored change is shown as one.
            if (!reply || error || reply->status != 200) return;
            // Clearing all marks first keeps a single default. With A (default), B and C, choosing
            // C gives C, A, B with only C marked. The entry is erased before it is inserted so
            // that it is not listed twice; the captured info keeps it alive in between.
            for (const auto& a : addressList) a->isDefault = false;
            std::erase(addressList, info);
            info->isDefault = true;
            addressList.insert(addressList.begin(), info);
            tableView->reloadData();
        });
}
