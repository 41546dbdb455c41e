/*
 * Builds a screen with a white strip of two captioned lines above a table, then fills both from a
 * single request. viewDidLoad starts loadLogistics, whose completion hands the reply or the error
 * to showLogistics; that method fills the two labels and either shows the table or swaps in an
 * empty view. The table callbacks read logistics, which showLogistics sets before it calls
 * reloadData, so rows exist only once a non-empty trace has arrived. The destructor cancels the
 * request it still holds.
 */
#include "mall/order/KXMallLogisticsTrackViewController.h"

#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "mall/order/KXMallLogisticsTrackCell.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/AttributedString.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Label.h"

namespace {
constexpr const char* kLogisticsPage = "PageKXMallLogisticsTrackViewController";
constexpr const char* kTrackCellId = "logisticsTrackCellId";

// "快递公司: …": the caption grey, the value black; nothing without a value.
void setCaptioned(ui::Label& label, const std::string& caption, const std::optional<std::string>& value) {
    if (!value) {
        label.setText("");
        return;
    }
    gfx::AttributedString s("", gfx::Font::system(14), gfx::Color::black());
    s.append(caption, gfx::TextAttributes{.color = gfx::Color::gray()});
    s.append(*value, gfx::TextAttributes{.color = gfx::Color::black()});
    label.setAttributedText(s);
}
}  // namespace

KXMallLogisticsTrackViewController::KXMallLogisticsTrackViewController() { setTitle("查看物流"); }

KXMallLogisticsTrackViewController::~KXMallLogisticsTrackViewController() {
    if (request) request->cancel();
}

void KXMallLogisticsTrackViewController::loadView() {
    const auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    auto header = ui::View::create(gfx::Rect{0, 0, screen.width(), 70});
    header->setBackgroundColor(gfx::Color::white());
    v->addSubview(header);
    companyLab = ui::Label::create(gfx::Rect{20, 10, 230, 20});
    numberLab = ui::Label::create(gfx::Rect{20, 42, 230, 16});
    for (auto& l : {companyLab, numberLab}) {
        l->setFont(gfx::Font::system(14));
        l->setTextColor(gfx::Color::black());
        header->addSubview(l);
    }
    // The table starts at 100, 30 points below the end of the 70-point header, and takes the rest
    // of the view: on a screen 568 high the view is 504 and the table 404.
    tableView =
        ui::TableView::create(gfx::Rect{0, 100, screen.width(), v->bounds().height() - 100}, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    // The controller owns the table, so the table gets only weak references back; strong ones
    // would form a cycle that keeps both alive.
    tableView->setDataSource(weakSelf<KXMallLogisticsTrackViewController>());
    tableView->setDelegate(weakSelf<KXMallLogisticsTrackViewController>());
    tableView->registerCell(kTrackCellId, [] { return KXMallLogisticsTrackCell::create(kTrackCellId); });
    v->addSubview(tableView);
}

void KXMallLogisticsTrackViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kLogisticsPage;
    loadLogistics();
}

void KXMallLogisticsTrackViewController::loadLogistics() {
    // Held in a member so that the destructor can reach it and cancel it if the screen goes away
    // first.
    request = KXOrderTrackRequest::create();
    request->order_code = orderCode;
    sendBusy(
        request, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXOrderTrackResponse>();
            // An error, or a reply of another type, is passed on as a null info, so showLogistics
            // needs no separate failure path.
            showLogistics(!error && reply ? reply->trackInfo : nullptr, error);
        });
}

void KXMallLogisticsTrackViewController::showLogistics(const std::shared_ptr<KXMallLogisticsInfo>& info,
                                                       const std::optional<fnd::Error>& error) {
    // Filled before the trace is checked, so a parcel with a company and number but no trace yet
    // still shows them above the empty view.
    setCaptioned(*companyLab, "快递公司: ", info ? info->expressName : std::nullopt);
    setCaptioned(*numberLab, "快递单号: ", info ? info->expressNo : std::nullopt);
    if (info && !info->trackList.empty()) {
        logistics = info;
        if (nullView) nullView->setHidden(true);
        tableView->setHidden(false);
        tableView->reloadData();
        return;
    }
    tableView->setHidden(true);
    // Made on the first empty result and kept; later results only show or hide it.
    if (!nullView) {
        nullView = KXNullView::create(gfx::Rect{0, 80, view()->bounds().width(), view()->bounds().height() - 80});
        nullView->setNeedTouch(false);
        view()->addSubview(nullView);
    }
    nullView->setHidden(false);
    // A failure shows the error's domain as the text; a successful reply without a trace shows the
    // fixed sentence.
    nullView->setDescInfo(error ? error->domain : "暂无物流追踪记录");
}

int KXMallLogisticsTrackViewController::numberOfRowsInSection(ui::TableView&, int) {
    return logistics ? static_cast<int>(logistics->trackList.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> KXMallLogisticsTrackViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                             const ui::IndexPath& ip) {
    // The cast is unchecked, so this identifier must stay registered for KXMallLogisticsTrackCell,
    // as loadView does.
    auto cell = std::static_pointer_cast<KXMallLogisticsTrackCell>(table.dequeueReusableCell(kTrackCellId));
    cell->setTrackInfo(logistics->trackList[static_cast<size_t>(ip.row)]);
    // The flag goes to the top row, not to the bottom one.
    cell->setIsLastInfo(ip.row == 0);
    return cell;
}

double KXMallLogisticsTrackViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return logistics->trackList[static_cast<size_t>(ip.row)]->contentHeight() + 40;
}

std::shared_ptr<ui::View> KXMallLogisticsTrackViewController::viewForHeaderInSection(ui::TableView&, int) {
    auto gap = ui::View::create(gfx::Rect{0, 0, MainScreen::bounds().width(), 10});
    gap->setBackgroundColor(gfx::Color::clear());
    return gap;
}

void KXMallLogisticsTrackViewController::willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                                                         const ui::IndexPath& ip) {
    // With five rows this matches row 4 alone; cells of another type are left as they are.
    if (ip.row == numberOfRowsInSection(table, ip.section) - 1)
        if (auto* line = dynamic_cast<KXBaseLineCell*>(&cell)) line->setSeparatorLeftInset(0);
}
