/*
 * Shows the code of a travel order with its amount, date and ticket lines, and has it saved as a
 * picture. The heading and the code come from travelOrderInfo, which has to be set before the view
 * loads, while the fetched travelOrderDetailInfo supplies the rows. Even so the heading is filled
 * only after the fetch succeeds, by refreshUI. The controller is also data source and delegate for
 * the picture made by TicketScreenshot, so its table methods compare the table they are given with
 * myTableView to decide whether the date label shows.
 */
#include "local/travel/TravelCodeViewController.h"

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/EaseBlankPageView.h"
#include "kit/loading/ViewCommonPages.h"
#include "local/common/HexColor.h"
#include "local/order/LocalOrderSupport.h"
#include "local/travel/TicketPaySuccessViewController.h"
#include "platform/ca/Layer.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
// Starts centred and without a frame; the layout code places each label later.
std::shared_ptr<ui::Label> codeLabel(double size, const char* colour) {
    auto l = ui::Label::create();
    l->setFont(gfx::Font::system(size));
    l->setTextColor(colorFromHexText(colour));
    l->setTextAlignment(gfx::TextAlignment::Center);
    return l;
}
bool offline() { return !localorders::networkReachable(); }
}  // namespace

TravelCodeCell::TravelCodeCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    contentView()->setBackgroundColor(colorFromHexText("F1F1F1"));
    bgView = ui::View::create();
    bgView->setBackgroundColor(gfx::Color::white());
    bgView->layer()->setBorderWidth(0.6);
    bgView->layer()->setBorderColor(gfx::Color::rgb255(199, 199, 199));
    contentView()->addSubview(bgView);
    ticketName = codeLabel(15, "343434");
    tickets = codeLabel(14, "343434");
    useDate = codeLabel(12, "606060");
    // codeLabel centres its text, so all three are turned to the left here. useDate is then set to
    // the right, as it ends at the box's right edge.
    for (auto& l : {ticketName, tickets, useDate}) {
        l->setTextAlignment(gfx::TextAlignment::Left);
        bgView->addSubview(l);
    }
    useDate->setTextAlignment(gfx::TextAlignment::Right);
}

std::shared_ptr<TravelCodeCell> TravelCodeCell::create(std::string reuseIdentifier) {
    return std::make_shared<TravelCodeCell>(std::move(reuseIdentifier));
}

void TravelCodeCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // The box leaves 12.5 points on either side. In a cell 375 wide it is 350 wide, and useDate
    // runs from 218 to 338, 12 short of the box's edge.
    const double w = contentView()->bounds().width() - 25;
    bgView->setFrame({12.5, 0, w, 63.6});
    ticketName->setFrame({12, 6, w - 24, 24});
    tickets->setFrame({12, 32, w - 140, 22});
    useDate->setFrame({w - 12 - 120, 32, 120, 22});
}

TravelCodeViewController::TravelCodeViewController() { pageName = "PageTravelCodeViewController"; }

TravelCodeViewController::~TravelCodeViewController() {
    // The pointers are checked because a page whose view never loaded has neither a request nor a
    // table.
    if (orderDetailRequest) orderDetailRequest->cancel();
    if (myTableView) {
        myTableView->setDelegate({});
        myTableView->setDataSource({});
    }
}

void TravelCodeViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(colorFromHexText("F1F1F1"));
    setView(v);
}

void TravelCodeViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("旅游订单二维码");
    // Adds back the 64 that loadView took off, so H is the screen's height and the frames below
    // subtract 64 again. For a 667-point screen the table ends at 554 and the button fills 554 to
    // 603.
    const double W = view()->bounds().width(), H = view()->bounds().height() + 64;
    myTableView = ui::TableView::create(gfx::Rect{0, 0, W, H - 64 - 49}, ui::TableViewStyle::Grouped);
    myTableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    myTableView->showsVerticalScrollIndicator = false;
    myTableView->setBackgroundColor(colorFromHexText("F1F1F1"));
    myTableView->testId = "travelCode.table";
    view()->addSubview(myTableView);
    saveButton = ui::Button::createWithType(ui::ButtonType::System);
    saveButton->setFrame({0, H - 49 - 64, W, 49});
    saveButton->setBackgroundColor(colorFromHexText("0xb80000"));
    saveButton->setTitleForState(std::string("保存订单二维码"), ui::ControlStateBit::Normal);
    saveButton->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    saveButton->setFont(gfx::Font::system(15));
    saveButton->addTarget(self<TravelCodeViewController>(), &TravelCodeViewController::buttonClick,
                          ui::ControlEvent::TouchUpInside);
    view()->addSubview(saveButton);
    // Belongs to no view yet: viewForHeaderInSection puts it into the section header it builds. It
    // has to exist before the table gets its data source, because the row and header methods both
    // use it.
    dateUsedLabel2 = codeLabel(13, "343434");

    // 345 is also the height placeHeading works out for an order with a code.
    tableHeaderView = ui::View::create(gfx::Rect{0, 0, W, 345});
    tableHeaderView->setBackgroundColor(gfx::Color::white());
    titleLabel = codeLabel(17, "b80000");
    remindLabel = codeLabel(13, "343434");
    codeImageView = ui::ImageView::create();
    codeImageView->testId = "travelCode.code";
    unpaidLabel = codeLabel(15, "888888");
    // The wording is fixed, and placeHeading only shows or hides it.
    unpaidLabel->setText("订单待支付，支付后显示验票二维码");
    unpaidLabel->setHidden(true);
    priceLabel = codeLabel(17, "b80000");
    dateUsedLabel = codeLabel(13, "343434");
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{titleLabel, codeImageView, unpaidLabel,
                                                                          remindLabel, priceLabel, dateUsedLabel})
        tableHeaderView->addSubview(v);
    // Gives the heading its frames and hands it to the table. Every view it places has been made
    // by now.
    placeHeading(false);
    myTableView->setDataSource(weakSelf<TravelCodeViewController>());
    myTableView->setDelegate(weakSelf<TravelCodeViewController>());
    loadOrderDetailData();
}

void TravelCodeViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // Paired with the call in viewWillDisappear. Both have to stay, so that brightness_ hears of
    // each appearance and of its end.
    brightness_.screenWillAppear();
}

void TravelCodeViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    brightness_.screenWillDisappear();
}

void TravelCodeViewController::loadOrderDetailData() {
    std::weak_ptr<TravelCodeViewController> weak = weakSelf<TravelCodeViewController>();
    if (offline()) {
        // The blank page's button runs this method again, so the network is checked anew at each
        // try. The closure is weak because the page owns the table it is attached to.
        configBlankPageHasDataHasErrorReloadButtonBlock(*myTableView, EaseBlankPageType::NoNetwork, false,
                                                        fnd::Error{"", 0}, [weak](ui::View&) {
                                                            if (auto me = weak.lock()) me->loadOrderDetailData();
                                                        });
        return;
    }
    // The same call with data and no error, so that the blank page of an earlier offline try does
    // not stay over the table.
    configBlankPageHasDataHasErrorReloadButtonBlock(*myTableView, EaseBlankPageType::NoNetwork, true, std::nullopt,
                                                    nullptr);
    if (orderDetailRequest) orderDetailRequest->cancel();
    orderDetailRequest = TravelOrderDetailRequest::create();
    local::prepareEnvelope(*orderDetailRequest, TravelOrderDetailRequest::url());
    // Without an order the id goes out empty.
    orderDetailRequest->orderId = travelOrderInfo ? travelOrderInfo->tId.value_or("") : "";
    sendBusy(orderDetailRequest, self(), nullptr, [weak](const RequestResult& r, const std::optional<fnd::Error>&) {
        auto me = weak.lock();
        if (!me) return;
        // Failures past this point show a toast and leave the page as it was, without the blank
        // page and its button.
        if (!r.response) {
            ui::Hud::showToast("无法连接服务器");
            return;
        }
        const auto& reply = r.response->jsonDic;
        const fnd::Value* data = local::objectAt(reply, "data");
        auto detail = data ? TravelOrderDetailInfo::fromDictionary(*data) : nullptr;
        // Success needs both a good envelope and data that could be read. The server's own message
        // is preferred to the general one.
        if (!local::envelopeSucceeded(reply) || !detail) {
            ui::Hud::showToast(local::envelopeMessage(reply).value_or("获取订单详情失败"));
            return;
        }
        // Stored before the reload, since the row count and the cells are read from it.
        me->travelOrderDetailInfo = detail;
        me->refreshUI();
        me->myTableView->reloadData();
    });
}

void TravelCodeViewController::refreshUI() {
    if (!travelOrderInfo) return;
    const auto& o = *travelOrderInfo;
    titleLabel->setText(o.touristName.value_or(""));
    // An unpaid order has nothing to show at the gate yet: a word says so where the code goes.
    const bool unpaid = travel::awaitsPayment(o.payWay);
    remindLabel->setText(unpaid ? "" : "（请出示该二维码以供验票）");
    // An unpaid order has no code worth saving, so the button goes too.
    saveButton->setHidden(unpaid);
    if (unpaid)
        codeImageView->setImage(gfx::Image());
    else
        creatQRCodeImage();
    // Comes after the texts and the picture, because the heading's height depends on whether the
    // code is shown.
    placeHeading(unpaid);
    // The parsed amounts only decide which parts appear, and the order's own texts are shown.
    // Price "80" with coupon "60" gives "￥80＋60现金券"; with a price of 0 it is "60现金券".
    const bool money = !travel::amountOf(o.price).isZero(), coupons = !travel::amountOf(o.coupon).isZero();
    if (money && coupons)
        priceLabel->setText("￥" + o.price.value_or("") + "＋" + o.coupon.value_or("") + "现金券");
    else if (money)
        priceLabel->setText("￥" + o.price.value_or(""));
    else if (coupons)
        priceLabel->setText(o.coupon.value_or("") + "现金券");
    dateUsedLabel->setText("票使用日期：" + o.useDate.value_or(""));
    // The same text for the second label, which stands in the section header of the saved picture.
    dateUsedLabel2->setText("票使用日期：" + o.useDate.value_or(""));
}

// Title, prompt, code, amount, date. The code keeps clear of the texts: a text in its quiet zone can
// stop a gate's reader. Without a code the heading closes up round the word that stands for it.
void TravelCodeViewController::placeHeading(bool unpaid) {
    const double W = tableHeaderView->bounds().width();
    titleLabel->setFrame({0, 25, W, 21});
    remindLabel->setFrame({0, 56, W, 16});
    // The code is a 221-point square from 73 to 294, between the prompt, which ends at 72, and the
    // amount, which starts at 295.
    codeImageView->setFrame({(W - 221) / 2, 73, 221, 221});
    codeImageView->setHidden(unpaid);
    unpaidLabel->setFrame({0, 66, W, 22});
    unpaidLabel->setHidden(!unpaid);
    // With a code the amount starts at 295 and the heading is 345 high. Unpaid, it starts at 108,
    // below the word that ends at 88, and the height shrinks to 158.
    const double priceTop = unpaid ? 108 : 72 + 223;
    priceLabel->setFrame({0, priceTop, W, 21});
    dateUsedLabel->setFrame({0, priceTop + 21 + 5, W, 16});
    tableHeaderView->setFrame({0, 0, W, priceTop + 50});
    // Handed over again after each change of frame, so that the table places its rows below the
    // new height.
    myTableView->setTableHeaderView(tableHeaderView);
}

void TravelCodeViewController::creatQRCodeImage() {
    if (!travelOrderInfo) return;
    // The text is built from tId and merId just as in buttonClick, so the code on the page and the
    // saved one say the same. A change to one call has to be made in the other.
    codeImageView->setImage(travel::ticketCodeImage(
        travel::ticketCodeText(travelOrderInfo->tId.value_or(""), travelOrderInfo->merId.value_or("")), kCodePixels,
        travel::kOrderCodeQuietModules));
}

gfx::AttributedString TravelCodeViewController::ticketsLabelTextString(const TravelTicketInfo& line) {
    return travel::ticketCountText(travel::countOf(line.adultTickets), travel::countOf(line.childTickets));
}

void TravelCodeViewController::buttonClick(ui::Control&) {
    if (!travelOrderInfo) return;
    // Kept in a member so that the object stays held by the page while the picture is made.
    screenshot_ = TicketScreenshot::sharedConstant();
    // Passed weakly as both data source and delegate: the picture's table gets its rows and header
    // from the methods below.
    screenshot_->setDataSourceDelegateTicketTitleQrCodeCallback(
        weakSelf<TravelCodeViewController>(), weakSelf<TravelCodeViewController>(),
        travelOrderInfo->touristName.value_or(""),
        travel::ticketCodeText(travelOrderInfo->tId.value_or(""), travelOrderInfo->merId.value_or("")),
        [](bool success, const std::optional<fnd::Error>& error) {
            // The closure captures nothing of the page, so the toast can still appear after the
            // page has closed. It reports success only if the flag is set and there is no error.
            ui::Hud::showToast(!error && success ? "已保存到系统相册" : "保存失败");
        });
}

int TravelCodeViewController::numberOfRowsInSection(ui::TableView&, int) {
    // No rows until the detail has arrived, which is why cellForRowAtIndexPath can use it
    // unchecked.
    return travelOrderDetailInfo ? static_cast<int>(travelOrderDetailInfo->tickets.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> TravelCodeViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<TravelCodeCell>(table.dequeueReusableCell(TravelCodeCell::kReuseId));
    if (!cell) cell = TravelCodeCell::create();
    const auto& line = *travelOrderDetailInfo->tickets[static_cast<size_t>(ip.row)];
    cell->ticketName->setText(line.ticketName.value_or(""));
    cell->useDate->setText("使用天数：" + line.days.value_or("") + "天");
    cell->tickets->setAttributedText(ticketsLabelTextString(line));
    // The visit date is shown in the saved picture only.
    dateUsedLabel2->setHidden(&table == myTableView.get());
    return cell;
}

double TravelCodeViewController::heightForHeaderInSection(ui::TableView& table, int) {
    // Without rows the header shrinks to a sliver, and viewForHeaderInSection returns no view for
    // it.
    return numberOfRowsInSection(table, 0) > 0 ? 53 : 0.0000001;
}

std::shared_ptr<ui::View> TravelCodeViewController::viewForHeaderInSection(ui::TableView& table, int) {
    if (numberOfRowsInSection(table, 0) == 0) return nullptr;
    // The screen's width is used because the header may be for the picture's table as well as for
    // this page's.
    const double W = MainScreen::bounds().width();
    auto header = ui::View::create(gfx::Rect{0, 0, W, 53});
    header->setBackgroundColor(colorFromHexText("F1F1F1"));
    // One point further left than the header, so its left border falls outside; the right edge is
    // at -1 + W + 1 = W. At 50 high it leaves 3 points of the header below it.
    auto strip = ui::View::create(gfx::Rect{-1, 0, W + 1, 50});
    strip->setBackgroundColor(colorFromHexText("ebebeb"));
    strip->layer()->setBorderWidth(0.6);
    strip->layer()->setBorderColor(gfx::Color::whiteLevel(0.8));
    header->addSubview(strip);
    auto icon = ui::ImageView::create(gfx::imageNamed("ticketlist"));
    icon->setFrame({12.5, 16.5, 20, 17});
    strip->addSubview(icon);
    auto label = codeLabel(16, "343434");
    label->setText("票信息");
    label->setFrame({37.5, 0, 60, 50});
    strip->addSubview(label);
    // Takes the right half of the strip, ending 12.5 before the edge. Each header is new but this
    // label is not: a view has one parent, so adding it here takes it out of the previous header.
    dateUsedLabel2->setFrame({W / 2, 0, W / 2 - 12.5, 50});
    dateUsedLabel2->setTextAlignment(gfx::TextAlignment::Right);
    // On the page itself the heading already shows the date, so the label is left for the saved
    // picture.
    dateUsedLabel2->setHidden(&table == myTableView.get());
    strip->addSubview(dateUsedLabel2);
    return header;
}
