#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Product/KXMallGoodCommentInfo.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class StarRatingView;
class TapGestureRecognizer;
class View;
}  // namespace ui

class KXCommentCell;

class KXCommentCellDelegate {
public:
    virtual ~KXCommentCellDelegate() = default;
    virtual void commentCellWithInfoDidClickImageAtIndex(KXCommentCell& cell,
                                                         const std::shared_ptr<KXMallGoodCommentInfo>& info,
                                                         size_t index) {}
};

// One member's comment on a product: name and stars, text, a row of thumbnails, time and SKU,
// and up to three replies in bubbles.
class KXCommentCell : public ui::TableViewCell {
public:
    static constexpr size_t kReplySlots = 3;

    explicit KXCommentCell(std::string reuseIdentifier);
    static std::shared_ptr<KXCommentCell> create(std::string reuseIdentifier) {
        return std::make_shared<KXCommentCell>(std::move(reuseIdentifier));
    }

    std::shared_ptr<KXMallGoodCommentInfo> commentInfo;
    std::weak_ptr<KXCommentCellDelegate> delegate;
    std::shared_ptr<ui::Label> nameLab, contentLab, timeLab;
    std::shared_ptr<ui::StarRatingView> ratingControl;
    std::vector<std::shared_ptr<ui::View>> imgViews;
    std::array<std::shared_ptr<ui::ImageView>, kReplySlots> replyBgViews;
    std::array<std::shared_ptr<ui::Label>, kReplySlots> replyLabs;
    std::shared_ptr<ui::TapGestureRecognizer> imgTap;
    std::shared_ptr<ui::ImageView> lineView;

    // The row height of a comment, measured by one shared prototype row.
    static double heightForModel(const KXMallGoodCommentInfo& info);
    double calculateHeightForModel(const KXMallGoodCommentInfo& info);
    // Does nothing for the comment already shown.
    void setCommentInfo(const std::shared_ptr<KXMallGoodCommentInfo>& info);
    void setViewWithModel(const KXMallGoodCommentInfo& info);
    void imgTapAction(const gfx::Point& pointInContent);
    // The reply text of a bubble: "[name]:\ncomment".
    static std::string replyText(const KXMallGoodCommentInfo& reply);
    static double averageScore(const KXMallGoodCommentInfo& info);

    void layoutSubviews() override;

private:
    bool wired_ = false;
};
