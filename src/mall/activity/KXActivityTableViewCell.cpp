/*
 * Draws a row as two squares of 160 points, a picture and a panel with the name, in an order set
 * by evenIndex. The setters store their value and ask for a layout; layoutSubviews alone decides
 * the positions, so they may be called in either order.
 */
#include "mall/activity/KXActivityTableViewCell.h"

#include "HttpKit/Product/KXProductListSummary.h"
#include "mall/home/HomeCellSupport.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<KXActivityTableViewCell> KXActivityTableViewCell::create(const std::string& reuseIdentifier) {
    return std::make_shared<KXActivityTableViewCell>(reuseIdentifier);
}

KXActivityTableViewCell::KXActivityTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Subtitle, reuseIdentifier) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    imageView()->setClipsToBounds(true);
    textPanel = ui::ImageView::create(gfx::Rect{0, 0, 160, 160});
    textPanel->setImage(gfx::imageNamed("flower_text_bg"));
    contentView()->insertSubviewAt(textPanel, 0);
    textLabel()->setTextAlignment(gfx::TextAlignment::Center);
    textLabel()->setFont(gfx::Font::system(18));
    textLabel()->setTextColor(gfx::Color{0.951, 0.160, 0.243, 1});
}

void KXActivityTableViewCell::setEvenIndex(bool even) {
    // Reused cells often keep their side, and then no new layout is needed.
    if (evenIndex == even) return;
    evenIndex = even;
    setNeedsLayout();
}

void KXActivityTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // x is where the name panel starts, and the picture takes the other half. With evenIndex
    // false, x is 160 and the picture sits at 0; with true, the two change places.
    const double x = evenIndex ? 0 : 160;
    imageView()->setFrame({160 - x, 0, 160, 160});
    textPanel->setFrame({x, 0, 160, 160});
    // 70 points above and below the 20-point label centre it in the 160-point panel.
    textLabel()->setFrame({x, 70, 160, 20});
    // The panel is behind the name, never over it.
    contentView()->bringSubviewToFront(textLabel().get());
}

void KXActivityTableViewCell::setWithCategory(const std::shared_ptr<KXProductListSummary>& record) {
    // The same record bound again skips the picture load.
    if (record == category) return;
    category = record;
    if (!record) return;
    mallhome::loadPicture(imageView(), record->productPicUrl(), gfx::imageNamed("logo_loading"));
    textLabel()->setText(record->productName.value_or(""));
    setNeedsLayout();
}
