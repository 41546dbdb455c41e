/*
 * Shows the gift page: a closed packet over an animated ring splits in two and uncovers the cash
 * text, while a separate flow refreshes the user info. The creator sets cashCard, needClearCache
 * and buyCard before the view loads; the first is read in viewDidLoad, the other two when the
 * confirm button calls pop. One second after loading, beginMyAnimating runs and ends by setting
 * opened_. Leaving goes two ways: pop asks GiftPageFlow for the exit, and backToRootViewController
 * looks at the screen directly beneath.
 */
#include "account/KXSiRedPacketsViewController.h"

#include <algorithm>

#include "account/GiftPageFlow.h"
#include "kit/AppShell.h"
#include "kit/KXNavigationController.h"
#include "kit/MainScreen.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/foundation/Queue.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

KXSiRedPacketsViewController::KXSiRedPacketsViewController() = default;

std::shared_ptr<KXSiRedPacketsViewController> KXSiRedPacketsViewController::createAfterPayment(int64_t paymentType) {
    // Other payment types get a null pointer, so callers must test the result. Type 5 gives the
    // purchase cash text with buyCard true; type 6 gives the upgrade text with buyCard false.
    if (paymentType != kPaymentCardPurchase && paymentType != kPaymentMemberUpgrade) return nullptr;
    auto gift = create();
    bool purchase = paymentType == kPaymentCardPurchase;
    gift->setCashCard(std::string(purchase ? GiftPageFlow::kCashAfterPurchase : GiftPageFlow::kCashAfterUpgrade));
    gift->setNeedClearCache(false);
    gift->setBuyCard(purchase);
    gift->setTitle("获取现金券");
    return gift;
}

KXSiRedPacketsViewController::~KXSiRedPacketsViewController() {
    if (flow_) flow_->cancel();
}

void KXSiRedPacketsViewController::loadView() {
    gfx::Rect screen = MainScreen::bounds();
    double w = screen.width(), h = screen.height(), s = MainScreen::factor();
    auto root = ui::View::create(screen);
    setView(root);

    // The page fills what its navigation controller leaves: the whole screen under a hidden bar
    // (after sign-in), the area below the bar otherwise (after the cashier or an activation).
    baseView = ui::View::create(screen);
    baseView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    root->addSubview(baseView);
    // Free margins above and below let these views keep their relative height when baseView is
    // resized to fit under a navigation bar.
    const int middle = ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin;

    double ring = 300 * s;
    gfx::Point centre{w / 2, h * 0.42};
    circleLight = ui::ImageView::create(gfx::Rect{centre.x - ring / 2, centre.y - ring / 2, ring, ring});
    circleLight->setImage(gfx::imageNamed("redPackets_circle1"));
    circleLight->autoresizingMask = middle;
    baseView->addSubview(circleLight);

    // The halves exactly cover the closed packet. With s = 1 and w = 320 the packet spans x 85 to
    // 235; the left half starts at 85, the right at the centre, 160, each 75 wide.
    double pw = 150 * s, ph = 190 * s;
    gfx::Rect packet{centre.x - pw / 2, centre.y - ph / 2, pw, ph};
    redPocket = ui::ImageView::create(packet);
    redPocket->setImage(gfx::imageNamed("redPackets_closed"));
    redPocket->autoresizingMask = middle;
    baseView->addSubview(redPocket);
    redLeft = ui::ImageView::create(gfx::Rect{packet.x(), packet.y(), pw / 2, ph});
    redLeft->setImage(gfx::imageNamed("redPackets_left"));
    redLeft->autoresizingMask = middle;
    baseView->addSubview(redLeft);
    redRight = ui::ImageView::create(gfx::Rect{centre.x, packet.y(), pw / 2, ph});
    redRight->setImage(gfx::imageNamed("redPackets_right"));
    redRight->autoresizingMask = middle;
    baseView->addSubview(redRight);

    cashLabel = ui::Label::create(gfx::Rect{0, centre.y - 25 * s, w, 50 * s});
    cashLabel->setFont(gfx::Font::boldSystem(36 * s));
    cashLabel->autoresizingMask = middle;
    baseView->addSubview(cashLabel);

    congfirmBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    congfirmBtn->setFrame({w / 2 - 100 * s, h - 110 * s, 200 * s, 44});
    // Only the top margin stretches, so the button keeps its distance from the bottom: at s = 1,
    // 110 - 44 = 66 points.
    congfirmBtn->autoresizingMask = ui::Autoresizing::FlexibleTopMargin;
    baseView->addSubview(congfirmBtn);
}

void KXSiRedPacketsViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::black());

    congfirmBtn->setBackgroundImageForState(gfx::imageNamed("redPackets_btn").stretchable(20, 10),
                                            ui::ControlStateBit::Normal);
    congfirmBtn->setTitleForState(std::string("确   定"), ui::ControlStateBit::Normal);
    congfirmBtn->setFont(gfx::Font::system(18));
    congfirmBtn->addAction(ui::ControlEvent::TouchUpInside,
                           [weak = weakSelf<KXSiRedPacketsViewController>()](ui::Control&) {
                               if (auto self = weak.lock()) self->pop();
                           });

    std::vector<gfx::Image> frames;
    // Eleven frames share the 5 seconds set below, roughly 0.45 seconds each; the names run from
    // redPackets_circle1 to redPackets_circle11.
    for (int i = 1; i <= 11; ++i) frames.push_back(gfx::imageNamed("redPackets_circle" + std::to_string(i)));
    circleLight->animationImages = frames;
    circleLight->animationDuration = 5.0;
    circleLight->startAnimating();

    // Until the packet opens, the closed picture stands alone; beginMyAnimating reveals the
    // halves, and its completion the label.
    redLeft->setHidden(true);
    redRight->setHidden(true);

    cashLabel->setText(GiftPageFlow::cashText(cashCard));
    cashLabel->setTextAlignment(gfx::TextAlignment::Center);
    cashLabel->setTextColor(gfx::Color{0.52, 0.15, 0.09, 1});
    cashLabel->setHidden(true);

    // The member can leave within the second, so the timer holds the page weakly and does nothing
    // once it is gone.
    fnd::Queue::main().after(1.0, [weak = weakSelf<KXSiRedPacketsViewController>()] {
        if (auto self = weak.lock()) self->beginMyAnimating();
    });
    updateUserInfo();
}

void KXSiRedPacketsViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // The drag-back flag lives on the navigation controller, which other screens share, so
    // viewWillDisappear turns it on again.
    if (auto nav = std::dynamic_pointer_cast<KXNavigationController>(navigationController())) nav->canDragBack = false;
    KXLoadHubView::dismiss();
}

void KXSiRedPacketsViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    if (auto nav = std::dynamic_pointer_cast<KXNavigationController>(navigationController())) nav->canDragBack = true;
    if (flow_) flow_->cancel();
}

void KXSiRedPacketsViewController::updateUserInfo() {
    if (!flow_) flow_ = GiftPageFlow::create();
    flow_->updateUserInfo();
}

void KXSiRedPacketsViewController::beginMyAnimating() {
    // Null once the opening has finished, because the completion releases it.
    if (redPocket) redPocket->removeFromSuperview();
    redLeft->setHidden(false);
    redRight->setHidden(false);
    double d = MainScreen::factor() * 30;
    auto left = redLeft, right = redRight;
    ui::View::animate(
        1.0,
        [left, right, d] {
            // Each half turns 45 degrees and moves d outward and d down; d is 30 at factor 1.
            left->setTransform(gfx::AffineTransform::translation(-d, d).rotated(-kPi / 4));
            right->setTransform(gfx::AffineTransform::translation(d, d).rotated(kPi / 4));
        },
        [weak = weakSelf<KXSiRedPacketsViewController>()](bool) {
            auto self = weak.lock();
            if (!self) return;
            self->redPocket.reset();
            self->cashLabel->setHidden(false);
            self->opened_ = true;
        });
}

void KXSiRedPacketsViewController::backToRootViewController() {
    // Under the cashier, back returns to the root rather than to a paid order.
    auto nav = navigationController();
    if (nav) {
        const auto& stack = nav->viewControllers();
        auto me = std::find(stack.begin(), stack.end(), self<ui::ViewController>());
        // The begin() test guards the step to me - 1. With [root, cashier, gift] the page goes to
        // the root; with [root, other, gift] the base class handles back.
        if (me != stack.end() && me != stack.begin() && std::dynamic_pointer_cast<GiftPageCashierMark>(*(me - 1))) {
            nav->popToRootViewController(true);
            // Return at once: the pop changes the stack that me points into.
            return;
        }
    }
    KXMallViewBaseController::backToRootViewController();
}

void KXSiRedPacketsViewController::pop() {
    auto nav = navigationController();
    // Stays empty without a navigation controller or an upgrade screen; otherwise it is the index
    // of the lowest match, counted from the root.
    std::optional<size_t> upgradeIndex;
    if (nav) {
        const auto& stack = nav->viewControllers();
        for (size_t i = 0; i < stack.size(); ++i)
            if (std::dynamic_pointer_cast<GiftPageUpgradeMark>(stack[i])) {
                upgradeIndex = i;
                break;
            }
    }
    switch (GiftPageFlow::popExit(needClearCache, buyCard, upgradeIndex)) {
        case GiftPageFlow::PopExit::RebuildRoot:
            AppShell::shared().loadContentView(true);
            AppShell::shared().showStarAnimation();
            break;
        case GiftPageFlow::PopExit::PopToRoot:
            if (nav) nav->popToRootViewController(true);
            break;
        case GiftPageFlow::PopExit::Dismiss:
            if (nav && nav->presentingViewController()) nav->dismissViewController(true);
            break;
    }
}
