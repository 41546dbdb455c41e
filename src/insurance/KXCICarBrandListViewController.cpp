/*
 * Runs a paged keyword search and hands one chosen model back to the opener. A search clears the
 * list and asks for page 1; scrolling to the end asks for the next page, and each reply is either
 * appended to the list or turned into an empty-state view. The page number, the loading flag, the
 * has-more flag and the current request are shared by all these paths, so they have to change
 * together. One page is loaded at a time, and the page number steps back when a page brings
 * nothing, so that the next attempt asks for the same page again.
 */
#include "insurance/KXCICarBrandListViewController.h"

#include "kit/MainScreen.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

namespace {
// Compared with the error's domain, which here carries a message text; a match selects the empty
// view that can be tapped to retry.
const char* const kNetworkFailure = "网络请求出现异常";
}

KXCICarBrandListCell::KXCICarBrandListCell() : KXBaseLineCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    descLab = ui::Label::create(gfx::Rect{16, 2, 280, 40});
    descLab->setFont(gfx::Font::system(15));
    descLab->setNumberOfLines(3);
    contentView()->addSubview(descLab);
}

void KXCICarBrandListCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    // The label starts at 16 and is 16 narrower than the content view, so it ends at the right
    // edge: in a width of 320 it covers 16 to 320. Setting it on each layout keeps that true when
    // the cell's width changes.
    descLab->setFrame({16, 2, contentView()->bounds().width() - 16, 40});
}

KXCICarBrandListViewController::KXCICarBrandListViewController() {
    pageName = "PageKXCICarBrandListViewController";
    setTitle("品牌型号选择");
}

KXCICarBrandListViewController::~KXCICarBrandListViewController() {
    // Ends a request that outlives the screen; its callbacks hold only weak references, so they
    // find no controller to update.
    if (request) request->cancel();
}

void KXCICarBrandListViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXCICarBrandListViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    auto v = view();
    double W = v->bounds().width();
    // For a width of 320 the field spans 16 to 216 and the button 226 to 306, which leaves a gap
    // of 10 between them.
    searchField = ui::TextField::create(gfx::Rect{16, 5, W - 120, 34});
    searchField->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    searchField->setPlaceholder("请输入关键字点击查询");
    searchField->font = gfx::Font::system(15);
    searchField->returnKeyType = ui::ReturnKeyType::Search;
    // Has to come before the search at the end of this method, because search() reads the keyword
    // back from the field and would otherwise replace it with an empty text.
    searchField->setText(keyWord);
    v->addSubview(searchField);
    auto query = ui::Button::createWithType(ui::ButtonType::Custom);
    query->setFrame({W - 94, 5, 80, 34});
    query->setTitleForState(std::string("查询"), ui::ControlStateBit::Normal);
    query->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    query->setFont(gfx::Font::system(14));
    query->setBackgroundImageForState(gfx::imageNamed("ci_btn_on").resizable(gfx::EdgeInsets{5, 2, 5, 2}),
                                      ui::ControlStateBit::Normal);
    query->testId = "ci.search";
    // The controller owns the view, the view owns the button and the button owns its handler, so a
    // strong capture here would form a cycle and keep the screen alive for good.
    auto weak = weakSelf<KXCICarBrandListViewController>();
    query->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->search();
        },
        ui::ControlEvent::TouchUpInside);
    v->addSubview(query);
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_top"));
    line->setFrame({16, 43, W - 16, 1});
    v->addSubview(line);

    // Starts at 44, just under the one-point line drawn at 43, and takes the rest of the height.
    tableView = ui::TableView::create(gfx::Rect{0, 44, W, v->bounds().height() - 44}, ui::TableViewStyle::Grouped);
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    // Registered under the same constant that cellForRowAtIndexPath dequeues with; the two must
    // stay equal.
    tableView->registerCell(KXCICarBrandListCell::kReuseIdentifier, [] { return KXCICarBrandListCell::create(); });
    footerView = KXTableViewFooterView::create(gfx::Rect{0, 0, W, 48});
    footerView->setHidden(true);
    tableView->setTableFooterView(footerView);
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    tableView->testId = "ci.models";
    v->addSubview(tableView);
    // A suggested model name is searched at once, so the member starts from its matches.
    if (!keyWord.empty()) search();
}

void KXCICarBrandListViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    // A page still loading is given up when the screen leaves, and its indicator is taken down so
    // that it does not stay over the next screen.
    if (request && request->inFlight()) {
        request->cancel();
        KXLoadHubView::dismiss();
    }
}

void KXCICarBrandListViewController::search() {
    searchField->resignFirstResponder();
    // The field is the source of the keyword here, so text typed after the last search takes
    // effect only now. Later pages use the stored keyword, not the field, and therefore stay with
    // the search that began the list.
    keyWord = searchField->text();
    carTypeList.clear();
    // Set before the cancel below: the silent-end handler lowers the page number only when it is
    // above 1, so page 1 cannot become 0.
    pageNumber = 1;
    hasMore = true;
    // A page of the earlier keyword still on its way would fill this search's list: drop it.
    if (request && isLoading) {
        request->cancel();
        // loadPage() returns at once while this flag is set, so without the reset the new search
        // would not be sent.
        isLoading = false;
    }
    // The table has to drop its rows as soon as the list is cleared, or it would go on showing
    // rows that have no model behind them.
    tableView->reloadData();
    loadPage();
}

void KXCICarBrandListViewController::loadPage() {
    // Covers every caller, including the tap on the empty view, so that two pages are never
    // requested side by side.
    if (isLoading) return;
    isLoading = true;
    KXLoadHubView::show();
    // The footer's loading state is for further pages only; for a first page there are no rows
    // above it, so it stays hidden.
    if (carTypeList.empty()) {
        footerView->setHidden(true);
    } else {
        footerView->setHidden(false);
        footerView->startLoadMore();
    }
    request = KXCIQueryCarTypeListReq::create();
    auto param = KXCIQueryCarTypeListParam::create();
    param->keyword = keyWord;
    param->pageNo = pageNumber;
    param->pageSize = kPageSize;
    request->reqParam = param;
    auto weak = weakSelf<KXCICarBrandListViewController>();
    // Held weakly because the request owns the handler that captures it; a strong pointer would
    // keep the request alive through itself.
    std::weak_ptr<KXCIQueryCarTypeListReq> sent = request;
    // Handles a request that ends without a normal reply. It undoes what loadPage() and loadMore()
    // set up: if page 3 ends this way, the number returns to 2 and the next loadMore() asks for 3
    // again.
    request->endedSilently = [weak, sent](SilentEnd why, int64_t) {
        if (why != SilentEnd::CentrallyHandled) KXLoadHubView::dismiss();
        auto self = weak.lock();
        // A handler belonging to a replaced request must not touch the state of the newer one. If
        // the old request is already gone, lock() gives null, which also differs from the current
        // request.
        if (!self || self->request != sent.lock()) return;
        self->isLoading = false;
        if (self->pageNumber > 1) --self->pageNumber;
        self->footerView->stopLoadMore();
    };
    request->sendReuqest([weak](const RequestResult& result, const std::optional<fnd::Error>& error) {
        KXLoadHubView::dismiss();
        if (auto self = weak.lock()) self->received(result, error);
    });
}

void KXCICarBrandListViewController::loadMore() {
    // Tested before the increment, because scrolling calls this many times in a row and each call
    // would otherwise skip a page.
    if (isLoading || !hasMore) return;
    ++pageNumber;
    loadPage();
}

void KXCICarBrandListViewController::received(const RequestResult& result, const std::optional<fnd::Error>& error) {
    isLoading = false;
    auto reply = result.as<KXCIQueryCarTypeListResp>();
    const std::vector<KXCICarBrandInfo> none;
    // An error or a reply of another type is treated like a page without records, so the code
    // below needs only one test for emptiness.
    const auto& models = !error && reply ? reply->typeList : none;
    // An empty page is the sign that the list has ended. A page with fewer records than the page
    // size still counts as having more, so the end is found by one further request.
    hasMore = !models.empty();
    // Only a page that brought records moves the list on.
    if (!hasMore && pageNumber > 1) --pageNumber;
    if (!models.empty()) {
        tableView->setHidden(false);
        if (nullView) nullView->setHidden(true);
        // Appends, so page order is list order; search() and the retry tap clear the list before
        // they ask for page 1.
        carTypeList.insert(carTypeList.end(), models.begin(), models.end());
        footerView->setHidden(false);
        footerView->stopLoadMore();
        tableView->reloadData();
        return;
    }
    // Rows from earlier pages stay visible when a further page is empty; the empty view is meant
    // for a search with no rows at all.
    if (!carTypeList.empty()) {
        footerView->setHidden(false);
        footerView->stopLoadMore();
        return;
    }
    // A search without rows goes back to the starting state, so a retry or a new search begins at
    // page 1 with paging open.
    hasMore = true;
    pageNumber = 1;
    tableView->setHidden(true);
    if (error && error->domain == kNetworkFailure)
        showEmpty("由于网络原因加载失败，请点击重新加载", true);
    else if (error)
        showEmpty(error->domain, false);
    else
        showEmpty("无符合条件的车型品牌", false);
}

// Creates the view on first use and then reuses it, changing only the text and whether a tap
// counts. It begins at 44 like the table, which leaves the search field and its button usable.
void KXCICarBrandListViewController::showEmpty(const std::string& text, bool touchable) {
    if (!nullView) {
        auto v = view();
        nullView = KXNullView::create(gfx::Rect{0, 44, v->bounds().width(), v->bounds().height() - 44});
        auto weak = weakSelf<KXCICarBrandListViewController>();
        nullView->addTarget(
            weak,
            [weak](ui::Control&) {
                auto self = weak.lock();
                // Asked at the time of the tap, since the same view serves both the retry message
                // and the messages that do not react.
                if (!self || !self->nullView->needTouch()) return;
                // Repeats the stored keyword through loadPage(), not through search(), so an edit
                // to the field that was not submitted does not change what is retried.
                self->carTypeList.clear();
                self->pageNumber = 1;
                self->loadPage();
            },
            ui::ControlEvent::TouchUpInside);
        nullView->testId = "ci.modelsEmpty";
        v->addSubview(nullView);
    }
    nullView->setHidden(false);
    nullView->setDescInfo(text);
    nullView->setNeedTouch(touchable);
}

std::shared_ptr<ui::TableViewCell> KXCICarBrandListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXCICarBrandListCell>(
        table.dequeueReusableCell(KXCICarBrandListCell::kReuseIdentifier));
    if (!cell) cell = KXCICarBrandListCell::create();
    bool last = ip.row == static_cast<int>(carTypeList.size()) - 1;
    // The last row's separator runs the full width to close the list; the others start at 16, in
    // line with the text.
    cell->setSeparatorLeftInset(last ? 0 : 16);
    // The row is checked against the list before it is used as an index, and a model without a
    // description shows an empty text.
    if (ip.row >= 0 && ip.row < static_cast<int>(carTypeList.size()))
        cell->descLab->setText(carTypeList[static_cast<size_t>(ip.row)].typeDescription.value_or(""));
    return cell;
}

void KXCICarBrandListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // A second tap while the screen is closing would notify the delegate and pop again, so only
    // the first is taken. The flag is not cleared afterwards, so one instance serves one choice.
    if (picked_) return;
    picked_ = true;
    if (ip.row >= 0 && ip.row < static_cast<int>(carTypeList.size()))
        if (auto d = delegate.lock()) d->didSelectCarBrandType(carTypeList[static_cast<size_t>(ip.row)]);
    if (auto nav = navigationController()) nav->popViewController(true);
}

void KXCICarBrandListViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    // True once the lower edge of the visible area reaches the end of the content: with content
    // 900 high in a table 400 high, from an offset of 500. It stays true for later scroll events,
    // and loadMore() filters the repeats.
    if (scroll.contentOffset().y >= scroll.contentSize().height - scroll.bounds().height()) loadMore();
}
