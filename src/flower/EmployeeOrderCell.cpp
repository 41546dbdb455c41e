/*
 * Gives order rows an amount and a status label and places them again on each layout pass. Further
 * text lines come from addLine, which styles and attaches a label but sets no frame, so whoever
 * adds one must place it.
 */
#include "flower/EmployeeOrderCell.h"

#include "kit/MainScreen.h"
#include "platform/ui/Label.h"

namespace {
const gfx::Color kStatusRed = gfx::Color::rgb255(226, 60, 60);
}

EmployeeOrderCell::EmployeeOrderCell(double statusWidth, const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier), statusWidth_(statusWidth) {
    // addLine applies the common style first, so the differing fonts and colours have to be set
    // after it.
    priceLabel = addLine();
    priceLabel->setFont(gfx::Font::boldSystem(16));
    priceLabel->setTextColor(kStatusRed);
    statusLabel = addLine();
    statusLabel->setFont(gfx::Font::system(14));
    statusLabel->setTextColor(gfx::Color::white());
    statusLabel->setTextAlignment(gfx::TextAlignment::Center);
    statusLabel->setBackgroundColor(kStatusRed);
    statusLabel->setHidden(true);
}

void EmployeeOrderCell::configureLabel(ui::Label& label) {
    label.setFont(gfx::Font::system(16));
    label.setTextColor(gfx::Color::whiteLevel(0.2));
    label.setBackgroundColor(std::nullopt);
    label.setTextAlignment(gfx::TextAlignment::Left);
}

std::shared_ptr<ui::Label> EmployeeOrderCell::addLine() {
    auto label = ui::Label::create();
    configureLabel(*label);
    contentView()->addSubview(label);
    return label;
}

void EmployeeOrderCell::setStatus(const std::string& text) {
    statusLabel->setText(text);
    statusLabel->setHidden(text.empty());
}

double EmployeeOrderCell::lineWidth() { return MainScreen::bounds().width() - 40; }

void EmployeeOrderCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    // priceTop is read at layout time, so a subclass can still change it after this constructor
    // has run.
    priceLabel->setFrame({20, priceTop, 200, 15});
    // In a row of 320 by 112 with a status width of 60, the box sits at x 252, y 87.
    statusLabel->setFrame({bounds().width() - 8 - statusWidth_, bounds().height() - 5 - 20, statusWidth_, 20});
}

void EmployeeOrderCell::setSelected(bool selected, bool animated) {
    KXBaseLineCell::setSelected(selected, animated);
    // Set after the base call, so the white text keeps its red ground whatever that call does to
    // backgrounds.
    statusLabel->setBackgroundColor(kStatusRed);
}

void EmployeeOrderCell::setHighlighted(bool highlighted, bool animated) {
    KXBaseLineCell::setHighlighted(highlighted, animated);
    statusLabel->setBackgroundColor(kStatusRed);
}
