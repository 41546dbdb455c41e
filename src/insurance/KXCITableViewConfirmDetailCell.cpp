#include "insurance/KXCITableViewConfirmDetailCell.h"

#include <algorithm>

#include "platform/ui/Label.h"

KXCITableViewConfirmDetailCell::KXCITableViewConfirmDetailCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Subtitle, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    textLabel()->setFont(gfx::Font::system(14));
    textLabel()->setNumberOfLines(0);
    detailTextLabel()->setFont(gfx::Font::system(14));
    detailTextLabel()->setTextAlignment(gfx::TextAlignment::Right);
}

void KXCITableViewConfirmDetailCell::show(const std::string& caption, const std::string& value) {
    textLabel()->setText(caption);
    detailTextLabel()->setText(value);
    setNeedsLayout();
}

void KXCITableViewConfirmDetailCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = bounds().width(), h = bounds().height();
    // The caption takes what it needs (at most 200 pt); the value has the rest of the row, so a long
    // frame number or model name is shown whole.
    double caption = std::min(200.0, textLabel()->sizeThatFits({200, h}).width);
    textLabel()->setFrame({8, 0, caption, h});
    double x = 8 + caption + 8;
    detailTextLabel()->setFrame({x, 0, w - 8 > x ? w - 8 - x : 0, h});
}
