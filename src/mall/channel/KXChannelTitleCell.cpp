#include "mall/channel/KXChannelTitleCell.h"

#include "platform/ui/Label.h"

void KXChannelTitleCell::layoutSubviews() {
    // Setting the inset asks for another layout: setting it again on every layout would lay the cell
    // out on every turn of the run loop.
    if (separatorLeftInset() != 0) setSeparatorLeftInset(0);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    KXBaseLineCell::layoutSubviews();
    auto b = bounds();
    textLabel()->setFrame({12, 0, b.width() - 12, b.height()});
    textLabel()->setFont(gfx::Font::system(14));
}
