/*
 * Draws one goods tile and refills it when its row is reused. The constructor sets up the views
 * and fonts, setItem puts in the content and asks for layout, and layoutSubviews stacks the parts
 * from top to bottom, with the price following the measured height of the name.
 */
#include "mall/channel/KXChannelMoreProductView.h"

#include <algorithm>
#include <cmath>

#include "HttpKit/Mall/KXMallChannelGoods.h"
#include "mall/channel/ChannelText.h"
#include "mall/home/HomeCellSupport.h"
#include "platform/ca/Layer.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<KXChannelMoreProductView> KXChannelMoreProductView::create(const gfx::Rect& frame) {
    return std::make_shared<KXChannelMoreProductView>(frame);
}

KXChannelMoreProductView::KXChannelMoreProductView(const gfx::Rect& frame) : ui::Control(frame) {
    setBackgroundColor(gfx::Color::white());
    layer()->setBorderWidth(0.25);
    layer()->setBorderColor(gfx::Color::whiteLevel(0.83));
    productImg = ui::ImageView::create(gfx::Rect{});
    productImg->setContentMode(ui::ContentMode::ScaleAspectFit);
    // Touches on the picture go to the tile itself, which is the control that reports the tap.
    productImg->userInteractionEnabled = false;
    addSubview(productImg);
    nameLab = ui::Label::create(gfx::Rect{});
    nameLab->setFont(gfx::Font::system(14));
    nameLab->setTextColor(gfx::Color::fromHex("555555"));
    nameLab->setBackgroundColor(gfx::Color::clear());
    nameLab->setNumberOfLines(2);
    addSubview(nameLab);
    priceLab = ui::Label::create(gfx::Rect{});
    priceLab->setFont(gfx::Font::system(13));
    priceLab->setBackgroundColor(gfx::Color::clear());
    addSubview(priceLab);
}

void KXChannelMoreProductView::layoutSubviews() {
    ui::Control::layoutSubviews();
    // Picture 12 from the top, 15 in from the sides, 1.24 times as high as wide; the name 8 below
    // it, 10 in from the sides; the price 3 below the name.
    const double w = bounds().width();
    // At a width of 160 the picture is 130 by 161.2 and the name starts at 181.2. The lower limit
    // keeps narrow tiles from getting negative sizes.
    const double pw = std::max(0.0, w - 30);
    productImg->setFrame({15, 12, pw, pw * 1.24});
    const double nameY = 12 + pw * 1.24 + 8;
    const double nameW = std::max(0.0, w - 20);
    // The name takes the height of its text (one or two lines), as its constraints let it.
    const double nameH = nameLab->sizeThatFits({nameW, 1e6}).height;
    nameLab->setFrame({10, nameY, nameW, nameH});
    priceLab->setFrame({10, nameY + nameH + 3, nameW, std::ceil(priceLab->font().lineHeight())});
}

void KXChannelMoreProductView::setItem(const std::shared_ptr<KXMallChannelGoods>& goods) {
    // Only the pointer is compared: goods changed in place and set again are not redrawn.
    if (goods == item) return;
    item = goods;
    // A new name may need one line instead of two, which moves the price.
    setNeedsLayout();
    nameLab->setText(goods ? goods->productName.value_or("") : std::string());
    // Without goods or without a price text the label is emptied, or a reused tile would show the
    // previous price.
    if (auto price = goods ? mallchannel::priceText(*goods, priceLab->font()) : std::nullopt)
        priceLab->setAttributedText(*price);
    else
        priceLab->setAttributedText(std::nullopt);
    if (goods && fnd::hasLength(goods->pictureUrl)) {
        mallhome::loadPicture(productImg, *goods->pictureUrl, mallhome::loadingImage());
    } else {
        // Stops a load begun for the previous goods before the picture is emptied.
        ui::ImageLoader::shared().cancel(productImg.get());
        productImg->setImage(gfx::Image());
    }
}
