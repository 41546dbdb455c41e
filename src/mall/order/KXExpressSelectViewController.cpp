/*
 * Lists delivery options and reports the one picked. viewDidLoad builds a request from fields the
 * caller has set, the reply fills expressList, and the table callbacks read that list by row. The
 * fields showAllExpress, address, storeInfo and price therefore have to be set before the view
 * loads, because the request is built from them once. selectedRow starts at -1, which leaves the
 * checkmark to the reply's default option until a row is picked.
 */
#include "mall/order/KXExpressSelectViewController.h"

#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

KXExpressSelectViewController::KXExpressSelectViewController() { setTitle("物流选择"); }

KXExpressSelectViewController::~KXExpressSelectViewController() {
    // Cancelling takes the loading indicator down; a later reply changes nothing.
    if (listRequest) listRequest->cancel();
}

void KXExpressSelectViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(240, 239, 245));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setTableFooterView(ui::View::create(gfx::Rect{}));
    tableView->setDataSource(weakSelf<KXExpressSelectViewController>());
    tableView->setDelegate(weakSelf<KXExpressSelectViewController>());
    v->addSubview(tableView);
}

void KXExpressSelectViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    listRequest = KXGetExpressListRequest::create();
    listRequest->setGetAllExpressList(showAllExpress);
    // In show-all mode the address, store, goods and amount are all left out of the request.
    if (!showAllExpress) {
        if (address) listRequest->address = address->addr_id;
        if (storeInfo) {
            listRequest->storeId = storeInfo->store_id;
            fnd::Value skus = fnd::Value::array();
            // Only ticked goods with both an SKU id and a quantity go in; the same test guards the
            // dereferences in the push.
            for (const auto& line : storeInfo->goods)
                if (line->isSelect && line->productSKUId && line->quantity)
                    skus.push_back({{"productSKUId", *line->productSKUId}, {"quantity", *line->quantity}});
            listRequest->productSKUQuantity = std::move(skus);
        }
        listRequest->storeProductAmount = price;
    }
    sendBusy(
        listRequest, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& r, const std::optional<fnd::Error>& error) {
            // A failed load keeps the list as it was, silently.
            if (error) return;
            // A reply of another type leaves expressList as it was, and the table is still
            // reloaded.
            if (auto reply = r.as<KXGetExpressListResponse>()) expressList = reply->expressList;
            tableView->reloadData();
        });
}

std::shared_ptr<ui::TableViewCell> KXExpressSelectViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    constexpr const char* kExpressCellId = "expressCell";
    auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell(kExpressCellId));
    if (!cell) cell = KXBaseLineCell::create(ui::TableViewCellStyle::Value1, kExpressCellId);
    const auto& info = expressList[static_cast<size_t>(ip.row)];
    cell->textLabel()->setFont(gfx::Font::system(14));
    cell->detailTextLabel()->setFont(gfx::Font::system(14));
    cell->textLabel()->setText(info->expressName.value_or(""));
    // The last separator runs from the left edge: with three options, row 2 gets inset 0 and rows
    // 0 and 1 get 16.
    cell->setSeparatorLeftInset(ip.row + 1 == static_cast<int>(expressList.size()) ? 0 : 16);
    // Cleared for every row, because a reused cell may still carry the checkmark of an earlier
    // one.
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->testId = "express-" + info->expressId.value_or("");
    if (showAllExpress) {
        cell->detailTextLabel()->setText("");
        return cell;
    }
    // Returns before the checkmark step, so an unsupported option is never marked, even when it is
    // the default.
    if (!info->is_support) {
        cell->detailTextLabel()->setText("(不支持配送)");
        return cell;
    }
    cell->detailTextLabel()->setText(info->price.isPositive() ? "运费:¥" + info->price.text() : std::string("免运费"));
    // With selectedRow at -1 and option 1 as default, row 1 is marked; after a pick of row 0, only
    // row 0 is.
    bool marked = selectedRow < 0 ? info->is_default : selectedRow == ip.row;
    if (marked) cell->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
    return cell;
}

void KXExpressSelectViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.row < 0 || ip.row >= static_cast<int>(expressList.size())) return;
    // A copy of the shared pointer, so the option stays alive even if expressList is replaced
    // during the callback.
    auto info = expressList[static_cast<size_t>(ip.row)];
    if (!info->is_support) {
        ui::AlertView::createWith("", "该物流不支持当前配送区域", {}, std::string("确定"))->show();
        return;
    }
    selectedRow = ip.row;
    tableView->reloadData();
    if (auto d = delegate.lock()) {
        // Stored before the callback, so the delegate already finds the choice in the store group.
        if (storeInfo) storeInfo->expressInfo = info;
        d->didSelectExperss(info);
    }
    if (auto nav = navigationController()) nav->popViewController(true);
}
