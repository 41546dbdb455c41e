/*
 * Runs the detail screen of one after-sale case: a status header, a table of blocks and a bar of
 * actions. It shows the record it was given, asks for the full one by its flow code, and passes
 * the answer to the table, header and bar. Bar actions arrive in checkHandleType, which opens a
 * form or asks for confirmation before cancelling or deleting. The three requests share isLoading,
 * so one does not start while another is marked as running. A successful cancel or delete posts a
 * change notice and leaves the screen.
 */
#include "mall/aftersale/KXAfterSaleDetailViewController.h"

#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "mall/aftersale/KXAfterSaleAddressCell.h"
#include "mall/aftersale/KXAfterSaleDetailInfoCell.h"
#include "mall/aftersale/KXAfterSaleDetailOrderCell.h"
#include "mall/aftersale/KXAfterSaleDetailPhotoCell.h"
#include "mall/aftersale/KXAfterSaleLogisticsViewController.h"
#include "mall/aftersale/KXMallApplyAfterSaleServiceViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kDetailPage = "PageKXAfterSaleDetailViewController";
// The values are the section numbers when there are photos; without them, section 2 stands for the
// address.
enum DetailBlock { kInfoBlock, kOrderBlock, kPhotosBlock, kAddressBlock };
}  // namespace

// The reply handlers use a bare this, so requests are cancelled as the screen goes. Each is made
// on first use and may still be null.
KXAfterSaleDetailViewController::~KXAfterSaleDetailViewController() {
    for (auto r : std::initializer_list<std::shared_ptr<RWBaseRequest>>{detailRequest, cancelRequest, delRequest})
        if (r) r->cancel();
}

void KXAfterSaleDetailViewController::loadView() {
    auto screen = MainScreen::bounds();
    // On a 320 by 568 screen the view is 504 high, the table 460, and the action bar fills the
    // last 44. The header starts 80 high.
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::fromHex("f5f5f5"));
    setView(v);
    const double w = v->bounds().width(), h = v->bounds().height();
    tableView = ui::TableView::create(gfx::Rect{0, 0, w, h - 44}, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->setBackgroundView(nullptr);
    tableView->setDataSource(weakSelf<KXAfterSaleDetailViewController>());
    tableView->setDelegate(weakSelf<KXAfterSaleDetailViewController>());
    registerCellsWithTable(*tableView);
    v->addSubview(tableView);

    statusView = KXAfterSaleStatusView::create(gfx::Rect{0, 0, w, screen.width() / 4});
    // A record set before the view loads is shown at once, while the full one is being fetched.
    if (saleInfo) statusView->setSaleInfo(saleInfo);
    tableView->setTableHeaderView(statusView);

    handleView = KXAfterSaleHandleView::create(gfx::Rect{0, h - 44, w, 44});
    handleView->delegate = weakSelf<KXAfterSaleDetailViewController>();
    if (saleInfo) handleView->setSaleInfo(saleInfo);
    v->addSubview(handleView);
}

void KXAfterSaleDetailViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kDetailPage;
    setTitle("售后服务详情");
    // Comes after loadView has built the table, header and bar, which the reply updates.
    loadDetailData();
}

// Each id and type must match what cellForRowAtIndexPath dequeues and casts to, as it uses the
// cast result directly.
void KXAfterSaleDetailViewController::registerCellsWithTable(ui::TableView& table) {
    table.registerCell("infoCell", [] { return KXAfterSaleDetailInfoCell::create("infoCell"); });
    table.registerCell("orderCell", [] { return KXAfterSaleDetailOrderCell::create("orderCell"); });
    table.registerCell("photoCell", [] { return KXAfterSaleDetailPhotoCell::create("photoCell"); });
    table.registerCell("addressCell", [] { return KXAfterSaleAddressCell::create("addressCell"); });
}

// Decides both the number of sections and how a section maps to a block, so the two stay in step.
// No record or no detail line counts as no photos.
bool KXAfterSaleDetailViewController::hasPhotos() const {
    auto line = saleInfo ? saleInfo->useDetail() : nullptr;
    return line && !line->proof.empty();
}

int KXAfterSaleDetailViewController::numberOfSectionsInTableView(ui::TableView&) { return hasPhotos() ? 4 : 3; }

// A clear strip that lets the page's grey show between blocks.
std::shared_ptr<ui::View> KXAfterSaleDetailViewController::viewForHeaderInSection(ui::TableView& table, int) {
    auto v = ui::View::create(gfx::Rect{0, 0, table.bounds().width(), 8});
    v->setBackgroundColor(gfx::Color::clear());
    return v;
}

// Sets the width before the cell is filled, because the cells wrap and place their content by it.
// The height is provisional, and fitHeight or loadPhotos replaces it.
void KXAfterSaleDetailViewController::configure(ui::TableViewCell& cell, double height) {
    cell.setFrame({0, 0, view()->bounds().width(), height});
    cell.selectionStyle = ui::TableViewCellSelectionStyle::None;
}

std::shared_ptr<ui::TableViewCell> KXAfterSaleDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& ip) {
    int block = ip.section;
    // With three sections, section 2 is the address instead of the photos.
    if (!hasPhotos() && block == kPhotosBlock) block = kAddressBlock;
    switch (block) {
        case kInfoBlock: {
            auto cell = std::dynamic_pointer_cast<KXAfterSaleDetailInfoCell>(table.dequeueReusableCell("infoCell"));
            configure(*cell, 136);
            cell->setSaleInfo(saleInfo);
            // Needed even after setSaleInfo: a reused cell that already holds this record returns
            // early there, and configure has just reset its height.
            cell->fitHeight();
            return cell;
        }
        case kOrderBlock: {
            auto cell = std::dynamic_pointer_cast<KXAfterSaleDetailOrderCell>(table.dequeueReusableCell("orderCell"));
            configure(*cell, 144);
            cell->setSaleInfo(saleInfo);
            cell->fitHeight();
            return cell;
        }
        case kPhotosBlock: {
            auto cell = std::dynamic_pointer_cast<KXAfterSaleDetailPhotoCell>(table.dequeueReusableCell("photoCell"));
            configure(*cell, 100);
            auto weak = weakSelf<KXAfterSaleDetailViewController>();
            // Holds the screen weakly, since the screen owns the table and a strong reference in
            // its cells would keep both alive.
            cell->photoClick = [weak](int index) {
                auto self = weak.lock();
                if (!self) return;
                // Asking for the delegate refreshes its address list, so the browser opens on the
                // photos of the current record.
                auto browser = self->browserDelegate()->createBrowser();
                browser->setCurrentPhotoIndex(static_cast<size_t>(index));
                self->presentViewController(ui::NavigationController::createWithRoot<ui::NavigationController>(browser),
                                            true);
            };
            cell->setSaleInfo(saleInfo);
            // Rebuilds the buttons for the width just set and restores the height when setSaleInfo
            // returned early.
            cell->loadPhotos();
            return cell;
        }
        default: {
            auto cell = std::dynamic_pointer_cast<KXAfterSaleAddressCell>(table.dequeueReusableCell("addressCell"));
            configure(*cell, 130);
            cell->setSaleInfo(saleInfo);
            cell->fitHeight();
            return cell;
        }
    }
}

// Fills a real cell and reads its height, so measuring and drawing follow the same layout code.
// Changes to cellForRowAtIndexPath therefore run for measuring as well.
double KXAfterSaleDetailViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    return cellForRowAtIndexPath(table, ip)->frame().height();
}

// Creates the delegate once but rebuilds its list on each call. A photo without an address is kept
// as an empty string, so that positions still match the indexes the photo cell reports.
const std::shared_ptr<PhotoBrowserDelegate>& KXAfterSaleDetailViewController::browserDelegate() {
    if (!browserDelegate_) browserDelegate_ = PhotoBrowserDelegate::create();
    auto urls = std::make_shared<std::vector<std::string>>();
    if (auto line = saleInfo ? saleInfo->useDetail() : nullptr)
        for (auto& p : line->proof) urls->push_back(p->imageUrl.value_or(""));
    browserDelegate_->setPhotoURLs(urls);
    return browserDelegate_;
}

void KXAfterSaleDetailViewController::loadDetailData() {
    // The flow code comes from the record, so nothing can be fetched without one.
    if (!saleInfo || isLoading) return;
    if (!detailRequest) detailRequest = KXMallAfterSaleDetailRequest::create();
    detailRequest->flowCode = saleInfo->returnFlowCode;
    sendBusy(
        detailRequest, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXMallAfterSaleDetailResponse>();
            // Only status 200 hands over a case; any other reply passes null, and
            // updateWithDetailInfo then keeps the present record.
            updateWithDetailInfo(reply && reply->status == 200 ? reply->afterSaleInfo : nullptr, error);
        });
}

void KXAfterSaleDetailViewController::updateWithDetailInfo(const std::shared_ptr<KXMallAfterSaleInfo>& info,
                                                           const std::optional<fnd::Error>& error) {
    if (error) {
        ui::AlertView::createWith("提示", error->domain, {}, "确定")->show();
        return;
    }
    // A reply without a case (a status-0 reply, "data" that is no case) keeps the record shown, so
    // the member can still reload, cancel or delete it.
    if (!info) return;
    // Must be set before the reload, because the section count and the cells read it.
    saleInfo = info;
    tableView->reloadData();
    statusView->setSaleInfo(saleInfo);
    handleView->setSaleInfo(saleInfo);
    // The header may have grown with its text.
    tableView->setTableHeaderView(statusView);
}

// Runs the given member function if the member agrees. Button 0 is "取消" and button 1 is "确定", so
// only index 1 acts. The weak reference lets the screen close while the alert is still up.
void KXAfterSaleDetailViewController::confirm(const char* message, void (KXAfterSaleDetailViewController::*action)()) {
    auto weak = weakSelf<KXAfterSaleDetailViewController>();
    auto alert = ui::AlertView::createWith("提示", message, {}, "取消", {"确定"});
    alert->showWithCompletion([weak, action](ui::AlertView&, int index) {
        auto self = weak.lock();
        if (self && index == 1) ((*self).*action)();
    });
}

// Modify and parcel registration open a form that reloads this case through its callback; cancel
// and delete go through confirm first. Unknown tags are ignored.
void KXAfterSaleDetailViewController::checkHandleType(int tag) {
    auto nav = navigationController();
    auto me = self<KXAfterSaleDetailViewController>();
    switch (tag) {
        case aftersaleaction::kModify: {
            auto form = KXMallApplyAfterSaleServiceViewController::create();
            form->isChange = true;
            form->setSaleInfo(saleInfo);
            // The callback holds this screen strongly for as long as the form keeps it.
            form->updateCallback = [me] { me->loadDetailData(); };
            if (nav) nav->pushViewController(form, true);
            break;
        }
        case aftersaleaction::kCancel:
            confirm("确定取消申请吗?", &KXAfterSaleDetailViewController::cancelOrder);
            break;
        case aftersaleaction::kRegisterParcel: {
            auto form = KXAfterSaleLogisticsViewController::create();
            form->saleInfo = saleInfo;
            form->callback = [me] { me->loadDetailData(); };
            if (nav) nav->pushViewController(form, true);
            break;
        }
        case aftersaleaction::kDelete:
            confirm("确定删除售后单吗?", &KXAfterSaleDetailViewController::delOrder);
            break;
        default:
            break;
    }
}

void KXAfterSaleDetailViewController::cancelOrder() {
    // Checked here, after the alert, because a load may have begun while it was open; the
    // confirmed action is then dropped without a message.
    if (isLoading || !saleInfo) return;
    if (!cancelRequest) cancelRequest = KXAfterSaleCancelRequest::create();
    cancelRequest->flowCode = saleInfo->returnFlowCode;
    sendBusy(
        cancelRequest, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            updateWithCancelResponse(result.response, error);
        });
}

void KXAfterSaleDetailViewController::delOrder() {
    if (isLoading || !saleInfo) return;
    if (!delRequest) delRequest = KXAfterSaleDelReqeust::create();
    // The request object is reused between attempts, so the flow code is set afresh each time.
    delRequest->flowCode = saleInfo->returnFlowCode;
    sendBusy(
        delRequest, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            updateWithDelResponse(result.response, error);
        });
}

void KXAfterSaleDetailViewController::updateWithCancelResponse(const std::shared_ptr<RWBaseResponse>& reply,
                                                               const std::optional<fnd::Error>&) {
    if (reply && reply->status == 200) {
        // Posted before the pop, so listeners hear of the change while this screen is still on the
        // stack. Any other outcome keeps the screen open and shows the reply's description.
        postChange();
        if (auto nav = navigationController()) nav->popViewController(true);
        return;
    }
    ui::AlertView::createWith("提示", reply ? reply->rspDesc.value_or("") : "", {}, "确定")->show();
}

void KXAfterSaleDetailViewController::updateWithDelResponse(const std::shared_ptr<RWBaseResponse>& reply,
                                                            const std::optional<fnd::Error>& err) {
    // Deleting ends just as cancelling does: the case's screen closes on success and stays on
    // failure.
    updateWithCancelResponse(reply, err);
}

void KXAfterSaleDetailViewController::postChange() {
    // Carries no record, so a listener has to fetch the new state itself.
    fnd::NotificationCenter::defaultCenter().post(kAfterSaleListDidChange);
}
