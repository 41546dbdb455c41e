/*
 * Loads one flower's details and builds the page from the reply, then leads on to the order form,
 * the photo browser or the description page. Loading the view sends the request, and the reply
 * goes through updateViewWithData, which either builds the page once or shows the empty-state view
 * with a reason. The quantity is not kept in a field: the minus and plus buttons rewrite the
 * label's text, and Buy reads it back from there.
 */
#include "flower/KXFlowerDetailViewController.h"

#include "flower/KXFlowerFillOrderViewController.h"
#include "flower/KXFolwerPicDetailCell.h"
#include "flower/KXFolwerShowPicDetailViewController.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"

KXFlowerDetailViewController::KXFlowerDetailViewController() { pageName = "PageKXFlowerDetailViewController"; }

KXFlowerDetailViewController::~KXFlowerDetailViewController() {
    // A detail request may still be under way when the page goes away; it is cancelled along with
    // the page.
    if (detailRequest) detailRequest->cancel();
}

void KXFlowerDetailViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXFlowerDetailViewController::viewDidLoad() {
    KXFolwerViewBaseController::viewDidLoad();
    nullView = KXNullView::create(view()->bounds());
    nullView->setHidden(true);
    view()->addSubview(nullView);
    // Comes last because the reply handler writes to nullView, which must exist by then.
    getFlowerDetail();
}

void KXFlowerDetailViewController::getFlowerDetail() {
    if (!detailRequest) detailRequest = KXFlowerDetailRequest::create();
    detailRequest->businessType = "04";
    detailRequest->productId = produceID;
    sendBusy(
        detailRequest, self(), [this](bool busy) { loading_ = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXFlowerDetailResponse>();
            // A reply of another type, or none, is passed on as a null info, which
            // updateViewWithData shows as a missing flower.
            updateViewWithData(reply ? reply->flowerDetailInfo : nullptr, error);
        });
}

void KXFlowerDetailViewController::updateViewWithData(const std::shared_ptr<KXFlowerDetailInfo>& info,
                                                      const std::optional<fnd::Error>& error) {
    // An error wins over data: the page is built only when there is an info and no error.
    // Otherwise the text tells a failed request from an answer without a flower.
    if (info && !error) {
        flowerDetailInfo = info;
        nullView->setHidden(true);
        buildPage();
        return;
    }
    nullView->setHidden(false);
    nullView->setDescInfo(error ? "获取鲜花详情失败，请稍后再试" : "暂无该鲜花详细信息");
}

void KXFlowerDetailViewController::buildPage() {
    // Builds the views once, so another reply cannot stack a second table and buy button on the
    // first. flowerDetailInfo must already be set, as updateViewWithData does just before the
    // call.
    if (built_) return;
    built_ = true;
    const auto& info = *flowerDetailInfo;
    double w = view()->bounds().width(), h = view()->bounds().height();
    // The height of the flower-language text decides where everything below it goes. The text,
    // font, wrap mode and width (w - 40) must stay the same as those of languageLabel, or the
    // label would be cut off or leave a gap.
    gfx::TextLayout measure("花语:\n" + info.flowerLanguage, gfx::Font::system(12));
    measure.setLineBreakMode(gfx::LineBreakMode::CharWrap);
    measure.setMaxWidth(w - 40);
    double t = measure.size().height;

    // The table stops 50 points above the foot of the view, which is the strip buyButton takes.
    tableView = ui::TableView::create(gfx::Rect{0, 0, w, h - 50}, ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(std::nullopt);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setDataSource(weakSelf<KXFlowerDetailViewController>());
    tableView->setDelegate(weakSelf<KXFlowerDetailViewController>());
    tableView->testId = "flower.detail";

    // The fixed part above the language text ends at 250 and the quantity row below it takes 50
    // more. With t = 30 the text runs from 250 to 280, a line stands at 284, the quantity row
    // starts at 285, the last line is at 334 and the header ends at 335.
    auto header = ui::View::create(gfx::Rect{0, 0, w, t + 305});
    header->setClipsToBounds(true);
    // The picture starts 60 points above the header and ends at -60 + 245 = 185, where the pink
    // band begins. The header clips its children, so the top 60 points stay hidden.
    headImage = ui::ImageView::create(gfx::Rect{0, -60, w, 245});
    headImage->contentMode = ui::ContentMode::ScaleAspectFill;
    headImage->setClipsToBounds(true);
    headImage->userInteractionEnabled = true;
    headImage->testId = "flower.headImage";
    if (!info.midImgList.empty())
        ui::ImageLoader::shared().setImage(headImage, info.flowerPicUrl, gfx::imageNamed("loading"));
    auto tap =
        ui::TapGestureRecognizer::create([weak = weakSelf<KXFlowerDetailViewController>()](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->ClickEventOnImage();
        });
    headImage->addGestureRecognizer(tap);
    header->addSubview(headImage);
    auto band = ui::ImageView::create(gfx::imageNamed("pink_background").stretchable(2, 2));
    band->setFrame({0, 185, w, 4});
    header->addSubview(band);
    auto label = [&](gfx::Rect frame, const gfx::Font& font, gfx::Color color, const std::string& text) {
        auto l = ui::Label::create(frame);
        l->setFont(font);
        l->setTextColor(color);
        l->setBackgroundColor(std::nullopt);
        l->setText(text);
        header->addSubview(l);
        return l;
    };
    const auto grey = gfx::Color::rgb255(116, 114, 114);
    label({20, 195, 70, 20}, gfx::Font::system(14), grey, "网络指导价");
    marketPriceLabel = label({90, 195, 180, 20}, gfx::Font::system(15), grey, "¥" + info.marketAmount().text());
    label({20, 220, 50, 20}, gfx::Font::system(15), grey, "优惠价");
    priceLabel = label({70, 220, 140, 20}, gfx::Font::boldSystem(18), gfx::Color::rgb255(202, 21, 21),
                       "¥" + info.priceAmount().text());
    std::string coupons = "赠送" + std::to_string(info.pointCount()) + "现金券";
    // The red background follows the text: 8 points more than its measured width, which centring
    // splits into 4 on either side.
    double couponWidth = gfx::measureText(coupons, gfx::Font::system(12)).width + 8;
    couponLabel = label({220, 220, couponWidth, 16}, gfx::Font::system(12), gfx::Color::white(), coupons);
    couponLabel->setTextAlignment(gfx::TextAlignment::Center);
    couponLabel->setBackgroundColor(gfx::Color::rgb255(199, 24, 17));
    auto line = [&](double y) {
        auto l = ui::ImageView::create(gfx::imageNamed("line_cell_bottom").stretchable(2, 0));
        l->setFrame({0, y, w, 1});
        header->addSubview(l);
    };
    line(245);
    const auto dark = gfx::Color::rgb255(115, 115, 115);
    languageLabel = label({20, 250, w - 40, t}, gfx::Font::system(12), dark, "花语:\n" + info.flowerLanguage);
    languageLabel->setNumberOfLines(0);
    languageLabel->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    line(t + 254);
    label({20, t + 255, 60, 50}, gfx::Font::system(13), dark, "购买数量");
    // Minus and plus differ only in position, images, id and the member function they call. The
    // handler holds the page weakly, so a button inside the page does not keep the page alive.
    // Across the row, minus ends at 110, the number box runs from 112 to 172 and plus starts at
    // 174.
    auto stepButton = [&](double x, const char* normal, const char* press, const char* id,
                          void (KXFlowerDetailViewController::*action)()) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({x, t + 265, 30, 30});
        b->setBackgroundImageForState(gfx::imageNamed(normal), ui::ControlStateBit::Normal);
        b->setBackgroundImageForState(gfx::imageNamed(press), ui::ControlStateBit::Highlighted);
        b->testId = id;
        b->addTarget(
            weakSelf<KXFlowerDetailViewController>(),
            [weak = weakSelf<KXFlowerDetailViewController>(), action](ui::Control&) {
                if (auto self = weak.lock()) ((*self).*action)();
            },
            ui::ControlEvent::TouchUpInside);
        header->addSubview(b);
    };
    stepButton(80, "store_buttom_buy_cut_normal", "store_buttom_buy_cut_press", "flower.minus",
               &KXFlowerDetailViewController::Del);
    auto box = ui::ImageView::create(gfx::imageNamed("store_buttom_delete"));
    box->setFrame({112, t + 265, 60, 30});
    header->addSubview(box);
    quantityLabel = label({112, t + 265, 60, 30}, gfx::Font::system(15), gfx::Color::darkGray(), "1");
    quantityLabel->setTextAlignment(gfx::TextAlignment::Center);
    quantityLabel->testId = "flower.quantity";
    stepButton(174, "store_buttom_buy_add_normal", "store_buttom_buy_add_press", "flower.plus",
               &KXFlowerDetailViewController::Add);
    line(t + 304);
    tableView->setTableHeaderView(header);
    view()->addSubview(tableView);

    buyButton = ui::Button::createWithType(ui::ButtonType::Custom);
    buyButton->setFrame({0, h - 50, w, 50});
    buyButton->setBackgroundImageForState(gfx::imageNamed("pink_background").stretchable(2, 2),
                                          ui::ControlStateBit::Normal);
    buyButton->setTitleForState(std::string("立即购买"), ui::ControlStateBit::Normal);
    buyButton->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    buyButton->titleLabel()->setFont(gfx::Font::boldSystem(22));
    buyButton->testId = "flower.buy";
    buyButton->addTarget(
        weakSelf<KXFlowerDetailViewController>(),
        [weak = weakSelf<KXFlowerDetailViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->Buy();
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(buyButton);
}

void KXFlowerDetailViewController::setQuantity(int64_t quantity) {
    if (quantityLabel) quantityLabel->setText(std::to_string(quantity));
}

int64_t KXFlowerDetailViewController::quantity() const {
    // Parses the number back out of the label. Before the page is built there is no label and the
    // answer is 1, the same value the label starts with.
    return quantityLabel ? fnd::longLongValue(quantityLabel->text()) : 1;
}

void KXFlowerDetailViewController::Del() {
    // The quantity stops at 1: from 2 it goes to 1, and a further tap changes nothing.
    if (quantity() > 1) setQuantity(quantity() - 1);
}

void KXFlowerDetailViewController::Add() { setQuantity(quantity() + 1); }

void KXFlowerDetailViewController::Buy() {
    auto form = KXFlowerFillOrderViewController::create();
    // The form gets the flower and the quantity before it is pushed, because its rows and its
    // order are made from them. The buy button exists only once the page is built, so
    // flowerDetailInfo is set here.
    form->flowerDetailInfo = flowerDetailInfo;
    form->buyTotal = quantity();
    if (auto nav = navigationController()) nav->pushViewController(form, true);
}

void KXFlowerDetailViewController::ClickEventOnImage() {
    // The browser asks this page for its pictures through the PhotoBrowserSource methods, and the
    // page is handed over as a weak reference.
    auto browser = PhotoBrowser::createViewer(weakSelf<KXFlowerDetailViewController>(), 0);
    if (auto nav = navigationController()) nav->pushViewController(browser, true);
}

BrowserPhoto KXFlowerDetailViewController::photoBrowserPhotoAtIndex(PhotoBrowser&, size_t index) {
    BrowserPhoto photo;
    // There is one picture, and its address is headImgUrl rather than the flowerPicUrl of the
    // reply. Another index, or a missing address, gives a photo with an empty url.
    if (index == 0) photo.url = headImgUrl.value_or("");
    return photo;
}

std::shared_ptr<ui::TableViewCell> KXFlowerDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath&) {
    auto cell = std::dynamic_pointer_cast<KXFolwerPicDetailCell>(
        table.dequeueReusableCell(KXFolwerPicDetailCell::kReuseIdentifier));
    if (!cell) cell = KXFolwerPicDetailCell::create();
    cell->setSeparatorLeftInset(0);
    cell->icon->setImage(gfx::imageNamed("store_img_image_2"));
    cell->caption->setText("图文详情");
    return cell;
}

void KXFlowerDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (!flowerDetailInfo) return;
    auto page = KXFolwerShowPicDetailViewController::create();
    page->Mytitle = flowerDetailInfo->productName.value_or("");
    // The description arrives form-encoded, so plus signs become spaces before the percent codes
    // are decoded. "a+b%2Bc" becomes "a b%2Bc" and then "a b+c"; in the other order the real plus
    // would be lost as well. If decoding fails, the text with only its plus signs replaced is
    // shown.
    std::string text = fnd::replaceAll(flowerDetailInfo->flowerDescription, "+", " ");
    page->htmlString = fnd::url::percentDecode(text).value_or(text);
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}
