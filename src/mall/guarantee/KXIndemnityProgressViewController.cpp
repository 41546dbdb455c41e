/*
 * Shows how a claim is getting on: the order line as the table's header, then the steps, the
 * description and the goods link. loadView() builds the table, and viewDidLoad() sends the request
 * for the claim. The reply is stored in indemnityInfo and the table reloaded, after which the row
 * methods read everything from it. Until then there are no steps, and the other rows show empty
 * values. Taps on pictures open a photo browser, and the header's button opens the detail page.
 */
#include "mall/guarantee/KXIndemnityProgressViewController.h"

#include "HttpKit/HttpKitSupport.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "mall/guarantee/KXIndemnityDetailViewController.h"
#include "mall/guarantee/KXIndemnityProgressCell.h"
#include "mall/guarantee/KXMallGuijiupeiDescriptionCell.h"
#include "mall/guarantee/KXMallProductUrlCell.h"
#include "platform/gfx/TextLayout.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace {
constexpr const char* kProgressPage = "PageKXIndemnityProgressViewController";
constexpr const char* kProgressStepCellId = "preferentialCellId";
constexpr const char* kProgressDescriptionCellId = "MallGuijiupeiDescriptionCell";
constexpr const char* kProgressUrlCellId = "MallProductUrlCell";
}  // namespace

KXIndemnityProgressViewController::KXIndemnityProgressViewController() { setTitle("查看贵就赔申赔进度"); }

KXIndemnityProgressViewController::~KXIndemnityProgressViewController() {
    // Stops a request still under way when the page goes, since its callbacks use this object.
    if (detailReq) detailReq->cancel();
}

void KXIndemnityProgressViewController::loadView() {
    const auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    // Weak references, because the controller owns the table. They can be made here but not in the
    // constructor, where no shared pointer to the controller exists yet.
    tableView->setDataSource(weakSelf<KXIndemnityProgressViewController>());
    tableView->setDelegate(weakSelf<KXIndemnityProgressViewController>());
    tableView->registerCell(kProgressStepCellId, [] { return KXIndemnityProgressCell::create(kProgressStepCellId); });
    tableView->registerCell(kProgressDescriptionCellId,
                            [] { return KXMallGuijiupeiDescriptionCell::create(kProgressDescriptionCellId); });
    tableView->registerCell(kProgressUrlCellId, [] { return KXMallProductUrlCell::create(kProgressUrlCellId); });
    // The claimed line with its way to what was uploaded.
    summaryView = KXIndemnityProgresSummaryCell::create("summary");
    // The header's height is worked out once, from the product name, so goodsInfo has to be set
    // before the view loads.
    summaryView->setFrame({0, 0, screen.width(), KXIndemnityProgresSummaryCell::rowHeight(goodsInfo)});
    summaryView->delegate = weakSelf<KXIndemnityProgressViewController>();
    summaryView->setGoodsInfo(goodsInfo);
    tableView->setTableHeaderView(summaryView);
    v->addSubview(tableView);
}

void KXIndemnityProgressViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kProgressPage;
    loadClaim();
}

void KXIndemnityProgressViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // The title is longer than the bar's usual title width: the label takes what the text needs.
    if (auto label = std::dynamic_pointer_cast<ui::Label>(navigationItem()->titleView())) {
        const double need = gfx::measureText(label->text(), label->font()).width;
        auto f = label->frame();
        // Only ever widens: a text of 170 points in a label of 160 makes it 170, while a shorter
        // text keeps the frame.
        if (need > f.width()) label->setFrame({f.x(), f.y(), need, f.height()});
        label->truncatesOnPurpose = false;  // widened to its text, it shows whole
    }
}

void KXIndemnityProgressViewController::loadClaim() {
    // A new load replaces the one under way, so that an older reply can't overwrite a newer one.
    if (detailReq) detailReq->cancel();
    detailReq = KXCheckIndemnetifyDetailReq::create();
    // Without goods the request still goes out, just with no claim id.
    detailReq->indemntify_id = goodsInfo ? goodsInfo->guijiupeiId : std::nullopt;
    detailReq->user_id = httpkit::signedInMemberId();
    sendBusy(
        detailReq, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            // A failed load shows no message: no steps, empty description and link.
            auto reply = result.as<KXCheckIndemnetifyDetailResq>();
            if (error || !reply) return;
            // Has to be stored before the reload, because the table's row counts, heights and
            // cells are all read from it.
            indemnityInfo = reply->indemnityInfo;
            tableView->reloadData();
        });
}

int KXIndemnityProgressViewController::numberOfRowsInSection(ui::TableView&, int section) {
    // No claim means no step rows. The cell and height methods rely on this when they use
    // indemnityInfo in section 0 without a check.
    if (section == 0) return indemnityInfo ? static_cast<int>(indemnityInfo->progressList.size()) : 0;
    return 1;
}

std::shared_ptr<ui::TableViewCell> KXIndemnityProgressViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                            const ui::IndexPath& ip) {
    if (ip.section == 0) {
        auto cell = std::static_pointer_cast<KXIndemnityProgressCell>(table.dequeueReusableCell(kProgressStepCellId));
        cell->setProgress(indemnityInfo->progressList[static_cast<size_t>(ip.row)]);
        // Set on each use, since a recycled cell may have been the first row before, with its red
        // text and hidden upper line.
        cell->setIsFrist(ip.row == 0);
        return cell;
    }
    if (ip.section == 1) {
        auto cell = std::static_pointer_cast<KXMallGuijiupeiDescriptionCell>(
            table.dequeueReusableCell(kProgressDescriptionCellId));
        cell->setDescriptionData(indemnityInfo);
        // The cell keeps this callback and the controller keeps the table, so a strong capture
        // would hold the page in a circle.
        cell->setDidClickImage([weak = weakSelf<KXIndemnityProgressViewController>()](size_t index) {
            if (auto self = weak.lock()) self->didClickImage(index);
        });
        return cell;
    }
    auto cell = std::static_pointer_cast<KXMallProductUrlCell>(table.dequeueReusableCell(kProgressUrlCellId));
    cell->setUrlString(indemnityInfo ? indemnityInfo->compareURL.value_or("") : "");
    return cell;
}

double KXIndemnityProgressViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.section == 0)
        return KXIndemnityProgressCell::contentHeight(
                   indemnityInfo->progressList[static_cast<size_t>(ip.row)]->content.value_or("")) +
               45;
    if (ip.section == 1) return KXMallGuijiupeiDescriptionCell::rowHeight();
    return KXMallProductUrlCell::urlHeight(indemnityInfo ? indemnityInfo->compareURL.value_or("") : "") + 50;
}

std::shared_ptr<ui::View> KXIndemnityProgressViewController::viewForHeaderInSection(ui::TableView&, int) {
    auto gap = ui::View::create(gfx::Rect{0, 0, MainScreen::bounds().width(), 10});
    // Clear, like the table itself, so the page's grey shows between the sections.
    gap->setBackgroundColor(gfx::Color::clear());
    return gap;
}

void KXIndemnityProgressViewController::willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                                                        const ui::IndexPath& ip) {
    // Only a section's last row goes on, to get a separator from the left edge; step cells are
    // built with an inset of 40. With three steps that is row 2.
    if (ip.row != numberOfRowsInSection(table, ip.section) - 1) return;
    if (auto* line = dynamic_cast<KXBaseLineCell*>(&cell)) line->setSeparatorLeftInset(0);
}

void KXIndemnityProgressViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
}

void KXIndemnityProgressViewController::didClickImage(size_t index) {
    if (!indemnityInfo) return;
    // Created at the first tap and kept as a member, so it outlives this call and serves later
    // taps too.
    if (!photoSource) photoSource = PhotoBrowserDelegate::create();
    // Hands over a copy of the list, so a later load that replaces the claim doesn't change the
    // pictures being browsed.
    photoSource->setPhotoURLs(std::make_shared<const std::vector<std::string>>(indemnityInfo->imgs));
    auto browser = photoSource->createBrowser();
    auto navigation = ui::NavigationController::createWithRoot<ui::NavigationController>(browser);
    browser->setCurrentPhotoIndex(index);
    presentViewController(navigation, true);
}

void KXIndemnityProgressViewController::checkIndemnityDetail() {
    // Before the claim has arrived, or after a failed first load, the button does nothing.
    if (!indemnityInfo) return;
    auto detail = KXIndemnityDetailViewController::create();
    // Set before the push, because the detail page reads it once, when its view loads. Both pages
    // then share the same claim object.
    detail->indemnityInfo = indemnityInfo;
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}
