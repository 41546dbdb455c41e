/*
 * Lays out a product tile with a square picture, name, price and coupon text, and fills it from
 * either of two product types. Positions come from the frame given to the constructor, so the tile
 * has to be created at its final size. setData keeps the object and copies its texts into the
 * labels; draw adds the dashed rule between the name and the bottom line.
 */
#include "mall/product/KXMallMainProductView.h"

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "HttpKit/Product/KXProductListSummary.h"
#include "mall/product/ProductTexts.h"
#include "platform/ca/Layer.h"
#include "platform/ca/ShapeLayer.h"
#include "platform/gfx/Context.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallMainProductView::KXMallMainProductView(const gfx::Rect& frame) : ui::Control(frame) {
    const double w = frame.width(), h = frame.height();
    setBackgroundColor(gfx::Color::white());
    setCornerRadius(3);
    setBorder(0.25, gfx::Color::whiteLevel(0.8));
    imageView = ui::ImageView::create(gfx::Rect{0, 0, w, w});
    imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageView->setClipsToBounds(true);
    // Only the two top corners are round.
    auto mask = ca::ShapeLayer::create();
    mask->setFrame(gfx::Rect{0, 0, w, w});
    gfx::Path path;
    path.addRoundedRect(gfx::Rect{0, 0, w, w}, gfx::CornerRadii{3, 3, 0, 0});
    mask->path = path;
    // The mask lies in the picture's own coordinates and has its full size. Its radius of 3
    // matches the tile's corners, which the square picture would otherwise cover.
    imageView->layer()->mask = mask;
    // Touches on the picture have to reach the control itself, which is what reports the tap.
    imageView->userInteractionEnabled = false;
    addSubview(imageView);
    // In a tile of 148 by 220 the picture ends at 148, the name takes 156 to 186, the dashed rule
    // lies at 190 and the bottom labels take 196 to 216.
    nameLabel = ui::Label::create(gfx::Rect{10, w + 8, w - 16, 30});
    nameLabel->setFont(gfx::Font::system(14));
    nameLabel->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    nameLabel->setNumberOfLines(2);
    nameLabel->setTextColor(gfx::Color::whiteLevel(0.2));
    nameLabel->setBackgroundColor(gfx::Color::clear());
    addSubview(nameLabel);
    priceLabel = ui::Label::create(gfx::Rect{10, h - 24, 0.5 * w - 20, 20});
    priceLabel->setFont(gfx::Font::system(14));
    priceLabel->setTextColor(gfx::Color::black());
    addSubview(priceLabel);
    // Starts where the price label ends: at width 148 the price spans 10 to 64 and this one 64 to
    // 144.
    pointLabel = ui::Label::create(gfx::Rect{0.5 * w - 10, h - 24, 0.5 * w + 6, 20});
    pointLabel->setFont(gfx::Font::system(11));
    pointLabel->setTextAlignment(gfx::TextAlignment::Right);
    pointLabel->setTextColor(gfx::Color{1.0, 0.604, 0.307, 1});
    addSubview(pointLabel);
}

void KXMallMainProductView::setData(const std::shared_ptr<fnd::Object>& data) {
    // The same object is not read again, so a change made inside it does not reach the labels.
    if (data == data_) return;
    data_ = data;
    if (auto item = std::dynamic_pointer_cast<KXMallHomeItem>(data)) {
        ui::ImageLoader::shared().setImage(imageView, item->pictureUrl.value_or(""));
        nameLabel->setText(item->name.value_or(""));
        // A home item carries its points as text; a missing value goes in as an empty string.
        pointLabel->setText("消费" + std::to_string(fnd::intValue(item->points.value_or(""))) + "现金券");
        // Rounded like every other tile, from the exact amount.
        priceLabel->setText(wholeYuanText(moneyOfText(item->price)));
    } else if (auto entry = std::dynamic_pointer_cast<KXProductListSummary>(data)) {
        // A list entry holds points and price as values, so neither needs the conversion from text
        // used for a home item.
        ui::ImageLoader::shared().setImage(imageView, entry->productPicUrl());
        nameLabel->setText(entry->productName.value_or(""));
        pointLabel->setText("消费" + std::to_string(entry->points) + "现金券");
        priceLabel->setText(wholeYuanText(entry->price));
    }
}

void KXMallMainProductView::draw(gfx::Context& ctx, const gfx::Rect& rect) {
    ui::Control::draw(ctx, rect);
    const double w = bounds().width(), h = bounds().height();
    // Saving and restoring keeps the dash pattern, colour and line width from leaking into later
    // drawing.
    ctx.save();
    ctx.setStrokeColor(gfx::Color::gray());
    ctx.setLineWidth(0.25);
    ctx.setLineDash({2, 1});
    ctx.beginPath();
    // The height of 30 above the bottom leaves 6 points over the labels, which start at h - 24.
    ctx.moveTo({8, h - 30});
    ctx.lineTo({w - 8, h - 30});
    ctx.stroke();
    ctx.restore();
}
