/*
 * Builds a ticket purchase page, loads a sight's tickets and keeps a running total of what is
 * chosen. The table's cells are filled from ticketsModel and dicCount, and a stepper change comes
 * back through a closure that rewrites dicCount, the totals and the chosen frames. ticketsModel
 * stays null until a reply succeeds, and until then the table has no rows and the date choice does
 * not open. strScenicId and strTicketType have to be set before the view loads, because
 * viewDidLoad starts the request and does so only with an id. buyClick passes model, counts, texts
 * and date on to the confirmation page.
 */
#include "local/travel/TicketingViewController.h"

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "local/common/HexColor.h"
#include "local/travel/PaymentConfirmViewController.h"
#include "local/travel/TicketCode.h"
#include "local/travel/TicketDateViewController.h"
#include "local/travel/TicketingTableViewCell.h"
#include "platform/foundation/Queue.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"

namespace {
constexpr const char* kTicketingTitle = "购票";
constexpr const char* kTicketingSubtitle = "可预订7天内(含今日)门票";
}  // namespace

TicketingViewController::TicketingViewController() { pageName = "PageTicketingViewController"; }

TicketingViewController::~TicketingViewController() {
    // Cancelling ends the request's busy exchange, which takes the indicator away.
    if (sightRequest) sightRequest->cancel();
    // The table is null if the view was never loaded. Otherwise its links are cleared, so that a
    // table still held elsewhere no longer refers to this page.
    if (tbTicket) {
        tbTicket->setDelegate({});
        tbTicket->setDataSource({});
    }
    // The overlay reports its date to this page, so it is closed along with it. The link is weak
    // and gives null once the overlay is gone.
    if (auto overlay = dateOverlay.lock()) overlay->close();
}

void TicketingViewController::loadView() {
    auto screen = MainScreen::bounds();
    // viewDidLoad measures everything from this view. On a screen 667 high it is 603 high, which
    // puts the table at 0 to 553 and the bar at 553 to 603.
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(colorFromHexText("f1f1f1"));
    setView(v);
}

void TicketingViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle(kTicketingTitle);
    const double w = view()->bounds().width(), h = view()->bounds().height();
    // Two lines in the title area.
    auto titleView = ui::View::create(gfx::Rect{0, 0, 160, 30});
    auto title = ui::Label::create(gfx::Rect{0, 2, 160, 15});
    title->setFont(gfx::Font::system(17));
    title->setTextColor(colorFromHexText("343434"));
    title->setTextAlignment(gfx::TextAlignment::Center);
    title->setText(kTicketingTitle);
    // Wider than the 160-point title view on purpose: from -20 to 180 its middle is still 80, the
    // same as the title's. Clipping titleView would cut off its ends.
    auto subtitle = ui::Label::create(gfx::Rect{-20, 18, 200, 10});
    subtitle->setFont(gfx::Font::system(11));
    subtitle->setTextColor(colorFromHexText("343434"));
    subtitle->setTextAlignment(gfx::TextAlignment::Center);
    subtitle->setText(kTicketingSubtitle);
    titleView->addSubview(title);
    titleView->addSubview(subtitle);
    navigationItem()->setTitleView(titleView);

    // The sight's picture lies behind the table and follows its scrolling.
    viewHeader = ui::View::create(gfx::Rect{0, 0, w, kHeaderHeight});
    // Aspect fill lets the blurred picture spill over its own frame, and the header cuts it off at
    // kHeaderHeight.
    viewHeader->setClipsToBounds(true);
    imgviewBlur = ui::ImageView::create(viewHeader->bounds());
    imgviewBlur->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageviewLogo = ui::ImageView::create(gfx::Rect{(w - 200) / 2, 15, 200, 125});
    imageviewLogo->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageviewLogo->setClipsToBounds(true);
    // The strip runs from 142 to 166 in the 170-point header, just below the logo, which ends at
    // 140.
    lblImageTitle = ui::Label::create(gfx::Rect{0, kHeaderHeight - 28, w, 24});
    lblImageTitle->setFont(gfx::Font::boldSystem(16));
    lblImageTitle->setTextColor(gfx::Color::white());
    lblImageTitle->setBackgroundColor(gfx::Color::black().withAlpha(0.45));
    lblImageTitle->setTextAlignment(gfx::TextAlignment::Center);
    // Hidden until a reply brings the name, or an empty dark strip would show.
    lblImageTitle->setHidden(true);
    viewHeader->addSubview(imgviewBlur);
    viewHeader->addSubview(imageviewLogo);
    viewHeader->addSubview(lblImageTitle);
    view()->addSubview(viewHeader);
    // The resting place, from which scrollViewDidScroll works out each new frame. Starting from
    // the current frame instead would add up the shifts of successive scroll events.
    headerFrame = viewHeader->frame();

    // Added after viewHeader and with a clear background, so the table lies on top and takes the
    // touches while the picture shows through.
    tbTicket = ui::TableView::create(gfx::Rect{0, 0, w, h - kBarHeight}, ui::TableViewStyle::Plain);
    tbTicket->setBackgroundColor(gfx::Color::clear());
    tbTicket->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tbTicket->scrollsToTop = true;
    tbTicket->testId = "tickets.table";
    // An empty header as high as the picture keeps the first section below it. The two heights
    // have to change together.
    tbTicket->setTableHeaderView(ui::View::create(gfx::Rect{0, 0, w, kHeaderHeight}));
    // Stands below the empty list in the page's colour; loadTickets removes it once there are rows
    // to show.
    auto footer = ui::View::create(gfx::Rect{0, 0, w, 100});
    footer->setBackgroundColor(view()->backgroundColor());
    tbTicket->setTableFooterView(footer);
    tbTicket->setDataSource(weakSelf<TicketingViewController>());
    tbTicket->setDelegate(weakSelf<TicketingViewController>());
    view()->addSubview(tbTicket);

    // One header serves the page for its whole life. viewForHeaderInSection returns this same
    // object, so the date written through lblSelectedDate is still there after a reload.
    ticketHeader = travel::TicketHeaderCell::create();
    ticketHeader->configure("ticketlist", "选择门票", "请选择票使用日期");
    ticketHeader->tapArea->testId = "tickets.date";
    // The page owns the header and the header's tap area keeps the closure, so a strong capture
    // would be a cycle and the page would never be destroyed.
    std::weak_ptr<TicketingViewController> weak = weakSelf<TicketingViewController>();
    ticketHeader->tapArea->addTarget(
        std::weak_ptr<void>(self()),
        [weak](ui::Control&) {
            if (auto me = weak.lock()) me->openDateChoice();
        },
        ui::ControlEvent::TouchUpInside);
    lblSelectedDate = ticketHeader->dateLabel;

    // The totals and the buy button along the bottom.
    auto bar = ui::View::create(gfx::Rect{0, h - kBarHeight, w, kBarHeight});
    bar->setBackgroundColor(gfx::Color::white());
    auto line = ui::View::create(gfx::Rect{0, 0, w, 0.5});
    line->setBackgroundColor(colorFromHexText("dedede"));
    bar->addSubview(line);
    auto total = ui::Label::create(gfx::Rect{10, 0, 40, kBarHeight});
    total->setFont(gfx::Font::system(14));
    total->setTextColor(colorFromHexText("343434"));
    total->setText("合计:");
    bar->addSubview(total);
    // The parts of the sum abut: price from 48 to 128, plus sign to 137, coupons to 169 and their
    // word to 213. Widening one means moving those after it.
    lblAllPrice = ui::Label::create(gfx::Rect{48, 0, 80, kBarHeight});
    lblAllPrice->setFont(gfx::Font::system(15));
    lblAllPrice->setTextColor(gfx::Color::rgb255(184, 0, 0));
    lblAllPrice->setText("￥0.00");
    bar->addSubview(lblAllPrice);
    auto plus = ui::Label::create(gfx::Rect{128, 0, 9, kBarHeight});
    plus->setFont(gfx::Font::system(14));
    plus->setTextColor(gfx::Color::rgb255(184, 0, 0));
    plus->setText("+");
    bar->addSubview(plus);
    lblAllCoupon = ui::Label::create(gfx::Rect{137, 0, 32, kBarHeight});
    lblAllCoupon->setFont(gfx::Font::system(14));
    lblAllCoupon->setTextAlignment(gfx::TextAlignment::Center);
    lblAllCoupon->setTextColor(gfx::Color::rgb255(184, 0, 0));
    lblAllCoupon->setText("0");
    bar->addSubview(lblAllCoupon);
    auto couponWord = ui::Label::create(gfx::Rect{169, 0, 44, kBarHeight});
    couponWord->setFont(gfx::Font::system(14));
    couponWord->setTextColor(gfx::Color::rgb255(184, 0, 0));
    couponWord->setText("现金券");
    bar->addSubview(couponWord);
    buyButton = ui::Button::createWithType(ui::ButtonType::Custom);
    buyButton->setFrame({w - 100, 0, 100, kBarHeight});
    buyButton->setBackgroundColor(gfx::Color::rgb255(184, 0, 0));
    buyButton->setTitleForState(std::string("立即购买"), ui::ControlStateBit::Normal);
    buyButton->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    buyButton->setFont(gfx::Font::system(16));
    buyButton->addTarget(self<TicketingViewController>(), &TicketingViewController::buyClick,
                         ui::ControlEvent::TouchUpInside);
    bar->addSubview(buyButton);
    view()->addSubview(bar);

    // Without a sight id there is nothing to ask for, and the page stays with an empty table.
    if (strScenicId) {
        // Counts are filed by row number and mean nothing for another list: a 2 left under "0"
        // would be charged for whichever ticket now comes first.
        dicCount.clear();
        loadTickets();
    }
}

void TicketingViewController::loadTickets() {
    // A request still under way is cancelled before its pointer is replaced; afterwards the
    // destructor could no longer reach it.
    if (sightRequest) sightRequest->cancel();
    sightRequest = TravelSightRequest::create();
    local::prepareEnvelope(*sightRequest, TravelSightRequest::url());
    sightRequest->sId = strScenicId.value_or("");
    // A missing type is sent as an empty text.
    sightRequest->type = strTicketType.value_or("");
    std::weak_ptr<TicketingViewController> weak = weakSelf<TicketingViewController>();
    sendBusy(sightRequest, self(), nullptr, [weak](const RequestResult& r, const std::optional<fnd::Error>&) {
        // The reply can arrive after the page is gone, in which case nothing may be touched.
        auto me = weak.lock();
        if (!me) return;
        // A missing response decides this case, so the error argument is not needed. Replies that
        // did arrive are judged below.
        if (!r.response) {
            me->showNoData("无法连接服务器");
            return;
        }
        const auto& reply = r.response->jsonDic;
        const fnd::Value* data = local::objectAt(reply, "data");
        auto model = data ? TravelTicketsListModel::fromDictionary(*data) : nullptr;
        // Both have to hold: the envelope reports success and its data gives a model. A failure
        // without a message passes an empty text, for which showNoData puts in its own wording.
        if (!local::envelopeSucceeded(reply) || !model) {
            me->showNoData(local::envelopeMessage(reply).value_or(""));
            return;
        }
        me->ticketsModel = model;
        me->lblImageTitle->setText(model->touristName.value_or(""));
        me->lblImageTitle->setHidden(false);
        if (model->merchantLogo && !model->merchantLogo->empty()) {
            // The picture may finish loading after the page has gone, so the closure holds the
            // view weakly. Only a picture that loaded without error is blurred into the
            // background, which otherwise stays empty behind the "loading" placeholder.
            std::weak_ptr<ui::ImageView> blur = me->imgviewBlur;
            ui::ImageLoader::shared().setImage(me->imageviewLogo, *model->merchantLogo, gfx::imageNamed("loading"),
                                               [blur](const gfx::Image& image, const std::optional<fnd::Error>& error) {
                                                   auto b = blur.lock();
                                                   if (b && !error && !image.isNull()) b->setImage(image.blurred(10));
                                               });
        }
        me->tbTicket->setTableFooterView(nullptr);
        me->tbTicket->reloadData();
    });
}

void TicketingViewController::showNoData(const std::string& message) {
    // The earlier notice is taken away first, so repeated failures do not pile up views.
    if (noDataView) noDataView->removeFromSuperview();
    const auto b = view()->bounds();
    noDataView = ui::View::create(b);
    noDataView->setBackgroundColor(gfx::Color::white());
    auto picture = ui::ImageView::create(gfx::imageNamed("noscenicspot"));
    auto size = picture->image().size();
    // Centred across, with its middle 100 points above the view's. In a view 603 high a picture 80
    // high starts at 301.5 - 100 - 40 = 161.5.
    picture->setFrame({(b.width() - size.width) / 2, b.height() / 2 - 100 - size.height / 2, size.width, size.height});
    noDataView->addSubview(picture);
    auto label = ui::Label::create(gfx::Rect{0, picture->frame().maxY(), b.width(), 50});
    label->setFont(gfx::Font::system(14));
    label->setTextColor(colorFromHexText("a5a5a5"));
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setText(message.empty() ? "获取景点信息失败" : message);
    noDataView->addSubview(label);
    // Added last and as large as the page, so it covers the table and the buy bar too.
    view()->addSubview(noDataView);
}

void TicketingViewController::setTicketCountDictionaryWithAdultCount(int64_t adults, int64_t children,
                                                                     const ui::IndexPath& ip) {
    // Touching a stepper also makes its row the selected one. The frames are then refreshed
    // directly, without counting on didSelectRowAtIndexPath being called for a selection made in
    // code.
    tbTicket->selectRowAtIndexPath(ip, false, ui::TableViewScrollPosition::None);
    refreshChosenFrames();
    dicCount[std::to_string(ip.row)] = GNTicketCountModel{adults, children};
    // The totals are summed afresh from all counts instead of being adjusted, so lowering a count
    // needs no special case. With an adult price of 80 and a child price of 40, two adults and one
    // child add 160 + 40 = 200.
    Money money, coupons;
    // One branch is a temporary, so the expression yields a copy of the list, and the reference
    // keeps that copy alive to the end of the function.
    const auto& tickets = ticketsModel ? ticketsModel->tickets : std::vector<std::shared_ptr<TravelSightInfo>>{};
    for (const auto& [key, count] : dicCount) {
        // The keys written above are plain row numbers, which stoul can read; it throws on other
        // text. The map sorts them as text, "10" before "2", which does not matter for a sum.
        const size_t index = static_cast<size_t>(std::stoul(key));
        // A count whose row is not in the list adds nothing.
        if (index >= tickets.size()) continue;
        const auto& t = *tickets[index];
        money +=
            travel::amountOf(t.vtrAdultPrice) * count.countAdilt + travel::amountOf(t.vtrChildPrice) * count.countChild;
        coupons += travel::amountOf(t.vtrAdultCoupon) * count.countAdilt +
                   travel::amountOf(t.vtrChildCoupon) * count.countChild;
    }
    fTicketsAllPrice = money;
    ticketsAllCoupon = coupons;
    lblAllPrice->setText(allPriceText());
    lblAllCoupon->setText(allCouponText());
}

// The bar and the confirmation page both take their texts from these two methods, so they show the
// same amounts.
std::string TicketingViewController::allPriceText() const { return "￥" + fTicketsAllPrice.text(); }
std::string TicketingViewController::allCouponText() const { return ticketsAllCoupon.plainText(); }

void TicketingViewController::setSelectedTicketDate(const std::string& date) {
    // The bare date is kept for buyClick and for reopening the choice; only the label gets the
    // words in front. The label exists once viewDidLoad has run.
    strSelectedDate = date;
    lblSelectedDate->setText("票使用日期：" + date);
}

void TicketingViewController::openDateChoice() {
    // The choice is built from the server's date, which comes with the tickets.
    if (!ticketsModel) return;
    // A second tap while the choice is open must not lay another one over it.
    if (auto open = dateOverlay.lock(); open && !open->isClosed()) return;
    auto overlay = TicketDateViewController::create();
    overlay->setServerDate(ticketsModel->serverDate.value_or(""));
    overlay->setSelectedDate(strSelectedDate);
    std::weak_ptr<TicketingViewController> weak = weakSelf<TicketingViewController>();
    overlay->setTicketDateSelected([weak](const std::string& date) {
        if (auto me = weak.lock()) me->setSelectedTicketDate(date);
    });
    auto window = MainScreen::keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    if (!root) return;
    overlay->showOver(*this, root);
    // Remembered only once it is shown. The weak link does not keep a finished overlay alive.
    dateOverlay = overlay;
}

void TicketingViewController::buyClick(ui::Control&) {
    // The date is asked for before the tickets. Scrolling to the top brings its row back into
    // view.
    if (strSelectedDate.empty()) {
        ui::Hud::showToast("请选择票使用日期");
        tbTicket->setContentOffsetAnimated({0, 0}, true);
        return;
    }
    // Tickets priced in cash coupons alone leave the money total at 0 and can still be bought:
    // what counts is that some ticket was chosen.
    bool chosen = false;
    // An empty dicCount is not the test, because a row set back to 0 keeps its entry: {"0": 0
    // adults, 0 children} still counts as nothing chosen.
    for (const auto& [key, count] : dicCount) chosen = chosen || count.countAdilt > 0 || count.countChild > 0;
    if (!chosen) {
        ui::Hud::showToast("请选择票");
        return;
    }
    auto confirm = PaymentConfirmViewController::create();
    // Model and counts have to go together, since the keys of dicCount are positions in this
    // model's list.
    confirm->setTicketsModel(ticketsModel);
    confirm->setDicTicketSelected(dicCount);
    confirm->setStrAllPrice(allPriceText());
    confirm->setStrAllCoupon(allCouponText());
    confirm->setStrSeletedDate(strSelectedDate);
    if (auto nav = navigationController()) nav->pushViewController(confirm, true);
}

int TicketingViewController::numberOfRowsInSection(ui::TableView&, int) {
    return ticketsModel ? static_cast<int>(ticketsModel->tickets.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> TicketingViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& ip) {
    auto cell =
        std::dynamic_pointer_cast<TicketingTableViewCell>(table.dequeueReusableCell(TicketingTableViewCell::kReuseId));
    if (!cell) cell = TicketingTableViewCell::create();
    // ticketsModel needs no check here, because numberOfRowsInSection gives 0 rows without it.
    // Passing dicCount restores the counts when a recycled cell comes to stand for another row.
    cell->configureCell(*ticketsModel->tickets[static_cast<size_t>(ip.row)], dicCount, ip);
    cell->setChosenFrame(table.indexPathForSelectedRow() == ip);
    std::weak_ptr<TicketingViewController> weak = weakSelf<TicketingViewController>();
    // Set anew on each use of the cell. The row comes as an argument instead of being captured,
    // and the page is held weakly because its own table holds the cells.
    cell->setStepperChanged([weak](const ui::IndexPath& at, int64_t adults, int64_t children) {
        if (auto me = weak.lock()) me->setTicketCountDictionaryWithAdultCount(adults, children, at);
    });
    return cell;
}

double TicketingViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // The last row is 10 points taller: three tickets take 160 + 160 + 170 = 490.
    return ip.row + 1 == numberOfRowsInSection(table, 0) ? 170 : 160;
}

double TicketingViewController::heightForHeaderInSection(ui::TableView&, int) {
    return travel::TicketHeaderCell::kHeight;
}

std::shared_ptr<ui::View> TicketingViewController::viewForHeaderInSection(ui::TableView&, int) { return ticketHeader; }

void TicketingViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { refreshChosenFrames(); }

void TicketingViewController::refreshChosenFrames() {
    const auto selected = tbTicket->indexPathForSelectedRow();
    // Only the visible cells need changing, as the others get their frame in
    // cellForRowAtIndexPath. With nothing selected, the check of selected gives every visible
    // ticket cell the plain frame.
    for (const auto& c : tbTicket->visibleCells())
        if (auto cell = std::dynamic_pointer_cast<TicketingTableViewCell>(c))
            cell->setChosenFrame(selected && tbTicket->indexPathForCell(*cell) == selected);
}

void TicketingViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (!viewHeader) return;
    const double y = scroll.contentOffset().y;
    auto f = headerFrame;
    // Pulled down, the picture keeps pace with the table; scrolled up, it moves at half the speed.
    // An offset of -40 puts it at 40, an offset of 60 at -30.
    viewHeader->setFrame({f.x(), y <= 0 ? f.y() - y : f.y() - y / 2, f.width(), f.height()});
}
