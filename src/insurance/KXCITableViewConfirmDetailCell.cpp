#include "insurance/KXCITableViewConfirmDetailCell.h"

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
    textLabel()->setFrame({8, 0, 200, h});
    detailTextLabel()->setFrame({210, 0, w > 218 ? w - 218 : 0, h});
}
