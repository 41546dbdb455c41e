/*
 * Shows a user's travel orders on two tabbed pages, usable and history, and leads from a row to
 * its ticket code or to the comment form. The controller builds both pages up front, and the page
 * index, 0 or 1, doubles as the order type in the request and in the rows. A page fetches its
 * list, binds one order per table section to reused cells and drops replies that a later request
 * has overtaken. Taps travel up through blocks from cell to page to controller, which pushes the
 * next screen; a tap on a row's small code is settled in the page with a popup.
 */
#include "local/travel/TravelOrdelViewController.h"

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/EaseBlankPageView.h"
#include "kit/loading/ViewCommonPages.h"
#include "local/common/AdaptiveFont.h"
#include "local/common/HexColor.h"
#include "local/merchant/PostCommentViewController.h"
#include "local/order/LocalOrderSupport.h"
#include "local/travel/TicketCode.h"
#include "local/travel/TravelCodeViewController.h"
#include "local/travel/TravelQRView.h"
#include "platform/ca/Layer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

std::shared_ptr<ui::Label> listLabel(double size, const char* colour) {
    auto l = ui::Label::create();
    l->setFont(gfx::Font::system(size));
    l->setTextColor(colorFromHexText(colour));
    return l;
}

std::shared_ptr<ui::View> hairline() {
    auto v = ui::View::create();
    v->setBackgroundColor(colorFromHexText("e5e5e5"));
    return v;
}

bool listOffline() { return !localorders::networkReachable(); }

}  // namespace

// ---- the row

TravelOrderListCell::TravelOrderListCell(std::string reuseIdentifier)
    : BaseCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setBackgroundColor(gfx::Color::white());
    topMarkImage = ui::ImageView::create(gfx::imageNamed("ticketlist"));
    logoImage = ui::ImageView::create();
    logoImage->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Aspect fill lets the picture run past its frame, so without clipping a wide logo would cover
    // the ticket name beside it.
    logoImage->setClipsToBounds(true);
    economizeImage = ui::ImageView::create(gfx::imageNamed("orderShop"));
    codeImage = ui::ImageView::create();
    codeImage->testId = "travelOrders.code";
    titleLabel = listLabel(16, "343434");
    economizeLabel = listLabel(13, "317ee7");
    economizeLabel->setTextAlignment(gfx::TextAlignment::Right);
    priceLabel = listLabel(13, "272727");
    myTicketName = listLabel(14, "343434");
    // Two lines are what the 36 pt frame in layoutSubviews leaves room for.
    myTicketName->setNumberOfLines(2);
    useDateLabel = listLabel(13, "606060");
    topLineView = hairline();
    midLineView = hairline();
    bottomLineView = hairline();
    commentButton = ui::Button::createWithType(ui::ButtonType::System);
    commentButton->setFont(gfx::Font::system(13));
    commentButton->setTitleColorForState(colorFromHexText("606060"), ui::ControlStateBit::Normal);
    commentButton->setCornerRadius(5);
    commentButton->layer()->setBorderWidth(1);
    commentButton->layer()->setBorderColor(colorFromHexText("b5b5b5"));
    for (auto v : std::initializer_list<std::shared_ptr<ui::View>>{
             topMarkImage, logoImage, economizeImage, codeImage, titleLabel, economizeLabel, priceLabel, myTicketName,
             useDateLabel, topLineView, midLineView, bottomLineView, commentButton})
        contentView()->addSubview(v);
}

// The button target and the tap handler need a shared pointer to the cell, which does not exist
// yet in the constructor. A cell made any other way shows its data but does not react to taps.
std::shared_ptr<TravelOrderListCell> TravelOrderListCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<TravelOrderListCell>(std::move(reuseIdentifier));
    cell->commentButton->addTarget(cell, &TravelOrderListCell::buttonClick, ui::ControlEvent::TouchUpInside);
    // The cell owns the image, which holds the recognizer and its handler; a strong capture here
    // would keep the cell alive for good.
    std::weak_ptr<TravelOrderListCell> weak = cell;
    auto tap = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        auto me = weak.lock();
        // The tap needs a bound order, a block and page type 0, so a cell on the history page
        // ignores it.
        if (me && me->pageType == 0 && me->codeImageClickBlock && me->orderInfo) me->codeImageClickBlock(me->orderInfo);
    });
    cell->codeImage->addGestureRecognizer(tap);
    return cell;
}

// The one test for "may still be commented on". bindData uses it for the button's title and
// orderAction for letting the form open, so the two cannot disagree.
bool TravelOrderListCell::awaitsComment(const TravelOrderInfo& order) { return travel::countOf(order.isComment) == 0; }

// Joins the pay way with the amount in red. Price "80" and coupon "20" give " ￥80＋20现金券", a zero
// coupon gives " ￥80", a zero price " 20现金券", and with both zero the pay way stands alone.
gfx::AttributedString TravelOrderListCell::amountText(const TravelOrderInfo& o, bool underPayWay) {
    const bool money = !travel::amountOf(o.price).isZero(), coupons = !travel::amountOf(o.coupon).isZero();
    std::string amount;
    if (money && coupons)
        amount = " ￥" + o.price.value_or("") + "＋" + o.coupon.value_or("") + "现金券";
    else if (money)
        amount = " ￥" + o.price.value_or("");
    else if (coupons)
        amount = " " + o.coupon.value_or("") + "现金券";
    // Each non-empty amount starts with a one-byte space, so swapping that byte for a newline
    // moves the amount down without touching the multi-byte characters after it.
    if (underPayWay && !amount.empty()) amount[0] = '\n';
    gfx::AttributedString s(o.payWay.value_or(""), gfx::Font::system(13), colorFromHexText("272727"));
    s.append(amount, {.color = colorFromHexText("b80000")});
    return s;
}

namespace {
// Where the saving begins, measured from the strip's right margin: its text, 5 pt and its image.
double savingWidth(const TravelOrderInfo& o) {
    // Zero means there is no saving at all, and the caller then leaves out the gap as well.
    if (travel::amountOf(o.saveMoney).isZero()) return 0;
    auto l = listLabel(13, "317ee7");
    l->setText(o.saveMoney.value_or(""));
    // The font size, the 5 pt gap and the 17 pt image must match the label and frames of the real
    // cell, since this width is worked out before any cell is laid out.
    return l->sizeThatFits({0, 0}).width + 5 + 17;
}
// Used both for measuring and for layout; if the two differed, the line break would be decided for
// a width the label does not have.
constexpr double kPriceGap = 8;  // between the amount and the saving
}  // namespace

// Decides whether the amount needs a line of its own. At W = 375 with a saving text 40 pt wide,
// the saving takes 62 and the room is 375 - 25 - 70 = 280, the same width layoutSubviews gives
// priceLabel. Text of exactly that width stays on one line.
bool TravelOrderListCell::amountUnderPayWay(const TravelOrderInfo& o, double W) {
    auto l = ui::Label::create();
    l->setAttributedText(amountText(o));
    const double saving = savingWidth(o);
    const double room = W - 25 - (saving > 0 ? saving + kPriceGap : 0);
    return l->sizeThatFits({0, 0}).width > room;
}

// Fills a cell that may have shown another order before, so both branches set the visibility, the
// image and the touch state of the code and the visibility of the button. Whatever is set in one
// branch alone would leak into the next order.
void TravelOrderListCell::bindData(const std::shared_ptr<TravelOrderInfo>& order, int64_t type) {
    orderInfo = order;
    pageType = type;
    const auto& o = *order;
    titleLabel->setText(o.touristName.value_or(""));
    myTicketName->setText(o.ticketName.value_or(""));
    // The suffix asks the image host for a 180 by 180 thumbnail in place of the full picture.
    ui::ImageLoader::shared().setImage(logoImage, o.merchantLogo.value_or("") + "?imageView2/1/w/180/h/180",
                                       gfx::imageNamed("loading"));
    // Kept for layoutSubviews. It is measured against the screen width, as in
    // heightForRowAtIndexPath, so that the row's height and its number of amount lines come from
    // the same decision.
    underPayWay = amountUnderPayWay(o, MainScreen::bounds().width());
    priceLabel->setNumberOfLines(underPayWay ? 2 : 1);
    priceLabel->setAttributedText(amountText(o, underPayWay));
    const bool saved = !travel::amountOf(o.saveMoney).isZero();
    economizeImage->setImage(gfx::imageNamed(saved ? "saveticket" : "orderShop"));
    economizeImage->setHidden(!saved);
    economizeLabel->setHidden(!saved);
    // An empty text also tells layoutSubviews to skip fitting the label.
    economizeLabel->setText(saved ? o.saveMoney.value_or("") : "");
    useDateLabel->setText("票使用日期：" + o.useDate.value_or(""));
    if (type == 1) {
        codeImage->setHidden(true);
        // Drops the code a reused cell may still hold from its previous order.
        codeImage->setImage(gfx::Image());
        codeImage->userInteractionEnabled = false;
        bottomLineView->setHidden(false);
        commentButton->setHidden(false);
        // The button reads "去评价" only when a tap on it opens the comment form.
        const bool open = awaitsComment(o);
        commentButton->setTitleForState(std::string(open ? "去评价" : "已评价"), ui::ControlStateBit::Normal);
        // Once commented, the border goes clear and the button looks like plain text, though it
        // still receives taps.
        commentButton->layer()->setBorderColor(open ? colorFromHexText("b5b5b5") : gfx::Color::clear());
    } else {
        // An unpaid order has no ticket yet: no code to show at the gate, none to open large.
        const bool unpaid = travel::awaitsPayment(o.payWay);
        codeImage->setHidden(unpaid);
        codeImage->userInteractionEnabled = !unpaid;
        bottomLineView->setHidden(true);
        commentButton->setHidden(true);
        if (unpaid)
            codeImage->setImage(gfx::Image());
        else
            creatQRCodeImage();
    }
    // The amount's line count and the saving's width change the frames. A reused cell whose size
    // stays the same might otherwise keep the frames of its last order.
    setNeedsLayout();
}

// Encodes the order and merchant ids, with a missing id as empty text. It reads orderInfo, so
// bindData has to store the order before calling it. The size is twice the 48 pt the image takes
// on a 375 pt wide row.
void TravelOrderListCell::creatQRCodeImage() {
    if (!orderInfo) return;
    codeImage->setImage(
        travel::ticketCodeImage(travel::ticketCodeText(orderInfo->tId.value_or(""), orderInfo->merId.value_or("")),
                                48 * 2, travel::kOrderCodeQuietModules));
}

// The true asks for the comment form. Whether the order may still be commented on is not checked
// here but in orderAction.
void TravelOrderListCell::buttonClick(ui::Control&) {
    if (orderInfo && commentButtonClickBlock) commentButtonClickBlock(orderInfo, true);
}

// Places everything from the top down, each strip starting where the one above ends, so the order
// of the steps matters. The logo and the code scale with the width, 60 and 48 pt at W = 375, while
// the margins and text heights stay fixed.
void TravelOrderListCell::layoutSubviews() {
    BaseCell::layoutSubviews();
    const double W = contentView()->bounds().width();
    topMarkImage->setFrame({12.5, 14, 20, 17});
    titleLabel->setFrame({37.5, 12, W - 50, 21});
    topLineView->setFrame({12.5, 43, W - 12.5, 0.5});
    const double logo = W * 60 / 375;
    const double top = 43 + adaptiveFontSize({15, 20, W * 20 / 375});
    logoImage->setFrame({12.5, top, logo, logo});
    const double code = W * 48 / 375;
    codeImage->setFrame({W - 12.5 - code, top, code, code});
    const double nameX = 12.5 + logo + 10;
    // The name takes what is left between logo and code: at W = 375 it starts at 82.5 and is 375 -
    // 12.5 - 48 - 5 - 82.5 = 227 wide.
    myTicketName->setFrame({nameX, top, W - 12.5 - code - 5 - nameX, 36});
    // The 16 pt line ends level with the bottom of the logo.
    useDateLabel->setFrame({nameX, top + logo - 16, W - nameX - 12.5, 16});
    const double mid = top + logo + 10;
    midLineView->setFrame({12.5, mid, W - 12.5, 0.5});
    // A provisional frame, kept when there is no saving text; otherwise the label is shrunk to its
    // text and pushed back to the right margin.
    economizeLabel->setFrame({W - 12.5 - 100, mid + 10, 100, 18});
    if (auto text = economizeLabel->text(); !text.empty()) {
        economizeLabel->sizeToFit();
        const double tw = economizeLabel->frame().width();
        economizeLabel->setFrame({W - 12.5 - tw, mid + 10, tw, 18});
    }
    // Hangs off the label's left edge, so the label needs its final frame first. With a text 40 pt
    // wide at W = 375 the label starts at 322.5 and the image at 300.5.
    economizeImage->setFrame({economizeLabel->frame().x() - 5 - 17, mid + 10.5, 17, 17});
    // A long pay way ("钱包+支付宝支付") and its amount take the strip's room up to the saving, not a
    // fixed share of it, and the amount the line below where both still do not fit.
    const double priceEnd = economizeLabel->isHidden() ? W - 12.5 : economizeImage->frame().x() - kPriceGap;
    // A second amount line pushes down the bottom line and the button by kAmountLineHeight, the
    // same amount heightForRowAtIndexPath adds to the row.
    const double priceHeight = kAmountLineHeight * (underPayWay ? 2 : 1);
    priceLabel->setFrame({12.5, mid + 10, priceEnd - 12.5, priceHeight});
    const double bottom = mid + 10 + priceHeight + 10;
    bottomLineView->setFrame({12.5, bottom, W - 12.5, 0.5});
    commentButton->setFrame({W - 12.5 - 60, bottom + adaptiveFontSize({10.5, 7.5, 6.5}), 60, 26});
}

// ---- the page

TravelOrderListView::TravelOrderListView(const gfx::Rect& frame, int64_t t, Block b)
    : ui::View(frame), type(t), block(std::move(b)) {}

// Pages have to be made here: setUp calls shared_from_this, which works only once a shared pointer
// owns the view, so the constructor cannot do it.
std::shared_ptr<TravelOrderListView> TravelOrderListView::create(const gfx::Rect& frame, int64_t type, Block block) {
    auto v = std::make_shared<TravelOrderListView>(frame, type, std::move(block));
    v->setUp();
    return v;
}

// The request is still null if the page never got past the offline check.
TravelOrderListView::~TravelOrderListView() {
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
    if (travelOrderRequest) travelOrderRequest->cancel();
}

// Builds the table and starts the first load at once, so a hidden page fetches its list too and
// does not wait for its tab to be chosen.
void TravelOrderListView::setUp() {
    auto me = std::static_pointer_cast<TravelOrderListView>(shared_from_this());
    contentTableView = ui::TableView::create(bounds(), ui::TableViewStyle::Grouped);
    contentTableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    contentTableView->setBackgroundColor(gfx::Color(0.9607843, 0.9607843, 0.9607843, 1));
    contentTableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    contentTableView->testId = type == 0 ? "travelOrders.usable" : "travelOrders.history";
    // The page owns the table, so the table gets weak references back; strong ones would keep both
    // alive.
    contentTableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    contentTableView->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    addSubview(contentTableView);
    // Only history rows show whether an order has been commented on, so the usable page has no
    // need to listen.
    if (type == 1) {
        auto& centre = fnd::NotificationCenter::defaultCenter();
        // Clearing first keeps a single registration, so one notification causes one reload even
        // if this were to run again.
        centre.removeObserver(this, travel::kTravelCommentChanged);
        std::weak_ptr<TravelOrderListView> weak = me;
        centre.addObserver(me, travel::kTravelCommentChanged, [weak](const fnd::Notification&) {
            if (auto page = weak.lock()) page->notifyCommentChanged();
        });
    }
    loadDataWithType(type);
}

// Offline, it puts up the blank page with a retry and leaves the current rows alone. Online, it
// sends a request whose reply ends in updateBusinessListData.
void TravelOrderListView::loadDataWithType(int64_t orderType) {
    auto me = std::static_pointer_cast<TravelOrderListView>(shared_from_this());
    std::weak_ptr<TravelOrderListView> weak = me;
    if (listOffline()) {
        configBlankPageHasDataHasErrorReloadButtonBlock(*this, EaseBlankPageType::NoNetwork, false, fnd::Error{"", 0},
                                                        [weak](ui::View&) {
                                                            // The retry holds the page weakly, because the page
                                                            // itself is what carries the blank page and this
                                                            // handler.
                                                            if (auto page = weak.lock())
                                                                page->loadDataWithType(page->type);
                                                        });
        return;
    }
    auto user = KXUserInfo::getUserInfo();
    travelOrderRequest = TravelOrderRequest::create();
    local::prepareEnvelope(*travelOrderRequest, TravelOrderRequest::url());
    // Without a user, or a user without an id, the request goes out with an empty id.
    travelOrderRequest->UserId = user && user->userId ? *user->userId : "";
    travelOrderRequest->orderType = orderType;
    // Each request takes its own number, and the reply compares it with the newest. If a first
    // load took 5 and a comment then started load 6, a late reply to 5 finds 6 here and is
    // dropped.
    const uint64_t gen = ++generation_;
    sendBusy(travelOrderRequest, me, nullptr,
             [weak, gen](const RequestResult& r, const std::optional<fnd::Error>& error) {
                 auto page = weak.lock();
                 // A reply to an earlier load never replaces the list a later one asked for.
                 if (!page || gen != page->generation_) return;
                 // Stays unset unless the envelope reports success. This keeps "no usable reply"
                 // apart from "a reply with no orders" until the rows are replaced.
                 std::optional<std::vector<std::shared_ptr<TravelOrderInfo>>> list;
                 std::optional<fnd::Error> failure = error;
                 if (!r.response) {
                     ui::Hud::showToast("无法连接服务器");
                     // Without a response there must be an error to hand on, even if the request
                     // reported none; otherwise the page would be told of an empty list and not of
                     // a failure.
                     if (!failure) failure = fnd::Error{"", 0};
                 } else if (!local::envelopeSucceeded(r.response->jsonDic)) {
                     // A refusal shows the server's own message, or the fixed text if it sent
                     // none, and leaves the list unset.
                     ui::Hud::showToast(local::envelopeMessage(r.response->jsonDic).value_or("获取订单失败"));
                 } else {
                     list = TravelOrderInfo::listFrom(local::arrayAt(r.response->jsonDic, "data"));
                 }
                 page->updateBusinessListData(list, failure);
             });
}

// Replaces the rows and settles the blank page. An unset list clears the rows too, so after a
// failed reload no orders of the earlier load remain on the page.
void TravelOrderListView::updateBusinessListData(
    const std::optional<std::vector<std::shared_ptr<TravelOrderInfo>>>& list, const std::optional<fnd::Error>& error) {
    dataSource.clear();
    if (list) dataSource = *list;
    std::weak_ptr<TravelOrderListView> weak = std::static_pointer_cast<TravelOrderListView>(shared_from_this());
    configBlankPageHasDataHasErrorReloadButtonBlock(*this, EaseBlankPageType::NoOrder, !dataSource.empty(), error,
                                                    [weak](ui::View&) {
                                                        if (auto page = weak.lock()) page->loadDataWithType(page->type);
                                                    });
    contentTableView->reloadData();
}

// Fetches the whole list again, as the notification's content is not read and so no single row can
// be picked out for an update.
void TravelOrderListView::notifyCommentChanged() { loadDataWithType(type); }

// Orders are looked up by section, not by row. Both blocks are set anew on every pass because a
// dequeued cell may come with older ones.
std::shared_ptr<ui::TableViewCell> TravelOrderListView::cellForRowAtIndexPath(ui::TableView& table,
                                                                              const ui::IndexPath& ip) {
    auto cell =
        std::dynamic_pointer_cast<TravelOrderListCell>(table.dequeueReusableCell(TravelOrderListCell::kReuseId));
    if (!cell) cell = TravelOrderListCell::create();
    std::weak_ptr<TravelOrderListView> weak = std::static_pointer_cast<TravelOrderListView>(shared_from_this());
    // The page holds the table and so its cells; the weak capture keeps these blocks from holding
    // the page in return.
    cell->codeImageClickBlock = [weak](const std::shared_ptr<TravelOrderInfo>& order) {
        auto page = weak.lock();
        if (!page) return;
        auto popup = TravelQRView::create(page->bounds());
        popup->setTravelOrderInfo(order);
        popup->setText();
        popup->show();
        // Only a page that is on a screen has somewhere to put the popup; off screen nothing is
        // added.
        if (auto screen = ui::screenOf(*page))
            ui::addOverlay(*screen, popup, [weakPopup = std::weak_ptr<TravelQRView>(popup)] {
                if (auto p = weakPopup.lock()) p->dismiss();
            });
    };
    // The type passed here becomes the cell's pageType, which decides between code and comment
    // button and whether the code can be tapped.
    cell->bindData(dataSource[static_cast<size_t>(ip.section)], type);
    cell->commentButtonClickBlock = [weak](const std::shared_ptr<TravelOrderInfo>& order, bool comment) {
        auto page = weak.lock();
        if (page && page->block) page->block(order, comment);
    };
    return cell;
}

// At W = 375 a history row is 50 + 164 = 214 pt high; usable rows scale as a whole with the width.
// The extra amount line comes on top, unscaled, as in layoutSubviews. A change to the cell's
// frames has to be carried over here by hand.
double TravelOrderListView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const double W = MainScreen::bounds().width();
    const double height = type == 1 ? W * 50 / 375 + 164 : (adaptiveFontSize({20, 7, 0}) + 164) * W / 375;
    const auto& order = dataSource[static_cast<size_t>(ip.section)];
    return order && TravelOrderListCell::amountUnderPayWay(*order, W) ? height + TravelOrderListCell::kAmountLineHeight
                                                                      : height;
}

double TravelOrderListView::heightForHeaderInSection(ui::TableView&, int) { return adaptiveFontSize({6, 7, 8}); }

// The table's own separators are switched off in setUp, so the lines at the row's edges are asked
// for from the cell.
void TravelOrderListView::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    if (auto row = dynamic_cast<BaseCell*>(&cell)) {
        row->displayTopLine(true);
        row->displayBottomLineDistanceIsLast(true, 0, true);
    }
}

// Only the usable page opens the code screen from a row, with false meaning "not a comment". A
// history row just loses its selection; its way onward is the button.
void TravelOrderListView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (type != 0 || !block) return;
    block(dataSource[static_cast<size_t>(ip.section)], false);
}

// ---- the screen

TravelOrdelViewController::TravelOrdelViewController() { pageName = "PageTravelOrdelViewController"; }

// viewDidLoad works out the tabs and pages from this view's bounds, so the size has to be right
// already here.
void TravelOrdelViewController::loadView() {
    auto screen = MainScreen::bounds();
    setView(ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64}));
}

void TravelOrdelViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    setTitle("旅游订单");
    // The order of these titles is binding: the index of a title is the tab's tag, the page's
    // index and the order type sent to the server. Swapping them would put the wrong list under
    // each title.
    segmentItems = {"可用订单", "历史订单"};
    setSwipeEnabled(false);
    const double w = view()->bounds().width(), h = view()->bounds().height();
    auto bar = ui::View::create(gfx::Rect{0, 0, w, 44});
    bar->setBackgroundColor(gfx::Color::white());
    const double tw = w / static_cast<double>(segmentItems.size());
    for (size_t i = 0; i < segmentItems.size(); ++i) {
        auto tab = ui::Button::createWithType(ui::ButtonType::Custom);
        tab->setFrame({tw * static_cast<double>(i), 0, tw, 44});
        tab->setTitleForState(segmentItems[i], ui::ControlStateBit::Normal);
        tab->setFont(gfx::Font::system(15));
        // Carries the index to the shared tap handler, which reads it back from the control.
        tab->tag = static_cast<int>(i);
        std::weak_ptr<TravelOrdelViewController> weak = weakSelf<TravelOrdelViewController>();
        tab->addTarget(
            std::weak_ptr<void>(self()),
            [weak](ui::Control& c) {
                if (auto me = weak.lock()) me->selectTab(c.tag);
            },
            ui::ControlEvent::TouchUpInside);
        bar->addSubview(tab);
        tabs.push_back(tab);
    }
    // As wide as one tab, so selectTab can place it by width times index. At a view width of 375
    // it is 187.5 wide and sits at x = 0 or 187.5.
    tabIndicator = ui::View::create(gfx::Rect{0, 42, tw, 2});
    tabIndicator->setBackgroundColor(colorFromHexText("b80000"));
    bar->addSubview(tabIndicator);
    auto line = hairline();
    line->setFrame({0, 43.5, w, 0.5});
    bar->addSubview(line);
    view()->addSubview(bar);

    pagesView = ui::View::create(gfx::Rect{0, 44, w, h - 44});
    pagesView->setClipsToBounds(true);
    view()->addSubview(pagesView);
    std::weak_ptr<TravelOrdelViewController> weak = weakSelf<TravelOrdelViewController>();
    // Every page sits in a container of its own, and selectTab shows or hides that container
    // through superview(). A page added straight to pagesView would make it hide pagesView itself.
    for (size_t i = 0; i < segmentItems.size(); ++i) {
        auto container = ui::View::create(pagesView->bounds());
        // Creating the page also starts its load, so both lists are requested while the screen is
        // being set up.
        auto page = TravelOrderListView::create(container->bounds(), static_cast<int64_t>(i),
                                                [weak](const std::shared_ptr<TravelOrderInfo>& order, bool comment) {
                                                    if (auto me = weak.lock()) me->orderAction(order, comment);
                                                });
        container->addSubview(page);
        container->setHidden(i != 0);
        pagesView->addSubview(container);
        pages.push_back(page);
    }
    // Needed even though the first container is already visible, since the title colours are set
    // nowhere else. It has to come after the loop, because an index without a page is rejected.
    selectTab(0);
}

// Colours the titles before the early return, so the first call still colours them when there is
// nothing to switch. Switching only changes visibility; it does not reload a list.
void TravelOrdelViewController::selectTab(int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(pages.size())) return;
    for (size_t i = 0; i < tabs.size(); ++i)
        tabs[i]->setTitleColorForState(
            static_cast<int64_t>(i) == index ? colorFromHexText("b80000") : colorFromHexText("343434"),
            ui::ControlStateBit::Normal);
    // Checks the container as well as the index, so an index that matches while its container is
    // hidden still goes through the switch.
    if (index == oldSelectedIndex && !pages[static_cast<size_t>(index)]->superview()->isHidden()) return;
    for (size_t i = 0; i < pages.size(); ++i) pages[i]->superview()->setHidden(static_cast<int64_t>(i) != index);
    auto f = tabIndicator->frame();
    tabIndicator->setFrame({f.width() * static_cast<double>(index), f.y(), f.width(), f.height()});
    oldSelectedIndex = index;
}

// Where both kinds of tap end: false opens the ticket code, true the comment form. Without a
// navigation controller or an order nothing happens.
void TravelOrdelViewController::orderAction(const std::shared_ptr<TravelOrderInfo>& order, bool comment) {
    auto nav = navigationController();
    if (!nav || !order) return;
    if (!comment) {
        auto detail = TravelCodeViewController::create();
        // The order is handed over before the push, so the screen has it by the time it appears.
        detail->setTravelOrderInfo(order);
        nav->pushViewController(detail, true);
        return;
    }
    // The button of an order already commented on still sends its tap, and it stops here.
    if (!TravelOrderListCell::awaitsComment(*order)) return;
    // The form gets copies of the texts it needs and not the order itself; missing values arrive
    // as empty text.
    auto form = PostCommentViewController::create();
    form->MerId = order->merId.value_or("");
    form->MerName = order->touristName.value_or("");
    form->money = order->price.value_or("");
    form->orderDate = order->orderDate.value_or("");
    form->coupon = order->coupon.value_or("");
    form->orderId = order->tId.value_or("");
    form->orderType = "2";
    nav->pushViewController(form, true);
}
