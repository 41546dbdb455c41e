/*
 * Builds a row of two labels, recycles it through the table's reuse queue and fills it from a
 * title and a value. The labels start with empty frames, and layoutSubviews sizes them from the
 * title's text. For that reason show() asks for a new layout after changing the texts.
 */
#include "local/billiards/KXBuyDrinksTableViewCell.h"

#include <algorithm>

KXBuyDrinksTableViewCell::KXBuyDrinksTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    left = ui::Label::create(gfx::Rect{});
    left->setFont(gfx::Font::system(14));
    right = ui::Label::create(gfx::Rect{});
    right->setFont(gfx::Font::system(14));
    right->setTextAlignment(gfx::TextAlignment::Right);
    contentView()->addSubview(left);
    contentView()->addSubview(right);
}

std::shared_ptr<KXBuyDrinksTableViewCell> KXBuyDrinksTableViewCell::initBuyDrinksTableView(ui::TableView& tableView) {
    // The cast gives null both for an empty queue and for a cell of another type, and either case
    // leads to a new cell.
    auto cell = std::dynamic_pointer_cast<KXBuyDrinksTableViewCell>(tableView.dequeueReusableCell(kReuseId));
    return cell ? cell : create();
}

void KXBuyDrinksTableViewCell::setBillCity(const std::shared_ptr<KXBilliardsCity>& item) {
    if (!item || billCity) return;
    billCity = item;
    left->setText(item->orderNumLabel.value_or(""));
    right->setText(item->orderNum.value_or(""));
}

void KXBuyDrinksTableViewCell::show(const std::string& title, const std::string& value, const gfx::Color& color) {
    left->setText(title);
    right->setText(value);
    left->setTextColor(color);
    right->setTextColor(color);
    // The split between the columns depends on the title's width, so a reused row with a new title
    // has to be measured again.
    setNeedsLayout();
}

void KXBuyDrinksTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = contentView()->bounds();
    // The title takes what it needs; the value the rest, right-aligned.
    const double titleW = std::min(b.width() * 0.6, left->sizeThatFits({b.width(), b.height()}).width);
    // The title is capped at 60% of the width. In a 320-point row a 100-point title spans 15 to
    // 115, and the value starts at 123 with a width of 182, ending at 305, 15 points from the
    // edge.
    left->setFrame({15, 0, titleW, b.height()});
    right->setFrame({15 + titleW + 8, 0, b.width() - 30 - titleW - 8, b.height()});
}
