/*
 * Drives a two-column category page from one list. Showing the page loads the top categories when
 * none are held or the stored time is over a day old; the reply fills categoryArray, selects the
 * first row and then takes the same path as a tap. The right column keeps no data of its own: its
 * table callbacks ask selectedCategory each time, so the left selection must be set before the
 * right table reloads. A top category without children gets them by a second request, written into
 * its node. Both requests share isLoading, so one runs at a time.
 */
#include "mall/category/KXCategoryViewController.h"

#include <cmath>

#include "HttpKit/Mall/KXGoodCategoryRequest.h"
#include "HttpKit/Mall/KXMallCategoryInfo.h"
#include "HttpKit/Product/KXMallSearchGoodsRequest.h"
#include "core/KXAnalyticsBaseReq.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXNullView.h"
#include "mall/category/KXCategoryCell.h"
#include "mall/order/KXMallCartViewController.h"
#include "mall/product/KXMallProductListViewController.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

constexpr int kBannerTag = 1024;
// Compared with an error's domain; only this one makes the null view touchable for another try.
constexpr const char* kCategoryNetworkDomain = "网络请求出现异常";

}  // namespace

KXCategoryViewController::KXCategoryViewController() {
    setTitle("分类");
    leftItemType = 0;
}

// The reply callbacks hold a plain this, so a request still out is cancelled along with the page.
KXCategoryViewController::~KXCategoryViewController() {
    KXLoadHubView::dismiss();
    if (categoryReqeust) categoryReqeust->cancel();
}

void KXCategoryViewController::viewDidLoad() {
    // The page lies below the bar, not under it.
    edgesForExtendedLayout = ui::RectEdge::None;
    automaticallyAdjustsScrollViewInsets = false;
    KXMallViewBaseController::viewDidLoad();
    pageName = "PageKXCategoryViewController";
    auto me = self<KXCategoryViewController>();
    auto v = view();
    v->setBackgroundColor(gfx::Color::white());
    const double w = v->bounds().width(), h = v->bounds().height();
    // Both tables get this page as data source and delegate; the callbacks tell them apart by
    // comparing with cateTable.
    auto makeTable = [&](const gfx::Rect& frame) {
        auto t = std::make_shared<ui::TableView>(frame, ui::TableViewStyle::Plain);
        t->separatorStyle = ui::TableViewCellSeparatorStyle::None;
        auto inset = t->contentInset();
        inset.bottom = 49;
        t->setContentInset(inset);
        t->setTableFooterView(std::make_shared<ui::View>(gfx::Rect{}));
        t->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
        t->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
        t->autoresizingMask = ui::Autoresizing::FlexibleHeight;
        v->addSubview(t);
        return t;
    };
    cateTable = makeTable({0, 0, kLeftWidth, h});
    cateTable->setBackgroundColor(KXCategoryCell::rowGrey());
    // cellForRowAtIndexPath uses the dequeued left cell without a null check, so it depends on
    // this registration.
    cateTable->registerCell("category", [] { return KXCategoryCell::create("category"); });
    cateTable->testId = "category.top";
    subTable = makeTable({kLeftWidth, 0, w - kLeftWidth, h});
    subTable->setBackgroundColor(gfx::Color::white());
    // Takes up every change of width; the left column stays kLeftWidth wide.
    subTable->autoresizingMask = ui::Autoresizing::FlexibleHeight | ui::Autoresizing::FlexibleWidth;
    subTable->testId = "category.sub";
}

void KXCategoryViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    checkNeedUpdateData();
}

void KXCategoryViewController::viewDidAppear(bool animated) {
    KXMallViewBaseController::viewDidAppear(animated);
    // Covers a page that has no list although the day is not over. When viewWillAppear has just
    // sent the request, isLoading makes this call do nothing.
    if (!categoryArray) loadCategoryList();
}

void KXCategoryViewController::viewDidDisappear(bool animated) {
    KXMallViewBaseController::viewDidDisappear(animated);
    // Only the indicator goes; the request is not cancelled here.
    KXLoadHubView::dismiss();
}

// ---- Loading

void KXCategoryViewController::checkNeedUpdateData() {
    auto& defaults = fnd::UserDefaults::standard();
    const double stored = defaults.number(kUpdateTimeKey);
    const double now = fnd::Date::now().timeIntervalSince1970();
    // The number of seconds in a day; an age of exactly 86400 still counts as fresh.
    if (now - stored <= 86400) return;
    // Dropped before the reloads, so the left table comes up without rows and the right one with
    // just its banner section.
    categoryArray.reset();
    if (cateTable) cateTable->reloadData();
    if (subTable) subTable->reloadData();
    loadCategoryList();
    // Stored before the reply, so a second showing meanwhile sends nothing more; a reload that
    // brings nothing takes it back (see updateViewWithData), so it does not count as the day's.
    defaults.setNumber(kUpdateTimeKey, now);
    defaults.synchronize();
}

void KXCategoryViewController::loadCategoryList() {
    if (isLoading) return;
    isLoading = true;
    categoryReqeust = KXGoodCategoryRequest::create();
    categoryReqeust->level = 4;
    sendBusy(
        categoryReqeust, self(), [this](bool b) { isLoading = b; },
        [this](const RequestResult& r, const std::optional<fnd::Error>& e) {
            auto reply = r.as<KXGoodCategoryResponse>();
            updateViewWithData(reply ? reply->category : nullptr, e);
        });
}

// Has three outcomes: a root with children fills the page; no children while a list is held leaves
// that list in place; with neither, the left table is hidden and the null view shown.
void KXCategoryViewController::updateViewWithData(const std::shared_ptr<KXMallCategoryInfo>& root,
                                                  const std::optional<fnd::Error>& error) {
    KXLoadHubView::dismiss();
    // Cleared before the first row is chosen below, because loadCategorySublist returns at once
    // while it is set.
    isLoading = false;
    if (root && !root->subcategories.empty()) {
        cateTable->setHidden(false);
        subTable->setHidden(false);
        if (nullView) nullView->setHidden(true);
        if (!categoryArray) categoryArray = std::make_shared<std::vector<std::shared_ptr<KXMallCategoryInfo>>>();
        // Adds to what is held, so a reload must drop the old list first, as checkNeedUpdateData
        // does, or the categories would appear twice.
        categoryArray->insert(categoryArray->end(), root->subcategories.begin(), root->subcategories.end());
        cateTable->reloadData();
        ui::IndexPath first{0, 0};
        // The selection comes before the handler, which leads to callbacks that read it through
        // selectedCategory.
        cateTable->selectRowAtIndexPath(first, true, ui::TableViewScrollPosition::None);
        didSelectRowAtIndexPath(*cateTable, first);
        subTable->reloadData();
        return;
    }
    if (categoryArray && !categoryArray->empty()) {
        cateTable->setHidden(false);
        if (nullView) nullView->setHidden(true);
        return;
    }
    // A failed reload is tried again the next time the page shows.
    fnd::UserDefaults::standard().remove(kUpdateTimeKey);
    cateTable->setHidden(true);
    auto& n = nullViewMade();
    // Only the network error offers a touch to retry. Another error shows its domain as the text;
    // an empty domain or no error gives the no-data text.
    if (error && error->domain == kCategoryNetworkDomain) {
        n->setNeedTouch(true);
        n->setDescInfo(kNetworkText);
    } else {
        n->setNeedTouch(false);
        n->setDescInfo(error && !error->domain.empty() ? error->domain : std::string(kNoDataText));
    }
    n->setHidden(false);
    view()->bringSubviewToFront(n.get());
}

void KXCategoryViewController::loadCategorySublist(const std::shared_ptr<KXMallCategoryInfo>& category) {
    if (isLoading || !category) return;
    isLoading = true;
    categoryReqeust = KXGoodCategoryRequest::create();
    categoryReqeust->level = 2;
    categoryReqeust->category_id = category->cate_id;
    // Weak, because the list may be dropped while the request is out; the reply then finds no node
    // and only the right table is refreshed.
    std::weak_ptr<KXMallCategoryInfo> node = category;
    sendBusy(
        categoryReqeust, self(), [this](bool b) { isLoading = b; },
        [this, node](const RequestResult& r, const std::optional<fnd::Error>&) {
            auto reply = r.as<KXGoodCategoryResponse>();
            auto tapped = node.lock();
            if (tapped) {
                // Without a usable reply the node stays childless, so choosing it again sends a
                // new request.
                if (reply && reply->category)
                    tapped->subcategories = reply->category->subcategories;
                else
                    tapped->subcategories.clear();
            }
            updateSubcategory(tapped);
        });
}

// The argument is not used: the right table is read again from the current selection, whichever
// row that is by the time the reply arrives.
void KXCategoryViewController::updateSubcategory(const std::shared_ptr<KXMallCategoryInfo>&) {
    KXLoadHubView::dismiss();
    isLoading = false;
    subTable->reloadData();
    scrollSubTableToTop();
}

// Call it after reloadData, so that the counts checked are those of the new content; the row must
// exist to be scrolled to.
void KXCategoryViewController::scrollSubTableToTop() {
    if (subTable->numberOfSections() > 0 && subTable->numberOfRowsInSection(0) > 0)
        subTable->scrollToRowAtIndexPath({0, 0}, ui::TableViewScrollPosition::Top, true);
}

const std::shared_ptr<KXNullView>& KXCategoryViewController::nullViewMade() {
    // Made the first time there is nothing to show, then kept and only hidden or shown.
    if (!nullView) {
        nullView = KXNullView::create(view()->bounds());
        nullView->addTarget(self<KXCategoryViewController>(), &KXCategoryViewController::didClickUpdateEvent,
                            ui::ControlEvent::TouchUpInside);
        view()->addSubview(nullView);
    }
    return nullView;
}

void KXCategoryViewController::didClickUpdateEvent(ui::Control&) {
    nullView->setHidden(true);
    loadCategoryList();
}

// ---- Choosing

std::shared_ptr<KXMallCategoryInfo> KXCategoryViewController::categoryForPath(const ui::IndexPath& ip) const {
    // Null stands for a path outside the list, such as any path while no list is held; callers
    // must test for it.
    if (!categoryArray || ip.row < 0 || static_cast<size_t>(ip.row) >= categoryArray->size()) return nullptr;
    return (*categoryArray)[static_cast<size_t>(ip.row)];
}

std::shared_ptr<KXMallCategoryInfo> KXCategoryViewController::selectedCategory() const {
    auto ip = cateTable ? cateTable->indexPathForSelectedRow() : std::nullopt;
    return ip ? categoryForPath(*ip) : nullptr;
}

// Children already held are shown without a request. An empty list looks the same whether it was
// never fetched or came back empty, so it is asked for at each choice.
void KXCategoryViewController::categoryChosen(const std::shared_ptr<KXMallCategoryInfo>& category) {
    if (!category) return;
    if (!category->subcategories.empty()) {
        subTable->reloadData();
        scrollSubTableToTop();
        return;
    }
    loadCategorySublist(category);
}

void KXCategoryViewController::didSelectSubCategoryAtIndex(const std::shared_ptr<KXMallCategoryInfo>& category,
                                                           int64_t) {
    if (!category) return;
    auto req = KXMallSearchGoodsRequest::initReqWithCategoryId(category->cate_id);
    req->searchType = std::string("20");
    auto list = KXMallProductListViewController::create();
    list->getSearchDataReq = req;
    list->setTitle(category->cate_name.value_or(""));
    list->curSearchCategoryId = category->cate_id;
    if (auto nav = navigationController()) nav->pushViewController(list, true);
    // The visit is reported whether or not there was a navigation controller to push the product
    // list.
    auto visit = KXVisitObjectReq::create();
    visit->obj_code = category->cate_id;
    visit->obj_type = std::string("3");
    visit->category_code = category->cate_id;
    visit->sendReuqest(nullptr);
}

void KXCategoryViewController::didCheckBuyCarList() {
    if (auto nav = navigationController()) nav->pushViewController(KXMallCartViewController::create(), true);
}

// ---- Tables

int KXCategoryViewController::numberOfSectionsInTableView(ui::TableView& t) {
    if (&t == cateTable.get()) return 1;
    auto top = selectedCategory();
    // Section 0 is the banner and section s shows subcategories[s - 1], so 5 second-level
    // categories give 6 sections. Without a selection the banner section remains.
    return 1 + (top ? static_cast<int>(top->subcategories.size()) : 0);
}

int KXCategoryViewController::numberOfRowsInSection(ui::TableView& t, int) {
    if (&t == cateTable.get()) return categoryArray ? static_cast<int>(categoryArray->size()) : 0;
    // The whole grid of a second-level category is a single row.
    return 1;
}

std::shared_ptr<ui::TableViewCell> KXCategoryViewController::cellForRowAtIndexPath(ui::TableView& t,
                                                                                   const ui::IndexPath& ip) {
    if (&t == cateTable.get()) {
        auto cell = std::static_pointer_cast<KXCategoryCell>(t.dequeueReusableCell("category"));
        cell->setWithCategory(categoryForPath(ip));
        return cell;
    }
    auto top = selectedCategory();
    if (ip.section == 0) {
        auto cell = t.dequeueReusableCell("image");
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "image");
            cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
            auto bounds = cell->contentView()->bounds();
            auto banner = ui::ImageView::create(gfx::Rect{10, 10, bounds.width() - 20, bounds.height() - 10});
            banner->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
            banner->setContentMode(ui::ContentMode::ScaleAspectFill);
            banner->setClipsToBounds(true);
            banner->tag = kBannerTag;
            cell->contentView()->addSubview(banner);
        }
        // Looked up by tag, since a dequeued cell skips the block above and its banner pointer.
        auto banner = std::dynamic_pointer_cast<ui::ImageView>(cell->contentView()->viewWithTag(kBannerTag));
        if (banner) ui::ImageLoader::shared().setImage(banner, top ? top->thumbnail_tetragonal.value_or("") : "");
        return cell;
    }
    auto cell = std::static_pointer_cast<KXCategorySubCell>(t.dequeueReusableCell("sub"));
    if (!cell) cell = KXCategorySubCell::create("sub");
    cell->delegate = std::static_pointer_cast<KXCategorySubCellDelegate>(self<KXCategoryViewController>());
    size_t i = static_cast<size_t>(ip.section - 1);
    // A null category empties the grid of a reused cell.
    cell->setCategory(top && i < top->subcategories.size() ? top->subcategories[i] : nullptr);
    return cell;
}

double KXCategoryViewController::heightForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    if (&t == cateTable.get()) return 50;
    // For a right column of 240 points this is 220 * 0.32 + 10 = 80.4, where the 10 is the
    // banner's top margin.
    if (ip.section == 0) return (t.bounds().width() - 20) * 0.32 + 10;
    auto top = selectedCategory();
    size_t i = static_cast<size_t>(ip.section - 1);
    if (!top || i >= top->subcategories.size()) return 45;
    const auto k = static_cast<int64_t>(top->subcategories[i]->subcategories.size());
    // Children are rounded up to rows of three: 4 give 2 rows and 85 points, enough for the 79 the
    // grid draws. A category without children shows itself as one 40-point tile in a row of 45.
    return k >= 1 ? static_cast<double>((k + 2) / 3) * 40 + 5 : 45;
}

double KXCategoryViewController::heightForHeaderInSection(ui::TableView& t, int section) {
    if (&t == cateTable.get() || section == 0) return 0;
    // Must match the height of the band built in viewForHeaderInSection.
    return 40;
}

std::shared_ptr<ui::View> KXCategoryViewController::viewForHeaderInSection(ui::TableView& t, int section) {
    if (&t == cateTable.get() || section == 0) return nullptr;
    auto top = selectedCategory();
    size_t i = static_cast<size_t>(section - 1);
    auto band = std::make_shared<ui::View>(gfx::Rect{0, 0, t.bounds().width(), 40});
    band->setBackgroundColor(gfx::Color::white());
    // The 90 is the left column's 80 plus this label's indent of 10: on a 320-point page the label
    // is 230 wide and ends at 240, the right column's edge.
    auto label = ui::Label::create(gfx::Rect{10, 0, view()->bounds().width() - 90, 40});
    label->setFont(gfx::Font::system(13));
    label->setTextColor(gfx::Color::lightGray());
    if (top && i < top->subcategories.size()) label->setText(top->subcategories[i]->cate_name.value_or(""));
    band->addSubview(label);
    return band;
}

void KXCategoryViewController::didSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    // The right column's taps are handled by the grid inside its cells.
    if (&t != cateTable.get()) return;
    categoryChosen(categoryForPath(ip));
}
