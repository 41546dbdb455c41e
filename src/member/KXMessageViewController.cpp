/*
 * Asks the server for one page of ten notices and shows them as rows of a plain table. loadView
 * builds the table, viewDidLoad then sends the request, and the reply extends recommendList and
 * reloads the table, which takes its row count, heights and cells back from that list. The table
 * therefore has to exist before a reply is handled.
 */
#include "member/KXMessageViewController.h"

#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "member/KXMessageCell.h"
#include "platform/services/LaunchServices.h"

namespace {
constexpr const char* kMessagePage = "PageKXMessageViewController";
}

KXMessageViewController::~KXMessageViewController() {
    if (request) request->cancel();  // which takes the indicator down too
}

void KXMessageViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->showsVerticalScrollIndicator = false;
    setExtraCellLineHidden(*tableView);
    tableView->setDataSource(weakSelf<KXMessageViewController>());
    tableView->setDelegate(weakSelf<KXMessageViewController>());
    v->addSubview(tableView);
}

void KXMessageViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kMessagePage;
    // getHomePageList copies page into the request, so it is set first.
    page = 1;
    getHomePageList();
}

void KXMessageViewController::setExtraCellLineHidden(ui::TableView& table) {
    auto footer = ui::View::create(gfx::Rect{});
    footer->setBackgroundColor(gfx::Color::clear());
    table.setTableFooterView(footer);
}

void KXMessageViewController::getHomePageList() {
    // The one request object serves repeated calls, its fields filled in anew before it is sent.
    if (!request) request = KXGetMessageRequest::create();
    request->page = std::to_string(page);
    request->num_per_page = "10";
    sendBusy(
        request, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>&) {
            auto reply = result.as<KXGetMessageResponse>();
            // Without a reply of the expected type the list and the table stay as they were.
            if (!reply) return;
            if (reply->MessageArray)
                recommendList.insert(recommendList.end(), reply->MessageArray->begin(), reply->MessageArray->end());
            tableView->reloadData();
        });
}

double KXMessageViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // A row outside the list gets a bare 30; otherwise 30 is added to the text's height, so a text
    // 40 high makes a row of 70.
    if (ip.row < 0 || ip.row >= static_cast<int>(recommendList.size())) return 30;
    return KXMessageCell::textHeight(recommendList[static_cast<size_t>(ip.row)]) + 30;
}

std::shared_ptr<ui::TableViewCell> KXMessageViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXMessageCell>(table.dequeueReusableCell("KXMessageCell"));
    if (!cell) cell = KXMessageCell::create();
    if (ip.row >= 0 && ip.row < static_cast<int>(recommendList.size()))
        cell->setList(recommendList[static_cast<size_t>(ip.row)]);
    return cell;
}
