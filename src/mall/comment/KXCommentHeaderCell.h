#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Label;
class StarRatingView;
}  // namespace ui

// The head row of a product's comments: the average score as a number and as stars, and how many
// members commented.
class KXCommentHeaderCell : public KXBaseLineCell {
public:
    explicit KXCommentHeaderCell(std::string reuseIdentifier);
    static std::shared_ptr<KXCommentHeaderCell> create(std::string reuseIdentifier) {
        return std::make_shared<KXCommentHeaderCell>(std::move(reuseIdentifier));
    }

    int64_t commentNum = 25;
    double commentLevel = 4.5;
    std::shared_ptr<ui::Label> ratingLabel, numberLab;
    std::shared_ptr<ui::StarRatingView> ratingControl;

    void setCommentLevel(double level);
    void setCommentNum(int64_t num);
};
