/*
 * Shows one trace line of a parcel, with its text above and its time below at the right. The
 * setters skip unchanged values, and the layout takes the text height from the item, so a new item
 * also asks for a new layout.
 */
#include "mall/order/KXMallLogisticsTrackCell.h"

#include "platform/ui/Label.h"

namespace {
const gfx::Color kTrackGreen = gfx::Color::rgb255(37, 163, 79);
const gfx::Color kTrackGrey = gfx::Color::whiteLevel(0.2);
}  // namespace

KXMallLogisticsTrackCell::KXMallLogisticsTrackCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Value1, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    textLabel()->setFont(gfx::Font::system(14));
    textLabel()->setNumberOfLines(2);
    textLabel()->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    detailTextLabel()->setFont(gfx::Font::system(14));
    detailTextLabel()->setTextAlignment(gfx::TextAlignment::Right);
    // Needed here because setIsLastInfo(false) on a new cell returns early and would leave the
    // colours unset.
    applyColors();
}

void KXMallLogisticsTrackCell::setTrackInfo(const std::shared_ptr<KXMallExpressItem>& item) {
    // Compares pointers, so an item changed in place is not shown again.
    if (item == trackInfo) return;
    trackInfo = item;
    textLabel()->setText(item ? item->context.value_or("") : "");
    detailTextLabel()->setText(item ? item->time.value_or("") : "");
    setNeedsLayout();
}

void KXMallLogisticsTrackCell::setIsLastInfo(bool last) {
    if (last == isLastInfo) return;
    isLastInfo = last;
    applyColors();
    setNeedsLayout();
}

void KXMallLogisticsTrackCell::applyColors() {
    textLabel()->setTextColor(isLastInfo ? kTrackGreen : kTrackGrey);
    detailTextLabel()->setTextColor(isLastInfo ? kTrackGreen : kTrackGrey);
}

void KXMallLogisticsTrackCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    const double w = bounds().width();
    const double h = trackInfo ? trackInfo->contentHeight() : 0;
    textLabel()->setFrame({30, 8, w - 40, h + 2});
    // With a content height of 34 the text runs from 8 to 44, and the time starts exactly there.
    detailTextLabel()->setFrame({w - 150, h + 10, 140, 16});
}
