/*
 * Shows the cart as a table with one section per store and a footer with the totals. A load runs
 * from reloadCart into cartModel, then getSpareInfo asks for the priced amounts, and its answer
 * reloads the table and refreshes the footer through updatePrice. Ticks are set in the model first
 * and then priced along the same path; a new quantity, a new size or a deletion goes to the server
 * and, once accepted, is followed by a fresh load. Two pieces of state tie the calls together:
 * hubHeld_ counts this screen's holds on the loading indicator, and loading keeps a second change
 * from starting while one is under way.
 */
#include "mall/order/KXMallCartViewController.h"

#include "core/Constants.h"
#include "kit/AppShell.h"
#include "kit/MainScreen.h"
#include "kit/TabContainer.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXNullView.h"
#include "mall/order/KXMallFullOrderViewController.h"
#include "mall/product/KXProductDetailViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kCartPage = "PageKXMallCartViewController";
constexpr const char* kCartCellId = "cartCell";

void cartEvent(const char* id, const std::vector<std::pair<std::string, std::string>>& attributes = {}) {
    sdk::SocialService::shared().event(id, attributes);
}
}  // namespace

KXMallCartViewController::KXMallCartViewController() = default;

// By now the weak pointers handed to the callbacks have expired, so none of them can give back a
// hold. The destructor has to balance the remaining ones itself, or the shared indicator would
// stay up after the screen is gone.
KXMallCartViewController::~KXMallCartViewController() {
    cartService->cancel();
    while (hubHeld_ > 0) releaseHub();
}

// The table and the footer split the view's height: on a screen 568 high the view gets 504, the
// table the upper 460 and the footer the 44 below it. The data source and the delegates are handed
// over as weak pointers, so the subviews don't keep the controller alive.
void KXMallCartViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    tableView =
        ui::TableView::create(gfx::Rect{0, 0, screen.width(), v->bounds().height() - 44}, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->showsVerticalScrollIndicator = false;
    tableView->setBackgroundColor(gfx::Color::rgb255(240, 239, 245));
    tableView->setDataSource(weakSelf<KXMallCartViewController>());
    tableView->setDelegate(weakSelf<KXMallCartViewController>());
    v->addSubview(tableView);
    footerView = KXMallCartFooterView::initWithFrame(gfx::Rect{0, v->bounds().height() - 44, screen.width(), 44});
    footerView->checkBtn->setSelected(true);
    footerView->delegate = weakSelf<KXMallCartViewController>();
    v->addSubview(footerView);
}

void KXMallCartViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kCartPage;
    setTitle("购物车");
}

// Runs on every appearance, so coming back from a pushed product or order screen loads the cart
// again. The login flag is read each time too, which lets the same instance switch between the
// cart and the sign-in notice.
void KXMallCartViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    navigationItem()->setRightBarButtonItem(nullptr);
    if (fnd::UserDefaults::standard().boolean(kIsLogin)) {
        footerView->setHidden(false);
        tableView->setHidden(false);
        if (nullView) nullView->setHidden(true);
        cartModel->resetAllEditStats();
        reloadCart();
        return;
    }
    setCartDot(false);
    footerView->setHidden(true);
    tableView->setHidden(true);
    showNull("您还没有登录，请先登录");
}

void KXMallCartViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    // Cancel first, then drain: a cancelled request may give its hold back through watchSilentEnd,
    // and the loop then releases just what is left. Clearing loading matters because a cancelled
    // call runs no callback that would do it, and a flag left set would block quantity changes and
    // deletions on the next visit.
    cartService->cancel();
    while (hubHeld_ > 0) releaseHub();
    loading = false;
}

// Must be paired with exactly one releaseHub or hubReleasedElsewhere. Take the hold before
// starting the call: an answer that comes at once would otherwise find the count at zero, release
// nothing, and leave the later hold standing.
void KXMallCartViewController::holdHub() {
    KXLoadHubView::show();
    ++hubHeld_;
}
// For calls whose indicator this screen takes down itself. The check for zero keeps a late or
// repeated release from dismissing an indicator that this screen no longer holds.
void KXMallCartViewController::releaseHub() {
    if (hubHeld_ <= 0) return;
    --hubHeld_;
    KXLoadHubView::dismiss();
}
// Lowers the count without calling dismiss, for ends where someone else has already done so;
// releaseHub there would dismiss a second time. Over one load the count goes 1 (list asked for), 0
// (list answered), 1 (pricing asked for), 0 (pricing answered).
void KXMallCartViewController::hubReleasedElsewhere() {
    if (hubHeld_ > 0) --hubHeld_;
}

// Call it right after the service call, since it takes the request pointer the service holds at
// that moment; a null one is ignored. Without it, a request that ends without its callback would
// leave both the hold and the loading flag behind.
void KXMallCartViewController::watchSilentEnd(const std::shared_ptr<RWBaseRequest>& request) {
    if (!request) return;
    // A -1/918 answer takes the indicator down centrally and calls no block; a cancelled request
    // (sign-out cancels them all) calls none either, and nobody else takes the indicator down.
    request->endedSilently = [weak = weakSelf<KXMallCartViewController>()](SilentEnd why, int64_t) {
        auto self = weak.lock();
        if (!self) return;
        if (why == SilentEnd::CentrallyHandled)
            self->hubReleasedElsewhere();
        else
            self->releaseHub();
        self->loading = false;
    };
}

void KXMallCartViewController::setCartDot(bool on) {
    auto& defaults = fnd::UserDefaults::standard();
    // Every load sets the dot; the file is written only when it changes.
    if (auto stored = defaults.object(kShoppingCarHasNew); !stored || *stored != fnd::Value(on)) {
        defaults.setBool(kShoppingCarHasNew, on);
        defaults.synchronize();
    }
    // Stands outside the check above, so the tab is marked on each call even when the stored value
    // already matches, for example when the flag was saved earlier and the tab has not been told
    // yet.
    if (auto tabs = AppShell::shared().tabContainer()) tabs->setStatusAtIndex(on, 3);
}

void KXMallCartViewController::showNull(const std::string& text) {
    // The notice is built on first use and kept, so later calls just swap its text and show it
    // again. It covers the whole view, which is why the paths that show the cart have to hide it.
    if (!nullView) {
        nullView = KXNullView::create(view()->bounds());
        nullView->setNeedTouch(false);
        view()->addSubview(nullView);
    }
    nullView->setDescInfo(text);
    nullView->setHidden(false);
}

// Asks for the list and, when it has lines, goes on to the pricing; otherwise the notice replaces
// the table and footer. It neither checks nor sets loading, so a change must clear its own flag
// before calling this.
void KXMallCartViewController::reloadCart() {
    holdHub();
    cartService->getProductList([weak = weakSelf<KXMallCartViewController>()](auto stores, auto error) {
        auto self = weak.lock();
        if (!self) return;
        self->hubReleasedElsewhere();  // the service took it down
        if (stores && !stores->empty()) {
            self->setCartDot(true);
            if (self->nullView) self->nullView->setHidden(true);
            self->tableView->setHidden(false);
            self->footerView->setHidden(false);
            self->cartModel->updateWithNewShopList(*stores);
            // The cache is keyed by the address of each line, so entries of lines that are gone
            // would pile up from one load to the next if it weren't emptied with the new list.
            self->rowHeights_.clear();
            self->footerView->checkBtn->setSelected(self->cartModel->allProductIsSelect());
            // Ticked lines show now and again once priced; with none ticked the pricing answers at
            // once, and its answer is the one reload.
            if (!self->cartModel->getSelectedProductList().empty()) {
                self->tableView->reloadData();
                self->updatePrice();
            }
            self->getSpareInfo();
            return;
        }
        // The model keeps its stores and the member's ticks: a failed (or empty) answer is no reason to
        // forget them, and the next load that brings the lines back finds them ticked.
        self->tableView->setHidden(true);
        self->footerView->setHidden(true);
        // The error alone picks the text: a missing list without an error is reported as an empty
        // cart, just like a list with no stores.
        self->showNull(error ? "购物车查询失败，请稍后再试" : "购物车中没有添加任何商品");
        self->setCartDot(false);
    });
    watchSilentEnd(cartService->shopcarListRequest);
}

// The callback ignores both of its arguments, so a failed pricing also ends in a reload and new
// totals, drawn from whatever amounts the model then holds.
void KXMallCartViewController::getSpareInfo() {
    holdHub();
    cartService->getSpareInfoWithProductListCallback(
        cartModel, [weak = weakSelf<KXMallCartViewController>()](bool, std::optional<std::string>) {
            auto self = weak.lock();
            if (!self) return;
            self->releaseHub();
            self->tableView->reloadData();
            self->updatePrice();
        });
    watchSilentEnd(cartService->promoteRequest);
}

// Works from the model alone and asks the server nothing. That lets the tick handlers call it at
// once for immediate feedback, and getSpareInfo call it again when the priced amounts are in.
void KXMallCartViewController::updatePrice() {
    footerView->checkBtn->setSelected(cartModel->isSelect);
    Money price;
    int64_t point = 0, spare = 0;
    cartModel->getPricePointSpare(&price, &point, &spare);
    // A selection that costs only cash coupons cannot be settled.
    footerView->buyBtn->setEnabled(price.isPositive());
    footerView->setPricePointsSpare(price.text(), std::to_string(point), std::to_string(spare));
}

// A tick changes no row's height or text before the pricing answers: the rows and store heads in
// view take their ticks in place, and the pricing's answer reloads the table once.
void KXMallCartViewController::showTicks() {
    for (const auto& visible : tableView->visibleCells())
        if (auto cell = std::dynamic_pointer_cast<KXMallCartCell>(visible); cell && cell->product)
            cell->checkBtn->setSelected(cell->product->isSelect);
    // Goes through all sections, not just the tapped one, because the footer's tick applies to the
    // whole cart. A section whose header view comes back null is skipped; viewForHeaderInSection
    // fills it in from the model when the table asks for it.
    for (int section = 0; section < tableView->numberOfSections(); ++section)
        if (auto header = std::dynamic_pointer_cast<KXMallCartTableHeader>(tableView->headerViewForSection(section)))
            header->setShopInfo(cartModel->shopForIndex(section));
}

int KXMallCartViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<int>(cartModel->storeCount());
}
int KXMallCartViewController::numberOfRowsInSection(ui::TableView&, int section) {
    return static_cast<int>(cartModel->rowForStoreAtIndex(section));
}

std::shared_ptr<ui::TableViewCell> KXMallCartViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXMallCartCell>(table.dequeueReusableCell(kCartCellId));
    if (!cell) {
        cell = KXMallCartCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, kCartCellId);
        cell->setFrame({0, 0, MainScreen::bounds().width(), 44});
    }
    auto shop = cartModel->shopForIndex(ip.section);
    // A reused row takes its store's panel state without sliding.
    cell->setEdit(shop && shop->isEdit);
    cell->setProduct(cartModel->productForIndexPath(ip.section, ip.row));
    // The tick and edit handlers find their line or section through this path, so a reused cell
    // has to get it anew; a stale one would tick a line in another place.
    cell->setIndexPath(ip);
    cell->setDelegate(weakSelf<KXMallCartViewController>());
    return cell;
}

// Compares everything the kept height was measured from. If heightForGoodsWithWidth comes to
// depend on another field of the line, that field has to be added here and to RowHeight, or a
// changed row would keep its old height. An optional without a value differs from an empty string,
// which costs one more measuring at worst.
bool KXMallCartViewController::RowHeight::fits(const KXMallCartProduct& line, double w) const {
    return width == w && name == line.productName && size == line.productSKUSpecification &&
           quantity == line.quantity && amount == line.subPromotionAmount && points == line.subPromotionPoints &&
           spareAmount == line.amountAfterSpare && sparePoints == line.pointAterSpare;
}

double KXMallCartViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    auto line = cartModel->productForIndexPath(ip.section, ip.row);
    // A path without a line gets a plain height and returns before the cache is touched, so no
    // null key is stored.
    if (!line) return 64;
    // A reload asks for every line's height; a line's texts decide it, so it is measured again only
    // when one of them changed.
    // Two are kept a line: a tick and its undoing go back and forth between two.
    const double w = view()->bounds().width();
    // A line seen for the first time gets two blank entries here. Their width of -1 matches no
    // real view width, so both checks fail and the row is measured.
    auto& kept = rowHeights_[line.get()];
    if (kept[0].fits(*line, w)) return kept[0].height;
    if (kept[1].fits(*line, w)) return kept[1].height;
    // The newest measurement goes first and pushes the previous one to second place. With texts A,
    // then B after a tick, the pair holds B and A; unticking finds A in second place and measures
    // nothing. A third text C leaves C and B, and A is forgotten.
    kept[1] = std::move(kept[0]);
    kept[0] = {line->productName,
               line->productSKUSpecification,
               line->quantity,
               line->subPromotionAmount,
               line->subPromotionPoints,
               line->amountAfterSpare,
               line->pointAterSpare,
               w,
               KXMallCartCell::heightForGoodsWithWidth(*line, w)};
    return kept[0].height;
}

std::shared_ptr<ui::View> KXMallCartViewController::viewForHeaderInSection(ui::TableView&, int section) {
    if (section < 0) return nullptr;
    // Heads of stores that have left the cart are dropped, but the slot asked for is kept even if
    // the model counts fewer stores. With 5 heads kept and 2 stores, asking for section 0 cuts the
    // list to 2; with 1 head kept, asking for section 1 grows it to 2.
    const size_t stores = static_cast<size_t>(std::max<int64_t>(cartModel->storeCount(), section + 1));
    if (storeHeads_.size() > stores) storeHeads_.resize(stores);
    if (storeHeads_.size() <= static_cast<size_t>(section)) storeHeads_.resize(static_cast<size_t>(section) + 1);
    auto& header = storeHeads_[static_cast<size_t>(section)];
    if (!header) header = KXMallCartTableHeader::initWithFrame(gfx::Rect{0, 0, MainScreen::bounds().width(), 35});
    header->setSection(section);
    header->setShopInfo(cartModel->shopForIndex(section));
    header->setDelegate(weakSelf<KXMallCartViewController>());
    return header;
}

void KXMallCartViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    auto line = cartModel->productForIndexPath(ip.section, ip.row);
    if (!line) return;
    auto detail = KXProductDetailViewController::create();
    detail->goodsId = line->productId;
    detail->setTitle("商品详情");
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

// The new tick is the opposite of the model's flag, not of what the button shows. The order
// counts: showTicks and updatePrice read the model, so it has to change first, and getSpareInfo
// comes last because its answer redraws everything with the new prices.
void KXMallCartViewController::cartCellDidClickCheckButton(KXMallCartCell& cell) {
    auto line = cartModel->productForIndexPath(cell.indexPath.section, cell.indexPath.row);
    if (!line) return;
    cartModel->setGoodsAtPathIsSelect(cell.indexPath.section, cell.indexPath.row, !line->isSelect);
    showTicks();
    updatePrice();
    getSpareInfo();
}

// Follows the same path as a single line's tick, with the store's own flag deciding the new value.
void KXMallCartViewController::cartHeaderDidClickCheckButton(KXMallCartTableHeader& header) {
    auto shop = cartModel->shopForIndex(header.section);
    if (!shop) return;
    cartModel->setShopAtIndexIsSelect(header.section, !shop->isSelect);
    showTicks();
    updatePrice();
    getSpareInfo();
}

// Here the new value comes from the footer itself instead of being flipped from the model, and it
// is applied to the whole cart.
void KXMallCartViewController::footerViewDidClickCheckButton(bool isSelect) {
    cartEvent("v430_shangcheng_gouwuche_dibu_quanxuan_jishu");
    cartModel->setAllProductIsSelect(isSelect);
    showTicks();
    updatePrice();
    getSpareInfo();
}

// A change on screen only, with no server call. Rows in view slide their panel; rows outside it
// pick up the store's flag in cellForRowAtIndexPath when they come in.
void KXMallCartViewController::cartHeaderDidClickEditButton(KXMallCartTableHeader& header) {
    auto shop = cartModel->shopForIndex(header.section);
    if (!shop) return;
    shop->isEdit = !shop->isEdit;
    for (const auto& visible : tableView->visibleCells())
        if (auto cell = std::dynamic_pointer_cast<KXMallCartCell>(visible);
            cell && cell->indexPath.section == header.section)
            cell->setEditAnimated(shop->isEdit, true);
}

// Sets loading without testing it, so callers must have checked it first. The missing SKU id means
// that the line keeps its size. The flag and the hold are given back before reloadCart, which
// takes a hold of its own; after a refusal the server's message is shown and the list is not
// loaded again.
void KXMallCartViewController::changeQuantity(const std::shared_ptr<KXMallCartProduct>& line, int64_t quantity) {
    cartEvent("v430_shangcheng_gouwuche_shangpinshuliangjiajian_jishu");
    holdHub();
    loading = true;
    cartService->updateProductWithQuantityNewSKUCallback(
        line, quantity, std::nullopt,
        [weak = weakSelf<KXMallCartViewController>()](bool ok, std::optional<std::string> message) {
            auto self = weak.lock();
            if (!self) return;
            self->loading = false;
            self->releaseHub();
            if (ok)
                self->reloadCart();
            else
                ui::Hud::showToast(message.value_or(""));
        });
    watchSilentEnd(cartService->updateQuantityRequest);
}

void KXMallCartViewController::cartCellDidEditQuantity(KXMallCartCell& cell, int64_t quantity) {
    // Tested before the quantity, so input during a running change is dropped without a message.
    // After that, 0 brings up the toast and 1 is the smallest quantity sent.
    if (loading || !cell.product) return;
    if (quantity <= 0) {
        ui::Hud::showToast("不能小于一个商品");
        return;
    }
    changeQuantity(cell.product, quantity);
}

void KXMallCartViewController::cartCellDidClickDeleteButton(KXMallCartCell& cell) {
    cartEvent("v430_shangcheng_gouwuche_shanchushangpin_jishu");
    if (loading || !cell.product) return;
    loading = true;
    holdHub();
    cartService->dropProductCallback(
        cell.product, [weak = weakSelf<KXMallCartViewController>()](bool ok, std::optional<std::string>) {
            auto self = weak.lock();
            if (!self) return;
            self->loading = false;
            self->hubReleasedElsewhere();  // the service took it down
            ui::Hud::showToast(ok ? "删除成功!" : "删除失败");
            // Loads again after a failure as well, so the table shows what the server holds in
            // either case.
            self->reloadCart();
        });
    watchSilentEnd(cartService->dropShopcarRequest);
}

// Opens the size panel in steps: fetch the product's detail, preset it to the line's SKU and
// quantity, show the panel, then ask for the price of that quantity. The panel is created once and
// reused for later lines.
void KXMallCartViewController::cartCellDidClickEditButton(KXMallCartCell& cell) {
    auto line = cell.product;
    if (!line) return;
    if (!skuSelectView) {
        skuSelectView = KXProductSKUSelectView::initWithFrame(gfx::Rect{}, true);
        skuSelectView->delegate = weakSelf<KXMallCartViewController>();
    }
    // The service shows the indicator for the detail and takes it down on every end.
    cartService->getProductDetailCartProductCallback(
        line, [weak = weakSelf<KXMallCartViewController>(), line](std::shared_ptr<KXMallGoodsDetail> detail,
                                                                  std::optional<std::string> message) {
            auto self = weak.lock();
            if (!self) return;
            if (!detail) {
                ui::AlertView::createWith("提示", message.value_or(""), {}, std::string("确定"))->show();
                return;
            }
            detail->setCurrentSKUWithSKUId(line->productSKUId);
            if (detail->currentsSUK) detail->currentsSUK->setQuantity(static_cast<uint64_t>(line->quantityValue()));
            self->skuSelectView->setGoodsDetail(detail);
            self->skuSelectView->showWithAnimation(true);
            // Set only when the detail has arrived and the panel is up, so the confirmation in
            // didFinishedSelectSKUToAddShoppingCar applies to the line the panel was opened for. A
            // failed fetch leaves the earlier value alone.
            self->editProduct = line;
            // Takes no hold and sets no flag: the panel is already usable, and the totals are
            // filled in when they come. A null answer leaves the panel's figures as they are.
            self->cartService->getPromotionInfoWithSKUQuantityCallback(
                line->productSKUId, line->quantityValue(), [weak](std::shared_ptr<KXProductSpareAmount> spare) {
                    auto self = weak.lock();
                    if (!self || !spare || !self->skuSelectView->goodsDetail()) return;
                    if (auto sku = self->skuSelectView->goodsDetail()->currentsSUK) {
                        sku->setTotalPoint(spare->totalPoints);
                        sku->setTotalPrice(spare->totalAmount);
                    }
                    self->skuSelectView->updatePriceInfo();
                });
        });
}

// Prices a new quantity before accepting it. The SKU is captured with the request, so the answer
// lands on the one it was asked for even if another has been picked since.
void KXMallCartViewController::quantityChange(uint64_t quantity, std::function<void(bool)> callBack) {
    if (loading || !skuSelectView || !skuSelectView->goodsDetail()) return;
    auto sku = skuSelectView->goodsDetail()->currentsSUK;
    if (!sku) return;
    loading = true;
    holdHub();
    cartService->getPromotionInfoWithSKUQuantityCallback(sku->productSKUId, static_cast<int64_t>(quantity),
                                                         [weak = weakSelf<KXMallCartViewController>(), sku, quantity,
                                                          callBack](std::shared_ptr<KXProductSpareAmount> spare) {
                                                             auto self = weak.lock();
                                                             if (!self) return;
                                                             self->loading = false;
                                                             self->releaseHub();
                                                             // Without a price the SKU keeps its old quantity and
                                                             // callBack isn't run; it is called only with true,
                                                             // after the new totals are in place.
                                                             if (!spare) return;
                                                             sku->setQuantity(quantity);
                                                             sku->setTotalPoint(spare->totalPoints);
                                                             sku->setTotalPrice(spare->totalAmount);
                                                             self->skuSelectView->updatePriceInfo();
                                                             if (callBack) callBack(true);
                                                         });
    watchSilentEnd(cartService->promoteRequest);
    // A pricing that never answers (an empty SKU id) leaves nothing held.
    if (!cartService->promoteRequest || !fnd::hasLength(sku->productSKUId)) {
        loading = false;
        releaseHub();
    }
}

void KXMallCartViewController::didFinishedSelectSKUToAddShoppingCar(bool) {
    if (loading || !editProduct || !skuSelectView || !skuSelectView->goodsDetail()) return;
    auto sku = skuSelectView->goodsDetail()->currentsSUK;
    if (!sku) return;
    auto quantity = static_cast<int64_t>(sku->quantity());
    // An unchanged SKU is just a quantity change: a line on SKU A confirmed as A with 5 pieces
    // goes through changeQuantity with 5. Confirmed as B, it goes on below with B's id, and the
    // server is asked to change the size and the quantity together.
    if (sku->productSKUId == editProduct->productSKUId) {
        changeQuantity(editProduct, quantity);
        return;
    }
    loading = true;
    holdHub();
    cartService->updateProductWithQuantityNewSKUCallback(
        editProduct, quantity, sku->productSKUId,
        [weak = weakSelf<KXMallCartViewController>()](bool, std::optional<std::string>) {
            auto self = weak.lock();
            if (!self) return;
            self->loading = false;
            self->releaseHub();
            self->cartModel->resetAllEditStats();
            self->reloadCart();
        });
    watchSilentEnd(cartService->updateQuantityRequest);
}

void KXMallCartViewController::footerViewDidClickBuyButton() {
    auto stores = cartModel->getSelectedShopListToOrder();
    std::string ids;
    for (const auto& shop : stores)
        for (const auto& line : shop->goods) ids += (ids.empty() ? "" : ",") + line->productId.value_or("");
    cartEvent("v430_shangcheng_gouwuche_dibu_qujiesuan_jishu", {{"ProudctID", "[" + ids + "]"}});
    if (stores.empty()) {
        ui::AlertView::createWith("提示", "请选择要结算的商品", {}, std::string("确定"))->show();
        return;
    }
    auto order = KXMallFullOrderViewController::create();
    // The stores are handed over before the push, so the order screen has them when it is first
    // shown. The local list is moved from and must not be used after this.
    order->setStoreList(std::move(stores));
    if (auto nav = navigationController()) nav->pushViewController(order, true);
}
