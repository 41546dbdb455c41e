/*
 * Builds a drop-down row and recolours it as it is selected or released. create() adds the count
 * label and applies the unselected look; from then on setSelected() passes each change to
 * applyLook().
 */
#include "shops/KXMerchantCategoryCell.h"

#include "platform/ui/Label.h"

namespace {
const gfx::Color kRowText = gfx::Color::fromHex("666666");
}

KXMerchantCategoryCell::KXMerchantCategoryCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

std::shared_ptr<KXMerchantCategoryCell> KXMerchantCategoryCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXMerchantCategoryCell>(std::move(reuseIdentifier));
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    cell->textLabel()->setFont(gfx::Font::system(13));
    cell->textLabel()->setTextColor(kRowText);
    cell->merchantCountLabel = ui::Label::create();
    cell->merchantCountLabel->setFont(gfx::Font::system(13));
    cell->merchantCountLabel->setTextColor(kRowText);
    cell->contentView()->addSubview(cell->merchantCountLabel);
    // Gives a new row its white background before any selection call arrives.
    cell->applyLook(false);
    return cell;
}

// Sets text and background together for both states, so a reused row keeps nothing of its earlier
// look.
void KXMerchantCategoryCell::applyLook(bool selected) {
    textLabel()->setTextColor(selected ? gfx::Color::rgb255(170, 40, 45) : kRowText);
    contentView()->setBackgroundColor(selected ? gfx::Color::rgb255(242, 242, 242) : gfx::Color::white());
}

void KXMerchantCategoryCell::setSelected(bool selected, bool animated) {
    // The standard selection drawing stays off (no selection style): these colours are the whole look.
    ui::TableViewCell::setSelected(selected, animated);
    applyLook(selected);
}

void KXMerchantCategoryCell::layoutSubviews() {
    // The base layout comes first, so that the frames set here have the last word. The name ends
    // at 145, five points before the count.
    ui::TableViewCell::layoutSubviews();
    double h = bounds().height();
    textLabel()->setFrame({10, 0, 135, h});
    if (merchantCountLabel) merchantCountLabel->setFrame({150, 0, 20, h});
}
