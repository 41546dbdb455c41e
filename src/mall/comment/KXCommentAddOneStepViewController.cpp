#include "mall/comment/KXCommentAddOneStepViewController.h"

#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXBaseLineCell.h"
#include "kit/loading/KXNullView.h"
#include "mall/comment/KXCommentAddSecondStepViewController.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kOneStepCellId = "commentProductCell";
}

KXCommentAddOneStepViewController::KXCommentAddOneStepViewController() { setTitle("评价晒单"); }

KXCommentAddOneStepViewController::~KXCommentAddOneStepViewController() {
    if (listReq) listReq->cancel();
}

void KXCommentAddOneStepViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setDataSource(weakSelf<KXCommentAddOneStepViewController>());
    tableView->setDelegate(weakSelf<KXCommentAddOneStepViewController>());
    v->addSubview(tableView);
    nullView = KXNullView::create(v->bounds());
    nullView->setHidden(true);
    nullView->addTarget(
        weakSelf<KXCommentAddOneStepViewController>(),
        [weak = weakSelf<KXCommentAddOneStepViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->loadList();
        },
        ui::ControlEvent::TouchUpInside);
    v->addSubview(nullView);
}

void KXCommentAddOneStepViewController::viewDidLoad() { KXMallViewBaseController::viewDidLoad(); }

void KXCommentAddOneStepViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // Again on coming back, so a commented product leaves the list.
    loadList();
}

void KXCommentAddOneStepViewController::loadList() {
    if (isLoading) return;
    listReq = KXCommentAddOneStepReq::create();
    listReq->orderCode = orderCode;
    listReq->pageNo = "1";
    listReq->pageSize = "50";
    sendBusy(
        listReq, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXCommentAddOneStepResponse>();
            bool ok = !error && reply;
            if (ok) dataList = reply->dataList;
            tableView->reloadData();
            nullView->setHidden(ok && !dataList.empty());
            nullView->setNeedTouch(!ok);
            nullView->setDescInfo(!ok ? (error && error->domain == "网络请求出现异常"
                                             ? "由于网络原因加载失败，请点击重新加载"
                                         : error ? error->domain
                                                 : "")
                                      : "商品都已评价");
        });
}

std::shared_ptr<ui::TableViewCell> KXCommentAddOneStepViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                            const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell(kOneStepCellId));
    if (!cell) cell = KXBaseLineCell::create(ui::TableViewCellStyle::Subtitle, kOneStepCellId);
    if (ip.row < 0 || ip.row >= static_cast<int>(dataList.size())) return cell;
    const auto& m = dataList[static_cast<size_t>(ip.row)];
    cell->textLabel()->setFont(gfx::Font::system(14));
    cell->textLabel()->setText(m->productName.value_or(""));
    cell->detailTextLabel()->setFont(gfx::Font::system(12));
    cell->detailTextLabel()->setTextColor(gfx::Color::rgb255(218, 0, 0));
    cell->detailTextLabel()->setText(m->isEvaluable == 2 ? "追加评价" : "发表评价");
    if (m->thumbnailPicUrl)
        ui::ImageLoader::shared().setImage(cell->imageView(), *m->thumbnailPicUrl, gfx::imageNamed("logo_loading"));
    return cell;
}

void KXCommentAddOneStepViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.row < 0 || ip.row >= static_cast<int>(dataList.size())) return;
    didSendCommentWithModel(dataList[static_cast<size_t>(ip.row)]);
}

void KXCommentAddOneStepViewController::didSendCommentWithModel(
    const std::shared_ptr<KXCommentAddOneStepModel>& model) {
    auto next = KXCommentAddSecondStepViewController::create();
    next->setInfoModel(model);
    if (auto nav = navigationController()) nav->pushViewController(next, true);
}
