#pragma once
#include <memory>

#include "kit/loading/KXBaseLineCell.h"

// A board's title row: its text 12 points from the left in the 14-point system font.
class KXChannelTitleCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXChannelTitleCell> create(const std::string& reuseIdentifier = "titleCell") {
        return std::make_shared<KXChannelTitleCell>(reuseIdentifier);
    }
    explicit KXChannelTitleCell(const std::string& reuseIdentifier)
        : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {}
    void layoutSubviews() override;
};
