/*
 * Shows the outcome of a ticket payment: it polls the order centre until the order counts as paid,
 * then reveals the ticket code, the amounts and the bought tickets, which can be saved as a
 * picture or shared. viewDidLoad builds the views and either starts the poll or, for a zero total,
 * goes straight to stopRunTimerSetPayResultViewShow, where both paths end. The controller feeds
 * two tables, the one on screen and the off-screen TicketScreenshot, and tells them apart by
 * comparing with tbTickets. The order data must be set before the view loads, because viewDidLoad
 * reads it.
 */
#include "local/travel/TicketPaySuccessViewController.h"

#include <algorithm>

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "local/common/HexColor.h"
#include "local/common/ShareInfo.h"
#include "platform/ca/Layer.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/LaunchServices.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/services/SocialPost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

constexpr const char* kHeadingRowId = "TicketPaySuccessHeading";
// Side of the on-screen code in points. The header height, the code panel and the labels under the
// code are all worked out from it, so they move together when it changes.
constexpr double kCodeSide = 200;

// Takes an empty rectangle as well, for labels whose frame is set later in layoutSubviews.
std::shared_ptr<ui::Label> resultLabel(const gfx::Rect& f, double size, const gfx::Color& colour,
                                       gfx::TextAlignment align = gfx::TextAlignment::Center) {
    auto l = ui::Label::create(f);
    l->setFont(gfx::Font::system(size));
    l->setTextColor(colour);
    l->setTextAlignment(align);
    return l;
}

}  // namespace

// ---- the ticket row

TicketPaySuccessTableViewCell::TicketPaySuccessTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    contentView()->setBackgroundColor(colorFromHexText("f1f1f1"));
    viewBack = ui::View::create();
    viewBack->setBackgroundColor(gfx::Color::white());
    viewBack->layer()->setBorderWidth(0.6);
    viewBack->layer()->setBorderColor(gfx::Color::rgb255(199, 199, 199));
    contentView()->addSubview(viewBack);
    lblTicketName = resultLabel({}, 15, colorFromHexText("343434"), gfx::TextAlignment::Left);
    lblTicketCount = resultLabel({}, 14, colorFromHexText("343434"), gfx::TextAlignment::Left);
    lblTicketDays = resultLabel({}, 12, colorFromHexText("606060"), gfx::TextAlignment::Right);
    for (auto& l : {lblTicketName, lblTicketCount, lblTicketDays}) viewBack->addSubview(l);
}

std::shared_ptr<TicketPaySuccessTableViewCell> TicketPaySuccessTableViewCell::create(std::string reuseIdentifier) {
    return std::make_shared<TicketPaySuccessTableViewCell>(std::move(reuseIdentifier));
}

// Fills in the texts and nothing else: layoutCellBottom is set by cellForRowAtIndexPath, which
// then asks for a new layout. A missing name gives an empty label, and missing days leave "使用天数:天"
// without a number.
void TicketPaySuccessTableViewCell::configureCell(const TravelSightInfo& ticket, const GNTicketCountModel& count,
                                                  const ui::IndexPath&) {
    lblTicketName->setText(ticket.ticketName.value_or(""));
    lblTicketDays->setText("使用天数:" + ticket.days.value_or("") + "天");
    lblTicketCount->setAttributedText(travel::ticketCountText(count.countAdilt, count.countChild));
}

void TicketPaySuccessTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = contentView()->bounds();
    const double w = b.width() - 25;
    // The extra 0.6 is the border width, so a box reaches just past its row and its bottom border
    // meets the top border of the next box. A middle row of 70 with no space below gives 70.6; the
    // last row of 77 with 7 below gives 70.6 too.
    viewBack->setFrame({12.5, 0, w, b.height() - layoutCellBottom + 0.6});
    lblTicketName->setFrame({12, 8, w - 24, 24});
    lblTicketCount->setFrame({12, 36, w - 130, 22});
    lblTicketDays->setFrame({w - 12 - 110, 36, 110, 22});
}

// ---- the saved picture

TicketScreenshot::TicketScreenshot() : ui::TableView(MainScreen::bounds(), ui::TableViewStyle::Plain) {
    const double w = MainScreen::bounds().width();
    separatorStyle = ui::TableViewCellSeparatorStyle::None;
    setBackgroundColor(colorFromHexText("f1f1f1"));
    // This header is part of the table, so the title and the code scroll into the same picture as
    // the rows. The code ends at 55 + 220 = 275, which leaves 15 of the 290 below it.
    auto header = ui::View::create(gfx::Rect{0, 0, w, 290});
    header->setBackgroundColor(gfx::Color::white());
    lblTitle = resultLabel({0, 20, w, 24}, 17, gfx::Color::rgb255(184, 0, 0));
    imgQR = ui::ImageView::create(gfx::Rect{(w - 220) / 2, 55, 220, 220});
    header->addSubview(lblTitle);
    header->addSubview(imgQR);
    setTableHeaderView(header);
}

// Builds through make_shared because getScreenshotAndSaveAssets calls shared_from_this, which
// needs a shared_ptr to own the object already.
std::shared_ptr<TicketScreenshot> TicketScreenshot::sharedConstant() { return std::make_shared<TicketScreenshot>(); }

// One call does the whole job. The callback, the row source, the code and the title must all be in
// place before the last line, since that line draws the table straight away and nothing set later
// would reach the picture.
void TicketScreenshot::setDataSourceDelegateTicketTitleQrCodeCallback(
    const std::weak_ptr<ui::TableViewDataSource>& dataSource, const std::weak_ptr<ui::TableViewDelegate>& delegate,
    const std::string& title, const std::string& codeText, Result result) {
    screenshotResult = std::move(result);
    setDataSource(dataSource);
    setDelegate(delegate);
    const auto f = imgQR->frame();
    // The code is asked for at twice the width of its frame, 220 * 2 = 440, so that it has more
    // detail than one pixel per point.
    imgQR->setImage(travel::ticketCodeImage(codeText, static_cast<int>(f.width() * 2), travel::kPayResultQuietModules));
    lblTitle->setText(title);
    getScreenshotAndSaveAssets();
}

// A table makes cells just for the rows inside its frame, so the frame is first made far taller
// than the content and then cut down to the measured height. With one ticket kind that is about
// 290 for the header, 50 for the heading row and 77 for the ticket, 417 in all.
gfx::Image TicketScreenshot::wholeTableImage() {
    // Tall enough to hold every row at once, then as tall as what it holds.
    const double w = bounds().width();
    setFrame({0, 0, w, 100000});
    reloadData();
    layoutIfNeeded();
    // contentSize is known once the first layout has run, hence the order of these steps. The
    // lower bound of 1 keeps the picture from having no height.
    setFrame({0, 0, w, std::max(1.0, contentSize().height)});
    layoutIfNeeded();
    return snapshot(*this);
}

gfx::Image TicketScreenshot::snapshot(ui::View& view) { return view.snapshotImage(MainScreen::scale()); }

// Draws twice: first the table at its full height, then that image inside a view of screen size.
// The saved picture therefore has the shape of the screen however many rows there are.
void TicketScreenshot::getScreenshotAndSaveAssets() {
    const gfx::Image table = wholeTableImage();
    auto frame = ui::ImageView::create(MainScreen::bounds());
    frame->setBackgroundColor(gfx::Color::white());
    // Aspect fit shrinks a long table as a whole instead of cropping or stretching it; the white
    // background fills what is left at the sides.
    frame->setContentMode(ui::ContentMode::ScaleAspectFit);
    frame->setImage(table);
    const gfx::Image picture = snapshot(*frame);
    // Encoding can yield nothing, and then an empty string goes to save. The caller hears of the
    // outcome through the error passed to the callback.
    auto png = picture.encodePNG();
    std::weak_ptr<TicketScreenshot> weak = std::static_pointer_cast<TicketScreenshot>(shared_from_this());
    // The callback is copied, so the closure below calls this copy and does not depend on the
    // member staying unchanged.
    auto done = screenshotResult;
    // The result is told whether or not this picture still lives.
    auto keep = std::static_pointer_cast<TicketScreenshot>(shared_from_this());
    // The closure holds keep, so this object lives at least until the album has answered, even if
    // the screen has dropped its own reference or started another picture. No error counts as
    // success.
    sdk::PhotoAlbum::shared().save(travel::kTicketAlbum, png.value_or(""),
                                   [done, keep](const std::optional<fnd::Error>& error) {
                                       if (done) done(!error, error);
                                   });
}

// ---- the screen

TicketPaySuccessViewController::TicketPaySuccessViewController() { pageName = "PageTicketPaySuccessViewController"; }

// Releases what could outlive the screen: the repeating timer, the loading indicator, which is
// reached through static calls and not owned here, and the requests still running. The table may
// be held elsewhere too, so its links back to this object are cleared.
TicketPaySuccessViewController::~TicketPaySuccessViewController() {
    if (O2ORunTimer) O2ORunTimer->invalidate();
    if (hubShown_) KXLoadHubView::dismiss();
    // The list holds the status requests that have had no answer yet; answered ones were taken out
    // by their own callback.
    for (auto& r : statusRequestsInFlight) r->cancel();
    if (shareRequest) shareRequest->cancel();
    if (tbTickets) {
        tbTickets->setDelegate({});
        tbTickets->setDataSource({});
    }
}

void TicketPaySuccessViewController::loadView() {
    auto screen = MainScreen::bounds();
    // viewDidLoad lays everything out from these bounds, so the save button at the bottom depends
    // on the 64 pt taken off here.
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(colorFromHexText("f1f1f1"));
    setView(v);
}

// True when the order carries a non-empty array of tickets. A missing order, a value that is no
// array and an empty array all count as not issued. A true result also means orderModel is set,
// which btnSaveQRImageClick relies on.
bool TicketPaySuccessViewController::ticketsIssued() const {
    return orderModel && orderModel->tickets.is_array() && !orderModel->tickets.empty();
}

// Builds the screen in its waiting state, with the code panel, the save button and the footer
// hidden and scrolling off. stopRunTimerSetPayResultViewShow later turns these on, so a view added
// here for the paid state should start hidden as well.
void TicketPaySuccessViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("付款结果");
    const double w = view()->bounds().width(), h = view()->bounds().height();
    const gfx::Color red = gfx::Color::rgb255(184, 0, 0), dark = colorFromHexText("343434");

    // Full height is 180 + 200 + 70 = 450: the result box with a gap of 10 below it, then the code
    // panel starting at 180.
    viewHeader = ui::View::create(gfx::Rect{0, 0, w, 180 + kCodeSide + 70});
    viewHeader->setBackgroundColor(colorFromHexText("f1f1f1"));
    auto result = ui::View::create(gfx::Rect{0, 0, w, 170});
    result->setBackgroundColor(gfx::Color::white());
    viewHeader->addSubview(result);
    lblPayResult = resultLabel({0, 18, w, 26}, 20, red);
    lblPayResult->setText("正在确认付款结果");
    lblPaydate = resultLabel({0, 48, w, 18}, 12, colorFromHexText("a5a5a5"));
    lblPaymentPrice = resultLabel({0, 78, w, 22}, 15, dark);
    // The caption is right-aligned and ends at w / 2 + 10, exactly where the button with the
    // amount begins, so the two read as one line. At a width of 320 they meet at 170.
    lblSaveWord = resultLabel({0, 108, w / 2 + 10, 20}, 13, colorFromHexText("606060"), gfx::TextAlignment::Right);
    lblSaveWord->setText("会员价为您节省:￥");
    btnSavePrice = ui::Button::createWithType(ui::ButtonType::Custom);
    btnSavePrice->setFrame({w / 2 + 10, 108, w / 2 - 20, 20});
    btnSavePrice->setFont(gfx::Font::system(13));
    btnSavePrice->setTitleColorForState(colorFromHexText("317ee7"), ui::ControlStateBit::Normal);
    btnSavePrice->titleLabel()->setTextAlignment(gfx::TextAlignment::Left);
    auto back = ui::Button::createWithType(ui::ButtonType::Custom);
    back->setFrame({(w - 120) / 2, 136, 120, 26});
    back->setTitleForState(std::string("返回首页"), ui::ControlStateBit::Normal);
    back->setTitleColorForState(red, ui::ControlStateBit::Normal);
    back->setFont(gfx::Font::system(13));
    back->layer()->setBorderWidth(0.6);
    back->layer()->setBorderColor(red);
    back->setCornerRadius(4);
    // The closure holds the controller weakly. The button belongs to a view the controller owns,
    // so a strong reference would form a cycle and keep the screen alive.
    back->addTarget(
        std::weak_ptr<void>(self()),
        [weak = weakSelf<TicketPaySuccessViewController>()](ui::Control&) {
            if (auto me = weak.lock()) me->backToRootViewController();
        },
        ui::ControlEvent::TouchUpInside);
    // The element type is spelled out because the list mixes labels and buttons, and no common
    // type could be deduced from them.
    for (auto v : std::initializer_list<std::shared_ptr<ui::View>>{lblPayResult, lblPaydate, lblPaymentPrice,
                                                                   lblSaveWord, btnSavePrice, back})
        result->addSubview(v);

    viewQR = ui::View::create(gfx::Rect{0, 180, w, kCodeSide + 70});
    viewQR->setBackgroundColor(gfx::Color::white());
    imgQR = ui::ImageView::create(gfx::Rect{(w - kCodeSide) / 2, 10, kCodeSide, kCodeSide});
    imgQR->testId = "ticket.code";
    lblScenicName = resultLabel({0, kCodeSide + 14, w, 22}, 16, red);
    lblTicketDate = resultLabel({0, kCodeSide + 40, w, 20}, 13, dark);
    viewQR->addSubview(imgQR);
    viewQR->addSubview(lblScenicName);
    viewQR->addSubview(lblTicketDate);
    viewQR->setHidden(true);
    viewHeader->addSubview(viewQR);

    viewTicketingFailure = ui::View::create(gfx::Rect{0, 0, w, 120});
    viewTicketingFailure->setBackgroundColor(gfx::Color::white());
    auto failure = resultLabel({20, 20, w - 40, 80}, 15, dark);
    // Zero lines means no limit, which the two-line message needs.
    failure->setNumberOfLines(0);
    failure->setText("出票失败，门票未能出票\n请联系客服处理");
    viewTicketingFailure->addSubview(failure);
    viewFooter = ui::View::create(gfx::Rect{0, 0, w, 0});
    viewFooter->setBackgroundColor(colorFromHexText("f1f1f1"));
    viewFooter->addSubview(viewTicketingFailure);
    viewFooter->setHidden(true);

    tbTickets = ui::TableView::create(gfx::Rect{0, 0, w, h - 49}, ui::TableViewStyle::Plain);
    tbTickets->setBackgroundColor(colorFromHexText("f1f1f1"));
    tbTickets->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tbTickets->testId = "payResult.table";
    // Scrolling stays off until the payment is confirmed.
    tbTickets->setScrollEnabled(false);
    view()->addSubview(tbTickets);

    btnSaveQR = ui::Button::createWithType(ui::ButtonType::Custom);
    btnSaveQR->setFrame({0, h - 49, w, 49});
    btnSaveQR->setBackgroundColor(red);
    btnSaveQR->setTitleForState(std::string("保存门票二维码"), ui::ControlStateBit::Normal);
    btnSaveQR->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    btnSaveQR->setFont(gfx::Font::system(15));
    btnSaveQR->addTarget(self<TicketPaySuccessViewController>(), &TicketPaySuccessViewController::btnSaveQRImageClick,
                         ui::ControlEvent::TouchUpInside);
    btnSaveQR->setHidden(true);
    view()->addSubview(btnSaveQR);

    // Without tickets the header is cut to the 180 above the code panel, and the footer with the
    // failure message takes the height that is left. On a screen 568 high that is 568 - 180 - 50 -
    // 44 - 20 = 274.
    if (ticketsIssued()) {
        viewTicketingFailure->setHidden(true);
    } else {
        auto f = viewHeader->frame();
        viewHeader->setFrame({f.x(), f.y(), f.width(), 180});
        viewFooter->setFrame({0, 0, w, MainScreen::bounds().height() - 180 - 50 - 44 - 20});
        btnSavePrice->setTitleForState(std::string("重新购票"), ui::ControlStateBit::Normal);
    }
    // Comes after the frames are settled, so that the table receives the final header height.
    layoutHeader();
    // This is the device's time at the moment the screen loads, not a time taken from the order.
    lblPaydate->setText(fnd::DateFormatter::format(fnd::Date::now(), "yyyy/MM/dd HH:mm"));
    tbTickets->setDataSource(weakSelf<TicketPaySuccessViewController>());
    tbTickets->setDelegate(weakSelf<TicketPaySuccessViewController>());

    std::string cash;
    // Drops each "￥" and keeps the other bytes, so "￥0.00" becomes "0.00". The sign takes several
    // bytes in UTF-8, which is why it is compared and skipped as a whole string while other text
    // moves on byte by byte.
    for (size_t i = 0; i < strAllPrice.size();) {
        if (strAllPrice.compare(i, std::string("￥").size(), "￥") == 0) {
            i += std::string("￥").size();
            continue;
        }
        cash += strAllPrice[i++];
    }
    // A zero total leaves no payment to wait for, so the result appears at once under the default
    // title "付款成功". Other amounts have to be confirmed by the poll first.
    if (Money::leading(cash).isZero())
        stopRunTimerSetPayResultViewShow(std::nullopt);
    else
        runLoopOrderStatus();
}

// Hands header and footer to the table again, which is needed after their height or visibility has
// changed. A hidden footer is passed as null, because hiding the view alone would still leave its
// height in the table.
void TicketPaySuccessViewController::layoutHeader() {
    tbTickets->setTableHeaderView(viewHeader);
    tbTickets->setTableFooterView(viewFooter->isHidden() ? nullptr : viewFooter);
}

void TicketPaySuccessViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    brightness_.screenWillAppear();
}

// Ends the poll. Since viewDidLoad is what starts it, coming back to this screen does not start it
// again. Requests already sent are not cancelled here, so a late answer can still fill in the
// result while the controller lives.
void TicketPaySuccessViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    if (O2ORunTimer) {
        O2ORunTimer->invalidate();
        O2ORunTimer.reset();
    }
    // The poll is over for good: its indicator goes with it.
    if (hubShown_) {
        hubShown_ = false;
        KXLoadHubView::dismiss();
    }
    brightness_.screenWillDisappear();
}

void TicketPaySuccessViewController::backToRootViewController() {
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}

// Shows the loading indicator and starts asking for the order status every 1.5 seconds until a
// good answer arrives or the screen goes away.
void TicketPaySuccessViewController::runLoopOrderStatus() {
    // The flag pairs one show with one dismiss. The code that dismisses checks and clears it
    // first, so an indicator shown by another screen is not closed by mistake.
    if (!hubShown_) {
        hubShown_ = true;
        KXLoadHubView::show();
    }
    std::weak_ptr<TicketPaySuccessViewController> weak = weakSelf<TicketPaySuccessViewController>();
    // The timer is owned by the controller and repeats, so its closure holds the controller weakly
    // to avoid a cycle.
    O2ORunTimer = fnd::Timer::scheduled(kPollSeconds, true, [weak](fnd::Timer&) {
        if (auto me = weak.lock()) me->checkO2OOrderStatus();
    });
    // Asks the first question now instead of after the first interval.
    O2ORunTimer->fire();
}

// Sends one status question. Answers may overtake each other when a reply takes longer than the
// interval, so the first successful one to arrive settles the result.
void TicketPaySuccessViewController::checkO2OOrderStatus() {
    auto request = CheckPayStatusRequest::create();
    local::prepareOrderCentreForm(*request, CheckPayStatusRequest::kPath);
    request->OrderNo = O2O_OrderNo;
    request->Type = "1";
    // A later tick does not cancel an earlier question: each is kept until it is answered.
    checkOrderStatusRq = request;
    statusRequestsInFlight.push_back(request);
    std::weak_ptr<TicketPaySuccessViewController> weak = weakSelf<TicketPaySuccessViewController>();
    // A weak reference, because the request keeps this closure and a strong one would make the
    // request own itself.
    std::weak_ptr<CheckPayStatusRequest> sent = request;
    request->sendReuqest([weak, sent](const RequestResult& r, const std::optional<fnd::Error>&) {
        auto me = weak.lock();
        if (!me) return;
        auto& flying = me->statusRequestsInFlight;
        // An answered request leaves the list whether it succeeded or not, so the destructor is
        // left with just the open ones to cancel.
        flying.erase(std::remove(flying.begin(), flying.end(), sent.lock()), flying.end());
        // A failed call or an answer that does not report success changes nothing on screen. The
        // timer is still running and the next tick asks again.
        if (!r.response || !local::resultSucceeded(r.response->jsonDic)) return;
        // If a second open request also succeeds, the flag is already false and the indicator is
        // not dismissed twice.
        if (me->hubShown_) {
            me->hubShown_ = false;
            KXLoadHubView::dismiss();
        }
        // The remark sent by the server becomes the title of the result.
        me->stopRunTimerSetPayResultViewShow(local::resultRemark(r.response->jsonDic));
    });
}

// Switches the screen from waiting to paid. It may run more than once, when several open requests
// succeed: the timer is gone by then and the other steps set the same state again. Without a text
// the title is "付款成功".
void TicketPaySuccessViewController::stopRunTimerSetPayResultViewShow(const std::optional<std::string>& result) {
    if (O2ORunTimer && O2ORunTimer->isValid()) {
        O2ORunTimer->invalidate();
        O2ORunTimer.reset();
    }
    paid = true;
    lblPayResult->setText(result.value_or("付款成功"));
    // The visible code panel is also the signal for numberOfRowsInSection to return rows, so this
    // must come before reloadData.
    viewQR->setHidden(false);
    // The footer holds the failure message, so it shows exactly when no tickets were issued.
    viewFooter->setHidden(ticketsIssued());
    btnSaveQR->setHidden(false);
    tbTickets->setScrollEnabled(true);
    creatQRCodeImage();
    showTicketsInfo();
    layoutHeader();
    tbTickets->reloadData();
}

// Encodes the order's tId and merId, with an empty string for a missing one. Without an order the
// image stays as it was. The size asked for is twice the frame, 200 * 2 = 400.
void TicketPaySuccessViewController::creatQRCodeImage() {
    if (!orderModel) return;
    const auto f = imgQR->frame();
    imgQR->setImage(
        travel::ticketCodeImage(travel::ticketCodeText(orderModel->tId.value_or(""), orderModel->merId.value_or("")),
                                static_cast<int>(f.width()) * 2, travel::kPayResultQuietModules));
}

// The saving line depends on whether strSavePrce is set, not on its content. When it is not set,
// both the caption and the button are hidden, so no caption stands without an amount.
void TicketPaySuccessViewController::showTicketsInfo() {
    if (strSavePrce) {
        btnSavePrice->setTitleForState(*strSavePrce, ui::ControlStateBit::Normal);
    } else {
        btnSavePrice->setTitleForState(std::string(), ui::ControlStateBit::Normal);
        btnSavePrice->setHidden(true);
        lblSaveWord->setHidden(true);
    }
    lblPaymentPrice->setText("成功付款 " + strPaymentPrice);
    lblScenicName->setText(strScenicName);
    lblTicketDate->setText("票使用日期:" + strTicketDate);
}

// Makes a separate picture on each tap, with this controller supplying the rows. The check on
// ticketsIssued also protects the use of orderModel below.
void TicketPaySuccessViewController::btnSaveQRImageClick(ui::Control&) {
    if (!ticketsIssued()) return;
    // Replacing the member may release the previous picture while its save is running; that one is
    // kept alive by its own album callback.
    screenshot_ = TicketScreenshot::sharedConstant();
    std::weak_ptr<TicketPaySuccessViewController> weak = weakSelf<TicketPaySuccessViewController>();
    screenshot_->setDataSourceDelegateTicketTitleQrCodeCallback(
        weakSelf<TicketPaySuccessViewController>(), weakSelf<TicketPaySuccessViewController>(), strScenicName,
        travel::ticketCodeText(orderModel->tId.value_or(""), orderModel->merId.value_or("")),
        [weak](bool success, const std::optional<fnd::Error>&) {
            ui::Hud::showToast(success ? "已保存到系统相册" : "保存失败");
        });
}

void TicketPaySuccessViewController::shareBtnClick(ui::Control& button) {
    // The tag is copied now because the answer comes later, when the button may no longer exist:
    // the share panel is rebuilt whenever the table asks for its footer.
    const int tag = button.tag;
    std::weak_ptr<TicketPaySuccessViewController> weak = weakSelf<TicketPaySuccessViewController>();
    local::askShareInfo(shareRequest, self(), orderModel ? orderModel->merId.value_or("") : "",
                        strSavePrce.value_or(""), [weak, tag](const std::string& msg, const std::string& url) {
                            if (auto me = weak.lock()) me->shareContentWithType(tag, msg, url);
                        });
}

// The tags are the ones sharePanel gives its buttons, so the two lists must change together. An
// unknown tag posts nothing.
void TicketPaySuccessViewController::shareContentWithType(int tag, const std::string& msg, const std::string& url) {
    sdk::SocialPost post;
    post.image = "share_icon";
    switch (tag) {
        case 1:
            post = {"wxsession", "锦葵坊", msg, url, "share_icon", 4};
            break;
        case 2:
            post = {"qzone", "锦葵坊", msg, url, "share_icon", 0};
            break;
        case 3:
            // Here the address is joined to the message text and the separate address stays empty.
            post = {"sina", "", msg + url, "", "share_icon", 0};
            break;
        case 4:
            // Message and fixed name change places compared with tag 1, so the message comes
            // first.
            post = {"wxtimeline", msg, "锦葵坊", url, "share_icon", 4};
            break;
        default:
            return;
    }
    sdk::DirectShare::shared().post(post, [](int code) { ui::Hud::showToast(code == 200 ? "分享成功" : "分享失败"); });
}

// Builds a new panel on each call and offers the targets whose app is installed; weibo is offered
// in all four cases. The height of 130 has to match heightForFooterInSection.
std::shared_ptr<ui::View> TicketPaySuccessViewController::sharePanel() {
    const double w = MainScreen::bounds().width();
    auto panel = ui::View::create(gfx::Rect{0, 0, w, 130});
    panel->setBackgroundColor(colorFromHexText("f1f1f1"));
    auto line = ui::View::create(gfx::Rect{15, 25, w - 30, 0.5});
    line->setBackgroundColor(colorFromHexText("dedede"));
    panel->addSubview(line);
    auto label = resultLabel({0, 0, 0, 0}, 11, colorFromHexText("606060"));
    label->setText("    去分享 获优惠    ");
    label->setBackgroundColor(colorFromHexText("f1f1f1"));
    label->sizeToFit();
    const auto ls = label->frame().size;
    // Centred on the thin line at 25. The label has the panel's own background colour, so together
    // with its padding of spaces it cuts a gap in the line.
    label->setFrame({(w - ls.width) / 2, 25 - ls.height / 2, ls.width, ls.height});
    panel->addSubview(label);
    const bool qq = sdk::QQService::shared().isQQInstalled();
    const bool wx = sdk::WeChatService::shared().isWXAppInstalled();
    struct Target {
        const char* image;
        int tag;
    };
    // Both lists are read with the same index below, so each branch must fill them with equal
    // lengths and in the same order.
    std::vector<Target> targets;
    std::vector<gfx::Rect> frames;
    const double q = w / 4, below = label->frame().maxY();
    if (qq && wx) {
        targets = {{"wechatfriend", 1}, {"qqzone", 2}, {"weibo", 3}, {"moments", 4}};
        for (int i = 0; i < 4; ++i) frames.push_back({q * i, 25 + 20, q, 55});
    } else if (qq) {
        targets = {{"qqzone", 2}, {"weibo", 3}};
        // The pair sits in the middle: at a width of 320, q is 80 and the buttons span 60 to 160
        // and 160 to 260, with 60 free on either side.
        frames = {{q - 20, below, q + 20, q}, {w / 2, below, q + 20, q}};
    } else if (wx) {
        targets = {{"wechatfriend", 1}, {"weibo", 3}, {"moments", 4}};
        for (int i = 0; i < 3; ++i) frames.push_back({w / 3 * i, below, w / 3, q});
    } else {
        targets = {{"weibo", 3}};
        frames = {{(w - q) / 2, below, q, q}};
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame(frames[i]);
        b->setImageForState(gfx::imageNamed(targets[i].image), ui::ControlStateBit::Normal);
        b->setFont(gfx::Font::system(14));
        b->tag = targets[i].tag;
        b->testId = std::string("share.") + targets[i].image;
        b->addTarget(self<TicketPaySuccessViewController>(), &TicketPaySuccessViewController::shareBtnClick,
                     ui::ControlEvent::TouchUpInside);
        panel->addSubview(b);
    }
    return panel;
}

// No rows until the payment is confirmed and tickets exist. After that there is one row for each
// chosen kind plus the heading, so two kinds give three rows.
int TicketPaySuccessViewController::numberOfRowsInSection(ui::TableView&, int) {
    if (viewQR->isHidden() || !ticketsIssued()) return 0;
    return static_cast<int>(arrCountSelected.size()) + 1;
}

std::shared_ptr<ui::TableViewCell> TicketPaySuccessViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& ip) {
    if (ip.row == 0) {
        // Cells come from the table that asks, not from tbTickets, because the off-screen picture
        // keeps its own pool.
        auto heading = std::dynamic_pointer_cast<travel::TicketHeaderCell>(table.dequeueReusableCell(kHeadingRowId));
        if (!heading) heading = travel::TicketHeaderCell::create(kHeadingRowId);
        heading->configure("ticketlist", "票信息", "票使用日期:" + strTicketDate);
        heading->tapArea->setHidden(true);
        // The visit date is shown in the saved picture only.
        heading->dateLabel->setHidden(&table == tbTickets.get());
        return heading;
    }
    auto cell = std::dynamic_pointer_cast<TicketPaySuccessTableViewCell>(
        table.dequeueReusableCell(TicketPaySuccessTableViewCell::kReuseId));
    if (!cell) cell = TicketPaySuccessTableViewCell::create();
    // Row 0 is the heading, so ticket rows are shifted by one. The value found is a position in
    // arrTicketsList, and the same number as text is the key for the counts: with arrCountSelected
    // {0, 3}, row 2 gives k = 3, the fourth ticket and the counts under "3".
    const int64_t k = arrCountSelected[static_cast<size_t>(ip.row - 1)];
    auto it = dicTicketSelected.find(std::to_string(k));
    // A kind without an entry falls back to a default count model, so the lookup does not fail.
    const GNTicketCountModel count = it == dicTicketSelected.end() ? GNTicketCountModel{} : it->second;
    // A negative or too large position is skipped instead of reading outside the list.
    if (k >= 0 && static_cast<size_t>(k) < arrTicketsList.size())
        cell->configureCell(*arrTicketsList[static_cast<size_t>(k)], count, ip);
    // Set on each pass, as a reused cell may have been the last row before. The new layout is
    // requested because layoutSubviews turns this value into the box height.
    cell->layoutCellBottom = ip.row == static_cast<int>(arrCountSelected.size()) ? 7 : 0;
    cell->setNeedsLayout();
    return cell;
}

// The last ticket row is 77 because it holds a box of 70 plus the 7 that cellForRowAtIndexPath
// leaves below it. Change both numbers together.
double TicketPaySuccessViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.row == 0) return 50;
    if (ip.row == 1) return 77;
    return ip.row == static_cast<int>(arrCountSelected.size()) ? 77 : 70;
}

double TicketPaySuccessViewController::heightForFooterInSection(ui::TableView& table, int) {
    // The share panel belongs to the screen alone. The saved picture gets a footer of almost no
    // height and, below, no view.
    return &table == tbTickets.get() ? 130 : 0.0001;
}

std::shared_ptr<ui::View> TicketPaySuccessViewController::viewForFooterInSection(ui::TableView& table, int) {
    return &table == tbTickets.get() ? sharePanel() : nullptr;
}
