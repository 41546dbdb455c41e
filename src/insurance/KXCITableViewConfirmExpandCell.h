#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The title row of the confirmation, detail and payment tables; its arrow turns down while its
// part of the table is open.
class KXCITableViewConfirmExpandCell : public KXBaseLineCell {
public:
    static constexpr const char* kReuseIdentifier = "expandCell";
    explicit KXCITableViewConfirmExpandCell(std::string reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<KXCITableViewConfirmExpandCell> create() {
        return std::make_shared<KXCITableViewConfirmExpandCell>();
    }

    std::shared_ptr<ui::Label> nameLab;
    std::shared_ptr<ui::ImageView> indicator;
    bool expanded = false;
    void setExpand(bool expand, bool animated = true);
    void layoutSubviews() override;
};
