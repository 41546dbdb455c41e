/*
 * Lays a product card over the current screen and lets the member pick a variant, add it to the
 * cart or open the full page. The caller sets goodsId and the delegate and then calls showInView;
 * loading the view builds the card invisibly and requests the product, and the answer fills it and
 * fades it in. The chosen variant lives in goodsDetail->currentsSUK, and each change runs
 * updateViewWithProductDetail again, which also sets quantity. Every way out calls dismissInView
 * and then one delegate method, which decides what the screen underneath does next.
 */
#include "shops/KXQrcodeResultViewController.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/Money.h"
#include "core/views/ImageAddition.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace {
// Serves both as the height of the button bar and as the card's bottom inset, so the last row can
// be scrolled clear of the bar.
constexpr double kCardBarHeight = 50;
}  // namespace

KXQrcodeResultViewController::KXQrcodeResultViewController() = default;

KXQrcodeResultViewController::~KXQrcodeResultViewController() {
    if (getGoodDetailReq) getGoodDetailReq->cancel();
    if (addShopCarReq) addShopCarReq->cancel();
}

void KXQrcodeResultViewController::loadView() {
    auto v = ui::View::create(MainScreen::bounds());
    // Clear, so that the screen underneath shows through the dimming backdrop added in
    // viewDidLoad.
    v->setBackgroundColor(gfx::Color::clear());
    setView(v);
}

void KXQrcodeResultViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto v = view();
    const double W = MainScreen::bounds().width(), Hs = MainScreen::bounds().height();
    auto backdrop = ui::View::create(v->bounds());
    backdrop->setBackgroundColor(gfx::Color::rgb255(0, 0, 0, 0.7));
    backdrop->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    v->addSubview(backdrop);

    scrollView = ui::ScrollView::create(gfx::Rect{20, 100, W - 40, Hs * 0.5});
    scrollView->setBackgroundColor(gfx::Color::white());
    scrollView->setContentInset({0, 0, kCardBarHeight, 0});
    scrollView->testId = "qrcodeResult.card";
    v->addSubview(scrollView);
    const auto card = scrollView->frame();
    // The bar is a sibling of the scroll view and not its child, so it stays in place while the
    // card scrolls. On a 320 by 568 screen the card covers y 100 to 384 and the bar its last 50
    // points, from 334.
    bottom = ui::View::create(gfx::Rect{card.x(), card.maxY() - kCardBarHeight, card.width(), kCardBarHeight});
    bottom->setBackgroundColor(gfx::Color::white());
    v->addSubview(bottom);
    // centreX counts from the bar's left edge. With a card 280 wide the centres are 70 and 210, so
    // the buttons span 25 to 115 and 165 to 255.
    auto barButton = [this](const char* title, double centreX) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({centreX - 45, 5, 90, 30});
        // Our "mine_login" is the white frame of the mine tab's red header: white titles on it would
        // vanish, so the card's buttons take the accent colour.
        b->setBackgroundImageForState(imageWithColor(gfx::Color::fromHex("b80000")), ui::ControlStateBit::Normal);
        b->setFont(gfx::Font::system(14));
        b->setTitleForState(std::string(title), ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
        bottom->addSubview(b);
        return b;
    };
    addCartBtn = barButton("加入购物车", card.width() / 4);
    addCartBtn->testId = "qrcodeResult.addCart";
    addCartBtn->addAction(ui::ControlEvent::TouchUpInside,
                          [weak = weakSelf<KXQrcodeResultViewController>()](ui::Control&) {
                              if (auto me = weak.lock()) me->addProductToShopCar();
                          });
    detailBtn = barButton("更多图文详情", card.width() * 3 / 4);
    detailBtn->addAction(ui::ControlEvent::TouchUpInside,
                         [weak = weakSelf<KXQrcodeResultViewController>()](ui::Control&) {
                             if (auto me = weak.lock()) me->detailAction();
                         });

    productImage = ui::ImageView::create(gfx::Rect{20, 20, 60, 60});
    productImage->setBorder(1, gfx::Color::whiteLevel(0.73));
    scrollView->addSubview(productImage);
    const double textX = productImage->frame().maxX() + 10;
    // With a card 280 wide the text starts at 90 and is 170 wide, which leaves 20 points free on
    // the right.
    productNameLab = ui::Label::create(gfx::Rect{textX, 20, card.width() - productImage->frame().maxX() - 30, 40});
    productNameLab->setFont(gfx::Font::system(14));
    productNameLab->setTextColor(gfx::Color::black());
    productNameLab->setNumberOfLines(0);
    scrollView->addSubview(productNameLab);
    // Both labels start with no width; updateViewWithProductDetail sizes them once the texts are
    // known.
    productPriceLab = ui::Label::create(gfx::Rect{textX, 60, 0, 20});
    productPointLab = ui::Label::create(gfx::Rect{textX, 60, 0, 20});
    for (auto& l : {productPriceLab, productPointLab}) {
        l->setFont(gfx::Font::system(14));
        l->setTextColor(gfx::Color::red());
        scrollView->addSubview(l);
    }
    productParamCell = KXProductParamInfoCell::create();
    // The options wrap inside the card, not at the screen's edge.
    productParamCell->gridWidth = card.width() - 20 - 50 - 10;
    productParamCell->setFrame({10, productImage->frame().maxY() + 10, card.width() - 20, 0});
    productParamCell->setHiddenLine(true);
    productParamCell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    productParamCell->delegate = weakSelf<KXQrcodeResultViewController>();
    scrollView->addSubview(productParamCell);
    stockLab = ui::Label::create(gfx::Rect{20, productParamCell->frame().maxY(), card.width() - 30, 17});
    stockLab->setFont(gfx::Font::system(14));
    stockLab->setTextColor(gfx::Color::black());
    scrollView->addSubview(stockLab);
    // Needs scrollView and bottom to exist, and hides both until the product has arrived.
    setContentShow(false);

    auto tap = ui::TapGestureRecognizer::create();
    tap->delegate = weakSelf<KXQrcodeResultViewController>();
    std::weak_ptr<KXQrcodeResultViewController> weak = weakSelf<KXQrcodeResultViewController>();
    tap->addAction([weak](ui::GestureRecognizer&) {
        if (auto me = weak.lock()) me->tapAction();
    });
    v->addGestureRecognizer(tap);
    // The id is read only once, when the view loads, so setting it later starts no request.
    if (goodsId) getGoodsDetailInfo();
}

void KXQrcodeResultViewController::showInView() {
    auto window = ui::Application::shared().keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    auto screen = window ? ui::shownScreen(*window) : nullptr;
    // Without a window, a root controller or a shown screen the card is not attached and its view
    // is not loaded.
    if (!root || !screen) return;
    // The reading screen's: back puts the card away as a tap beside it does, and leaving takes it.
    root->addChildViewController(self<KXQrcodeResultViewController>());
    // The first call to view() loads the view, so the product request is already under way when
    // the card fades in.
    auto v = view();
    // A card that is already attached is not added or resized a second time.
    if (!v->superview()) {
        v->setFrame(root->view()->bounds());
        root->view()->addSubview(v);
    }
    ui::addOverlay(*screen, v, [weak = weakSelf<KXQrcodeResultViewController>()] {
        if (auto me = weak.lock()) me->tapAction();
    });
    v->setAlpha(0);
    ui::View::animate(0.3, [v] { v->setAlpha(1); });
}

// Only takes the card away and tells the delegate nothing, because the callers report different
// endings: dismissed, detail wanted or added to the cart.
void KXQrcodeResultViewController::dismissInView() {
    auto me = self<KXQrcodeResultViewController>();
    auto v = view();
    ui::View::animate(
        0.3, [v] { v->setAlpha(0); },
        [me, v](bool) {
            v->removeFromSuperview();
            me->removeFromParentViewController();
        });
}

void KXQrcodeResultViewController::getGoodsDetailInfo() {
    getGoodDetailReq = KXMallGoodDetailRequest::create();
    getGoodDetailReq->productId = goodsId;
    sendBusy(getGoodDetailReq, self(), nullptr, [this](const RequestResult& r, const std::optional<fnd::Error>& error) {
        auto reply = r.as<KXMallGoodDetailResponse>();
        // A reply without product details counts as a failure, just like an error.
        if (!error && reply && reply->goodDetailInfo) {
            goodsDetail = reply->goodDetailInfo;
            // Filled before it is shown, so the member does not see the empty card.
            updateViewWithProductDetail();
            setContentShow(true);
            return;
        }
        std::weak_ptr<KXQrcodeResultViewController> weak = weakSelf<KXQrcodeResultViewController>();
        ui::AlertView::createWith("提示", "获取商品详情失败", {}, std::string("确定"))
            ->showWithCompletion([weak](ui::AlertView&, int) {
                auto me = weak.lock();
                if (!me) return;
                me->dismissInView();
                me->tellDismissed();
            });
    });
    // A load that ended without its answer (-1, 918, cancelled) gives the camera back too.
    whenEndedSilently(getGoodDetailReq, self(), [this](SilentEnd, int64_t) {
        dismissInView();
        tellDismissed();
    });
}

// Runs after loading and after every choice of a variant. Name, price, points and stock can all
// change size or place, so the frames are worked out again from top to bottom, each from the one
// above it.
void KXQrcodeResultViewController::updateViewWithProductDetail() {
    if (!goodsDetail) return;
    auto sku = goodsDetail->currentsSUK;
    const double cardW = scrollView->frame().width();
    // The variant's own first picture wins, then the product's first mid-size one; with neither,
    // the image view keeps what it shows.
    std::string picture;
    if (sku && !sku->productSKUImagArray.empty())
        picture = sku->productSKUImagArray.front().defaultURL();
    else if (!goodsDetail->midImgList.empty())
        picture = goodsDetail->midImgList.front();
    if (!picture.empty()) ui::ImageLoader::shared().setImage(productImage, picture);

    productParamCell->setGoodDetaiInfo(goodsDetail);
    productParamCell->updateSubviews();
    // As tall as its options wrapped in the card, with the product page's space under them.
    const double options = productParamCell->optionsBottom();
    productParamCell->setFrame({10, productImage->frame().maxY() + 10, cardW - 20, options > 0 ? options + 42 : 44});
    productParamCell->layoutIfNeeded();
    productNameLab->setText(goodsDetail->productName.value_or(""));
    // Two lines of a long name need a little more than the 40 points the card gives them.
    const auto nameFrame = productNameLab->frame();
    const double nameHeight = productNameLab->sizeThatFits({nameFrame.width(), 1000}).height;
    // A name 34 points high still takes 40, while one of 51 takes 51 and moves the price from y 60
    // down to 71.
    productNameLab->setFrame({nameFrame.x(), nameFrame.y(), nameFrame.width(), std::max(40.0, nameHeight)});

    productPriceLab->setText("¥" + Money::leading(sku ? sku->price : std::nullopt).plainText());
    auto priceSize = productPriceLab->sizeThatFits({cardW, 20});
    productPriceLab->setFrame(
        {productNameLab->frame().x(), productNameLab->frame().maxY(), priceSize.width, priceSize.height});
    // A missing variant or missing points are shown as 0.
    const int64_t points = sku && sku->points ? fnd::longLongValue(*sku->points) : 0;
    productPointLab->setText("消费" + std::to_string(points) + "现金券");
    auto pointSize = productPointLab->sizeThatFits({cardW, 20});
    const auto price = productPriceLab->frame();
    // Starts 10 points after the price and reaches the card's right edge: a price ending at 140 on
    // a card 280 wide leaves x 150 and width 130.
    productPointLab->setFrame({price.maxX() + 10, price.y(), cardW - price.maxX() - 10, pointSize.height});

    stockLab->setText("库存:" + (sku && sku->stock ? *sku->stock : std::string()));
    stockLab->setFrame({20, productParamCell->frame().maxY(), cardW - 30, 17});
    // The content ends 25 points below the stock line and has to be set after it, since that line
    // moves with the height of the options.
    scrollView->setContentSize({cardW, stockLab->frame().maxY() + 25});
    scrollView->setContentInset({0, 0, kCardBarHeight, 0});

    // Only a SKU with stock left can go to the cart: a stock of "0" (or none) cannot be added.
    const bool inStock = sku && sku->stock && fnd::longLongValue(*sku->stock) > 0;
    addCartBtn->setEnabled(inStock);
    // A second guard besides the disabled button: addProductToShopCar sends nothing while this is
    // 0.
    quantity = inStock ? 1 : 0;
}

// Hiding takes effect at once, showing fades in. The card and the bar are siblings, so both need
// their alpha set.
void KXQrcodeResultViewController::setContentShow(bool show) {
    if (!show) {
        scrollView->setAlpha(0);
        bottom->setAlpha(0);
        return;
    }
    auto card = scrollView;
    auto bar = bottom;
    ui::View::animate(0.3, [card, bar] {
        card->setAlpha(1);
        bar->setAlpha(1);
    });
}

void KXQrcodeResultViewController::didSelectProductSKU(const std::shared_ptr<KXProductSKU>& sku) {
    if (!goodsDetail) return;
    // An empty choice is accepted too: the refresh then shows no stock figure and disables the
    // cart button.
    goodsDetail->currentsSUK = sku;
    updateViewWithProductDetail();
}

void KXQrcodeResultViewController::addProductToShopCar() {
    // sendBusy sets isLoading while a request runs, so a second tap does not add the product
    // twice.
    if (isLoading) return;
    auto sku = goodsDetail ? goodsDetail->currentsSUK : nullptr;
    if (!sku || !sku->productSKUId || sku->productSKUId->empty()) {
        ui::Hud::showToast("请选择商品型号");
        return;
    }
    // Out of stock ends silently here, unlike a missing variant, which gets a message.
    if (quantity < 1) return;
    addShopCarReq = KXMallAddShoppingCarReq::create();
    addShopCarReq->productSKUId = sku->productSKUId;
    addShopCarReq->quantity = quantity;
    sendBusy(
        addShopCarReq, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& r, const std::optional<fnd::Error>& error) {
            auto reply = r.as<KXMallAddOrdersResponse>();
            // Success needs all three: no error, a readable reply and a status of 200.
            updateAddShopCarResult(!error && reply && reply->status == 200, error);
        });
}

void KXQrcodeResultViewController::updateAddShopCarResult(bool success, const std::optional<fnd::Error>& error) {
    isLoading = false;
    // After a failure the card stays open with isLoading cleared, so the member can tap again.
    if (!success) {
        ui::AlertView::createWith("提示", error ? error->domain : std::string(), {}, std::string("确定"))->show();
        return;
    }
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setBool(kShoppingCarHasNew, true);
    defaults.synchronize();
    ui::AlertView::createWith("", "商品已成功加入购物车", {}, std::string("确定"))->show();
    dismissInView();
    // Reports the cart and not a dismissal, so the reader returns to the root screen instead of
    // starting the camera again.
    if (auto d = delegate.lock()) d->resultViewControllerDidAddCart();
}

void KXQrcodeResultViewController::detailAction() {
    dismissInView();
    // tellDismissed is left out on purpose: it would restart the camera just as the product page
    // is pushed over it.
    if (auto d = delegate.lock()) d->resultViewControllerDidCheckDetail(goodsId.value_or(""));
}

// Shared by a tap beside the card and by the back action registered in showInView.
void KXQrcodeResultViewController::tapAction() {
    dismissInView();
    tellDismissed();
}

void KXQrcodeResultViewController::tellDismissed() {
    if (auto d = delegate.lock()) d->resultViewControllerDidDismiss();
}

bool KXQrcodeResultViewController::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    // Refuses touches inside the card so that they do not close it. The bar lies within the same
    // rectangle and needs no test of its own: on a 320 by 568 screen a tap at (160, 350) stays
    // with the card, one at (160, 50) closes it.
    return !scrollView->frame().contains(touch.locationInView(view().get()));
}
