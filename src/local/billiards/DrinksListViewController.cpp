/*
 * Lists a hall's drinks page by page, keeps the chosen quantities and their total, and buys them
 * for an order. loadData appends each page to dataSource, whose goodsInfo rows hold the
 * quantities, so cells can be reused freely. A stepper change travels from the cell through
 * quantityChanged to recount, which rebuilds the total and keeps goodsInfos equal to the rows with
 * a quantity above 0. buyGoodsList sends exactly those rows and leaves the screen after a success.
 * merId must be set before the view loads, since viewDidLoad requests the first page, and orderId
 * before the purchase.
 */
#include "local/billiards/DrinksListViewController.h"

#include <algorithm>

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "core/views/ImageAddition.h"
#include "core/views/TableViewCommon.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "local/billiards/BilliardsTexts.h"
#include "local/billiards/DrinksListCell.h"
#include "platform/foundation/Queue.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"

// Creates the parts in three bands: a white total line of 39 points, a grey gap of 10 and the
// column captions below. At the 88 points the screen gives it, the captions get 88 - 49 = 39. The
// labels have empty frames until layoutSubviews runs.
DrinksListHeaderView::DrinksListHeaderView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::whiteLevel(246.0 / 255));
    auto label = [this](const std::string& text) {
        auto l = ui::Label::create(gfx::Rect{});
        l->setFont(gfx::Font::system(15));
        l->setText(text);
        addSubview(l);
        return l;
    };
    auto band = ui::View::create(gfx::Rect{0, 0, frame.width(), 39});
    band->setBackgroundColor(gfx::Color::white());
    band->autoresizingMask = ui::Autoresizing::FlexibleWidth;
    addSubview(band);
    auto gap = ui::View::create(gfx::Rect{0, 39, frame.width(), 10});
    gap->setBackgroundColor(gfx::Color::whiteLevel(237.0 / 255));
    gap->autoresizingMask = ui::Autoresizing::FlexibleWidth;
    addSubview(gap);
    totalPriceTitle = label("会员价总计：");
    totalPrice = label("￥0.00+0");
    totalPrice->setTextColor(gfx::Color::rgb255(185, 62, 66));
    totalPrice->testId = "drinks.total";
    couponWord = label("现金券");
    CommodityName = label("商品名称");
    OriginalPrice = label("原价");
    OriginalPrice->setTextAlignment(gfx::TextAlignment::Center);
    VTRPrice = label("会员价");
    VTRPrice->setTextAlignment(gfx::TextAlignment::Center);
    count = label("数量");
    count->setTextAlignment(gfx::TextAlignment::Center);
    // The labels are placed by layoutSubviews: laid out when the header first goes on screen, not
    // only once the total changes.
    setNeedsLayout();
}

void DrinksListHeaderView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double w = bounds().width();
    // The total line, right-aligned 10 points from the edge.
    double x = w - 10;
    // Goes from right to left, each label as wide as its text, so a longer total pushes only
    // itself and its title leftwards. At a width of 320, a 45-point coupon word starts at 310 - 45
    // = 265 and the total ends there.
    for (auto* l : {&couponWord, &totalPrice, &totalPriceTitle}) {
        const double lw = (*l)->sizeThatFits({w, 39}).width;
        x -= lw;
        (*l)->setFrame({x, 0, lw, 39});
    }
    // The same column function as in DrinksListCell, so the captions stand over the values of the
    // rows.
    auto c = billiards::drinkColumns(w, MainScreen::bounds().height());
    const double top = 49, h = bounds().height() - 49;
    CommodityName->setFrame({c.name.x(), top, c.name.width(), h});
    OriginalPrice->setFrame({c.listPrice.x(), top, c.listPrice.width(), h});
    VTRPrice->setFrame({c.memberPrice.x(), top, c.memberPrice.width(), h});
    count->setFrame({c.quantity.x(), top, c.quantity.width(), h});
}

DrinksListViewController::DrinksListViewController() { pageName = "PageDrinksListViewController"; }

DrinksListViewController::~DrinksListViewController() {
    if (orderListRequest) orderListRequest->cancel();
    if (buyGoodsListRequest) buyGoodsListRequest->cancel();
    // The table exists only if the view was loaded; it is detached here so that it asks nothing
    // more of a screen being destroyed.
    if (drinks) {
        drinks->setDataSource({});
        drinks->setDelegate({});
    }
}

void DrinksListViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("酒水列表");
    index = 1;
    auto v = view();
    v->setBackgroundColor(gfx::Color::whiteLevel(237.0 / 255));
    const double w = v->bounds().width(), h = v->bounds().height();
    // The table ends 49 points above the bottom, where the confirm button sits, so the last row is
    // not covered. The resizing masks keep this split when the view changes size.
    drinks = std::make_shared<DrinksListView>(gfx::Rect{0, 0, w, h - 49}, ui::TableViewStyle::Plain);
    drinks->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    drinks->showsVerticalScrollIndicator = false;
    drinks->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    drinks->setDataSource(weakSelf<DrinksListViewController>());
    drinks->setDelegate(weakSelf<DrinksListViewController>());
    drinks->testId = "drinks.table";
    v->addSubview(drinks);
    // One header for the screen's life, so the total stays when more pages come.
    myHeaderView = DrinksListHeaderView::create(gfx::Rect{0, 0, w, 88});

    buyBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    buyBtn->setFrame({0, h - 49, w, 49});
    buyBtn->autoresizingMask = ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleWidth;
    buyBtn->setFont(gfx::Font::system(17));
    buyBtn->setTitleForState("确 认", ui::ControlStateBit::Normal);
    buyBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    buyBtn->setBackgroundImageForState(imageWithColor(gfx::Color::rgb255(177, 26, 34)), ui::ControlStateBit::Normal);
    buyBtn->testId = "drinks.confirm";
    buyBtn->addAction(ui::ControlEvent::TouchUpInside, [weak = weakSelf<DrinksListViewController>()](ui::Control&) {
        if (auto me = weak.lock()) me->confirmButtonDidClick();
    });
    v->addSubview(buyBtn);

    std::weak_ptr<DrinksListViewController> weak = weakSelf<DrinksListViewController>();
    loadMoreFooter = ui::RefreshFooter::attachTo(drinks, [weak] {
        auto me = weak.lock();
        if (!me) return;
        // The pull is ended at once rather than on reply, so a failed page or an early return from
        // loadData can't leave the footer spinning.
        me->loadMoreFooter->endRefreshing();
        me->loadData();
    });
    loadData();
}

void DrinksListViewController::loadData() {
    // A page still on its way is asked for once: the pull waits for it.
    if (orderListRequest && orderListRequest->inFlight()) return;
    orderListRequest = DrinksListRequest::create();
    local::prepareEnvelope(*orderListRequest, DrinksListRequest::url());
    orderListRequest->merId = merId;
    // index is the next page wanted, not the last one shown. After a failure it is unchanged, so
    // the next pull asks for the same page again.
    orderListRequest->pageIndex = index;
    orderListRequest->pageSize = kPageSize;
    sendBusy(orderListRequest, self(), nullptr, [this](const RequestResult& r, const std::optional<fnd::Error>&) {
        if (!r.response) {
            ui::Hud::showToast("无法连接服务器");
            return;
        }
        const auto& reply = r.response->jsonDic;
        if (!local::envelopeSucceeded(reply)) {
            ui::Hud::showToast(local::envelopeMessage(reply).value_or("获取酒水列表失败"));
            return;
        }
        auto page = GNDrinksListInfo::listFrom(local::arrayAt(reply, "data"));
        if (page.empty()) {
            ui::Hud::showToast("已显示全部商品");
            // A page with nothing usable ends the list: the footer, still in view, would ask again
            // and again.
            if (loadMoreFooter) loadMoreFooter->endRefreshingWithNoMoreData();
        } else {
            // Only a page that brought drinks moves the list on.
            ++index;
            // Rows already shown keep their quantities; the new page's rows start at 0.
            for (auto& model : page) {
                // Both lists are filled together, so one row number finds the received model in
                // the first and its goodsInfo with the quantity in the second.
                dataSourceRequest.push_back(model);
                dataSource.push_back(goodsInfo::fromDrink(*model));
            }
        }
        drinks->reloadData();
    });
}

std::string DrinksListViewController::totalText() const { return "￥" + cash.text() + "+" + std::to_string(coupon); }

// Starts from zero on each change instead of adding differences, so the total can't drift from the
// rows. Two of a drink at 12.00 with 3 coupons and one at 5.50 with 1 coupon give 24.00 + 5.50 =
// 29.50 in cash and 6 + 1 = 7 coupons.
void DrinksListViewController::recount() {
    cash = Money();
    coupon = 0;
    for (const auto& row : dataSource) {
        cash += Money::leading(row->productCash) * row->buyAmount;
        coupon += Money::leading(row->productCoupon).wholeUnits() * row->buyAmount;
        // Rows are matched by pointer, not by content, so goodsInfos shares its objects with
        // dataSource. A chosen row is added once and keeps its place while its quantity changes;
        // at 0 it is taken out.
        auto at = std::find(goodsInfos.begin(), goodsInfos.end(), row);
        if (row->buyAmount > 0 && at == goodsInfos.end()) goodsInfos.push_back(row);
        if (row->buyAmount <= 0 && at != goodsInfos.end()) goodsInfos.erase(at);
    }
    if (myHeaderView) myHeaderView->totalPrice->setText(totalText());
    // The total's width follows its text, so the line has to be laid out again after the text is
    // set.
    if (myHeaderView) myHeaderView->setNeedsLayout();
}

void DrinksListViewController::quantityChanged(const ui::IndexPath& path, double quantity) {
    const auto row = static_cast<size_t>(path.row);
    // The path comes from a cell and may no longer fit the list. A negative row turns into a huge
    // size_t and is refused here as well.
    if (row >= dataSource.size()) return;
    dataSource[row]->buyAmount = static_cast<int64_t>(quantity);
    recount();
}

void DrinksListViewController::confirmButtonDidClick() { buyGoodsList(); }

void DrinksListViewController::buyGoodsList() {
    // Checked before the button is disabled, so an empty choice leaves it ready for the next tap.
    if (goodsInfos.empty()) {
        ui::Hud::showToast("请选择需要购买的商品");
        return;
    }
    // Stays disabled while the purchase runs, so a second tap can't send it twice. No busy
    // callback is passed to sendBusy below, so each way out has to enable the button itself.
    buyBtn->setEnabled(false);
    if (buyGoodsListRequest) buyGoodsListRequest->cancel();
    buyGoodsListRequest = BuyGoodsRequest::create();
    local::prepareEnvelope(*buyGoodsListRequest, BuyGoodsRequest::url());
    buyGoodsListRequest->merId = merId;
    buyGoodsListRequest->orderId = orderId;
    buyGoodsListRequest->uId = billiards::memberId();
    // Copies the id and quantity of each chosen row into the request; a row without an id goes out
    // with an empty one.
    for (const auto& row : goodsInfos) buyGoodsListRequest->buyList.push_back({row->gid.value_or(""), row->buyAmount});
    sendBusy(buyGoodsListRequest, self(), nullptr, [this](const RequestResult& r, const std::optional<fnd::Error>&) {
        if (!r.response) {
            ui::Hud::showToast("无法连接服务器");
            buyBtn->setEnabled(true);
            return;
        }
        if (!local::envelopeSucceeded(r.response->jsonDic)) {
            ui::Hud::showToast(local::envelopeMessage(r.response->jsonDic).value_or("购买商品失败"));
            buyBtn->setEnabled(true);
            return;
        }
        ui::Hud::showToast("购买商品成功");
        std::weak_ptr<DrinksListViewController> weak = weakSelf<DrinksListViewController>();
        // The button remains disabled for these 0.65 seconds, so the same goods can't be bought
        // again before the screen closes. The weak pointer covers a screen that has gone by then.
        fnd::Queue::main().after(0.65, [weak] {
            auto me = weak.lock();
            if (!me) return;
            me->buyBtn->setEnabled(true);
            if (auto nav = me->navigationController()) nav->popViewController(true);
        });
    });
    // A purchase that ended without its answer (-1, 918) leaves the button usable.
    whenEndedSilently(buyGoodsListRequest, self(), [this](SilentEnd, int64_t) { buyBtn->setEnabled(true); });
}

std::shared_ptr<ui::TableViewCell> DrinksListViewController::cellForRowAtIndexPath(ui::TableView& tv,
                                                                                   const ui::IndexPath& ip) {
    auto cell = DrinksListCell::cellWithTableView(tv);
    cell->binddata(ip, dataSource[static_cast<size_t>(ip.row)]);
    std::weak_ptr<DrinksListViewController> weak = weakSelf<DrinksListViewController>();
    // Must follow binddata, which clears the handler and then sets the stepper; set earlier, it
    // would be lost. The screen is captured weakly because it holds the table and, through it, the
    // cells.
    cell->setSteperClick([weak](const ui::IndexPath& path, double quantity) {
        if (auto me = weak.lock()) me->quantityChanged(path, quantity);
    });
    return cell;
}

// Returns the one stored view each time, so a reload keeps the total that recount wrote into it.
std::shared_ptr<ui::View> DrinksListViewController::viewForHeaderInSection(ui::TableView&, int) { return myHeaderView; }

void DrinksListViewController::willDisplayCell(ui::TableView& tv, ui::TableViewCell& cell, const ui::IndexPath& ip) {
    addLineforPlainCellForRowAtIndexPathWithLeftSpace(tv, cell, ip, 0);
}
