#include "mall/guarantee/KXIndemnityProgressViewController.h"

#include "HttpKit/HttpKitSupport.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "mall/guarantee/KXIndemnityDetailViewController.h"
#include "mall/guarantee/KXMallGuijiupeiDescriptionCell.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kProgressSummaryCellId = "IndemnityProgresSummaryCell";
constexpr const char* kProgressDescriptionCellId = "MallGuijiupeiDescriptionCell";
constexpr const char* kProgressLogCellId = "IndemnityLogCell";
}  // namespace

KXIndemnityProgressViewController::KXIndemnityProgressViewController() { setTitle("查看贵就赔申赔进度"); }

KXIndemnityProgressViewController::~KXIndemnityProgressViewController() {
    if (detailReq) detailReq->cancel();
}

void KXIndemnityProgressViewController::loadView() {
    const auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setDataSource(weakSelf<KXIndemnityProgressViewController>());
    tableView->setDelegate(weakSelf<KXIndemnityProgressViewController>());
    v->addSubview(tableView);
}

void KXIndemnityProgressViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    loadClaim();
}

void KXIndemnityProgressViewController::loadClaim() {
    detailReq = KXCheckIndemnetifyDetailReq::create();
    detailReq->indemntify_id = goodsInfo ? goodsInfo->guijiupeiId : std::nullopt;
    detailReq->user_id = httpkit::signedInMemberId();
    sendBusy(
        detailReq, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXCheckIndemnetifyDetailResq>();
            if (error || !reply) {
                ui::AlertView::createWith("提示", error ? error->domain : "", {}, std::string("确定"))->show();
                return;
            }
            indemnityInfo = reply->indemnityInfo;
            tableView->reloadData();
        });
}

int KXIndemnityProgressViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section == 2) return indemnityInfo ? static_cast<int>(indemnityInfo->progressList.size()) : 0;
    return 1;
}

std::shared_ptr<ui::TableViewCell> KXIndemnityProgressViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                            const ui::IndexPath& ip) {
    if (ip.section == 0) {
        auto cell =
            std::dynamic_pointer_cast<KXIndemnityProgresSummaryCell>(table.dequeueReusableCell(kProgressSummaryCellId));
        if (!cell) cell = KXIndemnityProgresSummaryCell::create(kProgressSummaryCellId);
        cell->delegate = weakSelf<KXIndemnityProgressViewController>();
        cell->setGoodsInfo(goodsInfo);
        return cell;
    }
    if (ip.section == 1) {
        auto cell = std::dynamic_pointer_cast<KXMallGuijiupeiDescriptionCell>(
            table.dequeueReusableCell(kProgressDescriptionCellId));
        if (!cell) cell = KXMallGuijiupeiDescriptionCell::create(kProgressDescriptionCellId);
        cell->setDescriptionData(indemnityInfo);
        cell->setDidClickImage([weak = weakSelf<KXIndemnityProgressViewController>()](size_t index) {
            auto self = weak.lock();
            if (!self || !self->indemnityInfo) return;
            self->photoSource = PhotoBrowserDelegate::create();
            self->photoSource->setPhotoURLs(
                std::make_shared<const std::vector<std::string>>(self->indemnityInfo->imgs));
            auto browser = self->photoSource->createBrowser();
            browser->setCurrentPhotoIndex(index);
            self->presentViewController(ui::NavigationController::createWithRoot<ui::NavigationController>(browser),
                                        true);
        });
        return cell;
    }
    auto cell = table.dequeueReusableCell(kProgressLogCellId);
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Subtitle, kProgressLogCellId);
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    const auto& item = indemnityInfo->progressList[static_cast<size_t>(ip.row)];
    cell->textLabel()->setFont(gfx::Font::system(14));
    cell->textLabel()->setText(item->operationName.value_or("") + "  " + item->createTime.value_or(""));
    cell->detailTextLabel()->setFont(gfx::Font::system(12));
    cell->detailTextLabel()->setTextColor(gfx::Color::whiteLevel(0.5));
    cell->detailTextLabel()->setText(item->content.value_or(""));
    return cell;
}

double KXIndemnityProgressViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.section == 0) return 142;
    if (ip.section == 1) return 125 + (indemnityInfo && !indemnityInfo->imgs.empty() ? MainScreen::factor() * 72 : 0);
    return 56;
}

void KXIndemnityProgressViewController::checkIndemnityDetail() {
    if (!indemnityInfo) return;
    auto detail = KXIndemnityDetailViewController::create();
    detail->indemnityInfo = indemnityInfo;
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}
