/*
 * Builds the page shown after a payment and sends its share request. The table has no rows: the
 * content sits in its header and footer views, which viewDidLoad lays out. The coupon amount in
 * point feeds both the sentence on the page, in whole yuan, and the exact price sent with the
 * share request. A tap on the button runs getShareInfo, and isShare blocks another request until
 * the share sheet closes. Drag-back is switched off on the navigation controller while the page is
 * showing and restored as it leaves.
 */
#include "mall/order/KXPaymentSuccViewController.h"

#include "HttpKit/Product/KXProductListSummary.h"
#include "HttpKit/Share/KXShareInfoReq.h"
#include "core/KXUserInfo.h"
#include "kit/KXNavigationController.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/ShareLink.h"
#include "kit/loading/BusyRequest.h"
#include "mall/product/KXMallProductManager.h"
#include "mall/product/KXProductDetailViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
const gfx::Color kSuccessRed = gfx::Color::rgb255(246, 126, 127);
}

KXPaymentSuccViewController::KXPaymentSuccViewController() : productManager(KXMallProductManager::create()) {}

// The callback given out in getShareInfo captures a plain this, so a request still running is
// cancelled before the page goes.
KXPaymentSuccViewController::~KXPaymentSuccViewController() {
    if (getShareInfoReq && getShareInfoReq->inFlight()) getShareInfoReq->cancel();
}

// Integer division drops the cents: 3580 cents reads as 35 yuan here, while sharePrice gives 35.8.
// Anything under one yuan reads as 0.
std::string KXPaymentSuccViewController::saveText() const {
    const int64_t yuan = point.cents() / 100;  // fractions cut off
    return "锦葵坊又帮您省了" + std::to_string(yuan) + "元，告诉我的小伙伴们让他们也来省！";
}

std::string KXPaymentSuccViewController::sharePrice() const {
    // Exact, without trailing zeros: the coupons are never passed through a binary fraction.
    int64_t cents = point.cents();
    // The sign is split off first because / and % keep it in C++: -50 / 100 is 0, which would lose
    // the minus, and -1250 % 100 is -50, which would put a second minus after the point.
    std::string sign = cents < 0 ? "-" : "";
    if (cents < 0) cents = -cents;
    std::string text = sign + std::to_string(cents / 100);
    // The tens digit is written even when it is 0, the last digit only when it isn't: 1205 cents
    // gives "12.05", 1250 gives "12.5" and 12000 gives "120".
    if (int64_t frac = cents % 100; frac != 0) {
        text += "." + std::to_string(frac / 10);
        if (frac % 10 != 0) text += std::to_string(frac % 10);
    }
    return text;
}

void KXPaymentSuccViewController::viewDidLoad() {
    KXCustomNavItemViewController::viewDidLoad();
    setTitle("支付成功");
    auto me = self<KXPaymentSuccViewController>();
    auto v = view();
    const gfx::Rect screen = MainScreen::bounds();
    // Positions are drawn for a screen 320 wide and scaled by k. On a 375-wide screen k is about
    // 1.17, so the 120-high header becomes about 140.6. Font sizes and the heights chosen to fit
    // text stay unscaled.
    const double k = screen.width() / 320;
    v->setBackgroundColor(gfx::Color::white());
    // Set before the table is made, because the table takes its size from v->bounds().
    v->setFrame({0, v->frame().y(), screen.width(), screen.height() - 64});

    tableView = std::make_shared<ui::TableView>(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(kSuccessRed);
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    v->addSubview(tableView);

    auto header = std::make_shared<ui::View>(gfx::Rect{0, 0, 320 * k, 120 * k});
    auto picture = ui::ImageView::create(kitImageWithNamedAutoLayout("share_img1"));
    picture->setFrame({0, 20 * k, 320 * k, 71 * k});
    header->addSubview(picture);
    // Our font's line is 26 points high: the title ends where the header does.
    auto title = ui::Label::create(gfx::Rect{30 * k, 120 * k - 26, 260 * k, 26});
    title->setText("付款成功，您的包裹整装待发！");
    title->setFont(gfx::Font::system(18));
    title->setTextColor(gfx::Color::white());
    title->setTextAlignment(gfx::TextAlignment::Center);
    header->addSubview(title);
    tableView->setTableHeaderView(header);

    auto footer = std::make_shared<ui::View>(gfx::Rect{0, 0, 320 * k, 400 * k});
    footer->setBackgroundColor(kSuccessRed);
    // Two hairlines, from 20 to 140 and from 180 to 300, leave a gap of 40 in the middle; the coin
    // added below covers 152 to 168, centred in it.
    for (double x : {20.0, 180.0}) {
        auto line = std::make_shared<ui::View>(gfx::Rect{x * k, 8, 120 * k, 0.5});
        line->setBackgroundColor(gfx::Color::white());
        footer->addSubview(line);
    }
    auto wave = ui::ImageView::create(kitImage("share_wave"));
    // The wave runs from 44 to 222 and the white block from 222 to 400, the footer's full height.
    // A change to one of these numbers opens a gap or an overlap unless the others follow.
    wave->setFrame({0, 44 * k, 320 * k, 178 * k});
    footer->addSubview(wave);
    auto white = std::make_shared<ui::View>(gfx::Rect{0, 222 * k, 320 * k, 178 * k});
    white->setBackgroundColor(gfx::Color::white());
    footer->addSubview(white);
    auto coin = ui::ImageView::create(kitImage("share_img2"));
    coin->setFrame({152 * k, 0, 16 * k, 16 * k});
    footer->addSubview(coin);
    // Added after the wave, so the text, which reaches down to 70, is drawn over the wave's top at
    // 44.
    saveDescLab = ui::Label::create(gfx::Rect{20 * k, 10 * k, 280 * k, 60 * k});
    saveDescLab->setFont(gfx::Font::system(16));
    saveDescLab->setTextColor(gfx::Color::white());
    saveDescLab->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    saveDescLab->setNumberOfLines(3);
    saveDescLab->setTextAlignment(gfx::TextAlignment::Center);
    footer->addSubview(saveDescLab);
    shareBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    shareBtn->setFrame({20 * k, 240 * k, 280 * k, 44 * k});
    shareBtn->setTitleForState("立即分享", ui::ControlStateBit::Normal);
    shareBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    shareBtn->setFont(gfx::Font::system(20));
    // The 20-point edges keep their shape and the middle stretches; at k = 1 the 44-point height
    // leaves 4 points to stretch.
    shareBtn->setBackgroundImageForState(kitImage("share_btn").resizable({20, 20, 20, 20}),
                                         ui::ControlStateBit::Normal);
    shareBtn->testId = "paySucc.share";
    // The page owns the button and the button owns this action, so a strong pointer here would
    // form a cycle and the page would never be freed.
    shareBtn->addAction(ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(me)](ui::Control&) {
        if (auto self = weak.lock()) self->shareEvent();
    });
    footer->addSubview(shareBtn);
    // Three lines of our 16-point font need 70 points.
    auto reminder = ui::Label::create(gfx::Rect{20 * k, 300 * k, 280 * k, 72});
    reminder->setText(kReminder);
    reminder->setFont(gfx::Font::system(16));
    reminder->setTextColor(gfx::Color::whiteLevel(0.4));
    reminder->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    reminder->setNumberOfLines(3);
    footer->addSubview(reminder);
    tableView->setTableFooterView(footer);
    // Needs saveDescLab, so it comes after the footer is built; point should be set by then, or
    // updateSaveInfo called again later.
    updateSaveInfo();
}

// Dragging back would lead to the page beneath, whereas this page's own way back is the root.
// Another kind of navigation controller fails the cast and is left alone.
void KXPaymentSuccViewController::viewDidAppear(bool animated) {
    KXCustomNavItemViewController::viewDidAppear(animated);
    if (auto nav = std::dynamic_pointer_cast<KXNavigationController>(navigationController())) nav->canDragBack = false;
}

// The navigation controller outlives this page and serves others, so the drag has to be given back
// here.
void KXPaymentSuccViewController::viewWillDisappear(bool animated) {
    KXCustomNavItemViewController::viewWillDisappear(animated);
    if (auto nav = std::dynamic_pointer_cast<KXNavigationController>(navigationController())) nav->canDragBack = true;
}

// Before viewDidLoad there is no label and the call does nothing; viewDidLoad fills in the text
// itself.
void KXPaymentSuccViewController::updateSaveInfo() {
    if (saveDescLab) saveDescLab->setText(saveText());
}

void KXPaymentSuccViewController::backToRootViewController() {
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}

void KXPaymentSuccViewController::dismissGuideImage() {
    if (guide) guide->removeFromSuperview();
    guide = nullptr;
}

// A null entry or one of another type fails the cast and is ignored. The detail page gets its
// product and its flag before the push, so they are in place when it loads.
void KXPaymentSuccViewController::checkProductDetail(const std::shared_ptr<fnd::Object>& entry) {
    auto summary = std::dynamic_pointer_cast<KXProductListSummary>(entry);
    if (!summary) return;
    auto detail = KXProductDetailViewController::create();
    detail->goodsId = summary->productId;
    detail->loadFromPayResult = true;
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

void KXPaymentSuccViewController::getShareInfo() {
    auto user = KXUserInfo::getUserInfo();
    // A missing user and an empty id both become nullopt, so the checks and the request below deal
    // with one form of "no member".
    std::optional<std::string> member = user && fnd::hasLength(user->userId) ? user->userId : std::nullopt;
    if (member)
        sdk::SocialService::shared().event("v430_shangchengzhifuchenggong_fenxiang_jishu",
                                           {{"OrderID", orderCode}, {"UserID", *member}});
    // The event above is sent first, so a member's tap is counted even when a share is already
    // open and the tap goes no further.
    if (isShare) return;
    getShareInfoReq = KXShareInfoReq::create();
    // May be nullopt: the share request goes out without a member too, only the event needs one.
    getShareInfoReq->user_id = member;
    getShareInfoReq->type = std::string("0");
    getShareInfoReq->price = sharePrice();
    // The callback sets isShare to what the share helper reports. This page is also passed as the
    // share delegate, whose didCloseShareSheet clears the flag and lets the next tap through.
    sendShareLinkRequest(
        getShareInfoReq, self(), [this](bool sharing) { isShare = sharing; },
        std::static_pointer_cast<sdk::ShareServiceDelegate>(self<KXPaymentSuccViewController>()), false);
}
