/*
 * Styles both labels of a Value1 table row once, in the constructor, so a reused cell keeps its
 * look and needs only new texts.
 */
#include "mall/home/KXMallMailTileAdsCell.h"

#include "platform/ui/Label.h"

KXMallMailTileAdsCell::KXMallMailTileAdsCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Value1, reuseIdentifier) {
    for (const auto& label : {textLabel(), detailTextLabel()}) {
        label->setFont(gfx::Font::system(16));
        label->setTextColor(gfx::Color::whiteLevel(0.2));
        label->setBackgroundColor(gfx::Color::clear());
    }
    detailTextLabel()->setTextAlignment(gfx::TextAlignment::Right);
}
