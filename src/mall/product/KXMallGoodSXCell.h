#pragma once
#include <memory>

#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// A filter row with an icon and a name.
class KXMallGoodSXCell : public KXBaseLineCell {
public:
    explicit KXMallGoodSXCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                              std::string reuseIdentifier = "");
    std::shared_ptr<ui::ImageView> headImg;
    std::shared_ptr<ui::Label> nameLab;
};
