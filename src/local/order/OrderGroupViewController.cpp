/*
 * Shows three order entries as buttons and puts a badge with the unpaid count on each. The
 * position of an entry in the table ties everything together: it gives the button's tag, its place
 * in the grid, the count it reads from the reply and the page its tap opens. Loading only adds
 * badges, so a refresh removes the old ones first and then sends a new request. Opening the hub,
 * returning to it and the billiards notification all lead to that same load.
 */
#include "local/order/OrderGroupViewController.h"

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "core/KXUserInfo.h"
#include "core/views/ImageAddition.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/ViewCommonPages.h"
#include "local/billiards/BilliardOrderViewController.h"
#include "local/common/AdaptiveFont.h"
#include "local/common/HexColor.h"
#include "local/order/BusinessOrderViewController.h"
#include "local/order/LocalOrderSupport.h"
#include "local/travel/TravelOrdelViewController.h"
#include "platform/ca/Layer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

struct HubEntry {
    const char* title;
    const char* icon;
    // Read from the reply's "data" object to get the badge count, and also the end of the button's
    // testId.
    const char* countKey;
};
// The order is fixed by orderBtnAction, which maps tag offsets 0, 1 and 2 to pages. A new entry
// also needs a case there and a higher bound in the loops that count to 3.
constexpr HubEntry kHubEntries[] = {
    {"发现订单", "storeorder", "ShopOrder"},
    {"旅游订单", "travelorder", "TravelOrder"},
    {"桌球订单", "billiards", "BilliardsOrder"},
};

void addHubLine(ui::View& view, const gfx::Rect& frame) {
    auto line = ca::Layer::create();
    line->setFrame(frame);
    line->setBackgroundColor(gfx::Color::whiteLevel(0.875));
    view.layer()->addSublayer(line);
}

}  // namespace

OrderGroupViewController::OrderGroupViewController() { pageName = "PageOrderGroupViewController"; }

OrderGroupViewController::~OrderGroupViewController() {
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
    // Cancelling ends the busy exchange, which takes the indicator away once.
    if (getUnPayOrderRequest) getUnPayOrderRequest->cancel();
    getUnPayOrderRequest.reset();
}

void OrderGroupViewController::addBottomLayer(ui::View& view) {
    addHubLine(view, {0, view.bounds().height() - 1, view.bounds().width(), 1});
}

void OrderGroupViewController::addRightLayer(ui::View& view) {
    addHubLine(view, {view.bounds().width() - 1, 0, 1, view.bounds().height()});
}

void OrderGroupViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("商家订单");
    view()->setBackgroundColor(gfx::Color::white());
    const double w = MainScreen::bounds().width();
    // Keeps the proportions of a 375-point screen, where each button is 187.5 wide and 150 high.
    const double h = w * 150 / 375;
    for (int i = 0; i < 3; ++i) {
        const HubEntry& e = kHubEntries[i];
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        // Two columns, filled row by row: on a 375-point screen entry 1 starts at (187.5, 10) and
        // entry 2 at (0, 160).
        b->setFrame({(w / 2) * (i % 2), h * (i / 2) + 10, w / 2, h});
        b->tag = kButtonTag + i;
        b->testId = std::string("orderhub.") + e.countKey;
        b->setImageForState(gfx::imageNamed(e.icon), ui::ControlStateBit::Normal);
        b->imageEdgeInsets = {0, 0, 25, 0};
        b->setBackgroundImageForState(imageWithColor(gfx::Color::white()), ui::ControlStateBit::Normal);
        b->setBackgroundImageForState(imageWithColor(gfx::Color::whiteLevel(0.845)), ui::ControlStateBit::Highlighted);
        addBottomLayer(*b);
        // Entry 1 stands in the right column, where a line on its right would run along the screen
        // edge.
        if (i != 1) addRightLayer(*b);
        // The adaptive helper supplies the label's vertical offset here, not a font size.
        auto label = ui::Label::create(gfx::Rect{0, adaptiveFontSize({75, 85, 95}), w / 2, 20});
        label->tag = kLabelTag + i;
        label->setTextColor(colorFromHexText("343434"));
        label->setFont(gfx::Font::system(14));
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setText(e.title);
        b->addSubview(label);
        b->addTarget(self<OrderGroupViewController>(), &OrderGroupViewController::orderBtnAction,
                     ui::ControlEvent::TouchUpInside);
        view()->addSubview(b);
    }
    loadData();
    auto& centre = fnd::NotificationCenter::defaultCenter();
    // Removing first keeps a single registration should this method run again; otherwise one
    // notification would load the counts twice.
    centre.removeObserver(this, localorders::kBilliardsOrderListChanged);
    std::weak_ptr<OrderGroupViewController> weak = weakSelf<OrderGroupViewController>();
    centre.addObserver(self(), localorders::kBilliardsOrderListChanged, [weak](const fnd::Notification&) {
        if (auto me = weak.lock()) me->notificationDataChanged();
    });
}

void OrderGroupViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // Back from an order page the member may have paid: the counts are asked for again.
    if (appeared_) notificationDataChanged();
    // The first appearance follows viewDidLoad, which has already sent the request, so only later
    // appearances refresh.
    appeared_ = true;
}

void OrderGroupViewController::removeBadges() {
    for (int i = 0; i < 3; ++i)
        if (auto b = view()->viewWithTag(kButtonTag + i)) removeBadgeTips(*b);
}

// The badges go before the reply arrives. If the request fails, the hub shows no counts rather
// than outdated ones.
void OrderGroupViewController::notificationDataChanged() {
    removeBadges();
    loadData();
}

// A running request is cancelled before a new one replaces it, so overlapping refreshes do not
// both add badges. Without a signed-in user the id is sent as an empty string.
void OrderGroupViewController::loadData() {
    if (getUnPayOrderRequest) getUnPayOrderRequest->cancel();
    getUnPayOrderRequest = GetUnPayOrderRequest::create();
    local::prepareEnvelope(*getUnPayOrderRequest, GetUnPayOrderRequest::url());
    auto user = KXUserInfo::getUserInfo();
    getUnPayOrderRequest->UId = user && user->userId ? *user->userId : std::string();
    std::weak_ptr<OrderGroupViewController> weak = weakSelf<OrderGroupViewController>();
    sendBusy(getUnPayOrderRequest, self(), nullptr, [weak](const RequestResult& r, const std::optional<fnd::Error>&) {
        auto me = weak.lock();
        // A reply without success ends here and adds no badge.
        if (!me || !r.response || !local::envelopeSucceeded(r.response->jsonDic)) return;
        const fnd::Value* data = local::objectAt(r.response->jsonDic, "data");
        for (int i = 0; i < 3; ++i) {
            // A missing "data" object or key counts as zero, and zero or less gets no badge.
            const int64_t count = data ? local::statusOf(*data, kHubEntries[i].countKey).value_or(0) : 0;
            if (count <= 0) continue;
            auto b = me->view()->viewWithTag(kButtonTag + i);
            if (!b) continue;
            // The badge sits up and to the right of the button's centre: for a button of 187.5 by
            // 150 the point is (113.75, 42.5).
            addBadgeTipWithCenterPosition(*b, std::to_string(count),
                                          gfx::Point{b->bounds().width() / 2 + 20, b->bounds().height() / 2 - 32.5});
        }
    });
}

// Tags run from 1000 to 1002 in table order. Without a navigation controller there is nowhere to
// push, so the tap is ignored.
void OrderGroupViewController::orderBtnAction(ui::Button& button) {
    auto nav = navigationController();
    if (!nav) return;
    switch (button.tag) {
        case kButtonTag:
            nav->pushViewController(BusinessOrderViewController::create(), true);
            break;
        case kButtonTag + 1:
            nav->pushViewController(TravelOrdelViewController::create(), true);
            break;
        case kButtonTag + 2:
            nav->pushViewController(BilliardOrderViewController::create(), true);
            break;
        default:
            break;
    }
}
