/*
 * Builds two centred decimal fields with a thin dash between them and places them by the width of
 * the content view. The constructor creates the views and then calls awakeFromNib() for borders
 * and corners, which needs both fields to exist; layoutSubviews() sets the frames on each layout
 * pass.
 */
#include "mall/product/KXProductFilterPriceCell.h"

KXProductFilterPriceCell::KXProductFilterPriceCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    auto field = [](const char* placeholder, const char* id) {
        auto f = ui::TextField::create();
        f->placeholder = placeholder;
        f->font = gfx::Font::system(14);
        f->textAlignment = gfx::TextAlignment::Center;
        f->keyboardType = ui::KeyboardType::DecimalPad;
        f->testId = id;
        return f;
    };
    minField = field("最低价", "filter.minPrice");
    maxField = field("最高价", "filter.maxPrice");
    dash_ = std::make_shared<ui::View>();
    dash_->setBackgroundColor(gfx::Color::whiteLevel(0.6));
    contentView()->addSubview(minField);
    contentView()->addSubview(dash_);
    contentView()->addSubview(maxField);
    awakeFromNib();
}

void KXProductFilterPriceCell::awakeFromNib() {
    for (auto& f : {minField, maxField}) {
        f->setBorder(0.5, gfx::Color::whiteLevel(0.8));
        f->setCornerRadius(1);
    }
    setClipsToBounds(true);
}

void KXProductFilterPriceCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto b = contentView()->bounds();
    // The 50 is two margins of 10 and a middle gap of 30. At a width of 320 each field is 135: the
    // fields span 10 to 145 and 175 to 310, with the dash from 153 to 167.
    double w = (b.width() - 50) / 2;
    minField->setFrame({10, 15, w, 30});
    dash_->setFrame({10 + w + 8, 30, 14, 1});
    maxField->setFrame({b.width() - 10 - w, 15, w, 30});
}
