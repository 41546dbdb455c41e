/*
 * Declares a row that only displays a choice: the screen sets the label texts and handles the tap
 * itself.
 */
#pragma once
#include <memory>
#include <string>

#include "shell/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
}

// A titled choice row: title left, the chosen value right, an arrow.
class KXMemberSelectCell : public KXBaseLineCell {
public:
    explicit KXMemberSelectCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXMemberSelectCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXMemberSelectCell>(std::move(reuseIdentifier));
    }

    const std::shared_ptr<ui::ImageView>& rightArrow() const { return rightArrow_; }
    void layoutSubviews() override;

private:
    // Created in the constructor and kept for the life of the cell.
    std::shared_ptr<ui::ImageView> rightArrow_;
};
