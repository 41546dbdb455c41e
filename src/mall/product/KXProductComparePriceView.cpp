/*
 * Shows a product's offers in a table over a dimmed screen, with two purchase buttons along the
 * bottom. instanceView builds the panel and wires it, setData fills the table, and show attaches
 * it to the key window and fades it in. Selecting a row opens that offer's web address, while the
 * purchase buttons close the panel and hand over to the delegate. The table callbacks all read
 * data_, so row numbers are checked against its current array before use.
 */
#include "mall/product/KXProductComparePriceView.h"

#include "mall/product/PopupFade.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "mall/product/KXComparePriceCell.h"
#include "mall/product/KXComparePriceNullView.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {
constexpr const char* kCompareCellId = "ComparePriceCell";
}

KXProductComparePriceView::KXProductComparePriceView() : ui::View(MainScreen::bounds()) {
    testId = "comparePrice";
    const double s = MainScreen::factor();
    const double W = bounds().width(), H = bounds().height();
    alphaView = ui::View::create(bounds());
    alphaView->setBackgroundColor(gfx::Color::whiteLevel(0, 0.5));
    addSubview(alphaView);
    // On a 320 by 568 screen with a factor of 1 the white panel spans y 328 to 518 and the bottom
    // buttons start at 524, which leaves a 6-point strip of dimmed background between them.
    baseView = ui::View::create(gfx::Rect{5 * s, H - 240 * s, 310 * s, 190 * s});
    baseView->setBackgroundColor(gfx::Color::white());
    addSubview(baseView);
    comparePrice = ui::Label::create(gfx::Rect{10 * s, 10 * s, 80 * s, 30 * s});
    comparePrice->setText("我要比价");
    comparePrice->setFont(gfx::Font::system(15));
    baseView->addSubview(comparePrice);
    closeBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    closeBtn->setFrame({270 * s, 5 * s, 40 * s, 40 * s});
    closeBtn->setImageForState(kitImage("sheng_close"), ui::ControlStateBit::Normal);
    closeBtn->testId = "comparePrice.close";
    baseView->addSubview(closeBtn);
    tableView = ui::TableView::create(gfx::Rect{0, 50 * s, 310 * s, 135 * s});
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->rowHeight = 70 * s;
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->registerCell(kCompareCellId, [] { return KXComparePriceCell::create(kCompareCellId); });
    baseView->addSubview(tableView);
    // The line lies on the table's top edge and is added after the table, so it is drawn above the
    // rows that scroll beneath it.
    auto line = ui::View::create(gfx::Rect{0, 50 * s, 310 * s, 1});
    line->setBackgroundColor(gfx::Color::whiteLevel(0.93));
    baseView->addSubview(line);
    nullView = std::make_shared<KXComparePriceNullView>(gfx::Rect{0, 0, 310 * s, 135 * s});
    nullView->setHidden(true);
    tableView->addSubview(nullView);

    // These buttons are children of the whole view and not of baseView, so they are placed in
    // screen-high coordinates and tapAction has to test them separately. Each is half the width:
    // one starts at 0, the other at W / 2.
    auto bottom = [&](const char* title, double x, gfx::Color bg, const char* id) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({x, H - 44 * s, W / 2, 44 * s});
        b->setTitleForState(title, ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
        b->setBackgroundColor(bg);
        b->setFont(gfx::Font::system(15));
        b->testId = id;
        addSubview(b);
        return b;
    };
    buyNowBtn = bottom("立即购买", W / 2, gfx::Color::rgb255(216, 42, 46), "comparePrice.buy");
    addCartBtn = bottom("加入购物车", 0, gfx::Color::rgb255(235, 155, 40), "comparePrice.cart");
}

std::shared_ptr<KXProductComparePriceView> KXProductComparePriceView::instanceView() {
    // Wiring needs shared and weak pointers to the view, which do not exist until make_shared has
    // returned, so it cannot be done in the constructor. A panel made without connect() would have
    // no data source and no button actions.
    auto v = std::make_shared<KXProductComparePriceView>();
    v->connect();
    return v;
}

void KXProductComparePriceView::connect() {
    auto weak = weakSelf<KXProductComparePriceView>();
    tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self<KXProductComparePriceView>()));
    tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self<KXProductComparePriceView>()));
    closeBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->closeView();
    });
    buyNowBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->buyNowEvent();
    });
    addCartBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->addToShoppingCarEvent();
    });
    auto tap = ui::TapGestureRecognizer::create();
    tap->addAction([weak](ui::GestureRecognizer& g) {
        // The point is taken in this view's own coordinates, the same space as the frames of
        // baseView and the bottom buttons that tapAction compares it with.
        if (auto s = weak.lock()) s->tapAction(g.locationInView(s.get()));
    });
    addGestureRecognizer(tap);
}

void KXProductComparePriceView::setData(const std::shared_ptr<KXComparePriceModel>& model) {
    data_ = model;
    if (!model || model->productSKUWebPriceArray.empty()) nullView->setHidden(false);
    tableView->reloadData();
}

void KXProductComparePriceView::show() {
    // A panel that is already attached is not added or registered a second time; calling show()
    // again only replays the fade from transparent to opaque.
    if (!superview()) {
        setFrame(MainScreen::bounds());
        if (auto w = MainScreen::keyWindow()) w->addSubview(self<View>());
        ui::addOverlayToShownScreen(self<View>(), [weak = weakSelf<KXProductComparePriceView>()] {
            if (auto s = weak.lock()) s->dismiss();
        });
    }
    setAlpha(0);
    auto weak = weakSelf<KXProductComparePriceView>();
    ui::View::animate(0.3, [weak] {
        if (auto s = weak.lock()) s->setAlpha(1);
    });
}

// The close button, a tap outside, the overlay callback and both purchase buttons come through
// here, so work needed on closing belongs in this one place.
void KXProductComparePriceView::dismiss() { fadeOutAndRemove(self<KXProductComparePriceView>()); }

void KXProductComparePriceView::tapAction(gfx::Point p) {
    // With the white panel at x 5 to 315 and y 328 to 518, a tap at (160, 400) is ignored, while
    // one at (160, 521), in the strip above the buttons, closes the view.
    if (baseView->frame().contains(p)) return;
    // The bottom buttons take their own taps.
    if (buyNowBtn->frame().contains(p) || addCartBtn->frame().contains(p)) return;
    dismiss();
}

void KXProductComparePriceView::buyNowEvent() {
    auto d = delegate.lock();
    // The delegate's methods are optional with empty bodies, so it is asked first: without a
    // delegate that answers, the panel stays open instead of closing with nothing to follow. The
    // local shared pointer keeps the delegate alive from this check through closeView() to the
    // call. addToShoppingCarEvent keeps the same order.
    if (!d || !d->answersBuyNow()) return;
    closeView();
    d->buyNow();
}

void KXProductComparePriceView::addToShoppingCarEvent() {
    auto d = delegate.lock();
    if (!d || !d->answersAddToShoppingCar()) return;
    closeView();
    d->addToShoppingCar();
}

int KXProductComparePriceView::numberOfRowsInSection(ui::TableView&, int) {
    // No model counts as an empty list, so the table can be loaded before any data is set.
    return data_ ? static_cast<int>(data_->productSKUWebPriceArray.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> KXProductComparePriceView::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& ip) {
    auto cell = std::static_pointer_cast<KXComparePriceCell>(table.dequeueReusableCell(kCompareCellId));
    const auto row = static_cast<size_t>(ip.row);
    if (data_ && row < data_->productSKUWebPriceArray.size()) cell->setData(data_->productSKUWebPriceArray[row]);
    return cell;
}

void KXProductComparePriceView::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath& ip) {
    // With three offers, rows 0 and 1 get a separator inset of 16 and row 2, where 2 + 1 equals
    // the size, gets a full-width one. The inset is set in both cases because a reused cell may
    // have been in another position before.
    const bool last = data_ && static_cast<size_t>(ip.row) + 1 == data_->productSKUWebPriceArray.size();
    if (auto* line = dynamic_cast<KXBaseLineCell*>(&cell)) line->setSeparatorLeftInset(last ? 0 : 16);
}

bool KXProductComparePriceView::opensOffer(const std::string& address) {
    auto url = fnd::Url::parse(address);
    if (!url) return false;
    // Schemes are case-insensitive, so an address starting with HTTPS is accepted like one in
    // lower case. An address that does not parse has already been refused.
    const std::string scheme = fnd::toLower(url->scheme);
    return scheme == "http" || scheme == "https";
}

void KXProductComparePriceView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // Deselecting comes before the checks, so the row does not stay highlighted when its offer
    // cannot be opened.
    table.deselectRowAtIndexPath(ip, true);
    const auto row = static_cast<size_t>(ip.row);
    if (!data_ || row >= data_->productSKUWebPriceArray.size()) return;
    // The address is escaped once, and that same string is both checked and opened, so the check
    // applies to exactly what the browser receives. A missing address becomes empty text.
    const std::string address = fnd::url::escapeForUrl(data_->productSKUWebPriceArray[row]->compareUrl.value_or(""));
    // An offer address from the server opens only in the browser: no other app's scheme.
    if (!opensOffer(address)) return;
    ui::Application::shared().openURL(address);
}
